#!/usr/bin/env bash
# A drawing opened through a symbolic link in another folder is never lost
# to its link. A drawing with one line is made and saved; outside/link.vx6
# leads to it (relatively) and outside/link2.vx6 to that link. Opened
# through the link, the drawing has its locked name and the link leads
# nowhere; a second station (a program folder and runtime folder of its
# own) opening the link to the link is asked whether to open it read-only.
# Killed with SIGKILL each time, the drawing is found through the links by
# the export (a PDF of one page holding the drawing), the thumbnailer, the
# command line (the start opens it with its line) and the start
# assistant's page of existing drawings. An automation client of the
# program hears 3 while the second station holds the drawing, and once
# that station is killed, 0 with the drawing open in its window. Exit 77:
# Xvfb, xdotool, ImageMagick, tesseract with Czech, pdfinfo, dbus-daemon or
# python3 with dbus and gi missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdfinfo >/dev/null || exit 77
command -v dbus-daemon >/dev/null || exit 77
/usr/bin/python3 -c "import dbus, dbus.mainloop.glib, gi.repository.GLib" 2>/dev/null || exit 77
name="Žluťoučký$$"
other="Ďábelský$$"
home2=""
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 \( -iname "$name*" -o -iname "$other*" \) -delete 2>/dev/null
  case "$home2" in */e2e-home.*) rm -rf "$home2" ;; esac
}

new_drawing_with_line "$name"
xdotool key Escape
leave_saving "$name"
mkdir -p "$work/outside"
link="$work/outside/link.vx6" link2="$work/outside/link2.vx6"
ln -sr "$dwg" "$link" || fail "no relative link"
ln -s link.vx6 "$link2"
[ -s "$link2" ] || fail "the link to the link leads nowhere before the drawing is opened"

# The drawing opened with open_answering: alt+n "Ne" to the first box (the
# recovery copy declined, the saved drawing opens).
start_on() {
  exe_args=("$@")
  start_program
  open_answering alt+n "$name"
}
# The first shown window of process `$1` named `$2`, looked for `$3` times
# in steps of 0.1 s; empty when none shows.
pid_window() {
  local w=""
  for _ in $(seq "$3"); do
    w=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
killed() {
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""
  [ -e "$dwg" ] && fail "the killed program's drawing was not locked ($1)"
  [ -e "$link" ] && fail "the link leads to a file while its drawing is locked ($1)"
  return 0
}

# Opened through the link: the drawing itself is locked, the link stays.
start_on "$link"
park
settled_shot throughlink
expect_lines throughlink 60 260 1 "the drawing opened through the link does not show its line"
[ -L "$link" ] || fail "the link is no link any more"
[ -n "$(find "$home/dwg" -maxdepth 1 -iname "$name.vxl")" ] || fail "the drawing is not locked under its own folder"
[ -e "$work/outside/link.vxl" ] && fail "the link's folder got a locked name"

# A second station: a program folder and a runtime folder of its own.
home2=$(mktemp -d "$home/../e2e-home.XXXXXX") || fail "no second program folder"
for f in "$home"/*; do
  b=${f##*/}
  if [ -d "$f" ]; then [ "$b" = tmp ] && mkdir -p "$home2/tmp" || cp -a "$f" "$home2/"
  elif [ -x "$f" ] || [[ "$b" == *.so* ]]; then ln "$f" "$home2/$b" 2>/dev/null || cp -p "$f" "$home2/$b"
  else cp -p "$f" "$home2/"; fi
done
mkdir -m 700 "$work/run2"
first=$app_pid first_win=$win
XDG_RUNTIME_DIR="$work/run2" XDG_CONFIG_HOME="$work/config2" "$home2/${exe##*/}" "$link2" >"$work/out2" 2>"$work/err2" &
station2=$!
extra_pids+=($station2)
box=""
for _ in $(seq 150); do
  for w in $(xdotool search --all --onlyvisible --pid "$station2" --name VELMAR 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -lt 700 ] && box=$w
  done
  [ -n "$box" ] && break
  kill -0 "$station2" 2>/dev/null || fail "the second station ended: $(tail -3 "$work/err2")"
  sleep 0.2
done
[ -n "$box" ] || fail "the second station was not asked about the drawing in use"
sleep 0.5
text=$(window_text station2_box "$box")
grep -q "stanici" <<<"$text" || fail "the second station's question is not the in-use one: $text"
grep -qi "pro čtení" <<<"$text" || fail "the second station is not offered read-only: $text"
# Ano, again while the box stays (a key sent before the box had the
# keyboard is lost); opening read-only under a heavy load takes a while.
opened2=""
for _ in $(seq 60); do
  if xdotool search --all --onlyvisible --pid "$station2" --name VELMAR 2>/dev/null | grep -qx "$box"; then
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key alt+a
  fi
  opened2=$(pid_window "$station2" "$name" 5)
  [ -n "$opened2" ] && break
