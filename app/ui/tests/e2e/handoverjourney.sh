#!/usr/bin/env bash
# A second start hands its drawing to the running program, as a file
# manager's double click does while the program is open: a drawing with a
# vertical line is made and saved; the program started again works on a
# new drawing; a second start naming the saved drawing ends at once with
# code 0, the running program asks about the open drawing as Soubor does
# before it opens another, and its window then shows the saved drawing with
# its line. One program is left. With --new-instance the drawing is not
# handed over. A second start of the drawing open now ends with 0 and the
# program says on its info line that it is open already, with no box;
# twenty starts that send a third drawing and close at once give one
# question whether to save, then that drawing. Forty silent clients hold
# no second start back, and a start that gave up waiting is not acted on. Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Žluťoučký$$"
other="Ďábelský$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 \( -iname "$name*" -o -iname "$other*" -o -iname "Kůň$$*" \) -delete 2>/dev/null; }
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

# A second start of the drawing the program has open: ended with 0, no box
# (no "does not exist"), the info line says it is open already.
"$exe" "$dwg" >"$work/out4" 2>"$work/err4"
rc=$?
[ "$rc" = 0 ] || fail "the second start of the open drawing ended with $rc: $(cat "$work/err4")"
expect_info "je už otevřen"
asked=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$win" | head -1)
[ -z "$asked" ] || fail "the second start of the open drawing showed a box"

# Twenty starts that send their line for a third drawing and close at once,
# while the open drawing has a new line: answered Storno, one question and
# the drawing stays; answered Ne, one question and the third drawing opens.
third="Kůň$$"
cp "$(find "$home/dwg" -maxdepth 1 -iname "$name.vxl" | head -1)" "$home/dwg/$third.VX6"
xdotool windowfocus "$win" 2>/dev/null
work_move 375 80
work_click 375 80
work_click 375 300
xdotool key shift+F10
expect_prompt "$root"
sock=$(ls "$work/run"/archdesk-*.sock 2>/dev/null | head -1)
[ -S "$sock" ] || fail "the running program has no hand-over socket"
# Twenty starts' lines for the third drawing, each closed at once; every
# box that comes within 8 s gets the key `$1` ("Escape": Storno, "alt+n":
# Ne); their number in `questions`.
twenty_starts() {
  /usr/bin/python3 - "$sock" "$home/dwg/$third.VX6" <<'PY' || fail "the early-closing clients failed"
import socket, sys
for _ in range(20):
    s = socket.socket(socket.AF_UNIX)
    s.connect(sys.argv[1])
    s.sendall(("OPEN " + sys.argv[2] + "\n").encode())
    s.close()
PY
  questions=0
  local end=$((SECONDS + 8)) box w last=""
  while [ $SECONDS -lt $end ]; do
    w=$(xdotool search --onlyvisible --name "$third" 2>/dev/null | head -1)
    box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$win" | grep -vx "${w:-none}" | head -1)
    if [ -n "$box" ]; then
      [ "$box" != "$last" ] && questions=$((questions + 1)) && last=$box
      xdotool windowfocus "$box" 2>/dev/null
      xdotool key "$1"
    fi
    sleep 0.3
  done
}
# Storno: one question, and the drawing stays with both lines.
twenty_starts Escape
[ "$questions" = 1 ] || fail "twenty early-closing starts answered Storno gave $questions questions, not one"
park
settled_shot kept
expect_lines kept 60 260 2 "the drawing did not stay after Storno"
# Ne: one question, then the third drawing.
twenty_starts alt+n
[ "$questions" = 1 ] || fail "twenty early-closing starts answered Ne gave $questions questions, not one"
win3=$(xdotool search --onlyvisible --name "$third" 2>/dev/null | head -1)
[ -n "$win3" ] || fail "the drawing of the early-closing starts did not open: $(tail -3 "$work/err")"
win=$win3
kill -0 "$first_pid" 2>/dev/null || fail "the running program ended"

# Forty clients connected and silent hold no start back: a second start
# beside them is answered at once. A start that gave up waiting (its line
# taken back, as a start does after 3 s) is not acted on: the third drawing
# stays open.
/usr/bin/python3 - "$sock" "$dwg" "$exe" "$home/dwg/$third.VX6" >"$work/idle" 2>&1 <<'PY' || fail "the idle clients' round failed: $(cat "$work/idle")"
import socket, subprocess, sys, time
path, dwg, exe, third = sys.argv[1:5]
idle = []
for _ in range(40):
    s = socket.socket(socket.AF_UNIX)
    s.connect(path)
    idle.append(s)
t = time.time()
rc = subprocess.run([exe, third], capture_output=True).returncode
took = time.time() - t
print("second start beside idle clients: rc %d in %.1f s" % (rc, took))
gave_up = socket.socket(socket.AF_UNIX)
gave_up.connect(path)
gave_up.sendall(("OPEN " + dwg + "\nWITHDRAW\n").encode())
gave_up.close()
time.sleep(3)
for s in idle:
    s.close()
sys.exit(0 if rc == 0 and took < 2.5 else 1)
PY
grep -q "rc 0" "$work/idle" || fail "the second start beside idle clients: $(cat "$work/idle")"
xdotool search --onlyvisible --name "$third" >/dev/null 2>&1 || fail "a start that gave up was acted on"
xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 && fail "a start that gave up opened its drawing"
leave_saving "$third"
echo "PASS"
