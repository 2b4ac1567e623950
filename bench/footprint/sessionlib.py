"""What the long-session tools share: the client playing the stand-in player page for a number
of minutes with a look at its process tree after one minute and then every few minutes, and
the figures as ratios against the one after a minute. Ends every process it started."""

import signal
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import Desktop, start_playing  # noqa: E402


def play_session(build_dir, port, minutes, interval, look, kind="client"):
    """Plays for `minutes` and calls look(minute, pid of the program) after one minute, then
    every `interval` minutes (the first after `interval` when that is longer than one). The
    program is the client unless `kind` names an anchor of benchlib."""
    # A run in the background is ended with a termination signal: it still ends the client
    # and the desktop it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    desktop = Desktop(build_dir, port)
    program = None
    try:
        program = start_playing(desktop, kind)
        start = time.monotonic()
        due = 1.0
        while due <= minutes + 1e-9:
            time.sleep(max(0.0, start + due * 60 - time.monotonic()))
            if program.process.poll() is not None:
                raise RuntimeError(f"the {kind} ended during the session")
            look(due, program.process.pid)
            due = interval if due == 1.0 and interval > 1.0 else due + interval
    finally:
        if program is not None:
            program.stop()
        desktop.close()


def print_ratios(samples, names):
    """samples: (minute, figure, figure ...) with the figures named by `names` in order; the
    last of each against the first (a figure that could not be read, None, is left out)."""
    for index, what in enumerate(names, start=1):
        first, last = samples[0][index], samples[-1][index]
        if None in (first, last):
            continue
        print(f"session: {what} after {samples[-1][0]:.0f} min / after 1 min = "
              f"{last / first:.3f} (target <= 1.10)")
