#!/usr/bin/env bash
# The L-shaped stair dialog on a virtual display, with real X events:
# designhost (which loads libdesigndlg.so by name) opens the dialog of its
# timber L stair with landing from its "Schodiště do L" button; the risers
# of the second flight are typed and applied by leaving the field, the
# left railing is unticked (each step redraws the host's preview of the
# stair as fitout generates it), the preview then matches the reviewed
# picture, and OK ends the dialog: the host's stair holds both changes.
# Exit 77: Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v compare >/dev/null || exit 77
reference="$e2e_dir/data/stairdialog_changed.png"
preview=298x218+331+199

journey=stairdialog

start_window designhost
click_at "$win" 890 340  # "Schodiště do L"
dlg=$(wait_window "^Schodiště do L s podestou ze dřeva$")
[ -n "$dlg" ] || fail "the stair dialog did not open: $(tail -3 "$work/err")"
window_shot "$dlg" opened 0.4

# Risers of the second flight, applied when the field is left.
click_at "$dlg" 215 114
xdotool key ctrl+a
xdotool type --delay 40 "6"
xdotool key Tab
window_shot "$dlg" risers 0.4
[ "$(pictures_differ opened risers $preview 5%)" -gt 200 ] || fail "the typed risers did not change the preview"

# The railing on the left taken away.
click_at "$dlg" 40 347
window_shot "$dlg" railing 0.4
[ "$(pictures_differ risers railing $preview 5%)" -gt 100 ] || fail "the left railing's removal did not change the preview"
# The preview area (the frame less its border) against the reviewed picture.
area_w=298 area_h=218 area_x=331 area_y=199
expect_reference railing "$reference" 300

# OK: the host's stair holds the changes.
click_at "$dlg" 60 440
for _ in $(seq 50); do
  grep -q "designhost: OK" "$work/out" && break
  sleep 0.1
done
window_shot "$win" result 0.4
grep -qx "designhost: OK Schodiště: 8+6 stupňů, zábradlí vpravo" "$work/out" ||
  fail "the host's stair does not hold the changes: $(cat "$work/out")"
exit 0
