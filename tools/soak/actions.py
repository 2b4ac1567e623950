"""The soak tool's random actions.

What happens at step N depends on the seed and N alone: `plan` draws the action's kind and a
fixed set of numbers from a generator seeded with both, whatever the client did before. The
action then applies those numbers to the windows it finds (a click "in the open dialog" lands
where that dialog is, and is skipped when none is open), so a seed always gives the same
sequence of intentions, and a replay with the same seed goes the same way as far as the
client's timing allows.
"""

import random
import time
from dataclasses import dataclass

from test_tray_menu import COMMANDS, TrayMenu
from x11watch import ABOUT, EXIT_CONFIRM, MAIN, MAIN_SIZE, PROMPT, SCREEN, UPDATER

# Weighted so that the program ends now and then (confirmed exit, close request of the main
# window) but mostly lives on through dialogs, menus and downloads.
WEIGHTS = {
    "main_click": 8,  # the web page below the title bar
    "main_move": 4,
    "title_click": 4,
    "title_drag": 4,
    "minimise": 3,
    "close_button": 3,  # opens the exit confirmation
    "dialog_click": 10,  # the open dialog's buttons and beside them
    "main_beside_dialog": 6,
    "key": 6,
    "tray_double": 4,
    "tray_right": 3,  # opens the menu and leaves it open
    "tray_menu": 9,  # chooses a random command
    "open_updater": 2,
    "updater_start": 3,
    "updater_cancel": 2,
    "updater_click": 3,
    "updater_tray_click": 2,
    "updater_tray_menu": 2,
    "wm_close": 3,
    "confirm_exit": 2,
    "idle": 2,
}
PARAMETERS = 8

# Buttons of the client's windows (left, top, width, height), from their definitions.
BUTTONS = {
    EXIT_CONFIRM: {"cancel": (177, 176, 72, 31), "OK": (71, 176, 72, 31)},
    ABOUT: {"close": (264, 0, 54, 54)},
    PROMPT: {"cancel": (285, 215, 100, 55), "OK": (126, 215, 100, 55)},
    UPDATER: {"start": (126, 190, 108, 38), "end": (257, 190, 76, 38),
              "speed list": (25, 198, 76, 20)},
}
# The confirmed exit is an action of its own, so that it stays rare.
NEVER_CLICKED_AT_RANDOM = {(EXIT_CONFIRM, "OK")}

MINIMISE = (478, 10)
CLOSE = (510, 10)
KEYS = ["Escape", "Return", "Tab", "space"]
LETTERS = "abcdefghijklmnopqrstuvwxyz"
# The main window stays wholly on the screen, above the tray panel: dialogs open centred over
# it, so one that does not fit the screen is then the client's doing.
PANEL_HEIGHT = 28


@dataclass
class Planned:
    index: int
    kind: str
    p: tuple


def plan(seed, index):
    rng = random.Random(f"lanpo-soak:{seed}:{index}")
    kind = rng.choices(list(WEIGHTS), weights=list(WEIGHTS.values()))[0]
    return Planned(index, kind, tuple(rng.random() for _ in range(PARAMETERS)))


class Skip(Exception):
    """The action has nothing to act on right now."""


class Instead(Exception):
    """The action had nothing to act on, so it did what a user would do first: bring the
    window back, open a dialog, open the updater."""


def centre(rect, origin=(0, 0)):
    left, top, width, height = rect
    return origin[0] + left + width // 2, origin[1] + top + height // 2


def inside(rect, x, y):
    left, top, width, height = rect
    return left <= x < left + width and top <= y < top + height


