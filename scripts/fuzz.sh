#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 40) on a copy of
# its seed corpus in fuzz/corpus/<name>. A crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# -O1 with line tables: quick to build, and a finding's stack still names the lines.
CC=clang CXX=clang++ cmake -S . -B build/fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
targets=$(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
cmake --build build/fuzz --target $targets
for t in $targets; do
  name=${t#fuzz_}
  work=build/fuzz/corpus-$name
  rm -rf "$work"; mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  # Inputs up to 64 KiB, or the largest seed (a geometry set, the interface description).
  max_len=$(find "$work" -type f -printf '%s\n' | sort -n | tail -n 1)
  [ "${max_len:-0}" -gt 65536 ] || max_len=65536
  echo "fuzz: $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/$t -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb=2048 -artifact_prefix=build/fuzz/$t- -print_final_stats=1 "$work" \
    > "build/fuzz/$t.log" 2>&1 || { tail -n 60 "build/fuzz/$t.log"; echo "fuzz: $t found a fault"; exit 1; }
  grep -E 'stat::number_of_executed_units|Done' "build/fuzz/$t.log" | head -2 || true
done
