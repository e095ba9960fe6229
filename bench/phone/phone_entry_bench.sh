#!/usr/bin/env bash
# How long a phone with the token takes to get in (the page, then the
# WebSocket's 101) while strangers without it hold the door: 0, 16 and 100
# stranger connections (tests/e2e/phone/strangers.py: half stall in the TLS
# handshake, half in the request line, one byte every 2 s, reopened as soon
# as they are closed, from four local addresses). Each count starts a fresh
# phone-remote; the phone tries `tries` times, 20 s each at most.
#
# usage: phone_entry_bench.sh <phone-remote> [tries]   (default 10)
# Prints, per count: median and slowest time to get in, and failed tries.
set -euo pipefail
PHONE_REMOTE=$1
TRIES=${2:-10}
HERE=$(cd "$(dirname "$0")" && pwd)
E2E="$HERE/../../tests/e2e/phone"
ADDRESSES=4
PER_TRY_SECONDS=20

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
        [ $SECONDS -lt $end ] || return 1
        sleep 0.05
    done
}

export XDG_CONFIG_HOME="$WORK/config"
printf "%-10s %10s %10s %8s\n" strangers "median s" "slowest s" failed
for count in 0 16 100; do
    rm -f "$WORK/out" "$WORK/ready"
    "$PHONE_REMOTE" --port 0 --bind 127.0.0.1 --to 127.0.0.1:9 >"$WORK/out" 2>/dev/null &
    remote=$!
    PIDS+=("$remote")
    wait_for 20 grep -qs "^open https" "$WORK/out"
    url=$(sed -n 's/^open \(https:[^ ]*\) on your phone$/\1/p' "$WORK/out")
    port=$(echo "$url" | sed 's/.*:\([0-9]*\)\/.*/\1/')
    strangers=""
    if [ "$count" -gt 0 ]; then
        python3 "$E2E/strangers.py" "$port" "$count" "$ADDRESSES" "$WORK/ready" &
        strangers=$!
        PIDS+=("$strangers")
        wait_for 30 test -s "$WORK/ready"
    fi
    times=()
    failed=0
    for _ in $(seq "$TRIES"); do
        if t=$(python3 "$E2E/phone_client.py" "$url" "$PER_TRY_SECONDS" 2>/dev/null); then
            times+=("$t")
        else
            failed=$((failed + 1))
        fi
    done
    [ -z "$strangers" ] || kill "$strangers" 2>/dev/null || true
    kill -INT "$remote" 2>/dev/null || true
    wait_for 5 bash -c "! kill -0 $remote 2>/dev/null" || kill -KILL "$remote" 2>/dev/null || true
    if [ ${#times[@]} -gt 0 ]; then
        sorted=$(printf "%s\n" "${times[@]}" | sort -g)
        median=$(echo "$sorted" | sed -n "$(((${#times[@]} + 1) / 2))p")
        slowest=$(echo "$sorted" | tail -n 1)
    else
        median="-"
        slowest="-"
    fi
    printf "%-10s %10s %10s %8s\n" "$count" "$median" "$slowest" "$failed/$TRIES"
done
