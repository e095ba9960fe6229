#!/usr/bin/env bash
# The independent OSCQuery client (npm's oscquery, pinned in this folder's
# package-lock.json) pointed at the real sketch on a private Xvfb: the
# package reads the sketch's namespace with types, ranges and values; a
# colour set over the WebSocket shows on screen and in the value the package
# reads back; a change made over OSC is heard by a WebSocket listener. The
# package has no LISTEN and no way to send values, so those two go over
# Node's own WebSocket (client.mjs says which is which).
# usage: sketch_client_test.sh <particles>
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh"
PARTICLES=$1
[ -d "$HERE/node_modules/oscquery" ] || fail "npm packages missing: (cd $HERE && npm ci)"
source "$HERE/client_lib.sh"
# No system bus: the sketch says so once and serves all the same.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/no-bus

start_xvfb
OSC_PORT=$(free_udp_port)
HTTP_PORT=$(free_tcp_port)
start_app "$PARTICLES" --port "$OSC_PORT" --oscquery-port "$HTTP_PORT"
await_sketch

# The namespace as the package reads it: the sketch's OSC port, and
# parameters of each kind with their types, ranges and classic values.
client "$HTTP_PORT" describe >"$E2E_TMP/tree" || fail "the client could not read the sketch's namespace"
for line in "OSC_PORT $OSC_PORT UDP" \
    "/param/trail/jitter f 0 100 3" \
    "/param/particles/per-drag i 0 50 5" \
    "/param/particles/cap i 1 10000 600" \
    '/param/colour/background r - - "#ff6400ff"'; do
    grep -qxF "$line" "$E2E_TMP/tree" || fail "the client did not read '$line': $(cat "$E2E_TMP/tree")"
done

# A colour set over the WebSocket: on screen, and in what the package reads.
client "$HTTP_PORT" set /param/colour/background r '#1e5a3cff' || fail "the client could not set the colour"
wait_until 10 screen_pixel_is 512 600 "30,90,60" || fail "the colour set by the client did not show: $(pixel 512 600)"
[ "$(client "$HTTP_PORT" value /param/colour/background)" = '"#1e5a3cff"' ] ||
    fail "the package read back $(client "$HTTP_PORT" value /param/colour/background)"

# A change made over OSC, heard by a listener, and read back by the package.
heard_over_osc "$HTTP_PORT" "$OSC_PORT" /param/trail/jitter f 7.5
[ "$(client "$HTTP_PORT" value /param/trail/jitter)" = "7.5" ] ||
    fail "the package read back $(client "$HTTP_PORT" value /param/trail/jitter)"
escape_ends_within 5
echo "PASS"
