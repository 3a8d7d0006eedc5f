#!/usr/bin/env bash
# The real program in an X window (Xvfb) with --live-port, a set played with typed keys, and
# headless Chromium on /overlay: the page shows the goals, names and clock the scoreboard shows.
# Usage: live_overlay_chromium.sh PROGRAM [FOLDER for the screenshots]
set -euo pipefail
program=$1
here=$(dirname "$(readlink -f "$0")")
out=${2:-$PWD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 -p run
sqlite3 Aerokick.db <<'SQL'
CREATE TABLE IF NOT EXISTS Teams ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TeamName" VARCHAR(100),"TeamFarbe" BIGINT);
INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('Adler', 4294901760), ('Bären', 4278190335), ('Möwen', 4294944000);
SQL
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

cat > inner.sh <<'IN'
set -u
program=$1 port=$2 out=$3 steps=$4
QT_QPA_PLATFORM=xcb "$program" --live-port "$port" & app=$!
source "$steps"
wait_for_window $app
pick_teams_and_set_length 193
import -window root "$out/live_settings.png"
click 73 669                                  # "zurück": the clock shows 01:00
xdotool key s; sleep 4.6                      # three red lights, then green
xdotool key x x m; sleep 1.5                  # 2:1, the clock running
date +%s.%N > fetched; curl -s "http://127.0.0.1:$port/api/state" > state.json
timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1280,720 \
  --timeout=6000 --dump-dom "http://127.0.0.1:$port/overlay" > overlay.html 2>/dev/null
date +%s.%N > dumped
# The hall screen's dark page, and the stream overlay's transparent one.
timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1280,720 \
  --timeout=6000 --screenshot="$out/live_overlay_hall.png" "http://127.0.0.1:$port/overlay?vollbild" 2>/dev/null
timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1280,720 \
  --default-background-color=00000000 --timeout=6000 --screenshot="$out/live_overlay.png" \
  "http://127.0.0.1:$port/overlay" 2>/dev/null
import -window root "$out/live_window.png"
kill $app; wait $app 2>/dev/null
exit 0
IN
xvfb-run -a -s "-screen 0 1200x800x24" bash inner.sh "$program" "$port" "$out" "$here/real_program_steps.sh"

python3 - <<'PY'
import json, re, sys
state = json.load(open("state.json"))
dom = open("overlay.html", encoding="utf-8").read()
def text(id_):
    m = re.search(r'id="%s"[^>]*>([^<]*)<' % id_, dom)
    return m.group(1) if m else None
problems = []
names = [t["name"] for t in state["teams"]]
for key, want in (("g1", "2"), ("g2", "1"), ("n1", names[0]), ("n2", names[1])):
    if text(key) != want:
        problems.append("%s shows %r, not %r" % (key, text(key), want))
if state["goals"] != [2, 1] or "Team1" in names:
    problems.append("the feed says goals %r" % state["goals"])
clock = text("clock") or ""
m = re.fullmatch(r"(\d\d):(\d\d)", clock)
if not m:
    problems.append("clock shows %r" % clock)
else:
    shown = int(m.group(1)) * 60 + int(m.group(2))
    # The page runs the clock on from the feed's milliseconds: between the state fetched and the
    # page dumped, it went down by no more than the time that passed.
    left = state["clockMillis"] / 1000
    passed = float(open("dumped").read()) - float(open("fetched").read())
    if not state["clockRunning"] or not (left - passed - 1.5 <= shown <= left + 1):
        problems.append("clock %s against %.1f s left (running %s)" % (clock, left, state["clockRunning"]))
print("overlay: %s:%s  %s - %s  clock %s; feed: %s, %d ms left" % (text("g1"), text("g2"), text("n1"), text("n2"),
      clock, state["clock"], state["clockMillis"]))
if problems:
    print("\n".join(problems)); sys.exit(1)
PY
echo "ok: the overlay shows what the scoreboard shows; screenshots in $out"
