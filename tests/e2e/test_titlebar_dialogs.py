"""The painted title bar, the exit confirmation and the about window on the real client under
Xvfb, openbox and trayer: the button effects as screen pixels, minimising and moving the
window, the dialogs with their pictures and pointers, and the program's end with its chime."""

import ctypes
import ctypes.util
import struct
import subprocess
import time

import pytest

from desktop import ROOT, Desktop, wait_until
from conftest import build_dir, web_port
from test_tray_menu import TrayMenu, menu_geometry, open_menu

MAIN = "澜珀音乐盒2012"
EXIT_CONFIRM = "退出澜珀音乐盒？"
ABOUT = "关于我们"
UPDATER = "澜珀音乐盒在线更新升级"
ASSETS = ROOT / "src/assets"

MINIMISE_POINT = (478, 10)
CLOSE_POINT = (510, 10)
OUTSIDE_POINT = (300, 10)
# What the effects leave visible: the effect areas without the column each shares with the
# other button's picture, which is restored after every effect.
MINIMISE_SEEN = (466, 1, 489, 18)  # left, top, right, bottom, inclusive
CLOSE_SEEN = (492, 1, 528, 18)
NOWHERE = (0, 0, -1, -1)
BUTTON_BAND = (440, 0, 536, 30)


def clamp(value):
    return max(0, min(255, value))


def minimise_hover(p):
    return tuple(clamp(c + 50) for c in p)


def minimise_pressed(p):
    return tuple(clamp(c - 50) for c in p)


def close_hover(p):
    return (clamp(p[0] + 75), p[1], p[2])


def close_pressed(p):
    return (p[0], p[1], clamp(p[2] + 125))


def expect_effect(before, after, origin, area, *effects, left_out=lambda x, y: False):
    """Every pixel of the title bar's button band: inside `area` the effects applied in
    order to what was there before, everywhere else unchanged. Pixels for which
    `left_out(x, y)` holds (screen coordinates) are not compared."""
    ox, oy = origin
    left, top, right, bottom = area
    wrong = []
    for y in range(BUTTON_BAND[1], BUTTON_BAND[3]):
        for x in range(BUTTON_BAND[0], BUTTON_BAND[2]):
            if left_out(ox + x, oy + y):
                continue
            expected = before.getpixel((ox + x, oy + y))
            if left <= x <= right and top <= y <= bottom:
                for effect in effects:
                    expected = effect(expected)
            seen = after.getpixel((ox + x, oy + y))
            if seen != expected:
                wrong.append(((x, y), seen, expected))
    assert not wrong, f"{len(wrong)} pixels differ, first {wrong[:3]}"


def settled_shot(desktop, origin, probe, changed_from):
    """A screenshot once the probe pixel (title-bar coordinates) no longer shows `changed_from`."""
    x, y = at(origin, probe)

    def changed():
        shot = desktop.screenshot()
        return shot if shot.getpixel((x, y)) != changed_from else None
    return wait_until(changed, 5, what="the title bar to change")


def at(origin, point):
    return origin[0] + point[0], origin[1] + point[1]


def net_wm_state(desktop, window):
    return subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=desktop.env,
                          capture_output=True, text=True).stdout


# --- mouse pointers -------------------------------------------------------------------------

