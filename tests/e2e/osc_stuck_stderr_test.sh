#!/usr/bin/env bash
# With standard error a full pipe that nobody reads, a flood of malformed
# datagrams and of accelerometer messages short of an argument (both make
# lines on standard error) neither stops OSC nor holds Escape.
# usage: osc_stuck_stderr_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

start_xvfb
stuck_fifo "$E2E_TMP/stderr"
"$PARTICLES" >"$E2E_TMP/app.out" 2>"$E2E_TMP/stderr" &
APP_PID=$!
await_sketch

osc_packets garbage 20000
osc_packets short-tilt 2000
osc_packets tilt 0.1 -0.2 0.98
wait_until 10 grep -qx "0.1 -0.2 0.98" "$E2E_TMP/app.out" || fail "no accelerometer echo: OSC is stuck"
escape_ends_within 2
echo "PASS"
