#!/usr/bin/python3
"""Soak test: drives the real client, a sanitizer build, with random mouse, keyboard, tray,
menu, dialog and updater actions for a given time, starting a fresh client whenever one
ends, and reports what went wrong, each with the actions that led to it.

    python3 tools/soak/soak.py --build-dir build-asan --minutes 10 [--seed N]

Found and reported, each once per kind and place, with the last actions and the seed:
  crash            the client ended with a signal or a non-zero code, or ended with nobody
                   asking it to (OK of the exit confirmation, a key in it, a close request of
                   the main window), or did not finish its start-up
  sanitizer        an ASan/UBSan report in the client's (or the stand-in service's) output,
                   but for the browser engine's own report at page teardown
                   (sanitizer_reports.py)
  hang             no answer to _NET_WM_PING within 10 s, or no repaint within 10 s of an
                   expose of the main window
  stranded modal   a modal dialog of ours shown but not above its owner in
                   _NET_CLIENT_LIST_STACKING, or not wholly on the screen; the main window shown
                   while a modal dialog of ours is not; the main window not reacting to the
                   pointer while no dialog of ours is shown; the pointer held by a grab with
                   no menu open and no button down (a window manager move begun by a quick
                   click on the title bar), which the tool then ends with Escape
The exit code is 1 when anything was found, 2 when the tool itself could not go on.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the work tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from soak_desktop import SoakDesktop, wait_for  # noqa: E402  (puts tests/e2e on the path)
import desktop as e2e_desktop  # noqa: E402
from actions import Actions, plan  # noqa: E402
from sanitizer_reports import is_known_engine_teardown_report, split_reports  # noqa: E402
from x11watch import DIALOGS, MAIN, SPLASH, X11Watch  # noqa: E402

REPRODUCER_ACTIONS = 30
HANG_SECONDS = 10.0
# A state must last this long to count: windows take a moment to settle after an action.
SETTLE_SECONDS = 1.5
PING_INTERVAL = 1.0
REPAINT_PROBE_INTERVAL = 15.0
INPUT_PROBE_INTERVAL = 20.0
GRAB_CHECK_INTERVAL = 3.0
START_TIMEOUT = 120.0
# A client stuck in a stranded state this many actions long is replaced by a fresh one.
STRANDED_ACTIONS_BEFORE_RESTART = 30
EXIT_REQUEST_VALID = 30.0
# The title bar's minimise button lights up under the pointer: a window that takes input
# shows it within this time.
HOVER_TIMEOUT = 3.0
MAGENTA = (255, 0, 255)


class ToolError(Exception):
    """The soak cannot go on (not a finding about the client)."""


@dataclass
class Finding:
    kind: str
    summary: str
    run: int
    index: int
    elapsed: float
    reproducer: list
    details: str = ""
    count: int = 1


@dataclass
class Record:
    elapsed: float
    run: int
    index: int  # -1 for the tool's own probes and notes
    kind: str
    detail: str

    def line(self):
        step = f"#{self.index:04d}" if self.index >= 0 else "  -  "
        return f"+{self.elapsed:7.1f}s run {self.run:2d} {step} {self.kind}: {self.detail}"


@dataclass
class RunState:
    """What the checks remember about the client that runs now."""
    started: float = 0.0
    reports_seen: int = 0
    log_size: int = -1
    pending: dict = field(default_factory=dict)  # stranded state -> first seen
    active: set = field(default_factory=set)  # stranded states reported and still there
    stranded_since: int = -1  # action index from which a reported state has lasted
    last_ping: float = 0.0
    last_repaint_probe: float = 0.0
    last_input_probe: float = 0.0
    dialogs_were_shown: bool = False
    last_grab_check: float = 0.0
    grabbed: bool = False
    hung: bool = False
    ended: bool = False


class Soak:
    def __init__(self, args, seed, out_dir):
        self.args = args
        self.seed = seed
        self.out_dir = out_dir
        self.build_dir = Path(args.build_dir)
        self.desktop = None
        self.watch = None
        self.actions = None
        self.begun = time.monotonic()
        self.records = []
        self.findings = {}
        self.runs = 0
        self.ends = {}  # how runs ended -> count
        self.action_count = 0
        self.skipped = 0
        self.known_reports = 0
        self.exit_request = None  # (time, what)
        self.killing = False
        self.state = RunState()
        self.service_reports_seen = 0
        self.log_file = open(out_dir / "actions.log", "w", encoding="utf-8")
        self.last_snapshot = None
        self.probes = {"ping": 0, "repaint": 0, "pointer": 0, "grab": 0}

    # --- output -----------------------------------------------------------------------------

    def elapsed(self):
        return time.monotonic() - self.begun

    def record(self, index, kind, detail):
        entry = Record(self.elapsed(), self.runs, index, kind, detail)
        self.records.append(entry)
        del self.records[:-200]
        line = entry.line()
        print(line, flush=True)
        self.log_file.write(line + "\n")
        self.log_file.flush()
        return entry

    def note(self, detail):
        self.record(-1, "note", detail)

    def reproducer(self):
        """The last actions that did something (skipped ones did not touch the client), with
        the tool's own pointer probes among them, and the starts and ends of clients."""
        steps = [r for r in self.records
                 if (r.index >= 0 and not r.detail.startswith("skipped")) or r.kind == "probe"
                 or r.detail.startswith(("client started", "client ended"))]
        return [r.line() for r in steps[-REPRODUCER_ACTIONS:]]

    def last_index(self):
        indices = [r.index for r in self.records if r.index >= 0]
        return indices[-1] if indices else -1

    def find(self, kind, summary, details=""):
        key = (kind, summary)
        if key in self.findings:
            self.findings[key].count += 1
            self.note(f"{kind} again: {summary}")
            return
        finding = Finding(kind, summary, self.runs, self.last_index(), self.elapsed(),
                          self.reproducer(), details)
        self.findings[key] = finding
        text = self.finding_text(len(self.findings), finding)
        print(text, flush=True)
        self.log_file.write(text + "\n")

    def finding_text(self, number, finding):
        lines = [f"=== FINDING {number} [{finding.kind}] {finding.summary}",
                 f"    seed {self.seed}, run {finding.run}, after action "
                 f"#{finding.index:04d}, {finding.elapsed:.1f} s into the soak"
                 + (f", seen {finding.count} times" if finding.count > 1 else ""),
                 f"    replay: python3 tools/soak/soak.py --build-dir {self.args.build_dir} "
                 f"--seed {self.seed} --max-actions {finding.index + 1}",
                 f"    the last {len(finding.reproducer)} actions:"]
        lines += ["      " + line for line in finding.reproducer]
        if finding.details:
            lines.append("    details:")
            lines += ["      " + line for line in finding.details.rstrip().splitlines()]
        return "\n".join(lines)

    # --- the client's life ------------------------------------------------------------------

    def snapshot(self):
        shot = self.watch.snapshot(self.desktop.client.pid)
        self.last_snapshot = shot
        return shot

    def wait_for(self, predicate, timeout, interval=0.1):
        """Waits inside actions keep a ping going, so that a client that stops answering
        during a long wait is found at the next check."""
        def pinging():
            self.keep_pinging()
            return predicate()
        return wait_for(pinging, timeout, interval)

    def keep_pinging(self):
        watch = self.watch
        watch.drain()
        if watch.outstanding_ping is not None or not self.client_running() \
                or time.monotonic() - self.state.last_ping < PING_INTERVAL:
            return
        main = self.last_snapshot.main() if self.last_snapshot is not None else None
        if main is not None and watch.exists(main.id):
            watch.ping(main.id)
            self.state.last_ping = time.monotonic()
            self.probes["ping"] += 1

    def exit_requested(self, what):
        self.exit_request = (time.monotonic(), what)

    def client_running(self):
        return self.desktop.client is not None and self.desktop.client.poll() is None

    def start_run(self):
        for attempt in range(3):
            self.runs += 1
            self.state = RunState(started=time.monotonic())
            self.exit_request = None
            self.watch.forget_ping()
            client = self.desktop.start_client(self.runs)
            self.note(f"client started (pid {client.pid}, log {self.desktop.client_output.name})")

            def started():
                if not self.client_running():
                    return "ended"
                shot = self.snapshot()
                splash = [w for w in shot.named(SPLASH) if w.shown()]
                return "up" if shot.main_shown() and not splash else None
            outcome = wait_for(started, START_TIMEOUT, 0.25)
            if outcome == "up":
                time.sleep(1.6)  # the fade-in and the second before full opacity
                self.note(f"client up after {time.monotonic() - self.state.started:.1f} s")
                return
            if outcome == "ended":
                self.end_run()
            else:
                self.find("crash", f"start-up did not finish within {START_TIMEOUT:.0f} s",
                          self.process_state())
                self.kill_client("start-up did not finish")
        raise ToolError("three clients in a row did not start")

    def kill_client(self, why):
        self.note(f"ending the client ({why})")
        self.killing = True
        try:
            self.end_run()
        finally:
            self.killing = False

    def end_run(self):
        """The client has ended, or is to be ended now: the exit is judged, its log read to
        the end, and whatever it left behind ended."""
        if self.state.ended:
            return
        self.state.ended = True
        client = self.desktop.client
        killed = self.killing or client.poll() is None
        if client.poll() is None:
            leftovers = self.desktop.end_client()
        else:
            time.sleep(0.5)  # the engine's processes end after the client
            leftovers = self.desktop.end_client()
        code = client.returncode
        self.scan_client_log(finished=True)
        if leftovers and not killed:
            self.note("left behind after the exit, ended now: "
                      + ", ".join(f"{name} ({pid})" for pid, name in leftovers))
        if killed:
            how = "ended by the soak"
        else:
            request = self.exit_request
            requested = request is not None and time.monotonic() - request[0] < EXIT_REQUEST_VALID
            log_tail = "\n".join(self.desktop.client_log().splitlines()[-40:])
            if code < 0:
                try:
                    name = signal.Signals(-code).name
                except ValueError:
                    name = str(-code)
                self.find("crash", f"client ended by signal {name}", log_tail)
                how = f"signal {name}"
            elif code != 0:
                self.find("crash", f"client exited with code {code}", log_tail)
                how = f"code {code}"
            elif not requested:
                self.find("crash", "client exited (code 0) with nobody asking it to", log_tail)
                how = "unasked exit"
            else:
                how = request[1]
        self.ends[how] = self.ends.get(how, 0) + 1
        self.note(f"client ended: {how} (exit code {code})")
        self.exit_request = None

    def process_state(self):
        """What a stuck client is doing: its threads' states and, with gdb, the main thread's
        stack."""
        pid = self.desktop.client.pid
        lines = []
        try:
            status = Path(f"/proc/{pid}/status").read_text()
            lines += [line for line in status.splitlines() if line.startswith(("State", "Threads"))]
        except OSError:
            return "(the process is gone)"
        if shutil.which("gdb"):
            try:
                result = subprocess.run(
                    ["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply 1 bt 40"],
                    capture_output=True, text=True, timeout=90)
                frames = [line for line in result.stdout.splitlines() if line.startswith("#")]
                lines += ["main thread:"] + frames
            except subprocess.TimeoutExpired:
                lines.append("(gdb took too long)")
        return "\n".join(lines)

    # --- checks -----------------------------------------------------------------------------

    def scan_client_log(self, finished=False):
        path = self.desktop.client_output
        try:
            size = path.stat().st_size
        except OSError:
            return
        if size == self.state.log_size and not finished:
            return
        self.state.log_size = size
        reports = split_reports(self.desktop.client_log(), finished)
        for report in reports[self.state.reports_seen:]:
            if not report.complete:
                break
            self.state.reports_seen += 1
            if is_known_engine_teardown_report(report):
                self.known_reports += 1
                self.note("the engine's known new-delete-type-mismatch report at page "
                          "teardown (not counted)")
                continue
            self.find("sanitizer", report.signature(), "\n".join(report.lines[:80]))

    def scan_service_log(self):
        reports = split_reports(self.desktop.service_log(), not self.desktop.service_running())
        for report in reports[self.service_reports_seen:]:
            if not report.complete:
                break
            self.service_reports_seen += 1
            self.find("sanitizer", "stand-in service: " + report.signature(),
                      "\n".join(report.lines[:80]))
        if not self.desktop.service_running():
            raise ToolError(f"the stand-in service ended (code {self.desktop.service.returncode})")

    def check(self):
        """After every action: the client's exit, its log, its windows, its answers."""
        if not self.client_running():
            return
        self.scan_client_log()
        self.scan_service_log()
        shot = self.snapshot()
        self.check_ping(shot)
        if not self.client_running() or self.state.hung:
            return
        self.check_modal_states(shot)
        if self.client_running():
            self.probe_input(shot)
        if self.client_running():
            self.probe_repaint(shot)
        self.state.dialogs_were_shown = bool(shot.shown_dialogs())

    def check_ping(self, shot):
        watch = self.watch
        watch.drain()
        now = time.monotonic()
        if watch.outstanding_ping is not None:
            if not watch.exists(watch.outstanding_ping[1]):
                watch.forget_ping()  # Qt replaced the window meanwhile
            elif watch.ping_age() > HANG_SECONDS:
                self.hang(f"no answer to _NET_WM_PING for {HANG_SECONDS:.0f} s")
            return
        main = shot.main()
        if main is not None and now - self.state.last_ping >= PING_INTERVAL:
            watch.ping(main.id)
            self.state.last_ping = now
            self.probes["ping"] += 1

    def hang(self, summary):
        self.state.hung = True
        self.find("hang", summary, self.process_state())

        def answered():
            self.watch.drain()
            return self.watch.outstanding_ping is None
        waited = time.monotonic()
        if self.watch.outstanding_ping is not None and wait_for(answered, 20, 0.2):
            self.note(f"the client answers again, {time.monotonic() - waited:.0f} s later")
            self.state.hung = False
            return
        self.kill_client("hung")

    def check_modal_states(self, shot):
        main = shot.main()
        main_shown = shot.main_shown()
        states = {}
        for dialog in shot.dialogs():
            owner = shot.managed.get(dialog.transient_for) or main
            if dialog.shown() and owner is not None and owner.shown() \
                    and shot.level(dialog.id) < shot.level(owner.id):
                states[("below its owner", dialog.name)] = (
                    f"modal dialog {dialog.name} is below its owner {owner.name} in "
                    f"_NET_CLIENT_LIST_STACKING")
            if dialog.shown() and not dialog.on_screen():
                states[("off the screen", dialog.name)] = (
                    f"modal dialog {dialog.name} is not wholly on the screen")
            if main_shown and not dialog.shown():
                states[("not shown", dialog.name)] = (
                    f"main window shown while modal dialog {dialog.name} is iconified")
        for window in shot.withdrawn:
            if main_shown and window.name in DIALOGS:
                states[("not shown", window.name)] = (
                    f"main window shown while modal dialog {window.name} exists unmapped")
        if self.pointer_held(shot):
            states[("held", "the pointer")] = (
                "the pointer stays grabbed with no menu open and no button held: no window "
                "takes a click (a window manager move begun by a click on the title bar?)")
        self.settle_states(states, shot)
        if ("held", "the pointer") in self.state.active:
            # Ends a move of the window manager (and leaves a client's grab as it is), so that
            # the pointer's next moves do not carry the window off.
            self.record(-1, "probe", "key Escape to end the grab of the pointer")
            self.desktop.key("Escape")

    def pointer_held(self, shot):
        """Whether someone holds the pointer while nothing of ours should: checked every few
        seconds, since the check itself takes the pointer for a moment."""
        now = time.monotonic()
        if shot.menus() or self.watch.buttons_held():
            self.state.grabbed = False
        elif now - self.state.last_grab_check >= GRAB_CHECK_INTERVAL \
                or ("held", "the pointer") in self.state.pending:
            self.state.last_grab_check = now
            self.state.grabbed = self.watch.pointer_grabbed()
            self.probes["grab"] += 1
        return self.state.grabbed

    def settle_states(self, states, shot):
        now = time.monotonic()
        for key, summary in states.items():
            first = self.state.pending.setdefault(key, now)
            if now - first >= SETTLE_SECONDS and key not in self.state.active:
                self.state.active.add(key)
                if self.state.stranded_since < 0:
                    self.state.stranded_since = self.last_index()
                self.find("stranded modal", summary, self.windows_text(shot))
        for key in [k for k in self.state.pending if k not in states and k[0] != "ignores input"]:
            first = self.state.pending.pop(key)
            if key in self.state.active:
                self.state.active.discard(key)
                self.note(f"stranded state over after {now - first:.1f} s: {key[1]} {key[0]}")
        if not self.state.active:
            self.state.stranded_since = -1
        elif self.last_index() - self.state.stranded_since >= STRANDED_ACTIONS_BEFORE_RESTART:
            self.kill_client(f"stranded for {STRANDED_ACTIONS_BEFORE_RESTART} actions")

    def windows_text(self, shot):
        lines = ["the client's windows, bottom to top:"]
        for window in sorted(shot.managed.values(), key=lambda w: shot.level(w.id)):
            lines.append(f"  {window.name or '(no name)'} 0x{window.id:x} at {window.rect}"
                         f"{' shown' if window.shown() else ' iconified' if window.hidden else ' unmapped'}"
                         f"{' modal' if window.modal else ''}"
                         + (f" transient for 0x{window.transient_for:x}" if window.transient_for else ""))
        for window in shot.withdrawn:
            if window.name in DIALOGS or window.name == MAIN:
                lines.append(f"  {window.name} 0x{window.id:x} withdrawn")
        for window in shot.menus():
            lines.append(f"  pop-up menu 0x{window.id:x} at {window.rect}")
        return "\n".join(lines)

    def exit_pending(self):
        return self.exit_request is not None and \
            time.monotonic() - self.exit_request[0] < EXIT_REQUEST_VALID

    def probe_input(self, shot):
        """Whether the main window takes the pointer while no dialog of ours is there to
        answer: the minimise button's hover light must come. Done when a dialog has just gone,
        and now and then."""
        now = time.monotonic()
        key = ("ignores input", MAIN)
        due = (self.state.dialogs_were_shown or key in self.state.active
               or now - self.state.last_input_probe >= INPUT_PROBE_INTERVAL)
        if not due or self.exit_pending() or not shot.main_shown() or shot.shown_dialogs() \
                or shot.menus() or self.state.grabbed:
            return
        main = shot.main()
        button = (main.x + 478, main.y + 10)
        neutral = (main.x + 300, main.y + 10)
        if not main.on_screen() or shot.covered_at(main, *button) or shot.covered_at(main, *neutral):
            return
        self.state.last_input_probe = now
        self.probes["pointer"] += 1
        self.record(-1, "probe", "pointer to the title bar and onto the minimise button")
        reacted = self.hover_reacts(main, neutral, button)
        if not reacted:
            time.sleep(1.0)
            again = self.snapshot()
            if not again.main_shown() or again.shown_dialogs() or again.menus() \
                    or again.main().rect != main.rect:
                return
            reacted = self.hover_reacts(main, neutral, button)
        if reacted:
            if key in self.state.active:
                self.note("the main window takes the pointer again")
            self.state.pending.pop(key, None)
            self.state.active.discard(key)
            return
        self.state.pending.setdefault(key, now)
        if key not in self.state.active:
            self.state.active.add(key)
            if self.state.stranded_since < 0:
                self.state.stranded_since = self.last_index()
            self.find("stranded modal",
                      "main window ignores the pointer (no hover light on its minimise button) "
                      "while no dialog of ours is shown", self.windows_text(self.snapshot()))

    def hover_reacts(self, main, neutral, button):
        area = (main.x + 468, main.y + 4, 20, 12)
        self.desktop.move(*neutral)
        time.sleep(0.3)
        before = self.watch.pixels(*area)
        self.desktop.move(*button)
        changed = wait_for(lambda: self.watch.pixels(*area) != before, HOVER_TIMEOUT, 0.1)
        self.desktop.move(*neutral)
        return bool(changed)

    def probe_repaint(self, shot):
        """Covers a strip of the main window's title bar with a window of ours for a moment:
        the client must paint the place again once it is uncovered."""
        now = time.monotonic()
        if now - self.state.last_repaint_probe < REPAINT_PROBE_INTERVAL or self.exit_pending() \
                or not shot.main_shown():
            return
        main = shot.main()
        strip = (main.x + 150, main.y + 14, 100, 8)
        x, y, w, h = strip
        corners = [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)]
        px, py = self.watch.pointer()
        if not main.on_screen() or any(shot.covered_at(main, *c) for c in corners) \
                or (x - 2 <= px < x + w + 2 and y - 2 <= py < y + h + 2):
            return
        self.state.last_repaint_probe = now

        def magenta_share():
            pixels = self.watch.pixels(*strip)
            return sum(p == MAGENTA for p in pixels) / len(pixels)
        self.watch.cover(*strip, MAGENTA)
        time.sleep(0.1)
        covered = magenta_share() > 0.9
        self.watch.uncover()
        if not covered:
            return
        self.probes["repaint"] += 1
        if wait_for(lambda: magenta_share() < 0.1, HANG_SECONDS, 0.1):
            return
        if self.client_running():
            self.hang(f"no repaint of the main window within {HANG_SECONDS:.0f} s of an expose")

    # --- the soak ---------------------------------------------------------------------------

    def run(self):
        port = web_port(self.build_dir)
        self.desktop = SoakDesktop(self.build_dir, port, installer_rate=self.args.installer_rate,
                                   installer_size=self.args.installer_size,
                                   sound=not self.args.no_sound)
        self.note(f"desktop {self.desktop.display}, stand-in service on 127.0.0.1:{port}, "
                  f"sound: {self.desktop.sound}, files in {self.desktop.tmp}")
        self.watch = X11Watch(self.desktop.display)
        self.actions = Actions(self)
        deadline = self.begun + self.args.minutes * 60
        self.start_run()
        index = 0
        while time.monotonic() < deadline and (self.args.max_actions is None
                                               or index < self.args.max_actions):
            if not self.client_running():
                self.end_run()
                self.start_run()
            planned = plan(self.seed, index)
            try:
                detail = self.actions.perform(planned)
            except (ToolError, KeyboardInterrupt):
                raise
            except Exception as error:  # a window gone under the action, a tool that failed
                detail = f"failed: {type(error).__name__}: {error}"
            if detail.startswith("skipped"):
                self.skipped += 1
            self.record(index, planned.kind, detail)
            self.action_count += 1
            index += 1
            time.sleep(0.15)
            self.check()
        if self.client_running():
            # The last client ends the way a user would end it, so that its teardown is
            # checked too; a client that does not end is ended.
            self.note("time is up: ending the client through the exit confirmation")
            self.desktop.key("Escape")  # an open menu would hold the tray's commands back
            time.sleep(0.3)
            self.record(-1, "end", self.actions.confirm_exit((0.9,) * 8))
            if self.client_running():
                self.kill_client("did not end through the exit confirmation")
            else:
                self.end_run()

    def close(self):
        if self.watch is not None:
            self.watch.close()
        if self.desktop is not None:
            for log in self.desktop.client_logs() + [self.desktop.tmp / "service.log",
                                                     self.desktop.opened_log]:
                if log.exists():
                    shutil.copy(log, self.out_dir / log.name)
            self.desktop.close()
            self.end_leftovers()
        self.log_file.close()

    def end_leftovers(self):
        """Anything of this soak's desktops still running after the desktop's own clean-up
        is ended here, and named."""
        find = getattr(e2e_desktop, "run_processes", None)
        left = find() if find is not None else []
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if left:
            print("soak: ended processes left running: "
                  + ", ".join(f"{pid} {command[:60]}" for pid, command in left), flush=True)

    def summary(self, interrupted=None):
        minutes = self.elapsed() / 60
        lines = ["", "=== soak summary",
                 f"seed:     {self.seed}",
                 f"minutes:  {minutes:.1f} (asked for {self.args.minutes:g})"
                 + (f", stopped early: {interrupted}" if interrupted else ""),
                 f"runs:     {self.runs}"
                 + (" (" + ", ".join(f"{n} {how}" for how, n in sorted(self.ends.items())) + ")"
                    if self.ends else ""),
                 f"actions:  {self.action_count} ({self.skipped} skipped for want of a target)",
                 f"checks:   {self.probes['ping']} pings, {self.probes['repaint']} repaint "
                 f"probes, {self.probes['pointer']} pointer probes, {self.probes['grab']} "
                 f"grab checks",
                 f"the engine's known teardown report: {self.known_reports} times, not counted"]
        if not self.findings:
            lines.append("findings: none")
        else:
            total = sum(f.count for f in self.findings.values())
            lines.append(f"findings: {len(self.findings)} distinct, {total} in all")
            for number, finding in enumerate(self.findings.values(), 1):
                lines.append(self.finding_text(number, finding))
        lines.append(f"action log, client logs: {self.out_dir}")
        text = "\n".join(lines)
        print(text, flush=True)
        (self.out_dir / "summary.txt").write_text(text + "\n", encoding="utf-8")


