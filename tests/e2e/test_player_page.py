"""The page in the client's browser behaves as a desktop program's page: what it keeps lasts
from one run to the next, windows it asks for go to the desktop's browser (web addresses
only), permission requests are answered, its dialogs carry the program's name, downloads are
saved under safe names, and a page that cannot load shows the client's own page and comes
back by itself. The stand-in service serves its test page (`--player testbed`) in place of the player; the page's
buttons lie in a grid of 120 x 70 cells at (10 + 130 column, 40 + 90 row) of the page."""

import contextlib
import os
import re
import shutil
import sqlite3
import stat
import subprocess
import time
import urllib.parse

import pytest

from desktop import Desktop, wait_until
from conftest import build_dir, web_port

MAIN = "澜珀音乐盒2012"
# Where the page's top-left corner lies in the main window.
PAGE_X, PAGE_Y = -2, 38
SEEN = re.compile(r"^/app/vorlu/testbed/seen/([^/]*)/([^/]*)$")


@pytest.fixture
def testbed():
    d = Desktop(build_dir(), web_port())
    d.stop_service()
    d.start_service(player="testbed")
    yield d
    d.close()


def start(desktop):
    desktop.start_client()
    window = desktop.wait_started()
    wait_until(lambda: "/app/vorlu/testbed/stored" in desktop.requests(), 30,
               what="the test page to load")
    return window


def cell(desktop, window, column, row):
    """The screen point in the middle of the page's cell."""
    x, y, _, _ = desktop.geometry(window)
    return x + PAGE_X + 10 + 130 * column + 60, y + PAGE_Y + 40 + 90 * row + 35


def seen(desktop):
    """What the page found at each load: (cookies, stored value)."""
    found = []
    for path in desktop.requests():
        match = SEEN.match(path)
        if match:
            found.append(tuple(urllib.parse.unquote(g) for g in match.groups()))
    return found


def end_client(desktop, window, page_notes=False):
    """The confirmed end, with nothing on the terminal but, where asked, the page's console."""
    desktop.request_close(window)
    assert desktop.client_exit_code(timeout=20) == 0
    lines = desktop.client_log().strip().splitlines()
    assert [line for line in lines if not (page_notes and line.startswith("js: "))] == [], lines


def kept_cookies(desktop):
    """The names in the profile's cookie file, read without touching it."""
    path = desktop.home / ".local/share/lanpo-musicbox/profile/Cookies"
    if not path.exists():
        return []
    with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro&immutable=1", uri=True)) as db:
        return sorted(name for (name,) in db.execute("SELECT name FROM cookies"))


def test_cookies_and_storage_last_from_one_run_to_the_next(testbed):
    window = start(testbed)
    assert seen(testbed) == [("-", "-")]
    end_client(testbed, window)
    # Said when the next run misses the cookie: whether the first run's end had written it.
    on_file = kept_cookies(testbed)

    window = start(testbed)
    # What the first run stored is already there: this run's page has reported when it has.
    found = wait_until(lambda: seen(testbed)[1:], 30, what="the second run's page")
    # The day-long cookie and the stored value are back; the session's cookie ended with it.
    assert found == [("kept=1", "澜珀")], f"the page saw {seen(testbed)}; the file held {on_file}"
    home = testbed.home
    for folder in [home / ".local/share/lanpo-musicbox",
                   home / ".local/share/lanpo-musicbox/profile", home / ".cache/lanpo-musicbox"]:
        assert stat.S_IMODE(os.stat(folder).st_mode) == 0o700, folder
    end_client(testbed, window)


def test_a_cookie_set_just_before_the_end_is_kept_when_the_engine_is_slow_to_write_it(testbed):
    """The engine writes cookies when the profile's network side closes, on a thread of its
    own; starved of the processor, that thread closes it late. The end waits for it."""
    window = start(testbed)
    network = [task for task in os.listdir(f"/proc/{testbed.client.pid}/task")
               if open(f"/proc/{testbed.client.pid}/task/{task}/comm").read().strip()
               == "NetworkService"]
    assert len(network) == 1
    subprocess.run(["chrt", "--idle", "--pid", "0", network[0]], check=True)
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(4)]
    try:
        end_client(testbed, window)
    finally:
        for process in busy:
            process.kill()
            process.wait()
    assert "kept" in kept_cookies(testbed)


@pytest.mark.parametrize("spoil", ["a file", "open to others"])
def test_a_profile_folder_that_cannot_be_used_leaves_the_browser_in_memory(testbed, spoil):
    data = testbed.home / ".local/share"
    data.mkdir(parents=True, exist_ok=True)
    if spoil == "a file":
        (data / "lanpo-musicbox").write_text("not a folder")
    else:
        (data / "lanpo-musicbox").mkdir(mode=0o755)
        os.chmod(data / "lanpo-musicbox", 0o755)
    window = start(testbed)
    testbed.request_close(window)
    assert testbed.client_exit_code(timeout=20) == 0
    lines = testbed.client_log().strip().splitlines()
    assert len(lines) == 1 and lines[0].startswith(
        f"lanpo-musicbox: {data / 'lanpo-musicbox'} cannot be made"), lines
    # Nothing was kept: the next run finds no cookie and no stored value.
    window = start(testbed)
    assert seen(testbed) == [("-", "-"), ("-", "-")]
    testbed.request_close(window)
    assert testbed.client_exit_code(timeout=20) == 0


