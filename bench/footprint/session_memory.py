"""Where the memory of a long session goes: the client plays the stand-in player page for
MINUTES minutes (LANPO_BENCH_SESSION_MINUTES, 20 unless said otherwise) and every INTERVAL
minutes (LANPO_BENCH_SESSION_INTERVAL, 2) the tree's own memory is taken apart per process
(the client, the engine's renderer, zygote and utility processes) and per kind of mapping
(the C heap, anonymous mappings, named anonymous mappings, shared memory, private copies of
file pages, stacks), with the tree's share of a core since the last sample. At the end it
prints, per process, the kinds, the single mappings and the 4 GiB regions of anonymous memory
that grew most between the first sample and the last, and the ratios of bench_long_session.py.
Ends every process it started.

    /usr/bin/python3 bench/footprint/session_memory.py <build> <port>
"""

import os
import re
import sys
import time
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from benchlib import CLOCK_TICKS, descendants, own_kib, pss_kib, smaps, thread_ticks  # noqa: E402
from sessionlib import play_session, print_ratios  # noqa: E402

MINUTES = float(os.environ.get("LANPO_BENCH_SESSION_MINUTES", "20"))
INTERVAL = float(os.environ.get("LANPO_BENCH_SESSION_INTERVAL", "2"))


def role(pid):
    """The process's part in the tree: the client itself or the engine's --type (the engine's
    processes write their titles over their arguments, so they are one string)."""
    try:
        args = Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ")
    except OSError:
        return None
    kind = re.search(r"--type=(\S+)", args.decode(errors="replace"))
    return kind.group(1) if kind else "client"


def kind_of(name):
    if name == "[heap]":
        return "heap"
    if name.startswith("[stack"):
        return "stack"
    if name.startswith("[anon:"):
        return name
    if not name:
        return "anon"
    if "memfd:" in name or name.startswith(("/dev/shm", "/SYSV")):
        return "shmem"
    if name.startswith("["):
        return "other"
    return "file-private"


def mappings(pid):
    """(start address, kind, permissions) -> KiB of the process's own memory in it: the PSS of
    an anonymous or shared-memory mapping, the private copies of a file mapping's pages."""
    try:
        entries = smaps(pid)
    except OSError:
        return {}
    result = {}
    for start, _, perms, name, fields in entries:
        kind = kind_of(name)
        own = fields.get("Anonymous" if kind == "file-private" else "Pss", 0)
        result[(f"{start:08x}", kind, perms)] = own
    return result


def sample(root):
    """role -> mapping table, over every process of the tree (roles alike are summed, with
    their pids in the key so that two renderers stay apart)."""
    return {f"{role(pid)}[{pid}]": mappings(pid) for pid in sorted(descendants(root))
            if role(pid) is not None}


def by_kind(table):
    kinds = defaultdict(int)
    for (_, kind, _), kib in table.items():
        kinds[kind] += kib
    return kinds


def tree_ticks(pid):
    return sum(thread_ticks(pid).values())


def print_sample(minute, snapshot, pss, own, cpu):
    parts = "  ".join(f"{proc} {sum(t.values()) / 1024:6.1f}" for proc, t in snapshot.items())
    share = "  -- " if cpu is None else f"{cpu * 100:4.1f}"
    print(f"after {minute:5.1f} min  PSS {pss / 1024:6.1f} MiB  own {own / 1024:6.1f} MiB  "
          f"CPU {share} %  |  {parts}", flush=True)
    for proc, table in snapshot.items():
        kinds = sorted(by_kind(table).items(), key=lambda item: -item[1])
        listed = "  ".join(f"{kind} {kib / 1024:.1f}" for kind, kib in kinds if kib >= 256)
        print(f"    {proc:<22} {len(table):4d} maps  {listed}", flush=True)


def print_growth(first, last):
    print("growth from the first sample to the last (MiB):")
    for proc in last:
        before, after = first.get(proc, {}), last[proc]
        kinds_before, kinds_after = by_kind(before), by_kind(after)
        kinds = {k: kinds_after[k] - kinds_before.get(k, 0) for k in kinds_after}
        kinds.update({k: -v for k, v in kinds_before.items() if k not in kinds_after})
        total = sum(after.values()) - sum(before.values())
        listed = "  ".join(f"{kind} {kib / 1024:+.1f}" for kind, kib in
                           sorted(kinds.items(), key=lambda item: -abs(item[1]))
                           if abs(kib) >= 128)
        print(f"  {proc:<22} {total / 1024:+6.1f}  {listed}")
        changes = {key: after.get(key, 0) - before.get(key, 0) for key in set(before) | set(after)}
        for (start, kind, perms), kib in sorted(changes.items(), key=lambda item: -item[1])[:4]:
            if kib >= 256:
                now = after.get((start, kind, perms), 0)
                print(f"      {start:>14} {perms} {kind:<14} {kib / 1024:+6.1f} "
                      f"(now {now / 1024:.1f})")
        print_regions(before, changes)


def print_regions(before, changes):
    """Anonymous growth by 4 GiB region: V8 keeps its heap in one reserved cage, Blink's
    garbage-collected heap (Oilpan, 128 KiB pages) in another, the engine's allocator its
    pools in reservations of their own, and glibc its arenas apart from all of them."""
    regions = defaultdict(lambda: [0, 0])
    for (start, kind, perms), kib in changes.items():
        if kind == "anon":
            region = regions[int(start, 16) >> 32]
            region[0] += kib
            region[1] += (start, kind, perms) not in before
    for region, (kib, new_maps) in sorted(regions.items(), key=lambda item: -item[1][0])[:4]:
        if abs(kib) >= 256:
            print(f"      anon in {region << 32:#014x}+4G {kib / 1024:+6.1f} ({new_maps} new maps)")


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    snapshots, figures, clocks = [], [], []

    def look(minute, pid):
        snapshots.append(sample(pid))
        figures.append((minute, pss_kib(pid), own_kib(pid)))
        # The tree's processor time since the last look, as a share of one core: a collector
        # that runs all the time shows here.
        clocks.append((tree_ticks(pid), time.monotonic()))
        cpu = None
        if len(clocks) > 1:
            (ticks, clock), (now_ticks, now) = clocks[-2:]
            cpu = (now_ticks - ticks) / ((now - clock) * CLOCK_TICKS)
        print_sample(minute, snapshots[-1], *figures[-1][1:], cpu)

    play_session(build_dir, port, MINUTES, INTERVAL, look)
    print_growth(snapshots[0], snapshots[-1])
    print_ratios(figures, ("PSS", "own memory"))


if __name__ == "__main__":
    main()
