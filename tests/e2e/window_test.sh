#!/usr/bin/env bash
# The sketch opens a full-screen orange window titled with its name, and Escape
# ends it with status 0.
# usage: window_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_xvfb
start_live "$PARTICLES"

# The window covers the screen. A bare X server has no window manager to honour
# the full-screen request, and the window keeps its 1-pixel X border at the top
# and left edges; everything inside that border, below the two status lines,
# must be the sketch's background.
whole_screen_orange() {
    screenshot && [ "$(count_colour 1 30 1023 738 255,100,0)" = "$((1023 * 738))" ]
}
wait_until 30 whole_screen_orange || fail "the screen is not orange: middle $(pixel 512 384), corners $(pixel 1 1) $(pixel 1023 767)"
# A window list tells the sketch by the program's name.
xdotool search --name '^particles$' >/dev/null || fail "no window is titled particles"

xdotool mousemove 512 600 key Escape
wait_until 20 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "Escape did not end the program"
status=$(app_status)
[ "$status" = "0" ] || fail "exit status $status"
echo "PASS"
