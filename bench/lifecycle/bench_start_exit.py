"""Start/exit cycles of the real client: each run starts it, waits for the whole start-up,
then ends it one of three ways in turn (the window manager's close request, the tray menu's
"退出系统" with its confirmation, SIGTERM). Prints, per way: exit codes, the time from the
request to the process's end (median and worst), and any process of the client left behind.

    bench_start_exit.py BUILD_DIR PORT [CYCLES]
"""

import signal
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
from desktop import Desktop, wait_until  # noqa: E402
from test_titlebar_dialogs import EXIT_CONFIRM  # noqa: E402
from test_tray_menu import open_menu  # noqa: E402

OK_BUTTON = (71 + 36, 176 + 15)  # the centre of 图形按钮确定 in its dialog


def close_request(desktop):
    desktop.request_close(desktop.main_window())
    return time.monotonic()


def tray_exit(desktop):
    open_menu(desktop).choose("退出系统")
    dialog = desktop.window(EXIT_CONFIRM, 10)
    x, y, _, _ = desktop.geometry(dialog)
    time.sleep(0.3)
    desktop.click(x + OK_BUTTON[0], y + OK_BUTTON[1])
    return time.monotonic()


def terminate(desktop):
    desktop.signal_client(signal.SIGTERM)
    return time.monotonic()


WAYS = [("close request", close_request), ("tray exit", tray_exit), ("SIGTERM", terminate)]


def main():
    build_dir, port = sys.argv[1], int(sys.argv[2])
    cycles = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    results = {name: {"codes": [], "seconds": [], "left": 0} for name, _ in WAYS}
    desktop = Desktop(build_dir, port)
    try:
        for cycle in range(cycles):
            name, end = WAYS[cycle % len(WAYS)]
            desktop.start_client()
            desktop.wait_started()
            asked = end(desktop)
            code = desktop.client_exit_code(timeout=30)
            ended = time.monotonic()
            results[name]["codes"].append(code)
            results[name]["seconds"].append(ended - asked)
            try:
                wait_until(lambda: not desktop.client_processes(), 5, what="the client's processes")
            except TimeoutError:
                results[name]["left"] += 1
            if code is None:
                desktop.client.kill()
                desktop.client.wait()
    finally:
        desktop.close()
    for name, r in results.items():
        codes = {c: r["codes"].count(c) for c in set(r["codes"])}
        print(f"{name}: {len(r['codes'])} runs, exit codes {codes}, time to exit median "
              f"{statistics.median(r['seconds']) * 1000:.0f} ms, worst "
              f"{max(r['seconds']) * 1000:.0f} ms, runs leaving processes {r['left']}")


if __name__ == "__main__":
    main()
