#!/usr/bin/env bash
# The drawing's 3D preview, its X3K export and the import back as a symbol,
# from the Nástroje menu with real X events on a virtual display: a cylinder
# is drawn from the 3D menu's page of shapes; Náhled 3D... shows it in the
# preview dialog ("Vizualizace"), Escape closes it; Export 3D objektů...
# asks for the file, "Příliš žluťoučký kůň.x3k" is typed and written;
# Import 3D objektu... takes the same file in the program's file dialog and
# brings its faces back as a symbol (the cylinder taken away by Úpravy >
# Zpět before), named on the info line; the placement asks for the
# insertion point, a click at the drawing's origin gives it and the symbol
# is drawn where the cylinder was; Shift+F10 ends it. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eX3k$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
out="$work/Příliš žluťoučký kůň.x3k"

cylinder_drawing "$name"
threed_functions

# Nástroje > Náhled 3D: the preview dialog shows the cylinder.
menu Nástroje 11 2
dlg=$(wait_dialog "Vizualizace")
[ -n "$dlg" ] || fail "Náhled 3D... opened no preview dialog: $(tail -3 "$work/err")"
sleep 1
import -window "$dlg" "$work/preview.png" 2>/dev/null || fail "no picture of the preview"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/preview.png" "$AD_E2E_SHOTS/$journey-preview.png"
# The view's background is one colour; the cylinder's faces are others.
shaded=$(convert "$work/preview.png" -crop 500x340+40+60 +repage -fill black -fuzz 8% \
  -opaque "$(convert "$work/preview.png" -format '%[pixel:p{30,60}]' info:)" -fill white +opaque black \
  -format '%[fx:int(mean*w*h)]' info:)
[ "$shaded" -gt 2000 ] || fail "the preview shows no cylinder ($shaded pixels)"
xdotool key Escape
wait_closed "$dlg" "of the preview"

# Nástroje > Export 3D objektů: the file is asked for and written.
menu Nástroje 12 2
file_into_dialog "$out" "Nástroje > Export 3D objektů"
for _ in $(seq 50); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -s "$out" ] || fail "no file \"$out\""
[ "$(head -c 4 "$out")" = "DVOF" ] || fail "\"$out\" is no X3K file"

# Úpravy > Zpět takes the cylinder away.
menu Úpravy 0
park
settled_shot undone
n=$(changed_pixels empty undone 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 20 ] || fail "the cylinder is still drawn after Zpět ($n pixels)"

# Nástroje > Import 3D objektu: the file's faces come back as a symbol,
# named on the info line; a click gives the insertion point.
menu Nástroje 10 2
file_into_dialog "$out" "Nástroje > Import 3D objektu"
expect_prompt "bod vložení symbolu"
grep -q "kůň" <<<"$(line_text "step$step" info)" || fail "the info line does not name the file"
# The symbol's reference point is the drawing's origin, where the file's
# coordinates start: placed there (the origin lies at the work window's
# bottom left corner, the click snaps to it), the cylinder comes back where
# it was drawn.
work_click 6 $((area_h - 6))
park
settled_shot placed
body="${area_w}x$((area_h - 60))+${area_x}+$((area_y + 30))"
n=$(pictures_differ undone placed "$body")
[ "$n" -ge 100 ] || fail "the placed symbol is not drawn ($n pixels changed after the click)"
n=$(pictures_differ cylinder placed "$body")
[ "$n" -le 60 ] || fail "the placed symbol is not where the cylinder was drawn ($n pixels differ)"
# Shift+F10 ends the placing: back at the 3D menu.
xdotool key shift+F10
park
expect_prompt "Vyberte funkci"
echo "ok"
