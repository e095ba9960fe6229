#!/usr/bin/env python3
"""Sets parameters of an OSCQuery server the way a controller does: one
binary WebSocket frame holding an OSC message, from a client written with
the standard library alone.

usage: oscquery_set.py <port> <address> <tags> <values...>
       tags of i, f, s and r (a colour written RRGGBBAA in hex)
"""
import base64
import os
import socket
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from osc_packets import message  # noqa: E402


def websocket(port):
    sock = socket.create_connection(("127.0.0.1", port), timeout=10)
    key = base64.b64encode(os.urandom(16)).decode()
    sock.sendall((f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                  f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                  "Sec-WebSocket-Version: 13\r\n\r\n").encode())
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = sock.recv(4096)
        if not chunk:
            sys.exit("the server closed before answering the upgrade")
        head += chunk
    status = head.split(b"\r\n", 1)[0]
    if b" 101 " not in status + b" ":
        sys.exit(f"no upgrade: {status.decode(errors='replace')}")
    return sock


def frame(opcode, payload):
    # A client masks every frame it sends.
    mask = os.urandom(4)
    masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
    length = len(payload)
    head = bytes([0x80 | opcode])
    if length < 126:
        head += bytes([0x80 | length])
    else:
        head += bytes([0x80 | 126]) + struct.pack(">H", length)
    return head + mask + masked


def main():
    port, address, tags, values = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
    kinds = {"i": int, "f": float, "s": str, "r": lambda text: int(text, 16)}
    sock = websocket(port)
    sock.sendall(frame(0x2, message(address, tags, *(kinds[t](v) for t, v in zip(tags, values)))))
    sock.sendall(frame(0x8, struct.pack(">H", 1000)))
    # The server answers the close once it has taken what came before it.
    try:
        while sock.recv(4096):
            pass
    except socket.timeout:
        sys.exit("the server did not answer the close")


if __name__ == "__main__":
    main()
