#!/usr/bin/env bash
# A second start while the program runs: a drawing with a line is made and
# saved (Ctrl+S). The program started again, once naming that drawing and
# once with no drawing, shows a plain box captioned "VELMAR" that says
# "VELMAR je již otevřen" and is its only window (no main window of its
# own); OK ends it with code 1. The running program goes on as it was: the
# same process, its caption, its prompt and its work window unchanged, no
# question of its own. `archdesk --export pdf` of the open drawing works
# beside it (pdfinfo reads one page). Left, the program leaves no lock
# file in the runtime folder. Exit 77: Xvfb, xdotool, ImageMagick
# or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Žluťoučký$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing_with_line "$name"
first_pid=$app_pid
caption=$(xdotool getwindowname "$win")
dwg="$home/dwg/$name.VX6"
park
settled_shot before
expect_lines before 60 260 1 "the line is not drawn"

# The second start `$1` (with the arguments after it): its box, read, then
# OK; the start ends with 1 and opened no window but the box.
second_start() {
  local label=$1
  shift
  "$exe" "$@" >"$work/out-$label" 2>"$work/err-$label" &
  local second=$! box="" w
  for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --pid "$second" 2>/dev/null | head -1)
    [ -n "$box" ] && break
    kill -0 "$second" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$box" ] || { kill "$second" 2>/dev/null; fail "the second start ($label) showed no box: $(tail -3 "$work/err-$label")"; }
  sleep 0.5
  # Its windows: the box alone, no main window of its own.
  w=$(xdotool search --onlyvisible --pid "$second" 2>/dev/null | wc -l)
  [ "$w" = 1 ] || fail "the second start ($label) shows $w windows, not its box alone"
  [ "$(xdotool getwindowname "$box")" = VELMAR ] ||
    fail "the second start's box ($label) is captioned \"$(xdotool getwindowname "$box")\", not VELMAR"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  [ "$WIDTH" -lt 600 ] && [ "$HEIGHT" -lt 300 ] || fail "the second start's window ($label) is ${WIDTH}x$HEIGHT, no box"
  window_shot "$box" "box-$label" 0.3
  local text
  text=$(window_text "box-$label-text" "$box")
  grep -q "je již otev" <<<"$text" || fail "the second start's box ($label) says \"$text\""
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$second" 2>/dev/null && { kill "$second"; fail "the second start ($label) did not end after its box"; }
  wait "$second"
  local rc=$?
  [ "$rc" = 1 ] || fail "the second start ($label) ended with $rc, not 1"
  # The running program: the same one, as it was, asking nothing.
  kill -0 "$first_pid" 2>/dev/null || fail "the running program ended"
  [ "$(xdotool getwindowname "$win")" = "$caption" ] ||
    fail "the running program's caption is \"$(xdotool getwindowname "$win")\", not \"$caption\""
  [ -z "$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$win" | head -1)" ] ||
    fail "after the second start ($label) a window beside the running program is open"
}

second_start named "$dwg"
second_start bare
expect_prompt "$root"
park
settled_shot after
n=$(changed_pixels before after 0 30 "$area_w" $((area_h - 30)))
[ "$n" -le 10 ] || fail "the running program's work window changed in $n pixels"

# The export is no start of the program: it works while the program runs.
if command -v pdfinfo >/dev/null; then
  "$exe" --export pdf -o "$work/vyvoz.pdf" "$dwg" >"$work/export.out" 2>"$work/export.err" ||
    fail "--export beside the running program failed: $(cat "$work/export.err")"
  pages=$(pdfinfo "$work/vyvoz.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
  [ "$pages" = 1 ] || fail "the export beside the running program has ${pages:-no} pages"
fi
kill -0 "$first_pid" 2>/dev/null || fail "the running program ended"
leave_through_file_menu
# A normal end leaves no lock file of the program behind.
[ -z "$(ls -A "$work/run")" ] || fail "the normal end left $(ls -A "$work/run") in the runtime folder"
echo "PASS"
