#!/usr/bin/env bash
# Builds everything and runs every test (the clean-root package journey last).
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
ctest --preset "$preset" -j "$(nproc)" --timeout 600 -LE xpackage
# The package installed by apt into a clean root and used by a plain user:
# it needs root and the Debian mirror, and says SKIPPED when it cannot run.
if [ "$preset" = default ]; then
  ctest --test-dir build -L xpackage --output-on-failure --timeout 900
fi
