"""Start-up time and memory of the client against Debian's Chromium in app mode.

For each, from process start: time until the first window is on screen (the splash for the
client), time until the client's main window is fully shown, and memory (PSS summed over
the process and all its descendants) once the stand-in player page has started playing.
Prints the client/Chromium ratios.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
from desktop import Desktop, wait_until  # noqa: E402

RUNS = int(os.environ.get("LANPO_BENCH_RUNS", "3"))


def descendants(pid):
    result = {pid}
    changed = True
    while changed:
        changed = False
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            if ppid in result and int(entry.name) not in result:
                result.add(int(entry.name))
                changed = True
    return result


def pss_kib(pid):
    total = 0
    for p in descendants(pid):
        try:
            for line in Path(f"/proc/{p}/smaps_rollup").read_text().splitlines():
                if line.startswith("Pss:"):
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def visible_window(desktop, name=None, pid=None):
    args = ["search", "--onlyvisible"]
    args += ["--name", f"^{name}$"] if name else ["--pid", str(pid)]
    return desktop._xdotool(*args)


def played_count(desktop):
    return desktop.requests().count("/app/vorlu/playing")


def measure_client(build_dir, port):
    desktop = Desktop(build_dir, port)
    try:
        before = played_count(desktop)
        start = time.monotonic()
        desktop.start_client()
        wait_until(lambda: visible_window(desktop, "澜珀音乐盒正在加载中..."), 20, 0.002,
                   "splash")
        splash = time.monotonic() - start
        main = desktop.window("澜珀音乐盒2012", 30)

        def opaque():
            out = subprocess.run(["xprop", "-id", main, "_NET_WM_WINDOW_OPACITY"],
                                 env=desktop.env, capture_output=True, text=True).stdout
            return "not found" in out or "4294967295" in out
        wait_until(lambda: not visible_window(desktop, "澜珀音乐盒正在加载中..."), 30, 0.005)
        wait_until(opaque, 30, 0.005, "full opacity")
        shown = time.monotonic() - start
        wait_until(lambda: played_count(desktop) > before, 30, 0.05, "playback")
        time.sleep(2)
        memory = pss_kib(desktop.client.pid)
        return splash, shown, memory
    finally:
        desktop.close()


def measure_chromium(build_dir, port):
    desktop = Desktop(build_dir, port)
    profile = Path(tempfile.mkdtemp(prefix="lanpo-bench-chromium-"))
    try:
        before = played_count(desktop)
        args = ["chromium", f"--app=http://127.0.0.1:{port}/app/vorlu/index.asp",
                f"--user-data-dir={profile}", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-gpu",
                "--autoplay-policy=no-user-gesture-required", "--window-size=536,370"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        start = time.monotonic()
        process = subprocess.Popen(args, env=desktop.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        desktop.processes.append(process)
        wait_until(lambda: desktop._xdotool("search", "--onlyvisible", "--class", "chromium"),
                   30, 0.002, "chromium window")
        first = time.monotonic() - start
        wait_until(lambda: played_count(desktop) > before, 30, 0.05, "chromium playback")
        time.sleep(2)
        memory = pss_kib(process.pid)
        return first, memory
    finally:
        desktop.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    client = [measure_client(build_dir, port) for _ in range(RUNS)]
    chromium = [measure_chromium(build_dir, port) for _ in range(RUNS)]
    splash = statistics.median(c[0] for c in client)
    shown = statistics.median(c[1] for c in client)
    memory = statistics.median(c[2] for c in client)
    chromium_first = statistics.median(c[0] for c in chromium)
    chromium_memory = statistics.median(c[1] for c in chromium)
    print(f"startup: client splash on screen      {splash * 1000:7.0f} ms (target 300 ms: "
          f"ratio {splash / 0.3:.2f})")
    print(f"startup: chromium --app window shown  {chromium_first * 1000:7.0f} ms")
    print(f"startup: splash / chromium window     {splash / chromium_first:.2f}")
    print(f"startup: client main window fully shown {shown * 1000:5.0f} ms "
          f"(show sequence alone: 4170 ms)")
    print(f"memory:  client PSS                   {memory / 1024:7.1f} MiB")
    print(f"memory:  chromium --app PSS           {chromium_memory / 1024:7.1f} MiB")
    print(f"memory:  client / chromium            {memory / chromium_memory:.2f} (target <= 0.6)")


if __name__ == "__main__":
    main()
