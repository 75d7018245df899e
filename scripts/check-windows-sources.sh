#!/usr/bin/env bash
# Compile-checks the Windows-only sources (folders named win/, and the files that include them)
# with the MinGW cross compiler, since this machine cannot build or run them. Syntax and types
# only: nothing is linked or run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
compiler="${MINGW_CXX:-x86_64-w64-mingw32-g++}"

if ! command -v "$compiler" >/dev/null 2>&1; then
  echo "check-windows-sources: $compiler not found (package g++-mingw-w64-x86-64)" >&2
  exit 1
fi

cd "$root"
mapfile -t sources < <({
  find src -path '*/win/*.cpp'
  grep -rlE '#include "[^"]*/win/[^"]*"' src --include='*.cpp' | grep -v '/win/' || true
} | sort -u)
if [ ${#sources[@]} -eq 0 ]; then
  echo "check-windows-sources: nothing to check"
  exit 0
fi

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -Isrc)
for source in "${sources[@]}"; do
  # Once as an unconfigured build (no publisher pinned), once with a pinned publisher.
  "$compiler" "${flags[@]}" "$source"
  "$compiler" "${flags[@]}" -DZELMO_PUBLISHER_SUBJECT='"Zelmo Example Ltd"' \
    -DZELMO_PUBLISHER_THUMBPRINT='"00112233445566778899AABBCCDDEEFF00112233"' "$source"
  echo "check-windows-sources: $source"
done
