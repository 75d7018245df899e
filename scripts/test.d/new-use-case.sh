#!/usr/bin/env bash
# The scaffolding command (scripts/new-use-case.sh) in a scratch copy of the tree: a new module
# with one operation, a second operation in it, and a use case over an operation of a module
# written by hand; then the layer check on the copy, and only the generated tests' targets
# built and run there. The copy keeps the checkout's relative layout, so with CCACHE_BASEDIR at
# the copy the compiler cache of an earlier build serves every unchanged object.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
jobs="${ZELMO_JOBS:-2}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/zelmo-new-use-case-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
started=$SECONDS

tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch" -xf -

bash "$scratch/scripts/new-use-case.sh" release_notes GetReleaseNotes >/dev/null
bash "$scratch/scripts/new-use-case.sh" release_notes GetLatestNote >/dev/null
bash "$scratch/scripts/new-use-case.sh" update CheckFeed --calls getVersionInfo >/dev/null
# Running it again for the same operation writes nothing and fails.
if bash "$scratch/scripts/new-use-case.sh" release_notes GetReleaseNotes >/dev/null 2>&1; then
  echo "new-use-case: a second run for the same operation did not refuse" >&2
  exit 1
fi
python3 "$root/scripts/check-layers.py" "$scratch" >/dev/null

tests=(data_modules_release_notes_get_release_notes data_modules_release_notes_get_latest_note
       domain_modules_update_check_feed)
export CCACHE_BASEDIR="$scratch" CCACHE_NOHASHDIR=1
cmake -S "$scratch" -B "$scratch/build/test" -DCMAKE_BUILD_TYPE=Debug -DZELMO_SANITIZE=ON -DZELMO_WERROR=ON -DZELMO_SHARED_LAYERS=ON \
  -DZELMO_BUILD_SERVER=OFF >/dev/null
cmake --build "$scratch/build/test" -j "$jobs" --target "${tests[@]}" >/dev/null
ctest --test-dir "$scratch/build/test" --output-on-failure -R "^($(IFS='|'; echo "${tests[*]}"))\$" >/dev/null
echo "new-use-case: three generated operations built and passed in $((SECONDS - started)) s"
