"""Memory over a long session: the client plays the stand-in player page (which goes from
track to track without end) for MINUTES minutes (LANPO_BENCH_SESSION_MINUTES, 3 unless said
otherwise; 60 for the closing figure), and the PSS of its whole process tree is taken after
one minute and then every INTERVAL minutes. The headline is the memory the machine cannot
take back from the tree without swap (its anonymous and shared-memory pages and its page
tables): its last figure as a ratio against the one after a minute (target: within 10 %).
Beside it the same for the PSS and for the tree's pages counted once (its PSS as it would be
alone on the machine, where the page frames can be read): other programs of the same engine
starting and ending meanwhile change the PSS, but not those. LANPO_BENCH_SESSION_KIND names
another program to follow the same way instead of the client (chromium, qt-webengine,
webkit), for the curve of a browser on the same page. Ends every process it started.
"""

import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import pss_kib, resident_once_kib, unreclaimable_kib  # noqa: E402
from sessionlib import play_session, print_ratios  # noqa: E402

MINUTES = float(os.environ.get("LANPO_BENCH_SESSION_MINUTES", "3"))
INTERVAL = float(os.environ.get("LANPO_BENCH_SESSION_INTERVAL", "1" if MINUTES <= 10 else "5"))
KIND = os.environ.get("LANPO_BENCH_SESSION_KIND", "client")


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    samples = []

    def look(minute, pid):
        samples.append((minute, unreclaimable_kib(pid), pss_kib(pid), resident_once_kib(pid)))
        _, unreclaimable, pss, once = samples[-1]
        alone = "" if once is None else f"  pages counted once {once / 1024:7.1f} MiB"
        print(f"session: {KIND} after {minute:5.1f} min  unreclaimable {unreclaimable / 1024:7.1f} MiB  "
              f"PSS {pss / 1024:7.1f} MiB{alone}", flush=True)

    play_session(build_dir, port, MINUTES, INTERVAL, look, KIND)
    print_ratios(samples, ("unreclaimable memory", "PSS", "pages counted once"))


if __name__ == "__main__":
    main()
