"""The Debian package of the client (cmake/Packaging.cmake), as a user's machine gets it:
built with CPack, checked by lintian, its control fields and files read with dpkg-deb, its
installation simulated by apt-get, and the client from the unpacked package run end to end
on the e2e tests' desktop, with the build tree out of its reach."""

import gzip
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from conftest import web_port
from desktop import Desktop, wait_until
from test_no_tray import ABOUT, PROMPT, launch
from test_titlebar_dialogs import (CLOSE_POINT, EXIT_CONFIRM, NullSoundCard, at, chime_part,
                                   confirm_exit_ends_within_a_second)

BUILD = Path(os.environ.get("LANPO_E2E_BUILD_DIR", "build")).resolve()
SOURCE = Path(os.environ.get("LANPO_SOURCE_DIR", Path(__file__).resolve().parents[2])).resolve()
VERSION = os.environ.get("LANPO_PACKAGE_VERSION", "2.0.0.1")
ARCHITECTURE = os.environ.get("LANPO_PACKAGE_ARCHITECTURE") or subprocess.run(
    ["dpkg", "--print-architecture"], capture_output=True, text=True, check=True).stdout.strip()
MAINTAINER = os.environ.get("LANPO_PACKAGE_MAINTAINER",
                            "Lanpo Music <packages@lanpo-music.example>")
CPACK = os.environ.get("LANPO_CPACK", "cpack")
DEB = BUILD / os.environ.get("LANPO_PACKAGE_FILE", f"lanpo-musicbox_{VERSION}_{ARCHITECTURE}.deb")
# A package built on another release (tools/debian13-check.sh tries Debian 12's on Debian 13):
# checked and run as it is, instead of one made from this build.
BUILT_ELSEWHERE = os.environ.get("LANPO_PACKAGE_BUILT_ELSEWHERE")

NAME = "lanpo-musicbox"
DOC = f"usr/share/doc/{NAME}"
CLIENT = f"usr/bin/{NAME}"
# The parts the client loads at their first use: what needs the browser engine (once its
# splash is up), the exit chime's player and the download component.
MULTIARCH = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], capture_output=True,
                           text=True, check=True).stdout.strip()
MODULES = [f"usr/lib/{MULTIARCH}/{NAME}/liblanpo-{part}.so"
           for part in ("browser", "sound", "download")]
ICON_SIZES = sorted(p.name for p in (SOURCE / "src/assets/linux/icons").iterdir())


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


@pytest.fixture(scope="module")
def deb():
    if BUILT_ELSEWHERE:
        return Path(BUILT_ELSEWHERE)
    DEB.unlink(missing_ok=True)
    result = run([CPACK, "-G", "DEB"], cwd=BUILD)
    assert result.returncode == 0, result.stdout + result.stderr
    assert DEB.is_file(), result.stdout
    return DEB


@pytest.fixture(scope="module")
def unpacked(deb):
    root = Path(tempfile.mkdtemp(prefix="lanpo-package-"))
    try:
        subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
        yield root
    finally:
        shutil.rmtree(root, ignore_errors=True)


# --- lintian ---------------------------------------------------------------------------------


def test_lintian_finds_no_error_or_warning(deb):
    result = run(["lintian", "--info", "--display-info", "--fail-on", "error,warning", str(deb)])
    findings = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
    assert findings == [], result.stdout
    assert result.returncode == 0, result.stdout + result.stderr


# --- control fields --------------------------------------------------------------------------


def control_field(deb, name):
    return run(["dpkg-deb", "--field", str(deb), name], check=True).stdout.rstrip("\n")


FIELDS = [
    ("Package", re.escape(NAME)),
    ("Version", re.escape(VERSION)),
    ("Architecture", re.escape(ARCHITECTURE)),
    ("Section", "sound"),
    ("Priority", "optional"),
    ("Maintainer", re.escape(MAINTAINER)),
    ("Maintainer", r"[^<>@]*\S <[^<>@\s]+@[^<>@\s]+\.[a-z]+>"),
    ("Installed-Size", r"[1-9][0-9]*"),
    # A one-line summary, then an extended description that names the program as its users
    # know it.
    ("Description", r"[^\n]{10,80}\n( \S[^\n]*\n| \.\n)*( \S[^\n]*)?"),
    ("Description", r"[^\n]+\n.*澜珀音乐盒2012.*"),
    # libproxy's plugins that read the desktop's own proxy settings for the download module.
    ("Recommends", r"libproxy1-plugin-gsettings"),
    ("Suggests", r"libproxy1-plugin-kconfig, libproxy1-plugin-webkit"),
]


