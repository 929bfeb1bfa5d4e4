#!/usr/bin/env bash
# The building model through the file menu's keys with real X events on a
# virtual display: Shift+F10, Shift+F6 (the file menu), Shift+F2 (QBF
# import), Shift+F2 (the file), the file "dům přízemí.qbf" (a floor of four
# walls round 8 x 5 m and a round column) typed into the file dialog; the
# import zooms to the drawing, and a picture of the window shows the walls,
# as wide as they are high times 8/5, filling the work window. Then Shift+F10
# back to the file menu, Shift+F3 (QBF export), Shift+F3 (the file), the name
# "dům kopie.qbf" typed: the info line (OCR) says the file is written, and
# the file holds the four walls and the column. Then the ZAK switch, the
# root's first menu (Shift+F10), its walls menu (Shift+F3) and wall
# dimensions (F10): a point on the left wall dimensions it, and the
# picture shows the dimension inside the floor along that wall; Shift+F9
# (its texts), F1 (dissolve), F3 (an area) and a window round the floor
# dissolve it into linear dimensions, which show there; out of
# the command, Úpravy > Zpět gives the wall dimension back as it was drawn. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eQbf$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
model="$work/dům přízemí.qbf"
copy="$work/dům kopie.qbf"
cp "$e2e_dir/data/dum.qbf" "$model"

new_drawing "$name"
park
shot empty
xdotool key shift+F10
xdotool key shift+F6
expect_prompt "Vyberte funkci"
xdotool key shift+F2
expect_prompt "Zvolte funkci klávesou"
xdotool key shift+F2
file_into_dialog "$model" "Shift+F2 of the QBF import"
expect_prompt "Zvolte funkci klávesou" 20
park
settled_shot imported
expect_changed empty imported 0 30 "$area_w" $((area_h - 30)) 200 "the imported walls are not drawn"
mid_rows="$((area_h / 2 - 20)) 40"
mid_cols="$((area_w / 2 - 20)) 40"
# shellcheck disable=SC2046,SC2086
set -- $(shotpy columns "$work/imported.ppm" $mid_rows)
[ $# -ge 2 ] || fail "the import does not show the walls along the height (picture imported)"
x1=$1 x2=${!#}
# shellcheck disable=SC2046,SC2086
set -- $(shotpy rows "$work/imported.ppm" $mid_cols)
[ $# -ge 2 ] || fail "the import does not show the walls across (picture imported)"
y1=$1 y2=${!#}
w=$((x2 - x1)) h=$((y2 - y1))
[ $((w * 10)) -ge $((area_w * 6)) ] || [ $((h * 10)) -ge $((area_h * 6)) ] ||
  fail "after the import the floor ($w x $h pixels) does not fill the work window ($area_w x $area_h)"
[ $((w * 50)) -ge $((h * 70)) ] && [ $((w * 50)) -le $((h * 90)) ] ||
  fail "the floor shows $w x $h pixels, not 8 x 5"

# The export of what was imported.
xdotool key shift+F10
expect_prompt "Vyberte funkci"
xdotool key shift+F3
expect_prompt "Zvolte funkci klávesou"
xdotool key shift+F3
file_into_dialog "$copy" "Shift+F3 of the QBF export"
expect_info "dům kopie je zapsán" 20
[ -s "$copy" ] || fail "no file $copy: $(ls "$work")"
walls=$(grep -c "WALL_DEFINITION" "$copy")
columns=$(grep -c "COLUMN_CIRCLE" "$copy")
[ "$walls" = 4 ] && [ "$columns" = 1 ] || fail "the written file has $walls walls and $columns columns, not 4 and 1"

# A wall dimension of the left wall, dissolved and the dissolving undone.
mid_y=$(((y1 + y2) / 2))
# The band inside the left wall, where its dimension stands.
left="$((x1 + 8)) 30 $((area_w / 6)) $((area_h - 60))"
xdotool key shift+F10
expect_prompt "Vyberte funkci"
xdotool key shift+F10
sleep 0.5
# The ZAK switch of the switch bar, then the root's first menu: Shift+F3
# the walls menu, F10 its wall dimensions.
click_at "$win" 660 266
expect_info "ZAK zapnut"
xdotool key shift+F10
sleep 0.5
xdotool key shift+F3
xdotool key F10
expect_prompt "Vyberte stěnu nebo kótu stěny"
work_click $((x1 + 2)) "$mid_y"
expect_prompt "Vyberte stěnu nebo kótu stěny"
park
settled_shot dimensioned
# shellcheck disable=SC2086
expect_changed imported dimensioned $left 40 "no wall dimension shows inside the left wall"
xdotool key shift+F9
expect_prompt "Vyberte text kóty stěny"
xdotool key F1
expect_prompt "k rozložení kót stěn"
xdotool key F3
expect_prompt "Vyberte oblast k rozložení kót stěn"
work_click 4 34
expect_prompt "druhý roh okna"
# The window's second corner dissolves what it holds, and the step offers
# the selection again (Shift+F10 there would leave it for the texts menu);
# the second corner's prompt ends in the same words, so wait until it is gone.
work_click $((area_w - 4)) $((area_h - 4))
end=$((SECONDS + 8))
while :; do
  expect_prompt "k rozložení kót stěn"
  shotpy match "druhý roh okna" "$line_read" >/dev/null || break
  [ $SECONDS -ge $end ] && fail "the second corner of the window did not end the selection (picture step$step)"
  sleep 0.3
done
park
settled_shot dissolved
# shellcheck disable=SC2086
expect_changed imported dissolved $left 40 "the dissolved dimension does not show inside the left wall"
# Out of the selection, the texts menu, the wall dimensions and the walls menu.
for _ in 1 2 3 4; do
  xdotool key shift+F10
  sleep 0.3
done
menu Úpravy 0
park
settled_shot undone
# shellcheck disable=SC2086
n=$(changed_pixels dimensioned undone $left)
[ "$n" -le 3 ] || fail "after undo the wall dimension is not drawn as before ($n pixels differ inside the left wall)"
echo "ok"
