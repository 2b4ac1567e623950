"""A throw-away Wayland desktop for end-to-end tests of the real client: sway on its headless
backend, with the client either native (Qt's wayland plugin) or on sway's XWayland (Qt's xcb
plugin, DISPLAY set as well as WAYLAND_DISPLAY, as in a Wayland session).

sway refuses to run as root, and the tests run as root in CI: the compositor then runs as
`nobody` in a folder of its own (its sockets, its config, its HOME), and the client, as the
tests' user, connects to its socket by path. HOME, the XDG folders, the session bus, the
stand-in service and the stand-in opener are those of the X11 desktop (desktop.Desktop), and
so are the run marker and the leftover rules: every process started here carries RUN_MARKER,
the compositor and what it starts (swaybg, XWayland) too. The tray is the tests' own
StatusNotifier watcher and host (sni_host.py), as on a Wayland panel, or none at all
(tray="none"), as in a session of sway alone.

Input: the headless backend has no devices, and without a pointer device the seat offers no
pointer to clients. The desktop makes one of its own through the wlr virtual-pointer protocol
(spoken here over the compositor's socket) and keeps it for the desktop's life. Clicks and
hovers go through sway's own cursor commands, which place the pointer exactly; drags go
through the virtual pointer's relative steps, as a mouse moves, since only those carry a move
that the compositor runs (`swaymsg ... cursor set` only places the pointer). Keys go through
a virtual keyboard of its own (virtual-keyboard protocol), made at the start too: one made
per key (wtype) may be gone before a client has bound it. Windows are found in
`swaymsg -t get_tree`, the screen is taken with grim.
"""

import json
import os
import pwd
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

from desktop import RUN_ID, RUN_MARKER, _SESSIONS, Desktop, base_environment, wait_until
from sni_host import StatusNotifierHost

SCREEN = (1024, 768)
# What shows where no window is: not black, so that a corner a window paints black (no shape,
# no transparency) cannot pass for the desktop behind it.
BACKGROUND = (0x30, 0x60, 0x90)

# Every window floats, as on a desktop with a window manager: the client's windows have fixed
# sizes and draw their own frames.
SWAY_CONFIG = """\
output * resolution {width}x{height} position 0 0 scale {scale} bg #{background} solid_color
xwayland {xwayland}
default_border none
default_floating_border none
focus_follows_mouse no
focus_on_window_activation focus
for_window [app_id=".*"] floating enable, border none
for_window [class=".*"] floating enable, border none
"""


