#!/usr/bin/env bash
# A phone's control to the sketch's screen: the sketch on a private Xvfb with
# its OSCQuery server, phone-remote reading it, and phone_slider_bench
# playing the phone and reading the screen.
#
# usage: phone_slider_bench.sh <build folder> [trials] [particles options...]
#   trials default 200; --installation, for one, draws at most 60 frames a
#   second as a show does, where the plain sketch on Xvfb draws as fast as
#   it can.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
TRIALS=${2:-200}
shift $(($# < 2 ? $# : 2))
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
wait_for() {  # wait_for <seconds> <command...>
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
free_port() {
    python3 -c 'import socket, sys; s = socket.socket(socket.AF_INET, getattr(socket, sys.argv[1])); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' "$1"
}

export DISPLAY=:$((200 + RANDOM % 500))
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=("$!")
wait_for 10 xdpyinfo >/dev/null 2>&1
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/no-bus XDG_CONFIG_HOME=$WORK/config
OSC_PORT=$(free_port SOCK_DGRAM)
HTTP_PORT=$(free_port SOCK_STREAM)
"$BUILD/particles" --port "$OSC_PORT" --oscquery-port "$HTTP_PORT" "$@" >"$WORK/app.out" 2>"$WORK/app.err" &
PIDS+=("$!")
wait_for 30 curl -sf -o /dev/null "http://127.0.0.1:$HTTP_PORT/?HOST_INFO"
"$BUILD/phone-remote" --port 0 --bind 127.0.0.1 --to "127.0.0.1:$OSC_PORT" --oscquery "127.0.0.1:$HTTP_PORT" \
    >"$WORK/remote.out" 2>"$WORK/remote.err" &
PIDS+=("$!")
wait_for 20 grep -qs "^open https:" "$WORK/remote.out"
URL=$(sed -n 's/^open \(https:[^ ]*\) on your phone$/\1/p' "$WORK/remote.out")
"$BUILD/bench/params/phone_slider_bench" "$URL" "$TRIALS"
