#!/usr/bin/env bash
# The reference server under attack: a normal client's p50/p99 beside 2,000 idle, header-
# dribbling and body-dribbling connections from 50 loopback addresses (tools/load_test/run.sh,
# MODE=attack). Fails when a normal request fails or its p99 is above a second. Usage:
# server-attack.sh <build dir>; the optimised server is built in <build dir>/attack. ROW_SECONDS
# (default 10) bounds each of the four rows; the whole run takes about a minute.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:?usage: server-attack.sh <build dir>}/attack"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=OFF >/dev/null
fi
BUILD_DIR="$build" MODE=attack ROW_SECONDS="${ROW_SECONDS:-10}" timeout 600 bash "$root/tools/load_test/run.sh"