class Actions:
    """Performs planned actions on the soak's desktop. Each returns what it did, in words."""

    def __init__(self, soak):
        self.soak = soak
        self.desktop = soak.desktop
        self.menu_owner = None  # whose tray menu we opened last: "main" or "updater"
        self.reached = []  # what the current action's clicks and keys reached

    def perform(self, planned):
        handler = getattr(self, planned.kind)
        self.reached = []
        try:
            detail = handler(planned.p)
        except Skip as skip:
            detail = f"skipped: {skip}"
        except Instead as instead:
            detail = str(instead)
        return detail + (f" [reached: {'; '.join(self.reached)}]" if self.reached else "")

    # --- input, with what it reaches --------------------------------------------------------

    def click(self, x, y, button=1, repeat=1):
        """A click, recorded with the window it reaches. A click that reaches the exit
        confirmation's OK button asks for the exit, whatever the action meant to click."""
        target = self.reached_at(x, y)
        if button == 1 and target is not None and target.name == EXIT_CONFIRM and inside(
                BUTTONS[EXIT_CONFIRM]["OK"], x - target.x, y - target.y):
            self.soak.exit_requested("a click on 确定 of the exit confirmation")
        self.desktop.click(x, y, button=button, repeat=repeat)

    def press_button(self, x, y):
        self.reached_at(x, y)
        self.desktop.press(x, y)

    def press_key(self, name):
        """A key, recorded with the window holding the keyboard. Return or Space there asks
        for the exit when that window is the exit confirmation (its buttons take both)."""
        focus = self.soak.watch.focus()
        target = self.shot().managed.get(focus)
        self.reached.append(f"key {name} to {target.name if target else 'no window of ours'}")
        if target is not None and target.name == EXIT_CONFIRM and name in ("Return", "space"):
            self.soak.exit_requested(f"key {name} on the exit confirmation")
        self.desktop.key(name)

    def reached_at(self, x, y):
        target = self.shot().top_at(x, y)
        self.reached.append(f"({x}, {y}) on {target.name if target else 'the desktop'}"
                            if target is None or target.name else f"({x}, {y}) on a pop-up")
        return target

    # --- looking ----------------------------------------------------------------------------

    def shot(self):
        return self.soak.snapshot()

    def shown_main(self, shot=None):
        shot = shot or self.shot()
        if not shot.main_shown():
            how = self.choose_main_command("打开音乐盒")
            raise Instead(f"main window not shown: tray menu 打开音乐盒 ({how}) instead")
        return shot.main()

    def shown_dialogs(self, p):
        dialogs = self.shot().shown_dialogs()
        if not dialogs:
            command = ("退出系统", "关于我们", "更新升级")[int(p[7] * 3)]
            how = self.choose_main_command(command)
            raise Instead(f"no dialog shown: tray menu {command} ({how}) instead")
        return dialogs

    def shown_updater(self):
        window = self.shot().updater()
        if window is not None:
            return window
        if len(self.tray_icons()) >= 2:
            self.close_other_menu(None)
            self.click(*self.icon("updater"))
            raise Instead("updater window not shown: click on its tray icon instead")
        raise Instead(f"no updater: {self.open_updater(None)} instead")

    def updater_icon(self):
        if len(self.tray_icons()) < 2:
            raise Instead(f"no updater tray icon: {self.open_updater(None)} instead")
        return self.icon("updater")

    def tray_icons(self):
        """The client's tray icons as (window id, geometry), oldest (MainWindow's) first."""
        out = self.desktop._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox")
        icons = []
        for window in out.split():
            try:
                geometry = self.desktop.geometry(window)
            except (KeyError, ValueError):
                continue  # gone meanwhile
            if geometry[2] <= 64 and geometry[3] <= 64:
                icons.append((int(window), geometry))
        return sorted(icons)

    def icon(self, which):
        icons = self.tray_icons()
        position = 0 if which == "main" else 1
        if len(icons) <= position:
            raise Skip(f"no {which} tray icon")
        x, y, w, h = icons[position][1]
        return x + w // 2, y + h // 2

    # --- helpers ----------------------------------------------------------------------------

    def close_other_menu(self, wanted):
        shot = self.shot()
        if shot.menus() and self.menu_owner != wanted:
            self.press_key("Escape")
            self.soak.wait_for(lambda: not self.shot().menus(), 2)
            time.sleep(0.2)

    def open_menu(self, which):
        """Opens the tray menu of `which` unless it is open already; answers its geometry."""
        self.close_other_menu(which)
        menus = self.shot().menus()
        if menus and self.menu_owner == which:
            return menus[0]
        self.click(*self.icon(which), button=3)
        menus = self.soak.wait_for(lambda: self.shot().menus(), 8)
        if not menus:
            raise Skip(f"{which} tray menu did not open")
        self.menu_owner = which
        time.sleep(0.3)  # let it paint
        return menus[0]

    def choose_by_keys(self, menu, ups):
        """Walks up from the menu's end (the last entry is one press of Up away) and presses
        Return once the wanted entry is seen highlighted. A menu mapped a moment ago may not
        hold the keyboard yet: keys sent then reach the focused window (an exit confirmation
        would take Return as its OK), so the first press must be seen to land in the menu."""
        def highlighted():
            seen = TrayMenu(self.desktop, (menu.x, menu.y, menu.w, menu.h))
            row = seen.highlighted_row()
            return None if row is None else len(seen.captions) - row

        self.press_key("Up")
        if not self.soak.wait_for(lambda: highlighted() is not None, 3):
            raise Skip("the tray menu took no key")
        for _ in range(ups - 1):
            self.press_key("Up")
            time.sleep(0.08)
        if not self.soak.wait_for(lambda: highlighted() == ups, 3):
            raise Skip("the wanted tray menu entry never came highlighted")
        self.press_key("Return")
        self.menu_owner = None

    def choose_main_command(self, command, by_mouse=False):
        menu = self.open_menu("main")
        if by_mouse:
            seen = TrayMenu(self.desktop, (menu.x, menu.y, menu.w, menu.h))
            if len(seen.captions) == len(COMMANDS):
                self.click(*seen.centre_of(command))
                self.menu_owner = None
                return "by mouse"
        self.choose_by_keys(menu, len(COMMANDS) - COMMANDS.index(command))
        return "by keyboard"

    def click_uncovered(self, window, point):
        self.ensure_uncovered(window, point)
        self.click(*point)

    def ensure_uncovered(self, window, point):
        """Skips the action when another window lies over `window` at `point` now (the newer
        modal dialog, which rightly stays on top): a click would land there, and its effect
        (an OK of the exit confirmation, say) would be put down to the wrong window."""
        shot = self.shot()
        now = next((w for w in shot.managed.values() if w.id == window.id), None)
        if now is None or not now.shown():
            raise Skip(f"{window.name} went meanwhile")
        if shot.covered_at(now, *point):
            raise Skip(f"{window.name} is covered at the point to click")

    def wait_shown(self, name, timeout):
        def shown():
            return [w for w in self.shot().named(name) if w.shown()]
        found = self.soak.wait_for(shown, timeout)
        return found[0] if found else None

    def random_point_outside(self, area, holes, p, tries=16):
        """A point of `area` (x, y, w, h) outside every rectangle in `holes`, drawn from a
        generator seeded with the action's number `p`."""
        rng = random.Random(p)
        x0, y0, w, h = area
        for _ in range(tries):
            x, y = x0 + int(rng.random() * w), y0 + int(rng.random() * h)
            if not any(inside(hole, x, y) for hole in holes):
                return x, y
        return None

    # --- the main window --------------------------------------------------------------------

    def main_click(self, p):
        shot = self.shot()
        main = self.shown_main(shot)
        x, y = main.x + 2 + int(p[0] * 532), main.y + 41 + int(p[1] * 326)
        if shot.covered_at(main, x, y):
            raise Skip("a window covers the page at the point to click")
        if p[2] < 0.1:
            self.click(x, y, repeat=2)
            return f"double click on the page at ({x}, {y})"
        button = 3 if p[2] > 0.88 else 1
        self.click(x, y, button=button)
        return f"{'right' if button == 3 else 'left'} click on the page at ({x}, {y})"

    def main_move(self, p):
        main = self.shown_main()
        x, y = main.x + int(p[0] * main.w), main.y + int(p[1] * main.h)
        self.desktop.move(x, y)
        return f"move to ({x}, {y}) over the main window"

    def title_click(self, p):
        main = self.shown_main()
        x, y = main.x + int(p[0] * main.w), main.y + 1 + int(p[1] * 34)
        self.click(x, y)
        return f"click on the title bar at ({x - main.x}, {y - main.y})"

    def title_drag(self, p):
        main = self.shown_main()
        start = (main.x + 20 + int(p[0] * 400), main.y + 5 + int(p[1] * 25))
        new_x = min(max(main.x + int((p[2] - 0.5) * 400), 0), SCREEN[0] - MAIN_SIZE[0])
        new_y = min(max(main.y + int((p[3] - 0.5) * 300), 0),
                    SCREEN[1] - PANEL_HEIGHT - MAIN_SIZE[1])
        dx, dy = new_x - main.x, new_y - main.y
        steps = 2 + int(p[4] * 9)
        self.press_button(*start)
        try:
            for step in range(1, steps + 1):
                self.desktop.move(start[0] + dx * step // steps, start[1] + dy * step // steps)
                time.sleep(0.03)
        finally:
            self.desktop.release(start[0] + dx, start[1] + dy)
        return f"drag of the title bar from {start} by ({dx}, {dy}) in {steps} steps"

    def minimise(self, p):
        main = self.shown_main()
        self.click(main.x + MINIMISE[0], main.y + MINIMISE[1])
        return "click on the minimise button"

    def close_button(self, p):
        main = self.shown_main()
        self.click(main.x + CLOSE[0], main.y + CLOSE[1])
        return "click on the close button"

    # --- dialogs ----------------------------------------------------------------------------

    def dialog_click(self, p):
        dialogs = self.shown_dialogs(p)
        dialog = dialogs[-1] if p[0] < 0.8 or len(dialogs) == 1 else dialogs[int(p[0] * 97) % len(dialogs)]
        buttons = BUTTONS.get(dialog.name, {})
        safe = [(n, r) for n, r in buttons.items() if (dialog.name, n) not in NEVER_CLICKED_AT_RANDOM]
        origin = (dialog.x, dialog.y)
        if p[1] < 0.5 and safe:
            name, rect = safe[int(p[2] * len(safe))]
            x = dialog.x + rect[0] + 2 + int(p[3] * (rect[2] - 4))
            y = dialog.y + rect[1] + 2 + int(p[4] * (rect[3] - 4))
            what = f"its {name} button"
        else:
            point = None
            if p[1] < 0.8 and buttons:
                point = self.beside_button(dialog, list(buttons.values()), p)
                what = "beside a button"
            if point is None:
                holes = [(origin[0] + r[0], origin[1] + r[1], r[2], r[3]) for r in buttons.values()]
                point = self.random_point_outside(dialog.rect, holes, p[5])
                what = "inside it, off the buttons"
            if point is None:
                raise Skip("no free point in the dialog")
            x, y = point
        self.click_uncovered(dialog, (x, y))
        return f"click on {dialog.name}: {what} at ({x - dialog.x}, {y - dialog.y})"

    def beside_button(self, dialog, rects, p):
        """Just outside a button's edge, still in the dialog and on no other button."""
        left, top, width, height = rects[int(p[2] * len(rects))]
        gap = 2 + int(p[4] * 12)
        along = p[5]
        side = int(p[3] * 4)
        if side == 0:
            x, y = left - gap, top + int(along * height)
        elif side == 1:
            x, y = left + width + gap, top + int(along * height)
        elif side == 2:
            x, y = left + int(along * width), top - gap
        else:
            x, y = left + int(along * width), top + height + gap
        if not (0 <= x < dialog.w and 0 <= y < dialog.h) or any(inside(r, x, y) for r in rects):
            return None
        return dialog.x + x, dialog.y + y

    def main_beside_dialog(self, p):
        dialogs = self.shown_dialogs(p)
        main = self.shown_main()
        point = self.random_point_outside(main.rect, [d.rect for d in dialogs], p[0])
        if point is None:
            raise Skip("the dialogs cover the main window")
        button = 3 if p[1] > 0.85 else 1
        self.click(*point, button=button)
        return (f"{'right' if button == 3 else 'left'} click on the main window beside "
                f"{dialogs[-1].name} at ({point[0] - main.x}, {point[1] - main.y})")

    # --- keys -------------------------------------------------------------------------------

    def key(self, p):
        name = KEYS[int(p[1] * len(KEYS))] if p[0] < 0.6 else LETTERS[int(p[1] * len(LETTERS))]
        self.press_key(name)
        return f"key {name}"

    # --- tray -------------------------------------------------------------------------------

    def tray_double(self, p):
        self.close_other_menu(None)
        self.click(*self.icon("main"), repeat=2)
        time.sleep(0.8)  # beyond the double-click time, so that the next click starts afresh
        return "double click on the tray icon"

    def tray_right(self, p):
        self.close_other_menu(None)
        self.click(*self.icon("main"), button=3)
        if self.soak.wait_for(lambda: self.shot().menus(), 8):
            self.menu_owner = "main"
            return "right click on the tray icon (menu left open)"
        return "right click on the tray icon (no menu came)"

    def tray_menu(self, p):
        command = COMMANDS[int(p[0] * len(COMMANDS))]
        how = self.choose_main_command(command, by_mouse=p[1] > 0.6)
        return f"tray menu: {command} ({how})"

    # --- the updater ------------------------------------------------------------------------

    def open_updater(self, p):
        if self.shot().updater() is not None:
            raise Skip("updater window shown already")
        if len(self.tray_icons()) >= 2:
            self.close_other_menu(None)
            self.click(*self.icon("updater"))
            return "click on the updater's tray icon (the updater runs, hidden)"
        self.choose_main_command("更新升级")
        prompt = self.wait_shown(PROMPT, 8)
        if prompt is None:
            return "tray menu: 更新升级 (no prompt came)"
        time.sleep(0.3)
        self.click_uncovered(prompt, centre(BUTTONS[PROMPT]["OK"], (prompt.x, prompt.y)))
        if self.wait_shown(UPDATER, 10) is None:
            return "tray menu: 更新升级, prompt OK (no updater window came)"
        return "tray menu: 更新升级, prompt OK: updater window open"

    def updater_start(self, p):
        window = self.shown_updater()
        self.click_uncovered(window, centre(BUTTONS[UPDATER]["start"], (window.x, window.y)))
        return "click on the updater's start button"

    def updater_cancel(self, p):
        if p[0] < 0.5:
            window = self.shown_updater()
            self.click_uncovered(window, centre(BUTTONS[UPDATER]["end"], (window.x, window.y)))
            return "click on the updater's end button"
        self.updater_icon()
        self.choose_by_keys(self.open_menu("updater"), 1)
        return "updater tray menu: 退出升级"

    def updater_click(self, p):
        window = self.shown_updater()
        if p[0] < 0.3:
            x, y = centre(BUTTONS[UPDATER]["speed list"], (window.x, window.y))
            what = "its speed list"
        else:
            x, y = window.x + int(p[1] * window.w), window.y + int(p[2] * window.h)
            what = "a random point"
        self.click(x, y)
        return f"click on the updater window: {what} at ({x - window.x}, {y - window.y})"

    def updater_tray_click(self, p):
        icon = self.updater_icon()
        self.close_other_menu(None)
        self.click(*icon)
        return "click on the updater's tray icon"

    def updater_tray_menu(self, p):
        self.updater_icon()
        menu = self.open_menu("updater")
        if p[0] < 0.45:
            self.choose_by_keys(menu, 2)
            return "updater tray menu: 打开升级"
        if p[0] < 0.9:
            self.choose_by_keys(menu, 1)
            return "updater tray menu: 退出升级"
        return "updater tray menu opened and left open"

    # --- ending -----------------------------------------------------------------------------

    def wm_close(self, p):
        shot = self.shot()
        windows = sorted(shot.managed.values(), key=lambda w: w.id)
        mains = [w for w in windows if w.name == MAIN]
        others = [w for w in windows if w.name != MAIN]
        if p[0] < 0.2 and mains:
            target = mains[0]
            # The main window's close request ends the program.
            self.soak.exit_requested("close request of the main window")
        elif others:
            target = others[int(p[1] * len(others))]
        else:
            raise Skip("no window but the main one to close")
        self.desktop.request_close(str(target.id))
        return f"window manager close request to {target.name}"

    def confirm_exit(self, p):
        confirmation = self.wait_shown(EXIT_CONFIRM, 0)
        how = "open already"
        if confirmation is None:
            shot = self.shot()
            if shot.main_shown() and not shot.shown_dialogs() and p[0] < 0.5:
                main = shot.main()
                self.click(main.x + CLOSE[0], main.y + CLOSE[1])
                how = "by the close button"
            else:
                self.choose_main_command("退出系统")
                how = "by the tray menu"
            confirmation = self.wait_shown(EXIT_CONFIRM, 8)
        if confirmation is None:
            return f"exit: no confirmation came ({how})"
        time.sleep(0.3)
        ok = centre(BUTTONS[EXIT_CONFIRM]["OK"], (confirmation.x, confirmation.y))
        self.ensure_uncovered(confirmation, ok)
        self.click(*ok)
        ended = self.soak.wait_for(lambda: self.desktop.client.poll() is not None, 20)
        return f"exit confirmed ({how}){'' if ended else ': the client is still running'}"

    def idle(self, p):
        pause = 0.3 + p[0] * 2.0
        time.sleep(pause)
        return f"idle {pause:.1f} s"
