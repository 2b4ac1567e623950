"""The desktop's media controls (MPRIS2) on the real client: the player on the desktop's
session bus, driven with playerctl and direct D-Bus calls, against the stand-in player page,
which reports its playback to the stand-in service (/app/vorlu/state/<what>/<track>/<ms>)."""

import re
import subprocess
import threading
import time

import dbus
import pytest

from desktop import wait_until

BUS_NAME = "org.mpris.MediaPlayer2.lanpo_musicbox"
PATH = "/org/mpris/MediaPlayer2"
ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPERTIES = "org.freedesktop.DBus.Properties"
MAIN = "澜珀音乐盒2012"
TRACKS = ["晨光小调", "海风", "星河夜曲", "远方的歌"]
STATE = re.compile(r"^/app/vorlu/state/(playing|paused|seeked)/(\d+)/(\d+)$")


class Bus:
    """The desktop's session bus, as a media applet sees it."""

    def __init__(self, desktop, name=BUS_NAME):
        self.desktop = desktop
        self.connection = dbus.bus.BusConnection(desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        wait_until(lambda: self.connection.name_has_owner(name), 30, what=f"{name} on the bus")
        self.player = self.connection.get_object(name, PATH)

    def get(self, name, interface=PLAYER):
        return self.player.Get(interface, name, dbus_interface=PROPERTIES)

    def call(self, method, *args, interface=PLAYER):
        return self.player.get_dbus_method(method, interface)(*args)

    def title(self):
        return str(self.get("Metadata").get("xesam:title", ""))

    def position_s(self):
        return int(self.get("Position")) / 1e6

    def close(self):
        self.connection.close()


class Monitor:
    """dbus-monitor on the player's signals; each message as one block of text."""

    def __init__(self, desktop):
        self.process = subprocess.Popen(
            ["dbus-monitor", "--address", desktop.env["DBUS_SESSION_BUS_ADDRESS"],
             f"type='signal',path='{PATH}'"],
            env=desktop.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            start_new_session=True)
        self.blocks = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                if not line.startswith((" ", "\t")) or not self.blocks:
                    self.blocks.append(line)
                else:
                    self.blocks[-1] += line

    def signals(self, member):
        with self.lock:
            return [b for b in self.blocks if f"member={member}" in b.split("\n", 1)[0]]

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=5)
        self.reader.join(timeout=5)


@pytest.fixture
def bus(started):
    b = Bus(started)
    yield b
    b.close()


@pytest.fixture
def monitor(started):
    m = Monitor(started)
    yield m
    m.close()


def playerctl(desktop, *args):
    result = subprocess.run(["playerctl", "-p", "lanpo_musicbox", *args], env=desktop.env,
                            capture_output=True, text=True, timeout=20)
    return result.stdout.strip()


def page_reports(desktop):
    """The player page's reports of its playback: (what, track, seconds), oldest first."""
    reports = []
    for path in desktop.requests():
        match = STATE.match(path)
        if match:
            reports.append((match[1], int(match[2]), int(match[3]) / 1000))
    return reports


def next_report(desktop, what, track=None, after=0, timeout=15):
    """The first report of `what` (of `track`) after the first `after` reports."""
    def found():
        for report in page_reports(desktop)[after:]:
            if report[0] == what and track in (None, report[1]):
                return report
        return None
    return wait_until(found, timeout, what=f"the page to report {what} {track}")


def seeked_to(monitor):
    """The positions (s) of the Seeked signals so far."""
    return [int(m[1]) / 1e6 for b in monitor.signals("Seeked")
            for m in [re.search(r"int64 (-?\d+)", b)] if m]


def playing(desktop, bus):
    wait_until(lambda: bus.get("PlaybackStatus") == "Playing", 20, what="the page playing")
    return next_report(desktop, "playing")


