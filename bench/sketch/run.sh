#!/usr/bin/env bash
# Frame cost and peak memory of the real sketch (bench_sketch_frame) against
# the same scene drawn with plain GL calls, every draw submitted as the sketch
# always submitted it (bench_baseline_frame), for 600 particles and two ways
# of playing: mouse (tilt 0) with trails of 0, 1,000 and 10,000 points, and
# phone (a steady tilt, the old trail pushed below the window) with 1,000 and
# 10,000. Each scene runs with llvmpipe threaded (its default) and on one
# thread (LP_NUM_THREADS=0). The two programs run under one Xvfb, alternated,
# each configuration in a process of its own so the peak memory is per
# configuration; the medians over the rounds are tabled.
# usage: bench/sketch/run.sh <build dir> [rounds]
set -euo pipefail
BUILD=${1:-build-bench-sketch}
ROUNDS=${2:-3}
BIN="$BUILD/bench/sketch"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

SCENES=("mouse 0" "mouse 1000" "mouse 10000" "phone 1000" "phone 10000")
THREADING=(threaded single)
# Measured and warm-up frames per trail length: a few seconds per process.
declare -A FRAMES=([0]=400 [1000]=100 [10000]=25)
declare -A WARMUP=([0]=30 [1000]=10 [10000]=5)

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

run() {  # run <program> <threading> <play> <trail> [frames warm-up]
    local prog=$1 threading=$2 play=$3 n=$4
    local frames=${5:-${FRAMES[$n]}} warmup=${6:-${WARMUP[$n]}}
    if [ "$threading" = single ]; then
        LP_NUM_THREADS=0 "$BIN/bench_${prog}_frame" "$n" "$frames" "$warmup" "$play"
    else
        "$BIN/bench_${prog}_frame" "$n" "$frames" "$warmup" "$play"
    fi
}

# The two programs must draw the same picture: compare a short run's last frame.
for scene in "${SCENES[@]}"; do
    read -r play n <<<"$scene"
    SKETCH_BENCH_DUMP="$OUT/sketch.rgb" run sketch threaded "$play" "$n" 3 2 >/dev/null
    SKETCH_BENCH_DUMP="$OUT/baseline.rgb" run baseline threaded "$play" "$n" 3 2 >/dev/null
    if cmp -s "$OUT/sketch.rgb" "$OUT/baseline.rgb"; then
        echo "$play $n: sketch and baseline frames identical" >>"$OUT/pictures"
    else
        echo "$play $n: sketch and baseline frames DIFFER" >>"$OUT/pictures"
    fi
done

# Which program goes first alternates from round to round.
for round in $(seq "$ROUNDS"); do
    for threading in "${THREADING[@]}"; do
        for scene in "${SCENES[@]}"; do
            read -r play n <<<"$scene"
            order=(sketch baseline)
            [ $((round % 2)) -eq 0 ] && order=(baseline sketch)
            for prog in "${order[@]}"; do
                run "$prog" "$threading" "$play" "$n" >"$OUT/$prog-$threading-$play-$n-$round"
            done
        done
    done
done

cat "$OUT/pictures"
python3 - "$OUT" "$ROUNDS" "${SCENES[@]}" <<'PY'
import os, statistics, sys
out, rounds, scenes = sys.argv[1], int(sys.argv[2]), [tuple(s.split()) for s in sys.argv[3:]]
med = statistics.median

def read(path):
    with open(path) as f:
        return {k: float(v) for k, v in (line.split() for line in f if line.strip())}

def runs(prog, threading, play, n):
    return [read(os.path.join(out, f"{prog}-{threading}-{play}-{n}-{r}")) for r in range(1, rounds + 1)]

def speedups(threading, play, n, key):
    # Each round runs the two programs back to back: the median of the
    # paired ratios shrugs off load that drifts over the run.
    return [b[key] / s[key] for s, b in zip(runs("sketch", threading, play, n), runs("baseline", threading, play, n))]

print(f"\nmedians of {rounds} rounds, ms per frame. CPU: every thread of the process (the GL driver's "
      "rasterizer threads included); main: the frame loop's thread. Speed-up: baseline / sketch, the median "
      "of the per-round ratios, with their range. Peak: VmHWM, MiB.")
print(f"{'llvmpipe':>8} {'play':>5} {'trail':>6} | {'sketch wall':>11} {'CPU':>7} {'main':>7} | "
      f"{'base wall':>9} {'CPU':>7} {'main':>7} | {'wall x':>18} {'CPU x':>18} {'main x':>6} | "
      f"{'sketch MiB':>10} {'base MiB':>8}")
for threading in ("threaded", "single"):
    for play, n in scenes:
        s, b = runs("sketch", threading, play, n), runs("baseline", threading, play, n)
        m = lambda rs, key: med(r[key] for r in rs)
        wall, cpu, main = (speedups(threading, play, n, k) for k in ("wall_ms", "cpu_ms", "thread_ms"))
        spread = lambda xs: f"{med(xs):5.2f} ({min(xs):4.2f}-{max(xs):4.2f})"
        print(f"{threading:>8} {play:>5} {int(n):>6} | {m(s, 'wall_ms'):>11.2f} {m(s, 'cpu_ms'):>7.2f} "
              f"{m(s, 'thread_ms'):>7.2f} | {m(b, 'wall_ms'):>9.2f} {m(b, 'cpu_ms'):>7.2f} "
              f"{m(b, 'thread_ms'):>7.2f} | {spread(wall):>18} {spread(cpu):>18} {med(main):>6.2f} | "
              f"{m(s, 'peak_kb') / 1024:>10.1f} {m(b, 'peak_kb') / 1024:>8.1f}")
PY