class VirtualInput:
    """A mouse and a keyboard of the tests' own, made through zwlr_virtual_pointer_manager_v1
    and zwp_virtual_keyboard_manager_v1 and kept for the desktop's life, as a desktop's own
    devices are: clients bind them once, as they come. Each request is followed by a round
    trip, so the compositor has handled it when a method returns."""

    DISPLAY = 1  # the wl_display object

    def __init__(self, socket_path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(str(socket_path))
        self.next_id = 2
        self.buffer = b""
        self.globals = {}
        self.registry = self._new_id()
        self._send(self.DISPLAY, 1, struct.pack("<I", self.registry))  # get_registry
        self._roundtrip()
        # New objects take the ids in the order the requests that make them are sent.
        seat = self._bind("wl_seat", 1)
        pointers = self._bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self._new_id()
        self._send(pointers, 0, struct.pack("<II", seat, self.pointer))  # create_virtual_pointer
        keyboards = self._bind("zwp_virtual_keyboard_manager_v1", 1)
        self.keyboard = self._new_id()
        self._send(keyboards, 0, struct.pack("<II", seat, self.keyboard))  # create_virtual_keyboard
        self.keys = []
        self._send_keymap(["Escape"])

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, target, opcode, payload, fds=()):
        message = struct.pack("<II", target, ((8 + len(payload)) << 16) | opcode) + payload
        if fds:
            socket.send_fds(self.sock, [message], list(fds))
        else:
            self.sock.sendall(message)

    def _bind(self, interface, version):
        if interface not in self.globals:
            raise RuntimeError(f"the compositor offers no {interface}")
        name = interface.encode() + b"\0"
        object_id = self._new_id()
        self._send(self.registry, 0,
                   struct.pack("<II", self.globals[interface], len(name)) + name
                   + b"\0" * (-len(name) % 4) + struct.pack("<II", version, object_id))
        return object_id

    def _roundtrip(self):
        callback = self._new_id()
        self._send(self.DISPLAY, 0, struct.pack("<I", callback))  # sync
        while True:
            target, opcode, payload = self._read_event()
            if target == callback:
                return
            if target == self.DISPLAY and opcode == 0:
                raise RuntimeError(f"Wayland protocol error: {payload!r}")
            if target == self.registry and opcode == 0:  # global
                name, length = struct.unpack_from("<II", payload)
                self.globals.setdefault(payload[8:8 + length - 1].decode(), name)

    def _read_event(self):
        while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("<I", self.buffer, 4)[0] >> 16:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the compositor closed the connection")
            self.buffer += chunk
        target, word = struct.unpack_from("<II", self.buffer)
        size = word >> 16
        payload, self.buffer = self.buffer[8:size], self.buffer[size:]
        return target, word & 0xFFFF, payload

    @staticmethod
    def _now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF  # the clock of the kernel's events

    def move_by(self, dx, dy):
        """A step of the mouse: motion, then frame."""
        self._send(self.pointer, 0,
                   struct.pack("<Iii", self._now(), round(dx * 256), round(dy * 256)))
        self._send(self.pointer, 4, b"")
        self._roundtrip()

    def _send_keymap(self, keys):
        """A keymap with a key for each keysym name of `keys`, in that order."""
        self.keys = list(keys)
        codes = "".join(f"<K{i}> = {i + 9};\n" for i in range(len(keys)))
        symbols = "".join(f"key <K{i}> {{[{name}]}};\n" for i, name in enumerate(keys))
        keymap = (f'xkb_keymap {{\nxkb_keycodes "tests" {{\nminimum = 8;\n'
                  f'maximum = {len(keys) + 9};\n{codes}}};\n'
                  'xkb_types "tests" { include "complete" };\n'
                  'xkb_compatibility "tests" { include "complete" };\n'
                  f'xkb_symbols "tests" {{\n{symbols}}};\n}};\n').encode() + b"\0"
        fd = os.memfd_create("keymap")
        try:
            os.write(fd, keymap)
            self._send(self.keyboard, 0, struct.pack("<II", 1, len(keymap)), fds=[fd])  # xkb_v1
            self._roundtrip()
        finally:
            os.close(fd)

    def key(self, name):
        """Presses and releases the key of keysym `name` (Return, Escape, KP_Enter, Up …)."""
        if name not in self.keys:
            self._send_keymap(self.keys + [name])
        code = self.keys.index(name) + 1  # evdev code: xkb keycode less 8
        for state in (1, 0):
            self._send(self.keyboard, 1, struct.pack("<III", self._now(), code, state))
            self._roundtrip()

    def close(self):
        self.sock.close()


