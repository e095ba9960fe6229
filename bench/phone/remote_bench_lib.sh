# phone-remote for the phone benches, sourced by them: a work folder and the
# processes started, cleaned up at exit, and a fresh phone-remote on a free
# port of 127.0.0.1 per measurement.
set -euo pipefail
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$WORK/config"

wait_for() {  # wait_for <seconds> <command...>
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.05
    done
}

# start_remote <phone-remote>: sets remote (its pid), url and port.
start_remote() {
    rm -f "$WORK/out"
    "$1" --port 0 --bind 127.0.0.1 --to 127.0.0.1:9 >"$WORK/out" 2>/dev/null &
    remote=$!
    PIDS+=("$remote")
    wait_for 20 grep -qs "^open https" "$WORK/out"
    url=$(sed -n 's/^open \(https:[^ ]*\) on your phone$/\1/p' "$WORK/out")
    port=$(echo "$url" | sed 's/.*:\([0-9]*\)\/.*/\1/')
}

# stop_remote: Ctrl-C, and a kill if that does not end it within 5 s.
stop_remote() {
    kill -INT "$remote" 2>/dev/null || true
    wait_for 5 bash -c "! kill -0 $remote 2>/dev/null" || kill -KILL "$remote" 2>/dev/null || true
}
