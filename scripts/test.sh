#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the fuzz
# targets' short runs, and the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
(cd build && ctest -j2 --output-on-failure --timeout 600)
bash scripts/fuzz.sh
bash scripts/sanitize.sh
