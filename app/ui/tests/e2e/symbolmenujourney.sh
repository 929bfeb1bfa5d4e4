#!/usr/bin/env bash
# The symbol menu from the root menu's second page with real X events on a
# virtual display: no library page is shown, so the menu first opens the
# file dialog; a new page with a Czech name is created (yes to the
# question), its field names are left out, and the page shows beside the
# drawing with the menu on the keys. The page's grid is changed to 4 x 5
# and shown again; the removal of an entry asks again for a point off the
# page. The explode switch and the uniform
# scale of the scale menu say on the info line (OCR) what they did. Exit
# 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eSymMenu$$"
page="Stránka žluť$$.pag"
pages=$(realpath "$home/dwg")
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  rm -f "$pages/$page"
}
root="Počáteční bod čáry nebo funkční klávesa"
menu400="Zvolte funkci knihovny symbolů"

new_drawing "$name"
park
settled_shot before
# Shift+F10: the root menu's second page; F4 there: the symbol menu.
xdotool key shift+F10
xdotool key F4
dlg=$(wait_dialog)
[ -n "$dlg" ] || fail "the symbol menu opened no file dialog for a page"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "$pages/$page"
xdotool key Return
expect_prompt "Založit novou stránku knihovny"
expect_info "Soubor '$pages/$page' neexistuje"
shot question
# F5: yes.
xdotool key F5
expect_prompt "Jméno pole atributu"
xdotool key shift+F10
expect_prompt "$menu400"
park
settled_shot shown
f="$pages/$page"
[ -f "$f" ] || fail "the new page file was not written"
head -1 "$f" | grep -q "symbol library page" || fail "the new page file has no header: $(head -1 "$f")"

# F3: the page's grid, 4 columns and 5 rows; the page file's lines 3 and 4
# follow and the menu comes back.
xdotool key F3
expect_prompt "Počet sloupců stránky"
for _ in $(seq 4); do xdotool key BackSpace; done
xdotool type 4
xdotool key Return
expect_prompt "Počet řádků stránky"
for _ in $(seq 4); do xdotool key BackSpace; done
xdotool type 5
xdotool key Return
expect_prompt "$menu400"
[ "$(sed -n '3p;4p' "$f" | tr -d '\r' | tr '\n' ' ')" = "4 5 " ] || fail "the page's grid is not 4 x 5: $(sed -n '3p;4p' "$f")"
shot grid
# F6: a cell's entry removed; a click beside the page asks again.
xdotool key F6
expect_prompt "Ukažte symbol, který se odebere"
work_click 100 100
expect_info "Bod neleží na knihovní straně"
xdotool key shift+F10
expect_prompt "$menu400"

# Shift+F6: explode on; Shift+F4, F6: the uniform scale 2,5.
xdotool key shift+F6
expect_info "Symboly se vkládají rozložené"
xdotool key shift+F4
expect_prompt "Zvolte měřítko symbolů"
xdotool key F6
for _ in $(seq 8); do xdotool key BackSpace; done
xdotool type "2.5"
xdotool key Return
expect_info "Měřítko x: 2.5"
xdotool key shift+F10
expect_prompt "$menu400"
xdotool key shift+F10
expect_prompt "$root"
echo "ok"
