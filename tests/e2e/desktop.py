"""A throw-away desktop for end-to-end tests of the real client binary.

Each Desktop starts its own Xvfb (on a free display), openbox as window manager, a
notification area (trayer, an XEmbed tray; with tray="sni" the tests' StatusNotifier watcher
and host of sni_host.py instead; with tray="none" none at all), the local stand-in service,
and a stand-in `xdg-open` early on PATH that records what the client asked the desktop to
open instead of opening it.
A stand-in software installer is registered for Debian packages (the client opens only what
the desktop has an application for); `forget_package_installer()` takes it away. On request
(`start_notification_server()`) a stand-in notification server records the desktop
notifications, which is what a StatusNotifier tray's messages become.
HOME and the XDG folders point into a temporary folder, so the user's Downloads folder is a
fresh one. The session bus is a private one of the desktop, so nothing the client asks of a
bus (or starts through one) outlives the desktop.

Every process a Desktop starts carries RUN_MARKER=RUN_ID in its environment, and so does
everything those start in turn: `run_processes()` finds what is left of this run.
"""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import sys
import uuid
from pathlib import Path

from PIL import Image


ROOT = Path(__file__).resolve().parents[2]
# The Python that has the D-Bus and GLib bindings (python3-dbus, python3-gi).
SYSTEM_PYTHON = "/usr/bin/python3" if Path("/usr/bin/python3").exists() else sys.executable

RUN_MARKER = "LANPO_E2E_RUN"
# One value per importing process (one pytest session, one soak run). Only the environments
# of the processes started here carry it, never this process's own.
RUN_ID = f"{os.getpid()}-{uuid.uuid4().hex[:12]}"
CLIENT_MARKER = "LANPO_E2E_CLIENT"
# What the client sets in its environment for its browser engine alone.
ENGINE_VARIABLES = ("QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINEPROCESS_PATH", "QT_XCB_GL_INTEGRATION")


def base_environment():
    """This process's environment for a desktop's programs: marked with this run, and without
    what the client sets for its engine alone (the tests check nothing it starts gets it)."""
    env = {k: v for k, v in os.environ.items() if k not in ENGINE_VARIABLES}
    env[RUN_MARKER] = RUN_ID
    return env


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


# Sessions of the processes started here: each starts a session of its own. The browser
# engine's processes write their titles over their environment, so the marker alone does not
# find them; their session (the client's) and their parent do.
_SESSIONS = set()


