#!/usr/bin/env bash
# Drawing benchmark: each module call against its plain-GL baseline, with the
# median CPU and wall time of several repetitions and the ratios
# module/baseline; then whole frames of the scene (10,000 rectangles, lines
# and ellipses) through the framework's shapes, the fastest plain GL and SFML
# (when drawing_sfml_bench was built). llvmpipe runs on one thread unless LP_NUM_THREADS says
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
sfml_json=$(mktemp)
reference=$(mktemp)
trap 'rm -f "$json" "$sfml_json" "$reference"' EXIT
# llvmpipe rasterises on the calling thread: CPU time then covers the same GL
# work on both sides, and worker threads competing for two cores cannot
# swamp the difference. Runs are interleaved so drift hits both sides alike.
# Each program first checks that the sides draw the same pixels and ends
# with status 1 and a line, taking no figures, if they do not.
LP_NUM_THREADS=${LP_NUM_THREADS:-0} "$BUILD/bench/drawing/drawing_bench" --reference-frame="$reference" \
    --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
if [ -x "$BUILD/bench/drawing/drawing_sfml_bench" ]; then
    LP_NUM_THREADS=${LP_NUM_THREADS:-0} "$BUILD/bench/drawing/drawing_sfml_bench" --compare-with="$reference" \
        --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_format=json >"$sfml_json"
else
    echo "drawing_sfml_bench was not built (no libsfml-dev): the SFML column is left out" >&2
    echo '{"benchmarks": []}' >"$sfml_json"
fi

python3 - "$json" "$sfml_json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"] + json.load(open(sys.argv[2]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") != "median":
        continue
    name = r["run_name"]
    cpu, wall = r["cpu_time"], r["real_time"]
    # Per item (curve segment) when the benchmark counts items.
    if r.get("time_unit") == "us":
        cpu, wall, unit = cpu * 1000, wall * 1000, "ns/frame"
    elif "items_per_second" in r:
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

# A frame of the scene: the share of the plain-GL limit the shapes reach
# (limit time / shapes time: 1 is the limit, the goal at least 0.9), and
# SFML's time over the shapes' (above 1: the shapes are ahead).
print()
print("scene, one frame (ms)      shapes CPU / wall   plain GL CPU / wall   share of limit CPU / wall   SFML CPU / wall   SFML / shapes CPU / wall")
for kind, label in [(0, "10,000 rectangles"), (1, "10,000 lines"), (2, "10,000 ellipses"), (3, "all three")]:
    a, aw, _ = median[f"BM_ofScene/kind:{kind}"]
    b, bw, _ = median[f"BM_glScene/kind:{kind}"]
    row = f"{label:<24} {a / 1e6:>8.2f} / {aw / 1e6:>8.2f}   {b / 1e6:>8.2f} / {bw / 1e6:>8.2f}   {b / a:>12.3f} / {bw / aw:<10.3f}"
    sfml = median.get(f"BM_sfmlScene/kind:{kind}")
    if sfml:
        c, cw, _ = sfml
        row += f" {c / 1e6:>7.2f} / {cw / 1e6:>7.2f}   {c / a:>9.2f} / {cw / aw:.2f}"
    print(row)
PY
