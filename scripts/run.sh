#!/usr/bin/env bash
# Installs what is missing, builds the client and the reference server, starts the server
# with demo data on 127.0.0.1:7799, then the client (its arguments, such as --verbose, pass
# through); stops the server when the client exits.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELMO_RUN_BUILD_DIR:-$root/build/run}"
jobs="${ZELMO_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug builds would otherwise key every object on the folder it was compiled in, and a
# second checkout could reuse nothing.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
data="${ZELMO_DEMO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zelmo-demo-server}"

bash "$root/scripts/install-deps.sh"
# The release channel: what people who just run the program should get (no server-address
# dialog, the release update feed). CMake's optimised build type is a separate matter.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMO_BUILD_TESTS=OFF -DZELMO_RELEASE_CHANNEL=ON
cmake --build "$build" -j "$jobs" --target zelmo-desktop zelmo-server

server_pid=""
cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid"
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT INT TERM

if [ -x "$build/server/zelmo-server" ]; then
  mkdir -p "$data"
  log="$data/server.log"
  "$build/server/zelmo-server" --data "$data" --host 127.0.0.1 --port 7799 --demo >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    grep -q '^listening on ' "$log" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$log"; echo "The reference server did not start."; exit 1; }
    sleep 0.1
  done
  cat "$log"
  echo "Demo data and server log: $data"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the client runs under a virtual X server (xvfb-run) and shows nothing."
  xvfb-run -a "$build/src/zelmo-desktop" "$@"
else
  "$build/src/zelmo-desktop" "$@"
fi
