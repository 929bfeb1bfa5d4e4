# Reads a 3D model DXF with ezdxf and prints one line per 3DFACE:
# layer, then the four corners (x y z, rounded to 3 decimals).
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
out = open(sys.argv[2], "w", encoding="utf-8")
_print = print
def print(*a):
    _print(*a, file=out)
for e in doc.modelspace():
    if e.dxftype() != "3DFACE":
        print("other", e.dxftype())
        continue
    pts = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    print(e.dxf.layer, " ".join("%.3f %.3f %.3f" % (p.x, p.y, p.z) for p in pts))
for layer in doc.layers:
    print("layer", layer.dxf.name)
