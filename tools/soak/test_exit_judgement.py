"""Checks of how the soak tool tells an exit it asked for (python3 -m pytest tools/soak): an
exit is asked for only when a click reached 确定 of the exit confirmation, Return or Space
reached the confirmation holding the keyboard, or the main window got the window manager's
close; a click on the page never lands on a dialog that covers it."""

import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests/e2e"))

from actions import BUTTONS, Actions, Skip  # noqa: E402
from x11watch import EXIT_CONFIRM, MAIN, Snapshot, Win  # noqa: E402

MAIN_WINDOW = Win(1, MAIN, 100, 100, 536, 370, viewable=True)
# The confirmation centred over the main window, as the client opens it.
CONFIRMATION = Win(2, EXIT_CONFIRM, 205, 171, 325, 228, viewable=True, modal=True)
OK = (CONFIRMATION.x + BUTTONS[EXIT_CONFIRM]["OK"][0] + 30,
      CONFIRMATION.y + BUTTONS[EXIT_CONFIRM]["OK"][1] + 15)
CANCEL = (CONFIRMATION.x + BUTTONS[EXIT_CONFIRM]["cancel"][0] + 30,
          CONFIRMATION.y + BUTTONS[EXIT_CONFIRM]["cancel"][1] + 15)


class Recorder:
    """The desktop, the X11 watch and the soak as the actions see them."""

    def __init__(self, windows, focus):
        self.shot = Snapshot(0.0, stacking=[w.id for w in windows],
                             managed={w.id: w for w in windows})
        self.focused = focus
        self.done = []
        self.asked = []
        self.desktop = self
        self.watch = self

    def snapshot(self):
        return self.shot

    def focus(self):
        return self.focused

    def exit_requested(self, what):
        self.asked.append(what)

    def click(self, x, y, button=1, repeat=1):
        self.done.append(("click", x, y))

    def key(self, name):
        self.done.append(("key", name))


def with_confirmation(focus=CONFIRMATION.id):
    return Recorder([MAIN_WINDOW, CONFIRMATION], focus)


@pytest.mark.parametrize("what,act,asked", [
    ("a click on 确定", lambda a: a.click(*OK), True),
    ("a click on the cancel button", lambda a: a.click(*CANCEL), False),
    ("a right click on 确定", lambda a: a.click(*OK, button=3), False),
    ("Return on the confirmation", lambda a: a.press_key("Return"), True),
    ("Space on the confirmation", lambda a: a.press_key("space"), True),
    ("a letter on the confirmation", lambda a: a.press_key("a"), False),
    ("Escape on the confirmation", lambda a: a.press_key("Escape"), False),
])
def test_an_exit_is_asked_for_only_by_what_reaches_ok(what, act, asked):
    soak = with_confirmation()
    actions = Actions(soak)
    act(actions)
    assert bool(soak.asked) == asked, (what, soak.asked)
    assert len(soak.done) == 1
    assert EXIT_CONFIRM in actions.reached[0]


def test_return_on_the_main_window_asks_for_nothing():
    soak = with_confirmation(focus=MAIN_WINDOW.id)
    actions = Actions(soak)
    actions.press_key("Return")
    assert soak.asked == []
    assert actions.reached == [f"key Return to {MAIN}"]


def test_a_page_click_never_lands_on_a_dialog_over_the_page():
    soak = with_confirmation()
    actions = Actions(soak)
    # The page's point under 确定: (OK - main's origin - the page's offset) as fractions.
    p = ((OK[0] - MAIN_WINDOW.x - 2) / 532, (OK[1] - MAIN_WINDOW.y - 41) / 326,
         0.05, 0, 0, 0, 0, 0)
    with pytest.raises(Skip):
        actions.main_click(p)
    assert soak.done == [] and soak.asked == []


def test_a_click_beside_the_dialog_reaches_the_page():
    soak = with_confirmation()
    actions = Actions(soak)
    detail = actions.perform(type("Planned", (), {"kind": "main_click", "p": (0.01, 0.01, 0.5,
                                                                             0, 0, 0, 0, 0)}))
    assert soak.done and soak.asked == []
    assert f"on {MAIN}" in detail
