#!/usr/bin/env bash
# A render split in two parts run side by side, as on two machines: the
# PNG parts fill one folder byte for byte as one render does; the MP4 parts,
# joined without re-encoding by FFmpeg's concat demuxer as
# docs/recording.md shows, hold the one render's frame count and duration
# and its pictures within 40 dB PSNR.
# usage: render_parts_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"

record_show "$PARTICLES" "$OSC_PLAY" "$SHOW"

render() { env -u DISPLAY "$PARTICLES" --render "$SHOW" "$@"; }
# Both parts at once, each with its own output; fails unless both succeed.
two_parts() {
    local out1=$1 out2=$2
    render --part 1/2 --out "$out1" >"$E2E_TMP/p1.out" 2>"$E2E_TMP/p1.err" &
    local first=$!
    render --part 2/2 --out "$out2" >"$E2E_TMP/p2.out" 2>"$E2E_TMP/p2.err" || fail "part 2/2 failed: $(cat "$E2E_TMP/p2.err")"
    wait "$first" || fail "part 1/2 failed: $(cat "$E2E_TMP/p1.err")"
}

# PNG: one render, then two parts into another folder.
mkdir "$E2E_TMP/one" "$E2E_TMP/parts"
render --out "$E2E_TMP/one/%06d.png" 2>"$E2E_TMP/app.err" || fail "the render failed: $(cat "$E2E_TMP/app.err")"
two_parts "$E2E_TMP/parts/%06d.png" "$E2E_TMP/parts/%06d.png"
frames=$(ls "$E2E_TMP/one" | wc -l)
[ "$frames" -ge 60 ] || fail "only $frames video frames"
[ "$(ls "$E2E_TMP/parts" | wc -l)" = "$frames" ] || fail "the parts made $(ls "$E2E_TMP/parts" | wc -l) files for $frames"
for f in "$E2E_TMP"/one/*.png; do
    cmp -s "$f" "$E2E_TMP/parts/${f##*/}" || fail "the parts' ${f##*/} differs from one render's"
done
echo "PNG: $frames frames, two parts identical to one render"

# MP4: one render, two parts joined.
render --out "$E2E_TMP/one.mp4" 2>"$E2E_TMP/app.err" || fail "the MP4 render failed: $(cat "$E2E_TMP/app.err")"
two_parts "$E2E_TMP/part-1.mp4" "$E2E_TMP/part-2.mp4"
printf "file '%s'\n" "$E2E_TMP"/part-*.mp4 >"$E2E_TMP/parts.txt"
ffmpeg -v error -f concat -safe 0 -i "$E2E_TMP/parts.txt" -c copy "$E2E_TMP/joined.mp4" || fail "the parts did not join"
count() { ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$1"; }
duration() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
[ "$(count "$E2E_TMP/joined.mp4")" = "$frames" ] || fail "the joined MP4 holds $(count "$E2E_TMP/joined.mp4") of $frames frames"
[ "$(count "$E2E_TMP/one.mp4")" = "$frames" ] || fail "the one MP4 holds $(count "$E2E_TMP/one.mp4") of $frames frames"
python3 -c "import sys; sys.exit(abs($(duration "$E2E_TMP/joined.mp4") - $(duration "$E2E_TMP/one.mp4")) > 1 / 60)" ||
    fail "the joined MP4 lasts $(duration "$E2E_TMP/joined.mp4") s, one render $(duration "$E2E_TMP/one.mp4") s"
for n in 0 $((frames / 2 - 1)) $((frames / 2)) $((frames - 1)); do
    png=$(printf '%06d.png' "$n")
    ffmpeg -v error -i "$E2E_TMP/joined.mp4" -vf "select=eq(n\\,$n)" -frames:v 1 "$E2E_TMP/joined-$png" ||
        fail "frame $n of the joined MP4 did not decode"
    psnr=$(yuv_psnr "$E2E_TMP/joined-$png" "$E2E_TMP/one/$png")
    python3 -c "import sys; p = '$psnr'; sys.exit(not (p == 'inf' or float(p) >= 40))" ||
        fail "frame $n of the joined MP4 is '$psnr' dB from the render's PNG"
    echo "joined frame $n: $psnr dB"
done
echo "PASS"
