#!/usr/bin/env bash
# The wall variant of the element dialog ("Konstrukce ostění") with the
# real 2D editor, with real X events on a virtual display: the library's
# wallDlg opens it on its own folders (the program folder's vir/zizode
# holds the element's ZiZode.cfg, one detail); the mirror axis is shown as
# a help line; a border line keeps to the drawing's edges and a second one
# replaces it only after "yes"; a line drawn with the tools panel's "Čáry" appears a second
# time, mirrored about the axis, on the detail's mirror layer; "Náhled"
# shows the detail built into a sample wall with a window and brings the
# drawing back when pressed again; "DB >>"
# saves the detail's plan symbol and ends the dialog with result 1. A
# picture after each step; the prompt line is read by OCR. `$1` is the
# drawing program; the dialog is opened by the journey host beside it.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$(dirname "$1")/elemedit_journeyhost"
[ -x "$exe" ] || { echo "no journey host beside $1"; exit 77; }
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/elemdialog_steps.sh"
prompt_x=398
need_screen_tools
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
# The library's own folders: vir/zizode beside it, made for this run and
# removed after it (one left by someone else is kept as it was).
zz="$home/vir/zizode"
[ -e "$home/vir" ] && { echo "a folder $home/vir is in the way"; exit 77; }
mkdir -p "$zz"
printf '[DETAILS]\r\nCount=1\r\n0=Ostění\r\n' | iconv -f utf-8 -t cp1250 >"$zz/ZiZode.cfg"
extra_cleanup() { rm -rf "$home/vir"; rm -f "$home/ZiZode.ini"; }
[ -e "$home/ZiZode.ini" ] && cp -p "$home/ZiZode.ini" "$work/ZiZode.ini.saved" && saved+=("$home/ZiZode.ini")

exe_args=(- wall)
open_dialog "Konstrukce ostění"
# The white (or, with "red", red) runs along a strip of the field (crop
# geometry), as "from-to" counted from 8, the pixels left out at the
# field's edges.
white_strip() {
  convert "$work/$1.png" -crop "$2" +repage "ppm:$work/strip.ppm"
  python3 - "$work/strip.ppm" "${3:-white}" <<'PY'
import sys
data = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = map(int, data[1].split())
px = data[3]
n = max(w, h)
if sys.argv[2] == "red":
    lit = [px[3 * i] > 200 and px[3 * i + 1] < 80 and px[3 * i + 2] < 80 for i in range(n)]
else:
    lit = [min(px[3 * i:3 * i + 3]) > 230 for i in range(n)]
runs, i = [], 0
while i < n:
    if lit[i]:
        s = i
        while i < n and lit[i]:
            i += 1
        runs.append("%d-%d" % (s + 8, i - 1 + 8))
    i += 1
print(" ".join(runs))
PY
}
# The columns of the field's row Y.
white_runs() { white_strip "$1" "$((area_w - 16))x1+$((area_x + 8))+$((area_y + $2))"; }
# The number of white runs down column X of the field.
white_down() {
  local r
  read -r -a r <<<"$(white_strip "$1" "1x$((area_h - 16))+$((area_x + $2))+$((area_y + 8))")"
  echo "${#r[@]}"
}
shot opened
expect_prompt opened "Obrys, první bod"
# The mirror axis: one grey help line down the field, in its middle third.
axis=$(white_runs opened 20)
convert "$work/opened.png" -crop "${area_w}x1+${area_x}+$((area_y + 300))" +repage txt:- |
  grep -c "#AAAAAA" >"$work/axis" || true
[ "$(cat "$work/axis")" -ge 1 ] || fail "opened: no mirror axis down the field"
[ -z "$axis" ] || fail "opened: white in the empty field ($axis)"

# The control element's border lines tool is on at the start: a border
# line from top to bottom keeps to the drawing's edges and gets its mirror.
# A second one asks whether it replaces the first: Escape (no) keeps the
# first, Enter (yes) replaces it, its mirror going with it.
border_line() {
  editor_click "$1" 150
  editor_click "$1" 450
  xdotool mousemove --window "$win" $((area_x + $1)) $((area_y + 450)) click 3
  sleep 1
}
red_runs() { white_strip "$1" "$((area_w - 16))x1+$((area_x + 8))+$((area_y + 300))" red; }
border_line 100
shot border
bordered=$(red_runs border)
[ "$(wc -w <<<"$bordered")" = 2 ] || fail "border: not the border line and its mirror: $bordered"
border_line 200
xdotool key Escape
sleep 1
shot kept
[ "$(red_runs kept)" = "$bordered" ] || fail "kept: the first border line did not stay alone: $(red_runs kept)"
border_line 200
xdotool key Return
sleep 1
shot replaced
replaced=$(red_runs replaced)
[ "$(wc -w <<<"$replaced")" = 2 ] && [ "$replaced" != "$bordered" ] ||
  fail "replaced: not the new border line and its mirror alone: $replaced (before: $bordered)"

