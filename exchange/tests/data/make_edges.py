#!/usr/bin/python3
# Writes the import's edge drawings with ezdxf (Debian python3-ezdxf):
#   units.dxf         R2000, $INSUNITS 4, a line from (0, 0) to (10, 5) on
#                     the layer "STENY" (the tests set other units in a copy)
#   version_r2004.dxf, version_r2010.dxf, version_r2013.dxf: the same line
#                     in the versions the other fixtures do not cover
#   attribs.dxf       R2000, the block "OKNO" with the variable attributes
#                     NAZEV and CISLO and a constant one, inserted with the
#                     values "Okno ložnice ŘŽČ" and "12"; an MTEXT of 254
#                     characters (in a piece of 250 and one of 4) on the
#                     layer "0 (1)"
# Run it in this folder:
#   /usr/bin/python3 make_edges.py
import ezdxf


def line_drawing(version):
    doc = ezdxf.new(version)
    doc.layers.add("STENY", color=3)
    doc.modelspace().add_line((0, 0), (10, 5), dxfattribs={"layer": "STENY"})
    return doc


doc = line_drawing("R2000")
doc.header["$INSUNITS"] = 4
doc.saveas("units.dxf")
for version in ("R2004", "R2010", "R2013"):
    line_drawing(version).saveas("version_" + version.lower() + ".dxf")

doc = ezdxf.new("R2000")
doc.encoding = "cp1250"
doc.header["$INSUNITS"] = 4
doc.layers.add("OKNA")
doc.layers.add("0 (1)")
okno = doc.blocks.new("OKNO")
okno.add_line((0, 0), (1, 0))
okno.add_attdef("NAZEV", (0, 1), dxfattribs={"height": 0.25})
okno.add_attdef("CISLO", (0, 2), dxfattribs={"height": 0.25})
const = okno.add_attdef("VYROBCE", (0, 3), text="Okna Praha", dxfattribs={"height": 0.25})
const.dxf.flags = 2
msp = doc.modelspace()
ref = msp.add_blockref("OKNO", (100, 50), dxfattribs={"layer": "OKNA"})
ref.add_attrib("NAZEV", "Okno ložnice ŘŽČ", (100, 51), dxfattribs={"height": 0.25})
ref.add_attrib("CISLO", "12", (100, 52), dxfattribs={"height": 0.25})
long_text = ("Příliš žluťoučký kůň úpěl ďábelské ódy " * 7)[:254]
msp.add_mtext(long_text, dxfattribs={"layer": "0 (1)", "char_height": 2.5, "insert": (0, 0), "width": 0})
doc.saveas("attribs.dxf")
