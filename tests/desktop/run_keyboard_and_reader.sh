#!/usr/bin/env bash
# A desktop session of its own: a session bus (and with it the accessibility bus) and an X server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 "$here/keyboard_and_reader.py" "$1"
