#!/bin/sh
# Runs every fuzz target of BUILD_DIR/fuzz for SECONDS each, up to PARALLEL at
# once, on a working corpus in BUILD_DIR/corpus/NAME seeded from
# fuzz/corpus/NAME (which is read only). Exits 1 after any finding (a crash,
# a sanitizer's report, a leak, an input slower than 20 s); its input is kept
# as BUILD_DIR/findings/NAME-*.
#   fuzz/run.sh BUILD_DIR SECONDS [PARALLEL] [TARGET...]
set -u
cd "$(dirname "$0")/.."
build=$1
seconds=$2
parallel=${3:-$(nproc 2>/dev/null || echo 1)}
[ $# -ge 3 ] && shift 3 || shift $#
targets=${*:-"position engine_cli script_parse script_run utf8 sdl_keymap web_keymap pdn"}
mkdir -p "$build/findings" "$build/logs"

run_one() {
  name=$1
  mkdir -p "$build/corpus/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    "$build/corpus/$name" "fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1
  echo $? >"$build/logs/$name.status"
}

running=0
for name in $targets; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait
    running=0
  fi
done
wait

failed=0
for name in $targets; do
  log="$build/logs/$name.log"
  status=$(cat "$build/logs/$name.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  last=$(grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE)' "$log" | tail -1)
  cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
  corpus=$(ls "$build/corpus/$name" | wc -l)
  if [ "$status" = 0 ]; then
    echo "fuzz $name: ${runs:-?} runs, ${speed:-?}/s, cov ${cov:-?}, ft ${ft:-?}, corpus $corpus inputs"
  else
    failed=1
    echo "fuzz $name: FINDING (status $status), input in $build/findings/; the log's end:"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|deadly signal|timeout' "$log" | head -20
  fi
done
exit $failed
