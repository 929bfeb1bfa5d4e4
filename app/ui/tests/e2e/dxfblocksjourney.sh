#!/usr/bin/env bash
# A DXF file with one block (a line of 1 m and a circle over it) placed three
# times, 4 m apart, imported through the file menu with real X events on a
# virtual display. After zoom all (Pohled > Maximální velikost) the three
# instances show side by side, each in its own place with the gaps between
# them empty; the cursor's coordinates read within the drawing; erasing
# (Úpravy > Smazat, F6 every layer) with a click on the middle instance's
# line finds it and
# takes away only that one. Exit 77: Xvfb, xdotool, ImageMagick or tesseract
# with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eDxfBlk$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
plan="$work/okna v přízemí.dxf"
cp "$e2e_dir/data/okna.dxf" "$plan"

dxf_import_zoom_all "$name" "$plan"
# The plan comes in at its own millimetres ($INSUNITS 4), where the grid's
# dots and crosses show between the instances: the dots are switched off
# (Shift+F10, the grid menu on Shift+F1, F2) and only the drawing's own
# colour (pen 7 of the file, orange) is counted.
grid_dots_off
park
settled_shot all
# The drawing spans 9 m with its margin; its columns: world x to pixels.
span=9540
px() { echo $(( area_w / 2 + ($1 - 4500) * area_w / span )); }
band_y=$((area_h / 2 - 70)) band_h=140
strip() { shotpy lit "$work/$1.ppm" "$(px "$2")" $band_y $(( $(px "$3") - $(px "$2") )) $band_h 250,120,0; }
for i in 0 1 2; do
  n=$(strip all $((4000 * i + 100)) $((4000 * i + 900)))
  [ "$n" -ge 40 ] || fail "after zoom all instance $((i + 1)) is not drawn at its place ($n pixels, picture all)"
done
for g in 1300 5300; do
  n=$(strip all $g $((g + 2400)))
  [ "$n" -le 10 ] || fail "after zoom all the gap from x = $g mm holds $n drawn pixels (picture all)"
done

# The line of the middle instance, left of its circle: its row there.
lx=$(px 4080)
# shellcheck disable=SC2046
set -- $(shotpy rows "$work/all.ppm" $((lx - 2)) 5)
[ $# -ge 1 ] || fail "no line of the middle instance at column $lx (picture all)"
ly=${!#}
# The coordinates shown for the cursor there are within the drawing.
work_move "$lx" "$ly"
sleep 0.5
shot over
coords=$(convert "$work/over.png" -crop "1024x22+0+$(( $(identify -format %h "$work/over.png") - 22 ))" +repage \
  -colorspace gray -scale 400% png:- | tesseract - - --psm 7 2>/dev/null | tr '\n' ' ')
case "$coords" in *3.2767*|*32767*) fail "the cursor's coordinates read \"$coords\" over the drawing" ;; esac

# Úpravy > Smazat: the middle instance picked on its line; it goes.
menu Úpravy 4 1
expect_prompt "Vyberte prvek k vymazání"
# The instances lie on the file's own layer, not the current one: F6 Hladiny
# searches every layer that is on.
xdotool key F6
sleep 0.3
work_click "$lx" "$ly"
sleep 0.5
shot picked
line_read=$(line_text picked info)
case "$line_read" in *Nenalezen*) fail "the click on the instance's line found nothing: \"$line_read\"" ;; esac
xdotool key shift+F10
sleep 0.5
park
settled_shot erased
n=$(strip erased 4100 4900)
[ "$n" -le 10 ] || fail "the middle instance is still drawn after it was erased ($n pixels, picture erased)"
for i in 0 2; do
  n=$(strip erased $((4000 * i + 100)) $((4000 * i + 900)))
  [ "$n" -ge 40 ] || fail "instance $((i + 1)) went with the erased one ($n pixels, picture erased)"
done
echo "ok"
