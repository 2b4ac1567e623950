"""Return, keypad Enter and Escape in the dialogs of the real client under Xvfb, openbox and
trayer: the keys answer the exit confirmation, the update prompt and the about window as
their buttons do, also after a click on the dialog."""

import pytest

from desktop import wait_until
from test_tray_menu import main_shown, open_menu

EXIT_CONFIRM = "退出澜珀音乐盒？"
PROMPT = "澜珀音乐盒版本"
UPDATER = "澜珀音乐盒在线更新升级"
ABOUT = "关于我们"

# Points of each dialog's picture away from its buttons.
BESIDE_THE_BUTTONS = {EXIT_CONFIRM: (160, 100), PROMPT: (260, 120), ABOUT: (100, 150)}


def open_dialog(desktop, command, title):
    """Opens a dialog from the tray menu, clicks beside its buttons, and returns it."""
    open_menu(desktop).choose(command)
    dialog = desktop.window(title, 5)
    wait_until(lambda: int(dialog) in (desktop.active_window(), desktop.focused_window()), 5,
               what=f"{title} active")
    x, y, _, _ = desktop.geometry(dialog)
    dx, dy = BESIDE_THE_BUTTONS[title]
    desktop.click(x + dx, y + dy)
    return dialog


def closed(desktop, title):
    wait_until(lambda: desktop.windows_named(title) == [], 5, what=f"{title} closed")


@pytest.mark.parametrize("confirm", ["Return", "KP_Enter"])
def test_escape_cancels_the_exit_and_return_confirms_it(started, confirm):
    open_dialog(started, "退出系统", EXIT_CONFIRM)
    started.key("Escape")
    closed(started, EXIT_CONFIRM)
    assert started.client_exit_code(timeout=0.5) is None
    assert main_shown(started)

    open_dialog(started, "退出系统", EXIT_CONFIRM)
    started.key(confirm)
    assert started.client_exit_code(timeout=5) == 0
    assert started.tray_icons() == []


def test_escape_closes_the_update_prompt_and_return_opens_the_updater(started):
    open_dialog(started, "更新升级", PROMPT)
    started.key("Escape")
    closed(started, PROMPT)
    assert started.windows_named(UPDATER) == []

    open_dialog(started, "更新升级", PROMPT)
    started.key("Return")
    started.window(UPDATER, 10)
    closed(started, PROMPT)
    assert started.client.poll() is None


def test_return_and_escape_close_the_about_window(started):
    for key in ("Return", "Escape"):
        open_dialog(started, "关于我们", ABOUT)
        started.key(key)
        closed(started, ABOUT)
    assert main_shown(started)
    assert started.client.poll() is None
