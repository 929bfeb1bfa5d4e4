#!/usr/bin/env bash
# The 3D view control with real X events on a virtual display: a rectangle
# of lines is drawn; Pohled > 3D pohled opens the 3D view menu and F8 the
# view control, whose panel of eight buttons lies over the top of the work
# window. Shift+F4 sets a rotation step of 30 degrees; clicks on the panel's
# buttons turn the view about x and z and zoom in, each step changing the
# picture; the turned view is compared with the reviewed one. Shift+F9
# saves the view under a Czech name, Shift+F8 resets it and Shift+F10 ends
# the command, taking the panel away. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eViewCtl$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
control="Klikněte na tlačítko panelu"

new_drawing "$name"
work_click 150 350
work_click 400 350
work_click 400 200
work_click 150 200
work_click 150 350
xdotool key shift+F10
expect_prompt "$root"
park
shot lines

# The view control from the 3D view menu: the panel over the top tenth.
menu Pohled 12
expect_prompt "Klikněte do kompasu"
xdotool key F8
expect_prompt "$control"
strip=$((area_h / 10))
panel() { xdotool mousemove --window "$win" $((area_x + area_w * (2 * $1 - 1) / 16)) $((area_y + strip / 2)); sleep 0.15
  xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; sleep 0.4; }
away() { work_move $((area_w - 12)) $((area_h - 40)); }
away
shot panel
panel_win=$(other_window --name "Ovládání pohledu" 30)
[ -n "$panel_win" ] || fail "the view control's panel is not shown"
eval "$(xdotool getwindowgeometry --shell "$panel_win")"
[ "$WIDTH" -ge $((area_w - 4)) ] && [ "$HEIGHT" -ge $((strip - 4)) ] && [ "$HEIGHT" -le $((strip + 4)) ] ||
  fail "the panel is ${WIDTH}x$HEIGHT, not the top tenth of the ${area_w}x$area_h work window"
import -window root "$work/panel_screen.png" 2>/dev/null
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/panel_screen.png" "$AD_E2E_SHOTS/$journey-panel_screen.png"

# A rotation step of 30 degrees by the angle keys.
xdotool key shift+F4
expect_prompt "Zadejte úhel kroku otáčení"
xdotool type "30"
xdotool key Return
expect_prompt "$control"

# The panel's second button turns about x, the sixth about z, the seventh
# zooms in (one zoom step nearer).
panel 2
away
shot turned_x
expect_changed panel turned_x 0 "$strip" "$area_w" $((area_h - strip)) 50 "the view did not turn about x"
panel 6
away
shot turned_z
expect_changed turned_x turned_z 0 "$strip" "$area_w" $((area_h - strip)) 50 "the view did not turn about z"
panel 7
away
settled_shot zoomed
expect_changed turned_z zoomed 0 "$strip" "$area_w" $((area_h - strip)) 50 "the view did not zoom in"
expect_prompt "$control"

# The turned and zoomed view as reviewed, within a small tolerance.
expect_reference zoomed "$e2e_dir/data/viewcontrol_turned.png"

# Shift+F9: the view saved under a Czech name.
xdotool key shift+F9
expect_prompt "Zadejte jméno nového pohledu"
sleep 0.3
xdotool type "Příliš"
xdotool key Return
expect_info "Pohled Příliš je uložen"
expect_prompt "$control"

# Shift+F8: the plan orientation again; Shift+F10 ends, the panel goes.
xdotool key shift+F8
expect_info "Nastaven půdorys v prostorovém pohledu"
xdotool key shift+F10
expect_prompt "Klikněte do kompasu"
sleep 0.3
xdotool search --onlyvisible --name "Ovládání pohledu" >/dev/null 2>&1 && fail "the panel is still shown"
xdotool key F1
xdotool key shift+F10
xdotool key ctrl+c
expect_prompt "$root"
echo "ok"
