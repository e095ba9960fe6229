#!/usr/bin/env bash
# The host and the live sketch found by DNS-SD: in a network namespace of
# its own (run as root), with a D-Bus and an Avahi daemon of the test's own,
# avahi-browse finds each one's _oscjson._tcp at its HTTP port and _osc._udp
# at its OSC port. The sketch draws on an Xvfb started outside, reached
# through its socket file (the namespace shares the file system).
# usage: discovery_test.sh <oscquery_host> <particles>
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../lib.sh"
HOST=$1
PARTICLES=$2
[ "$(id -u)" = 0 ] || fail "needs root for a network namespace"
NS=particles-oscquery-$$
start_xvfb
ip netns add "$NS" || fail "cannot make a network namespace"
trap 'ip netns del "$NS" 2>/dev/null; cleanup' EXIT

cat >"$E2E_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$E2E_TMP/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
cat >"$E2E_TMP/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=va
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF

# Inside the namespace (which has its own mounts): a veth pair that carries
# multicast, the two daemons, the host, and the browser.
cat >"$E2E_TMP/inside.sh" <<'INSIDE'
set -euo pipefail
T=$1 HOST=$2 PARTICLES=$3
ip link set lo up
ip link add va type veth peer name vb
ip link set va multicast on up
ip link set vb up
ip addr add 10.99.0.1/24 dev va
mkdir -p /run/avahi-daemon
mount -t tmpfs tmpfs /run/avahi-daemon
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$T/bus
dbus-daemon --config-file="$T/bus.conf" --nofork --nopidfile >"$T/dbus.log" 2>&1 &
for _ in $(seq 100); do [ -S "$T/bus" ] && break; sleep 0.05; done
avahi-daemon -f "$T/avahi.conf" --no-drop-root --no-chroot --no-rlimits >"$T/avahi.log" 2>&1 &
for _ in $(seq 200); do avahi-daemon --check 2>/dev/null && grep -q "Server startup complete" "$T/avahi.log" && break; sleep 0.05; done
"$HOST" "$T/port" 9876 0.0.0.0 >"$T/app.out" 2>"$T/app.err" &
"$PARTICLES" --port 9877 --oscquery-port 12399 >"$T/sketch.out" 2>"$T/sketch.err" &
for _ in $(seq 200); do [ -s "$T/port" ] && break; sleep 0.05; done
for _ in $(seq 100); do
    avahi-browse -rtp _oscjson._tcp >"$T/oscjson" 2>/dev/null || true
    avahi-browse -rtp _osc._udp >"$T/osc" 2>/dev/null || true
    grep -q "^=.*;$(cat "$T/port");" "$T/oscjson" && grep -q "^=.*;9876;" "$T/osc" &&
        grep -q "^=.*;12399;" "$T/oscjson" && grep -q "^=.*;9877;" "$T/osc" && break
    sleep 0.1
done
# The sketch and the host first, so they do not see their daemon go.
kill %4 %3 2>/dev/null || true
wait %4 %3 2>/dev/null || true
kill %2 %1 2>/dev/null || true
INSIDE
ip netns exec "$NS" bash "$E2E_TMP/inside.sh" "$E2E_TMP" "$HOST" "$PARTICLES" || fail "the namespace's set-up failed: $(cat "$E2E_TMP/avahi.log" 2>/dev/null)"
PORT=$(cat "$E2E_TMP/port" 2>/dev/null) || fail "the host did not start: $(cat "$E2E_TMP/app.err")"
# found <browsed> <type> <port> [name]: avahi-browse -p writes the name's
# spaces as \032.
found() { grep -F '=;va;IPv4;'"${4:-oscquery\032test\032host}"';'"$2"';local;' "$1" | grep -q ";10.99.0.1;$3;"; }
found "$E2E_TMP/oscjson" _oscjson._tcp "$PORT" ||
    fail "avahi-browse found no _oscjson._tcp at $PORT: $(cat "$E2E_TMP/oscjson") $(cat "$E2E_TMP/avahi.log")"
found "$E2E_TMP/osc" _osc._udp 9876 || fail "avahi-browse found no _osc._udp at 9876: $(cat "$E2E_TMP/osc")"
grep -q "Avahi" "$E2E_TMP/app.err" && fail "the host had a line about Avahi: $(cat "$E2E_TMP/app.err")"
# The sketch, under the name controllers list it by.
found "$E2E_TMP/oscjson" _oscjson._tcp 12399 particles ||
    fail "avahi-browse found no sketch's _oscjson._tcp at 12399: $(cat "$E2E_TMP/oscjson") $(cat "$E2E_TMP/sketch.err")"
found "$E2E_TMP/osc" _osc._udp 9877 particles || fail "avahi-browse found no sketch's _osc._udp at 9877: $(cat "$E2E_TMP/osc")"
grep -q "Avahi" "$E2E_TMP/sketch.err" && fail "the sketch had a line about Avahi: $(cat "$E2E_TMP/sketch.err")"
echo "PASS"
