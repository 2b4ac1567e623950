"""The memory and processor anchor of a lean embedded browser: one WebKitGTK view showing
the page at the given address, at the given size, allowed to play without a click.

    webkit_view.py URL WIDTH HEIGHT
"""

import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main():
    url, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    policies = WebKit2.WebsitePolicies(autoplay=WebKit2.AutoplayPolicy.ALLOW)
    view = WebKit2.WebView(website_policies=policies)
    view.get_settings().set_media_playback_requires_user_gesture(False)
    window = Gtk.Window(title="webkit-view")
    window.set_default_size(width, height)
    window.add(view)
    window.connect("destroy", Gtk.main_quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, Gtk.main_quit)
    view.load_uri(url)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
