#!/usr/bin/env bash
# The user guide from the help menu, as a newcomer opens it: the start
# assistant's new drawing; Nápověda > Příručka without the guide beside the
# program names the folders it looked in; with the guide there the guide's
# window opens on its index (read by OCR), a chapter's link opens the
# chapter with its picture, and "Zpět" leads back to the index. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Dům-přízemí"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_x[Nápověda]=650
# No installed guide elsewhere on the machine answers for the program's own.
export XDG_DATA_DIRS="$work/data-none"
unset AD_GUIDE_DIR

# The screen position of the first word `$2` read by OCR in picture `$1`
# (of window `$3`): `word_x word_y`, the word's middle on the screen.
word_at() {
  convert "$work/$1.png" -colorspace gray -scale 300% "$work/$1-words.png"
  local at
  at=$(tesseract "$work/$1-words.png" - -l ces --psm 11 tsv 2>/dev/null |
    awk -F'\t' -v w="$2" '$12 == w { print int(($7 + $9 / 2) / 3), int(($8 + $10 / 2) / 3); exit }')
  [ -n "$at" ] || fail "no word \"$2\" in the picture $1"
  eval "$(xdotool getwindowgeometry --shell "$3")"
  read -r word_x word_y <<<"$at"
  word_x=$((X + word_x)) word_y=$((Y + word_y))
}

start_display
start_program
win=$(wait_window VELMAR)
[ -n "$win" ] || fail "no main window: $(tail -3 "$work/err")"
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "the start assistant did not open"
sleep 0.5
# The new drawing's page with its name typed, as the guide's first chapter
# shows it.
click_at "$dlg" 60 24
click_at "$dlg" 220 133
xdotool key ctrl+a
xdotool type "$name.VX6"
click_at "$dlg" 41 188
window_shot "$dlg" assistant
click_at "$dlg" 370 437
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 && break
  sleep 0.1
done
shot opened

# Without the guide: a box names where it was looked for.
mv "$home/docs" "$home/docs-away" || fail "no guide beside the program ($home/docs)"
menu Nápověda 0
box=$(wait_dialog)
[ -n "$box" ] || fail "Nápověda > Příručka without a guide says nothing"
text=$(window_text missing "$box")
shotpy match "Příručka nebyla nalezena" "$text" 0.7 >/dev/null || fail "the box reads \"$text\""
grep -q "share/archdesk" <<<"$text" || fail "the box names no folder: \"$text\""
xdotool windowfocus "$box" 2>/dev/null
xdotool key Return
wait_closed "$box" "of the missing guide"

# With the guide: its index, then a chapter by its link, then back.
mv "$home/docs-away" "$home/docs"
menu Nápověda 0
guide=$(wait_window "Příručka archdesk")
[ -n "$guide" ] || fail "Nápověda > Příručka opened no guide: $(tail -3 "$work/err")"
xdotool windowsize --sync "$guide" 760 600
sleep 1
text=$(window_text index "$guide")
shotpy match "Uživatelská příručka" "$text" 0.7 >/dev/null || fail "the guide's index reads \"$text\""
grep -q "Stěny a otvory" <<<"$text" || fail "the index names no chapter Stěny a otvory: \"$text\""
word_at index "Stěny" "$guide"
xdotool mousemove "$word_x" "$word_y"
sleep 0.2
xdotool click 1
sleep 1
text=$(window_text chapter "$guide")
grep -q "Architektura" <<<"$text" || fail "the chapter's link did not open the chapter: \"$text\""
shotpy match "Uživatelská příručka" "${text:0:60}" 0.9 >/dev/null && fail "the index still shows: \"$text\""
# The chapter's picture, a window of the program, is drawn: its black work
# window among the page's white.
dark=$(convert "$work/chapter.png" -colorspace gray -threshold 15% -negate -format "%[fx:round(mean*w*h)]" info:)
[ "${dark:-0}" -ge 20000 ] || fail "the chapter shows no picture ($dark dark pixels)"
# "Zpět" by its key (Alt+Z).
xdotool windowfocus "$guide" 2>/dev/null
xdotool key alt+z
sleep 1
text=$(window_text back "$guide")
grep -q "Stěny a otvory" <<<"$text" || fail "Zpět did not lead back to the index: \"$text\""
echo "PASS"
