#!/usr/bin/env bash
# The terrain model with real X events on a virtual display: Kreslení 3D >
# Terén opens the terrain keys with the entity selection waiting; with
# nothing selected Shift+F8 asks for a points file, here one with a Czech
# name holding a hill on a grid of 11 x 11 points; the triangles are built
# and drawn, the info line showing the whole percentage. After zoom all
# the grid fills the work window, and the isometric view shows the hill
# with its skirt. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eTerrain$$"
points="$home/tmp/Příliš žluťoučký kůň úpěl ďábelské ódy $$.txt"
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$points"
}
mkdir -p "$home/tmp"
python3 - "$points" <<'PY'
import math, sys
with open(sys.argv[1], "w", encoding="ascii") as f:
    f.write("X;Y;Z\n")
    for i in range(11):
        for j in range(11):
            x, y = 2.0 * i, 2.0 * j
            z = 4.0 * math.exp(-((x - 10) ** 2 + (y - 10) ** 2) / 40.0)
            f.write("%.2f;%.2f;%.3f\n" % (x, y, z))
PY

new_drawing "$name"
park
shot empty
menu Kreslení3D 15
expect_prompt "Vyberte prvek terénu (vrstevnice"
park
shot keys
xdotool key shift+F8
file_into_dialog "$points" "Shift+F8 (Soubor)"
expect_info "Terén: 100" 20
park
settled_shot built
xdotool key shift+F10
sleep 0.3

# Zoom all: the grid fills the work window.
menu Pohled 2
park
settled_shot all
expect_changed empty all 0 30 "$area_w" $((area_h - 60)) 2000 "the terrain is not drawn"

# The isometric view: the hill and its skirt.
isometric_view
settled_shot isometric
expect_changed all isometric 0 30 "$area_w" $((area_h - 60)) 200 "the isometric view looks like the plan"
echo "ok"
