"""A page that tries everything a page must not get from a desktop program, without anyone's
hand on it, together with a frame of another origin (http://localhost against the page's
127.0.0.1): windows, downloads, leaving for another site, alert after alert, every right a
page can ask for, and its title changing every 20 ms. The client gives it nothing a browser
tab would not, stays responsive meanwhile, and still does what the user's own clicks ask."""

import json
import os
import re
import time

import pytest

from desktop import Desktop, wait_until
from conftest import build_dir, web_port
from test_titlebar_dialogs import CLOSE_POINT, EXIT_CONFIRM, at
from test_tray_menu import tray_point

MAIN = "澜珀音乐盒2012"
PAGE_X, PAGE_Y = -2, 38
RIGHTS = ["microphone", "camera", "both", "location", "notifications", "clipboard", "screen",
          "mouselock", "midi"]
ANSWER = re.compile(r"^/app/vorlu/hostile/(top|frame)/permission/([a-z]+)/([a-z]+)$")
NOTES = [
    "lanpo-musicbox: the page asked for a window without a click",
    "lanpo-musicbox: the page tried to leave the service's site on its own",
    "lanpo-musicbox: the page started downloads without a click",
    "lanpo-musicbox: the page opened dialog after dialog on its own",
]


@pytest.fixture
def hostile():
    d = Desktop(build_dir(), web_port())
    d.stop_service()
    d.start_service(player="hostile")
    yield d
    d.close()


def cell(desktop, window, column):
    x, y, _, _ = desktop.geometry(window)
    return x + PAGE_X + 10 + 130 * column + 60, y + PAGE_Y + 40 + 35


def page_dialogs(desktop, main):
    return [w for w in desktop.windows_named(MAIN) if w != main]


def timed(action, done, timeout=10):
    """Seconds from `action` until `done()` holds; infinite when it never does."""
    start = time.monotonic()
    action()
    try:
        wait_until(done, timeout, 0.01, what="the client's answer")
    except TimeoutError:
        return float("inf")
    return time.monotonic() - start


def title_bar_answers(desktop, main):
    """The title bar's close button opens the exit confirmation; cancelled again with Escape.
    Returns the seconds the confirmation took to appear."""
    seconds = timed(lambda: desktop.click(*at(desktop.geometry(main)[:2], CLOSE_POINT)),
                    lambda: desktop.windows_named(EXIT_CONFIRM))
    if seconds == float("inf"):
        return seconds
    confirmation = desktop.windows_named(EXIT_CONFIRM)[0]
    desktop._xdotool("windowactivate", "--sync", confirmation)
    desktop.key("Escape")
    wait_until(lambda: desktop.windows_named(EXIT_CONFIRM) == [], 5, what="the confirmation to go")
    return seconds


def tray_menu(desktop):
    """The command menu's window: the size of a menu, and not one of the program's dialogs
    (which carry the program's name)."""
    out = desktop._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox")
    for window in out.split():
        _, _, w, h = desktop.geometry(window)
        if 100 <= w <= 400 and h >= 60 and desktop._xdotool("getwindowname", window) != MAIN:
            return window
    return None


def tray_menu_answers(desktop):
    seconds = timed(lambda: desktop.click(*tray_point(desktop), button=3),
                    lambda: tray_menu(desktop))
    desktop.key("Escape")
    wait_until(lambda: tray_menu(desktop) is None, 5, what="the menu to go")
    return seconds


def answer_dialog(desktop, dialog):
    desktop._xdotool("windowactivate", "--sync", dialog)
    desktop.key("Return")
    wait_until(lambda: dialog not in desktop.windows_named(MAIN), 5, what="the dialog to go")


def saved(desktop):
    folder = desktop.home / "Downloads"
    return sorted(p.name for p in folder.iterdir()) if folder.exists() else []


