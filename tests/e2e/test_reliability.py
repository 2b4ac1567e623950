"""How the real client holds up under Xvfb, openbox and trayer: modal dialogs that stay above
and usable whatever the user clicks, owned dialogs that follow their owner out of sight and
back, dialogs kept inside the work area, a prompt end while the start-up still runs, a clean
end on termination signals in the middle of a download, and a session that prints nothing."""

import os
import re
import signal
import time

import pytest

from desktop import wait_until
from test_titlebar_dialogs import (ABOUT, CLOSE_POINT, EXIT_CONFIRM, MAIN, at, net_wm_state,
                                   confirm_exit_ends_within_a_second)
from test_tray_menu import double_click_tray, main_shown, open_menu
from test_updater import (START_BUTTON, Updater, desktop_serving, downloads_folder,
                          open_updater)

# Control rectangles (left, top, width, height) of the dialogs.
CONFIRM_SIZE = (325, 228)
CANCEL_BUTTON = (177, 176, 72, 31)  # the exit confirmation's 图形按钮1
ABOUT_CLOSE_BUTTON = (264, 0, 54, 54)  # the about window's 图形按钮关闭


def centre_in(window_geometry, rect):
    x, y, _, _ = window_geometry
    left, top, width, height = rect
    return x + left + width // 2, y + top + height // 2


def inside(rect, outer):
    x, y, w, h = rect
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


def holds_for(predicate, seconds, what):
    """Asserts that the predicate stays true for a while, looking often."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        assert predicate(), what
        time.sleep(0.05)


def open_exit_confirmation(desktop):
    main = desktop.main_window()
    desktop.click(*at(desktop.geometry(main)[:2], CLOSE_POINT))
    dialog = desktop.window(EXIT_CONFIRM, 5)
    time.sleep(0.3)  # let it paint and take the pointer
    return dialog


def cancel(desktop, dialog):
    desktop.click(*centre_in(desktop.geometry(dialog), CANCEL_BUTTON))
    wait_until(lambda: desktop.windows_named(EXIT_CONFIRM) == [], 5,
               what="the confirmation to close on cancel")


# --- dialogs and their owner ---------------------------------------------------------------


def test_a_click_on_the_blocked_main_window_leaves_the_confirmation_on_top(started):
    main = started.main_window()
    dialog = open_exit_confirmation(started)
    assert started.is_above(dialog, main)

    # A click on the main window's body beside the dialog: the window manager focuses (and
    # would raise) the main window, but a dialog it keeps waiting must stay in front.
    mx, my, _, mh = started.geometry(main)
    dx, dy, _, dh = started.geometry(dialog)
    beside = ((mx + dx) // 2, dy + dh // 2)
    assert mx < beside[0] < dx and my + 40 < beside[1] < my + mh
    started.click(*beside)
    holds_for(lambda: started.is_above(dialog, main), 1.5, "the confirmation went behind")

    # Still usable: cancel closes it, and the main window answers again.
    cancel(started, dialog)
    dialog = open_exit_confirmation(started)
    # The window manager knows whom it belongs to, which is what keeps it in front.
    assert started.transient_for(dialog) == int(started.main_window())
    cancel(started, dialog)
    assert started.client.poll() is None


def test_about_window_hides_and_returns_with_the_main_window(started):
    open_menu(started).choose("关于我们")
    about = started.window(ABOUT, 5)

    # Right after start the first toggle shows the already visible window; the next hides it.
    double_click_tray(started)
    assert main_shown(started)
    double_click_tray(started)
    wait_until(lambda: not main_shown(started), 5, what="the main window hidden")
    wait_until(lambda: started.windows_named(ABOUT) == [], 5,
               what="the about window hidden with its owner")

    double_click_tray(started)
    wait_until(lambda: main_shown(started), 5, what="the main window shown")
    about = started.window(ABOUT, 5)
    main = started.main_window()
    wait_until(lambda: started.is_above(about, main), 5, what="the about window above its owner")
    wait_until(lambda: int(about) in (started.active_window(), started.focused_window()), 5,
               what="the about window active")

    started.click(*centre_in(started.geometry(about), ABOUT_CLOSE_BUTTON))
    wait_until(lambda: started.windows_named(ABOUT) == [], 5, what="the about window closed")
    assert main_shown(started)


def test_the_updater_opened_over_an_open_dialog_gets_its_tray_icon(started):
    """With 关于我们 open, 更新升级 and the prompt's OK open the updater and its tray icon,
    whose menu opens. The client's only small windows on screen are its two tray icons:
    nothing in its windows has become a native window of its own beside the page's view."""
    open_menu(started).choose("关于我们")
    started.window(ABOUT, 5)
    time.sleep(0.3)
    updater = Updater(started)
    updater.open()
    assert len(started.tray_icons()) == 2
    updater.popup_menu_of(updater.icon)
    started.key("Escape")