class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def screen_pointer(desktop):
    """The pointer the X server shows right now: size, hot spot and ARGB pixels."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(desktop.display.encode())
    try:
        image_pointer = xfixes.XFixesGetCursorImage(display)
        image = image_pointer.contents
        pixels = [image.pixels[i] & 0xFFFFFFFF for i in range(image.width * image.height)]
        result = (image.width, image.height, (image.xhot, image.yhot), pixels)
        x11.XFree(image_pointer)
        return result
    finally:
        x11.XCloseDisplay(display)


def pointer_file(name):
    """A built-in pointer file read by hand: 24-bit colours and a 1-bit mask (set bit means
    transparent), bottom-up. None marks a transparent pixel."""
    data = (ASSETS / name).read_bytes()
    hot = struct.unpack_from("<HH", data, 10)
    offset = struct.unpack_from("<I", data, 18)[0]
    header, width, double_height, _, bits = struct.unpack_from("<IiiHH", data, offset)
    height = double_height // 2
    stride = (width * bits + 31) // 32 * 4
    mask_stride = (width + 31) // 32 * 4
    colours = offset + header
    mask = colours + stride * height
    pixels = []
    for y in range(height):
        row = colours + stride * (height - 1 - y)
        mask_row = mask + mask_stride * (height - 1 - y)
        for x in range(width):
            b, g, r = data[row + x * bits // 8: row + x * bits // 8 + 3]
            transparent = (data[mask_row + x // 8] >> (7 - x % 8)) & 1
            pixels.append(None if transparent else (r, g, b))
    return width, height, hot, pixels


def expect_pointer(desktop, name):
    width, height, hot, pixels = screen_pointer(desktop)
    f_width, f_height, f_hot, f_pixels = pointer_file(name)
    assert (width, height, hot) == (f_width, f_height, f_hot) == (32, 32, (0, 0))
    for i, (shown, expected) in enumerate(zip(pixels, f_pixels)):
        where = (i % width, i // width)
        if expected is None:
            assert shown >> 24 == 0, f"{name}: {where} should be transparent"
        else:
            rgb = ((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF)
            assert shown >> 24 == 0xFF and rgb == expected, f"{name}: {where} {rgb} != {expected}"


# --- sound ------------------------------------------------------------------------------------

class NullSoundCard:
    """A PulseAudio server of this desktop with two 22,050 Hz mono null sinks: "lanpo", the
    default, recorded from the start, and "elsewhere" for streams moved out of the way."""

    def __init__(self, desktop):
        self.desktop = desktop
        socket = desktop.runtime / "pulse-native"
        self.recording = desktop.tmp / "played.raw"
        sink = "module-null-sink format=s16le rate=22050 channels=1 sink_name="
        desktop._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                        "--disallow-exit", "--use-pid-file=no",
                        "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
                        "-L", sink + "lanpo", "-L", sink + "elsewhere"])
        desktop.env["PULSE_SERVER"] = f"unix:{socket}"
        wait_until(lambda: self._pactl("info") is not None, 10, what="the sound server")
        self._pactl("set-default-sink", "lanpo")
        self.recorder = subprocess.Popen(
            ["parec", "-d", "lanpo.monitor", "--raw", "--format=s16le", "--rate=22050",
             "--channels=1", "--latency-msec=20"],
            env=desktop.env, stdout=open(self.recording, "wb"), start_new_session=True)
        desktop.processes.append(self.recorder)

    def _pactl(self, *args):
        result = subprocess.run(["pactl", *args], env=self.desktop.env, capture_output=True,
                                text=True)
        return result.stdout if result.returncode == 0 else None

    def move_playing_streams_elsewhere(self):
        """Sends what plays now (the web player's music) to the other sink."""
        for line in (self._pactl("list", "short", "sink-inputs") or "").splitlines():
            self._pactl("move-sink-input", line.split()[0], "elsewhere")

    def played(self):
        """The recorded 16-bit samples, once the recorder has written them out."""
        time.sleep(0.5)
        self.recorder.send_signal(2)
        self.recorder.wait(5)
        return self.recording.read_bytes()


def chime_part(start, end):
    """Samples of the exit chime between two times in seconds, as bytes (the file's header
    is the plain 44-byte one)."""
    data = (ASSETS / "exit-sound.wav").read_bytes()
    assert data[36:40] == b"data"
    return data[44 + 2 * int(22050 * start): 44 + 2 * int(22050 * end)]


# --- tests ------------------------------------------------------------------------------------


def confirm_exit_ends_within_a_second(desktop, dialog):
    """Clicks 图形按钮确定 of the open exit confirmation: the client ends with code 0 at once."""
    dx, dy, _, _ = desktop.geometry(dialog)
    time.sleep(0.3)
    desktop.click(dx + 71 + 36, dy + 176 + 15)
    clicked = time.monotonic()
    assert desktop.client_exit_code(timeout=1.0) == 0
    assert time.monotonic() - clicked < 1.0

def test_minimise_button_hover_press_and_release(started):
    main = started.main_window()
    origin = started.geometry(main)[:2]
    started.move(*at(origin, OUTSIDE_POINT))
    time.sleep(0.3)
    normal = started.screenshot()
    probe = (470, 10)

    started.move(*at(origin, MINIMISE_POINT))
    hover = settled_shot(started, origin, probe, normal.getpixel(at(origin, probe)))
    expect_effect(normal, hover, origin, MINIMISE_SEEN, minimise_hover)
    # Moving inside the button paints nothing more.
    started.move(*at(origin, (470, 15)))
    time.sleep(0.3)
    expect_effect(normal, started.screenshot(), origin, MINIMISE_SEEN, minimise_hover)

    started.press(*at(origin, MINIMISE_POINT))
    pressed = settled_shot(started, origin, probe, hover.getpixel(at(origin, probe)))
    expect_effect(normal, pressed, origin, MINIMISE_SEEN, minimise_hover, minimise_pressed)

    started.release(*at(origin, MINIMISE_POINT))
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" in net_wm_state(started, main), 5,
               what="window minimised")
    assert started.windows_named(MAIN) == []
    assert len(started.tray_icons()) == 1


