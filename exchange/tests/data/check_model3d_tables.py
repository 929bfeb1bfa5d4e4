# Reads a 3D model DXF with ezdxf and prints its tables and blocks: one line
# per block (name, then the types of its entities), per line type (name,
# description), per text style (name, font), and the
# header's code page and dimension text size.
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
out = open(sys.argv[2], "w", encoding="utf-8")
for b in doc.blocks:
    if b.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE", "$MODEL_SPACE", "$PAPER_SPACE"):
        continue
    print("block", b.name, " ".join(e.dxftype() + ":" + e.dxf.layer for e in b), file=out)
for lt in doc.linetypes:
    print("ltype", lt.dxf.name, "|" + lt.dxf.description + "|", file=out)
for st in doc.styles:
    print("style", st.dxf.name, st.dxf.font, "%.3f" % st.dxf.get("height", 0.0), file=out)
print("codepage", doc.header.get("$DWGCODEPAGE"), file=out)
print("dimtxt", "%.3f" % doc.header.get("$DIMTXT", 0.0), file=out)
for layer in doc.layers:
    print("layer", layer.dxf.name, file=out)
