"""A throw-away desktop for end-to-end tests of the real client binary.

Each Desktop starts its own Xvfb (on a free display), openbox as window manager, trayer as
notification area, the local stand-in service, and a stand-in `xdg-open` early on PATH that
records what the client asked the desktop to open instead of opening it. HOME and the XDG
folders point into a temporary folder, so the user's Downloads folder is a fresh one.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[2]


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


class Desktop:
    def __init__(self, build_dir, web_port, installer_rate=0, installer_size=3 * 1024 * 1024,
                 installer_signature="good"):
        self.build_dir = Path(build_dir)
        self.web_port = web_port
        self.tmp = Path(tempfile.mkdtemp(prefix="lanpo-e2e-"))
        self.home = self.tmp / "home"
        (self.home / "Downloads").mkdir(parents=True)
        self.runtime = self.tmp / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.opened_log = self.tmp / "opened.txt"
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
        process = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        self.processes.append(xvfb)
        self.display = f":{display}"
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "HOME": str(self.home),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_DATA_HOME": str(self.home / ".local/share"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_DOWNLOAD_DIR": str(self.home / "Downloads"),
            "QT_QPA_PLATFORM": "xcb",
            "LANG": "C.UTF-8",
        })
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self._spawn(["openbox"])
        wait_until(self._window_manager_running, 30, what="openbox")
        self._start_tray()

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, text=True)
        return "window id" in result.stdout

    def _start_tray(self):
        # trayer now and then gives up at start on a busy machine; a fresh one then does.
        for attempt in range(3):
            tray = self._spawn(["trayer", "--edge", "bottom", "--align", "right", "--widthtype",
                                "pixel", "--width", "160", "--heighttype", "pixel", "--height",
                                "28", "--transparent", "false", "--SetDockType", "true"])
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
        opener.write_text(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.opened_log}"\n')
        opener.chmod(0o755)
        self.env["PATH"] = f"{bin_dir}:{self.env['PATH']}"

    def _start_service(self, installer_rate, installer_size, installer_signature):
        args = [str(self.build_dir / "lanpo-standin-service"), "--port", str(self.web_port),
                "--seed", str(ROOT / "tests/support/test-signing-seed.txt"),
                "--log", str(self.request_log),
                "--installer-size", str(installer_size),
                "--installer-rate", str(installer_rate),
                "--signature", installer_signature]
        self.service = self._spawn(args)
        import socket

        def listening():
            with socket.socket() as s:
                return s.connect_ex(("127.0.0.1", self.web_port)) == 0
        wait_until(listening, 10, what="stand-in service")
        time.sleep(0.2)
        if self.service.poll() is not None:
            raise RuntimeError(f"port {self.web_port} is taken by another process")

    # --- the client -----------------------------------------------------------------------

    def start_client(self):
        self.client_log_file = open(self.client_output, "wb")
        self.client = subprocess.Popen([str(self.build_dir / "lanpo-musicbox")], env=self.env,
                                       stdout=self.client_log_file, stderr=subprocess.STDOUT,
                                       start_new_session=True)
        self.client_started = time.monotonic()
        return self.client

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
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                text=True)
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

    def screenshot(self, name=None):
        path = self.tmp / (name or f"shot-{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True)
        return Image.open(path).convert("RGB")

    def opened(self):
        if not self.opened_log.exists():
            return []
        return self.opened_log.read_text().splitlines()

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

    def request_close(self, window):
        """A close request from the window manager, as the user's close command sends it."""
        subprocess.run(["wmctrl", "-i", "-c", window], env=self.env, check=False)

    # --- tear-down --------------------------------------------------------------------------

    def close(self):
        if self.client and self.client.poll() is None:
            os.killpg(self.client.pid, signal.SIGKILL)
            self.client.wait()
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
            shutil.rmtree(self.tmp, ignore_errors=True)
