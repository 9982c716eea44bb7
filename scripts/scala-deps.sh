#!/usr/bin/env bash
# Downloads the Maven artifacts a generated Scala project builds and tests with (the versions
# `vantor gen akka-project` pins in its pom.xml: Scala, Akka, akka-http, Slick, the PostgreSQL
# driver, akka-persistence-jdbc, ScalaTest and the Maven plugins) into BUILD/m2, BUILD being the
# argument or build/ ($VANTOR_BUILD_DIR). It builds the family's fixture once, with every
# sub-command's files, so that everything a build and a test run resolve is there; the tests
# then run Maven offline (-o). Nothing is fetched when the repository already holds the set of
# the pom.xml vantor writes now.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTOR_BUILD_DIR:-$root/build}}
build=$(cd "$build" && pwd)  # Maven runs in another folder: a relative path would land there
vantor=$build/vantor
repo=$build/m2
work=$build/scala-deps
if ! command -v mvn >/dev/null; then
  echo "scala-deps: Maven is not installed (scripts/install-deps.sh --oracles)" >&2
  exit 1
fi
[[ -x $vantor ]] || { echo "scala-deps: build vantor first (scripts/build.sh)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work" "$repo"
drumes=$root/tests/fixtures/scala_service/
for run in "akka-domain --mn user" "akka-actor --at entityBehavior --an user --pn account" \
  "akka-actor --at serviceBehavior --an user --pn account" \
  "akka-actor --at shardRepositoryBehavior --an user --pn repository" \
  "akka-read --mn user --pf slick" "akka-http --rn user --sfn account --mn user" \
  "akka-project --pn account"; do
  # shellcheck disable=SC2086
  "$vantor" gen $run -e "$drumes" -c "$work/" -n shop >/dev/null
done
stamp=$repo/.vantor-resolved
want=$(sha256sum "$work/shop/pom.xml" | cut -d' ' -f1)
if [[ -f $stamp && $(cat "$stamp") == "$want" ]]; then
  rm -rf "$work"
  exit 0
fi
# The build of the fixture compiles main and test sources and loads every plugin of the test
# phase (the tests themselves are skipped: they need a database).
(cd "$work/shop" && flock "${TMPDIR:-/tmp}/vantor-build.lock" \
  mvn -B -q -Dmaven.repo.local="$repo" -DskipTests test) ||
  { echo "scala-deps: resolving the Maven artifacts failed (see above)" >&2; exit 1; }
echo "$want" >"$stamp"
rm -rf "$work"
