#!/usr/bin/env python3
"""Connections to phone-remote that hold still, for measuring what each costs.

usage: idle_connections.py <port> <count> <kind> <ready file>

Opens <count> connections to 127.0.0.1:<port>, all of one kind: "tls"
finishes the TLS handshake and sends nothing; "plain" sends nothing at all;
"record" sends a TLS record header and part of its body, so the server holds
the record half read. Writes "ready" to the ready file once all are open,
then holds them until killed.
"""
import asyncio
import os
import ssl
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e", "phone"))
from strangers import signal_ready  # noqa: E402

PARTIAL_RECORD = b"\x16\x03\x01\x02\x00" + b"\x01" * 100


async def open_one(port, kind, held):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    _, writer = await asyncio.open_connection("127.0.0.1", port, ssl=context if kind == "tls" else None)
    if kind == "record":
        writer.write(PARTIAL_RECORD)
        await writer.drain()
    held.append(writer)


async def main():
    port, count, kind, ready = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    held = []
    await asyncio.gather(*(open_one(port, kind, held) for _ in range(count)))
    signal_ready(ready)
    await asyncio.Event().wait()


if __name__ == "__main__":
    asyncio.run(main())
