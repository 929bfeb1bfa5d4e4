#!/usr/bin/env bash
# A picture imported through the file menu with real X events on a virtual
# display: Soubor > Import obrázku opens the picture menu, F2 its file
# dialog, where the name of a PNG with a Czech name is typed; the prompt
# (OCR) asks for the picture's lower-left corner, a click places it, and a
# picture of the window shows the picture's red where it was placed, with
# the rest of the work window left dark. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
# Shift+F2 opens the scaling menu, where F1 drags the picture's right edge
# wider. Then Shift+F4 of the picture menu opens the picture stamp; F4
# paints: a brush of 5 typed in, a click paints an 11 x 11 block of pixels
# in the layer's colour on the screen. Shift+F3 switches the zoom steps to
# the picture steps. Last, the zoom window's F5 turns the pixel zoom on,
# which magnifies the picture under the pointer as it moves.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePicture$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
picture="$work/červený obrázek.png"
convert -size 120x80 xc:'rgb(230,20,20)' "$picture"

new_drawing "$name"
park
shot before
place_picture "$picture" 200 $((area_h - 200)) placed
expect_changed before placed 100 $((area_h - 400)) 300 300 5000 "the placed picture does not show"
# The corner snaps to the grid: the picture (120 x 80 pixels at this zoom)
# lies above and right of the grid point next to the click.
middle_of placed 100 $((area_h - 400)) 300 300 "no picture near the click"
[ $((mid_x - 60)) -ge 140 ] && [ $((mid_x - 60)) -le 270 ] && [ $((mid_y + 40)) -ge $((area_h - 260)) ] &&
  [ $((mid_y + 40)) -le $((area_h - 140)) ] ||
  fail "the picture's corner ($((mid_x - 60)), $((mid_y + 40))) is far from the click (200, $((area_h - 200)))"
expect_lit placed $((mid_x - 50)) $((mid_y - 30)) 100 60 5900 "the picture is not filled 120 x 80"
expect_dark placed $((mid_x + 75)) $((mid_y - 30)) 30 60 "the picture is wider than 120 pixels"

# The scaling menu (Shift+F2), free resizing (F1): the picture picked, its
# left edge's handle dragged 60 pixels to the right; the picture is then
# 60 pixels wide, its height kept. The snap to the grid goes off first, so
# that the clicks land on the handles (the switch works while a point is asked).
xdotool key shift+F2
expect_prompt "Vyberte místo pro obrázek" 10
xdotool key F1
expect_prompt "Ukažte obrázek, který chcete posunout" 10
click_at "$win" 651 287
expect_info "Rastr pro uchopení vypnut"
work_click "$mid_x" "$mid_y"
expect_prompt "Ukažte úchyt rámečku obrázku" 10
work_click $((mid_x - 60)) "$mid_y"
expect_prompt "Ukažte novou polohu úchytu" 10
work_move $((mid_x - 30)) "$mid_y"
shot dragging
work_click "$mid_x" "$mid_y"
expect_prompt "Ukažte úchyt rámečku obrázku" 10
park
settled_shot narrowed
expect_dark narrowed $((mid_x - 55)) $((mid_y - 30)) 45 60 "the picture's left edge did not move 60 pixels"
expect_lit narrowed $((mid_x + 5)) $((mid_y - 30)) 50 60 2900 "the picture's right part is gone"
expect_dark narrowed $((mid_x + 5)) $((mid_y - 60)) 50 15 "the picture got taller"
# The snap to the grid on again for the stamp.
click_at "$win" 651 287
expect_info "Rastr pro uchopení zapnut"
# Shift+F10 steps back: the pick, the scaling menu, the picture menu.
xdotool key shift+F10
expect_prompt "Ukažte obrázek, který chcete posunout" 10
xdotool key shift+F10
sleep 0.5
xdotool key shift+F10
sleep 0.5

# The stamp's paint mode: a block of pixels at a click in the dark.
expect_prompt "Vyberte místo pro obrázek" 10
xdotool key shift+F4
expect_prompt "Vyberte funkci razítka" 10
xdotool key F4
expect_prompt "Velikost štětce" 10
xdotool key BackSpace BackSpace BackSpace
xdotool type --delay 60 "5"
xdotool key Return
expect_prompt "Ukažte bod, který se vybarví" 10
shot unpainted
work_click 300 100
park
settled_shot painted
# The point snaps to the grid point next to the click, above the picture.
expect_changed unpainted painted 0 0 "$area_w" 110 60 "the painted block does not show"
middle_of painted 0 0 "$area_w" 110 "no painted block above the picture"
[ $((mid_x - 300)) -ge -80 ] && [ $((mid_x - 300)) -le 80 ] && [ $((mid_y - 100)) -ge -80 ] &&
  [ $((mid_y - 100)) -le 80 ] || fail "the painted block ($mid_x, $mid_y) is far from the click (300, 100)"
# An 11 x 11 block: 121 pixels lit around it (a grid dot or two besides).
n=$(lit_pixels painted $((mid_x - 15)) $((mid_y - 15)) 30 30)
[ "$n" -ge 115 ] && [ "$n" -le 130 ] || fail "the painted block has $n pixels, not 11 x 11 (picture painted)"

# Shift+F3 of the picture menu: the zoom steps for pictures, one picture
# pixel a window pixel at the step the view takes.
xdotool key shift+F10
sleep 0.5
xdotool key shift+F10
expect_prompt "Vyberte místo pro obrázek" 10
xdotool key shift+F3
expect_info "Kroky zvětšení pro obrázky" 10
park
settled_shot picturesteps
expect_changed painted picturesteps 0 0 "$area_w" "$area_h" 500 "the view did not take the picture steps"

# The pixel zoom: the zoom window's F5 turns it on, F6 takes its scale of
# 4; the square of the work
# window (150, 120)-(250, 220) then shows the pixels about the pointer
# magnified as it moves: dark over the dark, red over the picture.
xdotool key shift+F10
sleep 0.5
menu Pohled 1
expect_info "Zadejte první roh okna"
xdotool key F5
sleep 0.5
xdotool key F6
expect_prompt "Zadejte zvětšení lupy" 10
xdotool key BackSpace BackSpace BackSpace
xdotool type --delay 60 "4"
xdotool key Return
expect_info "Zadejte první roh okna" 10
work_move 100 $((area_h - 40))
shot zoomdark
red=$(middle_of picturesteps 0 0 "$area_w" "$area_h" "no picture in sight" && echo "$mid_x $mid_y")
read -r red_x red_y <<<"$red"
work_move "$red_x" "$red_y"
sleep 0.5
shot zoomred
expect_changed zoomdark zoomred 155 $((area_h - 215)) 90 90 6000 "the pixel zoom does not show the picture under the pointer"
work_move 100 $((area_h - 40))
sleep 0.5
shot zoomdarkagain
expect_changed zoomred zoomdarkagain 155 $((area_h - 215)) 90 90 6000 "the pixel zoom does not follow the pointer"
echo "ok"
