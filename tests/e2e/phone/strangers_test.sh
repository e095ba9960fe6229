#!/usr/bin/env bash
# phone-remote's doors against strangers, with the real program and no
# sketch (an OSC tap stands in for it): 100 connections without the token,
# held open a byte every 2 s at the TLS handshake or in the request line and
# reopened as soon as they are closed, from ten addresses; a phone with the
# token still gets the page and opens its WebSocket within 3 s, and plays;
# Ctrl-C ends the program at once with status 0 while the strangers hold
# on. The same with the 100 strangers on the phone's own address (phones
# behind one NAT address): the phone gets in within 3 s, and again with
# 256, 512 and 600 of them, every try, with phone-remote's memory within
# its bound. Then the
# certificate: what phones require of it, and a key that no longer matches
# it is replaced, with a line saying so. Last, a standard output that nobody
# reads does not keep Ctrl-C from ending it.
# usage: strangers_test.sh <phone-remote>   (the sanitizer build or a plain one)
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh"
PHONE_REMOTE=$1
STRANGERS=100
STRANGER_ADDRESSES=10
# Resident memory phone-remote may hold with strangers on every place
# without the token (its README: under 100 MB). AddressSanitizer's shadow
# memory and red zones about double it; its quarantine of freed memory,
# which churn fills to 256 MB, is kept small so what is measured is
# phone-remote's own.
MAX_REMOTE_RSS_MB=100
if ldd "$PHONE_REMOTE" | grep -q libasan; then
    MAX_REMOTE_RSS_MB=200
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}quarantine_size_mb=16"

source "$HERE/remote_lib.sh"
start_tap 9
export XDG_CONFIG_HOME="$E2E_TMP/config"
CONFIG="$XDG_CONFIG_HOME/particles-phone-remote"

start_remote
python3 "$HERE/strangers.py" "$PORT" "$STRANGERS" "$STRANGER_ADDRESSES" "$E2E_TMP/strangers.ready" &
STRANGERS_PID=$!
E2E_PIDS+=("$STRANGERS_PID")
wait_until 20 test -s "$E2E_TMP/strangers.ready" || fail "the strangers did not get in"

# The phone: the page and the WebSocket, then a touch that reaches the tap.
python3 "$HERE/phone_client.py" "$URL" 3 || fail "the phone with the token was kept out for 3 s"
wait_until 10 grep -q "^#bundle$" "$E2E_TMP/tap.log" || fail "the phone's touch did not reach the sketch"

stop_remote "with $STRANGERS strangers connected"
kill "$STRANGERS_PID"

# Strangers behind the phone's own address: told apart only by the token,
# they must not keep it out.
start_remote
rm -f "$E2E_TMP/neighbours.ready"
python3 "$HERE/strangers.py" "$PORT" "$STRANGERS" 1 "$E2E_TMP/neighbours.ready" 127.0.0.1 &
STRANGERS_PID=$!
E2E_PIDS+=("$STRANGERS_PID")
wait_until 20 test -s "$E2E_TMP/neighbours.ready" || fail "the strangers on the phone's address did not get in"
for try in 1 2 3; do
    python3 "$HERE/phone_client.py" "$URL" 3 >/dev/null ||
        fail "the phone was kept out for 3 s by $STRANGERS strangers on its own address (try $try)"
done
stop_remote "with $STRANGERS strangers on the phone's address"
kill "$STRANGERS_PID"

# Crowds on the phone's address, half of them at the TLS handshake and half
# in the request line (128 and 128 of 256), each reopened as soon as it is
# closed: the phone still gets in within 3 s, every try. The tries are
# spread over more than one head deadline, so some fall in the wave of
# closings and reopenings it brings.
for crowd in 256 512 600; do
    start_remote
    rm -f "$E2E_TMP/crowd.ready"
    python3 "$HERE/strangers.py" "$PORT" "$crowd" 1 "$E2E_TMP/crowd.ready" 127.0.0.1 &
    STRANGERS_PID=$!
    E2E_PIDS+=("$STRANGERS_PID")
    wait_until 30 test -s "$E2E_TMP/crowd.ready" || fail "$crowd strangers on the phone's address did not get in"
    times=""
    for try in 1 2 3 4 5 6 7 8; do
        took=$(python3 "$HERE/phone_client.py" "$URL" 3) ||
            fail "the phone was kept out for 3 s by $crowd strangers on its own address (try $try)"
        times+=" $took"
        sleep 0.5 # the next try at another moment of the churn
    done
    rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$REMOTE_PID/status")
    echo "phone-remote with $crowd strangers: in after$times s; ${rss_kb} kB resident"
    [ "$rss_kb" -lt $((MAX_REMOTE_RSS_MB * 1024)) ] ||
        fail "phone-remote holds ${rss_kb} kB with $crowd strangers (bound ${MAX_REMOTE_RSS_MB} MB)"
    stop_remote "with $crowd strangers on the phone's address"
    kill "$STRANGERS_PID"
done

# What phones require: the address in subjectAltName, serverAuth, at most
# 825 days.
text=$(openssl x509 -in "$CONFIG/cert.pem" -noout -text)
grep -q "IP Address:127.0.0.1" <<<"$text" || fail "subjectAltName lacks 127.0.0.1: $text"
grep -q "TLS Web Server Authentication" <<<"$text" || fail "no serverAuth"
openssl x509 -in "$CONFIG/cert.pem" -noout -checkend $((825 * 86400)) >/dev/null &&
    fail "valid for longer than 825 days"

# A key that is not the certificate's (a write cut short between the two
# files): replaced at the next start, which says so, and phones get in.
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$CONFIG/key.pem" 2>/dev/null
start_remote
grep -q "made a self-signed certificate in .* (the key does not match the certificate)" "$E2E_TMP/remote.err" ||
    fail "no line about the replaced pair: $(cat "$E2E_TMP/remote.err")"
python3 "$HERE/phone_client.py" "$URL" 10 >/dev/null || fail "no phone gets in after the pair was replaced"
stop_remote "after the pair was replaced"

# Standard output a full pipe that nobody reads: the address lines are lost,
# and Ctrl-C still ends the program at once.
stuck_fifo "$E2E_TMP/stuck-stdout"
"$PHONE_REMOTE" --port 0 --bind 127.0.0.1 --to "127.0.0.1:$(cat "$E2E_TMP/tap.port")" \
    >"$E2E_TMP/stuck-stdout" 2>"$E2E_TMP/remote.err" &
REMOTE_PID=$!
E2E_PIDS+=("$REMOTE_PID")
serving() { ss -ltnpH 2>/dev/null | grep -q "pid=$REMOTE_PID,"; }
wait_until 20 serving || fail "phone-remote did not start with standard output stuck: $(cat "$E2E_TMP/remote.err")"
stop_remote "with standard output stuck"
echo "PASS"
