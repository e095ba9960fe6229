#!/usr/bin/env python3
"""Strangers without the token, holding phone-remote's door as long as they can.

usage: strangers.py <port> <count> <addresses> <ready file> [first address]

Opens <count> connections to 127.0.0.1:<port> from <addresses> local
addresses (from [first address] up: 127.0.0.2, 127.0.0.3, ... unless
given; 127.0.0.1 is the phones' own), each of them one of two kinds, in
turn: one that never finishes the TLS handshake (a record header, then one
byte every 2 s), and one that finishes it and then sends its request line
one byte every 2 s. A connection the server closes is opened again at once.
Writes "ready" to the ready file once every connection has been opened at
least once, then runs until killed.
"""
import asyncio
import os
import ssl
import sys

TRICKLE_SECONDS = 2.0
HANDSHAKE_BYTES = b"\x16\x03\x01\x02\x00" + b"\x01" * 512
REQUEST_BYTES = b"GET /?t=" + b"0" * 32 + b" HTTP/1.1\r\n"


async def hold(port, source, tls, opened):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    while True:
        try:
            reader, writer = await asyncio.wait_for(
                asyncio.open_connection("127.0.0.1", port, ssl=context if tls else None,
                                        local_addr=(source, 0)), 10)
        except (OSError, asyncio.TimeoutError, ssl.SSLError):
            opened.set()
            await asyncio.sleep(0.01)
            continue
        opened.set()
        try:
            for byte in (REQUEST_BYTES if tls else HANDSHAKE_BYTES):
                writer.write(bytes([byte]))
                await writer.drain()
                try:
                    if await asyncio.wait_for(reader.read(4096), TRICKLE_SECONDS) == b"":
                        break  # closed by the server
                except asyncio.TimeoutError:
                    pass
        except (OSError, ssl.SSLError):
            pass
        finally:
            writer.transport.abort()


def signal_ready(path):
    """Writes "ready" to `path` whole, so a reader never sees it half written."""
    with open(path + ".new", "w") as f:
        f.write("ready\n")
    os.rename(path + ".new", path)


async def main():
    port, count, addresses, ready = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    first = int((sys.argv[5] if len(sys.argv) > 5 else "127.0.0.2").rsplit(".", 1)[1])
    events = []
    for i in range(count):
        opened = asyncio.Event()
        events.append(opened)
        asyncio.ensure_future(hold(port, "127.0.0.%d" % (first + i % addresses), i % 2 == 1, opened))
    for e in events:
        await e.wait()
    signal_ready(ready)
    await asyncio.Event().wait()


if __name__ == "__main__":
    asyncio.run(main())
