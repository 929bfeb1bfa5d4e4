#!/usr/bin/env bash
# A macro's own dialog from the real window on a virtual display: Nástroje >
# Moduly, the journey's macro program chosen in the module selection; the macro
# builds a form with an edit field, a check box, a list box of towns, a
# combo box of the same towns and an OK button, and waits for its events.
# The user types Czech text into the field, ticks the check box, picks the
# third town in the combo box and presses OK; the macro then writes the
# three values as lines of a text file in the drawing folder, and the
# drawing goes on. The macro program is written by dialogmacro beside the
# program. Exit 77: Xvfb, xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
gen="${2:-$(dirname "$exe")/dialogmacro}"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eMacroDialog$$"
result="$(cd "$home" && pwd)/dwg/${name}.TXT"
# The program in the macro folder, as the module selection lists it.
macro_program E2EDLG
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  macro_cleanup
}
"$gen" "$program" "$result" || fail "the macro program was not written"

new_drawing "$name"
choose_module E2EDLG
form=$(wait_dialog "Údaje makra")
[ -n "$form" ] || fail "the macro's dialog did not open: $(tail -3 "$work/err")"
sleep 0.5
form_shot() { window_text "$1" "$form"; }
seen=$(form_shot form)
likeness=$(shotpy match "Jméno: Hotovo Brno Praha Plzeň OK" "$seen" 0.6) ||
  fail "the macro's dialog reads \"$seen\" (likeness $likeness)"

# The edit field: Czech text typed with real keys.
czech="Příliš žluťoučký kůň úpěl ďábelské ódy"
click_at "$form" 230 32
xdotool type --delay 60 "$czech"
sleep 0.3
seen=$(form_shot typed)
likeness=$(shotpy match "kůň úpěl ďábelské ódy" "$seen" 0.5) || fail "the edit field reads \"$seen\" (likeness $likeness)"
# The check box, then the third town of the combo box from its list.
click_at "$form" 27 69
click_at "$form" 328 110
sleep 0.4
xdotool key Down Down Down Return
sleep 0.3
seen=$(form_shot filled)
likeness=$(shotpy match "Plzeň" "$seen" 0.5) || fail "the combo box does not show Plzeň: \"$seen\""
# OK closes the form; the macro writes the values and ends.
click_at "$form" 180 219
wait_closed "$form" "of the macro"
for _ in $(seq 50); do [ -s "$result" ] && break; sleep 0.1; done
[ -f "$result" ] || { shot nofile; fail "the macro wrote no file"; }
got=$(/usr/bin/python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read().decode("cp852")))' "$result")
want="'pole=$czech\\r\\nvolba=1\\r\\nseznam=Plzeň\\r\\n'"
[ "$got" = "$want" ] || fail "the file holds $got, not $want"
# The drawing goes on: the root command asks for a line again.
shot after
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
echo "ok"
