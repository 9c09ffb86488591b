#!/bin/sh
# The headless machine's memory over a long run: GAMES auto-play games on a
# 6 by 6 board (the computer plays both sides, with the sound on), the
# process's resident memory sampled as it goes.
#
#   tools/long_run_memory.sh [GAMES] [HEADLESS]
#
# GAMES defaults to 240, HEADLESS to build/bin/zorb-headless.
set -e
games=${1:-240}
headless=${2:-build/bin/zorb-headless}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

{
  # Title screen: a 6 by 6 board; in the game less time per move.
  printf 'idle\nkey v\nidle\nkey F3\nkey F3\nkey F5\nkey F5\nidle\nkey Space\nidle\nkey -\nkey -\nkey -\nidle\n'
  i=0
  while [ $i -lt "$games" ]; do
    printf 'key F3\nwait 3000\nidle\nkey Esc\nidle\nkey Space\nidle\n'
    i=$((i + 1))
  done
} >"$dir/script"

"$headless" --script "$dir/script" --out "$dir" &
pid=$!
first=""
last=""
samples=0
while kill -0 $pid 2>/dev/null; do
  rss=$(awk '/VmRSS/ { print $2 }' /proc/$pid/status 2>/dev/null || true)
  if [ -n "$rss" ]; then
    [ -z "$first" ] && first=$rss
    last=$rss
    samples=$((samples + 1))
    [ $((samples % 10)) = 0 ] && echo "  after $((samples / 2)) s: $rss kB"
  fi
  sleep 0.5
done
wait $pid || { echo "zorb-headless failed" >&2; exit 1; }
tones=$(wc -l <"$dir/speaker.log")
echo "$games games, $tones tones: resident memory $first kB at the start, $last kB at the end"
