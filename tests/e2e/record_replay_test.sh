#!/usr/bin/env bash
# Record a played session and play it back: xdotool drags, osc-play
# gestures, a tilt, a press, more play, every 2nd frame saved; the replay,
# with the mouse dragged across its window all along, saves the same frames
# byte for byte and ends with status 0 (--exit-at-end). The same show without
# its times (as the first version of the format wrote it) still plays, in a
# window and in a render, with one line saying so. A replay keeps the show's
# pace.
# usage: record_replay_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"

start_xvfb
start_live "$PARTICLES" --record "$SHOW" --save-frames "$E2E_TMP/live" --every 2
await_sketch
drag_across
"$OSC_PLAY" line 0.2 0.6 0.8 0.7 0.5 >/dev/null || fail "osc-play line failed"
"$OSC_PLAY" tilt 0.02 -0.01 0.9 >/dev/null || fail "osc-play tilt failed"
"$OSC_PLAY" circle 0.5 0.5 0.2 0.5 >/dev/null || fail "osc-play circle failed"
"$OSC_PLAY" tilt 0 0 0 >/dev/null
xdotool mousemove 700 600 click 1
"$OSC_PLAY" line 0.1 0.2 0.9 0.3 0.4 >/dev/null || fail "osc-play line failed"
xdotool mousemove 300 500 mousedown 1 mousemove 350 520 mousemove 400 540 mouseup 1
drag_across
wait_until 20 red_along_drag || fail "the last drag left no particles"

escape_ends_within 5
[ -s "$SHOW" ] || fail "no recording written"
live_count=$(ls "$E2E_TMP/live" | wc -l)
[ "$live_count" -ge 5 ] || fail "only $live_count live frames saved"

# The replay, while the mouse drags across its window.
start_app "$PARTICLES" --replay "$SHOW" --save-frames "$E2E_TMP/replay" --every 2 --exit-at-end
( for _ in 1 2 3; do drag_across 2>/dev/null || true; done ) &
E2E_PIDS+=($!)
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the replay did not end"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" = "0" ] || fail "replay exit status $status"

