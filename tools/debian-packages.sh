#!/bin/sh
# Reads the package list on standard input and prints the names for one Debian release
# (12 or 13), one a line: comments and empty lines dropped, a name marked "@12" or "@13"
# kept only for that release.
#
#   tools/debian-packages.sh 13 < tools/debian-packages.txt
set -eu
release=${1:?release: 12 or 13}
sed -e 's/#.*//' | awk -v release="$release" '
    NF == 0 { next }
    NF == 1 { print $1; next }
    NF == 2 && $2 ~ /^@[0-9]+$/ { if ($2 == "@" release) print $1; next }
    { print "debian-packages: cannot read \"" $0 "\"" > "/dev/stderr"; exit 1 }'
