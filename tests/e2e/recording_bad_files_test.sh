#!/usr/bin/env bash
# Recordings that cannot be played, through the real program: each is
# refused with one line naming the fault and its byte offset, status 2, no
# window and no crash. And a recording made on a nearly full disk: the
# sketch keeps drawing when the disk fills, one line says the recording
# stopped, and the file plays up to its last whole frame.
# usage: recording_bad_files_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
DISK="$E2E_TMP/disk"

# A disk with one page left: a tmpfs of 64 KiB, 60 KiB taken.
mkdir "$DISK"
mount -t tmpfs -o size=64k tmpfs "$DISK" || fail "cannot mount a tmpfs (the test needs root)"
unmount_disk() { umount "$DISK" 2>/dev/null || true; cleanup; }
trap unmount_disk EXIT
dd if=/dev/zero of="$DISK/fill" bs=4k count=15 status=none

start_xvfb
start_app "$PARTICLES" --record "$DISK/show.rec"
await_sketch
full_line="particles: recording stopped: $DISK/show.rec: cannot write it (No space left on device)"
for _ in $(seq 1 20); do
    grep -qF "$full_line" "$E2E_TMP/app.err" && break
    "$OSC_PLAY" circle 0.5 0.5 0.2 0.5 >/dev/null || fail "osc-play failed"
done
grep -qF "$full_line" "$E2E_TMP/app.err" || fail "the disk never filled, or no line said so"
[ "$(grep -c "recording stopped" "$E2E_TMP/app.err")" = "1" ] || fail "more than one line for the full disk"
# Still drawing: a press clears the scene, a drag lays particles.
xdotool mousemove 700 600 click 1
wait_until 10 scene_is_clear || fail "the sketch stopped taking input when the disk filled"
drag_across
wait_until 10 red_along_drag || fail "the sketch stopped drawing when the disk filled"
escape_ends_within 5
app_running 2>/dev/null && fail "still running"

# The file plays its whole frames.
start_app "$PARTICLES" --replay "$DISK/show.rec" --exit-at-end
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" = "0" ] || fail "the recording from the full disk did not play (status $status)"
grep -q "^particles: $DISK/show.rec: the recording was cut short (it stops at byte [0-9]* without its end): playing its [0-9]* whole frames$" \
    "$E2E_TMP/app.err" || fail "no line about the cut recording"
cp "$DISK/show.rec" "$E2E_TMP/good.rec"

# The bad files: name, how it is made from the good one, the line expected.
make_bad() {
    python3 - "$E2E_TMP/good.rec" "$1" "$2" <<'PY'
import os, random, struct, sys
good = open(sys.argv[1], "rb").read()
kind, out = sys.argv[2], sys.argv[3]
random.seed(16)
header = int(os.environ["HEADER_SIZE"])  # where the first frame starts
data = {
    "empty": b"",
    "random": bytes(random.randrange(256) for _ in range(3000)),
    "newer": good[:8] + struct.pack("<H", 9) + good[10:],
    "header-cut": good[:17],
    "flipped": good[:header + 16] + bytes([good[header + 16] ^ 0x40]) + good[header + 17:],
    "no-frame": good[:header],
}[kind]
open(out, "wb").write(data)
PY
}
check_bad() {
    local kind=$1 expected=$2 mode=${3:---replay}
    local file="$E2E_TMP/$kind.rec"
    make_bad "$kind" "$file"
    local args=("$mode" "$file" --exit-at-end)
    [ "$mode" = "--render" ] && args=("$mode" "$file" --out "$E2E_TMP/out.mp4")
    local status=0
    env -u DISPLAY "$PARTICLES" "${args[@]}" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
    [ "$status" = "2" ] || fail "$kind ($mode): status $status"
    grep -qx "particles: $file: $expected" "$E2E_TMP/app.err" || fail "$kind ($mode): $(cat "$E2E_TMP/app.err")"
    [ ! -e "$E2E_TMP/out.mp4" ] || fail "$kind: a video was written"
}
# The first frame starts after the fixed fields and each setting's name and
# value (u16-long strings).
header=$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()
at = 24
for _ in range(struct.unpack_from("<H", d, 22)[0] * 2):
    at += 2 + struct.unpack_from("<H", d, at)[0]
print(at)' "$E2E_TMP/good.rec")
export HEADER_SIZE=$header
check_bad empty "byte 0: the file is empty"
check_bad random "byte 0: not a particles recording (it does not start as one)"
check_bad newer "byte 8: recorded by a newer particles: format version 9, this one reads version 1 and older"
check_bad header-cut "byte 14: the file ends inside its header (the window size)"
check_bad flipped "byte $header: frame 0 does not match its checksum (the file is corrupted)"
check_bad no-frame "byte $header: the recording holds no frame"
check_bad flipped "byte $header: frame 0 does not match its checksum (the file is corrupted)" --render
check_bad random "byte 0: not a particles recording (it does not start as one)" --render
echo "PASS"
