#!/usr/bin/env bash
# The drawing types of packaging/archdesk-mime.xml, taught to a MIME database
# of the test's own as the package's scripts teach the system's, are found
# by xdg-mime: a drawing renamed without its ".vx6" is a drawing by its
# banner, a symbol file (which has no extension of its own) a symbol file,
# and a drawing named ".vx6" a drawing by its name.
#   check-mime-by-content.sh PACKAGINGDIR DRAWING SYMBOLFILE
# xdg-mime asks the desktop's own tool; here it is told to be on a GNOME
# desktop, whose tool (gio, from GLib) reads the shared MIME database.
# Exit 77 when update-mime-database, xdg-mime or gio is missing.
set -uo pipefail
pkg="$1" drawing="$2" symbol="$3"
for tool in update-mime-database xdg-mime gio; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/system/mime/packages" "$tmp/user/mime/packages" "$tmp/home"
[ -f /usr/share/mime/packages/freedesktop.org.xml ] &&
  cp /usr/share/mime/packages/freedesktop.org.xml "$tmp/system/mime/packages/"
cp "$pkg/archdesk-mime.xml" "$tmp/user/mime/packages/archdesk.xml"
for db in system user; do
  XDG_DATA_HOME="$tmp/user" XDG_DATA_DIRS="$tmp/system" update-mime-database "$tmp/$db/mime" >/dev/null 2>&1 ||
    { echo "update-mime-database failed on the $db database"; exit 1; }
done
query() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$tmp/user" \
    XDG_DATA_DIRS="$tmp/system" xdg-mime query filetype "$1" 2>&1
}
czech="Příliš žluťoučký kůň úpěl ďábelské ódy"
cp "$drawing" "$tmp/$czech"
cp "$drawing" "$tmp/$czech.vx6"
cp "$symbol" "$tmp/OKNO"
bad=0
expect() {
  local got
  got=$(query "$tmp/$1")
  if [ "$got" = "$2" ]; then
    echo "$1: $got"
  else
    echo "$1: xdg-mime says \"$got\", not $2"
    bad=1
  fi
}
expect "$czech" application/x-archdesk-drawing
expect "$czech.vx6" application/x-archdesk-drawing
expect OKNO application/x-archdesk-symbol
exit "$bad"
