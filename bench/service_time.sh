#!/usr/bin/env bash
# Time from an empty folder to a built service on the bundled example: vantor's eight commands
# (skeleton, four domain models, the service, the HTTP port), `go mod tidy` and `go build`, over
# RUNS runs (default 5). The first build starts from an empty Go build cache, the others from the
# build tree's; modules come from the build tree's module cache (scripts/go-modules.sh).
# Usage: bench/service_time.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTOR_BUILD_DIR:-$root/build}
vantor=$build/vantor
drumes=$root/examples/drumes/
runs=${1:-5}
export GOMODCACHE=$build/go/modcache GOPROXY=file://$build/go/modcache/cache/download GOSUMDB=off
export GOTOOLCHAIN=local GOWORK=off GOFLAGS=-mod=mod
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
now() { date +%s.%N; }
for ((i = 1; i <= runs; i++)); do
  out=$scratch/run$i
  mkdir -p "$out"
  gen() { "$vantor" gen "$@" -e "$drumes" -c "$out/" -n shop >/dev/null; }
  t0=$(now)
  gen go-project --wf beego --pf pg --mf sarama
  for m in address orderItem auditable; do gen domain --mn "$m" --mt valueObject; done
  gen domain --mn order --mt entity --pf pg
  gen service --sn order --pn order
  gen http --sfn order --rn order
  t1=$(now)
  (cd "$out/shop" && go mod tidy 2>/dev/null)
  t2=$(now)
  if ((i == 1)); then cache=cold; export GOCACHE=$scratch/gocache; else cache=warm; export GOCACHE=$build/go/cache; fi
  (cd "$out/shop" && go build -o shop .)
  t3=$(now)
  printf 'run %d: vantor %.3f s, go mod tidy %.3f s, go build %.2f s (build cache %s)\n' "$i" \
    "$(echo "$t1 - $t0" | bc)" "$(echo "$t2 - $t1" | bc)" "$(echo "$t3 - $t2" | bc)" "$cache"
done
