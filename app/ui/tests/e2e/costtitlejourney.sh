#!/usr/bin/env bash
# The cost estimate and the title block as a newcomer reaches them, with real
# X events on a virtual display: a new drawing, the ZAK switch,
# Architektura > Stěna (a new zone 1) and four walls clicked as one chain;
# Architektura > Rozpočet and F1 (the whole drawing) open the estimate
# dialog on the walls' quantities, OK shows the report, "Uložit CSV…" saves it under a Czech name
# and Python's csv module reads the walls' row back; Soubor > Razítko výkresu
# opens the title block dialog, OK and a click place the block, identify on
# the block opens its dialog again (Storno keeps it); Soubor > Tisk
# plots the sheet into a PDF whose page shows the title block; Rozpočet again
# opens on the prices the drawing kept. Exit 77:
# Xvfb, xdotool, ImageMagick, tesseract with Czech or pdftoppm missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdftoppm >/dev/null || exit 77
name="E2eRozpocet$$"
extra_cleanup() { find "$home" -maxdepth 3 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"
root="Počáteční bod čáry"

# The text OCR reads in picture `$1`.
dialog_text() {
  convert "$work/$1.png" -colorspace gray -resize 200% "$work/$1-ocr.png"
  tesseract "$work/$1-ocr.png" - -l ces --psm 6 2>/dev/null | tr -s ' \n' ' '
}

# 1: four walls round a house in a new zone.
new_drawing "$name"
# Zoomed out (M-), so that the house fits the work window.
walls_in_zone_one 5
wall_chain "100 80" "420 80" "420 320" "100 320" "100 80"
xdotool key shift+F10
expect_prompt "$walls"
park
shot walls

# 2: Architektura > Rozpočet: the estimate dialog on the walls' quantities.
estimate_dialog estimate
text=$(dialog_text estimate)
echo "estimate: $text"
grep -q "Pozemek" <<<"$text" || fail "the estimate dialog shows no cost groups: $text"
# The maximum prices: the construction's unit price becomes the table's 9200.
click_at "$dlg" 527 142
window_shot "$dlg" estimate-max 0.4
text=$(dialog_text estimate-max)
grep -q "9200" <<<"$text" || fail "Maximum does not take the table's maximum price: $text"
estimate_report report
text=$(dialog_text report)
echo "report: $text"
grep -q "Stěny" <<<"$text" || fail "the report shows no walls: $text"
grep -q "Celkem" <<<"$text" || fail "the report shows no total: $text"

# "Uložit CSV…" under a Czech name; Python's csv module reads it back.
csv="$work/Dům-rozpočet.csv"
report_csv "$csv"
row=$(python3 - "$csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))
walls = [r for r in rows if r and r[0] == "Stěny"]
total = [r for r in rows if r and r[0] == "Celkem"]
if not walls or not total:
    sys.exit("no walls or no total")
length = float(walls[0][3].replace(",", "."))
print(walls[0][2], length)
PY
) || fail "the CSV does not read back: $row"
echo "CSV walls: $row"
read -r count length <<<"$row"
[ "$count" = 4 ] || fail "the CSV counts $count walls, not 4"
python3 -c "import sys; sys.exit(0 if float('$length') > 1 else 1)" || fail "the walls' length in the CSV is $length"
# "Tisk…": the drawing's printer is the PDF printer, so the report goes
# into a PDF file whose page reads the walls' row (OCR).
click_at "$report" 226 $((HEIGHT - 22))
files=$(wait_window "^Tisk rozpočtu do PDF$")
[ -n "$files" ] || fail "Tisk… opened no PDF file dialog"
sleep 0.5
reportpdf="$work/Dům-rozpočet.pdf"
xdotool key ctrl+a
xdotool type --delay 40 "$reportpdf"
xdotool key Return
wait_closed "$files" "of the file (PDF)"
for _ in $(seq 50); do [ -s "$reportpdf" ] && break; sleep 0.1; done
[ -s "$reportpdf" ] || fail "the report was not printed into $reportpdf"
sleep 0.5
pdftoppm -r 150 -png -singlefile "$reportpdf" "$work/reportpage" || fail "the report's PDF cannot be rendered"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/reportpage.png" "$AD_E2E_SHOTS/$journey-reportpage.png"
text=$(tesseract "$work/reportpage.png" - -l ces --psm 6 2>/dev/null | tr -s ' \n' ' ')
grep -q "Stěny" <<<"$text" && grep -q "Celkem" <<<"$text" || fail "the printed report shows no walls or total: $text"
click_at "$report" $((WIDTH - 50)) $((HEIGHT - 22))  # Zavřít
wait_closed "$report" "of the report"
expect_info "Rozpočet: množství převzata z výkresu."
expect_prompt "Rozpočet: F1 celý výkres"
xdotool key shift+F10
expect_prompt "$walls"
xdotool key shift+F10
expect_prompt "$root"

# 3: Soubor > Tisk: the plot scale 1:50 (F4, then the scales' F9), the
# sheet's middle on the house; the plot menu left without plotting. The
# title block then takes the sheet's scale.
plot_sheet_middle_at F9 260 200
xdotool key shift+F10
expect_prompt "$root"

# 4: Soubor > Razítko výkresu: the dialog, OK, the corner clicked at the
# house's lower right corner.
park
shot before-block
menu Soubor 19 1
dlg=$(wait_window '^Razítko výkresu$')
[ -n "$dlg" ] || fail "Soubor > Razítko výkresu opened no title block dialog: $(tail -3 "$work/err")"
window_shot "$dlg" titleblock 0.4
# "Upravit údaje projektu...": the drawing's project fields once more; the
# preview still shows the drawing's name.
click_at "$dlg" 156 302
window_shot "$dlg" titleblock-project 0.4
text=$(dialog_text titleblock-project)
grep -q "E2eRozpocet" <<<"$text" || fail "the title block's preview lost the drawing's name: $text"
click_at "$dlg" 677 25  # OK
wait_closed "$dlg" "of the title block (OK)"
expect_prompt "Razítko: pravý dolní roh razítka"
work_click 420 320
expect_info "Razítko umístěno."
park
shot block
# The block reaches from the corner to the left and up: lines and texts there.
expect_changed before-block block 120 120 280 190 200 "the title block does not show"
# Identify (Shift+F1) on the block's date opens the block's own dialog
# again, on its texts; Esc (Storno) leaves the block as it is.
xdotool key shift+F1
expect_prompt "Ukažte prvek k identifikaci"
work_click 205 232
dlg=$(wait_window '^Razítko výkresu$')
[ -n "$dlg" ] || fail "identify on the title block opened no title block dialog: $(tail -3 "$work/err")"
window_shot "$dlg" titleblock-identified 0.4
text=$(dialog_text titleblock-identified)
grep -q "E2eRozpocet" <<<"$text" || fail "the identified title block's dialog lost the drawing's name: $text"
xdotool key Escape
wait_closed "$dlg" "of the identified title block (Storno)"
expect_info "Razítko: úpravy zrušeny, výkres beze změny."
expect_prompt "Ukažte prvek k identifikaci"
xdotool key shift+F10
expect_prompt "$root"

# 5: Soubor > Tisk, F1 and OK: the PDF, whose page shows the title block's
# texts (its date and the drawing's name, read by OCR).
print_pdf_page
text=$(tesseract "$work/pdfpage.png" - -l ces --psm 11 2>/dev/null | tr -s ' \n' ' ')
echo "PDF: $text"
grep -q "$(date +%Y)" <<<"$text" || fail "the PDF shows no title block date: $text"
xdotool key shift+F10
expect_prompt "$root"

# 6: the drawing keeps its estimate: Rozpočet again opens on the maximum
# prices chosen before; Storno leaves the menu waiting.
estimate_dialog estimate-again
text=$(dialog_text estimate-again)
grep -q "9200" <<<"$text" || fail "the drawing did not keep its estimate's maximum prices: $text"
click_at "$dlg" 905 59  # Storno
wait_closed "$dlg" "of the estimate (Storno)"
expect_prompt "Rozpočet: F1 celý výkres"
xdotool key shift+F10
echo "ok"
