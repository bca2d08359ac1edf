#!/usr/bin/env bash
# Fresh machine to running program: installs what is missing, builds, starts the program
# in its staged program folder (build/stage) on the bundled default data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${BUILD_DIR:-$top/build}
program="$build/stage/tarvil-mobile"
if [ ! -x "$program" ]; then
  echo "The build made no program: $program is missing." >&2
  exit 1
fi
exec "$program" "$@"
