#!/usr/bin/env python3
"""Reads a screenshot of a printed page (PNG, 8-bit RGB or RGBA) and checks
that the keyword colour lies in the rows and columns of the keywords, and
nowhere else. Usage: keyword_bands.py shot.png LINE_HEIGHT
Exits 0 when every check holds, printing one line per failed check."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "want 8-bit RGB(A)"
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        prev = line
    return rows


def near(p, want, tol=48):
    return all(abs(a - b) <= tol for a, b in zip(p, want))


def runs(xs):
    """Groups sorted x positions into runs split by gaps wider than 8."""
    out = []
    for x in xs:
        if out and x - out[-1][1] <= 8:
            out[-1][1] = x
        else:
            out.append([x, x])
    return out


def main():
    rows = read_png(sys.argv[1])
    lh = int(sys.argv[2])
    keyword, comment = (255, 255, 85), (0, 170, 170)

    def band(line, colour):
        xs = set()
        for y in range(line * lh, min((line + 1) * lh, len(rows))):
            xs.update(x for x, p in enumerate(rows[y]) if near(p, colour))
        return runs(sorted(xs))

    failed = []
    # Line 6 "static const int ...": two keywords, at columns 0 and 7.
    kw = band(5, keyword)
    if len(kw) != 2:
        failed.append("line 6: want 2 keyword runs, got %s" % kw)
        cw = 12.0
    else:
        cw = (kw[1][0] - kw[0][0]) / 7.0
        if kw[0][0] > cw:
            failed.append("line 6: static starts at x %d, not in column 0" % kw[0][0])
    # "for" on line 9 and "return" on line 11 come after a tab: column 8.
    for line, name, length in ((8, "for", 3), (10, "return", 6)):
        r = band(line, keyword)
        if len(r) != 1:
            failed.append("line %d: want 1 keyword run (%s), got %s" % (line + 1, name, r))
            continue
        col, width = r[0][0] / cw, (r[0][1] - r[0][0]) / cw
        if not 7.5 <= col <= 8.5 or not length - 1 <= width <= length:
            failed.append("line %d: %s at column %.1f, %.1f wide" % (line + 1, name, col, width))
    # Lines without keywords have none of the colour; comments have theirs.
    for line in (0, 1, 3, 9):
        if band(line, keyword):
            failed.append("line %d: keyword colour where no keyword is" % (line + 1))
    if not band(0, comment):
        failed.append("line 1: no comment colour")
    for f in failed:
        print(f)
    sys.exit(1 if failed else 0)


main()
