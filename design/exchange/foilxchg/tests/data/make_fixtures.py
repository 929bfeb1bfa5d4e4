#!/usr/bin/python3
# Writes the DXF fixtures of the foilxchg tests with ezdxf (python3-ezdxf):
# an R12 file in code page 1250 and an R2018 file in UTF-8, both with the
# Czech pangram and a character CP1250 lacks written as \U+ escape, on two
# layers, with a block inserted twice.
#   /usr/bin/python3 make_fixtures.py
import ezdxf

PANGRAM = "Příliš žluťoučký kůň úpěl ďábelské ódy"
ESCAPED = "Alfa \\U+03B1 omega"  # a Greek alpha, which CP1250 has not


def fill(doc):
    msp = doc.modelspace()
    doc.layers.add("Zdi")
    doc.layers.add("Texty")
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Zdi"})
    msp.add_line((10, 0), (10, 5), dxfattribs={"layer": "Zdi"})
    msp.add_text(PANGRAM, dxfattribs={"layer": "Texty", "height": 2.0, "insert": (1, 2)})
    msp.add_text(ESCAPED, dxfattribs={"layer": "Texty", "height": 1.0, "insert": (1, 4)})
    blk = doc.blocks.new(name="OKNO")
    blk.add_line((0, 0), (1, 0))
    msp.add_blockref("OKNO", (100, 0), dxfattribs={"layer": "Zdi", "xscale": 2, "rotation": 90})
    msp.add_blockref("OKNO", (0, 50), dxfattribs={"layer": "Zdi"})


r12 = ezdxf.new("R12")
fill(r12)
r12.encoding = "cp1250"  # names ANSI_1250 in the header too
r12.saveas("czech_r12.dxf")

r2018 = ezdxf.new("R2018")
fill(r2018)
r2018.saveas("czech_r2018.dxf")
