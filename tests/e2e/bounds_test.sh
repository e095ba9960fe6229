#!/usr/bin/env bash
# The bounds an installation chooses, on the real program: with a trail
# limit of 3 only the newest three trail points are ever drawn, and with an
# idle clear the scene empties by itself after the idle time, leaving the
# screen a press leaves.
# usage: bounds_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

free_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# trail_pixels: pixels of the last screenshot that have a trail circle's
# colour and nothing else's, in three column bands: "NEAR NEWEST OLDER"
# for x 840-899 (the second newest point), 945-1004 (the newest) and 0-739
# (every point the limit must have dropped). A filled trail circle takes
# (y, y/4, 0) from the point before it: red up to 255 with a quarter of it
# as green, or, once red is saturated below y 420, more green than the
# orange background has. Particles, their line and their blends with the
# background are (240-255, 0-100, 0).
trail_pixels() {
    convert "$E2E_TMP/shot.ppm" -depth 8 "ppm:$E2E_TMP/shot8.ppm"
    python3 - "$E2E_TMP/shot8.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(b"\n", 3)   # P6, "w h", 255, pixels (convert writes no comments)
width, height = map(int, parts[1].split())
pixels = parts[3]
bands = [(840, 900), (945, 1005), (0, 740)]
counts = [0, 0, 0]
for y in range(30, height):
    row = y * width * 3
    for i, (x0, x1) in enumerate(bands):
        for x in range(x0, x1):
            r, g, b = pixels[row + 3 * x: row + 3 * x + 3]
            if b == 0 and ((20 <= r <= 235 and abs(r - 4 * g) <= 12) or (r == 255 and g >= 106)):
                counts[i] += 1
print(*counts)
PY
}

# --- The trail limit. The installation's 60 frames a second keep the
# tilted circles on the screen long enough to be seen.
start_xvfb
port=$(free_port)
export XDG_CONFIG_HOME="$E2E_TMP/config"  # no settings file: the defaults
start_live "$PARTICLES" --installation --port "$port" --trail-limit 3
await_sketch
for x in 0.15 0.25 0.35 0.45 0.55 0.65 0.75 0.85 0.95; do
    oscsend 127.0.0.1 "$port" /tuio/2Dcur sifffff set 1 "$x" 0.06 0 0 0
done
# Radius 20; every point drifts 2 pixels down a frame from here on.
oscsend 127.0.0.1 "$port" /msaremote/accelerometer fff 0.1 0 0
# The three kept points' circles: an outline at 0.75 (the first circle takes
# the carried-over colour) and filled ones at 0.85 and 0.95, partly under
# their particles.
newest_filled() {
    screenshot || return 1
    read -r near newest older < <(trail_pixels)
    [ "$near" -gt 15 ] && [ "$newest" -gt 15 ]
}
wait_until 20 newest_filled || fail "no filled trail circles at the newest points ($near and $newest pixels)"
[ "$older" = "0" ] || fail "$older trail-coloured pixels left of the three newest points"
kill "$APP_PID"
app_status >/dev/null

# --- The idle clear.
port=$(free_port)
start_live "$PARTICLES" --port "$port" --clear-after-idle 8
await_sketch
screenshot
convert "$E2E_TMP/shot.ppm" -crop 1024x30+0+0 +repage "$E2E_TMP/status-before.ppm"
drag_across
wait_until 10 red_along_drag || fail "the drag drew nothing"
# Still there a moment later: the clear waits for the idle time.
red_along_drag || fail "the scene cleared before the idle time"
start=$(now_ms)
wait_until 30 scene_is_clear || fail "the scene was not cleared after 8 s without input"
took=$(($(now_ms) - start))
echo "cleared ${took} ms after the drag was seen"
# As a press leaves it: nothing below the status lines, which read as before.
convert "$E2E_TMP/shot.ppm" -crop 1024x30+0+0 +repage "$E2E_TMP/status-after.ppm"
cmp -s "$E2E_TMP/status-before.ppm" "$E2E_TMP/status-after.ppm" || fail "the status lines changed"
app_running || fail "the sketch stopped"
echo "PASS"
