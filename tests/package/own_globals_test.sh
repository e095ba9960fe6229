#!/usr/bin/env bash
# A sketch's globals never meet the framework's module state: against the
# installed package, a sketch that defines a global named like every
# variable of the framework's libraries (all but those the installed headers
# declare for sketches) builds, links and runs, and each side keeps its own:
# the sketch's values stay as it set them, the framework still reports its
# own window size and frames.
# usage: own_globals_test.sh <plain build dir>
source "$(dirname "$0")/../e2e/lib.sh"
BUILD=$(readlink -f "$1")
PREFIX=$E2E_TMP/prefix
SKETCH=$E2E_TMP/sketch
mkdir -p "$SKETCH"

cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" || fail "install: $(tail -n 5 "$E2E_TMP/install.log")"

# The names, from the libraries as built (before installing sealed them):
# every plain-named variable with external linkage, less the ones the
# installed headers declare extern.
sed -n 's/^[[:space:]]*extern[[:space:]][^"(;]*[^[:alnum:]_]\([[:alpha:]_][[:alnum:]_]*\)[[:space:]]*\(\[[^]]*\]\)\{0,1\}[[:space:]]*;.*$/\1/p' \
    "$PREFIX"/include/particles/*.h | sort -u >"$E2E_TMP/public"
find "$BUILD/libs" "$BUILD/addons" -name 'libparticles-*.a' -exec nm --defined-only -g {} + 2>/dev/null |
    awk '$2 ~ /^[BDRGS]$/ && $3 ~ /^[A-Za-z][A-Za-z0-9_]*$/ { print $3 }' | sort -u |
    comm -23 - "$E2E_TMP/public" >"$E2E_TMP/names"
count=$(wc -l <"$E2E_TMP/names")
# The window's and the graphics module's state at least.
for expected in fps frameRate windowW currentStyle polyMode; do
    grep -qx "$expected" "$E2E_TMP/names" || fail "the framework's libraries define no variable $expected to collide with"
done

{
    echo "// One global for each of the framework's module variables, all set to 7."
    sed 's/.*/int & = 7;/' "$E2E_TMP/names"
    echo "int sketchGlobalsChanged() {"
    echo "    int changed = 0;"
    sed 's/.*/    changed += & != 7;/' "$E2E_TMP/names"
    echo "    return changed;"
    echo "}"
} >"$SKETCH/globals.cpp"
cat >"$SKETCH/main.cpp" <<'CPP'
#include <cstdio>
#include <cstdlib>

#include "particles.h"

int sketchGlobalsChanged();

class Sketch : public ofBaseApp {
    void setup() override { ofSetFrameRate(30); }
    void draw() override {
        ofSetColor(255, 200, 0);
        ofCircle(512, 384, 100);
        ofDrawBitmapString("own globals", 20, 20);
        if (ofGetFrameNum() == 10) {
            std::printf("width %d height %d frame %d changed %d\n", ofGetWidth(), ofGetHeight(), ofGetFrameNum(),
                        sketchGlobalsChanged());
            std::fflush(stdout);
            std::exit(0);
        }
    }
};

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOW);
    ofRunApp(new Sketch);
    return 0;
}
CPP
cat >"$SKETCH/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(own-globals LANGUAGES CXX)
find_package(Particles REQUIRED)
add_executable(own-globals main.cpp globals.cpp)
target_link_libraries(own-globals PRIVATE Particles::framework Particles::osc)
CMAKE
build_log=$E2E_TMP/build.log
cmake -S "$SKETCH" -B "$SKETCH/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
    cmake --build "$SKETCH/build" >>"$build_log" 2>&1 ||
    { grep -m 5 "multiple definition\|error" "$build_log" >&2; fail "a sketch with globals named like the framework's $count did not build"; }

start_xvfb
timeout 60 "$SKETCH/build/own-globals" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" ||
    fail "the sketch did not run to its tenth frame: $(tail -n 3 "$E2E_TMP/app.err")"
[ "$(cat "$E2E_TMP/app.out")" = "width 640 height 480 frame 10 changed 0" ] ||
    fail "the sketch and the framework did not each keep their own state: $(cat "$E2E_TMP/app.out")"
echo "PASS ($count names)"
