#!/bin/bash
# One scene, drawn in the GLUT window on a private Xvfb and in the headless
# window with DISPLAY unset and no X server: the frames must be the same
# bytes, since a render stands in for what the window showed.
#   window_scene_test.sh PATH/TO/window_scene
set -u
scene=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if ! xvfb-run -a -s '-screen 0 1024x768x24' "$scene" glut "$dir/glut.rgba"; then
    echo "FAIL: the GLUT window's scene did not run" >&2
    exit 1
fi
if ! env -u DISPLAY -u WAYLAND_DISPLAY "$scene" headless "$dir/headless.rgba"; then
    echo "FAIL: the headless window's scene did not run" >&2
    exit 1
fi
size=$(stat -c %s "$dir/glut.rgba")
if [ "$size" -ne $((640 * 480 * 4)) ]; then
    echo "FAIL: the GLUT frame has $size bytes" >&2
    exit 1
fi
if ! cmp -s "$dir/glut.rgba" "$dir/headless.rgba"; then
    differing=$(cmp -l "$dir/glut.rgba" "$dir/headless.rgba" | wc -l)
    echo "FAIL: the headless frame differs from the GLUT window's in $differing bytes" >&2
    exit 1
fi
echo "PASS: headless frame == GLUT frame ($size bytes)"
