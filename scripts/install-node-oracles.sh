#!/usr/bin/env bash
# Installs the pinned Node.js test oracles of tests/oracles (the OpenAPI validator, the Scala 2.13 parser,
# playwright-core, which drives the machine's chromium in the web page test) into
# BUILD/oracles with the machine's npm, BUILD being the argument or build/ ($VANTOR_BUILD_DIR).
# Nothing is installed globally, and nothing when the lock file is unchanged since the last install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTOR_BUILD_DIR:-$root/build}}
dest=$build/oracles
# Node.js may come from elsewhere than Debian (with npm inside it), so the commands are what
# counts, not the packages.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "install-node-oracles: installing Node.js and npm"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq nodejs npm >/dev/null
fi
for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "install-node-oracles: $tool is not installed; the tests need Node.js and npm" >&2
    exit 1
  fi
done
mkdir -p "$dest"
# The lock of the last finished install sits inside node_modules: it is written only after npm ci
# succeeded and goes with node_modules when npm ci starts over, so a broken install is redone.
installed_lock=$dest/node_modules/.vantor-installed-lock.json
if [[ -x "$dest/node_modules/.bin/swagger-cli" && -f "$dest/node_modules/scalameta-parsers/package.json" &&
  -f "$dest/node_modules/playwright-core/package.json" ]] &&
  cmp -s "$root/tests/oracles/package-lock.json" "$installed_lock"; then
  exit 0
fi
cp "$root/tests/oracles/package.json" "$root/tests/oracles/package-lock.json" "$dest/"
(cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
cp "$root/tests/oracles/package-lock.json" "$installed_lock"
