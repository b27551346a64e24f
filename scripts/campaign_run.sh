#!/usr/bin/env bash
# The long campaign run: the game plays the Classic campaign and then the Stacker campaign
# headless with the bot, each as a new game from its first level to the game-complete dialog
# (bonus levels included, lost levels played again), through the real binary of a release
# build (GAME, default build-rel/shell/zorvane, made with
# `cmake --build build-rel --target zorvane game_archive`). Prints a line at each new episode,
# the totals and the time taken; keeps the output in build-rel/campaign-run/run.log. Not part
# of the test command: it takes long.
#   scripts/campaign_run.sh [GAME]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build-rel/shell/zorvane}
[ -x "$game" ] || { echo "campaign run: build the release build first (cmake --build build-rel --target zorvane game_archive)"; exit 2; }
work=build-rel/campaign-run
rm -rf "$work"; mkdir -p "$work"
for mode in classic stacker; do
  printf 'wait 200\ncampaign %s\nexpect top-form WGameComplete\n' "$mode" > "$work/$mode.txt"
  start=$(date +%s)
  "$game" --headless --script "$work/$mode.txt" --data-dir "$work/user-$mode" 2>&1 | tee -a "$work/run.log"
  echo "campaign run $mode: $(( $(date +%s) - start )) s" | tee -a "$work/run.log"
done
