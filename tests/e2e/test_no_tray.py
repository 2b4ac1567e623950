"""Every command without a tray, on the real client: X11 (Xvfb, openbox) with no XEmbed tray
and no StatusNotifier watcher, and sway with no StatusNotifier host. The title bar's right
click and the menu key open the skinned command menu; the desktop entry's actions, run as a
launcher runs them, hand their command to the running client or start one that runs it;
refused arguments start nothing; the media controls' Quit ends the client."""

import configparser
import shlex
import subprocess
import time

import pytest

from conftest import build_dir, web_port
from desktop import ROOT, Desktop, wait_until
from test_accessibility import ABOUT, EXIT_CONFIRM, MAIN, PROMPT
from test_media_controls import ROOT as MPRIS_ROOT, Bus
from test_tray_menu import COMMANDS, FRAME_PINK, SPLASH, TrayMenu, main_shown
from wayland_desktop import WaylandDesktop

ENTRY = ROOT / "src/assets/linux/lanpo-musicbox.desktop"
# On the title bar, clear of its painted buttons.
TITLE_BAR_POINT = (200, 15)
# A later start that hands its command over ends about at once.
HAND_OVER_S = 5

DESKTOPS = {
    "x11": lambda: Desktop(build_dir(), web_port(), tray="none"),
    "sway": lambda: WaylandDesktop(build_dir(), web_port(), tray="none"),
}


@pytest.fixture(params=list(DESKTOPS))
def bare(request):
    """A desktop without any tray."""
    desktop = DESKTOPS[request.param]()
    yield desktop
    desktop.close()


@pytest.fixture
def running(bare):
    bare.start_client()
    bare.wait_started()
    return bare


# --- the command menu from the title bar and the keyboard -----------------------------------


def menu_corner(shot, x, y, reach=12, edge=60):
    """The top left corner of the skinned menu's pink frame near (x, y), or None."""
    pixels = shot.load()
    width, height = shot.size

    def frame_runs(px, py):
        return (px + edge < width and py + edge < height
                and all(pixels[px + i, py] == FRAME_PINK for i in range(edge))
                and all(pixels[px, py + i] == FRAME_PINK for i in range(edge)))

    for py in range(max(0, y - reach), min(height, y + reach)):
        for px in range(max(0, x - reach), min(width, x + reach)):
            if frame_runs(px, py):
                return px, py
    return None


def menu_at(desktop, x, y):
    """The skinned menu that opened with its corner at (x, y), as seen on the screen."""
    corner = wait_until(lambda: menu_corner(desktop.screenshot(), x, y), 10,
                        what=f"the command menu at {x}, {y}")
    time.sleep(0.3)  # let it paint
    shot = desktop.screenshot()
    pixels = shot.load()
    px, py = corner
    w = next(i for i in range(1, shot.size[0] - px) if pixels[px + i, py] != FRAME_PINK)
    h = next(i for i in range(1, shot.size[1] - py) if pixels[px, py + i] != FRAME_PINK)
    return TrayMenu(desktop, (px, py, w, h))


def title_bar_point(desktop):
    x, y, _, _ = desktop.geometry(desktop.main_window())
    return x + TITLE_BAR_POINT[0], y + TITLE_BAR_POINT[1]


def right_click_title_bar(desktop):
    x, y = title_bar_point(desktop)
    desktop.move(x, y)
    time.sleep(0.2)
    desktop.click(x, y, button=3)
    # Off the menu's corner, which grim takes with the pointer over it, and off its items.
    desktop.move(x - 150, y + 100)
    return menu_at(desktop, x, y)


def dialog_shown(desktop, title):
    return desktop.window(title, 10)


def dialog_put_away(desktop, title):
    desktop.key("Escape")
    wait_until(lambda: desktop.windows_named(title) == [], 10, what=f"{title} closed")


def test_there_is_no_tray_and_the_client_says_nothing_of_it(running):
    if isinstance(running, WaylandDesktop):
        assert running.tray_host is None
    else:
        assert running.tray_icons() == []
    assert running.client.poll() is None
    # A desktop without a tray is an ordinary one: no warning of the toolkit's or ours.
    assert running.client_log() == ""


