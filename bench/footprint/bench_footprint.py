"""Memory and processor time of the client against Chromium in app mode and a bare WebKitGTK
view (where the machine has WebKitGTK), all on the stand-in player page playing its tune,
each on a fresh desktop, in ROUNDS interleaved rounds (2 unless LANPO_BENCH_ROUNDS says
otherwise):
- first, the memory the machine cannot take back without swap: the tree's anonymous and
  shared-memory pages and page tables, and the drop of the machine's MemAvailable from
  before the start to once the page plays (and has settled for SETTLE seconds), against a
  bare Qt WebEngine view too (the floor of the engine the client is built on);
- PSS of the whole process tree, and its pages counted once;
- the tree's processor time over CPU_SECONDS (20 unless LANPO_BENCH_CPU_SECONDS says
  otherwise) with the window shown, then with it minimised, and for the client hidden in
  the tray as well (against the anchors minimised), with the client's busiest threads.
Prints the medians and the client's ratios against each anchor. With LANPO_BENCH_EARLIER
(<build dir>:<port of its stand-in service>) the client of an earlier tree is measured in the
same rounds too, and the client's memory figures are also given against it: a change's
before and after in one run.
"""

import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import (Desktop, MapWatch, cpu_share, has_webkit, median,  # noqa: E402
                      mem_available_kib, own_kib, pss_kib, ratio_line, resident_once_kib,
                      start_playing, unreclaimable_kib, wait_until)
from test_tray_menu import double_click_tray, main_shown  # noqa: E402

ROUNDS = int(os.environ.get("LANPO_BENCH_ROUNDS", "2"))
CPU_SECONDS = float(os.environ.get("LANPO_BENCH_CPU_SECONDS", "20"))
SETTLE = 10
EARLIER = os.environ.get("LANPO_BENCH_EARLIER")


def hide_in_tray(desktop):
    # The first double click on the tray icon "shows" the shown window, the second hides it.
    double_click_tray(desktop)
    double_click_tray(desktop)
    wait_until(lambda: not main_shown(desktop), 5, what="the main window hidden")


def minimise(desktop, window):
    desktop._xdotool("windowminimize", "--sync", str(window.id))


def measure(build_dir, port, kind):
    desktop = Desktop(build_dir, port)
    watch = MapWatch(desktop)
    program = None
    try:
        available_before = mem_available_kib()
        program = start_playing(desktop, kind)
        window = program.window(watch)
        if kind == "client":  # the show sequence's fade is over
            wait_until(lambda: desktop.window_opacity(window.id) in (None, 0xFFFFFFFF), 30, 0.1,
                       "full opacity")
        time.sleep(SETTLE)
        pid = program.process.pid
        taken = available_before - mem_available_kib()
        unreclaimable = unreclaimable_kib(pid)
        memory, own, once = pss_kib(pid), own_kib(pid), resident_once_kib(pid)
        if kind == "qt-webengine":
            return {"unreclaimable": unreclaimable, "taken": taken, "pss": memory}
        shown, shown_threads = cpu_share(pid, CPU_SECONDS)
        minimise(desktop, window)
        time.sleep(1)
        minimised, minimised_threads = cpu_share(pid, CPU_SECONDS)
        result = {"unreclaimable": unreclaimable, "taken": taken, "pss": memory, "own": own,
                  "once": once, "shown": shown, "minimised": minimised,
                  "threads": (shown_threads, minimised_threads)}
        if kind == "client":  # restored, then hidden in the tray with its icon
            desktop._xdotool("windowactivate", "--sync", str(window.id))
            hide_in_tray(desktop)
            time.sleep(1)
            result["hidden"], _ = cpu_share(pid, CPU_SECONDS)
        return result
    finally:
        if program is not None:
            program.stop()
        watch.close()
        desktop.close()




def print_threads(title, threads):
    print(f"  {title}: " + ", ".join(f"{process}/{thread} {share * 100:.2f}%"
                                      for share, (process, thread) in threads[:6]))


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    kinds = ["client", "chromium"] + (["webkit"] if has_webkit() else [])
    memory_only = ["qt-webengine"]
    # Each measured program: its key in the results, and the build, port and kind it runs.
    programs = [(kind, build_dir, port, kind) for kind in kinds + memory_only]
    if EARLIER:
        earlier_dir, earlier_port = EARLIER.rsplit(":", 1)
        programs.insert(1, ("earlier", earlier_dir, int(earlier_port), "client"))
    results = {key: [] for key, *_ in programs}
    for _ in range(ROUNDS):
        for key, build, program_port, kind in programs:
            results[key].append(measure(build, program_port, kind))

    def figure(kind, key):
        return median([r[key] for r in results[kind]])

    def memory_line(label, key, kind, anchor_label, target=None):
        return ratio_line(label, figure("client", key), "MiB", anchor_label, figure(kind, key),
                          target, scale=1 / 1024)

    print(f"memory and processor, page playing, medians of {ROUNDS} interleaved rounds:")
    # What the machine feels: what it cannot take back without swap, and what it lost.
    for kind, target in (("chromium", 0.4), ("qt-webengine", 0.6), ("webkit", None)):
        if kind in results:
            print(memory_line("memory: client unreclaimable (anon+shmem+PTE)", "unreclaimable",
                              kind, kind, target))
            print(memory_line("memory: MemAvailable drop while it plays", "taken", kind, kind))
    for kind, target in (("chromium", 0.45), ("webkit", 0.6)):
        if kind in results:
            print(memory_line("memory: client PSS of the process tree", "pss", kind,
                              f"{kind} PSS", target))
            # Other programs of the same engine running on the machine lower PSS: the
            # tree's pages counted once are its PSS as it would be alone on the machine.
            if figure("client", "once") is not None:
                print(memory_line("memory: client pages counted once (PSS alone)", "once",
                                  kind, f"{kind} alone", target))
            # The anonymous and shared-memory pages are what the tree alone costs.
            print(memory_line("memory: client own memory (anon + shmem)", "own", kind,
                              f"{kind} own"))
    if "earlier" in results:
        for key, what in (("unreclaimable", "unreclaimable (anon+shmem+PTE)"),
                          ("taken", "MemAvailable drop"), ("pss", "PSS of the tree"),
                          ("own", "own memory (anon + shmem)")):
            print(memory_line(f"memory: client {what}", key, "earlier", "earlier tree"))
    if "webkit" not in results:
        print("memory: no WebKitGTK on this machine (gir1.2-webkit2-4.1): no WebKitGTK figure")
    for key, what, allowance in (("shown", "window shown", 0.2),
                                 ("minimised", "window minimised", 0.0)):
        client = figure("client", key) * 100
        for kind in kinds[1:]:
            anchor = figure(kind, key) * 100
            print(f"cpu: {what:<17} client {client:5.2f}% of a core, {kind} {anchor:5.2f}%: "
                  f"difference {client - anchor:+5.2f} points (target <= {allowance:+.1f})")
    hidden = figure("client", "hidden") * 100
    for kind in kinds[1:]:
        anchor = figure(kind, "minimised") * 100
        print(f"cpu: hidden in the tray client {hidden:5.2f}% of a core, {kind} minimised "
              f"{anchor:5.2f}%: difference {hidden - anchor:+5.2f} points (target <= +0.0)")
    last = results["client"][-1]["threads"]
    print("cpu: the client's busiest threads (last round)")
    print_threads("shown", last[0])
    print_threads("minimised", last[1])


if __name__ == "__main__":
    main()
