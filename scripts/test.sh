#!/usr/bin/env bash
# Installs what is missing (build dependencies and test oracles), builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --oracles
"$root/scripts/build.sh"
build=${VANTOR_BUILD_DIR:-$root/build}
cd "$build"
ctest --output-on-failure
