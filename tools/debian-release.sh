#!/bin/sh
# Prints the Debian release whose package names this system takes: 12 on Debian 12
# (bookworm) and on derivatives that name it as their base, 13 on anything newer.
set -eu
# shellcheck disable=SC1091
. "${OS_RELEASE:-/etc/os-release}"
case "${VERSION_CODENAME:-}/${DEBIAN_CODENAME:-}" in
bookworm/* | */bookworm) echo 12 ;;
*) echo 13 ;;
esac
