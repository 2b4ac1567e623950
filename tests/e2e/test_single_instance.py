"""One client per user and display, on the real client under Xvfb, openbox and trayer: a
second start shows the running client's window and ends, starts at the same instant end as
one client, and a socket file left by a killed client does not stop the next start."""

import os
import signal

import pytest

from desktop import wait_until
from test_tray_menu import double_click_tray, main_shown, open_menu

MAIN = "澜珀音乐盒2012"
ABOUT = "关于我们"
# A second start ends once the running client has shown its window; it builds no window and
# no browser engine of its own.
HAND_OVER_S = 5


def start_another(desktop):
    """A further start of the client on the same desktop, ended with the desktop."""
    return desktop._spawn([str(desktop.build_dir / "lanpo-musicbox")])


def rendezvous_sockets(desktop):
    return sorted((desktop.runtime / "lanpo-musicbox").glob("*.socket"))


def hide_main_window(desktop):
    # Right after start the first toggle shows the already visible window; the next hides it.
    double_click_tray(desktop)
    double_click_tray(desktop)
    wait_until(lambda: not main_shown(desktop), 5, what="the main window hidden")


def minimise_main_window(desktop):
    open_menu(desktop).choose("最小化托盘")
    wait_until(lambda: not main_shown(desktop), 5, what="the main window minimised")


def hide_main_window_with_its_dialog(desktop):
    open_menu(desktop).choose("关于我们")
    desktop.window(ABOUT, 5)
    hide_main_window(desktop)
    wait_until(lambda: desktop.windows_named(ABOUT) == [], 5, what="the dialog hidden too")


@pytest.mark.parametrize("put_away", [hide_main_window, minimise_main_window,
                                      hide_main_window_with_its_dialog],
                         ids=["hidden", "minimised", "hidden with its dialog"])
def test_a_second_start_shows_the_running_clients_window(started, put_away):
    main = started.main_window()
    put_away(started)

    second = start_another(started)
    assert second.wait(timeout=HAND_OVER_S) == 0
    wait_until(lambda: main_shown(started), 5, what="the main window shown")
    assert started.windows_named(MAIN) == [main]
    if put_away is hide_main_window_with_its_dialog:
        about = started.window(ABOUT, 5)
        wait_until(lambda: started.is_above(about, main), 5, what="the dialog above its owner")
    assert len(started.tray_icons()) == 1
    assert started.client.poll() is None


def test_starts_at_the_same_instant_end_as_one_client(desktop):
    clients = [start_another(desktop), start_another(desktop)]
    ended = wait_until(lambda: [c for c in clients if c.poll() is not None], 15,
                       what="one of the starts to hand over")
    assert len(ended) == 1 and ended[0].returncode == 0
    running = next(c for c in clients if c is not ended[0])

    desktop.wait_started()
    assert running.poll() is None
    assert len(desktop.windows_named(MAIN)) == 1
    assert len(desktop.tray_icons()) == 1
    assert len(rendezvous_sockets(desktop)) == 1


def test_a_socket_left_by_a_killed_client_does_not_stop_the_next_start(desktop):
    desktop.start_client()
    desktop.wait_started()
    [socket] = rendezvous_sockets(desktop)
    os.killpg(desktop.client.pid, signal.SIGKILL)
    desktop.client.wait()
    wait_until(lambda: desktop.client_processes() == [], 10, what="the killed client's processes")
    assert socket.exists(), "the killed client left its socket file"
    wait_until(lambda: desktop.tray_icons() == [], 10, what="the killed client's tray icon")

    desktop.start_client()
    desktop.wait_started()
    assert len(desktop.tray_icons()) == 1
    # The new client holds the rendezvous now: a further start hands over to it.
    assert start_another(desktop).wait(timeout=HAND_OVER_S) == 0
    assert desktop.client.poll() is None
    assert len(desktop.tray_icons()) == 1
