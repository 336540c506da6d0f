#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one over
# its seed corpus (fuzz/corpus/<target>) and then a fixed number of new
# inputs. Usage: scripts/fuzz.sh [runs]   (default 30000 per target)
# FUZZ_SEED fixes libFuzzer's random seed (default 1, so runs repeat).
# Inputs that reach new code go to build-fuzz/corpus/<target>, never into
# the committed corpus; a crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-30000}"
seed="${FUZZ_SEED:-1}"

# Without debug information, as the sanitizer build: a finding's stack names
# its functions all the same, and the build takes two thirds of the time.
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz

status=0
for target in soap_response sql_params numedit_rules sql_clauses search_clauses; do
  found="build-fuzz/corpus/$target"
  mkdir -p "$found"
  log="build-fuzz/fuzz_$target.log"
  if build-fuzz/"fuzz_$target" -runs="$runs" -seed="$seed" -max_len=4096 -timeout=10 \
       -rss_limit_mb=2048 -artifact_prefix="build-fuzz/${target}-" \
       "$found" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz_$target: $runs runs, no finding"
  else
    echo "fuzz_$target: FAILED (input left in build-fuzz/${target}-*)" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done
exit $status
