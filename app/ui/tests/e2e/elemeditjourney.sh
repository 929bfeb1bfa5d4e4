#!/usr/bin/env bash
# The element edit dialog with the real 2D editor, with real X events on a
# virtual display: the dialog "Konstrukce okna" opens for a window fixture
# (SYM_3D.PAR, two details) with the element's outline in grey help lines,
# a line is drawn with the tools panel's "Čáry", ended with the right
# button, a further line begun and ended with Escape (the tool stays), the
# first taken back with "Zpět" and brought again with "Opakovat", the
# view goes to the section and back to
# the plan, the detail to the second and back, and "DB >>" ends the dialog
# with result 1, the line saved in the detail's plan symbol. A picture after
# each step shows the line where it should be and nowhere else; the prompt
# line is read by OCR. `$1` is the drawing program; the dialog is opened by
# the journey host beside it (elemedit_journeyhost), through the library's
# entry as the program opens it. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$(dirname "$1")/elemedit_journeyhost"
[ -x "$exe" ] || { echo "no journey host beside $1"; exit 77; }
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/elemdialog_steps.sh"
prompt_x=404
need_screen_tools
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$work/element"
printf '[DETAILS]\r\nCount=2\r\n0=Ostění\r\n1=Nadpraží\r\n' | iconv -f utf-8 -t cp1250 >"$work/element/ZiZode.cfg"
printf '[Basics]\r\nName=Okno 1\r\nTypeName=Okno\r\n[Measures]\r\nWidth=120,5\r\nHeight=150\r\nThick=30\r\n' \
  >"$work/element/SYM_3D.PAR"
extra_cleanup() { rm -f "$home/ZiZode.ini"; }
[ -e "$home/ZiZode.ini" ] && cp -p "$home/ZiZode.ini" "$work/ZiZode.ini.saved" && saved+=("$home/ZiZode.ini")

exe_args=("$work/element" 0)
open_dialog "Konstrukce okna"

across() { lines_across "$1" 255,255,255; }
# The plan outline of the element (120.5 x 30 cm): two grey help lines
# across the band.
expect_outline() {
  local n
  n=$(lines_across "$1" 170,170,170)
  [ "$n" = "$2" ] || fail "$1: $n help lines of the outline across the field, not $2"
}
expect_line() {
  shot "$1"
  local n
  n=$(across "$1")
  if [ "$2" = shown ]; then
    [ "$n" -gt 0 ] || fail "$1: the line is not shown"
  else
    [ "$n" = 0 ] || fail "$1: a line is shown ($n rows)"
  fi
}
expect_line opened hidden
expect_outline opened 2
expect_prompt opened "Počáteční bod čáry"

# A line with the tools panel's line tool (pressed at the start): two points,
# then Escape ends the command.
click_at "$win" 89 129
editor_click 100 250
expect_prompt opened "Počáteční bod čáry"
editor_click 400 250
shot second
expect_prompt second "Další bod čáry"
# The right button ends the line; the tool asks for a new line's first point.
xdotool mousemove --window "$win" $((area_x + 400)) $((area_y + 250)) click 3
sleep 0.6
shot ended
expect_prompt ended "Počáteční bod čáry"
expect_line line shown

# Escape after a new line's first point ends that line: the tool asks for
# a first point again and nothing more is drawn.
editor_click 100 330
shot started
expect_prompt started "Další bod čáry"
xdotool key Escape
sleep 0.6
shot escaped
expect_prompt escaped "Počáteční bod čáry"

# "Zpět" takes the line back, "Opakovat" brings it again.
click_at "$win" 35 92
sleep 0.8
expect_line undone hidden
click_at "$win" 65 92
sleep 0.8
expect_line redone shown

# The section view shows its own, empty layer; the plan view the line again.
click_at "$win" 786 28
sleep 0.5
expect_line section hidden
click_at "$win" 707 28
sleep 0.5
expect_line plan shown

# The second detail has nothing drawn; the first has the line.
click_at "$win" 908 27
sleep 0.4
xdotool key Down Return
sleep 0.6
expect_line detail2 hidden
click_at "$win" 908 27
sleep 0.4
xdotool key Up Return
sleep 0.6
expect_line detail1 shown

# "DB >>" saves the detail symbols and ends the dialog with result 1.
db_ends_with_1
ls "$work/element" | grep -qix "g_0.sm6" || fail "no plan symbol of detail 0 saved: $(ls "$work/element")"
[ "$(stat -c %s "$(ls -d "$work"/element/* | grep -i '/g_0.sm6$')")" -gt 0 ] || fail "the plan symbol is empty"
echo "PASS"
