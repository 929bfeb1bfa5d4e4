#!/usr/bin/env bash
# The 3D polygon and slab commands with real X events on a virtual display:
# Pohled > 3D pohled, Shift+F10 the 3D menu, Shift+F10 its page of 3D
# shapes, F4 the slab menu. F1 draws a slab through four clicked points and
# Shift+F10 closes it; back in the slab menu F6 edits it: F1 puts a new
# vertex into its right edge. Then the 3D settings' F10 marks the slab's
# vertices. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2e3DPolygon$$"
extra_cleanup() {
  [ -n "${E2E_KEEP:-}" ] && cp "$work"/*.p[np][gm] "$E2E_KEEP"/ 2>/dev/null
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
}
shapes="Vyberte 3D tvar"

new_drawing "$name"
park
shot empty
shapes_page
xdotool key F4
sleep 0.5

# The slab through four points, closed with Shift+F10.
xdotool key F1
expect_prompt "1. bod desky"
work_click 100 100
expect_prompt "2. bod desky"
work_click 300 100
work_click 300 300
work_click 100 300
expect_prompt "5. bod desky"
park
settled_shot open
xdotool key shift+F10
expect_info "Plocha"
park
settled_shot closed
expect_changed empty closed 60 60 280 280 100 "the slab is not drawn"
xdotool key shift+F10
sleep 0.5

# F6 the editor, F1 a vertex into the right edge pulled out to the right.
xdotool key F6
expect_prompt "zvolte operaci"
xdotool key F1
expect_prompt "Ukažte stranu"
work_click 300 200
expect_prompt "Vložit Zadejte"
work_click 400 200
expect_prompt "Ukažte stranu"
park
settled_shot inserted
expect_changed closed inserted 290 90 120 220 50 "the new vertex is not drawn"
xdotool key shift+F10
xdotool key shift+F10
expect_prompt "Desky: zvolte"
xdotool key shift+F10
expect_prompt "$shapes"

# The 3D settings (Shift+F3 of the 3D menu): F10 marks every slab vertex.
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F3
expect_prompt "Nastavení 3D"
xdotool key F10
expect_info "Desky se značkami"
park
settled_shot marked
expect_changed inserted marked 0 30 "$area_w" $((area_h - 60)) 20 "no marks at the slab's vertices"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
echo "ok"
