#!/usr/bin/env bash
# A tuned show: the sketch starts with a preset (a blue background from the
# first frame), is played and tuned over OSC while it records (particles per
# drag, the line's colour, the trail's jitter, the background again, and
# changes that are refused or clamped), and saves its values with the key p.
# Its replay and its render draw the same frames byte for byte; the saved
# preset holds the tuned values.
# usage: params_show_test.sh <particles> <osc-play>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1
OSC_PLAY=$2
SHOW="$E2E_TMP/show.rec"
PRESET="$E2E_TMP/preset.json"
# A port of its own, so that a sketch another test left on the usual one
# cannot take the messages.
export OSC_PORT=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
send() { osc_packets message "$@"; }
play() { "$OSC_PLAY" --port "$OSC_PORT" "$@" >/dev/null || fail "osc-play $1 failed"; }
# png_pixel FILE X Y: "R,G,B" of one pixel of a saved frame.
png_pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]' info:; }

cat >"$PRESET" <<'JSON'
{"colour": {"background": [0, 0, 255]}, "particles": {"per-drag": 9}, "unknown": 1}
JSON
start_xvfb
start_live "$PARTICLES" --port "$OSC_PORT" --record "$SHOW" --preset "$PRESET" --save-frames "$E2E_TMP/live" --every 2
wait_until 30 screen_pixel_is 512 600 "0,0,255" || fail "the preset's background did not show: $(pixel 512 600)"
[ -e "$E2E_TMP/live/frame-000000.png" ] || fail "no first frame saved"
first=$(png_pixel "$E2E_TMP/live/frame-000000.png" 512 600)
[ "$first" = "0,0,255" ] || fail "the first frame is not the preset's: $first"
grep -q "particles: preset: /param/unknown: no such parameter" "$E2E_TMP/app.err" ||
    fail "the unknown name was not reported: $(cat "$E2E_TMP/app.err")"

drag_across
send /param/colour/line iii 0 255 0
send /param/trail/jitter f 9.5
play line 0.2 0.6 0.8 0.7 0.5
send /param/particles/cap f 5          # wrong type: refused
send /param/particles/per-drag i 1000  # clamped to 50
send /param/colour/background fff 30 30 30
play circle 0.5 0.5 0.2 0.5
wait_until 10 screen_pixel_is 512 740 "30,30,30" || fail "the background sent over OSC did not show: $(pixel 512 740)"
grep -q "/param/particles/cap: wrong type" "$E2E_TMP/app.err" || fail "the wrong type was not said"
grep -q "/param/particles/per-drag: 1000 is outside 0 to 50: clamped to 50" "$E2E_TMP/app.err" ||
    fail "the clamp was not said"
drag_across
xdotool key p
wait_until 10 grep -q "parameters saved to $PRESET" "$E2E_TMP/app.out" || fail "p did not save: $(cat "$E2E_TMP/app.err")"
escape_ends_within 5

python3 - "$PRESET" <<'PY' || fail "the saved preset is not the tuned values: $(cat "$PRESET")"
import json, sys
p = json.load(open(sys.argv[1]))
assert p["colour"]["background"][:3] == [30, 30, 30], p
assert p["colour"]["line"][:3] == [0, 255, 0], p
assert p["particles"] == {"cap": 600, "per-drag": 50}, p
assert p["trail"]["jitter"] == 9.5, p
PY

start_app "$PARTICLES" --replay "$SHOW" --save-frames "$E2E_TMP/replay" --every 2 --exit-at-end
wait_until 120 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the replay did not end"
wait "$APP_PID" || fail "replay exit status $?"
APP_PID=""
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
mkdir "$E2E_TMP/render"
env -u DISPLAY "$PARTICLES" --render "$SHOW" --every-frame --out "$E2E_TMP/render/%06d.png" >/dev/null 2>"$E2E_TMP/render.err" ||
    fail "the render failed: $(cat "$E2E_TMP/render.err")"

live_count=$(ls "$E2E_TMP/live" | wc -l)
[ "$live_count" -ge 5 ] || fail "only $live_count live frames saved"
diff <(ls "$E2E_TMP/live") <(ls "$E2E_TMP/replay") || fail "the replay saved other frames than the live run"
for f in "$E2E_TMP"/live/frame-*.png; do
    n=${f##*/frame-}
    cmp -s "$f" "$E2E_TMP/replay/frame-$n" || fail "replayed frame $n differs from the live one"
    cmp -s "$f" "$E2E_TMP/render/$n" || fail "rendered frame $n differs from the live one"
done
# The tuning shows: frames in the preset's blue and in the grey sent later.
blue=0
grey=0
for f in "$E2E_TMP"/live/frame-*.png; do
    case "$(png_pixel "$f" 512 740)" in
        "0,0,255") blue=$((blue + 1)) ;;
        "30,30,30") grey=$((grey + 1)) ;;
    esac
done
[ "$blue" -ge 1 ] && [ "$grey" -ge 1 ] || fail "$blue blue and $grey grey frames of $live_count"
echo "PASS: $live_count frames live, replayed and rendered alike ($blue blue, $grey grey)"
