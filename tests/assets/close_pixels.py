"""Exit 0 when two picture files decode to the same size and pixels, each colour channel
within 1 of the other and transparency exact. Qt's painter may round a blended pixel the
other way on another processor; anything more than that is a real change of the art.

    close_pixels.py GENERATED COMMITTED
"""

import sys

from PIL import Image, ImageSequence


def frames(path):
    """Every picture in the file: each size of an icon, each frame of anything else."""
    with Image.open(path) as image:
        if image.format == "ICO":
            return [image.ico.getimage(size).convert("RGBA") for size in sorted(image.ico.sizes())]
        return [frame.convert("RGBA").copy() for frame in ImageSequence.Iterator(image)]


def close(a, b):
    if a.size != b.size:
        return False
    for (r1, g1, b1, a1), (r2, g2, b2, a2) in zip(a.getdata(), b.getdata()):
        if a1 != a2 or abs(r1 - r2) > 1 or abs(g1 - g2) > 1 or abs(b1 - b2) > 1:
            return False
    return True


def main():
    generated, committed = frames(sys.argv[1]), frames(sys.argv[2])
    ok = len(generated) == len(committed) and all(map(close, generated, committed))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
