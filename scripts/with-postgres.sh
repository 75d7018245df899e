#!/usr/bin/env bash
# Runs COMMAND with a private PostgreSQL cluster: made in a temporary folder, listening on a free
# loopback port only, with a generated password, and removed afterwards. The command finds it in
#   ZELMO_TEST_POSTGRES  postgresql://zelmo@127.0.0.1:PORT (no database name: the tests make theirs)
#   PGPASSFILE           the password, for libpq
# Run as root, the cluster runs as nobody (PostgreSQL refuses to run as root).
#   usage: scripts/with-postgres.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGUMENT...]" >&2
  exit 2
fi

bindir="$(pg_config --bindir 2>/dev/null || true)"
if [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/postgres" ]; then
  echo "with-postgres: PostgreSQL server programs not found (install postgresql)" >&2
  exit 2
fi

folder="$(mktemp -d "${TMPDIR:-/tmp}/zelmo-pg.XXXXXX")"
pid=""
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$folder"
  as_owner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

stop() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -INT "$pid" 2>/dev/null || true # fast shutdown
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap stop EXIT

password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
umask 077
printf '%s\n' "$password" > "$folder/password"
chmod 0644 "$folder/password" # read by initdb as the cluster's owner; the folder is private
"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U zelmo --pwfile="$folder/password" \
  --auth=scram-sha-256 --encoding=UTF8 --locale=C >"$folder/initdb.log" 2>&1 \
  || { cat "$folder/initdb.log" >&2; exit 1; }
rm -f "$folder/password"

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
# Durability is not needed by a throw-away cluster; speed is.
"${as_owner[@]}" "$bindir/postgres" -D "$folder/data" -p "$port" -c listen_addresses=127.0.0.1 \
  -c unix_socket_directories="$folder" -c max_connections=500 -c fsync=off -c synchronous_commit=off \
  -c full_page_writes=off >"$folder/postgres.log" 2>&1 &
pid=$!

export PGPASSFILE="$folder/client.pgpass"
printf '127.0.0.1:%s:*:zelmo:%s\n' "$port" "$password" > "$PGPASSFILE"
chmod 0600 "$PGPASSFILE"
for _ in $(seq 1 100); do
  if "$bindir/pg_isready" -q -h 127.0.0.1 -p "$port"; then
    break
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    cat "$folder/postgres.log" >&2
    exit 1
  fi
  sleep 0.1
done
"$bindir/pg_isready" -q -h 127.0.0.1 -p "$port" || { echo "with-postgres: the cluster did not start" >&2; exit 1; }

export ZELMO_TEST_POSTGRES="postgresql://zelmo@127.0.0.1:$port"
status=0
"$@" || status=$?
exit "$status"
