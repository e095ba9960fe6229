#!/usr/bin/env bash
# Render speed against the show's clock: shows of SECONDS recorded live under
# Xvfb at --fps 60 (nothing played; one phone finger: one TUIO cursor going
# round at 60 messages a second; eight phones: eight such cursors at once),
# then rendered to MP4 at 60 fps with no X server at scale 1 and 2. Prints,
# per show: the live frame rate, the file's size, and per scale the render's
# wall time, show seconds per render second (1.0: a show renders in the time
# it was played) and peak resident memory; the replay's peak memory; and the
# wall time of the scale-1 render split in two parts run side by side
# (--part 1/2 and 2/2 at once, on the same cores) and of its second part
# alone (what the later of two machines takes: it plays the first half
# unseen), each against the one render's.
#
# The shows are recorded once, with the first build; each build given
# renders the same files, one row each (to compare a change built alike).
# CPUS=4,5 pins everything (Xvfb, the live show, the renders) to those
# cores, as a machine of that many would run it.
# usage: bench/render/show_speed.sh <build dir> [seconds] [other build dir...]
set -euo pipefail
BUILD=${1:-build-bench}
SECONDS_PLAYED=${2:-10}
BUILDS=("$BUILD" "${@:3}")
PARTICLES="$BUILD/particles"
OSC_PLAY="$BUILD/osc-play"
OUT=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$OUT"' EXIT
PIN=()
if [ -n "${CPUS:-}" ]; then
    PIN=(taskset -c "$CPUS")
fi

"${PIN[@]}" Xvfb :77 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:77
for _ in $(seq 100); do xset q >/dev/null 2>&1 && break; sleep 0.1; done

# peak <command...>: wall seconds and peak resident KiB of the command.
peak() {
    python3 -c 'import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print("%.2f %d" % (time.monotonic() - start, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))' "$@"
}

record() {  # record <name> <phones>
    "${PIN[@]}" "$PARTICLES" --record "$OUT/$1.rec" --fps 60 >/dev/null 2>&1 &
    local pid=$!
    sleep 2
    local p phones=()
    for p in $(seq "$2"); do
        "${PIN[@]}" "$OSC_PLAY" circle 0.5 0.5 "0.$p" "$SECONDS_PLAYED" >/dev/null &
        phones+=($!)
    done
    sleep "$SECONDS_PLAYED"
    for p in "${phones[@]}"; do
        wait "$p" || true
    done
    kill -TERM "$pid"
    wait "$pid" || true
}

# parts <out prefix> <command...>: wall seconds of the command run as two
# parts at once, --part 1/2 and 2/2, each to a file of its own.
parts() {
    python3 -c 'import subprocess, sys, time
start = time.monotonic()
runs = [subprocess.Popen(sys.argv[2:] + ["--part", "%d/2" % k, "--out", "%s-%d.mp4" % (sys.argv[1], k)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for k in (1, 2)]
assert all(r.wait() == 0 for r in runs)
print("%.2f" % (time.monotonic() - start))' "$@"
}

printf '| show | build | live fps | file | scale 1: wall, show s/render s, peak | scale 2: wall, show s/render s, peak | replay peak | 2 parts at once: wall, against one | part 2/2 alone: wall, against one |\n'
printf '|---|---|---:|---:|---|---|---:|---|---|\n'
for show in "idle 0" "one-finger 1" "eight-phones 8"; do
    read -r name phones <<<"$show"
    record "$name" "$phones"
    read -r frames end <<<"$(python3 - "$OUT/$name.rec" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
at = 24
for _ in range(struct.unpack_from("<H", d, 22)[0] * 2):
    at += 2 + struct.unpack_from("<H", d, at)[0]
frames, end = 0, 0
while at + 5 <= len(d):
    n = struct.unpack_from("<I", d, at + 1)[0]
    t = struct.unpack_from("<Q", d, at + 5)[0]
    frames += d[at] == ord("F")
    end = t
    at += 9 + n
print(frames, end / 1e6)
PY
)"
    size=$(stat -c %s "$OUT/$name.rec")
    for build in "${BUILDS[@]}"; do
        bin="$build/particles"
        row="| $name | $build | $(python3 -c "print('%.0f' % ($frames / $end))") | $((size / 1024)) KiB |"
        one=""
        for scale in 1 2; do
            read -r wall kib <<<"$(peak "${PIN[@]}" env -u DISPLAY "$bin" --render "$OUT/$name.rec" --out "$OUT/v.mp4" --scale "$scale")"
            row="$row ${wall} s, $(python3 -c "print('%.2f' % ($end / $wall))"), $((kib / 1024)) MiB |"
            [ -n "$one" ] || one=$wall
        done
        read -r _ kib <<<"$(peak "${PIN[@]}" "$bin" --replay "$OUT/$name.rec" --exit-at-end)"
        split=$(parts "$OUT/part" "${PIN[@]}" env -u DISPLAY "$bin" --render "$OUT/$name.rec")
        read -r second _ <<<"$(peak "${PIN[@]}" env -u DISPLAY "$bin" --render "$OUT/$name.rec" --part 2/2 --out "$OUT/part.mp4")"
        echo "$row $((kib / 1024)) MiB | $split s, $(python3 -c "print('%.2f' % ($split / $one))") |" \
            "$second s, $(python3 -c "print('%.2f' % ($second / $one))") |"
    done
done
