#!/usr/bin/env bash
# Installs what is missing, builds, and runs the generators on the bundled example description
# folder examples/drumes/shop, writing into out/ inside the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" vantor
vantor=${VANTOR_BUILD_DIR:-$root/build}/vantor
drumes="$root/examples/drumes/"
code="$root/out/"
mkdir -p "$code"
run() { echo "+ vantor gen $*"; "$vantor" gen "$@" -e "$drumes" -c "$code" -n shop; }
run_all() {
  run go-project --wf beego --pf pg --mf sarama --dw k8s
}
run_all
