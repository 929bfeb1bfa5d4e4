#!/usr/bin/env python3
# Reads a file the DXF writer made from the writer test's drawing with ezdxf,
# audits it and checks entity counts per kind, layers, block names and
# coordinates. Arguments: the file and its version (12, 13, 14 or 2000).
# Exit code 0 when everything matches; every mismatch is printed.
import sys

import ezdxf

path, version = sys.argv[1], int(sys.argv[2])
faults = []


def check(what, got, want):
    if got != want:
        faults.append(f"{what}: got {got!r}, want {want!r}")


def near(what, got, want, tol=1e-6):
    got = tuple(got)
    if len(got) != len(want) or any(abs(a - b) > tol for a, b in zip(got, want)):
        faults.append(f"{what}: got {got!r}, want {want!r}")


doc = ezdxf.readfile(path)
auditor = doc.audit()
for e in auditor.errors:
    faults.append(f"audit error: {e.message}")
for e in auditor.fixes:
    print(f"  audit fix: {e.message}")
# ezdxf takes R13 and R14 files up to 2000 as it loads them.
check("version", doc.dxfversion, {12: "AC1009", 13: "AC1015", 14: "AC1015", 2000: "AC1015"}[version])

msp = doc.modelspace()
counts = {}
for e in msp:
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
modern = version >= 13
light = version >= 14
want = {
    "LINE": 2, "POINT": 1, "CIRCLE": 1, "ARC": 1, "TEXT": 1, "INSERT": 1, "3DFACE": 1,
    "DIMENSION": 1,
    "ELLIPSE": 1 if modern else 0,
    "SPLINE": 2 if modern else 0,
    "LWPOLYLINE": 1 if light else 0,
    "HATCH": 2 if light else 0,
    "POLYLINE": 3 + (0 if light else 1) + (0 if modern else 3),
}
for kind, n in want.items():
    check(f"count of {kind}", counts.get(kind, 0), n)
for kind in counts:
    if kind not in want:
        faults.append(f"unexpected entity kind {kind}")

layers = {l.dxf.name.upper(): l for l in doc.layers}
for name in ("0", "WALLS", "DOORS", "DEFPOINTS"):
    if name not in layers:
        faults.append(f"layer {name} missing")
if "DOORS" in layers:
    check("DOORS switched off", layers["DOORS"].is_off(), True)
    check("DOORS colour", layers["DOORS"].color, 5)

blocks = {b.name.upper() for b in doc.blocks}
for name in ("SYM1", "SYM2", "*D1"):
    if name not in blocks:
        faults.append(f"block {name} missing")
if "NOSUCH" in blocks:
    faults.append("block NOSUCH written")
sym1 = [e.dxftype() for e in doc.blocks.get("SYM1")]
check("SYM1 content", sorted(sym1), ["ATTDEF", "INSERT", "LINE"])
d1 = [e.dxftype() for e in doc.blocks.get("*D1")]
check("*D1 content", sorted(d1), ["LINE", "POINT", "POINT", "POINT"])
check("*D1 points on DEFPOINTS",
      {e.dxf.layer.upper() for e in doc.blocks.get("*D1") if e.dxftype() == "POINT"}, {"DEFPOINTS"})

# Coordinates: the move vector (10, 20, 0) is added, coordinates rounded to 2 decimals.
lines = msp.query("LINE")
first = lines[0]
near("line start", first.dxf.start, (11.23, 22, 0))
near("line end", first.dxf.end, (111, 22, 0))
check("line layer", first.dxf.layer, "WALLS")
check("line type", first.dxf.linetype.upper(), "DASHED1")
check("line colour", first.dxf.color, 3)
if "DASHED1" in {lt.dxf.name.upper() for lt in doc.linetypes}:
    lt = doc.linetypes.get("DASHED1")
    near("DASHED1 dashes", [t.value for t in lt.pattern_tags.tags if t.code == 49], [0.5, -0.25])
