#!/usr/bin/env bash
# Printing to a PDF file with real X events on a virtual display: a line is
# drawn; Soubor > Nastavení tiskárny opens the print setup form, where the
# PDF printer is shown, the A3 paper and the turned orientation are chosen
# with the mouse and the keys (the effective size read by OCR), the pen
# table shown, and OK pressed; Soubor > Tisk starts the plot and F1 plots.
# Ghostscript reads the PDF: one A3 landscape page. Two tiles across in the
# tiling menu print two A4 upright pages, one PDF a tile, the line on them.
# Shift+F1 of the plot menu saves the screen palette under a Czech name;
# F8 prints the line picked.
# Soubor > Export DWF
# writes "dům-přízemí.dwf", read back as a DWF stream. Soubor > Uložit: the
# settings are in the saved drawing; the form opened again shows A3, and
# other choices left with Storno leave the saved file byte for byte.
# Exit 77: Xvfb, xdotool, ImageMagick, tesseract with Czech or ghostscript
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v gs >/dev/null && command -v pdftoppm >/dev/null || exit 77
name="E2eTisk$$"
extra_cleanup() {
  find "$home" -maxdepth 3 -iname "$name*" -delete 2>/dev/null
}
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
park
shot empty
# A line across the top.
work_click 40 60
work_click 300 60
xdotool key shift+F10
expect_prompt "$root"
park
shot line
expect_changed empty line 100 40 100 40 20 "the line is not drawn"

