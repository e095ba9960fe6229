#!/usr/bin/env bash
# FFmpeg is in a library of its own that the sketch opens only when a run
# writes pictures: a live run that asks for none never maps FFmpeg's
# libraries, one that saves frames does, and one whose video library is
# missing or not particles' says so in one line and stops before its first
# frame, never crashing. Avahi's libraries (with libdbus) and libsystemd are
# likewise opened only by the advertiser and by the notifier under systemd,
# so that same live run maps none of them either.
# usage: video_on_demand_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
# The library is found as a user's run of a build finds it: on the program's
# build library path.
unset PARTICLES_VIDEO_LIBRARY

ffmpeg_mapped() { grep -qE '/lib(avcodec|avformat|avutil|swscale)\.so' "/proc/$APP_PID/maps"; }
on_demand_libraries() {
    { grep -oE '/[^ ]*lib(avahi-[a-z]+|dbus-1|systemd)\.so[.0-9]*' "/proc/$APP_PID/maps" || true; } | sort -u | tr '\n' ' '
}
frame_saved() { [ -s "$E2E_TMP/frames/frame-000000.png" ]; }

start_xvfb
port=$(free_udp_port)

# A live run: many frames after the first (a drag's particles on screen),
# still none of FFmpeg.
start_app "$PARTICLES" --port "$port" --oscquery-port 0
await_sketch
drag_across
wait_until 30 red_along_drag || fail "the drag drew no particles"
if ffmpeg_mapped; then
    fail "a live run that writes no picture mapped FFmpeg: $(grep -oE '/[^ ]*lib(av|sw)[a-z]*\.so[.0-9]*' "/proc/$APP_PID/maps" | sort -u | tr '\n' ' ')"
fi
mapped=$(on_demand_libraries)
[ -z "$mapped" ] || fail "a live run that advertises nothing, outside systemd, mapped $mapped"
escape_ends_within 5

# Saving frames opens it, and the frames are PNGs.
mkdir "$E2E_TMP/frames"
start_app "$PARTICLES" --port "$port" --oscquery-port 0 --save-frames "$E2E_TMP/frames"
await_sketch
wait_until 30 frame_saved || fail "no frame saved"
ffmpeg_mapped || fail "saving frames did not map FFmpeg"
[ "$(head -c 8 "$E2E_TMP/frames/frame-000000.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "the saved frame is not a PNG"
escape_ends_within 5

# A library that is missing, not a library, or a library but not particles':
# one line naming the trouble, the refusal's status, no frame drawn.
printf 'not an ELF file\n' >"$E2E_TMP/garbage.so"
zlib=$(ldconfig -p | sed -n 's/^[[:space:]]*libz\.so\.1 (libc6,x86-64) => //p' | head -n 1)
[ -n "$zlib" ] || fail "no libz.so.1 to stand in for a foreign library"
while IFS='|' read -r library expected; do
    rm -rf "$E2E_TMP/frames" && mkdir "$E2E_TMP/frames"
    status=0
    PARTICLES_VIDEO_LIBRARY=$library timeout 20 "$PARTICLES" --port "$port" --oscquery-port 0 \
        --save-frames "$E2E_TMP/frames" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
    what=$library
    [ "$status" = 2 ] || fail "$what: exit status $status, expected the refusal's 2"
    [ "$(wc -l <"$E2E_TMP/app.err")" = 1 ] || fail "$what: expected one line on stderr"
    grep -q "^particles: --save-frames .*$expected" "$E2E_TMP/app.err" ||
        fail "$what: the line does not say \"$expected\": $(cat "$E2E_TMP/app.err")"
    [ -z "$(ls "$E2E_TMP/frames")" ] || fail "$what: frames were saved"
done <<CASES
$E2E_TMP/missing.so|the video library cannot be loaded: .*missing.so
$E2E_TMP/garbage.so|the video library cannot be loaded: .*garbage.so
$zlib|the video library $zlib is not particles'
CASES
echo "PASS"
