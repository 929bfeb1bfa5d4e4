#!/usr/bin/env bash
# The editing tools of the element dialog ("Konstrukce okna") with the
# real 2D editor, with real X events on a virtual display: two crossing
# lines drawn with "Čáry"; "Úpravy" trims them to a corner; "Uchopování" shows the
# snap kinds and the middle button snaps a new line's start to the
# corner's free end; "Rastry" hides the grid dots and shows them again; "Posun"
# moves a line by a vector; "Natočení" turns a line by 90 degrees about its end;
# "Vymazat" erases a line; "Lomený obdélník" draws a rectangle and
# "Šrafura" hatches it; "DB >>" saves the plan symbol, whose entities are
# compared with the reviewed fixture data/elemtools_plan.txt. That symbol,
# hatch and all, is then the wall's symbol of the wall variant ("Konstrukce
# ostění", on the library's own folders vir/zizode): its "Šrafury -
# rozšíření" offers the wall's hatch, a border drawn with the mouse shows
# with its mirror, and the saved detail holds it as a hatched polyline
# (data/elemtools_wall.txt). A picture after each step shows the result
# (runs of the lines' colour along rows and columns of the editor's field)
# and the prompt line and the hatch offered are read by OCR; the symbols
# are read by symbolentities beside the program. `$1` is the drawing
# program; the dialogs are opened by the journey host beside it. Exit 77:
# Xvfb, xdotool, ImageMagick, tesseract with Czech or the symbol reader
# missing, or a folder vir in the program folder's way.
set -uo pipefail
exe="$(dirname "$1")/elemedit_journeyhost"
reader="$(dirname "$1")/symbolentities"
[ -x "$exe" ] || { echo "no journey host beside $1"; exit 77; }
[ -x "$reader" ] || { echo "no symbol reader beside $1"; exit 77; }
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/elemdialog_steps.sh"
prompt_x=404
need_screen_tools
fixture="$e2e_dir/data/elemtools_plan.txt"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$work/element"
printf '[DETAILS]\r\nCount=1\r\n0=Ostění\r\n' | iconv -f utf-8 -t cp1250 >"$work/element/ZiZode.cfg"
printf '[Basics]\r\nName=Okno 1\r\nTypeName=Okno\r\n[Measures]\r\nWidth=120,5\r\nHeight=150\r\nThick=30\r\n' \
  >"$work/element/SYM_3D.PAR"
# The library's own folders for the wall variant: vir/zizode beside it,
# made for this run and removed after it.
zz="$home/vir/zizode"
[ -e "$home/vir" ] && { echo "a folder $home/vir is in the way"; exit 77; }
mkdir -p "$zz"
extra_cleanup() { rm -rf "$home/vir"; rm -f "$home/ZiZode.ini"; }
[ -e "$home/ZiZode.ini" ] && cp -p "$home/ZiZode.ini" "$work/ZiZode.ini.saved" && saved+=("$home/ZiZode.ini")

exe_args=("$work/element" 0)
open_dialog "Konstrukce okna"

