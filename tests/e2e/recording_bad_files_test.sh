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
start_live "$PARTICLES" --record "$DISK/show.rec"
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
check_bad newer "byte 8: recorded by a newer particles: format version 9, this one reads version 2 and older"
check_bad header-cut "byte 14: the file ends inside its header (the window size)"
check_bad flipped "byte $header: frame 0 does not match its checksum (the file is corrupted)"
check_bad no-frame "byte $header: the recording holds no frame"
check_bad flipped "byte $header: frame 0 does not match its checksum (the file is corrupted)" --render
check_bad random "byte 0: not a particles recording (it does not start as one)" --render

# Frames holding what no live frame does: each refused where it shows.
for kind in resize0x300 osc257; do
    at=$(python3 "$(dirname "$0")/show_file.py" append "$E2E_TMP/good.rec" "$E2E_TMP/$kind.rec" "$kind")
    frames=$(python3 "$(dirname "$0")/show_file.py" frames "$E2E_TMP/good.rec")
    for mode in --replay --render; do
        args=("$mode" "$E2E_TMP/$kind.rec" --exit-at-end)
        [ "$mode" = "--render" ] && args=("$mode" "$E2E_TMP/$kind.rec" --out "$E2E_TMP/out.mp4")
        status=0
        "$PARTICLES" "${args[@]}" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
        [ "$status" = "2" ] || fail "$kind ($mode): status $status"
        case $kind in
            resize0x300) says="frame $frames: the window size 0x300 is not a size (the file is corrupted)" ;;
            osc257) says="frame $frames holds more than 256 OSC messages" ;;
        esac
        grep -q "^particles: $E2E_TMP/$kind.rec: byte $at: $says" "$E2E_TMP/app.err" ||
            fail "$kind ($mode): $(cat "$E2E_TMP/app.err")"
    done
done

# Streams that never end: refused at their first bytes, not read to the end.
mkfifo "$E2E_TMP/fed.fifo" "$E2E_TMP/fed-after-header.fifo"
cat /dev/urandom >"$E2E_TMP/fed.fifo" 2>/dev/null &
E2E_PIDS+=($!)
( head -c "$HEADER_SIZE" "$E2E_TMP/good.rec"; cat /dev/zero ) >"$E2E_TMP/fed-after-header.fifo" 2>/dev/null &
E2E_PIDS+=($!)
for source in /dev/zero /dev/urandom "$E2E_TMP/fed.fifo" "$E2E_TMP/fed-after-header.fifo"; do
    status=0
    timeout 20 env -u DISPLAY "$PARTICLES" --render "$source" --out "$E2E_TMP/out.mp4" \
        >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
    [ "$status" = "2" ] || fail "--render $source: status $status (124: still reading after 20 s)"
    case $source in
        *after-header*) says="byte $HEADER_SIZE: unknown block kind 0 after frame 0" ;;
        *) says="byte 0: not a particles recording" ;;
    esac
    grep -q "^particles: $source: $says" "$E2E_TMP/app.err" || fail "--render $source: $(cat "$E2E_TMP/app.err")"
done

# Memory: a file of many empty frames costs a replay about its own size,
# nothing per frame. Both runs load the file and are then refused (the
# video cannot be written), so the difference is what loading took.
python3 - "$E2E_TMP/good.rec" "$E2E_TMP/many.rec" <<'PY'
import struct, sys, zlib
good = open(sys.argv[1], "rb").read()
at = 24
for _ in range(struct.unpack_from("<H", good, 22)[0] * 2):
    at += 2 + struct.unpack_from("<H", good, at)[0]
payload = struct.pack("<Q", 0) + b"\x09"
frame = b"F" + struct.pack("<I", len(payload)) + payload + struct.pack("<I", zlib.crc32(payload))
open(sys.argv[2], "wb").write(good[:at] + frame * 2_000_000)
PY
peak_kib() {
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={"ASAN_OPTIONS": "detect_leaks=0"})
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}
small=$(peak_kib "$PARTICLES" --render "$E2E_TMP/good.rec" --out /nonexistent/out.mp4)
many=$(peak_kib "$PARTICLES" --render "$E2E_TMP/many.rec" --out /nonexistent/out.mp4)
size_kib=$(($(stat -c %s "$E2E_TMP/many.rec") / 1024))
echo "loading $size_kib KiB of frames: peak $many KiB, against $small KiB for a small file"
[ $((many - small)) -le $((size_kib * 2)) ] || fail "loading $size_kib KiB took $((many - small)) KiB more than a small file"
echo "PASS"
