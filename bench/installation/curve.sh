#!/usr/bin/env bash
# The frame rate of the real sketch against the length of its trail, 600
# particles alive, no tilt (bench_sketch_frame), one Xvfb per point.
# usage: curve.sh BUILD_DIR [LENGTHS...]
set -euo pipefail
BUILD=$1
shift
lengths=("$@")
if [ ${#lengths[@]} -eq 0 ]; then
    lengths=(0 250 500 1000 1500 2000 3000 4000 6000 8000)
fi
echo "| trail points | ms a frame | frames a second | peak RSS MiB |"
echo "|---:|---:|---:|---:|"
for n in "${lengths[@]}"; do
    out=$(xvfb-run -a -s '-screen 0 1024x768x24' "$BUILD/bench/sketch/bench_sketch_frame" "$n" 300 60 mouse keep-heap)
    ms=$(sed -n 's/^wall_ms //p' <<<"$out")
    kb=$(sed -n 's/^peak_kb //p' <<<"$out")
    printf '| %d | %.2f | %.1f | %.0f |\n' "$n" "$ms" "$(python3 -c "print(1000/$ms)")" "$(python3 -c "print($kb/1024)")"
done
