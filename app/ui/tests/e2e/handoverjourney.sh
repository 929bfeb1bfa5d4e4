#!/usr/bin/env bash
# A second start hands its drawing to the running program, as a file
# manager's double click does while the program is open: a drawing with a
# vertical line is made and saved; the program started again works on a
# new drawing; a second start naming the saved drawing ends at once with
# code 0, the running program asks about the open drawing as Soubor does
# before it opens another, and its window then shows the saved drawing with
# its line. One program is left. With --new-instance the drawing is not
# handed over. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Žluťoučký$$"
other="Ďábelský$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 \( -iname "$name*" -o -iname "$other*" \) -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
work_click 200 80
work_click 200 300
xdotool key shift+F10
expect_prompt "$root"
park
shot drawn
expect_lines drawn 60 260 1 "the line is not drawn"
drawn_at=$lines
leave_saving "$name"

# The program again, on another, new drawing (on the same display).
exe_args=()
start_display() { :; }
new_drawing "$other"
first_pid=$app_pid
park
shot other
expect_lines other 60 260 0 "the new drawing is not empty"

# The second start: handed over, ended at once with 0.
"$exe" "$dwg" >"$work/out2" 2>"$work/err2" &
second=$!
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && { kill "$second"; fail "the second start did not end: it opened a program of its own"; }
wait "$second"
rc=$?
[ "$rc" = 0 ] || fail "the second start ended with $rc: $(tail -3 "$work/err2")"
kill -0 "$first_pid" 2>/dev/null || fail "the running program ended"

# The running program asks about the open drawing (Soubor's question), "Ne".
box=""
for _ in $(seq 50); do
  box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$win" | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the running program did not ask about its open drawing"
xdotool windowfocus "$box" 2>/dev/null
xdotool key alt+n  # "&Ne", Qt's Czech No
win2=""
for _ in $(seq 100); do
  win2=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
  [ -n "$win2" ] && break
  sleep 0.1
done
[ -n "$win2" ] || fail "the handed drawing did not open in the running program: $(tail -3 "$work/err")"
win=$win2
park
settled_shot handed
expect_lines handed 60 260 1 "the handed drawing does not show its line"
[ "$lines" = "$drawn_at" ] || fail "the line is at $lines, not at $drawn_at as drawn"
# One program: the first is still the one running.
kill -0 "$first_pid" 2>/dev/null || fail "the running program ended"
[ "$app_pid" = "$first_pid" ] || fail "another program took over"

# With --new-instance the drawing is not handed over: the running program
# asks nothing (that start meets the guard of one program per user itself).
"$exe" --new-instance "$dwg" >"$work/out3" 2>"$work/err3" &
third=$!
sleep 2
asked=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$win" | head -1)
kill -0 "$third" 2>/dev/null && kill "$third"
wait "$third" 2>/dev/null
[ -z "$asked" ] || fail "--new-instance handed the drawing over"
kill -0 "$first_pid" 2>/dev/null || fail "the running program ended"
leave_saving "$name"
echo "PASS"
