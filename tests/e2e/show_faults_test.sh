#!/usr/bin/env bash
# Recordings that stay whole whatever happens to the window or the process:
#  - a window hidden while recording: the file plays, the replay ends with
#    the live frame and echoes each recorded cursor once;
#  - a replay whose window is hidden, and one of a 1x1 recording, still end;
#  - Ctrl-C and SIGTERM while recording, the window shown or hidden: the
#    file gets its end;
#  - a full-screen show on a screen larger than the window asked for renders
#    at the size the screen had, frame for frame;
#  - a screen wider than a recording keeps is refused when recording starts.
# usage: show_faults_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
show_file() { python3 "$(dirname "$0")/show_file.py" "$@"; }
sketch_window() { xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | head -1; }
has_window() { [ -n "$(sketch_window)" ]; }
cursor_echoes() { grep -c '^[0-9][0-9]* [-0-9.e]* [-0-9.e]*$' "$1" || true; }

# Hidden while recording.
start_xvfb
start_live "$PARTICLES" --record "$E2E_TMP/hidden.rec" --save-frames "$E2E_TMP/live" --every 5
await_sketch
drag_across
xdotool windowunmap "$(sketch_window)"
"$OSC_PLAY" circle 0.5 0.5 0.2 1 >/dev/null || fail "osc-play circle failed"
xdotool windowmap "$(sketch_window)"
drag_across
escape_ends_within 5
live_echoes=$(cursor_echoes "$E2E_TMP/app.out")
[ "$live_echoes" -gt 10 ] || fail "only $live_echoes cursor echoes live"
frames=$(show_file frames "$E2E_TMP/hidden.rec")
last=$(ls "$E2E_TMP/live" | tail -1)

start_app "$PARTICLES" --replay "$E2E_TMP/hidden.rec" --save-frames "$E2E_TMP/replay" --every 5 --exit-at-end
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the replay of a show hidden for a while did not end"
status=$(app_status)
[ "$status" = "0" ] || fail "the show recorded while hidden did not play (status $status): $(cat "$E2E_TMP/app.err")"
cmp -s "$E2E_TMP/live/$last" "$E2E_TMP/replay/$last" || fail "the replay's $last is not the live one"
[ "$(cursor_echoes "$E2E_TMP/app.out")" = "$live_echoes" ] || fail "the replay echoed other cursors than the show"
echo "hidden while recording: $frames frames play, $live_echoes cursors"

# A replay whose window is hidden from its first frames on.
start_app "$PARTICLES" --replay "$E2E_TMP/hidden.rec" --exit-at-end
wait_until 20 has_window || fail "no replay window"
xdotool windowunmap "$(sketch_window)"
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "a hidden replay did not end"
status=$(app_status)
[ "$status" = "0" ] || fail "a hidden replay ended with status $status"
[ "$(cursor_echoes "$E2E_TMP/app.out")" = "$live_echoes" ] ||
    fail "a hidden replay echoed $(cursor_echoes "$E2E_TMP/app.out") cursors, the show $live_echoes"

# A recording of a 1x1 window.
show_file size "$E2E_TMP/hidden.rec" 1 1 "$E2E_TMP/tiny.rec"
start_app "$PARTICLES" --replay "$E2E_TMP/tiny.rec" --exit-at-end
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the replay of a 1x1 recording did not end"
status=$(app_status)
[ "$status" = "0" ] || fail "the 1x1 replay ended with status $status"
echo "hidden and 1x1 replays end"

# Ctrl-C and SIGTERM while recording, with the window shown and hidden (a
# hidden window updates without drawing: the signal must end it all the same).
window_unmapped() { xwininfo -id "$1" | grep -q 'Map State: IsUnMapped'; }
for run in "INT shown" "TERM shown" "INT hidden" "TERM hidden"; do
    read -r signal window <<<"$run"
    start_live "$PARTICLES" --record "$E2E_TMP/$signal.rec"
    await_sketch
    drag_across
    if [ "$window" = hidden ]; then
        id=$(sketch_window)
        xdotool windowunmap "$id"
        wait_until 10 window_unmapped "$id" || fail "the window was not unmapped"
        # Input while hidden: the show goes on, updated without being drawn.
        "$OSC_PLAY" circle 0.5 0.5 0.2 1 >/dev/null || fail "osc-play circle failed"
    fi
    kill -"$signal" "$APP_PID"
    wait_until 10 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "SIG$signal did not end the recording ($window)"
    status=$(app_status)
    want=$((128 + $(kill -l "$signal")))
    [ "$status" = "$want" ] || fail "SIG$signal ended the recording ($window) with status $status, not $want"
    start_app "$PARTICLES" --replay "$E2E_TMP/$signal.rec" --exit-at-end
    wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the replay did not end"
    status=$(app_status)
    [ "$status" = "0" ] || fail "the show ended by SIG$signal did not play (status $status)"
    ! grep -q "cut short" "$E2E_TMP/app.err" || fail "the show ended by SIG$signal has no end: $(cat "$E2E_TMP/app.err")"
done
echo "Ctrl-C and SIGTERM end the file, the window shown or hidden"
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true

# Full screen on a larger screen: the window is asked for at 1024x768 and
# becomes 1280x1024 after its first frames.
start_xvfb 1280x1024x24
start_live "$PARTICLES" --record "$E2E_TMP/full.rec" --save-frames "$E2E_TMP/full" --every 4
wait_until 30 screen_pixel_is 1200 1000 "255,100,0" || fail "the sketch did not fill the screen"
drag_across
escape_ends_within 5
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
mkdir "$E2E_TMP/fullr"
env -u DISPLAY "$PARTICLES" --render "$E2E_TMP/full.rec" --out "$E2E_TMP/fullr/%06d.png" --every-frame \
    >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || fail "the full-screen show did not render: $(cat "$E2E_TMP/app.err")"
[ "$(identify -format '%w,%h' "$E2E_TMP/fullr/000000.png")" = "1280,1024" ] || fail "the render is not 1280x1024"
compared=0
for f in "$E2E_TMP"/full/frame-*.png; do
    [ "$(identify -format '%w,%h' "$f")" = "1280,1024" ] || continue
    n=${f##*/frame-}
    cmp -s "$f" "$E2E_TMP/fullr/$n" || fail "rendered frame $n differs from the full-screen window's"
    compared=$((compared + 1))
done
[ "$compared" -ge 3 ] || fail "only $compared full-screen frames to compare"
echo "full screen: $compared frames at 1280x1024 identical"

# A screen wider than a recording keeps.
start_xvfb 16400x64x24
status=0
"$PARTICLES" --record "$E2E_TMP/wide.rec" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
[ "$status" = "2" ] || fail "recording on a 16400-pixel screen: status $status"
grep -q "^particles: cannot record a window of 16400x64: a recording keeps at most 16384 pixels each way$" \
    "$E2E_TMP/app.err" || fail "no line for the wide screen: $(cat "$E2E_TMP/app.err")"
[ ! -e "$E2E_TMP/wide.rec" ] || fail "a recording was left behind"
echo "PASS"
