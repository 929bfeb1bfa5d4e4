#!/usr/bin/env bash
# The drawing program as a user starts it: without a display it says so in
# one line and ends with code 2; on a virtual display of its own (Xvfb, on a
# free display number) its main window comes up and its command loop offers
# the start assistant; leaving it with Escape (real X events, xdotool) asks
# whether to end, and Yes ends the program with code 0. The display and the program are
# stopped at the end, whatever the outcome. Exit 77: Xvfb or xdotool missing.
set -uo pipefail
exe="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
# The program keeps its settings beside itself: they are put back afterwards.
home=$(dirname "$exe")
saved=()
for f in "$home"/VELMAR32.INI "$home"/voxt.cfg "$home"/voxt.bak; do
  [ -e "$f" ] && cp -p "$f" "$work/$(basename "$f").saved" && saved+=("$f")
done
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  for f in "${saved[@]}"; do cp -p "$work/$(basename "$f").saved" "$f"; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A runtime folder of its own, so a copy of the program that a user or another
# test run has open does not hold the single-instance guard against this one.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

# No display: one line on the error output, code 2.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "without a display the exit code is $rc"
[ "$(wc -l <"$work/err")" = 1 ] || fail "without a display: $(cat "$work/err")"

# A free display number.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$exe" >"$work/out" 2>"$work/err" &
app_pid=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no main window: $(tail -3 "$work/out") $(tail -3 "$work/err")"
sleep 0.5

# With no drawing open the command loop offers the start assistant.
dlg=""
for _ in $(seq 100); do
  dlg=$(xdotool search --onlyvisible --name "Start Asistent" 2>/dev/null | head -1)
  [ -n "$dlg" ] && break
  sleep 0.1
done
[ -n "$dlg" ] || fail "the start assistant did not open: $(tail -3 "$work/out")"
# Escape leaves it; the question whether to end the program follows, and
# Yes ends it with code 0.
xdotool key --window "$dlg" Escape
box=""
for _ in $(seq 50); do
  box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$win" | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "leaving the start assistant asked nothing"
# Alt+Y is the box's Yes button; it is pressed again until the box has
# taken it (the box may not have the keyboard at once).
for _ in $(seq 20); do
  kill -0 "$app_pid" 2>/dev/null || break
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key alt+y
  sleep 0.3
done
kill -0 "$app_pid" 2>/dev/null && fail "answering the question did not end the program"
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" = 0 ] || fail "the program ended with code $rc: $(tail -20 "$work/err")"
echo "ok"
