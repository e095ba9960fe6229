#!/usr/bin/env bash
# Drawing benchmark: each module call against its plain-GL baseline, with the
# median CPU and wall time of several repetitions and the ratios
# module/baseline. llvmpipe runs on one thread unless LP_NUM_THREADS says
# otherwise; mesa_glthread=true in the environment puts the GL work on Mesa's
# own thread, where the wall time is the figure to read.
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
    cpu, wall = r["cpu_time"], r["real_time"]
    # Per item (curve segment) when the benchmark counts items.
    if "items_per_second" in r:
        wall *= 1e9 / r["items_per_second"] / cpu
        cpu = 1e9 / r["items_per_second"]
        unit = "ns/segment"
    else:
        unit = "ns/call"
    median[name] = (cpu, wall, unit)
pairs = [
    ("ofCircle filled", "BM_ofCircle/filled:1/at:0", "BM_glCircle/filled:1/at:0"),
    ("ofCircle outline", "BM_ofCircle/filled:0/at:0", "BM_glCircle/filled:0/at:0"),
    ("  radius 0, filled", "BM_ofCircle/filled:1/at:1", "BM_glCircle/filled:1/at:1"),
    ("  below, filled", "BM_ofCircle/filled:1/at:2", "BM_glCircle/filled:1/at:2"),
    ("  below, outline", "BM_ofCircle/filled:0/at:2", "BM_glCircle/filled:0/at:2"),
    ("curve segment", "BM_ofCurveSegment", "BM_glCurveSegment"),
    ("  without drawing", "BM_ofCurveVerticesOnly", "BM_curveMathOnly"),
    ("two status lines", "BM_ofDrawBitmapString", "BM_glBitmapString"),
]
print(f"{'what':<18} {'module CPU':>12} {'plain GL CPU':>12} {'ratio':>7} | {'module wall':>12} {'plain wall':>12} {'ratio':>7}")
for label, ours, base in pairs:
    (a, aw, unit), (b, bw, _) = median[ours], median[base]
    print(f"{label:<18} {a:>9.1f} ns {b:>9.1f} ns {a / b:>7.3f} | {aw:>9.1f} ns {bw:>9.1f} ns {aw / bw:>7.3f}   ({unit}, median of runs)")
PY
