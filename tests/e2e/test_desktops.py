"""One scenario of the real client on each desktop it supports: X11 with an XEmbed tray (Xvfb,
openbox, trayer) and sway, headless, with the client native on Wayland and on XWayland, a
StatusNotifier host as their tray.

What a desktop cannot do is said once, in its driver's `capabilities`; the scenario leaves
those checks out there and checks what the client does instead:
- "places-windows": windows open where the client puts them, a dialog centred over its
  owner wherever the user moved it (sway centres every window on the output itself);
- "minimise": the window system minimises a window on request (sway keeps it on screen).
"""

import os
import signal
import time

import pytest

from conftest import build_dir, web_port
from desktop import Desktop, wait_until
from test_titlebar_dialogs import (ABOUT, CLOSE_POINT, CLOSE_SEEN, EXIT_CONFIRM, MAIN,
                                   MINIMISE_POINT, MINIMISE_SEEN, OUTSIDE_POINT, UPDATER, at,
                                   close_hover, expect_effect, minimise_hover, minimise_pressed)
from test_tray_menu import SPLASH, TrayMenu
from test_updater import PROMPT
from wayland_desktop import WaylandDesktop

WEB_HOST = os.environ.get("LANPO_E2E_WEB_HOST", "127.0.0.1:18080")

CHECK_BUTTON = (126 + 50, 215 + 27)  # the prompt's 检测更新, from its top left corner
ABOUT_CLOSE = (264 + 27, 27)  # the about window's close ring
CONFIRM_OK = (71 + 36, 176 + 15)  # the exit confirmation's 确定
# The client's pointers: 32 x 32 with the hot spot at their top left (a compositor may draw
# them a pixel off).
POINTER_SIZE = 32
QUIET_SPOT = (1, 1)  # where the pointer covers nothing the scenario looks at
DRAG_STEP = (12, 7)


