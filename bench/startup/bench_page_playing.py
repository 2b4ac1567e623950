"""Start of the client until its page plays: from process start until the player page asks
the stand-in service for its tune, the moment a user hears music. Each run starts the client
afresh on one throw-away desktop (the first run, which makes the profile, is a warm-up and
not counted). Prints the median of RUNS runs (8 unless LANPO_BENCH_RUNS says otherwise), to
be set beside the same figure on another system (tools/debian13-check.sh bench).
"""

import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import Desktop, median, start_playing  # noqa: E402

RUNS = int(os.environ.get("LANPO_BENCH_RUNS", "8"))


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    desktop = Desktop(build_dir, port)
    seconds = []
    try:
        for run in range(RUNS + 1):
            start = time.monotonic()
            program = start_playing(desktop, "client")
            if run > 0:
                seconds.append(time.monotonic() - start)
            program.stop()
    finally:
        desktop.close()
    print(f"start -> page playing: median {median(seconds):.2f} s over {RUNS} runs "
          f"({min(seconds):.2f}-{max(seconds):.2f} s)")


if __name__ == "__main__":
    main()