@pytest.mark.parametrize("field,pattern", FIELDS,
                         ids=[f"{field}-{i}" for i, (field, _) in enumerate(FIELDS)])
def test_control_field(deb, field, pattern):
    value = control_field(deb, field)
    assert re.fullmatch(pattern, value, re.DOTALL), f"{field}: {value!r}"


def depended_on(deb):
    names = set()
    for clause in control_field(deb, "Depends").split(","):
        for alternative in clause.split("|"):
            names.add(re.sub(r"\s*\(.*\)", "", alternative).strip())
    return names


# What the client links (found by dpkg-shlibdeps) and what it loads at run time without
# linking it (named by hand): the engine's helper process, the Wayland platform plugin, the
# CJK faces of the skin's texts. Debian 13 renamed the libraries whose interface holds a
# 32-bit time (libcurl4 -> libcurl4t64): either name is the library.
@pytest.mark.parametrize("package", [
    "libqt6webenginecore6-bin",
    "qt6-wayland",
    "fonts-noto-cjk",
    "libqt6webenginecore6",
    "libqt6webenginewidgets6",
    "libqt6gui6",
    "libqt6multimedia6",
    "libqt6dbus6",
    "libcurl4",
    "libproxy1v5",
    "libsodium23",
    "libc6",
])
def test_depends_on(deb, package):
    names = depended_on(deb)
    assert package in names or f"{package}t64" in names, names


# --- files -----------------------------------------------------------------------------------


class Entry:
    """One line of `dpkg-deb --contents`: mode, owner, path (without "./"), link target."""

    def __init__(self, line):
        mode, self.owner, _size, _date, _time, rest = line.split(None, 5)
        self.kind, self.mode = mode[0], mode[1:]
        path, _, self.target = rest.partition(" -> ")
        self.path = path.removeprefix("./").rstrip("/")


def entries(deb):
    lines = run(["dpkg-deb", "--contents", str(deb)], check=True).stdout.splitlines()
    return [Entry(line) for line in lines if line.strip()]


FILES = [
    (CLIENT, "rwxr-xr-x"),
    *[(module, "rw-r--r--") for module in MODULES],
    ("usr/share/applications/lanpo-musicbox.desktop", "rw-r--r--"),
    ("usr/share/metainfo/example.lanpo.musicbox.metainfo.xml", "rw-r--r--"),
    *[(f"usr/share/icons/hicolor/{size}/apps/lanpo-musicbox.png", "rw-r--r--")
      for size in ICON_SIZES],
    (f"{DOC}/copyright", "rw-r--r--"),
    (f"{DOC}/changelog.gz", "rw-r--r--"),
    (f"{DOC}/changelog.Debian.gz", "rw-r--r--"),
    ("usr/share/man/man1/lanpo-musicbox.1.gz", "rw-r--r--"),
]


@pytest.mark.parametrize("path,mode", FILES, ids=[p for p, _ in FILES])
def test_package_holds(deb, path, mode):
    found = {e.path: e for e in entries(deb)}
    assert path in found
    assert (found[path].kind, found[path].mode) == ("-", mode)


def points_into_a_tree_of_the_build(entry):
    return any(entry.target.startswith(str(tree)) for tree in (BUILD, SOURCE))


# Every entry: (what must hold, the entries that break it).
RULES = [
    ("owned by root", lambda e: e.owner != "root/root"),
    ("folders 0755", lambda e: e.kind == "d" and e.mode != "rwxr-xr-x"),
    ("files 0644 but the programs", lambda e: e.kind == "-"
     and e.path != CLIENT and e.mode != "rw-r--r--"),
    ("under /usr", lambda e: e.path and e.path != "usr" and not e.path.startswith("usr/")),
    ("nothing under /usr/local", lambda e: e.path.startswith("usr/local")),
    ("no link into the build or source tree", points_into_a_tree_of_the_build),
]


