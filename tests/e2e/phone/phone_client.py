#!/usr/bin/env python3
"""A phone with the token: loads the page, opens the WebSocket, sends a touch.

usage: phone_client.py <page url with token> [deadline seconds]

Prints the seconds from the first connection to the WebSocket's 101 answer.
Exits 1 when any step fails or the deadline (default 10 s) passes.
"""
import base64
import os
import socket
import ssl
import struct
import sys
import time
from urllib.parse import urlsplit


def request(host, port, target, extra, deadline):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    raw = socket.create_connection((host, port), timeout=max(0.1, deadline - time.monotonic()))
    conn = context.wrap_socket(raw)
    conn.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\n%s\r\n" % (target, host, port, extra)).encode())
    head = b""
    while b"\r\n\r\n" not in head:
        conn.settimeout(max(0.1, deadline - time.monotonic()))
        data = conn.recv(4096)
        if not data:
            raise OSError("closed before the answer")
        head += data
    return conn, head


def main():
    url = urlsplit(sys.argv[1])
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 10.0)
    start = time.monotonic()
    target = url.path + "?" + url.query
    try:
        page, head = request(url.hostname, url.port, target, "", deadline)
        if not head.startswith(b"HTTP/1.1 200"):
            raise OSError("page: " + head.split(b"\r\n")[0].decode())
        page.close()
        key = base64.b64encode(os.urandom(16)).decode()
        ws, head = request(url.hostname, url.port, "/ws?" + url.query,
                           "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n" % key, deadline)
        if not head.startswith(b"HTTP/1.1 101"):
            raise OSError("WebSocket: " + head.split(b"\r\n")[0].decode())
        took = time.monotonic() - start
        record = b"t 1 0.5 0.5"
        mask = os.urandom(4)
        ws.sendall(bytes([0x81, 0x80 | len(record)]) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(record)))
        ws.sendall(bytes([0x88, 0x82]) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(struct.pack(">H", 1000))))
        ws.settimeout(max(0.1, deadline - time.monotonic()))
        ws.recv(16)  # the close frame back, so the touch went in before we leave
        ws.close()
    except (OSError, ssl.SSLError) as e:
        print("phone failed after %.3f s: %s" % (time.monotonic() - start, e), file=sys.stderr)
        return 1
    print("%.4f" % took)
    return 0


if __name__ == "__main__":
    sys.exit(main())
