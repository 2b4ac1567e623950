"""Latency of the desktop's pause key: from a PlayPause call on the session bus to the
player page's media being paused.

Starts the real client against the stand-in service on a desktop with a private session bus
and watches the bus with dbus-monitor. Each sample is the time between the PlayPause call
and the PropertiesChanged signal that says Paused, which the client sends only once the
page's media element has fired its pause event; both times are taken by dbus-monitor as the
messages pass. Prints the median of 20 samples (the page is resumed between samples).
"""

import re
import statistics
import subprocess
import sys
import threading
from pathlib import Path

import dbus

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
from desktop import Desktop, wait_until  # noqa: E402

SAMPLES = 20
BUS_NAME = "org.mpris.MediaPlayer2.lanpo_musicbox"
PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
# What feels immediate to a person pressing a key.
TARGET_MS = 100.0
HEADER = re.compile(r"^(method call|signal) time=(\d+\.\d+) .*member=(\w+)")


class Monitor:
    """(kind, time, member, text) of every PlayPause call and PropertiesChanged signal."""

    def __init__(self, desktop):
        self.process = subprocess.Popen(
            ["dbus-monitor", "--address", desktop.env["DBUS_SESSION_BUS_ADDRESS"],
             f"type='method_call',interface='{PLAYER}',member='PlayPause'",
             f"type='signal',path='{PATH}',member='PropertiesChanged'"],
            env=desktop.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            start_new_session=True)
        self.messages = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                match = HEADER.match(line)
                if match:
                    self.messages.append([match[1], float(match[2]), match[3], ""])
                elif self.messages:
                    self.messages[-1][3] += line

    def since(self, index):
        with self.lock:
            return list(self.messages[index:])

    def count(self):
        with self.lock:
            return len(self.messages)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)
        self.reader.join(timeout=5)


def status_after(monitor, index, status):
    """(call time, signal time) of the PlayPause call after `index` and the first signal of
    `status` after it."""
    call = None
    for kind, time, member, text in monitor.since(index):
        if kind == "method call" and member == "PlayPause":
            call = time
        elif call is not None and f'string "{status}"' in text:
            return call, time
    return None


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    desktop = Desktop(build_dir, port)
    monitor = None
    connection = None
    try:
        desktop.start_client()
        desktop.wait_started()
        connection = dbus.bus.BusConnection(desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        wait_until(lambda: connection.name_has_owner(BUS_NAME), 30, what="the player")
        player = connection.get_object(BUS_NAME, PATH)
        status = lambda: player.Get(PLAYER, "PlaybackStatus",  # noqa: E731
                                    dbus_interface="org.freedesktop.DBus.Properties")
        wait_until(lambda: status() == "Playing", 30, what="the page playing")
        monitor = Monitor(desktop)
        # dbus-monitor's first lines tell of its own name, once it is watching.
        wait_until(monitor.count, 10, what="dbus-monitor")
        play_pause = player.get_dbus_method("PlayPause", PLAYER)

        samples = []
        for _ in range(SAMPLES):
            index = monitor.count()
            play_pause()
            call, paused = wait_until(lambda: status_after(monitor, index, "Paused"), 10,
                                      0.01, what="Paused")
            samples.append((paused - call) * 1000)
            index = monitor.count()
            play_pause()
            wait_until(lambda: status_after(monitor, index, "Playing"), 10, 0.01,
                       what="Playing")
        median = statistics.median(samples)
        print(f"media controls: PlayPause to page paused, median of {SAMPLES} "
              f"{median:6.1f} ms (min {min(samples):.1f}, max {max(samples):.1f}; "
              f"target < {TARGET_MS:.0f} ms: ratio {median / TARGET_MS:.2f})")
    finally:
        if monitor is not None:
            monitor.close()
        if connection is not None:
            connection.close()
        desktop.close()


if __name__ == "__main__":
    main()
