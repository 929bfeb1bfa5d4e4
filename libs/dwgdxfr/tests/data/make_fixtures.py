#!/usr/bin/python3
# Writes the reader's test drawings with ezdxf (Debian python3-ezdxf):
# every entity kind the reader hands over, in R12 and R2000, ASCII and
# binary. Run it in this folder; the tests read the files it writes.
#   /usr/bin/python3 make_fixtures.py
import math
import ezdxf


def common(doc, msp):
    doc.linetypes.add("DASHED", pattern=[0.75, 0.5, -0.25], description="Dashed __ __")
    doc.layers.add("WALLS", color=3, linetype="DASHED")
    doc.layers.add("OFF", color=5).off()
    msp.add_line((0, 0, 5), (10, 0, 5), dxfattribs={"layer": "WALLS", "thickness": 3})
    msp.add_line((1, 2, 0), (4, 6, 0), dxfattribs={"color": 1, "linetype": "CONTINUOUS"})
    msp.add_point((7, 8, 9))
    msp.add_circle((2, 3), 4, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((1, 1), 2, 30, 120)
    msp.add_text("Ab%%c50", dxfattribs={"height": 2.5, "rotation": 90, "style": "STANDARD",
                                         "insert": (3, 4)})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (1, 1, 1)], dxfattribs={"invisible": 2})
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={"closed": True})
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 3)])
    mesh = msp.add_polymesh((2, 3))
    for m in range(2):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, m * n))
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    # Blocks: LEAF holds a circle, NEST inserts LEAF; references are
    # scaled, rotated and mirrored.
    leaf = doc.blocks.new("LEAF", base_point=(1, 1))
    leaf.add_circle((1, 1), 0.5)
    leaf.add_attdef("TAG", (0, 0), dxfattribs={"height": 1})
    nest = doc.blocks.new("NEST")
    nest.add_blockref("LEAF", (10, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 45})
    nest.add_line((0, 0), (1, 0))
    msp.add_blockref("NEST", (100, 100), dxfattribs={"rotation": 30})
    ref = msp.add_blockref("LEAF", (50, 50), dxfattribs={"xscale": -1, "yscale": 3})
    ref.add_attrib("TAG", "value", (50, 50))


def modern(doc, msp):
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=math.pi)
    msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
    msp.add_spline_control_frame([(0, 0), (2, 3), (4, 0), (6, 3)])
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 4)], format="xyseb",
                       dxfattribs={"closed": True, "elevation": 2})
    msp.add_mtext("Line one\\Pline {\\C1;red} two", dxfattribs={"char_height": 2, "insert": (5, 5),
                                                                "width": 30, "attachment_point": 5})
    hatch = msp.add_hatch(dxfattribs={"color": 2})
    hatch.set_pattern_fill("ANSI31", color=2, scale=2, angle=45)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)
    solid = msp.add_hatch(dxfattribs={"color": 4})
    edges = solid.paths.add_edge_path()
    edges.add_line((0, 0), (10, 0))
    edges.add_arc((10, 5), 5, -90, 90)
    edges.add_ellipse((5, 10), (5, 0), 0.5, 0, 180)
    edges.add_spline(control_points=[(0, 10), (-2, 5), (0, 0)], degree=2)
    msp.add_mline([(0, 0), (10, 0), (10, 10)])
    dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0))
    dim.render()
    # An associative hatch bounded by a light-weight polyline.
    outline = [(20, 0), (30, 0), (30, 10), (20, 10)]
    bound = msp.add_lwpolyline(outline, dxfattribs={"closed": True, "elevation": 1.5})
    tied = msp.add_hatch(color=5, dxfattribs={"layer": "WALLS"})
    tied.set_pattern_fill("ANSI31", color=5, scale=3)
    path = tied.paths.add_polyline_path(outline, is_closed=True)
    path.source_boundary_objects = [bound.dxf.handle]
    tied.dxf.associative = 1
    tied.dxf.elevation = (0, 0, 1.5)


for version, name in (("R12", "r12"), ("R2000", "r2000")):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    common(doc, msp)
    if version != "R12":
        modern(doc, msp)
    doc.saveas(name + ".dxf")
    doc.saveas(name + "_bin.dxf", fmt="bin")
