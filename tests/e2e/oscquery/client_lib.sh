# The npm OSCQuery client's steps the client tests share; sourced after
# ../lib.sh. client.mjs says what the package does and what Node's own
# WebSocket does.

client() { node --experimental-websocket --no-warnings "$(dirname "${BASH_SOURCE[0]}")/client.mjs" "$@"; }

# heard_over_osc <http port> <osc port> <path> <tag> <value>: a listener
# LISTENs to the path, the value is sent over OSC, and the listener must hear
# exactly "<path> <tag> <value>".
heard_over_osc() {
    local http=$1 osc=$2 path=$3 tag=$4 value=$5 listener
    rm -f "$E2E_TMP/ready"
    client "$http" listen "$path" "$E2E_TMP/ready" >"$E2E_TMP/heard" &
    listener=$!
    wait_until 10 test -s "$E2E_TMP/ready" || fail "the listener did not start"
    oscsend 127.0.0.1 "$osc" "$path" "$tag" "$value"
    wait "$listener" || fail "the listener heard nothing of the change over OSC"
    [ "$(cat "$E2E_TMP/heard")" = "$path $tag $value" ] || fail "heard $(cat "$E2E_TMP/heard"), not $path $tag $value"
}
