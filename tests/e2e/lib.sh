# End-to-end helpers: a private Xvfb per test, the real program started on it,
# screenshots read back pixel by pixel. Sourced by the *_test.sh scripts.
#
# Every wait polls against a deadline instead of sleeping a fixed time.

set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()
XVFB_PID=""
APP_PID=""

cleanup() {
    local pid
    for pid in ${APP_PID:-} "${E2E_PIDS[@]}" ${XVFB_PID:-}; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$E2E_TMP/app.out" ]; then
        echo "--- program stdout (tail)" >&2
        tail -n 20 "$E2E_TMP/app.out" >&2
    fi
    if [ -f "$E2E_TMP/app.err" ]; then
        echo "--- program stderr (tail)" >&2
        tail -n 20 "$E2E_TMP/app.err" >&2
    fi
    exit 1
}

# wait_until <seconds> <command...>: polls every 50 ms until the command
# succeeds; fails when the deadline passes.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            return 1
        fi
        sleep 0.05
    done
}

# start_xvfb [WxHxD [Xvfb options...]]: an Xvfb (1024x768x24 by default) on
# a free display; exports DISPLAY.
start_xvfb() {
    local fifo="$E2E_TMP/displayfd" display attempt
    for attempt in 1 2 3; do
        rm -f "$fifo"
        mkfifo "$fifo"
        # -noreset: the check below is the server's only client, and an Xvfb
        # resets when its last client leaves; a program connecting during that
        # reset finds no display.
        Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset "${@:2}" 3>"$fifo" >/dev/null 2>&1 &
        XVFB_PID=$!
        read -r -t 20 display <"$fifo" || fail "Xvfb did not start"
        export DISPLAY=":$display"
        # A server that another test's Xvfb, exiting on the same display
        # number a moment earlier, left without its socket answers no one:
        # only a display that answers is used.
        if wait_until 5 xset q >/dev/null 2>&1; then
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    done
    fail "Xvfb started but its display $DISPLAY never answered"
}

# start_app <program> [args...]: runs it on the display, output in files.
start_app() {
    "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
    APP_PID=$!
}

# start_live <particles> [args...]: the sketch playing live with no
# parameter server, so that tests running side by side do not contend for
# the default OSCQuery port (the loser would print "cannot serve"); tests of
# the server give --oscquery-port themselves.
start_live() {
    start_app "$1" --oscquery-port 0 "${@:2}"
}

# start_sketch <particles>: a private Xvfb, the sketch on it, and a wait until
# its orange background shows.
start_sketch() {
    start_xvfb
    start_live "$1"
    await_sketch
}

# Waits until the sketch started as APP_PID shows its orange background.
await_sketch() {
    wait_until 30 screen_pixel_is 512 600 "255,100,0" || fail "the sketch did not come up"
}

# A horizontal drag from (200, 300) to (600, 300) with the left button.
drag_across() {
    xdotool mousemove 200 300 mousedown 1
    local x
    for x in $(seq 220 20 600); do
        xdotool mousemove "$x" 300
    done
    xdotool mouseup 1
}

# Fresh screenshot: every 100-pixel stretch of drag_across's path holds red
# particle discs.
red_along_drag() {
    screenshot || return 1
    local x
    for x in 200 300 400 500; do
        [ "$(count_colour "$x" 270 100 60 "255,0,0")" -gt 100 ] || return 1
    done
}

# Waits for the program to end and prints its exit status.
app_status() {
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    echo "$status"
}

app_running() { kill -0 "$APP_PID" 2>/dev/null; }

# Takes a screenshot of the whole screen into $E2E_TMP/shot.ppm.
screenshot() {
    import -display "$DISPLAY" -window root "ppm:$E2E_TMP/shot.ppm" 2>/dev/null
}

