#!/usr/bin/env bash
# A roof computed over an outline the user draws, on a virtual display with
# real X events: designhost opens "Výpočet střechy" from its button; two
# corners are clicked and "Vypočítat" refused with the prompt's reason; four
# more corners make an L, each showing on the grid and counted in the prompt;
# "Vypočítat" has the roof kernel (libroofgenx.so, loaded by name) compute
# the roof and draws its plan symbol, the eaves 50 cm outside the corners,
# hips, valley and ridges, the lining's line at 1 m (matched with the
# reviewed picture), and the prompt names its faces and edges; "3D" shows
# the roof's slabs, as the library hands them to the window, in an
# axonometric wireframe (matched with its reviewed picture), and "Půdorys"
# the plan again as it was; closed, the host's state line shows the same.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null && command -v tesseract >/dev/null || exit 77

journey=roofplan
# The text OCR reads in a region of a picture (enlarged first).
read_text() {
  convert "$work/$1.png" -crop "$2" +repage -resize 300% "$work/$1-text.png"
  tesseract "$work/$1-text.png" - -l ces --psm 7 2>/dev/null | tr -s ' \n' ' '
}
# The prompt of picture `$1` must read `$2` (a part of it).
prompt_reads() {
  local text
  text=$(read_text "$1" 600x28+10+6)
  case "$text" in *"$2"*) ;; *) fail "the prompt in $1 reads \"$text\", not \"$2\"" ;; esac
}
# The window's place of a plan point in whole metres (30 px a metre, the
# grid's origin 2 m in from its lower left corner).
px() { echo $((10 + 30 * ($1 + 2))) $((460 - 30 * ($2 + 2))); }

start_window designhost
window_shot "$win" host 0.4
click_at "$win" 560 76  # "Výpočet střechy"
dlg=$(wait_window "^Výpočet střechy$")
[ -n "$dlg" ] || fail "the roof window did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.4
prompt_reads opened "Zadejte rohy obrysu"

# Corner by corner; each one shows as a dot where it was clicked, and the
# prompt counts it. After two, "Vypočítat" gives the reason it cannot.
last=opened
n=0
corner() {
  n=$((n + 1))
  read -r x y < <(px "$1" "$2")
  click_at "$dlg" "$x" "$y"
  window_shot "$dlg" corner$n 0.3
  [ "$(pictures_differ "$last" corner$n 12x12+$((x - 6))+$((y - 6)))" -gt 10 ] ||
    fail "corner $n ($1 m, $2 m) does not show"
  prompt_reads corner$n "Rohů: $n"
  last=corner$n
}
corner 0 0
corner 12 0
click_at "$dlg" 70 485  # "Vypočítat"
window_shot "$dlg" tooearly 0.4
prompt_reads tooearly "nejméně 3 rohy"
last=tooearly
corner 12 5
corner 5 5
corner 5 10
corner 0 10

# The roof: its plan symbol, the prompt naming six faces and fourteen edges.
click_at "$dlg" 70 485  # "Vypočítat"
window_shot "$dlg" computed 0.6
prompt_reads computed "6 ploch, 14 hran"
grep -q "designhost: Střecha: 6 ploch, 14 hran, sklon 40°" "$work/out" ||
  fail "the host did not report the roof: $(cat "$work/out")"
# The eaves run 50 cm (15 px) outside the drawn corners: the front eaves
# below the first corner, the left one beside it.
read -r x y < <(px 0 0)
[ "$(pictures_differ corner6 computed 120x3+$((x + 30))+$((y + 14)))" -gt 100 ] || fail "no front eaves below the outline"
[ "$(pictures_differ corner6 computed 3x120+$((x - 16))+$((y - 150)))" -gt 100 ] || fail "no left eaves beside the outline"
reviewed computed roofplan_computed

# The view switch: the slabs in 3D, then the plan again, unchanged.
view_area=600x420+10+40
click_at "$dlg" 410 485  # "3D"
window_shot "$dlg" slabs 0.6
[ "$(pictures_differ computed slabs $view_area)" -gt 2000 ] || fail "\"3D\" did not change the view"
reviewed slabs roofplan_slabs
click_at "$dlg" 320 485  # "Půdorys"
window_shot "$dlg" planagain 0.6
[ "$(pictures_differ computed planagain $view_area 0%)" -eq 0 ] || fail "the plan differs after the 3D view"
reviewed planagain roofplan_computed
prompt_reads planagain "6 ploch, 14 hran"

# Closed: the host's state line names the roof.
click_at "$dlg" 550 485  # "Zavřít"
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^Výpočet střechy$" >/dev/null 2>&1 || break
  sleep 0.1
done
window_shot "$win" result 0.4
[ "$(pictures_differ host result 310x30+0+106 5%)" -gt 20 ] || fail "the host's state line did not change"
text=$(read_text result 310x30+0+106)
case "$text" in *"6 ploch"*) ;; *) fail "the host's state line reads \"$text\"" ;; esac
exit 0
