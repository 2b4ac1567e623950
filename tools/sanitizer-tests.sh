#!/usr/bin/env bash
# Builds the tests that need no browser engine with sanitizers and runs them: unit,
# integration, download and thread tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# or the tests of the code of ours with threads (the download component and the prefetch of
# the first windows' pictures) under ThreadSanitizer. Any report fails the run.
#
#   tools/sanitizer-tests.sh address,undefined [BUILD_DIR]
#   tools/sanitizer-tests.sh thread [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=${1:?address,undefined or thread}
build_dir=${2:-$root/build-sanitize-${sanitize%%,*}}

case $sanitize in
thread)
    targets=(lanpo-download-logic-tests lanpo-download-service-tests
        lanpo-picture-prefetch-tests)
    labels='download|threads'
    ;;
*)
    targets=(lanpo-unit-tests lanpo-integration-tests lanpo-download-logic-tests
        lanpo-download-service-tests lanpo-picture-prefetch-tests)
    labels='unit|integration|download|threads'
    ;;
esac

cmake -S "$root" -B "$build_dir" -G Ninja -DLANPO_SANITIZE="$sanitize" \
    -DLANPO_WARNINGS_AS_ERRORS=ON -DLANPO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"

# Leaks are checked too; the few that libraries below us keep for the process's life are
# listed in the suppressions file, each with its reason.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizer-suppressions/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/sanitizer-suppressions/tsan.supp
cd "$build_dir"
ctest --output-on-failure -j 1 --timeout 900 -L "$labels"
