#!/usr/bin/env bash
# A burst of 30,000 TUIO set messages in bundles of 72 slows the frames in
# proportion to the trail it leaves, but never freezes them, and Escape still
# ends the program within 2 s.
# usage: osc_burst_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_sketch "$PARTICLES"
osc_packets burst 30000 72
# The burst outruns the sketch: the receiver's queue keeps the newest 1,024
# messages of it, whole bundles (14 of 72, 1,008 messages), and more while the
# frames take some in; the rest is dropped.
burst_taken() { [ "$(wc -l <"$E2E_TMP/app.out")" -gt 1000 ]; }
wait_until 20 burst_taken || fail "the burst was not taken in: $(wc -l <"$E2E_TMP/app.out") lines echoed"

screenshot && cp "$E2E_TMP/shot.ppm" "$E2E_TMP/before.ppm"
frame_changed() { screenshot && ! cmp -s "$E2E_TMP/shot.ppm" "$E2E_TMP/before.ppm"; }
wait_until 10 frame_changed || fail "the picture froze after the burst"
escape_ends_within 2
echo "PASS"
