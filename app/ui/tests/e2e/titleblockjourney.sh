#!/usr/bin/env bash
# The title block dialog on a virtual display, with real X events: designhost
# (which loads libdesigndlg.so by name) opens it from its "Razítko výkresu" button;
# the type list is set to "Rozšířené, typ 2", which shows the extra-text
# field; the Czech test sentence typed there appears in the dialog's preview
# and, after OK, in the title block the host draws (read back by OCR).
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null && command -v tesseract >/dev/null || exit 77
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

# The text OCR reads in a region of a picture (enlarged first).
read_text() {
  convert "$work/$1.png" -crop "$2" +repage -resize 200% "$work/$1-text.png"
  tesseract "$work/$1-text.png" - -l ces --psm 6 2>/dev/null | tr -s ' \n' ' '
}

start_window designhost
click_at "$win" 400 36  # "Razítko výkresu"
dlg=$(wait_window '^Razítko výkresu$')
[ -n "$dlg" ] || fail "the title block dialog did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.4

# The type list: the third entry, "Rozšířené, typ 2".
click_at "$dlg" 216 26
xdotool key Down Down Return
window_shot "$dlg" type2 0.4
n=$(pictures_differ opened type2 300x374+312+12)
[ "$n" -gt 500 ] || fail "the preview did not change to the larger layout ($n pixels changed)"
n=$(pictures_differ opened type2 290x44+12+342)
[ "$n" -gt 200 ] || fail "the extra-text field did not appear ($n pixels changed)"

# The Czech sentence into the extra text; leaving the field shows it in the preview.
click_at "$dlg" 150 360
xdotool type --delay 40 "Příliš žluťoučký kůň úpěl ďábelské ódy"
click_at "$dlg" 216 260
window_shot "$dlg" typed 0.4
n=$(pictures_differ type2 typed 210x50+315+145)
[ "$n" -gt 100 ] || fail "the preview did not show the extra text ($n pixels changed)"

click_at "$dlg" 677 25  # OK
for _ in $(seq 30); do
  xdotool search --onlyvisible --name '^Razítko výkresu$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Razítko výkresu$' >/dev/null 2>&1 && fail "OK did not close the dialog"

# The host draws the block three times enlarged below its buttons; the
# extra text's cell is (4, 135)-(201, 171) of the block.
sleep 0.5
win=$(wait_window '^designhost$')
window_shot "$win" drawn 0.4
text=$(read_text drawn 600x112+10+564)
echo "OCR: $text"
for word in Příliš žluťoučký kůň ďábelské ódy; do
  case "$text" in *"$word"*) ;; *) fail "the drawn title block does not show \"$word\" (read: $text)" ;; esac
done
exit 0
