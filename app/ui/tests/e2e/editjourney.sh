#!/usr/bin/env bash
# Editing through the Úpravy menu with real X events on a virtual display: a
# line is drawn, moved, the move undone and redone, the line copied and the
# copy erased. After each step the prompt line (read by OCR) is back at the
# root menu's question and a picture of the window shows the change: the
# line gone from where it was and drawn where it went. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eEdit$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
shot empty
park
# Lines along the height cross the band of rows 150..250 of the work
# window; they are found there in every picture.
band="150 100"
# A line at the left, its ends snapped to the grid.
work_click 100 100
work_click 100 300
xdotool key shift+F10
expect_prompt "$root"
park
shot line
# shellcheck disable=SC2086
expect_lines line $band 1 "the line is not drawn"
at=$lines

# Úpravy > Posunout: the vector's two points (200 pixels to the right), then
# the line picked, then the choice ended.
menu Úpravy 2 1
expect_prompt "Zadejte počáteční bod vektoru posunu"
work_click 100 200
expect_prompt "Zadejte koncový bod vektoru posunu"
work_click 300 200
expect_prompt "Vyberte prvek k posunutí"
work_click "$at" 200
expect_info "1 prvek vybrán."
xdotool key shift+F10
expect_prompt "$root"
# The count belonged to the move: back at the root it is gone.
wait_line info "prvek vybrán" 2 && fail "the move's count stays on the info line at the root: \"$line_read\""
park
shot moved
# shellcheck disable=SC2086
expect_lines moved $band 1 "after the move not one line shows"
moved=$lines
[ "$moved" -gt $((at + 100)) ] || fail "the line was not moved to the right: at $moved, was at $at"

# Úpravy > Zpět: the line is back where it was; > Obnov: moved again.
menu Úpravy 0
park
settled_shot undone
# shellcheck disable=SC2086
expect_lines undone $band 1 "after undo not one line shows"
[ "$lines" = "$at" ] || fail "after undo the line is at $lines, not back at $at"
menu Úpravy 1
park
settled_shot redone
# shellcheck disable=SC2086
expect_lines redone $band 1 "after redo not one line shows"
[ "$lines" = "$moved" ] || fail "after redo the line is at $lines, not at $moved"

# Úpravy > Kopírovat: the vector 200 pixels back to the left, the moved
# line picked: it is copied at once, the info line counts the copy, and the
# copy asks for the next choice; both lines show then.
menu Úpravy 5 1
expect_prompt "Zadejte výchozí bod vektoru"
work_click 300 200
work_click 100 200
expect_prompt "Vyberte prvek ke kopírování"
work_click "$moved" 200
expect_info "1 prvek vytvořen"
expect_prompt "Vyberte prvek ke kopírování"
xdotool key shift+F10
expect_prompt "$root"
park
shot copied
# shellcheck disable=SC2086
expect_lines copied $band 2 "after the copy not two lines show"
read -r copy other <<<"$lines"
[ "$other" = "$moved" ] || fail "after the copy the copied line is at $other, not at $moved"

# Úpravy > Smazat: the copy picked; it goes, the line it was copied from
# stays.
menu Úpravy 4 1
expect_prompt "Vyberte prvek k vymazání"
work_click "$copy" 200
xdotool key shift+F10
expect_prompt "$root"
park
shot erased
# shellcheck disable=SC2086
expect_lines erased $band 1 "after erasing the copy not one line shows"
[ "$lines" = "$moved" ] || fail "erasing the copy left the line at $lines, not the one at $moved"
echo "ok"
