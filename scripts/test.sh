#!/usr/bin/env bash
# Installs the dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then runs each fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build/test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
scripts/fuzz.sh "${ZV_FUZZ_SECONDS:-30}"
