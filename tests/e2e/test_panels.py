"""The tray on real panels from Debian, as a user meets it: xfce4-panel's status tray, GNOME
Shell's top bar with the AppIndicator extension and KDE Plasma's system tray on X11 (Xvfb),
and waybar's tray on headless sway, with the client native on Wayland and on XWayland
(panels.py).

On each the icon is shown (the screen compared with the item's picture); the first left click
(on GNOME a double click: its single click opens the item's menu) leaves the shown main
window shown, the second hides it, the third shows it again; a right
click shows the command menu, drawn by the panel from the item's exported menu, with every
entry and its icon; choosing "关于我们" there opens it; and the panel prints no warning about
the item or its menu.
"""

import re
import time

import pytest

from conftest import build_dir, web_port
from desktop import wait_until
from panels import (GnomeShellDesktop, PlasmaDesktop, WaybarDesktop, XfcePanelDesktop,
                    shows_icon)
from test_status_notifier import (ABOUT, MAIN, MAIN_ICONS, MAIN_TOOLTIP, assert_host_menu,
                                  main_shown)
from test_tray_menu import COMMANDS

PANELS = {
    "gnome-shell-x11": lambda: GnomeShellDesktop(build_dir(), web_port()),
    "plasma-x11": lambda: PlasmaDesktop(build_dir(), web_port()),
    "xfce4-panel-x11": lambda: XfcePanelDesktop(build_dir(), web_port()),
    "waybar-wayland": lambda: WaybarDesktop(build_dir(), web_port()),
    "waybar-xwayland": lambda: WaybarDesktop(build_dir(), web_port(), xwayland=True),
}

# What a panel prints about a fault of the item or its menu: a warning, a critical or an
# error (GLib's, waybar's, GNOME's extension's) that names the tray, the item or the menu
# protocol. The rest of a whole desktop's chatter (GNOME's sound, its window manager) is
# not the item's.
FAULT = re.compile(r"warn|critical|error", re.IGNORECASE)
ABOUT_THE_ITEM = re.compile(r"StatusNotifier|dbusmenu|AppIndicator|systray|tray|item|menu",
                            re.IGNORECASE)


@pytest.fixture(params=sorted(PANELS))
def panel(request):
    d = PANELS[request.param]()
    yield d
    d.close()


def activate(desktop, point):
    """The panel's activation of the icon at `point` (a left click; a double click on
    GNOME), far enough from the last one that no click joins it."""
    desktop.click(*point, repeat=desktop.activation_clicks)
    time.sleep(0.8)


def test_the_tray_on_a_real_panel(panel):
    desktop = panel
    desktop.steady_screen()
    quiet_output = len(desktop.panel_log())
    desktop.start_client()
    desktop.wait_started()
    item = desktop.items.wait_item()
    assert desktop.items.tooltip(item) == MAIN_TOOLTIP
    # The menu the panel reads and draws: every command, each with the skin's icon.
    assert_host_menu(desktop.items, item, COMMANDS, "main", MAIN_ICONS)

    picture = desktop.items.icon(item)

    def icon_on_the_panel():
        """The one box of the panel that shows the item's icon; None while there is none."""
        shot = desktop.steady_screen()
        background = desktop.panel_background(shot)
        boxes = [box for box in desktop.panel_items(shot)
                 if shows_icon(shot, box, background, picture)[0]]
        assert len(boxes) <= 1, f"the icon twice: {boxes}"
        return boxes[0] if boxes else None
    box = wait_until(icon_on_the_panel, 10, 0.2, what="the item's icon on the panel")
    icon = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)

    # Right after the start the toggle's state is 0: the first click leaves the window shown.
    activate(desktop, icon)
    assert main_shown(desktop)
    activate(desktop, icon)
    wait_until(lambda: not main_shown(desktop), 5, what="the main window hidden")

    menu = desktop.open_menu(box)
    menu.image.save(desktop.tmp / "panel-menu.png")
    assert len(menu.entries) == len(COMMANDS), f"{len(menu.entries)} entries in the menu"
    assert all(menu.has_icon(entry) for entry in menu.entries), "an entry without its icon"
    menu.choose(COMMANDS.index(ABOUT))
    about = desktop.window(ABOUT, 10)
    desktop.request_close(about)
    wait_until(lambda: desktop.windows_named(ABOUT) == [], 5, what="the about window closed")

    activate(desktop, icon)
    wait_until(lambda: main_shown(desktop), 5, what="the main window shown")
    assert desktop.windows_named(MAIN)

    faults = [line for line in desktop.panel_log()[quiet_output:].splitlines()
              if FAULT.search(line) and ABOUT_THE_ITEM.search(line)]
    assert faults == [], "the panel warns:\n" + "\n".join(faults)
    assert desktop.client_log() == ""