else:
    faults.append("line type DASHED1 missing")
circle = msp.query("CIRCLE")[0]
near("circle centre", circle.dxf.center, (50, 60, 0))
near("circle radius", [circle.dxf.radius], [7.5])
arc = msp.query("ARC")[0]
near("arc angles", [arc.dxf.start_angle, arc.dxf.end_angle], [0, 90])
point = msp.query("POINT")[0]
near("point", point.dxf.location, (13, 24, 5))
check("point layer", point.dxf.layer, "DOORS")
text = msp.query("TEXT")[0]
check("text", text.dxf.text, "Plän %%c 10")
near("text insert", text.dxf.insert, (15, 80, 0))
check("text style", text.dxf.style.upper(), "ROMAN")
ins = msp.query("INSERT")[0]
check("insert block", ins.dxf.name, "SYM1")
near("insert point", ins.dxf.insert, (130, 30, 0))
check("insert attributes", [(a.dxf.tag, a.dxf.text) for a in ins.attribs], [("ROOMNO", "101")])
face = msp.query("3DFACE")[0]
near("face corner 3", face.dxf.vtx2, (20, 30, 3))
check("face invisible edges", face.dxf.invisible, 2)
dim = msp.query("DIMENSION")[0]
check("dimension block", dim.dxf.geometry, "*D1")
check("dimension style", dim.dxf.dimstyle.upper(), "VXDIM1")
near("dimension line point", dim.dxf.defpoint, (60, 30, 0))
near("dimension first point", dim.dxf.defpoint2, (10, 20, 0))
if modern:
    ell = msp.query("ELLIPSE")[0]
    near("ellipse centre", ell.dxf.center, (90, 60, 0))
    near("ellipse ratio", [ell.dxf.ratio], [0.5])
    splines = msp.query("SPLINE")
    check("spline control points", len(splines[0].control_points), 4)
    check("spline knots", len(splines[0].knots), 8)
    check("spline fit points", len(splines[1].fit_points), 4)
    near("spline first fit point", splines[1].fit_points[0], (10, 20, 0))
polylines = msp.query("POLYLINE")
mesh = [p for p in polylines if p.is_poly_face_mesh]
check("polyface meshes", len(mesh), 1)
if mesh:
    check("mesh faces", len(list(mesh[0].faces())), 2)
if light:
    lw = msp.query("LWPOLYLINE")[0]
    pts = [tuple(round(v, 6) for v in p[:2]) for p in lw.get_points("xy")]
    check("light polyline points", pts, [(160, 20), (180, 20), (180, 40), (160, 40)])
    near("light polyline bulge", [lw.get_points("b")[1][0]], [0.5])
    check("light polyline closed", lw.closed, True)
    hatches = msp.query("HATCH")
    check("hatch patterns", [h.dxf.pattern_name for h in hatches], ["ANSI31", "SOLID"])
    edges = hatches[0].paths[0].edges
    near("circular hatch boundary", [edges[0].center[0], edges[0].center[1], edges[0].radius], [50, 60, 7.5])
    check("hatch pattern lines", len(hatches[0].pattern.lines), 1)
    near("pattern line angle", [hatches[0].pattern.lines[0].angle], [45])
    check("second hatch outline vertices", len(hatches[1].paths[0].vertices), 4)
else:
    closed = [p for p in polylines if p.is_2d_polyline and p.is_closed]
    check("closed 2D polylines", len(closed), 2)
    light_one = [p for p in closed if len(p.vertices) == 4]
    check("light polyline as polyline", len(light_one), 1)
    if light_one:
        near("its first vertex", light_one[0].vertices[0].dxf.location, (160, 20, 0))
        near("its bulge", [light_one[0].vertices[1].dxf.bulge], [0.5])

if faults:
    print(f"{path}:")
    for f in faults:
        print("  " + f)
    sys.exit(1)
print(f"{path}: ezdxf read it; audit clean; counts, layers, blocks and coordinates match")
