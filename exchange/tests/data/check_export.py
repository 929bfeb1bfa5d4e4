#!/usr/bin/env python3
# Reads a file the DXF export wrote from the export test's drawing with
# ezdxf, audits it and checks entity counts per kind, layers, block names
# and coordinates. Arguments: the file, its version (12, 13, 14, 2000) and
# the numbers of its wall and room blocks (their counters run on from the
# program's start).
# Exit code 0 when everything matches; every mismatch is printed.
import sys

import ezdxf

path, version = sys.argv[1], int(sys.argv[2])
wall_block, room_block = "W" + sys.argv[3], "Room" + sys.argv[4]
faults = []


def check(what, got, want):
    if got != want:
        faults.append(f"{what}: got {got!r}, want {want!r}")


def near(what, got, want, tol=1e-3):
    got = tuple(got)[: len(want)]
    if any(abs(a - b) > tol for a, b in zip(got, want)):
        faults.append(f"{what}: got {got!r}, want {want!r}")


doc = ezdxf.readfile(path)
auditor = doc.audit()
for e in auditor.errors:
    faults.append(f"audit error: {e.message}")

msp = doc.modelspace()
counts = {}
for e in msp:
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
light = version >= 14
want = {
    "LINE": None,  # two, and in older versions the hatch lines (below)
    "ARC": 1,
    "CIRCLE": 1,
    "TEXT": 1,
    "3DFACE": 1,
    "DIMENSION": 1,
    "INSERT": 2 + 1 + 1 + (1 if light else 0),  # doors, the frame, the wall, the room
    "LWPOLYLINE": 1 if light else 0,  # the room's outline is inside its block
    "POLYLINE": 0 if light else 2,
    "HATCH": 1 if light else 0,
}
for kind, n in want.items():
    if n is not None:
        check(f"count of {kind}", counts.get(kind, 0), n)
for kind in counts:
    if kind not in want:
        faults.append(f"unexpected entity kind {kind}")

layers = {l.dxf.name.upper() for l in doc.layers}
for name in ("PLAN", "DOORS", "WALLS", "DEFPOINTS"):
    if name not in layers:
        faults.append(f"layer {name} missing")

blocks = {b.name.upper() for b in doc.blocks}
for name in ["DOOR", "FRAME", wall_block.upper(), "*D1"] + ([room_block.upper()] if light else []):
    if name not in blocks:
        faults.append(f"block {name} missing (have {sorted(blocks)})")
if "DOOR" in blocks:
    check("entities of block DOOR", [e.dxftype() for e in doc.blocks.get("DOOR")], ["LINE"])
if "FRAME" in blocks:
    inner = [e for e in doc.blocks.get("FRAME")]
    check("entities of block FRAME", [e.dxftype() for e in inner], ["INSERT"])
    if inner:
        check("the frame's door", inner[0].dxf.name, "DOOR")
        near("the frame's door position", inner[0].dxf.insert, (100, 0, 0))
if wall_block.upper() in blocks:
    wall = [e for e in doc.blocks.get(wall_block)]
    if not wall or any(e.dxftype() != "LINE" or e.dxf.layer != "0" for e in wall):
        faults.append(f"block {wall_block} should hold lines on layer 0")
    check("wall insert layer", [e.dxf.layer for e in msp.query(f"INSERT[name=='{wall_block}']")], ["WALLS"])
if light and room_block.upper() in blocks:
    check("room block", [e.dxftype() for e in doc.blocks.get(room_block)], ["LWPOLYLINE"])

# Coordinates: millimetres as drawn.
lines = [(tuple(e.dxf.start), tuple(e.dxf.end)) for e in msp.query("LINE[layer=='PLAN']")]
plain = sorted(l for l in lines if l[0][0] < 1400)
hatch_lines = [l for l in lines if l[0][0] >= 1400]
check("plan lines", len(plain), 2)
check("other lines", len(lines) - len(plain) - len(hatch_lines), 0)
if len(plain) == 2:
    near("first line start", plain[0][0], (0, 0, 0))
    near("first line end", plain[0][1], (0, 1000, 0))
    near("second line end", plain[1][1], (1000, 0, 0))
if light:
    check("hatch lines", len(hatch_lines), 0)
else:
    if not hatch_lines:
        faults.append("the hatch has no lines")
    for a, b in hatch_lines:
        if not all(1500 - 1e-3 <= p[0] <= 1600 + 1e-3 and -1e-3 <= p[1] <= 100 + 1e-3 for p in (a, b)):
            faults.append(f"hatch line {a} {b} leaves the hatched square")
circle = msp.query("CIRCLE").first
if circle is not None:
    near("circle centre", circle.dxf.center, (500, 500, 0))
    near("circle radius", (circle.dxf.radius,), (250,))
text = msp.query("TEXT").first
if text is not None:
    check("text", text.dxf.text, "Plan 1:100")
    near("text position", text.dxf.insert, (100, 1200))
    near("text height", (text.dxf.height,), (50,))
doors = sorted(tuple(e.dxf.insert)[:2] for e in msp.query("INSERT[name=='DOOR']"))
check("door inserts", len(doors), 2)
if len(doors) == 2:
    near("first door", doors[0], (2000, 0))
    near("second door", doors[1], (3000, 0))
    check("door layer", {e.dxf.layer for e in msp.query("INSERT[name=='DOOR']")}, {"DOORS"})
if light:
    room = msp.query(f"INSERT[name=='{room_block}']").first
    if room is None:
        faults.append("room insert missing")
    else:
        tags = [a.dxf.tag for a in room.attribs]
        check("room attributes", tags, ["C_NUMBER_INDEX"])
    hatch = msp.query("HATCH").first
    if hatch is not None:
        check("hatch pattern", hatch.dxf.pattern_name, "ANSI31")

if faults:
    print("\n".join(faults))
    sys.exit(1)
print("ok")
