#!/usr/bin/env bash
# How long a phone with the token takes to get in (the page, then the
# WebSocket's 101) while strangers without it hold the door from the phone's
# own address (tests/e2e/phone/strangers.py: half stall in the TLS
# handshake, half in the request line, one byte every 2 s, each reopened as
# soon as it is closed), and what phone-remote holds meanwhile. Each count
# starts a fresh phone-remote; once the strangers are in, the phone tries
# `tries` times, 0.3 s apart so the tries fall on every moment of the churn,
# 20 s each at most.
#
# usage: phone_entry_bench.sh <phone-remote> [tries] [counts...]
#        (default 10 tries; counts 0 100 256 512 600 1500)
# Prints, per count: median and slowest time to get in, tries that failed
# or took longer than the 3 s promised, phone-remote's resident memory after
# the tries, and its CPU time over them (user + system) as a share of one
# core.
PHONE_REMOTE=$1
TRIES=${2:-10}
shift $(($# < 2 ? $# : 2))
COUNTS=(0 100 256 512 600 1500)
[ $# -eq 0 ] || COUNTS=("$@")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/remote_bench_lib.sh"
E2E="$HERE/../../tests/e2e/phone"
PER_TRY_SECONDS=20
PROMISED_SECONDS=3

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

printf "%-10s %10s %10s %8s %8s %8s\n" strangers "median s" "slowest s" "late" "RSS MB" "CPU %"
for count in "${COUNTS[@]}"; do
    rm -f "$WORK/ready"
    start_remote "$PHONE_REMOTE"
    strangers=""
    if [ "$count" -gt 0 ]; then
        python3 "$E2E/strangers.py" "$port" "$count" 1 "$WORK/ready" 127.0.0.1 &
        strangers=$!
        PIDS+=("$strangers")
        wait_for 30 test -s "$WORK/ready"
    fi
    times=()
    late=0
    ticks=$(cpu_ticks "$remote")
    started=$(date +%s%N)
    for _ in $(seq "$TRIES"); do
        if t=$(python3 "$E2E/phone_client.py" "$url" "$PER_TRY_SECONDS" 2>/dev/null); then
            times+=("$t")
            awk -v t="$t" -v p="$PROMISED_SECONDS" 'BEGIN { exit !(t > p) }' && late=$((late + 1))
        else
            late=$((late + 1))
        fi
        sleep 0.3
    done
    cpu=$(awk -v a="$ticks" -v b="$(cpu_ticks "$remote")" -v hz="$(getconf CLK_TCK)" \
        -v ns="$(($(date +%s%N) - started))" 'BEGIN { printf "%.0f", 100 * (b - a) / hz / (ns / 1e9) }')
    rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$remote/status")
    [ -z "$strangers" ] || kill "$strangers" 2>/dev/null || true
    stop_remote
    if [ ${#times[@]} -gt 0 ]; then
        sorted=$(printf "%s\n" "${times[@]}" | sort -g)
        median=$(echo "$sorted" | sed -n "$(((${#times[@]} + 1) / 2))p")
        slowest=$(echo "$sorted" | tail -n 1)
    else
        median="-"
        slowest="-"
    fi
    printf "%-10s %10s %10s %8s %8s %8s\n" "$count" "$median" "$slowest" "$late/$TRIES" "$rss" "$cpu"
done
