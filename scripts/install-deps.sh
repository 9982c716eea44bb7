#!/usr/bin/env bash
# Installs the Debian packages vantor builds against (libfyaml only for the reading benchmark,
# where it is the parsing floor), and with --oracles the tools the
# tests check generated output with: Python's YAML and JSON Schema modules, clang-format,
# chromium (the browser the web page's test drives, with a font for the Chinese text of its
# screenshots), the database servers generated services run against in the tests, and Maven
# with a JDK, which build the generated Scala projects. The Go toolchain is the machine's own
# (Debian's golang-go only where there is none); the real Go modules come from
# scripts/go-modules.sh, the Maven artifacts from scripts/scala-deps.sh. Only what is missing is
# installed.
set -euo pipefail
pkgs=(cmake ninja-build g++ libyaml-cpp-dev nlohmann-json3-dev libcli11-dev libcpp-httplib-dev
      libgtest-dev libgmock-dev libbenchmark-dev libgit2-dev libfyaml-dev)
if [[ "${1:-}" == "--oracles" ]]; then
  pkgs+=(python3-yaml python3-jsonschema clang-format chromium fonts-wqy-microhei postgresql
         mariadb-server maven openjdk-17-jdk-headless)
  command -v go >/dev/null || pkgs+=(golang-go)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