def test_the_player_on_the_bus(started, bus):
    assert "lanpo_musicbox" in subprocess.run(
        ["playerctl", "--list-all"], env=started.env, capture_output=True, text=True,
        timeout=20).stdout.split()
    root = {name: bus.get(name, ROOT) for name in [
        "Identity", "DesktopEntry", "CanRaise", "CanQuit", "HasTrackList", "CanSetFullscreen",
        "SupportedUriSchemes", "SupportedMimeTypes"]}
    assert root == {"Identity": "澜珀音乐盒2012", "DesktopEntry": "lanpo-musicbox",
                    "CanRaise": True, "CanQuit": True, "HasTrackList": False,
                    "CanSetFullscreen": False, "SupportedUriSchemes": [],
                    "SupportedMimeTypes": []}

    playing(started, bus)
    player = bus.player.GetAll(PLAYER, dbus_interface=PROPERTIES)
    assert {name: player[name] for name in [
        "Rate", "MinimumRate", "MaximumRate", "CanControl", "CanPlay", "CanPause", "CanSeek",
        "CanGoNext", "CanGoPrevious"]} == {
        "Rate": 1.0, "MinimumRate": 1.0, "MaximumRate": 1.0, "CanControl": True,
        "CanPlay": True, "CanPause": True, "CanSeek": True, "CanGoNext": True,
        "CanGoPrevious": True}
    # The page's Media Session metadata, in MPRIS types.
    metadata = player["Metadata"]
    assert isinstance(metadata["mpris:trackid"], dbus.ObjectPath)
    assert metadata["mpris:trackid"].startswith("/org/lanpo/musicbox/track/")
    assert metadata["xesam:title"] == "晨光小调"
    assert list(metadata["xesam:artist"]) == ["澜珀乐队"]
    assert metadata["xesam:album"] == "澜珀试听精选"
    assert metadata["mpris:artUrl"].endswith("/app/vorlu/cover.svg?track=0")
    assert isinstance(metadata["mpris:length"], dbus.Int64)
    assert abs(metadata["mpris:length"] - 24_000_000) < 50_000

    # Addresses are not opened.
    with pytest.raises(dbus.DBusException) as refused:
        bus.call("OpenUri", "http://127.0.0.1/other.wav")
    assert refused.value.get_dbus_name() == "org.freedesktop.DBus.Error.NotSupported"
    assert bus.get("PlaybackStatus") == "Playing"
    assert started.client.poll() is None
    # With a bus, the client has nothing to say.
    assert started.client_log() == ""


def test_quit_ends_the_client_as_its_confirmed_exit_does(started, bus):
    playing(started, bus)
    bus.call("Quit", interface=ROOT)
    # No question: nobody may be at the screen to answer it.
    assert started.client_exit_code(10) == 0
    assert started.windows_named("退出澜珀音乐盒？") == []
    wait_until(lambda: started.client_processes() == [], 10, what="the client's processes")
    assert not bus.connection.name_has_owner(BUS_NAME)
    assert started.client_log() == ""


def test_play_pause_and_the_tracks(started, bus, monitor):
    playing(started, bus)
    seen = len(page_reports(started))
    playerctl(started, "play-pause")
    next_report(started, "paused", 0, after=seen)
    wait_until(lambda: bus.get("PlaybackStatus") == "Paused", 10, what="Paused on the bus")
    assert playerctl(started, "status") == "Paused"

    seen = len(page_reports(started))
    playerctl(started, "play-pause")
    next_report(started, "playing", 0, after=seen)
    wait_until(lambda: bus.get("PlaybackStatus") == "Playing", 10, what="Playing on the bus")

    # Next: the page's own handler changes the track; the title follows, and the desktop
    # hears of it.
    playerctl(started, "next")
    next_report(started, "playing", 1, after=seen)
    wait_until(lambda: bus.title() == TRACKS[1], 10, what="the next track's title")
    wait_until(lambda: any('string "海风"' in b and "xesam:title" in b
                           for b in monitor.signals("PropertiesChanged")), 10,
               what="PropertiesChanged with the new title")
    assert playerctl(started, "metadata", "xesam:title") == TRACKS[1]

    seen = len(page_reports(started))
    playerctl(started, "previous")
    next_report(started, "playing", 0, after=seen)
    wait_until(lambda: bus.title() == TRACKS[0], 10, what="the previous track's title")


def test_position_and_seek_agree_with_the_page(started, bus, monitor):
    playing(started, bus)
    seen = len(page_reports(started))
    bus.call("Pause")
    _, _, paused_at = next_report(started, "paused", after=seen)
    wait_until(lambda: bus.get("PlaybackStatus") == "Paused", 10, what="Paused on the bus")
    assert abs(bus.position_s() - paused_at) < 1.0

    track = bus.get("Metadata")["mpris:trackid"]
    seen = len(page_reports(started))
    bus.call("SetPosition", track, dbus.Int64(12_000_000))
    _, _, sought = next_report(started, "seeked", after=seen)
    assert abs(sought - 12.0) < 1.0
    wait_until(lambda: abs(bus.position_s() - sought) < 1.0, 10, what="Position at the seek")
    wait_until(lambda: any(abs(value - sought) < 1.0 for value in seeked_to(monitor)), 10,
               what="Seeked to where the page went")

    seen = len(page_reports(started))
    bus.call("Seek", dbus.Int64(-5_000_000))
    _, _, sought = next_report(started, "seeked", after=seen)
    assert abs(sought - 7.0) < 1.0
    wait_until(lambda: abs(bus.position_s() - sought) < 1.0, 10, what="Position after Seek")

    # SetPosition for another track does nothing.
    bus.call("SetPosition", dbus.ObjectPath("/org/lanpo/musicbox/track/t0"),
             dbus.Int64(2_000_000))
    # Playing again, the position moves on from there.
    seen = len(page_reports(started))
    bus.call("Play")
    _, _, resumed = next_report(started, "playing", after=seen)
    assert abs(resumed - sought) < 1.0
    wait_until(lambda: bus.position_s() > sought + 1.0, 10, what="the position to move on")
    assert not [r for r in page_reports(started)[seen:] if r[0] == "seeked"]


