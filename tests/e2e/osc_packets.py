#!/usr/bin/env python3
"""Sends OSC datagrams to the sketch on 127.0.0.1 for the end-to-end tests.

usage: osc_packets.py burst <messages> <per-bundle>   TUIO set messages in bundles
       osc_packets.py tilt <x> <y> <z>               one accelerometer reading (nan, inf allowed)
       osc_packets.py short-tilt <count>             accelerometer messages with two arguments
       osc_packets.py readings <count>               accelerometer readings 0 0 0, each echoed
       osc_packets.py garbage <count>                3-byte datagrams, each malformed
       osc_packets.py message <address> <tags> <values...>  one message; tags of i, f and s

Imported, message() builds messages with r (a colour, RRGGBBAA) too.
"""
import os
import socket
import struct
import sys

# The sketch's port, or the one a test started it on.
PORT = int(os.environ.get("OSC_PORT", "12345"))


def padded(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def message(address, tags, *args):
    out = padded(address) + padded("," + tags)
    for tag, value in zip(tags, args):
        if tag == "s":
            out += padded(value)
        else:
            out += struct.pack({"i": ">i", "f": ">f", "r": ">I"}[tag], value)
    return out


def bundle(messages):
    out = padded("#bundle") + struct.pack(">Q", 1)
    for m in messages:
        out += struct.pack(">i", len(m)) + m
    return out


def main():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    send = lambda data: sock.sendto(data, ("127.0.0.1", PORT))
    command = sys.argv[1]
    if command == "burst":
        total, per_bundle = int(sys.argv[2]), int(sys.argv[3])
        sets = [message("/tuio/2Dcur", "sifffff", "set", i, 0.1 + 0.8 * (i % 97) / 97,
                        0.1 + 0.8 * (i % 89) / 89, 0.0, 0.0, 0.0) for i in range(total)]
        for start in range(0, total, per_bundle):
            send(bundle(sets[start:start + per_bundle]))
    elif command == "tilt":
        send(message("/msaremote/accelerometer", "fff", *(float(v) for v in sys.argv[2:5])))
    elif command == "short-tilt":
        for _ in range(int(sys.argv[2])):
            send(message("/msaremote/accelerometer", "ff", 0.5, 0.25))
    elif command == "readings":
        reading = message("/msaremote/accelerometer", "fff", 0.0, 0.0, 0.0)
        for _ in range(int(sys.argv[2])):
            send(reading)
    elif command == "message":
        address, tags, values = sys.argv[2], sys.argv[3], sys.argv[4:]
        kinds = {"i": int, "f": float, "s": str}
        send(message(address, tags, *(kinds[t](v) for t, v in zip(tags, values))))
    elif command == "garbage":
        for _ in range(int(sys.argv[2])):
            send(b"/ab")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
