"""Memory over a long session: the client plays the stand-in player page (which goes from
track to track without end) for MINUTES minutes (LANPO_BENCH_SESSION_MINUTES, 3 unless said
otherwise; 60 for the closing figure), and the PSS of its whole process tree is taken after
one minute and then every INTERVAL minutes. Prints the last figure as a ratio against the
one after a minute (target: within 10 %), and the same for the tree's own memory (its
anonymous and shared-memory pages), which other programs of the same engine starting and
ending meanwhile leave alone. Ends every process it started.
"""

import os
import signal
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import Desktop, own_kib, pss_kib, start_playing  # noqa: E402

MINUTES = float(os.environ.get("LANPO_BENCH_SESSION_MINUTES", "3"))
INTERVAL = float(os.environ.get("LANPO_BENCH_SESSION_INTERVAL", "1" if MINUTES <= 10 else "5"))


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    # A run in the background is ended with a termination signal: it still ends the client
    # and the desktop it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    desktop = Desktop(build_dir, port)
    program = None
    try:
        program = start_playing(desktop, "client")
        start = time.monotonic()
        pid = program.process.pid
        samples = []
        due = 1.0
        while due <= MINUTES + 1e-9:
            time.sleep(max(0.0, start + due * 60 - time.monotonic()))
            if program.process.poll() is not None:
                raise RuntimeError("the client ended during the session")
            samples.append((due, pss_kib(pid), own_kib(pid)))
            print(f"session: after {due:5.1f} min  PSS {samples[-1][1] / 1024:7.1f} MiB  "
                  f"own {samples[-1][2] / 1024:7.1f} MiB", flush=True)
            due = INTERVAL if due == 1.0 and INTERVAL > 1.0 else due + INTERVAL
        for index, what in ((1, "PSS"), (2, "own memory")):
            first, last = samples[0][index], samples[-1][index]
            print(f"session: {what} after {samples[-1][0]:.0f} min / after 1 min = "
                  f"{last / first:.3f} (target <= 1.10)")
    finally:
        if program is not None:
            program.stop()
        desktop.close()


if __name__ == "__main__":
    main()
