#!/usr/bin/env bash
# The phone page's controls view end to end: the real sketch on a private
# Xvfb with its OSCQuery server, the real phone-remote reading it, and
# headless chromium playing the phones (phone_controls.mjs). The controls
# appear from the namespace; a colour set on one page changes the sketch's
# pixels and shows on the other page; a slider moves the sketch and the
# other page; a colour sent over OSC by anyone shows on both; eight pages
# move eight controls at once; and without an OSCQuery server the view says
# so (as with --oscquery off) while the touch view plays on.
# usage: phone_controls_test.sh <particles> <phone-remote>
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh"
PARTICLES=$1
PHONE_REMOTE=$2
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/no-bus

[ -d "$HERE/node_modules/puppeteer-core" ] || fail "puppeteer-core is missing: run 'npm ci' in $HERE (test.sh does)"

start_xvfb
OSC_PORT=$(free_udp_port)
HTTP_PORT=$(free_tcp_port)
start_app "$PARTICLES" --port "$OSC_PORT" --oscquery-port "$HTTP_PORT"
await_sketch

source "$HERE/remote_lib.sh"
export XDG_CONFIG_HOME="$E2E_TMP/config"
start_remote --to "127.0.0.1:$OSC_PORT" --oscquery "127.0.0.1:$HTTP_PORT"
grep -q "^reading its controls from OSCQuery at 127.0.0.1:$HTTP_PORT$" "$E2E_TMP/remote.out" ||
    fail "phone-remote does not say where it reads the controls: $(cat "$E2E_TMP/remote.out")"

node "$HERE/phone_controls.mjs" "$URL" "$E2E_TMP" live "$HTTP_PORT" >"$E2E_TMP/node.out" 2>&1 &
NODE_PID=$!
E2E_PIDS+=("$NODE_PID")
said_or_ended() { grep -q "^$1$" "$E2E_TMP/node.out" || ! kill -0 "$NODE_PID" 2>/dev/null; }
wait_until 60 said_or_ended "background set"
grep -q "^background set$" "$E2E_TMP/node.out" || fail "the browser side failed: $(cat "$E2E_TMP/node.out")"
wait_until 10 screen_pixel_is 512 600 "30,90,60" || fail "the page's background did not show on the sketch: $(pixel 512 600)"
touch "$E2E_TMP/background-seen"
wait_until 60 said_or_ended "ready for osc"
grep -q "^ready for osc$" "$E2E_TMP/node.out" || fail "the browser side failed: $(cat "$E2E_TMP/node.out")"
oscsend 127.0.0.1 "$OSC_PORT" /param/colour/background iii 0 0 255
wait_until 10 screen_pixel_is 512 600 "0,0,255" || fail "the colour sent over OSC did not show: $(pixel 512 600)"
node_status=0
wait "$NODE_PID" || node_status=$?
cat "$E2E_TMP/node.out"
[ "$node_status" -eq 0 ] || fail "the browser side failed"

node "$HERE/phone_controls.mjs" "$URL" "$E2E_TMP" eight "$HTTP_PORT" || fail "eight phones at once failed"
wait_until 10 screen_pixel_is 512 600 "240,32,240" || fail "the eighth page's last colour did not show: $(pixel 512 600)"
stop_remote "after the controls were played"

# No OSCQuery server where phone-remote looks, and none asked for.
start_remote --to "127.0.0.1:$OSC_PORT" --oscquery "127.0.0.1:$(free_tcp_port)"
node "$HERE/phone_controls.mjs" "$URL" "$E2E_TMP" away "" "No controls: no OSCQuery server at 127.0.0.1:" ||
    fail "the page without an OSCQuery server failed"
stop_remote "without an OSCQuery server"
start_remote --to "127.0.0.1:$OSC_PORT" --oscquery off
if grep -q "OSCQuery" "$E2E_TMP/remote.out"; then fail "--oscquery off still reads: $(cat "$E2E_TMP/remote.out")"; fi
node "$HERE/phone_controls.mjs" "$URL" "$E2E_TMP" away "" "No controls: phone-remote reads none (--oscquery off)." ||
    fail "the page with --oscquery off failed"
stop_remote "with --oscquery off"
app_running || fail "the sketch is not running"
echo "PASS"
