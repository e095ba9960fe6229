#!/usr/bin/env bash
# Instructions per frame of the sketch and of the plain GL program, counted by
# callgrind: slow, but free of the noise other work on the machine puts into
# run.sh's timings. Each program runs twice per trail length with different
# frame counts; the difference, divided by the extra frames, is the cost of
# one warm frame (all threads, the GL driver's included), start-up excluded.
# usage: bench/sketch/count.sh <build dir>
set -euo pipefail
BUILD=${1:-build-bench-sketch}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# trail length, short run's frames, long run's frames
CONFIGS=("0 10 40" "1000 4 12" "10000 1 3")

total() {  # total instructions of one callgrind run
    valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" "$@" >/dev/null 2>&1
    awk '/^summary:/ {print $2}' "$OUT/cg"
}

printf "%6s | %16s %16s | %7s\n" trail "sketch Ir/frame" "baseline Ir/frame" "ratio"
for config in "${CONFIGS[@]}"; do
    read -r n short long <<<"$config"
    declare -A per=()
    for prog in sketch baseline; do
        a=$(total "$BUILD/bench/sketch/bench_${prog}_frame" "$n" "$short" 2)
        b=$(total "$BUILD/bench/sketch/bench_${prog}_frame" "$n" "$long" 2)
        per[$prog]=$(( (b - a) / (long - short) ))
    done
    printf "%6d | %16d %16d | %7.4f\n" "$n" "${per[sketch]}" "${per[baseline]}" \
        "$(echo "${per[sketch]} / ${per[baseline]}" | bc -l)"
done
