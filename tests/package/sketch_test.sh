#!/usr/bin/env bash
# Installs the framework into a fresh prefix, makes a sketch with
# tools/new-sketch in a folder of its own, builds it against that prefix alone
# (nothing of this tree on any path) and runs it until its first frame; builds
# the OSC example against it as well.
# usage: sketch_test.sh <source dir> <plain build dir>
source "$(dirname "$0")/../e2e/lib.sh"
SRC=$(readlink -f "$1")
BUILD=$2
PREFIX=$E2E_TMP/prefix
SKETCH=$E2E_TMP/sketch
BACKGROUND="30,30,60"
BALL="255,200,0"

cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" || fail "install: $(tail -n 5 "$E2E_TMP/install.log")"
"$SRC/tools/new-sketch" mysketch "$SKETCH" >/dev/null || fail "new-sketch failed"
# The installed sketch maker makes the same files from its own template.
"$PREFIX/bin/particles-new-sketch" mysketch "$E2E_TMP/again" >/dev/null || fail "particles-new-sketch failed"
diff -r "$SKETCH" "$E2E_TMP/again" >&2 || fail "the installed template differs from tools/new-sketch's"

build_log=$E2E_TMP/build.log
cmake -S "$SKETCH" -B "$SKETCH/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
    cmake --build "$SKETCH/build" -j2 >>"$build_log" 2>&1 ||
    { tail -n 30 "$build_log" >&2; fail "the new sketch does not build against the installed prefix"; }
# Configuration, flags and link lines of the sketch's build name no file of
# this tree: the prefix alone served.
if grep -rlF "$SRC" "$SKETCH" >&2; then
    fail "the sketch's build refers to the source tree"
fi

# The OSC example too, as its README says: Particles::osc and its oscpack.
cp -r "$SRC/examples/osc-circles" "$E2E_TMP/osc-circles"
cmake -S "$E2E_TMP/osc-circles" -B "$E2E_TMP/osc-circles/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$build_log" 2>&1 &&
    cmake --build "$E2E_TMP/osc-circles/build" -j2 >>"$build_log" 2>&1 ||
    { tail -n 30 "$build_log" >&2; fail "examples/osc-circles does not build against the installed prefix"; }

start_xvfb
(cd "$E2E_TMP" && exec "$SKETCH/build/mysketch") >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
first_frame() { screenshot && [ "$(pixel 900 700)" = "$BACKGROUND" ] && [ "$(count_colour 0 0 1024 768 "$BALL")" -gt 3000 ]; }
wait_until 30 first_frame || fail "the new sketch showed no first frame: $(pixel 900 700) at (900, 700)"
escape_ends_within 5
echo "PASS"