# The same frames, byte for byte.
diff <(ls "$E2E_TMP/live") <(ls "$E2E_TMP/replay") || fail "the replay saved other frames than the live run"
differing=0
for f in "$E2E_TMP"/live/*.png; do
    cmp -s "$f" "$E2E_TMP/replay/$(basename "$f")" || { echo "differs: $(basename "$f")" >&2; differing=$((differing + 1)); }
done
[ "$differing" = "0" ] || fail "$differing of $live_count frames differ between the live run and the replay"
# The scene did change (a replay of an empty show would pass the above).
distinct=$(md5sum "$E2E_TMP"/live/*.png | cut -d' ' -f1 | sort -u | wc -l)
[ "$distinct" -ge $((live_count / 2)) ] || fail "only $distinct distinct frames of $live_count"

# At the show's pace: from its first frame to its last, a replay takes as
# long as the show did, late by no more than docs/recording.md allows (a
# quarter of the show or a second, whichever is more). Drawing nothing to
# disk, it could run far faster than the show if it did not keep time.
last_us=$(python3 "$(dirname "$0")/show_file.py" times "$SHOW" | grep -v '^end' | tail -1)
start_app "$PARTICLES" --replay "$SHOW" --exit-at-end
has_window() { [ -n "$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | head -1)" ]; }
wait_until 30 has_window || fail "no replay window"
shown_at=$(now_ms)
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the paced replay did not end"
took_ms=$(($(now_ms) - shown_at))
status=$(app_status)
[ "$status" = "0" ] || fail "the paced replay ended with status $status"
show_ms=$((last_us / 1000))
late_ms=$((show_ms / 4 > 1000 ? show_ms / 4 : 1000))
# (less the time the window took to be seen: these polls, 50 ms apart)
[ "$took_ms" -ge $((show_ms - 200)) ] || fail "the replay took $took_ms ms for a show of $show_ms ms: too fast"
[ "$took_ms" -le $((show_ms + late_ms)) ] || fail "the replay took $took_ms ms for a show of $show_ms ms: too slow"
echo "paced replay: $took_ms ms for a show of $show_ms ms"

# Without --exit-at-end the replay holds its last frame on screen until
# Escape.
frames=$(python3 - "$SHOW" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", data, 22)[0]
at = 24
for _ in range(count):
    for _ in range(2):
        at += 2 + struct.unpack_from("<H", data, at)[0]
frames = 0
while at < len(data) and data[at] == ord("F"):
    at += 9 + struct.unpack_from("<I", data, at + 1)[0]
    frames += 1
print(frames)
PY
)
last=$(printf 'frame-%06d.png' $((frames - 1)))
start_app "$PARTICLES" --replay "$SHOW" --save-frames "$E2E_TMP/hold"
wait_until 120 test -e "$E2E_TMP/hold/$last" || fail "the replay never drew its last frame, $last"
# (GLUT places the replay's window at (-1, -1): the screen shows the frame
# from its second row and column.)
shows_last_frame() {
    screenshot || return 1
    convert "$E2E_TMP/hold/$last" -crop 1023x767+1+1 +repage "$E2E_TMP/want.ppm"
    convert "$E2E_TMP/shot.ppm" -crop 1023x767+0+0 +repage "$E2E_TMP/seen.ppm"
    [ "$(compare -metric AE "$E2E_TMP/seen.ppm" "$E2E_TMP/want.ppm" null: 2>&1)" = "0" ]
}
[ "$(convert "$E2E_TMP/hold/$last" -fill black +opaque "rgb(255,0,0)" -fill white -opaque "rgb(255,0,0)" \
    -format '%[fx:round(mean*w*h)]' info:)" -gt 1000 ] || fail "the last frame shows no particles"
wait_until 10 shows_last_frame || fail "the screen does not show the last frame after the end"
for _ in 1 2 3; do
    shows_last_frame || fail "the last frame was not held"
done
[ ! -e "$E2E_TMP/hold/$(printf 'frame-%06d.png' "$frames")" ] || fail "frames saved past the end of the show"
escape_ends_within 5

# The same show as the first version wrote it, without times: it plays frame
# after frame, in a window and in a render, and each says so once.
python3 "$(dirname "$0")/show_file.py" untimed "$SHOW" "$E2E_TMP/v1.rec"
notice="particles: $E2E_TMP/v1.rec: recorded by an older particles without the frames' times: played one frame after another, as fast as they are drawn"
said_once() {
    [ "$(grep -cF "$notice" "$E2E_TMP/app.err")" = "1" ] ||
        fail "$1 said $(grep -cF "$notice" "$E2E_TMP/app.err") times that the file has no times: $(cat "$E2E_TMP/app.err")"
    [ "$(grep -c 'times' "$E2E_TMP/app.err")" = "1" ] || fail "$1 spoke of times more than once: $(cat "$E2E_TMP/app.err")"
}
start_app "$PARTICLES" --replay "$E2E_TMP/v1.rec" --save-frames "$E2E_TMP/v1-replay" --every 2 --exit-at-end
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the replay of the untimed file did not end"
status=$(app_status)
[ "$status" = "0" ] || fail "the untimed file's replay ended with status $status"
said_once "the replay"
for f in "$E2E_TMP"/live/*.png; do
    cmp -s "$f" "$E2E_TMP/v1-replay/${f##*/}" || fail "the untimed replay's ${f##*/} is not the live one"
done
mkdir "$E2E_TMP/v1-render"
status=0
env -u DISPLAY "$PARTICLES" --render "$E2E_TMP/v1.rec" --out "$E2E_TMP/v1-render/%06d.png" \
    >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
[ "$status" = "0" ] || fail "the untimed file's render ended with status $status: $(cat "$E2E_TMP/app.err")"
said_once "the render"
# One video frame per recorded frame.
[ "$(ls "$E2E_TMP/v1-render" | wc -l)" = "$frames" ] ||
    fail "the untimed render made $(ls "$E2E_TMP/v1-render" | wc -l) frames of $frames"
echo "PASS: $live_count frames identical, the last of $frames held; the untimed file plays and says so once"
