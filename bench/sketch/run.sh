#!/usr/bin/env bash
# Frame cost and peak memory of the real sketch (bench_sketch_frame) against
# the same scene drawn with plain GL calls (bench_baseline_frame), for 600
# particles and trails of 0, 1,000 and 10,000 points. Both programs run under
# one Xvfb, alternated, each configuration in a process of its own so the peak
# memory is per configuration; the medians over the rounds are tabled.
# usage: bench/sketch/run.sh <build dir> [rounds]
set -euo pipefail
BUILD=${1:-build-bench-sketch}
ROUNDS=${2:-3}
SKETCH="$BUILD/bench/sketch/bench_sketch_frame"
BASELINE="$BUILD/bench/sketch/bench_baseline_frame"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# Measured and warm-up frames per trail length: a few seconds per process.
declare -A FRAMES=([0]=400 [1000]=100 [10000]=25)
declare -A WARMUP=([0]=30 [1000]=10 [10000]=5)

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# The two programs must draw the same picture: compare one short run's last frame.
for n in 0 1000 10000; do
    SKETCH_BENCH_DUMP="$OUT/sketch-$n.rgb" "$SKETCH" "$n" 3 2 >/dev/null
    SKETCH_BENCH_DUMP="$OUT/baseline-$n.rgb" "$BASELINE" "$n" 3 2 >/dev/null
    if cmp -s "$OUT/sketch-$n.rgb" "$OUT/baseline-$n.rgb"; then
        echo "trail $n: sketch and baseline frames identical" >>"$OUT/pictures"
    else
        echo "trail $n: sketch and baseline frames DIFFER" >>"$OUT/pictures"
    fi
    rm -f "$OUT/sketch-$n.rgb" "$OUT/baseline-$n.rgb"
done

# Which program goes first alternates from round to round.
for round in $(seq "$ROUNDS"); do
    for n in 0 1000 10000; do
        order=(sketch baseline)
        [ $((round % 2)) -eq 0 ] && order=(baseline sketch)
        for prog in "${order[@]}"; do
            "$BUILD/bench/sketch/bench_${prog}_frame" "$n" "${FRAMES[$n]}" "${WARMUP[$n]}" >"$OUT/$prog-$n-$round"
        done
    done
done

cat "$OUT/pictures"
python3 - "$OUT" "$ROUNDS" <<'PY'
import os, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
trails = [0, 1000, 10000]
med = statistics.median

def read(path):
    with open(path) as f:
        return {k: float(v) for k, v in (line.split() for line in f if line.strip())}

runs = {(p, n): [read(os.path.join(out, f"{p}-{n}-{r}")) for r in range(1, rounds + 1)]
        for p in ("sketch", "baseline") for n in trails}

def m(p, n, key):
    return med(r[key] for r in runs[p, n])

def ratio(n, key):
    # Each round runs the two programs back to back: the median of the
    # paired ratios shrugs off load that drifts over the run.
    return med(s[key] / b[key] for s, b in zip(runs["sketch", n], runs["baseline", n]))

print(f"\nmedians of {rounds} rounds, ms per frame. CPU: every thread of the process (the GL "
      "driver's rasterizer threads included); main: the frame loop's thread. x: sketch/baseline, "
      "median of the per-round ratios. Peak: VmHWM.")
print(f"{'trail':>6} | {'sketch fps':>10} {'wall':>7} {'CPU':>7} {'main':>7} | "
      f"{'base fps':>8} {'wall':>7} {'CPU':>7} {'main':>7} | {'wall x':>6} {'CPU x':>6} {'main x':>6} | "
      f"{'sketch MiB':>10} {'base MiB':>8} {'mem x':>6}")
for n in trails:
    sw, bw = m("sketch", n, "wall_ms"), m("baseline", n, "wall_ms")
    print(f"{n:>6} | {1000 / sw:>10.1f} {sw:>7.2f} {m('sketch', n, 'cpu_ms'):>7.2f} "
          f"{m('sketch', n, 'thread_ms'):>7.2f} | {1000 / bw:>8.1f} {bw:>7.2f} {m('baseline', n, 'cpu_ms'):>7.2f} "
          f"{m('baseline', n, 'thread_ms'):>7.2f} | {ratio(n, 'wall_ms'):>6.3f} {ratio(n, 'cpu_ms'):>6.3f} "
          f"{ratio(n, 'thread_ms'):>6.3f} | {m('sketch', n, 'peak_kb') / 1024:>10.1f} "
          f"{m('baseline', n, 'peak_kb') / 1024:>8.1f} {ratio(n, 'peak_kb'):>6.3f}")

print("\nbest of the rounds (the least disturbed run of each), CPU ms per frame and ratio:")
for n in trails:
    sb = min(r["cpu_ms"] for r in runs["sketch", n])
    bb = min(r["cpu_ms"] for r in runs["baseline", n])
    print(f"  {n:>6}: sketch {sb:7.2f}   baseline {bb:7.2f}   x {sb / bb:5.3f}")

print("\ngrowth: CPU ms per frame per 1,000 trail points (linear when the two slopes agree)")
for p in ("sketch", "baseline"):
    for key, label in (("cpu_ms", "CPU"), ("thread_ms", "main")):
        c = [m(p, n, key) for n in trails]
        first, second = c[1] - c[0], (c[2] - c[1]) / 9
        print(f"  {p:>8} {label:>4}: 0 -> 1,000: {first:6.2f}   1,000 -> 10,000: {second:6.2f}   "
              f"ratio {second / first:4.2f}")

print("\nevery run (sketch / baseline): CPU ms per frame, peak MiB")
for n in trails:
    cells = [f"{s['cpu_ms']:.1f}/{b['cpu_ms']:.1f} {s['peak_kb'] / 1024:.0f}/{b['peak_kb'] / 1024:.0f}"
             for s, b in zip(runs["sketch", n], runs["baseline", n])]
    print(f"  {n:>6}: " + "   ".join(cells))
PY
