#!/usr/bin/env bash
# Frame cost and peak memory of the real sketch (bench_sketch_frame) against
# the same scene drawn with plain GL calls, every draw submitted as the sketch
# always submitted it (bench_baseline_frame), for 600 particles and two ways
# of playing: mouse (tilt 0) with trails of 0, 1,000 and 10,000 points, and
# phone (a steady tilt, the old trail pushed below the window) with 1,000 and
# 10,000. The baseline runs twice: with the C library's default heap, and with
# the heap policy the sketch's main() chooses ("kept"), so that a ratio
# against the second is the framework's drawing alone. Each scene runs with
# llvmpipe threaded (its default), on one thread (LP_NUM_THREADS=0), and
# threaded behind Mesa's GL thread (mesa_glthread=true). The three programs
# run under one Xvfb, in turn, each configuration in a process of its own so
# the peak memory is per configuration; the medians over the rounds are
# tabled.
# usage: bench/sketch/run.sh <build dir> [rounds]
set -euo pipefail
BUILD=${1:-build-bench-sketch}
ROUNDS=${2:-3}
BIN="$BUILD/bench/sketch"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

SCENES=("mouse 0" "mouse 1000" "mouse 10000" "phone 1000" "phone 10000")
THREADING=(threaded single glthread)
PROGRAMS=(sketch baseline kept)
# Measured and warm-up frames per trail length: a few seconds per process.
declare -A FRAMES=([0]=400 [1000]=100 [10000]=25)
declare -A WARMUP=([0]=30 [1000]=10 [10000]=5)

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

run() {  # run <program> <threading> <play> <trail> [frames warm-up]
    local prog=$1 threading=$2 play=$3 n=$4
    local frames=${5:-${FRAMES[$n]}} warmup=${6:-${WARMUP[$n]}}
    local cmd=("$BIN/bench_${prog}_frame" "$n" "$frames" "$warmup" "$play")
    if [ "$prog" = kept ]; then
        cmd=("$BIN/bench_baseline_frame" "$n" "$frames" "$warmup" "$play" keep-heap)
    fi
    case $threading in
        single) LP_NUM_THREADS=0 "${cmd[@]}" ;;
        glthread) mesa_glthread=true "${cmd[@]}" 2>/dev/null ;;  # Mesa announces the override on stderr
        *) "${cmd[@]}" ;;
    esac
}

# The programs must draw the same picture: compare a short run's last frame.
for threading in "${THREADING[@]}"; do
    for scene in "${SCENES[@]}"; do
        read -r play n <<<"$scene"
        for prog in "${PROGRAMS[@]}"; do
            SKETCH_BENCH_DUMP="$OUT/$prog.rgb" run "$prog" "$threading" "$play" "$n" 3 2 >/dev/null
        done
        if cmp -s "$OUT/sketch.rgb" "$OUT/baseline.rgb" && cmp -s "$OUT/sketch.rgb" "$OUT/kept.rgb"; then
            echo "$threading $play $n: sketch and baseline frames identical" >>"$OUT/pictures"
        else
            echo "$threading $play $n: sketch and baseline frames DIFFER" >>"$OUT/pictures"
        fi
    done
done

# The order of the programs turns from round to round.
for round in $(seq "$ROUNDS"); do
    for threading in "${THREADING[@]}"; do
        for scene in "${SCENES[@]}"; do
            read -r play n <<<"$scene"
            shift_by=$((round % ${#PROGRAMS[@]}))
            order=("${PROGRAMS[@]:shift_by}" "${PROGRAMS[@]:0:shift_by}")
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

def ratios(num, den, threading, play, n, key):
    # The programs of a round run back to back: the median of the paired
    # ratios shrugs off load that drifts over the run.
    return [b[key] / s[key] for s, b in zip(runs(den, threading, play, n), runs(num, threading, play, n))]

print(f"\nmedians of {rounds} rounds, ms per frame. wall: wall time; CPU: every thread of the process (the GL "
      "driver's threads included). baseline: plain GL, default heap; kept: plain GL "
      "with the sketch's heap policy. Speed-ups (wall, then CPU), medians of the per-round ratios with their "
      "range: all = baseline / sketch; drawing = kept / sketch (what the framework's drawing saves); heap = "
      "baseline / kept (what the heap policy saves). Peak: VmHWM, MiB.")
print(f"{'llvmpipe':>8} {'play':>5} {'trail':>6} | {'sketch':>15} | {'baseline':>15} | {'kept':>15} | "
      f"{'all wall':>16} {'drawing wall':>16} {'heap wall':>16} | {'all CPU':>5} {'draw CPU':>8} {'heap CPU':>8} | "
      f"{'MiB sketch/base/kept':>20}")
for threading in ("threaded", "single", "glthread"):
    for play, n in scenes:
        rs = {p: runs(p, threading, play, n) for p in ("sketch", "baseline", "kept")}
        m = lambda p, key: med(r[key] for r in rs[p])
        times = lambda p: f"{m(p, 'wall_ms'):7.2f} {m(p, 'cpu_ms'):7.2f}"
        spread = lambda xs: f"{med(xs):5.2f} ({min(xs):4.2f}-{max(xs):4.2f})"
        r = lambda num, den, key: ratios(num, den, threading, play, n, key)
        print(f"{threading:>8} {play:>5} {int(n):>6} | {times('sketch'):>15} | {times('baseline'):>15} | "
              f"{times('kept'):>15} | {spread(r('baseline', 'sketch', 'wall_ms')):>16} "
              f"{spread(r('kept', 'sketch', 'wall_ms')):>16} {spread(r('baseline', 'kept', 'wall_ms')):>16} | "
              f"{med(r('baseline', 'sketch', 'cpu_ms')):5.2f} {med(r('kept', 'sketch', 'cpu_ms')):8.2f} "
              f"{med(r('baseline', 'kept', 'cpu_ms')):8.2f} | "
              f"{m('sketch', 'peak_kb') / 1024:6.1f} {m('baseline', 'peak_kb') / 1024:6.1f} {m('kept', 'peak_kb') / 1024:6.1f}")
PY
