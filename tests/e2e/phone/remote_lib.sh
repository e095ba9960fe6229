# phone-remote for the phone end-to-end tests, sourced after ../lib.sh:
# started on a free port of 127.0.0.1 sending to the OSC tap, and ended
# with Ctrl-C.

# start_remote [options...]: sets REMOTE_PID, URL, TOKEN and PORT. Output in
# $E2E_TMP/remote.out and remote.err. It sends to the tap unless the options
# say otherwise (a later --to wins).
start_remote() {
    # Not the last start's lines: the new process empties them only once it runs.
    rm -f "$E2E_TMP/remote.out" "$E2E_TMP/remote.err"
    local to=()
    [ -s "$E2E_TMP/tap.port" ] && to=(--to "127.0.0.1:$(cat "$E2E_TMP/tap.port")")
    "$PHONE_REMOTE" --port 0 --bind 127.0.0.1 "${to[@]}" "$@" \
        >"$E2E_TMP/remote.out" 2>"$E2E_TMP/remote.err" &
    REMOTE_PID=$!
    E2E_PIDS+=("$REMOTE_PID")
    wait_until 20 grep -qs "^open https://127.0.0.1:[0-9]*/?t=[0-9a-f]\{32\} on your phone$" "$E2E_TMP/remote.out" ||
        fail "phone-remote printed no address: $(cat "$E2E_TMP/remote.err")"
    URL=$(sed -n 's/^open \(https:[^ ]*\) on your phone$/\1/p' "$E2E_TMP/remote.out")
    TOKEN=${URL##*t=}
    PORT=$(echo "$URL" | sed 's/.*:\([0-9]*\)\/.*/\1/')
}

# stop_remote <when>: Ctrl-C, which must end it within 2 s with status 0.
stop_remote() {
    local start
    start=$(date +%s%N)
    kill -INT "$REMOTE_PID"
    remote_ended() { ! kill -0 "$REMOTE_PID" 2>/dev/null; }
    wait_until 10 remote_ended || fail "phone-remote did not end on Ctrl-C: $1"
    local took=$((($(date +%s%N) - start) / 1000000))
    [ "$took" -le 2000 ] || fail "phone-remote took $took ms to end on Ctrl-C: $1"
    local status=0
    wait "$REMOTE_PID" || status=$?
    [ "$status" -eq 0 ] || fail "phone-remote ended with status $status: $(tail -n 5 "$E2E_TMP/remote.err")"
}

# start_tap [sketch port]: osc_tap.py between phone-remote and the sketch.
start_tap() {
    python3 "$HERE/osc_tap.py" "$E2E_TMP/tap.port" "$E2E_TMP/tap.log" "$@" &
    E2E_PIDS+=("$!")
    wait_until 10 test -s "$E2E_TMP/tap.port" || fail "the OSC tap did not start"
}
