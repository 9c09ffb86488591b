#!/bin/sh
# What the game's window costs while it waits: the CPU share of one core that
# the whole process (every thread, the graphics driver's included) uses on
# each screen that waits for the user, under Xvfb without a GPU.
#
#   tools/idle_cpu.sh [GAME]     GAME defaults to build/bin/zorbelmantiko
#
# Environment: IDLE_SECONDS (sampling time per screen, default 5),
# SDL_AUDIODRIVER (default dummy), IDLE_THREADS=1 to list the busiest threads.
# Needs Xvfb and xdotool.
set -e
game=${1:-build/bin/zorbelmantiko}
seconds=${IDLE_SECONDS:-5}
hz=$(getconf CLK_TCK)

n=60
while [ -e /tmp/.X$n-lock ] && [ $n -lt 99 ]; do n=$((n + 1)); done
display=:$n
Xvfb $display -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM
for i in $(seq 50); do
  DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$game" &
game_pid=$!
window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name Zorbelmantiko | head -1)
DISPLAY=$display xdotool windowfocus --sync "$window"

keys() { DISPLAY=$display xdotool key --delay 80 "$@"; sleep 1.5; }

# utime + stime of the whole process, in clock ticks.
process_ticks() { sed 's/.*) //' /proc/$game_pid/stat | awk '{ print $12 + $13 }'; }

# utime + stime of each thread, "name ticks" a line, summed by thread name
# with its number dropped (llvmpipe-0, llvmpipe-1 ... count as one).
thread_ticks() {
  for t in /proc/$game_pid/task/*; do
    name=$(cat $t/comm 2>/dev/null | sed 's/[-:]*[0-9]*$//')
    ticks=$(sed 's/.*) //' $t/stat 2>/dev/null | awk '{ print $12 + $13 }')
    [ -n "$ticks" ] && echo "$name $ticks"
  done | awk '{ s[$1] += $2 } END { for (k in s) print k, s[k] }' | sort
}

sample() {
  before=$(process_ticks)
  [ "$IDLE_THREADS" = 1 ] && thread_ticks >/tmp/idle_cpu_threads.$$
  sleep "$seconds"
  after=$(process_ticks)
  awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$seconds" -v name="$1" \
    'BEGIN { printf "  %-32s %6.2f %% of one core\n", name, (a - b) * 100.0 / hz / s }'
  if [ "$IDLE_THREADS" = 1 ]; then
    thread_ticks | join /tmp/idle_cpu_threads.$$ - |
      awk -v hz="$hz" -v s="$seconds" '{ d = $3 - $2; if (d > 0) printf "      %-20s %6.2f %%\n", $1, d * 100.0 / hz / s }'
    rm -f /tmp/idle_cpu_threads.$$
  fi
}

echo "Whole game process while it waits, $seconds s a screen, Xvfb $display:"
sleep 2
sample "start page"
keys v
sample "title screen"
keys space
sample "board, waiting for a move"
keys F10
sample "help page"
keys space space space Escape
keys Escape space space space
sample "free-typing page"
rss=$(awk '/VmRSS/ { print $2 }' /proc/$game_pid/status)
echo "  resident memory at the end: $rss kB"