def test_dragging_the_title_bar_moves_the_window(started):
    main = started.main_window()
    x, y, w, h = started.geometry(main)
    started.press(x + 200, y + 10)
    for step in range(1, 11):
        started.move(x + 200 + 12 * step, y + 10 + 7 * step)
        time.sleep(0.03)
    started.release(x + 320, y + 80)
    wait_until(lambda: started.geometry(main)[:2] == (x + 120, y + 70), 5,
               what="the window to follow the pointer")
    assert started.geometry(main)[2:] == (w, h)

    # The buttons work as before at the new place.
    origin = (x + 120, y + 70)
    started.move(*at(origin, OUTSIDE_POINT))
    time.sleep(0.3)
    normal = started.screenshot()
    started.move(*at(origin, CLOSE_POINT))
    hover = settled_shot(started, origin, (500, 10), normal.getpixel(at(origin, (500, 10))))
    expect_effect(normal, hover, origin, CLOSE_SEEN, close_hover)


def test_close_button_opens_the_confirmation_and_cancel_returns(started):
    main = started.main_window()
    main_geometry = started.geometry(main)
    origin = main_geometry[:2]
    started.move(*at(origin, OUTSIDE_POINT))
    time.sleep(0.3)
    normal = started.screenshot()
    expect_pointer(started, "pointer-skin.cur")

    started.move(*at(origin, CLOSE_POINT))
    hover = settled_shot(started, origin, (500, 10), normal.getpixel(at(origin, (500, 10))))
    expect_effect(normal, hover, origin, CLOSE_SEEN, close_hover)

    started.click(*at(origin, CLOSE_POINT))
    dialog = started.window(EXIT_CONFIRM, 5)
    dx, dy, dw, dh = started.geometry(dialog)
    assert (dw, dh) == (325, 228)
    time.sleep(0.4)
    shot = started.screenshot("exit-confirm.png")
    # While the dialog is open the close button keeps the look it had at the release.
    expect_effect(normal, shot, origin, CLOSE_SEEN, close_hover, close_pressed)
    # Rounded corners: the window behind shows at the dialog's corner pixel.
    assert shot.getpixel((dx, dy)) == normal.getpixel((dx, dy))
    assert shot.getpixel((dx + 5, dy + 5)) != normal.getpixel((dx + 5, dy + 5))

    # The cancel button: its pointer, and the hover face instead of the normal one.
    cancel = (dx + 177 + 36, dy + 176 + 15)
    face_before = [shot.getpixel((cancel[0] + i, cancel[1] - 10)) for i in range(-30, 30, 6)]
    started.move(*cancel)
    time.sleep(0.4)
    expect_pointer(started, "pointer-cancel.cur")
    lit = started.screenshot()
    assert [lit.getpixel((cancel[0] + i, cancel[1] - 10)) for i in range(-30, 30, 6)] != face_before
    started.move(dx + 71 + 36, dy + 176 + 15)
    time.sleep(0.3)
    expect_pointer(started, "pointer-skin.cur")

    started.click(*cancel)
    wait_until(lambda: started.windows_named(EXIT_CONFIRM) == [], 5, what="dialog closed")
    time.sleep(0.3)
    # Both buttons are back to normal, and nothing else changed.
    expect_effect(normal, started.screenshot(), origin, NOWHERE)
    assert started.windows_named(MAIN) == [main]
    assert started.geometry(main) == main_geometry
    assert len(started.tray_icons()) == 1
    assert started.client.poll() is None


