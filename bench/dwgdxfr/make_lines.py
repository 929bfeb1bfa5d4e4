#!/usr/bin/env python3
# Writes the DXF the reader's benchmark reads: 170,000 LINE entities of
# jagged coordinates on a few layers, as an R12 drawing program writes
# them, about 14 MB. With TEXTS, that many of the COUNT entities are texts
# spread among the lines, in styles whose fonts the font folder holds or
# lacks.
#   make_lines.py OUT [COUNT [TEXTS]]
import random
import sys

out = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 170000
texts = int(sys.argv[3]) if len(sys.argv) > 3 else 0
every = count // texts if texts else 0
styles = ("STANDARD", "ROMANS", "ISOCP", "ARCH")
rnd = random.Random(17)
with open(out, "w", newline="\n") as f:
    f.write("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n")
    f.write("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n3\n")
    for i, name in enumerate(("0", "WALLS", "AXES")):
        f.write("  0\nLAYER\n  2\n%s\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n" % (name, i + 1))
    f.write("  0\nENDTAB\n")
    if texts:
        f.write("  0\nTABLE\n  2\nSTYLE\n 70\n%d\n" % len(styles))
        for name in styles:
            f.write("  0\nSTYLE\n  2\n%s\n 70\n0\n 40\n0.0\n 41\n1.0\n  3\n%s.shx\n" % (name, name.lower()))
        f.write("  0\nENDTAB\n")
    f.write("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n")
    layers = ("0", "WALLS", "AXES")
    for i in range(count):
        x, y = rnd.uniform(-5e4, 5e4), rnd.uniform(-5e4, 5e4)
        if every and i % every == every - 1:
            f.write("  0\nTEXT\n  8\n%s\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 40\n250.0\n  1\nRoom %d\n  7\n%s\n"
                    % (layers[i % 3], x, y, i, styles[(i // every) % len(styles)]))
            continue
        f.write("  0\nLINE\n  8\n%s\n"
                " 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 11\n%.3f\n 21\n%.3f\n 31\n0.0\n"
                % (layers[i % 3], x, y, x + rnd.uniform(-900, 900), y + rnd.uniform(-900, 900)))
    f.write("  0\nENDSEC\n  0\nEOF\n")
