#!/usr/bin/env bash
# The packaged programs, unpacked from the particles package that deb_test.sh
# made and started from elsewhere: the tools answer --help with their usage
# and --version with their name and the project's version, the sketch shows
# its first frame and ends on Escape, and one saving frames finds the video
# library of the particles-video package unpacked beside it.
# usage: deb_run_test.sh <debs dir> <version>
source "$(dirname "$0")/../e2e/lib.sh"
shopt -s nullglob
runtime_debs=("$1"/particles_*_amd64.deb)
video_debs=("$1"/particles-video_*_amd64.deb)
shopt -u nullglob
[ ${#runtime_debs[@]} = 1 ] || fail "no particles package in $1"
[ ${#video_debs[@]} = 1 ] || fail "no particles-video package in $1"
RUNTIME=$E2E_TMP/runtime
dpkg-deb -x "${runtime_debs[0]}" "$RUNTIME"
dpkg-deb -x "${video_debs[0]}" "$RUNTIME"
# Found where the package puts it, not through a build folder's.
unset PARTICLES_VIDEO_LIBRARY

cd /
for tool in osc-play phone-remote; do
    out=$("$RUNTIME/usr/bin/$tool" --help) || fail "$tool --help fails"
    [[ "$out" == "Usage: $tool"* ]] || fail "$tool --help prints no usage"
    out=$("$RUNTIME/usr/bin/$tool" --version) || fail "$tool --version fails"
    [ "$out" = "$tool $2" ] || fail "$tool --version prints \"$out\", expected \"$tool $2\""
done
start_xvfb
start_live "$RUNTIME/usr/bin/particles"
wait_until 30 screen_pixel_is 512 600 "255,100,0" || fail "the packaged sketch showed no first frame"
escape_ends_within 5

mkdir "$E2E_TMP/frames"
frame_saved() { [ -s "$E2E_TMP/frames/frame-000000.png" ]; }
start_app "$RUNTIME/usr/bin/particles" --save-frames "$E2E_TMP/frames"
wait_until 30 frame_saved || fail "the packaged sketch saved no frame"
grep -q "$RUNTIME/usr/lib/.*/particles/libparticles-video.so" "/proc/$APP_PID/maps" ||
    fail "the packaged sketch did not load the packaged video library"
escape_ends_within 5
echo "PASS"
