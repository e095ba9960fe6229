#!/usr/bin/env bash
# A phone's control to the sketch's screen: the sketch on a private Xvfb with
# its OSCQuery server, phone-remote reading it, and phone_slider_bench
# playing the phone and reading the screen.
#
# usage: phone_slider_bench.sh <build folder> [trials] [particles options...]
#   trials default 200; --installation, for one, draws at most 60 frames a
#   second as a show does, where the plain sketch on Xvfb draws as fast as
#   it can.
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "$1" && pwd)
TRIALS=${2:-200}
shift $(($# < 2 ? $# : 2))
# The end-to-end tests' helpers: a private Xvfb, the programs on it, cleanup.
source "$HERE/../../tests/e2e/lib.sh"

start_xvfb
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$E2E_TMP/no-bus XDG_CONFIG_HOME=$E2E_TMP/config
OSC_PORT=$(free_udp_port)
HTTP_PORT=$(free_tcp_port)
start_app "$BUILD/particles" --port "$OSC_PORT" --oscquery-port "$HTTP_PORT" "$@"
wait_until 30 curl -sf -o /dev/null "http://127.0.0.1:$HTTP_PORT/?HOST_INFO" || fail "the sketch serves no parameters"
"$BUILD/phone-remote" --port 0 --bind 127.0.0.1 --to "127.0.0.1:$OSC_PORT" --oscquery "127.0.0.1:$HTTP_PORT" \
    >"$E2E_TMP/remote.out" 2>"$E2E_TMP/remote.err" &
E2E_PIDS+=("$!")
wait_until 20 grep -qs "^open https:" "$E2E_TMP/remote.out" || fail "phone-remote printed no address"
URL=$(sed -n 's/^open \(https:[^ ]*\) on your phone$/\1/p' "$E2E_TMP/remote.out")
"$BUILD/bench/params/phone_slider_bench" "$URL" "$TRIALS"
