#!/usr/bin/env bash
# --help and --version of the real program on a machine without a display: printed, status 0.
set -u
program=$1
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANGUAGE=de LC_ALL=C.UTF-8 "$program" "$@"; }
fail=0
help=$(run --help 2>&1); rc=$?
[ $rc -eq 0 ] || { echo "--help: status $rc: $help"; fail=1; }
for want in --live-port --audience-screen --export-csv --tournament-pdf --standings-csv --version; do
  grep -q -- "$want" <<<"$help" || { echo "--help does not name $want:"; echo "$help"; fail=1; }
done
version=$(run --version 2>&1); rc=$?
[ $rc -eq 0 ] || { echo "--version: status $rc: $version"; fail=1; }
grep -Eq '[0-9]+\.[0-9]+' <<<"$version" || { echo "--version names no version: $version"; fail=1; }
exit $fail
