#!/usr/bin/env python3
"""Draws the pictures of the program's icon bars (data/logo/*.png).

Each picture is a few strokes on a 24 x 24 grid, rendered with 4 x 4
samples per pixel and written as an RGBA PNG. Run it again after changing
a picture: scripts/draw-icons.py data/logo
"""
import math
import os
import struct
import sys
import zlib

SIZE = 24
SUB = 4
INK = (32, 32, 32)
ACCENT = (30, 90, 168)
WIDTH = 1.6


def seg_dist(px, py, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / ll))
    qx, qy = x1 + t * dx, y1 + t * dy
    return math.hypot(px - qx, py - qy)


def in_poly(px, py, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


class Shape:
    def __init__(self, kind, args, colour, width):
        self.kind, self.args, self.colour, self.width = kind, args, colour, width

    def hit(self, x, y):
        a, w = self.args, self.width / 2
        if self.kind == "line":
            return seg_dist(x, y, *a) <= w
        if self.kind == "poly":  # open polyline
            return any(seg_dist(x, y, *a[i], *a[i + 1]) <= w for i in range(len(a) - 1))
        if self.kind == "circle":
            cx, cy, r = a
            return abs(math.hypot(x - cx, y - cy) - r) <= w
        if self.kind == "disc":
            cx, cy, r = a
            return math.hypot(x - cx, y - cy) <= r
        if self.kind == "arc":  # degrees, counterclockwise from a0 to a1, y up
            cx, cy, r, a0, a1 = a
            ang = math.degrees(math.atan2(cy - y, x - cx)) % 360
            span = (a1 - a0) % 360
            if (ang - a0) % 360 <= span:
                return abs(math.hypot(x - cx, y - cy) - r) <= w
            for e in (a0, a1):
                ex, ey = cx + r * math.cos(math.radians(e)), cy - r * math.sin(math.radians(e))
                if math.hypot(x - ex, y - ey) <= w:
                    return True
            return False
        if self.kind == "fill":
            return in_poly(x, y, a)
        return False


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    for s in reversed(shapes):
                        if s.hit(x, y):
                            acc[0] += s.colour[0]
                            acc[1] += s.colour[1]
                            acc[2] += s.colour[2]
                            acc[3] += 1
                            break
            n = acc[3]
            if n:
                row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SUB * SUB)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, data):
    def chunk(tag, payload):
        c = struct.pack(">I", len(payload)) + tag + payload
        return c + struct.pack(">I", zlib.crc32(tag + payload) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(data, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Pic:
    def __init__(self):
        self.shapes = []

    def _add(self, kind, args, accent, width=WIDTH):
        self.shapes.append(Shape(kind, args, ACCENT if accent else INK, width))
        return self

    def line(self, x1, y1, x2, y2, accent=False, width=WIDTH):
        return self._add("line", (x1, y1, x2, y2), accent, width)

    def poly(self, pts, accent=False, width=WIDTH):
        return self._add("poly", pts, accent, width)

    def circle(self, cx, cy, r, accent=False):
        return self._add("circle", (cx, cy, r), accent)

    def disc(self, cx, cy, r, accent=False):
        return self._add("disc", (cx, cy, r), accent)

    def arc(self, cx, cy, r, a0, a1, accent=False):
        return self._add("arc", (cx, cy, r, a0, a1), accent)

    def fill(self, pts, accent=False):
        return self._add("fill", pts, accent)

    def rect(self, x1, y1, x2, y2, accent=False, width=WIDTH):
        return self.poly([(x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1)], accent, width)

    def arrow(self, x1, y1, x2, y2, accent=True):
        """A line with a filled head at (x2, y2)."""
        self.line(x1, y1, x2, y2, accent)
        a = math.atan2(y2 - y1, x2 - x1)
        l, s = 5.0, 2.6
        bx, by = x2 - l * math.cos(a), y2 - l * math.sin(a)
        nx, ny = -math.sin(a) * s, math.cos(a) * s
        return self.fill([(x2 + 0.6 * math.cos(a), y2 + 0.6 * math.sin(a)), (bx + nx, by + ny), (bx - nx, by - ny)], accent)

    def cross(self, x, y, r=2.5, accent=True):
        self.line(x - r, y - r, x + r, y + r, accent)
        return self.line(x - r, y + r, x + r, y - r, accent)


def shape_T(p, x, y, h, accent=False):
    p.line(x - h * 0.4, y, x + h * 0.4, y, accent, 2.0)
    return p.line(x, y, x, y + h, accent, 2.0)


def pictures():
    P = {}
    # ---- drawing ----
    P["polyline"] = Pic().poly([(3, 19), (8, 6), (15, 15), (21, 4)], True).disc(3, 19, 1.6).disc(8, 6, 1.6).disc(15, 15, 1.6).disc(21, 4, 1.6)
    P["circles"] = Pic().circle(12, 12, 8.5, True).disc(12, 12, 1.4)
    P["circle_cr"] = Pic().circle(11, 13, 7.5, True).line(11, 13, 16.3, 7.7).disc(11, 13, 1.5)
    P["circle_3p"] = Pic().circle(12, 12, 8, True).disc(12, 4, 1.8).disc(5.1, 16, 1.8).disc(18.9, 16, 1.8)
    P["circle_2p"] = Pic().circle(12, 12, 8, True).line(4, 12, 20, 12).disc(4, 12, 1.8).disc(20, 12, 1.8)
    P["ellipse"] = Pic().poly([(12 + 10 * math.cos(math.radians(a)), 12 + 6 * math.sin(math.radians(a))) for a in range(0, 361, 10)], True).rect(2, 6, 22, 18, False, 0.8)
    P["arc_3p"] = Pic().arc(12, 15, 9, 0, 180, True).disc(3, 15, 1.8).disc(12, 6, 1.8).disc(21, 15, 1.8)
    P["arc_cse"] = Pic().arc(9, 16, 10, 0, 90, True).line(9, 16, 19, 16).line(9, 16, 9, 6).disc(9, 16, 1.6)
    P["arc_chain"] = Pic().line(2, 19, 9, 19).arc(9, 13, 6, 270, 90, True).arc(9, 3.5, 3.5, 90, 270, True).disc(9, 19, 1.4).disc(9, 7, 1.4)
    P["circle_menu_back"] = Pic().arrow(20, 12, 4, 12).circle(20, 12, 2)
    P["polygon"] = Pic().poly([(12 + 9 * math.cos(math.radians(90 + 60 * i)), 12 - 9 * math.sin(math.radians(90 + 60 * i))) for i in range(7)], True)
    p = Pic()
    shape_T(p, 12, 4, 16, True)
    p.line(5, 21, 19, 21)
    P["text"] = p
    P["dlines"] = Pic().line(2, 8, 22, 8).line(2, 15, 22, 15).line(9, 8, 9, 15, True).line(15, 8, 15, 15, True)
    P["hatch"] = Pic().rect(3, 3, 21, 21).line(3, 11, 11, 3, True, 1.2).line(3, 19, 19, 3, True, 1.2).line(11, 21, 21, 11, True, 1.2).line(19, 21, 21, 19, True, 1.2)
    P["symbols"] = Pic().rect(4, 9, 15, 20).poly([(4, 9), (9.5, 3), (15, 9)]).circle(17.5, 16.5, 4, True).disc(17.5, 16.5, 1.3, True)
    P["sketch"] = Pic().poly([(2 + i * 0.5, 14 + 5 * math.sin(i * 0.45) - i * 0.2) for i in range(41)], True)
    P["construction"] = Pic().line(1, 18, 23, 6).line(6, 1, 14, 23).disc(11.3, 12.4, 2.2, True)
    # ---- editing ----
    P["move"] = Pic().rect(3, 13, 10, 20).arrow(8, 14, 20, 5)
    P["copy"] = Pic().rect(2, 13, 9, 20).rect(14, 3, 21, 10, True)
    P["rotate"] = Pic().rect(5, 12, 12, 19).arc(12, 12, 8, 20, 150, True).fill([(19.5, 9.3), (16.3, 8.5), (19.4, 5.6)], True).disc(12, 12, 1.4)
    P["mirror"] = Pic().line(12, 2, 12, 22, True, 1.0).poly([(3, 18), (9, 18), (9, 6), (3, 18)]).poly([(21, 18), (15, 18), (15, 6), (21, 18)], True)
    P["stretch"] = Pic().poly([(2, 18), (8, 18), (8, 8), (2, 8)]).poly([(8, 8), (20, 8), (20, 18), (8, 18)], True).arrow(13, 13, 22, 13)
    P["enlarge"] = Pic().rect(3, 14, 9, 20).rect(3, 4, 19, 20, True).arrow(8, 15, 17, 6)
    P["erase"] = Pic().line(3, 20, 21, 4).cross(12, 12, 5)
    P["trim_menu"] = Pic().line(12, 2, 12, 22).line(2, 12, 12, 12).line(12, 12, 22, 12, True).cross(17, 12, 2.5)
    P["fillet"] = Pic().line(4, 21, 4, 12).arc(12, 12, 8, 90, 180, True).line(12, 4, 21, 4)
    P["chamfer"] = Pic().line(4, 21, 4, 11).line(4, 11, 11, 4, True).line(11, 4, 21, 4)
    P["trim_line"] = Pic().line(14, 2, 14, 22, True).line(2, 8, 14, 8).line(2, 16, 14, 16).line(14, 8, 22, 8, False, 0.8).line(14, 16, 22, 16, False, 0.8)
    P["corner"] = Pic().line(5, 21, 5, 5, True).line(5, 5, 21, 5, True).line(5, 21, 5, 12).line(12, 5, 21, 5)
    P["join"] = Pic().line(2, 12, 9, 12).line(15, 12, 22, 12).line(9, 12, 15, 12, True, 1.2).disc(9, 12, 1.5, True).disc(15, 12, 1.5, True)
    P["array_rect"] = Pic().rect(3, 3, 8, 8).rect(3, 14, 8, 19, True).rect(14, 3, 19, 8, True).rect(14, 14, 19, 19, True)
    P["array_polar"] = Pic().circle(12, 12, 8, False).disc(12, 4, 2.2, True).disc(20, 12, 2.2, True).disc(12, 20, 2.2, True).disc(4, 12, 2.2, True)
    P["change"] = Pic().line(3, 20, 14, 9).poly([(14, 9), (19, 4), (21, 6), (16, 11), (14, 9)], True).line(3, 20, 5, 21.5)
    P["group"] = Pic().rect(2, 2, 22, 22, True, 1.0).circle(8, 9, 4).rect(12, 12, 19, 19)
    P["identify"] = Pic().circle(10, 10, 6).line(14.5, 14.5, 21, 21, True, 2.4).line(8, 10, 12, 10)
    # ---- display ----
    P["zoom_all"] = Pic().rect(2, 2, 22, 22).arrow(9, 9, 4, 4).arrow(15, 15, 20, 20).arrow(15, 9, 20, 4).arrow(9, 15, 4, 20)
    P["views"] = Pic().rect(2, 5, 22, 19).rect(7, 9, 17, 15, True)
    P["named_views"] = Pic().rect(2, 5, 18, 17).line(6, 21, 22, 21, True).line(22, 9, 22, 21, True)
    P["zoom_step"] = Pic().circle(10, 10, 6.5).line(14.5, 14.5, 21, 21, True, 2.4).line(7, 10, 13, 10).line(10, 7, 10, 13)
    P["layers"] = Pic().poly([(2, 9), (12, 4), (22, 9), (12, 14), (2, 9)], True).poly([(2, 13), (12, 18), (22, 13)]).poly([(2, 17), (12, 22), (22, 17)])
    p = Pic()
    for x in (4, 9, 14, 19):
        for y in (4, 9, 14, 19):
            p.disc(x, y, 1.1, (x, y) == (14, 9))
    P["grid"] = p
    P["snaps"] = Pic().line(3, 20, 20, 3).rect(8, 8, 15, 15, True)
    P["display_switches"] = Pic().rect(3, 8, 21, 16).disc(16, 12, 3, True)
    P["hatch_display"] = Pic().rect(3, 3, 21, 21, True).line(3, 11, 11, 3, False, 1.2).line(3, 19, 19, 3, False, 1.2).line(11, 21, 21, 11, False, 1.2)
    P["fill_display"] = Pic().fill([(3, 3), (21, 3), (21, 21), (3, 21)], True).rect(3, 3, 21, 21)
    # ---- dimensions and measuring ----
    P["dimension"] = Pic().line(3, 6, 3, 20).line(21, 6, 21, 20).arrow(12, 14, 4, 14).arrow(12, 14, 20, 14).line(8, 9, 16, 9, False, 1.2)
    P["measure"] = Pic().rect(2, 8, 22, 16).line(6, 8, 6, 12, True).line(10, 8, 10, 13, True).line(14, 8, 14, 12, True).line(18, 8, 18, 13, True)
    P["divide"] = Pic().line(2, 12, 22, 12).disc(2, 12, 1.6).disc(22, 12, 1.6).disc(8.7, 12, 2, True).disc(15.3, 12, 2, True)
    P["intersection"] = Pic().line(2, 20, 22, 4).line(2, 6, 22, 18).circle(12, 12, 3.6, True)
    p = Pic().circle(12, 12, 4, True)
    for a in range(0, 360, 45):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        p.line(12 + 6 * c, 12 + 6 * s, 12 + 9.5 * c, 12 + 9.5 * s, False, 2.4)
    P["settings"] = p
    return P


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/logo"
    os.makedirs(out, exist_ok=True)
    for name, pic in sorted(pictures().items()):
        write_png(os.path.join(out, name + ".png"), render(pic.shapes))


if __name__ == "__main__":
    main()
