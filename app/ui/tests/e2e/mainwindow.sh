#!/usr/bin/env bash
# The drawing program as a user starts it: without a display it says so in
# one line and ends with code 2; on a virtual display of its own (Xvfb, on a
# free display number) its main window comes up and its command loop offers
# the start assistant; leaving it with Escape (real X events, xdotool) asks
# whether to end, and Yes ends the program with code 0. The display and the
# program are stopped at the end, whatever the outcome. Exit 77: Xvfb or
# xdotool missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"

# No display: one line on the error output, code 2.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "without a display the exit code is $rc"
[ "$(wc -l <"$work/err")" = 1 ] || fail "without a display: $(cat "$work/err")"

start_display
start_program
win=$(wait_window VELMAR)
[ -n "$win" ] || fail "no main window: $(tail -3 "$work/out") $(tail -3 "$work/err")"
sleep 0.5

# With no drawing open the command loop offers the start assistant.
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "the start assistant did not open: $(tail -3 "$work/out")"
# Escape leaves it; the question whether to end the program follows, and
# Yes (Alt+Y) ends it with code 0.
xdotool key --window "$dlg" Escape
answer_yes_until_exit "$win"
rc=$?
[ "$rc" = 0 ] || fail "the program ended with code $rc: $(tail -20 "$work/err")"
echo "ok"