def _running_processes():
    """Every other running process: pid -> (parent, session, environment entries, command)."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            stat = Path(f"/proc/{entry}/stat").read_text().rsplit(")", 1)[1].split()
            environ = Path(f"/proc/{entry}/environ").read_bytes().split(b"\0")
            command = Path(f"/proc/{entry}/cmdline").read_bytes()
        except OSError:  # gone meanwhile, or not ours to read
            continue
        if stat[0] in "ZX":  # ended; only its parent's collection is left
            continue
        command = command.replace(b"\0", b" ").decode(errors="replace").strip()
        table[int(entry)] = (int(stat[1]), int(stat[3]), environ, command)
    return table


def tagged_processes(name, value, sessions=()):
    """(pid, command line) of every running process but this one whose environment holds
    name=value, or that runs in one of `sessions` (unless another value of `name` marks it,
    or an unmarked process leads that session now: the number was reused), and their
    descendants."""
    table = _running_processes()
    mark = f"{name}={value}".encode()
    prefix = f"{name}=".encode()

    def verdict(pid):
        _, session, environ, _ = table[pid]
        marks = [e for e in environ if e.startswith(prefix)]
        if marks:
            return mark in marks
        if session in sessions:
            leader = table.get(session)
            return leader is None or leader[1] != session or mark in leader[2]
        return None

    verdicts = {pid: verdict(pid) for pid in table}
    found = {pid for pid, v in verdicts.items() if v}
    grown = True
    while grown:
        children = {pid for pid, (parent, *_) in table.items()
                    if parent in found and pid not in found and verdicts[pid] is None}
        found |= children
        grown = bool(children)
    return sorted((pid, table[pid][3]) for pid in found)


def run_processes():
    """What runs of the processes Desktops of this run started, and of their descendants."""
    return tagged_processes(RUN_MARKER, RUN_ID, _SESSIONS)


class Desktop:
    # The notification areas `_start_tray` starts (a subclass with a panel of its own names it).
    trays = ("xembed", "sni", "none")

    def __init__(self, build_dir, web_port, installer_rate=0, installer_size=3 * 1024 * 1024,
                 installer_signature="good", tray="xembed", scale=1):
        """`scale`: the screen's device pixels per logical pixel. On X11 the client is told
        with QT_SCALE_FACTOR, as a high-density laptop runs it, on a screen as many times
        larger."""
        if tray not in self.trays:
            raise ValueError(f"tray: {tray!r} is not one of {self.trays}")
        self.tray = tray
        self.scale = scale
        self.tray_host = None  # the StatusNotifier host, with tray="sni"
        self.build_dir = Path(build_dir)
        self.web_port = web_port
        self.tmp = Path(tempfile.mkdtemp(prefix="lanpo-e2e-"))
        self.home = self.tmp / "home"
        (self.home / "Downloads").mkdir(parents=True)
        # A session's runtime folder is a tmpfs on a real desktop (/run/user/<uid>): what the
        # client keeps there (its rendezvous and its lock) never waits for a disk. Its name is
        # short, as that one's is: a socket's path holds 107 bytes at most, and the
        # rendezvous's name carries the Wayland display's path.
        shm = Path("/dev/shm")
        self.runtime = Path(tempfile.mkdtemp(prefix="lanpo-",
                                             dir=shm if shm.is_dir() else self.tmp))
        self.opened_log = self.tmp / "opened.txt"
        self.opener_environment_log = self.tmp / "opener-environment.txt"
        self.request_log = self.tmp / "requests.txt"
        self.processes = []
        self.client = None
        self.client_output = self.tmp / "client.log"
        try:
            self._start_display()
            self._install_opener()
            self._start_service(installer_rate, installer_size, installer_signature)
        except BaseException:
            self.close()  # leave no Xvfb or service behind when set-up fails
            raise

    # --- set-up ---------------------------------------------------------------------------

    def _spawn(self, args, **kwargs):
        """Starts a process of the desktop, ended with it; `kwargs` may replace its
        environment and outputs."""
        options = dict(env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       start_new_session=True)
        process = subprocess.Popen(args, **dict(options, **kwargs))
        _SESSIONS.add(process.pid)
        self.processes.append(process)
        return process

    def _spawn_announcing(self, arguments_for):
        """Starts a process that writes a line to a descriptor once it is ready (its arguments
        made by `arguments_for(descriptor)`), and returns that line."""
        read, write = os.pipe()
        args = arguments_for(write)
        try:
            process = subprocess.Popen(args, env=self.env, pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        finally:
            os.close(write)
        _SESSIONS.add(process.pid)
        self.processes.append(process)
        with os.fdopen(read) as pipe:
            line = pipe.readline().strip()
        if not line:
            raise RuntimeError(f"{args[0]} did not start")
        return line

    def _start_display(self):
        self.env = base_environment()
        screen = f"{round(1024 * self.scale)}x{round(768 * self.scale)}x24"
        display = self._spawn_announcing(lambda fd: [
            "Xvfb", "-displayfd", str(fd), "-screen", "0", screen, "-nolisten", "tcp"])
        self.display = f":{display}"
        self.env.update(self._user_session(), DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        if self.scale != 1:
            self.env["QT_SCALE_FACTOR"] = str(self.scale)
        self._start_session_bus()
        self.env.pop("WAYLAND_DISPLAY", None)
        self._start_window_manager()
        self._start_tray()

    def _user_session(self):
        """The user's folders, all inside this desktop's temporary folder, and the locale."""
        return {
            "HOME": str(self.home),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_DOWNLOAD_DIR": str(self.home / "Downloads"),
            "LANG": "C.UTF-8",
        }

    def _start_session_bus(self):
        # Without a session bus the client's bus library would autolaunch one through
        # dbus-launch, and that one outlives the client.
        self.bus_address = self._spawn_announcing(lambda fd: [
            "dbus-daemon", "--session", "--nofork", f"--address=unix:path={self.tmp}/bus",
            f"--print-address={fd}"])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address

    def _start_window_manager(self):
        # On a machine busy with other builds openbox now and then never takes over the
        # display; a fresh one then does.
        for attempt in range(3):
            openbox = self._spawn(["openbox"])
            try:
                wait_until(self._window_manager_running, 20, what="openbox")
                return
            except TimeoutError:
                if openbox.poll() is None:
                    os.killpg(openbox.pid, signal.SIGKILL)
                if attempt == 2:
                    raise

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, text=True)
        return "window id" in result.stdout

    def _start_tray(self):
        if self.tray == "none":
            return
        if self.tray == "sni":
            from sni_host import StatusNotifierHost  # it uses this module's helpers
            self.tray_host = StatusNotifierHost(self.env)
            return
        # trayer now and then gives up at start on a busy machine; a fresh one then does. It
        # reserves its strip as a desktop's panel does, so the work area ends above it.
        for attempt in range(3):
            tray = self._spawn(["trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                                "pixel", "--width", "160", "--heighttype", "pixel", "--height",
                                "28", "--transparent", "false", "--SetDockType", "true",
                                "--SetPartialStrut", "true"])
            try:
                wait_until(lambda: self._xdotool("search", "--class", "trayer") != "", 10,
                           what="trayer")
                return
            except TimeoutError:
                if tray.poll() is None:
                    os.killpg(tray.pid, signal.SIGKILL)
                if attempt == 2:
                    raise

    def _install_opener(self):
        bin_dir = self.tmp / "bin"
        bin_dir.mkdir()
        opener = bin_dir / "xdg-open"
        # It also keeps what it inherited of the variables the client sets for its browser
        # engine alone, which nothing the client starts should see.
        opener.write_text(
            f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.opened_log}"\n'
            f"env | grep -E '^({'|'.join(ENGINE_VARIABLES)})=' >> \"{self.opener_environment_log}\"\n")
        opener.chmod(0o755)
        self.env["PATH"] = f"{bin_dir}:{self.env['PATH']}"
        # What the desktop's own query (xdg-mime) finds for Debian packages, as a software
        # installer (GNOME Software, Discover) registers itself. It is never run: the opener
        # above only records.
        applications = self.home / ".local/share/applications"
        applications.mkdir(parents=True)
        self.package_installer = applications / "lanpo-e2e-package-installer.desktop"
        self.package_installer.write_text(
            "[Desktop Entry]\nType=Application\nName=Package installer\nExec=true %f\n"
            "MimeType=application/vnd.debian.binary-package;application/x-deb;\n")

    def forget_package_installer(self):
        """No application for Debian packages on this desktop from now on."""
        self.package_installer.unlink()

    def start_notification_server(self):
        """Serves org.freedesktop.Notifications on the desktop's bus, recording each
        notification; `notifications()` gives them."""
        self.notifications_log = self.tmp / "notifications.jsonl"
        self._spawn_announcing(lambda fd: [
            SYSTEM_PYTHON, str(Path(__file__).resolve()), "--notifications",
            str(self.notifications_log), "--ready-fd", str(fd)])

    def notifications(self):
        """(summary, body) of every notification shown so far."""
        log = getattr(self, "notifications_log", None)
        if log is None or not log.exists():
            return []
        return [tuple(json.loads(line)) for line in log.read_text().splitlines()]

    def _start_service(self, installer_rate, installer_size, installer_signature):
        self._service_args = [
            str(self.build_dir / "lanpo-standin-service"), "--port", str(self.web_port),
            "--seed", str(ROOT / "tests/support/test-signing-seed.txt"),
            "--log", str(self.request_log),
            "--installer-size", str(installer_size),
            "--installer-rate", str(installer_rate),
            "--signature", installer_signature]
        self.start_service()

    def start_service(self, player=None, page_delay_ms=0):
        """Starts the stand-in service (again), serving `player` ("plain", "testbed") at the
        player page's address instead of the normal player page when given, answering for
        that page only after `page_delay_ms`."""
        args = self._service_args + (["--player", player] if player else [])
        args += ["--page-delay", str(page_delay_ms)] if page_delay_ms else []
        self.service = self._spawn(args)
        import socket

        def listening():
            with socket.socket() as s:
                return s.connect_ex(("127.0.0.1", self.web_port)) == 0
        wait_until(listening, 10, what="stand-in service")
        time.sleep(0.2)
        if self.service.poll() is not None:
            raise RuntimeError(f"port {self.web_port} is taken by another process")

    def stop_service(self):
        self.service.terminate()
        self.service.wait(timeout=10)

    def serve_upgrade(self, kind):
        """Starts the stand-in service again, serving signed packages that say what `kind`
        says ("same-version", "older", "other-architecture", "other-program", "unreadable"),
        or a body that never ends ("endless")."""
        self.stop_service()
        self._service_args += ["--upgrade", kind]
        self.start_service()

    def serve_over_tls(self, certificate, key):
        """Starts the stand-in service again, serving everything over TLS with `certificate`
        (PEM) and its `key`."""
        self.stop_service()
        self._service_args += ["--certificate", str(certificate), "--private-key", str(key)]
        self.start_service()

    def start_recording_proxy(self):
        """Starts the tests' HTTP proxy (recording_proxy.py) and returns its address;
        `proxied()` gives what went through it."""
        self.proxy_log = self.tmp / "proxied.txt"
        port = self._spawn_announcing(lambda fd: [
            SYSTEM_PYTHON, str(Path(__file__).resolve().parent / "recording_proxy.py"),
            str(self.proxy_log), "--ready-fd", str(fd)])
        return f"http://127.0.0.1:{port}"

    def proxied(self):
        log = getattr(self, "proxy_log", None)
        return log.read_text().splitlines() if log is not None and log.exists() else []

    # --- the client -----------------------------------------------------------------------

    def start_client(self, *arguments):
        self.client_log_file = open(self.client_output, "wb")
        # A mark of this start alone, inherited by the browser engine's processes.
        self.client_tag = uuid.uuid4().hex
        env = dict(self.env, **{CLIENT_MARKER: self.client_tag})
        self.client = subprocess.Popen([str(self.build_dir / "lanpo-musicbox"), *arguments], env=env,
                                       stdout=self.client_log_file, stderr=subprocess.STDOUT,
                                       start_new_session=True)
        _SESSIONS.add(self.client.pid)
        self.client_started = time.monotonic()
        return self.client

    def client_processes(self):
        """(pid, command line) of what runs of the last started client: the client itself
        unless it has ended, and whatever it started, wherever that went."""
        return tagged_processes(CLIENT_MARKER, self.client_tag, {self.client.pid})

    def signal_client(self, number):
        self.client.send_signal(number)

    def client_exit_code(self, timeout):
        try:
            return self.client.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def client_log(self):
        return self.client_output.read_text(errors="replace") if self.client_output.exists() else ""

    def main_window(self, timeout=20):
        return self.window("澜珀音乐盒2012", timeout)

    def wait_started(self, timeout=30):
        """Waits until the show sequence is over (MainWindow visible and fully opaque)."""
        window = self.main_window(timeout)
        wait_until(lambda: not self.windows_named("澜珀音乐盒正在加载中..."), timeout,
                   what="splash to go")
        time.sleep(1.6)  # fade (about 0.2 s) + the 1 s before full opacity, with margin
        return window

    # --- looking ----------------------------------------------------------------------------

    def _xdotool(self, *args):
        # A search walks the whole window tree; a window destroyed under it (a dialog just
        # closed, a menu just dismissed) ends xdotool with an X error and no output, which
        # would read as "no such window". The search is run again then.
        for _ in range(10):
            result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                    text=True)
            if not (args[0] == "search" and "X Error" in result.stderr):
                break
        return result.stdout.strip()

    def windows_named(self, name):
        out = self._xdotool("search", "--onlyvisible", "--name", f"^{name}$")
        return [w for w in out.split()] if out else []

    def window(self, name, timeout=10):
        return wait_until(lambda: (self.windows_named(name) or [None])[0], timeout,
                          what=f"window {name}")

    def geometry(self, window):
        out = self._xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))

    def tray_icons(self):
        """Geometries of the client's icons in the notification area, left to right."""
        out = self._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox")
        icons = []
        for window in out.split():
            x, y, w, h = self.geometry(window)
            if w <= 64 and h <= 64:
                icons.append((x, y, w, h))
        return sorted(icons)

    def _property(self, *xprop_args):
        """A WINDOW or CARDINAL property as a list of integers; empty when it is not set."""
        out = subprocess.run(["xprop", *xprop_args], env=self.env, capture_output=True,
                             text=True).stdout
        for separator in ("#", "="):
            if separator in out:
                return [int(v, 0) for v in out.split(separator, 1)[1].replace(",", " ").split()]
        return []

    def stacking(self):
        """The managed windows as the window manager stacks them, bottom to top (X ids)."""
        return self._property("-root", "_NET_CLIENT_LIST_STACKING")

    def is_above(self, upper, lower):
        """Whether window `upper` is stacked above window `lower` (both managed)."""
        order = self.stacking()
        return (int(upper) in order and int(lower) in order
                and order.index(int(upper)) > order.index(int(lower)))

    def active_window(self):
        return (self._property("-root", "_NET_ACTIVE_WINDOW") or [None])[0]

    def focused_window(self):
        """The X window with the keyboard focus."""
        out = self._xdotool("getwindowfocus")
        return int(out) if out.isdigit() else None

    def transient_for(self, window):
        return (self._property("-id", str(window), "WM_TRANSIENT_FOR") or [None])[0]

    def window_opacity(self, window):
        """The opacity the window asks the compositor for, or None once it is opaque."""
        return (self._property("-id", str(window), "_NET_WM_WINDOW_OPACITY") or [None])[0]

    def work_area(self):
        """(x, y, width, height) of the screen less what panels reserve."""
        areas = self._property("-root", "_NET_WORKAREA")
        desktop = (self._property("-root", "_NET_CURRENT_DESKTOP") or [0])[0]
        return tuple(areas[4 * desktop: 4 * desktop + 4])

    def screenshot(self, name=None):
        path = self.tmp / (name or f"shot-{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True)
        return Image.open(path).convert("RGB")

    def opened(self):
        if not self.opened_log.exists():
            return []
        return self.opened_log.read_text().splitlines()

    def opener_environment(self):
        """The client's engine variables the opener found in its environment, one a line."""
        if not self.opener_environment_log.exists():
            return []
        return self.opener_environment_log.read_text().splitlines()

    def requests(self):
        if not self.request_log.exists():
            return []
        return self.request_log.read_text().splitlines()

    # --- pointer ----------------------------------------------------------------------------

    def move(self, x, y):
        self._xdotool("mousemove", str(x), str(y))

    def click(self, x, y, button=1, repeat=1):
        self._xdotool("mousemove", str(x), str(y), "click", "--repeat", str(repeat),
                      "--delay", "80", str(button))

    def press(self, x, y, button=1):
        self._xdotool("mousemove", str(x), str(y), "mousedown", str(button))

    def release(self, x, y, button=1):
        self._xdotool("mousemove", str(x), str(y), "mouseup", str(button))

    def key(self, name):
        self._xdotool("key", name)

    def move_window(self, window, x, y):
        """Moves a window as the window manager would, and waits until it is there."""
        self._xdotool("windowmove", str(window), str(x), str(y))
        wait_until(lambda: self.geometry(window)[:2] == (x, y), 5, what="the window to move")

    def request_close(self, window):
        """A close request from the window manager, as the user's close command sends it."""
        subprocess.run(["wmctrl", "-i", "-c", window], env=self.env, check=False)

    # --- tear-down --------------------------------------------------------------------------

    def close(self):
        if self.client and self.client.poll() is None:
            os.killpg(self.client.pid, signal.SIGKILL)
            self.client.wait()
        if self.tray_host is not None:
            self.tray_host.close()
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self.processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
        if os.environ.get("LANPO_E2E_KEEP") is None:
            shutil.rmtree(self.runtime, ignore_errors=True)
            shutil.rmtree(self.tmp, ignore_errors=True)


# --- services of the tests' own on the session bus, each run as a process of its own ---------

def run_bus_service(ready_fd, publish):
    """Serves D-Bus objects until the session bus goes or a termination signal comes:
    `publish(bus)` makes them and returns what must stay alive; "serving" on `ready_fd` says
    they are there."""
    import dbus
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    bus.set_exit_on_disconnect(False)
    loop = GLib.MainLoop()
    kept = publish(bus)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, number, lambda: loop.quit() or False)
    # The bus going away ends the desktop, and the service with it.
    bus.call_on_disconnection(lambda connection: loop.quit())
    os.write(ready_fd, b"serving\n")
    os.close(ready_fd)
    loop.run()
    del kept


