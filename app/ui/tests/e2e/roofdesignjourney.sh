#!/usr/bin/env bash
# The roof designer from the real window on a virtual display: a closed
# rectangle drawn as a polyline (Kreslení > Lomená čára), then Architektura >
# Střecha > Navrhnout střechu… (the walls mode switched on for it); the
# command asks for the outline (its prompt read by OCR), a click on the
# outline's edge and Enter on the offered eaves height open the roof editor
# of the design dialogs (the eaves typed 2500 mm); Storno leaves the drawing as it was, and the same
# steps again with OK put the hipped roof's faces and plan lines inside the
# outline. Saved as a copy, the drawing holds the roof's stored form; the
# roof shown at the command's prompt opens the editor again, a slope typed
# and OK change the roof in one step, which Zpět takes back, and Zpět once
# more leaves the outline alone; Obnov twice brings the roof with its
# dormer back, which the isometric and the hidden-line views then show. Exit 77: Xvfb, xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoofDesign$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
outline_prompt="Ukažte lomenou čáru obrysu, bod uvnitř zdí či místnosti nebo střechu k úpravě"

new_drawing "$name"
# Zoomed out five steps a metre is 50.4 pixels: the outline a rectangle of
# 6 by 5 metres, drawn with four corners; Shift+F10 closes it, two more lead
# out of the polyline and the curves' menu.
for _ in 1 2 3 4 5 6 7; do click_at "$win" 120 319; done
park
menu Kreslení 3
expect_prompt "Zadejte vrcholy lomené čáry"
for p in "57 337" "359 337" "359 85" "57 85"; do work_click $p; done
xdotool key shift+F10
expect_prompt "Zadejte vrcholy lomené čáry"
xdotool key shift+F10
sleep 0.3
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"
park
shot outline

# The Architektura menu serves the walls mode: ZAK on.
click_at "$win" 660 266
expect_info "ZAK zapnut"

# Architektura > Střecha > Navrhnout střechu… (roof_design_menu) over the
# outline, the eaves at 2500: the roof editor `dlg` opens (its picture
# editor`$1`).
roof_command() {
  roof_design_menu
  expect_prompt "$outline_prompt"
  work_click 57 211
  expect_prompt "Výška okapu"
  typed 2500
  dlg=$(wait_window "^Editor střechy$")
  [ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
  window_shot "$dlg" "editor$1" 0.6
}

# Storno: nothing changes.
roof_command 1
click_at "$dlg" 150 428  # "Storno"
wait_closed "$dlg" "of the roof editor (Storno)"
expect_info "Návrh střechy zrušen"
park
shot cancelled
n=$(changed_pixels outline cancelled 63 91 290 240)
[ "$n" -le 10 ] || fail "after Storno $n pixels inside the outline differ from the outline alone"

# OK: the hipped roof's faces and lines show inside the outline.
expect_prompt "$outline_prompt"
xdotool key shift+F10
sleep 0.5
roof_command 2
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (OK)"
expect_info "Střecha je vložena, ploch krytiny: 4"
park
shot roof
expect_changed outline roof 63 91 290 240 40 "the roof shows nothing inside the outline"
expect_prompt "$outline_prompt"

# F2: a gabled dormer (F2 of the kinds) into the roof (shown by a hip line)
# at the middle of its front face; its dialog opens, and OK puts the roof
# with the dormer cut in.
xdotool key F2
expect_prompt "Ukažte navrženou střechu pro vikýř"
work_click 87 307
expect_prompt "Ukažte místo vikýře na ploše střechy"
xdotool key F2
sleep 0.3
work_click 208 314
dlg=$(wait_window "vikýř")
[ -n "$dlg" ] || fail "the dormer dialog did not open: $(tail -3 "$work/err")"
window_shot "$dlg" dormer 0.6
click_at "$dlg" 825 260  # OK
wait_closed "$dlg" "of the dormer dialog"
expect_info "Střecha je vložena"
park
shot dormer_roof
n=$(changed_pixels roof dormer_roof 63 91 290 240)
[ "$n" -gt 20 ] || fail "the roof with the dormer looks as the roof before ($n pixels differ)"
expect_prompt "$outline_prompt"
xdotool key shift+F10
sleep 0.5

# Saved as a copy (Soubor > Uložit kopii): the copy holds the roof's
# stored form, and the drawing goes on as it was, its undo steps with it.
copy="${name}Kopie"
save_copy_as "$copy" "$home/dwg" ".VX6" k
saved="$saved_copy"
sleep 0.5
grep -aq "@DACHL" "$saved" || fail "the saved drawing holds no stored roof"

# The roof shown at the command's prompt (a hip line, off the outline)
# opens the editor on the placed roof; the first side's slope typed 20 and
# OK replace the roof.
roof_design_menu
expect_prompt "$outline_prompt"
work_click 87 307
dlg=$(wait_window "^Editor střechy$")
[ -n "$dlg" ] || fail "the roof editor did not open on the placed roof: $(tail -3 "$work/err")"
window_shot "$dlg" editor3 0.6
click_at "$dlg" 369 223
xdotool key ctrl+a
xdotool type --delay 40 "20"
xdotool key Tab
sleep 0.4
window_shot "$dlg" sloped 0.4
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (edit)"
expect_info "Střecha je vložena, ploch krytiny: 4"
park
shot edited
n=$(changed_pixels dormer_roof edited 63 91 290 240)
[ "$n" -gt 20 ] || fail "the edited roof looks as the roof before ($n pixels differ)"
xdotool key shift+F10
sleep 0.5

# Zpět: the roof before the edit, in one step; Zpět again: the outline alone.
click_at "$win" 34 33
sleep 0.5
park
shot unedited
n=$(changed_pixels dormer_roof unedited 63 91 290 240)
[ "$n" -le 10 ] || fail "after Zpět $n pixels differ from the roof before the edit"
click_at "$win" 34 33
sleep 0.5
park
shot undormered
n=$(changed_pixels roof undormered 63 91 290 240)
[ "$n" -le 10 ] || fail "after Zpět $n pixels differ from the roof before the dormer"
click_at "$win" 34 33
sleep 0.5
park
shot undone
n=$(changed_pixels outline undone 63 91 290 240)
[ "$n" -le 10 ] || fail "after Zpět $n pixels inside the outline still differ from the outline alone"

# Obnov twice: the roof with its dormer again.
click_at "$win" 85 33
sleep 0.5
click_at "$win" 85 33
sleep 0.5
park
shot redone
n=$(changed_pixels dormer_roof redone 63 91 290 240)
[ "$n" -le 10 ] || fail "after Obnov twice $n pixels differ from the roof with its dormer"

# The roof in the isometric view, then in the hidden-line view (the 3D
# menu's Shift+F5, F1): fewer lines than the wire model, the roof still there.
isometric_view
settled_shot isometric
expect_changed redone isometric 0 30 "$area_w" $((area_h - 30)) 200 "the isometric view looks like the plan"
wire=$(lit_pixels isometric 0 30 "$area_w" $((area_h - 60)))
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F5
expect_prompt "Zvolte funkci skrytých hran"
xdotool key F1
expect_info "Doba výpočtu" 30
park
settled_shot hidden
seen=$(lit_pixels hidden 0 30 "$area_w" $((area_h - 60)))
[ "$seen" -gt 200 ] || fail "the hidden-line view shows nothing ($seen lit pixels)"
[ "$seen" -lt "$wire" ] || fail "the hidden-line view ($seen lit pixels) hides nothing of the wire model ($wire)"
echo "ok"
