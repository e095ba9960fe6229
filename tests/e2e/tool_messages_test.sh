#!/usr/bin/env bash
# What the tools say when something is wrong: osc-play gives one line for a
# value it cannot use (a word for a number, a port out of range, a host that
# does not resolve) and the usage only for a command line of the wrong
# shape; phone-remote on a machine whose only address is the loopback one
# (a network namespace of its own) says that no phone can reach it.
# usage: tool_messages_test.sh <osc-play> <phone-remote>
source "$(dirname "$0")/lib.sh"
OSC_PLAY=$1
PHONE_REMOTE=$2

# args | status | first line | whether the usage follows
while IFS='|' read -r args expected_status first usage; do
    status=0
    # shellcheck disable=SC2086
    "$OSC_PLAY" $args >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    [ "$status" = "$expected_status" ] || fail "osc-play $args: status $status"
    [ "$(head -1 "$E2E_TMP/err")" = "$first" ] || fail "osc-play $args: $(head -1 "$E2E_TMP/err")"
    if [ "$usage" = yes ]; then
        grep -q "^Usage: osc-play" "$E2E_TMP/err" || fail "osc-play $args: no usage"
    else
        [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || fail "osc-play $args: $(wc -l <"$E2E_TMP/err") lines: $(cat "$E2E_TMP/err")"
    fi
done <<'CASES'
--host no.such.host.invalid clear|2|osc-play: unknown host "no.such.host.invalid"|no
--port 70000 clear|2|osc-play: --port takes a UDP port from 1 to 65535 (not "70000")|no
--port +80 clear|2|osc-play: --port takes a UDP port from 1 to 65535 (not "+80")|no
tilt x 0 0|2|osc-play: tilt value is not a number: "x"|no
line 0 0 1 1 -1|2|osc-play: SECONDS must be positive|no
bounce 1 2|2|osc-play: unknown command "bounce"|yes
tilt 1 2|2|osc-play: wrong number of arguments for tilt|yes
|2|osc-play: no command|yes
CASES

# phone-remote refuses a port in the same words, before it opens anything.
while IFS='|' read -r args first; do
    status=0
    # shellcheck disable=SC2086
    "$PHONE_REMOTE" $args >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    [ "$status" = 2 ] || fail "phone-remote $args: status $status"
    [ "$(head -1 "$E2E_TMP/err")" = "$first" ] || fail "phone-remote $args: $(head -1 "$E2E_TMP/err")"
    grep -q "^Usage: phone-remote" "$E2E_TMP/err" || fail "phone-remote $args: no usage"
done <<'CASES'
--port 65536|phone-remote: --port takes a TCP port from 0 to 65535 (not "65536")
--to 127.0.0.1:0|phone-remote: --to takes a UDP port from 1 to 65535 (not "0")
--to host:x1|phone-remote: --to takes a UDP port from 1 to 65535 (not "x1")
CASES

# phone-remote where only the loopback address exists.
unshare -n true 2>/dev/null || fail "cannot make a network namespace (the test needs root)"
export XDG_CONFIG_HOME="$E2E_TMP/config"
# The namespace's loopback starts down: up, it is the one address there.
unshare -n sh -c 'ip link set lo up && exec "$0" --port 0' "$PHONE_REMOTE" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
APP_PID=$!
wait_until 20 grep -q "no phone can reach it" "$E2E_TMP/app.err" ||
    fail "phone-remote on loopback alone said nothing: $(cat "$E2E_TMP/app.err")"
grep -q "^open https://127.0.0.1:" "$E2E_TMP/app.out" || fail "no address printed: $(cat "$E2E_TMP/app.out")"
kill -INT "$APP_PID"
status=0
wait "$APP_PID" || status=$?  # in this shell: app_status's subshell cannot wait for it
APP_PID=""
[ "$status" = 0 ] || fail "phone-remote ended with $status"
echo "PASS"
