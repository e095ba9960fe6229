#!/usr/bin/env bash
# tools/new-sketch makes examples/hello's files exactly, so the example kept in
# the tree is the template a newcomer gets; and it refuses names a build cannot
# use and folders that hold something, without touching them.
# usage: template_test.sh <source dir>
set -euo pipefail
SRC=$1
NEW_SKETCH=$SRC/tools/new-sketch
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$NEW_SKETCH" hello "$tmp/hello" >/dev/null || fail "new-sketch failed"
diff -r "$SRC/examples/hello" "$tmp/hello" || fail "examples/hello differs from what tools/new-sketch makes"

# Bad names: each must be refused with status 2 and leave no folder behind.
# The second row are target names CMake keeps for itself.
for name in "1st" "my sketch" "a/b" "-x" "" "x;y" \
    all clean help install test package package_source depend edit_cache rebuild_cache ALL_BUILD Install ZERO_CHECK; do
    status=0
    "$NEW_SKETCH" "$name" "$tmp/bad" >/dev/null 2>&1 || status=$?
    [ "$status" = 2 ] || fail "name \"$name\": status $status, expected 2"
    [ ! -e "$tmp/bad" ] || fail "name \"$name\" left a folder"
done

# A folder that holds something is left as it was.
mkdir "$tmp/taken"
echo mine >"$tmp/taken/notes.txt"
status=0
"$NEW_SKETCH" taken "$tmp/taken" >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "a non-empty folder: status $status, expected 2"
[ "$(ls -A "$tmp/taken")" = "notes.txt" ] || fail "new-sketch wrote into a non-empty folder"

# An empty folder is fine, and --help is usage on standard output.
mkdir "$tmp/empty"
"$NEW_SKETCH" mine "$tmp/empty" >/dev/null || fail "an empty folder was refused"
[ -f "$tmp/empty/main.cpp" ] || fail "nothing made in an empty folder"
"$NEW_SKETCH" --help | grep -q "^Usage: new-sketch NAME DIR" || fail "--help shows no usage"

# It calls itself by the name it was run as, and says the tree's version.
ln -s "$NEW_SKETCH" "$tmp/make-a-sketch"
version=$(sed -n 's/^project(particles VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")
[ "$("$tmp/make-a-sketch" --version)" = "make-a-sketch $version" ] || fail "--version: $("$tmp/make-a-sketch" --version)"
"$tmp/make-a-sketch" --help | grep -q "^Usage: make-a-sketch NAME DIR" || fail "--help does not use the name it was run as"
status=0
"$tmp/make-a-sketch" all "$tmp/bad" 2>"$tmp/err" || status=$?
grep -q "^make-a-sketch: " "$tmp/err" || fail "its complaint does not start with the name it was run as: $(cat "$tmp/err")"

# From a checkout, the printed lines point at the checkout's build folder,
# with every path quoted so that a folder with spaces and quotes pastes whole.
odd="$tmp/it's a sketch"
printed=$("$NEW_SKETCH" odd "$odd")
[[ "$printed" != *"<"* ]] || fail "the printed lines hold a placeholder: $printed"
expected_build="  cmake -S '$tmp/it'\\''s a sketch' -B '$tmp/it'\\''s a sketch/build' -DCMAKE_PREFIX_PATH='$(readlink -f "$SRC")/build'"
[ "$(sed -n 2p <<<"$printed")" = "$expected_build" ] || fail "printed: $(sed -n 2p <<<"$printed"), expected: $expected_build"
# The words the shell makes of the run line are the paths themselves.
words=$(eval "printf '%s\n' $(sed -n 3p <<<"$printed" | sed 's/^  cmake --build //; s/ && / /')")
[ "$words" = "$odd/build"$'\n'"$odd/build/odd" ] || fail "the run line splits into: $words"
echo "PASS"
