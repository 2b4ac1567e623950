"""The real client over TLS and through the desktop's proxy, against the stand-in service.

One build serves every case: the e2e build trusts the public test key, so it reaches only
this machine, and as such (LANPO_TEST_SEAMS in BuildConfig.h) it takes from the tests the
address every host setting stands for (LANPO_TEST_SERVICE_HOST, with its scheme) and the
authority its download component trusts (LANPO_TEST_AUTHORITY). A second build folder
configured with https:// hosts would cost a whole build and link of the client in every
`make test`, and a proxy needs a service name that is not loopback (no browser sends loopback
through a proxy): ".test" names, which can never be real hosts, lead to the stand-in only
through the tests' own proxy.

The test authority is trusted inside the test's home alone (the engine's NSS database there,
the download component's file); the machine's trust store is never touched.
- over TLS, the page, the updater's news page and a verified update all arrive;
- a certificate of another authority, or of another host name, fails both: the page shows
  the client's failure page naming the certificate fault, with its retry, and the updater
  says the download failed; nothing is asked of the user and nothing is kept;
- with http_proxy and https_proxy set, or with GNOME's own proxy settings, the page, the news
  page and the update go through the proxy, over plain HTTP and over TLS (a tunnel);
- a proxy that does not answer fails both: the page says so with its retry, the updater says
  the download failed.
"""

import socket
import subprocess
import time

import pytest

from accessibility import AccessibilityBus
from conftest import build_dir, web_port
from desktop import Desktop, wait_until
from test_updater import INSTALLER, START_BUTTON, Updater, downloads_folder, open_updater
from tls import Authority

PAGE = "/app/vorlu/index.asp"
PLAYING = "/app/vorlu/playing"
NEWS = "/app/vorlu/softpic/index.html"
BAD_CERTIFICATE = "服务器的证书无效"
PROXY_FAILED = "无法通过代理服务器连接"
DOWNLOAD_FAILED = "下载失败!"
MIB = 1024 * 1024


@pytest.fixture
def desktop():
    d = Desktop(build_dir(), web_port(), installer_size=MIB, tray="sni")
    try:
        yield d
    finally:
        d.close()


def trusted_authority(desktop):
    """The tests' authority, trusted by the engine and the download component of this home."""
    authority = Authority(desktop.tmp / "tls", "lanpo-e2e-authority")
    authority.trust_in_home(desktop.home)
    desktop.env["LANPO_TEST_AUTHORITY"] = str(authority.certificate)
    return authority


def serve_service_at(desktop, address):
    desktop.env["LANPO_TEST_SERVICE_HOST"] = address


def update_arrives(desktop, updater):
    started = time.monotonic()
    updater.click(START_BUTTON)
    wait_until(lambda: desktop.opened(), 60, what="the update handed to the opener")
    assert (downloads_folder(desktop) / INSTALLER).exists()
    return time.monotonic() - started


def test_page_news_page_and_update_over_tls(desktop):
    authority = trusted_authority(desktop)
    desktop.serve_over_tls(*authority.issue("service", "localhost"))
    serve_service_at(desktop, f"https://localhost:{desktop.web_port}")

    updater = open_updater(desktop)
    wait_until(lambda: PLAYING in desktop.requests(), 30, what="the page to play over TLS")
    wait_until(lambda: NEWS in desktop.requests(), 10, what="the news page over TLS")
    seconds = update_arrives(desktop, updater)
    print(f"over TLS: the page plays, the news page shows, the update is opened after "
          f"{seconds:.1f} s")
    desktop.screenshot("tls-update.png")


def failure_page_saying(bus, what):
    """Waits for the client's failure page saying `what`, with its retry; its texts."""
    def texts(tree):
        found = [t for node in tree.walk() for t in (node.name, node.text) if t]
        return found if any(what in text for text in found) else None
    found = bus.wait_for(texts, 30, what=f"the failure page saying {what}")
    assert "重试" in found
    return sorted(set(found))


def update_fails(desktop):
    """Opens the updater, starts the update and waits for the updater to say it failed."""
    updater = Updater(desktop)
    updater.open()
    host = desktop.tray_host
    main_item = host.wait_item()
    item = host.wait_item(other_than=[main_item])
    updater.click(START_BUTTON)
    wait_until(lambda: host.tooltip(item) == DOWNLOAD_FAILED, 30, interval=0.2,
               what=f"the updater to say {DOWNLOAD_FAILED}")
    assert desktop.opened() == []
    assert list(downloads_folder(desktop).iterdir()) == []
    assert updater.shown()
    assert desktop.client.poll() is None


WRONG = [
    # A certificate for the right name from an authority nobody here trusts.
    ("other-authority", lambda trusted, folder: Authority(folder, "stranger").issue(
        "stranger-service", "localhost")),
    # The trusted authority's certificate for another name.
    ("other-host", lambda trusted, folder: trusted.issue("other-service", "other.test")),
]


def page_and_update_fail(desktop, saying, name):
    """Starts the client and waits for its failure page `saying` what failed, then for the
    updater's failure; nothing reached the service. `name` names the screenshots."""
    bus = AccessibilityBus(desktop)
    desktop.start_client()
    desktop.wait_started()
    texts = failure_page_saying(bus, saying)
    desktop.screenshot(f"{name}-page.png")
    print(f"{name}: the page says {texts}")
    update_fails(desktop)
    desktop.screenshot(f"{name}-updater.png")
    print(f"{name}: the updater says {DOWNLOAD_FAILED}")
    assert desktop.requests() == []


