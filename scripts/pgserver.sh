#!/usr/bin/env bash
# A private PostgreSQL server for the tests, in a folder of its own:
#   pgserver.sh start DIR   makes a cluster in DIR, starts it on a Unix socket in DIR
#                           and a free local port, makes a database and a user for the
#                           run, and prints their libpq connection string; exit code 2
#                           when the server's programs are not installed
#   pgserver.sh conninfo DIR  prints the connection string of the server in DIR again
#   pgserver.sh stop DIR    stops the server and removes DIR
# The server refuses to run as root: under root it runs as the postgres system
# user, which owns DIR.
set -euo pipefail
cmd="${1:-}" dir="${2:-}"
[[ ( "$cmd" == start || "$cmd" == stop || "$cmd" == conninfo ) && -n "$dir" ]] ||
  { echo "usage: $0 start|conninfo|stop DIR" >&2; exit 1; }
bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [[ ! -x "$bindir/initdb" ]] && command -v initdb >/dev/null; then
  bindir="$(dirname "$(command -v initdb)")"
fi
as_owner() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if [[ "$cmd" == conninfo ]]; then
  cat "$dir/conninfo"
  exit 0
fi
if [[ "$cmd" == stop ]]; then
  [[ -f "$dir/data/postmaster.pid" ]] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  exit 0
fi

if [[ ! -x "$bindir/initdb" || ! -x "$bindir/pg_ctl" ]]; then
  echo "the PostgreSQL server programs (initdb, pg_ctl) are not installed" >&2
  exit 2
fi
mkdir -p "$dir"
chmod 700 "$dir"
[[ $(id -u) -eq 0 ]] && chown postgres: "$dir"
as_owner "$bindir/initdb" -D "$dir/data" -U kvadmin --auth=trust --no-sync -E UTF8 --locale=C \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
# Durability is of no use to a server that lives for one run.
options="-k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off \
-c full_page_writes=off -c max_connections=150 -c shared_buffers=32MB"
port=""
for _ in 1 2 3 4 5 6 7 8; do
  try=$((20000 + RANDOM % 40000))
  if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
       -o "$options -p $try" start >/dev/null 2>&1; then
    port="$try"
    break
  fi
done
[[ -n "$port" ]] || { echo "the private PostgreSQL server did not start:" >&2; tail -n 5 "$dir/server.log" >&2; exit 1; }
"$bindir/psql" -X -q -h "$dir" -p "$port" -U kvadmin -d postgres -v ON_ERROR_STOP=1 \
  -c "CREATE ROLE kvtest LOGIN" -c "CREATE DATABASE kvtest OWNER kvtest" >/dev/null
echo "host=$dir port=$port dbname=kvtest user=kvtest" | tee "$dir/conninfo"
