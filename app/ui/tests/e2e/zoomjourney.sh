#!/usr/bin/env bash
# Zooming with real X events on a virtual display: two lines along the
# height are drawn; zoom all (Pohled > Maximální velikost) spreads them over
# the work window, each step out (the navigation bar's M-) brings them
# closer and keeps both in sight, a step in (M+) takes them apart again, and
# a zoom window (Pohled > Lupa) round the left line shows it alone, much
# larger. After each step a picture of the window is read for the lines;
# the info line (OCR) says which corner the zoom window asks for, and
# nothing of it once the window has ended. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eZoom$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
# The navigation bar's zoom steps (the main window's own coordinates).
zoom_in() { click_at "$win" 120 298; }
zoom_out() { click_at "$win" 120 319; }
# The lines through a band of rows round the middle of the work window, as
# `left`, `right` and their distance `gap`; fails unless there are two.
two_lines() {
  park
  settled_shot "$1"
  expect_lines "$1" $((area_h / 2 - 20)) 40 2 "$2"
  read -r left right <<<"$lines"
  gap=$((right - left))
}

new_drawing "$name"
shot empty
work_click 150 150
work_click 150 300
xdotool key shift+F10
expect_prompt "$root"
work_click 250 150
work_click 250 300
xdotool key shift+F10
expect_prompt "$root"
park
shot drawn
expect_lines drawn 200 40 2 "the two lines are not drawn"
read -r a b <<<"$lines"
gap0=$((b - a))

# Zoom all: the drawing fills the work window.
menu Pohled 2
two_lines all "zoom all does not show both lines"
[ "$gap" -gt $((gap0 + 60)) ] || fail "zoom all did not enlarge the drawing: the lines $gap pixels apart, were $gap0"
gap_all=$gap

# Two steps out: both lines stay in sight, closer each time.
zoom_out
two_lines out1 "after a step out the lines are not both in sight"
[ "$gap" -lt "$gap_all" ] || fail "a step out did not bring the lines closer: $gap pixels apart, were $gap_all"
gap_out1=$gap
zoom_out
two_lines out2 "after a second step out the lines are not both in sight"
[ "$gap" -lt "$gap_out1" ] || fail "the second step out did not bring the lines closer: $gap pixels apart, were $gap_out1"
gap_out2=$gap

# A step in: farther apart again.
zoom_in
two_lines in1 "after a step in the lines are not both in sight"
[ "$gap" -gt "$gap_out2" ] || fail "a step in did not take the lines apart: $gap pixels apart, were $gap_out2"

# Zoom window round the left line: it alone shows, larger. Its corners lie
# between the grid's points, so the snap to the grid (the switches bar's S)
# goes off first.
click_at "$win" 658 287
expect_info "Rastr pro uchopení vypnut"
mid=$((area_h / 2))
menu Pohled 1
expect_info "Zadejte první roh okna"
work_click $((left - 15)) $((mid - 30))
expect_info "Zadejte druhý roh okna"
work_click $((left + 15)) $((mid + 30))
park
settled_shot window
expect_lines window $((mid - 20)) 40 1 "the zoom window does not show the left line alone"
# The zoom window ends (Shift+F10): its corner hint goes with it.
expect_info "Zadejte první roh okna"
xdotool key shift+F10
expect_prompt "$root"
wait_line info "roh okna" 2 && fail "the zoom window's hint stays on the info line after it ended: \"$line_read\""
echo "ok"
