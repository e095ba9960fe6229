"""Reads and edits show recordings for the end-to-end tests.

  show_file.py times FILE            one line per frame: its time in microseconds; then "end MICROS"
  show_file.py shown FILE FPS K...   for each video frame K, the recorded frame on screen at K/FPS
  show_file.py frames FILE           the number of whole frames
  show_file.py size FILE W H OUT     the file with another window size in its header
  show_file.py untimed FILE OUT      the file as the first version wrote it: no times
  show_file.py append FILE OUT KIND  the file with one more frame before its end, holding a
                                     record the reader must refuse (resize0x300, osc257)
"""
import struct
import sys
import zlib


def blocks(data):
    """(header size, version, [(kind, payload start, payload length)])"""
    version = struct.unpack_from("<H", data, 8)[0]
    at = 24
    for _ in range(struct.unpack_from("<H", data, 22)[0] * 2):
        at += 2 + struct.unpack_from("<H", data, at)[0]
    header = at
    found = []
    while at + 5 <= len(data):
        kind = data[at]
        length = struct.unpack_from("<I", data, at + 1)[0]
        if at + 9 + length > len(data):
            break
        found.append((kind, at + 5, length))
        at += 9 + length
    return header, version, found


def times(data):
    _, version, found = blocks(data)
    assert version >= 2, "a file without times"
    frames = [struct.unpack_from("<Q", data, p)[0] for k, p, _ in found if k == ord("F")]
    ends = [struct.unpack_from("<Q", data, p)[0] for k, p, _ in found if k == ord("E")]
    return frames, (ends[0] if ends else None)


def block(kind, payload):
    return bytes([ord(kind)]) + struct.pack("<I", len(payload)) + payload + struct.pack("<I", zlib.crc32(payload))


def main():
    command, path = sys.argv[1], sys.argv[2]
    data = open(path, "rb").read()
    if command == "times":
        frames, end = times(data)
        for t in frames:
            print(t)
        print("end", end)
    elif command == "shown":
        frames, _ = times(data)
        fps = int(sys.argv[3])
        for k in map(int, sys.argv[4:]):
            # integer arithmetic, as the renderer: frame i shows from the
            # first video frame at or after its time
            shown = 0
            for i, t in enumerate(frames):
                if i == 0 or (t * fps + 999999) // 1000000 <= k:
                    shown = i
            print(shown)
    elif command == "frames":
        print(sum(1 for k, _, _ in blocks(data)[2] if k == ord("F")))
    elif command == "size":
        width, height, out = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
        open(out, "wb").write(data[:14] + struct.pack("<ii", width, height) + data[22:])
    elif command == "untimed":
        header, version, found = blocks(data)
        assert version == 2, "not a version 2 file"
        out = bytearray(data[:header])
        struct.pack_into("<H", out, 8, 1)
        for kind, start, length in found:
            out += block(chr(kind), data[start + 8 : start + length])  # without the time
        open(sys.argv[3], "wb").write(bytes(out))
    elif command == "append":
        out, what = sys.argv[3], sys.argv[4]
        header, version, found = blocks(data)
        frames, end = times(data)
        whole = [(p, n) for k, p, n in found if k == ord("F")]
        body = data[: whole[-1][0] + whole[-1][1] + 4]  # up to the last whole frame
        records = b"\x09"  # the update mark
        if what == "resize0x300":
            records += b"\x07" + struct.pack("<ii", 0, 300)
        elif what == "osc257":
            message = b"\x08" + struct.pack("<H", 11) + b"/tuio/2Dcur" + struct.pack("<H", 0)
            records = message * 257 + records
        t = frames[-1] + 1000
        extra = block("F", struct.pack("<Q", t) + records)
        open(out, "wb").write(body + extra + block("E", struct.pack("<Q", t + 1000)))
        print(len(body) + 5 + 8 + (1 if what == "resize0x300" else 256 * 16))
    else:
        sys.exit("unknown command " + command)


main()
