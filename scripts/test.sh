#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless: first the normal build, then the
# AddressSanitizer/UndefinedBehaviorSanitizer build with leak checking. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
# The suite checks the German interface word for word; the English one has tests of its own.
export LANGUAGE=de
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

"$root/scripts/build.sh" "$root/build"
# The quick tests two at a time, then the slow ones (real clocks, real windows, kills) alone.
(cd "$root/build" && ctest --output-on-failure --timeout 600 -LE slow -j2 "$@")
(cd "$root/build" && ctest --output-on-failure --timeout 900 -L slow "$@")

if [ "${AEROKICK_SKIP_SANITIZER:-0}" != "1" ]; then
  # The sanitizer build: the model, the controller, the feed and the stores (label memory); the
  # windows, the attacks and the real program are left to the normal build.
  AEROKICK_BUILD_TARGET=aerokick_memory_tests \
    "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DAEROKICK_SANITIZE=ON -DAEROKICK_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd "$root/build-asan" && ctest --output-on-failure --timeout 900 -L memory -j2 "$@")
fi
