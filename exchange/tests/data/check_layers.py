#!/usr/bin/env python3
# Reads an exported file with ezdxf and checks its layer table and what lies
# on each layer. Arguments: the file, then NAME=STATE:COUNT for each layer
# (STATE "on" or "off", COUNT the model-space entities on it) and TEXT=text,
# the one text's content; names and texts in ASCII with Python's backslash-u
# escapes. Exit code 0 when everything matches; every mismatch is printed.
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode


def unescape(s):
    return s.encode("ascii").decode("unicode_escape")


path = sys.argv[1]
layers, text = {}, None
for arg in sys.argv[2:]:
    key, value = arg.split("=", 1)
    if key == "TEXT":
        text = unescape(value)
    else:
        state, count = value.split(":")
        layers[unescape(key).casefold()] = (unescape(key), state, int(count))
faults = []
doc = ezdxf.readfile(path)
table = {decode_dxf_unicode(l.dxf.name).casefold(): l for l in doc.layers}
on_layer = {}
texts = []
for e in doc.modelspace():
    name = decode_dxf_unicode(e.dxf.layer).casefold()
    on_layer[name] = on_layer.get(name, 0) + 1
    if e.dxftype() == "TEXT":
        texts.append(decode_dxf_unicode(e.dxf.text))
for key, (name, state, count) in layers.items():
    layer = table.get(key)
    if layer is None:
        faults.append(f"layer {name!r} is not in the layer table")
        continue
    got = "off" if layer.is_off() else "on"
    if got != state:
        faults.append(f"layer {name!r} is {got}, want {state}")
    if on_layer.get(key, 0) != count:
        faults.append(f"layer {name!r} holds {on_layer.get(key, 0)} entities, want {count}")
if text is not None and texts != [text]:
    faults.append(f"texts {texts!r}, want [{text!r}]")
for f in faults:
    print("  " + f)
print(f"{path}: {'layers match' if not faults else 'layers differ'}")
sys.exit(1 if faults else 0)
