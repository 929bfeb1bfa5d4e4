#!/usr/bin/env bash
# A window of the catalogue drawn in the element editor from the program's
# window, with real X events on a virtual display, over the sample
# catalogue (catalogue_sample): the drawing is linked to the windows'
# table; Backspace opens the catalogue browser of windows, whose preview
# shows the Czech window's first detail (none drawn yet); F2 edits the
# window: the element view "Zobrazení prvku" opens, its "2D >>" the
# element dialog "Konstrukce okna" with the real 2D editor and the
# window's outline. There the tools panel's "Čáry" draws a line with the
# mouse; the section shows its own, empty layer and the plan the line
# again; the second detail has nothing drawn, the first the line; "Zpět"
# takes the line back and "Opakovat" brings it again. "DB >>" ends the
# dialog with 1: the take-over page follows (0 would ask whether to
# cancel, 2 go back to the element view), and its "Dokončit" stores the
# window: the browser is back, its preview shows the line, and the plan
# symbol of the first detail holds just that line (the reviewed fixture
# data/cataloguewindow_plan.txt, read by symbolentities beside the
# program). Every step waits for the picture it expects. Exit 77: Xvfb,
# xdotool, ImageMagick, tesseract with Czech or the symbol reader missing.
set -uo pipefail
exe="$1"
reader="$(dirname "$1")/symbolentities"
[ -x "$reader" ] || { echo "no symbol reader beside $1"; exit 77; }
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
fixture="$e2e_dir/data/cataloguewindow_plan.txt"

# ---- The element dialog's pictures ----------------------------------------

# A picture of the element dialog named `$1` once it has stopped changing
# (two pictures in a row alike), waited for up to 10 s; `area_x area_y
# area_w area_h` is the editor's black field in it.
dialog_shot() {
  local end=$((SECONDS + 10)) a
  window_shot "$dialog" "$1" 0.2
  while [ $SECONDS -lt $end ]; do
    cp "$work/$1.png" "$work/settling.png"
    window_shot "$dialog" "$1" 0.3
    [ "$(pictures_differ settling "$1" 990x680+0+0 2%)" -le 0 ] && break
  done
  convert "$work/$1.png" "ppm:$work/$1.ppm"
  a=$(shotpy area "$work/$1.ppm") || fail "no editor field in the picture $1"
  read -r area_x area_y area_w area_h <<<"$a"
}

# The prompt line under the editor in picture `$1`, read by OCR.
prompt_text() {
  convert "$work/$1.png" -crop "560x20+404+620" +repage -colorspace gray -scale 400% "$work/prompt.png"
  tesseract "$work/prompt.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' '
}

# Waits up to 10 s for the dialog to show what step `$1` expects: the
# drawn line `$2` (shown or hidden), the prompt `$3` (when given) and (when
# given) `$4` grey help lines of the outline; the settled picture is named
# after the step. Fails saying what it shows instead.
expect_dialog() {
  local end=$((SECONDS + 10)) white grey="" prompt=""
  while :; do
    dialog_shot "$1"
    white=$(lines_across "$1" 255,255,255)
    [ -n "${4:-}" ] && grey=$(lines_across "$1" 170,170,170)
    [ -n "${3:-}" ] && prompt=$(prompt_text "$1")
    if { { [ "$2" = shown ] && [ "$white" -gt 0 ]; } || { [ "$2" = hidden ] && [ "$white" = 0 ]; }; } &&
      { [ -z "${3:-}" ] || shotpy match "$3" "$prompt" >/dev/null; } &&
      { [ -z "${4:-}" ] || [ "$grey" = "$4" ]; }; then
      return 0
    fi
    [ $SECONDS -ge $end ] &&
      fail "$1: the line should be $2${3:+, the prompt \"$3\"}${4:+, $4 outline lines}; the picture has $white white lines${4:+, $grey outline lines}${3:+, the prompt reads \"$prompt\"}"
    sleep 0.3
  done
}

# A click of the left button at a point of the editor's field.
editor_click() { click_at "$dialog" $((area_x + $1)) $((area_y + $2)); }

# The detail chooser's text in picture `$1`, read by OCR.
detail_text() {
  convert "$work/$1.png" -crop "120x20+842+17" +repage -colorspace gray -scale 400% "$work/detail.png"
  tesseract "$work/detail.png" - -l ces --psm 7 2>/dev/null | tr -d ' \n'
}

# The detail chooser opened and moved by key `$1`: the chooser reads `$2`
# and the line is `$3`; the picture is named `$4`.
choose_detail() {
  click_at "$dialog" 908 27
  local end=$((SECONDS + 10)) seen
  # Its list, a window of its own beside the main window and the dialog.
  for _ in $(seq 100); do
    xdotool search --onlyvisible --classname . 2>/dev/null | grep -vxq -e "$win" -e "$dialog" && break
    sleep 0.1
  done
  sleep 0.3
  xdotool key "$1" Return
  while :; do
    expect_dialog "$4" "$3"
    seen=$(detail_text "$4")
    [ "$seen" = "$2" ] && break
    [ $SECONDS -ge $end ] && fail "$4: the detail chooser reads \"$seen\", not \"$2\""
    sleep 0.3
  done
}

