#!/usr/bin/env bash
# Time from exec to the first frame, and the shared libraries mapped by then,
# of the sketch (build/particles, as a user starts it) and of the bare GLUT
# loop, alternated in one run under one Xvfb. Each run is ended at its first
# swap by the preloaded bench_exit_at_first_swap, so what is timed is the
# whole start-up: loading, relocation, initialisers, the window, the first
# frame's drawing. Prints each program's median and the median of the
# per-round ratios.
# usage: bench/frameloop/first_frame.sh <build dir> [rounds]
set -euo pipefail
BUILD=${1:-build-bench}
ROUNDS=${2:-15}
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
SHIM=$(realpath "$BUILD/bench/frameloop/libbench_exit_at_first_swap.so")
# The sketch's OSC and OSCQuery ports are its defaults' neighbours, so that a
# sketch already running here does not make this one fail.
python3 - "$SHIM" "$ROUNDS" "$BUILD/particles" --port 22345 --oscquery-port 22346 -- \
    "$BUILD/bench/frameloop/bench_bare_glut_fps" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
shim, rounds = sys.argv[1], int(sys.argv[2])
split = sys.argv.index("--")
programs = {"particles": sys.argv[3:split], "bare GLUT": sys.argv[split + 1:]}
times = {name: [] for name in programs}
libraries = {}
with tempfile.TemporaryDirectory() as folder:
    for _ in range(rounds + 1):  # the first round warms the page cache, uncounted
        for name, command in programs.items():
            report = os.path.join(folder, "report")
            env = dict(os.environ, LD_PRELOAD=shim, FIRST_SWAP_REPORT=report)
            start = time.monotonic()
            subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times[name].append((time.monotonic() - start) * 1000)
            with open(report) as f:
                libraries[name] = int(f.read().split()[-1])
            os.remove(report)
for name in times:
    times[name] = times[name][1:]
    print(f"{name:10} first frame ms: {' '.join(f'{v:.0f}' for v in times[name])}  "
          f"median {statistics.median(times[name]):.1f}; libraries {libraries[name]}")
ratios = sorted(p / b for p, b in zip(times["particles"], times["bare GLUT"]))
print(f"ratio particles/bare, median of rounds: {statistics.median(ratios):.3f} "
      f"(range {ratios[0]:.3f}-{ratios[-1]:.3f})")
PY
