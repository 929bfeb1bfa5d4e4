#!/usr/bin/env python3
# Reads the export of holes.dxf (and a hatched polygon with a hole) with
# ezdxf and checks every hatch: solid or patterned, its loops and their
# areas (outline first, then its holes), and the outlines and holes written
# as polylines beside them. Arguments: the file and its version (12: no
# hatch entities, the outlines and holes as old-style polylines; the hatch
# lines are drawn at the view's scale). Exit code 0 when everything
# matches; every mismatch is printed.
import math
import sys

import ezdxf
from ezdxf import path as ezpath

doc = ezdxf.readfile(sys.argv[1])
faults = [f"audit error: {e.message}" for e in doc.audit().errors]
msp = doc.modelspace()
r12 = len(sys.argv) > 2 and sys.argv[2] == "12"


def area(p):
    pts = list(p.flattening(0.001))
    return abs(sum(a.x * b.y - b.x * a.y for a, b in zip(pts, pts[1:] + pts[:1]))) / 2


if not r12:
    got = []
    for h in msp.query("HATCH"):
        areas = [round(area(ezpath.from_hatch_boundary_path(b)), 1) for b in h.paths]
        got.append((h.dxf.layer, "SOLID" if h.dxf.solid_fill else h.dxf.pattern_name, areas))
    order = {"HOLES": 0, "PLY": 1, "TIED": 2}
    got.sort(key=lambda g: order.get(g[0], 3))
    want = [
        ("HOLES", "SOLID", [100.0, 16.0]),
        ("HOLES", "ANSI31", [round(100 + math.pi * 25 / 2, 1), 16.0]),
        ("HOLES", "SOLID", [400.0, 144.0]),
        ("HOLES", "SOLID", [16.0]),
        ("HOLES", "SOLID", [round(math.pi * 25, 1), 4.0]),
        ("PLY", "ANSI31", [100.0, 16.0]),
        ("TIED", "SOLID", [100.0]),
    ]
    if got != want:
        faults.append(f"hatches: got {got!r}, want {want!r}")
kind = "POLYLINE" if r12 else "LWPOLYLINE"
n = len(msp.query(kind))
if n != 11:
    faults.append(f"{kind}: got {n}, want 11 (5 outlines, 4 holes, the tied one and its fill)")
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
