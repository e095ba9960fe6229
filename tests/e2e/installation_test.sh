#!/usr/bin/env bash
# particles --installation on an X screen of two monitors, under a notify
# socket of our own as systemd would give it: the window covers exactly the
# chosen monitor; the screen saver and DPMS are held off while it runs and
# given back at exit; READY=1 comes once after the first frame, then
# watchdog keep-alives while frames are drawn and none while the process is
# stopped; phone-remote runs beside it, pointed at the sketch's port with a
# kept token, and ends with it; SIGTERM ends it with status 0.
# usage: installation_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

# Without -noreset the server would forget the monitors and the screen saver
# settings each time its last client leaves.
start_xvfb 2048x768x24 -noreset

# The program's exit status into $status. Waited for in this shell, not in
# app_status's subshell, which here reports -1 for a job bash has seen
# stopped.
app_exit() {
    status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
}
# Two monitors side by side on the one screen; RandR lists them before the
# screen's own (2048x768) monitor.
python3 "$(dirname "$0")/set_monitors.py" left 1024x768+0+0 right 1024x768+1024+0 ||
    fail "could not set up two monitors"
xset s 600 300
# Debian's Xvfb is built without the DPMS extension: there only the screen
# saver can be read back, and the DPMS half of the check says so and passes.
if xset q | grep -q "Server does not have the DPMS Extension"; then
    echo "note: this X server has no DPMS extension; only the screen saver is checked"
    dpms_state() { echo "absent"; }
else
    xset +dpms
    dpms_state() { xset q | sed -n 's/^ *DPMS is //p'; }
fi
dpms_before=$(dpms_state)

port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
http_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export XDG_CONFIG_HOME="$E2E_TMP/config"
mkdir -p "$XDG_CONFIG_HOME/particles"
cat >"$XDG_CONFIG_HOME/particles/installation.conf" <<CONF
# as the documentation's example
port = $port
oscquery-port = $http_port
monitor = right
phone-remote = on
CONF

# systemd's side of the notify protocol: every datagram, with its arrival.
python3 - "$E2E_TMP/notify.sock" >"$E2E_TMP/notify.log" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
s.bind(sys.argv[1])
print("bound", flush=True)
while True:
    data = s.recv(4096).decode()
    for line in data.split("\n"):
        if line:
            print("%.3f %s" % (time.monotonic(), line), flush=True)
PY
E2E_PIDS+=($!)
wait_until 10 grep -q bound "$E2E_TMP/notify.log" || fail "the notify socket did not come up"

# WATCHDOG_PID must be the sketch's own: exec keeps the shell's.
NOTIFY_SOCKET="$E2E_TMP/notify.sock" WATCHDOG_USEC=400000 \
    start_app bash -c 'export WATCHDOG_PID=$$; exec "$0" --installation' "$PARTICLES"

# --- The window covers the right monitor exactly.
window_geometry() {
    local id
    for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print w "x" h "+" x "+" y}'
    done
}
on_right_monitor() { window_geometry | grep -qx "1024x768+1024+0"; }
wait_until 30 on_right_monitor || fail "no window covering the right monitor: $(window_geometry | tr '\n' ' ')"
screen_shows_sketch() { screenshot && [ "$(pixel 1536 600)" = "255,100,0" ] && [ "$(pixel 512 600)" != "255,100,0" ]; }
wait_until 20 screen_shows_sketch || fail "the sketch is not drawn on the right monitor alone"

# --- Blanking held.
held() { xset q | grep -q "timeout:  0 " && [ "$(dpms_state)" != "Enabled" ]; }
wait_until 10 held || fail "blanking not held: $(xset q | grep -E 'timeout|DPMS is')"

# --- READY once, then keep-alives at most every 0.2 s.
keepalives() { grep -c "WATCHDOG=1" "$E2E_TMP/notify.log" || true; }
wait_until 10 bash -c "[ \$(grep -c WATCHDOG=1 '$E2E_TMP/notify.log') -ge 5 ]" || fail "no keep-alives: $(cat "$E2E_TMP/notify.log")"
[ "$(grep -c "READY=1" "$E2E_TMP/notify.log")" = 1 ] || fail "READY=1 not exactly once"
first_ready=$(grep -n "READY=1" "$E2E_TMP/notify.log" | cut -d: -f1)
first_alive=$(grep -n "WATCHDOG=1" "$E2E_TMP/notify.log" | head -1 | cut -d: -f1)
[ "$first_ready" -lt "$first_alive" ] || fail "a keep-alive came before READY=1"
# Measured on arrival, so a datagram held up on a busy machine can arrive
# closer to the next one than it was sent: their mean gap is the measure.
python3 - "$E2E_TMP/notify.log" <<'PY' || fail "keep-alives closer than half the watchdog interval"
import sys
times = [float(l.split()[0]) for l in open(sys.argv[1]) if "WATCHDOG=1" in l]
gaps = [b - a for a, b in zip(times, times[1:])]
mean = sum(gaps) / len(gaps)
print("keep-alive gaps: %.3f to %.3f s, %.3f on average" % (min(gaps), max(gaps), mean))
sys.exit(0 if mean >= 0.19 else 1)
PY

