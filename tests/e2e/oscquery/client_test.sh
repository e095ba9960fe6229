#!/usr/bin/env bash
# An independent OSCQuery client (npm's oscquery, pinned in this folder's
# package-lock.json, and Node's WebSocket) against a host with a parameter
# tree: it reads the tree with types and ranges, sets a value over the
# WebSocket and sees it applied, hears a change made over OSC, and the
# host refuses what does not fit.
# usage: client_test.sh <oscquery_host>
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh"
HOST=$1
[ -d "$HERE/node_modules/oscquery" ] || fail "npm packages missing: (cd $HERE && npm ci)"
source "$HERE/client_lib.sh"

OSC_PORT=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# No system bus here: the host says once that it is not advertised, and serves.
DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/no-bus "$HOST" "$E2E_TMP/port" "$OSC_PORT" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
E2E_PIDS+=("$!")
wait_until 20 test -s "$E2E_TMP/port" || fail "the host did not start"
PORT=$(cat "$E2E_TMP/port")

# The tree as the client reads it: every parameter with its type and range.
client "$PORT" describe >"$E2E_TMP/tree" || fail "the client could not read the tree"
expected="OSC_PORT $OSC_PORT UDP
/param/trail/jitter f 0 20 3
/param/trail/perDrag i 1 50 5
/param/shake T - - true
/param/background r - - \"#000000ff\""
diff <(sort <<<"$expected") <(sort "$E2E_TMP/tree") || fail "the tree as the client read it differs"

# A value set over the WebSocket is applied (clamped into its range) and
# heard by a listener.
rm -f "$E2E_TMP/ready"
client "$PORT" listen /param/trail/jitter "$E2E_TMP/ready" >"$E2E_TMP/heard" &
LISTENER=$!
wait_until 10 test -s "$E2E_TMP/ready" || fail "the listener did not start"
client "$PORT" set /param/trail/jitter f 99 || fail "the client could not set a value"
wait "$LISTENER" || fail "the listener heard nothing"
[ "$(cat "$E2E_TMP/heard")" = "/param/trail/jitter f 20" ] || fail "heard $(cat "$E2E_TMP/heard"), not the clamped 20"
value() { curl -s "http://127.0.0.1:$PORT$1?VALUE"; }
[ "$(value /param/trail/jitter)" = '{"VALUE":[20.0]}' ] || fail "VALUE after the set: $(value /param/trail/jitter)"

# A change made over OSC, heard over the WebSocket.
heard_over_osc "$PORT" "$OSC_PORT" /param/trail/perDrag i 12

# Wrong types and unknown addresses change nothing.
client "$PORT" set /param/trail/perDrag f 3.5
client "$PORT" set /param/nowhere f 1
client "$PORT" set /param/background r '#ff000080'
wait_until 5 test "$(value /param/background)" = '{"VALUE":["#ff000080"]}' || fail "the colour was not set"
[ "$(value /param/trail/perDrag)" = '{"VALUE":[12]}' ] || fail "a float was taken for an int"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$PORT/param/nowhere")" = 404 ] || fail "no 404"
grep -q "refused /param/trail/perDrag ,f" "$E2E_TMP/app.err" || fail "no line for the wrong type"
[ "$(grep -c "no Avahi daemon" "$E2E_TMP/app.err")" = 1 ] || fail "not one line about the missing Avahi daemon"
echo "PASS"
