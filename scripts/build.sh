#!/usr/bin/env bash
# Configures (once) and builds incrementally. Usage: build.sh [BUILD_DIR] [extra cmake args...]
# AEROKICK_BUILD_TARGET names one target to build instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}; shift || true
# A compiler cache outside the tree, keyed on paths relative to it: a fresh clone elsewhere builds
# from what an earlier clone compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
fi
# One build at a time on this machine: serialise through a lock.
AEROKICK_BUILD_LOCKED=1 flock /tmp/aerokick-build.lock cmake --build "$dir" -j2 ${AEROKICK_BUILD_TARGET:+--target "$AEROKICK_BUILD_TARGET"}