# --- Stalled: no keep-alive while stopped; they come back with SIGCONT.
kill -STOP "$APP_PID"
sleep 0.3  # one datagram may be in flight as the process stops
before=$(keepalives)
sleep 1.5  # the stall itself: more than three half-intervals
after=$(keepalives)
kill -CONT "$APP_PID"
[ "$before" = "$after" ] || fail "$((after - before)) keep-alives while the process was stopped"
wait_until 10 bash -c "[ \$(grep -c WATCHDOG=1 '$E2E_TMP/notify.log') -ge $((after + 3)) ]" ||
    fail "keep-alives did not resume"
[ "$(grep -c "READY=1" "$E2E_TMP/notify.log")" = 1 ] || fail "READY=1 sent again"

# --- phone-remote beside it, pointed at the sketch's port (and its controls
# at the file's oscquery-port), with a kept token.
child_args() {
    local child
    for child in $(pgrep -P "$APP_PID"); do
        tr '\0' ' ' <"/proc/$child/cmdline"
        echo
    done
}
wait_until 10 bash -c "$(declare -f child_args); APP_PID=$APP_PID child_args | grep -q 'phone-remote --keep-token --to 127.0.0.1:$port --oscquery 127.0.0.1:$http_port'" ||
    fail "phone-remote not running as asked: $(child_args)"
phone_pid=$(pgrep -P "$APP_PID" | head -1)
grep -q "NOTIFY_SOCKET" "/proc/$phone_pid/environ" && fail "phone-remote was given the sketch's notify socket"

# --- Controllers find the parameters on the file's port.
curl -sf --max-time 10 "http://127.0.0.1:$http_port/?HOST_INFO" | grep -q "\"OSC_PORT\":$port" ||
    fail "the parameters are not served on the file's oscquery-port $http_port"

# --- SIGTERM: status 0, STOPPING=1, everything given back.
kill -TERM "$APP_PID"
app_exit
[ "$status" = 0 ] || fail "SIGTERM gave exit status $status"
wait_until 10 grep -q "STOPPING=1" "$E2E_TMP/notify.log" || fail "no STOPPING=1"
kill -0 "$phone_pid" 2>/dev/null && fail "phone-remote outlived the sketch"
given_back() { xset q | grep -q "timeout:  600 " && [ "$(dpms_state)" = "$dpms_before" ]; }
wait_until 10 given_back || fail "blanking not given back: $(xset q | grep -E 'timeout|DPMS is')"

# --- By index, from the command line over the file: monitor 0 is the left.
start_app "$PARTICLES" --installation --monitor 0
on_left_monitor() { window_geometry | grep -qx "1024x768+0+0"; }
wait_until 30 on_left_monitor || fail "no window covering monitor 0: $(window_geometry | tr '\n' ' ')"
# Keys go to the window under the pointer: there is no window manager.
xdotool mousemove 512 384 key Escape
app_exit
[ "$status" = 0 ] || fail "Escape gave exit status $status"
given_back || fail "blanking not given back after Escape"

# An unknown monitor is refused with the list; the name as given, with its
# control characters escaped so that they do not act on the terminal.
monitors="there are: 0 left (1024x768+0+0), 1 right (1024x768+1024+0), 2 screen (2048x768+0+0)"
for run in "middle|middle" $'mid\x1b]0;owned\x07dle|mid\\x1b]0;owned\\x07dle' $'tab\there|tab\\there'; do
    given=${run%%|*} shown=${run#*|}
    start_app "$PARTICLES" --installation --monitor "$given"
    app_exit
    [ "$status" = 2 ] || fail "the unknown monitor $shown was not refused"
    [ "$(cat "$E2E_TMP/app.err")" = "particles: --monitor: no monitor $shown; $monitors" ] ||
        fail "the refusal of $shown: $(cat -v "$E2E_TMP/app.err")"
done
echo "PASS"
