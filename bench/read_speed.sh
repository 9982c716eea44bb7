#!/usr/bin/env bash
# A whole run over the synthetic folder beside its floors (bench/read_speed_bench.cc), each
# benchmark in a process of its own so that its peak memory is its own, at the folder's size 1
# and 2. Prints wall and CPU milliseconds and peak MiB, the run's ratios to the floors and the
# growth from size 1 to 2. Not part of the tests; run it by hand after
#   scripts/build.sh read_speed_bench
# REPS (5) sets the repetitions (the median is taken).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${VANTOR_BUILD_DIR:-$root/build}/read_speed_bench
reps=${REPS:-5}
if [[ ! -x "$bench" ]]; then
  echo "no $bench: build it with scripts/build.sh read_speed_bench" >&2
  exit 1
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for name in BM_ReadBytes BM_ParseLibfyaml BM_YamlCppEvents BM_WholeRun; do
  for size in 1 2; do
    "$bench" --benchmark_filter="^$name/$size/" --benchmark_repetitions="$reps" \
      --benchmark_format=json 2>/dev/null >>"$results" || true
    echo >>"$results"
  done
done
python3 - "$results" <<'PY'
import json, statistics, sys
text = open(sys.argv[1]).read()
rows = {}
dec = json.JSONDecoder()
i = 0
while i < len(text):
    if text[i].isspace():
        i += 1
        continue
    doc, i = dec.raw_decode(text, i)
    runs = [b for b in doc["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs:
        continue
    name, size = runs[0]["run_name"].split("/")[:2]
    rows[(name, int(size))] = (
        statistics.median(b["real_time"] for b in runs),
        statistics.median(b["cpu_time"] for b in runs),
        max(b["peak_rss_MiB"] for b in runs),
        runs[0]["files"], runs[0].get("MB", 0.0))
print("%-18s %4s %6s %9s %9s %9s" % ("benchmark", "size", "files", "wall_ms", "cpu_ms", "peak_MiB"))
for (name, size), (wall, cpu, rss, files, mb) in sorted(rows.items()):
    print("%-18s %4d %6d %9.1f %9.1f %9.1f" % (name, size, files, wall, cpu, rss))
def ratio(a, b):
    return "-" if a not in rows or b not in rows else "%.2f" % (rows[a][0] / rows[b][0])
for size in (1, 2):
    run = ("BM_WholeRun", size)
    print("size %d: whole run / bytes read %s, / libfyaml parse %s, / yaml-cpp events %s" % (
        size, ratio(run, ("BM_ReadBytes", size)), ratio(run, ("BM_ParseLibfyaml", size)),
        ratio(run, ("BM_YamlCppEvents", size))))
if ("BM_WholeRun", 1) in rows and ("BM_WholeRun", 2) in rows:
    a, b = rows[("BM_WholeRun", 1)], rows[("BM_WholeRun", 2)]
    print("growth 1 -> 2: wall %.2f, cpu %.2f, peak memory %.2f" % (b[0] / a[0], b[1] / a[1], b[2] / a[2]))
PY
