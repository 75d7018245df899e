#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer
# and warnings as errors, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELMO_TEST_BUILD_DIR:-$root/build/test}"
jobs="${ZELMO_JOBS:-$(nproc)}"

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZELMO_SANITIZE=ON -DZELMO_WERROR=ON
cmake --build "$build" -j "$jobs"

# The real executable must start and stop cleanly without a display.
bash "$root/scripts/smoke-launch.sh" "$build/src/zelmo-desktop"

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
for extra in "$root"/scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  bash "$extra" "$build"
done
echo "All tests passed."
