#!/usr/bin/env bash
# The parameters example: its README's oscsend lines turn the disc red and
# stop it; a radius beyond the range is clamped and said on standard error.
# usage: parameters_test.sh <parameters>
source "$(dirname "$0")/../e2e/lib.sh"
PARAMETERS=$1
BACKGROUND="20,20,30"
RED="255,0,0"

start_xvfb
start_app "$PARAMETERS"
wait_until 30 screen_pixel_is 900 700 "$BACKGROUND" || fail "no first frame: $(pixel 900 700)"

# Stopped in the middle's row, red and large: red pixels around the middle row.
oscsend 127.0.0.1 12345 /param/disc/speed f 0
oscsend 127.0.0.1 12345 /param/disc/colour iii 255 0 0
oscsend 127.0.0.1 12345 /param/disc/radius f 9000
red_disc() { screenshot && [ "$(count_colour 0 84 1024 600 "$RED")" -gt 100000 ]; }
wait_until 10 red_disc || fail "no large red disc: $(count_colour 0 84 1024 600 "$RED") red pixels"
wait_until 10 grep -q "/param/disc/radius: 9000 is outside 5 to 300: clamped to 300" "$E2E_TMP/app.err" ||
    fail "the clamp was not said: $(cat "$E2E_TMP/app.err")"
app_running || fail "the example is not running"
echo "PASS"
