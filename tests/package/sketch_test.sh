#!/usr/bin/env bash
# Installs the framework into a fresh prefix and, with nothing of this tree on
# any path:
# - makes a sketch with the installed particles-new-sketch in a folder whose
#   name holds spaces and a quote, runs the build lines it printed exactly as
#   printed, and sees the sketch's first frame;
# - sees a sketch that includes the OSC add-on but links only
#   Particles::framework stop with a message naming Particles::osc;
# - sees a sketch that saves a picture find the installed video library;
#   and the installed particles, saving frames, find it too;
# - copies the installed examples and builds each where it was copied;
# - builds README.md's own few lines of a draw() as a sketch;
# - runs the tuio-speed example (particles-osc.h, ofSetFrameRate(30),
#   ofGetFrameRate, ofxOscSender): liblo's oscdump receives its bundles, and
#   its frame rate sits near its cap of 30.
# usage: sketch_test.sh <source dir> <plain build dir> <osc-play>
source "$(dirname "$0")/../e2e/lib.sh"
SRC=$(readlink -f "$1")
BUILD=$2
OSC_PLAY=$3
PREFIX=$E2E_TMP/prefix
SKETCH="$E2E_TMP/my sketch's folder"
BACKGROUND="30,30,60"
BALL="255,200,0"
SEND_PORT=9000

cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" || fail "install: $(tail -n 5 "$E2E_TMP/install.log")"
"$SRC/tools/new-sketch" mysketch "$E2E_TMP/from-tree" >/dev/null || fail "new-sketch failed"
printed=$("$PREFIX/bin/particles-new-sketch" mysketch "$SKETCH") || fail "particles-new-sketch failed"
# The installed sketch maker makes the same files from its own template.
diff -r "$E2E_TMP/from-tree" "$SKETCH" >&2 || fail "the installed template differs from tools/new-sketch's"

# The two lines it printed, pasted as they stand: the first configures, the
# second builds and starts the sketch.
build_line=$(sed -n 2p <<<"$printed")
run_line=$(sed -n 3p <<<"$printed")
[[ "$build_line" == *"-DCMAKE_PREFIX_PATH='$PREFIX'"* ]] || fail "the build line names no prefix: $build_line"
build_log=$E2E_TMP/build.log
(cd "$E2E_TMP" && bash -c "$build_line") >"$build_log" 2>&1 ||
    { tail -n 30 "$build_log" >&2; fail "the printed line did not configure the sketch: $build_line"; }
# Configuration, flags and link lines of the sketch's build name no file of
# this tree: the prefix alone served.
if grep -rlF "$SRC" "$SKETCH" >&2; then
    fail "the sketch's build refers to the source tree"
fi

start_xvfb
(cd "$E2E_TMP" && exec bash -c "$run_line") >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
first_frame() { screenshot && [ "$(pixel 900 700)" = "$BACKGROUND" ] && [ "$(count_colour 0 0 1024 768 "$BALL")" -gt 3000 ]; }
wait_until 120 first_frame || fail "the new sketch showed no first frame: $(pixel 900 700) at (900, 700)"
escape_ends_within 5

# A sketch of one main.cpp in <dir>, its program <name>, that links the
# framework alone.
one_file_sketch() {
    mkdir -p "$1"
    cat >"$1/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project($2 LANGUAGES CXX)
find_package(Particles REQUIRED)
add_executable($2 main.cpp)
target_link_libraries($2 PRIVATE Particles::framework)
CMAKE
}

# The OSC add-on without its library: the message says what to link.
WRONG=$E2E_TMP/wrong-link
one_file_sketch "$WRONG" wrong-link
printf '#include "particles-osc.h"\nint main() { ofxOscSender sender; return 0; }\n' >"$WRONG/main.cpp"
if cmake -S "$WRONG" -B "$WRONG/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
    cmake --build "$WRONG/build" >>"$build_log" 2>&1; then
    fail "a sketch using the OSC add-on built with Particles::framework alone"
fi
grep -q "error:.*link Particles::osc" "$build_log" || { tail -n 20 "$build_log" >&2; fail "the failure does not name Particles::osc"; }

# Saving a picture opens the video library: a sketch built on the prefix
# finds the prefix's, and so does the installed sketch, with no variable
# naming it.
unset PARTICLES_VIDEO_LIBRARY
SAVER=$E2E_TMP/saver
mkdir -p "$SAVER"
sed 's/wrong-link/saver/g' "$WRONG/CMakeLists.txt" >"$SAVER/CMakeLists.txt"
cat >"$SAVER/main.cpp" <<'CPP'
#include "particles.h"
class Blue : public ofBaseApp {
    void draw() override { ofBackground(0, 0, 255); }
};
int main(int, char** argv) { return ofRenderPicture(new Blue, 64, 48, 1, argv[1]) ? 0 : 1; }
CPP
cmake -S "$SAVER" -B "$SAVER/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
    cmake --build "$SAVER/build" >>"$build_log" 2>&1 || { tail -n 20 "$build_log" >&2; fail "the saving sketch did not build"; }
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]; }
(cd / && "$SAVER/build/saver" "$E2E_TMP/blue.png") >"$build_log" 2>&1 ||
    { cat "$build_log" >&2; fail "the sketch built on the prefix could not save a picture"; }
