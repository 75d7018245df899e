#!/usr/bin/env bash
# Fuzzes the box-file reader for a bounded number of inputs when clang is on the machine.
# Usage: fuzz-smoke.sh <build dir>. FUZZ_RUNS changes the number of inputs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:?usage: fuzz-smoke.sh <build dir>}/fuzz-record-store"
runs="${FUZZ_RUNS:-200000}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz-smoke: clang++ not found, record-store fuzzing skipped"
  exit 0
fi

cmake -S "$root/tools/fuzz_record_store" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${ZELMO_JOBS:-2}"

seeds="$build/seeds"
found="$build/found"
rm -rf "$seeds" "$found"
mkdir -p "$found"
"$build/fuzz_record_store_seeds" "$seeds"

# A hang or crash stops the run with a non-zero status and leaves the input in $build.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/fuzz_record_store" -runs="$runs" -max_total_time=120 -timeout=5 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/" "$found" "$seeds" 2>&1 | tee "$build/fuzz.log" | tail -n 12
executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz.log")"
echo "fuzz-smoke: ${executed:-?} inputs without a crash, leak or hang"