# ---- The journey -----------------------------------------------------------

catalogue_drawing "E2eCatWindow$$"
# The link list's second line is the windows'; the drawing is linked to the
# first row of their table.
link_drawing F3 OKNA
xdotool key BackSpace
browser=$(wait_dialog "Výběr stavebního prvku - \\[Okno\\]")
[ -n "$browser" ] || fail "Backspace opened no catalogue browser of windows"
# The Czech window is the tree's last line; the preview's chooser goes from
# "3D symbol" to the first detail, "1:50", which has no plan symbol yet.
xdotool key End
window_shot "$browser" picked 1
preview="250x90+6+330"
click_at "$browser" 135 310
sleep 0.5
xdotool key Down Return
window_shot "$browser" before 1
[ "$(pictures_differ picked before "$preview")" -gt 1000 ] ||
  fail "the preview's chooser did not go from the 3D object to the first detail"

# F2 edits it: the element view of the window; its "2D >>" the element
# dialog with the 2D editor.
xdotool key F2
viewer=$(wait_dialog "Zobrazení prvku")
[ -n "$viewer" ] || fail "F2 opened no element view: $(tail -3 "$work/err")"
window_shot "$viewer" viewer 1
seen=$(window_text viewer-text "$viewer")
shotpy match "Obecné" "$seen" >/dev/null || fail "the element view reads \"$seen\""
# The window of 1200 x 1500 mm in the station's millimetres, its kind as
# the type (the fields and the type line as the reviewed picture shows).
for want in "1200" "1500" "Základní typ: Okno"; do
  shotpy match "$want" "$seen" >/dev/null || fail "the element view does not read \"$want\": \"$seen\""
done
convert "$work/viewer.png" -crop 800x100+0+0 +repage "$work/viewer_top.png"
reviewed viewer_top cataloguewindow_viewer_top 300
click_at "$viewer" 526 410
wait_closed "$viewer" "of the element view"
dialog=$(wait_dialog "^Konstrukce okna\$")
[ -n "$dialog" ] || fail "2D >> opened no element dialog: $(tail -3 "$work/err")"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "${WIDTH}x$HEIGHT" = 990x680 ] || fail "the element dialog is ${WIDTH}x$HEIGHT, not 990x680"
xdotool windowmove --sync "$dialog" 0 0
xdotool windowfocus "$dialog" 2>/dev/null
# The window's plan outline: its two sides are grey help lines across.
expect_dialog opened hidden "Počáteční bod čáry" 2

# A line with the tools panel's "Čáry": two points, the right button ends it.
click_at "$dialog" 89 129
editor_click 100 200
expect_dialog first hidden "Další bod čáry"
editor_click 400 200
xdotool mousemove --window "$dialog" $((area_x + 400)) $((area_y + 200)) click 3
expect_dialog drawn shown "Počáteční bod čáry"

# The section view shows its own, empty layer (and another outline); the
# plan view the line again.
click_at "$dialog" 786 28
expect_dialog section hidden
[ "$(pictures_differ drawn section "570x556+406+52")" -gt 250 ] || fail "the section view looks as the plan"
click_at "$dialog" 707 28
expect_dialog plan shown "" 2

# The second detail has nothing drawn; the first has the line.
choose_detail Down "1:100" hidden detail2
choose_detail Up "1:50" shown detail1

# "Zpět" takes the line back, "Opakovat" brings it again.
click_at "$dialog" 35 92
expect_dialog undone hidden
click_at "$dialog" 65 92
expect_dialog redone shown

# "DB >>" ends the dialog with 1: the take-over page of the window.
click_at "$dialog" 852 657
wait_closed "$dialog" "of the element"
page=$(wait_dialog)
[ -n "$page" ] || fail "DB >> showed no take-over page"
[ "$page" != "$browser" ] || fail "DB >> went back to the browser without the take-over page"
window_shot "$page" page 1
seen=$(window_text page-text "$page")
shotpy match "Definice" "$seen" >/dev/null || fail "DB >> showed no take-over page but \"$seen\""
click_at "$page" 494 430
wait_closed "$page" "of the take-over"

# The browser is back; its preview of the first detail shows the line.
for _ in $(seq 100); do
  xdotool search --onlyvisible --name . | grep -qx "$browser" && break
  sleep 0.1
done
xdotool search --onlyvisible --name . | grep -qx "$browser" || fail "the catalogue browser did not come back"
end=$((SECONDS + 10))
while :; do
  window_shot "$browser" back 0.5
  [ "$(pictures_differ before back "$preview")" -gt 150 ] && break
  [ $SECONDS -ge $end ] && fail "the browser's preview does not show the line"
done
symbol=$(find "$home/sym" -ipath "*/okna0/cz1.sm6" 2>/dev/null | head -1)
[ -n "$symbol" ] || fail "no plan symbol of the window's first detail was saved: $(find "$home/sym" -iname '*.sm6')"
"$reader" "$symbol" "$fixture" >"$work/entities.txt" 2>&1 ||
  fail "the saved plan symbol differs from $fixture: $(cat "$work/entities.txt")"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/entities.txt" "$AD_E2E_SHOTS/$journey-entities.txt"
xdotool key Escape
wait_closed "$browser" "of the catalogue"
echo "ok"
