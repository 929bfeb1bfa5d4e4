#!/usr/bin/env bash
# The standing dormer's dialog on a virtual display, with real X events:
# designhost (which loads libdesigndlg.so by name) opens the dialog on its
# standing dormer from its "Vikýř" button; the opened dialog matches the
# reviewed picture; a width of 0 is typed and the field left: the roof
# library's refusal shows (matching its reviewed picture) and, once
# answered, the old width is back; a width of 260 is typed and taken, and
# OK ends the dialog: the host then holds the dormer 260 cm wide.
# Exit 77: Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77

journey=dormer
# The visible window named `$1` other than window `$2`.
other_named() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

start_window designhost
window_shot "$win" host 0.4
click_at "$win" 890 258  # "Vikýř"
dlg=$(wait_window "^Sedlový vikýř$")
[ -n "$dlg" ] || fail "the dormer dialog did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.4
reviewed opened dormer_opened 800

# A width of 0: refused by the roof library with its message.
click_at "$dlg" 372 287
xdotool key ctrl+a
xdotool type --delay 40 "0"
xdotool key Tab
box=$(other_named "^Sedlový vikýř$" "$dlg")
[ -n "$box" ] || fail "the refusal of a width of 0 did not show"
window_shot "$box" refused 0.4
reviewed refused dormer_refused 800
click_at "$box" 330 60  # its OK (the box as wide as its Czech text)
for _ in $(seq 30); do
  xdotool search --onlyvisible --name "^Sedlový vikýř$" 2>/dev/null | grep -qvx "$dlg" || break
  sleep 0.1
done
window_shot "$dlg" restored 0.4
[ "$(pictures_differ opened restored 170x30+300+272 5%)" -le 20 ] || fail "the refused width was not taken back"

# A width of 260: taken.
click_at "$dlg" 372 287
xdotool key ctrl+a
xdotool type --delay 40 "260"
xdotool key Tab
window_shot "$dlg" accepted 0.4
[ -z "$(other_named "^Sedlový vikýř$" "$dlg")" ] || fail "a width of 260 was refused"
[ "$(pictures_differ restored accepted 170x30+300+272 5%)" -gt 20 ] || fail "the typed width did not show"

# OK: the host's dormer holds the width.
click_at "$dlg" 825 260  # OK
for _ in $(seq 50); do
  grep -q "designhost: OK" "$work/out" && break
  sleep 0.1
done
window_shot "$win" result 0.4
grep -q "designhost: OK Vikýř 2: b 260.0 cm" "$work/out" ||
  fail "the host's dormer does not hold the change: $(cat "$work/out")"
[ "$(pictures_differ host result 500x30+0+100 5%)" -gt 20 ] || fail "the host's state line did not change"
exit 0
