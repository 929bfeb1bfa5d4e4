#!/usr/bin/env bash
# A drawing the desktop hands over as it lies, without ".vx6": a drawing
# with a line is made and saved, and copied under a Czech name without an
# extension. `gio launch` of the program's desktop entry (the one the
# package installs, with the program found on the PATH as there) on that
# file opens the drawing at once, no start assistant: the caption names the
# file and says it is read-only, the line is seen. Soubor > Konec asks
# whether to save (Ne); the file is as it was, and nothing was written
# beside it. Handed over again and changed, Konec with Ano: the read-only
# question names the file in its folder, and the offered name saves the
# drawing there. `$2` is the desktop entry. Exit 77: Xvfb, xdotool, ImageMagick,
# tesseract with Czech or gio missing.
set -uo pipefail
exe="$1"
entry="$2"
command -v gio >/dev/null || exit 77
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="Desktop$$"
file="Příliš žluťoučký kůň úpěl ďábelské ódy $$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 \( -iname "$name*" -o -iname "$file*" \) -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing_with_line "$name"
leave_saving "$name"
mkdir -p "$work/mail"
cp "$dwg" "$work/mail/$file"
sum=$(md5sum <"$work/mail/$file")

# Launched as the desktop launches it: the entry's Exec line with the file.
PATH="$home:$PATH" gio launch "$entry" "$work/mail/$file" >"$work/gio.out" 2>&1 ||
  fail "gio launch failed: $(cat "$work/gio.out")"
# (Up to 30 s: the program starts and opens the drawing.)
win=$(wait_window "$file.*POUZE PRO ČTENÍ" 300)
[ -n "$win" ] || fail "the drawing handed over did not open (windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ';'))"
app_pid=$(xdotool getwindowpid "$win")
caption=$(xdotool getwindowname "$win")
[ -z "$(xdotool search --onlyvisible --name "Start Asistent" 2>/dev/null)" ] || fail "the start assistant opened over the drawing"
expect_prompt "$root"
park
settled_shot handed
expect_lines handed 60 260 1 "the drawing handed over does not show its line"
case "$caption" in
  *"$file"*"POUZE PRO ČTENÍ"*) ;;
  *) fail "the caption \"$caption\" does not name the file as read-only" ;;
esac

# Soubor > Konec: asked (Ne); the file untouched, no drawing beside it.
leave_answering_no "of the drawing handed over"
[ "$(md5sum <"$work/mail/$file")" = "$sum" ] || fail "the file handed over was written"
[ "$(ls "$work/mail")" = "$file" ] || fail "files were written beside the one handed over: $(ls "$work/mail")"
[ -z "$(find "$home/tmp" -maxdepth 1 -name "$file*.vx6")" ] || fail "the link in the work folder is left: $(ls "$home/tmp")"

# Handed over again, a line added, Soubor > Konec with Ano: the read-only
# question names the file as the user knows it, in its own folder (never
# the work folder's link); Ano, and the save dialog offers the drawing's
# name in that folder: Return saves it there, beside the file, which
# stays as it was.
PATH="$home:$PATH" gio launch "$entry" "$work/mail/$file" >"$work/gio.out" 2>&1 ||
  fail "gio launch failed: $(cat "$work/gio.out")"
win=$(wait_window "$file.*POUZE PRO ČTENÍ" 300)
[ -n "$win" ] || fail "the drawing handed over did not open a second time"
app_pid=$(xdotool getwindowpid "$win")
expect_prompt "$root"
work_click 120 120
work_click 220 160
xdotool key shift+F10
expect_prompt "$root"
file_menu_last
q=$(wait_dialog)
[ -n "$q" ] || fail "Soubor > Konec did not ask whether to save"
xdotool windowfocus --sync "$q" 2>/dev/null
xdotool key alt+a
wait_closed "$q" "of the save question"
box=$(wait_dialog)
[ -n "$box" ] || fail "Ano asked nothing of the read-only drawing"
sleep 0.4
boxtext=$(window_text readonly-question "$box")
# (Under a long folder the reader may take the "/" after "mail" for a letter.)
case "$boxtext" in
  *obsah*) fail "the question names the work folder's link: $boxtext" ;;
  *mail*) ;;
  *) fail "the question does not name the file in its folder: $boxtext" ;;
esac
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key alt+a
wait_closed "$box" "of the read-only question"
focus_file_dialog "Ano to the read-only question"
xdotool key Return
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the save under the offered name did not end the program"
app_pid=""
[ -n "$(find "$work/mail" -maxdepth 1 -iname "$file.vx6")" ] ||
  fail "the drawing was not saved beside the file: $(ls "$work/mail")"
[ "$(md5sum <"$work/mail/$file")" = "$sum" ] || fail "the file handed over was written"
echo "PASS"
