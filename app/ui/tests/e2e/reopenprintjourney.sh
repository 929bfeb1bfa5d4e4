#!/usr/bin/env bash
# A drawing's print paper kept through a reopen, the work window drawn
# through the display list, a closed drawing gone from the screen and a
# drawing only opened left without a question, with real X events on a
# virtual display. A new drawing from the start assistant's defaults gets a
# plan of three lines; Soubor > Nastavení tiskárny chooses A3 and the
# turned orientation; Ctrl+S saves it. Pohled > Fólie, F9, F1 draws through
# the display list: the work window shows the plan pixel for pixel as
# before. Soubor > Zavřít (the drawing saved: no question) leaves the start
# assistant over an empty work window, the undo bar and the prompt line
# free of the closed drawing; opened from the assistant and closed again,
# no question either; a new drawing from it shows nothing of the old one.
# The saved drawing opened from the command line and left at once with
# Soubor > Konec is asked about all the same ("Uložit výkres před
# ukončením?", Ne ends the program); opened again, Soubor > Tisk prints an
# A3 landscape page (pdfinfo: 1191 x 842 pt); Soubor > Uložit jako under
# another name goes on with the new drawing: its name in the caption, "je
# uložen" on the info line, and Ctrl+S then writes the new file, the old
# one left as it was; the old drawing opened from the recent list at the
# file menu's end (the question answered Ne) shows its plan at once, the
# empty drawing opened after it nothing of the plan; and
# `archdesk --export pdf` of it prints A3 landscape too. Exit 77: Xvfb, xdotool, ImageMagick,
# tesseract with Czech or pdfinfo missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdfinfo >/dev/null || exit 77
name="Tisk-A3-$$"
root="Počáteční bod čáry nebo funkční klávesa"

# The page size of PDF `$1` in whole points, "W x H", as pdfinfo reads it.
pdf_points() {
  pdfinfo "$1" 2>/dev/null | awk '/^Page size:/ {printf "%.0f x %.0f\n", $3, $5}'
}
# The white pixels (lines; the grid's dots are coloured) in rectangle X Y W
# H of the work window of picture `$1`.
white_pixels() {
  PYTHONPATH="$e2e_dir" /usr/bin/python3 - "$work/$1.ppm" $((area_x + $2)) $((area_y + $3)) "$4" "$5" <<'PY'
import sys
from e2e_shot import read_ppm
w, _, px = read_ppm(sys.argv[1])
x0, y0, cw, ch = map(int, sys.argv[2:6])
print(sum(1 for y in range(y0, y0 + ch) for x in range(x0, x0 + cw)
          if min(px[3 * (y * w + x)], px[3 * (y * w + x) + 1], px[3 * (y * w + x) + 2]) > 200))
PY
}
# Soubor > Konec: the question whether to save comes ("Uložit výkres před
# ukončením?"), answered Ne; the program must end within 30 s with code 0
# (`$1` says what was open; an ending under the sanitizers and a heavy load
# takes a while).
quit_answering_no() {
  file_menu_last
  answer_question "ukon.en" alt+n "Soubor > Konec of $1"
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "Soubor > Konec of $1 did not end the program"
  wait "$app_pid"
  local rc=$?
  rc=$(ended_code "$rc" 0)
  app_pid=""
  [ "$rc" = 0 ] || fail "the program ended with code $rc: $(tail -5 "$work/err")"
}
# The box beside the main window that must come within 15 s, its text
# matching `$1` (read from the box by OCR; read again while the box may not
# be drawn yet), answered with the key `$2` (`$3` says what asked).
answer_question() {
  local box=""
  for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$win" | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "$3 asked nothing"
  local text="" try
  for try in 1 2 3 4; do
    window_shot "$box" question 0.5
    text=$(window_text question-text "$box")
    grep -qi "$1" <<<"$text" && break
  done
  grep -qi "$1" <<<"$text" || fail "$3 asked \"$text\", not \"$1\""
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key "$2"
  wait_closed "$box" "$3"
}

new_drawing "$name"
park
shot empty
# The snap to the grid off, so that the points land where clicked.
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
# The plan: three lines in the lower half, where the start assistant will
# not stand over them.
work_click 30 420
work_click 400 420
work_click 400 330
work_click 200 330
xdotool key shift+F10
expect_prompt "$root"
park
shot plan
expect_changed empty plan 0 300 "$area_w" 140 200 "the plan is not drawn"

# A3, turned; the form's effective size says so.
choose_print_paper A3 na-sirku
grep -q "297[.,]00" <<<"$paper_size" && grep -q "420[.,]00" <<<"$paper_size" ||
  fail "the print setup shows '$paper_size', not 297 by 420 mm"
xdotool key ctrl+s
expect_info "je uložen"

