#!/usr/bin/env bash
# Private database servers for the tests: a PostgreSQL and a MariaDB instance with their data
# under DIR, listening on 127.0.0.1 only, on ports picked free at start. Never a system service.
#   scripts/test-databases.sh start DIR   starts both, creates the test users and databases and
#                                         writes DIR/env (shell assignments the tests source)
#   scripts/test-databases.sh stop DIR    stops both (safe to call when they are not running)
# The servers refuse to run as root, so as root they run as Debian's postgres and mysql users.
set -euo pipefail
cmd=${1:?usage: test-databases.sh start|stop DIR}
dir=${2:?usage: test-databases.sh start|stop DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

as_user() {  # as_user USER COMMAND...: the command as USER when we are root
  local user=$1
  shift
  if [[ $(id -u) -eq 0 ]]; then runuser -u "$user" -- "$@"; else "$@"; fi
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

stop() {
  if [[ -f $dir/pg/data/postmaster.pid ]]; then
    as_user postgres "$pg_bin/pg_ctl" -D "$dir/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  if [[ -f $dir/mysql/mysqld.pid ]]; then
    local pid
    pid=$(cat "$dir/mysql/mysqld.pid" 2>/dev/null || true)
    if [[ -n $pid ]]; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
}

start_pg() {
  [[ -n $pg_bin ]] || { echo "test-databases: PostgreSQL is not installed" >&2; exit 1; }
  local port=$1
  rm -rf "$dir/pg"
  mkdir -p "$dir/pg/data" "$dir/pg/run"
  [[ $(id -u) -eq 0 ]] && chown -R postgres:postgres "$dir/pg"
  as_user postgres "$pg_bin/initdb" -D "$dir/pg/data" -U postgres -A trust -E UTF8 >"$dir/pg/initdb.log" 2>&1 ||
    { cat "$dir/pg/initdb.log" >&2; exit 1; }
  as_user postgres "$pg_bin/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir/pg/run -c fsync=off" start >/dev/null ||
    { cat "$dir/pg/server.log" >&2; exit 1; }
  "$pg_bin/psql" -h 127.0.0.1 -p "$port" -U postgres -v ON_ERROR_STOP=1 -q \
    -c "CREATE USER vantor WITH PASSWORD 'vantor'" -c "CREATE DATABASE vantor OWNER vantor" >/dev/null
}

start_mysql() {
  local port=$1
  rm -rf "$dir/mysql"
  mkdir -p "$dir/mysql/data"
  [[ $(id -u) -eq 0 ]] && chown -R mysql:mysql "$dir/mysql"
  as_user mysql mariadb-install-db --no-defaults --datadir="$dir/mysql/data" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/mysql/install.log" 2>&1 || { cat "$dir/mysql/install.log" >&2; exit 1; }
  as_user mysql mariadbd --no-defaults --datadir="$dir/mysql/data" --bind-address=127.0.0.1 \
    --port="$port" --socket="$dir/mysql/mysqld.sock" --pid-file="$dir/mysql/mysqld.pid" \
    --skip-name-resolve --innodb-flush-log-at-trx-commit=0 --log-error="$dir/mysql/server.log" \
    >/dev/null 2>&1 &
  for _ in $(seq 300); do
    mariadb-admin --no-defaults -uroot --socket="$dir/mysql/mysqld.sock" ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb --no-defaults -uroot --socket="$dir/mysql/mysqld.sock" -e \
    "CREATE USER 'vantor'@'127.0.0.1' IDENTIFIED BY 'vantor'; CREATE DATABASE vantor;
     GRANT ALL ON vantor.* TO 'vantor'@'127.0.0.1';" ||
    { cat "$dir/mysql/server.log" >&2; exit 1; }
}

case $cmd in
  start)
    stop
    pg_port=$(free_port)
    mysql_port=$(free_port)
    start_pg "$pg_port"
    start_mysql "$mysql_port"
    cat >"$dir/env" <<EOF
VANTOR_TEST_PG_PORT=$pg_port
VANTOR_TEST_MYSQL_PORT=$mysql_port
EOF
    ;;
  stop) stop ;;
  *) echo "usage: test-databases.sh start|stop DIR" >&2; exit 2 ;;
esac
