#!/usr/bin/env bash
# Renders the README's pictures of the main screens with the screenshot tool (offscreen, from
# its invented demo data) into docs/screenshots/, in English, German and Croatian.
# Usage: bash scripts/readme-screenshots.sh [build folder with the tools, default build/test]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

scenes=sign_in_login,home_users,home_reports,bundle_window_tags,image_preview_zoomed_turned,workflow_steps_annotated,checklists_dialog_job_errors
if [ ! -d "$build" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZELMO_SANITIZE=ON -DZELMO_WERROR=ON -DZELMO_SHARED_LAYERS=ON
fi
cmake --build "$build" -j "${ZELMO_JOBS:-$(nproc)}" --target zelmo-screenshot

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tools/screenshot/zelmo-screenshot" "$work" --lang en,de,hr --only "$scenes" \
  >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
for picture in "$work"/*.png; do
  mv -f "$picture" "$root/docs/screenshots/$(basename "$picture")"
done
echo "readme-screenshots: $(ls "$root"/docs/screenshots/*.png | wc -l) pictures in docs/screenshots"
