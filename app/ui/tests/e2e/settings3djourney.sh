#!/usr/bin/env bash
# The 3D diagnostics and the hidden-line options with real X events on a
# virtual display, the grid snap off. The station's test switch (registry value "D3-TEST")
# puts the trial 3D functions on the 3D menu. A closed polyline from
# Kreslení > Lomená čára and two boxes from Kreslení 3D > Kvádr; Pohled >
# 3D pohled and Shift+F10 reach the 3D menu. Its Shift+F7 (Test 3D) flips
# debug switch 1 and sets the length tolerance; its Shift+F6 (Test stí)
# takes two points, picks the polyline and tells a point inside from one
# outside on the info line. The isometric view (Shift+F9, F6), then
# Shift+F5: the hidden-line view, whose F10 switches the view flag on; a
# first run; its options (Shift+F8) draw the hidden lines in another line
# type (F4, F7), the visible ones in the drawing's pen (F10), leave out the
# short pieces (Shift+F1) and signal the end (Shift+F3); the second run
# shows the hidden edges dashed besides the visible ones. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSet3d$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
hidden_menu="Zvolte funkci skrytých hran"
debug_menu="Ladění 3D: vyberte přepínač nebo hodnotu"

# The number alone on the info line of picture `$1`, read by OCR as digits
# and a minus sign (read with the whole line, a lone digit comes out as
# noise).
info_number() {
  local h
  h=$(identify -format %h "$work/$1.png")
  convert "$work/$1.png" -crop "50x22+26+$((h - 22))" +repage -colorspace gray -negate -threshold 50% -negate \
    -scale 500% -bordercolor white -border 30 "$work/number.png"
  tesseract "$work/number.png" - --psm 7 -c tessedit_char_whitelist=-0123456789 2>/dev/null | tr -d ' \n'
}
# Waits up to 8 s until the info line shows the number `$1`.
expect_number() {
  local end=$((SECONDS + 8)) got
  while :; do
    step=$((${step:-0} + 1))
    shot "step$step"
    got=$(info_number "step$step")
    [ "$got" = "$1" ] && return 0
    [ $SECONDS -ge $end ] && fail "the info line shows \"$got\", not the number $1 (picture step$step)"
    sleep 0.3
  done
}

# The station's test switch, as an installation sets it.
mkdir -p "$work/config/archdesk"
printf 'archdesk-registry 1\nK HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessaron\\VELMAR\\9.00\\archdesk\nV D3-TEST=1 s:1\n' \
  >"$work/config/archdesk/registry"

new_drawing "$name"
# Points go where they are clicked: the grid snap off (the root menu's
# second page, Shift+F1, F1).
xdotool key shift+F10
xdotool key shift+F1
expect_prompt "Zvolte nastavení rastru"
xdotool key F1
expect_info "Rastr pro uchopení vypnut"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
park
shot empty
# A closed polyline (four corners, Shift+F10 closes it) left of and below
# the boxes. A menu may open before the window has settled: the item is
# chosen again then.
for _ in 1 2; do
  menu Kreslení 3
  wait_line prompt "Zadejte vrcholy lomené čáry" 3 && break
  xdotool key ctrl+c
  sleep 1
done
expect_prompt "Zadejte vrcholy lomené čáry"
work_click 20 340
work_click 110 340
work_click 110 430
work_click 20 430
xdotool key shift+F10
expect_prompt "Zadejte vrcholy lomené čáry"
xdotool key ctrl+c
park
settled_shot outline
expect_changed empty outline 10 330 110 110 100 "the polyline is not drawn"
# Two vertical boxes 100 mm high, one behind the other as the isometric
# view looks at them.
two_boxes_in_line
park
settled_shot plan
expect_changed outline plan 110 60 290 290 200 "the boxes are not drawn"

# The 3D menu from the 3D view menu; with the test switch its page shows
# the trial functions.
menu Pohled 12
expect_prompt "Klikněte do kompasu"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
park
shot menu3d

# Shift+F7: the debug switches. F1 flips switch 1 (its key shows it, no
# message); Shift+F2 asks for the length tolerance, which is taken.
xdotool key shift+F7
expect_prompt "$debug_menu"
park
shot debug
xdotool key F1
sleep 0.5
park
shot debug_on
whole=$(identify -format %wx%h+0+0 "$work/debug.png")
[ "$(pictures_differ debug debug_on "$whole")" -gt 20 ] || fail "F1 did not show debug switch 1 on its key"
xdotool key shift+F2
expect_prompt "Délková tolerance"
xdotool type --delay 80 "0.001"
xdotool key Return
expect_prompt "$debug_menu"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"

# Shift+F6: the point test. Two points of its rectangle, F6 picks the
# polyline, then a point inside tells 1 and one outside -1.
xdotool key shift+F6
expect_prompt "Test bodu: první bod"
work_click 15 335
expect_prompt "Test bodu: druhý bod"
work_click 120 440
expect_prompt "Test bodu: první bod"
xdotool key F6
expect_prompt "Vyberte lomenou čáru"
work_click 65 340
expect_prompt "Zadejte bod ke zkoušce polohy"
park
settled_shot picked
work_click 65 385
expect_number 1
work_click 160 385
expect_number -1
xdotool key shift+F10
expect_prompt "Vyberte lomenou čáru"
xdotool key shift+F10
expect_prompt "Test bodu: první bod"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"

# The isometric view through the menu's view key.
xdotool key shift+F9
expect_prompt "Klikněte do kompasu"
xdotool key F6
expect_info "izometrický"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
park
settled_shot isometric
expect_changed plan isometric 0 30 "$area_w" $((area_h - 60)) 200 "the isometric view looks like the plan"

# Shift+F5: the hidden-line view; F10 the view flag, F1 the first run.
xdotool key shift+F5
expect_prompt "$hidden_menu"
xdotool key F10
expect_info "Podrobné stínování zapnuto"
xdotool key F1
expect_info "Doba výpočtu" 30
expect_prompt "$hidden_menu"
park
settled_shot first
seen=$(lit_pixels first 0 30 "$area_w" $((area_h - 60)))
[ "$seen" -gt 200 ] || fail "the first hidden-line run shows nothing ($seen lit pixels)"

# The options: the hidden lines drawn (F4) in another line type (F7, the
# second type offered), the visible ones in the drawing's pen (F10), short
# pieces left out (Shift+F1), a signal at the end (Shift+F3).
xdotool key shift+F8
expect_prompt "$hidden_menu"
xdotool key F4
expect_info "Skryté čáry se kreslí čárkovaně"
xdotool key F7
expect_prompt "Zvolte nový typ čáry"
park
shot linetypes
xdotool key F2
expect_prompt "$hidden_menu"
xdotool key F10
expect_info "Viditelné čáry se kreslí perem výkresu"
xdotool key shift+F1
expect_info "Čáry kratší než bod obrazovky se vynechají"
xdotool key shift+F3
expect_info "Signál na konci výpočtu zapnut"
xdotool key shift+F10
expect_prompt "$hidden_menu"
xdotool key F1
expect_info "Doba výpočtu" 30
expect_prompt "$hidden_menu"
park
settled_shot second
both=$(lit_pixels second 0 30 "$area_w" $((area_h - 60)))
[ "$both" -gt "$seen" ] || fail "with the hidden lines drawn the view has $both lit pixels, not more than $seen"
# The work window as reviewed, within a small tolerance.
expect_reference second "$e2e_dir/data/settings3d_hidden.png"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
echo "ok"
