#!/usr/bin/env bash
# The Debian package made from the build (cpack, as scripts/package.sh makes
# it) passes lintian without an error; its warnings are shown.
#   check-package-lintian.sh BUILD [DEB]   (DEB: check this package instead)
# Exit 77 when lintian or cpack is missing, or the build is a sanitizer build
# (no program to package).
set -uo pipefail
build="$1" deb="${2:-}"
command -v lintian >/dev/null || { echo "SKIPPED: no lintian (apt-get install lintian)"; exit 77; }
tmp=$(mktemp -d /tmp/archdesk-lintian.XXXXXX) || exit 1
trap 'rm -rf "$tmp"' EXIT
if [ -z "$deb" ]; then
  command -v cpack >/dev/null || { echo "SKIPPED: no cpack"; exit 77; }
  ldd "$build/bin/archdesk" 2>/dev/null | grep -q libasan && { echo "SKIPPED: a sanitizer build"; exit 77; }
  (cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { tail -5 "$tmp/cpack.log"; exit 1; }
  deb=$(ls "$tmp"/archdesk_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || { echo "cpack made no package: $(tail -3 "$tmp/cpack.log")"; exit 1; }
fi
# (lintian warns that it runs as root: no finding of the package.)
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" >"$tmp/lintian.out"
cat "$tmp/lintian.out"
errors=$(grep -c '^E: ' "$tmp/lintian.out")
echo "lintian on $(basename "$deb"): $errors errors, $(grep -c '^W: ' "$tmp/lintian.out") warnings"
[ "$errors" = 0 ]
