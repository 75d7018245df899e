# Sourced by scripts/test.d/fuzz-smoke.sh and tools/fuzz_decoders/run-long.sh: builds the fuzz
# targets with clang and writes their seed corpora. Needs $root (the checkout) and $fuzz_build: the
# builds go to $fuzz_build-record-store and $fuzz_build-decoders, the seeds to $fuzz_seeds (default
# $fuzz_build/seeds). Afterwards fuzz_targets lists "<name> <binary> <seed folder>" lines.

fuzz_build_all() {
  local jobs="${ZELMO_JOBS:-2}"
  cmake -S "$root/tools/fuzz_record_store" -B "$fuzz_build-record-store" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fuzz_build-record-store" -j "$jobs"
  cmake -S "$root/tools/fuzz_decoders" -B "$fuzz_build-decoders" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fuzz_build-decoders" -j "$jobs"

  local seeds="${fuzz_seeds:-$fuzz_build/seeds}"
  rm -rf "$seeds"
  "$fuzz_build-record-store/fuzz_record_store_seeds" "$seeds/record_store" >/dev/null
  "$fuzz_build-decoders/fuzz_decoder_seeds" "$seeds" >/dev/null

  fuzz_targets="record_store $fuzz_build-record-store/fuzz_record_store $seeds/record_store"
  local seed_dir
  for seed_dir in "$seeds"/*/; do
    local kind
    kind="$(basename "$seed_dir")"
    [ "$kind" = record_store ] && continue
    fuzz_targets+=$'\n'"$kind $fuzz_build-decoders/fuzz_decoder_$kind ${seed_dir%/}"
  done
}

# Runs one target; a crash, leak, hang or time-out stops it with a non-zero status and leaves
# the input next to the log. Arguments: name binary corpus seeds log [libFuzzer options...]
fuzz_run() {
  local name="$1" binary="$2" corpus="$3" seeds="$4" log="$5"
  shift 5
  mkdir -p "$corpus"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$binary" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$(dirname "$log")/$name-" "$@" "$corpus" "$seeds" >"$log" 2>&1
}

# "<executions> <exec/s> <cov> <ft>" of a finished run's log.
fuzz_figures() {
  local log="$1"
  local executed speed cov ft
  executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  echo "${executed:-?} ${speed:-?} ${cov:-?} ${ft:-?}"
}
