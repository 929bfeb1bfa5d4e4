#!/bin/sh
# Installs the outside readers the model export tests read their files back
# with (web-ifc for IFC, the Khronos glTF validator) from the npm registry
# into a folder of the build tree. Only the tests use them; they are never
# shipped. Idempotent.
#   scripts/model-readers.sh <folder>
set -e
dir="$1"
[ -n "$dir" ] || { echo "usage: $0 <folder>" >&2; exit 2; }
mkdir -p "$dir"
# Tests that read their files back run side by side: the first installs, the
# others wait for it (a half-made install would look whole to them).
exec 9>"$dir/.install.lock"
flock 9
[ -f "$dir/node_modules/web-ifc/web-ifc-api-node.js" ] && [ -f "$dir/node_modules/gltf-validator/index.js" ] && exit 0
command -v npm >/dev/null 2>&1 || { echo "npm is missing" >&2; exit 1; }
npm install --prefix "$dir" --no-audit --no-fund --no-save web-ifc@0.0.81 gltf-validator@2.0.0-dev.3.10 >&2