is_png "$E2E_TMP/blue.png" || fail "the sketch built on the prefix saved no PNG"
mkdir "$E2E_TMP/frames"
start_app "$PREFIX/bin/particles" --port "$(free_udp_port)" --oscquery-port 0 --save-frames "$E2E_TMP/frames"
frame_saved() { [ -s "$E2E_TMP/frames/frame-000000.png" ]; }
wait_until 30 frame_saved || fail "the installed particles saved no frame"
grep -q "$PREFIX/lib/.*/particles/libparticles-video.so" "/proc/$APP_PID/maps" ||
    fail "the installed particles did not load the installed video library"
escape_ends_within 5

# The installed examples build where they are copied to.
EXAMPLES=$E2E_TMP/examples
cp -r "$PREFIX/share/doc/particles-dev/examples" "$EXAMPLES"
for example in "$EXAMPLES"/*/; do
    name=$(basename "$example")
    cmake -S "$example" -B "$example/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
        cmake --build "$example/build" -j2 >>"$build_log" 2>&1 ||
        { tail -n 30 "$build_log" >&2; fail "the installed example $name does not build where it was copied"; }
    [ -x "$example/build/$name" ] || fail "the example $name built no program called $name"
done

# README.md's few lines of a draw(), exactly as they stand there, are a
# sketch that builds against the installed framework.
README_SKETCH=$E2E_TMP/readme-sketch
one_file_sketch "$README_SKETCH" readme-sketch
readme_draw=$(awk '/^## Your own sketch/ { section = 1 } section && /^```cpp$/ { inside = 1; next }
    inside && /^```$/ { exit } inside { print }' "$SRC/README.md")
[[ "$readme_draw" == "void draw() override {"* ]] ||
    fail "README.md's \"Your own sketch\" has no C++ block starting with draw(): $readme_draw"
{
    echo '#include "particles.h"'
    echo 'class ReadmeSketch : public ofBaseApp {'
    echo 'public:'
    echo "$readme_draw"
    echo '};'
    echo 'int main() {'
    echo '    ofAppGlutWindow window;'
    echo '    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);'
    echo '    ofRunApp(new ReadmeSketch);'
    echo '}'
} >"$README_SKETCH/main.cpp"
cmake -S "$README_SKETCH" -B "$README_SKETCH/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
    cmake --build "$README_SKETCH/build" >>"$build_log" 2>&1 ||
    { tail -n 30 "$build_log" >&2; fail "README.md's draw() does not build as a sketch: $readme_draw"; }

# tuio-speed: a cursor from osc-play in, bundles out to oscdump.
oscdump -L "$SEND_PORT" >"$E2E_TMP/dump.txt" 2>"$E2E_TMP/dump.err" &
E2E_PIDS+=($!)
start_app "$EXAMPLES/tuio-speed/build/tuio-speed"
wait_until 30 screen_pixel_is 900 700 "10,10,20" || fail "tuio-speed showed no first frame: $(pixel 900 700)"
"$OSC_PLAY" line 0.1 0.5 0.9 0.5 6 >/dev/null &
E2E_PIDS+=($!)
speeds_arrive() { grep -q " /cursor/speed if " "$E2E_TMP/dump.txt"; }
wait_until 10 speeds_arrive || fail "oscdump received no /cursor/speed: $(head -c 300 "$E2E_TMP/dump.txt")"
# Frames counted over a measured stretch of wall-clock time: the frame
# numbers the sketch sends, read when they arrive.
frame_number() { sed -n 's/.* \/frame if \([0-9]*\) .*/\1/p' "$E2E_TMP/dump.txt" | tail -n 1; }
first_frame_number=$(frame_number)
first_time=$(date +%s%N)
wait_until 10 bash -c "[ \$(( \$(date +%s%N) - $first_time )) -ge 2000000000 ]"
last_frame_number=$(frame_number)
last_time=$(date +%s%N)
measured=$(( (last_frame_number - first_frame_number) * 1000000000 / (last_time - first_time) ))
# Loosely: a cap that does nothing runs at hundreds of frames a second here,
# a frame rate read wrongly is far off; the precise figure is in bench/framerate.
[ "$measured" -ge 20 ] && [ "$measured" -le 33 ] || fail "tuio-speed ran at $measured frames a second, capped at 30"
# ofGetFrameRate() smooths each frame's own rate, so on a loaded machine a
# quick frame after a slow one lifts it well above the cap for a while (52
# seen at a load of 14): only a rate, not 0, a frame count or an uncapped
# figure. The median of the last 30 it sent.
reported=$(sed -n 's/.* \/frame if [0-9]* \([0-9.]*\)$/\1/p' "$E2E_TMP/dump.txt" | tail -n 30 | sort -n | sed -n 15p)
awk -v r="$reported" 'BEGIN { exit !(r >= 15 && r <= 120) }' || fail "ofGetFrameRate() said $reported, capped at 30"
# A cursor crossing 0.8 of the window in 6 s moves at about 0.13 widths a second.
speed=$(sed -n 's/.* \/cursor\/speed if [0-9]* \([0-9.]*\)$/\1/p' "$E2E_TMP/dump.txt" | sort -n | sed -n '$p')
awk -v s="$speed" 'BEGIN { exit !(s > 0.05 && s < 2) }' || fail "the fastest speed sent was $speed, expected about 0.13"
escape_ends_within 5
echo "PASS"
