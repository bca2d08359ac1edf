#!/usr/bin/env bash
# The tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer: the windows,
# the dialogs, the component layer, the random session and the data side beneath them. Builds
# into build-sanitize/ (or $SANITIZE_BUILD_DIR); the end-to-end run in Xvfb is left to the
# plain build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$top/build-sanitize}
BUILD_DIR=$build "$top/scripts/build.sh" -DTARVIL_SANITIZE=ON -DTARVIL_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
# Qt keeps some allocations for the whole process; leaks are not what this run looks for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 1200 -E '^EndToEnd\.'
