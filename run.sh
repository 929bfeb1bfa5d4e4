#!/usr/bin/env bash
# Builds the drawing program and starts it on its built-in default station.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target archdesk ad_data
exec build/bin/archdesk "$@"
