#!/usr/bin/env bash
# The visualisation program found on the session bus from the real window:
# a fake of the program (visfake, which writes every call it hears to a
# file) serves the ProgID's service on a session bus of the journey's own.
# A cylinder is drawn from the 3D menu's page of shapes; Nástroje >
# VELMARvis > Start asks for the texture file ("Příliš žluťoučký kůň.vvt"
# typed) and sends the drawing while the start form shows the step and its
# Storno button: the fake hears the cylinder's faces, the
# one object inserted into its world and the closing calls, and the window
# still shows the cylinder at the 3D menu. Exit 77: Xvfb, xdotool,
# ImageMagick, tesseract with Czech or dbus-daemon missing, or a build
# without Qt D-Bus.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v dbus-daemon >/dev/null || exit 77
name="E2eVis$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
# Without Qt D-Bus the build has neither the fake nor the program's bus link.
[ -x "$home/visfake" ] || exit 77
log="$work/vis.log"

# A session bus of the journey's own, the fake program on it.
private_session_bus
# Each polygon is answered slowly, so that the start form can be watched.
"$home/visfake" "$log" AddPolygon=120 2>"$work/visfake.err" &
extra_pids+=($!)

cylinder_drawing "$name"
threed_functions

# Nástroje > VELMARvis opens its submenu; its first item is Start.
click_at "$win" "${menu_x[Nástroje]}" 8
m=$(other_window --classname . 20)
[ -n "$m" ] || fail "the menu Nástroje did not open"
eval "$(xdotool getwindowgeometry --shell "$m")"
y=$((Y + 10 + 22 * 13 + 2 * 2))
xdotool mousemove $((X + 40)) "$y"
sleep 0.6
xdotool mousemove $((X + WIDTH + 30)) "$y"
sleep 0.3
xdotool click 1
file_into_dialog "$work/Příliš žluťoučký kůň.vvt" "Nástroje > VELMARvis > Start"
# The start form "VELMAR" stays on top while the drawing goes over: its
# label says the step, its Storno button is there.
form=$(other_window --name "^VELMAR$" 50)
[ -n "$form" ] || fail "the start form did not show during the transfer"
sleep 0.4
seen=$(window_text startform "$form")
case "$seen" in *"Předávám výkres"*) ;; *) fail "the start form does not show the transfer step: $seen" ;; esac
# Storno stands below the progress bar: dark letters on the button's face.
n=$(convert "$work/startform.png" -crop "100%x34%+0+66%" -colorspace gray -threshold 50% -negate -format "%[fx:int(mean*w*h)]" info:)
[ "${n:-0}" -ge 40 ] || fail "the start form has no Storno button ($n dark pixels)"
for _ in $(seq 100); do
  grep -q "^/vis/main SetState 31" "$log" 2>/dev/null && break
  sleep 0.1
done
grep -q "^/vis/main SetState 31" "$log" 2>/dev/null || fail "the transfer did not end: $(tail -3 "$log" 2>/dev/null)"
grep -q "^/ CreateObject Parvo.velmar.1" "$log" || fail "the program was not made by its ProgID"
n=$(grep -c " AddPolygon " "$log")
[ "$n" -ge 16 ] || fail "the cylinder's faces were not sent ($n polygons)"
[ "$(grep -c " InsertIntoWorld false" "$log")" = 1 ] || fail "not one object was inserted into the world"
grep -q "^/vis/main Notify 262144" "$log" || fail "the transfer's closing calls are missing"
park
settled_shot sent
n=$(pictures_differ cylinder sent "${area_w}x$((area_h - 60))+${area_x}+$((area_y + 30))")
[ "$n" -le 40 ] || fail "the drawing changed with the transfer ($n pixels)"
expect_prompt "Vyberte funkci"
echo "ok"
