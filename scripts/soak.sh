#!/usr/bin/env bash
# The soak run: the game plays LEVELS levels (default 1000) of both campaigns headless with
# the bot and random input, through the binary of the sanitizer build (build/test, made by
# scripts/test.sh or by hand), with the leak check on. Prints the figures every 10 levels and
# keeps the whole output in build/soak/soak.log. Not part of the test command (hours under
# the sanitizers); the test command plays three levels (shell_soak_short).
#   scripts/soak.sh [LEVELS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
seed=${2:-1}
game=build/test/shell/zorvane
[ -x "$game" ] || { echo "soak: build the sanitizer build first (cmake --build build/test --target zorvane game_archive)"; exit 2; }
work=build/soak
rm -rf "$work"; mkdir -p "$work"
printf 'wait 200\nsoak %s %s\n' "$levels" "$seed" > "$work/soak.txt"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$game" --headless --script "$work/soak.txt" --data-dir "$work/user" 2>&1 | tee "$work/soak.log"
