#!/usr/bin/env bash
# The live sketch serves its parameters to controllers: the tree read over
# HTTP holds the background with its type and value and the numbers with
# their ranges, a colour set over the WebSocket shows in the next frames,
# --oscquery-port 0 opens no port, and a port another program holds costs
# one line while the sketch draws on.
# usage: controllers_test.sh <particles>
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/lib.sh"
PARTICLES=$1
free_port() {
    python3 -c 'import socket, sys; s = socket.socket(socket.AF_INET, getattr(socket, sys.argv[1])); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' "$1"
}
# No system bus: the advertiser says so in one line, and the server serves
# the same; the machine's own daemon is left out of the test.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/no-bus
# TCP ports the sketch holds, as the kernel lists them.
tcp_ports_of() { ss -Hltnp | grep "pid=$1," | awk '{print $4}' | sed 's/.*://' | sort -u; }

start_xvfb
OSC_PORT=$(free_port SOCK_DGRAM)
HTTP_PORT=$(free_port SOCK_STREAM)
start_app "$PARTICLES" --port "$OSC_PORT" --oscquery-port "$HTTP_PORT"
await_sketch
curl -sf --max-time 10 "http://127.0.0.1:$HTTP_PORT/" >"$E2E_TMP/tree.json" || fail "GET / was not answered"
python3 - "$E2E_TMP/tree.json" "$OSC_PORT" <<'PY' || fail "the tree is not the sketch's: $(head -c 2000 "$E2E_TMP/tree.json")"
import json, sys
tree = json.load(open(sys.argv[1]))
def node(path):
    at = tree
    for name in path.strip("/").split("/"):
        at = at["CONTENTS"][name]
    assert at["FULL_PATH"] == path, at
    return at
background = node("/param/colour/background")
assert background["TYPE"] == "r", background
assert background["VALUE"] == ["#ff6400ff"], background  # the classic orange
jitter = node("/param/trail/jitter")
assert jitter["TYPE"] == "f", jitter
assert jitter["RANGE"][0]["MIN"] < jitter["RANGE"][0]["MAX"], jitter
assert jitter["ACCESS"] == 3, jitter
PY
curl -sf --max-time 10 "http://127.0.0.1:$HTTP_PORT/?HOST_INFO" | grep -q "\"OSC_PORT\":$OSC_PORT" ||
    fail "HOST_INFO does not name the sketch's OSC port"

python3 "$HERE/oscquery_set.py" "$HTTP_PORT" /param/colour/background r 1e5a3cff || fail "the WebSocket set failed"
wait_until 10 screen_pixel_is 512 600 "30,90,60" || fail "the background set over the WebSocket did not show: $(pixel 512 600)"
[ "$(curl -sf --max-time 10 "http://127.0.0.1:$HTTP_PORT/param/colour/background?VALUE")" = '{"VALUE":["#1e5a3cff"]}' ] ||
    fail "VALUE after the set: $(curl -s "http://127.0.0.1:$HTTP_PORT/param/colour/background?VALUE")"
escape_ends_within 5

# Off: the sketch listens for OSC and holds no TCP port at all.
OSC_PORT=$(free_port SOCK_DGRAM)
start_app "$PARTICLES" --port "$OSC_PORT" --oscquery-port 0
await_sketch
[ -z "$(tcp_ports_of "$APP_PID")" ] || fail "--oscquery-port 0 still serves on $(tcp_ports_of "$APP_PID")"
escape_ends_within 5

# Taken: another program listens on the port first.
HTTP_PORT=$(free_port SOCK_STREAM)
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("0.0.0.0", int(sys.argv[1]))); s.listen(); print("held", flush=True); time.sleep(120)' \
    "$HTTP_PORT" >"$E2E_TMP/holder" &
E2E_PIDS+=("$!")
wait_until 10 grep -q held "$E2E_TMP/holder" || fail "could not hold port $HTTP_PORT"
OSC_PORT=$(free_port SOCK_DGRAM)
start_app "$PARTICLES" --port "$OSC_PORT" --oscquery-port "$HTTP_PORT"
await_sketch
drag_across
wait_until 10 red_along_drag || fail "the sketch did not draw on without its controllers"
[ "$(grep -c "port $HTTP_PORT" "$E2E_TMP/app.err")" = "1" ] ||
    fail "not one line for the taken port: $(cat "$E2E_TMP/app.err")"
grep -q "^cannot serve the parameters on port $HTTP_PORT (.*): running without controllers$" "$E2E_TMP/app.err" ||
    fail "the line does not say what happened: $(cat "$E2E_TMP/app.err")"
app_running || fail "the sketch ended over a taken port"
escape_ends_within 5
