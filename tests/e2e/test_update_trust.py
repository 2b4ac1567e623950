"""What the real client does with an update that verifies but is not its update, and with a
body that never ends: the stand-in service serves signed packages of each wrong kind (last
year's, the running version again, another architecture's, another program's, one whose
control file cannot be read) and an endless body. Nothing is opened, nothing is left in the
download folder, and the updater says why where the download's failures are told: the speed
label and its tray tooltip, read here from a StatusNotifier host of the tests' own."""

import time

import pytest

from conftest import build_dir, web_port
from desktop import Desktop, wait_until
from test_updater import INSTALLER, START_BUTTON, downloads_folder, open_updater

CASES = [
    ("same-version", "已是最新版本!"),
    ("older", "已是最新版本!"),
    ("other-architecture", "升级包不适用本机!"),
    ("other-program", "不是本程序的升级包!"),
    ("unreadable", "升级包无法读取!"),
    ("endless", "下载失败!"),
]


@pytest.fixture
def desktop():
    d = Desktop(build_dir(), web_port(), installer_size=1024 * 1024, tray="sni")
    try:
        yield d
    finally:
        d.close()


@pytest.mark.parametrize("kind,note", CASES, ids=[kind for kind, _ in CASES])
def test_an_update_that_is_not_ours_is_refused_and_removed(desktop, kind, note):
    desktop.serve_upgrade(kind)
    host = desktop.tray_host
    updater = open_updater(desktop)
    main_item = host.wait_item()
    item = host.wait_item(other_than=[main_item])
    time.sleep(0.5)
    started = time.monotonic()
    updater.click(START_BUTTON)

    wait_until(lambda: host.tooltip(item) == note, 60, interval=0.2,
               what=f"the updater to say {note}")
    print(f"{kind}: the updater says {note} after {time.monotonic() - started:.1f} s")
    desktop.screenshot(f"refused-{kind}.png")
    assert desktop.opened() == []
    assert list(downloads_folder(desktop).iterdir()) == []
    assert f"/download/{INSTALLER}" in desktop.requests()
    if kind != "endless":  # the signature was checked before what the package says
        assert f"/download/{INSTALLER}.sig" in desktop.requests()
    # The window stays, ready for another try, and the program goes on.
    assert updater.shown()
    assert desktop.client.poll() is None
