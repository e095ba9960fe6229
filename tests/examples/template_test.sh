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
for name in "1st" "my sketch" "a/b" "-x" "" "x;y"; do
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
"$NEW_SKETCH" --help | grep -q "^usage: new-sketch NAME DIR" || fail "--help shows no usage"
echo "PASS"