# The white (with `$4` "cyan", the cyan) runs along a band of the field
# (crop geometry, 5 pixels across) of picture `$1`, as "from-to" in field
# coordinates from `$3` on:
# a place is lit when any pixel across the band is, so a line drawn a
# pixel off the row looked at still counts.
white_strip() {
  convert "$work/$1.png" -crop "$2" +repage "ppm:$work/strip.ppm"
  python3 - "$work/strip.ppm" "$3" "${4:-white}" <<'PY'
import sys
data = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = map(int, data[1].split())
px = data[3]
if len(sys.argv) > 3 and sys.argv[3] == "cyan":
    white = lambda x, y: px[3 * (y * w + x)] < 120 and min(px[3 * (y * w + x) + 1:3 * (y * w + x) + 3]) > 230
else:
    white = lambda x, y: min(px[3 * (y * w + x):3 * (y * w + x) + 3]) > 230
if w >= h:
    lit = [any(white(x, y) for y in range(h)) for x in range(w)]
else:
    lit = [any(white(x, y) for x in range(w)) for y in range(h)]
runs, i, n = [], 0, len(lit)
while i < n:
    if lit[i]:
        s = i
        while i < n and lit[i]:
            i += 1
        runs.append("%d-%d" % (s + int(sys.argv[2]), i - 1 + int(sys.argv[2])))
    i += 1
print(" ".join(runs))
PY
}
# The white runs along rows Y-2 to Y+2 of the field (columns 8 to the
# width - 8).
row_runs() { white_strip "$1" "$((area_w - 16))x5+$((area_x + 8))+$((area_y + $2 - 2))" 8 "${3:-white}"; }
# The white runs down columns X-2 to X+2 of the field (rows 8 to the
# height - 8).
column_runs() { white_strip "$1" "5x$((area_h - 16))+$((area_x + $2 - 2))+$((area_y + 8))" 8; }
# Whether the runs `$1` are exactly the runs `$2`, each end within 3 pixels.
runs_like() {
  python3 - "$1" "$2" <<'PY'
import sys
got = [tuple(map(int, r.split("-"))) for r in sys.argv[1].split()]
want = [tuple(map(int, r.split("-"))) for r in sys.argv[2].split()]
ok = len(got) == len(want) and all(abs(a - c) <= 3 and abs(b - d) <= 3 for (a, b), (c, d) in zip(got, want))
sys.exit(0 if ok else 1)
PY
}
# Step `$1`: waits up to 10 s for the prompt `$2` and for the runs along
# row or column (`$3` = row or column, `$4` its place) to be `$5`; more
# row/column checks may follow in fours of "row|column place runs". Fails
# saying what the picture shows.
expect_step() {
  local name=$1 want=$2 end=$((SECONDS + 10)) t ok seen
  shift 2
  while :; do
    shot "$name"
    t=$(prompt_read "$name")
    ok=1 seen=""
    shotpy match "$want" "$t" >/dev/null || ok=0
    local args=("$@") i
    for ((i = 0; i < ${#args[@]}; i += 3)); do
      local got
      got=$("${args[i]}_runs" "$name" "${args[i + 1]}")
      seen+=" ${args[i]} ${args[i + 1]}: \"$got\";"
      runs_like "$got" "${args[i + 2]}" || ok=0
    done
    [ "$ok" = 1 ] && return 0
    [ $SECONDS -ge $end ] && fail "$name: want the prompt \"$want\" and$(printf ' %s %s: "%s";' "$@"); the prompt reads \"$t\",$seen"
    sleep 0.4
  done
}
prompt_read() {
  convert "$work/$1.png" -crop "560x20+${prompt_x}+620" +repage -colorspace gray -scale 400% "$work/prompt.png"
  tesseract "$work/prompt.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' '
}
# The right button (ends a line or a selection) and the middle one (snaps
# the point to the nearest point of the kinds chosen) at a field point.
right_click() { xdotool mousemove --window "$win" $((area_x + $1)) $((area_y + $2)) click 3; sleep 0.5; }
snap_click() {
  xdotool mousemove --window "$win" $((area_x + $1)) $((area_y + $2))
  sleep 0.2
  xdotool click 2
  sleep 0.4
}
# The cursor's cross out of the rows and columns looked at.
park_cursor() { xdotool mousemove --window "$win" $((area_x + 540)) $((area_y + 540)); sleep 0.3; }
# The top toolbar's buttons and the side toolbar's tools (dialog places),
# then a picture for the field's place.
tool() {
  case "$1" in
    grid) click_at "$win" 139 92 ;; snap) click_at "$win" 169 92 ;; move) click_at "$win" 206 92 ;;
    rotate) click_at "$win" 236 92 ;; trim) click_at "$win" 326 92 ;; erase) click_at "$win" 356 92 ;;
    lines) click_at "$win" 89 129 ;; rectangle) click_at "$win" 89 217 ;; hatch) click_at "$win" 89 239 ;;
  esac
  sleep 0.6
  # A tool's dialog may widen the tools area and move the field.
  shot "tool-$1"
}
# The first option of the tool's dialog ("Element": one entity picked).
pick_single() { click_at "$win" 180 124; sleep 0.3; shot picked; }
# Whether the tool dialog's check box at a dialog place is ticked: its
# tick darkens the white box.
ticked() {
  local v
  v=$(convert "$work/$1.png" -crop "8x8+$(($2 - 4))+$(($3 - 4))" +repage -colorspace gray -format "%[fx:int(255*mean)]" info:)
  [ "$v" -lt 220 ]
}
# The grid's dots in an empty part of the field: its pixels neither black
# nor the white of the lines nor the grey of the outline.
grid_dots() {
  convert "$work/$1.png" -crop "120x110+$((area_x + 440))+$((area_y + 360))" +repage txt:- |
    grep -v -c -e "#000000" -e "#FFFFFF" -e "#AAAAAA" -e "^#" || true
}

