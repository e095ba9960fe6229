#!/usr/bin/env bash
# What one connection without the token costs phone-remote in resident
# memory, by kind (bench/phone/idle_connections.py: "tls" finished its
# handshake and sends nothing, "plain" sends nothing, "record" left a TLS
# record half sent): a fresh phone-remote per kind, one TLS handshake done
# first so the library's one-off allocations are not counted, then `count`
# connections held (all under maxWithoutToken, so none is displaced) and the
# resident memory read before their head deadline closes them.
#
# usage: phone_idle_memory_bench.sh <phone-remote> [count]   (default 1000)
PHONE_REMOTE=$1
COUNT=${2:-1000}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/remote_bench_lib.sh"
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

printf "%-8s %8s %12s %12s %14s\n" kind count "before kB" "held kB" "per one, kB"
for kind in tls plain record; do
    rm -f "$WORK/ready" "$WORK/warm"
    start_remote "$PHONE_REMOTE"
    python3 "$HERE/idle_connections.py" "$port" 1 tls "$WORK/warm" &
    warm=$!
    wait_for 10 test -s "$WORK/warm"
    kill "$warm"
    sleep 0.2 # the warm-up connection's close taken
    before=$(rss_kb "$remote")
    python3 "$HERE/idle_connections.py" "$port" "$COUNT" "$kind" "$WORK/ready" &
    holder=$!
    PIDS+=("$holder")
    wait_for 20 test -s "$WORK/ready"
    sleep 0.5 # the last handshakes finished on the server's side too
    held=$(rss_kb "$remote")
    awk -v k="$kind" -v n="$COUNT" -v a="$before" -v b="$held" 'BEGIN { printf "%-8s %8s %12s %12s %14.1f\n", k, n, a, b, (b - a) / n }'
    kill "$holder"
    stop_remote
done
