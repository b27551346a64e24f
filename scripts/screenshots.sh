#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/ with the game itself: the headless runs of
# tests/fixtures/shell/ that play the shipped levels save their screens, and the ones the
# docs show are copied here. Uses the game built by scripts/play.sh, or the one named.
#   scripts/screenshots.sh [path/to/zorvane]
set -euo pipefail
cd "$(dirname "$0")/.."
zorvane=${1:-build/release/shell/zorvane}
if [[ ! -x $zorvane ]]; then
  echo "screenshots: no game at $zorvane (build it with scripts/play.sh --version, or name it)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in play_classic_win play_classic_loss play_stacker; do
  "$zorvane" --headless --script "tests/fixtures/shell/$run.txt" --shots "$work/shots" \
    --data-dir "$work/$run" >"$work/$run.out" || { cat "$work/$run.out" >&2; exit 1; }
done
mkdir -p docs/screenshots
for shot in title classic-mid classic-won episode-map classic-lost stacker-mid stacker-between-levels; do
  cp "$work/shots/$shot.png" "docs/screenshots/$shot.png"
done
echo "screenshots: docs/screenshots/ made by $zorvane"
