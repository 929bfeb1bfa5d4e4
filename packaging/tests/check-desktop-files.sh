#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate, the MIME types file is
# well-formed XML that names the drawing types the entry opens (drawings
# alone: what the program opens), and the
# icon exists in every size the install names. Exit 77 when a tool is missing.
set -uo pipefail
pkg="$1"
command -v desktop-file-validate >/dev/null && command -v xmllint >/dev/null || exit 77
out=$(desktop-file-validate "$pkg/archdesk.desktop" 2>&1) || { echo "$out"; exit 1; }
# Hints are fine; warnings and errors are not.
if grep -E "error|warning" <<<"$out"; then exit 1; fi
xmllint --noout "$pkg/archdesk-mime.xml" || exit 1
for t in $(sed -n 's/^MimeType=//p' "$pkg/archdesk.desktop" | tr ';' ' '); do
  grep -q "type=\"$t\"" "$pkg/archdesk-mime.xml" || { echo "MIME type $t of the entry is not defined"; exit 1; }
done
# The entry claims only what the program opens: drawings (by their name or
# their banner). Layer and symbol files are the program's to read, not to
# be opened with.
claimed=$(sed -n 's/^MimeType=//p' "$pkg/archdesk.desktop")
[ "$claimed" = "application/x-archdesk-drawing;" ] || { echo "the entry claims $claimed, not the drawings alone"; exit 1; }
grep -q '^Name\[cs\]=' "$pkg/archdesk.desktop" && grep -q '^Comment\[cs\]=' "$pkg/archdesk.desktop" ||
  { echo "the entry has no Czech name or comment"; exit 1; }
for s in 16 22 24 32 48 64 128 256; do
  f="$pkg/icons/archdesk-$s.png"
  [ -f "$f" ] || { echo "no icon $f"; exit 1; }
  # Width and height from the PNG header.
  dims=$(od -An -j16 -N8 -tu1 "$f" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${s}x$s" ] || { echo "$f is $dims, not ${s}x$s"; exit 1; }
done
xmllint --noout "$pkg/icons/archdesk.svg" || exit 1
# The MIME database takes the types, and a drawing is known by its name and
# by its banner alone.
if command -v update-mime-database >/dev/null; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/mime/packages"
  cp "$pkg/archdesk-mime.xml" "$tmp/mime/packages/archdesk.xml"
  [ -f /usr/share/mime/packages/freedesktop.org.xml ] && cp /usr/share/mime/packages/freedesktop.org.xml "$tmp/mime/packages/"
  # (It names a folder outside the search path; that is no fault here.)
  err=$(XDG_DATA_DIRS="$tmp" update-mime-database "$tmp/mime" 2>&1) || { echo "update-mime-database: $err"; exit 1; }
  [ -z "$err" ] || { echo "update-mime-database: $err"; exit 1; }
  for t in x-archdesk-drawing x-archdesk-layers x-archdesk-symbol; do
    [ -f "$tmp/mime/application/$t.xml" ] || { echo "the MIME database has no application/$t"; exit 1; }
  done
  grep -q "application/x-archdesk-drawing:\*\.vx6" "$tmp/mime/globs" || { echo "*.vx6 is not a drawing"; exit 1; }
  grep -q "Voxtrel symbol file" "$tmp/mime/magic" || { echo "symbol files are not known by their banner"; exit 1; }
fi
echo ok