@pytest.mark.parametrize("kind,certificate", WRONG, ids=[kind for kind, _ in WRONG])
def test_a_wrong_certificate_fails_the_page_and_the_update(desktop, kind, certificate):
    authority = trusted_authority(desktop)
    desktop.serve_over_tls(*certificate(authority, desktop.tmp / "tls"))
    serve_service_at(desktop, f"https://localhost:{desktop.web_port}")
    # The handshake fails: no request of the page, the news page or the update is made.
    page_and_update_fail(desktop, BAD_CERTIFICATE, f"wrong-certificate-{kind}")


PROXY_VARIABLES = ("http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                   "no_proxy", "NO_PROXY")
DESKTOP_VARIABLES = ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                     "KDE_FULL_SESSION")


def use_proxy(desktop, proxy, no_proxy=None):
    """`proxy` as the desktop's, in the environment: a desktop with no proxy settings of its
    own, where the engine and libcurl read http_proxy, https_proxy and no_proxy."""
    for name in PROXY_VARIABLES + DESKTOP_VARIABLES:
        desktop.env.pop(name, None)
    desktop.env.update(http_proxy=proxy, https_proxy=proxy)
    if no_proxy:
        desktop.env["no_proxy"] = no_proxy


def use_gnome_proxy(desktop, proxy):
    """`proxy` as GNOME's own settings name it (Settings, Network, Proxy: manual), with no
    proxy in the environment. A GNOME session names itself in XDG_CURRENT_DESKTOP (the
    engine reads that) and DESKTOP_SESSION (libproxy, for the download component); its
    settings are kept by GSettings, here in the keyfile back end inside the test's home."""
    host, port = proxy.removeprefix("http://").rsplit(":", 1)
    for name in PROXY_VARIABLES + DESKTOP_VARIABLES:
        desktop.env.pop(name, None)
    desktop.env.update(XDG_CURRENT_DESKTOP="GNOME", DESKTOP_SESSION="gnome",
                       GSETTINGS_BACKEND="keyfile")
    for schema, key, value in [
            ("org.gnome.system.proxy", "mode", "manual"),
            ("org.gnome.system.proxy.http", "host", host),
            ("org.gnome.system.proxy.http", "port", port),
            ("org.gnome.system.proxy.https", "host", host),
            ("org.gnome.system.proxy.https", "port", port)]:
        subprocess.run(["gsettings", "set", schema, key, value], env=desktop.env, check=True,
                       timeout=10)


PROXY_SETTINGS = {"environment": use_proxy, "gnome": use_gnome_proxy}


@pytest.mark.parametrize("settings", PROXY_SETTINGS)
@pytest.mark.parametrize("scheme", ["http", "https"])
def test_page_news_page_and_update_go_through_the_desktops_proxy(desktop, scheme, settings):
    if scheme == "https":
        authority = trusted_authority(desktop)
        desktop.serve_over_tls(*authority.issue("service", "lanpo.test"))
    PROXY_SETTINGS[settings](desktop, desktop.start_recording_proxy())
    origin = f"lanpo.test:{desktop.web_port}"
    serve_service_at(desktop, f"{scheme}://{origin}")

    updater = open_updater(desktop)
    wait_until(lambda: PLAYING in desktop.requests(), 30, what="the page to play")
    wait_until(lambda: NEWS in desktop.requests(), 10, what="the news page")
    seconds = update_arrives(desktop, updater)
    proxied = desktop.proxied()
    print(f"through the {settings} proxy over {scheme}: the update is opened after "
          f"{seconds:.1f} s; the proxy saw {len(proxied)} requests, {sorted(set(proxied))[:6]}")
    if scheme == "http":
        seen = {line.split(" ", 1)[1].split("?")[0] for line in proxied}
        for path in (PAGE, NEWS):
            assert f"http://{origin}{path}" in seen
        assert any(line.startswith(f"GET http://{origin}/download/") for line in proxied)
    else:
        # The tunnels of the engine and of the download component.
        assert proxied.count(f"CONNECT {origin}") >= 2
        assert all(line == f"CONNECT {origin}" for line in proxied)


def test_a_host_of_no_proxy_is_reached_directly(desktop):
    # lanpo.test is found only through the proxy: reached directly, its name is not found.
    use_proxy(desktop, desktop.start_recording_proxy(), no_proxy="lanpo.test")
    serve_service_at(desktop, f"http://lanpo.test:{desktop.web_port}")
    page_and_update_fail(desktop, "找不到服务器", "past-the-proxy")
    assert desktop.proxied() == []


def address_nobody_answers():
    """A port of this machine that was free a moment ago: connecting to it is refused."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return f"http://127.0.0.1:{s.getsockname()[1]}"


@pytest.mark.parametrize("settings", PROXY_SETTINGS)
def test_a_proxy_that_does_not_answer_fails_the_page_and_the_update(desktop, settings):
    PROXY_SETTINGS[settings](desktop, address_nobody_answers())
    serve_service_at(desktop, f"http://lanpo.test:{desktop.web_port}")
    page_and_update_fail(desktop, PROXY_FAILED, f"{settings}-proxy-not-answering")
