#!/usr/bin/env bash
# Fuzzes the box-file reader and every decoder of server data briefly, when clang is on the
# machine. Usage: fuzz-smoke.sh <build dir>. FUZZ_RUNS (inputs per target, default 30000) and
# FUZZ_SECONDS (time limit per target, default 12) bound each run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fuzz_build="${1:?usage: fuzz-smoke.sh <build dir>}/fuzz"
fuzz_seeds="$fuzz_build/smoke-seeds"
runs="${FUZZ_RUNS:-30000}"
seconds="${FUZZ_SECONDS:-12}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz-smoke: clang++ not found, fuzzing skipped"
  exit 0
fi

# shellcheck source=../../tools/fuzz_decoders/fuzz-common.sh
source "$root/tools/fuzz_decoders/fuzz-common.sh"
fuzz_build_all

logs="$fuzz_build/smoke"
rm -rf "$logs"
mkdir -p "$logs"
failed=0
while read -r name binary seeds; do
  if fuzz_run "$name" "$binary" "$logs/$name-corpus" "$seeds" "$logs/$name.log" \
      -runs="$runs" -max_total_time="$seconds"; then
    read -r executed speed cov ft <<<"$(fuzz_figures "$logs/$name.log")"
    echo "fuzz-smoke: $name: $executed inputs ($speed/s, cov $cov, ft $ft) without a crash, leak or hang"
  else
    echo "fuzz-smoke: $name FAILED; the log and the input are in $logs"
    tail -n 30 "$logs/$name.log"
    failed=1
  fi
done <<<"$fuzz_targets"
exit "$failed"
