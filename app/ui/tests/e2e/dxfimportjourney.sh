#!/usr/bin/env bash
# A DXF file imported through the file menu with real X events on a virtual
# display: Soubor > Import DXF, the file's name typed into the file dialog,
# the import settings taken as they are (OK); the info line (OCR) says the
# import is done. The plan (a rectangle of 8 x 5 m with a circle in it, far
# from the origin) is then brought into view by zoom all (Pohled >
# Maximální velikost): a picture of the window shows the rectangle's four
# sides, as wide as it is high times 8/5, filling the work window. The
# import is one undo step: the bar's Zpět, lit after it, takes the whole
# plan away at once. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eDxfIn$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
plan="$work/plán přízemí.dxf"
cp "$e2e_dir/data/plan.dxf" "$plan"

# Zoom all: the rectangle fills the work window.
dxf_import_zoom_all "$name" "$plan"
mid_rows="$((area_h / 2 - 20)) 40"
mid_cols="$((area_w / 2 - 20)) 40"
# The sides are the outermost lines each way (the circle is crossed too).
# shellcheck disable=SC2046,SC2086
set -- $(shotpy columns "$work/all.ppm" $mid_rows)
[ $# -ge 2 ] || fail "zoom all does not show the rectangle's sides along the height (picture all)"
x1=$1 x2=${!#}
# shellcheck disable=SC2046,SC2086
set -- $(shotpy rows "$work/all.ppm" $mid_cols)
[ $# -ge 2 ] || fail "zoom all does not show the rectangle's sides across (picture all)"
y1=$1 y2=${!#}
w=$((x2 - x1)) h=$((y2 - y1))
[ $((w * 10)) -ge $((area_w * 6)) ] || [ $((h * 10)) -ge $((area_h * 6)) ] ||
  fail "after zoom all the plan ($w x $h pixels) does not fill the work window ($area_w x $area_h)"
[ $((w * 50)) -ge $((h * 75)) ] && [ $((w * 50)) -le $((h * 85)) ] ||
  fail "the plan shows $w x $h pixels, not 8 x 5"
# One click of the bar's Zpět (its first button, not grey after the
# import: its word drawn black) takes the whole plan away: the rectangle's
# sides, drawn in its layer's orange, are gone (the grid's orange dots
# stay), and so is the circle.
ink=$(convert "$work/all.png" -crop 36x16+17+25 +repage -colorspace gray -format "%[fx:round(minima*255)]" info:)
[ "$ink" -le 60 ] || fail "Zpět is grey after the import (its darkest point $ink)"
click_at "$win" 35 33
expect_info "Poslední krok vrácen zpět"
park
settled_shot undone
orange=250,120,0
for side in "$x1 $y1 1 $h" "$x2 $y1 1 $h" "$x1 $y1 $w 1" "$x1 $y2 $w 1"; do
  # shellcheck disable=SC2086
  before=$(shotpy lit "$work/all.ppm" $side "$orange")
  # shellcheck disable=SC2086
  after=$(shotpy lit "$work/undone.ppm" $side "$orange")
  [ "$before" -ge $((w < h ? w : h)) ] 2>/dev/null || [ "$before" -ge 100 ] ||
    fail "the plan's side at $side is not drawn in orange before Zpět ($before pixels)"
  [ $((after * 3)) -le "$before" ] || fail "after one Zpět the plan's side at $side is still drawn ($after of $before pixels)"
done
mid_orange() { shotpy lit "$work/$1.ppm" $((x1 + w / 4)) $((y1 + 5)) $((w / 2)) $((h - 10)) "$orange"; }
[ $(($(mid_orange undone) + 200)) -le "$(mid_orange all)" ] || fail "after one Zpět the circle is still drawn"
echo "ok"
