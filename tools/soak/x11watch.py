"""What the soak tool sees of the X server: the client's windows in the window manager's
stacking order, its pop-up menus, pixels on the screen, and the window manager's ping.

Everything here goes over one python3-xlib connection, a few requests per look, so it can run
after every action.
"""

import time
from dataclasses import dataclass, field

from Xlib import X, Xatom, display, error, protocol

MAIN = "澜珀音乐盒2012"
SPLASH = "澜珀音乐盒正在加载中..."
EXIT_CONFIRM = "退出澜珀音乐盒？"
ABOUT = "关于我们"
PROMPT = "澜珀音乐盒版本"
UPDATER = "澜珀音乐盒在线更新升级"
# The modal dialogs the client opens over MainWindow.
DIALOGS = (EXIT_CONFIRM, ABOUT, PROMPT)

SCREEN = (1024, 768)
MAIN_SIZE = (536, 370)


@dataclass
class Win:
    id: int
    name: str
    x: int = 0
    y: int = 0
    w: int = 0
    h: int = 0
    viewable: bool = False
    hidden: bool = False  # iconified (_NET_WM_STATE_HIDDEN)
    modal: bool = False  # _NET_WM_STATE_MODAL
    transient_for: int = 0
    managed: bool = True

    @property
    def rect(self):
        return (self.x, self.y, self.w, self.h)

    def contains(self, px, py):
        return self.x <= px < self.x + self.w and self.y <= py < self.y + self.h

    def on_screen(self):
        return self.x >= 0 and self.y >= 0 and self.x + self.w <= SCREEN[0] \
            and self.y + self.h <= SCREEN[1]

    def shown(self):
        return self.viewable and not self.hidden


@dataclass
class Snapshot:
    """The client's windows at one moment."""
    time: float
    stacking: list = field(default_factory=list)  # every managed window, bottom to top
    managed: dict = field(default_factory=dict)  # ours, by id
    withdrawn: list = field(default_factory=list)  # ours, existing but not managed
    popups: list = field(default_factory=list)  # ours, override-redirect and shown
    others: dict = field(default_factory=dict)  # shown managed windows not ours, by id

    def named(self, name):
        return [w for w in self.managed.values() if w.name == name]

    def main(self):
        """The main window: the shown one, else a managed one, else a withdrawn (hidden) one."""
        candidates = self.named(MAIN) + [w for w in self.withdrawn if w.name == MAIN]
        if not candidates:
            return None
        return max(candidates, key=lambda w: (w.shown(), w.managed, (w.w, w.h) == MAIN_SIZE))

    def main_shown(self):
        main = self.main()
        return main is not None and main.shown()

    def dialogs(self):
        """Our modal dialogs the window manager manages, bottom to top."""
        found = [w for w in self.managed.values() if w.name in DIALOGS or
                 (w.modal and w.name != MAIN)]
        return sorted(found, key=lambda w: self.level(w.id))

    def shown_dialogs(self):
        return [w for w in self.dialogs() if w.shown()]

    def updater(self):
        shown = [w for w in self.named(UPDATER) if w.shown()]
        return shown[0] if shown else None

    def menus(self):
        """Open pop-up menus (and combo box lists): not tooltips."""
        return [w for w in self.popups if w.h >= 40]

    def level(self, window_id):
        try:
            return self.stacking.index(window_id)
        except ValueError:
            return -1

    def top_at(self, px, py):
        """The window a click at the point reaches: an open pop-up first, else the highest
        shown window there (ours or another program's); None over the bare desktop."""
        for popup in reversed(self.popups):
            if popup.contains(px, py):
                return popup
        shown = [w for w in list(self.managed.values()) + list(self.others.values())
                 if w.shown() and w.contains(px, py)]
        return max(shown, key=lambda w: self.level(w.id)) if shown else None

    def covered_at(self, window, px, py):
        """Whether a shown window stacked above `window`, or a pop-up, covers the point."""
        level = self.level(window.id)
        above = [w for w in list(self.managed.values()) + list(self.others.values())
                 if w.shown() and self.level(w.id) > level]
        return any(w.contains(px, py) for w in above + self.popups)


