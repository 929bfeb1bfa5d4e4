#!/usr/bin/env bash
# Nothing is lost when the running program is ended from outside or
# killed. A drawing with one line is made and saved (Ctrl+S and Soubor >
# Uložit each say on the info line that it is saved); the program started
# on it draws a second line. SIGTERM, SIGHUP and SIGINT each end it with 0,
# leaving the drawing under its own name (no locked name, no marker) and
# its work as a recovery copy that the next start offers; the last one is
# taken and holds both lines. Killed with SIGKILL, the drawing is found
# again by the export, the thumbnailer and the next start. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Žluťoučký$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

# Every save the user starts ends with its result on the info line: Ctrl+S,
# then Soubor > Uložit.
new_drawing_with_line "$name"
xdotool key Escape
menu Soubor 2
expect_info "je uložen"
leave_saving "$name"

# The program started on `$1`, the drawing `$3` opened with open_answering
# (`$2` to the first box), the pointer parked, the picture `$4` once settled.
start_on() {
  exe_args=("$1")
  start_program
  open_answering "$2" "$3"
  park
  settled_shot "$4"
}
second_line() {
  xdotool windowfocus "$win" 2>/dev/null
  sleep 0.3
  # Away from the first line, whose ends the pick snaps to.
  work_move 375 80
  work_click 375 80
  work_click 375 300
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot "$1"
  expect_lines "$1" 60 260 2 "the second line is not drawn"
}
# After an ending signal: code 0, the drawing under its name, no locked
# name and no marker, a work copy kept, and no guard lock file.
expect_ended_whole() {
  wait "$app_pid"
  local rc=$?
  rc=$(ended_code "$rc" 0)
  app_pid=""
  [ "$rc" = 0 ] || fail "SIG$1 ended the program with $rc, not 0: $(tail -3 "$work/err")"
  [ -s "$dwg" ] || fail "after SIG$1 there is no $dwg"
  [ -z "$(find "$home/dwg" -maxdepth 1 -iname "$name.vxl" -o -maxdepth 1 -iname "$name.vxu")" ] ||
    fail "after SIG$1 the locked name or the marker is left: $(ls "$home/dwg")"
  [ -n "$(find "$home/tmp" -maxdepth 1 -iname "$name*.wrk")" ] || fail "after SIG$1 no work copy is kept: $(ls "$home/tmp")"
  # The single-instance guard went with the program: no lock file is left.
  [ ! -e "$XDG_RUNTIME_DIR/VELMAR_IS_ALREADY_RUNNING.lock" ] ||
    fail "after SIG$1 the guard's lock file is left in $XDG_RUNTIME_DIR"
  return 0
}

start_on "$dwg" alt+n "$name" reopened
expect_lines reopened 60 260 1 "the saved drawing does not show its line"
second_line twolines

kill -TERM "$app_pid"
expect_ended_whole TERM

for sig in HUP INT; do
  # The next start offers the copy (declined: the saved drawing opens).
  start_on "$dwg" alt+n "$name" "before$sig"
  [ "$asked" -ge 1 ] || fail "the start after the ending signal offered no recovery copy"
  expect_lines "before$sig" 60 260 1 "the saved drawing does not show its line"
  second_line "drawn$sig"
  kill -"$sig" "$app_pid"
  expect_ended_whole "$sig"
done

# The copy taken: the drawing as it was when the signal came.
start_on "$dwg" alt+a "${name}_r" recovered
[ "$asked" -ge 1 ] || fail "the start after SIGINT offered no recovery copy"
expect_lines recovered 60 260 2 "the recovered copy does not hold both lines"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
copy=$(find "$home/dwg" -maxdepth 1 -iname "${name}_r1.vx?" | head -1)
[ -n "$copy" ] || fail "no recovered copy in $home/dwg: $(ls "$home/dwg")"
case "$copy" in *.vx6 | *.VX6) fail "the killed program's drawing was not locked" ;; esac

# Killed: the export finds the drawing and gives it its name back.
"$exe" --export pdf -o "$work/kopie.pdf" "$home/dwg/${name}_r1.vx6" >"$work/out3" 2>"$work/err3"
rc=$?
[ "$rc" = 0 ] || fail "the export of the killed program's drawing ended with $rc: $(cat "$work/err3")"
head -c 5 "$work/kopie.pdf" | grep -q '%PDF-' || fail "the export wrote no PDF"
[ -s "$home/dwg/${name}_r1.vx6" ] || fail "the export did not give the drawing its name back"

# Killed on the first drawing: the next start with its name opens it, and
# killed again, the thumbnailer finds it.
start_on "$dwg" alt+n "$name" beforekill
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
[ -e "$dwg" ] && fail "the killed program's drawing was not locked"
start_on "$dwg" alt+n "$name" afterkill
expect_lines afterkill 60 260 1 "the drawing opened after the kill does not show its line"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
"$home/archdesk-thumbnailer" -s 64 "$dwg" "$work/nahled.png" >"$work/out4" 2>"$work/err4" ||
  fail "the thumbnailer did not find the killed program's drawing: $(cat "$work/err4")"
[ "$(identify -format %w "$work/nahled.png")" -le 64 ] || fail "the thumbnail is not 64 wide"
[ -s "$dwg" ] || fail "the thumbnailer did not give the drawing its name back"
echo "PASS"