# Places of MainWindow with its close button in the work area, but where a confirmation
# centred over it would reach past the work area's edge.
@pytest.mark.parametrize("place", [(50, 600), (-400, 200), (-400, 600)],
                         ids=["bottom edge", "left edge", "bottom left corner"])
def test_confirmation_opens_inside_the_work_area(started, place):
    main = started.main_window()
    started.move_window(main, *place)
    work_area = started.work_area()
    assert work_area[3] <= 768 - 28, "the tray panel reserves its strip"
    geometry = started.geometry(main)
    assert inside((*at(geometry[:2], CLOSE_POINT), 1, 1), work_area)
    centred = (geometry[0] + (geometry[2] - CONFIRM_SIZE[0]) // 2,
               geometry[1] + (geometry[3] - CONFIRM_SIZE[1]) // 2, *CONFIRM_SIZE)
    assert not inside(centred, work_area)

    dialog = open_exit_confirmation(started)
    rect = started.geometry(dialog)
    assert rect[2:] == CONFIRM_SIZE
    assert inside(rect, work_area), f"{rect} reaches out of {work_area}"
    cancel(started, dialog)


# --- the end of the program ------------------------------------------------------------------


@pytest.mark.parametrize("ending", ["close request", "confirmed exit"])
def test_end_during_the_start_up_is_prompt(desktop, ending):
    desktop.start_client()
    main = desktop.main_window(30)
    if ending == "close request":
        # The window is still fading in or in the pause after: not yet fully opaque.
        assert desktop.window_opacity(main) is not None, "the start-up was already over"
        desktop.request_close(main)
        asked = time.monotonic()
        assert desktop.client_exit_code(timeout=5) == 0
        assert time.monotonic() - asked < 0.8
    else:
        dialog = open_exit_confirmation(desktop)
        assert desktop.window_opacity(main) is not None, "the start-up was already over"
        confirm_exit_ends_within_a_second(desktop, dialog)
    wait_until(lambda: desktop.client_processes() == [], 5, what="the client's processes to go")


@pytest.fixture
def slow_download():
    # 3 MiB at 64 KiB/s: the download is still running long after the signal.
    yield from desktop_serving(installer_rate=64 * 1024)


@pytest.mark.parametrize("number", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP],
                         ids=lambda number: number.name)
def test_termination_signal_mid_download_ends_cleanly(slow_download, number):
    desktop = slow_download
    updater = open_updater(desktop)
    time.sleep(0.5)
    updater.click(START_BUTTON)
    wait_until(lambda: list(downloads_folder(desktop).glob("*.part")), 10,
               what="the part file of the download")

    desktop.signal_client(number)
    assert desktop.client_exit_code(timeout=10) == 0
    assert list(downloads_folder(desktop).iterdir()) == []
    wait_until(lambda: desktop.client_processes() == [], 5, what="the client's processes to go")
    assert desktop.opened() == []


