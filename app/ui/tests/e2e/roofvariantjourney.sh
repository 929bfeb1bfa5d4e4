#!/usr/bin/env bash
# The roof settings and the roof variant dialog on a virtual display, with
# real X events: designhost (which loads libdesigndlg.so by name) opens the
# roof settings from "Nastavení střechy" (they match the reviewed picture),
# the classic editor is chosen and OK ends them; "Editor střechy" then
# opens the classic editor (its slope page, not the tabbed side page), which
# Esc closes; "Varianty střechy" opens the variant dialog on the host's
# gable roof (matching its reviewed picture), the cross section's first
# slope is typed and applied by leaving the field, and OK ends it: the host
# then lists the first side at 30 degrees, the other eaves side at 45 and
# the two gables at 90.
# Exit 77: Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77
settingsReference="$e2e_dir/data/roofsettings_opened.png"
variantReference="$e2e_dir/data/roofvariant_opened.png"
tabbedReference="$e2e_dir/data/roofeditor_opened.png"

journey=roofvariant

# Matches picture `$1` against reference `$2` (at most `$3` pixels apart),
# or makes it the reference under AD_UPDATE_REFERENCES.
against_reference() {
  if [ -n "${AD_UPDATE_REFERENCES:-}" ]; then
    cp "$work/$1.png" "$2"
    return 0
  fi
  local diff
  diff=$(compare -metric AE -fuzz 10% "$2" "$work/$1.png" null: 2>&1 >/dev/null)
  [ "${diff%%.*}" -le "$3" ] 2>/dev/null || fail "$1 differs from $2 in $diff pixels"
}
wait_output() {
  for _ in $(seq 50); do
    grep -q "$1" "$work/out" && return 0
    sleep 0.1
  done
  fail "the host did not say \"$1\": $(cat "$work/out") $(tail -3 "$work/err")"
}
wait_gone() {
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "$1 did not close"
}

start_window designhost
window_shot "$win" host 0.4

# The settings: the classic editor chosen, OK.
click_at "$win" 890 185  # "Nastavení střechy"
dlg=$(wait_window "^Nastavení střechy$")
[ -n "$dlg" ] || fail "the roof settings did not open: $(tail -3 "$work/err")"
window_shot "$dlg" settings 0.4
against_reference settings "$settingsReference" 800
click_at "$dlg" 20 499  # "Klasický dialog střechy"
window_shot "$dlg" classic 0.3
[ "$(pictures_differ settings classic 300x24+8+488 5%)" -gt 10 ] || fail "the editor switch did not show"
click_at "$dlg" 648 22  # OK
wait_gone "^Nastavení střechy$"
wait_output "designhost: Nastavení OK"

# The roof editor is now the classic one.
click_at "$win" 560 48  # "Editor střechy"
editor=$(wait_window "^Editor střechy$")
[ -n "$editor" ] || fail "the roof editor did not open"
window_shot "$editor" editor 0.4
[ "$(compare -metric AE -fuzz 10% "$tabbedReference" "$work/editor.png" null: 2>&1 >/dev/null | cut -d' ' -f1 | cut -d. -f1)" -gt 5000 ] ||
  fail "the editor that opened is the tabbed one"
xdotool key Escape
wait_gone "^Editor střechy$"
wait_output "designhost: Storno"

# The variant dialog on the gable roof: the first cross slope becomes 30.
click_at "$win" 890 219  # "Varianty střechy"
var=$(wait_window "^Sedlová střecha$")
[ -n "$var" ] || fail "the roof variant dialog did not open: $(tail -3 "$work/err")"
window_shot "$var" variant 0.4
against_reference variant "$variantReference" 800
click_at "$var" 372 67  # "Sklon 1 :" of the cross section
xdotool key ctrl+a
xdotool type --delay 40 "30"
xdotool key Tab
window_shot "$var" sloped 0.4
[ "$(pictures_differ variant sloped 440x202+8+8 5%)" -gt 20 ] || fail "the typed slope did not show"
click_at "$var" 804 22  # OK
wait_gone "^Sedlová střecha$"
wait_output "designhost: Varianta OK"
window_shot "$win" result 0.4
[ "$(pictures_differ host result 320x160+0+0 5%)" -gt 20 ] || fail "the host's state line did not change"
grep -q "designhost: Varianta OK Střecha: 1: 30.0°/1 2: 90.0°/1 3: 45.0°/1 4: 90.0°/1" "$work/out" ||
  fail "the host's roof does not hold the change: $(cat "$work/out")"
exit 0