# The form's picture and the text of a rectangle of it read by OCR.
form_shot() { import -window "$1" "$work/$2.png" 2>/dev/null || fail "no picture of the form"
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/$2.png" "$AD_E2E_SHOTS/$journey-$2.png"; guide_copy "$2"; return 0; }
form_text() {
  convert "$work/$1.png" -crop "${4}x${5}+$2+$3" +repage -colorspace gray -scale 300% "$work/formtext.png"
  tesseract "$work/formtext.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' '
}
# Soubor > Uložit kopii under the name `$1`: the file in `saved_file` (the
# drawing itself stays as it is, so that two copies show what changed in
# it between them).
save_copy() {
  menu Soubor 4
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "Soubor > Uložit kopii opened no dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type "$1.VX6"
  xdotool key Return
  saved_file=""
  for _ in $(seq 80); do
    saved_file=$(find "$home/dwg" -maxdepth 1 -iname "$1.VX6" | head -1)
    [ -n "$saved_file" ] && [ -s "$saved_file" ] && break
    sleep 0.1
  done
  [ -n "$saved_file" ] && [ -s "$saved_file" ] || fail "no drawing $1.VX6 saved: $(ls "$home/dwg")"
  sleep 0.5
}
# The file dialog just opened takes the path `$1` typed; fails unless file
# `$1` is then written (`$2` names what opened the dialog).
file_by_dialog() {
  file_into_dialog "$1" "$2"
  for _ in $(seq 50); do
    [ -s "$1" ] && break
    sleep 0.1
  done
  [ -s "$1" ] || fail "no file $1: $(ls "$work")"
}
# The two tile PDFs written after `$1` (seconds) into `tiles`; fails with `$2`.
wait_tiles() {
  tiles=()
  for _ in $(seq 150); do
    mapfile -t tiles < <(find "$home" -maxdepth 3 -iname "${name}_[12].pdf" -newermt "@$1" -size +0 2>/dev/null | sort)
    [ "${#tiles[@]}" = 2 ] && break
    sleep 0.1
  done
  [ "${#tiles[@]}" = 2 ] || fail "$2 gave ${#tiles[@]} PDF files, not 2: $(find "$home" -maxdepth 3 -iname "*.pdf")"
  sleep 1
}
# The page of PDF `$1` rendered as picture `$2`; its dark pixels in `dark`.
render_dark() {
  pdftoppm -r 40 -png -singlefile "$1" "$work/$2" || fail "the PDF $1 cannot be rendered"
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/$2.png" "$AD_E2E_SHOTS/$journey-$2.png"
  dark=$(convert "$work/$2.png" -colorspace gray -threshold 60% -negate -format "%[fx:round(mean*w*h)]" info:)
}

# Soubor > Nastavení tiskárny: the PDF printer, A3, turned, OK.
print_setup_open
form_shot "$form" setup-opened
printer=$(form_text setup-opened 160 36 140 26)
grep -q "PDF" <<<"$printer" || fail "the printer shown is '$printer', not PDF"
print_setup_paper A3 na-sirku
form_shot "$form" setup-a3
size=$(effective_size_text "$work/setup-a3.png")
grep -q "297[.,]00" <<<"$size" && grep -q "420[.,]00" <<<"$size" || fail "the effective size reads '$size', not 297 by 420 mm"
pen=$(form_text setup-a3 268 398 96 20)
grep -qiE "STA.DARD" <<<"$pen" || fail "no pen table shown: '$pen'"
# The pen table editor from the form, seen and left with Escape (Storno).
click_at "$form" 432 408
pens=$(wait_dialog "Tabulka per")
[ -n "$pens" ] || fail "Upravit... opened no pen table editor"
sleep 0.6
form_shot "$pens" pen-editor
caption=$(xdotool getwindowname "$pens")
grep -q "STANDARD.PEN" <<<"$caption" || fail "the pen table editor shows '$caption'"
xdotool key Escape
wait_closed "$pens" "pen table editor"
click_at "$form" 360 448
wait_closed "$form" "print setup"
park
shot after-setup

# Soubor > Tisk: the sheet's outline over the drawing; the scale 1:1 (F4,
# then the scales' F4: a new drawing plots at 1:100, and the line is short)
# and the sheet placed with a point on the line (the outline follows the
# cursor), then F1 plots.
before=$(date +%s)
menu Soubor 8 1
sleep 1
park
shot plot-menu
xdotool key F4
expect_prompt "Zvolte funkci kreslení"
xdotool key F4
expect_prompt "Zadejte střed listu"
expect_info "1:1"
work_move 150 70
sleep 0.3
park
shot sheet-moving
work_click 170 60
expect_prompt "Zvolte funkci kreslení"
park
shot sheet-placed
expect_changed plot-menu sheet-placed 0 0 "$area_w" "$area_h" 50 "the sheet's outline did not move"
# F1: the print information form shows the printer and the pen table; OK prints.
xdotool key F1
info=$(wait_dialog "Informace")
[ -n "$info" ] || fail "F1 opened no print information form"
sleep 0.6
form_shot "$info" print-info
convert "$work/print-info.png" -crop 398x150+0+0 +repage -colorspace gray -scale 300% "$work/infotext.png"
shown=$(tesseract "$work/infotext.png" - -l ces --psm 6 2>/dev/null | tr '\n' ' ')
grep -q "PDF" <<<"$shown" || fail "the print information form shows '$shown', not the PDF printer"
xdotool key Return
wait_closed "$info" "print information"
pdf=""
for _ in $(seq 150); do
  pdf=$(find "$home" -maxdepth 3 -iname "$name*.pdf" -newermt "@$before" 2>/dev/null | head -1)
  [ -n "$pdf" ] && [ -s "$pdf" ] && break
  sleep 0.1
done
[ -n "$pdf" ] && [ -s "$pdf" ] || fail "no PDF file was written"
sleep 1
park
shot printed

# What the PDF holds: one A3 landscape page (1190.55 x 841.89 points) with the sentence.
box=$(gs -q -dNODISPLAY -dNOSAFER -c "($pdf) (r) file runpdfbegin 1 pdfgetpage /MediaBox pget pop == quit" 2>/dev/null)
read -r -a mb <<<"$(tr -d '[]' <<<"$box")"
[ "${#mb[@]}" = 4 ] || fail "the PDF's page has no size: '$box'"
w=$(printf '%.0f' "${mb[2]}") h=$(printf '%.0f' "${mb[3]}")
[ "$w" = 1191 ] && [ "$h" = 842 ] || fail "the page is ${w} x ${h} points, not A3 landscape (1191 x 842)"
pages=$(gs -q -dNODISPLAY -dNOSAFER -c "($pdf) (r) file runpdfbegin pdfpagecount = quit" 2>/dev/null)
[ "$pages" = 1 ] || fail "$pages pages, not 1"
# The page holds the drawing: the line, dark on white, across the middle of the sheet.
if command -v pdftoppm >/dev/null; then
  pdftoppm -r 40 -png -singlefile "$pdf" "$work/pdfpage" || fail "the PDF cannot be rendered"
else
  gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r40 -sOutputFile="$work/pdfpage.png" "$pdf" || fail "the PDF cannot be rendered"
fi
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/pdfpage.png" "$AD_E2E_SHOTS/$journey-pdfpage.png"
dark=$(convert "$work/pdfpage.png" -colorspace gray -threshold 60% -negate -format "%[fx:round(mean*w*h)]" info:)
[ "${dark:-0}" -ge 40 ] || fail "the PDF page is blank ($dark dark pixels)"

# F10 tiling, F1 tile counts 2 across and 1 down: leaving the tiling menu
# shows the sheet divided by its tile line; F1 prints each tile on a page
# of its own: two PDF files, each half the A3 landscape sheet (A4 upright).
xdotool key F10
expect_prompt "Zvolte funkci dělení na listy"
xdotool key F1
expect_prompt "Počet listů ve směru x"
xdotool type 2
xdotool key Return
expect_prompt "Počet listů ve směru y"
xdotool type 1
xdotool key Return
expect_prompt "Zvolte funkci dělení na listy"
xdotool key shift+F10
expect_prompt "Zadejte střed listu"
xdotool key shift+F10
expect_prompt "Zvolte funkci kreslení"
park
shot tiles-outline
expect_changed printed tiles-outline 0 0 "$area_w" "$area_h" 20 "the sheet shows no tile line"
before=$(date +%s)
sleep 1
xdotool key F1
info=$(wait_dialog "Informace")
[ -n "$info" ] || fail "F1 opened no print information form for the tiles"
sleep 0.6
xdotool key Return
wait_closed "$info" "print information (tiles)"
wait_tiles "$before" "the tiles"
dark_total=0
for t in "${tiles[@]}"; do
  tbox=$(gs -q -dNODISPLAY -dNOSAFER -c "($t) (r) file runpdfbegin 1 pdfgetpage /MediaBox pget pop == quit" 2>/dev/null)
  read -r -a tb <<<"$(tr -d '[]' <<<"$tbox")"
  [ "${#tb[@]}" = 4 ] || fail "the tile $t has no page size: '$tbox'"
  tw=$(printf '%.0f' "${tb[2]}") th=$(printf '%.0f' "${tb[3]}")
  [ "$tw" = 595 ] && [ "$th" = 842 ] || fail "the tile $t is ${tw} x ${th} points, not A4 upright (595 x 842)"
  render_dark "$t" "$(basename "$t" .pdf)"
  dark_total=$((dark_total + ${dark:-0}))
done
[ "$dark_total" -ge 40 ] || fail "the tiles hold no part of the line ($dark_total dark pixels)"
park
shot tiles-printed

# Shift+F1 in the plot menu: the palette files; F1 saves the screen palette
# under a Czech name, 256 lines of "R G B".
xdotool key shift+F1
expect_prompt "Zvolte práci se soubory palety"
park
shot palette-menu
xdotool key F1
rgb="$work/Příliš žluťoučký kůň.RGB"
file_by_dialog "$rgb" "F1 of the palette files"
n=$(tr -d '\r' <"$rgb" | grep -cE '^[0-9]+ [0-9]+ [0-9]+ ?$')
[ "$n" = 256 ] || fail "the palette file holds $n colour lines, not 256"
expect_prompt "Zvolte práci se soubory palety"
xdotool key shift+F10
expect_prompt "Zvolte funkci kreslení"
park
shot palette-saved

# F8: the selection; the line picked is printed at once (in its two tiles),
# then the selection is asked again, left with Shift+F10.
xdotool key F8
expect_prompt "Vyberte prvek ke kreslení"
park
shot select
before=$(date +%s)
sleep 1
work_click 150 60
wait_tiles "$before" "the selection"
dark_total=0
for t in "${tiles[@]}"; do
  render_dark "$t" "sel-$(basename "$t" .pdf)"
  dark_total=$((dark_total + ${dark:-0}))
done
[ "$dark_total" -ge 40 ] || fail "the selection's pages do not hold the line ($dark_total dark pixels)"
expect_prompt "Vyberte prvek ke kreslení"
xdotool key shift+F10
expect_prompt "Zvolte funkci kreslení"
park
shot selection-printed

# The plot menu left, Soubor > Export DWF into "dům-přízemí.dwf": the DWF
# stream holds its header, 256 colours, the line and the end.
xdotool key shift+F10
expect_prompt "$root"
dwf="$work/dům-přízemí.dwf"
menu Soubor 13 1
file_by_dialog "$dwf" "Soubor > Export DWF"
park
shot dwf
report=$(/usr/bin/python3 - "$dwf" "$name" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
problems = []
if lines[0] != "(DWF V00.55)":
    problems.append("header %r" % lines[0])
if lines[-2:] != ["(EndOfDWF)", ""]:
    problems.append("no end")
maps = [l for l in lines if l.startswith("(ColorMap 256 ")]
if len(maps) != 1 or len(maps[0][:-1].split()) != 258:
    problems.append("no colour map of 256")
src = [l for l in lines if l.startswith("(Source ")]
if not src or sys.argv[2] not in src[0]:
    problems.append("source %r" % src)
drawn = [l for l in lines if l.startswith("L ")]
if not drawn:
    problems.append("no lines")
print("; ".join(problems) or "ok", "(%d lines)" % len(drawn))
sys.exit(1 if problems else 0)
PY
) || fail "the DWF file as read back: $report"

# Soubor > Uložit: the settings are in the saved drawing.
save_copy "$name-1"
dwg="$saved_file"
for key in VX-PrnName VX-SzIndex VX-DvRot VX-PenTable; do
  grep -aq "$key" "$dwg" || fail "the saved drawing has no $key"
done
grep -aq "STANDARD.PEN" "$dwg" || fail "the saved drawing does not name the pen table"
cp "$dwg" "$work/saved.vx6"

# The form again: it shows what was stored; A4 and normal chosen, then Storno.
print_setup_open
form_shot "$form" setup-again
size=$(form_text setup-again 18 188 420 22)
grep -q "420[.,]00" <<<"$size" || fail "the form opened again shows '$size', not the A3 page"
print_setup_paper A4 na-vysku
form_shot "$form" setup-changed
click_at "$form" 445 448
wait_closed "$form" "print setup (Storno)"
save_copy "$name-2"
cmp -s "$saved_file" "$work/saved.vx6" || fail "Storno changed the drawing: $saved_file differs from $dwg"
park
shot end
echo "ok"
