#!/usr/bin/env bash
# What a render writes, through the real program: an --out of one picture is
# refused before the first frame with the pattern form; a wide frame-number
# field names every frame; SIGTERM ends a render as Ctrl-C does (a playable
# file, status 143); the temporary file a kill -9 leaves is removed by the
# next render to the same --out; an --out that is a symbolic link is written
# through; a picture larger than the encoder takes is refused before the GL
# allocates it; the render's standard output carries none of the sketch's
# echo lines. Also what is printed when there is no display, and a
# recording's text shown with its control characters escaped.
# usage: render_outputs_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"

record_show "$PARTICLES" "$OSC_PLAY" "$SHOW"
grep -q "^listening for osc messages" "$E2E_TMP/app.out" || fail "the live sketch echoed nothing"

# At most 40 frames of the recording: its first 20, then those with OSC
# cursors (which the sketch echoes), for the renders that run to the end.
SHORT="$E2E_TMP/short.rec"
kept=$(python3 - "$SHOW" "$SHORT" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
at = 24
for _ in range(struct.unpack_from("<H", d, 22)[0] * 2):
    at += 2 + struct.unpack_from("<H", d, at)[0]
out, frames, cursors, ended = bytearray(d[:at]), 0, 0, False
while at < len(d):
    length = struct.unpack_from("<I", d, at + 1)[0]
    block = d[at:at + 9 + length]
    with_cursor = b"/tuio/" in block
    if block[0:1] == b"E" or (frames < 40 and (frames < 20 or with_cursor)):
        out += block
        frames += block[0:1] == b"F"
        cursors += block[0:1] == b"F" and with_cursor
        ended = block[0:1] == b"E"
    at += len(block)
assert cursors >= 3 and ended, "too few frames with cursors"
open(sys.argv[2], "wb").write(out)
print(frames)
PY
) || fail "the recording holds too few OSC cursors"

# run <args...>: the program with no display; status in $status. Renders
# give a video frame per recorded frame (--every-frame), so that frames
# and files can be counted against the recording.
run() {
    status=0
    if [ "${1:-}" = --render ]; then
        set -- "$@" --every-frame
    fi
    env -u DISPLAY "$PARTICLES" "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
}
# start_render <args...>: a render in the background, as APP_PID.
start_render() {
    env -u DISPLAY "$PARTICLES" --render "$SHOW" "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
    APP_PID=$!
}
# The background render's exit status into $status (waited for in this
# shell: app_status's subshell cannot wait for it).
render_exit() {
    status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
}
no_partials() { ! ls -A "$1" | grep -q '\.partial$'; }

# No display: the live sketch and a replay say how to run without one.
for args in "" "--replay $SHOW"; do
    # shellcheck disable=SC2086
    run $args
    [ "$status" = "1" ] || fail "no display (${args:-live}): status $status"
    grep -q "^particles: cannot open the X display (DISPLAY is not set): .*xvfb-run .*--render " "$E2E_TMP/app.err" ||
        fail "no display (${args:-live}): $(cat "$E2E_TMP/app.err")"
done

# A render prints no echo line on standard output.
run --render "$SHORT" --out "$E2E_TMP/show.mp4"
[ "$status" = "0" ] || fail "the render failed (status $status)"
[ -s "$E2E_TMP/app.out" ] && fail "the render wrote on standard output: $(head -3 "$E2E_TMP/app.out")"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 \
    "$E2E_TMP/show.mp4")
[ "$frames" = "$kept" ] || fail "$frames frames rendered from $kept"

# One picture for a sequence: one line, before any frame, with the pattern form.
run --render "$SHORT" --out "$E2E_TMP/single.png"
[ "$status" = "2" ] || fail "--out single.png: status $status"
[ "$(wc -l <"$E2E_TMP/app.err")" = "1" ] || fail "--out single.png: $(cat "$E2E_TMP/app.err")"
grep -q "frames/%06d.png" "$E2E_TMP/app.err" || fail "--out single.png: no pattern shown: $(cat "$E2E_TMP/app.err")"
[ -e "$E2E_TMP/single.png" ] && fail "--out single.png was written"

