"""Sanitizer reports in a process's output: splitting them out of the rest of the log, and
recognising the browser engine's own report at page teardown.

The engine library (libQt6WebEngineCore) deletes an object through a pointer of the wrong
size in WebContentsAdapter::~WebContentsAdapter, so every page teardown raises an ASan
new-delete-type-mismatch report that is not ours. ASan cannot suppress it precisely: its
suppression files know only interceptor_name, interceptor_via_fun, interceptor_via_lib and
odr_violation (anything else fails to parse), and interceptor_via_fun does not apply to this
kind of report; the one switch that does, new_delete_type_mismatch=0, turns the check off
for our code too. So the soak tool runs the client with halt_on_error=0 (reports the runtime
raises, like this one, no longer end the process; checks compiled into our code still do,
as the build uses -fno-sanitize-recover=all) and leaves out exactly that report here: its
kind, and a deleting stack that runs from the runtime's operator delete through frames of the
engine library only up to WebContentsAdapter::~WebContentsAdapter. Every other report counts.
"""

import re
from dataclasses import dataclass, field

ENGINE_LIBRARY = "libQt6WebEngineCore.so"

# The first line of a report. ASan and LeakSanitizer: "==PID==ERROR: AddressSanitizer: KIND
# ..."; UBSan: "file:line:col: runtime error: MESSAGE".
# Other output may share the line, so these are searched for anywhere in it.
_ERROR_HEADER = re.compile(r"==\d+==ERROR: (\w+Sanitizer): ?(\S*)")
_UBSAN_HEADER = re.compile(r"(\S+?):(\d+):(\d+): runtime error: (.*)$")
_SUMMARY = re.compile(r"^SUMMARY: (\w+Sanitizer): ?(.*)$")
_TRAILER = re.compile(r"^==\d+==(HINT|ABORTING|NOTE)")
_FRAME = re.compile(r"^\s+#(\d+) 0x[0-9a-fA-F]+\s*(.*)$")
_MODULE = re.compile(r"\(([^()\s]+)\+0x[0-9a-fA-F]+\)$")


@dataclass
class Frame:
    number: int
    function: str  # "" when the runtime could not name it
    module: str  # the shared object, when the frame shows no source location
    location: str  # "file:line" of frames with debug information

    def in_engine(self):
        return ENGINE_LIBRARY in self.module


@dataclass
class Report:
    tool: str  # AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer ...
    kind: str  # e.g. heap-use-after-free, new-delete-type-mismatch, runtime error
    lines: list = field(default_factory=list)
    complete: bool = False

    @property
    def text(self):
        return "\n".join(self.lines)

    def headline(self):
        return self.lines[0].strip() if self.lines else ""

    def first_stack(self):
        """The frames of the report's first stack (where the error happened)."""
        frames = []
        for line in self.lines[1:]:
            parsed = parse_frame(line)
            if parsed is not None:
                frames.append(parsed)
            elif frames:
                break
        return frames

    def signature(self):
        """Kind and the first frame that names a function: reports alike count once."""
        for frame in self.first_stack():
            if frame.function and not frame.function.startswith("operator ") \
                    and "libsanitizer" not in frame.location:
                return f"{self.tool} {self.kind} in {frame.function}"
        return f"{self.tool} {self.kind}: {self.headline()[:120]}"


def parse_frame(line):
    match = _FRAME.match(line)
    if match is None:
        return None
    number, rest = int(match.group(1)), match.group(2).strip()
    module = location = ""
    module_match = _MODULE.search(rest)
    if module_match is not None:
        module = module_match.group(1)
        rest = rest[:module_match.start()].strip()
    elif rest.startswith("in ") and " " in rest[3:]:
        # "in function(args) /path/file.cpp:12[:3]": the location is the last word.
        head, _, tail = rest.rpartition(" ")
        if re.search(r":\d+(:\d+)?$", tail) or tail.startswith("/") or tail.startswith("."):
            location, rest = tail, head
    function = rest[3:].strip() if rest.startswith("in ") else ""
    return Frame(number, function, module, location)


def split_reports(text, finished=False):
    """The sanitizer reports in a log, in order. A report is complete once its SUMMARY line
    is there, or, when the process has `finished`, at the end of the log."""
    reports = []
    current = None
    for line in text.splitlines():
        if current is not None and current.complete:
            if _TRAILER.match(line):
                current.lines.append(line)
                continue
            current = None
        header = _ERROR_HEADER.search(line)
        ubsan = _UBSAN_HEADER.search(line) if header is None else None
        if header is not None or ubsan is not None:
            if current is not None:  # a report cut short by the next one
                current.complete = True
            if header is not None:
                current = Report(header.group(1), header.group(2) or "error",
                                 [line[header.start():]])
            else:
                current = Report("UndefinedBehaviorSanitizer", "runtime error",
                                 [line[ubsan.start():]])
            reports.append(current)
            continue
        if current is None:
            continue
        if current.tool == "UndefinedBehaviorSanitizer" and parse_frame(line) is None \
                and current.first_stack() and not _SUMMARY.match(line):
            # UBSan prints no SUMMARY line when it ends the process: its stack closes it.
            current.complete = True
            current = None
            continue
        current.lines.append(line)
        if _SUMMARY.match(line):
            current.complete = True
    if finished and reports:
        reports[-1].complete = True
    return reports


def is_known_engine_teardown_report(report):
    """The engine's new-delete-type-mismatch in WebContentsAdapter::~WebContentsAdapter, and
    nothing else: the delete must come from the runtime's operator delete, called from
    the engine library alone up to that destructor."""
    if report.tool != "AddressSanitizer" or report.kind != "new-delete-type-mismatch":
        return False
    frames = report.first_stack()
    if not frames or not frames[0].function.startswith("operator delete"):
        return False
    for frame in frames[1:]:
        if not frame.in_engine():
            return False
        if re.search(r"(^|::)WebContentsAdapter::~WebContentsAdapter\(", frame.function):
            return True
    return False
