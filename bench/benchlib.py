"""What the benchmarks share: the process tree of a program and its memory and processor
time, the moment a window is mapped, and the anchors the client is compared with (a bare Qt
Widgets window, Chromium in app mode, a bare WebKitGTK view), each started the same way on a
throw-away desktop of the e2e tests."""

import array
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests/e2e"))
from desktop import Desktop, wait_until  # noqa: E402,F401

from Xlib import X, display as xdisplay  # noqa: E402

PLAYER_PATH = "/app/vorlu/index.asp"
# The client's main window is 536 x 370; the anchors show the page at the same size.
WINDOW_SIZE = (536, 370)
SPLASH_TITLE = "澜珀音乐盒正在加载中..."
MAIN_TITLE = "澜珀音乐盒2012"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


# --- process trees -------------------------------------------------------------------------

def _stat_fields(path):
    """The fields of a /proc stat file after the command name (field 3 onwards)."""
    return Path(path).read_text().rsplit(")", 1)[1].split()


def descendants(pid):
    """The process and every process below it."""
    parents = {}
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                parents[int(entry.name)] = int(_stat_fields(entry / "stat")[1])
            except (OSError, IndexError, ValueError):
                pass
    result = {pid}
    grown = True
    while grown:
        children = {p for p, parent in parents.items() if parent in result and p not in result}
        result |= children
        grown = bool(children)
    return result


def memory_kib(pid, fields=("Pss",)):
    """The sum of the given smaps_rollup fields over the whole tree, as smem sums it."""
    total = 0
    wanted = tuple(f"{field}:" for field in fields)
    for p in descendants(pid):
        try:
            for line in Path(f"/proc/{p}/smaps_rollup").read_text().splitlines():
                if line.startswith(wanted):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def pss_kib(pid):
    """Proportional set size of the whole tree. It shares the libraries' pages with every
    other process that maps them, so other programs of the same engine lower it."""
    return memory_kib(pid)


def smaps(pid):
    """The process's mappings from /proc/<pid>/smaps: (start, end, permissions, name, the
    fields in KiB by name). Raises OSError once the process is gone."""
    entries = []
    for line in Path(f"/proc/{pid}/smaps").read_text(errors="replace").splitlines():
        words = line.split()
        if "-" in words[0] and not words[0].endswith(":"):
            start, end = (int(x, 16) for x in words[0].split("-"))
            name = line.split(maxsplit=5)[5].strip() if len(words) > 5 else ""
            entries.append((start, end, words[1], name, {}))
        elif entries and len(words) == 3 and words[2] == "kB":
            entries[-1][4][words[0].rstrip(":")] = int(words[1])
    return entries


def _resident_ranges(pid):
    """(start, end) of the process's mappings that have pages in memory."""
    return [(start, end) for start, end, _, _, fields in smaps(pid) if fields.get("Rss", 0)]


