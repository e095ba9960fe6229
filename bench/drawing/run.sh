#!/usr/bin/env bash
# Drawing benchmark: each module call against its plain-GL baseline, with the
# median CPU time of several repetitions and the ratio module/baseline.
# usage: bench/drawing/run.sh <release build dir> [repetitions]
set -euo pipefail
BUILD=${1:-build-bench-gfx}
REPS=${2:-5}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

json=$(mktemp)
trap 'rm -f "$json"' EXIT
# llvmpipe rasterises on the calling thread: CPU time then covers the same GL
# work on both sides, and worker threads competing for two cores cannot
# swamp the difference. Runs are interleaved so drift hits both sides alike.
LP_NUM_THREADS=${LP_NUM_THREADS:-0} "$BUILD/bench/drawing/drawing_bench" \
    --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"

python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") != "median":
        continue
    name = r["run_name"]
    per = r["cpu_time"]
    # Per item (curve segment) when the benchmark counts items.
    if "items_per_second" in r:
        per = 1e9 / r["items_per_second"]
        unit = "ns/segment"
    else:
        unit = "ns/call"
    median[name] = (per, unit)
pairs = [
    ("ofCircle filled", "BM_ofCircle/filled:1", "BM_glCircle/filled:1"),
    ("ofCircle outline", "BM_ofCircle/filled:0", "BM_glCircle/filled:0"),
    ("curve segment", "BM_ofCurveSegment", "BM_glCurveSegment"),
    ("  without drawing", "BM_ofCurveVerticesOnly", "BM_curveMathOnly"),
    ("two status lines", "BM_ofDrawBitmapString", "BM_glBitmapString"),
]
print(f"{'what':<18} {'module':>12} {'plain GL':>12} {'ratio':>7}")
for label, ours, base in pairs:
    (a, unit), (b, _) = median[ours], median[base]
    print(f"{label:<18} {a:>9.1f} ns {b:>9.1f} ns {a / b:>7.3f}   ({unit}, CPU, median of runs)")
PY