# Drawing through the display list: the same picture.
park
shot before-list
menu Pohled 3
expect_prompt "Hladiny: zvolte operaci"
xdotool key F9
expect_prompt "Přepínače zobrazení"
xdotool key F1
expect_info "Kreslení přes seznam zobrazení zapnuto"
park
shot through-list
# The plan's lines are the same pixels; the grid's dots as many (a dot
# that lies half way between two pixels may take the other one). The top
# rows hold the parked cross-hairs, drawn again only when the pointer
# moves, and are left out.
same=$(PYTHONPATH="$e2e_dir" /usr/bin/python3 - "$work/before-list.ppm" "$work/through-list.ppm" "$area_x" $((area_y + 30)) "$area_w" $((area_h - 32)) <<'PY'
import sys
from e2e_shot import read_ppm as ppm
w, h, a = ppm(sys.argv[1]); _, _, b = ppm(sys.argv[2])
ax, ay, aw, ah = map(int, sys.argv[3:7])
white = lambda px, i: min(px[i], px[i+1], px[i+2]) > 200
lit = lambda px, i: max(px[i], px[i+1], px[i+2]) > 40
differ = lines = dots_a = dots_b = 0
for y in range(ay, ay + ah):
    for x in range(ax + 1, ax + aw - 1):
        i = 3 * (y * w + x)
        if white(a, i) != white(b, i): differ += 1
        if white(a, i): lines += 1
        dots_a += lit(a, i) and not white(a, i)
        dots_b += lit(b, i) and not white(b, i)
print(differ, lines, dots_a, dots_b)
PY
)
read -r differ lines dots_a dots_b <<<"$same"
[ "${lines:-0}" -gt 200 ] || fail "the plan before the display list has ${lines:-0} line pixels"
[ "$differ" = 0 ] || fail "drawn through the display list, $differ pixels of the plan's lines differ"
[ "$dots_a" = "$dots_b" ] || fail "drawn through the display list, the grid has $dots_b dot pixels, not $dots_a"
# The list redraws a zoom from what it keeps: out one step, the plan smaller.
click_at "$win" 120 319
park
shot list-zoomed
lit_zoom=$(lit_pixels list-zoomed 0 0 "$area_w" "$area_h")
[ "$lit_zoom" -gt 100 ] || fail "a zoom through the display list shows $lit_zoom pixels"
click_at "$win" 120 298
xdotool key F1
expect_info "Kreslení přes seznam zobrazení vypnuto"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "$root"

# Soubor > Zavřít: saved and unchanged, the drawing closes without a
# question; behind the start assistant nothing of it is left.
menu Soubor 5
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "Soubor > Zavřít did not lead to the start assistant"
sleep 1
shot closed
# The plan's lowest line runs below the assistant's window: there the
# work window is seen.
expect_lit plan 0 405 "$area_w" 30 200 "the plan's lowest line is not where the close is looked at"
expect_dark closed 0 405 "$area_w" 30 "the closed drawing is still drawn behind the start assistant"
closed_prompt=$(line_text closed prompt)
grep -q "Načítá" <<<"$closed_prompt" && fail "the prompt line still names the closed drawing: '$closed_prompt'"
# Zpět and Obnov greyed: the undo bar's buttons hold no dark text.
convert "$work/closed.png" -crop 90x20+10+23 +repage -colorspace gray -threshold 35% -negate "$work/undo.png"
undo_dark=$(convert "$work/undo.png" -format "%[fx:round(mean*w*h)]" info:)
[ "${undo_dark:-99}" -le 5 ] || fail "Zpět or Obnov is lit after the close ($undo_dark dark pixels)"
dwg=$(find "$home/dwg" -maxdepth 1 -iname "$name.VX6" | head -1)
[ -n "$dwg" ] && [ -s "$dwg" ] || fail "the closed drawing is not saved as $name.VX6: $(ls "$home/dwg")"

# The assistant offers the closed drawing: opened from it, it shows its
# plan, and Soubor > Zavřít closes it again without a question (only
# opened, it is the drawing on disk).
eval "$(xdotool getwindowgeometry --shell "$dlg")"
click_at "$dlg" 368 $((HEIGHT - 24))
wait_closed "$dlg" "start assistant (OK on the closed drawing)"
expect_prompt "$root"
park
shot from-assistant
expect_lit from-assistant 0 405 "$area_w" 30 200 "the drawing opened from the assistant does not show its plan"
menu Soubor 5
for _ in $(seq 30); do
  box=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$win" | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] && [ "$(xdotool getwindowname "$box")" != "Start Asistent" ] &&
  fail "Soubor > Zavřít of a drawing only opened asked \"$(xdotool getwindowname "$box")\""
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "the second Soubor > Zavřít did not lead to the start assistant"
sleep 0.5

