#!/usr/bin/env python3
"""Draws the small pictures of Img/ (run from this folder; the PNGs are checked in).

Each picture is a few coloured shapes on a transparent ground, written as an 8-bit RGBA PNG
with zlib alone, so the drawing needs nothing beyond the standard library.
"""
import struct
import zlib
from pathlib import Path

CLEAR = (0, 0, 0, 0)
BLUE = (0, 0, 153, 255)
RED = (153, 0, 0, 255)
GREY = (96, 96, 97, 255)
GREEN = (0, 128, 0, 255)
AMBER = (204, 136, 0, 255)


def png(width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def arrow(width, height, colour):
    mid = (height - 1) / 2
    def pixel(x, y):
        head = width - 1 - abs(y - mid) * 1.2
        if x <= head and (abs(y - mid) <= height / 6 or x >= width - height / 1.6):
            return colour
        return CLEAR
    return png(width, height, pixel)


def box(width, height, colour, filled=False):
    def pixel(x, y):
        edge = x in (0, width - 1) or y in (0, height - 1)
        return colour if edge or filled else CLEAR
    return png(width, height, pixel)


def letter(rows, colour):
    """A letter from a small bitmap of '#' and '.'."""
    height, width = len(rows), len(rows[0])
    return png(width, height, lambda x, y: colour if rows[y][x] == "#" else CLEAR)


def bars(width, height, filled, colour):
    """Quality: five bars, `filled` of them coloured."""
    def pixel(x, y):
        bar, offset = divmod(x, width // 5)
        if offset == width // 5 - 1 or bar >= 5:
            return CLEAR
        top = height - 1 - (bar + 1) * (height - 2) // 5
        if y < top:
            return CLEAR
        return colour if bar < filled else GREY
    return png(width, height, pixel)


M = ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#", "#...#"]
T = ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."]
C = [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."]
S = [".####", "#....", "#....", ".###.", "....#", "....#", "####."]
EX = ["#####", "#....", "#....", "####.", "#....", "#....", "#####"]
A = [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"]

PICTURES = {
    "m.png": letter(M, BLUE),
    "t.png": letter(T, BLUE),
    "c.png": letter(C, BLUE),
    "s.png": letter(S, BLUE),
    "ex.png": letter(EX, BLUE),
    "a.png": letter(A, GREEN),
    "a12.png": letter([r.replace("#", "##").replace(".", "..") for r in A for _ in (0, 1)][:12],
                      GREEN),
    "pfeilblau.png": arrow(10, 7, BLUE),
    "pfeil.png": arrow(14, 10, RED),
    "pfeil14.png": arrow(18, 14, RED),
    "wendung.png": box(22, 10, AMBER),
    "wendung14.png": box(22, 14, AMBER),
    "leer.png": png(22, 10, lambda x, y: CLEAR),
    "idiomqual40.png": bars(28, 12, 2, GREEN),
    "idiomqual60.png": bars(28, 12, 3, GREEN),
    "idiomqual80.png": bars(28, 12, 5, GREEN),
}

if __name__ == "__main__":
    folder = Path(__file__).resolve().parent / "Img"
    folder.mkdir(exist_ok=True)
    for name, data in PICTURES.items():
        (folder / name).write_bytes(data)
