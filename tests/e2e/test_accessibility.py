"""The real client as a screen reader finds it over the desktop's accessibility bus (AT-SPI,
read with pyatspi): every window's role, name and description, every control a user sees or
presses with its role and name, buttons pressed through their actions (never the mouse),
the page's own tree, the tray menu, and the pace of the updater's live changes."""

import time

import pytest

from accessibility import AccessibilityBus
from conftest import build_dir, web_port
from desktop import Desktop, wait_until
from test_tray_menu import COMMANDS, open_menu

MAIN = "澜珀音乐盒2012"
EXIT_CONFIRM = "退出澜珀音乐盒？"
ABOUT = "关于我们"
PROMPT = "澜珀音乐盒版本"
UPDATER = "澜珀音乐盒在线更新升级"
MIB = 1024 * 1024

# What each window is to a screen reader: role, description, and its controls (role, name)
# from top to bottom.
WINDOWS = {
    MAIN: ("frame", "", [("panel", MAIN), ("filler", "")]),
    EXIT_CONFIRM: ("dialog", "温馨提示：您真的打算退出澜珀音乐客户端？",
                   [("push button", "确定"), ("push button", "取消")]),
    ABOUT: ("dialog", "澜珀音乐客户端 官网：www.lanpo.example 邮件：service@lanpo.example",
            [("push button", "关闭")]),
    PROMPT: ("dialog", "LANPO.EXAMPLE 澜珀网 高音质在线试听音乐盒 当前版本:LP V2.0 Mini",
             [("push button", "检测更新"), ("push button", "取消检测")]),
    UPDATER: ("frame", "", [
        ("filler", ""), ("progress bar", "下载进度"), ("label", "等待下载"), ("label", "下载进度"),
        ("label", ""), ("label", ""), ("push button", "立即在线升级"), ("push button", "取消升级"),
        ("combo box", "超速更新")]),
}


@pytest.fixture
def accessible():
    """A desktop with a throttled installer whose client runs on the accessibility bus, once
    started: (desktop, bus)."""
    # About 10 s for 3 MiB: long enough to count the updater's changes.
    d = Desktop(build_dir(), web_port(), installer_rate=300_000, installer_size=3 * MIB)
    try:
        bus = AccessibilityBus(d)
        d.start_client()
        d.wait_started()
        yield d, bus
    finally:
        d.close()


def window(tree, title):
    found = [w for w in tree.children if w.name == title]
    return found[0] if found else None


def shown_window(bus, title):
    return bus.wait_for(lambda tree: window(tree, title), what=f"{title} in the tree")


def gone(bus, title):
    bus.wait_for(lambda tree: window(tree, title) is None, what=f"{title} gone from the tree")


def check_window(node, title):
    role, description, controls = WINDOWS[title]
    assert (node.role, node.name, node.description) == (role, title, description)
    assert [(c.role, c.name) for c in node.children] == controls


def test_windows_and_their_buttons_pressed_through_actions(accessible):
    desktop, bus = accessible
    tree = bus.wait_for(lambda t: t if t.find_all("heading") else None, 30, "the page's tree")
    # The program's windows only: no helper window of the browser engine.
    assert [w.name for w in tree.children] == [MAIN]
    assert not tree.find_all(name="Offscreen")
    main = window(tree, MAIN)
    check_window(main, MAIN)

    # The painted title-bar buttons, where the title bar shows them.
    x, y, _, _ = desktop.geometry(desktop.main_window())
    title_bar = main.children[0]
    assert [(b.role, b.name, b.extents) for b in title_bar.children] == [
        ("push button", "最小化", (x + 465, y, 27, 20)),
        ("push button", "关闭", (x + 490, y, 40, 20))]

    # The player page: its title, its heading, its button and its links.
    document = tree.find("document web")
    assert document.name == "澜珀在线试听"
    assert tree.find("heading").name == "澜珀试听 · 晨光小调"
    assert tree.find("push button", "❚❚").description == "播放/暂停"
    assert {"晨光小调", "海风"} <= {link.name for link in document.find_all("link")}

    # The title bar's close asks before leaving; its cancel leaves everything running.
    bus.press(title_bar.find("push button", "关闭"))
    check_window(shown_window(bus, EXIT_CONFIRM), EXIT_CONFIRM)
    assert "modal" in window(bus.application(), EXIT_CONFIRM).states
    bus.press(window(bus.application(), EXIT_CONFIRM).find("push button", "取消"))
    gone(bus, EXIT_CONFIRM)
    assert desktop.client.poll() is None


def test_tray_menu_about_and_prompt(accessible):
    desktop, bus = accessible
    menu = open_menu(desktop)
    popup = bus.wait_for(lambda t: t.find_all("popup menu"), what="the tray menu")[0]
    assert len(popup.children) == 13
    assert [item.name for item in popup.children] == [""] + COMMANDS
    assert popup.children[0].role == "separator"
    assert {item.role for item in popup.children[1:]} == {"menu item"}
    menu.choose("关于我们")

    about = shown_window(bus, ABOUT)
    check_window(about, ABOUT)
    bus.wait_for(lambda t: not t.find_all("popup menu"), what="the menu to close")
    bus.press(about.find("push button", "关闭"))
    gone(bus, ABOUT)

    open_menu(desktop).choose("更新升级")
    prompt = shown_window(bus, PROMPT)
    check_window(prompt, PROMPT)
    bus.press(prompt.find("push button", "取消检测"))
    gone(bus, PROMPT)
    assert desktop.client.poll() is None


def test_updater_download_told_at_a_pace(accessible, record_property):
    desktop, bus = accessible
    open_menu(desktop).choose("更新升级")
    bus.press(shown_window(bus, PROMPT).find("push button", "检测更新"))
    updater = shown_window(bus, UPDATER)
    check_window(updater, UPDATER)
    # The news page is read too.
    bus.wait_for(lambda t: any("新版本" in n.name for n in window(t, UPDATER).walk()),
                 what="the news page's tree")
    bar = updater.find("progress bar")
    assert (bar.value, bar.description) == ([0.0, 0.0, 1000.0], "0%")
    combo = updater.find("combo box")
    assert [item.name for item in combo.find_all("list item")] == [
        "超速更新", "高速更新", "快速更新", "普通更新", "低速更新"]
    assert not updater.find_all(name="立即")  # the cut caption is not what is read

    bus.press(updater.find("push button", "立即在线升级"))
    events = bus.count_events(4.0)
    values = events.get("object:property-change:accessible-value", [])
    names = events.get("object:property-change:accessible-name", [])
    descriptions = events.get("object:property-change:accessible-description", [])
    # The 50 ms timer moves the bar twenty times a second; a screen reader hears of it at
    # most twice a second, and of the labels once a second each.
    per_second = [sum(1 for t in values if s <= t < s + 1) for s in range(4)]
    record_property("value_events_per_second", per_second)
    record_property("events_per_second", {kind: len(times) / 4.0 for kind, times in events.items()})
    assert 4 <= len(values) <= 10
    assert max(per_second) <= 3
    assert len(names) / 4.0 <= 6
    assert len(descriptions) <= len(values)
    updater = window(bus.application(), UPDATER)
    bar = updater.find("progress bar")
    assert 0 < bar.value[0] < 1000
    assert bar.description == f"{int(bar.value[0]) // 10}%"
    started = updater.find("push button", "立即在线升级")
    assert "sensitive" not in started.states  # one download per window
    assert desktop.client.poll() is None
