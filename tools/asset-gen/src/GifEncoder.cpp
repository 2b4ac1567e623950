/*
 * Writes GIF files into memory through giflib. encodeGif opens an encoder whose output callback
 * appends to a QByteArray. It then writes the screen descriptor with the global palette, an
 * optional looping extension and each frame in order, and closes the file. Any giflib error prints
 * a message and ends the process, so callers never receive partial bytes. encodeStillGif wraps one
 * indexed image as a single-frame animation, and encodeQuantisedGif first builds a palette and
 * maps the image onto it.
 */
#include "GifEncoder.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>

namespace {

int toBuffer(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the QByteArray passed to EGifOpen; returning the full length tells giflib that
    // the write succeeded.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

[[noreturn]] void fail(const char* what, int error) {
    std::fprintf(stderr, "lanpo-asset-gen: GIF %s failed: %s\n", what, GifErrorString(error));
    std::exit(1);
}

void check(GifFileType* gif, int result, const char* what) {
    if (result == GIF_ERROR) fail(what, gif->Error);
}

void putLoopExtension(GifFileType* gif) {
    check(gif, EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop extension");
    static const char kId[] = "NETSCAPE2.0";
    // The application identifier is 11 bytes, without its terminating null.
    check(gif, EGifPutExtensionBlock(gif, 11, kId), "loop extension");
    // Sub-block 1 followed by a little-endian loop count of 0, which readers take as repeating
    // forever.
    const unsigned char repeatForever[3] = {1, 0, 0};
    check(gif, EGifPutExtensionBlock(gif, 3, repeatForever), "loop extension");
    check(gif, EGifPutExtensionTrailer(gif), "loop extension");
}

void putFrame(GifFileType* gif, const GifFrame& frame) {
    // A graphics control extension is written only when the frame needs a delay, a disposal mode
    // or transparency.
    if (frame.delayCentiseconds > 0 || frame.leaveInPlace || frame.transparentIndex >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = frame.leaveInPlace ? DISPOSE_DO_NOT : DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = frame.delayCentiseconds;
        gcb.TransparentColor =
            frame.transparentIndex >= 0 ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        // A graphics control extension always encodes to four bytes, which the buffer is sized
        // for.
        const size_t length = EGifGCBToExtension(&gcb, extension);
        check(gif, EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension),
              "control extension");
    }
    const IndexedImage& image = frame.image;
    check(gif,
          EGifPutImageDesc(gif, frame.offset.x(), frame.offset.y(), image.width, image.height,
                           false, nullptr),
          "image descriptor");
    for (int y = 0; y < image.height; ++y) {
        // Row y starts at y * width in the index buffer; the cast only satisfies giflib's
        // non-const parameter.
        auto* row = const_cast<GifPixelType*>(image.indices.constData() + y * image.width);
        check(gif, EGifPutLine(gif, row, image.width), "image data");
    }
}

}  // namespace

QByteArray encodeGif(const GifAnimation& animation) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, toBuffer, &error);
    if (!gif) fail("open", error);
    EGifSetGifVersion(gif, true);

    // The map has exactly paletteSize entries: missing colours stay black, and palette colours
    // beyond that size are dropped.
    QList<GifColorType> colours(animation.paletteSize, GifColorType{0, 0, 0});
    for (int i = 0; i < animation.palette.size() && i < animation.paletteSize; ++i) {
        const QRgb c = animation.palette[i];
        colours[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(animation.paletteSize, colours.constData());
    if (!map) fail("palette", E_GIF_ERR_NOT_ENOUGH_MEM);
    check(gif, EGifPutScreenDesc(gif, animation.width, animation.height, map->BitsPerPixel, 0, map),
          "screen descriptor");
    GifFreeMapObject(map);

    if (animation.loopForever) putLoopExtension(gif);
    for (const GifFrame& frame : animation.frames) putFrame(gif, frame);

    // The output bytes are complete only after the file is closed.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) fail("close", error);
    return out;
}

QByteArray encodeStillGif(const IndexedImage& image, int paletteSize, int transparentIndex) {
    GifAnimation gif;
    gif.width = image.width;
    gif.height = image.height;
    gif.palette = image.palette;
    gif.paletteSize = paletteSize;
    GifFrame frame;
    frame.image = image;
    frame.transparentIndex = transparentIndex;
    gif.frames.append(frame);
    return encodeGif(gif);
}

QByteArray encodeQuantisedGif(const QImage& image, int paletteSize) {
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    const QList<QRgb> palette = buildPalette({opaque}, paletteSize);
    // Alpha was dropped before quantising, so the palette is built from opaque colours only.
    return encodeStillGif(mapToPalette(opaque, palette), paletteSize);
}