@pytest.mark.parametrize("command,dialog", [("关于我们", ABOUT), ("更新升级", PROMPT)])
def test_the_title_bars_right_click_opens_the_command_menu(running, command, dialog):
    main = running.main_window()
    geometry = running.geometry(main)
    menu = right_click_title_bar(running)
    menu.image.save(running.tmp / "title-bar-menu.png")
    # The tray's menu: the separator on top, then the twelve commands, each with its icon.
    assert len(menu.separators) == 1
    assert len(menu.captions) == len(COMMANDS), menu.captions
    for name, band in zip(COMMANDS, menu.captions):
        assert menu.icon_pixels(band) > 40, f"no icon beside {name}"
    # Opened by the pointer, the menu starts with nothing chosen; the right click neither
    # moved the window nor started a move.
    assert menu.highlighted_row() is None
    assert running.geometry(main) == geometry

    menu.choose(command)
    dialog_shown(running, dialog)
    assert menu_corner(running.screenshot(), menu.x, menu.y) is None
    dialog_put_away(running, dialog)
    assert running.windows_named(MAIN) == [main]
    assert running.client.poll() is None


# Where the page, which has the focus when the window opens, lies in the window.
PAGE_CORNER = (-2, 38)


def test_the_menu_key_opens_the_command_menu_on_its_first_command(running):
    keys = ["Menu", "shift+F10"] if not isinstance(running, WaylandDesktop) else ["Menu"]
    # The pointer out of the way: it neither lights an item nor covers the menu.
    running.move(1000, 740)
    x, y, _, _ = running.geometry(running.main_window())
    for key, (command, dialog) in zip(keys * 2, [("关于我们", ABOUT), ("更新升级", PROMPT)]):
        running.key(key)
        # At the control with the focus, whatever the pointer; its first command active,
        # so that each Down goes one command further.
        menu = menu_at(running, x + PAGE_CORNER[0], y + PAGE_CORNER[1])
        assert menu.highlighted_row() == 0
        assert len(menu.captions) == len(COMMANDS)
        for _ in range(COMMANDS.index(command)):
            running.key("Down")
        running.key("Return")
        dialog_shown(running, dialog)
        dialog_put_away(running, dialog)
    # Escape puts the menu away and chooses nothing.
    running.key(keys[0])
    time.sleep(0.5)
    running.key("Escape")
    running.key("Return")
    time.sleep(1)
    assert running.windows_named(ABOUT) == running.windows_named(PROMPT) == []
    assert running.client.poll() is None


# --- the desktop entry's actions ---------------------------------------------------------------


