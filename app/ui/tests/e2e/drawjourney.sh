#!/usr/bin/env bash
# A user's first drawing, with real X events on a virtual display of its
# own: the start assistant makes a new drawing under a name typed in, two
# lines are clicked into the work window and the chain ended with
# Shift+F10, the drawing is saved through the file menu and the
# program is left with Alt+Q. The saved file is a drawing file of the
# program; a picture of the window with the two lines is left in
# $AD_E2E_SHOTS when that is set. Exit 77: Xvfb or xdotool missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
name="E2eJourney$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name.*" -delete 2>/dev/null; }

start_display
start_program
win=$(wait_window VELMAR)
[ -n "$win" ] || fail "no main window: $(tail -3 "$work/err")"
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "the start assistant did not open: $(tail -3 "$work/out")"
sleep 0.5
# The page of a new drawing: its name typed over the proposed one, no
# prototype, OK.
click_at "$dlg" 60 24
click_at "$dlg" 220 133
xdotool key ctrl+a
xdotool type "$name.VX6"
click_at "$dlg" 41 188
click_at "$dlg" 370 437
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || fail "the new drawing did not open"
sleep 0.5

# Two lines: three clicks in the work window, then Shift+F10 ends the chain.
click_at "$win" 200 200
click_at "$win" 500 300
click_at "$win" 600 450
xdotool key shift+F10
sleep 0.5
[ -n "${AD_E2E_SHOTS:-}" ] && command -v import >/dev/null && import -window root "$AD_E2E_SHOTS/drawjourney.png"

# Saved through the file menu's item (the open drawing keeps its locked
# name meanwhile).
click_at "$win" 30 8
click_at "$win" 50 73
sleep 1

# The display has no window manager: the main window takes the keyboard
# back from the closed assistant only when it is given it.
xdotool windowfocus "$win"
sleep 0.2
xdotool key alt+q
answer_yes_until_exit "$win"
rc=$?
[ "$rc" = 0 ] || fail "the program ended with code $rc: $(tail -20 "$work/err")"
# Closed, the drawing has its own name again (file names are found
# without regard to case).
dwg=$(find "$home/dwg" -maxdepth 1 -iname "$name.VX6" | head -1)
[ -n "$dwg" ] && [ -s "$dwg" ] || fail "no saved drawing $name.VX6 in $home/dwg: $(ls "$home/dwg")"
grep -aq "Voxtrel drawing file" "$dwg" || fail "$dwg is not a drawing file"
echo "ok"
