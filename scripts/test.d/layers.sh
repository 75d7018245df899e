#!/usr/bin/env bash
# The layer rules (scripts/check-layers.py): first the check's own test -- a small fixture tree
# passes as it is and fails, naming the rule, for each violation planted in a copy of it -- then
# the check of this tree. The build enforces most of the rules itself (per-layer include roots,
# src/CMakeLists.txt); the scan covers headers, Windows-only folders and libraries.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check=("python3" "$root/scripts/check-layers.py")
fixture="$root/tests/data/layer_check"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

"${check[@]}" --qt-include "$fixture/qt" "$fixture" >/dev/null

# rule | file of the fixture | line planted at its end
plants=(
  'layer-order|src/domain/repository.h|#include "data/source.h"'
  'layer-order|src/core/clock.h|#include "models/record.h"'
  'presentation-data|src/presentation/page.cpp|#include "di/container.h"'
  'presentation-data|src/presentation/page.h|#include "data/source.h"'
  'unknown-root|src/core/clock.h|#include "support/fake_clock.h"'
  'library|src/domain/repository.h|#include <QWidget>'
  'library|src/data/source.h|#include <QtWidgets/QWidget>'
  'platform|src/core/clock.h|#include <windows.h>'
  'platform|src/core/liveness.cpp|#ifndef Q_OS_WIN\n#include <windows.h>\n#endif'
)
for plant in "${plants[@]}"; do
  IFS='|' read -r rule file line <<<"$plant"
  copy="$scratch/tree"
  rm -rf "$copy"
  cp -r "$fixture" "$copy"
  printf '%b\n' "$line" >>"$copy/$file"
  if output="$("${check[@]}" --qt-include "$copy/qt" "$copy" 2>&1)"; then
    echo "layers: the check passed $file with '$line' planted (rule $rule)" >&2
    exit 1
  fi
  if ! grep -q "^${file#src/}:[0-9]*: $rule:" <<<"$output"; then
    echo "layers: planting '$line' in $file did not report rule $rule:" >&2
    echo "$output" >&2
    exit 1
  fi
done
echo "layers: the check finds each of the ${#plants[@]} planted violations"

"${check[@]}" "$root"
