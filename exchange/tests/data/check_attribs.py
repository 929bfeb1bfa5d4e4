#!/usr/bin/env python3
# Reads an exported file with ezdxf and checks the attribute values of the
# references of one block. Arguments: the file, the block name, then
# TAG=value for each attribute (values in ASCII with Python's backslash-u
# escapes). Exit code 0 when some reference of the block carries exactly
# these; what it found is printed otherwise.
import sys

import ezdxf


def unescape(s):
    return s.encode("ascii").decode("unicode_escape")


path, block = sys.argv[1], sys.argv[2]
want = {}
for arg in sys.argv[3:]:
    tag, value = arg.split("=", 1)
    want[tag] = unescape(value)
doc = ezdxf.readfile(path)
found = []
for ref in doc.modelspace().query("INSERT"):
    got = {a.dxf.tag: a.dxf.text for a in ref.attribs}
    found.append((ref.dxf.name, got))
    if ref.dxf.name.upper().startswith(block.upper()) and got == want:
        sys.exit(0)
print(f"{path}: no reference of {block!r} with {want!r}; found {found!r}")
sys.exit(1)
