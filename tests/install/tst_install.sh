#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR as a site would (prefix /usr),
# checks what went where, runs the demo from the installed files alone, loads
# the installed module from a minimal host, then builds the Debian package and
# reads it back. The build and source folders come from ctest's environment.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/abt050-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
dest=$work/root
root=$dest/usr

# Stripped, as the package is.
DESTDIR=$dest "$CMAKE" --install "$ABT050_BUILD" --prefix /usr --strip >"$work/install.log" \
  || { cat "$work/install.log" >&2; fail "cmake --install"; }

# 1. Layout: exactly these files, the module a plain file in a folder of its
# own (no link chain, no header, nothing of the tests or benchmarks).
expected=(
  "$ABT050_BINDIR/abt050-demo-db"
  "$ABT050_BINDIR/abt050-host"
  "$ABT050_BINDIR/abt050-report"
  "$ABT050_BINDIR/abt050-site-check"
  "$ABT050_BINDIR/abt050-soap-catalog"
  "$ABT050_MODULEDIR/libabt050.so"
  "$ABT050_MODULEDIR/libkaldo_oracle_rules.so"
  "$ABT050_MODULEDIR/libabt050_xlsx.so"
  "$ABT050_DATADIR/abt050/SITE.md"
  "$ABT050_DATADIR/abt050/db/README.md"
  "$ABT050_DATADIR/lintian/overrides/abt050"
  "$ABT050_DOCDIR/copyright"
  "$ABT050_DOCDIR/changelog.gz"
)
for p in abt050-demo-db abt050-host abt050-report abt050-site-check abt050-soap-catalog; do
  expected+=("$ABT050_MANDIR/man1/$p.1.gz")
