#!/usr/bin/env bash
# The long fuzzing session: every target for RUNS inputs (default 1,000,000), one after the
# other at low priority, then every input of the grown corpus replayed alone to find the slowest.
# Usage: tools/fuzz_decoders/run-long.sh <build dir> [target ...]. MAX_SECONDS bounds each target's
# session when the machine is needed for other work.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fuzz_build="${1:?usage: run-long.sh <build dir> [target ...]}/fuzz"
shift
runs="${RUNS:-1000000}"
limit=()
if [ -n "${MAX_SECONDS:-}" ]; then
  limit=(-max_total_time="$MAX_SECONDS")
fi

# shellcheck source=fuzz-common.sh
source "$root/tools/fuzz_decoders/fuzz-common.sh"
fuzz_build_all

long="$fuzz_build/long"
mkdir -p "$long"
printf '%-14s %10s %8s %7s %6s %6s %11s %10s %s\n' target executions exec/s corpus cov ft slowest_ms replay_max \
  result
status=0
while read -r name binary seeds; do
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
    continue
  fi
  result=ok
  nice -n 15 bash -c "$(declare -f fuzz_run); fuzz_run \"\$@\"" _ "$name" "$binary" "$long/$name-corpus" \
    "$seeds" "$long/$name.log" -runs="$runs" "${limit[@]}" || { result=FAILED; status=1; }
  read -r executed speed cov ft <<<"$(fuzz_figures "$long/$name.log")"
  corpus_size="$(find "$long/$name-corpus" -type f | wc -l)"
  # libFuzzer times each input given as a file: "Executed <file> in <n> ms". A seed goes first in
  # every batch so that the process's one-time set-up is not charged to a corpus input.
  warmup="$(find "$seeds" -type f | head -n 1)"
  find "$long/$name-corpus" -type f -print0 |
    xargs -0 -n 200 nice -n 15 "$binary" -timeout=5 "$warmup" >"$long/$name-replay.log" 2>&1 ||
    { result=FAILED; status=1; }
  # The slowest few again, three times each after the warm-up: the best of three is the input's
  # own cost, not a moment when the machine was busy elsewhere.
  slowest=0
  for input in $(sed -n "s|^Executed \(.*\) in \([0-9]*\) ms$|\2 \1|p" "$long/$name-replay.log" |
      grep -v " $warmup\$" | sort -n | tail -n 3 | cut -d' ' -f2); do
    best="$(nice -n 15 "$binary" -timeout=5 "$warmup" "$input" "$input" "$input" 2>&1 |
      sed -n "s|^Executed $input in \([0-9]*\) ms$|\1|p" | sort -n | head -n 1)"
    if [ -n "$best" ] && [ "$best" -gt "$slowest" ]; then
      slowest="$best"
    fi
  done
  replay_max="$(sed -n 's/^Executed .* in \([0-9]*\) ms$/\1/p' "$long/$name-replay.log" | sort -n | tail -n 1)"
  printf '%-14s %10s %8s %7s %6s %6s %11s %10s %s\n' "$name" "$executed" "$speed" "$corpus_size" "$cov" "$ft" \
    "$slowest" "${replay_max:-?}" "$result"
done <<<"$fuzz_targets"
exit "$status"
