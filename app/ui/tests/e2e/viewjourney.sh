#!/usr/bin/env bash
# Zoom steps and stored views from the root menu's second page with real X
# events on a virtual display: two lines are drawn, a zoom step is chosen
# (Měřítko) and the view stored under a Czech name into slot 3 of the views
# menu (Situace); another zoom step takes the lines elsewhere, and going to
# view 3 brings them back where they were. After each step a picture of the
# window is read for the lines; prompts and the info line are read by OCR.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eViews$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
views="Zvolte situaci nebo funkci"
# The lines through a band of rows round the middle of the work window, as
# `left` and `right`; fails unless there are two.
two_lines() {
  park
  settled_shot "$1"
  expect_lines "$1" $((area_h / 2 - 20)) 40 2 "$2"
  read -r left right <<<"$lines"
}

new_drawing "$name"
work_click 300 150
work_click 300 300
xdotool key shift+F10
expect_prompt "$root"
work_click 400 150
work_click 400 300
xdotool key shift+F10
expect_prompt "$root"
two_lines drawn "the two lines are not drawn"

# Shift+F10: the root menu's second page; F2 there: the views menu; Shift+F4
# in it: the zoom steps. A step is chosen, the lines move.
xdotool key shift+F10
xdotool key F2
expect_prompt "$views"
xdotool key shift+F4
expect_prompt "Zvolte krok zvětšení"
xdotool key F5
two_lines step5 "after zoom step 5 the lines are not both in sight"
read -r l5 r5 <<<"$left $right"
xdotool key shift+F10
expect_prompt "$views"

# Shift+F2: store; F3: into slot 3, under a Czech name.
xdotool key shift+F2
expect_prompt "Zvolte klávesu situace, do které se pohled uloží"
xdotool key F3
expect_prompt "Jméno situace"
for _ in $(seq 12); do xdotool key BackSpace; done
xdotool type --delay 80 "Dvůr žluť"
xdotool key Return
expect_prompt "$views"
settled_shot stored

# Another zoom step: the lines are elsewhere.
xdotool key shift+F4
expect_prompt "Zvolte krok zvětšení"
xdotool key F6
xdotool key shift+F10
expect_prompt "$views"
park
settled_shot other
expect_changed step5 other 0 30 "$area_w" $((area_h - 30)) 20 "the second zoom step did not change the view"

# F3: view 3; the lines are back where they were stored.
xdotool key F3
two_lines back "after going to view 3 the lines are not both in sight"
[ "$left" = "$l5" ] && [ "$right" = "$r5" ] || fail "view 3 shows the lines at $left $right, not at $l5 $r5 where it was stored"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
