#!/usr/bin/env bash
# Installs what is missing (build dependencies and test oracles), checks the tree is
# clang-formatted, builds, and runs every test but the long ones (`ctest -L long` runs those).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --oracles
"$root/scripts/check-format.sh"
"$root/scripts/build.sh"
"$root/scripts/install-node-oracles.sh"
"$root/scripts/go-modules.sh"
"$root/scripts/scala-deps.sh"
"$root/scripts/install-py-oracles.sh"
build=${VANTOR_BUILD_DIR:-$root/build}
cd "$build"
ctest --output-on-failure -LE long
