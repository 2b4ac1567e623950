"""The desktop's accessibility bus, as a screen reader finds it, for end-to-end tests.

`AccessibilityBus(desktop)` starts the accessibility bus of a Desktop (at-spi-bus-launcher on
the desktop's private session bus, which starts the bus daemon and the registry) and makes
the client started afterwards join it, as it does when a screen reader runs
(QT_LINUX_ACCESSIBILITY_ALWAYS_ON). Everything runs in the desktop's processes, so the
desktop's tear-down ends it.

The tree is read with pyatspi, which only the system Python has, in a process of its own per
question: pyatspi keeps one connection per process, to the bus of the environment it started
in, and each desktop has a bus of its own. Run as a program, this module is that reader:
`accessibility.py tree PID`, `accessibility.py press PID PATH`, `accessibility.py events PID
SECONDS`, each printing JSON.
"""

import json
import subprocess
import sys
import time
from pathlib import Path

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
HERE = Path(__file__).resolve()


class Node:
    """One accessible object as read from the bus: role and name as a screen reader says them,
    description, states, extents on the screen, value, actions, text, and its children.
    `path` is its place in the tree (child indexes from the application down)."""

    def __init__(self, data, path=()):
        self.role = data["role"]
        self.name = data["name"]
        self.description = data["description"]
        self.states = set(data["states"])
        self.extents = tuple(data["extents"]) if data["extents"] else None
        self.value = data.get("value")
        self.actions = data["actions"]
        self.text = data.get("text")
        self.path = tuple(path)
        self.children = [Node(child, (*path, i)) for i, child in enumerate(data["children"])]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find_all(self, role=None, name=None):
        return [node for node in self.walk()
                if (role is None or node.role == role) and (name is None or node.name == name)]

    def find(self, role=None, name=None):
        found = self.find_all(role, name)
        if not found:
            raise LookupError(f"no {role or 'object'} named {name!r} in\n{self.outline()}")
        return found[0]

    def outline(self, depth=0, limit=6):
        line = "  " * depth + f"[{self.role}] {self.name!r}"
        if self.description:
            line += f" ({self.description!r})"
        lines = [line]
        if depth < limit:
            lines += [child.outline(depth + 1, limit) for child in self.children]
        return "\n".join(lines)

    def __repr__(self):
        return f"Node({self.role!r}, {self.name!r})"


class AccessibilityBus:
    def __init__(self, desktop):
        self.desktop = desktop
        desktop._spawn([AT_SPI_BUS_LAUNCHER, "--launch-immediately"])
        self.address = _wait(lambda: self._bus_address(), 10, "the accessibility bus")
        desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def _bus_address(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            env=self.desktop.env, capture_output=True, text=True)
        address = result.stdout.strip()
        return address if result.returncode == 0 and address.startswith("unix:") else None

    def _ask(self, *args, timeout=60):
        env = dict(self.desktop.env, AT_SPI_BUS_ADDRESS=self.address)
        from desktop import SYSTEM_PYTHON
        result = subprocess.run([SYSTEM_PYTHON, str(HERE), *map(str, args)], env=env,
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"accessibility reader failed: {result.stderr}")
        return json.loads(result.stdout)

    def application(self, depth=40):
        """The client's tree, or None while it is not on the bus. An object that goes away
        while the tree is read spoils that reading; the next one is whole."""
        for attempt in range(3):
            try:
                data = self._ask("tree", self.desktop.client.pid, depth)
                return Node(data) if data else None
            except RuntimeError:
                if attempt == 2:
                    raise
                time.sleep(0.2)

    def wait_for(self, predicate, timeout=20, what="the accessibility tree"):
        """Reads the tree until `predicate(tree)` gives something true, and returns that."""
        def check():
            tree = self.application()
            return predicate(tree) if tree is not None else None
        return _wait(check, timeout, what)

    def press(self, node, action="Press"):
        """Runs a node's action, as a screen reader's command does."""
        self._ask("do", self.desktop.client.pid, action, *node.path)

    def count_events(self, seconds):
        """The client's value and text change events over `seconds`: {kind: [times]}."""
        return self._ask("events", self.desktop.client.pid, seconds, timeout=seconds + 60)


def _wait(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except (LookupError, RuntimeError):
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(0.2)


# --- the reader, run by the system Python on the desktop's accessibility bus ----------------

def _application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def _describe(pyatspi, acc, depth):
    data = {
        "role": acc.getRoleName(),
        "name": acc.name or "",
        "description": acc.description or "",
        "states": [pyatspi.stateToString(s) for s in acc.getState().getStates()],
        "extents": None,
        "actions": [],
        "children": [],
    }
    try:
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        data["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    try:
        value = acc.queryValue()
        data["value"] = [value.currentValue, value.minimumValue, value.maximumValue]
    except NotImplementedError:
        pass
    try:
        action = acc.queryAction()
        data["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        text = acc.queryText()
        data["text"] = text.getText(0, -1)
    except NotImplementedError:
        pass
    if depth > 0:
        for i in range(min(acc.childCount, 200)):
            child = acc.getChildAtIndex(i)
            if child is not None:
                data["children"].append(_describe(pyatspi, child, depth - 1))
    return data


def _main(argv):
    import pyatspi
    command, pid = argv[0], int(argv[1])
    app = _application(pyatspi, pid)
    if command == "tree":
        print(json.dumps(_describe(pyatspi, app, int(argv[2])) if app is not None else None))
    elif command == "do":
        node = app
        for index in argv[3:]:
            node = node.getChildAtIndex(int(index))
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index(argv[2]))
        print("true")
    elif command == "events":
        _count_events(pyatspi, pid, float(argv[2]))


def _count_events(pyatspi, pid, seconds):
    from gi.repository import GLib
    seen = {}
    start = time.monotonic()

    def listener(event):
        try:
            if event.host_application.get_process_id() != pid:
                return
        except Exception:
            return
        seen.setdefault(event.type, []).append(round(time.monotonic() - start, 3))

    kinds = ["object:property-change:accessible-value", "object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:text-changed",
             "object:value-changed"]
    pyatspi.Registry.registerEventListener(listener, *kinds)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print(json.dumps(seen))


if __name__ == "__main__":
    _main(sys.argv[1:])