def resident_once_kib(pid):
    """The tree's pages in memory, each counted once however many of its processes map it:
    what its PSS would be were no program outside the tree mapping the same library pages.
    Another program of the same engine halves the library pages' share in PSS; this figure
    stays put. None where the page frames cannot be read (they need root)."""
    page = os.sysconf("SC_PAGE_SIZE")
    frames = set()
    for p in descendants(pid):
        try:
            ranges = _resident_ranges(p)
            with open(f"/proc/{p}/pagemap", "rb") as pagemap:
                for start, end in ranges:
                    entries = array.array("Q")
                    try:
                        pagemap.seek(start // page * 8)
                        entries.frombytes(pagemap.read((end - start) // page * 8))
                    except (OSError, ValueError):
                        continue
                    frames.update(e & ((1 << 55) - 1) for e in entries if e >> 63)
        except OSError:
            continue
    frames.discard(0)
    return len(frames) * page // 1024 if frames else None


def own_kib(pid):
    """The tree's own memory: its anonymous and shared-memory pages (proportionally, as
    they are shared within the tree). Unlike PSS (and USS, which grows when the last other
    user of a library ends), other programs starting and ending leave it alone."""
    return memory_kib(pid, ("Pss_Anon", "Pss_Shmem"))


def page_tables_kib(pid):
    """The page tables of the whole tree (VmPTE): kernel memory no page cache gives back."""
    total = 0
    for p in descendants(pid):
        try:
            for line in Path(f"/proc/{p}/status").read_text().splitlines():
                if line.startswith("VmPTE:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def unreclaimable_kib(pid):
    """What the machine cannot take back from the tree without swap: its anonymous and
    shared-memory pages (own_kib) and its page tables. Clean file pages (the libraries' code,
    read-only data) are left out: the kernel drops them whenever memory runs short."""
    return own_kib(pid) + page_tables_kib(pid)


def mem_available_kib():
    """MemAvailable of the whole machine: what it can still give to programs, page cache
    that can be dropped included."""
    for line in Path("/proc/meminfo").read_text().splitlines():
        if line.startswith("MemAvailable:"):
            return int(line.split()[1])
    return 0


def thread_ticks(pid):
    """(process name, thread name) -> user + system clock ticks of every thread of the tree."""
    ticks = {}
    for p in descendants(pid):
        try:
            process = Path(f"/proc/{p}/comm").read_text().strip()
            for task in Path(f"/proc/{p}/task").iterdir():
                fields = _stat_fields(task / "stat")
                name = (task / "comm").read_text().strip()
                key = (f"{process}[{p}]", f"{name}[{task.name}]")
                ticks[key] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks


def cpu_share(pid, seconds):
    """Share of one core the tree used over `seconds`, and the threads' shares, busiest
    first. A thread that ended meanwhile is not counted; one that started is counted whole."""
    before = thread_ticks(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = thread_ticks(pid)
    elapsed = (time.monotonic() - start) * CLOCK_TICKS
    threads = {key: (value - before.get(key, 0)) / elapsed for key, value in after.items()}
    busiest = sorted(((share, key) for key, share in threads.items() if share > 0), reverse=True)
    return sum(threads.values()), busiest


# --- windows -------------------------------------------------------------------------------

class MapWatch:
    """Finds mapped windows by name or class through one X connection. A wait is woken by
    the server's map notifications on the root window (a window manager's frame, or an
    override-redirect window, being mapped) and looks only at the window just mapped, so the
    moment it gives does not depend on how many other windows the programs have."""

    def __init__(self, desktop):
        self.display = xdisplay.Display(desktop.display)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        self.utf8 = self.display.intern_atom("UTF8_STRING")

    def close(self):
        self.display.close()

    def _windows(self, window, depth):
        try:
            children = window.query_tree().children
        except Exception:  # gone meanwhile
            return
        for child in children:
            yield child
            if depth > 1:
                yield from self._windows(child, depth - 1)

    def _name(self, window):
        prop = window.get_full_property(self.net_wm_name, self.utf8)
        return prop.value.decode(errors="replace") if prop else None

    def _viewable_match(self, windows, name, wm_class):
        for window in windows:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                if name is not None and self._name(window) == name:
                    return window
                classes = [c.lower() for c in (window.get_wm_class() or ())]
                if wm_class is not None and wm_class.lower() in classes:
                    return window
            except Exception:  # gone meanwhile
                continue
        return None

    def mapped(self, name=None, wm_class=None):
        """A viewable top-level window (the window manager's frame's child) with that name or
        class, or None."""
        return self._viewable_match(self._windows(self.root, 2), name, wm_class)

    def _just_mapped(self, window, name, wm_class):
        """The window mapped on the root, or its frame's child, if it is the one."""
        candidates = [window, *self._windows(window, 1)]
        return self._viewable_match(candidates, name, wm_class)

    def wait(self, timeout, **what):
        """The window once it is mapped, as soon as the server says so."""
        import select
        for _ in range(self.display.pending_events()):  # notifications of earlier programs
            self.display.next_event()
        found = self.mapped(**what)
        deadline = time.monotonic() + timeout
        while found is None:
            while found is None and self.display.pending_events():
                event = self.display.next_event()
                if event.type == X.MapNotify:
                    found = self._just_mapped(event.window, what.get("name"),
                                              what.get("wm_class"))
            if found is not None:
                break
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"window {what} not mapped within {timeout} s")
            select.select([self.display.fileno()], [], [], min(left, 0.05))
            self.display.pending_events()  # reads what arrived
        return found


# --- the programs --------------------------------------------------------------------------

def played_count(desktop):
    return desktop.requests().count("/app/vorlu/playing")


def bare_window_binary(build_dir):
    return Path(build_dir) / "bench/anchors/bench-bare-window"


def bare_webengine_binary(build_dir):
    return Path(build_dir) / "bench/anchors/bench-bare-webengine-view"


def has_webkit():
    """Whether the machine has WebKitGTK's introspection data (gir1.2-webkit2-4.1)."""
    return subprocess.run(["/usr/bin/python3", "-c",
                           "import gi; gi.require_version('WebKit2', '4.1')"],
                          capture_output=True).returncode == 0


class Program:
    """One program started on a desktop in a session of its own: the client or an anchor."""

    def __init__(self, desktop, kind):
        self.desktop = desktop
        self.kind = kind
        self.profile = None
        self.process = None

    def start(self):
        d = self.desktop
        url = f"http://127.0.0.1:{d.web_port}{PLAYER_PATH}"
        if self.kind == "client":
            self.process = d.start_client()
            return self.process
        if self.kind == "qt-window":
            args = [str(bare_window_binary(d.build_dir))]
        elif self.kind == "chromium":
            self.profile = Path(tempfile.mkdtemp(prefix="lanpo-bench-chromium-"))
            args = ["chromium", f"--app={url}", f"--user-data-dir={self.profile}",
                    "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--disable-gpu",
                    "--autoplay-policy=no-user-gesture-required",
                    f"--window-size={WINDOW_SIZE[0]},{WINDOW_SIZE[1]}"]
            if os.geteuid() == 0:
                args.append("--no-sandbox")
        elif self.kind == "qt-webengine":
            args = [str(bare_webengine_binary(d.build_dir)), url]
        elif self.kind == "webkit":
            args = ["/usr/bin/python3", str(ROOT / "bench/anchors/webkit_view.py"), url,
                    str(WINDOW_SIZE[0]), str(WINDOW_SIZE[1])]
        else:
            raise ValueError(self.kind)
        self.process = d._spawn(args)
        return self.process

    def window(self, watch, timeout=30):
        """The program's main window once mapped."""
        if self.kind == "client":
            return watch.wait(timeout, name=MAIN_TITLE)
        wm_class = {"qt-window": "bench-bare-window", "chromium": "chromium",
                    "webkit": "webkit_view.py",
                    "qt-webengine": "bench-bare-webengine-view"}[self.kind]
        return watch.wait(timeout, wm_class=wm_class)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            import signal
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if self.profile is not None:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None


def start_playing(desktop, kind, timeout=60):
    """Starts `kind` on the player page and waits until the page plays."""
    before = played_count(desktop)
    program = Program(desktop, kind)
    program.start()
    wait_until(lambda: played_count(desktop) > before, timeout, 0.05, f"{kind} playback")
    return program


def median(values):
    return statistics.median(values) if values else float("nan")


def ratio_line(label, value, unit, anchor_label, anchor, target=None, scale=1.0):
    """One figure as its value and its ratio against the anchor measured in the same run."""
    ratio = value / anchor if anchor else float("nan")
    goal = f"  (target <= {target})" if target is not None else ""
    return (f"{label:<44} {value * scale:8.1f} {unit:<5} / {anchor_label} "
            f"{anchor * scale:8.1f} {unit:<5} = {ratio:5.2f}{goal}")
