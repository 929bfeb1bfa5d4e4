#!/usr/bin/python3
# Writes the import's Czech text drawings with ezdxf (Debian python3-ezdxf),
# one per way a DXF file spells its texts:
#   czech_r12.dxf    R12, ANSI_1250 (the letters as code-page-1250 bytes)
#   czech_r2000.dxf  R2000, ANSI_1252 (the letters 1252 lacks as \U+xxxx)
#   czech_r2007.dxf  R2007, UTF-8
#   czech_r2018.dxf  R2018, UTF-8
# Each has the layer "Obvodové zdi" with a TEXT of the test sentence and an
# insert of the block "Dveře"; the
# later ones also an MTEXT of it alone and one with format codes around and
# inside its words, and on the layer "Znaky €" a TEXT with the signs and a
# character code page 852 lacks (the euro, also in the layer's name). Run it
# in this folder:
#   /usr/bin/python3 make_czech_texts.py
import ezdxf

CZECH = "Příliš žluťoučký kůň úpěl ďábelské ódy"
# The sentence with codes: underline on and off, a colour group, a paragraph,
# a height and a stacked fraction in the way of nothing but their own text.
CODED = "\\LPříliš\\l {\\C1;žluťoučký} kůň\\Púpěl \\H2x;ďábelské ódy \\S1/2;"

for name, version, encoding in (("czech_r12", "R12", "cp1250"), ("czech_r2000", "R2000", "cp1252"),
                                ("czech_r2007", "R2007", None), ("czech_r2018", "R2018", None)):
    doc = ezdxf.new(version)
    if encoding:
        doc.encoding = encoding
    doc.layers.add("Obvodové zdi", color=3)
    msp = doc.modelspace()
    msp.add_text(CZECH, dxfattribs={"layer": "Obvodové zdi", "height": 2.5, "insert": (0, 0)})
    # A block with a Czech name, its base point off the origin.
    door = doc.blocks.new("Dveře", base_point=(1, 2))
    door.add_circle((1, 2), 0.5)
    msp.add_blockref("Dveře", (10, 10), dxfattribs={"layer": "Obvodové zdi"})
    if version != "R12":
        msp.add_mtext(CZECH, dxfattribs={"layer": "Obvodové zdi", "char_height": 2.5, "insert": (0, 20)})
        msp.add_mtext(CODED, dxfattribs={"layer": "Obvodové zdi", "char_height": 2.5, "insert": (0, 40)})
    if encoding is None:
        doc.layers.add("Znaky \u20ac")
        msp.add_text("\u2300 50 \u00b12 20 \u00b0C 5 \u20ac", dxfattribs={"layer": "Znaky \u20ac", "height": 2.5})
    doc.saveas(name + ".dxf")
