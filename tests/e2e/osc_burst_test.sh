#!/usr/bin/env bash
# A burst of 30,000 TUIO set messages in bundles of 72 slows the frames in
# proportion to the trail it leaves, but never freezes them, and Escape still
# ends the program within 2 s.
# usage: osc_burst_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_sketch "$PARTICLES"
osc_packets burst 30000 72
# Some datagrams of the burst overflow the socket's buffer; thousands arrive.
burst_taken() { [ "$(wc -l <"$E2E_TMP/app.out")" -gt 2000 ]; }
wait_until 20 burst_taken || fail "the burst was not taken in: $(wc -l <"$E2E_TMP/app.out") lines echoed"

screenshot && cp "$E2E_TMP/shot.ppm" "$E2E_TMP/before.ppm"
frame_changed() { screenshot && ! cmp -s "$E2E_TMP/shot.ppm" "$E2E_TMP/before.ppm"; }
wait_until 10 frame_changed || fail "the picture froze after the burst"
escape_ends_within 2
echo "PASS"
