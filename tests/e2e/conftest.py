import os
import signal
import time

import pytest

from desktop import Desktop, run_processes


def build_dir():
    return os.environ.get("LANPO_E2E_BUILD_DIR", "build")


def web_port():
    host = os.environ.get("LANPO_E2E_WEB_HOST", "127.0.0.1:18080")
    return int(host.rsplit(":", 1)[1]) if ":" in host else 80


@pytest.fixture
def desktop():
    d = Desktop(build_dir(), web_port())
    yield d
    d.close()


@pytest.fixture
def started(desktop):
    """A desktop whose client has gone through its whole start-up."""
    desktop.start_client()
    desktop.wait_started()
    return desktop


LEFTOVER_GRACE_S = 3.0


def pytest_sessionfinish(session):
    """Every test ends what it started: whatever of this run still runs after a short grace
    is killed, named, and fails the run."""
    deadline = time.monotonic() + LEFTOVER_GRACE_S
    left = run_processes()
    while left and time.monotonic() < deadline:
        time.sleep(0.1)
        left = run_processes()
    if not left:
        return
    for pid, _ in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    lines = [f"{pid}: {command}" for pid, command in left]
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if reporter is not None:
        reporter.ensure_newline()
        reporter.write_sep("!", f"{len(left)} processes of this run were left running", red=True)
        for line in lines:
            reporter.write_line(line)
    else:
        print("processes of this run were left running:", *lines, sep="\n")
    session.exitstatus = pytest.ExitCode.TESTS_FAILED
