#!/usr/bin/env bash
# Plays the sketch from simulated phones for a while and samples its frame
# rate and resident memory (bench_installation_play), under an Xvfb of its
# own. The first IDLE_LEAD seconds nobody plays (the idle frame rate); then
# PHONES osc-play processes each drag a TUIO cursor round a circle of their
# own, back to back, 60 frames a second each, until the run ends.
# usage: play.sh BUILD_DIR SECONDS TRAIL_LIMIT IDLE_CLEAR_SECONDS FPS_CAP [PHONES] > samples.txt
#   (0 for TRAIL_LIMIT, IDLE_CLEAR_SECONDS or FPS_CAP: that bound is off)
# SAMPLE (seconds, default 10) and IDLE_LEAD (default 30) from the environment.
set -euo pipefail
BUILD=$1 SECONDS_TO_RUN=$2 LIMIT=$3 IDLE=$4 CAP=$5 PHONES=${6:-8}
SAMPLE=${SAMPLE:-10}
IDLE_LEAD=${IDLE_LEAD:-30}

port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
senders=()
stop() {
    local pid
    for pid in "${senders[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop EXIT

echo "# port $port, $SECONDS_TO_RUN s, trail limit $LIMIT, idle clear $IDLE s, frame cap $CAP, $PHONES phones from ${IDLE_LEAD} s"
echo "# seconds fps cpu_ms_per_frame rss_kib trail_points particles"
xvfb-run -a -s '-screen 0 1024x768x24' "$BUILD/bench/installation/bench_installation_play" \
    "$port" "$SECONDS_TO_RUN" "$LIMIT" "$IDLE" "$SAMPLE" "$CAP" 2>&1 >/dev/null &
sketch=$!

sleep "$IDLE_LEAD"
for i in $(seq 1 "$PHONES"); do
    cx=$(python3 -c "print(0.15 + 0.7 * (($i - 1) % 4) / 3)")
    cy=$(python3 -c "print(0.3 if $i <= 4 else 0.7)")
    (while kill -0 "$sketch" 2>/dev/null; do
        "$BUILD/osc-play" --port "$port" circle "$cx" "$cy" 0.12 10 >/dev/null 2>&1 || sleep 0.1
    done) &
    senders+=($!)
done
wait "$sketch"