shot opened
expect_step opened "Počáteční bod čáry" row 250 ""

# Two lines crossing at (250, 250), each ended with the right button.
editor_click 100 250
editor_click 400 250
right_click 400 250
editor_click 250 100
editor_click 250 400
right_click 250 400
park_cursor
expect_step drawn "Počáteční bod čáry" row 250 "100-400" column 250 "100-400"

# "Úpravy", trim with two lines: the parts picked stay, cut at the crossing.
tool trim
expect_step trim "Ukažte první úsečku"
editor_click 350 250
expect_step trimfirst "Ukažte druhou úsečku"
editor_click 250 150
park_cursor
expect_step trimmed "Ukažte první úsečku" row 250 "250-400" column 250 "100-250"

# "Uchopování": the snap kinds, the end point among them; with the line tool the
# middle button near the corner's free end starts the new line on it.
tool snap
expect_step snap "Zvolte druhy úchopu"
ticked snap 180 125 || fail "snap: the end point snap is not ticked"
tool lines
snap_click 406 258
expect_step snapped "Další bod čáry"
editor_click 406 120
right_click 406 120
park_cursor
expect_step snapline "Počáteční bod čáry" row 256 ""
runs=$(row_runs snapline 200)
runs_like "$runs" "250-250 403-403" || runs_like "$runs" "250-250 402-403" || runs_like "$runs" "250-250 403-404" ||
  fail "snapline: the new line does not start at the end it was snapped to (row 200: $runs)"

# "Rastry": the grid's dots hidden, then shown again.
tool grid
expect_step grid "Zvolte nastavení rastru"
[ "$(grid_dots grid)" -gt 0 ] || fail "grid: no grid dots to begin with"
ticked grid 180 150 || fail "grid: \"Zobrazit rastr\" is not ticked"
click_at "$win" 180 150
sleep 0.8
shot gridoff
[ "$(grid_dots gridoff)" = 0 ] || fail "gridoff: the grid dots are still shown ($(grid_dots gridoff))"
click_at "$win" 180 150
sleep 0.8
shot gridon
[ "$(grid_dots gridon)" -gt 0 ] || fail "gridon: the grid dots did not come back"

# "Posun": one entity moved by a vector 50 pixels up, away from the lines.
tool move
pick_single
expect_step move "Zadejte počáteční bod vektoru posunu"
editor_click 100 480
editor_click 100 430
expect_step movepick "Vyberte prvek k posunutí"
editor_click 330 250
right_click 330 250
park_cursor
expect_step moved "vektoru posunu" row 250 "250-250 400-400" row 200 "250-400 402-402"

# "Natočení", a fixed 90 degrees: the vertical line turned about its lower end,
# the centre given with the middle button (the end-point snap), so that it
# is the corner itself and not the pixel a click at the picture's corner
# happens to hit.
tool rotate
pick_single
expect_step rotate "Zadejte střed otáčení"
snap_click 250 250
expect_step rotatepick "Vyberte prvek k otočení"
editor_click 250 150
right_click 250 150
park_cursor
expect_step rotated "" row 250 "100-250 400-400" column 250 "200-200 250-250"

