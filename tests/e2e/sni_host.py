"""A StatusNotifier watcher and host of the tests' own, on a desktop's session bus.

Run as a script it is the watcher (org.kde.StatusNotifierWatcher) and a registered host
(org.kde.StatusNotifierHost-<pid>) in one process with a GLib main loop: items register
with it, it lists them, drops those whose connection ends, and says a host is there, which
is what makes Qt choose its D-Bus tray icon over the XEmbed one. Qt reads the watcher
through an interface built from the watcher's introspection data, so that data lists the
properties as well as the methods.

Imported, `StatusNotifierHost(env)` starts that process on the bus named by `env` and acts
as a panel does on the items: it reads their properties, calls Activate, SecondaryActivate
and ContextMenu, and reads and clicks their menus over com.canonical.dbusmenu. Every call
can be made without waiting for its answer (`call`), to see what the client does before
it answers.
"""

import os
import select
import signal
import subprocess
import time
from collections import namedtuple
from pathlib import Path

from desktop import SYSTEM_PYTHON, run_bus_service, wait_until

WATCHER_SERVICE = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
WATCHER_INTERFACE = "org.kde.StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"
PROPERTIES_INTERFACE = "org.freedesktop.DBus.Properties"
INTROSPECTABLE_INTERFACE = "org.freedesktop.DBus.Introspectable"
NO_MENU = "/NO_DBUSMENU"

WATCHER_INTROSPECTION = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="xml" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/>
      <arg name="property" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="properties" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface" type="s" direction="in"/>
      <arg name="property" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface" type="s"/>
      <arg name="changed" type="a{sv}"/>
      <arg name="invalidated" type="as"/>
    </signal>
  </interface>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg name="service" type="s" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg name="service" type="s" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>
