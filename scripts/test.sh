#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer
# and warnings as errors, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELMO_TEST_BUILD_DIR:-$root/build/test}"
jobs="${ZELMO_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug builds would otherwise key every object on the folder it was compiled in, and a
# second checkout could reuse nothing.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZELMO_SANITIZE=ON -DZELMO_WERROR=ON -DZELMO_SHARED_LAYERS=ON
cmake --build "$build" -j "$jobs"

# The real executable must start and stop cleanly without a display.
bash "$root/scripts/smoke-launch.sh" "$build/src/zelmo-desktop"

# The release channel (what scripts/run.sh builds: no developer tools, the release update
# feed) is a build of its own; building and starting it here keeps it from rotting. Its
# folder is the run command's, so a later run starts at once.
release="${ZELMO_RUN_BUILD_DIR:-$root/build/run}"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMO_BUILD_TESTS=OFF \
  -DZELMO_RELEASE_CHANNEL=ON
cmake --build "$release" -j "$jobs" --target zelmo-desktop
bash "$root/scripts/smoke-launch.sh" "$release/src/zelmo-desktop"

bash "$root/scripts/check-windows-sources.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
for extra in "$root"/scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  bash "$extra" "$build"
done
echo "All tests passed."
