#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (build/test, see scripts/build-test.sh)
# and runs each for SECONDS (default 40) on a copy of its seed corpus in fuzz/corpus/<name>,
# as many at once as the machine has cores (ZV_FUZZ_JOBS to choose). A crash, leak or
# sanitizer report fails the run; the log of each target is build/test/fuzz-runs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
jobs=${ZV_FUZZ_JOBS:-$(nproc)}

targets=$(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
# shellcheck disable=SC2086
scripts/build-test.sh $targets

runs=build/test/fuzz-runs
mkdir -p "$runs"

# Runs one target; its exit status is the fuzzer's.
fuzz_one() {
  local t=$1 name=${1#fuzz_}
  local work=$runs/corpus-$name
  rm -rf "$work"; mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  # Inputs up to 64 KiB, or the largest seed (a geometry set, the interface description).
  local max_len
  max_len=$(find "$work" -type f -printf '%s\n' | sort -n | tail -n 1)
  [ "${max_len:-0}" -gt 65536 ] || max_len=65536
  ASAN_OPTIONS=detect_leaks=1 build/test/fuzz/$t -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb=2048 -artifact_prefix="$runs/$t-" -print_final_stats=1 "$work" \
    > "$runs/$t.log" 2>&1
}

# Prints a finished target's outcome; returns 1 when it found a fault.
report() {
  local t=$1 status=$2
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$runs/$t.log"
    echo "fuzz: $t found a fault (exit $status, log $runs/$t.log)"
    return 1
  fi
  echo "fuzz: $t ran ${seconds}s: $(grep -E 'stat::number_of_executed_units' "$runs/$t.log" | head -1 | tr -s ' ')"
}

# Up to $jobs targets at a time, each for the same SECONDS; every target runs even after a
# fault, and the run fails at the end when any found one.
declare -A running=()
failed=0
wait_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  report "${running[$pid]}" "$status" || failed=1
  unset "running[$pid]"
}
for t in $targets; do
  [ "${#running[@]}" -lt "$jobs" ] || wait_one
  echo "fuzz: $t for ${seconds}s"
  fuzz_one "$t" &
  running[$!]=$t
done
while [ "${#running[@]}" -gt 0 ]; do wait_one; done
[ "$failed" -eq 0 ] || { echo "fuzz: a target found a fault"; exit 1; }
echo "fuzz: every target ran ${seconds}s without a fault"
