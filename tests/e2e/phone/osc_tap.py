#!/usr/bin/env python3
"""Passes UDP datagrams on to the sketch and notes the OSC address of each.

usage: osc_tap.py <port file> <log file> [sketch port]

Listens on a free port of 127.0.0.1 (written to the port file once bound),
sends every datagram on to the sketch at 127.0.0.1 (port 12345 by default)
unchanged, and appends its OSC address ("#bundle" for bundles) to the log,
one line each. Runs until killed.
"""
import os
import socket
import sys


def main():
    port_file, log_file = sys.argv[1], sys.argv[2]
    sketch = ("127.0.0.1", int(sys.argv[3]) if len(sys.argv) > 3 else 12345)
    inbound = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    inbound.bind(("127.0.0.1", 0))
    outbound = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    with open(port_file + ".new", "w") as f:
        f.write(str(inbound.getsockname()[1]))
    os.rename(port_file + ".new", port_file)
    with open(log_file, "a", buffering=1) as log:
        while True:
            data = inbound.recv(65536)
            outbound.sendto(data, sketch)
            log.write(data.split(b"\0", 1)[0].decode("ascii", "replace") + "\n")


if __name__ == "__main__":
    main()
