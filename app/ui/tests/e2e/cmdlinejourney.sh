#!/usr/bin/env bash
# A drawing named on the command line, as a file manager starts the program:
# a drawing with a vertical line is made and saved on the way out; the
# program started again with that drawing's file opens it at once, with no
# start assistant, its caption naming it and the line in its place. Started
# with a drawing that does not exist, the program says so on its error
# output in Czech and offers the start assistant. The console stays quiet
# unless --verbose asks for the start's steps, which are Czech; the caption
# names the drawing's file as it is on disk. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Žluťoučký$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
shot empty
work_click 200 80
work_click 200 300
xdotool key shift+F10
expect_prompt "$root"
park
shot drawn
expect_lines drawn 60 260 1 "the line is not drawn"
drawn_at=$lines
leave_saving "$name"
# Started without --verbose the program writes nothing on the console: no
# start-up steps, no design library's missing entries.
[ -s "$work/out" ] && fail "the start wrote on standard output: $(head -3 "$work/out")"
grep -q "designcore" "$work/err" && fail "the start wrote the libraries' bindings: $(grep designcore "$work/err" | head -2)"

# Started again with the saved drawing's file: the drawing opens at once;
# with --verbose the start's steps are on standard output, in Czech.
exe_args=("--verbose" "$dwg")
start_program
win=$(wait_window "$name")
[ -n "$win" ] || fail "the drawing named on the command line did not open: $(tail -3 "$work/err")"
xdotool search --onlyvisible --name "Start Asistent" >/dev/null 2>&1 &&
  fail "the start assistant opened although a drawing was named"
park
settled_shot reopened
expect_lines reopened 60 260 1 "the reopened drawing does not show its line"
[ "$lines" = "$drawn_at" ] || fail "the line is at $lines, not at $drawn_at as drawn"
# The caption names the file as it is on disk.
caption=$(xdotool getwindowname "$win")
[[ "$caption" == *"[$(basename "$dwg")]"* ]] || fail "the caption \"$caption\" does not name $(basename "$dwg")"
leave_saving "$name"
grep -q "^Paměť jádra  *= v pořádku$" "$work/out" || fail "--verbose did not list the start's steps: $(head -3 "$work/out")"
grep -qE "Alloc|Cursor|->good|Display list|WorkBuffer" "$work/out" && fail "the start's steps are not in Czech: $(grep -E "Alloc|Cursor|good" "$work/out" | head -2)"

# A drawing that does not exist: said in Czech, and the assistant asks.
exe_args=("$home/dwg/Chybí$$.vx6")
start_program
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "no start assistant after a missing drawing: $(tail -3 "$work/err")"
grep -q "výkres „$home/dwg/Chybí$$.vx6“ neexistuje" "$work/err" ||
  fail "the missing drawing is not named: $(tail -3 "$work/err")"
echo "PASS"