@pytest.mark.parametrize("rule,breaks", RULES, ids=[r for r, _ in RULES])
def test_every_entry_is(deb, rule, breaks):
    assert [e.path for e in entries(deb) if breaks(e)] == []


def test_changelog_is_a_debian_entry_for_this_version(unpacked):
    raw = (unpacked / DOC / "changelog.Debian.gz").read_bytes()
    # gzip -n: no file name (flag 0x08) and no time in the header, so builds are reproducible.
    assert raw[3] & 0x08 == 0 and raw[4:8] == b"\0\0\0\0"
    text = gzip.decompress(raw).decode()
    assert re.match(rf"{NAME} \({re.escape(VERSION)}\) \S+; urgency=\w+\n", text), text
    signature = rf"^ -- {re.escape(MAINTAINER)}  \w{{3}}, \d\d \w{{3}} \d{{4}} "
    assert re.search(signature, text, re.M), text


def test_copyright_is_machine_readable(unpacked):
    text = (unpacked / DOC / "copyright").read_text()
    assert text.startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    assert re.search(r"^Files: \*\nCopyright: .+\nLicense: \S+", text, re.M)


def readable_bytes(path):
    raw = path.read_bytes()
    return gzip.decompress(raw) if path.suffix == ".gz" else raw


def test_nothing_installed_refers_to_the_build_or_source_tree(unpacked):
    files = [p for p in unpacked.rglob("*") if p.is_file() and not p.is_symlink()]
    trees = [str(BUILD).encode(), str(SOURCE).encode()]
    referring = [str(p.relative_to(unpacked)) for p in files
                 if any(tree in readable_bytes(p) for tree in trees)]
    assert referring == []


@pytest.mark.parametrize("binary", [CLIENT, *MODULES])
def test_the_binaries_are_stripped_and_find_their_libraries_in_the_system(unpacked, binary):
    path = unpacked / binary
    sections = run(["readelf", "--section-headers", "--wide", str(path)], check=True).stdout
    assert ".symtab" not in sections and ".debug_info" not in sections
    dynamic = run(["readelf", "--dynamic", str(path)], check=True).stdout
    assert not re.search(r"\((RPATH|RUNPATH)\)", dynamic), dynamic


# --- installation ----------------------------------------------------------------------------


def installed_state():
    return run(["dpkg-query", "--show", "--showformat=${Status} ${Version}", NAME]).stdout


def test_apt_resolves_its_dependencies_without_installing(deb):
    before = installed_state()
    result = run(["apt-get", "install", "--simulate", "--yes", str(deb)],
                 env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    assert result.returncode == 0, result.stdout + result.stderr
    assert re.search(rf"^Inst {NAME} .*\({re.escape(VERSION)} ", result.stdout, re.M), \
        result.stdout
    assert installed_state() == before


# --- the unpacked client on a desktop --------------------------------------------------------


@pytest.fixture
def desktop_of_the_package(unpacked, tmp_path):
    """The e2e tests' desktop with a sound card, its programs taken from a folder holding the
    unpacked client and the build's stand-in service."""
    programs = tmp_path / "programs"
    programs.mkdir()
    shutil.copy2(unpacked / CLIENT, programs / NAME)
    # The modules where the client looks for them from its folder, as installed.
    for module in MODULES:
        copy = tmp_path / module.removeprefix("usr/")
        copy.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(unpacked / module, copy)
    (programs / "lanpo-standin-service").symlink_to(BUILD / "lanpo-standin-service")
    desktop = Desktop(programs, web_port())
    try:
        card = NullSoundCard(desktop)
        yield desktop, card
    finally:
        desktop.close()


def files_mapped(pid):
    try:
        maps = Path(f"/proc/{pid}/maps").read_text()
    except OSError:  # gone meanwhile
        return set()
    return {fields[5] for fields in (line.split(None, 5) for line in maps.splitlines())
            if len(fields) == 6}


def test_the_unpacked_client_starts_plays_and_ends_with_its_chime(desktop_of_the_package):
    desktop, card = desktop_of_the_package
    desktop.start_client()
    main = desktop.wait_started()
    assert desktop.geometry(main)[2:] == (536, 370)
    wait_until(lambda: len(desktop.tray_icons()) == 1, 10, what="tray icon")
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 30, what="the page's tune")

    # Neither the client nor the engine's processes use anything of the build or the sources:
    # the engine's processes run from Qt's helper, and the engine's resources and every plugin
    # come from the system.
    mapped = set()
    for pid, _ in desktop.client_processes():
        mapped |= files_mapped(pid)
    assert any(f.endswith("/QtWebEngineProcess") for f in mapped), mapped
    assert [f for f in mapped if f.startswith((str(BUILD), str(SOURCE)))] == []

    # The confirmed exit plays the chime through the system's sound libraries.
    card.move_playing_streams_elsewhere()
    desktop.click(*at(desktop.geometry(main)[:2], CLOSE_POINT))
    confirm_exit_ends_within_a_second(desktop, desktop.window(EXIT_CONFIRM, 5))
    played = card.played()
    assert any(played.find(chime_part(start / 100, start / 100 + 0.02)) >= 0
               for start in range(0, 9))
    log = desktop.client_log()
    assert log.strip() == "", log


