# shellcheck shell=bash disable=SC2154
# Steps of the element dialog journeys, sourced after e2e_lib.sh: a click
# into the editor's field, the prompt line under it read by OCR, and "DB >>"
# ending the dialog. `win`, `area_x`, `area_y` come from the journey and
# its last shot; `prompt_x` is the prompt line's left edge in the dialog.

# Starts the journey host on a display of its own and waits for the dialog
# of the title, moved to the screen's corner with the focus; sets `win`.
open_dialog() {
  start_display
  open_dialog_again "$1"
}

# The same on the display already running (a second dialog of a journey).
open_dialog_again() {
  start_program
  win=$(wait_window "$1")
  [ -n "$win" ] || fail "the dialog \"$1\" did not open: $(tail -3 "$work/err")"
  xdotool windowmove "$win" 0 0
  xdotool windowfocus "$win"
  sleep 1
}

editor_click() {
  xdotool mousemove --window "$win" $((area_x + $1)) $((area_y + $2))
  sleep 0.2
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  sleep 0.4
}

expect_prompt() {
  convert "$work/$1.png" -crop "560x20+${prompt_x}+620" +repage -colorspace gray -scale 400% "$work/prompt.png"
  local t
  t=$(tesseract "$work/prompt.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' ')
  shotpy match "$2" "$t" >/dev/null || fail "$1: the prompt reads \"$t\", not \"$2\""
}

# "DB >>" saves the detail symbols and ends the dialog with result 1.
db_ends_with_1() {
  click_at "$win" 852 657
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "DB >> did not end the dialog"
  wait "$app_pid"
  local rc=$?
  rc=$(ended_code "$rc" 2)
  app_pid=""
  [ "$rc" = 2 ] || fail "the dialog's result was $((rc - 1)), not 1: $(cat "$work/out") $(tail -3 "$work/err")"
}