"""


# --- the watcher and host process ------------------------------------------------------------

def serve(ready_fd):
    import dbus
    import dbus.service

    class Watcher(dbus.service.Object):
        def __init__(self, bus):
            super().__init__(bus, WATCHER_PATH)
            self.bus = bus
            self.items = []  # (entry "service/path", unique name of its connection)
            self.hosts = []  # (service, unique name)
            bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                    "org.freedesktop.DBus", "org.freedesktop.DBus",
                                    "/org/freedesktop/DBus")

        def owner_of(self, name):
            if name.startswith(":"):
                return name
            try:
                return str(self.bus.get_name_owner(name))
            except dbus.DBusException:
                return None

        # Qt builds its view of the watcher from this; the properties must be in it.
        @dbus.service.method(INTROSPECTABLE_INTERFACE, in_signature="", out_signature="s",
                             path_keyword="object_path", connection_keyword="connection")
        def Introspect(self, object_path, connection):
            return WATCHER_INTROSPECTION

        @dbus.service.method(WATCHER_INTERFACE, in_signature="s", out_signature="",
                             sender_keyword="sender")
        def RegisterStatusNotifierItem(self, service, sender):
            # A service name (its item at the usual path) or, as some clients send, the
            # path of an item on the caller's own connection.
            if service.startswith("/"):
                name, path = sender, service
            else:
                name, path = service, ITEM_PATH
            owner = self.owner_of(name)
            if owner is None:
                raise dbus.DBusException("no such service: " + name,
                                         name="org.freedesktop.DBus.Error.ServiceUnknown")
            entry = name + path
            if all(e != entry for e, _ in self.items):
                self.items.append((entry, owner))
                self.StatusNotifierItemRegistered(entry)
                self.PropertiesChanged(WATCHER_INTERFACE, self.properties(), [])

        @dbus.service.method(WATCHER_INTERFACE, in_signature="s", out_signature="",
                             sender_keyword="sender")
        def RegisterStatusNotifierHost(self, service, sender):
            self.add_host(service, self.owner_of(service) or sender)

        def add_host(self, service, owner):
            if all(s != service for s, _ in self.hosts):
                self.hosts.append((service, owner))
                self.StatusNotifierHostRegistered()
                self.PropertiesChanged(WATCHER_INTERFACE, self.properties(), [])

        def name_owner_changed(self, name, old_owner, new_owner):
            if new_owner:
                return
            gone = [e for e, owner in self.items if owner == old_owner or e.startswith(name + "/")]
            self.items = [(e, o) for e, o in self.items if e not in gone]
            for entry in gone:
                self.StatusNotifierItemUnregistered(entry)
            hosts = len(self.hosts)
            self.hosts = [(s, o) for s, o in self.hosts if o != old_owner and s != name]
            if len(self.hosts) != hosts and not self.hosts:
                self.StatusNotifierHostUnregistered()
            if gone or len(self.hosts) != hosts:
                self.PropertiesChanged(WATCHER_INTERFACE, self.properties(), [])

        def properties(self):
            return dbus.Dictionary({
                "RegisteredStatusNotifierItems": dbus.Array([e for e, _ in self.items],
                                                            signature="s"),
                "IsStatusNotifierHostRegistered": dbus.Boolean(bool(self.hosts)),
                "ProtocolVersion": dbus.Int32(0),
            }, signature="sv")

        @dbus.service.method(PROPERTIES_INTERFACE, in_signature="ss", out_signature="v")
        def Get(self, interface, name):
            properties = self.properties()
            if interface != WATCHER_INTERFACE or name not in properties:
                raise dbus.DBusException(f"no property {interface}.{name}",
                                         name="org.freedesktop.DBus.Error.UnknownProperty")
            return properties[name]

        @dbus.service.method(PROPERTIES_INTERFACE, in_signature="s", out_signature="a{sv}")
        def GetAll(self, interface):
            if interface not in (WATCHER_INTERFACE, ""):
                return dbus.Dictionary({}, signature="sv")
            return self.properties()

        @dbus.service.method(PROPERTIES_INTERFACE, in_signature="ssv", out_signature="")
        def Set(self, interface, name, value):
            raise dbus.DBusException(f"{interface}.{name} is read-only",
                                     name="org.freedesktop.DBus.Error.PropertyReadOnly")

        @dbus.service.signal(PROPERTIES_INTERFACE, signature="sa{sv}as")
        def PropertiesChanged(self, interface, changed, invalidated):
            pass

        @dbus.service.signal(WATCHER_INTERFACE, signature="s")
        def StatusNotifierItemRegistered(self, entry):
            pass

        @dbus.service.signal(WATCHER_INTERFACE, signature="s")
        def StatusNotifierItemUnregistered(self, entry):
            pass

        @dbus.service.signal(WATCHER_INTERFACE, signature="")
        def StatusNotifierHostRegistered(self):
            pass

        @dbus.service.signal(WATCHER_INTERFACE, signature="")
        def StatusNotifierHostUnregistered(self):
            pass

    def publish(bus):
        watcher = Watcher(bus)
        names = [dbus.service.BusName(WATCHER_SERVICE, bus, do_not_queue=True)]
        host = f"org.kde.StatusNotifierHost-{os.getpid()}"
        names.append(dbus.service.BusName(host, bus, do_not_queue=True))
        watcher.add_host(host, bus.get_unique_name())
        return watcher, names

    run_bus_service(ready_fd, publish)


# --- the tests' side -------------------------------------------------------------------------

MenuEntry = namedtuple("MenuEntry", "id label icon separator enabled visible")


class Call:
    """A method call of an item, made without waiting for its answer."""

    def __init__(self, host, method, args, signature):
        self.host = host
        self.started = time.monotonic()
        self.answered_at = None
        self.values = None
        self.error = None
        method(*args, signature=signature, reply_handler=self._reply,
               error_handler=self._fail, timeout=60)

    def _reply(self, *values):
        self.answered_at = time.monotonic()
        self.values = values

    def _fail(self, error):
        self.answered_at = time.monotonic()
        self.error = error

    def answered(self):
        self.host.dispatch()
        return self.answered_at is not None

    def wait(self, timeout=20):
        """Seconds the answer took; raises when the call failed."""
        wait_until(self.answered, timeout, 0.02, "the answer to a call")
        if self.error is not None:
            raise self.error
        return self.answered_at - self.started


class StatusNotifierHost:
    """The watcher and host process on `env`'s session bus, and a panel's calls of its
    items. An item is (service, object path). With `serve=False` no process is started: the
    watcher and host are a real panel's, and this only looks at the items as it does."""

    def __init__(self, env, timeout=10, serve=True):
        import dbus
        from dbus.mainloop.glib import DBusGMainLoop
        from gi.repository import GLib

        self._dbus = dbus
        self._context = GLib.MainContext.default()
        self.process = None
        self.bus = None
        try:
            if serve:
                self._serve(env, timeout)
            self.bus = dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"],
                                              mainloop=DBusGMainLoop())
        except BaseException:
            self.close()
            raise

    def _serve(self, env, timeout):
        read, write = os.pipe()
        try:
            self.process = subprocess.Popen(
                [SYSTEM_PYTHON, str(Path(__file__).resolve()), "--ready-fd", str(write)],
                env=env, pass_fds=(write,), stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True)
        finally:
            os.close(write)
        with os.fdopen(read) as pipe:
            ready, _, _ = select.select([pipe], [], [], timeout)
            if not ready or pipe.readline().strip() != "serving":
                raise RuntimeError("the StatusNotifier host did not start")

    def dispatch(self):
        """Hands what arrived on the bus (answers of calls) to their handlers."""
        while self._context.pending():
            self._context.iteration(False)

    # --- the watcher's view ---------------------------------------------------------------

    def _watcher_property(self, name):
        watcher = self.bus.get_object(WATCHER_SERVICE, WATCHER_PATH, introspect=False)
        return watcher.Get(WATCHER_INTERFACE, name, dbus_interface=PROPERTIES_INTERFACE)

    def host_registered(self):
        """Whether a watcher serves and says a host is registered with it."""
        try:
            return bool(self._watcher_property("IsStatusNotifierHostRegistered"))
        except self._dbus.DBusException:  # no watcher yet
            return False

    def items(self):
        """The registered items, oldest first."""
        entries = self._watcher_property("RegisteredStatusNotifierItems")
        items = []
        for entry in entries:
            slash = entry.index("/")
            # GNOME's AppIndicator extension writes an entry as "service@path".
            items.append((str(entry[:slash]).removesuffix("@"), str(entry[slash:])))
        return items

    def wait_item(self, timeout=10, other_than=()):
        """The oldest registered item not in `other_than`, once there is one."""
        def fresh():
            return next((item for item in self.items() if item not in other_than), None)
        return wait_until(fresh, timeout, 0.02, "a StatusNotifier item")

    def wait_gone(self, item, timeout=10):
        wait_until(lambda: item not in self.items(), timeout, 0.02, f"item {item} to go")

    # --- an item's properties -------------------------------------------------------------

    def _proxy(self, item, path=None):
        service, item_path = item
        return self.bus.get_object(service, path or item_path, introspect=False)

    def property(self, item, name):
        return self._proxy(item).Get(ITEM_INTERFACE, name, dbus_interface=PROPERTIES_INTERFACE)

    def tooltip(self, item):
        """The tooltip's title."""
        return str(self.property(item, "ToolTip")[2])

    def icon(self, item):
        """The largest picture of IconPixmap as an RGBA PIL image, or None."""
        from PIL import Image

        pixmaps = [(int(w), int(h), bytes(data)) for w, h, data in self.property(item, "IconPixmap")]
        if not pixmaps:
            return None
        width, height, data = max(pixmaps)
        return Image.frombuffer("RGBA", (width, height), data, "raw", "ARGB", 0, 1)

    def menu_path(self, item):
        """The item's dbusmenu object, or None when it exports no menu."""
        path = str(self.property(item, "Menu"))
        return None if path == NO_MENU else path

    # --- calls ------------------------------------------------------------------------------

    def call(self, item, method, *args, interface=ITEM_INTERFACE, path=None, signature=None):
        """Calls `method` of the item without waiting; the Call tells when it is answered."""
        proxy = self._proxy(item, path)
        return Call(self, proxy.get_dbus_method(method, interface), args, signature)

    def activate(self, item, x=0, y=0):
        return self.call(item, "Activate", x, y, signature="ii").wait()

    def secondary_activate(self, item, x=0, y=0):
        return self.call(item, "SecondaryActivate", x, y, signature="ii").wait()

    def context_menu(self, item, x=0, y=0):
        return self.call(item, "ContextMenu", x, y, signature="ii").wait()

    # --- the item's menu ----------------------------------------------------------------------

    def menu(self, item):
        """The entries of the item's top menu as a panel shows them, in order."""
        path = self.menu_path(item)
        if path is None:
            return None
        menu = self._proxy(item, path)
        menu.AboutToShow(0, signature="i", dbus_interface=MENU_INTERFACE)
        _, layout = menu.GetLayout(0, -1, self._dbus.Array([], signature="s"), signature="iias",
                                   dbus_interface=MENU_INTERFACE)
        entries = []
        for child in layout[2]:
            entry_id, properties, _ = child
            icon = properties.get("icon-data")
            entries.append(MenuEntry(
                id=int(entry_id),
                label=str(properties.get("label", "")),
                icon=bytes(icon) if icon is not None else None,
                separator=str(properties.get("type", "standard")) == "separator",
                enabled=bool(properties.get("enabled", True)),
                visible=bool(properties.get("visible", True))))
        return entries

    def menu_event(self, item, label):
        """Clicks the entry captioned `label` as a panel does (the menu protocol's Event
        "clicked"), without waiting for the answer."""
        entry = next(e for e in self.menu(item) if e.label == label and not e.separator)
        dbus = self._dbus
        return self.call(item, "Event", entry.id, "clicked", dbus.Int32(0, variant_level=1),
                         dbus.UInt32(int(time.time()) & 0xFFFFFFFF), interface=MENU_INTERFACE,
                         path=self.menu_path(item), signature="isvu")

    def click_menu_entry(self, item, label):
        return self.menu_event(item, label).wait()

    # --- the end ----------------------------------------------------------------------------

    def close(self):
        if self.bus is not None:
            self.bus.close()
            self.bus = None
        if self.process is not None and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ready-fd", type=int, required=True,
                        help="descriptor to write a line to once the watcher serves")
    serve(parser.parse_args().ready_fd)
