#!/usr/bin/env bash
# The photo menu with real X events on a virtual display: a picture placed
# through Soubor > Import obrázku, then the picture menu's Shift+F8 opens
# the photo menu. Its F1 draws the frame of a 3000 x 2000 format on the
# marker layer (which it makes) and zooms the view to it. F6 measures in
# the one picture, which has no plane. F5 gives the picture a control point
# typed into the control-point table (with Czech text) and clicked in the
# picture, where its mark box shows; solving names what the picture lacks,
# and with its data changed the picture is out of the measuring until it is
# solved. Last, the picture menu's Shift+F9 opens the pixel-image menu and
# its F1 the picture cut and fill. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePhoto$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
picture="$work/fotka průčelí.png"
convert -size 240x160 xc:'rgb(40,200,60)' "$picture"

new_drawing "$name"
park
shot before
place_picture "$picture" 200 $((area_h - 200)) placed
expect_changed before placed 100 $((area_h - 450)) 450 400 20000 "the placed picture does not show"

# Shift+F8: the photo menu. No marker layer yet: F5 (control points) is not offered.
xdotool key shift+F8
expect_prompt "Vyberte funkci" 10
shot photomenu

# F1 the frame, F1 by width and height.
xdotool key F1
sleep 0.5
xdotool key F1
expect_prompt "Zadejte šířku rámečku" 10
xdotool type --delay 60 "3000"
xdotool key Return
expect_prompt "Zadejte výšku rámečku" 10
xdotool type --delay 60 "2000"
xdotool key Return
expect_prompt "Vyberte funkci" 10
park
settled_shot framed
# The frame: four lines about the middle of the work window, with the
# picture inside, and the keys that need the marker layer now offered.
expect_changed photomenu framed 0 0 "$area_w" "$area_h" 600 "the frame did not show"
expect_lines framed $((area_h / 2 - 20)) 40 2 "the frame has not two upright sides" 
left=$(echo "$lines" | cut -d' ' -f1)
right=$(echo "$lines" | awk '{print $NF}')
[ $((left + right)) -ge $((area_w - 20)) ] && [ $((left + right)) -le $((area_w + 20)) ] &&
  [ $((right - left)) -ge $((area_w * 7 / 10)) ] || fail "the frame ($left..$right) does not fill the window ($area_w)"

# The picture's middle: the middle of its green pixels in the work window.
green_middle() {
  /usr/bin/python3 - "$work/$1.ppm" "$area_x" "$area_y" "$area_w" "$area_h" <<'PY'
import sys
path, ax, ay, aw, ah = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, "rb").read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split())
px = parts[3]
xs = ys = n = 0
for y in range(ay, ay + ah):
    for x in range(ax, ax + aw):
        i = 3 * (y * w + x)
        if px[i + 1] > 150 and px[i] < 100 and px[i + 2] < 120:
            xs += x - ax; ys += y - ay; n += 1
print(f"{xs // n} {ys // n} {n}" if n else "")
PY
}
read -r pic_x pic_y pic_n <<<"$(green_middle framed)"
[ -n "${pic_n:-}" ] && [ "$pic_n" -ge 100 ] || fail "the picture does not show inside the frame"

# F6 measures in the one picture shown, which has no plane yet.
xdotool key F6
expect_prompt "Ukažte měřený bod" 10
work_click "$pic_x" "$pic_y"
expect_info "Obrázek nemá rovinu" 10
xdotool key shift+F10
expect_prompt "Vyberte funkci" 10

# F5: the control points; F2 the control-point table, where Shift+F5 adds
# a point with a Czech text.
xdotool key F5
expect_prompt "Vyberte funkci" 10
xdotool key F2
expect_prompt "Vyberte vlícovací bod" 10
xdotool key shift+F5
expect_prompt "Zadejte jméno vlícovacího bodu" 10
xdotool type --delay 60 "V1"
xdotool key Return
expect_prompt "Zadejte popis vlícovacího bodu" 10
xdotool type --delay 60 "Příliš žluťoučký kůň úpěl ďábelské ódy"
xdotool key Return
for c in x y z; do
  expect_prompt "Zadejte souřadnici $c vlícovacího bodu" 10
  xdotool type --delay 60 "100"
  xdotool key Return
done
expect_prompt "Vyberte vlícovací bod" 10
# F1 takes V1; a click in the picture gives it its control point, marked by
# a box at the click.
xdotool key F1
expect_info "V1: Příliš žluťoučký kůň úpěl ďábelské ódy" 10
expect_prompt "Ukažte vlícovací bod v obrázku" 10
park
shot unmarked
work_click "$pic_x" "$pic_y"
expect_info "Vlícovací bod přidán" 10
park
settled_shot marked
expect_changed unmarked marked $((pic_x - 6)) $((pic_y - 6)) 13 13 30 "no mark box at the click in the picture"
expect_changed unmarked marked 0 0 "$area_w" "$area_h" 30 "the mark box is missing"
[ "$(changed_pixels unmarked marked 0 0 "$area_w" "$area_h")" -le $(($(changed_pixels unmarked marked $((pic_x - 6)) $((pic_y - 6)) 13 13) + 40)) ] ||
  fail "more changed than the mark box at the click"

# Back in the control-point menu, F5 solves: the picture has no standpoint.
xdotool key shift+F10
expect_prompt "Vyberte vlícovací bod" 10
xdotool key shift+F10
expect_prompt "Vyberte funkci" 10
xdotool key F5
expect_info "Obrázek 1 nemá stanovisko" 10

# The photo menu again: the picture's photo data changed, so it is out of
# the measuring until it is solved.
xdotool key shift+F10
sleep 0.5
xdotool key F6
expect_info "Není zobrazen žádný obrázek" 10
expect_prompt "Vyberte funkci" 10
# Shift+F10 leaves the photo menu for the picture menu.
xdotool key shift+F10
expect_prompt "Vyberte místo pro obrázek" 10

# Shift+F9: the pixel-image menu, whose F1 opens the picture cut and fill.
xdotool key shift+F9
expect_prompt "Rastr" 10
xdotool key F1
expect_prompt "Ukažte polygon nad obrázkem nebo vyberte funkci" 10
xdotool key shift+F10
expect_prompt "Rastr" 10
xdotool key shift+F10
expect_prompt "Vyberte místo pro obrázek" 10
echo "ok"
