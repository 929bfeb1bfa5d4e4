#!/usr/bin/env bash
# Builds the suite a user runs (the drawing program with everything it loads,
# the companion programs) and starts the drawing program on its built-in
# default station.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target ad_suite
exec build/bin/archdesk "$@"
