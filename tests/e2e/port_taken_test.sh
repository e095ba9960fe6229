#!/usr/bin/env bash
# With port 12345 already taken the sketch starts anyway, says so on standard
# error, and still draws what the mouse does.
# usage: port_taken_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_xvfb
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 12345))
print("bound", flush=True)
time.sleep(120)
' >"$E2E_TMP/holder.out" &
E2E_PIDS+=($!)
wait_until 10 grep -q bound "$E2E_TMP/holder.out" || fail "could not take the port for the test"

start_app "$PARTICLES"
wait_until 30 screen_pixel_is 512 600 "255,100,0" || fail "the sketch did not come up"
grep -q "cannot listen for osc messages on port 12345 (unable to bind udp socket)" "$E2E_TMP/app.err" ||
    fail "no clear line about the port on standard error"

xdotool mousemove 300 400 mousedown 1 mousemove 320 400 mousemove 340 400 mouseup 1
red_near_drag() { screenshot && [ "$(count_colour 280 370 90 60 255,0,0)" -gt 100 ]; }
wait_until 10 red_near_drag || fail "the sketch does not draw without OSC"
app_running || fail "the sketch stopped"
echo "PASS"
