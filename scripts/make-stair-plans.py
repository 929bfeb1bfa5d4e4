#!/usr/bin/python3
# Writes the stair maker's shipped plan shapes (python3-ezdxf): for each
# shape its model file (data/designdlg/Standard/kenngott/<name>.ini, CP1250,
# the layout the stair maker reads: rises, going, heights, the treads as
# outlines with their edge marks, bolts, balusters, handrail, opening and
# walking line, all in cm) and its plan outline for the chooser's preview
# (data/Standard/kenngott/Dxf/<name>.dxf), and the "Grundrissformen" list
# of both settings files (name, group 1-4, kind 1-6, label, info).
#
# Run it again after changing a shape; the files it writes are shipped as
# they are.
import math
import os
import re

import ezdxf

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
models = os.path.join(root, "designdlg", "Standard", "kenngott")
outlines = os.path.join(root, "Standard", "kenngott", "Dxf")


def n(v):
    v = round(v, 2)
    return str(int(v)) if v == int(v) else ("%.2f" % v).rstrip("0")


class Shape:
    def __init__(self, name, group, kind, label, title, width, rises, going):
        self.name, self.group, self.kind, self.label, self.title = name, group, kind, label, title
        self.width, self.rises, self.going = width, rises, going
        self.treads = []    # outlines: [(x, y)], edge 0 the front, the last-but-one edge the back
        self.rail = []      # handrail points on the right-hand side
        self.walk = []      # walking line

    def flight(self, start, direction, right, count):
        # `count` treads from `start` (the front edge's left end) in
        # `direction` (a unit vector), `right` the unit vector to the right.
        (x, y), (dx, dy), (rx, ry) = start, direction, right
        w, g = self.width, self.going
        for k in range(count):
            ax, ay = x + dx * g * k, y + dy * g * k
            self.treads.append([(ax, ay), (ax + rx * w, ay + ry * w), (ax + rx * w + dx * g, ay + ry * w + dy * g),
                                (ax + dx * g, ay + dy * g)])
        return x + dx * g * count, y + dy * g * count

    def landing(self, outline):
        self.treads.append(outline)

    def model(self):
        lines = [self.title, "# rises, going, two unused values", "%d výšek" % self.rises,
                 "%s cm" % n(self.going), "0", "0", "# handrail height, cord height, unused", "90 cm", "20 cm", "0",
                 "# treads and tread thickness", "%d stupňů" % len(self.treads), "4 cm"]
        last = len(self.treads) - 1
        for i, t in enumerate(self.treads):
            lines.append("# tread %d: step, points, then x, y, edge mark" % (i + 1))
            lines += [str(i + 1), str(len(t))]
            for k, (x, y) in enumerate(t):
                # The front edge 1, the back edge 2, the sides 0; the last
                # tread's sides meet the floor above (1).
                back = len(t) - 2
                mark = 1 if k == 0 else 2 if k == back else (1 if i == last else 0)
                lines += [n(x), n(y), str(mark)]
        bolts = []
        for i, t in enumerate(self.treads[1:], start=2):
            (ax, ay), (bx, by) = t[0], t[1]
            cx, cy = sum(p[0] for p in t) / len(t), sum(p[1] for p in t) / len(t)
            for side, u in ((0, 0.11), (1, 0.89)):
                px, py = ax + (bx - ax) * u, ay + (by - ay) * u
                d = math.hypot(cx - px, cy - py) or 1
                bolts.append((i, px + (cx - px) * 3 / d, py + (cy - py) * 3 / d, side))
        lines += ["# bolts: step, x, y, mark", str(len(bolts))]
        for b in bolts:
            lines += [str(b[0]), n(b[1]), n(b[2]), str(b[3])]
        lines += ["# balusters: step, x, y, mark", str(len(self.treads))]
        for i, t in enumerate(self.treads, start=1):
            # On the right-hand edge, 5 cm in, halfway along it.
            (ax, ay), (bx, by) = t[1], t[2]
            cx, cy = sum(p[0] for p in t) / len(t), sum(p[1] for p in t) / len(t)
            mx, my = (ax + bx) / 2, (ay + by) / 2
            d = math.hypot(cx - mx, cy - my) or 1
            lines += [str(i), n(mx + (cx - mx) * 5 / d), n(my + (cy - my) * 5 / d), "0"]
        lines += ["# unused", "0", "# handrail points: x, y, mark", str(len(self.rail))]
        for x, y in self.rail:
            lines += [n(x), n(y), "1"]
        xs = [p[0] for t in self.treads for p in t]
        ys = [p[1] for t in self.treads for p in t]
        box = [(min(xs) - 5, max(ys) * 0.4), (min(xs) - 5, max(ys) + 5), (max(xs) + 5, max(ys) + 5),
               (max(xs) + 5, max(ys) * 0.4)]
        lines += ["# opening: x, y, unused", "4"]
        for x, y in box:
            lines += [n(x), n(y), "0"]
        lines += ["# walking line: count, first point, then kind, x, y", str(len(self.walk)),
                  n(self.walk[0][0]), n(self.walk[0][1])]
        for x, y in self.walk[1:]:
            lines += ["0", n(x), n(y)]
        return "\r\n".join(lines) + "\r\n"

    def outline(self):
        doc = ezdxf.new("R12")
        msp = doc.modelspace()
        # Each edge once, as a line (two treads share their common edge).
        edges = set()
        for t in self.treads:
            for i in range(len(t)):
                a = tuple(round(v, 2) for v in t[i])
                b = tuple(round(v, 2) for v in t[(i + 1) % len(t)])
                if a != b and (b, a) not in edges:
                    edges.add((a, b))
        for a, b in sorted(edges):
            msp.add_line(a, b)
        doc.saveas(os.path.join(outlines, self.name + ".dxf"))

    def entry(self):
        # The info is the plan's size (no comma: the fields are split at commas).
        xs = [p[0] for t in self.treads for p in t]
        ys = [p[1] for t in self.treads for p in t]
        return "%s,%d,%d,%s,půdorys %s × %s cm" % (self.name, self.group, self.kind, self.label,
                                                   n(max(xs) - min(xs)), n(max(ys) - min(ys)))


