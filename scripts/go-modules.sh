#!/usr/bin/env bash
# Downloads the real Go modules the tests build generated projects and golib/ against (the set
# pinned by tests/gomodules/go.mod and golib/go.mod) into BUILD/go/modcache, BUILD being the
# argument or build/ ($VANTOR_BUILD_DIR). Every module is checked against the committed go.sum
# files; verification is never turned off. Nothing is fetched when the cache already holds the
# set of the committed go.sum files, so later test runs need no network.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTOR_BUILD_DIR:-$root/build}}
if ! command -v go >/dev/null; then
  echo "go-modules: the Go toolchain is not installed (scripts/install-deps.sh --oracles)" >&2
  exit 1
fi
export GOMODCACHE=$build/go/modcache GOCACHE=$build/go/cache GOTOOLCHAIN=local GOWORK=off
export GOFLAGS=-mod=readonly
stamp=$GOMODCACHE/.vantor-downloaded
want=$(cat "$root/tests/gomodules/go.sum" "$root/golib/go.sum" | sha256sum | cut -d' ' -f1)
if [[ -f $stamp && $(cat "$stamp") == "$want" ]]; then
  exit 0
fi
mkdir -p "$GOMODCACHE" "$GOCACHE"
for module in tests/gomodules golib; do
  # `go mod download` names the module it could not fetch or whose checksum did not match.
  if ! (cd "$root/$module" && go mod download all); then
    echo "go-modules: downloading the modules of $module failed (see the module named above)" >&2
    exit 1
  fi
done
echo "$want" >"$stamp"
