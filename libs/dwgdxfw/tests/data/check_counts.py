#!/usr/bin/env python3
# Reads a DXF file with ezdxf, audits it and compares the model space's
# entity counts with KIND=N arguments (kinds not named must be absent).
# Exit code 0 when the audit is clean and the counts match.
import sys

import ezdxf

path, wanted = sys.argv[1], dict(a.split("=") for a in sys.argv[2:])
doc = ezdxf.readfile(path)
auditor = doc.audit()
faults = [f"audit error: {e.message}" for e in auditor.errors]
counts = {}
for e in doc.modelspace():
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
for kind in set(counts) | set(wanted):
    if counts.get(kind, 0) != int(wanted.get(kind, 0)):
        faults.append(f"count of {kind}: got {counts.get(kind, 0)}, want {wanted.get(kind, 0)}")
for f in faults:
    print(f"{path}: {f}")
sys.exit(1 if faults else 0)