def test_a_normal_session_prints_nothing(started):
    cancel(started, open_exit_confirmation(started))
    open_menu(started).choose("关于我们")
    about = started.window(ABOUT, 5)
    time.sleep(0.3)
    started.click(*centre_in(started.geometry(about), ABOUT_CLOSE_BUTTON))
    wait_until(lambda: started.windows_named(ABOUT) == [], 5, what="the about window closed")
    confirm_exit_ends_within_a_second(started, open_exit_confirmation(started))
    assert started.windows_named(MAIN) == []
    assert started.client_log() == ""


# --- the pointer after a click on the title bar --------------------------------------------


def test_a_quick_click_on_the_title_bar_leaves_the_pointer_free(started):
    """A click on the title bar beside its buttons may start a window move; released at
    once, it must not leave the window manager holding the pointer: the tray menu still
    opens on the next right click, and the window stays where it was."""
    main = started.main_window()
    before = started.geometry(main)
    started.click(before[0] + 200, before[1] + 10)
    time.sleep(0.3)
    started.move(before[0] + 300, before[1] + 200)
    menu = open_menu(started)
    assert started.geometry(main) == before, "the window followed the pointer after the click"
    started.key("Escape")
    assert menu


# --- without a session bus -------------------------------------------------------------------


def test_without_a_session_bus_the_client_starts_no_bus_of_its_own(desktop):
    """A client started where no session bus is named runs as usual and leaves nothing
    behind: no dbus-launch, no bus daemon of its own."""
    desktop.env.pop("DBUS_SESSION_BUS_ADDRESS")
    desktop.start_client()
    desktop.wait_started()
    started = {command.split()[0].rsplit("/", 1)[-1] for _, command in desktop.client_processes()}
    assert not started & {"dbus-launch", "dbus-daemon"}, f"the client started {started}"
    confirm_exit_ends_within_a_second(desktop, open_exit_confirmation(desktop))
    wait_until(lambda: not desktop.client_processes(), 5, what="the client's processes to end")


def test_a_modal_dialog_comes_back_with_its_minimised_owner(started):
    """Minimised with its owner, the exit confirmation returns when the owner does (here
    through 打开音乐盒), above it and usable."""
    dialog = open_exit_confirmation(started)
    main = started.main_window()
    started._xdotool("windowminimize", main)
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" in net_wm_state(started, main), 5,
               what="the main window to be minimised")
    open_menu(started).choose("打开音乐盒")
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" not in net_wm_state(started, main), 5,
               what="the main window to come back")
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" not in net_wm_state(started, dialog), 5,
               what="the confirmation to come back with it")
    wait_until(lambda: started.is_above(dialog, main), 5, what="the confirmation above its owner")
    cancel(started, dialog)


def hide_and_show_with_the_tray(desktop):
    double_click_tray(desktop)  # the first toggle after start shows the visible window
    double_click_tray(desktop)
    wait_until(lambda: not main_shown(desktop), 5, what="the main window hidden")
    open_menu(desktop).choose("打开音乐盒")
    wait_until(lambda: main_shown(desktop), 5, what="the main window shown")


def click_the_blocked_title_bar_twice(desktop):
    x, y, _, _ = desktop.geometry(desktop.main_window())
    for _ in range(2):
        desktop.click(x + 200, y + 10)
        time.sleep(0.3)


# What happens to the main window while 关于我们 is open, before the confirmation comes.
BEFORE_THE_CONFIRMATION = {
    "nothing": lambda desktop: None,
    "hidden and shown, title bar clicked": lambda desktop: (
        hide_and_show_with_the_tray(desktop), click_the_blocked_title_bar_twice(desktop)),
}


