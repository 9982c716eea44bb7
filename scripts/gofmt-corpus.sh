#!/usr/bin/env bash
# Corpus report of the Go formatter against the machine's gofmt, over the Go files of one or
# more corpora (outside testdata folders):
#   (a) each file, formatted, must equal gofmt's output for it (unchanged when already gofmt'd);
#   (b) each file with every line's leading white space removed, formatted, must equal gofmt's
#       output for that stripped file;
#   (c) the CPU time (user + system) the formatter takes over the files of (a), against gofmt's
#       over the same files (`gofmt -l`, one process for many files, as a user runs it).
# Files gofmt rejects are left out. Prints both shares, the CPU ratio and the first files that
# differ; fails when any file differs. Left out of the default test run (the standard library
# is about 4,700 files); `ctest -L long` in the build folder runs it.
#
# Usage: scripts/gofmt-corpus.sh [-n SHOW] [CORPUS...]
#   SHOW      how many differing files to list per report (default 20)
#   CORPUS    std     the Go standard library, `go env GOROOT`/src (the default)
#             debian  the sources Debian's golang-*-dev packages install under
#                     /usr/share/gocode/src; the packages listed below are installed when missing
#             DIR     any folder of Go sources
# GOFMT_CORPUS_CACHE=DIR keeps gofmt's expected outputs between runs (one sub-folder a corpus,
# made again when the corpus's file list or the Go version changes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
show=20
if [[ "${1:-}" == "-n" ]]; then
  show=$2
  shift 2
