#!/usr/bin/env bash
# A macro's screen panel from the real window on a virtual display:
# Nástroje > Moduly, the journey's macro program chosen in the module
# selection; the macro draws a panel with a heading, a text field and a
# number field into the work window and hands it to the panel input. The
# user types Czech text into the text field and Enter ends the input; the
# macro reads both fields (the number keeps the 7 it was given), closes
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

# Dark text on the panel's light fields, read by OCR from rectangle X Y W H
# of the work window in picture $1.
panel_text() {
  convert "$work/$1.png" -crop "${4}x${5}+$((area_x + $2))+$((area_y + $3))" +repage -colorspace gray -level 0%,70% \
    -scale 300% "$work/paneltext.png"
  tesseract "$work/paneltext.png" - -l ces --psm 6 2>/dev/null | tr "\n" " "
}

new_drawing "$name"
shot before
# The panel hides part of the work window from the area finder: the area of
# the picture before it stays in force.
read -r bx by bw bh <<<"$area_x $area_y $area_w $area_h"
panel_shot() {
  shot "$1"
  read -r area_x area_y area_w area_h <<<"$bx $by $bw $bh"
}
choose_module E2EPNL
sleep 1
panel_shot shown
# The panel's rectangle in the picture (the kernel counts y up from the foot).
top=$((area_h - 330))
seen=$(panel_text shown 20 "$top" 400 130)
likeness=$(shotpy match "Údaje panelu Jméno Počet" "$seen" 0.5) ||
  fail "the panel reads \"$seen\" (likeness $likeness)"

czech="Příliš žluťoučký kůň úpěl ďábelské ódy"
xdotool type --delay 60 "$czech"
sleep 0.3
# Enter hands the typed text to the field and ends the input.
xdotool key Return
for _ in $(seq 50); do [ -s "$result" ] && break; sleep 0.1; done
[ -f "$result" ] || { shot nofile; fail "the macro wrote no file"; }
got=$(/usr/bin/python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read().decode("cp852")))' "$result")
want="'pole=$czech\\r\\ncislo=7\\r\\nklic=13\\r\\n'"
[ "$got" = "$want" ] || fail "the file holds $got, not $want"
# The panel is gone: the pixels under it are those from before it was shown.
panel_shot after
changed=$(/usr/bin/python3 - "$work/before.png" "$work/after.png" $((bx + 20)) $((by + top)) 400 130 <<'PY'
import subprocess, sys
def pixels(path, x, y, w, h):
    return subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "rgb:-"],
                          capture_output=True, check=True).stdout
x, y, w, h = (int(v) for v in sys.argv[3:7])
a, b = pixels(sys.argv[1], x, y, w, h), pixels(sys.argv[2], x, y, w, h)
print(sum(1 for i in range(0, min(len(a), len(b)), 3) if sum(abs(a[i + k] - b[i + k]) for k in range(3)) > 60))
PY
)
[ -n "$changed" ] && [ "$changed" -lt 50 ] || fail "${changed:-?} pixels under the panel differ from before it was shown"
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
echo "ok"