def test_raise_shows_the_hidden_main_window(started, bus):
    # Right after start the tray's toggle is 0: its first double click leaves the window
    # shown, the second hides it (as in test_tray_menu).
    x, y, w, h = wait_until(lambda: (started.tray_icons() or [None])[0], 10, what="tray icon")
    for _ in range(2):
        started.click(x + w // 2, y + h // 2, repeat=2)
        time.sleep(0.8)  # beyond the double-click time, so that the next click starts afresh
    wait_until(lambda: started.windows_named(MAIN) == [], 10, what="the main window to hide")
    bus.call("Raise", interface=ROOT)
    wait_until(lambda: started.windows_named(MAIN) != [], 10, what="the main window shown")


def test_the_controls_survive_navigation(started, bus, monitor):
    """A track's link loads a new document: the bridge is there again."""
    playing(started, bus)
    x, y, _, _ = started.geometry(started.main_window())
    started.click(x + 400, y + 300)  # the page's background: focus, nothing else
    for _ in range(4):  # the play button, then the tracks' links
        started.key("Tab")
    seen = len(page_reports(started))
    started.key("Return")
    next_report(started, "playing", 2, after=seen)
    wait_until(lambda: bus.title() == TRACKS[2], 15, what="the new document's track")
    wait_until(lambda: any('string "星河夜曲"' in b for b in monitor.signals("PropertiesChanged")),
               10, what="PropertiesChanged after navigating")

    seen = len(page_reports(started))
    playerctl(started, "play-pause")
    next_report(started, "paused", 2, after=seen)
    wait_until(lambda: bus.get("PlaybackStatus") == "Paused", 10, what="Paused on the bus")


def serve_plain_player(desktop):
    """The stand-in service again, serving the page without Media Session."""
    desktop.stop_service()
    desktop.start_service(player="plain")


def test_a_page_without_media_session_through_its_audio_element(desktop):
    serve_plain_player(desktop)
    desktop.start_client()
    desktop.wait_started()
    bus = Bus(desktop)
    try:
        wait_until(lambda: bus.get("PlaybackStatus") == "Playing", 20, what="the page playing")
        # The document's title stands for the track; no handlers, so no next or previous.
        assert bus.title() == "澜珀试听 · 简易播放"
        assert [bool(bus.get(n)) for n in ["CanPlay", "CanPause", "CanSeek", "CanGoNext",
                                           "CanGoPrevious"]] == [True, True, True, False, False]

        seen = len(page_reports(desktop))
        playerctl(desktop, "pause")
        next_report(desktop, "paused", after=seen)
        wait_until(lambda: bus.get("PlaybackStatus") == "Paused", 10, what="Paused on the bus")

        seen = len(page_reports(desktop))
        playerctl(desktop, "play")
        next_report(desktop, "playing", after=seen)
        wait_until(lambda: bus.get("PlaybackStatus") == "Playing", 10, what="Playing again")
    finally:
        bus.close()


def test_a_second_player_takes_an_instance_name(desktop):
    holder = dbus.bus.BusConnection(desktop.env["DBUS_SESSION_BUS_ADDRESS"])
    try:
        holder.request_name(BUS_NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        desktop.start_client()
        desktop.wait_started()
        bus = Bus(desktop, f"{BUS_NAME}.instance{desktop.client.pid}")
        try:
            assert bus.get("Identity", ROOT) == "澜珀音乐盒2012"
        finally:
            bus.close()
        assert desktop.client_log() == ""
    finally:
        holder.close()


REFUSING_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <deny own_prefix="org.mpris.MediaPlayer2"/>
  </policy>
</busconfig>
"""


def unreachable_bus(desktop):
    return f"unix:path={desktop.tmp}/no-bus-here"


def refusing_bus(desktop):
    config = desktop.tmp / "refusing-bus.conf"
    config.write_text(REFUSING_BUS.format(socket=desktop.tmp / "refusing-bus"))
    return desktop._spawn_announcing(lambda fd: [
        "dbus-daemon", "--config-file", str(config), "--nofork", f"--print-address={fd}"])


@pytest.mark.parametrize("bus_of, reason", [
    (unreachable_bus, "cannot reach the session bus"),
    (refusing_bus, f"cannot own {BUS_NAME}"),
], ids=["unreachable", "refusing"])
def test_without_the_controls_the_client_runs_and_says_why_once(desktop, bus_of, reason):
    desktop.env["DBUS_SESSION_BUS_ADDRESS"] = bus_of(desktop)
    desktop.start_client()
    desktop.wait_started()
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 20, what="playback")
    lines = desktop.client_log().splitlines()
    assert len(lines) == 1, lines
    assert lines[0].startswith("lanpo-musicbox: ") and reason in lines[0], lines[0]
    # The program still ends as always.
    desktop.request_close(desktop.main_window())
    assert desktop.client_exit_code(timeout=10) == 0
    assert len(desktop.client_log().splitlines()) == 1


STORM_WINDOW_S = 4.0


def signal_times(monitor, member):
    """When the bus carried each `member` signal of the player (s, the bus's clock)."""
    return [float(m[1]) for b in monitor.signals(member)
            for m in [re.search(r"time=([\d.]+)", b)] if m]


def busiest_second(times):
    """The most signals within any one second."""
    return max((sum(1 for u in times if t <= u < t + 1.0) for t in times), default=0)


def test_a_storm_page_reaches_the_desktop_at_a_few_signals_a_second(desktop):
    """The storm page (MediaStormPage.h) changes its metadata every 20 ms, with texts and art
    far too long, names its handler with an object that answers one name to the engine and
    another after, and its iframe of another site plays with handlers of its own."""
    desktop.stop_service()
    desktop.start_service(player="storm")
    monitor = Monitor(desktop)
    bus = None
    try:
        desktop.start_client()
        desktop.wait_started()
        bus = Bus(desktop)
        wait_until(lambda: bus.title().startswith("风暴"), 30, what="the storm's title on the bus")
        wait_until(lambda: "/app/vorlu/storm/frame-playing" in desktop.requests(), 20,
                   what="the iframe playing")
        start = time.monotonic()
        first = len(monitor.signals("PropertiesChanged"))
        title = bus.title()
        time.sleep(STORM_WINDOW_S)  # the storm runs; the bus is watched meanwhile
        window = time.monotonic() - start
        changes = signal_times(monitor, "PropertiesChanged")[first:]
        seeks = signal_times(monitor, "Seeked")
        print(f"\nstorm: {len(changes) / window:.1f} PropertiesChanged/s "
              f"(busiest second {busiest_second(changes)}), {len(seeks)} Seeked in all")
        # The storm goes on reaching the bus, at a pace an applet can follow.
        assert bus.title() != title
        assert 2 <= len(changes) <= 3 * window
        assert busiest_second(changes) <= 3

        # What reaches the bus is cut short; art at an address too long to keep is passed
        # over for the smaller art the page offers too.
        metadata = bus.get("Metadata")
        for key in ["xesam:title", "xesam:album"]:
            assert 100 < len(metadata[key]) <= 512, key
        assert 100 < len(metadata["xesam:artist"][0]) <= 512
        assert metadata["mpris:artUrl"].endswith("/app/vorlu/cover.svg?storm")

        # The page's handler is the one the engine took, for "pause": nothing for next.
        assert "/app/vorlu/storm/action-asked/1" in desktop.requests()
        assert not bus.get("CanGoNext")
        bus.call("Pause")
        wait_until(lambda: "/app/vorlu/storm/handler-ran" in desktop.requests(), 10,
                   what="the page's pause handler")

        # The iframe's session, of another site, never reached the bus.
        assert not bus.get("CanGoPrevious")
        assert not [b for b in monitor.blocks if "别处" in b]
        assert not [r for r in desktop.requests() if "/frame-handler/" in r]

        # Past a day into its stream, the page goes on being heard, at a day.
        wait_until(lambda: abs(bus.position_s() - 24 * 3600) < 1.0, 20,
                   what="the position held at a day")
        title = bus.title()
        wait_until(lambda: bus.title() != title, 5, what="the titles after the night")
        assert "/app/vorlu/storm/position-refused" not in desktop.requests()
    finally:
        if bus is not None:
            bus.close()
        monitor.close()
