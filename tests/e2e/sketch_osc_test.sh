#!/usr/bin/env bash
# The sketch over OSC: liblo's oscsend (an independent peer) and our osc-play
# drive it; echoes appear on standard output and particles where the cursor
# points; a stream of garbage datagrams does not stop it; osc-play clear
# clears the scene.
# usage: sketch_osc_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
RED="255,0,0"

start_sketch "$PARTICLES"
# The start-up line is flushed at once: a logger reading a pipe sees it now.
[ "$(cat "$E2E_TMP/app.out")" = "listening for osc messages on port 12345" ] || fail "no start-up line"
# One cursor from liblo: echoed, and particles around (512, 192).
oscsend 127.0.0.1 12345 /tuio/2Dcur sifffff set 7 0.5 0.25 0 0 0
wait_until 10 grep -qx "7 0.5 0.25" "$E2E_TMP/app.out" || fail "no cursor echo"
red_at_cursor() { screenshot && [ "$(count_colour 482 162 60 60 "$RED")" -gt 200 ]; }
wait_until 10 red_at_cursor || fail "no particles at the cursor: $(count_colour 482 162 60 60 "$RED") red pixels"

# A tilt is echoed with the stream's float formatting.
oscsend 127.0.0.1 12345 /msaremote/accelerometer fff 0.1 -0.2 0.98
wait_until 10 grep -qx "0.1 -0.2 0.98" "$E2E_TMP/app.out" || fail "no accelerometer echo"
oscsend 127.0.0.1 12345 /msaremote/accelerometer fff 0 0 0

# Garbage: random bytes, truncated OSC, absurd bundle sizes. The sketch keeps
# running and still reacts afterwards.
xdotool mousemove 700 600 click 1
python3 - <<'PY'
import os, random, socket, struct
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
random.seed(7)
shapes = [
    b"#bundle\0" + b"\0" * 8 + struct.pack(">i", 0x7fffffff) + b"/x\0\0,i\0\0",
    b"#bundle\0" + b"\0" * 8 + struct.pack(">i", -8),
    b"/tuio/2Dcur\0,sifff\0\0set\0",
    b"/tuio/2Dcur\0,b\0\0" + struct.pack(">i", 1 << 30),
    b"/a", b"", b",iii", b"#bundle",
]
for i in range(3000):
    s.sendto(shapes[i % len(shapes)] if i % 2 else os.urandom(random.randint(0, 600)), ("127.0.0.1", 12345))
PY
app_running || fail "the sketch died on garbage datagrams"

"$OSC_PLAY" line 0.2 0.7 0.8 0.7 0.5 >/dev/null || fail "osc-play failed"
red_along_line() {
    screenshot || return 1
    local x
    for x in 250 450 650; do
        [ "$(count_colour "$x" 500 100 80 "$RED")" -gt 100 ] || return 1
    done
}
wait_until 10 red_along_line || fail "osc-play's drag left no particles along y 537"
app_running || fail "the sketch is not running after the garbage"
grep -q "^[0-9]* 0.2 0.7$" "$E2E_TMP/app.out" || fail "osc-play's first cursor was not echoed"

# Without a mouse at the screen, osc-play clears the scene as a press would.
"$OSC_PLAY" clear || fail "osc-play clear failed"
wait_until 10 scene_is_clear || fail "osc-play clear left $(count_colour 0 30 1024 738 "$RED") red pixels"
echo "PASS"
