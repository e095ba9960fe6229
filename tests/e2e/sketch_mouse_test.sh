#!/usr/bin/env bash
# A mouse drag leaves red particle discs along its path, a press clears them,
# and Escape still ends the program with status 0.
# usage: sketch_mouse_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
RED="255,0,0"

start_xvfb
start_app "$PARTICLES"
wait_until 30 screen_pixel_is 512 600 "255,100,0" || fail "the sketch did not come up"

# A horizontal drag from (200, 300) to (600, 300) with the left button.
xdotool mousemove 200 300 mousedown 1
for x in $(seq 220 20 600); do
    xdotool mousemove "$x" 300
done
xdotool mouseup 1

red_along_path() {
    screenshot || return 1
    # Every 100-pixel stretch of the path holds particle discs...
    local x
    for x in 200 300 400 500; do
        [ "$(count_colour "$x" 270 100 60 "$RED")" -gt 100 ] || return 1
    done
    # ...and nothing red appears far from it.
    [ "$(count_colour 0 450 1024 300 "$RED")" = "0" ]
}
wait_until 20 red_along_path || fail "no red discs along the drag: $(count_colour 200 270 400 60 "$RED") red pixels near the path"

xdotool mousemove 700 600 click 1
no_red_left() {
    screenshot && [ "$(count_colour 0 30 1024 738 "$RED")" = "0" ]
}
wait_until 20 no_red_left || fail "a press did not clear the particles: $(count_colour 0 30 1024 738 "$RED") red pixels left"

xdotool key Escape
wait_until 20 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "Escape did not end the program"
status=$(app_status)
[ "$status" = "0" ] || fail "exit status $status"
echo "PASS"
