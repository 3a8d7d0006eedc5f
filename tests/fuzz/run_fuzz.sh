#!/usr/bin/env bash
# Builds the row-reader fuzzer with clang (build dir build-fuzz beside the main build) and runs it
# for a bounded time on a copy of the seed corpus. Any crash, sanitizer report or finding fails.
# Usage: tests/fuzz/run_fuzz.sh [seconds]        (default 60)
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${AEROKICK_FUZZ_BUILD:-$root/build-fuzz}
lock=/tmp/aerokick-build.lock

# Other builds share the two cores: configure and build only while holding the lock.
flock "$lock" env CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
AEROKICK_BUILD_LOCKED=1 flock "$lock" cmake --build "$build" -j2

work=$(mktemp -d /dev/shm/aerokick-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/corpus" "$work/corpus"
mkdir -p "$work/tmp" "$work/artifacts"

status=0
(cd "$work" && TMPDIR="$work/tmp" "$build/fuzz_row_readers" \
    -max_total_time="$seconds" -max_len=1024 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus") || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    mkdir -p "$build/findings"
    cp "$work/artifacts/"* "$build/findings/" 2>/dev/null || true
    echo "run_fuzz.sh: finding (exit $status); inputs kept in $build/findings" >&2
    exit 1
fi
echo "run_fuzz.sh: no finding in $seconds s"
