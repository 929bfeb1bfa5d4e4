#!/usr/bin/env bash
# The stair maker's catalogue dialog on a virtual display, with real X
# events: the fixture catalogue (three model files and the settings file,
# grown by a plan-shape list) lies below designhost's family ini file;
# "Schodiště z katalogu" opens the dialog on the host's catalogue stair,
# another plan shape is picked from the list (the host's preview of the
# generated stair changes), the height is typed and applied by leaving the
# field, and OK ends the dialog: the host's stair holds shape and height.
# Exit 77: Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
fixtures="$(cd "$(dirname "$0")/../../../../design/fitout/tests/data/stairmaker" && pwd)"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77
preview=358x298+341+11

journey=stairmaker

catalogue="$XDG_CONFIG_HOME/archdesk/Standard/kenngott"
mkdir -p "$catalogue"
for f in G16-90 W13-90 S13-180 kg_standard; do cp "$fixtures/$f.ini" "$catalogue/"; done
printf '[Grundrissformen]\n1=G16-90,1,1,Gerade,4 m2\n2=W13-90,1,2,Wendel,3 m2\n3=S13-180,2,1,Spindel,2 m2\n' \
  >>"$catalogue/kg_standard.ini"

start_window designhost
click_at "$win" 890 378  # "Schodiště z katalogu"
dlg=$(wait_window "^Schodiště KENNGOTT$")
[ -n "$dlg" ] || fail "the catalogue dialog did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.4

# The second plan shape from the list.
click_at "$dlg" 135 42
sleep 0.3
xdotool key Down Return
window_shot "$dlg" shape 0.5
[ "$(pictures_differ opened shape $preview 5%)" -gt 200 ] || fail "the chosen shape did not change the preview"

# The height, applied when the field is left.
click_at "$dlg" 220 186
xdotool key ctrl+a
xdotool type --delay 40 "270"
xdotool key Tab
window_shot "$dlg" height 0.4

click_at "$dlg" 75 643  # OK
for _ in $(seq 50); do
  grep -q "designhost: OK" "$work/out" && break
  sleep 0.1
done
window_shot "$win" result 0.4
grep -qx "designhost: OK Katalog: W13-90, výška 270" "$work/out" ||
  fail "the host's stair does not hold the changes: $(cat "$work/out")"
exit 0
