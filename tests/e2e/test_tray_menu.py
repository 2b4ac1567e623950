"""The tray icon and its skinned command menu on the real client under Xvfb, openbox and
trayer: how the menu looks, what its commands do, and the double-click toggle."""

import os
import subprocess
import time

from desktop import wait_until

MAIN = "澜珀音乐盒2012"
SPLASH = "澜珀音乐盒正在加载中..."
WEB_HOST = os.environ.get("LANPO_E2E_WEB_HOST", "127.0.0.1:18080")

# The skin's colours as the menu shows them.
FRAME_PINK = (255, 128, 192)
WHITE = (255, 255, 255)
PALE_PINK = (255, 236, 245)
HIGHLIGHT_PINK = (255, 158, 204)
LIGHT_PINK = (255, 193, 218)
DARK_GREY = (58, 58, 58)
SEPARATOR_MAGENTA = (255, 168, 255)
DARK_ROSE = (147, 55, 81)

COMMANDS = ["打开音乐盒", "最小化托盘", "网页版音乐盒", "官方新浪微博", "官方腾讯微博", "官方网站",
            "澜珀论坛", "上传作品", "意见反馈", "更新升级", "关于我们", "退出系统"]
ICON_COLUMN = 28  # the menu's icon column, right of its 1-pixel frame


def near(a, b, tolerance=12):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def runs(values, gap=3):
    """Groups sorted integers into (first, last) runs, bridging gaps of up to `gap`."""
    groups = []
    for v in values:
        if groups and v - groups[-1][1] <= gap + 1:
            groups[-1][1] = v
        else:
            groups.append([v, v])
    return [tuple(g) for g in groups]


