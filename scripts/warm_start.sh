#!/usr/bin/env bash
# Times a warm start of the game in a real window under Xvfb: from starting the process to the
# line "Title screen shown." in its log, with the working archive already installed in the
# user folder (the first, cold run installs it and is not counted). Prints each run and the
# median in seconds.
#   scripts/warm_start.sh [path/to/zorvane] [RUNS]      (default: build/release/shell/zorvane, 10)
set -euo pipefail
zorvane=${1:-build/release/shell/zorvane}
runs=${2:-10}
if [ "${3:-}" != "--inside" ]; then
  command -v xvfb-run >/dev/null || { echo "warm_start: xvfb-run is not installed" >&2; exit 1; }
  [ -x "$zorvane" ] || { echo "warm_start: no game at $zorvane" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$zorvane" "$runs" --inside
fi
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
log=$user/Zorvane.log

# One start: the seconds until the title line appears, then the game is closed.
start_once() {
  : >"$log"
  local t0 pid
  t0=$(date +%s.%N)
  "$zorvane" --windowed --data-dir "$user" >/dev/null 2>&1 &
  pid=$!
  until grep -q "Title screen shown." "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "warm_start: the game ended before its title" >&2; exit 1; }
    sleep 0.002
  done
  local t1
  t1=$(date +%s.%N)
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }'
}

start_once >/dev/null  # the cold start installs temp/game.zxc
times=()
for i in $(seq 1 "$runs"); do
  t=$(start_once)
  times+=("$t")
  printf 'run %2d: %.3f s\n' "$i" "$t"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "median of %d warm starts: %.3f s\n", NR, m }'
