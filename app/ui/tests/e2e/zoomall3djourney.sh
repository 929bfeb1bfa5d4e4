#!/usr/bin/env bash
# Zoom all in the isometric view with real X events on a virtual display,
# the grid snap off: a box 600 mm high and a low one beside it from
# Kreslení 3D > Kvádr; Pohled > 3D pohled, Shift+F10, then Shift+F9 and F6
# the isometric view, where the tall box reaches out of the work window.
# The 3D menu is left (Shift+F8); zoom all by the navigation bar's middle
# button and then, after two steps in, by Pohled > Maximální velikost: each
# time the whole model lies inside the work window, off its edges, and
# fills it. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eZoom3d$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
root3d="Menu 1 Kreslit lze jen v půdorysu; funkční klávesa:"

# The box round what picture `$1` shows in its work window (the pixels drawn
# beside another drawn pixel: the grid's lone dots and the parked cursor
# left out), relative to the work window: `x0 y0 x1 y1 width height`.
model_box() {
  /usr/bin/python3 - "$e2e_dir" "$work/$1.ppm" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import e2e_shot
pw, ph, px = e2e_shot.read_ppm(sys.argv[2])
x0, y0, w, h = e2e_shot.area(sys.argv[2])
lit = set()
for y in range(h):
    for x in range(w):
        if x >= w - 30 and y < 30:
            continue  # the parked cursor
        i = 3 * ((y0 + y) * pw + x0 + x)
        if max(px[i], px[i + 1], px[i + 2]) > e2e_shot.DARK:
            lit.add((x, y))
pts = [(x, y) for x, y in lit if any((x + dx, y + dy) in lit for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)]
if len(pts) < 50:
    sys.exit(1)
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
print(min(xs), min(ys), max(xs), max(ys), w, h)
PY
}

new_drawing "$name"
xdotool key shift+F10
xdotool key shift+F1
expect_prompt "Zvolte nastavení rastru"
xdotool key F1
expect_info "Rastr pro uchopení vypnut"
xdotool key shift+F10
expect_prompt "$root"
park
shot empty

# A box 600 mm high and one 100 mm high beside it.
vertical_boxes_of_height 600
work_click 150 150
work_click 200 200
expect_info "Plocha"
xdotool key F9
sleep 0.3
xdotool type "100"
xdotool key Return
expect_info "výška kvádru"
work_click 200 150
work_click 320 200
expect_info "Plocha"
xdotool key ctrl+c
expect_prompt "$root"
park
settled_shot plan
expect_changed empty plan 140 140 190 70 100 "the boxes are not drawn"

# The isometric view: the tall box reaches out of the window.
menu Pohled 12
expect_prompt "Klikněte do kompasu"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F9
expect_prompt "Klikněte do kompasu"
xdotool key F6
expect_info "izometrický"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F8
expect_prompt "$root3d"
park
settled_shot isometric
read -r a0 b0 a1 b1 w h <<<"$(model_box isometric)" || fail "the isometric view shows nothing"
echo "isometric: model at $a0,$b0 .. $a1,$b1 of ${w}x$h"

# Fails unless the model of picture `$1` lies inside the work window, off
# its edges, and fills it; `$2` names the zoom.
expect_whole_model() {
  local a0 b0 a1 b1 w h
  read -r a0 b0 a1 b1 w h <<<"$(model_box "$1")" || fail "after $2 nothing is shown"
  echo "$2: model at $a0,$b0 .. $a1,$b1 of ${w}x$h"
  [ "$a0" -ge 2 ] && [ "$b0" -ge 2 ] && [ "$a1" -le $((w - 3)) ] && [ "$b1" -le $((h - 3)) ] ||
    fail "after $2 the model reaches the window's edge ($a0,$b0 .. $a1,$b1 of ${w}x$h)"
  [ $((b1 - b0)) -ge $((h / 2)) ] || [ $((a1 - a0)) -ge $((w / 2)) ] ||
    fail "after $2 the model does not fill the window ($a0,$b0 .. $a1,$b1 of ${w}x$h)"
}

# Zoom all by the navigation bar's middle button.
click_at "$win" 116 173
park
settled_shot centre
expect_whole_model centre "the navigation bar's zoom all"
# Two steps in (M+), then zoom all from the menu.
click_at "$win" 120 298
click_at "$win" 120 298
park
settled_shot zoomed
expect_changed centre zoomed 0 30 "$area_w" $((area_h - 60)) 200 "M+ did not zoom in"
menu Pohled 2
expect_prompt "Zadejte první roh okna lupy"
park
settled_shot all
expect_whole_model all "Pohled > Maximální velikost"
echo "ok"
