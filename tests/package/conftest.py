"""The package's test runs the client on the e2e tests' desktop: their helpers (which take
build_dir and web_port from `conftest`), and their rule that a run leaves no process
behind."""

import importlib.util
import sys
from pathlib import Path

E2E = Path(__file__).resolve().parents[1] / "e2e"
sys.path.insert(0, str(E2E))

_spec = importlib.util.spec_from_file_location("lanpo_e2e_conftest", E2E / "conftest.py")
_e2e = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_e2e)

build_dir = _e2e.build_dir
web_port = _e2e.web_port
pytest_sessionfinish = _e2e.pytest_sessionfinish
