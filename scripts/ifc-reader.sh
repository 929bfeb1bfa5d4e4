#!/bin/sh
# Installs the outside IFC reader the export tests read their files back
# with (web-ifc from the npm registry) into a folder of the build tree. Only
# the tests use it; it is never shipped. Idempotent.
#   scripts/ifc-reader.sh <folder>
set -e
dir="$1"
[ -n "$dir" ] || { echo "usage: $0 <folder>" >&2; exit 2; }
[ -f "$dir/node_modules/web-ifc/web-ifc-api-node.js" ] && exit 0
command -v npm >/dev/null 2>&1 || { echo "npm is missing" >&2; exit 1; }
mkdir -p "$dir"
npm install --prefix "$dir" --no-audit --no-fund --no-save web-ifc@0.0.81 >&2
