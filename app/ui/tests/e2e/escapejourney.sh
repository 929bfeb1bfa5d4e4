#!/usr/bin/env bash
# Escape leaves a command at every step, with real X events on a virtual
# display: a line (after its first and after its second point), a circle
# (at its centre and at its point on the circle), a text (at its point, at
# its text, with letters typed) and a move (at each point of its vector and
# at the choice of what to move). After each Escape the prompt line (read by
# OCR) is back at the root menu's question, and a picture of the window
# shows that what was left unfinished is not drawn, that the line was not
# moved before it was chosen and that it stays moved once it was. The steps
# are taken in two halves, one a run (`$2`: 1 the line, the circle and the
# text; 2 the move). Exit 77: Xvfb, xdotool, ImageMagick or tesseract with
# Czech missing.
set -uo pipefail
exe="$1"
half="${2:-1}"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eEscape$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

declare -A lit_in
# Escape, then the root menu's question (a command called from a menu of
# function keys may first go back to that menu: Escape is pressed up to
# three times) and (unless `$2` is "drawn") the work window as in picture
# `$1`, beside the cross-hairs.
escape_to_root() {
  local i
  for i in 1 2 3; do
    xdotool key Escape
    [ "$i" = 3 ] && break
    wait_line prompt "$root" 2 && break
  done
  [ "$i" = 3 ] && expect_prompt "$root"
  park
  shot "after_$step"
  # Counted, not compared place by place: the text's style bar, shown and
  # hidden again, moves the view a little.
  if [ "${2:-}" != drawn ]; then
    local was now
    now=$(lit_pixels "after_$step" 0 30 "$area_w" $((area_h - 30)))
    # What picture `$1` shows is counted once.
    [ -n "${lit_in[$1]:-}" ] || lit_in[$1]=$(lit_pixels "$1" 0 30 "$area_w" $((area_h - 30)))
    was=${lit_in[$1]}
    [ "$now" -le $((was + 60)) ] ||
      fail "after Escape the work window shows more than before ($now drawn pixels, were $was; picture after_$step)"
  fi
}

new_drawing "$name"
park
shot empty

# A line: Escape after the first point draws nothing; after the second the
# chain ends. (The second half draws it at once.)
if [ "$half" = 1 ]; then
  work_click 100 150
  expect_prompt "Další bod čáry"
  escape_to_root empty
fi
work_click 100 150
work_click 100 300
escape_to_root empty drawn
park
shot line
expect_lines line 220 80 1 "the line of two points is not drawn"
at=$lines

if [ "$half" = 1 ]; then

# A circle by its centre and a point (Kreslení > Křivka, S-bod).
menu Kreslení 4
expect_prompt "Vyberte konstrukci funkční klávesou"
escape_to_root line
menu Kreslení 4
xdotool key shift+F1
expect_prompt "Zadejte střed kružnice"
escape_to_root line
menu Kreslení 4
xdotool key shift+F1
expect_prompt "Zadejte střed kružnice"
work_click 300 250
expect_prompt "Zadejte bod na kružnici"
escape_to_root line

# A text (Kreslení > Text): at its point, at its text, and with letters
# typed.
menu Kreslení 0
expect_prompt "Zadejte počáteční bod textu"
escape_to_root line
menu Kreslení 0
expect_prompt "Zadejte počáteční bod textu"
work_click 250 250
expect_prompt "Pište text"
escape_to_root line
menu Kreslení 0
expect_prompt "Zadejte počáteční bod textu"
work_click 250 250
expect_prompt "Pište text"
xdotool type "Dům"
escape_to_root line

fi

if [ "$half" = 2 ]; then
# A move (Úpravy > Posunout): at each point of its vector and at the choice
# the line stays where it is; a line picked is moved at once (each choice
# is moved as it is made), and Escape then leaves it moved.
menu Úpravy 2 1
expect_prompt "Zadejte počáteční bod vektoru posunu"
escape_to_root line
menu Úpravy 2 1
expect_prompt "Zadejte počáteční bod vektoru posunu"
work_click 100 200
expect_prompt "Zadejte koncový bod vektoru posunu"
escape_to_root line
menu Úpravy 2 1
expect_prompt "Zadejte počáteční bod vektoru posunu"
work_click 100 200
work_click 300 200
expect_prompt "k posunutí"
escape_to_root line
# The rows 220..300 lie on the line also when the text's style bar has moved
# the view.
expect_lines "after_$step" 220 80 1 "after Escape from the move's choice not one line shows"
[ "$lines" = "$at" ] || fail "Escape from the move's choice left the line at $lines, not at $at"
menu Úpravy 2 1
expect_prompt "Zadejte počáteční bod vektoru posunu"
work_click 100 200
work_click 300 200
expect_prompt "k posunutí"
work_click "$at" 260
expect_info "1 prvek vybrán."
escape_to_root line
expect_lines "after_$step" 220 80 1 "after Escape from the move not one line shows"
[ "$lines" -gt $((at + 100)) ] || fail "the line picked was not moved to the right: at $lines, was at $at"
fi
echo "ok"