class Tray:
    """The tray as a user reaches it: the XEmbed icons of trayer, or the items of a
    StatusNotifier host, whose menu is the exported one in a Wayland session and the client's
    skinned one at the pointer on X11 (the host asks the item for its own menu there)."""

    def tray_entries(self):
        """The tray's entries of the client, the main window's first."""
        if self.tray == "sni":
            return self.tray_host.items()  # oldest first
        icons = self.tray_icons()
        # trayer puts a new icon anywhere in its row: the main window's is the one there was
        # while it was the only one.
        if len(icons) == 1:
            self.main_icon = icons[0]
        main = getattr(self, "main_icon", None)
        return [main] + [i for i in icons if i != main] if main in icons else icons

    def _tray_icon(self, entry):
        return wait_until(lambda: (self.tray_entries()[entry:] or [None])[0], 10,
                          what="tray icon")

    def toggle_from_tray(self):
        if self.tray == "sni":
            self.tray_host.activate(self.tray_host.wait_item())
            return
        x, y, w, h = self._tray_icon(0)
        self.click(x + w // 2, y + h // 2, repeat=2)
        time.sleep(0.8)  # beyond the double-click time, so that the next click starts afresh

    def choose_from_tray(self, command, entry=0):
        """Chooses `command` in the menu of the tray's entry number `entry` (0: the main
        window's, 1: the updater's)."""
        if self.tray == "sni":
            host = self.tray_host
            item = wait_until(lambda: (host.items()[entry:] or [None])[0], 10, what="tray item")
            if "WAYLAND_DISPLAY" in self.env:
                host.click_menu_entry(item, command)
                return
        other_windows = self._menu_like_windows()
        if self.tray == "sni":
            self.move(640, 150)
            host.context_menu(item)
        else:
            x, y, w, h = self._tray_icon(entry)
            self.click(x + w // 2, y + h // 2, button=3)
        geometry = wait_until(lambda: (self._menu_like_windows() - other_windows or {None}).pop(),
                              10, what="the skinned menu")
        time.sleep(0.3)  # let it paint
        TrayMenu(self, geometry).choose(command)

    def _menu_like_windows(self):
        """Geometries of the client's X11 windows of a menu's size (a dialog may have one)."""
        found = set()
        for window in self._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox").split():
            x, y, w, h = self.geometry(window)
            if 100 <= w <= 400 and h >= 60:
                found.add((x, y, w, h))
        return found


class X11(Tray, Desktop):
    """Today's X11 desktop."""

    capabilities = frozenset({"places-windows", "minimise"})
    background = (0, 0, 0)  # Xvfb's root window

    def quick_click(self, x, y):
        self.click(x, y)  # xdotool's press and release follow at once

    def drag(self, start, steps, pause=0.03):
        x, y = start
        self.press(x, y)
        for dx, dy in steps:
            x, y = x + dx, y + dy
            self.move(x, y)
            time.sleep(pause)
        self.release(x, y)


class Wayland(Tray, WaylandDesktop):
    pass


DESKTOPS = {
    "x11": lambda: X11(build_dir(), web_port()),
    "x11-sni": lambda: X11(build_dir(), web_port(), tray="sni"),
    "wayland": lambda: Wayland(build_dir(), web_port()),
    "xwayland": lambda: Wayland(build_dir(), web_port(), xwayland=True),
}


@pytest.fixture(params=sorted(DESKTOPS))
def desktop(request):
    d = DESKTOPS[request.param]()
    yield d
    d.close()


# --- what the scenario looks at ------------------------------------------------------------

def page_painted(desktop, origin):
    """The player page on screen: its blue gradient and its pink play button, not a blank
    white page."""
    x, y = origin
    shot = desktop.screenshot()
    r, g, b = shot.getpixel((x + 400, y + 300))
    return b > r + 40 and shot.getpixel((x + 28, y + 142)) == (255, 128, 192)


def wait_page_painted(desktop, window):
    desktop.move(*QUIET_SPOT)
    origin = desktop.geometry(window)[:2]
    wait_until(lambda: page_painted(desktop, origin), 20, 0.5, what="the page on screen")


def shot_settled(desktop, point, changed_from):
    def changed():
        shot = desktop.screenshot()
        return shot if shot.getpixel(point) != changed_from else None
    return wait_until(changed, 5, what="the title bar to change")


def hovered(desktop, origin, button, probe):
    """Screenshots of the title bar with the pointer away from its buttons and then on
    `button`, once the pixel at `probe` shows the hover."""
    point_at(desktop, at(origin, OUTSIDE_POINT))
    time.sleep(0.3)
    normal = desktop.screenshot()
    point_at(desktop, at(origin, button))
    return normal, shot_settled(desktop, probe, normal.getpixel(probe))


def expect_button_effect(desktop, before, after, origin, area, *effects):
    """expect_effect, with the pointer's own picture (which some desktops' screenshots show)
    left out."""
    px, py = desktop.pointer_at
    expect_effect(before, after, origin, area, *effects,
                  left_out=lambda x, y: -2 <= x - px < POINTER_SIZE and -2 <= y - py < POINTER_SIZE)


def point_at(desktop, point):
    desktop.move(*point)
    desktop.pointer_at = point


def main_shown(desktop):
    return desktop.windows_named(MAIN) != []


def exit_confirmation_over(desktop, main):
    """The exit confirmation once open: active, above its owner and, where the desktop lets
    the client place it, centred over it."""
    dialog = desktop.window(EXIT_CONFIRM, 5)
    wait_until(lambda: desktop.active_window() == int(dialog), 5, what="the dialog active")
    assert desktop.is_above(dialog, main)
    if "places-windows" in desktop.capabilities:
        mx, my, mw, mh = desktop.geometry(main)
        dx, dy, dw, dh = desktop.geometry(dialog)
        assert abs(dx + dw // 2 - (mx + mw // 2)) <= 1 and abs(dy + dh // 2 - (my + mh // 2)) <= 1
    time.sleep(0.3)  # painted
    return dialog


# --- the scenario --------------------------------------------------------------------------

def test_scenario(desktop):
    # Start-up: the splash, then the main window, both with their corners cut: the desktop
    # behind shows there, on every display server.
    desktop.move(*QUIET_SPOT)
    desktop.start_client()
    splash = desktop.window(SPLASH, 10)
    sx, sy, sw, sh = desktop.geometry(splash)
    assert (sw, sh) == (538, 331)
    time.sleep(0.5)
    shot = desktop.screenshot("splash.png")
    assert not main_shown(desktop)
    for corner in ((sx, sy), (sx + sw - 1, sy), (sx, sy + sh - 1), (sx + sw - 1, sy + sh - 1)):
        assert shot.getpixel(corner) == desktop.background, corner
    main = desktop.wait_started()
    x, y, w, h = desktop.geometry(main)
    assert (w, h) == (536, 370)
    assert desktop.windows_named(SPLASH) == []
    wait_until(lambda: len(desktop.tray_entries()) == 1, 10, what="the tray entry")
    shot = desktop.screenshot("main.png")
    for corner in ((x, y), (x + 2, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
        assert shot.getpixel(corner) == desktop.background, corner
    assert shot.getpixel((x + 3, y)) != desktop.background
    r, g, b = shot.getpixel((x + 200, y + 5))  # the title bar's sky blue
    assert abs(r - 0x66) < 16 and abs(g - 0xB0) < 16 and abs(b - 0xD5) < 16
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 20, what="playback")
    wait_page_painted(desktop, main)

    # The tray's toggle: right after start it leaves the window shown, then hides it, then
    # shows it again with its page.
    desktop.toggle_from_tray()
    assert main_shown(desktop)
    desktop.toggle_from_tray()
    wait_until(lambda: not main_shown(desktop), 5, what="window hidden")
    desktop.toggle_from_tray()
    wait_until(lambda: main_shown(desktop), 5, what="window shown")
    main = desktop.main_window()  # on Wayland a window shown again is a new one
    wait_page_painted(desktop, main)

    # The title bar: the minimise button's hover and press effects, and the minimise.
    origin = desktop.geometry(main)[:2]
    probe = at(origin, (470, 10))
    normal, hover = hovered(desktop, origin, MINIMISE_POINT, probe)
    expect_button_effect(desktop, normal, hover, origin, MINIMISE_SEEN, minimise_hover)
    desktop.press(*at(origin, MINIMISE_POINT))
    pressed = shot_settled(desktop, probe, hover.getpixel(probe))
    expect_button_effect(desktop, normal, pressed, origin, MINIMISE_SEEN, minimise_hover,
                         minimise_pressed)
    desktop.release(*at(origin, MINIMISE_POINT))
    if "minimise" in desktop.capabilities:
        wait_until(lambda: not main_shown(desktop), 5, what="window minimised")
        assert len(desktop.tray_entries()) == 1
        desktop.choose_from_tray("打开音乐盒")
        wait_until(lambda: main_shown(desktop), 5, what="window restored")
        main = desktop.main_window()
    else:
        # Kept on screen by the desktop: the page goes on rendering, and "打开音乐盒"
        # leaves it so.
        wait_page_painted(desktop, main)
        desktop.choose_from_tray("打开音乐盒")
        assert main_shown(desktop)
    assert desktop.geometry(main)[2:] == (536, 370)
    wait_page_painted(desktop, main)

    # Dragging the title bar moves the window with the pointer (a step of it may go by
    # before the window system takes the move over); the buttons work at the new place.
    origin = desktop.geometry(main)[:2]
    desktop.drag(at(origin, (200, 10)), [DRAG_STEP] * 10)
    moved = wait_until(lambda: (lambda g: g if g[:2] != origin else None)(desktop.geometry(main)),
                       5, what="the window to follow the pointer")
    offset = (moved[0] - origin[0], moved[1] - origin[1])
    assert offset in [(DRAG_STEP[0] * n, DRAG_STEP[1] * n) for n in (9, 10)], offset
    origin = moved[:2]
    normal, hover = hovered(desktop, origin, CLOSE_POINT, at(origin, (500, 10)))
    expect_button_effect(desktop, normal, hover, origin, CLOSE_SEEN, close_hover)

    # A click on the title bar quicker than the client's answer to its press starts no move
    # that would take a later click: the next ones reach the client.
    desktop.quick_click(*at(origin, (200, 10)))
    time.sleep(0.3)
    desktop.move(*QUIET_SPOT)
    time.sleep(0.3)
    assert desktop.geometry(main)[:2] == origin

    # The exit confirmation over its owner, its corners cut; Escape closes it.
    behind = desktop.screenshot()
    desktop.click(*at(origin, CLOSE_POINT))
    dialog = exit_confirmation_over(desktop, main)
    dx, dy, dw, dh = desktop.geometry(dialog)
    desktop.move(*QUIET_SPOT)
    time.sleep(0.4)
    shot = desktop.screenshot("exit-confirm.png")
    for corner in ((dx, dy), (dx + dw - 1, dy), (dx, dy + dh - 1), (dx + dw - 1, dy + dh - 1)):
        assert shot.getpixel(corner) == behind.getpixel(corner), corner
    desktop.key("Escape")  # its 取消
    wait_until(lambda: desktop.windows_named(EXIT_CONFIRM) == [], 5, what="the dialog closed")
    assert main_shown(desktop) and desktop.client.poll() is None

    # The command menu: a command that shows the window, a link through the desktop's
    # opener, a dialog with its corners cut.
    desktop.choose_from_tray("打开音乐盒")
    assert main_shown(desktop)
    desktop.choose_from_tray("官方网站")
    wait_until(lambda: desktop.opened(), 10, what="the opener")
    assert desktop.opened() == [f"http://{WEB_HOST}"]
    desktop.move(*QUIET_SPOT)
    time.sleep(0.3)
    before = desktop.screenshot()
    desktop.choose_from_tray("关于我们")
    about = desktop.window(ABOUT, 10)
    ax, ay, aw, ah = desktop.geometry(about)
    assert (aw, ah) == (320, 240)
    desktop.move(*QUIET_SPOT)
    time.sleep(0.4)
    shot = desktop.screenshot("about.png")
    for corner in ((ax, ay), (ax + aw - 1, ay), (ax, ay + ah - 1), (ax + aw - 1, ay + ah - 1)):
        assert shot.getpixel(corner) == before.getpixel(corner), corner
    assert shot.getpixel((ax + 5, ay + 5)) != before.getpixel((ax + 5, ay + 5))
    desktop.click(ax + ABOUT_CLOSE[0], ay + ABOUT_CLOSE[1])
    wait_until(lambda: desktop.windows_named(ABOUT) == [], 5, what="about window closed")

    # The updater: its window, with a tray entry of its own.
    desktop.choose_from_tray("更新升级")
    prompt = desktop.window(PROMPT, 10)
    px, py, _, _ = desktop.geometry(prompt)
    time.sleep(0.3)
    desktop.click(px + CHECK_BUTTON[0], py + CHECK_BUTTON[1])
    desktop.window(UPDATER, 10)
    wait_until(lambda: len(desktop.tray_entries()) == 2, 10, what="the updater's tray entry")

    # The confirmed exit.
    desktop.choose_from_tray("退出系统")
    dialog = exit_confirmation_over(desktop, main)
    dx, dy, _, _ = desktop.geometry(dialog)
    desktop.click(dx + CONFIRM_OK[0], dy + CONFIRM_OK[1])
    assert desktop.client_exit_code(timeout=10) == 0
    wait_until(lambda: desktop.tray_entries() == [], 5, what="the tray entries to go")
    # Nothing at all on the terminal, on any desktop.
    assert desktop.client_log() == ""


# --- dialogs on Wayland ----------------------------------------------------------------------

def test_on_wayland_dialogs_are_children_of_their_owner():
    """Where the compositor places every window itself (sway centres them on the output), the
    client still tells it each dialog's owner (xdg_toplevel.set_parent), which is what makes a
    compositor that can keep the dialog over its owner do so. Seen in the protocol log."""
    import re

    desktop = Wayland(build_dir(), web_port())
    try:
        desktop.env["WAYLAND_DEBUG"] = "client"
        desktop.start_client()
        main = desktop.wait_started()
        x, y, _, _ = desktop.geometry(main)
        desktop.click(x + CLOSE_POINT[0], y + CLOSE_POINT[1])
        exit_confirmation_over(desktop, main)
        titles, parents, owners = {}, {}, {}
        request = re.compile(r"-> xdg_toplevel@(\d+)\.(set_title|set_parent)\((.*)\)$")
        for line in desktop.client_log().splitlines():
            found = request.search(line)
            if found is None:
                continue
            toplevel, what, argument = found.groups()
            if what == "set_parent":
                parents[toplevel] = re.sub(r"\D", "", argument)
            else:
                titles[toplevel] = title = argument.strip('"')
                if toplevel in parents:
                    owners[title] = titles.get(parents.pop(toplevel))
                else:
                    owners.setdefault(title, None)
        assert owners.get(EXIT_CONFIRM) == MAIN, owners
        assert owners.get(MAIN) is None and owners.get(SPLASH) is None, owners
    finally:
        desktop.close()


# --- start-up time ---------------------------------------------------------------------------

def splash_time(desktop, with_bus):
    """Seconds from the client's start to its splash on screen. Without a session bus the
    client starts none of its own: nothing of it is left once it has ended."""
    if not with_bus:
        desktop.env.pop("DBUS_SESSION_BUS_ADDRESS")
    try:
        desktop.start_client()
        wait_until(lambda: desktop.windows_named(SPLASH), 20, 0.005, what="the splash")
        seconds = time.monotonic() - desktop.client_started
        started = [command for _, command in desktop.client_processes()]
        assert not any("dbus-daemon" in c or "dbus-launch" in c for c in started), started
        desktop.signal_client(signal.SIGTERM)
        assert desktop.client_exit_code(timeout=10) == 0
        wait_until(lambda: not desktop.client_processes(), 5, what="the client's processes to end")
        return seconds
    finally:
        desktop.env["DBUS_SESSION_BUS_ADDRESS"] = desktop.bus_address


def test_time_to_splash_against_x11(capsys):
    """Printed as ratios against X11 with a session bus, not checked: a shared machine's
    timing says nothing certain."""
    times = {}
    for name in sorted(DESKTOPS):
        desktop = DESKTOPS[name]()
        try:
            for with_bus in (True, False):
                times[name, with_bus] = splash_time(desktop, with_bus)
        finally:
            desktop.close()
    base = times["x11", True]
    with capsys.disabled():
        print()
        for (name, with_bus), seconds in times.items():
            bus = "with a session bus" if with_bus else "without a session bus"
            print(f"time to splash, {name:10} {bus:22} {seconds * 1000:7.0f} ms  "
                  f"{seconds / base:5.2f} x X11")
