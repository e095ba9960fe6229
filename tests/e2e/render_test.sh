#!/usr/bin/env bash
# Render a recorded session with no X server (DISPLAY unset, Xvfb gone), one
# video frame per recorded frame (--every-frame): to PNGs at scale 1, byte-identical to the frames the live window saved;
# again, byte-identical to the first render; to MP4, which ffprobe finds
# whole (frame count, size, codec, duration) and whose frames decode within
# 40 dB PSNR of the PNGs (in the video's colour format). An --out that cannot be written is refused before
# rendering, and an existing --out is kept when a render fails.
# usage: render_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"
FPS=30

start_xvfb
start_live "$PARTICLES" --record "$SHOW" --save-frames "$E2E_TMP/live" --every 3
await_sketch
drag_across
"$OSC_PLAY" line 0.2 0.6 0.8 0.7 0.4 >/dev/null || fail "osc-play line failed"
"$OSC_PLAY" tilt 0.01 0.02 0.9 >/dev/null || fail "osc-play tilt failed"
"$OSC_PLAY" circle 0.5 0.4 0.15 0.4 >/dev/null || fail "osc-play circle failed"
escape_ends_within 5
live_count=$(ls "$E2E_TMP/live" | wc -l)
[ "$live_count" -ge 5 ] || fail "only $live_count live frames saved"

# No X server from here on.
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
render() { env -u DISPLAY "$PARTICLES" --render "$SHOW" "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"; }

mkdir "$E2E_TMP/r1" "$E2E_TMP/r2"
# One video frame per recorded frame: the frames the window saved, in order.
render --out "$E2E_TMP/r1/%06d.png" --every-frame || fail "the render failed (status $?)"
render --out "$E2E_TMP/r2/%06d.png" --every-frame || fail "the second render failed"
frames=$(ls "$E2E_TMP/r1" | wc -l)
[ "$frames" -ge $((live_count * 3 - 3)) ] || fail "$frames frames rendered for $live_count live frames saved every 3rd"
for f in "$E2E_TMP"/live/frame-*.png; do
    n=${f##*/frame-}
    cmp -s "$f" "$E2E_TMP/r1/$n" || fail "rendered frame $n differs from the live window's"
done
for f in "$E2E_TMP"/r1/*.png; do
    cmp -s "$f" "$E2E_TMP/r2/${f##*/}" || fail "two renders differ at ${f##*/}"
done
echo "renders: $frames frames, $live_count compared with the window, two renders identical"

# MP4: whole, and close to the PNGs.
render --out "$E2E_TMP/show.mp4" --fps $FPS --every-frame || fail "the MP4 render failed"
probe() { ffprobe -v error -select_streams v:0 -count_frames -show_entries "stream=$1" -of csv=p=0 "$E2E_TMP/show.mp4"; }
[ "$(probe codec_name)" = "h264" ] || fail "codec $(probe codec_name)"
[ "$(probe width,height)" = "1024,768" ] || fail "size $(probe width,height)"
[ "$(probe nb_read_frames)" = "$frames" ] || fail "$(probe nb_read_frames) frames in the MP4, $frames rendered"
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$E2E_TMP/show.mp4")
python3 -c "import sys; d, n = float('$duration'), $frames; sys.exit(abs(d - n / $FPS) > 1.5 / $FPS)" ||
    fail "duration $duration s for $frames frames at $FPS fps"
# PSNR as video is measured: both pictures in the video's yuv420p, so that
# what is counted is the encoder's loss, not the halved colour resolution
# every H.264 player expects (that alone costs a busy frame of this sketch
# 38-45 dB measured in RGB).
for n in 0 $((frames / 2)) $((frames - 1)); do
    psnr=$(mp4_frame_psnr "$E2E_TMP/show.mp4" "$n" "$E2E_TMP/r1/$(printf '%06d.png' "$n")" "the MP4") || exit 1
    echo "frame $n: $psnr dB"
done
# The encoder runs on a thread of its own: the file must not depend on how
# its timing fell against the drawing's.
render --out "$E2E_TMP/again.mp4" --fps $FPS --every-frame || fail "the second MP4 render failed"
cmp -s "$E2E_TMP/show.mp4" "$E2E_TMP/again.mp4" || fail "two MP4 renders of one show differ"

# Ctrl-C during a render at scale 2: the frames so far make a whole MP4, at
# twice the size; the saved frames are twice the size too.
env -u DISPLAY "$PARTICLES" --render "$SHOW" --out "$E2E_TMP/part.mp4" --scale 2 --every-frame \
    --save-frames "$E2E_TMP/big" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
wait_until 60 test -e "$E2E_TMP/big/frame-000002.png" || fail "the render at scale 2 saved no frames"
kill -INT "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" = "130" ] || fail "Ctrl-C ended the render with status $status"
grep -q "^particles: interrupted: $E2E_TMP/part.mp4 holds the first [0-9]* of $frames frames" "$E2E_TMP/app.err" ||
    fail "no line for the interrupted render"
kept=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames,width,height -of csv=p=0 "$E2E_TMP/part.mp4")
case "$kept" in
    2048,1536,*) ;;
    *) fail "the interrupted MP4 is '$kept'" ;;
esac
[ "${kept##*,}" -ge 3 ] && [ "${kept##*,}" -lt "$frames" ] || fail "the interrupted MP4 holds ${kept##*,} of $frames frames"
[ "$(identify -format '%w,%h' "$E2E_TMP/big/frame-000000.png")" = "2048,1536" ] || fail "frames saved at scale 2 are not 2048x1536"
echo "Ctrl-C: ${kept##*,} of $frames frames kept"

# An out that cannot be written: refused at once, nothing rendered.
status=0
render --out "/nonexistent/show.mp4" || status=$?
[ "$status" = "2" ] || fail "an unwritable --out gave status $status"
grep -q "^particles: cannot render to /nonexistent/show.mp4: " "$E2E_TMP/app.err" || fail "no line for the unwritable --out"
# A failed render leaves an existing out as it was: an odd size at scale 1
# cannot happen here, so a recording cut in its header fails it.
head -c 12 "$SHOW" >"$E2E_TMP/cut.rec"
cp "$E2E_TMP/show.mp4" "$E2E_TMP/kept.mp4"
status=0
env -u DISPLAY "$PARTICLES" --render "$E2E_TMP/cut.rec" --out "$E2E_TMP/show.mp4" 2>"$E2E_TMP/app.err" || status=$?
[ "$status" = "2" ] || fail "a cut recording gave status $status"
cmp -s "$E2E_TMP/show.mp4" "$E2E_TMP/kept.mp4" || fail "a failed render touched the existing out"
echo "PASS"