def test_new_windows_open_web_addresses_in_the_desktop_browser_only(testbed):
    window = start(testbed)
    base = f"http://127.0.0.1:{testbed.web_port}"
    testbed.click(*cell(testbed, window, 0, 0))
    wait_until(lambda: testbed.opened() == [f"{base}/vorlu?via=link"], 15, what="the link")
    testbed.click(*cell(testbed, window, 1, 0))
    wait_until(lambda: testbed.opened()[1:] == [f"{base}/forum.php?via=open"], 15,
               what="window.open")
    testbed.click(*cell(testbed, window, 0, 0), button=2)
    wait_until(lambda: testbed.opened()[2:] == [f"{base}/vorlu?via=link"], 15,
               what="the middle click")

    # javascript: and file: targets reach nothing, and the script runs nowhere.
    testbed.click(*cell(testbed, window, 2, 0))
    testbed.click(*cell(testbed, window, 3, 0))
    # Something the page does after them shows that they have been dealt with.
    testbed.click(*cell(testbed, window, 1, 0))
    wait_until(lambda: len(testbed.opened()) == 4, 15, what="window.open again")
    time.sleep(1)
    assert testbed.opened()[3] == f"{base}/forum.php?via=open"
    assert len(testbed.opened()) == 4
    assert "/app/vorlu/testbed/script-ran" not in testbed.requests()
    # The client still shows only its main window.
    assert len(testbed.windows_named(MAIN)) == 1
    # The engine's own refusal of the file: address shows on the page's console.
    end_client(testbed, window, page_notes=True)


def test_a_notification_request_is_answered_at_once(testbed):
    window = start(testbed)
    testbed.click(*cell(testbed, window, 0, 1))
    wait_until(lambda: "/app/vorlu/testbed/notify/denied" in testbed.requests(), 10,
               what="the page's answer")
    end_client(testbed, window)


def dialog(desktop, main):
    """The program's dialog over the main window (both carry the program's name)."""
    return wait_until(lambda: ([w for w in desktop.windows_named(MAIN) if w != main] or [None])[0],
                      10, what="the page's dialog")


def test_page_dialogs_carry_the_program_name_and_answer_keys(testbed):
    window = start(testbed)
    testbed.click(*cell(testbed, window, 1, 1))
    alert = dialog(testbed, window)
    assert testbed.transient_for(alert) is not None
    assert "/app/vorlu/testbed/alerted" not in testbed.requests()
    testbed.key("Return")
    wait_until(lambda: "/app/vorlu/testbed/alerted" in testbed.requests(), 10, what="the alert")
    wait_until(lambda: testbed.windows_named(MAIN) == [window], 10, what="the alert to go")

    for key, answer in [("Escape", "false"), ("Return", "true")]:
        testbed.click(*cell(testbed, window, 2, 1))
        dialog(testbed, window)
        testbed.key(key)
        wait_until(lambda: f"/app/vorlu/testbed/confirmed/{answer}" in testbed.requests(), 10,
                   what=f"the confirmation's {key}")
        wait_until(lambda: testbed.windows_named(MAIN) == [window], 10,
                   what="the confirmation to go")

    # A prompt: Escape answers null, Return the text typed over the suggestion.
    testbed.click(*cell(testbed, window, 3, 2))
    dialog(testbed, window)
    testbed.key("Escape")
    wait_until(lambda: "/app/vorlu/testbed/prompted/null" in testbed.requests(), 10,
               what="the prompt's Escape")
    testbed.click(*cell(testbed, window, 3, 2))
    dialog(testbed, window)
    testbed._xdotool("type", "--delay", "50", "lanpo")
    testbed.key("Return")
    wait_until(lambda: "/app/vorlu/testbed/prompted/lanpo" in testbed.requests(), 10,
               what="the prompt's Return")

    # Leaving a page that asks first: Escape stays, Return leaves.
    for key in ["Escape", "Return"]:
        testbed.click(*cell(testbed, window, 2, 2))
        dialog(testbed, window)
        if key == "Escape":
            testbed.screenshot("leave.png")
        testbed.key(key)
        wait_until(lambda: testbed.windows_named(MAIN) == [window], 10, what="the question to go")
    wait_until(lambda: "/app/vorlu/testbed/left" in testbed.requests(), 10, what="leaving")
    assert testbed.requests().count("/app/vorlu/testbed/left") == 1
    keep = os.environ.get("LANPO_E2E_SHOTS")
    if keep:
        shutil.copy(testbed.tmp / "leave.png", keep)
    # The media controls' channel, cut off by leaving the document, complains on the page's
    # console.
    end_client(testbed, window, page_notes=True)


