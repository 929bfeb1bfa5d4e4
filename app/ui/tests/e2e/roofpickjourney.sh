#!/usr/bin/env bash
# A newcomer's roof from start to reopening, with real X events on a
# virtual display: a new drawing of the shipped station, the ZAK switch,
# Architektura > Stěna (a new zone 1), four walls clicked as one chain round
# a house; Shift+F7 "Návrh" of the walls menu and a click inside the house
# take the walls' outer faces, Enter takes the zone's top as the eaves, and
# the roof editor opens on the hipped roof, its preview showing the plan as
# the drawing has it with the side being edited in red; its next side
# moves the red line and turns nothing. Its "Vikýř…" button, the gabled
# kind and a click into its preview at the front face place a dormer (its
# dialog's OK), and the editor's OK puts the roof with the dormer cut in.
# The roof is seen in the plan, in the isometric and the hidden-line views;
# the drawing is saved, the program left and started again, the drawing
# reopened from the start assistant with the roof as it was. The editor
# shows the first side's overhang and height in the drawing's unit, on the
# new roof and on the reopened one alike. The identify
# pick (F1 of the walls menu) at the roof reopens the editor on its stored
# form, whose preview turns with no side either; a steeper first side and OK change the roof, which Zpět takes back.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoofPick$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
walls="Kreslete dvojčáry nebo zvolte funkci"
root="Počáteční bod čáry nebo funkční klávesa"
outline_prompt="bod uvnitř zdí či místnosti"

# The roof editor's preview: the host's picture in the preview area, the
# plan's inside (clear of the outline's sides) and the red selected side.
preview=296x296+592+10
inside=220x130+630+95
red_side() {  # picture $1's red side alone: $work/$1-red.png
  convert "$work/$1.png" -crop "$preview" +repage -fuzz 30% -fill white +opaque 'rgb(210,0,0)' "$work/$1-red.png"
}
# The first side's overhang and first height in picture $1's editor as the
# user reads them ("(p) 500 mm (h1) 2636.8 mm"): the numbers and their
# units, in the drawing's unit (millimetres on the shipped station).
side_fields() {
  convert "$work/$1.png" -crop 190x60+270+145 +repage -resize 300% "$work/$1-fields.png"
  tesseract "$work/$1-fields.png" - -l ces --psm 6 2>/dev/null | tr '\n' ' ' |
    grep -o '([a-z0-9]*) *[0-9.,]*\|[cm]*m\b' | tr -d ' ' | tr ',' '.' | tr '\n' ' '
}
# The editor's next side (----->) in picture $1's editor: the red line
# moves to it and the plan stays as the drawing has it (a preview turned
# to the side would move its ridge and hips); back on the first side the
# preview is as it was.
next_side_keeps_the_plan() {
  local n
  click_at "$dlg" 261 384
  window_shot "$dlg" "$1-next" 0.6
  n=$(pictures_differ "$1" "$1-next" "$inside" 5%)
  [ "$n" -le 30 ] || fail "the next side turned the preview ($n pixels of the plan's inside differ, pictures $1, $1-next)"
  red_side "$1"
  red_side "$1-next"
  n=$(pictures_differ "$1-red" "$1-next-red" 296x296+0+0 10%)
  [ "$n" -gt 100 ] || fail "the next side's red line did not move ($n pixels, pictures $1, $1-next)"
  click_at "$dlg" 185 384
  window_shot "$dlg" "$1-back" 0.6
  n=$(pictures_differ "$1" "$1-back" "$preview" 5%)
  [ "$n" -le 30 ] || fail "back on the first side the preview is not as it was ($n pixels, pictures $1, $1-back)"
}

# 1. Four walls in a new zone 1 of the shipped station.
new_drawing "$name"
walls_in_zone_one 7
wall_chain "100 80" "420 80" "420 320" "100 320" "100 80"
xdotool key shift+F10
expect_prompt "$walls"
park
shot walls
expect_lines walls 200 20 4 "the walls have not two upright faces on each side"
read -r out_l in_l in_r out_r <<<"$lines"

# 2. Shift+F7 "Návrh": a click inside the house, Enter on the zone's top.
xdotool key shift+F7
expect_prompt "$outline_prompt"
work_click $(((in_l + in_r) / 2)) 200
expect_prompt "vnější líc zdí"
xdotool key Return
sleep 0.4
dlg=$(wait_window "^Editor střechy$")
[ -n "$dlg" ] || fail "the roof editor did not open: $(tail -3 "$work/err")"
window_shot "$dlg" editor 0.6
fields_new=$(side_fields editor)
[ "$fields_new" = "(p)500 mm (h1)2636.8 mm " ] ||
  fail "the new roof's editor does not show its overhang and height in the drawing's millimetres: '$fields_new'"
