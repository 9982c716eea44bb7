#!/usr/bin/env bash
# Installs the pinned Python test oracles of tests/oracles/requirements.txt (schemathesis, the
# property-based API tester, with every dependency at an exact version) into a virtual
# environment BUILD/venv, BUILD being the argument or build/ ($VANTOR_BUILD_DIR). Never into the
# system Python; nothing is installed when the requirements are unchanged since the last install.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTOR_BUILD_DIR:-$root/build}}
venv=$build/venv
installed=$venv/.vantor-installed-requirements.txt
if [[ -x $venv/bin/st ]] && cmp -s "$root/tests/oracles/requirements.txt" "$installed"; then
  exit 0
fi
if ! python3 -m venv --help >/dev/null 2>&1; then
  echo "install-py-oracles: python3's venv module is missing (Debian: python3-venv)" >&2
  exit 1
fi
rm -rf "$venv"
python3 -m venv "$venv"
"$venv/bin/pip" install --quiet --disable-pip-version-check -r "$root/tests/oracles/requirements.txt"
cp "$root/tests/oracles/requirements.txt" "$installed"
