#!/bin/sh
# Configuring against a real host while the installer key is still the public test key must
# fail before anything is built, and say which option to set; a real key lets it through
# the guard, and takes nothing of the tests at run time. Usage: configure-refusal.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if cmake -S "$source_dir" -B "$work/refused" -G Ninja -DLANPO_DOWNLOAD_HOST=dl.example-music.cn \
    >"$work/refused.log" 2>&1; then
    echo "FAIL: configured a build for dl.example-music.cn with the test key"
    exit 1
fi
# CMake wraps its messages: read them as one line.
flat() { tr -s '\n ' '  ' <"$1"; }
if ! flat "$work/refused.log" | grep -q "LANPO_DOWNLOAD_HOST is 'dl.example-music.cn'" ||
    ! flat "$work/refused.log" | grep -q "Set -DLANPO_UPDATE_PUBLIC_KEY="; then
    echo "FAIL: the refusal does not name the host's and the key's options:"
    cat "$work/refused.log"
    exit 1
fi
# With a key of its own the same host passes the guard (the configure may still stop
# later, e.g. without the tests' packages; only the guard's message matters here).
cmake -S "$source_dir" -B "$work/accepted" -G Ninja -DLANPO_DOWNLOAD_HOST=dl.example-music.cn \
    -DLANPO_UPDATE_PUBLIC_KEY=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA= \
    -DLANPO_BUILD_TESTS=OFF -DLANPO_BUILD_BENCH=OFF >"$work/accepted.log" 2>&1
if flat "$work/accepted.log" | grep -q "is still the public test key"; then
    echo "FAIL: refused a build that has a key of its own"
    exit 1
fi
# A build with a key of its own reads no service address or authority of the tests at run
# time.
if ! grep -qx "#define LANPO_TEST_SEAMS 0" "$work/accepted/generated/BuildConfig.h"; then
    echo "FAIL: a build with a key of its own still takes the tests' settings at run time"
    exit 1
fi
echo "ok"
