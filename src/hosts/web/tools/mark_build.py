#!/usr/bin/env python3
"""Marks the module's two halves as one build.

Appends a custom section "room.build" holding the first 16 bytes of the
SHA-256 of the first half to both files; the page compares the two marks
before it runs the second half (js/late_code.js), so that halves of two
different builds are never joined. Custom sections may stand anywhere in a
module and change nothing in what it does.

usage: mark_build.py FIRST.wasm SECOND.wasm
"""
import hashlib
import sys

NAME = b"room.build"


def uleb(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def custom_section(payload):
    body = uleb(len(NAME)) + NAME + payload
    return b"\x00" + uleb(len(body)) + body


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    first, second = sys.argv[1:]
    with open(first, "rb") as f:
        mark = hashlib.sha256(f.read()).digest()[:16]
    for path in (first, second):
        with open(path, "ab") as f:
            f.write(custom_section(mark))
    print(f"{first}, {second}: marked as build {mark.hex()}")


if __name__ == "__main__":
    main()