def attachment_bytes(size=200 * 1024):
    """The stand-in service's attachment: byte i is (i * 7 + 3) mod 256."""
    return bytes((i * 7 + 3) % 256 for i in range(size))


def balloons(desktop):
    """The tray icon's message balloons on screen (the host draws no notifications of its
    own: Qt shows a window of the client beside the icon)."""
    found = []
    for window in desktop._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox").split():
        _, _, width, height = desktop.geometry(window)
        if width > 64 and desktop._xdotool("getwindowname", window) != MAIN:
            found.append(window)
    return found


def test_downloads_are_saved_under_a_safe_name_beside_what_is_there(testbed):
    downloads = testbed.home / "Downloads"
    (downloads / "evil name.mp3").write_bytes(b"the user's own")
    window = start(testbed)

    testbed.click(*cell(testbed, window, 0, 2))
    saved = downloads / "evil name (1).mp3"
    wait_until(saved.exists, 20, what="the attachment")
    wait_until(lambda: balloons(testbed), 10, what="the tray's message")
    testbed.click(*cell(testbed, window, 0, 2))
    wait_until((downloads / "evil name (2).mp3").exists, 20, what="the attachment again")

    assert sorted(p.name for p in downloads.iterdir()) == [
        "evil name (1).mp3", "evil name (2).mp3", "evil name.mp3"]
    assert (downloads / "evil name.mp3").read_bytes() == b"the user's own"
    assert saved.read_bytes() == attachment_bytes()
    assert (downloads / "evil name (2).mp3").read_bytes() == attachment_bytes()
    # Nothing landed outside the download folder.
    assert not (testbed.home / "evil name.mp3").exists()
    assert not (testbed.tmp / "evil name.mp3").exists()
    end_client(testbed, window)


def test_a_download_that_breaks_off_leaves_nothing(testbed):
    downloads = testbed.home / "Downloads"
    window = start(testbed)
    testbed.click(*cell(testbed, window, 1, 2))
    wait_until(lambda: [p for p in downloads.iterdir() if p.name.startswith("broken")], 20, 0.02,
               what="the part file")
    wait_until(lambda: list(downloads.iterdir()) == [], 20, what="the part file to go")
    wait_until(lambda: balloons(testbed), 10, what="the tray's message")
    time.sleep(1)
    assert list(downloads.iterdir()) == []
    end_client(testbed, window)


def test_a_page_that_cannot_load_shows_the_clients_page_and_loads_once_it_can(testbed):
    testbed.stop_service()
    testbed.start_client()
    window = testbed.wait_started()
    x, y, _, _ = testbed.geometry(window)

    def failure_page_shown():
        shot = testbed.screenshot("error-page.png")
        # The page's blue all over the view, to its right edge (no scroll bar) and bottom.
        points = [(x + 20, y + 60), (x + 530, y + 200), (x + 530, y + 360), (x + 20, y + 360)]
        return all(abs(r - 0x2a) < 12 and abs(g - 0x5a) < 12 and abs(b - 0x8a) < 12
                   for r, g, b in (shot.getpixel(p) for p in points))
    wait_until(failure_page_shown, 20, 0.5, what="the failure page")
    # The line and the button are drawn in white in the middle.
    shot = testbed.screenshot("error-page.png")
    middle = shot.crop((x + 100, y + 150, x + 440, y + 280))
    assert any(p == (255, 255, 255) for p in middle.getdata())
    keep = os.environ.get("LANPO_E2E_SHOTS")
    if keep:
        shot.save(os.path.join(keep, "error-page.png"))

    testbed.start_service(player="testbed")
    # The first wait is 5 s, the next 10 s: the page comes back by itself.
    wait_until(lambda: "/app/vorlu/testbed/stored" in testbed.requests(), 40,
               what="the page to load again")
    # The media controls' channel, cut off by the document's replacement, complains on the
    # page's console.
    end_client(testbed, window, page_notes=True)


def browser_area_colours(desktop, window):
    x, y, _, _ = desktop.geometry(window)
    shot = desktop.screenshot()
    return {shot.getpixel((x + px, y + py)) for px in range(40, 520, 40) for py in range(80, 330, 40)}


def test_a_slow_first_answer_shows_a_quiet_loading_note_not_a_white_area(desktop):
    desktop.stop_service()
    desktop.start_service(page_delay_ms=9000)
    desktop.start_client()
    window = desktop.wait_started()
    colours = browser_area_colours(desktop, window)
    assert (255, 255, 255) not in colours, "the browser area is a blank white page"
    assert (0x2a, 0x5a, 0x8a) in colours, "no loading note in the client's colours"
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 30, what="the page to play")
    wait_until(lambda: (0x2a, 0x5a, 0x8a) not in browser_area_colours(desktop, window), 10,
               what="the loading note to go")
    end_client(desktop, window)
