# What an operator does in the real program's X window, for the tests that drive it with
# xdotool (sourced inside xvfb-run).

# Waits for the window of process $1 and gives it the scoreboard's size; sets win.
wait_for_window() {
  win=""
  for _ in $(seq 100); do win=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1); [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || { echo "no window"; kill -9 "$1"; exit 1; }
  sleep 1
  xdotool windowsize "$win" 1046 690; sleep 0.5
}

click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }

# The second and third stored team, and the set length whose button on the settings page is at
# height $1 (193 "1 Minute", 221 "10 Sekunden"); ends on the settings page.
pick_teams_and_set_length() {
  click 110 8                                   # menu "Teams"
  click 178 122; xdotool key Down Return; sleep 0.3   # team 1
  click 780 125; xdotool key Down Down Return; sleep 0.3  # team 2
  click 73 669                                  # "zurück"
  click 43 8                                    # menu "Einstellung"
  click 160 "$1"
}
