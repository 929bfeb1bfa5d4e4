#!/usr/bin/env bash
# The program started with a drawing under a file size limit (ulimit -f)
# that its font store cannot grow past, as on a full temporary folder: the
# drawing database's box says that its store cannot grow, naming the
# folder, then the box of a font that cannot be loaded names the font
# ("Písmo ROMAN ..."); the store is the program's own folder of temporary
# files, not /tmp. Answered, the
# program ends with code 1 without opening the drawing, and its error
# output is UTF-8. Without the limit the same start opens the drawing.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
start_display
name="Písmo$$"
dwg="$home/dwg/$name.vx6"
mkdir -p "$home/dwg"
cp "$home/default/VYKRES.vx6" "$dwg" || fail "no prototype drawing to start with"
extra_cleanup() { rm -f "$home/dwg/$name"*; }
limit="${AD_FONT_LIMIT_KB:-40}"

# The system's temporary folder of this run: the font store is not made there.
mkdir -p "$work/systmp"
( ulimit -f "$limit" && TMPDIR="$work/systmp" exec "$exe" "$dwg" ) >"$work/out" 2>"$work/err" &
app_pid=$!
# The next box of the program (captioned VELMAR), other than `$1`.
next_box() {
  local b=""
  for _ in $(seq 300); do
    b=$(xdotool search --onlyvisible --name "VELMAR" 2>/dev/null | grep -v -x "${1:-none}" | head -1)
    [ -n "$b" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$b"
}
# First the drawing database says that its store cannot grow and where it
# lies (once for each try to make the store); then the box of a font that
# cannot be loaded names the font.
box=$(next_box)
[ -n "$box" ] || fail "no box under ulimit -f $limit: $(tail -3 "$work/err")"
seen=$(window_text storebox "$box")
storebox="$seen"
shotpy match "nelze zvětšit" "$seen" >/dev/null || fail "the first box does not say the store cannot grow: \"$seen\""
for _ in 1 2 3; do
  shotpy match "nelze zvětšit" "$seen" >/dev/null || break
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name "VELMAR" 2>/dev/null | grep -q -x "$box" || break; sleep 0.1; done
  box=$(next_box "$box")
  [ -n "$box" ] || fail "no box of the font after the store's: $(tail -3 "$work/err")"
  seen=$(window_text nextbox "$box")
done
seen=$(window_text fontbox "$box")
shotpy match "Písmo ROMAN" "$seen" >/dev/null || fail "the box does not name the font: \"$seen\""
xdotool search --onlyvisible --name "\[$name" >/dev/null 2>&1 && fail "the drawing opened without its fonts"
xdotool windowfocus "$box" 2>/dev/null
xdotool key Return
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the box"
wait "$app_pid"
rc=$(ended_code $? 1)
app_pid=""
[ "$rc" = 1 ] || fail "the program ended with $rc, not 1, after a start that failed"
iconv -f UTF-8 -t UTF-8 "$work/err" >/dev/null 2>&1 || fail "the error output is not UTF-8: $(od -c "$work/err" | head -3)"
# The font store was made in the program's folder of temporary files, not
# in the system's ($TMPDIR, /tmp), and no part of it is left.
temp=$(cd "$home/tmp" && pwd -P)
shotpy match "$(basename "$(dirname "$temp")")/tmp/ nelze zvětšit" "$storebox" >/dev/null ||
  fail "the store's box does not name the program's temporary folder $temp: \"$storebox\""
made=$(find "$work/systmp" -name 'QF*.TMP' | head -3)
[ -z "$made" ] || fail "the font store was made in the system's temporary folder: $made"
left=$(find "$temp" -maxdepth 1 -name 'QF*.TMP' | head -3)
[ -z "$left" ] || fail "the failed font store is left: $left"

# Without the limit the drawing opens.
exe_args=("$dwg")
start_program
win=$(wait_window "$name")
[ -n "$win" ] || fail "the drawing did not open without the limit: $(tail -3 "$work/err")"
echo "PASS"
