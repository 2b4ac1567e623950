"""A desktop entry's action (关于我们, `lanpo-musicbox --about`) on X11 without a tray: time
from the action's start until the running client shows the about window, against a cold
start of the same action (no client running: time until the new client, through its
splash and start-up, shows the about window). Prints the medians of RUNS actions (10 unless
LANPO_BENCH_RUNS says otherwise) and of COLD_RUNS cold starts (3), and their ratio.
"""

import os
import signal
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
from desktop import Desktop, wait_until  # noqa: E402

RUNS = int(os.environ.get("LANPO_BENCH_RUNS", "10"))
COLD_RUNS = int(os.environ.get("LANPO_BENCH_COLD_RUNS", "3"))
ABOUT = "关于我们"


def about_shown(desktop):
    return desktop.windows_named(ABOUT) != []


def put_away(desktop):
    desktop.key("Escape")
    wait_until(lambda: not about_shown(desktop), 10, what="the about window closed")


def to_the_running_client(desktop):
    start = time.monotonic()
    action = subprocess.Popen([str(desktop.build_dir / "lanpo-musicbox"), "--about"],
                              env=desktop.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    desktop.processes.append(action)
    wait_until(lambda: about_shown(desktop), 10, 0.002, "the about window")
    shown = time.monotonic() - start
    if action.wait(10) != 0:
        raise RuntimeError(f"the action ended with {action.returncode}")
    put_away(desktop)
    return shown


def cold(desktop):
    start = time.monotonic()
    client = desktop.start_client("--about")
    wait_until(lambda: about_shown(desktop), 30, 0.002, "the about window")
    shown = time.monotonic() - start
    client.send_signal(signal.SIGTERM)
    if client.wait(15) != 0:
        raise RuntimeError(f"the cold client ended with {client.returncode}")
    wait_until(lambda: desktop.client_processes() == [], 15, what="the client's processes")
    return shown


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    desktop = Desktop(build_dir, port, tray="none")
    try:
        colds = [cold(desktop) for _ in range(COLD_RUNS)]
        desktop.start_client()
        desktop.wait_started()
        actions = [to_the_running_client(desktop) for _ in range(RUNS)]
    finally:
        desktop.close()
    action = statistics.median(actions)
    cold_start = statistics.median(colds)
    print(f"desktop action: about window shown by the running client {action * 1000:6.0f} ms "
          f"(median of {RUNS}, min {min(actions) * 1000:.0f}, max {max(actions) * 1000:.0f})")
    print(f"desktop action: about window shown after a cold start    {cold_start * 1000:6.0f} ms "
          f"(median of {COLD_RUNS})")
    print(f"desktop action: ratio to the cold start                  {action / cold_start:6.3f}")


if __name__ == "__main__":
    main()
