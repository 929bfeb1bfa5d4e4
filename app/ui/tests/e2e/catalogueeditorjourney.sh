#!/usr/bin/env bash
# A wall of the catalogue drawn in the element editor from the program's
# window, with real X events on a virtual display, over the sample
# catalogue (catalogue_sample): the database menu (Nástroje) chooses the
# walls' link and links the drawing to a row of the walls' table; Backspace
# opens the catalogue browser of walls; F2 edits the wall "Zeď 30" and the
# element dialog opens with the real 2D editor; a line drawn there with the
# mouse shows; "DB >>" hands the detail to the take-over page, whose
# "Dokončit" stores it: the browser is back and its preview shows the
# line, saved as the wall's plan symbol. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
catalogue_drawing "E2eCatEditor$$"
# The link list's first line is the walls'; the drawing is linked to the
# first row of their table.
link_drawing F2 STENY
xdotool key BackSpace
browser=$(wait_dialog "Výběr stavebního prvku - \\[Stěny\\]")
[ -n "$browser" ] || fail "Backspace opened no catalogue browser of walls"
# "Zeď 30" is the tree's last line; it has no plan symbol yet.
xdotool key End
window_shot "$browser" picked 1
preview="262x112+6+330"

# F2 edits it: the element dialog of walls with the 2D editor.
xdotool key F2
dialog=$(wait_dialog "Konstrukce")
[ -n "$dialog" ] || fail "F2 opened no element dialog: $(tail -3 "$work/err")"
window_shot "$dialog" dialog 2
field="570x556+406+52"
click_at "$dialog" 500 300
click_at "$dialog" 850 300
xdotool key Escape
window_shot "$dialog" drawn 1
[ "$(pictures_differ dialog drawn "$field")" -gt 250 ] || fail "the line drawn does not show in the editor"

# "DB >>": the take-over page; "Dokončit" stores the element.
click_at "$dialog" 852 657
wait_closed "$dialog" "of the element"
page=$(wait_dialog)
[ -n "$page" ] || fail "DB >> showed no take-over page"
window_shot "$page" page 1
click_at "$page" 494 430
wait_closed "$page" "of the take-over"
xdotool search --onlyvisible --name . | grep -qx "$browser" || fail "the catalogue browser did not come back"
window_shot "$browser" back 1
[ "$(pictures_differ picked back "$preview")" -gt 150 ] || fail "the browser's preview does not show the line"
symbol=$(find "$home/sym/ZAK/STENY0" -iname "*.sm6" -size +0 2>/dev/null | head -1)
[ -n "$symbol" ] || fail "no plan symbol of the wall was saved"
xdotool key Escape
wait_closed "$browser" "of the catalogue"
echo "ok"
