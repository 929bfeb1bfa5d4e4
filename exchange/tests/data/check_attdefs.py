#!/usr/bin/env python3
# Reads an exported file with ezdxf and checks the attribute definitions of
# the model space. Arguments: the file, then TAG=default for each definition
# (values in ASCII with Python's backslash-u escapes). Exit code 0 when the
# model space holds exactly these; what it found is printed otherwise.
import sys

import ezdxf


def unescape(s):
    return s.encode("ascii").decode("unicode_escape")


path = sys.argv[1]
want = {}
for arg in sys.argv[2:]:
    tag, value = arg.split("=", 1)
    want[tag] = unescape(value)
doc = ezdxf.readfile(path)
got = {d.dxf.tag: d.dxf.text for d in doc.modelspace().query("ATTDEF")}
if got == want:
    sys.exit(0)
print(f"{path}: want {want!r}; found {got!r}")
sys.exit(1)