def straight(name, group, label, width, rises, going):
    s = Shape(name, group, 1, label, "Přímé schodiště %d cm, %d stupňů" % (width, rises), width, rises, going)
    s.flight((0, 0), (0, 1), (1, 0), rises - 1)
    end = (rises - 1) * going
    s.rail = [(width - 5, 5), (width - 5, end - 5)]
    s.walk = [(width / 2, 0), (width / 2, end / 2), (width / 2, end)]
    return s


shapes = []
shapes.append(straight("prime70", 1, "Přímé 70 cm strmé", 70, 14, 22))
shapes.append(straight("prime100", 3, "Přímé 100 cm", 100, 17, 28))

# Two straight flights with a landing between them.
s = Shape("dvouram90", 2, 2, "Dvouramenné s podestou", "Přímé dvouramenné schodiště 90 cm, 17 stupňů", 90, 17, 26)
y = s.flight((0, 0), (0, 1), (1, 0), 7)[1]
s.landing([(0, y), (90, y), (90, y + 90), (0, y + 90)])
top = s.flight((0, y + 90), (0, 1), (1, 0), 8)[1]
s.rail = [(85, 5), (85, top - 5)]
s.walk = [(45, 0), (45, y + 45), (45, top)]
shapes.append(s)

# A quarter turn to the right through three winders about the inner corner.
s = Shape("ctvrt90", 2, 3, "Čtvrtotočové vpravo", "Čtvrtotočové schodiště 90 cm, 16 stupňů", 90, 16, 26)
y = s.flight((0, 0), (0, 1), (1, 0), 7)[1]
c = 90 * math.tan(math.radians(30))
s.landing([(0, y), (90, y), (0, y + c)])
s.landing([(0, y + c), (90, y), (90 - c, y + 90), (0, y + 90)])
s.landing([(90 - c, y + 90), (90, y), (90, y + 90)])
x = s.flight((90, y + 90), (1, 0), (0, -1), 5)[0]
s.rail = [(85, 5), (85, y), (x - 5, y + 5)]
s.walk = [(45, 0), (45, y + 45), (x, y + 45)]
shapes.append(s)

# A half turn: two flights side by side and a landing across both.
s = Shape("pultoc90", 2, 5, "Půltočové s podestou", "Půltočové schodiště 2 × 90 cm, 17 stupňů", 90, 17, 26)
y = s.flight((0, 0), (0, 1), (1, 0), 7)[1]
s.landing([(0, y), (90, y), (190, y), (190, y + 90), (0, y + 90)])
s.flight((190, y), (0, -1), (-1, 0), 8)
s.rail = [(85, 5), (85, y), (105, y), (105, y - 8 * 26 + 5)]
s.walk = [(45, 0), (45, y + 45), (145, y + 45), (145, y - 8 * 26)]
shapes.append(s)

os.makedirs(outlines, exist_ok=True)
for s in shapes:
    with open(os.path.join(models, s.name + ".ini"), "wb") as f:
        f.write(s.model().encode("cp1250"))
    s.outline()
# The straight model shipped before: its outline from its own treads.
shipped = Shape("z2v251r6", 2, 1, "Přímé 90 cm", "", 90, 16, 25)
shipped.flight((0, 0), (0, 1), (1, 0), 15)
shipped.outline()
entries = [shipped.entry()] + [s.entry() for s in shapes]

for settings in ("kg_standard.ini", "kg_exclusiv.ini"):
    path = os.path.join(models, settings)
    text = open(path, "rb").read().decode("cp1250")
    text = re.sub(r"\[Grundrissformen\]\r?\n(?:[^\[]*)", "", text)
    if not text.endswith("\r\n"):
        text = text.rstrip("\n") + "\r\n"
    text += "[Grundrissformen]\r\n" + "".join("%d=%s\r\n" % (i + 1, e) for i, e in enumerate(entries))
    open(path, "wb").write(text.encode("cp1250"))
