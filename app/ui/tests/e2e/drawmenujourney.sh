#!/usr/bin/env bash
# Every item of the Kreslení menu that this build has a command for, with
# real X events on a virtual display: each item is chosen from the menu
# while the previous command still waits, the prompt line (read by OCR) shows the command it names, and the points
# a user gives it draw something: a picture of the window taken before and
# after shows the change where it was drawn. The items are taken in two
# halves, one a run (`$2`: 1 or 2; the second half first draws the outline
# it works on). Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
half="${2:-1}"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eDraw$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }

# Kreslení's item `$1`, its command's question `$2` awaited; the picture
# before it is `before`.
item() {
  park
  shot before
  menu Kreslení "$1"
  expect_prompt "$2"
}
# The picture after the drawing differs from `before` (points snap to the
# grid, so what is drawn is looked for in the whole work window but for the
# strip where the pointer is parked).
drawn() {
  park
  shot "$1"
  expect_changed before "$1" 0 30 "$area_w" $((area_h - 30)) 20 "Kreslení > $1 drew nothing"
}

# Lomená čára: three corners, Shift+F10 closes the outline (the second
# half works on it too).
outline() {
  item 3 "Zadejte vrcholy lomené čáry"
  work_click 260 40
  work_click 400 40
  work_click 400 200
  xdotool key shift+F10
  expect_prompt "Zadejte vrcholy lomené čáry"
  drawn LomenáČára
}

new_drawing "$name"

if [ "$half" = 1 ]; then
# Text: a point, letters, Shift+F10 places them.
item 0 "Zadejte počáteční bod textu"
work_click 20 60
expect_prompt "Pište text"
xdotool type --delay 80 "Dům"
xdotool key shift+F10
expect_prompt "Zadejte počáteční bod textu"
drawn Text

# Symboly (item 1) is left out: this build has no symbol menu, so the item
# is greyed and says so in its tool tip.

outline
# Shift+F10 without a corner steps back to where the user came from: the
# main window's item passed through the circle menu, so it is the root.
xdotool key shift+F10
expect_prompt "Počáteční bod čáry nebo funkční klávesa"

# Kótování: a linear dimension by two points and the dimension line's place
# (and the text's, when it does not fit between the extension lines).
item 2 "Druh kóty"
xdotool key F1
expect_prompt "První bod kóty"
work_click 40 200
expect_prompt "Druhý bod kóty"
work_click 260 200
expect_prompt "Poloha kótovací čáry"
work_click 120 150
shot dim
case "$(line_text dim prompt)" in *míst*) work_click 120 120 ;; esac
expect_prompt "První bod kóty"
drawn Kótování


# Křivka: the curves' menu; a circle by its centre and a point on it.
item 4 "Vyberte konstrukci funkční klávesou"
xdotool key shift+F1
expect_prompt "Zadejte střed kružnice"
work_click 100 320
expect_prompt "Zadejte bod na kružnici"
work_click 260 320
expect_prompt "Zadejte střed kružnice"
drawn Křivka

# Mnohoúhelník: its centre and a corner.
item 5 "Zadejte střed mnohoúhelníku"
work_click 200 330
expect_prompt "Zadejte vrchol mnohoúhelníku"
work_click 380 330
expect_prompt "Zadejte střed mnohoúhelníku"
drawn Mnohoúhelník

fi

if [ "$half" = 2 ]; then
outline

# Pomocná čára: parallel to the outline's top side, through a point below.
item 6 "Ukažte úsek, s nímž je přímka rovnoběžná"
top=$(shotpy rows "$work/before.ppm" 300 60 | cut -d' ' -f1)
[ -n "$top" ] || fail "the outline's top side is not found (picture before)"
work_click 330 "$top"
expect_prompt "Ukažte bod rovnoběžky"
work_click 330 $((top + 150))
xdotool key shift+F10
expect_prompt "Ukažte úsek, s nímž je přímka rovnoběžná"
drawn PomocnáČára

# Pomocná konstrukce: the constructions' menu; a construction line through
# two points (F5 Pomocné, F3 2 body).
item 7 "Vyberte konstrukci"
xdotool key F5
xdotool key F3
work_click 20 440
work_click 420 390
drawn PomocnáKonstrukce

# Šrafování: the pattern chosen (S1 Vzor, F1 ANSI31), then the outline
# picked as the boundary is hatched at once.
item 8 "jako hranice k vyšrafování"
xdotool key shift+F1
expect_info "Zvolte vzor šrafování"
xdotool key F1
expect_info "Vzor šrafování: ANSI31"
work_click 330 "$top"
expect_info "Vyšrafované hranice: 1"
drawn Šrafování

# Volná ruka: a sketch drawn by moving the pointer, ended by a click.
item 9 "Zadejte počáteční bod skici"
work_click 100 110
expect_prompt "Kreslete pohybem kurzoru"
for x in 120 140 160 180 200 220; do work_move "$x" $((110 + (x - 100) / 3)); done
work_click 240 160
expect_prompt "Zadejte počáteční bod skici"
drawn VolnáRuka

# 2D architektura: double lines (F1 turns them on), two points and the
# point that gives the side of the double line.
item 10 "Kreslete dvojčáry nebo zvolte funkci"
xdotool key F1
expect_info "Dvojitá čára zapnuta"
work_click 40 250
work_click 220 250
expect_prompt "Bod na straně dvojité čáry"
work_click 130 300
xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
drawn 2DArchitektura
expect_lines 2DArchitektura 60 120 2 "Kreslení > 2D architektura drew no double line" across
fi
echo "ok"
