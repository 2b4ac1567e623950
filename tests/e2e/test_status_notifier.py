"""The tray on a StatusNotifier host (KDE Plasma, GNOME with AppIndicator, Wayland panels):
the real client under Xvfb and openbox with the tests' own watcher and host (sni_host.py)
instead of trayer.

The item registers; Activate toggles the main window as a double click does on X11 and
restores the updater; SecondaryActivate does nothing; every call is answered before the menu
or dialog it leads to has closed. The item carries the command menu for the host to draw on
every desktop, and its entries run the same commands as the skinned menu's. Asked for its
own menu (ContextMenu), it opens the skinned menu at the pointer on X11; in a Wayland session
(seen here by WAYLAND_DISPLAY, as under XWayland) it opens none.
"""

import os
import time

import pytest
from PIL import Image

from conftest import build_dir, web_port
from desktop import ROOT, Desktop, wait_until
from test_tray_menu import COMMANDS, TrayMenu, menu_geometry

MAIN = "澜珀音乐盒2012"
ABOUT = "关于我们"
PROMPT = "澜珀音乐盒版本"
UPDATER = "澜珀音乐盒在线更新升级"
MAIN_TOOLTIP = "中国首款320kbps高音质在线试听音乐盒"
WEB_HOST = os.environ.get("LANPO_E2E_WEB_HOST", "127.0.0.1:18080")
CHECK_BUTTON = (126 + 50, 215 + 27)  # the prompt's 检测更新, from its top left corner
ABOUT_CLOSE = (264 + 27, 27)  # the about window's close ring, from its top left corner

# The skin's icon of each entry, as the windows' definitions give them (sheet, index).
MAIN_ICONS = [2, 6, 12, 4, 0, 1, 7, 3, 8, 9, 10, 5]
UPDATER_COMMANDS = ["打开升级", "退出升级"]
UPDATER_ICONS = [13, 5]


@pytest.fixture
def desktop():
    d = Desktop(build_dir(), web_port(), tray="sni")
    yield d
    d.close()


@pytest.fixture
def x11(desktop):
    """A client started on plain X11 with a StatusNotifier host, and its item."""
    desktop.start_client()
    desktop.wait_started()
    return desktop, desktop.tray_host.wait_item()


@pytest.fixture
def wayland(desktop):
    """The same, with WAYLAND_DISPLAY set as in a Wayland session: the client cannot trust
    the pointer's position there (XWayland), so its item carries the host's menu."""
    desktop.env["WAYLAND_DISPLAY"] = "lanpo-e2e-no-compositor"
    desktop.start_client()
    desktop.wait_started()
    return desktop, desktop.tray_host.wait_item()


def main_shown(desktop):
    return desktop.windows_named(MAIN) != []


def no_menu_opens(desktop):
    """No menu window of the client appears within a moment, nor any other new window."""
    before = desktop.windows_named(".*")
    time.sleep(0.8)
    return menu_geometry(desktop) is None and desktop.windows_named(".*") == before


