#!/usr/bin/env bash
# Configures and builds the sanitizer build build/test: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, libFuzzer's coverage in the libraries, so that the tests and the
# fuzz targets share one compile of everything. With no argument every target is built,
# otherwise the targets named. Used by scripts/test.sh and scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

# A build/test made by hand with another compiler is configured again from scratch: a
# compiler cannot change in place, and the fuzz targets need clang.
cache=build/test/CMakeCache.txt
if [ -f "$cache" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$cache"; then
  echo "build-test: build/test was configured with another compiler, configuring it with clang"
  rm -rf build/test/CMakeCache.txt build/test/CMakeFiles
fi

# ccache when installed. Paths below the clone's root are hashed relative to it and the
# working folder is left out, so clones in different folders share the cache.
launcher=""
if command -v ccache >/dev/null; then
  launcher=ccache
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

# Line tables only (-g1): a sanitizer report still names file and line, and the objects and
# links shrink to about a third.
CC=clang CXX=clang++ cmake -S . -B build/test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DZV_SANITIZE=ON -DZV_FUZZ=ON -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null

if [ $# -eq 0 ]; then
  cmake --build build/test
else
  cmake --build build/test --target "$@"
fi