@pytest.mark.parametrize("before", BEFORE_THE_CONFIRMATION)
def test_two_modal_dialogs_keep_their_order_above_the_main_window(started, before):
    """关于我们 and then the exit confirmation from the tray: the confirmation takes input and
    stays in front of 关于我们 (which it blocks), both above the main window, whatever is
    clicked; once it is cancelled, 关于我们 is in front and closes with its button."""
    open_menu(started).choose("关于我们")
    about = started.window(ABOUT, 5)
    BEFORE_THE_CONFIRMATION[before](started)
    about = started.window(ABOUT, 5)
    open_menu(started).choose("退出系统")
    confirm = started.window(EXIT_CONFIRM, 5)
    time.sleep(0.3)
    main = started.main_window()
    wait_until(lambda: started.is_above(confirm, about) and started.is_above(about, main), 5,
               what="the dialogs in their order above the main window")
    # The window manager keeps each above the window it blocks: a chain, not two siblings.
    assert started.transient_for(confirm) == int(about)
    assert started.transient_for(about) == int(main)
    for target in (about, main):
        x, y, _, _ = started.geometry(target)
        started.click(x + 20, y + 200)
        time.sleep(0.3)
        wait_until(lambda: started.is_above(confirm, about) and started.is_above(about, main), 5,
                   what="the dialogs in their order above the main window")
    cancel(started, confirm)
    wait_until(lambda: started.is_above(about, main), 5, what="关于我们 above the main window")
    started.click(*centre_in(started.geometry(about), ABOUT_CLOSE_BUTTON))
    wait_until(lambda: started.windows_named(ABOUT) == [], 5, what="关于我们 to close")


# The idle collection's trigger has the name the running engine's script engine knows: Qt
# WebEngine 6.4's and 6.8's differ.
COLLECTION_FLAGS = re.compile(r"--js-flags=--gc-global --(scavenge|minor-gc)-task-trigger=10\b")


def renderer(desktop):
    """The pid of the engine's process that draws the page."""
    found = [pid for pid, command in desktop.client_processes() if "--type=renderer" in command]
    return found[0] if found else None


def test_a_killed_page_is_back_at_once_and_a_page_crashing_in_a_loop_gets_the_failure_page(
        started):
    desktop = started
    main = desktop.main_window()
    x, y, _, _ = desktop.geometry(main)
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 30, what="the page to play")
    seconds = []
    for kill in range(2):
        asked = desktop.requests().count("/app/vorlu/index.asp")
        pid = wait_until(lambda: renderer(desktop), 10, what="the page's process")
        # Each renderer, the first and those started again, runs with the script engine's
        # collection flags as one value: the engine's variable is split at spaces unless quoted,
        # and the renderer is handed only the switches Chromium knows.
        command = dict(desktop.client_processes())[pid]
        assert COLLECTION_FLAGS.search(command), command
        start = time.monotonic()
        os.kill(pid, signal.SIGKILL)
        wait_until(lambda: desktop.requests().count("/app/vorlu/index.asp") > asked, 10, 0.01,
                   what="the page to be asked for again")
        seconds.append(time.monotonic() - start)
        wait_until(lambda: desktop.requests().count("/app/vorlu/playing") > kill + 1, 30,
                   what="the page to play again")
    print(f"killed page asked for again after {seconds} s")
    assert max(seconds) < 3, seconds

    # The third end within a minute: the client's failure page, which comes back by itself.
    asked = desktop.requests().count("/app/vorlu/index.asp")
    os.kill(wait_until(lambda: renderer(desktop), 10, what="the page's process"), signal.SIGKILL)

    def failure_page_shown():
        r, g, b = desktop.screenshot().getpixel((x + 20, y + 60))
        return abs(r - 0x2a) < 12 and abs(g - 0x5a) < 12 and abs(b - 0x8a) < 12
    wait_until(failure_page_shown, 10, 0.2, what="the failure page")
    assert desktop.requests().count("/app/vorlu/index.asp") == asked
    wait_until(lambda: desktop.requests().count("/app/vorlu/index.asp") > asked, 15,
               what="the retry")
    desktop.request_close(main)
    assert desktop.client_exit_code(timeout=20) == 0