def web_port(build_dir):
    """The stand-in service's port: the one the client was built to reach."""
    cache = Path(build_dir) / "CMakeCache.txt"
    if not cache.exists():
        raise ToolError(f"{cache} not found: configure and build {build_dir} first")
    match = re.search(r"^LANPO_WEB_HOST:STRING=(.*)$", cache.read_text(), re.MULTILINE)
    host = match.group(1) if match else "127.0.0.1:18080"
    if not host.startswith(("127.", "localhost")):
        raise ToolError(f"{build_dir} is built for {host}, not for the local stand-in service")
    return int(host.rsplit(":", 1)[1]) if ":" in host else 80


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default="build-asan")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--seed", type=int, default=None, help="random when not given")
    parser.add_argument("--max-actions", type=int, default=None,
                        help="stop after this many actions (to replay a reproducer)")
    parser.add_argument("--out", default=None,
                        help="folder for the logs (default: BUILD_DIR/soak/SEED-TIME)")
    parser.add_argument("--installer-rate", type=int, default=160_000,
                        help="bytes per second the stand-in serves the installer at")
    parser.add_argument("--installer-size", type=int, default=2 * 1024 * 1024)
    parser.add_argument("--no-sound", action="store_true", help="run without a sound server")
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1, 10**9)
    print(f"soak seed {seed}", flush=True)
    for binary in ("lanpo-musicbox", "lanpo-standin-service"):
        if not (Path(args.build_dir) / binary).exists():
            print(f"soak: {Path(args.build_dir) / binary} is missing: build it first",
                  file=sys.stderr)
            return 2
    out_dir = Path(args.out) if args.out else \
        Path(args.build_dir) / "soak" / f"{seed}-{time.strftime('%Y%m%d-%H%M%S')}"
    out_dir.mkdir(parents=True, exist_ok=True)

    # Ctrl+C and a plain kill both end the soak through the clean-up below.
    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    soak = Soak(args, seed, out_dir)
    interrupted = None
    try:
        soak.run()
    except KeyboardInterrupt:
        interrupted = "interrupted"
    except ToolError as error:
        interrupted = f"error: {error}"
    finally:
        signal.signal(signal.SIGINT, signal.SIG_IGN)  # a second Ctrl+C must not stop clean-up
        soak.close()
    soak.summary(interrupted)
    if soak.findings:
        return 1
    if interrupted and interrupted.startswith("error"):
        return 2
    return 130 if interrupted else 0


if __name__ == "__main__":
    sys.exit(main())
