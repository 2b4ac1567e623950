"""The online update on the real client under Xvfb, openbox and trayer, against the stand-in
service: the tray menu's "更新升级", the prompt, UpdaterWindow and its download with the
statistics on the screen, the verified Debian package of the machine's architecture handed to
the desktop's opener, the note on the tray where the desktop has no application for it, and
the ways an update stops without starting anything."""

import subprocess
import time
import urllib.parse
import urllib.request

import pytest

from conftest import build_dir, web_port
from desktop import Desktop, wait_until

MAIN = "澜珀音乐盒2012"
PROMPT = "澜珀音乐盒版本"
UPDATER = "澜珀音乐盒在线更新升级"
# The client is built on this machine, for its Debian architecture.
ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                      check=True).stdout.strip()
INSTALLER = f"澜珀音乐盒_升级包_{ARCH}.deb"
MIB = 1024 * 1024

# Control rectangles of the windows (left, top, width, height).
CHECK_BUTTON = (126, 215, 100, 55)  # the prompt's 确定图形按钮, "检测更新" on its face
BAR = (13, 100, 350, 16)
PROGRESS_LABEL = (17, 128, 96, 20)
SIZE_LABEL = (197, 128, 144, 20)
SPEED_LABEL = (234, 152, 112, 20)
TIME_LABEL = (15, 152, 96, 20)
START_BUTTON = (126, 190, 108, 38)


def centre(rect):
    left, top, width, height = rect
    return left + width // 2, top + height // 2


def is_orange(p):  # #FF8000 and its anti-aliased edges on the dark texture
    return p[0] > 150 and 40 < p[1] < p[0] * 0.7 and p[2] < 60


def is_violet(p):  # #9000FF
    return p[2] > 130 and p[1] < 60 and 50 < p[0] < p[2]


def count(image, origin, rect, test):
    ox, oy = origin
    left, top, width, height = rect
    return sum(test(image.getpixel((ox + x, oy + y)))
               for y in range(top, top + height) for x in range(left, left + width))


def _box(origin, rect):
    left, top, width, height = rect
    return (origin[0] + left, origin[1] + top, origin[0] + left + width, origin[1] + top + height)


def bar_fill(image, origin):
    """The filled share of 进度条1, read along its middle row."""
    ox, oy = origin
    left, top, width, height = BAR
    middle = oy + top + height // 2
    row = [image.getpixel((ox + x, middle)) for x in range(left + 2, left + width - 2)]
    filled = sum(1 for p in row if p[2] > p[0] + 60)
    return filled / len(row)