# "Vymazat": the moved line erased.
tool erase
pick_single
expect_step erase "Vyberte prvek k vymazání"
editor_click 320 200
right_click 320 200
park_cursor
expect_step erased "Vyberte prvek k vymazání" row 200 "403-403" row 250 "100-250 400-400"

# "Lomený obdélník" and "Šrafura": the rectangle's inside hatched.
tool rectangle
editor_click 100 330
editor_click 450 480
right_click 450 480
park_cursor
expect_step rectangle "" row 330 "100-450" row 405 "100-100 450-450"
tool hatch
expect_step hatch "hranice k vyšrafování"
editor_click 100 400
park_cursor
shot hatched
read -r -a r <<<"$(row_runs hatched 405)"
[ "${#r[@]}" -ge 6 ] || fail "hatched: the rectangle is not hatched (row 405: ${r[*]})"

# "DB >>" saves the plan symbol and ends the dialog with result 1.
db_ends_with_1
g=$(ls -d "$work"/element/* | grep -i '/g_0.sm6$')
[ -n "$g" ] || fail "no plan symbol of the detail saved: $(ls "$work/element")"
"$reader" "$g" "$fixture" >"$work/entities.txt" 2>&1 ||
  fail "the saved plan symbol differs from $fixture: $(cat "$work/entities.txt")"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/entities.txt" "$AD_E2E_SHOTS/$journey-entities.txt"

# ---- Hatch-add in the wall variant ----------------------------------------

# The saved detail, with its hatched rectangle, becomes the wall's symbol of
# the wall variant ("Konstrukce ostění"), on the library's own folders.
cp "$g" "$zz/w_0.sm6"
printf '[DETAILS]\r\nCount=1\r\n0=Ostění\r\n' | iconv -f utf-8 -t cp1250 >"$zz/ZiZode.cfg"
exe_args=(- wall)
open_dialog_again "Konstrukce ostění"
prompt_x=398
wall_fixture="$e2e_dir/data/elemtools_wall.txt"
expect_step wall "Obrys, první bod"

# "Šrafury - rozšíření" offers the wall symbol's hatch, read by OCR from
# its list.
click_at "$win" 81 149
sleep 0.8
shot hatchadd
convert "$work/hatchadd.png" -crop "200x22+150+183" +repage -colorspace gray -scale 400% "$work/pattern.png"
seen=$(tesseract "$work/pattern.png" - --psm 7 2>/dev/null | tr -d ' \n')
[ "$seen" = ANSI32 ] || fail "hatchadd: the wall's hatch offered is \"$seen\", not ANSI32"

# A closed border drawn with the mouse and ended with the right button: it
# is drawn in the hatch border's colour (cyan), with its mirror beyond the
# axis.
editor_click 40 40
editor_click 240 40
editor_click 240 160
editor_click 40 160
editor_click 40 40
right_click 40 40
park_cursor
end=$((SECONDS + 10))
while :; do
  shot hatchadded
  border=$(row_runs hatchadded 40 cyan)
  read -r -a r <<<"$border"
  [ "${#r[@]}" = 2 ] && runs_like "${r[0]}" "40-240" && break
  [ $SECONDS -ge $end ] && fail "hatchadded: not the border and its mirror along its top: $border"
  sleep 0.4
done

# "DB >>" saves the wall's detail: the border is a hatched polyline.
db_ends_with_1
g=$(ls -d "$zz"/* | grep -i '/g_0.sm6$')
[ -n "$g" ] || fail "no plan symbol of the wall's detail saved: $(ls "$zz")"
"$reader" "$g" "$wall_fixture" >"$work/wall-entities.txt" 2>&1 ||
  fail "the wall's saved plan symbol differs from $wall_fixture: $(cat "$work/wall-entities.txt")"
echo "PASS"
