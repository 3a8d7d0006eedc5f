#!/usr/bin/env bash
# Sets up, builds and starts the program in the caller's current directory
# (where "Aerokick.db" and "ScreenShots" belong).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/src/app/Kavro_Aerokick" "$@"