fi
(($#)) || set -- std
gofmt_bin=$(command -v gofmt || true)
[[ -n "$gofmt_bin" ]] || { echo "gofmt not found on PATH (install Go)" >&2; exit 1; }
time_bin=$(type -P time || true)  # the program, not the shell's keyword
[[ -n "$time_bin" ]] || { echo "time not found on PATH (install Debian's time)" >&2; exit 1; }
build=${VANTOR_BUILD_DIR:-$root/build}

# Popular libraries packaged by Debian (their dependencies come along): a corpus of Go written
# outside the Go project.
debian_pkgs=(
  golang-github-spf13-cobra-dev golang-github-spf13-pflag-dev golang-github-spf13-viper-dev
  golang-github-stretchr-testify-dev golang-github-google-go-cmp-dev golang-golang-x-sys-dev
  golang-golang-x-net-dev golang-golang-x-text-dev golang-golang-x-crypto-dev
  golang-golang-x-oauth2-dev golang-golang-x-sync-dev golang-github-sirupsen-logrus-dev
  golang-gopkg-yaml.v2-dev golang-gopkg-yaml.v3-dev golang-github-pkg-errors-dev
  golang-github-gorilla-mux-dev golang-github-gorilla-websocket-dev
  golang-github-prometheus-client-golang-dev golang-google-protobuf-dev
  golang-github-golang-protobuf-1-5-dev golang-google-grpc-dev golang-github-burntsushi-toml-dev
  golang-github-davecgh-go-spew-dev golang-github-mattn-go-sqlite3-dev golang-github-lib-pq-dev
  golang-github-go-sql-driver-mysql-dev golang-github-fsnotify-fsnotify-dev
  golang-github-hashicorp-go-multierror-dev golang-github-google-uuid-dev
  golang-github-klauspost-compress-dev golang-github-json-iterator-go-dev golang-go.uber-zap-dev
  golang-github-urfave-cli-v2-dev golang-github-miekg-dns-dev golang-github-gin-gonic-gin-dev
  golang-github-go-kit-log-dev golang-github-cespare-xxhash-dev golang-github-mattn-go-isatty-dev
  golang-github-hashicorp-hcl-dev golang-github-gogo-protobuf-dev
  golang-github-coreos-go-systemd-dev golang-github-shopify-sarama-dev
  golang-github-golang-mock-dev golang-github-go-chi-chi-dev golang-github-boltdb-bolt-dev
)

install_debian_corpus() {
  local missing=() p
  for p in "${debian_pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "installing: ${missing[*]}"
  local sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

"$root/scripts/build.sh" gofmt_corpus >/dev/null

if [[ -n "${GOFMT_CORPUS_CACHE:-}" ]]; then
  cache=$GOFMT_CORPUS_CACHE
  mkdir -p "$cache"
else
  cache=$(mktemp -d)
  trap 'rm -rf "$cache"' EXIT
fi
go_version=$(go version)
export gofmt_bin work

# CPU seconds (user + system) of a command and the processes it waits for.
cpu_seconds() {
  local out
  out=$(mktemp)
  "$time_bin" -f '%U %S' -o "$out" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.2f", $1 + $2 }' "$out"
  rm -f "$out"
}

status=0
for corpus in "$@"; do
  case $corpus in
    std) dir=$(go env GOROOT)/src ;;
    debian)
      install_debian_corpus
      dir=/usr/share/gocode/src
      ;;
    *) dir=$corpus ;;
  esac
  [[ -d "$dir" ]] || { echo "$corpus: no folder $dir" >&2; exit 1; }
  work=$cache/$(printf '%s' "$corpus" | tr -c 'A-Za-z0-9._-' '_')
  mkdir -p "$work"
  find -L "$dir/" -name '*.go' -not -path '*/testdata/*' | sort > "$work/files.new"
  echo "$go_version" >> "$work/files.new"
  if ! cmp -s "$work/files.new" "$work/key" 2>/dev/null; then
    rm -rf "$work/a" "$work/s" "$work/b"
    mkdir -p "$work/a" "$work/s" "$work/b"
    sed '$d' "$work/files.new" > "$work/files"
    # Expected outputs from gofmt, given the file's path as a user would; two processes at a
    # time, at low priority beside other builds.
    nl -ba -w1 -s' ' "$work/files" | nice -n 19 xargs -P 2 -n 2 sh -c '
      n=$0; f=$1
      "$gofmt_bin" "$f" > "$work/a/$n.go" 2>/dev/null || { rm -f "$work/a/$n.go"; exit 0; }
      sed "s/^[[:space:]]*//" "$f" > "$work/s/$n.go"
      "$gofmt_bin" "$work/s/$n.go" > "$work/b/$n.go" 2>/dev/null || rm -f "$work/b/$n.go"
    '
    mv "$work/files.new" "$work/key"
  fi
  rm -f "$work/files.new"
  : > "$work/manifest_a"
  : > "$work/manifest_b"
  : > "$work/inputs_a"
  n=0
  while IFS= read -r f; do
    n=$((n + 1))
    if [[ -f "$work/a/$n.go" ]]; then
      printf '%s\t%s\n' "$f" "$work/a/$n.go" >> "$work/manifest_a"
      printf '%s\n' "$f" >> "$work/inputs_a"
    fi
    [[ -f "$work/b/$n.go" ]] && printf '%s\t%s\n' "$work/s/$n.go" "$work/b/$n.go" >> "$work/manifest_b"
  done < "$work/files"

  echo "== $corpus ($dir, $(wc -l < "$work/files") files, $go_version)"
  echo "(a) files as written:"
  "$build/gofmt_corpus" compare "$work/manifest_a" "$show" || status=1
  echo "(b) files with leading white space removed (inputs named by line number in the file list):"
  "$build/gofmt_corpus" compare "$work/manifest_b" "$show" | sed "s|$work/s/||" || status=1
  ours=$(cpu_seconds "$build/gofmt_corpus" format "$work/inputs_a")
  theirs=$(cpu_seconds xargs -a "$work/inputs_a" -d '\n' "$gofmt_bin" -l)
  echo "(c) CPU over the files of (a): formatter ${ours}s, gofmt ${theirs}s, ratio" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')"
done
exit $status
