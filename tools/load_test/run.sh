#!/usr/bin/env bash
# Load test of the reference server on loopback: builds an optimised zelmo-server and
# zelmo-load-test, starts the server on a fresh data folder with seeded administrator accounts
# and holds CONCURRENCY clients (default 200) for DURATION seconds (default 30).
#
# MODE=browse (default): the folder gets the demo data; each client signs in once, then pages
#   through the bundles, opens one, loads its picture tiles and a preview, and now and then lists
#   workflows and users.
# MODE=write: each client signs in, lists users and registers an account, over and over,
#   signing in again every fifth round; at the end every accepted registration must be stored.
# SLOW=N: N connections from 127.0.0.2 send half a request header and hold it during the run.
# MODE=attack: the server keeps its default settings; rows of ROW_SECONDS (default 15) each, one
#   without attack and then one each with ATTACK_COUNT (default 2000) connections from 50 addresses
#   (127.0.0.10-59) that are idle, dribble a header or dribble a body (a byte a second each), with
#   the p50/p99 of a few normal clients beside them; fails when a normal request fails or p99 is
#   above a second. Takes about a minute.
# SERVER=BINARY runs that server instead of building one (to compare with an older build).
# An existing BUILD_DIR is built as it is configured (the test command passes its own).
#
# Exits non-zero on any error or lost write.
set -euo pipefail

SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-${SOURCE_DIR}/build-load}"
CONCURRENCY="${CONCURRENCY:-200}"
DURATION="${DURATION:-30}"
ACCOUNTS="${ACCOUNTS:-20}"
PORT="${PORT:-0}"
MODE="${MODE:-browse}"
SLOW="${SLOW:-0}"

ROW_SECONDS="${ROW_SECONDS:-15}"
ATTACK_COUNT="${ATTACK_COUNT:-2000}"
JOBS="${ZELMO_JOBS:-2}"

if [[ ! -f "${BUILD_DIR}/CMakeCache.txt" ]]; then
    cmake -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=OFF >/dev/null
fi
targets=(zelmo-load-test)
[[ -z "${SERVER:-}" ]] && targets+=(zelmo-server)
cmake --build "${BUILD_DIR}" -j"${JOBS}" --target "${targets[@]}" >/dev/null
SERVER="${SERVER:-${BUILD_DIR}/server/zelmo-server}"

DATA_DIR="$(mktemp -d)"
OUTPUT="${DATA_DIR}/server.out"
PASSWORD="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
cleanup() {
    if [[ -n "${SERVER_PID:-}" ]]; then kill "${SERVER_PID}" 2>/dev/null || true; wait "${SERVER_PID}" 2>/dev/null || true; fi
    rm -rf "${DATA_DIR}"
}
trap cleanup EXIT

# Every client comes from the same address, so the per-address connection cap is raised above
# their number (and the pool with it); registrations per address are not what is measured.
mkdir -m 700 "${DATA_DIR}/data"
if [[ "${MODE}" != "attack" ]]; then
    workers=$(( CONCURRENCY + 64 > 256 ? CONCURRENCY + 64 : 256 ))
    cat >"${DATA_DIR}/data/settings.json" <<EOF
{"worker_threads": ${workers}, "max_connections_per_address": $(( CONCURRENCY + 16 )),
 "registration_limit_per_minute": 1000000}
EOF
fi
demo=()
[[ "${MODE}" == "browse" ]] && demo=(--demo)

seed="["
for ((i = 0; i < ACCOUNTS; i++)); do
    seed+="{\"username\":\"load-${i}\",\"role\":\"ADMIN\",\"password\":\"${PASSWORD}\"},"
done
seed="${seed%,}]"

# The accounts go in through standard input, so the password never lands in a file.
ZELMO_ADMIN_PASSWORD="${PASSWORD}" "${SERVER}" --data "${DATA_DIR}/data" --port "${PORT}" \
    "${demo[@]}" --seed - >"${OUTPUT}" 2>/dev/null <<<"${seed}" &
SERVER_PID=$!
# The demo data takes a while to draw.
for _ in $(seq 1 3000); do
    grep -q '^listening on' "${OUTPUT}" 2>/dev/null && break
    kill -0 "${SERVER_PID}" 2>/dev/null || { echo "zelmo-server did not start" >&2; exit 1; }
    sleep 0.1
done
ADDRESS="$(sed -n 's/^listening on http:\/\/\(.*\)$/\1/p' "${OUTPUT}")"
[[ -n "${ADDRESS}" ]] || { echo "zelmo-server did not report its address" >&2; exit 1; }

if [[ "${MODE}" == "attack" ]]; then
    "${BUILD_DIR}/tools/load_test/zelmo-load-test" --host "${ADDRESS%:*}" --port "${ADDRESS##*:}" \
        --password "${PASSWORD}" --mode attack --row-seconds "${ROW_SECONDS}" --attack-count "${ATTACK_COUNT}"
    exit $?
fi
"${BUILD_DIR}/tools/load_test/zelmo-load-test" --host "${ADDRESS%:*}" --port "${ADDRESS##*:}" \
    --accounts "${ACCOUNTS}" --password "${PASSWORD}" --concurrency "${CONCURRENCY}" --duration "${DURATION}" \
    --mode "${MODE}" --slow "${SLOW}"
