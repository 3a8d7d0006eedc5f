#!/usr/bin/env bash
# Counts how often a running program and the sound server wake up while nothing plays.
# Usage: sound_idle_wakeups.sh SECONDS COMMAND [ARGS...]
#   Needs a server from audio-sink.sh (PULSE_SERVER set). Waits 5 s after start, then counts the
#   context switches of all the program's threads and of the server, their CPU time, and the state
#   of the null sink (SUSPENDED once nothing holds it).
set -u
secs=$1; shift
dir=${AUDIO_SINK_DIR:-/tmp/audio-sink}
server=$(cat "$dir/server.pid")
"$@" >/dev/null 2>&1 &
pid=$!
sleep 5

switches() {  # voluntary + involuntary context switches of every thread of $1
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}
cputicks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
perthread() {
  for t in /proc/"$1"/task/*; do
    printf '%s=%s ' "$(cat "$t"/comm | tr ' ' _)" \
      "$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$t"/status)"
  done
}

p0=$(switches $pid); s0=$(switches $server); c0=$(cputicks $pid); sc0=$(cputicks $server)
t0=$(perthread $pid)
sleep "$secs"
p1=$(switches $pid); s1=$(switches $server); c1=$(cputicks $pid); sc1=$(cputicks $server)
t1=$(perthread $pid)
hz=$(getconf CLK_TCK)
state=$(PULSE_SERVER=unix:$dir/native pactl list short sinks | awk '{ print $NF }')
inputs=$(PULSE_SERVER=unix:$dir/native pactl list short sink-inputs | wc -l)
kill "$pid"; wait "$pid" 2>/dev/null
awk -v p="$((p1 - p0))" -v s="$((s1 - s0))" -v c="$((c1 - c0))" -v sc="$((sc1 - sc0))" \
    -v t="$secs" -v hz="$hz" 'BEGIN {
  printf "program: %.1f wake-ups/s, %.2f %% CPU\n", p / t, 100 * c / hz / t
  printf "server:  %.1f wake-ups/s, %.2f %% CPU\n", s / t, 100 * sc / hz / t }'
echo "sink: $state, streams: $inputs"
echo "threads before: $t0"
echo "threads after:  $t1"
