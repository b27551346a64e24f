#!/usr/bin/env bash
# Installs the dependencies, builds everything once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/build-test.sh: the tests and the fuzz targets share the
# build), runs every test, then runs each fuzzer for a few seconds, two at a time on two cores
# (ZV_FUZZ_SECONDS, default 5; the long fuzzing runs are made by hand with scripts/fuzz.sh and
# a larger figure).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build-test.sh
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
scripts/fuzz.sh "${ZV_FUZZ_SECONDS:-5}"
