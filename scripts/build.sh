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
if [ "$configured" = 0 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DABT050_SKIP= >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
