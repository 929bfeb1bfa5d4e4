#!/usr/bin/env bash
# The view a drawing is seen in, kept by Uložit (Ctrl+S), with real X
# events on a virtual display. A new drawing from the start assistant's
# defaults gets a line and is saved (Ctrl+S) as it opened, at 1:1 round the
# origin; zoomed out three steps on the navigation bar (M-), it is saved
# with Ctrl+S again ("... je uložen"). The file as that save left it is
# taken aside at once (the program goes on holding the drawing), the
# program is left, and the file opened from the command line shows the
# zoomed view, pixel for pixel as it was saved, not the view of the first
# save; so does the copy drawcopy makes of it. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Pohled-$$"
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing_with_line "$name"
park
settled_shot first-save
for _ in 1 2 3; do
  click_at "$win" 120 319
  sleep 0.3
done
park
settled_shot zoomed
# The zoom has teeth: the line is drawn elsewhere than at 1:1.
n=$(changed_pixels first-save zoomed 0 30 "$area_w" $((area_h - 60)))
[ "$n" -ge 100 ] || fail "zooming out changed only $n pixels of the work window"
expect_prompt "$root"
xdotool key ctrl+s
expect_info "je uložen"
# What the save wrote: the drawing's file (under its held name while the
# program has it open), copied aside under a name of its own.
file=$(find "$home/dwg" -maxdepth 1 \( -iname "$name.VXL" -o -iname "$name.VX6" \) -newer "$work/first-save.png" | head -1)
[ -n "$file" ] || fail "Ctrl+S wrote no file of $name in $home/dwg: $(ls "$home/dwg")"
mkdir -p "$work/uložené"
cp "$file" "$work/uložené/Kopie-$$.VX6"
leave_through_file_menu

open_from_command_line "$work/uložené/Kopie-$$.VX6" opened
settled_shot reopened
n=$(changed_pixels zoomed reopened 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 300 ] || fail "the drawing opened again differs from the view it was saved with in $n pixels"
n=$(changed_pixels first-save reopened 0 30 "$area_w" $((area_h - 60)))
[ "$n" -ge 100 ] || fail "the drawing opened again at the view of its first save"
leave_through_file_menu

# The copy tool's copy of the saved drawing (made from the station's
# prototype) opens at the view its source was saved in, not at the
# prototype's.
"$home/drawcopy" "$work/uložené/Kopie-$$.VX6" "$work/uložené/Obnova-$$.VX6" >"$work/drawcopy.out" 2>&1 ||
  fail "drawcopy ended with $?: $(tail -5 "$work/drawcopy.out")"
open_from_command_line "$work/uložené/Obnova-$$.VX6" copy-opened
settled_shot copy-reopened
n=$(changed_pixels zoomed copy-reopened 0 30 "$area_w" $((area_h - 60)))
[ "$n" -le 300 ] || fail "the copy opened at another view than its source was saved in ($n pixels differ)"
leave_through_file_menu
echo "ok"
