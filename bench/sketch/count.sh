#!/usr/bin/env bash
# Instructions per frame of the sketch and of the plain GL program (with the
# C library's default heap, and with the sketch's heap policy: "kept") in
# each scene of run.sh, counted by callgrind: slow, but free of the noise
# other work on the machine puts into run.sh's timings. Callgrind runs one
# thread at a time, so with llvmpipe threaded the counts depend on how its
# threads happen to be interleaved and were not found to repeat; llvmpipe
# therefore runs on one thread here unless LP_NUM_THREADS says otherwise. Each
# program runs twice per trail length with different frame counts; the
# difference, divided by the extra frames, is the cost of one warm frame (all
# threads, the GL driver's included), start-up excluded.
# usage: bench/sketch/count.sh <build dir>
set -euo pipefail
BUILD=${1:-build-bench-sketch}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# way of playing, trail length, short run's frames, long run's frames
CONFIGS=("mouse 0 10 40" "mouse 1000 4 12" "mouse 10000 1 3" "phone 1000 4 12" "phone 10000 1 3")

total() {  # total instructions of one callgrind run
    valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" "$@" >/dev/null 2>&1
    awk '/^summary:/ {print $2}' "$OUT/cg"
}

printf "%5s %6s | %16s %16s %16s | %8s %8s\n" play trail "sketch Ir/frame" "baseline Ir/frame" \
    "kept Ir/frame" "base/sketch" "kept/sketch"
for config in "${CONFIGS[@]}"; do
    read -r play n short long <<<"$config"
    declare -A per=()
    for prog in sketch baseline kept; do
        bin=$prog extra=()
        [ "$prog" = kept ] && bin=baseline extra=(keep-heap)
        a=$(total "$BUILD/bench/sketch/bench_${bin}_frame" "$n" "$short" 2 "$play" "${extra[@]}")
        b=$(total "$BUILD/bench/sketch/bench_${bin}_frame" "$n" "$long" 2 "$play" "${extra[@]}")
        per[$prog]=$(( (b - a) / (long - short) ))
    done
    printf "%5s %6d | %16d %16d %16d | %8.3f %8.3f\n" "$play" "$n" "${per[sketch]}" "${per[baseline]}" \
        "${per[kept]}" "$(echo "${per[baseline]} / ${per[sketch]}" | bc -l)" \
        "$(echo "${per[kept]} / ${per[sketch]}" | bc -l)"
done
