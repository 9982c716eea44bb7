#!/usr/bin/env bash
# Load on `vantor http` from wrk, with a bare cpp-httplib server as the anchor in the same run.
# Not part of the tests; run it by hand after a build:
#
#   bench/http_load.sh        # serves build/vantor (VANTOR_BUILD_DIR names another build folder)
#
# Each route gets DURATION (10s) of load from CONNECTIONS (50) connections on THREADS (2) threads,
# on the bundled example (X-Drumes-Path examples/drumes/, X-Drume-Name shop):
#   help-primitive-types  GET /help/attribute/primitive-types, a fixed list: the lightest answer
#   help-schemas          GET /help/schemas: one folder listing per request
#   gen-openapi           POST /tessik/openapi into a fresh code folder. Only the first call
#                         writes the document; every later one finds it there and writes nothing,
#                         so this measures whole runs (read the folder, build the model and the
#                         document) without the file write. Generations take turns in the server,
#                         so this is the serial throughput of the pipeline, not of the sockets.
#   bare-httplib          the first route's wrk command against bench/bare_httplib_server.cc, one
#                         handler answering a fixed JSON with TCP_NODELAY: the framework alone
# wrk's own report follows each run (requests/s, the --latency percentiles, socket errors and
# non-2xx answers). The service answers failures with HTTP 200 too, so each run also counts the
# answers whose envelope is not code 0. The summary gives every rate as a ratio to the anchor's:
# compare ratios between runs and machines, not absolute figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTOR_BUILD_DIR:-$root/build}
vantor=$build/vantor
duration=${DURATION:-10s}
connections=${CONNECTIONS:-50}
threads=${THREADS:-2}

if [[ ! -x "$vantor" ]]; then
  echo "no $vantor: build it first (scripts/build.sh vantor)" >&2
  exit 1
fi
if ! command -v wrk >/dev/null; then
  echo "installing: wrk"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq wrk >/dev/null
fi

bare=$build/bare_httplib_server
if [[ ! -x "$bare" || "$root/bench/bare_httplib_server.cc" -nt "$bare" ]]; then
  # shellcheck disable=SC2046  # pkg-config prints several words on purpose
  g++ -O2 -std=c++20 "$root/bench/bare_httplib_server.cc" -o "$bare" \
    $(pkg-config --cflags --libs cpp-httplib) -lpthread
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Starts "$@" with its output in $scratch/NAME.log and waits until PORT accepts connections.
start() {
  local name=$1 port=$2
  shift 2
  (cd "$scratch" && exec "$@") >"$scratch/$name.log" 2>&1 &
  pids+=("$!")
  local pid=$!
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "$name did not start on port $port:" >&2
  cat "$scratch/$name.log" >&2
  exit 1
}

# Counts answers that are not HTTP 200 with envelope code 0, and prints one summary line per run.
cat >"$scratch/check.lua" <<'EOF'
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) bad = 0 end
function response(status, headers, body)
  if status ~= 200 or not string.find(body or "", '"code":0', 1, true) then bad = bad + 1 end
end
function done(summary, latency, requests)
  local bad_total = 0
  for _, t in ipairs(threads) do bad_total = bad_total + t:get("bad") end
  local e = summary.errors
  io.write(string.format("RESULT %s %.1f %.3f %.3f %.3f %d %d\n", os.getenv("LOAD_NAME"),
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1e3,
    latency:percentile(90) / 1e3, latency:percentile(99) / 1e3,
    e.connect + e.read + e.write + e.timeout, bad_total))
end
EOF

code_root=$scratch/code/
mkdir -p "$code_root"
drumes=$root/examples/drumes/
{
  cat <<EOF
wrk.method = "POST"
wrk.body = '{"version":"v2"}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-Drumes-Path"] = [[$drumes]]
wrk.headers["X-Drume-Name"] = "shop"
wrk.headers["X-Code-Path"] = [[$code_root]]
EOF
  cat "$scratch/check.lua"
} >"$scratch/openapi.lua"

vantor_port=$(free_port)
start vantor "$vantor_port" "$vantor" http -p "$vantor_port"
bare_port=$(free_port)
start bare-httplib "$bare_port" "$bare" "$bare_port"

load() {
  local name=$1
  shift
  echo "== $name"
  LOAD_NAME=$name wrk -t "$threads" -c "$connections" -d "$duration" --latency "$@" |
    tee -a "$scratch/results"
  echo
}

vantor_url=http://127.0.0.1:$vantor_port
load help-primitive-types -s "$scratch/check.lua" "$vantor_url/help/attribute/primitive-types"
load help-schemas -s "$scratch/check.lua" -H "X-Drumes-Path: $drumes" -H "X-Drume-Name: shop" \
  "$vantor_url/help/schemas"
load gen-openapi -s "$scratch/openapi.lua" "$vantor_url/tessik/openapi"
load bare-httplib -s "$scratch/check.lua" \
  "http://127.0.0.1:$bare_port/help/attribute/primitive-types"

echo "== summary ($threads threads, $connections connections, $duration each)"
grep '^RESULT ' "$scratch/results" | awk '
  { line[NR] = $0; if ($2 == "bare-httplib") anchor = $3 }
  END {
    printf "%-22s %12s %9s %9s %9s %9s %7s %8s\n", "route", "requests/s", "p50 ms", "p90 ms",
           "p99 ms", "vs bare", "socket", "envelope"
    for (i = 1; i <= NR; i++) {
      split(line[i], f, " ")
      printf "%-22s %12.1f %9.3f %9.3f %9.3f %9.3f %7d %8d\n", f[2], f[3], f[4], f[5], f[6],
             (anchor > 0 ? f[3] / anchor : 0), f[7], f[8]
    }
    print "socket: connect, read, write and timeout errors; envelope: answers not HTTP 200 with code 0"
  }'
