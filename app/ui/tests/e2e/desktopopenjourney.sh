#!/usr/bin/env bash
# A drawing the desktop hands over as it lies, without ".vx6": a drawing
# with a line is made and saved, and copied under a Czech name without an
# extension. `gio launch` of the program's desktop entry (the one the
# package installs, with the program found on the PATH as there) on that
# file opens the drawing at once, no start assistant: the caption names the
# file and says it is read-only, the line is seen. Soubor > Konec asks
# whether to save (Ne); the file is as it was, and nothing was written
# beside it. `$2` is the desktop entry. Exit 77: Xvfb, xdotool, ImageMagick,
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
echo "PASS"