next_side_keeps_the_plan editor

# 3. The editor's "Vikýř…" button over its preview, the gabled kind (the
# menu's second), a click into the preview on the front face: the dormer
# dialog; its OK shows the dormer in the preview, the editor's OK puts the
# roof with the dormer.
click_at "$dlg" 633 22
sleep 0.4
xdotool key Down Down Return
sleep 0.4
window_shot "$dlg" placing 0.4
click_at "$dlg" 740 240
gdlg=$(wait_window "vikýř")
[ -n "$gdlg" ] || fail "the dormer dialog did not open from the roof editor: $(tail -3 "$work/err")"
window_shot "$gdlg" dormer 0.6
click_at "$gdlg" 825 260  # OK
wait_closed "$gdlg" "of the dormer dialog"
window_shot "$dlg" withdormer 0.6
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (OK)"
expect_info "Střecha je vložena, ploch krytiny"
park
shot roof
expect_changed walls roof $((in_l + 10)) 100 $((in_r - in_l - 20)) 200 40 "the roof shows nothing inside the walls"
expect_prompt "$outline_prompt"
xdotool key shift+F10
expect_prompt "$walls"
xdotool key shift+F10
expect_prompt "$root"

# 4. The roof in the isometric view, then in the hidden-line view (the 3D
# menu's Shift+F5, F1): fewer lines than the wire model, the roof still
# there; back to the plan (Pohled > 3D pohled, F1), as it was.
isometric_view
settled_shot isometric
expect_changed roof isometric 0 30 "$area_w" $((area_h - 30)) 200 "the isometric view looks like the plan"
wire=$(lit_pixels isometric 0 30 "$area_w" $((area_h - 60)))
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
hidden_view 30 200 "$wire"
threed_menu_left "Kreslit lze jen v půdorysu"
plan_view "$root"
park
settled_shot plan
n=$(changed_pixels roof plan 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 40 ] || fail "back in the plan $n pixels differ from the roof's plan before"

# 5. Saved and the program left (Soubor > Konec, Yes to saving); started
# again, the start assistant's page of existing drawings offers the
# drawing, and OK opens it with the roof as it was saved.
leave_saving "$name"
grep -aq "@DACHL" "$dwg" || fail "the saved drawing holds no stored roof"
reopen_from_assistant "$name"
n=$(changed_pixels plan reopened 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 40 ] || fail "the drawing opened again differs from the saved roof in $n pixels (pictures plan, reopened)"

# 6. Identify (Shift+F1 of the root menu) at the roof's ridge: the roof
# editor opens on the stored roof; the first side's slope typed 45 (the
# dormer fitted to it) and OK replace the roof in one step, and the identify pick waits for the next
# entity.
xdotool key shift+F1
expect_prompt "Ukažte prvek k identifikaci"
work_click 240 200
dlg=$(wait_window "^Editor střechy$")
[ -n "$dlg" ] || fail "identify did not open the roof editor: $(tail -3 "$work/err")"
window_shot "$dlg" reedit 0.6
fields_reopened=$(side_fields reedit)
[ "$fields_reopened" = "$fields_new" ] ||
  fail "the reopened roof's editor shows '$fields_reopened' where the new roof's showed '$fields_new'"
next_side_keeps_the_plan reedit
click_at "$dlg" 369 223
xdotool key ctrl+a
xdotool type --delay 40 "45"
xdotool key Tab
sleep 0.8
# The roof has a dormer: the editor asks whether to fit it to the steeper
# face; its OK (the box's default) fits it.
window_shot "$dlg" fitdormer 0.2
xdotool key Return
sleep 0.6
window_shot "$dlg" steeper 0.4
click_at "$dlg" 52 428  # "OK"
wait_closed "$dlg" "of the roof editor (identify)"
expect_info "Střecha je vložena, ploch krytiny"
expect_prompt "Ukažte prvek k identifikaci"
park
shot edited
n=$(changed_pixels reopened edited 0 30 "$area_w" $((area_h - 60)))
[ "$n" -gt 20 ] || fail "the edited roof looks as the roof before ($n pixels differ)"
xdotool key shift+F10
expect_prompt "$root"

# 7. Zpět: the roof as it was saved, in one step.
click_at "$win" 34 33
sleep 0.5
park
settled_shot undone
n=$(changed_pixels reopened undone 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 40 ] || fail "after Zpět $n pixels differ from the roof as it was saved"
echo "ok"
