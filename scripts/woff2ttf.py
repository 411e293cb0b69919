#!/usr/bin/env python3
"""Unwraps a WOFF 1.0 file into the TrueType/OpenType file it carries.

WOFF only zlib-compresses each table of the original font; inflating them and writing the
sfnt header and table directory back gives the original font, outlines untouched.
"""
import struct
import sys
import zlib


def unwrap(data: bytes) -> bytes:
    signature, flavor, _length, num_tables = struct.unpack(">4sIIH", data[:14])
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1.0 file")
    tables = []
    for i in range(num_tables):
        tag, offset, comp_len, orig_len, checksum = struct.unpack(
            ">4sIIII", data[44 + i * 20 : 64 + i * 20]
        )
        raw = data[offset : offset + comp_len]
        table = zlib.decompress(raw) if comp_len < orig_len else raw
        if len(table) != orig_len:
            raise ValueError(f"table {tag!r} has the wrong length")
        tables.append((tag, checksum, table))

    entry_selector = max(n for n in range(16) if (1 << n) <= num_tables)
    search_range = (1 << entry_selector) * 16
    header = struct.pack(
        ">IHHHH", flavor, num_tables, search_range, entry_selector, num_tables * 16 - search_range
    )
    offset = 12 + 16 * num_tables
    directory, body = b"", b""
    for tag, checksum, table in sorted(tables, key=lambda t: t[0]):
        directory += struct.pack(">4sIII", tag, checksum, offset + len(body), len(table))
        body += table + b"\0" * (-len(table) % 4)
    return header + directory + body


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: woff2ttf.py input.woff output.ttf")
    with open(sys.argv[1], "rb") as f:
        font = unwrap(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(font)
