#!/usr/bin/env python3
"""Frame rate of a capped sketch: runs examples/tuio-speed (capped with
ofSetFrameRate(30)) on a private Xvfb, plays one long osc-play cursor line
into it, and reads the "/frame" messages it sends (frame number, its own
ofGetFrameRate()) with liblo's oscdump. Prints the rate measured from the
frame numbers against this script's clock, and the spread of what the sketch
reported, for one run.

usage: measure.py <tuio-speed> <osc-play> [seconds, default 10]
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import time

SEND_PORT = 9000
FRAME = re.compile(r" /frame if (\d+) ([0-9.]+)$")


def main():
    sketch, osc_play = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    dump = subprocess.Popen(["oscdump", "-L", str(SEND_PORT)], stdout=subprocess.PIPE, text=True)
    app = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sketch],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    player = None
    samples = []  # (arrival time, frame number, reported rate)
    try:
        deadline = time.monotonic() + 30
        # osc-play again until the sketch is up and sending.
        while not samples and time.monotonic() < deadline:
            if player is None or player.poll() is not None:
                player = subprocess.Popen([osc_play, "line", "0.1", "0.5", "0.9", "0.5", str(seconds + 4)],
                                          stdout=subprocess.DEVNULL)
            line = dump.stdout.readline()
            match = FRAME.search(line.rstrip("\n"))
            if match:
                samples.append((time.monotonic(), int(match.group(1)), float(match.group(2))))
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            match = FRAME.search(dump.stdout.readline().rstrip("\n"))
            if match:
                samples.append((time.monotonic(), int(match.group(1)), float(match.group(2))))
    finally:
        for process in (player, dump):
            if process is not None:
                process.kill()
        os.killpg(app.pid, signal.SIGTERM)
        app.wait()
    if len(samples) < 2:
        sys.exit("no /frame messages arrived")
    (t0, n0, _), (t1, n1, _) = samples[0], samples[-1]
    reported = [rate for _, _, rate in samples[len(samples) // 4:]]
    print(f"cap 30: {(n1 - n0) / (t1 - t0):.2f} frames/s measured over {t1 - t0:.1f} s "
          f"({n1 - n0} frames); ofGetFrameRate() median {statistics.median(reported):.2f}, "
          f"range {min(reported):.2f}-{max(reported):.2f}")


if __name__ == "__main__":
    main()
