#!/usr/bin/env python3
"""Rewrites a linked .wasm in place with its data segments joined.

The optimiser splits the module's data at every run of zeros, which saves
raw bytes but costs compressed ones: thousands of segment headers, each
breaking the compressor's matches (about 9 KB gzipped for the game). Active
segments of memory 0 less than GAP bytes apart are joined here, the gap
filled with the zeros the memory holds there anyway (the module's memory is
its own and starts zeroed, so nothing can tell the difference).

usage: merge_data_segments.py FILE.wasm [GAP]
"""
import sys

DATA_SECTION = 11
DEFAULT_GAP = 256


def read_leb(data, at, signed=False):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            if signed and byte & 0x40:
                value -= 1 << shift
            return value, at


def read_uleb(data, at):
    return read_leb(data, at)


def read_sleb(data, at):
    return read_leb(data, at, signed=True)


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def sleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if (value == 0 and not byte & 0x40) or (value == -1 and byte & 0x40):
            out.append(byte)
            return bytes(out)
        out.append(byte | 0x80)


def parse_segments(body):
    """(offset, bytes) of each segment; None when any is not a plain active
    segment of memory 0 at a constant offset, which this tool leaves alone."""
    count, at = read_uleb(body, 0)
    segments = []
    for _ in range(count):
        kind, at = read_uleb(body, at)
        if kind != 0 or body[at] != 0x41:  # active, memory 0, i32.const
            return None
        offset, at = read_sleb(body, at + 1)
        if body[at] != 0x0B:  # end of the offset expression
            return None
        size, at = read_uleb(body, at + 1)
        segments.append((offset, body[at:at + size]))
        at += size
    return segments


def join(segments, gap):
    joined = []
    for offset, data in segments:
        if joined:
            start, run = joined[-1]
            end = start + len(run)
            if end <= offset <= end + gap:
                run.extend(bytes(offset - end))
                run.extend(data)
                continue
        joined.append((offset, bytearray(data)))
    return joined


def encode(segments):
    out = bytearray(uleb(len(segments)))
    for offset, data in segments:
        out += b"\x00\x41" + sleb(offset) + b"\x0b" + uleb(len(data)) + data
    return bytes(out)


def rewrite(module, gap):
    if module[:8] != b"\x00asm\x01\x00\x00\x00":
        raise ValueError("not a WebAssembly module")
    out = bytearray(module[:8])
    at = 8
    before = after = 0
    while at < len(module):
        section = module[at]
        size, body_at = read_uleb(module, at + 1)
        body = module[body_at:body_at + size]
        at = body_at + size
        if section == DATA_SECTION:
            segments = parse_segments(body)
            if segments is not None:
                joined = join(segments, gap)
                before, after = len(segments), len(joined)
                body = encode(joined)
        out.append(section)
        out += uleb(len(body)) + body
    return bytes(out), before, after


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    path = sys.argv[1]
    gap = int(sys.argv[2]) if len(sys.argv) == 3 else DEFAULT_GAP
    with open(path, "rb") as f:
        module = f.read()
    rewritten, before, after = rewrite(module, gap)
    with open(path, "wb") as f:
        f.write(rewritten)
    print(f"{path}: {before} data segments joined into {after}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
