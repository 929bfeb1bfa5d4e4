#!/usr/bin/python3
# Writes the import's test drawings with ezdxf (Debian python3-ezdxf): the
# cases the conversion treats apart, in R2000 ASCII (cases.dxf) and binary
# (cases_bin.dxf): skew and mirrored planes, fitted and closed polylines,
# polyface faces with hidden edges, multiline caps, every hatch edge kind in
# plain and associative hatches, text codes, long block names and nested,
# scaled, rotated and mirrored references. Run it in this folder:
#   /usr/bin/python3 make_fixtures.py
import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
for name in ("SKEW", "POLY", "HATCH", "TEXT", "BLOCKS"):
    doc.layers.add(name)

# Planes: a circle seen from the side, an arc and a light-weight polyline
# seen from below, a skew polyline.
msp.add_circle((0, 0, 2), 3, dxfattribs={"layer": "SKEW", "extrusion": (1, 0, 0)})
msp.add_arc((5, 0), 2, 0, 90, dxfattribs={"layer": "SKEW", "extrusion": (0, 0, -1)})
msp.add_lwpolyline([(0, 0), (4, 0), (4, 2)], dxfattribs={"layer": "SKEW", "extrusion": (0, 0, -1)})
msp.add_lwpolyline([(0, 0), (3, 0), (3, 3)], dxfattribs={"layer": "SKEW", "extrusion": (0.6, 0, 0.8)})
msp.add_ellipse((0, 0, 0), major_axis=(0, 0, 4), ratio=0.5, dxfattribs={"layer": "SKEW", "extrusion": (1, 0, 0)})

# Polylines: closed 3D polyline of four vertices, a curve-fitted one, a
# polyface face with its third edge hidden, a closed light-weight polyline
# whose last vertex bulges.
msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2), (0, 1, 3)], close=True, dxfattribs={"layer": "POLY"})
fit = msp.add_polyline2d([(0, 0), (2, 2), (4, 0)], dxfattribs={"layer": "POLY"})
fit.dxf.flags = fit.dxf.flags | 2
fit.append_vertex((1, 1.5))
fit.vertices[-1].dxf.flags = 1  # the one vertex made by curve fitting
pf = msp.add_polyface(dxfattribs={"layer": "POLY"})
pf.append_face([(10, 0, 0), (11, 0, 0), (11, 1, 0)])
record = list(pf.faces())[0][-1]
record.dxf.vtx2 = -abs(record.dxf.vtx2)  # the edge from the third vertex is hidden
msp.add_lwpolyline([(0, 10, 0), (4, 10, 0), (4, 14, 1)], format="xyb",
                   dxfattribs={"layer": "POLY", "closed": True})
style = doc.mline_styles.new("CAPS")
style.dxf.flags = 64 | 1024
style.elements.append(0.5, 1)
style.elements.append(-0.5, 2)
msp.add_mline([(0, 20), (10, 20)], dxfattribs={"layer": "POLY", "style_name": "CAPS"})

# Hatches: a plain one bounded by a line, an arc, an ellipse and a
# polyline edge; an associative one around a circle.
plain = msp.add_hatch(color=3, dxfattribs={"layer": "HATCH"})
plain.set_pattern_fill("ANSI37", scale=1)
e = plain.paths.add_edge_path()
e.add_line((0, 0), (10, 0))
e.add_arc((10, 5), 5, -90, 90)
e.add_ellipse((5, 10), (5, 0), 0.5, 0, 180)
plain.paths.add_polyline_path([(20, 0), (30, 0), (30, 10)], is_closed=True)
full = msp.add_hatch(color=4, dxfattribs={"layer": "HATCH"})
full.set_pattern_fill("ANSI31", scale=2)
ell = full.paths.add_edge_path()
ell.add_ellipse((50, 50), (5, 0), 0.5, 0, 360)

# Texts: control codes and MTEXT codes.
msp.add_text("a^Jb%%%c%%u!", dxfattribs={"layer": "TEXT", "insert": (0, 30), "height": 1})
msp.add_mtext("one\\Ptwo\\~three {\\C3;green} \\Farial.ttf|b0;ttf \\\\back",
              dxfattribs={"layer": "TEXT", "insert": (0, 40), "char_height": 1})