def entry_actions(path=ENTRY):
    """{action: (name, Exec)} of the desktop entry's actions."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    listed = [a for a in entry["Desktop Entry"]["Actions"].split(";") if a]
    return {a: (entry[f"Desktop Action {a}"]["Name"], entry[f"Desktop Action {a}"]["Exec"])
            for a in listed}


def launch(desktop, action, entry=ENTRY):
    """Runs the action's Exec line as a launcher does: split by the entry's quoting rules, the
    program found on PATH (the desktop's programs folder)."""
    _, line = entry_actions(entry)[action]
    env = dict(desktop.env, PATH=f"{desktop.build_dir.resolve()}:{desktop.env['PATH']}")
    return desktop._spawn(shlex.split(line), env=env)


def test_the_entry_names_its_actions_in_the_programs_words():
    names = {a: name for a, (name, _) in entry_actions().items()}
    assert names == {"show": "打开音乐盒", "update": "更新升级", "about": "关于我们",
                     "quit": "退出系统"}
    result = subprocess.run(["desktop-file-validate", str(ENTRY)], capture_output=True, text=True)
    assert result.returncode == 0 and result.stdout == "", result.stdout + result.stderr


def minimise(desktop):
    right_click_title_bar(desktop).choose("最小化托盘")
    if "minimise" in getattr(desktop, "capabilities", {"minimise"}):
        wait_until(lambda: not main_shown(desktop), 5, what="the main window minimised")


@pytest.mark.parametrize("action,dialog", [("update", PROMPT), ("about", ABOUT),
                                           ("quit", EXIT_CONFIRM)])
def test_an_action_hands_its_command_to_the_running_client(running, action, dialog):
    main = running.main_window()
    started = time.monotonic()
    later = launch(running, action)
    assert later.wait(timeout=HAND_OVER_S) == 0
    shown = dialog_shown(running, dialog)
    print(f"{action}: {dialog} shown {time.monotonic() - started:.2f} s after the action")
    assert running.is_above(shown, main)
    dialog_put_away(running, dialog)
    # Still the one client, with its one main window.
    assert running.windows_named(MAIN) == [main]
    assert running.client.poll() is None


def test_the_show_action_brings_back_the_minimised_window(running):
    main = running.main_window()
    minimise(running)
    assert launch(running, "show").wait(timeout=HAND_OVER_S) == 0
    wait_until(lambda: main_shown(running), 5, what="the main window shown")
    assert running.windows_named(MAIN) == [main]


def test_quit_through_the_action_ends_the_client_once_confirmed(running):
    assert launch(running, "quit").wait(timeout=HAND_OVER_S) == 0
    dialog_shown(running, EXIT_CONFIRM)
    running.key("Return")  # OK has the focus
    assert running.client_exit_code(10) == 0


def test_an_action_with_no_client_running_starts_one_that_runs_it(bare):
    client = bare.start_client("--about")
    main = bare.main_window()
    about = dialog_shown(bare, ABOUT)
    # The command waits for the start-up: the splash is gone, the window is there.
    assert bare.windows_named(SPLASH) == []
    assert bare.is_above(about, main)
    # It is the running client now: a further action reaches it.
    dialog_put_away(bare, ABOUT)
    assert launch(bare, "update").wait(timeout=HAND_OVER_S) == 0
    dialog_shown(bare, PROMPT)
    dialog_put_away(bare, PROMPT)
    assert client.poll() is None


def test_a_command_sent_while_the_client_starts_runs_once_it_can(bare):
    bare.start_client()
    bare.window(SPLASH, 15)
    assert launch(bare, "about").wait(timeout=HAND_OVER_S) == 0
    about = dialog_shown(bare, ABOUT)
    assert bare.windows_named(SPLASH) == []
    assert bare.is_above(about, bare.main_window())
    assert bare.client.poll() is None


@pytest.mark.parametrize("arguments", [["--bogus"], ["--about", "--update"], ["about"],
                                       ["--about=1"], ["%s%n"]])
def test_refused_arguments_start_nothing_and_lose_nothing(running, arguments):
    main = running.main_window()
    env = dict(running.env, PATH=f"{running.build_dir.resolve()}:{running.env['PATH']}")
    refused = running._spawn(["lanpo-musicbox", *arguments], env=env,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = refused.communicate(timeout=HAND_OVER_S)
    assert refused.returncode == 2
    assert out == b""
    message = err.decode()
    assert message.startswith("lanpo-musicbox：") and "--help" in message, message
    # The running client heard nothing of it.
    time.sleep(0.5)
    assert running.windows_named(MAIN) == [main]
    assert running.windows_named(ABOUT) == running.windows_named(PROMPT) == []
    assert running.client.poll() is None


def test_refused_arguments_with_no_client_running_leave_nothing(bare):
    refused = bare._spawn([str(bare.build_dir / "lanpo-musicbox"), "--nope"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, err = refused.communicate(timeout=HAND_OVER_S)
    assert refused.returncode == 2
    assert "“--nope”" in err.decode()
    assert not (bare.runtime / "lanpo-musicbox").exists()
    assert bare.windows_named(MAIN) == []


# --- the media controls' Quit ------------------------------------------------------------------


def test_quit_over_the_bus_ends_the_client_without_asking(running):
    bus = Bus(running)
    try:
        assert bus.get("CanQuit", MPRIS_ROOT)
        # Even over an open dialog: nobody may be at the screen to answer it.
        right_click_title_bar(running).choose("关于我们")
        dialog_shown(running, ABOUT)
        bus.call("Quit", interface=MPRIS_ROOT)
        assert running.client_exit_code(10) == 0
        assert running.windows_named(EXIT_CONFIRM) == []
    finally:
        bus.close()
    wait_until(lambda: running.client_processes() == [], 10, what="the client's processes")
