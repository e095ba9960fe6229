#!/usr/bin/env bash
# The phone page end to end: the real sketch on a private Xvfb, the real
# phone-remote, and headless chromium playing the phone over the DevTools
# protocol (phone_page.mjs). Touches become cursor echoes and discs where the
# fingers were, a tilt becomes the accelerometer echo, the clear button
# becomes /particles/clear on its way to the sketch (seen by osc_tap.py,
# which passes everything on) and empties the scene, no token gets 403, and Ctrl-C ends
# phone-remote at once.
# usage: phone_remote_test.sh <particles> <phone-remote>
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh"
PARTICLES=$1
PHONE_REMOTE=$2
RED="255,0,0"

[ -d "$HERE/node_modules/puppeteer-core" ] || fail "puppeteer-core is missing: run 'npm ci' in $HERE (test.sh does)"

start_xvfb
start_app "$PARTICLES"
wait_until 30 screen_pixel_is 512 600 "255,100,0" || fail "the sketch did not come up"

source "$HERE/remote_lib.sh"
start_tap
export XDG_CONFIG_HOME="$E2E_TMP/config"
start_remote
[ "$(stat -c %a "$XDG_CONFIG_HOME/particles-phone-remote/key.pem")" = 600 ] || fail "the key file is not 0600"

node "$HERE/phone_page.mjs" "$URL" "$E2E_TMP/app.out" "$E2E_TMP" >"$E2E_TMP/node.out" &
NODE_PID=$!
E2E_PIDS+=("$NODE_PID")
lifted_or_ended() { grep -q "^fingers lifted$" "$E2E_TMP/node.out" || ! kill -0 "$NODE_PID" 2>/dev/null; }
wait_until 60 lifted_or_ended
grep -q "^fingers lifted$" "$E2E_TMP/node.out" || fail "the browser side failed: $(cat "$E2E_TMP/node.out")"

# Discs where the two fingers were: (0.5, 0.25) and (0.25, 0.75) of the page.
discs_at_fingers() {
    screenshot && [ "$(count_colour 482 162 60 60 "$RED")" -gt 200 ] && [ "$(count_colour 226 546 60 60 "$RED")" -gt 200 ]
}
wait_until 10 discs_at_fingers || fail "no particles where the fingers were"
touch "$E2E_TMP/discs-seen"
node_status=0
wait "$NODE_PID" || node_status=$?
cat "$E2E_TMP/node.out"
[ "$node_status" -eq 0 ] || fail "the browser side failed"
wait_until 10 grep -q "^/particles/clear$" "$E2E_TMP/tap.log" || fail "the clear button sent no /particles/clear"
discs_gone() {
    screenshot && [ "$(count_colour 482 162 60 60 "$RED")" -lt 200 ] && [ "$(count_colour 226 546 60 60 "$RED")" -lt 200 ]
}
wait_until 5 discs_gone || fail "the clear button did not clear the scene"

grep -q "refused 127.0.0.1: no valid token" "$E2E_TMP/remote.err" || fail "no refusal line"
if grep -q "$TOKEN" "$E2E_TMP/remote.err"; then fail "the token reached standard error"; fi

stop_remote "after the phone played"
app_running || fail "the sketch is not running"
echo "PASS"
