#!/usr/bin/env bash
# Each example given draws its picture with no screen (--picture): status 0,
# nothing on standard error, a PNG of the example's size that shows a scene
# rather than a bare background (many colours, none covering almost all), and
# byte for byte the picture the gallery shows (docs/gallery/NAME.png), so the
# gallery is what the examples draw today.
# usage: pictures_test.sh <committed pictures dir> <build dir> <example program> [<example program> ...]
set -euo pipefail
committed=$1
build=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY  # drawn off-screen, as the build does

for program in "$@"; do
    name=$(basename "$program")
    picture="$tmp/$name.png"
    status=0
    "$program" --picture "$picture" 2>"$tmp/$name.err" >/dev/null || status=$?
    [ "$status" = 0 ] || fail "$name --picture: status $status: $(cat "$tmp/$name.err")"
    [ ! -s "$tmp/$name.err" ] || fail "$name wrote on standard error: $(head -5 "$tmp/$name.err")"
    ffmpeg -v error -i "$picture" -f rawvideo -pix_fmt rgba "$tmp/$name.rgba" || fail "$name: not a PNG"
    python3 - "$tmp/$name.rgba" "$name" <<'PY' || exit 1
import collections, sys
data = open(sys.argv[1], 'rb').read()
pixels = collections.Counter(data[i:i + 4] for i in range(0, len(data), 4))
total = len(data) // 4
colours = len(pixels)
commonest = pixels.most_common(1)[0][1] / total
if colours < 20 or commonest > 0.97:
    print(f"FAIL: {sys.argv[2]}: {colours} colours, the commonest covers {commonest:.1%}", file=sys.stderr)
    sys.exit(1)
PY
    [ -f "$committed/$name.png" ] || fail "$name: the gallery has no $committed/$name.png"
    cmp -s "$picture" "$committed/$name.png" ||
        fail "$name: its picture is not the gallery's $committed/$name.png; if the change is meant, refresh the gallery with: cmake --build $build --target gallery_refresh"
done
echo "PASS"
