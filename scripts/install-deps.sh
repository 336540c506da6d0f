#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl-dev
  libsqlite3-dev sqlite3 libicu-dev libpugixml-dev libxlsxwriter-dev python3-openpyxl
  unixodbc unixodbc-dev odbcinst libsqliteodbc
  poppler-utils qpdf fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  libreoffice-calc-nogui
  libharfbuzz-dev libdeflate-dev libcurl4-openssl-dev
  clang libclang-rt-14-dev
  dpkg-dev file lintian help2man
  nodejs npm
)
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