def test_the_installed_entrys_actions_start_the_client_and_reach_it(desktop_of_the_package,
                                                                     unpacked):
    desktop, _ = desktop_of_the_package
    entry = unpacked / "usr/share/applications/lanpo-musicbox.desktop"
    # No client runs: the action starts one, which runs the command once it has started.
    first = launch(desktop, "about", entry)
    desktop.window(ABOUT, 30)
    desktop.key("Escape")
    wait_until(lambda: desktop.windows_named(ABOUT) == [], 10, what="the about window closed")
    # Now each action reaches that client and ends at once.
    assert launch(desktop, "update", entry).wait(timeout=5) == 0
    desktop.window(PROMPT, 10)
    desktop.key("Escape")
    wait_until(lambda: desktop.windows_named(PROMPT) == [], 10, what="the prompt closed")
    assert launch(desktop, "show", entry).wait(timeout=5) == 0
    assert launch(desktop, "quit", entry).wait(timeout=5) == 0
    desktop.window(EXIT_CONFIRM, 10)
    desktop.key("Return")
    assert first.wait(timeout=10) == 0


# A sound module of another build: its entry has another interface, and it leaves a mark and
# ends the process as soon as the loader runs it, so that any use of it shows.
OTHER_BUILD_MODULE = r"""
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void loaded(void) {
    close(open("%(mark)s", O_WRONLY | O_CREAT, 0600));
    abort();
}

int lanpoSound(int volume, const char* device) { return volume + (device != 0); }
"""


def test_a_module_renamed_over_the_installed_one_is_never_loaded(desktop_of_the_package,
                                                                  tmp_path):
    desktop, card = desktop_of_the_package
    desktop.start_client()
    main = desktop.wait_started()
    wait_until(lambda: "/app/vorlu/playing" in desktop.requests(), 30, what="the page's tune")

    # An update installed while the client runs: dpkg unpacks the new module beside the old
    # one and renames it over it. The client has not loaded its sound module yet.
    mark = tmp_path / "other-build-module-loaded"
    source = tmp_path / "other.c"
    source.write_text(OTHER_BUILD_MODULE % {"mark": mark})
    installed = tmp_path / MODULES[1].removeprefix("usr/")
    unpacked_new = installed.with_name(installed.name + ".dpkg-new")
    run(["cc", "-shared", "-fPIC", "-o", str(unpacked_new), str(source)], check=True)
    os.rename(unpacked_new, installed)

    # The confirmed exit plays the chime from the module the client started with, and the
    # client ends normally.
    card.move_playing_streams_elsewhere()
    desktop.click(*at(desktop.geometry(main)[:2], CLOSE_POINT))
    confirm_exit_ends_within_a_second(desktop, desktop.window(EXIT_CONFIRM, 5))
    assert not mark.exists()
    played = card.played()
    assert any(played.find(chime_part(start / 100, start / 100 + 0.02)) >= 0
               for start in range(0, 9))
    log = desktop.client_log()
    assert log.strip() == "", log
