#!/usr/bin/env python3
# Reads a file of the writer's text test with ezdxf and compares its texts
# with the Unicode texts they were written from. Files before AC1021 spell
# the characters their code page lacks as \U+xxxx, which ezdxf leaves as
# they are: they are decoded here as a reader of those versions does.
# Arguments: the file, the wanted $DWGCODEPAGE, then LAYER=text, TEXT=text,
# TAG=text and VALUE=text (the attribute definition's tag and default, when
# the file has one), the
# texts in ASCII with Python's backslash-u escapes.
# Exit code 0 when everything matches; every mismatch is printed.
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode

path, codepage = sys.argv[1], sys.argv[2]
want = {k: v.encode("ascii").decode("unicode_escape") for k, v in (a.split("=", 1) for a in sys.argv[3:])}
faults = []


def check(what, got, wanted):
    got = decode_dxf_unicode(got)
    if got != wanted:
        faults.append(f"{what}: got {got!r}, want {wanted!r}")


doc = ezdxf.readfile(path)
check("code page", doc.header.get("$DWGCODEPAGE", ""), codepage)
msp = doc.modelspace()
text = msp.query("TEXT")[0]
check("text", text.dxf.text, want["TEXT"])
check("text layer", text.dxf.layer, want["LAYER"])
# Layer names are compared as DXF compares them, without regard to case.
if want["LAYER"].casefold() not in [decode_dxf_unicode(l.dxf.name).casefold() for l in doc.layers]:
    faults.append(f"layer table: no layer {want['LAYER']!r}")
if "TAG" in want:
    attdef = msp.query("ATTDEF")[0]
    check("attribute tag", attdef.dxf.tag, want["TAG"])
    check("attribute default", attdef.dxf.text, want["VALUE"])
for f in faults:
    print("  " + f)
print(f"{path}: {'texts match' if not faults else 'texts differ'}")
sys.exit(1 if faults else 0)
