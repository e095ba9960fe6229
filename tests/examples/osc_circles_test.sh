#!/usr/bin/env bash
# The OSC example: a TUIO cursor from liblo's oscsend shows as a white circle
# where it points and goes on "alive" without it, leaving its blue trail dot;
# the osc-play line of its README draws a trail round the middle.
# usage: osc_circles_test.sh <osc-circles> <osc-play>
source "$(dirname "$0")/../e2e/lib.sh"
OSC_CIRCLES=$1
OSC_PLAY=$2
BACKGROUND="20,20,30"
WHITE="255,255,255"
BLUE="90,160,255"

start_xvfb
start_app "$OSC_CIRCLES"
wait_until 30 screen_pixel_is 900 700 "$BACKGROUND" || fail "no first frame: $(pixel 900 700)"

# Cursor 7 at a quarter across, half down: (256, 384) on a 1024x768 window.
oscsend 127.0.0.1 12345 /tuio/2Dcur sifffff set 7 0.25 0.5 0 0 0
white_at_cursor() { screenshot && [ "$(count_colour 226 354 60 60 "$WHITE")" -gt 1500 ]; }
wait_until 10 white_at_cursor || fail "no circle at the cursor: $(count_colour 226 354 60 60 "$WHITE") white pixels"

oscsend 127.0.0.1 12345 /tuio/2Dcur s alive
lifted() { screenshot && [ "$(count_colour 226 354 60 60 "$WHITE")" -eq 0 ] && [ "$(count_colour 246 374 20 20 "$BLUE")" -gt 10 ]; }
wait_until 10 lifted || fail "the cursor stayed after an empty alive list, or left no trail dot"

# The README's line: one turn round the middle, radius 0.3 of each side.
"$OSC_PLAY" circle 0.5 0.5 0.3 1 >/dev/null || fail "osc-play failed"
trail_round_middle() {
    screenshot || return 1
    local at
    # 60 dots about 28 pixels apart: one or two in each 60-pixel square
    # round the right, bottom, left and top of the circle.
    for at in "789 354" "482 584" "175 354" "482 124"; do
        set -- $at
        [ "$(count_colour "$1" "$2" 60 60 "$BLUE")" -gt 10 ] || return 1
    done
}
wait_until 10 trail_round_middle || fail "osc-play's circle left no trail round the middle"
app_running || fail "the example is not running"
echo "PASS"