# pixel <x> <y>: "r,g,b" of the last screenshot.
pixel() {
    convert "$E2E_TMP/shot.ppm" -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# count_colour <x> <y> <w> <h> <r,g,b>: pixels of exactly that colour in the
# rectangle of the last screenshot.
count_colour() {
    convert "$E2E_TMP/shot.ppm" -crop "$3x$4+$1+$2" +repage \
        -fill black +opaque "rgb($5)" -fill white -opaque "rgb($5)" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Fresh screenshot, then checks one pixel.
screen_pixel_is() {
    screenshot && [ "$(pixel "$1" "$2")" = "$3" ]
}

# The scene below the status lines is bare orange: no trail, no particle.
scene_is_clear() {
    # (the screenshot's first column is the root window's, not the sketch's)
    screenshot && [ "$(count_colour 1 30 1023 738 "255,100,0")" = "$((1023 * 738))" ]
}

# Milliseconds on a monotonic-enough clock, for timing what the user sees.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# within_ms <ms> <what> <command...>: polls the command every 50 ms and fails
# unless it succeeds within the given milliseconds (it keeps looking for 10 s
# more, so that the failure says how long it took).
within_ms() {
    local limit=$1 what=$2
    shift 2
    local start
    start=$(now_ms)
    wait_until $((limit / 1000 + 10)) "$@" || fail "$what: not within $((limit / 1000 + 10)) s"
    local took=$(($(now_ms) - start))
    [ "$took" -le "$limit" ] || fail "$what: took $took ms, more than $limit"
    echo "$what: $took ms"
}

# Peak resident memory of the program so far, in KiB (VmHWM).
app_peak_kib() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$APP_PID/status"; }

# Presses Escape and checks that the program ends with status 0 within the
# given number of seconds.
escape_ends_within() {
    local limit=$1
    local start=$(date +%s%N)
    xdotool key Escape
    wait_until $((limit + 5)) bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "Escape did not end the program"
    local took=$((($(date +%s%N) - start) / 1000000))
    [ "$took" -le $((limit * 1000)) ] || fail "Escape took $took ms"
    local status
    status=$(app_status)
    [ "$status" = "0" ] || fail "exit status $status"
}

# Fills a fifo to the brim and keeps it open, unread, on descriptor 7: a
# stuck pager or logger. Prints nothing; the fifo's path is the argument.
stuck_fifo() {
    mkfifo "$1"
    exec 7<>"$1"  # held open, never read
    python3 - "$1" <<'PY'
import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(fd, b"x" * 4096)
except BlockingIOError:
    pass
try:
    while True:
        os.write(fd, b"x")
except BlockingIOError:
    pass
PY
}

# Sends OSC datagrams to the program's port; see osc_packets.py.
osc_packets() { python3 "$(dirname "${BASH_SOURCE[0]}")/osc_packets.py" "$@"; }

# A free UDP port on 127.0.0.1, for a sketch of its own (other programs on
# the machine may hold the default one).
free_udp_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# The same for TCP (an OSCQuery server of its own, a port nobody serves).
free_tcp_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_STREAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# record_show <particles> <osc-play> <file> [options...]: a short show recorded on a
# private Xvfb (a mouse drag, then an OSC circle on a port of its own), the
# Xvfb gone afterwards so that what follows runs with no display. osc-play
# paces the circle in real time, so the show lasts at least its 1.5 s
# however fast the machine draws.
record_show() {
    local port particles=$1 osc_play=$2 show=$3
    shift 3
    port=$(free_udp_port)
    start_xvfb
    start_live "$particles" --record "$show" --port "$port" "$@"
    await_sketch
    drag_across
    "$osc_play" --port "$port" circle 0.5 0.4 0.15 1.5 >/dev/null || fail "osc-play circle failed"
    escape_ends_within 5
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
}

# yuv_psnr <picture> <picture>: their average PSNR in dB ("inf" when equal),
# both taken to yuv420p first, so that what a video's colour format halves
# is not counted as the encoder's loss.
yuv_psnr() {
    ffmpeg -v info -i "$1" -i "$2" -lavfi "[0:v]format=yuv420p[a];[1:v]format=yuv420p[b];[a][b]psnr" -f null - 2>&1 |
        sed -n 's/.*PSNR y:[^ ]* u:[^ ]* v:[^ ]* average:\([0-9.inf]*\).*/\1/p'
}

# mp4_frame_psnr <video> <k> <picture> <what>: decodes video frame k and fails
# unless it is within 40 dB PSNR of the picture (yuv_psnr); prints the PSNR.
mp4_frame_psnr() {
    local video=$1 k=$2 picture=$3 what=$4 psnr
    ffmpeg -v error -i "$video" -vf "select=eq(n\\,$k)" -frames:v 1 "$E2E_TMP/decoded.png" -y ||
        fail "ffmpeg could not decode frame $k of $what"
    psnr=$(yuv_psnr "$E2E_TMP/decoded.png" "$picture")
    python3 -c "import sys; p = '$psnr'; sys.exit(not (p == 'inf' or float(p) >= 40))" ||
        fail "frame $k of $what is '$psnr' dB from $picture"
    echo "$psnr"
}
