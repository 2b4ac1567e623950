"""Real desktop panels from Debian as the tray of the e2e desktops, started and ended by the
tests like the rest of a desktop:
- xfce4-panel with its status tray plugin alone, on X11 (Xvfb, openbox), its settings in a
  private xfconf channel under the test home (xfconfd comes up on the desktop's own bus);
- waybar with its tray module alone, on headless sway, the client native or on XWayland;
- GNOME Shell on X11 (Xvfb, the shell as window manager) with the AppIndicator extension;
- KDE Plasma's panel (plasmashell) on X11 (Xvfb, openbox), its system tray's watcher kded5's.

Each panel (with kded5 on Plasma) is the StatusNotifier watcher and host of its desktop;
`items` looks at the items as a panel does over the same bus (sni_host.StatusNotifierHost
without a watcher of its own). The user's clicks on the panel are the desktop's own pointer:
xdotool on X11, sway's seat cursor on sway. What the panel prints goes to `panel_log()`.
"""

import json
import subprocess
import time

from PIL import Image, ImageChops

from desktop import _SESSIONS, Desktop, wait_until
from sni_host import StatusNotifierHost
from test_tray_menu import runs
from wayland_desktop import WaylandDesktop


PANEL_HEIGHT = 28

# xfce4-panel's settings: one panel along the bottom edge holding the status tray alone.
XFCE_PANEL_CHANNEL = f"""\
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=512;y=754"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="{PANEL_HEIGHT}"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""

# waybar's settings: a bar along the bottom edge with the tray alone.
WAYBAR_CONFIG = {
    "layer": "top",
    "position": "bottom",
    "height": PANEL_HEIGHT,
    "modules-left": [],
    "modules-center": [],
    "modules-right": ["tray"],
    "tray": {"icon-size": 16, "spacing": 4},
}


class Panel:
    """What the desktops with a real panel share: the panel's process and its output, the
    items on the bus, and the panel's strip of the screen."""

    panel = None  # the panel's process
    items = None  # the items as the panel sees them on the bus

    # Where the panel runs along the screen, and how high its strip is.
    edge = "bottom"
    strip_height = PANEL_HEIGHT
    # The clicks of the panel's activation (Activate): a left click, or a double click on
    # GNOME, whose single click opens the item's menu.
    activation_clicks = 1

    def _start_panel(self, args):
        self.panel_output = self.tmp / "panel.log"
        with open(self.panel_output, "wb") as log:
            self.panel = subprocess.Popen(args, env=self.env, stdout=log,
                                          stderr=subprocess.STDOUT, start_new_session=True)
        _SESSIONS.add(self.panel.pid)
        self.processes.append(self.panel)
        self.items = StatusNotifierHost(self.env, serve=False)
        # The panel (on Plasma kded5) is the watcher: a host is registered once it serves.
        wait_until(self._host_registered, 30, 0.1, what=f"{args[0]}'s tray")

    def _host_registered(self):
        if self.panel.poll() is not None:
            raise RuntimeError(f"the panel ended: {self.panel_log()}")
        return self.items.host_registered()

    def panel_log(self):
        return self.panel_output.read_text(errors="replace") if self.panel else ""

    def panel_strip(self, shot):
        """The panel's strip of a screenshot."""
        return shot.crop(self._strip_box(shot))

    def _strip_box(self, shot):
        width, height = shot.size
        if self.edge == "top":
            return (0, 0, width, self.strip_height)
        return (0, height - self.strip_height, width, height)

    def _resting_point(self, shot):
        """Where the pointer rests while the menu is looked for: an empty stretch of the
        panel, whose look changes only where it is masked."""
        strip = self._strip_box(shot)
        return ((strip[0] + strip[2]) // 2, (strip[1] + strip[3]) // 2)

    def _unlike_the_menu(self, shot, icon_box):
        """What may change on the screen while the menu opens, other than the menu: the icon
        and its pressed look."""
        top, bottom = self._strip_box(shot)[1::2]
        return [(icon_box[0] - 8, top, icon_box[2] + 8, bottom)]

    def _icon_area(self, shot):
        """Where on the screen the panel shows the items."""
        return self._strip_box(shot)

    def steady_screen(self, timeout=20):
        """A shot of the screen once the panel has stopped changing (fading in, icons
        coming); the client's windows may go on (its player's progress)."""
        shots = [self.screenshot()]

        def steady():
            time.sleep(0.3)
            shots.append(self.screenshot())
            return ImageChops.difference(self.panel_strip(shots[-2]),
                                         self.panel_strip(shots[-1])).getbbox() is None
        wait_until(steady, timeout, 0, what="a steady screen")
        return shots[-1]

    def panel_background(self, shot):
        """The colour of the panel's strip where nothing is drawn on it."""
        strip = self.panel_strip(shot).convert("RGB")
        return max(strip.getcolors(strip.width * strip.height))[1]

    def panel_items(self, shot):
        """The boxes on the screen, left to right, of what stands out from the panel's
        background where the panel shows its items: the icons, one box each."""
        left, top, right, bottom = self._icon_area(shot)
        # Off the panel's edges, where a frame line runs along the whole panel.
        top, bottom = top + 2, bottom - 2
        area = (left, top, right, bottom)
        background = self.panel_background(shot)
        region = shot.crop(area).convert("RGB")
        flat = Image.new("RGB", region.size, background)
        drawn = ImageChops.difference(region, flat).convert("L").point(lambda v: 255 if v > 10 else 0)
        columns = [x for x in range(drawn.width)
                   if drawn.crop((x, 0, x + 1, drawn.height)).getbbox()]
        boxes = []
        for first, last in runs(columns):
            box = drawn.crop((first, 0, last + 1, drawn.height)).getbbox()
            boxes.append((left + first, top + box[1], left + last + 1, top + box[3]))
        return boxes

    def open_menu(self, icon_box, timeout=10):
        """Right-clicks the icon in `icon_box` and returns the menu the panel shows (a
        PanelMenu). The client's windows must be out of sight: the menu is what changed on
        the screen but the icon itself, with the pointer resting on an empty stretch of the
        panel before and after the click."""
        before = self.screenshot()
        rest = self._resting_point(before)
        self.move(*rest)
        time.sleep(0.8)  # a tooltip the pointer raised goes
        before = self.screenshot()
        self.click((icon_box[0] + icon_box[2]) // 2, (icon_box[1] + icon_box[3]) // 2, button=3)
        self.move(*rest)

        def menu_box():
            changed = ImageChops.difference(before, self.screenshot())
            for box in self._unlike_the_menu(before, icon_box):
                changed.paste((0, 0, 0), box)
            box = changed.getbbox()
            return box if box and box[3] - box[1] > 100 else None
        wait_until(menu_box, timeout, 0.2, what="the panel's menu")
        time.sleep(0.5)  # it may still be sliding open or painting
        return PanelMenu(self, menu_box())

    def close(self):
        if self.items is not None:
            self.items.close()
            self.items = None
        super().close()


class XfcePanelDesktop(Panel, Desktop):
    """X11 (Xvfb, openbox) with xfce4-panel's status tray."""

    trays = ("xfce4-panel",)

    def __init__(self, build_dir, web_port, **kwargs):
        super().__init__(build_dir, web_port, tray="xfce4-panel", **kwargs)

    def _start_tray(self):
        channels = self.home / ".config/xfce4/xfconf/xfce-perchannel-xml"
        channels.mkdir(parents=True)
        (channels / "xfce4-panel.xml").write_text(XFCE_PANEL_CHANNEL)
        self._start_panel(["xfce4-panel", "--disable-wm-check"])


class GnomeShellDesktop(Panel, Desktop):
    """X11 (Xvfb) with GNOME Shell as the window manager and its top bar, the AppIndicator
    extension as the tray. The shell asks the system bus for the login manager: it gets a
    private bus of its own, with nobody on it. Its settings are a key file under the test
    home; its notifications are kept off the screen (the banner a session as root gets)."""

    trays = ("gnome-shell",)
    edge = "top"
    strip_height = 30
    activation_clicks = 2
    SETTINGS = {
        "org.gnome.shell": {
            "enabled-extensions": "['ubuntu-appindicators@ubuntu.com']",
            "disable-user-extensions": "false",
        },
        "org.gnome.desktop.notifications": {"show-banners": "false"},
        # A plain desktop, told apart from the overview's grey.
        "org.gnome.desktop.background": {
            "picture-options": "'none'",
            "color-shading-type": "'solid'",
            "primary-color": "'#306090'",
        },
    }
    DESKTOP_COLOUR = (0x30, 0x60, 0x90)

    def __init__(self, build_dir, web_port, **kwargs):
        super().__init__(build_dir, web_port, tray="gnome-shell", **kwargs)

    def _start_window_manager(self):
        pass  # the shell is the window manager, started as the tray

    def _start_tray(self):
        self.env.update(GSETTINGS_BACKEND="keyfile", XDG_CURRENT_DESKTOP="GNOME",
                        XDG_SESSION_TYPE="x11")
        for schema, keys in self.SETTINGS.items():
            for key, value in keys.items():
                subprocess.run(["gsettings", "set", schema, key, value], env=self.env,
                               check=True)
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self._spawn_announcing(lambda fd: [
            "dbus-daemon", "--session", "--nofork", f"--address=unix:path={self.tmp}/system-bus",
            f"--print-address={fd}"])
        self._start_panel(["gnome-shell", "--x11", "--replace", "--sm-disable"])
        # The shell starts in its overview; Escape leaves it for the desktop.
        corner = (2, 700)  # below the top bar, beside the overview's dash

        def on_the_desktop():
            if self.screenshot().getpixel(corner) == self.DESKTOP_COLOUR:
                return True
            self.key("Escape")
            time.sleep(0.5)
            return False
        wait_until(on_the_desktop, 30, 0.5, what="GNOME Shell's desktop")

    def _icon_area(self, shot):
        # The status area at the right end of the top bar, away from its clock and from the
        # name of the focused program.
        left, top, right, bottom = self._strip_box(shot)
        return (right * 3 // 4, top, right, bottom)

    def _resting_point(self, shot):
        # Off the top bar: with a menu of the bar open, the pointer over another button of
        # the bar opens that one's menu instead.
        return (shot.width // 2, shot.height - 10)

    def _unlike_the_menu(self, shot, icon_box):
        # The whole top bar, with its clock: the menu opens below it.
        return [self._strip_box(shot)]


class PlasmaDesktop(Panel, Desktop):
    """X11 (Xvfb, openbox) with KDE Plasma's desktop and panel (plasmashell) in its first-run
    layout, the system tray on the panel; the watcher is kded5's."""

    trays = ("plasmashell",)
    strip_height = 44

    def __init__(self, build_dir, web_port, **kwargs):
        super().__init__(build_dir, web_port, tray="plasmashell", **kwargs)

    def _start_tray(self):
        self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true",
                        KDE_SESSION_VERSION="5")
        self._spawn(["kded5"])
        self._start_panel(["plasmashell", "--no-respawn"])

    def _icon_area(self, shot):
        # The system tray at the right end of the panel, away from the task manager.
        left, top, right, bottom = self._strip_box(shot)
        return (right * 2 // 3, top, right, bottom)

    def _unlike_the_menu(self, shot, icon_box):
        # The whole panel, with its clock: the menu opens above it.
        return [self._strip_box(shot)]


class WaybarDesktop(Panel, WaylandDesktop):
    """sway, headless, with waybar's tray; the client native or on XWayland."""

    def _start_tray(self):
        config = self.home / ".config/waybar"
        config.mkdir(parents=True)
        (config / "config").write_text(json.dumps(WAYBAR_CONFIG))
        (config / "style.css").write_text(
            "* { font-size: 12px; }\nwindow#waybar { background: #202020; }\n")
        self._start_panel(["waybar", "--config", str(config / "config"),
                           "--style", str(config / "style.css")])


class PanelMenu:
    """An item's menu as a panel draws it from the exported entries, light on dark or dark
    on light: one band of rows that stand out from the menu's background (an entry's
    caption, its icon beside it) per entry, top to bottom. Separators, frames and shadows
    differ from the background too little to count."""

    MARGIN = 4  # the menu's frame and rounded corners
    CONTRAST = 200  # how far a caption's or an icon's pixel is from the background
    CAPTION_ROWS = 6  # fewer rows than any caption has

    def __init__(self, desktop, box):
        self.desktop = desktop
        self.box = box
        self.image = desktop.screenshot().crop(box).convert("RGB")
        width, height = self.image.size
        background = max(self.image.getcolors(width * height))[1]
        inner = range(self.MARGIN, width - self.MARGIN)

        def stands_out(pixel):
            return sum(abs(a - b) for a, b in zip(pixel, background)) > self.CONTRAST
        rows = [y for y in range(self.MARGIN, height - self.MARGIN)
                if any(stands_out(self.image.getpixel((x, y))) for x in inner)]
        # A caption is a dozen rows high; a thin band is the edge of the frame or a shadow.
        self.entries = [band for band in runs(rows) if band[1] - band[0] >= self.CAPTION_ROWS]

    def has_icon(self, band):
        """Whether the entry's band holds coloured pixels (its icon, on either side;
        captions are grey)."""
        top, bottom = band
        return any(max(p) - min(p) > 80
                   for y in range(top, bottom + 1)
                   for x in range(self.MARGIN, self.image.width - self.MARGIN)
                   for p in [self.image.getpixel((x, y))[:3]])

    def choose(self, index):
        top, bottom = self.entries[index]
        x0, y0, x1, _ = self.box
        self.desktop.click((x0 + x1) // 2, y0 + (top + bottom) // 2)


def shows_icon(shot, box, background, icon, slack=3):
    """Whether the screen's `box` shows `icon` (RGBA, as the item offers it) drawn by the
    panel: scaled to some size, over the panel's `background` colour, within the rounding
    of a scaled picture. The box is what stands out from the panel, so a dark rim on a dark
    panel may lie outside it by a few pixels (`slack`). Also the mean difference of the
    best size and place."""
    x0, y0, x1, y1 = box
    best = None
    for size in range(max(x1 - x0, y1 - y0), max(x1 - x0, y1 - y0) + 10):
        scaled = icon.resize((size, size), Image.BILINEAR)
        opaque = scaled.getchannel("A").getbbox()
        if opaque is None:
            continue
        drawn = Image.new("RGBA", (size, size), background + (255,))
        drawn.alpha_composite(scaled)
        drawn = drawn.convert("RGB")
        for dx in range(-slack, slack + 1):
            for dy in range(-slack, slack + 1):
                left, top = x0 - opaque[0] + dx, y0 - opaque[1] + dy
                if left < 0 or top < 0 or left + size > shot.width or top + size > shot.height:
                    continue
                shown = shot.crop((left, top, left + size, top + size)).convert("RGB")
                difference = ImageChops.difference(drawn, shown).convert("L")
                mean = sum(difference.getdata()) / (size * size)
                best = mean if best is None else min(best, mean)
    return best is not None and best < 20, best