# The general element's page, its line tool pressed at the start.
click_at "$win" 182 61
sleep 0.5
shot page
expect_prompt page "Počáteční bod čáry"

# A line from x1 to x2 on row y, ended with the right button; the cursor's
# cross is then moved away from the row. On the row two white runs: the line
# and its mirror, the axis half way between them and both as long.
line_and_mirror() {
  local shotname=$1 y=$2 x1=$3 x2=$4
  editor_click "$x1" "$y"
  editor_click "$x2" "$y"
  xdotool mousemove --window "$win" $((area_x + x2)) $((area_y + y)) click 3
  sleep 0.6
  xdotool mousemove --window "$win" $((area_x + 480)) $((area_y + 480))
  sleep 0.5
  shot "$shotname"
  expect_prompt "$shotname" "Počáteční bod čáry"
  local runs r l0 l1 m0 m1 ax
  runs=$(white_runs "$shotname" "$y")
  read -r -a r <<<"$runs"
  [ "${#r[@]}" = 2 ] || fail "$shotname: not the line and its mirror on its row: $runs"
  l0=${r[0]%-*} l1=${r[0]#*-} m0=${r[1]%-*} m1=${r[1]#*-}
  ax=$(convert "$work/$shotname.png" -crop "${area_w}x1+${area_x}+$((area_y + 300))" +repage txt:- |
    awk -F'[,:]' '/#AAAAAA/ { print $1; exit }')
  [ -n "$ax" ] || fail "$shotname: the mirror axis is gone"
  [ $(((ax - l0) - (m1 - ax))) -le 3 ] && [ $(((m1 - ax) - (ax - l0))) -le 3 ] ||
    fail "$shotname: the copy is not mirrored about the axis at $ax: $runs"
  [ $(((l1 - l0) - (m1 - m0))) -le 3 ] && [ $(((m1 - m0) - (l1 - l0))) -le 3 ] ||
    fail "$shotname: the copy's length differs: $runs"
}

# A line left of the axis, then one lower down and nearer it: each gets its
# mirror, and the first pair stays as it was.
line_and_mirror drawn 200 60 200
first=$(white_runs drawn 200)
line_and_mirror second 350 150 250
[ "$(white_runs second 200)" = "$first" ] || fail "second: the first line and its mirror changed: $(white_runs second 200)"

# "Náhled" shows the detail built into a sample wall: only the zone's
# layers are on, so the drawn lines and the axis are gone; "Max" brings the
# sample into view: its two faces and, through the window opening, the
# glazing line between the jambs. Pressed again ("Dále") the drawing comes
# back as it was.
no_axis() {
  [ "$(convert "$work/$1.png" -crop "${area_w}x1+${area_x}+$((area_y + 300))" +repage txt:- | grep -c "#AAAAAA")" = 0 ] ||
    fail "$1: the mirror axis is shown"
}
click_at "$win" 766 657
sleep 2
shot preview
[ -z "$(white_runs preview 200)" ] && [ -z "$(white_runs preview 350)" ] || fail "preview: the drawn lines are shown"
no_axis preview
click_at "$win" 99 90
sleep 2
shot previewmax
no_axis previewmax
[ "$(white_down previewmax 300)" = 3 ] || fail "previewmax: not the two faces and the glazing through the opening"
[ "$(white_down previewmax 60)" = 2 ] || fail "previewmax: not the two faces beside the opening"
click_at "$win" 766 657
sleep 2
click_at "$win" 99 90
sleep 2
shot back
[ "$(white_runs back 200)" = "$first" ] || fail "back: the first line and its mirror are not back: $(white_runs back 200)"
[ "$(white_down back 300)" = 0 ] || fail "back: the sample wall is still shown"

# "DB >>" saves the detail's plan symbol and ends the dialog with result 1.
db_ends_with_1
g=$(ls -d "$zz"/* | grep -i '/g_0.sm6$')
[ -n "$g" ] && [ "$(stat -c %s "$g")" -gt 0 ] || fail "no plan symbol of the detail saved: $(ls "$zz")"
echo "PASS"
