#!/usr/bin/env bash
# Ending signals from the program's first moment, and Soubor > Zavřít
# waiting for a save that runs. SIGTERM that comes before the main window
# shows ends the program with 0, leaving nothing of its run. The drawings
# folder is then a small file system of the journey's own: a new drawing
# with one line is saved (Ctrl+S), a second line drawn, and the file system
# held still (fsfreeze) while Ctrl+S saves again, so the save cannot end;
# Soubor > Zavřít says on the info line that it waits for the save, the line
# painted while it waits. Once the file system goes on, the save ends and
# the drawing closes without a question (it is saved) to the start
# assistant; SIGHUP there ends the program with 0, the drawing whole under
# its own name with both lines. Exit 77: Xvfb, xdotool, ImageMagick or
# tesseract with Czech missing, or no small file system can be had here
# (root, a loop device, mkfs.ext4 and fsfreeze).
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
[ "$(id -u)" = 0 ] && command -v fsfreeze >/dev/null && command -v mkfs.ext4 >/dev/null || exit 77
name="Zavřít$$"
root="Počáteční bod čáry nebo funkční klávesa"

# The drawings folder on a small ext4 of its own (its files copied in).
img="$work/vykresy.img"
truncate -s 48M "$img" && mkfs.ext4 -q -F "$img" >/dev/null 2>&1 || exit 77
mkdir -p "$work/mnt"
mount -o loop "$img" "$work/mnt" 2>/dev/null || exit 77
cp -a "$home/dwg/." "$work/mnt/"
umount "$work/mnt"
mount -o loop "$img" "$home/dwg" || fail "the drawings' file system could not be mounted again"
mounted=1 frozen=""
thaw() {
  [ -n "$frozen" ] && fsfreeze -u "$home/dwg"
  frozen=""
}
# A program waiting on the held file system cannot be stopped: it goes on
# first, and the file system goes with the journey.
extra_cleanup() { [ -n "$mounted" ] && umount "$home/dwg" 2>/dev/null; }
trap 'thaw; cleanup' EXIT

# What a run leaves: the program's files in its scratch folder and runtime
# folder, and the drawings folder's own (the instance guard's lock file
# stays by design: no one races on its creation).
leftovers() {
  find "$home/tmp" "$work/run" "$home/dwg" -mindepth 1 -maxdepth 1 ! -name lost+found ! -name "*_IS_ALREADY_RUNNING.lock" \
    2>/dev/null | sort
}
before=$(leftovers)

# SIGTERM at once, as soon as the program catches it, before its window.
start_display
start_program
caught=""
for _ in $(seq 500); do
  mask=$(awk '/^SigCgt/ {print $2}' "/proc/$app_pid/status" 2>/dev/null)
  [ -n "$mask" ] && (((0x$mask >> 14) & 1)) && caught=1 && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.01
done
[ -n "$caught" ] || fail "the program never caught SIGTERM: $(tail -3 "$work/err")"
[ -z "$(xdotool search --onlyvisible --name VELMAR 2>/dev/null)" ] || fail "the main window was up before the signal"
kill -TERM "$app_pid"
wait "$app_pid"
rc=$(ended_code $? 0)
app_pid=""
[ "$rc" = 0 ] || fail "SIGTERM before the window ended the program with $rc, not 0: $(tail -3 "$work/err")"
[ "$(leftovers)" = "$before" ] || fail "SIGTERM before the window left files: $(diff <(echo "$before") <(leftovers))"

# A new drawing, one line, saved.
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
new_drawing_with_line "$name"
dwgfile() { find "$home/dwg" -maxdepth 1 -iname "$name.$1" | head -1; }
[ -n "$(dwgfile vxl)" ] || fail "the open drawing is not under its locked name: $(ls "$home/dwg")"
# What the first save holds, read by the export from the open drawing.
"$exe" --export dxf -o "$work/prvni.dxf" "$home/dwg/$name.VX6" >"$work/out1" 2>"$work/err1" ||
  fail "the open drawing could not be exported: $(cat "$work/err1")"
first_lines=$(tr -d '\r' <"$work/prvni.dxf" | grep -cx "LINE")
[ "$first_lines" -ge 1 ] || fail "the first save holds no line"

# A second line, and the save onto the held file system.
work_move 375 80
work_click 375 80
work_click 375 300
xdotool key shift+F10
expect_prompt "$root"
sync
fsfreeze -f "$home/dwg" || fail "the drawings' file system could not be held"
frozen=1
xdotool key ctrl+s
sleep 0.5
menu Soubor 5
# The wait is said, and painted while the save cannot end.
expect_info "Čeká se, až se dokončí ukládání výkresu"
sleep 1
shot waiting
shotpy match "Čeká se, až se dokončí ukládání výkresu $name.VX6..." "$(line_text waiting info)" >/dev/null ||
  fail "the waiting line is gone while the save still cannot end: $(line_text waiting info)"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended while the close waited"
thaw
# The save ends; the drawing, saved, closes without a question to the
# start assistant.
dlg=$(wait_window "Start Asistent")
[ -n "$dlg" ] || fail "the closed drawing did not lead to the start assistant: $(tail -3 "$work/err")"
[ -z "$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$win")" ] ||
  fail "the close asked a question after the save it waited for"
dwg=$(dwgfile vx6)
[ -n "$dwg" ] && [ -s "$dwg" ] || fail "the closed drawing is not under its own name: $(ls "$home/dwg")"

# SIGHUP under the start assistant: code 0, nothing left of the run.
kill -HUP "$app_pid"
wait "$app_pid"
rc=$(ended_code $? 0)
app_pid=""
[ "$rc" = 0 ] || fail "SIGHUP under the start assistant ended the program with $rc, not 0: $(tail -3 "$work/err")"
[ -z "$(dwgfile vxl)$(dwgfile vxu)" ] || fail "a locked name or a marker is left: $(ls "$home/dwg")"

# Both lines are in the drawing: its DXF holds one line more than the
# first save's.
"$exe" --export dxf -o "$work/vykres.dxf" "$dwg" >"$work/out2" 2>"$work/err2" ||
  fail "the saved drawing could not be exported: $(cat "$work/err2")"
lines=$(tr -d '\r' <"$work/vykres.dxf" | grep -cx "LINE")
[ "$lines" = $((first_lines + 1)) ] || fail "the saved drawing holds $lines lines, not $((first_lines + 1))"
echo "PASS"