@pytest.mark.parametrize("sound", ["with sound output", "without sound output"])
def test_ok_plays_the_chime_and_ends_the_program(desktop, sound):
    card = None
    if sound == "with sound output":
        card = NullSoundCard(desktop)
    else:
        desktop.env["PULSE_SERVER"] = f"unix:{desktop.runtime}/no-such-server"
    desktop.start_client()
    main = desktop.wait_started()
    if card is not None:
        # The web player's music plays on; only the chime is to reach the recorded sink.
        wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 20, what="the music")
        card.move_playing_streams_elsewhere()
    origin = desktop.geometry(main)[:2]
    desktop.click(*at(origin, CLOSE_POINT))
    dialog = desktop.window(EXIT_CONFIRM, 5)
    confirm_exit_ends_within_a_second(desktop, dialog)
    assert desktop.windows_named(MAIN) == [] and desktop.windows_named(EXIT_CONFIRM) == []
    assert desktop.tray_icons() == []
    log = desktop.client_log()
    assert "QThread: Destroyed" not in log and "Segmentation" not in log

    if card is not None:
        # The chime started and reached the sound card unchanged: some 20 ms stretch of its
        # first tenth of a second (the program ends about then, and the recording of a
        # stream's first milliseconds is not to be relied on).
        played = card.played()
        stretches = [chime_part(start / 100, start / 100 + 0.02) for start in range(0, 9)]
        assert any(played.find(stretch) >= 0 for stretch in stretches)


def test_about_window_opens_from_the_menu_and_closes(started):
    main = started.main_window()
    main_geometry = started.geometry(main)
    opened = []
    for _ in range(2):
        open_menu(started).choose("关于我们")
        about = started.window(ABOUT, 5)
        opened.append(about)
        ax, ay, aw, ah = started.geometry(about)
        assert (aw, ah) == (320, 240)
        time.sleep(0.4)
        normal = started.screenshot("about.png")
        close = (ax + 264 + 27, ay + 27)
        started.move(*close)
        time.sleep(0.4)
        expect_pointer(started, "pointer-close.cur")
        lit = started.screenshot()
        # The ring glows on hover; the picture around the button stays.
        button = (ax + 264, ay, ax + 318, ay + 54)
        assert lit.crop(button) != normal.crop(button)
        assert lit.getpixel((ax + 100, ay + 100)) == normal.getpixel((ax + 100, ay + 100))
        started.click(*close)
        wait_until(lambda: started.windows_named(ABOUT) == [], 5, what="about window closed")
    # Each opening is a window of its own.
    assert opened[0] != opened[1]
    assert started.windows_named(MAIN) == [main]
    assert started.geometry(main) == main_geometry
    assert len(started.tray_icons()) == 1


def open_menu_of(desktop, icon):
    """The command menu of the tray icon at `icon` (x, y, width, height)."""
    x, y, w, h = icon
    desktop.click(x + w // 2, y + h // 2, button=3)
    geometry = wait_until(lambda: menu_geometry(desktop), 10, what="tray menu")
    time.sleep(0.3)
    return TrayMenu(desktop, geometry)


def downloaded_bytes(desktop):
    folder = desktop.home / "Downloads"
    return sum(f.stat().st_size for f in folder.rglob("*") if f.is_file())


def start_upgrade_download(desktop, main_icon):
    open_menu_of(desktop, main_icon).choose("更新升级")
    prompt = desktop.window("澜珀音乐盒版本", 5)
    px, py, _, _ = desktop.geometry(prompt)
    time.sleep(0.3)
    desktop.click(px + 126 + 50, py + 215 + 27)
    updater = desktop.window(UPDATER, 10)
    ux, uy, _, _ = desktop.geometry(updater)
    time.sleep(0.3)
    desktop.click(ux + 126 + 54, uy + 190 + 19)
    wait_until(lambda: downloaded_bytes(desktop) > 0, 10, what="the installer download")
    assert len(desktop.tray_icons()) == 2


# The exit command runs inside the tray icon's mouse handler, the menu and the modal dialog.
@pytest.mark.parametrize("downloading", [False, True], ids=["idle", "while an upgrade downloads"])
def test_exit_from_the_tray_menu(downloading):
    # A slow installer download keeps the transfer running while the user quits.
    desktop = Desktop(build_dir(), web_port(), installer_rate=32 * 1024)
    try:
        desktop.start_client()
        desktop.wait_started()
        main_icon = desktop.tray_icons()[0]
        if downloading:
            start_upgrade_download(desktop, main_icon)

        open_menu_of(desktop, main_icon).choose("退出系统")
        dialog = desktop.window(EXIT_CONFIRM, 5)
        confirm_exit_ends_within_a_second(desktop, dialog)
        assert desktop.tray_icons() == []
    finally:
        desktop.close()
