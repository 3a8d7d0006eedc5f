#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only the missing ones).
set -euo pipefail
pkgs=(qt6-base-dev libqt6sql6-sqlite qt6-multimedia-dev qt6-translations-l10n libqt6svg6
      xvfb xauth xdotool fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev cmake g++ make
      sqlite3 libsqlite3-dev util-linux clang libclang-rt-14-dev python3 pulseaudio pulseaudio-utils libpulse-dev
      pkg-config qt6-httpserver-dev qt6-websockets-dev qt6-l10n-tools qt6-tools-dev-tools
      at-spi2-core dbus-x11 gir1.2-atspi-2.0 python3-gi python3-pyatspi chromium imagemagick strace
      poppler-utils ccache)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
