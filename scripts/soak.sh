#!/usr/bin/env bash
# The soak run: the game plays LEVELS levels (default 1000) of both campaigns headless with
# the bot and random input, under AddressSanitizer (leak check on) and
# UndefinedBehaviorSanitizer. Prints the figures every 10 levels and keeps the whole output in
# build/soak/soak.log. Not part of the test command (hours); the test command plays a short
# soak (shell_soak_short).
#
# The game is built for it in build/asan: clang with both sanitizers and nothing else. The
# test build (build/test) carries libFuzzer's coverage calls in every object as well, which
# makes a level take about twice as long.
#   scripts/soak.sh [LEVELS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
seed=${2:-1}

launcher=""
if command -v ccache >/dev/null; then
  launcher=ccache
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B build/asan "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
cmake --build build/asan --target zorvane game_archive

game=build/asan/shell/zorvane
work=build/soak
rm -rf "$work"; mkdir -p "$work"
printf 'wait 200\nsoak %s %s\n' "$levels" "$seed" > "$work/soak.txt"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$game" --headless --script "$work/soak.txt" --data-dir "$work/user" 2>&1 | tee "$work/soak.log"
