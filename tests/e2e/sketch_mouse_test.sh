#!/usr/bin/env bash
# A mouse drag leaves red particle discs along its path, a press clears them,
# and Escape still ends the program with status 0.
# usage: sketch_mouse_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
RED="255,0,0"

start_sketch "$PARTICLES"
drag_across
# Particle discs along the path, and nothing red far from it.
red_along_path() { red_along_drag && [ "$(count_colour 0 450 1024 300 "$RED")" = "0" ]; }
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
