#!/usr/bin/env bash
# Every installed program has its manual page, and the page says what the
# program's --help says: every option the help names is in the page, and
# every exit code with its meaning ("Návratové kódy …: 0 v pořádku, …").
#   check-man-against-help.sh MANDIR PROGRAM...   (each PROGRAM a built file)
# Exit 77 when groff is missing.
set -uo pipefail
dir="$1"
shift
command -v groff >/dev/null || exit 77
bad=0
say() { echo "$*"; bad=1; }
# A page as one line of text: no hyphenation (one line per paragraph), the
# minus signs as ASCII, whitespace collapsed.
page_text() {
  groff -k -man -Tutf8 -rLL=4000n -P-cbou "$1" 2>/dev/null | sed 's/\xe2\x88\x92/-/g; s/\xe2\x80\x90/-/g' | tr -s ' \t\n' ' '
}
for exe in "$@"; do
  name=$(basename "$exe")
  page="$dir/$name.1"
  [ -f "$page" ] || { say "$name has no manual page ($page)"; continue; }
  help=$(timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$exe" --help 2>&1)
  rc=$?
  [ "$rc" = 0 ] || { say "$name --help ended with $rc: $help"; continue; }
  text=$(page_text "$page")
  grep -q "^.SH JMÉNO" "$page" && grep -q "$name" <<<"$text" || say "$page does not name $name"
  # The options: words that begin with "-" or "/" after a blank or a comma.
  for opt in $(grep -oE '(^|[ ,])(--?[A-Za-z][A-Za-z0-9-]*|/[a-z]+)' <<<"$help" | tr -d ' ,' | sort -u); do
    grep -qF -- "$opt" <<<"$text" || say "$name: the page has no $opt that --help names"
  done
  # The exit codes: "N meaning" items of each "Návratové kódy" sentence.
  flat=$(tr -s ' \n' ' ' <<<"$help")
  while read -r item; do
    [ -n "$item" ] || continue
    grep -qF -- "$item" <<<"$text" || say "$name: the page has no exit code \"$item\" that --help names"
  done < <(grep -oE 'Návratové kódy[^:]*: [^.]*\.' <<<"$flat" | sed 's/^[^:]*: //; s/\.$//' | sed 's/, \([0-9]\) /\n\1 /g')
done
[ "$bad" = 0 ] && echo "ok: $# programs, each page matches its --help"
exit "$bad"
