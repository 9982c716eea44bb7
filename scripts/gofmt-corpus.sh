#!/usr/bin/env bash
# Corpus report of the Go formatter against gofmt, over the Go standard library sources
# (outside testdata folders):
#   (a) each file, formatted, must equal gofmt's output for it (unchanged when already gofmt'd);
#   (b) each file with every line's leading white space removed, formatted, must equal gofmt's
#       output for that stripped file.
# Prints both percentages and the first files that differ, and fails when any file differs. Left
# out of the default test run (it formats about 4,700 files); run it with `ctest -L long` in the
# build folder, or directly.
# Usage: scripts/gofmt-corpus.sh [SHOW=20]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
show=${1:-20}
gofmt_bin=$(command -v gofmt || true)
[[ -n "$gofmt_bin" ]] || gofmt_bin=/usr/lib/go-1.19/bin/gofmt
[[ -x "$gofmt_bin" ]] || { echo "gofmt not found (install golang-go)" >&2; exit 1; }
goroot=$(go env GOROOT 2>/dev/null || echo /usr/lib/go-1.19)
build=${VANTOR_BUILD_DIR:-$root/build}

"$root/scripts/build.sh" gofmt_corpus >/dev/null

# GOFMT_CORPUS_CACHE=DIR keeps gofmt's expected outputs between runs.
if [[ -n "${GOFMT_CORPUS_CACHE:-}" ]]; then
  work=$GOFMT_CORPUS_CACHE
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
fresh=1
[[ -f "$work/files" ]] && fresh=0
mkdir -p "$work/a" "$work/s" "$work/b"
[[ $fresh == 1 ]] && find -L "$goroot/src/" -name '*.go' -not -path '*/testdata/*' | sort > "$work/files"

# Expected outputs from gofmt, two processes at a time.
export gofmt_bin work
[[ $fresh == 1 ]] && nl -ba -w1 -s' ' "$work/files" | xargs -P 2 -n 2 sh -c '
  n=$0; f=$1
  "$gofmt_bin" < "$f" > "$work/a/$n.go" 2>/dev/null || { rm -f "$work/a/$n.go"; exit 0; }
  sed "s/^[[:space:]]*//" "$f" > "$work/s/$n.go"
  "$gofmt_bin" < "$work/s/$n.go" > "$work/b/$n.go" 2>/dev/null || rm -f "$work/b/$n.go"
'
: > "$work/manifest_a"
: > "$work/manifest_b"
n=0
while IFS= read -r f; do
  n=$((n + 1))
  [[ -f "$work/a/$n.go" ]] && printf '%s\t%s\n' "$f" "$work/a/$n.go" >> "$work/manifest_a"
  [[ -f "$work/b/$n.go" ]] && printf '%s\t%s\n' "$work/s/$n.go" "$work/b/$n.go" >> "$work/manifest_b"
done < "$work/files"

status=0
echo "(a) files as installed:"
"$build/gofmt_corpus" compare "$work/manifest_a" "$show" || status=1
echo "(b) files with leading white space removed (inputs named by line number in the file list):"
"$build/gofmt_corpus" compare "$work/manifest_b" "$show" | sed "s|$work/s/||" || status=1
exit $status
