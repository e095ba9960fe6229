#!/usr/bin/env bash
# A show kept in time: recorded under Xvfb at its own pace (xdotool drags,
# osc-play gestures, a pause), once capped at 60 frames a second with every
# frame saved, once uncapped (--fps 0: as fast as the machine draws, the show
# that used to render in slow motion) with every 5th frame saved (a video
# frame then shows a saved one about one time in five, however fast the
# machine draws, so the five samples below are there); each then
# rendered with no X server at 60 and at 30 frames a second, to PNGs and to
# MP4. Each video lasts as long as the show, within one video frame, and each
# sampled video frame is the live frame that was on screen at its time: byte
# for byte as a PNG, within 40 dB PSNR (in the video's colour format) as MP4.
# usage: show_clock_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
show_file() { python3 "$(dirname "$0")/show_file.py" "$@"; }
render() { env -u DISPLAY "$PARTICLES" --render "$SHOW" "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err"; }

# check_show <name> <live --fps> <every>
check_show() {
    local name=$1 live_fps=$2 every=$3
    SHOW="$E2E_TMP/$name.rec"
    local live="$E2E_TMP/live-$name"
    start_xvfb
    start_live "$PARTICLES" --record "$SHOW" --save-frames "$live" --every "$every" --fps "$live_fps"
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

    local end_micros recorded
    end_micros=$(show_file times "$SHOW" | sed -n 's/^end //p')
    recorded=$(show_file frames "$SHOW")
    [ -n "$end_micros" ] || fail "the $name recording has no end time"
    echo "$name show: $recorded frames in $end_micros us ($((recorded * 1000000 / end_micros)) fps live)"

    for FPS in 60 30; do
        local png="$E2E_TMP/png-$name-$FPS" mp4="$E2E_TMP/$name-$FPS.mp4"
        mkdir "$png"
        render --out "$png/%06d.png" --fps "$FPS" || fail "the $name PNG render at $FPS fps failed"
        render --out "$mp4" --fps "$FPS" || fail "the $name MP4 render at $FPS fps failed"
        local count duration
        count=$(ls "$png" | wc -l)
        [ "$count" = "$(((end_micros * FPS + 999999) / 1000000))" ] ||
            fail "$count video frames at $FPS fps for the $name show of $end_micros us"
        duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$mp4")
        python3 -c "import sys; sys.exit(abs($duration - $end_micros / 1e6) > 1.0 / $FPS)" ||
            fail "at $FPS fps the $name video lasts $duration s, the show $end_micros us"
        echo "$FPS fps: $count frames, $duration s"

        # Five video frames spread over the video, among those whose live
        # frame was saved.
        local all=() shown_all=() samples=() shown=()
        mapfile -t all < <(seq 0 $((count - 1)))
        mapfile -t shown_all < <(show_file shown "$SHOW" "$FPS" "${all[@]}")
        local k
        for k in "${all[@]}"; do
            [ $((shown_all[k] % every)) = 0 ] && samples+=("$k") && shown+=("${shown_all[k]}")
        done
        [ "${#samples[@]}" -ge 5 ] || fail "only ${#samples[@]} video frames of the $name show show a saved frame"
        local n=${#samples[@]} i
        for i in 0 $((n / 4)) $((n / 2)) $((n * 3 / 4)) $((n - 1)); do
            k=${samples[$i]}
            local frame livepng psnr
            livepng=$(printf '%s/frame-%06d.png' "$live" "${shown[$i]}")
            frame=$(printf '%s/%06d.png' "$png" "$k")
            cmp -s "$frame" "$livepng" || fail "$name video frame $k at $FPS fps is not live frame ${shown[$i]}"
            psnr=$(mp4_frame_psnr "$mp4" "$k" "$livepng" "the $name MP4 at $FPS fps") || exit 1
            echo "  video frame $k = live frame ${shown[$i]} ($psnr dB)"
        done
    done
    # The samples were not all one picture.
    local distinct
    distinct=$(md5sum "$E2E_TMP/png-$name-30"/*.png | cut -d' ' -f1 | sort -u | wc -l)
    [ "$distinct" -ge 5 ] || fail "only $distinct distinct pictures in the $name video"
}

check_show capped 60 1
check_show uncapped 0 5
echo "PASS"
