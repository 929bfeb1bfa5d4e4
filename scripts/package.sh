#!/usr/bin/env bash
# Builds the suite a user runs and makes the Debian package of it
# (build/archdesk_<version>_<arch>.deb). Only the suite is built, not the
# tests: CPack takes what "cmake --install" installs (cmake/install.cmake).
# When lintian is there, the package must pass it without an error
# (packaging/tests/check-package-lintian.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-$(nproc)}" --target ad_suite
cd build
cpack -G DEB -B "$PWD" >/dev/null
rm -rf _CPack_Packages
deb=$(ls -t "$PWD"/archdesk_*.deb | head -1)
if command -v lintian >/dev/null; then
  ../packaging/tests/check-package-lintian.sh "$PWD" "$deb" >&2
fi
echo "$deb"
