#!/usr/bin/env bash
# The project on Debian 13 (trixie), in a root of its own made with debootstrap and kept
# between runs: the package list installed there, a build with warnings as errors, the unit,
# integration and package tests and the e2e suites that need no other desktop, the package
# built there installed with apt, and the package built here (Debian 12) installed there and
# run. Every mount lives in a mount namespace of its own and every process in a PID namespace
# of its own, so nothing stays mounted or running when a step ends, however it ends.
#
#   tools/debian13-check.sh [STEP...]     root deps build test packages (all, in that order),
#                                          or bench: the start until the page plays there
#
# LANPO_DEBIAN13_ROOT: where the root is kept (/var/cache/lanpo-musicbox/debian13).
# LANPO_HOST_BUILD_DIR: this system's build, whose package is tried there (build).
# LANPO_DEBIAN13_TESTS: the ctest name pattern of the e2e suites run there.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
root=${LANPO_DEBIAN13_ROOT:-/var/cache/lanpo-musicbox/debian13}
host_build=$(realpath -m "${LANPO_HOST_BUILD_DIR:-$src/build}")
e2e=${LANPO_DEBIAN13_TESTS:-e2e\.(startup|tray_menu|titlebar_dialogs|updater|player_page|hostile_page)$}
# Inside the root: the sources (read-only), the build, and the package brought from here.
build=/var/tmp/lanpo-build
host_package=/var/tmp/host-package

if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env "$0" "$@"; fi

step() { printf '\n== Debian 13: %s (%s)\n' "$1" "$(date +%T)"; }

# Runs a bash command as root inside the root, with /dev, /sys, a /tmp of its own and the
# sources mounted for that command alone. in_root_offline runs it in a network of its own,
# loopback alone, so that its tests' servers and ports meet nothing of this system's.
in_root() { in_root_with "" "$1"; }
in_root_offline() { in_root_with --net "$1"; }
in_root_with() {
    # shellcheck disable=SC2086
    unshare $1 --mount --pid --fork --mount-proc="$root/proc" /bin/sh -euc '
        root=$1 src=$2 command=$3
        [ -z "$4" ] || ip link set lo up
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
        mount --rbind /sys "$root/sys"
        mount -t tmpfs -o mode=1777 tmp "$root/tmp"
        mkdir -p "$root/src"
        mount --bind "$src" "$root/src"
        mount -o remount,bind,ro "$root/src"
        exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI=true \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            /bin/bash -euo pipefail -c "$command"' in-root "$root" "$src" "$2" "$1"
}

# The Debian mirror this system's apt uses, so that the root reaches the same one.
debian_mirror() {
    grep -hs -E '^\s*(URIs:|deb\s)' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list |
        grep -v -- '-security' | grep -o -E 'https?://[^ ]+/debian/?' | head -n 1
}

make_root() {
    step "root"
    if [ -e "$root/etc/lanpo-root-ready" ]; then
        echo "kept from an earlier run: $root"
        return
    fi
    command -v debootstrap >/dev/null && command -v ip >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            debootstrap iproute2
    rm -rf "$root.partial"
    mkdir -p "$(dirname "$root")"
    # shellcheck disable=SC2046
    debootstrap --variant=minbase trixie "$root.partial" $(debian_mirror) >/dev/null
    # Services that packages would start stay stopped: the tests start what they need.
    printf '#!/bin/sh\nexit 101\n' >"$root.partial/usr/sbin/policy-rc.d"
    chmod 755 "$root.partial/usr/sbin/policy-rc.d"
    touch "$root.partial/etc/lanpo-root-ready"
    rm -rf "$root"
    mv "$root.partial" "$root"
}

install_deps() {
    step "packages of the list"
    in_root 'apt-get update -qq && apt-get install -y -qq --no-install-recommends make sudo >/dev/null
             /src/tools/install-deps.sh'
}

build_there() {
    step "build, warnings as errors"
    in_root "cmake -S /src -B $build -G Ninja -DLANPO_WARNINGS_AS_ERRORS=ON >/dev/null
             cmake --build $build -j $(nproc)"
}

test_there() {
    step "unit, integration, download, assets, build guards, package, e2e"
    in_root_offline "cd $build && ctest --output-on-failure -j 1 --timeout 900 \
                 -L 'unit|integration|download|threads|assets|build|package'
             cd $build && ctest --output-on-failure -j 1 --timeout 900 -R '$e2e'"
}

packages_there() {
    step "the package built there, installed with apt"
    in_root "cd $build && rm -f lanpo-musicbox_*.deb && cpack -G DEB >/dev/null
             apt-get install -y -qq ./lanpo-musicbox_*.deb >/dev/null
             dpkg-query -W lanpo-musicbox && apt-get remove -y -qq lanpo-musicbox >/dev/null"

    step "the package built on this system ($(. /etc/os-release && echo "$PRETTY_NAME"))"
    local deb
    deb=$(find "$host_build" -maxdepth 1 -name 'lanpo-musicbox_*.deb' -newer "$host_build/lanpo-musicbox" |
        head -n 1)
    if [ -z "$deb" ]; then
        cmake --build "$host_build" --target lanpo-musicbox >/dev/null
        (cd "$host_build" && cpack -G DEB >/dev/null)
        deb=$(find "$host_build" -maxdepth 1 -name 'lanpo-musicbox_*.deb' | head -n 1)
    fi
    rm -rf "$root$host_package"
    mkdir -p "$root$host_package"
    cp "$deb" "$root$host_package/"
    local there=$host_package/$(basename "$deb")
    # Its lintian, files and run from the unpacked package (the page plays, the tray, the
    # chime) with this release's tools and libraries; then installed with apt, the installed
    # client through the tray's menu and the whole update.
    in_root_offline "cd $build && LANPO_PACKAGE_BUILT_ELSEWHERE=$there \
                 ctest --output-on-failure --timeout 900 -L package"
    in_root "apt-get install -y -qq $there >/dev/null && dpkg-query -W lanpo-musicbox"
    in_root_offline "mkdir -p $host_package/programs
             ln -sf /usr/bin/lanpo-musicbox $build/lanpo-standin-service $host_package/programs/
             LANPO_E2E_BUILD_DIR=$host_package/programs python3 -m pytest -q -p no:cacheprovider \
                 /src/tests/e2e/test_tray_menu.py /src/tests/e2e/test_updater.py"
    in_root "apt-get remove -y -qq lanpo-musicbox >/dev/null"
}

bench_there() {
    step "start until the page plays"
    in_root_offline "python3 /src/bench/startup/bench_page_playing.py $build 18080"
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(root deps build test packages)
for s in "${steps[@]}"; do
    case $s in
    root) make_root ;;
    deps) install_deps ;;
    build) build_there ;;
    test) test_there ;;
    packages) packages_there ;;
    bench) bench_there ;;
    *)
        echo "debian13-check: no step '$s' (root deps build test packages bench)" >&2
        exit 2
        ;;
    esac
done
step "done"