# A wide field: a file per frame, each named in full.
mkdir "$E2E_TMP/wide"
run --render "$SHORT" --out "$E2E_TMP/wide/%99d.png"
[ "$status" = "0" ] || fail "--out %99d.png: status $status"
[ "$(ls "$E2E_TMP/wide" | wc -l)" = "$frames" ] || fail "--out %99d.png: $(ls "$E2E_TMP/wide" | wc -l) files for $frames frames"
last=$(printf '%99d.png' $((frames - 1)))
[ -f "$E2E_TMP/wide/$last" ] || fail "--out %99d.png: no file for the last frame"

# SIGTERM: as Ctrl-C, a playable file and 128 + 15; nothing temporary left.
mkdir "$E2E_TMP/term"
start_render --out "$E2E_TMP/term/show.mp4" --scale 2 --save-frames "$E2E_TMP/term-frames"
wait_until 60 test -e "$E2E_TMP/term-frames/frame-000002.png" || fail "the render saved no frames"
kill -TERM "$APP_PID"
render_exit
[ "$status" = "143" ] || fail "SIGTERM ended the render with status $status"
said=$(sed -n "s|^particles: terminated: $E2E_TMP/term/show.mp4 holds the first \([0-9]*\) of [0-9]* frames.*|\1|p" \
    "$E2E_TMP/app.err")
[ -n "$said" ] || fail "no line for the terminated render: $(cat "$E2E_TMP/app.err")"
# Three recorded frames were drawn, so at least the first video frame was
# encoded; the file holds exactly what the line says.
kept=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 \
    "$E2E_TMP/term/show.mp4")
[ "$kept" -ge 1 ] && [ "$kept" = "$said" ] || fail "the terminated render kept $kept frames and said $said"
no_partials "$E2E_TMP/term" || fail "SIGTERM left $(ls -A "$E2E_TMP/term")"

# kill -9 leaves the temporary file; the next render to the same --out
# removes it, and leaves another program's alone.
mkdir "$E2E_TMP/nine"
start_render --out "$E2E_TMP/nine/show.mp4" --scale 2 --save-frames "$E2E_TMP/nine-frames"
wait_until 60 test -e "$E2E_TMP/nine-frames/frame-000002.png" || fail "the render saved no frames"
killed=$APP_PID
kill -KILL "$APP_PID"
render_exit
no_partials "$E2E_TMP/nine" && fail "kill -9 left no temporary file (the test shows nothing)"
ls -A "$E2E_TMP/nine" | grep -qx "\.show\.mp4\.$(hostname)\.$killed\.partial" ||
    fail "the temporary file is not named for this machine and process: $(ls -A "$E2E_TMP/nine")"