def sheet_icon(sheet, index):
    """Icon `index` of a skin's icon sheet as RGBA: the sheet's own alpha (unless it leaves
    every alpha byte 0), and the mask's set bits transparent."""
    image = Image.open(ROOT / f"src/assets/menu-icons-{sheet}.bmp").convert("RGBA")
    mask = Image.open(ROOT / f"src/assets/menu-icons-{sheet}-mask.bmp").convert("L")
    opaque = image.getchannel("A").getextrema()[1] == 0
    box = (index % 4 * 16, index // 4 * 16, index % 4 * 16 + 16, index // 4 * 16 + 16)
    pixels = zip(image.crop(box).getdata(), mask.crop(box).getdata())
    icon = Image.new("RGBA", (16, 16))
    icon.putdata([(r, g, b, 0 if m >= 128 else 255 if opaque else a)
                  for (r, g, b, a), m in pixels])
    return icon


def same_icon(png, expected):
    """Whether a PNG shows the expected icon: the same transparent pixels, the same colours
    where it is opaque enough to tell (the way through a premultiplied pixmap rounds
    translucent colours)."""
    from io import BytesIO

    actual = Image.open(BytesIO(png)).convert("RGBA")
    if actual.size != expected.size:
        return False
    for a, e in zip(actual.getdata(), expected.getdata()):
        if (a[3] == 0) != (e[3] == 0) or abs(a[3] - e[3]) > 1:
            return False
        if e[3] >= 128 and any(abs(x - y) > 2 for x, y in zip(a[:3], e[:3])):
            return False
    return True


def assert_host_menu(host, item, commands, sheet, icons):
    """The item's menu as the host reads it: the separator on top, then the commands in
    the menu's order, each enabled with the skin's own icon."""
    menu = host.menu(item)
    assert menu is not None, "the item exports no menu"
    entries = [e for e in menu if e.visible]
    assert [e.label for e in entries[1:]] == commands
    assert entries[0].separator and entries[0].icon is None
    for entry, index in zip(entries[1:], icons):
        assert not entry.separator and entry.enabled, entry.label
        assert entry.icon is not None, f"no icon beside {entry.label}"
        assert same_icon(entry.icon, sheet_icon(sheet, index)), f"not the skin's icon: {entry.label}"


def open_updater(desktop, choose_update):
    """"更新升级" (chosen by `choose_update`), the prompt's 检测更新, and UpdaterWindow with
    its own item."""
    host = desktop.tray_host
    main_item = host.wait_item()
    choose_update()
    prompt = desktop.window(PROMPT, 10)
    px, py, _, _ = desktop.geometry(prompt)
    time.sleep(0.3)
    desktop.click(px + CHECK_BUTTON[0], py + CHECK_BUTTON[1])
    window = desktop.window(UPDATER, 10)
    return window, host.wait_item(other_than=[main_item])


def test_the_item_registers_and_activate_toggles_the_main_window(x11):
    desktop, item = x11
    host = desktop.tray_host
    assert host.items() == [item]
    assert host.tooltip(item) == MAIN_TOOLTIP
    icon = host.icon(item)
    assert icon is not None and icon.width >= 16
    assert icon.getextrema()[3][1] > 0, "the icon is blank"
    # The host may draw the menu itself (most panels do): the item exports it on X11 too.
    assert_host_menu(host, item, COMMANDS, "main", MAIN_ICONS)

    # The host's one activation is the double click: right after start the window is
    # visible and the toggle's state is 0, so the first leaves it visible, the second
    # hides it, the third shows it again.
    host.activate(item)
    assert no_menu_opens(desktop)
    assert main_shown(desktop)
    host.activate(item)
    wait_until(lambda: not main_shown(desktop), 5, what="window hidden")

    # SecondaryActivate (a middle click) does nothing: the window stays hidden, and the
    # toggle's state with it, so the next activation shows the window.
    host.secondary_activate(item)
    assert no_menu_opens(desktop)
    assert not main_shown(desktop)
    host.activate(item)
    wait_until(lambda: main_shown(desktop), 5, what="window shown")
    assert desktop.client_log() == ""


def test_context_menu_is_answered_and_the_skinned_menu_opens_at_the_pointer(x11):
    desktop, item = x11
    host = desktop.tray_host
    # The host's call comes while the pointer is where the user clicked (its coordinates
    # are the host's own and do not count on X11).
    desktop.move(640, 150)
    call = host.call(item, "ContextMenu", 1, 1, signature="ii")
    geometry = wait_until(lambda: menu_geometry(desktop), 10, what="the skinned menu")
    # The client answered while its menu is still open: the host never waits on the menu.
    wait_until(call.answered, 10, what="the answer to ContextMenu")
    assert call.error is None
    assert menu_geometry(desktop) == geometry
    assert geometry[:2] == (640, 150)

    time.sleep(0.3)  # let it paint
    menu = TrayMenu(desktop, geometry)
    menu.image.save(desktop.tmp / "sni-menu.png")
    assert len(menu.separators) == 1 and len(menu.captions) == len(COMMANDS)
    menu.choose("官方网站")
    wait_until(lambda: desktop.opened(), 10, what="the opener")
    assert desktop.opened() == [f"http://{WEB_HOST}"]
    assert menu_geometry(desktop) is None
    assert desktop.client_log() == ""


def test_activate_restores_and_shows_the_updater(x11):
    desktop, item = x11
    host = desktop.tray_host

    def update_from_the_skinned_menu():
        desktop.move(640, 150)
        host.context_menu(item)
        geometry = wait_until(lambda: menu_geometry(desktop), 10, what="the skinned menu")
        time.sleep(0.3)
        TrayMenu(desktop, geometry).choose("更新升级")

    window, updater = open_updater(desktop, update_from_the_skinned_menu)
    assert host.tooltip(updater) == UPDATER

    # Hidden by a close request, then shown again by the host's activation.
    desktop.request_close(window)
    wait_until(lambda: not desktop.windows_named(UPDATER), 5, what="updater hidden")
    host.activate(updater)
    wait_until(lambda: desktop.windows_named(UPDATER) == [window], 5, what="updater shown")

    # Minimised, then restored by it.
    desktop._xdotool("windowminimize", window)
    wait_until(lambda: not desktop.windows_named(UPDATER), 5, what="updater minimised")
    host.activate(updater)
    wait_until(lambda: desktop.windows_named(UPDATER) == [window], 5, what="updater restored")
    assert main_shown(desktop)
    assert desktop.client_log() == ""


def test_in_a_wayland_session_the_item_carries_the_same_menu(wayland):
    desktop, item = wayland
    host = desktop.tray_host
    assert host.menu_path(item) is not None
    assert_host_menu(host, item, COMMANDS, "main", MAIN_ICONS)

    # The host shows that menu itself; ContextMenu opens nothing of the client's own, at
    # no place at all.
    host.context_menu(item)
    assert no_menu_opens(desktop)
    assert main_shown(desktop)

    # A link entry goes to the desktop's opener, as from the skinned menu.
    host.click_menu_entry(item, "官方网站")
    wait_until(lambda: desktop.opened(), 10, what="the opener")
    assert desktop.opened() == [f"http://{WEB_HOST}"]

    # "关于我们" opens the dialog, and the host's click was answered while it is open.
    call = host.menu_event(item, "关于我们")
    about = desktop.window(ABOUT, 10)
    wait_until(call.answered, 10, what="the answer to the menu's click")
    assert call.error is None
    assert desktop.windows_named(ABOUT) == [about]
    ax, ay, _, _ = desktop.geometry(about)
    time.sleep(0.3)
    desktop.click(ax + ABOUT_CLOSE[0], ay + ABOUT_CLOSE[1])
    wait_until(lambda: desktop.windows_named(ABOUT) == [], 5, what="about window closed")

    # Activate still toggles; "打开音乐盒" brings the hidden window back.
    host.activate(item)
    host.activate(item)
    wait_until(lambda: not main_shown(desktop), 5, what="window hidden")
    host.click_menu_entry(item, "打开音乐盒")
    wait_until(lambda: main_shown(desktop), 5, what="window opened")
    assert desktop.client_log() == ""


def test_in_a_wayland_session_the_updater_item_carries_its_menu(wayland):
    desktop, item = wayland
    host = desktop.tray_host
    window, updater = open_updater(desktop, lambda: host.click_menu_entry(item, "更新升级"))
    assert_host_menu(host, updater, UPDATER_COMMANDS, "updater", UPDATER_ICONS)

    desktop.request_close(window)
    wait_until(lambda: not desktop.windows_named(UPDATER), 5, what="updater hidden")
    host.click_menu_entry(updater, "打开升级")
    wait_until(lambda: desktop.windows_named(UPDATER) == [window], 5, what="updater shown")

    # 退出升级 ends the window, and its item goes with it; the main window's stays.
    host.click_menu_entry(updater, "退出升级")
    wait_until(lambda: not desktop.windows_named(UPDATER), 5, what="updater ended")
    host.wait_gone(updater)
    assert host.items() == [item]
    assert main_shown(desktop)
    assert desktop.client_log() == ""
