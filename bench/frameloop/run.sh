#!/usr/bin/env bash
# Frames per second of the empty sketch and of a bare GLUT loop, alternated in
# one run under one Xvfb, and their ratio.
# usage: bench/frameloop/run.sh <build dir> [rounds]
set -euo pipefail
BUILD=${1:-build-bench}
ROUNDS=${2:-9}
# llvmpipe's worker threads compete with Xvfb for two cores and make single
# runs swing widely; rasterise on the calling thread instead.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

measure() {
    local sketch=() bare=()
    for _ in $(seq "$ROUNDS"); do
        sketch+=("$("$BUILD/bench/frameloop/bench_empty_sketch_fps" | awk '/^wall_ms/ {print 1000 / $2}')")
        bare+=("$("$BUILD/bench/frameloop/bench_bare_glut_fps" | awk '/^wall_ms/ {print 1000 / $2}')")
    done
    python3 - "${sketch[*]}" "${bare[*]}" <<'PY'
import statistics, sys
sketch = [float(v) for v in sys.argv[1].split()]
bare = [float(v) for v in sys.argv[2].split()]
ms, mb = statistics.median(sketch), statistics.median(bare)
# Each round runs the two back to back, so a round's ratio shares its load.
paired = sorted(s / b for s, b in zip(sketch, bare))
print(f"empty sketch fps: {' '.join(f'{v:.0f}' for v in sketch)}  median {ms:.0f}")
print(f"bare GLUT fps:    {' '.join(f'{v:.0f}' for v in bare)}  median {mb:.0f}")
print(f"ratio sketch/bare, median of rounds: {statistics.median(paired):.3f} (range {paired[0]:.3f}-{paired[-1]:.3f})")
PY
}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
measure
