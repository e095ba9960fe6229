#!/usr/bin/env bash
# A flood of TUIO set messages at full speed for 10 s. What the sketch holds
# back stays bounded: its peak memory grows by less than 512 MiB (the trail it
# takes in grows with it by design). Afterwards the backlog is gone: a reading
# is echoed within 2 s, a press clears the scene within 3 s and nothing held
# back is drawn after it, and Escape ends the program within 2 s.
# usage: osc_set_flood_test.sh <particles> <tuio_flood>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
FLOOD=$2
FLOOD_SECONDS=10
MAX_GROWTH_KIB=$((512 * 1024))

# Under AddressSanitizer (the test build) freed memory waits in a quarantine
# of up to 256 MiB before reuse, which the flood's dropped messages fill; a
# small one keeps the peak about the sketch's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}quarantine_size_mb=16"
start_sketch "$PARTICLES"
idle_kib=$(app_peak_kib)
"$FLOOD" "$FLOOD_SECONDS" >"$E2E_TMP/flood.out" || fail "the flood sender failed"
app_running || fail "the sketch died in the flood"
peak_kib=$(app_peak_kib)
echo "peak memory: idle $((idle_kib / 1024)) MiB, after the flood $((peak_kib / 1024)) MiB ($(cat "$E2E_TMP/flood.out"), $(grep -c . "$E2E_TMP/app.out") lines echoed)"
[ $((peak_kib - idle_kib)) -le "$MAX_GROWTH_KIB" ] ||
    fail "peak memory grew by $(((peak_kib - idle_kib) / 1024)) MiB in the flood"

osc_packets tilt 0 0 0.5
within_ms 2000 "the echo of a reading after the flood" grep -qx "0 0 0.5" "$E2E_TMP/app.out"

xdotool mousemove 700 600 click 1
within_ms 3000 "clearing by a press after the flood" scene_is_clear
# Nothing held back comes in after the press: the scene stays clear.
clear_until=$((SECONDS + 2))
while [ $SECONDS -lt $clear_until ]; do
    scene_is_clear || fail "the scene filled again after the press"
done
escape_ends_within 2
echo "PASS"
