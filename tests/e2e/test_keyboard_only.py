"""The real client used with the keyboard alone (xdotool keys, the tree read over the
accessibility bus to see where the focus is): the title bar's painted buttons reached with
F6 and pressed with Space, the exit confirmation put away with Escape, the command menu
asked for with the menu key and worked with the arrows and Return, the tray menu likewise,
the updater tabbed through and its download started with Space. The tray icon itself is
the notification area's, which only a pointer opens here."""

from desktop import wait_until
# `accessible` is the screen reader tests' fixture: the same desktop, with a download slow
# enough to watch.
from test_accessibility import (  # noqa: F401
    ABOUT, EXIT_CONFIRM, MAIN, PROMPT, UPDATER, accessible, gone, shown_window, window)
from test_tray_menu import COMMANDS, open_menu

CONTROLS = ("push button", "combo box", "document web")


def focused(bus, title):
    """(role, name) of the window's controls that say they have the focus. The page keeps
    saying so after the focus has left it, so a control beside it wins."""
    found = window(bus.application(), title)
    hits = [(n.role, n.name) for n in found.walk()
            if "focused" in n.states and n.role in CONTROLS] if found else []
    beside_the_page = [hit for hit in hits if hit[0] != "document web"]
    return beside_the_page or hits


def focus_becomes(bus, title, expected):
    wait_until(lambda: focused(bus, title) == [expected], 10, what=f"{expected} focused")


def title_bar_pixels(desktop):
    x, y, _, _ = desktop.geometry(desktop.main_window())
    shot = desktop.screenshot()
    return shot.crop((x + 465, y, x + 530, y + 20)).tobytes()


def choose_with_arrows(desktop, command):
    open_menu(desktop)
    # The leading separator cannot be chosen: the first Down is the first command.
    for _ in range(COMMANDS.index(command) + 1):
        desktop.key("Down")
    desktop.key("Return")


def test_title_bar_by_keyboard(accessible):
    desktop, bus = accessible
    designed = title_bar_pixels(desktop)
    desktop.key("F6")
    focus_becomes(bus, MAIN, ("push button", "最小化"))
    desktop.key("Right")
    focus_becomes(bus, MAIN, ("push button", "关闭"))
    # The focus shows on the title bar, in the skin's colours.
    assert title_bar_pixels(desktop) != designed

    desktop.key("space")
    shown_window(bus, EXIT_CONFIRM)
    focus_becomes(bus, EXIT_CONFIRM, ("push button", "确定"))
    desktop.key("Tab")
    focus_becomes(bus, EXIT_CONFIRM, ("push button", "取消"))
    desktop.key("Escape")
    gone(bus, EXIT_CONFIRM)
    assert desktop.client.poll() is None
    # Back on the title bar, whose buttons look as designed again but for the focus mark.
    focus_becomes(bus, MAIN, ("push button", "关闭"))
    desktop.key("F6")
    focus_becomes(bus, MAIN, ("document web", "澜珀在线试听"))
    wait_until(lambda: title_bar_pixels(desktop) == designed, 5, what="the designed title bar")


def test_command_menu_from_the_main_window(accessible):
    desktop, bus = accessible
    # The menu key (or Shift+F10) asks for the tray icon's menu, which opens on its first
    # command and tells the screen reader so.
    desktop.key("shift+F10")
    popup = bus.wait_for(lambda t: t.find_all("popup menu"), what="the command menu")[0]
    assert [item.name for item in popup.children][1:] == COMMANDS
    bus.wait_for(lambda t: [item for menu in t.find_all("popup menu") for item in menu.children
                            if item.name == COMMANDS[0] and "focused" in item.states],
                 what="the first command focused")
    for _ in range(COMMANDS.index("关于我们")):
        desktop.key("Down")
    desktop.key("Return")
    shown_window(bus, ABOUT)
    focus_becomes(bus, ABOUT, ("push button", "关闭"))
    desktop.key("Escape")
    gone(bus, ABOUT)
    desktop.key("Menu")
    bus.wait_for(lambda t: t.find_all("popup menu"), what="the command menu again")
    desktop.key("Escape")
    bus.wait_for(lambda t: not t.find_all("popup menu"), what="the menu to close")
    assert desktop.client.poll() is None


def test_tray_menu_and_updater_by_keyboard(accessible):
    desktop, bus = accessible
    choose_with_arrows(desktop, "更新升级")
    shown_window(bus, PROMPT)
    focus_becomes(bus, PROMPT, ("push button", "检测更新"))
    desktop.key("Return")
    updater = shown_window(bus, UPDATER)
    gone(bus, PROMPT)

    focus_becomes(bus, UPDATER, ("combo box", "超速更新"))
    desktop.key("Tab")
    focus_becomes(bus, UPDATER, ("push button", "立即在线升级"))
    desktop.key("space")

    def rising():
        bar = window(bus.application(), UPDATER).find("progress bar")
        return bar.value[0] > 0
    wait_until(rising, 20, what="the download's progress")
    start = window(bus.application(), UPDATER).find("push button", "立即在线升级")
    assert "sensitive" not in start.states
    # The started button is disabled: the focus has moved on to the next one.
    focus_becomes(bus, UPDATER, ("push button", "取消升级"))
    desktop.key("Return")
    gone(bus, UPDATER)
    assert desktop.client.poll() is None
