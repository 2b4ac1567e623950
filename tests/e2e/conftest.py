import os

import pytest

from desktop import Desktop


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
