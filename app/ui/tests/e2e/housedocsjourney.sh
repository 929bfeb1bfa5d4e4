#!/usr/bin/env bash
# A house's documents as a newcomer makes them, with real X events on a
# virtual display: a new drawing, the wall mode (ZAK), a zone 1 with its own
# heights (2500), four outer walls 300 wide as one closed chain round 6 x 5 m
# (axes) and an inner wall; a ceiling in the left room and its room label.
# The roof designer (walls menu Shift+F7) clicked inside the right room
# takes the walls' outer ring ("obrys: vnější líc zdí"): the roof covers
# both rooms; Ctrl+Z and Ctrl+Y say what they did. Soubor > Uložit jako with
# the offered name saves once (no dialog again). Architektura > Rozpočet:
# the report's CSV holds the gross floor area inside the outer faces,
# 6.3 x 5.3 = 33.39 m², and the gross volume of that area up to the walls'
# or the ceiling's top. The title block placed at 1:100; in the print
# settings (Nastavení tisku of the print information) the paper A3 and
# "Otočená": the greyed Šířka and Délka keep the free size (297 and 210),
# the effective size says 297 by 420, the print information "A3 420 × 297
# mm"; the print scale set to 1:50 and the sheet's
# centre clicked: the view is zoomed out and the sheet's outline is in
# sight; the block updated: the printed PDF page is A3 landscape (pdfinfo),
# keeps the block 147 mm wide, the house's 6300 mm outer wall measures
# 126 mm and a room's 2700 mm 54 mm, and the room's label and the block's
# date are on it (OCR). Shading shows the
# roof's hips. Saved, Soubor > Konec asks whether to save before it ends
# (as it always does), and Ne ends the program.
# Exit 77: Xvfb, xdotool, ImageMagick, tesseract with Czech or pdftoppm
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdftoppm >/dev/null && command -v pdfinfo >/dev/null || exit 77
name="E2eDokumenty$$"
extra_cleanup() { find "$home" -maxdepth 3 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
walls_prompt="Kreslete dvojčáry nebo zvolte funkci"

# Places on the work window of the drawing zoomed out five steps: a metre
# is 50.4 pixels; the drawing's point x, y (mm) is at px_x, px_y.
px_x() { echo $(((57 * 1000 + ($1 + 3000) * 504 / 10 + 500) / 1000)); }
px_y() { echo $(((85 * 1000 + (3000 - $1) * 504 / 10 + 500) / 1000)); }
X0=$(px_x -3000) X1=$(px_x 3000) XM=$(px_x 0) Y0=$(px_y 3000) Y1=$(px_y -2000)
YM=$(((Y0 + Y1) / 2))

# In the plot menu: F1, the print information's "Nastavení tisku", the
# paper A3 and "Otočená" in the print settings (the greyed width and length
# keep the free size the new drawing took, its A4 sheet 297 x 210; the
# effective size shows the A3), OK; the print information names "A3 420 ×
# 297 mm"; Storno back to the plot menu.
a3_landscape() {
  local info setup t
  xdotool key F1
  info=$(wait_dialog "Informace")
  [ -n "$info" ] || fail "F1 of the plot opened no print information form"
  sleep 0.6
  eval "$(xdotool getwindowgeometry --shell "$info")"
  click_at "$info" 60 $((HEIGHT - 22))  # Nastavení tisku
  wait_closed "$info" "of the print information (Nastavení tisku)"
  setup=$(wait_window "^Parametry tiskárny")
  [ -n "$setup" ] || fail "Nastavení tisku opened no print settings"
  sleep 0.6
  click_at "$setup" 275 145  # Velikost
  sleep 0.5
  xdotool type --delay 80 "A3"
  xdotool key Return
  sleep 0.4
  click_at "$setup" 30 288  # Otočená (the paper on the device)
  sleep 0.4
  t=$(window_text setup-a3 "$setup")
  echo "print settings: $t"
  grep -Eq "A3" <<<"$t" || fail "the print settings did not take A3: $t"
  # The greyed fields, read one by one with their light grey made dark.
  local sizes="" c
  for c in "60x18+82+164" "60x18+304+164"; do
    convert "$work/setup-a3.png" -crop "$c" +repage -colorspace gray -level 62%,92% -bordercolor white -border 10 -scale 400% "$work/field.png"
    sizes+="$(tesseract "$work/field.png" - --psm 7 -c tessedit_char_whitelist=0123456789., 2>/dev/null | tr -d ' \n') "
  done
  echo "greyed width and length: $sizes"
  grep -Eq "^297[.,]00 210[.,]00 $" <<<"$sizes" || fail "the greyed width and length do not keep the free size: $sizes"
  t=$(effective_size_text "$work/setup-a3.png")
  grep -q "297[.,]00" <<<"$t" && grep -q "420[.,]00" <<<"$t" || fail "the effective size does not name A3: $t"
  click_at "$setup" 360 448  # OK
  wait_closed "$setup" "of the print settings (OK)"
  info=$(wait_dialog "Informace")
  [ -n "$info" ] || fail "the print information did not come back after the print settings"
  sleep 0.6
  t=$(window_text info-a3 "$info")
  echo "print information: $t"
  grep -Eq "A3 420 [×xX] 297 mm" <<<"$t" || fail "the print information does not name A3 420 × 297 mm: $t"
  eval "$(xdotool getwindowgeometry --shell "$info")"
  click_at "$info" $((WIDTH - 52)) $((HEIGHT - 22))  # Storno
  wait_closed "$info" "of the print information (Storno)"
  expect_prompt "Zvolte funkci kreslení"
}

walls_again() {
  expect_prompt "$root"
  xdotool key shift+F3
  expect_prompt "$walls_prompt"
}
to_root() {
  for _ in 1 2 3 4; do
    wait_line prompt "$root" 1 && return 0
    xdotool key shift+F10
    sleep 0.3
  done
  expect_prompt "$root"
}

# 1: the house's walls.
new_drawing "$name"
walls_in_zone_one 5
work_click "$X0" "$Y0"
expect_prompt "Další bod stěny"
wall_chain "$X1 $Y0" "$X1 $Y1" "$X0 $Y1" "$X0 $Y0"
wall_chain "$XM $Y0" "$XM $Y1"
xdotool key shift+F10
expect_prompt "$walls_prompt"

# 2: the ceiling in the left room (F8) and the room with its label (F9).
xdotool key F8
expect_prompt "Strop: klikněte do místnosti"
work_click $(((X0 + XM) / 2)) "$YM"
expect_prompt "Strop: klikněte do místnosti"
xdotool key shift+F10
expect_prompt "$walls_prompt"
xdotool key F9
expect_prompt "Ukažte bod uvnitř místnosti"
work_click $((XM - 8)) $((YM + 60))
# The room's name is asked first.
expect_prompt "Jméno místnosti"
for _ in $(seq 12); do xdotool key BackSpace; done
xdotool type --delay 60 "Kuchyň"
xdotool key Return
expect_prompt "Zadejte počáteční bod textu"
work_click $((X0 + 12)) "$YM"
for _ in 1 2 3; do
  wait_line prompt "$walls_prompt" 1 && break
  xdotool key shift+F10
done
expect_prompt "$walls_prompt"
park
settled_shot house

# 3: the roof designer, a click inside the right room: the walls' outer
# ring, the roof over both rooms.
xdotool key shift+F7
expect_prompt "bod uvnitř zdí"
work_click $(((XM + X1) / 2)) "$YM"
expect_prompt "vnější líc zdí" 20
xdotool key Return
dlg=$(wait_window "^Editor střechy$")
[ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
window_shot "$dlg" roof-editor 1
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (OK)"
expect_info "Střecha je vložena, ploch krytiny: 4"
park
settled_shot roof
# The roof's hips run into both rooms, from all four corners of the house.
expect_changed house roof $((X0 + 20)) $((Y0 + 20)) $((XM - X0 - 40)) $((Y1 - Y0 - 40)) 40 "the roof does not cover the left room"
expect_changed house roof $((XM + 20)) $((Y0 + 20)) $((X1 - XM - 40)) $((Y1 - Y0 - 40)) 40 "the roof does not cover the right room"
for c in "$X0 $Y0" "$X1 $Y0" "$X0 $Y1" "$X1 $Y1"; do
  read -r cx cy <<<"$c"
  expect_changed house roof $((cx - 12)) $((cy - 12)) 24 24 6 "no hip at the house's corner $cx,$cy"
done
xdotool key shift+F10
expect_prompt "$walls_prompt"
xdotool key shift+F10
expect_prompt "$root"
# Undo and redo say what they did; the info of the roof does not stay.
xdotool key ctrl+z
expect_info "Poslední krok vrácen zpět"
xdotool key ctrl+y
expect_info "Vrácený krok obnoven"

# 4: Soubor > Uložit jako with the offered name: saved once, no dialog again.
asked=$(date +%s)
sleep 1
menu Soubor 3
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "Soubor > Uložit jako opened no dialog"
sleep 0.5
window_shot "$dlg" saveas 0.2
xdotool windowfocus "$dlg" 2>/dev/null
xdotool key Return
wait_closed "$dlg" "of Uložit jako"
sleep 1.5
again=$(other_window --name . 5)
[ -z "$again" ] || fail "Uložit jako with the drawing's own name asks again: $(xdotool getwindowname "$again")"
# A new drawing is saved under its locked name while it is open.
saved=$(find "$home" -maxdepth 3 -iname "$name.VX[6L]" -size +0 -newermt "@$asked" 2>/dev/null | head -1)
[ -n "$saved" ] || fail "Uložit jako with the own name saved nothing: $(find "$home" -maxdepth 3 -iname "$name*")"

# 5: the cost estimate's CSV against the house.
estimate_dialog estimate
estimate_report
csv="$work/$name-rozpočet.csv"
report_csv "$csv" estimate.csv
figures=$(python3 - "$csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))
def row(caption):
    r = [r for r in rows if r and r[0].startswith(caption)]
    if not r:
        sys.exit("no row " + caption)
    return r[0]
def num(s):
    return float(s.replace("\u00a0", "").replace(" ", "").replace(",", "."))
bgf = num(row("Hrubá podlažní plocha")[5])
bri = num(row("Obestavěný prostor")[8])
ceiling = row("Stropy")
t = num(ceiling[8]) / num(ceiling[5])  # the ceiling's thickness
problems = []
# 6.3 x 5.3 m inside the outer faces.
if abs(bgf - 33.39) > 0.01:
    problems.append("gross floor area %.2f, not 33.39" % bgf)
# Up to the walls' top (2.5 m) or to the ceiling's on them.
if min(abs(bri - 33.39 * h) for h in (2.5, 2.5 + t)) > 0.05:
    problems.append("gross volume %.3f, not 33.39 x 2.5 or x %.3f" % (bri, 2.5 + t))
print("; ".join(problems) or "ok", "BGF %.2f BRI %.3f ceiling %.3f m" % (bgf, bri, t))
sys.exit(1 if problems else 0)
PY
) || fail "the CSV's figures: $figures"
echo "CSV: $figures"
click_at "$report" $((WIDTH - 50)) $((HEIGHT - 22))  # Zavřít
wait_closed "$report" "of the report"
to_root

# 6: the title block at 1:100, then the print scale 1:50 and the sheet on the
# house, the block updated; the PDF.
# The block belongs in the lower right corner of the A3 sheet at 1:50,
# whose middle is given at (1500, -500), right of and below the house's
# middle, so that the block, 147 x 86 mm on the page, stays clear of the
# plan: the sheet's corner lies at (12000, -7925). Home centres the view on
# the pointer: twice, on (4000, -1900), then (7250, -2945); the work
# window's corner is then about (11400, -7300).
# The place of the drawing's point x, y (mm) in a view centred on vx, vy.
view_px() { echo $((area_w / 2 + ($1 - $3) * 504 / 10000)) $((area_h / 2 - ($2 - $4) * 504 / 10000)); }
work_move "$(px_x 4000)" "$(px_y -1900)"
xdotool key Home
sleep 0.8
read -r hx hy <<<"$(view_px 7250 -2945 4000 -1900)"
work_move "$hx" "$hy"
xdotool key Home
sleep 0.8
menu Soubor 19 1
dlg=$(wait_window '^Razítko výkresu$')
[ -n "$dlg" ] || fail "Soubor > Razítko výkresu opened no title block dialog: $(tail -3 "$work/err")"
click_at "$dlg" 677 25  # OK
wait_closed "$dlg" "of the title block (OK)"
expect_prompt "Razítko: pravý dolní roh razítka"
expect_info "1:100"
work_click $((area_w - 8)) $((area_h - 8))
expect_info "Razítko umístěno."
# The paper: A3 turned (landscape, as the house with its title block
# needs), chosen in the print settings the print information opens.
menu Soubor 8 1
expect_prompt "Zvolte funkci kreslení"
a3_landscape
xdotool key F4
expect_prompt "Zvolte funkci kreslení"
xdotool key F9
expect_prompt "Zadejte střed listu"
park
shot before-sheet
# The sheet's middle, off this view: the view back towards it first.
read -r hx hy <<<"$(view_px 4500 -1700 7250 -2945)"
work_move "$hx" "$hy"
xdotool key Home
sleep 0.8
read -r hx hy <<<"$(view_px 1500 -500 4500 -1700)"
work_click "$hx" "$hy"
expect_prompt "Zvolte funkci kreslení"
park
shot sheet
# The sheet at 1:50 is larger than the view: the view is zoomed out round
# it and its dashed outline, 420 x 297 mm wide, is in sight.
sheet_w=$(python3 - "$work/sheet.ppm" "$area_x" "$area_y" "$area_w" "$area_h" <<'PY'
import sys
d = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = map(int, d[1].split())
px = d[3]
ax, ay, aw, ah = map(int, sys.argv[2:])
# The rows of the sheet's long edges: light pixels (the dashes, or the
# page's solid line) over more than 45 % of the row, where the grid's
# crosses and dots light under 30 %.
best = 0
for y in range(ay + 2, ay + ah - 2):
    n = sum(1 for x in range(ax + 2, ax + aw - 2) if min(px[3 * (w * y + x):3 * (w * y + x) + 3]) > 100)
    best = max(best, n)
print(best)
PY
)
[ "${sheet_w:-0}" -gt $((area_w * 45 / 100)) ] || fail "no sheet outline in sight after the sheet's centre was given (lit row $sheet_w)"
xdotool key shift+F10
to_root
menu Soubor 19 1
dlg=$(wait_window '^Razítko výkresu$')
[ -n "$dlg" ] || fail "the title block dialog did not open again"
click_at "$dlg" 677 25  # OK
wait_closed "$dlg" "of the title block (OK, updated)"
to_root
park
settled_shot block
print_pdf_page
# The page is A3 landscape, as the print information said.
pdfinfo "$pdf" | grep -Eq "Page size: +(1190\.[0-9]+|1191) x (841\.[0-9]+|842) pts" ||
  fail "the PDF page is not A3 landscape: $(pdfinfo "$pdf" | grep 'Page size')"
# The runs of dark pixels along the rows, in mm of the page: a room's
# inside, 2700 mm between the walls' faces, is 54 mm long; the title
# block's frame 147 mm wide.
convert "$work/pdfpage.png" -colorspace gray "$work/pdfpage.pgm" || fail "the PDF's page cannot be read"
# (Whole millimetres, each rounded as before.)
runs=$(for v in $(pdf_line_runs "$work/pdfpage.pgm" rows 150); do printf '%.0f ' "$v"; done)
echo "long lines on the page (mm): $runs"
grep -Eqw "5[3-5]" <<<"$runs" || fail "the room's 2700 mm do not measure 54 mm on the page: $runs"
grep -Eqw "14[6-8]" <<<"$runs" || fail "the title block is not 147 mm wide on the page: $runs"
# The house's outer walls measured in the page's own lines (poppler's SVG
# of the PDF): the 6300 mm long faces run 126 mm across the page, the
# 5300 mm ones 106 mm down it (the roof's eaves, 7.3 x 6.3 m, run 146 mm
# across and 126 mm down).
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$pdf" "$AD_E2E_SHOTS/$journey.pdf"
pdftocairo -svg "$pdf" "$work/page.svg" || fail "the PDF cannot be read as lines"
walls=$(python3 - "$work/page.svg" <<'PY'
import re, sys
svg = open(sys.argv[1], encoding="utf-8").read()
found = set()
for m in re.finditer(r'<path\b([^>]*)>', svg):
    attrs = m.group(1)
    d = re.search(r'\bd="([^"]*)"', attrs)
    if not d:
        continue
    t = re.search(r'transform="matrix\(([^)]*)\)"', attrs)
    a, b, c, e_, f, g = (float(v) for v in re.split(r"[ ,]+", t.group(1).strip())) if t else (1, 0, 0, 1, 0, 0)
    tokens = re.findall(r"[MLCZmlcz]|-?[0-9.]+(?:e-?[0-9]+)?", d.group(1))
    pts, cmd, nums, last = [], None, [], None
    def point(x, y):
        return (a * x + c * y + f, b * x + e_ * y + g)
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        if tok in "MLCZmlcz":
            cmd = tok
            i += 1
            if cmd in "Zz":
                last = None
            continue
        if cmd in ("M", "L"):
            p = point(float(tokens[i]), float(tokens[i + 1]))
            i += 2
            if cmd == "L" and last:
                dx, dy = p[0] - last[0], p[1] - last[1]
                mm = (dx * dx + dy * dy) ** 0.5 * 25.4 / 72
                if mm > 20 and (abs(dy) < 0.05 * abs(dx) or abs(dx) < 0.05 * abs(dy)):
                    found.add(("across" if abs(dx) > abs(dy) else "down", round(mm, 1)))
            last = p
        elif cmd == "C":
            last = point(float(tokens[i + 4]), float(tokens[i + 5]))
            i += 6
        else:
            i += 1
def has(way, mm):
    return any(w == way and abs(v - mm) <= 0.6 for w, v in found)
print(" ".join("%s %.1f" % f for f in sorted(found)))
sys.exit(0 if has("across", 126) and has("down", 106) else 1)
PY
) || fail "the house's outer walls, 6300 and 5300 mm, do not measure 126 and 106 mm on the page: $walls"
echo "lines on the page (mm): $walls"
text=$(tesseract "$work/pdfpage.png" - -l ces --psm 11 2>/dev/null | tr -s ' \n' ' ')
echo "PDF: $text"
# The title block's date: the page's own text where the PDF carries it,
# else the date's shape in the OCR (which reads a 3 as 5 and a 7 as "/"
# on some days, so the year alone is no test).
pdftext=$(pdftotext "$pdf" - 2>/dev/null | tr -s ' \n' ' ')
grep -q "$(date +%d.%m.%Y)" <<<"$pdftext" ||
  grep -Eq "(^| )[0-9]{2}\.[0-9]{2}\.?[0-9]{3}" <<<"$text" ||
  fail "the PDF shows no title block date: $text / $pdftext"
grep -Eq "Plocha|12[ ,.]?69|m²|m2" <<<"$text" || fail "the PDF shows no room label: $text"
xdotool key shift+F10
to_root

# 7: shading: the roof's hips drawn between its faces.
root3d="Kreslit lze jen v půdorysu; funkční klávesa"
isometric_view
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F8
expect_prompt "$root3d"
menu Pohled 2
park
settled_shot iso
shaded_view "$root3d"
# Back to the plan.
plan_view "$root"

# 8: saved, then Soubor > Konec: the question whether to save before the
# end comes all the same; Ne, and the program ends.
menu Soubor 2
sleep 1.5
# Konec's own key (Alt+Q), as the menu shows it.
xdotool key alt+q
q=$(wait_dialog)
[ -n "$q" ] || fail "Konec on a saved drawing did not ask whether to save it"
xdotool windowfocus --sync "$q" 2>/dev/null
xdotool key alt+n  # "&Ne", Qt's Czech No
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Soubor > Konec did not end the program"
echo "ok"
