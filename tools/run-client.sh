#!/usr/bin/env bash
# Starts the local stand-in service and the client built against it. Without a display the
# client runs under Xvfb (with openbox and a tray), and a screenshot is saved once it has
# started.
set -euo pipefail
build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
port=$(sed -n 's/^LANPO_WEB_HOST:STRING=.*:\([0-9]*\)$/\1/p' "$build_dir/CMakeCache.txt")
port=${port:-18080}

"$build_dir/lanpo-standin-service" --port "$port" --seed "$root/tests/support/test-signing-seed.txt" \
    --log "$build_dir/standin-requests.log" &
service=$!
trap 'kill $service $(jobs -p) 2>/dev/null || true' EXIT
sleep 0.3

if [ -n "${DISPLAY:-}" ]; then
    "$build_dir/lanpo-musicbox"
    exit $?
fi

echo "No display: running the client under Xvfb."
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$display_file")"
rm -f "$display_file"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
openbox >/dev/null 2>&1 &
trayer --edge bottom --align right --widthtype pixel --width 160 --heighttype pixel \
    --height 28 --transparent false >/dev/null 2>&1 &
"$build_dir/lanpo-musicbox" &
client=$!
sleep 8
shot="$build_dir/run-screenshot.png"
import -window root "$shot"
echo "Screenshot after start-up: $shot"
echo "The client keeps running under Xvfb (display $DISPLAY); press Ctrl+C to end it."
wait $client
