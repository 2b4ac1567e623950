"""Start-up of the client against a bare Qt Widgets window (bench/anchors) and Chromium in
app mode, started in turn on one desktop (interleaved, so that the machine's load falls on
all alike): from process start until the first window is mapped (the splash for the
client), and until the client's main window is fully shown. The first start of each is a
warm-up (the client's profile is made then) and not counted. Prints the medians of RUNS
rounds (12 unless LANPO_BENCH_RUNS says otherwise) and the ratios.
"""

import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import (MAIN_TITLE, SPLASH_TITLE, Desktop, MapWatch, Program, median,  # noqa: E402
                      ratio_line, wait_until)

RUNS = int(os.environ.get("LANPO_BENCH_RUNS", "12"))


def measure(desktop, watch, kind):
    """Seconds to the first window mapped, and for the client also to its main window fully
    shown (no splash left, full opacity)."""
    program = Program(desktop, kind)
    try:
        start = time.monotonic()
        program.start()
        if kind != "client":
            program.window(watch)
            return time.monotonic() - start, None
        watch.wait(20, name=SPLASH_TITLE)
        first = time.monotonic() - start
        main = program.window(watch)

        def opaque():
            out = subprocess.run(["xprop", "-id", str(main.id), "_NET_WM_WINDOW_OPACITY"],
                                 env=desktop.env, capture_output=True, text=True).stdout
            return "not found" in out or "4294967295" in out
        wait_until(lambda: not watch.mapped(name=SPLASH_TITLE), 30, 0.005, "splash gone")
        wait_until(opaque, 30, 0.005, "full opacity")
        return first, time.monotonic() - start
    finally:
        program.stop()


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    kinds = ("client", "qt-window", "chromium")
    desktop = Desktop(build_dir, port)
    watch = MapWatch(desktop)
    figures = {kind: [] for kind in kinds}
    try:
        for kind in kinds:
            measure(desktop, watch, kind)
        for _ in range(RUNS):
            for kind in kinds:
                figures[kind].append(measure(desktop, watch, kind))
    finally:
        watch.close()
        desktop.close()
    splash = median([f[0] for f in figures["client"]])
    shown = median([f[1] for f in figures["client"]])
    bare = median([f[0] for f in figures["qt-window"]])
    chromium = median([f[0] for f in figures["chromium"]])
    print(f"start-up, medians of {RUNS} interleaved rounds:")
    print(ratio_line("startup: client splash mapped", splash, "ms", "bare Qt window", bare,
                     target=1.3, scale=1000))
    print(ratio_line("startup: client splash mapped", splash, "ms", "chromium --app window",
                     chromium, scale=1000))
    print(f"startup: client main window fully shown      {shown * 1000:8.1f} ms "
          "(the show sequence alone: 4170 ms)")


if __name__ == "__main__":
    main()