class TrayMenu:
    """The popped-up menu as seen on the screen: its place and its rows."""

    def __init__(self, desktop, geometry, scale=1):
        """`scale`: the screen's device pixels per logical pixel."""
        self.desktop = desktop
        self.x, self.y, self.w, self.h = geometry
        self.shot = desktop.screenshot()
        self.image = self.shot.crop((self.x, self.y, self.x + self.w, self.y + self.h))
        caption_left = 1 + round(ICON_COLUMN * scale) + 4
        dark_rows = [y for y in range(1, self.h - 1)
                     if any(sum(self.image.getpixel((x, y))) < 330
                            for x in range(caption_left, self.w - 4))]
        # One band of caption rows per command, top to bottom.
        self.captions = runs(dark_rows)
        self.separators = runs([y for y in range(1, self.h - 1)
                                if sum(self.image.getpixel((x, y)) == SEPARATOR_MAGENTA
                                       for x in range(self.w)) > self.w // 2])

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def centre_of(self, command):
        top, bottom = self.captions[COMMANDS.index(command)]
        return self.x + self.w // 2, self.y + (top + bottom) // 2

    def icon_pixels(self, band):
        """Pixels in the icon column beside a caption band that are not the column itself."""
        top, bottom = band
        middle = (top + bottom) // 2
        count = 0
        for y in range(middle - 8, middle + 8):
            for x in range(1, 1 + ICON_COLUMN):
                p = self.pixel(x, y)
                if max(p) - min(p) > 40 and not near(p, PALE_PINK, 30):
                    count += 1
                elif sum(p) < 300:
                    count += 1
        return count

    def highlighted_row(self):
        """The place of the entry whose row carries the pink highlight of the keyboard or the
        pointer, or None."""
        for row, (top, bottom) in enumerate(self.captions):
            if near(self.pixel(self.w - 6, (top + bottom) // 2), HIGHLIGHT_PINK, 40):
                return row
        return None

    def choose(self, command):
        self.desktop.click(*self.centre_of(command))


def tray_point(desktop):
    x, y, w, h = wait_until(lambda: (desktop.tray_icons() or [None])[0], 10, what="tray icon")
    return x + w // 2, y + h // 2


def menu_geometry(desktop):
    out = desktop._xdotool("search", "--onlyvisible", "--class", "lanpo-musicbox")
    for window in out.split():
        x, y, w, h = desktop.geometry(window)
        if 100 <= w <= 400 and h >= 60 and (w, h) != (536, 370):
            return (x, y, w, h)
    return None


def open_menu(desktop, scale=1):
    desktop.click(*tray_point(desktop), button=3)
    geometry = wait_until(lambda: menu_geometry(desktop), 10, what="tray menu")
    time.sleep(0.3)  # let it paint
    return TrayMenu(desktop, geometry, scale)


def double_click_tray(desktop):
    desktop.click(*tray_point(desktop), repeat=2)
    time.sleep(0.8)  # beyond the double-click time, so that the next click starts afresh


def main_shown(desktop):
    return desktop.windows_named(MAIN) != []


def test_skinned_menu_and_a_link(started):
    main = started.main_window()
    main_geometry = started.geometry(main)
    page_requests = started.requests().count("/app/vorlu/index.asp")

    menu = open_menu(started)
    menu.image.save(started.tmp / "menu.png")
    # Thirteen entries: the separator on top, then twelve commands, each with its icon.
    assert len(menu.separators) == 1
    assert len(menu.captions) == 12, menu.captions
    assert menu.separators[0][1] < menu.captions[0][0]
    for command, band in zip(COMMANDS, menu.captions):
        assert menu.icon_pixels(band) > 40, f"no icon beside {command}"
    # The separator has no icon.
    sep = menu.separators[0][0]
    assert all(near(menu.pixel(x, y), PALE_PINK, 40) or near(menu.pixel(x, y), WHITE, 40)
               for x in range(2, ICON_COLUMN) for y in range(max(1, sep - 2), sep + 3))

    # The skin's colours: pink frame, white behind the captions, the icon column fading
    # into pale pink, dark grey captions.
    assert menu.pixel(0, 0) == FRAME_PINK
    assert menu.pixel(menu.w - 1, menu.h - 1) == FRAME_PINK
    top, bottom = menu.captions[0]
    assert menu.pixel(menu.w - 3, top) == WHITE
    assert near(menu.pixel(ICON_COLUMN, top - 4), PALE_PINK, 6)
    dark = [menu.pixel(x, y) for y in range(top, bottom + 1) for x in range(ICON_COLUMN, menu.w)]
    assert any(near(p, DARK_GREY, 16) for p in dark)

    # The item under the pointer: a light pink to pink highlight with a dark rose caption.
    x, y = menu.centre_of("官方网站")
    started.move(x, y)
    time.sleep(0.4)
    lit = TrayMenu(started, (menu.x, menu.y, menu.w, menu.h))
    top, bottom = menu.captions[COMMANDS.index("官方网站")]
    highlight = [lit.pixel(menu.w - 8, yy) for yy in range(top - 6, bottom + 7)]
    assert any(near(p, LIGHT_PINK, 20) for p in highlight)
    assert any(near(p, FRAME_PINK, 20) for p in highlight)
    caption = [lit.pixel(xx, yy) for yy in range(top, bottom + 1) for xx in range(ICON_COLUMN + 4, menu.w - 8)]
    assert any(near(p, DARK_ROSE, 20) for p in caption)

    # Choosing "官方网站" hands exactly the site's address to the desktop's opener, and
    # nothing else changes: the menu goes, the window and its page stay as they were. The
    # opener inherits nothing the client set for its browser engine.
    lit.choose("官方网站")
    wait_until(lambda: started.opened(), 10, what="the opener")
    time.sleep(0.5)
    assert started.opened() == [f"http://{WEB_HOST}"]
    assert started.opener_environment() == []
    assert menu_geometry(started) is None
    assert started.windows_named(MAIN) == [main]
    assert started.geometry(main) == main_geometry
    assert started.requests().count("/app/vorlu/index.asp") == page_requests
    assert "/" not in started.requests()


def test_double_click_toggle_and_the_menu_while_hidden(started):
    # Right after start the window is visible and the state is 0: the first toggle leaves
    # it visible, the second hides it, the third shows it again.
    double_click_tray(started)
    assert main_shown(started)
    double_click_tray(started)
    wait_until(lambda: not main_shown(started), 5, what="window hidden")
    double_click_tray(started)
    wait_until(lambda: main_shown(started), 5, what="window shown")
    double_click_tray(started)
    wait_until(lambda: not main_shown(started), 5, what="window hidden")

    # Hidden: the menu works as ever, and a link leaves the window hidden.
    menu = open_menu(started)
    assert len(menu.captions) == 12
    menu.choose("澜珀论坛")
    wait_until(lambda: started.opened(), 10, what="the opener")
    assert started.opened() == [f"http://{WEB_HOST}/forum.php"]
    time.sleep(0.5)
    assert not main_shown(started)

    # 打开音乐盒 shows it without touching the state (0): the next toggle leaves it
    # visible, the one after hides it.
    open_menu(started).choose("打开音乐盒")
    wait_until(lambda: main_shown(started), 5, what="window opened")
    double_click_tray(started)
    assert main_shown(started)
    double_click_tray(started)
    wait_until(lambda: not main_shown(started), 5, what="window hidden")


def _net_wm_state(desktop, window):
    result = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=desktop.env,
                            capture_output=True, text=True)
    return result.stdout


def test_minimise_and_open_again(started):
    main = started.main_window()
    open_menu(started).choose("最小化托盘")
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" in _net_wm_state(started, main), 5,
               what="window minimised")
    assert not main_shown(started)
    # The tray icon stays, and 打开音乐盒 brings the window back to its normal state.
    open_menu(started).choose("打开音乐盒")
    wait_until(lambda: main_shown(started), 5, what="window restored")
    assert "_NET_WM_STATE_HIDDEN" not in _net_wm_state(started, main)
    assert started.geometry(main)[2:] == (536, 370)


def test_menu_during_the_splash(desktop):
    desktop.start_client()
    desktop.window(SPLASH, timeout=10)
    menu = open_menu(desktop)
    assert len(menu.captions) == 12
    menu.choose("网页版音乐盒")
    wait_until(lambda: desktop.opened(), 10, what="the opener")
    assert desktop.opened() == [f"http://{WEB_HOST}/app"]
    # The start-up goes on to the shown main window.
    desktop.wait_started()
    assert main_shown(desktop)
