#!/usr/bin/env bash
# Instructions per frame of the empty sketch and of the bare GLUT loop, counted
# by callgrind (all threads, the GL driver's included): free of the noise that
# other work on the machine puts into run.sh's frame rates. Each program runs a
# short and a long measurement; the difference divided by the extra frames is
# the cost of one warm frame, start-up excluded.
# usage: bench/frameloop/count.sh <build dir>
set -euo pipefail
BUILD=${1:-build-bench}
SHORT=50
LONG=250

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export LP_NUM_THREADS=0

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

total() {  # total instructions of one callgrind run: <frames> <program>
    valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" "$2" "$1" >/dev/null 2>&1
    awk '/^summary:/ {print $2}' "$OUT/cg"
}

declare -A per=()
for prog in empty_sketch bare_glut; do
    exe="$BUILD/bench/frameloop/bench_${prog}_fps"
    a=$(total "$SHORT" "$exe")
    b=$(total "$LONG" "$exe")
    per[$prog]=$(((b - a) / (LONG - SHORT)))
done
printf "instructions per frame: empty sketch %d, bare GLUT %d, ratio %.4f\n" \
    "${per[empty_sketch]}" "${per[bare_glut]}" "$(echo "${per[empty_sketch]} / ${per[bare_glut]}" | bc -l)"
