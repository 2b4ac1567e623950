"""A second start of the client while one runs: time from the second process's start until
the running client's hidden main window is on screen again, and until the second process
has ended. Prints the medians of RUNS starts (10 unless LANPO_BENCH_RUNS says otherwise).
"""

import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
from desktop import Desktop, wait_until  # noqa: E402
from test_tray_menu import double_click_tray, main_shown  # noqa: E402

RUNS = int(os.environ.get("LANPO_BENCH_RUNS", "10"))


def hide(desktop):
    # The toggle's state is left as it was by the raise: the first toggle "shows" the visible
    # window, the second hides it.
    double_click_tray(desktop)
    double_click_tray(desktop)
    wait_until(lambda: not main_shown(desktop), 5, what="the main window hidden")


def measure(desktop):
    hide(desktop)
    start = time.monotonic()
    second = subprocess.Popen([str(desktop.build_dir / "lanpo-musicbox")], env=desktop.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    desktop.processes.append(second)
    wait_until(lambda: main_shown(desktop), 10, 0.002, "the main window shown")
    shown = time.monotonic() - start
    code = second.wait(10)
    ended = time.monotonic() - start
    if code != 0:
        raise RuntimeError(f"the second start ended with {code}")
    return shown, ended


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    desktop = Desktop(build_dir, port)
    try:
        desktop.start_client()
        desktop.wait_started()
        runs = [measure(desktop) for _ in range(RUNS)]
    finally:
        desktop.close()
    shown = statistics.median(r[0] for r in runs)
    ended = statistics.median(r[1] for r in runs)
    print(f"second start: running client's window shown {shown * 1000:6.0f} ms (median of "
          f"{RUNS}, min {min(r[0] for r in runs) * 1000:.0f}, "
          f"max {max(r[0] for r in runs) * 1000:.0f})")
    print(f"second start: second process ended         {ended * 1000:6.0f} ms")


if __name__ == "__main__":
    main()
