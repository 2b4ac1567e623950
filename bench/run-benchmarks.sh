#!/usr/bin/env bash
# Runs every benchmark of the project against the build in $1 and prints each figure with
# its baseline. Nothing here is a test: the figures go into the closing notes.
set -uo pipefail
build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
port=$(sed -n 's/^LANPO_WEB_HOST:STRING=.*:\([0-9]*\)$/\1/p' "$build_dir/CMakeCache.txt")
port=${port:-18080}
status=0

echo "== start-up (client vs a bare Qt window and chromium --app, interleaved)"
/usr/bin/python3 "$root/bench/startup/bench_startup.py" "$build_dir" "$port" || status=1

echo "== start until the page plays"
/usr/bin/python3 "$root/bench/startup/bench_page_playing.py" "$build_dir" "$port" || status=1

echo "== memory and processor, page playing (client vs chromium --app and a WebKitGTK view)"
/usr/bin/python3 "$root/bench/footprint/bench_footprint.py" "$build_dir" "$port" || status=1

echo "== memory over a session of ${LANPO_BENCH_SESSION_MINUTES:-3} minutes (60 for the full figure)"
/usr/bin/python3 "$root/bench/footprint/bench_long_session.py" "$build_dir" "$port" || status=1

echo "== user-interface thread of the client during an upgrade download"
/usr/bin/python3 "$root/bench/updater/bench_ui_cpu.py" "$build_dir" "$port" || status=1

echo "== media controls: the desktop's pause key to the page's media paused"
/usr/bin/python3 "$root/bench/media/bench_playpause.py" "$build_dir" "$port" || status=1

echo "== a desktop entry's action: to the running client vs a cold start"
/usr/bin/python3 "$root/bench/startup/bench_desktop_action.py" "$build_dir" "$port" || status=1

echo "== start/exit cycles (close request, tray exit, SIGTERM in turn)"
/usr/bin/python3 "$root/bench/lifecycle/bench_start_exit.py" "$build_dir" "$port" "${LANPO_BENCH_CYCLES:-30}" || status=1

for bench in "$build_dir"/bench/*/lanpo-bench-*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" || status=1
done
exit $status
