#!/usr/bin/env bash
# Time from exec to the first frame, and the shared libraries mapped by then,
# of the sketch (<build dir>/particles, as a user starts it) and of the bare
# GLUT loop, alternated in one run under one Xvfb; any further particles
# given (another build's, to compare) join each round. Each run is ended at
# its first swap by the preloaded bench_exit_at_first_swap, so what is timed
# is the whole start-up: loading, relocation, initialisers, the window, the
# first frame's drawing. Prints each program's times and median, and the
# median of the per-round ratios to the bare loop.
# usage: bench/frameloop/first_frame.sh <build dir> [rounds] [other particles ...]
set -euo pipefail
BUILD=${1:-build-bench}
ROUNDS=${2:-15}
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
SHIM=$(realpath "$BUILD/bench/frameloop/libbench_exit_at_first_swap.so")
python3 - "$SHIM" "$ROUNDS" "$BUILD/bench/frameloop/bench_bare_glut_fps" "$BUILD/particles" "${@:3}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
shim, rounds, bare = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# The sketch's OSC and OSCQuery ports are off its defaults, so that a sketch
# already running here does not make these fail.
sketch_args = ["--port", "22345", "--oscquery-port", "22346"]
programs = {"bare GLUT": [bare]}
for path in sys.argv[4:]:
    programs[path] = [path] + sketch_args
times = {name: [] for name in programs}
libraries = {}
with tempfile.TemporaryDirectory() as folder:
    report = os.path.join(folder, "report")
    for _ in range(rounds + 1):  # the first round warms the page cache, uncounted
        for name, command in programs.items():
            env = dict(os.environ, LD_PRELOAD=shim, FIRST_SWAP_REPORT=report)
            start = time.monotonic()
            subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times[name].append((time.monotonic() - start) * 1000)
            with open(report) as f:
                libraries[name] = int(f.read().split()[-1])
            os.remove(report)
for name in times:
    times[name] = times[name][1:]
for name in times:
    line = f"{name}: first frame ms {' '.join(f'{v:.0f}' for v in times[name])}; median {statistics.median(times[name]):.1f}; libraries {libraries[name]}"
    if name != "bare GLUT":
        ratios = sorted(p / b for p, b in zip(times[name], times["bare GLUT"]))
        line += f"; ratio to bare, median of rounds {statistics.median(ratios):.3f} (range {ratios[0]:.3f}-{ratios[-1]:.3f})"
    print(line)
PY
