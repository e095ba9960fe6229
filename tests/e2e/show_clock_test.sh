#!/usr/bin/env bash
# A show kept in time: recorded under Xvfb at its own pace with every frame
# saved (xdotool drags, osc-play gestures, a pause), then rendered with no X
# server at 60 and at 30 frames a second, to PNGs and to MP4. Each video lasts
# as long as the show, within one video frame, and each sampled video frame
# is the live frame that was on screen at its time: byte for byte as a PNG,
# within 40 dB PSNR (in the video's colour format) as MP4.
# usage: show_clock_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"
show_file() { python3 "$(dirname "$0")/show_file.py" "$@"; }

start_xvfb
start_live "$PARTICLES" --record "$SHOW" --save-frames "$E2E_TMP/live" --fps 60
await_sketch
drag_across
"$OSC_PLAY" line 0.2 0.6 0.8 0.7 0.5 >/dev/null || fail "osc-play line failed"
sleep 0.5  # a pause: the same picture for several video frames
"$OSC_PLAY" circle 0.5 0.4 0.15 0.4 >/dev/null || fail "osc-play circle failed"
drag_across
escape_ends_within 5
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""

end_micros=$(show_file times "$SHOW" | sed -n 's/^end //p')
recorded=$(show_file frames "$SHOW")
[ -n "$end_micros" ] || fail "the recording has no end time"
echo "show: $recorded frames in $end_micros us"

render() { env -u DISPLAY "$PARTICLES" --render "$SHOW" "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"; }
for FPS in 60 30; do
    mkdir "$E2E_TMP/png$FPS"
    render --out "$E2E_TMP/png$FPS/%06d.png" --fps "$FPS" || fail "the PNG render at $FPS fps failed"
    render --out "$E2E_TMP/show$FPS.mp4" --fps "$FPS" || fail "the MP4 render at $FPS fps failed"
    count=$(ls "$E2E_TMP/png$FPS" | wc -l)
    [ "$count" = "$(( (end_micros * FPS + 999999) / 1000000 ))" ] ||
        fail "$count video frames at $FPS fps for a show of $end_micros us"
    duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$E2E_TMP/show$FPS.mp4")
    python3 -c "import sys; sys.exit(abs($duration - $end_micros / 1e6) > 1.0 / $FPS)" ||
        fail "at $FPS fps the video lasts $duration s, the show $end_micros us"
    echo "$FPS fps: $count frames, $duration s"

    samples=(0 $((count / 4)) $((count / 2)) $((count * 3 / 4)) $((count - 1)))
    shown=($(show_file shown "$SHOW" "$FPS" "${samples[@]}"))
    for i in "${!samples[@]}"; do
        k=${samples[$i]}
        live=$(printf '%s/live/frame-%06d.png' "$E2E_TMP" "${shown[$i]}")
        png=$(printf '%s/png%s/%06d.png' "$E2E_TMP" "$FPS" "$k")
        cmp -s "$png" "$live" || fail "video frame $k at $FPS fps is not live frame ${shown[$i]}"
        ffmpeg -v error -i "$E2E_TMP/show$FPS.mp4" -vf "select=eq(n\\,$k)" -frames:v 1 "$E2E_TMP/decoded.png" -y ||
            fail "ffmpeg could not decode frame $k"
        psnr=$(ffmpeg -v info -i "$E2E_TMP/decoded.png" -i "$live" \
            -lavfi "[0:v]format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]psnr" -f null - 2>&1 |
            sed -n 's/.*PSNR y:[^ ]* u:[^ ]* v:[^ ]* average:\([0-9.inf]*\).*/\1/p')
        python3 -c "import sys; p = '$psnr'; sys.exit(not (p == 'inf' or float(p) >= 40))" ||
            fail "MP4 frame $k at $FPS fps is '$psnr' dB from live frame ${shown[$i]}"
        echo "  video frame $k = live frame ${shown[$i]} ($psnr dB)"
    done
done
# The samples were not all one picture.
distinct=$(md5sum "$E2E_TMP"/png30/*.png | cut -d' ' -f1 | sort -u | wc -l)
[ "$distinct" -ge 5 ] || fail "only $distinct distinct pictures in the video"
echo "PASS"
