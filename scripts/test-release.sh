#!/usr/bin/env bash
# The data side (no Qt) in the Release build type that packagers use, with its tests: every
# build type compiles with warnings as errors and passes. Builds into build-release-data/
# (or $RELEASE_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${RELEASE_BUILD_DIR:-$top/build-release-data}
BUILD_DIR=$build BUILD_TYPE=Release "$top/scripts/build.sh" -DTARVIL_GUI=OFF
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
