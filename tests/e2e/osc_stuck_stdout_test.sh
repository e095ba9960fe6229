#!/usr/bin/env bash
# With standard output a full pipe that nobody reads (a paused pager, a stuck
# logger), 20,000 accelerometer readings, each one an echo, neither freeze the
# frames nor hold Escape: a drag still draws. Once the pipe is read again, the
# next echo comes out, preceded by the count of the lines lost.
# usage: osc_stuck_stdout_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_xvfb
stuck_fifo "$E2E_TMP/stdout"
"$PARTICLES" >"$E2E_TMP/stdout" 2>"$E2E_TMP/app.err" &
APP_PID=$!
await_sketch

osc_packets readings 20000
drag_across
wait_until 10 red_along_drag || fail "a drag after the readings drew nothing: the frames are stuck on standard output"

# The reader comes back: it drains the pipe, then a reading is sent, and what
# follows ends with the lost-lines count and that reading's echo.
python3 - "$E2E_TMP/app.out" <<'PY'
import os, socket, struct, sys, time
os.set_blocking(7, False)
def drain():
    data = b""
    while True:
        try:
            chunk = os.read(7, 65536)
        except BlockingIOError:
            return data
        data += chunk
drain()
def padded(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)
reading = padded("/msaremote/accelerometer") + padded(",fff") + struct.pack(">fff", 0.1, -0.2, 0.98)
socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(reading, ("127.0.0.1", 12345))
seen = b""
deadline = time.monotonic() + 10
while time.monotonic() < deadline and b"0.1 -0.2 0.98\n" not in seen:
    seen += drain()
    time.sleep(0.05)
with open(sys.argv[1], "wb") as out:
    out.write(seen)
PY
grep -qx "0.1 -0.2 0.98" "$E2E_TMP/app.out" || fail "no echo once standard output was read again"
lost=$(sed -n 's/^(\([0-9]*\) lines lost: output was not being read)$/\1/p' "$E2E_TMP/app.out")
[ -n "$lost" ] && [ "$lost" -gt 1000 ] || fail "no count of the lost lines before the echo"
[ "$(grep -A1 '^([0-9]* lines lost' "$E2E_TMP/app.out" | tail -n 1)" = "0.1 -0.2 0.98" ] ||
    fail "the count is not said just before the echo"

escape_ends_within 2
echo "PASS"
