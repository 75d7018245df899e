#!/usr/bin/env bash
# Starts the built client offscreen in an empty home, checks that it keeps running with
# its window up, that a second start hands over and exits 0, that neither printed anything to
# the terminal and that the log file is the owner's only, then ends the first one.
set -euo pipefail
binary="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run"
chmod 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen
export ZELMO_LOCAL_SERVER="http://127.0.0.1:9" ZELMO_PUBLIC_SERVER="http://127.0.0.1:9"

"$binary" >"$home/first.log" 2>&1 &
first=$!
for _ in $(seq 1 100); do
  [ -S "$home/run/zelmo_desktop" ] && break
  kill -0 "$first" 2>/dev/null || { cat "$home/first.log"; echo "smoke launch: the client ended at start"; exit 1; }
  sleep 0.1
done
[ -S "$home/run/zelmo_desktop" ] || { cat "$home/first.log"; echo "smoke launch: no single-instance socket"; exit 1; }

timeout 20 "$binary" >"$home/second.log" 2>&1 || { cat "$home/second.log"; echo "smoke launch: second start failed"; kill "$first"; exit 1; }
kill -0 "$first" 2>/dev/null || { cat "$home/first.log"; echo "smoke launch: the first client ended"; exit 1; }
kill -TERM "$first"
wait "$first" || true
for log in first second; do
  [ ! -s "$home/$log.log" ] || { cat "$home/$log.log"; echo "smoke launch: the $log start printed to the terminal"; exit 1; }
done
logfile="$home/.local/share/Zelmo/ZelmoDesktop/logs/zelmo.log"
[ -f "$logfile" ] || { echo "smoke launch: no log file at $logfile"; exit 1; }
[ "$(stat -c %a "$logfile")" = "600" ] || { echo "smoke launch: the log file is not the owner's only"; exit 1; }
echo "Smoke launch passed."