done
[ -n "$opened2" ] || fail "the second station did not open the drawing read-only: $(tail -3 "$work/err2")"
kill -TERM "$station2"
wait "$station2" 2>/dev/null
[ -n "$(find "$home/dwg" -maxdepth 1 -iname "$name.vxl")" ] || fail "the read-only station unlocked the drawing"

# Killed: the export through the link finds the drawing.
app_pid=$first
win=$first_win
killed "before the export"
"$exe" --export pdf -o "$work/link.pdf" "$link" >"$work/out3" 2>"$work/err3"
rc=$?
[ "$rc" = 0 ] || fail "the export through the link ended with $rc: $(cat "$work/err3")"
[ "$(pdfinfo "$work/link.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')" = 1 ] || fail "the export wrote no page"
[ "$(stat -c %s "$work/link.pdf")" -gt 500 ] || fail "the PDF holds nothing"
[ -s "$dwg" ] || fail "the export did not give the drawing its name back"

# Killed again: the thumbnailer through the link to the link.
start_on "$link"
killed "before the thumbnailer"
"$home/archdesk-thumbnailer" -s 64 "$link2" "$work/nahled.png" >"$work/out4" 2>"$work/err4" ||
  fail "the thumbnailer did not find the drawing through the link to the link: $(cat "$work/err4")"
[ "$(identify -format %w "$work/nahled.png")" -le 64 ] || fail "the thumbnail is not 64 wide"
[ "$(convert "$work/nahled.png" -colorspace gray -format '%[fx:minima]' info:)" != 1 ] || fail "the thumbnail is blank"
[ -s "$dwg" ] || fail "the thumbnailer did not give the drawing its name back"

# Killed again: the command line's link to the link opens it.
start_on "$link"
killed "before the next start"
start_on "$link2"
park
settled_shot afterkill
expect_lines afterkill 60 260 1 "the drawing started through the link after the kill does not show its line"
killed "before the assistant"

# Killed again: the start assistant's page of existing drawings offers it.
exe_args=()
start_program
# Its list holds the drawing, chosen (under its locked name on disk, it is
# listed as the drawing): OK opens it.
assistant_ok_on_chosen "after the kill"
open_answering alt+n "$name"
park
settled_shot assistant_opened
expect_lines assistant_opened 60 260 1 "the drawing the assistant opened does not show its line"
xdotool key Escape
leave_through_file_menu
[ -s "$dwg" ] || fail "the drawing is not under its own name after the program ended"

# Automation: the second station holds the drawing (3), then is killed (0).
private_session_bus
cp "$dwg" "$home/dwg/$other.VX6"
XDG_RUNTIME_DIR="$work/run2" XDG_CONFIG_HOME="$work/config2" "$home2/${exe##*/}" "$link" >"$work/out5" 2>"$work/err5" &
station2=$!
extra_pids+=($station2)
for _ in $(seq 150); do
  xdotool search --all --onlyvisible --pid "$station2" --name "$name" >/dev/null 2>&1 && break
  box=$(xdotool search --all --onlyvisible --pid "$station2" --name VELMAR 2>/dev/null | tail -1)
  sleep 0.2
done
xdotool search --all --onlyvisible --pid "$station2" --name "$name" >/dev/null 2>&1 ||
  fail "the second station did not open the drawing: $(tail -3 "$work/err5")"
exe_args=(--automation "$home/dwg/$other.VX6")
start_program
win=$(wait_window "$other")
[ -n "$win" ] || fail "the automation server did not open its drawing: $(tail -3 "$work/err")"
start_automation_client
ask "open $link"
[ "$(cut -d' ' -f2 <<<"$answer")" = 3 ] || fail "OpenDrawing of the drawing another station holds gave: $answer"
xdotool search --all --onlyvisible --pid "$app_pid" --name "$other" >/dev/null 2>&1 || fail "the refused open left the open drawing"
kill -9 "$station2"
wait "$station2" 2>/dev/null
ask "open $link2"
[ "$(cut -d' ' -f2 <<<"$answer")" = 0 ] || fail "OpenDrawing after the holder was killed gave: $answer"
grep -qF "$name" <<<"$answer" || fail "the active drawing is not the one opened: $answer"
opened=$(pid_window "$app_pid" "$name" 200)
[ -n "$opened" ] || fail "the caption does not name the drawing the client opened"
win=$opened
park
settled_shot client_opened
expect_lines client_opened 60 260 1 "the drawing the client opened does not show its line"
[ -L "$link" ] || fail "the link is no link any more"
echo "PASS"
