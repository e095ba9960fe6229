#!/usr/bin/env bash
# A NaN tilt is echoed and otherwise ignored: after it and a level reading
# the particles are still drawn where the cursor left them.
# usage: osc_nan_tilt_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
RED="255,0,0"

start_sketch "$PARTICLES"
for _ in 1 2 3 4 5; do
    oscsend 127.0.0.1 12345 /tuio/2Dcur sifffff set 7 0.5 0.5 0 0 0
done
red_at_cursor() { screenshot && [ "$(count_colour 452 354 120 60 "$RED")" -gt 200 ]; }
wait_until 10 red_at_cursor || fail "no particles at the cursor"

osc_packets tilt nan 0 0
wait_until 10 grep -qx "nan 0 0" "$E2E_TMP/app.out" || fail "the NaN reading was not echoed"
osc_packets tilt 0 0 0
wait_until 10 grep -qx "0 0 0" "$E2E_TMP/app.out" || fail "the level reading was not echoed"
red_at_cursor || wait_until 5 red_at_cursor || fail "the particles are gone after a NaN tilt"
echo "PASS"
