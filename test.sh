#!/usr/bin/env bash
# Builds everything and runs every test.
#   ./test.sh         the default preset (build/)
#   ./test.sh asan    the same tests under the address and undefined-behaviour
#                     sanitizers (build-asan/); the first report fails its test
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
case "$preset" in
  default|asan) ;;
  *) echo "usage: $0 [default|asan]" >&2; exit 2 ;;
esac
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" --timeout 600
