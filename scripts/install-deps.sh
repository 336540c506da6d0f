#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing): what
# building and running the module takes, and with --tests also the tools
# the tests read the results with (the demo need not wait for them).
# Usage: scripts/install-deps.sh [--tests]
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev
  libsqlite3-dev libicu-dev libpugixml-dev libxlsxwriter-dev
  unixodbc unixodbc-dev odbcinst libsqliteodbc
  fonts-liberation2 fonts-dejavu-core
  libharfbuzz-dev libfreetype-dev libdeflate-dev libcurl4-openssl-dev
  # The print server's queues take the engine's PDF through libcups.
  libcups2-dev
)
if [ "${1:-}" = --tests ]; then
  packages+=(
    sqlite3 python3-openpyxl poppler-utils qpdf
    # Faces the PDF tests fall back to: TrueType (WenQuanYi) and PostScript
    # outlines, name-keyed (STIX) and CID-keyed (Noto Sans CJK).
    fonts-wqy-microhei fonts-stix fonts-noto-cjk
    libreoffice-calc-nogui
    clang libclang-rt-14-dev
    dpkg-dev file lintian help2man
    # Kills a test run at one chosen system call (the commit of a file).
    strace
    # A print server of the tests' own, with queues printing to PDF files.
    cups cups-client printer-driver-cups-pdf
    nodejs npm
  )
fi
missing=()
for p in "${packages[@]}"; do
  # A Node.js from another source carries its own npm and conflicts with Debian's.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
