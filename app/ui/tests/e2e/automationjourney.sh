#!/usr/bin/env bash
# The drawing program as an automation server on a virtual display, driven
# by an outside client over a private session bus: the program is started
# with --automation, the user makes a drawing in the start assistant, the
# client opens a drawing with a Czech file name in its place (without a
# question), makes a layer, draws two lines and reads them back by their
# CADIDs (which carry the Czech name), writes a Czech note on one; then it starts the
# identify menu and the user picks the line in the window (the client hears
# the line's CADID), leaves it (CANCELLED), and the selection menu, where
# the user's pick gives the box round the line. The client gives its
# objects back and the program ends. After each step a picture of the
# window shows what the user sees. Exit 77: Xvfb, xdotool, ImageMagick,
# tesseract with Czech, dbus-daemon or python3 with dbus and gi missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v dbus-daemon >/dev/null || exit 77
/usr/bin/python3 -c "import dbus, dbus.mainloop.glib, gi.repository.GLib" 2>/dev/null || exit 77
name="E2eAut$$"
czech="Příliš žluťoučký kůň úpěl ďábelské ódy"
opened="Žluťoučký kůň $$"
client_pid=""
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 \( -iname "$name*" -o -iname "$opened*" \) -delete 2>/dev/null
}
root="Počáteční bod čáry nebo funkční klávesa"

# A session bus of the journey's own.
private_session_bus

# The drawing the client opens: a drawing of the program's own, under a
# Czech name in the drawing folder.
# A whole drawing of the shipped station (its prototype): a damaged one
# would open with its own result code, 8.
proto=$(find "$home/default" -maxdepth 1 -iname "*.vx6" | head -1)
cp "$proto" "$home/dwg/$opened.VX6" || fail "no drawing to open"

exe_args=(--automation)
new_drawing "$name"
grep -q "automation: serving" "$work/out" || fail "the program does not serve its classes: $(tail -3 "$work/err")"

# The client, fed through a pipe; its answers and events in $work/client.
start_automation_client

# The named drawing opened in place of the new one: no question, the
# caption names it, and the client hears that the new one was left.
ask "open $(cd "$home/dwg" && pwd)/$opened.VX6"
[ "$(cut -d' ' -f2 <<<"$answer")" = 0 ] || fail "OpenDrawing gave: $answer"
grep -qF "$opened" <<<"$answer" || fail "the active drawing is not the one opened: $answer"
for _ in $(seq 50); do xdotool search --onlyvisible --name "$opened" >/dev/null 2>&1 && break; sleep 0.1; done
xdotool search --onlyvisible --name "$opened" >/dev/null 2>&1 || fail "the caption does not name the drawing opened"
ask "wait OnDrawingClosed" waited
grep -qF "$name" <<<"$answer" || fail "OnDrawingClosed does not name the drawing left: $answer"
expect_prompt "$root"
park
shot opened

# A layer (layer names are plain letters), two lines on it, read back by
# their CADIDs, which name the drawing by its Czech name.
ask "layer KLIENT"
[ "$(cut -d' ' -f2 <<<"$answer")" = 0 ] || fail "Create_Layer gave: $answer"
ask "line 0 0 0 400"
first=${answer#line }
ask "line 300 0 300 400"
second=${answer#line }
case "$first" in "$opened:KLIENT:"*) ;; *) fail "the line's CADID does not name the drawing and the layer: $first" ;; esac
ask "wait OnEntityCreated 2" waited
grep -qF "$second" <<<"$answer" || fail "OnEntityCreated of the second line: $answer"
ask "read"
[ "$answer" = "read 2 $first|$second" ] || fail "the layer read back: $answer"
ask "note $first|$czech"
[ "$answer" = "note 0 $czech" ] || fail "the note read back: $answer"
ask "maximize"
park
shot drawn
# shellcheck disable=SC2086
expect_lines drawn 150 100 2 "the two lines are not shown"
read -r left right <<<"$lines"

# The identify menu: the user picks the left line; it is highlighted and
# the client hears its CADID. Shift+F10 leaves the menu: CANCELLED.
ask "ident"
expect_prompt "Ukažte prvek k identifikaci"
shot before_pick
work_click "$left" 200
ask "wait OnEntityClicked" waited
[ "$answer" = "waited OnEntityClicked $first" ] || fail "the pick was told as: $answer"
park
shot picked
expect_changed before_pick picked $((left - 3)) 150 7 100 20 "the picked line is not highlighted"
xdotool key shift+F10
ask "wait OnEntityClicked 2" waited
[ "$answer" = "waited OnEntityClicked CANCELLED" ] || fail "leaving the menu was told as: $answer"
expect_prompt "$root"

# The selection menu: the user picks the right line; the client hears the
# box round it (3 m from the origin: 300 cm, widened by a fiftieth).
ask "select"
expect_prompt "pro klienta"
work_click "$right" 200
ask "wait OnSelectionFinished" waited
read -r _ _ set minx _ _ maxx maxy _ <<<"$answer"
[ "$set" != -1 ] || fail "the selection was told as left: $answer"
python3 -c "import sys; x0,x1,y1=map(float,sys.argv[1:]); sys.exit(not (abs(x0-292)<0.5 and abs(x1-308)<0.5 and abs(y1-408)<0.5))" \
  "$minx" "$maxx" "$maxy" || fail "the selection's box: $answer"
expect_prompt "$root"
park
shot selected

# The client gives everything back: the program ends by itself.
ask "release" released
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the last object was released"
wait "$app_pid"
app_pid=""
echo "ok"
