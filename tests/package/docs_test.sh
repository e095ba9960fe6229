#!/usr/bin/env bash
# The API reference's gate, with the build's own Doxygen settings: the
# installed headers as they are make a reference without a warning, and the
# same headers with one call left undocumented make none and name the call.
# usage: docs_test.sh <Doxyfile of the build>
set -euo pipefail
DOXYFILE=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$(sed -n 's/^INPUT *= *//p' "$DOXYFILE")
[ -n "$headers" ] || fail "no INPUT in $DOXYFILE"
mkdir "$tmp/headers"
# shellcheck disable=SC2086 # a list of paths without spaces, as Doxygen reads it
cp $headers "$tmp/headers/"

# The build's settings, with the copy as input and a scratch output.
run_doxygen() {
    { cat "$DOXYFILE"; echo "INPUT = $tmp/headers"; echo "OUTPUT_DIRECTORY = $tmp/out"; } >"$tmp/Doxyfile"
    rm -rf "$tmp/out"
    doxygen "$tmp/Doxyfile" >"$tmp/doxygen.log" 2>&1
}
run_doxygen || { cat "$tmp/doxygen.log" >&2; fail "the installed headers do not make a reference"; }
[ -f "$tmp/out/html/index.html" ] || fail "no html/index.html"

echo "void ofUndocumentedCall(int x);" >>"$tmp/headers/ofAppRunner.h"
if run_doxygen; then
    fail "a header with an undocumented call still made a reference"
fi
grep -q "ofUndocumentedCall.*not documented" "$tmp/doxygen.log" || { cat "$tmp/doxygen.log" >&2; fail "the failure does not name the call"; }
echo "PASS"