# A PID no process of this machine has.
dead=$(python3 -c 'import os
p = 4194000
while True:
    try:
        os.kill(p, 0)
    except ProcessLookupError:
        print(p); break
    except PermissionError:
        pass
    p -= 1')
# Kept: another out's file, a live process's, and another machine's (on a
# shared folder its PIDs say nothing here: that render may be running).
host=$(hostname)
kept=".other.mp4.$host.$dead.partial .show.mp4.$host.$$.partial .show.mp4.$host.x.$dead.partial .show.mp4.other-$host.$dead.partial"
# shellcheck disable=SC2086 # the names hold no spaces
(cd "$E2E_TMP/nine" && touch $kept ".show.mp4.$host.$dead.partial")
run --render "$SHORT" --out "$E2E_TMP/nine/show.mp4"
[ "$status" = "0" ] || fail "the render after kill -9 failed (status $status)"
want=$(printf '%s\n' $kept show.mp4 | sort | tr '\n' ' ')
[ "$(ls -A "$E2E_TMP/nine" | sort | tr '\n' ' ')" = "$want" ] ||
    fail "after kill -9 and a render: $(ls -A "$E2E_TMP/nine" | tr '\n' ' '), not $want"
# The same for a PNG sequence's files.
mkdir "$E2E_TMP/seq"
touch "$E2E_TMP/seq/.000007.png.$host.$dead.partial" "$E2E_TMP/seq/.notes.txt.$host.$dead.partial" \
    "$E2E_TMP/seq/.000008.png.elsewhere.$dead.partial"
run --render "$SHORT" --out "$E2E_TMP/seq/%06d.png"
[ "$status" = "0" ] || fail "the PNG render failed (status $status)"
[ "$(ls -A "$E2E_TMP/seq" | grep '\.partial$' | sort | tr '\n' ' ')" = ".000008.png.elsewhere.$dead.partial .notes.txt.$host.$dead.partial " ] ||
    fail "the PNG render's stale files: $(ls -A "$E2E_TMP/seq" | grep '\.partial$')"

# Through a symbolic link, even one to a file not yet made.
mkdir "$E2E_TMP/videos"
ln -s videos/show.mp4 "$E2E_TMP/link.mp4"
run --render "$SHORT" --out "$E2E_TMP/link.mp4"
[ "$status" = "0" ] || fail "--out a link: status $status"
[ -L "$E2E_TMP/link.mp4" ] || fail "--out a link: the link was replaced"
cmp -s "$E2E_TMP/videos/show.mp4" "$E2E_TMP/show.mp4" || fail "--out a link: its target is not the video"
run --render "$SHORT" --out "$E2E_TMP/link.mp4" --fps 30
[ -L "$E2E_TMP/link.mp4" ] && ! cmp -s "$E2E_TMP/videos/show.mp4" "$E2E_TMP/show.mp4" ||
    fail "--out a link: the second render did not replace its target"
no_partials "$E2E_TMP" && no_partials "$E2E_TMP/videos" || fail "--out a link left a temporary file"

# 16384x16384 (the recording's height made 1024, at scale 16): refused before
# the first frame, with no picture of that size allocated.
python3 - "$SHORT" "$E2E_TMP/square.rec" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], "rb").read())
assert struct.unpack_from("<II", d, 14) == (1024, 768)
struct.pack_into("<I", d, 18, 1024)
open(sys.argv[2], "wb").write(d)
PY
mkdir "$E2E_TMP/huge"
status=0
/usr/bin/time -f "%M" -o "$E2E_TMP/peak" env -u DISPLAY "$PARTICLES" --render "$E2E_TMP/square.rec" \
    --out "$E2E_TMP/huge/%06d.png" --scale 16 >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" || status=$?
[ "$status" = "2" ] || fail "16384x16384: status $status"
grep -q "^particles: cannot render to .*16384x16384" "$E2E_TMP/app.err" || fail "16384x16384: $(cat "$E2E_TMP/app.err")"
[ "$(wc -l <"$E2E_TMP/app.err")" = "1" ] || fail "16384x16384: more than one line: $(cat "$E2E_TMP/app.err")"
peak=$(tail -1 "$E2E_TMP/peak")
[ "$peak" -lt 1048576 ] || fail "16384x16384: $peak KiB taken before the refusal"
[ -z "$(ls -A "$E2E_TMP/huge")" ] || fail "16384x16384: files written"

# A recording's setting named with an escape sequence: refused, shown escaped.
python3 - "$SHORT" "$E2E_TMP/escape.rec" <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
assert d.count(b"osc-port") == 1
open(sys.argv[2], "wb").write(d.replace(b"osc-port", b"\x1b]0;pwn\x07"))
PY
run --replay "$E2E_TMP/escape.rec"
[ "$status" = "2" ] || fail "a setting with an escape: status $status"
grep -qF 'setting "\x1b]0;pwn\x07"' "$E2E_TMP/app.err" || fail "the setting's name is not shown escaped: $(cat -v "$E2E_TMP/app.err")"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$E2E_TMP/app.err" && fail "a control character reached the terminal"
echo "PASS"