class Updater:
    """The road to UpdaterWindow and what it shows."""

    def __init__(self, desktop):
        self.desktop = desktop

    def client_windows(self):
        out = self.desktop._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox")
        return set(out.split())

    def tray_icon_windows(self):
        """The client's tray icons as (window id, geometry), oldest first."""
        icons = []
        for window in self.client_windows():
            geometry = self.desktop.geometry(window)
            if geometry[2] <= 64 and geometry[3] <= 64:
                icons.append((int(window), geometry))
        return sorted(icons)

    def popup_menu_of(self, icon_geometry):
        """Right-clicks a tray icon and waits for its menu, which takes the keyboard."""
        before = self.client_windows()
        x, y, w, h = icon_geometry
        self.desktop.click(x + w // 2, y + h // 2, button=3)

        def menu():
            for window in self.client_windows() - before:
                if self.desktop.geometry(window)[3] >= 40:
                    return window
            return None
        wait_until(menu, 10, what="tray menu")
        time.sleep(0.3)

    def choose_from_menu(self, ups):
        """Walks up from the menu's end: the last item is one press of Up away."""
        for _ in range(ups):
            self.desktop.key("Up")
            time.sleep(0.1)
        self.desktop.key("Return")

    def open(self):
        if self.desktop.tray == "sni":
            # The host asks for the main item's menu; on X11 the skinned menu opens at the
            # pointer.
            host = self.desktop.tray_host
            item = host.wait_item()
            before = self.client_windows()
            self.desktop.move(640, 150)
            host.context_menu(item)
            wait_until(lambda: any(self.desktop.geometry(w)[3] >= 40
                                   for w in self.client_windows() - before), 10,
                       what="tray menu")
            time.sleep(0.3)
        else:
            main_icon = self.tray_icon_windows()[0][1]
            self.popup_menu_of(main_icon)
        self.choose_from_menu(3)  # 更新升级, above 关于我们 and 退出系统
        prompt = self.desktop.window(PROMPT, 10)
        px, py, pw, ph = self.desktop.geometry(prompt)
        assert (pw, ph) == (520, 320)
        time.sleep(0.3)
        cx, cy = centre(CHECK_BUTTON)
        self.desktop.click(px + cx, py + cy)
        self.window = self.desktop.window(UPDATER, 10)
        wait_until(lambda: not self.desktop.windows_named(PROMPT), 5, what="prompt to go")
        x, y, w, h = self.desktop.geometry(self.window)
        assert (w, h) == (376, 277)
        self.origin = (x, y)
        if self.desktop.tray == "sni":
            self.icon = None  # the host's, not a window of the client's
            return
        wait_until(lambda: len(self.tray_icon_windows()) == 2, 5, what="updater tray icon")
        self.icon = self.tray_icon_windows()[1][1]

    def shot(self, name):
        return self.desktop.screenshot(name)

    def click(self, rect):
        cx, cy = centre(rect)
        self.desktop.click(self.origin[0] + cx, self.origin[1] + cy)

    def shown(self):
        return self.desktop.windows_named(UPDATER) != []


def open_updater(desktop):
    """Starts the client and goes the user's way to UpdaterWindow: tray menu, prompt, OK."""
    desktop.start_client()
    desktop.wait_started()
    updater = Updater(desktop)
    updater.open()
    return updater


def downloads_folder(desktop):
    return desktop.home / "Downloads"


def served_installer(desktop):
    path = urllib.parse.quote(f"/download/{INSTALLER}")
    with urllib.request.urlopen(f"http://127.0.0.1:{desktop.web_port}{path}") as response:
        return response.read()


def control_fields(package, *names):
    result = subprocess.run(["dpkg-deb", "-f", str(package), *names], capture_output=True,
                            text=True, check=True)
    return dict(line.split(": ", 1) for line in result.stdout.splitlines())


def desktop_serving(**installer):
    """A desktop whose stand-in service serves the installer as `installer` says."""
    d = Desktop(build_dir(), web_port(), **installer)
    try:
        yield d
    finally:
        d.close()


@pytest.fixture
def throttled():
    # About 14 s for 4 MiB: long enough to see every statistic at work.
    yield from desktop_serving(installer_rate=300_000, installer_size=4 * MIB)


def test_update_downloads_verifies_and_starts_the_installer(throttled):
    desktop = throttled
    updater = open_updater(desktop)
    time.sleep(1.0)

    idle = updater.shot("updater-idle.png")
    origin = updater.origin
    # The idle display: the two orange captions on the texture, the empty violet labels and
    # the empty bar.
    assert count(idle, origin, PROGRESS_LABEL, is_orange) > 20
    assert count(idle, origin, SIZE_LABEL, is_orange) > 20
    assert count(idle, origin, SPEED_LABEL, is_violet) == 0
    assert count(idle, origin, TIME_LABEL, is_violet) == 0
    assert bar_fill(idle, origin) == 0
    assert not any(r.startswith("/download/") for r in desktop.requests())

    updater.click(START_BUTTON)

    # Mid-transfer: the bar part-way, percentage and sizes in orange, speed and remaining
    # time in violet.
    def mid_transfer():
        image = desktop.screenshot()
        fill = bar_fill(image, origin)
        seen = (0.1 < fill < 0.8
                and count(image, origin, PROGRESS_LABEL, is_orange) > 20
                and count(image, origin, SIZE_LABEL, is_orange) > 40
                and count(image, origin, SPEED_LABEL, is_violet) > 20
                and count(image, origin, TIME_LABEL, is_violet) > 20)
        return image if seen else None
    mid = wait_until(mid_transfer, 20, interval=0.3, what="statistics mid-transfer")
    mid.save(desktop.tmp / "updater-mid.png")
    # The size text is longer than its idle caption and still ends at the label's right.
    assert count(mid, origin, SIZE_LABEL, is_orange) > count(idle, origin, SIZE_LABEL, is_orange)
    # The start button is disabled (shown faded) while the download runs.
    assert mid.crop(_box(origin, START_BUTTON)) != idle.crop(_box(origin, START_BUTTON))

    # Verified and started: the opener gets the installer, the window and its icon go.
    wait_until(lambda: desktop.opened(), 60, what="the installer handed to the opener")
    wait_until(lambda: not updater.shown(), 10, what="UpdaterWindow to go")
    opened = desktop.opened()
    assert len(opened) == 1
    target = downloads_folder(desktop) / INSTALLER
    assert urllib.parse.unquote(urllib.parse.urlparse(opened[0]).path) == str(target)
    assert target.read_bytes() == served_installer(desktop)
    # A Debian package of this machine's architecture, as dpkg reads it.
    assert control_fields(target, "Package", "Architecture") == {
        "Package": "lanpo-musicbox", "Architecture": ARCH}
    assert (target.stat().st_mode & 0o022) == 0  # nobody else may change what is started
    assert sorted(p.name for p in downloads_folder(desktop).iterdir()) == [INSTALLER]
    assert f"/download/{INSTALLER}.sig" in desktop.requests()

    # The program goes on: MainWindow and its own tray icon stay.
    assert desktop.client.poll() is None
    assert desktop.windows_named(MAIN) != []
    wait_until(lambda: len(updater.tray_icon_windows()) == 1, 5, what="updater icon to go")



@pytest.fixture
def badly_signed():
    yield from desktop_serving(installer_size=3 * MIB, installer_signature="bad")


def test_bad_signature_starts_nothing_and_keeps_nothing(badly_signed):
    desktop = badly_signed
    updater = open_updater(desktop)
    time.sleep(1.0)
    origin = updater.origin
    idle = updater.shot("updater-idle.png")

    updater.click(START_BUTTON)
    wait_until(lambda: f"/download/{INSTALLER}.sig" in desktop.requests(), 20,
               what="the signature request")

    # The failure note stands where the speed was; the rest is the idle display again, with
    # the start button enabled for another try.
    def as_idle(image, rect):
        return image.crop(_box(origin, rect)) == idle.crop(_box(origin, rect))

    def failed():
        image = desktop.screenshot()
        seen = (count(image, origin, SPEED_LABEL, is_violet) > 20
                and as_idle(image, PROGRESS_LABEL) and as_idle(image, SIZE_LABEL)
                and as_idle(image, START_BUTTON))
        return image if seen else None
    shot = wait_until(failed, 20, interval=0.3, what="the failure display")
    shot.save(desktop.tmp / "updater-failed.png")
    assert bar_fill(shot, origin) == 0
    assert count(shot, origin, TIME_LABEL, is_violet) == 0
    time.sleep(1.5)  # the timers are stopped: nothing changes any more
    statistics = _box(origin, (0, 96, 376, 90))
    assert desktop.screenshot().crop(statistics) == shot.crop(statistics)

    assert updater.shown()
    assert desktop.opened() == []
    assert list(downloads_folder(desktop).iterdir()) == []
    assert f"/download/{INSTALLER}" in desktop.requests()


def test_hide_show_and_quit_mid_download(throttled):
    desktop = throttled
    updater = open_updater(desktop)
    time.sleep(0.5)
    updater.click(START_BUTTON)
    wait_until(lambda: any(downloads_folder(desktop).iterdir()), 10, what="the transfer")

    # A close request only hides the window; the tray icon stays, and a click on it brings
    # the window back.
    desktop.request_close(updater.window)
    wait_until(lambda: not updater.shown(), 5, what="UpdaterWindow hidden")
    assert len(updater.tray_icon_windows()) == 2
    x, y, w, h = updater.icon
    desktop.click(x + w // 2, y + h // 2)
    wait_until(updater.shown, 5, what="UpdaterWindow shown again")

    # 退出升级 from the updater's own tray menu ends the window and its transfer at once:
    # nothing is started and no part of the file is left.
    updater.popup_menu_of(updater.icon)
    updater.choose_from_menu(1)
    wait_until(lambda: not updater.shown(), 5, what="UpdaterWindow to go")
    wait_until(lambda: len(updater.tray_icon_windows()) == 1, 5, what="updater icon to go")
    wait_until(lambda: not any(downloads_folder(desktop).iterdir()), 5, what="part file removed")
    time.sleep(1.0)
    assert not any(downloads_folder(desktop).iterdir())
    assert desktop.opened() == []
    assert desktop.client.poll() is None
    assert desktop.windows_named(MAIN) != []


def test_without_a_downloads_folder_the_installer_goes_to_the_temporary_folder(desktop):
    downloads_folder(desktop).rmdir()
    temporary = desktop.tmp / "user-tmp"
    temporary.mkdir()
    desktop.env["TMPDIR"] = str(temporary)
    updater = open_updater(desktop)
    time.sleep(0.5)
    updater.click(START_BUTTON)

    wait_until(lambda: desktop.opened(), 30, what="the installer handed to the opener")
    target = temporary / INSTALLER
    assert urllib.parse.unquote(urllib.parse.urlparse(desktop.opened()[0]).path) == str(target)
    assert target.read_bytes() == served_installer(desktop)
    # No download folder was made on the way.
    assert not downloads_folder(desktop).exists()


@pytest.fixture
def quick():
    # About 3 s for 1 MiB: the download ends while the updater's tray menu is still open.
    yield from desktop_serving(installer_rate=350_000, installer_size=1 * MIB)


def test_download_ending_while_the_updater_menu_is_open(quick):
    desktop = quick
    updater = open_updater(desktop)
    updater.click(START_BUTTON)
    updater.popup_menu_of(updater.icon)
    # The window and its icon end under the open menu; choosing 打开升级 afterwards must
    # neither crash nor bring back a window.
    wait_until(lambda: desktop.opened() != [], 30, what="the installer handed to the opener")
    time.sleep(0.5)
    updater.choose_from_menu(2)  # 打开升级
    time.sleep(1.0)
    assert desktop.client.poll() is None, desktop.client_log()
    assert not updater.shown()
    assert len(updater.tray_icon_windows()) == 1
    started = desktop.main_window()
    desktop.request_close(started)
    assert desktop.client_exit_code(timeout=10) == 0
    assert desktop.client_log().strip() == ""


@pytest.fixture
def without_package_installer():
    # A StatusNotifier tray: its messages are the desktop's notifications, which the tests
    # can read (trayer's balloons are pictures only).
    d = Desktop(build_dir(), web_port(), installer_size=1 * MIB, tray="sni")
    try:
        d.forget_package_installer()
        d.start_notification_server()
        yield d
    finally:
        d.close()


def test_without_an_application_for_packages_the_tray_says_how_to_install(
        without_package_installer):
    desktop = without_package_installer
    updater = open_updater(desktop)
    time.sleep(0.5)
    updater.click(START_BUTTON)

    # Verified, kept where it was saved, and nothing opened: the main item says where it is
    # and the command that installs it.
    wait_until(desktop.notifications, 30, what="the note on the package")
    target = downloads_folder(desktop) / INSTALLER
    assert desktop.notifications() == [(
        "升级包已下载",
        f"已验证的升级包保存在 {target}。请在终端运行：\nsudo apt install {target}")]
    assert desktop.opened() == []
    assert target.read_bytes() == served_installer(desktop)
    assert control_fields(target, "Package", "Architecture") == {
        "Package": "lanpo-musicbox", "Architecture": ARCH}
    wait_until(lambda: not updater.shown(), 10, what="UpdaterWindow to go")
    assert desktop.client.poll() is None
    assert desktop.windows_named(MAIN) != []
