#!/usr/bin/env bash
# Printing the whole sheet at a scale to a PDF with real X events on a
# virtual display, in a new drawing named "Dům-přízemí": the view taken out
# with the navigation bar's M-, a room of four lines is drawn; Soubor >
# Tisk shows the sheet's outline and names the PDF output on the info line
# (no system driver); F4 chooses 1:50 (F9 of the scales), the sheet is
# shown to be placed and placed by a click in the room: the room's lines
# stay whole wherever an outline crossed them. F1 shows the print
# information with the paper and its size and the scale; OK writes
# "Dům-přízemí.pdf" under exactly that name. The page rendered by pdftoppm
# holds the room where and as large as the sheet's outline showed it.
# Exit 77: Xvfb, xdotool, ImageMagick, tesseract with Czech or pdftoppm
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdftoppm >/dev/null || exit 77
name="Dům-přízemí"
root="Počáteční bod čáry nebo funkční klávesa"
menu_prompt="Zvolte funkci kreslení"

# The box of the pixels of the work window that are lit in picture `$2`
# and dark in `$1` ("x0 y0 x1 y1", work window coordinates) and their
# count; with `$3` = lost, the count of those lit in `$1` and dark in `$2`.
box_of() {
  PYTHONPATH="$e2e_dir" /usr/bin/python3 - "$work/$1.ppm" "$work/$2.ppm" "$area_x" "$area_y" "$area_w" "$area_h" "${3:-}" <<'PY'
import sys
from e2e_shot import read_ppm as ppm
w, h, a = ppm(sys.argv[1]); _, _, b = ppm(sys.argv[2])
ax, ay, aw, ah = map(int, sys.argv[3:7])
lit = lambda px, i: max(px[i], px[i+1], px[i+2]) > 40
xs, ys, lost = [], [], 0
for y in range(ay + 2, ay + ah - 2):
    for x in range(ax + 2, ax + aw - 2):
        i = 3 * (y * w + x)
        if lit(b, i) and not lit(a, i): xs.append(x - ax); ys.append(y - ay)
        if lit(a, i) and not lit(b, i): lost += 1
if sys.argv[7] == "lost": print(lost); sys.exit(0)
if not xs: print("0 0 0 0 0"); sys.exit(0)
print(min(xs), min(ys), max(xs), max(ys), len(xs))
PY
}

new_drawing "$name"
# Out to a view of a whole floor: the navigation bar's M- step by step.
for _ in 1 2 3 4 5 6 7; do click_at "$win" 120 319; sleep 0.4; done
park
shot empty
# The room: four lines joined, about 8 x 6 m.
work_click 260 200
work_click 360 200
work_click 360 280
work_click 260 280
work_click 260 200
xdotool key shift+F10
expect_prompt "$root"
park
shot room
read -r rx0 ry0 rx1 ry1 rn <<<"$(box_of empty room)"
[ "$rn" -gt 100 ] || fail "the room is not drawn ($rn pixels)"

# Soubor > Tisk: the plot menu; the info line names the PDF output the
# print settings chose, no system driver.
menu Soubor 8 1
sleep 1
park
shot plot-menu
expect_prompt "$menu_prompt"
info=$(line_text plot-menu info)
grep -q "WINDOWS" <<<"$info" && fail "the info line names a system driver: '$info'"
grep -q "PDF" <<<"$info" || fail "the info line does not name the PDF output: '$info'"

# F4, F9 of the scales: 1:50; the sheet is shown to be placed, and placed
# with a click in the middle of the room.
xdotool key F4
expect_prompt "$menu_prompt"
xdotool key F9
expect_prompt "Zadejte střed listu"
expect_info "1:50"
cx=$(((rx0 + rx1) / 2)) cy=$(((ry0 + ry1) / 2))
work_move $((cx + 60)) $((cy - 40))
work_move "$cx" "$cy"
work_click "$cx" "$cy"
expect_prompt "$menu_prompt"
park
shot placed
lost=$(box_of room placed lost)
[ "$lost" = 0 ] || fail "placing the sheet took $lost pixels of the room's lines away"
# The outlines around the click: the sheet (A4 across) and the printer's
# page (A4 upright), both centred there.
read -r sx0 sy0 sx1 sy1 sn <<<"$(box_of room placed)"
[ "$sn" -gt 200 ] || fail "no sheet outline after placing it ($sn pixels)"
smx=$(((sx0 + sx1) / 2)) smy=$(((sy0 + sy1) / 2))
[ $((smx - cx)) -ge -3 ] && [ $((smx - cx)) -le 3 ] && [ $((smy - cy)) -ge -3 ] && [ $((smy - cy)) -le 3 ] ||
  fail "the outlines are centred at $smx,$smy, not at the click $cx,$cy"
