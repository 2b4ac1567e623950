"""The client on high-density screens: X11 told with QT_SCALE_FACTOR and sway with its
output scaled, as laptops at 200 % run it. At 2 every window shows the pictures the generator
drew at 2 pixel for pixel (where nothing blends), the title bar's effects recolour every one of
the finer pixels, and the hot areas lie where the pictures show them; at the fractional
ratios the windows have their scaled sizes and the hot areas still work."""

import math
import time

import pytest
from PIL import Image, ImageChops

from conftest import build_dir, web_port
from desktop import ROOT, Desktop, wait_until
from test_titlebar_dialogs import pointer_file, screen_pointer
from test_tray_menu import open_menu
from test_updater import (BAR, CHECK_BUTTON, PROGRESS_LABEL, PROMPT, SIZE_LABEL, SPEED_LABEL,
                          START_BUTTON, TIME_LABEL, UPDATER, centre)
from wayland_desktop import WaylandDesktop

ASSETS = ROOT / "src/assets"
MAIN = "澜珀音乐盒2012"
EXIT_CONFIRM = "退出澜珀音乐盒？"
MAGENTA = (255, 0, 255)
# The rounded corners cut this many logical pixels of a window's edge rows and columns.
CORNER = 6
CORNER_ELLIPSE = 11  # the corners' ellipse, in logical pixels
CANVAS_ROWS = 36  # the title bar's rows the canvas shows above the separator strip
# Logical pixels of the pointer's picture (drawn 32 x 32 at 1 and 64 x 64 at 2), which grim's
# screenshots show.
POINTER_SIZE = 32


def picture(name):
    return Image.open(ASSETS / name).convert("RGB")


def title_bar_at_two():
    """What the canvas shows at 2: the title-bar band with the two keyed button pictures."""
    band = picture("title-bar@2x.jpg")
    for name, left in (("minimise@2x.bmp", 465), ("close@2x.bmp", 490)):
        button = picture(name)
        for y in range(button.height):
            for x in range(button.width):
                pixel = button.getpixel((x, y))
                if pixel != MAGENTA:
                    band.putpixel((2 * left + x, y), pixel)
    return band


def differing(shot, origin, expected, box, skip=lambda x, y: False):
    """The pixels of `box` (left, top, right, bottom in the picture's pixels, exclusive) where
    the screenshot at `origin` differs from `expected`."""
    ox, oy = origin
    left, top, right, bottom = box
    return [((x, y), shot.getpixel((ox + x, oy + y)), expected.getpixel((x, y)))
            for y in range(top, bottom) for x in range(left, right)
            if not skip(x, y) and shot.getpixel((ox + x, oy + y)) != expected.getpixel((x, y))]


def in_corner(width, height, scale):
    corner = CORNER * scale
    return lambda x, y: ((x < corner or x >= width - corner)
                         and (y < corner or y >= height - corner))


def corner_cuts(height, scale):
    """Per row of a window `height` screen pixels high, how many pixels its rounded corners cut
    at each end: the corner ellipse cut in the screen's own pixels (a pixel stays when its
    centre lies inside), so at 2 the steps are single pixels, not pairs."""
    radius = CORNER_ELLIPSE * scale / 2
    cuts = []
    for row in range(height):
        dy = (min(row, height - 1 - row) + 0.5 - radius) / radius
        half = radius * math.sqrt(max(0.0, 1 - dy * dy)) if dy < 0 else radius
        cuts.append(max(0, math.ceil(radius - half - 0.5)))
    return cuts


def shaped(picture, behind, size, scale):
    """What a rounded window of `size` screen pixels shows at its top: `picture` inside its
    corners and `behind` (what lies under the window, same size as the picture) outside."""
    width, height = size
    shown = picture.copy()
    for y, cut in enumerate(corner_cuts(height, scale)[:picture.height]):
        for x in list(range(cut)) + list(range(width - cut, width)):
            shown.putpixel((x, y), behind.getpixel((x, y)))
    return shown


