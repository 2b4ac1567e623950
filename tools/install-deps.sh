#!/bin/sh
# Installs the Debian packages listed in tools/debian-packages.txt that are not installed
# yet, with the names of the release this system runs (Debian 12 or 13; a later Debian or a
# derivative gets 13's names). Uses sudo when not running as root.
set -eu
list="$(dirname "$0")/debian-packages.txt"
release=$("$(dirname "$0")/debian-release.sh")
missing=""
for pkg in $("$(dirname "$0")/debian-packages.sh" "$release" <"$list"); do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $pkg" ;;
    esac
done
[ -z "$missing" ] && exit 0
echo "Installing for Debian $release:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
