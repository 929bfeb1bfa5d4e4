#!/usr/bin/env bash
# A room's label changed through the element data dialog with real X events
# on a virtual display: in a new zone 1 of the walls menu (ZAK, Shift+F3,
# F5), F9 rooms, F8 its outline by four points, its name left empty and
# its label block placed;
# F1 identifies the room at its upper side, Shift+F5 opens the element data
# dialog, a Czech text typed before the perimeter label's tag and OK: the dialog
# shows the room's new label text and the label is drawn anew. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eRoomLabel$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"
room_prompt="Ukažte bod uvnitř místnosti"

new_drawing "$name"
room_up_to_its_name
# The room's name is asked (none offered yet): Enter leaves it unnamed.
xdotool key Return
room_labelled_and_its_data_opened
window_shot "$dlg" dialog 1
# The perimeter label's field ("Popis 3", the label at the block's base
# point, in view) gets the Czech text before the length tag; OK hands the
# data to the element data command, which writes the label at its place.
sentence="Příliš žluťoučký kůň"
click_at "$dlg" 175 263
xdotool key ctrl+a
xdotool type --delay 60 "$sentence {dis:OBVOD|}"
sleep 0.3
window_shot "$dlg" typed 0.3
click_at "$dlg" 133 478
expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
dlg=$(other_window --classname . 40)
[ -n "$dlg" ] || fail "the element data dialog is not there after OK"
shown=$(window_text after "$dlg")
likeness=$(shotpy match "$sentence" "$shown" 0.6) ||
  fail "the dialog after OK reads \"$shown\", without \"$sentence\" (likeness $likeness, picture after)"
xdotool key shift+F10
expect_prompt "$menu_prompt"
# The dialog, which stays as the room's data, moved aside; the label drawn
# with the new text changes the room's picture.
dialog_aside "$dlg"
park
shot changed
expect_changed labelled changed 0 30 "$area_w" $((area_h - 30)) 200 "the room's label is not drawn anew"
xdotool key F9
expect_prompt "$room_prompt"
echo "ok"
