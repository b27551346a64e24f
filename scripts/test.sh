#!/usr/bin/env bash
# Installs the dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then runs each fuzzer for a few seconds
# (ZV_FUZZ_SECONDS, default 5: the whole command stays well under 20 minutes on two cores;
# the long fuzzing runs are made by hand with scripts/fuzz.sh and a larger figure).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# Line tables only (-g1): a sanitizer report still names file and line, and the objects and
# links of the ~400 targets shrink to about a third (a shell test: 5.9 MB to 2.1 MB, compiled
# in 70 % of the time).
cmake -S . -B build/test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
scripts/fuzz.sh "${ZV_FUZZ_SECONDS:-5}"
