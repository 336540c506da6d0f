#!/usr/bin/env bash
# Installs what is missing, builds what the demo runs (the module, the demo
# host and the tools, none of the tests or benchmarks), makes the demo
# database and runs the main job: the demo host loads the module and opens
# ABT050. Without a display the host runs unattended (it closes the window
# itself) and the same report is written to a PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh abt050-demo
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The module's users read numbers and dates the Brazilian way.
case "${LANG:-C}" in C|C.*|POSIX) export LANG=pt_BR.UTF-8 ;; esac
db=build/demo-db
if [ ! -f "$db/kaldo_pec.sqlite" ]; then
  build/db/demo/abt050-demo-db --out "$db"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/abt050-host --db "$db" "$@"
fi
echo "No display: running the host unattended on the offscreen platform."
QT_QPA_PLATFORM=offscreen build/bin/abt050-host --db "$db" --fechar-apos 500 "$@"
first=$(date +01/%m/%Y)
last=$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%d/%m/%Y)
pdf=build/demo-abt050.pdf
QT_QPA_PLATFORM=offscreen build/tools/abt050_report/abt050-report --db "$db" --empresa 1 \
  --de "$first" --ate "$last" --analitico --pdf "$pdf"
echo "The analytic ABT050 report of company 1 for $first to $last is in $(pwd)/$pdf"
# The same report through ODBC, with Debian's SQLite ODBC driver on the same files.
odbc_pdf=build/demo-abt050-odbc.pdf
QT_QPA_PLATFORM=offscreen build/tools/abt050_report/abt050-report \
  --odbc "DRIVER=SQLite3;Database=$(pwd)/$db/kaldo.sqlite" --empresa 1 \
  --de "$first" --ate "$last" --analitico --pdf "$odbc_pdf"
echo "The same report read through ODBC is in $(pwd)/$odbc_pdf"
