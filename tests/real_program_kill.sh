#!/usr/bin/env bash
# The real program in a real X window (Xvfb), driven by typed keys and clicks like an operator:
# teams picked, a 10-second set played and stored, the next set started, then SIGKILL.
# The file must reopen intact with the stored set in it.  Usage: real_program_kill.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Settings of its own, never the user's.
export XDG_CONFIG_HOME="$work/config"
sqlite3 Aerokick.db <<'SQL'
CREATE TABLE IF NOT EXISTS Teams ("ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "TeamName" VARCHAR(100),"TeamFarbe" BIGINT);
INSERT INTO Teams (TeamName, TeamFarbe) VALUES ('Adler', 4294901760), ('Bären', 4278190335), ('Möwen', 4294944000);
SQL

cat > inner.sh <<'IN'
set -u
steps=$2
QT_QPA_PLATFORM=xcb "$1" & app=$!   # a real X window, whatever the tests around use
source "$steps"
wait_for_window $app
pick_teams_and_set_length 221
click 73 669                                  # "zurück": the clock shows 00:10
xdotool key s; sleep 4.6                      # three red lights, then green
xdotool key x x m; sleep 11.5                 # goals, then the set ends by time and is stored
xdotool key s; sleep 6
xdotool key m; sleep 0.5                      # set 2 under way
kill -9 $app
wait $app 2>/dev/null
exit 0
IN
xvfb-run -a -s "-screen 0 1200x800x24" bash inner.sh "$program" "$here/real_program_steps.sh"

[ "$(sqlite3 Aerokick.db 'PRAGMA integrity_check')" = ok ] || { echo "integrity check failed"; exit 1; }
rows=$(sqlite3 Aerokick.db 'SELECT Runde1, Runde2 FROM MatchErgebnisse ORDER BY ID' | tr '\n' ' ')
echo "stored: $rows"
[ "$rows" = "2|0 1|0 " ] || { echo "expected set 1 stored as 2:1, got: $rows"; exit 1; }
echo "ok: the stored set survived SIGKILL"
