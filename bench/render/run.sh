#!/usr/bin/env bash
# Frames per second of the real sketch rendered through the headless window
# (DISPLAY unset) against the live GLUT window under Xvfb, for trails of 0,
# 1,000 and 10,000 points, at scale 1 and 2, headless with nothing done to
# the frame ("none"), with every frame read back ("read"), and read back and
# encoded to H.264 in MP4 ("mp4"). Each round runs every configuration once,
# the order turning from round to round; medians over the rounds, and the
# median of the per-round ratios against the window.
# usage: bench/render/run.sh <build dir> [rounds]
set -euo pipefail
BUILD=${1:-build-bench}
ROUNDS=${2:-3}
BIN="$BUILD/bench/render/bench_render_frame"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

TRAILS=(0 1000 10000)
CONFIGS=("glut 1 none" "headless 1 none" "headless 1 read" "headless 1 mp4"
         "headless 2 none" "headless 2 read" "headless 2 mp4")
declare -A FRAMES=([0]=200 [1000]=60 [10000]=15)
declare -A WARMUP=([0]=30 [1000]=10 [10000]=5)

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

for round in $(seq "$ROUNDS"); do
    for n in "${TRAILS[@]}"; do
        shift_by=$((round % ${#CONFIGS[@]}))
        order=("${CONFIGS[@]:shift_by}" "${CONFIGS[@]:0:shift_by}")
        for config in "${order[@]}"; do
            read -r window scale output <<<"$config"
            cmd=("$BIN" "$n" "${FRAMES[$n]}" "${WARMUP[$n]}" "$window" "$scale" "$output" "$OUT/video.mp4")
            if [ "$window" = headless ]; then
                cmd=(env -u DISPLAY "${cmd[@]}")
            fi
            "${cmd[@]}" >"$OUT/$window-$scale-$output-$n-$round"
        done
    done
done

python3 - "$OUT" "$ROUNDS" "${TRAILS[@]}" <<'PY'
import os, statistics, sys
out, rounds, trails = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
med = statistics.median
configs = [("glut", 1, "none"), ("headless", 1, "none"), ("headless", 1, "read"), ("headless", 1, "mp4"),
           ("headless", 2, "none"), ("headless", 2, "read"), ("headless", 2, "mp4")]

def runs(config, n):
    w, s, o = config
    for r in range(1, rounds + 1):
        with open(os.path.join(out, f"{w}-{s}-{o}-{n}-{r}")) as f:
            yield {k: float(v) for k, v in (line.split() for line in f if line.strip())}

def table(title, value):
    print(title)
    print(f"{'trail':>6} " + " | ".join(f"{w[:4]} x{s} {o:>4}".ljust(22) for w, s, o in configs))
    for n in trails:
        live = [value(d) for d in runs(configs[0], n)]
        cells = []
        for c in configs:
            v = [value(d) for d in runs(c, n)]
            ratio = med(x / y for x, y in zip(v, live))
            cells.append(f"{med(v):6.1f} ({min(v):.0f}-{max(v):.0f}) {ratio:.2f}".ljust(22))
        print(f"{int(n):>6} " + " | ".join(cells))
    print()

print(f"medians of {rounds} rounds (range), then the median of the per-round ratios to the live window")
table("frames per second, wall clock", lambda d: 1000.0 / d["wall_ms"])
# The process's CPU time, the GL driver's threads included (not Xvfb's,
# which the live window also costs): what a frame costs where the machine is
# shared and the wall clock mostly measures the neighbours.
table("frames per CPU second of the process", lambda d: 1000.0 / d["cpu_ms"])
PY
