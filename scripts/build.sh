#!/usr/bin/env bash
# Installs what is missing and builds into build/: the targets named, or
# everything. Usage: scripts/build.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything takes the test tools too (the manual pages, the Oracle syntax
# check); the targets the demo names need only what building takes.
if [ $# -gt 0 ]; then
  bash scripts/install-deps.sh
else
  bash scripts/install-deps.sh --tests
fi
# Optimised as the module ships, without debug information: the build takes
# much less time on the two cores it has. A build folder already set up so
# is left to ninja, which runs cmake again itself when a CMakeLists.txt
# changed: configuring takes seconds that a second demo run need not wait.
configured=0
if [ -f build/build.ninja ] && [ -f build/CMakeCache.txt ]; then
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' build/CMakeCache.txt \
    && grep -qx 'CMAKE_CXX_FLAGS_RELEASE:STRING=-O2 -DNDEBUG' build/CMakeCache.txt \
    && grep -qx 'ABT050_SKIP:STRING=' build/CMakeCache.txt \
    && configured=1
fi
# A tool of ours (ABT050_HELP2MAN: help2man, ABT050_NODE, ABT050_NPM) that
# the configure of an earlier run did not find (the demo's packages lack the
# test tools) and that is installed now is looked for again, not left "not
# found" in the cache.
if [ "$configured" = 1 ]; then
  found_now=()
  for v in $(sed -n 's/^\(ABT050_[A-Z0-9_]*\):FILEPATH=.*-NOTFOUND$/\1/p' build/CMakeCache.txt); do
    tool=$(printf '%s' "${v#ABT050_}" | tr 'A-Z' 'a-z')
    command -v "$tool" >/dev/null && found_now+=(-U "$v")
  done
  if [ ${#found_now[@]} -gt 0 ]; then
    cmake "${found_now[@]}" -S . -B build >/dev/null
  fi
fi
if [ "$configured" = 0 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DABT050_SKIP= >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