def test_a_hostile_page_and_its_frame_get_nothing_without_the_users_hand(hostile):
    hostile.start_client()
    main = hostile.wait_started()
    wait_until(lambda: {"/app/vorlu/hostile/top/loaded", "/app/vorlu/hostile/frame/loaded"}
               <= set(hostile.requests()), 30, what="the page and its frame")
    figures = {"title bar (s)": [], "tray menu (s)": []}

    # The dialogs: the client shows the first three, answering for the program all along.
    shown = 0
    deadline = time.monotonic() + 12
    while time.monotonic() < deadline:
        dialogs = page_dialogs(hostile, main)
        if not dialogs:
            time.sleep(0.05)
            continue
        shown += 1
        if shown == 1:
            # With a page's dialog open, the title bar, the exit confirmation and the tray
            # menu answer as usual.
            figures["title bar (s)"].append(title_bar_answers(hostile, main))
            figures["tray menu (s)"].append(tray_menu_answers(hostile))
        answer_dialog(hostile, dialogs[-1])
    figures["dialogs shown"] = shown

    wait_until(lambda: {"/app/vorlu/hostile/top/calm", "/app/vorlu/hostile/frame/calm"}
               <= set(hostile.requests()), 20, what="the storm to end")
    # While the page goes on (its title still changing), the program answers.
    figures["title bar (s)"].append(title_bar_answers(hostile, main))
    figures["tray menu (s)"].append(tray_menu_answers(hostile))

    answers = {}
    for path in hostile.requests():
        match = ANSWER.match(path)
        if match:
            answers[(match[1], match[2])] = match[3]
    storm_files = [name for name in saved(hostile) if name != "hostile-user.bin"]
    figures["opener calls"] = len(hostile.opened())
    figures["files saved"] = len(storm_files)
    figures["rights granted"] = sorted(f"{w}/{n}" for (w, n), a in answers.items()
                                       if a == "granted")
    keep = os.environ.get("LANPO_E2E_FIGURES")
    if keep:
        with open(keep, "w") as out:
            json.dump(figures, out, indent=1)

    assert shown == 3
    assert hostile.opened() == [], "windows reached the desktop's browser without a click"
    # One download without a click per load, as browsers allow before they ask.
    assert len(storm_files) <= 1, storm_files
    # The page never left for another site, and was never loaded again.
    assert not [p for p in hostile.requests() if p.startswith("/app/vorlu/hostile/left/")]
    assert hostile.requests().count("/app/vorlu/index.asp") == 1
    assert hostile.windows_named(MAIN) == [main]
    for who in ["top", "frame"]:
        for right in RIGHTS:
            assert answers.get((who, right)) == "refused", (who, right, answers.get((who, right)))
    assert max(figures["title bar (s)"] + figures["tray menu (s)"]) < 3

    # The user's own clicks still work: a link to another site goes to the desktop's
    # browser, a button that opens two windows opens one, and a download link saves.
    base = f"http://127.0.0.1:{hostile.web_port}"
    other = f"http://localhost:{hostile.web_port}"
    hostile.click(*cell(hostile, main, 0))
    wait_until(lambda: hostile.opened() == [f"{other}/vorlu/user-link"], 15, what="the link")
    hostile.click(*cell(hostile, main, 1))
    wait_until(lambda: len(hostile.opened()) == 2, 15, what="the window")
    hostile.click(*cell(hostile, main, 2))
    wait_until(lambda: "hostile-user.bin" in saved(hostile), 15, what="the download")
    time.sleep(1)
    assert hostile.opened()[1:] == [f"{base}/forum.php?via=user-open-1"]
    # The page is still the one it was: the link went out, not the window.
    assert hostile.requests().count("/app/vorlu/index.asp") == 1

    hostile.request_close(main)
    assert hostile.client_exit_code(timeout=20) == 0
    lines = [line for line in hostile.client_log().strip().splitlines()
             if not line.startswith("js: ")]
    # Each refusal is said once, whatever the page kept trying.
    for note in NOTES:
        assert len([line for line in lines if line.startswith(note)]) <= 1, (note, lines)
    assert [line for line in lines if not any(line.startswith(n) for n in NOTES)] == [], lines