# A new drawing from the assistant: nothing of the old one.
click_at "$dlg" 60 24
click_at "$dlg" 220 133
xdotool key ctrl+a
xdotool type "$name-novy.VX6"
click_at "$dlg" 370 437
second=$(wait_window "$name-novy")
[ -n "$second" ] || fail "the new drawing did not open"
sleep 1
park
shot second
# Its window holds the grid only: no pixel of a line (white) below the
# parked cross-hairs.
n=$(white_pixels second 0 30 "$area_w" $((area_h - 32)))
[ "$n" = 0 ] || fail "the new drawing shows $n pixels of lines (the old plan?)"
# The plan's drawing opened over the new one from the recent drawings at
# the file menu's end: the new drawing, never saved, is asked about (Ne),
# and the plan is seen at once.
menu_text Soubor "$name.vx6"
box=$(wait_dialog)
[ -n "$box" ] || fail "opening over a new drawing never saved asked nothing"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key alt+n
wait_closed "$box" "asking whether to save the new drawing"
expect_prompt "$root"
sleep 1
park
shot recent-over-new
n=$(white_pixels recent-over-new 0 300 "$area_w" 140)
[ "$n" -gt 200 ] || fail "the drawing opened from the recent list over a new one shows $n pixels of its lines"
leave_through_file_menu

# Opened from the command line and left at once: Soubor > Konec asks
# whether to save all the same; Ne ends the program with 0.
open_from_command_line "$dwg" reopened
expect_lit reopened 0 405 "$area_w" 30 200 "the reopened drawing does not show its plan"
quit_answering_no "a drawing only opened"

# Opened again and printed from the window: A3 landscape.
open_from_command_line "$dwg" reopened-again
# Soubor > Tisk by its key: the recent drawings' items stand in the menu
# now. F1 and OK of the print information write the PDF.
before=$(date +%s)
sleep 1
click_at "$win" 30 8
sleep 0.4
xdotool key t Return
print_from_plot_menu
size=$(pdf_points "$pdf")
[ "$size" = "1191 x 842" ] || fail "the window's print after the reopen is $size pt, not A3 landscape (1191 x 842)"

# Soubor > Uložit jako under another name: the drawing goes on under the
# new name (the caption names it, the info line says it is saved), and
# Ctrl+S then writes the new file while the old one stays as it was.
# (Open, the old drawing's file has its locked name.)
old_sum=$(md5sum <"$(find "$home/dwg" -maxdepth 1 -iname "$name.vxl" | head -1)")
save_copy_as "$name-kopie"
copy_win=$(wait_window "$name-kopie")
[ -n "$copy_win" ] || fail "after Uložit jako the caption is \"$(xdotool getwindowname "$win")\", not the new name"
expect_info "je uložen"
expect_prompt "$root"
park
shot saved-as
expect_lit saved-as 0 405 "$area_w" 30 200 "the drawing saved under the new name does not show its plan"
copy_file=$saved_copy
copy_mtime=$(stat -c %.9Y "$copy_file")
sleep 1.1
xdotool key ctrl+s
expect_info "je uložen"
for _ in $(seq 50); do
  [ "$(stat -c %.9Y "$copy_file")" != "$copy_mtime" ] && break
  sleep 0.1
done
[ "$(stat -c %.9Y "$copy_file")" != "$copy_mtime" ] || fail "Ctrl+S after Uložit jako did not write the new file $copy_file"
[ "$(md5sum <"$dwg")" = "$old_sum" ] || fail "Ctrl+S after Uložit jako wrote the old drawing $dwg"
# The old drawing opened from the recent drawings at the file menu's end:
# the question whether to save the open one comes (Ne), and the old plan is
# seen at once (no zoom).
menu_text Soubor "1 $dwg"
answer_question "na.ten" alt+n "the recent drawing opened after Uložit jako"
expect_prompt "$root"
sleep 1
park
shot from-recent
expect_lit from-recent 0 405 "$area_w" 30 200 "the drawing opened from the recent list does not show its plan"
n=$(white_pixels from-recent 0 300 "$area_w" 140)
[ "$n" -gt 200 ] || fail "the drawing opened from the recent list shows $n pixels of its lines"
# The empty drawing opened over it from the list in turn: the question
# comes for the drawing only opened too (Ne), and nothing of its plan is
# left.
menu_text Soubor "$name-novy.vx6"
answer_question "na.ten" alt+n "opening from the recent list over a drawing only opened"
expect_prompt "$root"
sleep 1
park
shot empty-from-recent
n=$(white_pixels empty-from-recent 0 30 "$area_w" $((area_h - 32)))
[ "$n" = 0 ] || fail "the empty drawing opened from the recent list shows $n pixels of lines (the plan before it?)"
leave_through_file_menu

# The command line's export of the same drawing: A3 landscape.
out="$work/Tisk A3 – Příliš žluťoučký kůň.pdf"
"$exe" --export pdf -o "$out" "$dwg" >"$work/export.out" 2>"$work/export.err" ||
  fail "--export pdf failed: $(cat "$work/export.err")"
size=$(pdf_points "$out")
[ "$size" = "1191 x 842" ] || fail "--export pdf after the reopen gives $size pt, not A3 landscape (1191 x 842)"
echo "ok"