done
for f in "$ABT050_SOURCE"/db/schema/*.sql; do
  expected+=("$ABT050_DATADIR/abt050/db/schema/$(basename "$f")")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) \
  || fail "installed files differ from the expected layout (< expected, > installed)"
for p in abt050-demo-db abt050-host abt050-report abt050-site-check abt050-soap-catalog; do
  [ -x "$root/$ABT050_BINDIR/$p" ] || fail "$p is not executable"
done
module=$root/$ABT050_MODULEDIR/libabt050.so
rules=$root/$ABT050_MODULEDIR/libkaldo_oracle_rules.so
exports=$(nm -D --defined-only "$rules" | awk '{print $3}' | tr '\n' ' ')
[ "$exports" = "sqlite3_kaldooraclerules_init " ] \
  || fail "the SQLite extension exports more or less than its entry point: $exports"
xlsx=$root/$ABT050_MODULEDIR/libabt050_xlsx.so
exports=$(nm -D --defined-only "$xlsx" | awk '{print $3}' | tr '\n' ' ')
[ "$exports" = "abt050_funcoes_xlsx lxw_tmpfile " ] \
  || fail "the workbook writer's plug-in exports more or less than its entry point and lxw_tmpfile: $exports"
# The module's start loads no workbook library: its plug-in does, at the first export.
! readelf -d "$module" | grep -q 'NEEDED.*libxlsxwriter' || fail "the module links the workbook library itself"
exports=$(nm -D --defined-only "$module" | awk '{print $3}' | sort | tr '\n' ' ')
[ "$exports" = "DBSync Ex_F_RSaldoDisponivelVencimento LibExit " ] \
  || fail "the module exports more or less than its entry points: $exports"
grep -q "$ABT050_MODULEDIR/libabt050.so" "$root/$ABT050_DATADIR/abt050/SITE.md" \
  || fail "the site text does not name where the module is"

# 2. No folder of the build machine inside what is installed: no run path
# into the build tree, no source file names.
if [ "$ABT050_CHECK_PATHS" = 1 ]; then
  for d in "$ABT050_BUILD" "$ABT050_SOURCE"; do
    hits=$(grep -rlF -- "$d" "$dest" || true)
    [ -z "$hits" ] || fail "installed files name $d: $hits"
  done
else
  echo "build paths not checked: debug or instrumented build"
fi
# The manual pages are compressed, so the search above does not see into them.
for p in abt050-demo-db abt050-host abt050-report abt050-site-check abt050-soap-catalog; do
  page=$(zcat "$root/$ABT050_MANDIR/man1/$p.1.gz")
  grep -q "^$p \\\\- " <<<"$page" || fail "the manual page of $p has no NAME line: $(head -c 400 <<<"$page")"
  grep -qi "help" <<<"$page" || fail "the manual page of $p does not hold its --help"
  if [ "$ABT050_CHECK_PATHS" = 1 ]; then
    ! grep -qF -e "$ABT050_BUILD" -e "$ABT050_SOURCE" <<<"$page" || fail "the manual page of $p names the build"
  fi
done

# A run path, if any, only relative to the installed file itself.
for f in "$root/$ABT050_BINDIR"/* "$module" "$rules" "$xlsx"; do
  for entry in $(readelf -d "$f" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p' | tr ':' ' '); do
    case "$entry" in
      '$ORIGIN'|'$ORIGIN/'*) ;;
      *) fail "$f carries the run path $entry" ;;
    esac
  done
done

# 3. The demo from the installed files alone, away from the build tree.
cd "$work"
env -u LD_LIBRARY_PATH "$root/$ABT050_BINDIR/abt050-demo-db" --out "$work/db" --orders 200 >"$work/demo-db.log" 2>&1 \
  || { cat "$work/demo-db.log" >&2; fail "abt050-demo-db"; }
[ -f "$work/db/kaldo_pec.sqlite" ] || fail "abt050-demo-db made no database"
first=$(date +01/%m/%Y)
last=$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%d/%m/%Y)
env -u LD_LIBRARY_PATH "$root/$ABT050_BINDIR/abt050-report" --db "$work/db" --empresa 1 \
  --de "$first" --ate "$last" --analitico --pdf "$work/abt050.pdf" >"$work/report.log" 2>&1 \
  || { cat "$work/report.log" >&2; fail "abt050-report"; }
[ "$(head -c 5 "$work/abt050.pdf")" = "%PDF-" ] || fail "abt050-report wrote no PDF"
if command -v pdftotext >/dev/null; then
  pdftotext "$work/abt050.pdf" - | grep -q "$first" || fail "the PDF does not show the period's first day $first"
fi
# The check a site runs before the first use, on the demo files: every step
# ok or not applicable.
env -u LD_LIBRARY_PATH "$root/$ABT050_BINDIR/abt050-site-check" --db "$work/db" >"$work/site-check.log" 2>&1 \
  || { cat "$work/site-check.log" >&2; fail "abt050-site-check"; }
grep -q "^Instrução abt050/Q_Analitico: .* ok$" "$work/site-check.log" \
  || { cat "$work/site-check.log" >&2; fail "abt050-site-check did not check the analytic statement"; }

# 4. The installed module from the smallest host, and from the demo host,
# which must find the installed module by itself.
# The probe links no Qt, so unloading the module unloads Qt Core as well,
# which leaves 8 bytes of its own behind (so does a library holding nothing
# but a QString): no leak check for the probe under the sanitizers. The
# module's own releases are checked by the module tests, Qt loaded.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$ABT050_PROBE" "$module" "$rules" >"$work/probe.log" 2>&1 || { cat "$work/probe.log" >&2; fail "load probe"; }
env -u LD_LIBRARY_PATH LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" \
  "$root/$ABT050_BINDIR/abt050-host" --db "$work/db" --fechar-apos 300 >"$work/host.log" 2>&1 \
  || { cat "$work/host.log" >&2; fail "abt050-host"; }
grep -q 'exibida' "$work/host.log" || { cat "$work/host.log" >&2; fail "abt050-host showed no window"; }
grep -qF "file=$module " "$work"/ld.* || fail "abt050-host did not load the installed module"

# 5. The Debian package, read back.
"$CPACK" --config "$ABT050_BUILD/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(find "$work/pkg" -maxdepth 1 -name '*.deb')
[ "$(echo "$deb" | wc -l)" = 1 ] && [ -n "$deb" ] || fail "cpack made no single .deb: $deb"
[ "$(dpkg-deb -f "$deb" Package)" = abt050 ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$ABT050_VERSION" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-liberation2 libc6 libqt6widgets6 libsqlite3-0 libodbc2 libxlsxwriter4; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends lacks $d: $depends"
done
description=$(dpkg-deb -f "$deb" Description)
grep -q "Relatório de Saldo Disponível por Vencimento" <<<"$description" || fail "description: $description"
! grep -qE '&[a-z]+;' <<<"$description" || fail "description with escaped characters: $description"
# Nothing to run at installation: the module's folder is its hosts' own,
# not one the dynamic linker searches.
dpkg-deb -e "$deb" "$work/control"
scripts=$(cd "$work/control" && ls | grep -vxE 'control|md5sums' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "./usr/$ABT050_MODULEDIR/libabt050.so" "./usr/$ABT050_MODULEDIR/libkaldo_oracle_rules.so" \
         "./usr/$ABT050_MODULEDIR/libabt050_xlsx.so" \
         "./usr/$ABT050_BINDIR/abt050-report" \
         "./usr/$ABT050_DOCDIR/copyright" "./usr/$ABT050_DATADIR/abt050/SITE.md"; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
if [ "$ABT050_CHECK_PATHS" = 1 ]; then
  dpkg-deb -x "$deb" "$work/deb"
  for d in "$ABT050_BUILD" "$ABT050_SOURCE"; do
    hits=$(grep -rlF -- "$d" "$work/deb" || true)
    [ -z "$hits" ] || fail "packaged files name $d: $hits"
  done
fi
# Debian's checker: no error and no warning; and, among its remarks, none
# about the hardening of the binaries or sections a stripped binary keeps.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
LC_ALL=C.UTF-8 lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
  || { grep -v "root privileges" "$work/lintian.log" >&2; fail "lintian"; }
LC_ALL=C.UTF-8 lintian -I --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro,hardening-no-pie,binary-has-unneeded-section \
  "$deb" 2>/dev/null >"$work/lintian-hardening.log" || true
if [ "$ABT050_CHECK_PATHS" = 1 ] && [ -s "$work/lintian-hardening.log" ]; then
  cat "$work/lintian-hardening.log" >&2
  fail "the packaged binaries lack Debian's hardening or keep sections dh_strip removes"
fi
echo "installed tree, demo run, module load, package and lintian: ok"