class X11Watch:
    def __init__(self, display_name):
        self.display = display.Display(display_name)
        self.screen = self.display.screen()
        self.root = self.screen.root
        # The client sends the ping's answer to the root window for the clients selecting
        # SubstructureNotify or, as Qt's xcb platform sends it, StructureNotify or
        # SubstructureRedirect (the window manager's): select both kinds of notify.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        atom = self.display.intern_atom
        self.WM_PROTOCOLS = atom("WM_PROTOCOLS")
        self.NET_WM_PING = atom("_NET_WM_PING")
        self.NET_WM_PID = atom("_NET_WM_PID")
        self.NET_WM_NAME = atom("_NET_WM_NAME")
        self.UTF8_STRING = atom("UTF8_STRING")
        self.NET_WM_STATE = atom("_NET_WM_STATE")
        self.STATE_HIDDEN = atom("_NET_WM_STATE_HIDDEN")
        self.STATE_MODAL = atom("_NET_WM_STATE_MODAL")
        self.STACKING = atom("_NET_CLIENT_LIST_STACKING")
        self._static = {}  # window id -> (pid, override_redirect); these never change
        self._names = {}
        self._pid = None
        self._ping_stamp = 0
        self.outstanding_ping = None  # (stamp, window id, time sent)
        self.last_answer = time.monotonic()
        self._cover = None

    def close(self):
        try:
            self.display.close()
        except Exception:
            pass

    # --- windows --------------------------------------------------------------------------

    def _window(self, window_id):
        return self.display.create_resource_object("window", window_id)

    def _cardinal(self, window, atom):
        prop = window.get_full_property(atom, X.AnyPropertyType)
        return int(prop.value[0]) if prop is not None and len(prop.value) else None

    def _static_of(self, window_id):
        if window_id not in self._static:
            window = self._window(window_id)
            pid = self._cardinal(window, self.NET_WM_PID)
            override = bool(window.get_attributes().override_redirect)
            self._static[window_id] = (pid, override)
        return self._static[window_id]

    def _name_of(self, window_id):
        name = self._names.get(window_id)
        if not name:
            window = self._window(window_id)
            prop = window.get_full_property(self.NET_WM_NAME, self.UTF8_STRING)
            value = prop.value if prop is not None else b""
            name = value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
            self._names[window_id] = name
        return name

    def _describe(self, window_id, managed):
        window = self._window(window_id)
        attributes = window.get_attributes()
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        win = Win(window_id, self._name_of(window_id), -origin.x, -origin.y, geometry.width,
                  geometry.height, attributes.map_state == X.IsViewable, managed=managed)
        if managed:
            state = window.get_full_property(self.NET_WM_STATE, Xatom.ATOM)
            atoms = list(state.value) if state is not None else []
            win.hidden = self.STATE_HIDDEN in atoms
            win.modal = self.STATE_MODAL in atoms
            transient = window.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW)
            if transient is not None and len(transient.value):
                win.transient_for = int(transient.value[0])
        return win

    def snapshot(self, pid):
        """The windows of the process `pid` as the server and the window manager see them."""
        if pid != self._pid:
            # The server hands a new client the window ids of one that has gone.
            self._static.clear()
            self._names.clear()
            self._pid = pid
        shot = Snapshot(time.monotonic())
        prop = self.root.get_full_property(self.STACKING, Xatom.WINDOW)
        shot.stacking = [int(w) for w in prop.value] if prop is not None else []
        seen = set(shot.stacking)
        for window_id in shot.stacking:
            try:
                owner, _ = self._static_of(window_id)
                if owner == pid:
                    shot.managed[window_id] = self._describe(window_id, True)
                else:
                    other = self._describe(window_id, True)
                    if other.shown():
                        shot.others[window_id] = other
            except error.XError:
                continue  # gone meanwhile
        for child in self.root.query_tree().children:
            window_id = child.id
            seen.add(window_id)
            if window_id in shot.managed:
                continue
            try:
                owner, override = self._static_of(window_id)
                if owner != pid:
                    continue
                if override:
                    win = self._describe(window_id, False)
                    if win.viewable:
                        shot.popups.append(win)
                elif self._name_of(window_id):
                    shot.withdrawn.append(self._describe(window_id, False))
            except error.XError:
                continue
        # Forget windows that are gone: their ids may come back for other windows.
        for cache in (self._static, self._names):
            for window_id in [w for w in cache if w not in seen]:
                del cache[window_id]
        return shot

    def protocols(self, window_id):
        try:
            prop = self._window(window_id).get_full_property(self.WM_PROTOCOLS, Xatom.ATOM)
        except error.XError:
            return []
        return list(prop.value) if prop is not None else []

    def exists(self, window_id):
        try:
            self._window(window_id).get_attributes()
            return True
        except error.XError:
            return False

    def focus(self):
        """The id of the window holding the keyboard (0 when none does)."""
        focus = self.display.get_input_focus().focus
        return focus.id if hasattr(focus, "id") else 0

    def pointer(self):
        reply = self.root.query_pointer()
        return reply.root_x, reply.root_y

    def buttons_held(self):
        mask = self.root.query_pointer().mask
        return bool(mask & (X.Button1Mask | X.Button2Mask | X.Button3Mask))

    def pointer_grabbed(self):
        """Whether another client holds the pointer (a menu, a move by the window manager):
        found by trying to grab it, and letting it go at once when that works."""
        status = self.root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE,
                                        X.NONE, X.CurrentTime)
        if status == X.GrabSuccess:
            self.display.ungrab_pointer(X.CurrentTime)
            self.display.sync()
            return False
        return status in (X.AlreadyGrabbed, X.GrabFrozen)

    # --- the ping ---------------------------------------------------------------------------

    def ping(self, window_id):
        """Sends _NET_WM_PING as the window manager does; the client sends it back to the root
        window. One ping is outstanding at a time."""
        self._ping_stamp += 1
        window = self._window(window_id)
        event = protocol.event.ClientMessage(
            window=window, client_type=self.WM_PROTOCOLS,
            data=(32, [self.NET_WM_PING, self._ping_stamp, window_id, 0, 0]))
        window.send_event(event, event_mask=0)
        self.display.flush()
        self.outstanding_ping = (self._ping_stamp, window_id, time.monotonic())

    def drain(self):
        """Reads the events that have come; notes the answer to the outstanding ping."""
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type != X.ClientMessage or event.window.id != self.root.id \
                    or event.client_type != self.WM_PROTOCOLS:
                continue
            _, data = event.data
            if data[0] == self.NET_WM_PING and self.outstanding_ping is not None \
                    and data[1] == self.outstanding_ping[0] \
                    and data[2] == self.outstanding_ping[1]:
                self.outstanding_ping = None
                self.last_answer = time.monotonic()

    def ping_age(self):
        """Seconds the outstanding ping has waited for its answer (0 when none waits)."""
        if self.outstanding_ping is None:
            return 0.0
        return time.monotonic() - self.outstanding_ping[2]

    def forget_ping(self):
        self.outstanding_ping = None

    # --- pixels -----------------------------------------------------------------------------

    def pixels(self, x, y, w, h):
        """The screen's pixels in a rectangle, row by row, as (r, g, b)."""
        image = self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        step = len(data) // (w * h) if w * h else 4
        return [(data[i + 2], data[i + 1], data[i]) for i in range(0, w * h * step, step)]

    def cover(self, x, y, w, h, rgb):
        """Shows a plain override-redirect rectangle of ours at (x, y); `uncover` takes it
        away again, which leaves the window below to repaint the place."""
        pixel = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
        if self._cover is None:
            self._cover = self.root.create_window(
                x, y, w, h, 0, self.screen.root_depth, X.InputOutput, X.CopyFromParent,
                background_pixel=pixel, override_redirect=True)
        self._cover.configure(x=x, y=y, width=w, height=h, stack_mode=X.Above)
        self._cover.map()
        self.display.sync()

    def uncover(self):
        if self._cover is not None:
            self._cover.unmap()
            self.display.sync()
