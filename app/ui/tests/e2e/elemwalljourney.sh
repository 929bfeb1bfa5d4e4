#!/usr/bin/env bash
# The wall variant of the element dialog ("Konstrukce ostění") with the
# real 2D editor, with real X events on a virtual display: the library's
# wallDlg opens it on its own folders (the program folder's vir/zizode
# holds the element's ZiZode.cfg, one detail); the mirror axis is shown as
# a help line; a line drawn with the tools panel's "Čáry" appears a second
# time, mirrored about the axis, on the detail's mirror layer; "DB >>"
# saves the detail's plan symbol and ends the dialog with result 1. A
# picture after each step; the prompt line is read by OCR. `$1` is the
# drawing program; the dialog is opened by the journey host beside it.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$(dirname "$1")/elemedit_journeyhost"
[ -x "$exe" ] || { echo "no journey host beside $1"; exit 77; }
. "$(dirname "$0")/e2e_lib.sh"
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

start_display
exe_args=(- wall)
start_program
win=$(wait_window "Konstrukce ostění")
[ -n "$win" ] || fail "the wall dialog did not open: $(tail -3 "$work/err")"
xdotool windowmove "$win" 0 0
xdotool windowfocus "$win"
sleep 1
# The columns of the field's row Y (white pixels, 8 columns at the field's
# edges left out), as runs "from-to".
white_runs() {
  convert "$work/$1.png" -crop "$((area_w - 16))x1+$((area_x + 8))+$((area_y + $2))" +repage "ppm:$work/row.ppm"
  python3 - "$work/row.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read().split(b"\n", 3)
w = int(data[1].split()[0])
px = data[3]
lit = [min(px[3 * x:3 * x + 3]) > 230 for x in range(w)]
runs, x = [], 0
while x < w:
    if lit[x]:
        s = x
        while x < w and lit[x]:
            x += 1
        runs.append("%d-%d" % (s + 8, x - 1 + 8))
    x += 1
print(" ".join(runs))
PY
}
# The prompt line under the editor, read by OCR.
expect_prompt() {
  convert "$work/$1.png" -crop "560x20+398+620" +repage -colorspace gray -scale 400% "$work/prompt.png"
  local t
  t=$(tesseract "$work/prompt.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' ')
  shotpy match "$2" "$t" >/dev/null || fail "$1: the prompt reads \"$t\", not \"$2\""
}
editor_click() {
  xdotool mousemove --window "$win" $((area_x + $1)) $((area_y + $2))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  sleep 0.4
}

shot opened
expect_prompt opened "Obrys, první bod"
# The mirror axis: one grey help line down the field, in its middle third.
axis=$(white_runs opened 20)
convert "$work/opened.png" -crop "${area_w}x1+${area_x}+$((area_y + 300))" +repage txt:- |
  grep -c "#AAAAAA" >"$work/axis" || true
[ "$(cat "$work/axis")" -ge 1 ] || fail "opened: no mirror axis down the field"
[ -z "$axis" ] || fail "opened: white in the empty field ($axis)"

# The general element's page, its line tool pressed at the start.
click_at "$win" 182 61
sleep 0.5
shot page
expect_prompt page "Počáteční bod čáry"

# A line left of the axis; the right button ends it.
editor_click 60 200
editor_click 200 200
xdotool mousemove --window "$win" $((area_x + 200)) $((area_y + 200)) click 3
sleep 0.6
# The cursor's cross away from the line's row.
xdotool mousemove --window "$win" $((area_x + 480)) $((area_y + 480))
sleep 0.5
shot drawn
expect_prompt drawn "Počáteční bod čáry"
runs=$(white_runs drawn 200)
# Two white runs on the line's row: the line and its mirror, the axis half
# way between them.
read -r -a r <<<"$runs"
[ "${#r[@]}" = 2 ] || fail "drawn: not the line and its mirror on its row: $runs"
l0=${r[0]%-*} l1=${r[0]#*-} m0=${r[1]%-*} m1=${r[1]#*-}
ax=$(convert "$work/drawn.png" -crop "${area_w}x1+${area_x}+$((area_y + 300))" +repage txt:- |
  awk -F'[,:]' '/#AAAAAA/ { print $1; exit }')
[ -n "$ax" ] || fail "drawn: the mirror axis is gone"
left=$((ax - l0)) right=$((m1 - ax))
[ $((left - right)) -le 3 ] && [ $((right - left)) -le 3 ] ||
  fail "drawn: the copy is not mirrored about the axis at $ax: $runs"
[ $(((l1 - l0) - (m1 - m0))) -le 3 ] && [ $(((m1 - m0) - (l1 - l0))) -le 3 ] ||
  fail "drawn: the copy's length differs: $runs"

# A second line, lower down and nearer the axis, gets its mirror too.
editor_click 150 350
editor_click 250 350
xdotool mousemove --window "$win" $((area_x + 250)) $((area_y + 350)) click 3
sleep 0.6
xdotool mousemove --window "$win" $((area_x + 480)) $((area_y + 480))
sleep 0.5
shot second
read -r -a r <<<"$(white_runs second 350)"
[ "${#r[@]}" = 2 ] || fail "second: not the line and its mirror on its row: ${r[*]}"
left=$((ax - ${r[0]%-*})) right=$((${r[1]#*-} - ax))
[ $((left - right)) -le 3 ] && [ $((right - left)) -le 3 ] ||
  fail "second: the copy is not mirrored about the axis at $ax: ${r[*]}"
[ "$(white_runs second 200)" = "$runs" ] || fail "second: the first line and its mirror changed: $(white_runs second 200)"

# "DB >>" saves the detail's plan symbol and ends the dialog with result 1.
click_at "$win" 852 657
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "DB >> did not end the dialog"
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" = 2 ] || fail "the dialog's result was $((rc - 1)), not 1: $(cat "$work/out") $(tail -3 "$work/err")"
g=$(ls -d "$zz"/* | grep -i '/g_0.sm6$')
[ -n "$g" ] && [ "$(stat -c %s "$g")" -gt 0 ] || fail "no plan symbol of the detail saved: $(ls "$zz")"
echo "PASS"