# Blocks: a name longer than 33 characters, referenced twice; a reference
# seen from below.
long = "B" * 40
blk = doc.blocks.new(long)
blk.add_line((0, 0), (1, 0))
msp.add_blockref(long, (0, 60), dxfattribs={"layer": "BLOCKS"})
msp.add_blockref(long, (5, 60), dxfattribs={"layer": "BLOCKS", "rotation": 90, "xscale": 2})
msp.add_blockref(long, (10, 60), dxfattribs={"layer": "BLOCKS", "extrusion": (0, 0, -1)})

doc.saveas("cases.dxf")
doc.saveas("cases_bin.dxf", fmt="bin")

# Hatch pattern names for the assignment page: BRICK (not in the program's
# pattern file), ANSI31 (in it), and a name with a blank.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for n, name in enumerate(("BRICK", "ANSI31", "MY PAT")):
    h = msp.add_hatch()
    h.set_pattern_fill(name, definition=[[45, (0, 0), (0, 1), []]])
    h.paths.add_polyline_path([(n * 20, 0), (n * 20 + 10, 0), (n * 20 + 10, 10)], is_closed=True)
doc.saveas("patterns.dxf")

# Hatches with holes: a solid square with a square hole; an ANSI31 edge
# path with an arc side around a square hole; a square holding a square
# hole holding a square island; a circle around a square hole; a solid fill
# tied to its light-weight polyline. Then a
# leader with its arrow and a picture.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.layers.add("HOLES")
solid = msp.add_hatch(color=3, dxfattribs={"layer": "HOLES"})
solid.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True, flags=1)
solid.paths.add_polyline_path([(3, 3), (7, 3), (7, 7), (3, 7)], is_closed=True, flags=0)
arc = msp.add_hatch(color=1, dxfattribs={"layer": "HOLES"})
arc.set_pattern_fill("ANSI31", scale=1)
e = arc.paths.add_edge_path(flags=1)
e.add_line((20, 0), (30, 0))
e.add_arc((30, 5), 5, -90, 90)
e.add_line((30, 10), (20, 10))
e.add_line((20, 10), (20, 0))
arc.paths.add_polyline_path([(22, 2), (26, 2), (26, 6), (22, 6)], is_closed=True, flags=0)
nest = msp.add_hatch(color=5, dxfattribs={"layer": "HOLES"})
nest.paths.add_polyline_path([(40, 0), (60, 0), (60, 20), (40, 20)], is_closed=True, flags=1)
nest.paths.add_polyline_path([(44, 4), (56, 4), (56, 16), (44, 16)], is_closed=True, flags=0)
nest.paths.add_polyline_path([(48, 8), (52, 8), (52, 12), (48, 12)], is_closed=True, flags=0)
ring = msp.add_hatch(color=2, dxfattribs={"layer": "HOLES"})
ring.paths.add_edge_path(flags=1).add_arc((75, 5), 5, 0, 360)
ring.paths.add_polyline_path([(74, 4), (76, 4), (76, 6), (74, 6)], is_closed=True, flags=0)
# A solid fill tied to the light-weight polyline that bounds it.
doc.layers.add("TIED")
outline = [(0, 30), (10, 30), (10, 40), (0, 40)]
bound = msp.add_lwpolyline(outline, dxfattribs={"closed": True, "layer": "TIED"})
tied = msp.add_hatch(color=6, dxfattribs={"layer": "TIED"})
path = tied.paths.add_polyline_path(outline, is_closed=True)
path.source_boundary_objects = [bound.dxf.handle]
tied.dxf.associative = 1
doc.saveas("holes.dxf")

doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.header["$DIMASZ"] = 2.5
msp.add_leader([(10, 10), (0, 0), (-5, 0)])
image = doc.add_image_def(filename="situace.png", size_in_pixel=(640, 480))
msp.add_image(image, insert=(0, 20), size_in_units=(6.4, 4.8))
msp.add_line((0, 0), (1, 1))
doc.saveas("leader.dxf")

# R2018: a hatch edge path whose spline edge carries fit data (its own
# count 97) before three line edges.
doc = ezdxf.new("R2018")
msp = doc.modelspace()
h = msp.add_hatch(color=1)
h.set_pattern_fill("ANSI31", scale=1)
e = h.paths.add_edge_path(flags=1)
e.add_spline(fit_points=[(0, 0), (5, 5), (10, 0)], control_points=[(0, 0), (5, 10), (10, 0)],
             knot_values=[0, 0, 0, 1, 1, 1], degree=2)
e.add_line((10, 0), (10, -5))
e.add_line((10, -5), (0, -5))
e.add_line((0, -5), (0, 0))
doc.saveas("spline_edge.dxf")
