#!/usr/bin/env bash
# How reading a description folder and the model passes grow with the folder, shape by shape
# (bench/synthetic_shapes.h): each shape runs at n and 2n, each size in a process of its own (the
# peak memory is the process's), REPS times; the table gives for n, then for 2n, the median CPU
# and wall times, the memory the model took (peak resident less the resident before the run) and
# the records of the model, then the ratios 2n/n. Linear growth reads about 2 in the ratios.
# Not part of the tests; run it by hand after
#   scripts/build.sh reader_shapes_bench
#
#   bench/reader_shapes.sh                  # every shape at its base size n and 2n
#   bench/reader_shapes.sh chain=1000 wide  # chosen shapes; "=n" sets n (default: the base size)
#
# Sizes the benchmark knows for a shape of base size b: b/4, b/2, b and 2b (so n is one of b/4,
# b/2 and b). REPS (3) sets the repetitions, LIMIT (600) the seconds one process may take.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${VANTOR_BUILD_DIR:-$root/build}/reader_shapes_bench
reps=${REPS:-3}
limit=${LIMIT:-600}
declare -A base=([chain]=4000 [combines]=2000 [fan]=2000 [wildcards]=4000 [query]=4000
  [wide]=100000 [refs]=40000)
order=(chain combines fan wildcards query wide refs)

if [[ ! -x "$bench" ]]; then
  echo "no $bench: build it with scripts/build.sh reader_shapes_bench" >&2
  exit 1
fi
args=("$@")
if [[ ${#args[@]} -eq 0 ]]; then args=("${order[@]}"); fi

# Prints "median_cpu_ms median_wall_ms model_MiB records" of one shape at one size, or "- - - -"
# when the process failed or took longer than LIMIT.
measure() {
  local shape=$1 n=$2 out
  if ! out=$(timeout "$limit" "$bench" --benchmark_filter="^BM_Shape/$shape/$n/" \
    --benchmark_repetitions="$reps" --benchmark_format=json 2>/dev/null); then
    echo "- - - -"
    return
  fi
  python3 -c '
import json, statistics, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
if not runs:
    print("- - - -")
else:
    cpu = statistics.median(b["cpu_time"] for b in runs)
    wall = statistics.median(b["real_time"] for b in runs)
    print("%.0f %.0f %.1f %d" % (cpu, wall, max(b["model_MiB"] for b in runs), runs[-1]["records"]))
' <<<"$out"
}

# The ratio b/a, or "-" when either is missing.
ratio() { python3 -c 'import sys; a, b = sys.argv[1:]; print("-" if "-" in (a, b) or float(a) <= 0 else "%.2f" % (float(b) / float(a)))' "$1" "$2"; }

# CPU time is the process's (all threads): on a busy machine it moves less than the wall time.
row='%-10s %7s %8s %8s %7s %8s | %8s %8s %7s %8s | %5s %5s %5s\n'
# shellcheck disable=SC2059
printf "$row" shape n cpu_ms wall_ms MiB records cpu_ms wall_ms MiB records cpu wall MiB
for arg in "${args[@]}"; do
  shape=${arg%%=*}
  if [[ -z "${base[$shape]:-}" ]]; then
    echo "unknown shape $shape (one of ${order[*]})" >&2
    exit 1
  fi
  n=${base[$shape]}
  if [[ $arg == *=* ]]; then n=${arg#*=}; fi
  read -r cpu1 wall1 mib1 rec1 <<<"$(measure "$shape" "$n")"
  read -r cpu2 wall2 mib2 rec2 <<<"$(measure "$shape" $((2 * n)))"
  # shellcheck disable=SC2059
  printf "$row" "$shape" "$n" "$cpu1" "$wall1" "$mib1" "$rec1" "$cpu2" "$wall2" "$mib2" "$rec2" \
    "$(ratio "$cpu1" "$cpu2")" "$(ratio "$wall1" "$wall2")" "$(ratio "$mib1" "$mib2")"
done
