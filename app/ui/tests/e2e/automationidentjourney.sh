#!/usr/bin/env bash
# The identify hand-over of an automation client on a virtual display: the
# program serves its classes (--automation) on a private session bus, the
# user draws a wall in the walls menu and goes back to the root, the client
# starts the identify menu (ActivateIdentMenu), the user picks the wall in
# the window: the client hears its CADID (OnEntityClicked), the wall is
# highlighted and the building element's menu (1122) asks what to take
# over; Shift+F10 leaves it and the client hears CANCELLED. After each step
# a picture of the window shows what the user sees. Exit 77: Xvfb, xdotool,
# ImageMagick, tesseract with Czech, dbus-daemon or python3 with dbus and gi
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v dbus-daemon >/dev/null || exit 77
/usr/bin/python3 -c "import dbus, dbus.mainloop.glib, gi.repository.GLib" 2>/dev/null || exit 77
name="E2eAutIdent$$"
client_pid=""
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
menu_prompt="Kreslete dvojčáry nebo zvolte funkci"

private_session_bus
exe_args=(--automation)
new_drawing "$name"
grep -q "automation: serving" "$work/out" || fail "the program does not serve its classes: $(tail -3 "$work/err")"

start_automation_client
park
shot empty

# A wall across the window in a new zone, then back to the root.
walls_menu
walls_in_new_zone 20
work_click 60 200
work_click 420 200
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "$menu_prompt"
xdotool key shift+F10
expect_prompt "$root"
park
shot wall
expect_lines wall 240 40 2 "the wall has not two sides" across
read -r wall_top wall_bottom <<<"$lines"

# The client's identify menu: the user picks the wall's upper side.
ask "ident"
expect_prompt "Ukažte prvek k identifikaci"
shot before_pick
work_click 240 "$wall_top"
ask "wait OnEntityClicked" waited
cadid=${answer#waited OnEntityClicked }
case "$cadid" in "$name"*) ;; *) fail "the pick was told without the wall's CADID: $answer" ;; esac
[ "$cadid" != CANCELLED ] || fail "the pick was told as cancelled"
# The building element's menu asks what to take over.
expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
park
shot picked
expect_changed before_pick picked 40 $((wall_top - 10)) 400 $((wall_bottom - wall_top + 20)) 40 \
  "the picked wall is not highlighted"

# Shift+F10 leaves the element's menu and the identify: CANCELLED.
xdotool key shift+F10
for _ in 1 2; do
  echo "wait OnEntityClicked 2" >&4
  for _ in $(seq 120); do grep -q "^waited OnEntityClicked CANCELLED\|^timeout OnEntityClicked" "$work/client" && break; sleep 0.1; done
  grep -q "^waited OnEntityClicked CANCELLED" "$work/client" && break
  sed -i '/^timeout OnEntityClicked/d' "$work/client"
  xdotool key shift+F10  # the element's menu went back to the pick first
done
grep -q "^waited OnEntityClicked CANCELLED" "$work/client" || fail "leaving the menu was not told as CANCELLED: $(tail -3 "$work/client")"
expect_prompt "$root"
park
shot left

ask "release" released
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the last object was released"
wait "$app_pid"
app_pid=""
echo "ok"