def serve_notifications(log_path, ready_fd):
    import dbus
    import dbus.service

    name = "org.freedesktop.Notifications"

    class Notifications(dbus.service.Object):
        def __init__(self, bus):
            super().__init__(bus, "/org/freedesktop/Notifications")
            self.next_id = 1

        @dbus.service.method(name, in_signature="susssasa{sv}i", out_signature="u")
        def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
            with open(log_path, "a") as log:
                log.write(json.dumps([str(summary), str(body)]) + "\n")
            self.next_id += 1
            return dbus.UInt32(self.next_id - 1)

        @dbus.service.method(name, in_signature="", out_signature="as")
        def GetCapabilities(self):
            return dbus.Array(["body"], signature="s")

        @dbus.service.method(name, in_signature="", out_signature="ssss")
        def GetServerInformation(self):
            return ("lanpo-e2e", "lanpo", "1", "1.2")

        @dbus.service.method(name, in_signature="u", out_signature="")
        def CloseNotification(self, number):
            pass

    run_bus_service(ready_fd, lambda bus: (
        Notifications(bus), dbus.service.BusName(name, bus, do_not_queue=True)))


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser()
    parser.add_argument("--notifications", required=True)
    parser.add_argument("--ready-fd", type=int, required=True)
    arguments = parser.parse_args()
    serve_notifications(arguments.notifications, arguments.ready_fd)
