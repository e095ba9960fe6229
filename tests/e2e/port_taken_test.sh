#!/usr/bin/env bash
# With port 12345 already taken the sketch starts anyway, says so on standard
# error and on its status line (which then no longer claims to listen), and
# still draws what the mouse does. With --port it listens elsewhere and the
# status line and the start-up line name that port.
# usage: port_taken_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

# The first status line of the last screenshot, as its own picture.
status_line_1() { convert "$E2E_TMP/shot.ppm" -crop 420x30+0+0 +repage "ppm:$1"; }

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

start_live "$PARTICLES"
await_sketch
grep -q "cannot listen for osc messages on port 12345 (unable to bind udp socket)" "$E2E_TMP/app.err" ||
    fail "no clear line about the port on standard error"
screenshot
status_line_1 "$E2E_TMP/taken.ppm"

xdotool mousemove 300 400 mousedown 1 mousemove 320 400 mousemove 340 400 mouseup 1
red_near_drag() { screenshot && [ "$(count_colour 280 370 90 60 255,0,0)" -gt 100 ]; }
wait_until 10 red_near_drag || fail "the sketch does not draw without OSC"
app_running || fail "the sketch stopped"
kill "$APP_PID"
app_status >/dev/null

# The same sketch where it can listen: port 12346 and 12345 read alike but
# for the last digit, and the taken port's line must read differently from
# both.
for port in 12346 12347; do
    start_live "$PARTICLES" --port "$port"
    await_sketch
    wait_until 10 grep -q "^listening for osc messages on port $port\$" "$E2E_TMP/app.out" ||
        fail "no start-up line for port $port"
    oscsend 127.0.0.1 "$port" /tuio/2Dcur sifffff set 7 0.5 0.5 0 0 0
    red_at_centre() { screenshot && [ "$(count_colour 492 364 40 40 255,0,0)" -gt 50 ]; }
    wait_until 10 red_at_centre || fail "a cursor sent to --port $port did not draw"
    status_line_1 "$E2E_TMP/listening-$port.ppm"
    kill "$APP_PID"
    app_status >/dev/null
done
cmp -s "$E2E_TMP/listening-12346.ppm" "$E2E_TMP/listening-12347.ppm" && fail "the status line does not show the port"
for port in 12346 12347; do
    cmp -s "$E2E_TMP/taken.ppm" "$E2E_TMP/listening-$port.ppm" && fail "the status line claims to listen on a taken port"
done
# Only the port's digits differ between the two listening lines: the text
# before them is the same (the left 34 characters at 8 pixels each).
convert "$E2E_TMP/listening-12346.ppm" -crop 280x30+0+0 +repage "$E2E_TMP/a.ppm"
convert "$E2E_TMP/listening-12347.ppm" -crop 280x30+0+0 +repage "$E2E_TMP/b.ppm"
convert "$E2E_TMP/taken.ppm" -crop 280x30+0+0 +repage "$E2E_TMP/c.ppm"
cmp -s "$E2E_TMP/a.ppm" "$E2E_TMP/b.ppm" || fail "the listening text changed with the port"
cmp -s "$E2E_TMP/a.ppm" "$E2E_TMP/c.ppm" && fail "the taken port's line starts with the listening text"
echo "PASS"
