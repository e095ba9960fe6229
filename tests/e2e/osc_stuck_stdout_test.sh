#!/usr/bin/env bash
# With standard output a full pipe that nobody reads (a paused pager, a stuck
# logger), 20,000 accelerometer readings, each one an echo, neither freeze the
# frames nor hold Escape: a drag still draws. Once the pipe is read again, the
# next echo comes out, preceded by the count of the lines lost. Every reading
# sent is accounted for: echoed, counted lost, or dropped before the sketch
# read it (by its queue or the kernel, each of which says so); how many of
# each depends on the machine's load, so only their agreement is asserted.
# usage: osc_stuck_stdout_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_xvfb
stuck_fifo "$E2E_TMP/stdout"
"$PARTICLES" >"$E2E_TMP/stdout" 2>"$E2E_TMP/app.err" &
APP_PID=$!
await_sketch

SENT=20000
osc_packets readings $SENT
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
[ "$(grep -A1 '^([0-9]* lines lost' "$E2E_TMP/app.out" | tail -n 1)" = "0.1 -0.2 0.98" ] ||
    fail "the count is not said just before the echo"

# The accounts: the pipe was full before the sketch started, so each
# reading the sketch read before the pipe was drained is a lost line, and
# any it read after is an echo. The rest were dropped by the receiver's
# queue or by the kernel (the socket's drop count). The queue's lines on
# standard error are rate-limited: a malformed datagram sent once the limit
# has let go makes it say how many it held back. A reading is one message,
# so each queue-full line, said or held back, is one dropped reading. The
# sketch's own first line (the port it listens on) is lost with them.
python3 - "$SENT" "$E2E_TMP/app.out" "$E2E_TMP/app.err" "$APP_PID" <<'PY' || fail "the readings do not add up"
import os, re, socket, sys, time
sent, out, err, pid = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
time.sleep(1.5)  # past the limit's one-second interval
socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(b"/ab", ("127.0.0.1", 12345))
deadline = time.monotonic() + 10
while time.monotonic() < deadline and "dropped malformed packet" not in open(err).read():
    time.sleep(0.05)
errors = open(err).read()
echoed = sum(1 for line in open(out) if line == "0 0 0\n")
lost = [int(n) for n in re.findall(r"^\((\d+) lines lost: output was not being read\)$", open(out).read(), re.M)]
said = sum(int(n) for n in re.findall(r"queue full: dropped (\d+) waiting packet", errors))
held_back = sum(int(n) for n in re.findall(r"(\d+) more drops not reported", errors))
sockets = {os.readlink(f"/proc/{pid}/fd/{fd}") for fd in os.listdir(f"/proc/{pid}/fd")}
kernel = sum(int(row.split()[-1]) for row in open("/proc/net/udp").read().splitlines()[1:]
             if row.split()[1].endswith(":3039") and f"socket:[{row.split()[9]}]" in sockets)
print(f"sent {sent}: echoed {echoed}, lost {sum(lost)} (one the port's line), dropped by the queue {said} said and {held_back} "
      f"held back, by the kernel {kernel}")
if "dropped malformed packet" not in errors:
    sys.exit("the receiver did not say it dropped the malformed datagram")
if len(lost) != 1 or lost[0] < 1:
    sys.exit("one count of lost lines, at least one, is due")
if echoed + sum(lost) - 1 + said + held_back + kernel != sent:
    sys.exit("the readings do not add up to what was sent")
PY

escape_ends_within 2
echo "PASS"