class WaylandDesktop(Desktop):
    """sway, headless, with the client native (`xwayland=False`) or on XWayland."""

    # Of what X11 with a window manager does (see test_desktops.py), neither: sway places
    # every window itself (centred on the output, a dialog too, wherever its owner is) and
    # never minimises one.
    capabilities = frozenset()
    background = BACKGROUND

    def __init__(self, build_dir, web_port, xwayland=False, **kwargs):
        self.xwayland = xwayland
        self.input = None
        self.compositor = None
        self.compositor_home = None
        kwargs.setdefault("tray", "sni")
        super().__init__(build_dir, web_port, **kwargs)

    # --- set-up ---------------------------------------------------------------------------

    def _start_display(self):
        self.env = base_environment()
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "XAUTHORITY"):
            self.env.pop(name, None)
        self._start_compositor()
        self.env.update(self._user_session(), **{
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "sway",
            "WAYLAND_DISPLAY": str(self.wayland_socket),
            "SWAYSOCK": str(self.ipc_socket),
            "QT_QPA_PLATFORM": "xcb" if self.xwayland else "wayland",
        })
        if self.xwayland:
            self.display = self._xwayland_display()
            self.env["DISPLAY"] = self.display
        self._start_session_bus()
        self.input = VirtualInput(self.wayland_socket)
        self._start_tray()

    def _start_tray(self):
        if self.tray != "none":
            self.tray_host = StatusNotifierHost(self.env)

    @staticmethod
    def _compositor_user():
        """(uid, gid) the compositor runs as: nobody's when the tests run as root."""
        if os.geteuid() != 0:
            return None
        entry = pwd.getpwnam("nobody")
        return entry.pw_uid, entry.pw_gid

    def _as_compositor_user(self, args):
        user = self._compositor_user()
        if user is None:
            return args
        return ["setpriv", f"--reuid={user[0]}", f"--regid={user[1]}", "--clear-groups", *args]

    def _start_compositor(self):
        self.compositor_home = Path(tempfile.mkdtemp(prefix="lanpo-e2e-sway-"))
        config = self.compositor_home / "config"
        config.write_text(SWAY_CONFIG.format(
            width=SCREEN[0] * self.scale, height=SCREEN[1] * self.scale, scale=self.scale,
            xwayland="force" if self.xwayland else "disable",
            background="".join(f"{c:02x}" for c in BACKGROUND)))
        user = self._compositor_user()
        if user is not None:
            os.chown(self.compositor_home, *user)
            os.chown(config, *user)
        x11_sockets = Path("/tmp/.X11-unix")
        if self.xwayland and not x11_sockets.exists():
            # Where XWayland puts its socket, as any X server's start makes it.
            x11_sockets.mkdir()
            x11_sockets.chmod(0o1777)
        compositor_env = {
            "PATH": self.env["PATH"],
            "HOME": str(self.compositor_home),
            "XDG_RUNTIME_DIR": str(self.compositor_home),
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
            "WLR_HEADLESS_OUTPUTS": "1",
            RUN_MARKER: RUN_ID,
        }
        process = subprocess.Popen(
            self._as_compositor_user(["sway", "-c", str(config)]), env=compositor_env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        _SESSIONS.add(process.pid)
        self.processes.append(process)
        self.compositor = process

        def sockets():
            if process.poll() is not None:
                raise RuntimeError("sway did not start")
            found = {p.name: p for p in self.compositor_home.iterdir() if p.is_socket()}
            wayland = [p for n, p in found.items() if n.startswith("wayland-")]
            ipc = [p for n, p in found.items() if n.startswith("sway-ipc.")]
            return (wayland[0], ipc[0]) if wayland and ipc else None
        self.wayland_socket, self.ipc_socket = wait_until(sockets, 20, what="sway's sockets")
        self.env["SWAYSOCK"] = str(self.ipc_socket)
        wait_until(lambda: self._swaymsg_json("-t", "get_outputs"), 20, what="sway's output")

    def _xwayland_display(self):
        """The X display of sway's XWayland, open to the tests' user."""
        answer = self.compositor_home / "display"

        def display():
            # What sway starts gets the DISPLAY of its XWayland, once that is up.
            self.swaymsg(f'exec printf %s "$DISPLAY" > {answer}')
            time.sleep(0.1)
            return answer.read_text().strip() if answer.exists() else ""
        value = wait_until(display, 20, 0.2, what="XWayland")
        if self._compositor_user() is not None:
            # XWayland lets in its own user only; the client runs as root.
            admit = ("from Xlib import X, display\n"
                     "d = display.Display()\n"
                     "d.change_hosts(X.HostInsert, X.FamilyServerInterpreted, b'localuser\\0root')\n"
                     "d.sync()\n")
            subprocess.run(self._as_compositor_user(["/usr/bin/python3", "-c", admit]),
                           env={"DISPLAY": value, "PATH": self.env["PATH"],
                                "HOME": str(self.compositor_home), RUN_MARKER: RUN_ID},
                           check=True, capture_output=True)
        return value

    # --- the compositor -------------------------------------------------------------------

    def swaymsg(self, *args):
        result = subprocess.run(["swaymsg", *args], env=self.env, capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else None

    def _swaymsg_json(self, *args):
        out = self.swaymsg("-r", *args)
        return json.loads(out) if out else None

    def _views(self):
        """(sway id, node) of every window the compositor shows, bottom to top: the tiled ones,
        then the floating ones in their stacking order."""
        views = []

        def walk(node):
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
            if node.get("app_id") is not None or node.get("window") is not None:
                views.append((str(node["id"]), node))
        walk(self._swaymsg_json("-t", "get_tree") or {})
        return views

    def _node(self, window):
        node = next((node for id_, node in self._views() if id_ == str(window)), None)
        if node is None:
            raise KeyError(f"no window {window}")
        return node

    # --- looking ----------------------------------------------------------------------------

    def windows_named(self, name):
        return [id_ for id_, node in self._views()
                if node.get("name") == name and node.get("visible")]

    def geometry(self, window):
        rect = self._node(window)["rect"]
        return (rect["x"], rect["y"], rect["width"], rect["height"])

    def stacking(self):
        return [int(id_) for id_, _ in self._views()]

    def is_above(self, upper, lower):
        order = self.stacking()
        return (int(upper) in order and int(lower) in order
                and order.index(int(upper)) > order.index(int(lower)))

    def active_window(self):
        """The window with the keyboard focus."""
        return next((int(id_) for id_, node in self._views() if node.get("focused")), None)

    focused_window = active_window

    def screenshot(self, name=None):
        path = self.tmp / (name or f"shot-{time.monotonic_ns()}.png")
        subprocess.run(["grim", "-t", "png", str(path)], env=self.env, check=True,
                       capture_output=True)
        return Image.open(path).convert("RGB")

    # --- pointer and keys -------------------------------------------------------------------

    def _cursor(self, command):
        if self.swaymsg(f"seat seat0 cursor {command}") is None:
            raise RuntimeError(f"sway refused cursor {command}")

    def move(self, x, y):
        self._cursor(f"set {x} {y}")

    def click(self, x, y, button=1, repeat=1):
        self.move(x, y)
        for i in range(repeat):
            if i:
                time.sleep(0.08)
            self._cursor(f"press button{button}")
            self._cursor(f"release button{button}")

    def quick_click(self, x, y):
        """A click whose release the compositor has handled before the client can answer
        its press."""
        self.move(x, y)
        if self.swaymsg("seat seat0 cursor press button1, seat seat0 cursor release button1") is None:
            raise RuntimeError("sway refused the click")

    def press(self, x, y, button=1):
        self.move(x, y)
        self._cursor(f"press button{button}")

    def release(self, x, y, button=1):
        self.move(x, y)
        self._cursor(f"release button{button}")

    def drag(self, start, steps, pause=0.03):
        """Presses the left button at `start`, moves by each (dx, dy) of `steps` as a mouse
        does, and releases it where the pointer ends."""
        self.press(*start)
        for dx, dy in steps:
            self.input.move_by(dx, dy)
            time.sleep(pause)
        self._cursor("release button1")

    def key(self, name):
        self.input.key(name)

    def move_window(self, window, x, y):
        """Moves a window as the user's move command does, and waits until it is there."""
        self.swaymsg(f"[con_id={window}] move position {x} {y}")
        wait_until(lambda: self.geometry(window)[:2] == (x, y), 5, what="the window to move")

    def request_close(self, window):
        """The close request of the user's close command (xdg_toplevel.close, WM_DELETE)."""
        self.swaymsg(f"[con_id={window}] kill")

    # --- tear-down --------------------------------------------------------------------------

    def close(self):
        if self.input is not None:
            self.input.close()
            self.input = None
        if self.client and self.client.poll() is None:
            os.killpg(self.client.pid, signal.SIGKILL)
            self.client.wait()
        compositor = self.compositor
        if compositor is not None and compositor.poll() is None:
            # sway alone first, which ends its XWayland itself: a signal to its whole group
            # would end XWayland first, and sway would start another one before it ends.
            compositor.send_signal(signal.SIGTERM)
            try:
                compositor.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        super().close()
        if compositor is not None:
            try:  # whatever of the compositor's is left
                os.killpg(compositor.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.compositor_home is not None and os.environ.get("LANPO_E2E_KEEP") is None:
            shutil.rmtree(self.compositor_home, ignore_errors=True)
