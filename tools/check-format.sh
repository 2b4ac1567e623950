#!/bin/sh
# Fails, naming the places, when clang-format would change a source file (`make format`
# fixes them).
set -eu
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
