#!/usr/bin/env bash
# The drawing program started with --automation ends when its client gives
# its objects back, also while the start assistant is still open: the
# client opens a drawing in place of the assistant's choice and releases
# everything; the program ends by itself, asks nothing, and leaves the
# drawing free for every other station (no in-use marker). The assistant
# closes when the client's drawing opens, and the recent drawings name that
# drawing once. Exit 77: Xvfb,
# xdotool, dbus-daemon or python3 with dbus and gi missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
command -v dbus-daemon >/dev/null || exit 77
/usr/bin/python3 -c "import dbus, dbus.mainloop.glib, gi.repository.GLib" 2>/dev/null || exit 77
opened="Žluťoučký kůň $$"
client_pid=""
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$opened*" -delete 2>/dev/null
}

private_session_bus
# A whole drawing of the shipped station (its prototype): a damaged one
# would open with its own result code, 8.
proto=$(find "$home/default" -maxdepth 1 -iname "*.vx6" | head -1)
cp "$proto" "$home/dwg/$opened.VX6" || fail "no drawing to open"

exe_args=(--automation)
start_display

# The program started for a client, the start assistant up; the client
# (after the steps given) gives its objects back: the program ends by itself.
served_until_released() {
  start_program
  win=$(wait_window VELMAR)
  [ -n "$win" ] || fail "no main window: $(tail -3 "$work/err")"
  [ -n "$(wait_window "Start Asistent")" ] || fail "the start assistant did not open: $(tail -3 "$work/out")"
  for _ in $(seq 50); do grep -q "automation: serving" "$work/out" && break; sleep 0.1; done
  grep -q "automation: serving" "$work/out" || fail "the program does not serve its classes: $(tail -3 "$work/err")"
  : >"$work/client"
  start_automation_client
  "$@"
  ask "release" released
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$1: the program did not end after the last object was released" \
      "(windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
  fi
  wait "$app_pid"
  app_pid=""
  exec 4>&-
  wait "$client_pid" 2>/dev/null
}

# Nothing done: the assistant's choice is never made.
nothing() { :; }
served_until_released nothing

# A drawing opened in the assistant's place: it is left free for every
# other station, its file kept.
# The start assistant closes: the client's drawing is the one open, the
# main window's caption names it.
open_drawing() {
  ask "open $(cd "$home/dwg" && pwd)/$opened.VX6"
  [ "$(cut -d' ' -f2 <<<"$answer")" = 0 ] || fail "OpenDrawing gave: $answer"
  for _ in $(seq 30); do
    [ -z "$(xdotool search --onlyvisible --name "Start Asistent" 2>/dev/null)" ] && break
    sleep 0.1
  done
  [ -z "$(xdotool search --onlyvisible --name "Start Asistent" 2>/dev/null)" ] ||
    fail "the start assistant stays open over the drawing the client opened"
  xdotool getwindowname "$win" | grep -q "$opened" || fail "the caption does not name the drawing: $(xdotool getwindowname "$win")"
  sleep 0.5
}
served_until_released open_drawing
marker=$(find "$home" -iname "$opened.vxu" 2>/dev/null | head -1)
[ -z "$marker" ] || fail "the drawing stays marked in use: $marker"
ls "$home/dwg" | grep -qi "^$opened.vx6$" || fail "the drawing file is gone"
# The recent drawings the program kept name the drawing once.
ini=$(find "$home" "$work/config" -iname "velmar32.ini" 2>/dev/null | head -1)
[ -n "$ini" ] || fail "no main ini file was kept"
# (The ini file is written in the station's code page.)
n=$(iconv -f cp1250 -t utf-8 "$ini" | grep -ci "$opened.vx6")
[ "$n" = 1 ] || fail "the recent drawings name the drawing $n times: $(iconv -f cp1250 -t utf-8 "$ini" | grep -i "$opened\|^\[")"
echo "ok"