def block_residual(crop):
    """Mean absolute difference between the crop and its 2 x 2 block averages enlarged again:
    about 0 for a picture with every pixel doubled."""
    w, h = crop.width // 2 * 2, crop.height // 2 * 2
    crop = crop.crop((0, 0, w, h)).convert("L")
    again = crop.resize((w // 2, h // 2), Image.BOX).resize((w, h), Image.NEAREST)
    a, b = crop.tobytes(), again.tobytes()
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)


class Screen:
    """Logical positions of the client's windows turned into the screenshot's pixels and the
    pointer's coordinates of the desktop at hand."""

    def __init__(self, desktop, scale):
        self.desktop = desktop
        self.scale = scale
        # X11 with QT_SCALE_FACTOR reports and takes device pixels; sway logical ones.
        self.pointer_scale = 1 if isinstance(desktop, WaylandDesktop) else scale
        # sway draws the pointer into the output that grim takes; an X screenshot leaves it out.
        self.shows_pointer = isinstance(desktop, WaylandDesktop)

    def under_pointer(self, logical):
        """Whether a pixel (in the screenshot's pixels, from the window's origin) may show the
        pointer's picture resting at the logical point `logical` of the window."""
        if not self.shows_pointer:
            return lambda x, y: False
        px, py = (round(c * self.scale) for c in logical)
        size = POINTER_SIZE * self.scale
        return lambda x, y: -2 * self.scale <= x - px < size and -2 * self.scale <= y - py < size

    def origin(self, window):
        x, y, _, _ = self.desktop.geometry(window)
        factor = self.scale if self.pointer_scale == 1 else 1
        return (round(x * factor), round(y * factor))

    def point(self, window, logical):
        x, y, _, _ = self.desktop.geometry(window)
        return (x + round(logical[0] * self.pointer_scale),
                y + round(logical[1] * self.pointer_scale))


def start(kind, scale):
    if kind == "x11":
        desktop = Desktop(build_dir(), web_port(), scale=scale)
    else:
        desktop = WaylandDesktop(build_dir(), web_port(), scale=scale)
    try:
        desktop.start_client()
        desktop.wait_started(timeout=60)
    except BaseException:
        desktop.close()
        raise
    return desktop


@pytest.fixture(params=["x11", "sway"])
def at_two(request):
    desktop = start(request.param, 2)
    yield desktop, Screen(desktop, 2)
    desktop.close()


def test_title_bar_and_exit_confirmation_show_the_pictures_drawn_at_two(at_two):
    desktop, screen = at_two
    main = desktop.main_window()
    desktop.move(*screen.point(main, (300, 200)))  # the pointer away from the buttons
    shot = desktop.screenshot("main-at-two.png")
    origin = screen.origin(main)
    # The desktop shows outside the corners; the window lies away from the screen's corner.
    desktop_colour = shot.getpixel((0, shot.height - 1))
    band = shaped(title_bar_at_two(), Image.new("RGB", (1072, 2 * CANVAS_ROWS), desktop_colour),
                  (1072, 740), 2)
    wrong = differing(shot, origin, band, (0, 0, 1072, 2 * CANVAS_ROWS))
    assert not wrong, f"{len(wrong)} title-bar pixels differ, first {wrong[:3]}"
    # The bottom corners too are cut pixel by pixel, around the page.
    ox, oy = origin
    for row, cut in enumerate(corner_cuts(740, 2)[-12:], start=740 - 12):
        for x in (cut - 1, 1072 - cut):
            if 0 <= x < 1072:
                assert shot.getpixel((ox + x, oy + row)) == desktop_colour, (x, row)
    # Drawn at 2, not enlarged: the band's buttons keep detail finer than a logical pixel.
    assert block_residual(shot.crop((origin[0] + 930, origin[1], origin[0] + 1060,
                                     origin[1] + 40))) > 1.0

    desktop.click(*screen.point(main, (510, 10)))
    dialog = desktop.window(EXIT_CONFIRM)
    wait_until(lambda: desktop.geometry(dialog)[2] > 0, what="the confirmation placed")
    behind = shot
    shot = desktop.screenshot("exit-at-two.png")
    origin = screen.origin(dialog)
    under = behind.crop((origin[0], origin[1], origin[0] + 650, origin[1] + 456))
    expected = shaped(picture("exit-dialog@2x.jpg"), under, (650, 456), 2)
    # The strip, the emblem and the question: everything above the two buttons, and the
    # corners cut in the screen's own pixels.
    wrong = differing(shot, origin, expected, (0, 0, 650, 2 * 170))
    assert not wrong, f"{len(wrong)} confirmation pixels differ, first {wrong[:3]}"
    ok = picture("exit-ok@2x.jpg")
    wrong = differing(shot, (origin[0] + 2 * 71, origin[1] + 2 * 176), ok, (0, 0, 144, 62))
    assert not wrong, f"{len(wrong)} pixels of the OK button differ, first {wrong[:3]}"
    text = shot.crop((origin[0] + 60, origin[1] + 260, origin[0] + 590, origin[1] + 320))
    assert block_residual(text) > 2.0, "the question is an enlarged picture"
    desktop.key("Escape")
    wait_until(lambda: not desktop.windows_named(EXIT_CONFIRM), what="the confirmation to close")


def test_hover_recolours_every_pixel_drawn_at_two(at_two):
    desktop, screen = at_two
    main = desktop.main_window()
    desktop.move(*screen.point(main, (300, 200)))
    origin = screen.origin(main)
    before = desktop.screenshot()
    pointer = (478, 10)
    desktop.move(*screen.point(main, pointer))
    under_pointer = screen.under_pointer(pointer)
    probe = (origin[0] + 2 * 470, origin[1] + 2 * 5)
    wait_until(lambda: desktop.screenshot().getpixel(probe) != before.getpixel(probe),
               what="the hover look")
    after = desktop.screenshot("hover-at-two.png")

    def hover(p):
        return tuple(min(255, c + 50) for c in p)

    wrong = []
    for y in range(0, 2 * 30):
        for x in range(2 * 440, 2 * 536):
            was = before.getpixel((origin[0] + x, origin[1] + y))
            lx, ly = x // 2, y // 2
            inside = 466 <= lx <= 489 and 1 <= ly <= 18
            expected = hover(was) if inside else was
            seen = after.getpixel((origin[0] + x, origin[1] + y))
            if seen != expected and not in_corner(1072, 740, 2)(x, y) and not under_pointer(x, y):
                wrong.append(((x, y), seen, expected))
    assert not wrong, f"{len(wrong)} pixels differ, first {wrong[:3]}"


def shown_as(argb, expected):
    """Whether a pixel of the pointer's image in the X server shows `expected`, an RGB colour
    or None for transparent."""
    if expected is None:
        return argb >> 24 == 0
    return argb >> 24 == 0xFF and ((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF) == expected


def pointer_differences(desktop, screen, at, name):
    """Where the pointer the desktop shows, its hot spot at the screenshot's pixel `at`, differs
    from the pointer file `name`. X11 gives the pointer's own image (XFixes), which must be the
    file's exactly: size, hot spot and every pixel. sway draws it into the screenshot, where
    the file's opaque pixels must lie, its hot spot on `at`: sway places the pointer's picture
    at some positions one device pixel off the double of the logical position (the same each
    time), so it is looked for within one pixel of `at`."""
    width, height, hot, pixels = pointer_file(name)
    if not screen.shows_pointer:
        shown_width, shown_height, shown_hot, shown = screen_pointer(desktop)
        if (shown_width, shown_height, shown_hot) != (width, height, hot):
            return [("size and hot spot", (shown_width, shown_height, shown_hot))]
        return [((i % width, i // width), hex(seen), expected)
                for i, (seen, expected) in enumerate(zip(shown, pixels))
                if not shown_as(seen, expected)]
    shot = desktop.screenshot()

    def differences(left, top):
        return [((i % width, i // width), shot.getpixel((left + i % width, top + i // width)),
                 expected)
                for i, expected in enumerate(pixels)
                if expected is not None
                and shot.getpixel((left + i % width, top + i // width)) != expected]
    return min((differences(at[0] - hot[0] + dx, at[1] - hot[1] + dy)
                for dy in (-1, 0, 1) for dx in (-1, 0, 1)), key=len)


def expect_pointer_drawn_at_two(desktop, screen, window, logical, name):
    """Moves the pointer to the logical point `logical` of `window` and checks that the desktop
    shows the pointer drawn at 2, pointing there with its tip."""
    width, height, hot, pixels = pointer_file(f"{name}@2x.cur")
    assert (width, height, hot) == (64, 64, (0, 0)) and pixels[0] is not None
    # The compare tells the pointer drawn at 2 from the ordinary one with every pixel doubled.
    ordinary, _, _, ordinary_pixels = pointer_file(f"{name}.cur")
    doubled = [ordinary_pixels[(i // width // 2) * ordinary + (i % width) // 2]
               for i in range(width * height)]
    assert any(p is not None and p != q for p, q in zip(pixels, doubled))
    desktop.move(*screen.point(window, logical))
    ox, oy = screen.origin(window)
    at = (ox + round(logical[0] * screen.scale), oy + round(logical[1] * screen.scale))
    try:
        wait_until(lambda: not pointer_differences(desktop, screen, at, f"{name}@2x.cur"),
                   what=f"{name} drawn at 2")
    except TimeoutError:
        wrong = pointer_differences(desktop, screen, at, f"{name}@2x.cur")
        pytest.fail(f"{len(wrong)} pixels of {name} differ, first {wrong[:3]}")


def test_pointers_are_the_ones_drawn_at_two(at_two):
    desktop, screen = at_two
    main = desktop.main_window()
    expect_pointer_drawn_at_two(desktop, screen, main, (300, 10), "pointer-skin")
    desktop.click(*screen.point(main, (510, 10)))
    dialog = desktop.window(EXIT_CONFIRM)
    wait_until(lambda: desktop.geometry(dialog)[2] > 0, what="the confirmation placed")
    time.sleep(0.3)  # let it paint
    # The cancel button's middle, where its own pointer shows.
    expect_pointer_drawn_at_two(desktop, screen, dialog, (213, 191), "pointer-cancel")
    desktop.screenshot("pointer-at-two.png")
    desktop.key("Escape")
    wait_until(lambda: not desktop.windows_named(EXIT_CONFIRM), what="the confirmation to close")


SPLASH = "澜珀音乐盒正在加载中..."


def frames(name):
    animation = Image.open(ASSETS / name)
    for index in range(animation.n_frames):
        animation.seek(index)
        yield animation.convert("RGB")


def differing_count(shot, origin, expected, scale):
    """How many pixels of the screenshot at `origin` differ from `expected`, the window's
    rounded corners left out."""
    ox, oy = origin
    seen = shot.crop((ox, oy, ox + expected.width, oy + expected.height))
    diff = ImageChops.difference(seen, expected).convert("L").point(lambda v: 255 if v else 0)
    corner = CORNER * scale
    for x in (0, expected.width - corner):
        for y in (0, expected.height - corner):
            diff.paste(0, (x, y, x + corner, y + corner))
    return diff.histogram()[255]


@pytest.mark.parametrize("kind", ["x11", "sway"])
def test_splash_shows_its_frames_drawn_at_two(kind):
    cls = Desktop if kind == "x11" else WaylandDesktop
    desktop = cls(build_dir(), web_port(), scale=2)
    try:
        screen = Screen(desktop, 2)
        desktop.move(1000 * screen.pointer_scale, 740 * screen.pointer_scale)  # off the splash
        desktop.start_client()
        splash = desktop.window(SPLASH, 30)
        wait_until(lambda: desktop.geometry(splash)[2] > 0, what="the splash placed")
        time.sleep(0.3)  # let it paint
        shot = desktop.screenshot("splash-at-two.png")
        origin = screen.origin(splash)
        # The animation may have moved on between two frames: the shot shows one of them.
        counts = [differing_count(shot, origin, frame, 2) for frame in frames("splash@2x.gif")]
        assert min(counts) == 0, f"pixels differing from each frame: {counts}"
        desktop.wait_started(60)
    finally:
        desktop.close()


# The dialogs the tray menu opens: their windows show the background picture drawn at 2
# everywhere but on their buttons (pictures with transparent pixels, blended) and corners.
DIALOGS = [
    # command, window title, background picture, logical size, the buttons' logical rects
    ("关于我们", "关于我们", "about@2x.gif", (320, 240), [(264, 0, 54, 54)]),
    ("更新升级", "澜珀音乐盒版本", "update-prompt@2x.gif", (520, 320),
     [(126, 215, 100, 55), (285, 215, 100, 55)]),
]


@pytest.mark.parametrize("command, title, background, size, buttons", DIALOGS,
                         ids=[d[2] for d in DIALOGS])
def test_dialogs_from_the_tray_show_their_backgrounds_drawn_at_two(command, title, background,
                                                                   size, buttons):
    desktop = start("x11", 2)
    try:
        open_menu(desktop, scale=2).choose(command)
        window = desktop.window(title)
        wait_until(lambda: desktop.geometry(window)[2] > 0, what="the dialog placed")
        x, y, width, height = desktop.geometry(window)
        assert (width, height) == (2 * size[0], 2 * size[1])
        time.sleep(0.5)  # let it paint
        shot = desktop.screenshot(f"{background}.png")
        corner = in_corner(width, height, 2)

        def left_out(px, py):
            on_button = any(2 * bx <= px < 2 * (bx + bw) and 2 * by <= py < 2 * (by + bh)
                            for bx, by, bw, bh in buttons)
            return on_button or corner(px, py)

        wrong = differing(shot, (x, y), picture(background), (0, 0, width, height), left_out)
        assert not wrong, f"{len(wrong)} pixels of {title} differ, first {wrong[:3]}"
    finally:
        desktop.close()


# What the updater window shows on its background at 2 (logical rects): the empty labels and
# the two push buttons, each a picture drawn at 2. The buttons' corner pixels are transparent,
# all or nothing, so the background shows through them unblended.
UPDATER_PICTURES = [
    ("label-speed@2x.gif", SPEED_LABEL),
    ("label-time@2x.gif", TIME_LABEL),
    ("updater-start@2x.gif", START_BUTTON),
    ("updater-cancel@2x.gif", (257, 190, 76, 38)),
]
# What the updater draws of its own: the news page, the progress bar, the two labels with
# text and the speed list.
UPDATER_LIVE = [(13, 16, 350, 80), BAR, PROGRESS_LABEL, SIZE_LABEL, (25, 198, 76, 20)]


def updater_at_two():
    """The updater window's pictures drawn at 2 as the window shows them."""
    expected = picture("updater-background@2x.gif").crop((0, 0, 2 * 376, 2 * 277))
    for name, (left, top, _, _) in UPDATER_PICTURES:
        face = Image.open(ASSETS / name).convert("RGBA")
        expected.paste(face.convert("RGB"), (2 * left, 2 * top), face.getchannel("A"))
    return expected


def choose_from_tray(desktop, command, scale):
    if isinstance(desktop, WaylandDesktop):  # the menu the client exports, as a panel shows it
        host = desktop.tray_host
        host.click_menu_entry(host.wait_item(), command)
    else:
        open_menu(desktop, scale=scale).choose(command)


def test_updater_shows_its_pictures_drawn_at_two(at_two):
    desktop, screen = at_two
    choose_from_tray(desktop, "更新升级", 2)
    prompt = desktop.window(PROMPT)
    wait_until(lambda: desktop.geometry(prompt)[2] > 0, what="the prompt placed")
    time.sleep(0.3)  # let it paint
    desktop.click(*screen.point(prompt, centre(CHECK_BUTTON)))
    window = desktop.window(UPDATER)
    wait_until(lambda: not desktop.windows_named(PROMPT), what="the prompt to go")
    wait_until(lambda: desktop.geometry(window)[2] > 0, what="the updater placed")
    desktop.move(*screen.point(window, (-40, -40)))  # the pointer off the window
    time.sleep(1.0)  # let it paint
    shot = desktop.screenshot("updater-at-two.png")
    expected = updater_at_two()
    width, height = expected.size
    corner = in_corner(width, height, 2)

    def left_out(x, y):
        return corner(x, y) or any(2 * left <= x < 2 * (left + w) and 2 * top <= y < 2 * (top + h)
                                   for left, top, w, h in UPDATER_LIVE)

    compared = sum(not left_out(x, y) for y in range(height) for x in range(width))
    assert compared > 0.55 * width * height, "too little of the window compared"
    wrong = differing(shot, screen.origin(window), expected, (0, 0, width, height), left_out)
    assert not wrong, f"{len(wrong)} of {compared} updater pixels differ, first {wrong[:3]}"


FRACTIONAL = [1.25, 1.5, 1.75]


@pytest.mark.parametrize("scale", FRACTIONAL)
def test_fractional_scales_keep_sizes_and_hot_areas(scale):
    desktop = start("x11", scale)
    try:
        screen = Screen(desktop, scale)
        main = desktop.main_window()
        _, _, width, height = desktop.geometry(main)
        assert abs(width - 536 * scale) <= 1 and abs(height - 370 * scale) <= 1
        desktop.move(*screen.point(main, (300, 200)))
        x, y, _, _ = desktop.geometry(main)
        probe = (x + round(470 * scale), y + round(5 * scale))
        close_probe = (x + round(520 * scale), y + round(5 * scale))
        normal = desktop.screenshot()
        before = normal.getpixel(probe)
        desktop.move(*screen.point(main, (478, 10)))
        wait_until(lambda: desktop.screenshot().getpixel(probe) != before,
                   what="the minimise button's hover look")
        desktop.move(*screen.point(main, (510, 10)))
        wait_until(lambda: desktop.screenshot().getpixel(close_probe) != normal.getpixel(close_probe),
                   what="the close button's hover look")
        desktop.move(*screen.point(main, (300, 10)))
        wait_until(lambda: desktop.screenshot().getpixel(close_probe) == normal.getpixel(close_probe),
                   what="the normal look back")
        # The title bar's pointer: the one drawn at 2 fitted to the ratio, pointing with its tip.
        size = round(32 * scale)
        width, height, hot, pixels = wait_until(
            lambda: (shown := screen_pointer(desktop))[0] == size and shown,
            what=f"the pointer at {size} pixels")
        assert (width, height, hot) == (size, size, (0, 0))
        assert pixels[0] >> 24 > 128 and max(pixels[0] >> shift & 0xFF for shift in (0, 8, 16)) < 64
        # Back to normal without a seam where a repainted part meets the rest: the scaled-down
        # canvas may round a level differently, no more.
        again = desktop.screenshot()
        band = (x + round(440 * scale), y, x + round(536 * scale), y + round(30 * scale))
        seams = [(px, py) for py in range(band[1], band[3]) for px in range(band[0], band[2])
                 if max(abs(a - b) for a, b in zip(again.getpixel((px, py)),
                                                   normal.getpixel((px, py)))) > 2]
        assert not seams, f"{len(seams)} pixels of the buttons changed, first {seams[:3]}"
        desktop.click(*screen.point(main, (510, 10)))
        dialog = desktop.window(EXIT_CONFIRM)
        _, _, width, height = desktop.geometry(dialog)
        assert abs(width - 325 * scale) <= 1 and abs(height - 228 * scale) <= 1
        desktop.screenshot(f"exit-at-{scale}.png")
        desktop.key("Escape")
        wait_until(lambda: not desktop.windows_named(EXIT_CONFIRM), what="the confirmation to close")
    finally:
        desktop.close()