sheet_w=$((sx1 - sx0))

# F1: the print information shows the paper with its size and the scale.
before=$(date +%s)
sleep 1
xdotool key F1
info=$(wait_dialog "Informace")
[ -n "$info" ] || fail "F1 opened no print information form"
sleep 0.6
shown=$(window_text print-info "$info")
grep -q "A4" <<<"$shown" && grep -qE "297 *[×x] *210 *mm" <<<"$shown" || fail "the paper is not named with its size: '$shown'"
grep -q "1:50" <<<"$shown" || fail "the scale is not 1:50: '$shown'"
xdotool key Return
wait_closed "$info" "print information"

# The PDF under the drawing's name, every letter kept.
pdf=""
for _ in $(seq 150); do
  pdf=$(find "$home" -maxdepth 3 -name "$name.pdf" -newermt "@$before" 2>/dev/null | head -1)
  [ -n "$pdf" ] && [ -s "$pdf" ] && break
  sleep 0.1
done
[ -n "$pdf" ] && [ -s "$pdf" ] || fail "no $name.pdf written: $(find "$home" -maxdepth 3 -iname "*.pdf")"
find "$home" -maxdepth 3 -name "*$(printf '\xef\xbf\xbd')*" | grep -q . && fail "a file name lost its letters"
sleep 1
park
shot printed

# The page: A4 across at 40 dpi (468 x 331), the room on it where the
# outline showed it, at the outline's scale.
pdftoppm -r 40 -singlefile "$pdf" "$work/page" || fail "the PDF cannot be rendered"
[ -n "${AD_E2E_SHOTS:-}" ] && convert "$work/page.ppm" "$AD_E2E_SHOTS/$journey-page.png"
report=$(/usr/bin/python3 - "$work/page.ppm" "$rx0" "$ry0" "$rx1" "$ry1" "$cx" "$cy" "$sheet_w" <<'PY'
import sys
d = open(sys.argv[1], "rb").read()
f, pos = [], 0
while len(f) < 4:
    while d[pos:pos+1].isspace(): pos += 1
    e = pos
    while not d[e:e+1].isspace(): e += 1
    f.append(d[pos:e]); pos = e
w, h, px = int(f[1]), int(f[2]), d[pos+1:]
rx0, ry0, rx1, ry1, cx, cy, sw = map(float, sys.argv[2:9])
xs, ys = [], []
for y in range(h):
    for x in range(w):
        i = 3 * (y * w + x)
        if max(px[i], px[i+1], px[i+2]) < 128: xs.append(x); ys.append(y)
problems = []
if abs(w - 468) > 2 or abs(h - 331) > 2: problems.append("page %dx%d, not 468x331" % (w, h))
if not xs:
    print("the page is blank"); sys.exit(1)
k = w / sw  # page pixels per screen pixel
want = ((rx0 - cx) * k + w / 2, (ry0 - cy) * k + h / 2, (rx1 - cx) * k + w / 2, (ry1 - cy) * k + h / 2)
got = (min(xs), min(ys), max(xs), max(ys))
tol = max(4, 2 * k)
for a, b, n in zip(got, want, ("left", "top", "right", "bottom")):
    if abs(a - b) > tol: problems.append("%s edge at %d, not %.0f" % (n, a, b))
print("; ".join(problems) or "ok", "room", got, "expected", tuple(round(v) for v in want))
sys.exit(1 if problems else 0)
PY
) || fail "the page: $report"
echo "ok"
