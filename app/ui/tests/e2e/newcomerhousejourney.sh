#!/usr/bin/env bash
# A newcomer's two-storey house, from the shipped station alone and the
# start assistant's defaults (the station's prototype), with real X events
# on a virtual display: a new drawing "Dům-přízemí", zoomed out to a
# house's size (the navigation bar's M-); the wall mode (ZAK) and
# Architektura > Stěna in a new zone 1 with the zone's own heights; four
# outer walls as one closed chain and an inner wall between the two rooms;
# a door and two windows taken from the element catalogue that comes with
# the program; a ceiling clicked inside the left room; both rooms beside
# the inner wall found by a click each, named and labelled with their
# areas in square metres; the shipped roof macro over an eaves outline; a
# dimension chain along the top wall; a second storey in a new zone 2,
# offered the ceiling's top as its base, the ground floor's layers hidden;
# the ground floor chosen again with its ceiling, rooms and dimensions; a
# stair up to the second storey; the house's cost estimate read back from
# its CSV; the isometric 3D view with the walls standing, the hidden-line
# view and shading; the title block and a print to "Dům-přízemí.pdf" at
# 1:50 on A3 landscape, its page size read by pdfinfo, its texts by
# pdftotext, a wall measured on it and the page compared with a reviewed
# picture; a DXF export under a typed Czech sentence read back by ezdxf;
# saved, left and opened again; the saved house copied by drawcopy opens
# whole, its layers with as many entities, and the copy finds nothing to
# mend.
#
# Each step is checked by what the user sees (the prompt and info lines by
# OCR, the work window's pictures, the printed page, the exported file) and
# prints "KROK n: ..." with its outcome. A step that fails does not stop the
# journey: the program is brought back to its root prompt as a user would
# (Shift+F10, Escape for a dialog) and the next step is tried; the journey
# fails at the end, listing the steps that failed. Exit 77: Xvfb, xdotool,
# ImageMagick, tesseract with Czech, pdftoppm, pdfinfo, pdftotext or ezdxf
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
command -v pdftoppm >/dev/null && command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null || exit 77
/usr/bin/python3 -c "import ezdxf" 2>/dev/null || exit 77
name="Dům-přízemí"
extra_cleanup() { find "$home" -maxdepth 3 -name "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
walls_prompt="Kreslete dvojčáry nebo zvolte funkci"
# The root prompt outside the plan view.
root3d="Kreslit lze jen v půdorysu; funkční klávesa"
refs="$e2e_dir/data"

# ---- The steps' frame ------------------------------------------------------

failed=()
# Runs step `$1` (its number) named `$2` as the function `$3` in a
# subshell of its own: a failed check there ends the step only. Checks
# run through `soft` note their failure and let the step go on.
krok() {
  local n="$1" what="$2" body="$3" out rc why
  : >"$work/soft"
  out=$( (step=$((n * 100)); "$body") 2>&1)
  rc=$?
  why=$(cat "$work/soft")
  [ $rc = 0 ] || why+="${why:+; }$(grep '^FAIL:' <<<"$out" | tail -1 | sed 's/^FAIL: //')"
  if [ -z "$why" ]; then
    echo "KROK $n: $what: v pořádku"
  else
    echo "KROK $n: $what: SELHAL: $why"
    failed+=("$n ($what)")
    [ -n "${AD_E2E_SHOTS:-}" ] && [ -f "$AD_E2E_SHOTS/$journey-failed.png" ] &&
      mv "$AD_E2E_SHOTS/$journey-failed.png" "$AD_E2E_SHOTS/$journey-krok$n-failed.png"
  fi
  [ $rc = 0 ] || back_to_root
  grep -v '^FAIL:' <<<"$out" | sed '/^$/d'
  return 0
}
# A check whose failure is noted for the step, which goes on.
soft() {
  local out
  out=$( ("$@") 2>&1) || {
    [ -s "$work/soft" ] && printf '; ' >>"$work/soft"
    grep '^FAIL:' <<<"$out" | tail -1 | sed 's/^FAIL: //' | tr -d '\n' >>"$work/soft"
  }
  return 0
}
# Back at the root prompt as a user gets there after a failed step: a
# dialog closed with Escape, then Shift+F10 until the root prompt shows.
back_to_root() {
  local d
  for _ in 1 2 3; do
    d=$(other_window --name . 3)
    [ -z "$d" ] && break
    xdotool windowfocus "$d" 2>/dev/null
    xdotool key Escape
    sleep 0.5
  done
  for _ in 1 2 3 4 5 6; do
    wait_line prompt "funkční klávesa" 1 && return 0
    # The 3D menu ends with its Shift+F8 (its Shift+F10 turns its page).
    if shotpy match "Vyberte funkci 3D" "$line_read" 0.7 >/dev/null ||
      shotpy match "Vyberte 3D tvar" "$line_read" 0.7 >/dev/null; then
      xdotool key shift+F8
    else
      xdotool key shift+F10
    fi
    sleep 0.3
  done
}
# The info line must not say `$1` (a warning the step must not give).
info_not() {
  local seen
  shot "$2"
  seen=$(line_text "$2" info)
  if shotpy match "$1" "$seen" 0.7 >/dev/null; then fail "the info line warns \"$seen\""; fi
  return 0
}

# The white pixels (the walls' lines; not the grid's dim marks) in the
# rectangle X Y W H of the work window of picture `$1`.
white_pixels() {
  convert "$work/$1.png" -crop "${4}x${5}+$((area_x + $2))+$((area_y + $3))" +repage \
    -colorspace gray -threshold 80% -format "%[fx:round(mean*w*h)]" info:
}

# The box round what is drawn in the work window of picture `$1` (its grid
# dots and the parked cross-hairs at its top right left out): "X0 Y0 X1 Y1", or nothing when it is empty.
drawn_box() {
  convert "$work/$1.png" -crop "$((area_w - 40))x$((area_h - 40))+$area_x+$((area_y + 40))" +repage \
    -colorspace gray -threshold 50% "ppm:$work/box.ppm"
  /usr/bin/python3 - "$work/box.ppm" <<'PY'
import sys
d = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = map(int, d[1].split())
px = d[3]
lit = set((i // 3 % w, i // 3 // w) for i in range(0, len(px), 3) if px[i] > 128)
# Lone points (the cross-hairs' ends, specks) do not count; every other
# point does, so that a filled picture and a picture of lines of the same
# thing give the same box.
pts = [(x, y) for x, y in lit
       if any((x + dx, y + dy) in lit for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)]
if len(pts) > 50:
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    print(min(xs), min(ys) + 40, max(xs), max(ys) + 40)
PY
}

# Places on the work window of the drawing zoomed out five steps: a metre
# is 50.4 pixels; the drawing's point x, y (mm) is at px_x, px_y.
px_x() { echo $(((57 * 1000 + ($1 + 3000) * 504 / 10 + 500) / 1000)); }
px_y() { echo $(((85 * 1000 + (3000 - $1) * 504 / 10 + 500) / 1000)); }
# The house: outer walls' axes from -3000 to 3000 across and from -2000 to
# 3000 up, the inner wall's at 0.
X0=$(px_x -3000) X1=$(px_x 3000) XM=$(px_x 0) Y0=$(px_y 3000) Y1=$(px_y -2000)

# ---- The steps -------------------------------------------------------------

# From the root prompt to the walls menu (the wall mode stays on between
# the steps but for the roof's outline).
walls_again() {
  expect_prompt "$root"
  xdotool key shift+F3
  expect_prompt "$walls_prompt"
}

# 1: a new drawing through the start assistant, zoomed out five steps.
step_new() {
  xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || fail "the window does not name the drawing"
  for _ in 1 2 3 4 5; do click_at "$win" 120 319; sleep 0.3; done
  park
  settled_shot empty
  expect_prompt "$root"
  expect_reference empty "$refs/newcomerhouse_empty.png"
}

# 2: the wall mode, Architektura > Stěna, a new zone 1; four outer walls as
# one closed chain and the inner wall. The chain's corners join (no
# warning, no wall's end drawn across a corner), the inner wall meets the
# outer ones.
step_walls() {
  click_at "$win" 660 266
  expect_info "ZAK zapnut"
  menu Architektura 3
  # The zone's own heights, as offered: its base 0, its height 2500.
  new_zone_one
  work_click "$X0" "$Y0"
  expect_prompt "Další bod stěny"
  for p in "$X1 $Y0" "$X1 $Y1" "$X0 $Y1" "$X0 $Y0"; do work_click $p; done
  soft info_not "nelze napojit" chain
  xdotool key shift+F10
  expect_prompt "Počáteční bod stěny"
  work_click "$XM" "$Y0"
  work_click "$XM" "$Y1"
  soft info_not "nelze napojit" inner
  xdotool key shift+F10
  expect_prompt "Počáteční bod stěny"
  xdotool key shift+F10
  expect_prompt "$walls_prompt"
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot walls
  expect_changed empty walls $((X0 - 10)) $((Y0 - 10)) $((X1 - X0 + 20)) 20 200 "the top wall is not drawn"
  # At each corner of the chain the walls meet on a mitre: no wall's end
  # is drawn across the corner, neither along the one wall's axis nor
  # along the other's (the mitre crosses the axes at the corner only).
  local c
  for c in "$X0 $Y0" "$X1 $Y0" "$X1 $Y1" "$X0 $Y1"; do
    read -r cx cy <<<"$c"
    [ "$(white_pixels walls $((cx - 1)) $((cy - 6)) 3 4)" -le 1 ] &&
      [ "$(white_pixels walls $((cx - 1)) $((cy + 3)) 3 4)" -le 1 ] &&
      [ "$(white_pixels walls $((cx - 6)) $((cy - 1)) 4 3)" -le 1 ] &&
      [ "$(white_pixels walls $((cx + 3)) $((cy - 1)) 4 3)" -le 1 ] ||
      soft fail "the walls do not join at the corner $cx,$cy (a wall's end is drawn across it)"
  done
  # Where the inner wall meets an outer one, its sides run to the outer
  # wall's inner face and stop there: nothing of them inside the outer
  # wall; and the outer wall's inner face is open between them.
  local sx
  for sx in $((XM - 10)) $((XM + 5)); do
    [ "$(changed_pixels empty walls "$sx" $((Y0 + 10)) 6 4)" -ge 3 ] &&
      [ "$(changed_pixels empty walls "$sx" $((Y1 - 13)) 6 4)" -ge 3 ] ||
      soft fail "the inner wall's side near x $sx does not reach the outer walls' inner faces"
    [ "$(changed_pixels empty walls "$sx" $((Y0 - 4)) 6 4)" -le 1 ] &&
      [ "$(changed_pixels empty walls "$sx" $((Y1 + 1)) 6 4)" -le 1 ] ||
      soft fail "the inner wall's side near x $sx runs on into the outer walls"
  done
  [ "$(white_pixels walls $((XM - 2)) $((Y0 + 5)) 5 4)" -le 1 ] &&
    [ "$(white_pixels walls $((XM - 2)) $((Y1 - 8)) 5 4)" -le 1 ] ||
    soft fail "the outer walls' inner face runs on across the inner wall"
  soft expect_reference walls "$refs/newcomerhouse_walls.png"
}

# An element taken from the shipped catalogue as a user takes it:
# Nástroje > Databáze, the link `$1` chosen from the link list (Shift+F2:
# F3 the windows, F4 the doors), Backspace opens the browser of that kind
# captioned `$2`, Home and `$3` times Down pick the element `$4`, OK takes
# it: the info line names it.
catalogue_pick() {
  expect_prompt "$root"
  menu Nástroje 4
  expect_prompt "Zvolte funkci databáze"
  xdotool key shift+F2
  expect_prompt "Zvolte databázové spojení"
  xdotool key "$1"
  sleep 0.3
  xdotool key shift+F10
  expect_prompt "Zvolte funkci databáze"
  xdotool key BackSpace
  local browser
  browser=$(wait_dialog "Výběr stavebního prvku - \\[$2\\]")
  [ -n "$browser" ] || fail "Backspace opened no catalogue browser of $2"
  xdotool key Home
  for _ in $(seq "$3"); do xdotool key Down; sleep 0.1; done
  sleep 0.3
  window_shot "$browser" "catalogue-$4" 1
  click_at "$browser" 509 464
  wait_closed "$browser" "of the catalogue"
  expect_info "Spojení $4"
  # Back from the database menu through the file menu it hangs under to
  # the root menu (its first page: a further Shift+F10 there would turn to
  # the second).
  expect_prompt "Zvolte funkci databáze"
  for _ in 1 2 3; do
    xdotool key shift+F10
    sleep 0.3
    wait_line prompt "$root" 1 && break
  done
  expect_prompt "$root"
  if grep -q "Menu 2" <<<"$line_read"; then
    xdotool key shift+F10
    sleep 0.3
  fi
  expect_prompt "$root"
  grep -q "Menu 2" <<<"$line_read" && fail "the root menu stays on its second page"
}

# An opening of the current catalogue element: the walls menu's F6, kind
# key `$1` (F1 door, F2 window, `$2` its prompt's word); then the
# opening's edges `$3`,`$4` and `$5`,`$6` on the wall and its side
# `$7`,`$8`. No warning is given.
catalogue_opening() {
  xdotool key F6
  xdotool key "$1"
  expect_prompt "$2, první hrana na stěně"
  work_click "$3" "$4"
  expect_prompt "$2, druhá hrana na stěně"
  work_click "$5" "$6"
  expect_prompt "$2, strana otevírání"
  work_click "$7" "$8"
  expect_prompt "$2, první hrana na stěně"
  soft info_not "Otvor přesahuje stěnu nebo má záporný parapet" "opening-$2"
  xdotool key shift+F10
  expect_prompt "$walls_prompt"
}

# 3: a door in the left room's bottom wall, a window in the right room's
# and one in the left room's top wall, each from the catalogue.
step_openings() {
  catalogue_pick F4 "Dveře" 4 D0919
  catalogue_pick F3 "Okno" 1 O1215
  walls_again
  local yin=$((Y1 - 20))
  catalogue_opening F1 "Dveře" "$(px_x -2000)" "$Y1" "$(px_x -1100)" "$Y1" "$(px_x -1500)" "$yin"
  catalogue_opening F2 "Okno" "$(px_x 1000)" "$Y1" "$(px_x 2200)" "$Y1" "$(px_x 1600)" "$yin"
  catalogue_opening F2 "Okno" "$(px_x -2000)" "$Y0" "$(px_x -800)" "$Y0" "$(px_x -1400)" $((Y0 + 20))
  park
  settled_shot openings
  # Each opening cuts its wall: the wall's sides change between its edges.
  expect_changed walls openings "$(px_x -1900)" $((Y1 - 10)) 30 20 20 "the door does not show in its wall"
  expect_changed walls openings "$(px_x 1100)" $((Y1 - 10)) 40 20 20 "the window does not show in its wall"
  expect_changed walls openings "$(px_x -1900)" $((Y0 - 10)) 40 20 20 "the top window does not show in its wall"
  xdotool key shift+F10
  expect_prompt "$root"
  soft expect_reference openings "$refs/newcomerhouse_openings.png"
}

# 4: a ceiling clicked inside the left room (walls menu F8): its outline
# lies on the walls' inner faces, and the plan marks its field with a
# diagonal from corner to corner across the room.
step_ceiling() {
  walls_again
  xdotool key F8
  expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
  park
  settled_shot before-ceiling
  work_click $(((X0 + XM) / 2)) $(((Y0 + Y1) / 2))
  expect_prompt "Strop: klikněte do místnosti nebo zvolte funkci"
  park
  settled_shot ceiling
  # The ceiling's diagonal crosses the room: its inside, 12 pixels in from
  # the walls' axes (the walls' inner faces lie 7.5 in), changes along a
  # line some 240 pixels long, and so do the room's middle and two of its
  # corners, where the diagonal runs.
  soft expect_changed before-ceiling ceiling $((X0 + 12)) $((Y0 + 12)) $((XM - X0 - 24)) $((Y1 - Y0 - 24)) 150 \
    "the room shows no ceiling inside its walls"
  local mx=$(((X0 + XM) / 2)) my=$(((Y0 + Y1) / 2)) c corners=0
  soft expect_changed before-ceiling ceiling $((mx - 8)) $((my - 8)) 16 16 3 \
    "the ceiling's diagonal does not cross the room's middle"
  for c in "$((X0 + 10)) $((Y0 + 10))" "$((XM - 26)) $((Y0 + 10))" "$((X0 + 10)) $((Y1 - 26))" "$((XM - 26)) $((Y1 - 26))"; do
    # shellcheck disable=SC2086
    [ "$(changed_pixels before-ceiling ceiling $c 16 16)" -ge 3 ] && corners=$((corners + 1))
  done
  [ "$corners" -ge 2 ] || soft fail "the ceiling's diagonal does not run from corner to corner ($corners corners reached)"
  xdotool key shift+F10
  expect_prompt "$walls_prompt"
  xdotool key shift+F10
  expect_prompt "$root"
  soft expect_reference ceiling "$refs/newcomerhouse_ceiling.png"
}

# 6: the roof: the wall mode off, an eaves outline half a metre outside
# the outer walls (Kreslení > Lomená čára, closed), and the roof macro
# STRECHA from Nástroje > Moduly on its bottom edge.
step_roof() {
  expect_prompt "$root"
  click_at "$win" 660 266
  expect_info "ZAK vypnut"
  local ex0 ex1 ey0 ey1
  ex0=$(px_x -3500) ex1=$(px_x 3500) ey0=$(px_y 3500) ey1=$(px_y -2500)
  menu Kreslení 3
  expect_prompt "Zadejte vrcholy lomené čáry"
  for p in "$ex0 $ey1" "$ex1 $ey1" "$ex1 $ey0" "$ex0 $ey0"; do work_click $p; done
  xdotool key shift+F10
  expect_prompt "Zadejte vrcholy lomené čáry"
  xdotool key shift+F10
  sleep 0.3
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot outline
  menu Nástroje 5
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "Nástroje > Moduly opened no dialog"
  sleep 0.5
  click_at "$dlg" 60 61
  xdotool type --delay 80 "STRECHA"
  sleep 0.5
  xdotool key Return
  wait_closed "$dlg" "of the module selection"
  expect_prompt "Ukažte obrys půdorysu střechy"
  work_click "$XM" "$ey1"
  expect_info "Střecha nad obrysem je hotova" 20
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot roof
  click_at "$win" 660 266
  expect_info "ZAK zapnut"
  # The hips run from the eaves' corners inwards across the rooms.
  # (The hip runs on over the walls' mitre, drawn before: some 20 pixels
  # of it are new.)
  expect_changed outline roof $((ex0 + 8)) $((ey0 + 8)) 40 40 15 "the roof shows no hip at the top left corner"
  soft expect_reference roof "$refs/newcomerhouse_roof.png"
}

# 5: both rooms beside the inner wall (walls menu F9), each found by a
# click inside it near the inner wall and its label placed: each label
# gives its room's area.
# One room: `$1` its side (right, left), `$2`,`$3` the click, `$4`,`$5`
# the label's start, `$6` the left edge and `$7` the width of the label's
# field, `$8` its name (typed when it is asked), `$9` "crossed" where the
# ceiling's diagonal runs through the label.
room_at() {
  walls_again
  xdotool key F9
  expect_prompt "Ukažte bod uvnitř místnosti"
  park
  settled_shot "before-$1room"
  work_click "$2" "$3"
  # The room's name is asked first, the last one given offered.
  expect_prompt "Jméno místnosti"
  # The name offered (the left room is offered the right one's) goes.
  for _ in $(seq 12); do xdotool key BackSpace; done
  xdotool type --delay 60 "$8"
  xdotool key Return
  expect_prompt "Zadejte počáteční bod textu"
  work_click "$4" "$5"
  for _ in 1 2 3; do
    wait_line prompt "$walls_prompt" 1 && break
    xdotool key shift+F10
  done
  expect_prompt "$walls_prompt"
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot "$1room"
  expect_changed "before-$1room" "$1room" "$6" $(((Y0 + Y1) / 2 - 40)) "$7" 80 40 "the label of the $1 room is not drawn"
  # The label's lines, white on the field: the grid's dim dots left out.
  local label
  convert "$work/$1room.png" -crop "$7x80+$((area_x + $6))+$((area_y + (Y0 + Y1) / 2 - 50))" +repage \
    -colorspace gray -threshold 60% -negate -scale 300% "$work/label-$1room.png"
  label=$(tesseract "$work/label-$1room.png" - -l ces --psm 6 2>/dev/null | tr '\n' ' ')
  # 2.7 by 4.7 m between the walls' faces: 12.69 m² (in square metres in
  # this station's millimetres too); its name above.
  grep -q "mm2" <<<"$label" && fail "the $1 room's label gives its area in mm2: \"$label\""
  if [ "${9:-}" = crossed ]; then
    # The ceiling's diagonal runs through this label's text: OCR reads its
    # digits only roughly, the area's two decimals and square metres.
    grep -Eq "12[ ,.]?[0-9]{2} ?[A-Za-zé]" <<<"$label" || fail "the $1 room's label reads \"$label\", without its area 12.69 m²"
    return 0
  fi
  grep -Eq "12[ ,.]?69 ?m" <<<"$label" || fail "the $1 room's label reads \"$label\", without its area 12.69 m²"
  shotpy match "$8" "$label" 0.5 >/dev/null || fail "the $1 room's label reads \"$label\", without its name $8"
  return 0
}
step_room() {
  # The right room, clicked near the top wall, its label left of its middle.
  room_at right $(((XM + X1) / 2)) $((Y0 + 40)) $((XM + 30)) $(((Y0 + Y1) / 2)) $((XM + 10)) $((X1 - XM - 18)) Pokoj
  # The left room, clicked beside the inner wall (the walk turns at both
  # tees), its label below its ceiling's diagonal.
  room_at left $((XM - 8)) $(((Y0 + Y1) / 2 + 60)) $((X0 + 12)) $(((Y0 + Y1) / 2)) $((X0 + 8)) $((XM - X0 - 16)) Kuchyň crossed
}

# 7: a dimension chain along the top wall (walls menu F10): the wall picked,
# the dimension line placed above it; the chain's numbers show.
step_dimension() {
  walls_again
  xdotool key F10
  expect_prompt "Vyberte stěnu nebo kótu stěny"
  park
  settled_shot before-dim
  # The wall picked on its outer half: the chain comes on that side.
  work_click $(((XM + X1) / 2)) $((Y0 - 5))
  wait_line prompt "Poloha kótovací čáry" 3 && work_click $(((XM + X1) / 2)) $((Y0 - 30))
  expect_prompt "Vyberte stěnu nebo kótu stěny"
  park
  settled_shot dimension
  expect_changed before-dim dimension "$X0" $((Y0 - 60)) $((X1 - X0)) 50 100 "no dimension chain above the top wall"
  xdotool key shift+F10
  expect_prompt "$walls_prompt"
  xdotool key shift+F10
  expect_prompt "$root"
  soft expect_reference dimension "$refs/newcomerhouse_dimension.png"
}

# The walls command's zone choice (walls menu F5, Shift+F2 Zóna).
zone_choice() {
  walls_again
  xdotool key F5
  expect_prompt "Počáteční bod stěny"
  xdotool key shift+F2
  expect_prompt "Vyberte zónu"
}
# Back from the walls command to the root prompt.
walls_done() {
  xdotool key shift+F10
  expect_prompt "$walls_prompt"
  xdotool key shift+F10
  expect_prompt "$root"
}

# 8: the second storey: a new zone 2 from the walls command's zone choice,
# offered the top of the ground floor's ceiling as its base; its outer
# walls as one chain. The ground floor's layers go: its ceiling, rooms and
# dimensions are not drawn (the dimension chain's place above the top wall
# is dark).
step_storey() {
  zone_choice
  new_zone 2 zone2-base
  # The base offered: the ceiling's top, 2680 (the walls' 2500 and the
  # ceiling's 180), not 0.
  local offered
  offered=$(line_text zone2-base prompt)
  grep -Eq "2[ .]?680" <<<"$offered" || soft fail "the new zone's base is offered as \"$offered\", not the ceiling's top 2680"
  expect_info "ostatní hladiny skryty"
  work_click "$X0" "$Y0"
  expect_prompt "Další bod stěny"
  wall_chain "$X1 $Y0" "$X1 $Y1" "$X0 $Y1" "$X0 $Y0"
  walls_done
  park
  settled_shot storey2
  [ "$(white_pixels storey2 "$X0" $((Y0 - 60)) $((X1 - X0)) 45)" -le 20 ] ||
    fail "the ground floor's dimension chain is still drawn on the second storey"
  soft expect_changed dimension storey2 $((X0 + 20)) $((Y0 + 20)) $((XM - X0 - 40)) $((Y1 - Y0 - 40)) 100 \
    "the ground floor's ceiling and room label are still drawn on the second storey"
}

# 9: back to the ground floor (the zone choice's F1): its ceiling, rooms
# and dimensions come back with its walls, as they were drawn before the
# second storey; the second storey's layers go.
step_ground_again() {
  zone_choice
  xdotool key F1
  expect_prompt "Počáteční bod stěny"
  walls_done
  park
  settled_shot ground-again
  local n
  n=$(changed_pixels dimension ground-again 0 30 "$area_w" $((area_h - 60)))
  [ "$n" -le 150 ] || fail "the ground floor chosen again differs from its plan before the second storey in $n pixels"
}

# 10: a straight stair in the right room, from the ground floor up to the
# second storey (walls menu Shift+F5, F1): its dialog confirmed with Enter,
# placed and drawn.
step_stair() {
  walls_again
  xdotool key shift+F5
  expect_prompt "Schodiště: počáteční bod nebo zvolte druh"
  park
  settled_shot before-stair
  xdotool key F1
  work_click "$(px_x 2200)" "$(px_y -1500)"
  expect_prompt "Schodiště: bod ve směru výstupu"
  work_click "$(px_x 2200)" "$(px_y 2000)"
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "the stair dialog did not open"
  window_shot "$dlg" stair-dialog 1
  xdotool windowfocus "$dlg" 2>/dev/null
  sleep 0.2
  xdotool key Return
  wait_closed "$dlg" "of the stair dialog"
  expect_info "Schodiště umístěno"
  expect_prompt "Schodiště: počáteční bod nebo zvolte druh"
  xdotool key shift+F10
  expect_prompt "$walls_prompt"
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot stair
  expect_changed before-stair stair "$(px_x 1800)" "$(px_y 2000)" 40 150 100 "the stair is not drawn"
}

# 11: the cost estimate of the house (Architektura > Rozpočet, F1 the
# whole drawing): the estimate dialog, OK, the report "Rozpočet stavby",
# its "Uložit CSV…" under a Czech name; Python's csv module reads the
# house's figures back: the walls' count and length, the door and the
# windows, the rooms' floor area, the stair.
step_cost() {
  expect_prompt "$root"
  local dlg report csv="$work/Rozpočet domu.csv" figures
  estimate_dialog estimate
  estimate_report report
  report_csv "$csv" estimate.csv
  figures=$(/usr/bin/python3 - "$csv" "$name" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))
def row(*head):
    for r in rows:
        if r[:len(head)] == list(head):
            return r
    return None
def num(v):
    return float(v.replace(",", "."))
problems = []
# The house: the ground floor's five walls (on 1CON, 27.90 m along their
# outer faces: 6.3 + 5.3 + 6.3 + 5.3 and the inner wall's 4.7), the second
# storey's four (23.20 m), nine in all; a door and two windows (0.9 x 1.97
# and twice 1.2 x 1.5: 5.37 m2); the ceiling of the left room and both
# rooms of 2.7 x 4.7 m (12.69 m2 each); one stair.
want = [(("Stěny", "1CON"), 2, "5"), (("Stěny", "1CON"), 3, "27,90"), (("Stěny", "2CON"), 2, "4"),
        (("Stěny", "2CON"), 3, "23,20"), (("Stěny celkem",), 2, "9"), (("Stěny celkem",), 3, "51,10"),
        (("Otvory",), 2, "3"), (("Otvory",), 5, "5,37"), (("Stropy",), 2, "1"), (("Stropy",), 5, "12,69"),
        (("Místnosti",), 2, "2"), (("Místnosti",), 5, "25,38"), (("Schodiště",), 2, "1"),
        (("Výkres",), 1, sys.argv[2])]
for head, col, value in want:
    r = row(*head)
    if r is None or len(r) <= col or r[col] != value:
        problems.append("%s column %d: %s, not %s" % ("/".join(head), col, r and r[col:col + 1], value))
total = row("Celkem")
if total is None or not num(total[-1]) > 0:
    problems.append("no total: %s" % total)
print("; ".join(problems) or "ok")
sys.exit(1 if problems else 0)
PY
) || soft fail "the estimate's CSV does not give the house: $figures"
  click_at "$report" $((WIDTH - 50)) $((HEIGHT - 22))  # Zavřít
  wait_closed "$report" "of the report"
  expect_info "Rozpočet: množství převzata z výkresu."
  expect_prompt "Rozpočet: F1 celý výkres"
  xdotool key shift+F10
  for _ in 1 2 3; do
    wait_line prompt "$root" 1 && break
    xdotool key shift+F10
  done
  expect_prompt "$root"
}

# 12: the isometric 3D view (Pohled > 3D pohled, F6): the walls stand.
step_3d() {
  expect_prompt "$root"
  park
  settled_shot plan
  isometric_view
  xdotool key shift+F10
  expect_prompt "Vyberte funkci 3D"
  xdotool key shift+F8
  expect_prompt "$root3d"
  # The whole house in sight (Pohled > Maximální velikost).
  menu Pohled 2
  park
  settled_shot iso
  expect_changed plan iso 0 30 "$area_w" $((area_h - 60)) 500 "the isometric view looks like the plan"
  soft expect_reference iso "$refs/newcomerhouse_iso.png"
  zoom_menu_left "$root3d"
}

# 13: the hidden-line view (the 3D menu's Shift+F5, F1).
step_hidden() {
  expect_prompt "$root3d"
  menu Pohled 12
  expect_prompt "Klikněte do kompasu"
  park
  settled_shot iso-again
  local wire seen
  wire=$(lit_pixels iso-again 0 30 "$area_w" $((area_h - 60)))
  xdotool key shift+F10
  expect_prompt "Vyberte funkci 3D"
  hidden_view 60 500 "$wire"
  soft expect_reference hidden "$refs/newcomerhouse_hidden.png"
  xdotool key shift+F10
  expect_prompt "Vyberte funkci 3D"
  xdotool key shift+F8
  expect_prompt "$root3d"
}

# 14: shading (the 3D menu's Shift+F6, F1): the house shaded the right way
# up, its roof above its walls.
step_shading() {
  expect_prompt "$root3d"
  # Shaded, then back at the 3D view's root prompt: the checks are on its
  # picture.
  shaded_view "$root3d"
  # The work window's place from the first picture: in a picture mostly
  # filled by the shaded house it would not be found.
  read -r area_x area_y area_w area_h <<<"$field"
  # The shaded house covers what the hidden-line view draws of it in the
  # same view: its roof above its walls, not turned over.
  local hb sb
  hb=$(drawn_box hidden) sb=$(drawn_box shaded)
  [ -n "$sb" ] || fail "the shaded view shows nothing"
  read -r h0 h1 h2 h3 <<<"$hb"
  read -r s0 s1 s2 s3 <<<"$sb"
  local d off=0
  for d in $((s0 - h0)) $((s1 - h1)) $((s2 - h2)) $((s3 - h3)); do
    [ "${d#-}" -le 12 ] || off=1
  done
  [ $off = 0 ] || soft fail "the shaded house ($sb) does not lie where the hidden-line view draws it ($hb)"
  soft expect_reference shaded "$refs/newcomerhouse_shaded.png" 2000
}

# Back to the plan (Pohled > 3D pohled, F1) unless it is shown, the whole
# house in sight (Pohled > Maximální velikost).
plan_again() {
  wait_line prompt "$root" 1 && return 0
  plan_view "$root"
  menu Pohled 2
}

# The plan's place in picture `$1`, from the eaves outline (the outermost
# lines of the house, 7000 mm across, its bottom edge at -2500): `map_s`
# pixels a millimetre, `map_x` and `map_y` the work window's place of the
# drawing's 0, 0. map_px X Y prints the work window's place of drawing
# point X, Y (mm).
plan_map() {
  local cols rows
  read -r -a cols <<<"$(shotpy columns "$work/$1.ppm" $((area_h / 2 - 20)) 40)"
  read -r -a rows <<<"$(shotpy rows "$work/$1.ppm" $((area_w / 2 - 20)) 40)"
  [ "${#cols[@]}" -ge 2 ] && [ "${#rows[@]}" -ge 2 ] || fail "the house's eaves are not found in the picture $1"
  map_s=$(python3 -c "print(($(( ${cols[-1]} - ${cols[0]} )))/7000)")
  map_x=$(python3 -c "print(${cols[0]} + 3500 * $map_s)")
  map_y=$(python3 -c "print(${rows[-1]} - 2500 * $map_s)")
}
map_px() { python3 -c "print(round($map_x + $1 * $map_s), round($map_y - $2 * $map_s))"; }

# 15: the print: Soubor > Nastavení tiskárny, A3 landscape (e2e_lib's
# choose_print_paper); Soubor > Tisk at 1:50, the sheet's middle on the
# house's; the title block (Soubor > Razítko výkresu, OK) placed below the
# house with its lower right corner inside the sheet; Soubor > Tisk, F1 and
# OK: the PDF "Dům-přízemí.pdf", its name on disk letter for letter, one
# A3 landscape page (420 x 297 mm, as pdfinfo reads it) whose texts
# (pdftotext) hold the title block's drawing name, scale and date and the
# rooms' labels;
# the left wall's outer face, 5300 mm, measures 106 mm on the page; the
# rendered page as the reviewed picture shows it.
step_print() {
  plan_again
  choose_print_paper A3 na-sirku
  grep -q "297[.,]00" <<<"$paper_size" && grep -q "420[.,]00" <<<"$paper_size" ||
    soft fail "the print setup's effective size reads \"$paper_size\", not 297 by 420 mm"
  # Zoomed out (M-) until the title block's corner at 11400, -5500 is in
  # sight: the block, 147 x 86 mm at 1:50 (7.35 x 4.3 m), lies right of
  # the eaves (3500) and inside the sheet placed below.
  local cx=0 cy=0 dlg info text
  for _ in 1 2 3 4 5 6; do
    click_at "$win" 120 319
    park
    settled_shot zoomed-out
    plan_map zoomed-out
    read -r cx cy <<<"$(map_px 11400 -5500)"
    [ "$cx" -lt $((area_w - 10)) ] && [ "$cy" -lt $((area_h - 10)) ] && break
  done
  [ "$cx" -lt $((area_w - 10)) ] && [ "$cy" -lt $((area_h - 10)) ] ||
    fail "the title block's corner ($cx, $cy) is outside the work window"
  # The scale 1:50 (F4, then the scales' F9), then the sheet's middle 4 m
  # right of the house's (the sheet, 21 x 14.85 m, reaches from -6500 to
  # 14500 across: the house on its left half, room for the title block on
  # its right); the plot menu left.
  plot_scale F9
  soft expect_info "1:50"
  # shellcheck disable=SC2046
  work_click $(map_px 4000 0)
  expect_prompt "Zvolte funkci kreslení"
  xdotool key shift+F10
  expect_prompt "$root"
  park
  settled_shot zoomed-out
  menu Soubor 19 1
  dlg=$(wait_window '^Razítko výkresu$')
  [ -n "$dlg" ] || fail "Soubor > Razítko výkresu opened no title block dialog"
  window_shot "$dlg" titleblock 0.4
  click_at "$dlg" 677 25  # OK
  wait_closed "$dlg" "of the title block (OK)"
  expect_prompt "Razítko: pravý dolní roh razítka"
  soft expect_info "1:50"
  work_click "$cx" "$cy"
  expect_info "Razítko umístěno."
  park
  settled_shot block
  expect_changed zoomed-out block $((cx - 100)) $((cy - 30)) 100 30 50 "the title block is not drawn left of its corner"
  plot_pdf
  # The file keeps the name the drawing has, letter for letter.
  [ "$(basename "$pdf")" = "$name.pdf" ] ||
    soft fail "the PDF is written as \"$(basename "$pdf")\", not \"$name.pdf\""
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$pdf" "$AD_E2E_SHOTS/$journey.pdf"
  local size
  size=$(pdf_page_mm "$pdf")
  [ "$size" = "420 297" ] || soft fail "the PDF's page is \"$size\" mm, not A3 landscape 420 x 297"
  text=$(pdftotext "$pdf" - 2>/dev/null | tr -s ' \n' ' ')
  echo "the PDF's texts: $text"
  grep -q "$name" <<<"$text" && grep -q "1:50" <<<"$text" && grep -q "$(date +%d.%m.%Y)" <<<"$text" ||
    soft fail "the PDF's texts hold no title block with the drawing's name $name, its scale 1:50 and today's date"
  grep -q "Kuchyň" <<<"$text" && grep -q "Pokoj" <<<"$text" || soft fail "the PDF's texts hold no room labels"
  # The vertical lines of the page in mm (150 dpi): the left wall's outer
  # face (5300 mm at 1:50) is 106 mm long.
  pdftoppm -r 150 -gray -singlefile "$pdf" "$work/pdfgray" || fail "the PDF cannot be rendered"
  local runs
  runs=$(pdf_line_runs "$work/pdfgray.pgm" columns 150)
  echo "vertical lines on the page (mm): $runs"
  python3 -c "import sys; sys.exit(0 if any(abs(float(v) - 106) <= 1 for v in '$runs'.split()) else 1)" ||
    soft fail "no line of the page measures the left wall's 106 mm: $runs"
  pdftoppm -r 30 -png -singlefile "$pdf" "$work/pdfpage" || fail "the PDF cannot be rendered"
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/pdfpage.png" "$AD_E2E_SHOTS/$journey-pdfpage.png"
  local dark
  dark=$(dark_pixels "$work/pdfpage.png")
  [ "${dark:-0}" -ge 400 ] || fail "the PDF page shows no house ($dark dark pixels)"
  # The title block's date, today's, is left out of the comparison: the
  # rest of the page is the same from run to run.
  local dated
  dated=$(pdf_word_boxes "$pdf" '^[0-9]{2}\.[0-9]{2}\.[0-9]{4}$' 30)
  [ -n "$dated" ] || soft fail "the PDF's title block holds no date to leave out of the comparison"
  soft compare_reviewed "$work/pdfpage.png" "$refs/newcomerhouse_pdf.png" 100 "$dated"
  xdotool key shift+F10
  expect_prompt "$root"
}

# 16: Soubor > Export DXF into "Příliš žluťoučký kůň úpěl ďábelské ódy.dxf"
# (the name typed into the file dialog, every letter kept): ezdxf reads the house:
# the walls' lines and every layer the drawing has (as the layer choice
# shows them), the zone's among them.
step_dxf() {
  expect_prompt "$root"
  local out="$work/Příliš žluťoučký kůň úpěl ďábelské ódy.dxf" report names="" n t
  # The drawing's layers as the user sees them: the keys of the current
  # layer's choice (Pohled > Hladiny, F5), those the wall mode hides too.
  menu Pohled 3
  expect_prompt "Hladiny: zvolte operaci"
  xdotool key F5
  expect_prompt "Vyberte aktuální hladinu"
  shot layerkeys
  for n in $(seq 0 19); do
    # The key's label after its number: the layer's name.
    t=$(key_text layerkeys "$n" | tr '\n' ' ' | awk '{print $NF}')
    [[ "$t" =~ ^[0-9A-Z_]{2,8}$ ]] && names+=" $t"
  done
  xdotool key shift+F10
  sleep 0.3
  for _ in 1 2 3; do
    wait_line prompt "$root" 1 && break
    xdotool key shift+F10
  done
  expect_prompt "$root"
  [ -n "$names" ] || soft fail "the layer choice shows no layer on its keys"
  echo "the layer choice shows:$names"
  dxf_through_file_menu 11 "$out" 138 "Export DXF"
  for _ in $(seq 100); do
    [ -s "$out" ] && break
    sleep 0.1
  done
  [ -s "$out" ] || fail "no file $out (a typed letter lost?): $(ls "$work" | grep -i dxf)"
  sleep 1
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$out" "$AD_E2E_SHOTS/$journey.dxf"
  report=$(/usr/bin/python3 - "$out" $names <<'PY'
import collections, difflib, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
layers = sorted(l.dxf.name for l in doc.layers)
used = collections.Counter(e.dxf.layer for e in msp)
kinds = collections.Counter(e.dxftype() for e in msp)
problems = []
# The walls' sides, as lines of their own or in the walls' blocks: with the
# corners joined the outer faces run 6.3 m across and 5.3 m up, the inner
# wall's sides 4.7 m between the outer walls' inner faces.
segs = []
def take(e):
    t = e.dxftype()
    if t == "LINE":
        segs.append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
    elif t == "LWPOLYLINE":
        pts = [(p[0], p[1]) for p in e.get_points("xy")]
        if e.closed:
            pts.append(pts[0])
        segs.extend(zip(pts, pts[1:]))
    elif t == "INSERT":
        for v in e.virtual_entities():
            take(v)
for e in msp:
    if e.dxf.layer == "1CON":
        take(e)
lengths = sorted(round(((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5) for a, b in segs)
def has(l, tol=5):
    return any(abs(v - l) <= tol for v in lengths)
# The top wall's outer face, broken by its window: its pieces on the
# topmost line run 6300 across from end to end.
top = max((max(a[1], b[1]) for a, b in segs), default=0)
xs = [x for a, b in segs if abs(a[1] - top) <= 5 and abs(b[1] - top) <= 5 for x in (a[0], b[0])]
if not xs or abs(max(xs) - min(xs) - 6300) > 5:
    problems.append("the top outer face does not run 6300 across (%s)" % (xs and round(max(xs) - min(xs))))
if not has(5300):
    problems.append("no wall side 5300 long (the outer face up)")
if not has(4700):
    problems.append("no inner wall side 4700 long")
# Every layer an entity of the file lies on is in its layer table, and
# the layers of zone 1 that hold the house are there with their entities:
# the walls, the dimension chain, the rooms and the ceiling.
for l in set(used) - set(layers):
    problems.append("entities on layer %s, which the table lacks" % l)
# Every layer the layer choice shows, switched off or on, is in the file
# (the names read by OCR: one letter may be misread).
for l in sys.argv[2:]:
    if not difflib.get_close_matches(l.upper(), [n.upper() for n in layers], 1, 0.74):
        problems.append("layer %s of the drawing is not in the file" % l)
for l in ("1CON", "1DIM", "1ROM", "1FLO"):
    if not used[l]:
        problems.append("nothing on layer %s" % l)
# The roof: its faces.
if not kinds["3DFACE"]:
    problems.append("no roof faces")
print("; ".join(problems) or "ok", "(layers %s, entities %s)" % (dict(used), dict(kinds)))
sys.exit(1 if problems else 0)
PY
) || fail "the exported file as ezdxf reads it: $report"
  echo "$report"
}

# 17: saved by leaving through the file menu (Yes saves), the program
# started again on the drawing from the start assistant's existing
# drawings: the plan as it was saved. (Run by the journey itself, not as a
# step of its own: the program it starts must be the journey's child.)
step_reopen() {
  plan_again
  # Both pictures of the whole house (Pohled > Maximální velikost): the
  # drawing opens again on the view it was saved with.
  menu Pohled 2
  park
  settled_shot before-quit
  leave_saving "$name"
  cp "$dwg" "$work/saved-house.vx6"
  reopen_from_assistant "$name"
  menu Pohled 2
  park
  settled_shot reopened-all
  local n
  n=$(changed_pixels before-quit reopened-all 0 30 "$area_w" $((area_h - 60)))
  [ "$n" -le 1500 ] || fail "the drawing opened again differs from the saved plan in $n pixels"
  echo "KROK 17: uložit, ukončit, otevřít znovu: v pořádku"
}

# ---- The journey -----------------------------------------------------------

new_drawing "$name"
field="$area_x $area_y $area_w $area_h"
krok 1 "nový výkres" step_new
krok 2 "zóna a stěny" step_walls
krok 3 "dveře a okna z katalogu" step_openings
krok 4 "strop v místnosti" step_ceiling
krok 5 "obě místnosti s plochou" step_room
krok 6 "střecha makrem" step_roof
krok 7 "kótování stěny" step_dimension
krok 8 "druhé podlaží" step_storey
krok 9 "zpět do přízemí" step_ground_again
krok 10 "schodiště mezi podlažími" step_stair
krok 11 "rozpočet domu" step_cost
krok 12 "3D pohled" step_3d
krok 13 "skryté čáry" step_hidden
krok 14 "stínování" step_shading
krok 15 "razítko a tisk do PDF na A3 na šířku" step_print
krok 16 "export DXF" step_dxf
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAIL: ${#failed[@]} of 16 steps failed: ${failed[*]}"
  exit 1
fi
step_reopen
# The saved house copied by drawcopy: whole, nothing to mend.
copy_check "$work/saved-house.vx6"
echo "ok"
