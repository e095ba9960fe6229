#!/usr/bin/env bash
# The hello example (the template's sketch) draws its first frame, follows a
# mouse press, and ends with status 0 on Escape.
# usage: hello_test.sh <hello>
source "$(dirname "$0")/../e2e/lib.sh"
HELLO=$1
BACKGROUND="30,30,60"
BALL="255,200,0"

start_xvfb
start_app "$HELLO"
first_frame() { screenshot && [ "$(pixel 900 700)" = "$BACKGROUND" ] && [ "$(count_colour 0 0 1024 768 "$BALL")" -gt 3000 ]; }
wait_until 30 first_frame || fail "no first frame with the ball: background $(pixel 900 700)"

# The ball circles the pressed point, 150 pixels off with a 40-pixel radius: it
# comes into the lower-left corner, which it never reaches from the middle.
xdotool mousemove 150 600 click 1
ball_lower_left() { screenshot && [ "$(count_colour 0 430 300 338 "$BALL")" -gt 1000 ]; }
wait_until 10 ball_lower_left || fail "the ball did not follow the press"
escape_ends_within 5
echo "PASS"
