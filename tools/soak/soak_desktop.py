"""The end-to-end tests' throw-away desktop, set up for a long run of many clients one after
another: sanitizer settings for the client and the service, a log per client run, a null
sound card, and nothing left running at the end."""

import os
import shlex
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/e2e"))

from desktop import Desktop, wait_until  # noqa: E402

# Leaks are not looked for: at its end the browser engine leaves much of what it allocated
# to the operating system on purpose, and telling its leaks from ours by stack would hide
# ours wherever they pass through the engine. halt_on_error=0 lets the process go on after
# reports the runtime raises itself (see sanitizer_reports.py); checks compiled into our code
# still end it, with SIGABRT (abort_on_error).
ASAN_OPTIONS = "detect_leaks=0:halt_on_error=0:abort_on_error=1"
UBSAN_OPTIONS = "print_stacktrace=1:abort_on_error=1"


class SoakDesktop(Desktop):
    def __init__(self, build_dir, web_port, installer_rate, installer_size, sound=True):
        self.service_output = None
        self.client_log_file = None
        self.sound = "off"
        super().__init__(build_dir, web_port, installer_rate=installer_rate,
                         installer_size=installer_size)
        try:
            if sound:
                self._start_sound()
            if self.sound == "off":
                # No sound server at all (and none started on demand for us).
                self.env["PULSE_SERVER"] = f"unix:{self.runtime}/no-sound-server"
        except BaseException:
            self.close()
            raise

    def _start_display(self):
        super()._start_display()
        # From here on for the service and the clients.
        self.env["ASAN_OPTIONS"] = ASAN_OPTIONS
        self.env["UBSAN_OPTIONS"] = UBSAN_OPTIONS

    def _spawn(self, args, **kwargs):
        if Path(args[0]).name == "lanpo-standin-service":
            # The service is a sanitizer build too: keep what it says. The shell gives way to
            # the service itself (exec), so the process started is the service.
            self.service_output = self.tmp / "service.log"
            args = ["sh", "-c", f'exec "$@" >>{shlex.quote(str(self.service_output))} 2>&1',
                    "sh", *args]
        return super()._spawn(args, **kwargs)

    def _start_sound(self):
        """A PulseAudio server of this desktop with one null sink: the page's music and the
        exit chime play as for a user, into nothing."""
        socket = self.runtime / "pulse-native"
        self._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--disallow-exit", "--use-pid-file=no",
                     "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
                     "-L", "module-null-sink sink_name=soak"])
        self.env["PULSE_SERVER"] = f"unix:{socket}"
        try:
            wait_until(lambda: subprocess.run(["pactl", "info"], env=self.env,
                                              capture_output=True).returncode == 0,
                       10, 0.2, what="the sound server")
            self.sound = "null sink"
        except TimeoutError:
            self.env.pop("PULSE_SERVER")

    # --- clients ----------------------------------------------------------------------------

    def start_client(self, run):
        if self.client_log_file is not None:
            self.client_log_file.close()
        self.client_output = self.tmp / f"client-run{run}.log"
        return super().start_client()

    def client_logs(self):
        return sorted(self.tmp.glob("client-run*.log"))

    def service_log(self):
        if self.service_output is None or not self.service_output.exists():
            return ""
        return self.service_output.read_text(errors="replace")

    def service_running(self):
        return self.service.poll() is None

    def end_client(self):
        """Ends the client and whatever it started (the engine's processes share its process
        group). Returns the processes that were still there besides the client itself."""
        if self.client is None:
            return []
        leftovers = self.group_members(self.client.pid)
        try:
            os.killpg(self.client.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            self.client.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        return [p for p in leftovers if p[0] != self.client.pid]

    @staticmethod
    def group_members(pgid):
        """(pid, command) of the live processes in a process group."""
        members = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
                if int(fields[2]) == pgid and fields[0] != "Z":
                    members.append((int(entry.name), (entry / "comm").read_text().strip()))
            except (OSError, IndexError, ValueError):
                continue
        return members

    def close(self):
        if self.client is not None:
            self.end_client()
        if self.client_log_file is not None:
            self.client_log_file.close()
            self.client_log_file = None
        super().close()


def wait_for(predicate, timeout, interval=0.1):
    """Like wait_until, but answers None instead of raising when time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)
