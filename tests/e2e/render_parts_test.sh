#!/usr/bin/env bash
# A render split in two parts run side by side, as on two machines, at 60
# and at 30 frames a second: the PNG parts fill one folder byte for byte as
# one render does, and their frames are the live frames that were on screen
# at their times (every live frame was saved); the MP4 parts, joined without
# re-encoding by FFmpeg's concat demuxer as docs/recording.md shows, hold the
# one render's frame count and duration and its pictures within 40 dB PSNR.
# usage: render_parts_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"
show_file() { python3 "$(dirname "$0")/show_file.py" "$@"; }

record_show "$PARTICLES" "$OSC_PLAY" "$SHOW" --save-frames "$E2E_TMP/live" --fps 60

render() { env -u DISPLAY "$PARTICLES" --render "$SHOW" "$@"; }
# Both parts at once, each with its own output; fails unless both succeed.
two_parts() {
    local out1=$1 out2=$2
    shift 2
    render --part 1/2 --out "$out1" "$@" >"$E2E_TMP/p1.out" 2>"$E2E_TMP/p1.err" &
    local first=$!
    render --part 2/2 --out "$out2" "$@" >"$E2E_TMP/p2.out" 2>"$E2E_TMP/p2.err" ||
        fail "part 2/2 failed: $(cat "$E2E_TMP/p2.err")"
    wait "$first" || fail "part 1/2 failed: $(cat "$E2E_TMP/p1.err")"
}
count() { ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$1"; }
duration() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }

for FPS in 60 30; do
    # PNG: one render, then two parts into another folder.
    one="$E2E_TMP/one$FPS" parts="$E2E_TMP/parts$FPS"
    mkdir "$one" "$parts"
    render --out "$one/%06d.png" --fps "$FPS" 2>"$E2E_TMP/app.err" || fail "the render failed: $(cat "$E2E_TMP/app.err")"
    two_parts "$parts/%06d.png" "$parts/%06d.png" --fps "$FPS"
    frames=$(ls "$one" | wc -l)
    [ "$frames" -ge $((FPS)) ] || fail "only $frames video frames at $FPS fps"
    [ "$(ls "$parts" | wc -l)" = "$frames" ] || fail "the parts made $(ls "$parts" | wc -l) files for $frames"
    for f in "$one"/*.png; do
        cmp -s "$f" "$parts/${f##*/}" || fail "the parts' ${f##*/} differs from one render's at $FPS fps"
    done
    # Each side of the parts' boundary, and the ends, against the live show.
    samples=(0 $((frames / 2 - 1)) $((frames / 2)) $((frames - 1)))
    shown=($(show_file shown "$SHOW" "$FPS" "${samples[@]}"))
    for i in "${!samples[@]}"; do
        live=$(printf '%s/live/frame-%06d.png' "$E2E_TMP" "${shown[$i]}")
        png=$(printf '%s/%06d.png' "$parts" "${samples[$i]}")
        cmp -s "$png" "$live" || fail "the parts' video frame ${samples[$i]} at $FPS fps is not live frame ${shown[$i]}"
    done
    echo "PNG at $FPS fps: $frames frames, two parts identical to one render and to the live frames"

    # MP4: one render, two parts joined.
    render --out "$E2E_TMP/one$FPS.mp4" --fps "$FPS" 2>"$E2E_TMP/app.err" ||
        fail "the MP4 render failed: $(cat "$E2E_TMP/app.err")"
    two_parts "$E2E_TMP/part$FPS-1.mp4" "$E2E_TMP/part$FPS-2.mp4" --fps "$FPS"
    printf "file '%s'\n" "$E2E_TMP"/part$FPS-*.mp4 >"$E2E_TMP/parts.txt"
    joined="$E2E_TMP/joined$FPS.mp4"
    ffmpeg -v error -f concat -safe 0 -i "$E2E_TMP/parts.txt" -c copy "$joined" || fail "the parts did not join"
    [ "$(count "$joined")" = "$frames" ] || fail "the joined MP4 holds $(count "$joined") of $frames frames"
    [ "$(count "$E2E_TMP/one$FPS.mp4")" = "$frames" ] ||
        fail "the one MP4 holds $(count "$E2E_TMP/one$FPS.mp4") of $frames frames"
    python3 -c "import sys; sys.exit(abs($(duration "$joined") - $(duration "$E2E_TMP/one$FPS.mp4")) > 1 / $FPS)" ||
        fail "the joined MP4 lasts $(duration "$joined") s, one render $(duration "$E2E_TMP/one$FPS.mp4") s"
    for n in "${samples[@]}"; do
        psnr=$(mp4_frame_psnr "$joined" "$n" "$one/$(printf '%06d.png' "$n")" "the joined MP4 at $FPS fps") || exit 1
        echo "  joined frame $n at $FPS fps: $psnr dB"
    done
done
echo "PASS"
