#!/usr/bin/env bash
# A macro's screen panel from the real window on a virtual display:
# Nástroje > Moduly, the journey's macro program chosen in the module
# selection; the macro draws a panel with a heading, a text field and a
# number field into the work window and hands it to the panel input. The
# user types Czech text into the text field, Tab moves to the number field,
# 42 is typed and Enter ends the input; the macro reads both fields, closes
# the panel (the drawing comes back under it) and writes the values and the
# ending key as lines of a text file in the drawing folder. The macro
# program is written by dialogmacro beside the program. Exit 77: Xvfb,
# xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
gen="${2:-$(dirname "$exe")/dialogmacro}"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePanel$$"
result="$(cd "$home" && pwd)/dwg/${name}.TXT"
macro_program E2EPNL
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  macro_cleanup
}
"$gen" "$program" "$result" --panel || fail "the macro program was not written"

new_drawing "$name"
shot before
choose_module E2EPNL
sleep 1
shot shown
seen=$(work_text shown 40 40 480 130)
likeness=$(shotpy match "Údaje panelu Jméno Počet" "$seen" 0.5) ||
  fail "the panel reads \"$seen\" (likeness $likeness)"

czech="Příliš žluťoučký kůň úpěl ďábelské ódy"
xdotool type --delay 60 "$czech"
sleep 0.3
shot typed
seen=$(work_text typed 40 40 480 130)
likeness=$(shotpy match "Jméno $czech" "$seen" 0.5) || fail "the text field reads \"$seen\" (likeness $likeness)"
xdotool key Tab
sleep 0.3
xdotool type --delay 80 "42"
sleep 0.3
shot number
seen=$(work_text number 40 110 480 60)
likeness=$(shotpy match "Počet 42" "$seen" 0.5) || fail "the number field reads \"$seen\" (likeness $likeness)"
xdotool key Return
for _ in $(seq 50); do [ -s "$result" ] && break; sleep 0.1; done
[ -f "$result" ] || { shot nofile; fail "the macro wrote no file"; }
got=$(/usr/bin/python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read().decode("cp852")))' "$result")
want="'pole=$czech\\r\\ncislo=42\\r\\nklic=13\\r\\n'"
[ "$got" = "$want" ] || fail "the file holds $got, not $want"
# The panel is gone: the work window is as it was before.
shot after
changed=$(changed_pixels before after 40 40 480 130)
[ "${changed:-1}" -lt 50 ] || fail "$changed pixels under the panel differ from before it was shown"
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
echo "ok"
