"""Start-up and main window of the real client under Xvfb, openbox and trayer."""

import time

from desktop import wait_until

SPLASH = "澜珀音乐盒正在加载中..."


def test_splash_then_main_window(desktop):
    desktop.start_client()
    splash = desktop.window(SPLASH, timeout=10)
    assert desktop.geometry(splash)[2:] == (538, 331)
    # During the splash only the splash and the tray icon are to be seen.
    assert desktop.windows_named("澜珀音乐盒2012") == []
    wait_until(lambda: len(desktop.tray_icons()) == 1, 10, what="tray icon")

    main = desktop.wait_started()
    assert desktop.windows_named(SPLASH) == []
    x, y, w, h = desktop.geometry(main)
    assert (w, h) == (536, 370)

    shot = desktop.screenshot("main.png")
    # The rounded shape cuts three pixels off the top row at each corner: the desktop
    # behind (black) shows there, while the title bar starts at x = 3.
    assert shot.getpixel((x, y)) == (0, 0, 0)
    assert shot.getpixel((x + 2, y)) == (0, 0, 0)
    assert shot.getpixel((x + w - 1, y + h - 1)) == (0, 0, 0)
    assert shot.getpixel((x + 3, y)) != (0, 0, 0)

    # The title-bar picture's sky blue, and the silver frames of both painted buttons.
    r, g, b = shot.getpixel((x + 200, y + 5))
    assert abs(r - 0x66) < 16 and abs(g - 0xB0) < 16 and abs(b - 0xD5) < 16
    assert shot.getpixel((x + 465, y + 5)) == (192, 192, 192)
    assert shot.getpixel((x + 529, y + 5)) == (192, 192, 192)
    # The separator's dark and light lines at rows 39 and 40.
    r, g, b = shot.getpixel((x + 200, y + 39))
    assert b > r and abs(b - 0x9E) < 24

    # The embedded browser asked the service for the player page and the page started
    # playing its track.
    wait_until(lambda: "/app/vorlu/index.asp" in desktop.requests(), 20, what="page request")
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 20, what="playback")

    # ... and shows it: the player page's blue gradient and its pink play button fill the
    # body below the separator.
    def page_shown():
        shot = desktop.screenshot()
        r, g, b = shot.getpixel((x + 400, y + 300))
        button = shot.getpixel((x + 28, y + 142))  # inside the round play button
        return b > r + 40 and button == (255, 128, 192)
    wait_until(page_shown, 20, 0.5, what="the page on screen")


def test_close_request_ends_the_program_cleanly(started):
    main = started.main_window()
    # The engine's processes run from Qt's own helper.
    engine = [command for _, command in started.client_processes() if "--type=" in command]
    assert engine and all("QtWebEngineProcess" in command for command in engine), engine
    started.request_close(main)
    assert started.client_exit_code(timeout=10) == 0
    # No process of the embedded browser is left behind.
    time.sleep(0.5)
    import subprocess
    leftovers = subprocess.run(["pgrep", "-f", "-s", str(started.client.pid),
                                "QtWebEngineProcess"],
                               capture_output=True, text=True).stdout.strip()
    assert leftovers == ""
    log = started.client_log()
    # Nothing at all on the terminal: no crash, no engine complaint about pages left alive.
    assert log.strip() == "", log
