#!/usr/bin/env bash
# The sending example, as liblo's oscdump sees it: a cursor that moves is sent
# with a speed above 0 in a bundle that ends with "/frame"; of 40 cursors only
# 32 are kept (and sent); a cursor placed at a position that is not a finite
# number is never sent.
# usage: tuio_speed_test.sh <tuio-speed>
source "$(dirname "$0")/../e2e/lib.sh"
TUIO_SPEED=$1
DUMP=$E2E_TMP/dump.txt

oscdump -L 9000 >"$DUMP" 2>/dev/null &
E2E_PIDS+=($!)
start_xvfb
start_app "$TUIO_SPEED"
wait_until 30 screen_pixel_is 900 700 "10,10,20" || fail "no first frame: $(pixel 900 700)"

cursor() { oscsend 127.0.0.1 12345 /tuio/2Dcur sifffff set "$1" "$2" "$3" 0 0 0; }
cursor 99 nan 0.5
cursor 98 0.5 inf
for id in $(seq 0 39); do
    cursor "$id" 0.1 0.5
done
# Cursor 0 moves until a speed above 0 comes back for it.
moving() {
    cursor 0 "0.$((RANDOM % 9 + 1))" 0.5
    grep -qE " /cursor/speed if 0 [0-9.]*[1-9]" "$DUMP"
}
wait_until 15 moving || fail "no speed above 0 for a moving cursor: $(tail -n 5 "$DUMP")"

# The cursors of the last whole bundle: the lines between its two last "/frame"s.
last_bundle() { awk '/ \/frame if /{ if (n++) { last = cur }; cur = ""; next } { cur = cur $0 "\n" } END { printf "%s", last }' "$DUMP"; }
kept=$(last_bundle | grep -c " /cursor/speed if " || true)
[ "$kept" = 32 ] || fail "the last bundle sent $kept cursors, expected the 32 kept of 40"
if grep -qE " /cursor/speed if (98|99) " "$DUMP"; then
    fail "a cursor placed at a non-finite position was sent"
fi
escape_ends_within 5
echo "PASS"
