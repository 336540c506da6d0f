#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo database and runs the
# main job: the demo host loads the module and opens ABT050. Without a
# display it runs unattended and closes the window itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
db=build/demo-db
if [ ! -f "$db/kaldo_pec.sqlite" ]; then
  build/db/demo/abt050-demo-db --out "$db"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/abt050-host --db "$db" "$@"
fi
echo "No display: running the host unattended on the offscreen platform."
QT_QPA_PLATFORM=offscreen build/bin/abt050-host --db "$db" --fechar-apos 500 "$@"
