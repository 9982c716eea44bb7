#!/usr/bin/env bash
# Configures and builds into build/ (or $VANTOR_BUILD_DIR). Extra arguments are ninja targets.
# Builds are serialised with a lock: the machine has two cores and parallel builds thrash it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTOR_BUILD_DIR:-$root/build}
exec 9>"${TMPDIR:-/tmp}/vantor-build.lock"
flock 9
# Configured once; given arguments (CI's warnings as errors) are applied to an existing tree too.
if [[ ! -f "$build/build.ninja" || -n "${VANTOR_CMAKE_ARGS:-}" ]]; then
  cmake -S "$root" -B "$build" -G Ninja ${VANTOR_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" -- "$@"
