"""CPU time of the client's user-interface thread while the updater downloads.

Starts the real client against the stand-in service (installer throttled to 1 MB/s),
opens the updater from the tray menu, starts the download and samples the main thread's
CPU time over 10 s of transfer. Also prints the same figure for 10 s of the idle client
(the player page keeps playing in both), so the updater's own share can be read off.
"""

import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests/e2e"))
from desktop import Desktop  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
WINDOW_S = 10.0


def main_thread_cpu_s(pid):
    fields = Path(f"/proc/{pid}/task/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def sample(pid):
    before, start = main_thread_cpu_s(pid), time.monotonic()
    time.sleep(WINDOW_S)
    return (main_thread_cpu_s(pid) - before) / (time.monotonic() - start)


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 18080
    desktop = Desktop(build_dir, port, installer_rate=1_000_000, installer_size=40 * 1024 * 1024)
    try:
        desktop.start_client()
        desktop.wait_started()
        pid = desktop.client.pid
        idle = sample(pid)

        x, y, w, h = desktop.tray_icons()[0]
        desktop.click(x + w // 2, y + h // 2, 3)
        time.sleep(0.8)
        for _ in range(10):  # down to "更新升级"
            desktop.key("Down")
        desktop.key("Return")
        prompt = desktop.window("澜珀音乐盒版本")
        px, py, _, _ = desktop.geometry(prompt)
        desktop.click(px + 126 + 50, py + 215 + 27)  # 确定图形按钮
        updater = desktop.window("澜珀音乐盒在线更新升级")
        ux, uy, _, _ = desktop.geometry(updater)
        desktop.click(ux + 126 + 54, uy + 190 + 19)  # 按钮1
        time.sleep(3.0)  # connected and under way (the service logs a request when it ends)
        downloading = sample(pid)
        print(f"ui thread CPU, client idle (page playing): {idle * 100:5.2f} % of one core")
        print(f"ui thread CPU, client downloading:         {downloading * 100:5.2f} % of one core "
              f"(target < 5 %: ratio {downloading / 0.05:.2f})")
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
