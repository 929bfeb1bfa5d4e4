#!/usr/bin/env bash
# The hidden-line view with real X events on a virtual display: two boxes
# from Kreslení 3D > Kvádr; Pohled > Vše, then Pohled > 3D pohled and F6 turn them to
# the isometric view; Shift+F10 leaves for the 3D menu, whose Shift+F5 starts
# the hidden-line view. F1 computes it: the window then shows only the
# visible edges (fewer lit pixels than the isometric wire model, the boxes
# still there). Before that the isometric view is saved under a Czech name
# (Shift+F5 of the 3D view menu, then Shift+F5 of the named views), the plan
# shown, and the named view recalled. F3 keeps the result: F1 again, the
# info line says how many lines were kept, and the 3D image puts them onto
# a new layer under a Czech name (F2), shown (F5). Between the two runs
# the options (Shift+F8, F4) draw the hidden lines too. The scene's scratch file is gone after
# each run. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eHidden$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
hidden_menu="Zvolte funkci skrytých hran"

no_scratch_file() {
  local left
  left=$(find "$home" -iname "SKRYTE.TMP" 2>/dev/null | head -1)
  [ -z "$left" ] || fail "the hidden-line scratch file $left is left after the run $1"
}

new_drawing "$name"
park
shot empty
# Two vertical boxes 100 mm high from Kreslení 3D > Kvádr, one behind the
# other as the isometric view looks at them.
two_boxes_in_line
menu Pohled 2
xdotool key ctrl+c
park
settled_shot imported
expect_changed empty imported 0 30 "$area_w" $((area_h - 30)) 200 "the boxes are not drawn"

# The isometric view through the 3D view menu.
isometric_view
settled_shot isometric
expect_changed imported isometric 0 30 "$area_w" $((area_h - 30)) 200 "the isometric view looks like the plan"
wire=$(lit_pixels isometric 0 30 "$area_w" $((area_h - 60)))

# Shift+F5 of the 3D view menu: the named views; the isometric view saved
# under a Czech name, F1 back to the plan, and the saved view recalled.
xdotool key shift+F5
expect_prompt "Zvolte uložený pohled nebo funkci"
xdotool key shift+F5
expect_prompt "Zadejte jméno nového pohledu"
for _ in $(seq 12); do xdotool key BackSpace; done
xdotool type --delay 80 "Dvůr-žl"
xdotool key Return
expect_info "Dvůr-žl je uložen"
xdotool key shift+F10
expect_prompt "Klikněte do kompasu"
xdotool key F1
park
settled_shot plan
expect_changed isometric plan 0 30 "$area_w" $((area_h - 30)) 200 "the plan did not come back"
xdotool key shift+F5
expect_prompt "Zvolte uložený pohled nebo funkci"
park
shot views
xdotool key F1
expect_info "Pohled Dvůr-žl je nastaven"
xdotool key shift+F10
expect_prompt "Klikněte do kompasu"
park
settled_shot recalled
[ "$(changed_pixels isometric recalled 0 30 "$area_w" $((area_h - 60)))" -le 50 ] ||
  fail "the recalled view does not look like the saved isometric view"

# The 3D menu, Shift+F5: the hidden-line view; F1 computes it.
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F5
expect_prompt "$hidden_menu"
xdotool key F1
expect_info "Doba výpočtu" 30
expect_prompt "$hidden_menu"
park
settled_shot hidden
no_scratch_file "on the screen"
seen=$(lit_pixels hidden 0 30 "$area_w" $((area_h - 60)))
[ "$seen" -gt 200 ] || fail "the hidden-line view shows nothing ($seen lit pixels)"
[ "$seen" -lt "$wire" ] || fail "the hidden-line view ($seen lit pixels) hides nothing of the wire model ($wire)"
# The work window as reviewed, within a small tolerance.
expect_reference hidden "$e2e_dir/data/hiddenline_view.png"

# Shift+F8: the options; F4 draws the hidden lines too (dashed, grey): the
# picture then has more lit pixels than the visible lines alone.
xdotool key shift+F8
expect_prompt "$hidden_menu"
xdotool key F4
expect_info "Skryté čáry se kreslí čárkovaně"
xdotool key shift+F10
expect_prompt "$hidden_menu"
xdotool key F1
expect_info "Doba výpočtu" 30
park
settled_shot dashed
dashed=$(lit_pixels dashed 0 30 "$area_w" $((area_h - 60)))
[ "$dashed" -gt "$seen" ] || fail "with hidden lines drawn the view has $dashed lit pixels, not more than $seen"
xdotool key shift+F8
xdotool key F4
expect_info "Skryté čáry se nekreslí"
xdotool key shift+F10
expect_prompt "$hidden_menu"

# F3: the result onto a layer of its own; F1 computes it again.
xdotool key F3
expect_info "Výsledek se uloží do hladiny"
xdotool key F1
expect_prompt "Zvolte, kam se obraz uloží" 30
expect_info "čar uloženo do nové hladiny"
# The 3D image takes the result: F2 a new layer, named "Skryté ž", shown.
xdotool key F2
expect_prompt "Jméno nové hladiny"
for _ in $(seq 12); do xdotool key BackSpace; done
xdotool type --delay 80 "Skryté ž"
xdotool key Return
expect_prompt "Má být hladina zapnutá"
xdotool key F5
expect_info "Obraz je uložen v hladině"
expect_prompt "$hidden_menu"
park
settled_shot kept
no_scratch_file "to a layer"
kept=$(lit_pixels kept 0 30 "$area_w" $((area_h - 60)))
[ "$kept" -gt 200 ] || fail "after the run to a layer nothing is shown ($kept lit pixels)"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
echo "ok"
