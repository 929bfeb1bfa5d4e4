#!/usr/bin/env bash
# A user's first drawing, with real X events on a virtual display of its
# own: the start assistant makes a new drawing under a name typed in
# ("Použít prototyp" unticked: the new drawing made without the prototype,
# as every other journey's comes from it), and
# two lines are clicked into the work window, the chain ended with
# Shift+F10. The window's caption names the new drawing, and (where
# ImageMagick's import and convert are at hand) the lines show in a picture
# of the work window, which is left in $AD_E2E_SHOTS when that is set. The
# drawing is saved under a new name through the file menu and goes on under
# it (the caption names it), then the program is left through the file
# menu, the drawing saved on the way out under the new name; it holds the
# two lines (counted by the tool given second), and the first name, never
# saved, has no file.
# Exit 77: Xvfb or xdotool missing.
set -uo pipefail
exe="$1"
lines_of="${2:-}"  # the tool that counts a saved drawing's lines
. "$(dirname "$0")/e2e_lib.sh"
name="E2eJourney$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "*$name*" -delete 2>/dev/null; }

new_drawing "$name" bez-prototypu

# Two lines: three clicks in the work window, then Shift+F10 ends the chain.
click_at "$win" 300 200
click_at "$win" 450 420
click_at "$win" 600 220
xdotool key shift+F10
sleep 0.5
if command -v import >/dev/null && command -v stream >/dev/null && command -v compare >/dev/null; then
  shot="${AD_E2E_SHOTS:-$work}/drawjourney.png"
  mkdir -p "$(dirname "$shot")"
  import -window "$win" "$shot"
  # The brightest grey of a 9x9 square of the picture.
  lit() {
    stream -map i -storage-type char -extract "9x9+$(($1 - 4))+$(($2 - 4))" "$shot" - 2>/dev/null |
      od -An -v -tu1 | tr -s ' ' '\n' | sort -n | tail -1
  }
  # The middles of the two lines (their ends snapped to the grid) hold drawn
  # pixels; a place of the work window far from both none.
  [ "$(lit 396 327)" != 0 ] || fail "the first line is not in the picture ($shot)"
  [ "$(lit 524 327)" != 0 ] || fail "the second line is not in the picture ($shot)"
  [ "$(lit 300 450)" = 0 ] || fail "something is drawn where no line is ($shot)"
  # The whole window as reviewed, within a small tolerance (AD_UPDATE_REFERENCES=1
  # writes the reference anew).
  ref="$(dirname "$0")/data/drawjourney_window.png"
  if [ -n "${AD_UPDATE_REFERENCES:-}" ]; then
    mkdir -p "$(dirname "$ref")" && cp "$shot" "$ref"
  else
    [ -f "$ref" ] || fail "no reference picture $ref"
    diff=$(compare -metric AE -fuzz 10% "$ref" "$shot" null: 2>&1 >/dev/null)
    [ "${diff%%.*}" -le 400 ] 2>/dev/null || fail "the window differs from $ref in $diff pixels ($shot)"
  fi
fi

# Saved under a new name through the file menu ("Uložit &jako"): the save
# dialog takes the name typed over the proposed one, and the file is named
# exactly so, small Czech letters and all.
copy="Příliš žluťoučký kůň ${name}"
save_copy_as "$copy"
grep -aq "Voxtrel drawing file" "$saved_copy" || fail "$saved_copy is not a drawing file"
# The drawing goes on under the new name.
[ -n "$(wait_window "$copy")" ] || fail "after Uložit jako the caption is \"$(xdotool getwindowname "$win")\", not $copy"
sleep 0.5

# Leaving through the file menu's last item asks whether to save first;
# Yes saves, and the program ends with code 0. Closed, the drawing has its
# own name again: the new one.
leave_saving "$copy"
grep -aq "Voxtrel drawing file" "$dwg" || fail "$dwg is not a drawing file"
[ -z "$(find "$home/dwg" -maxdepth 1 -iname "$name.VX6")" ] || fail "the first name, never saved, has a file"
# The saved drawing holds the two lines.
if [ -n "$lines_of" ]; then
  n=$("$lines_of" "$dwg") || fail "$dwg cannot be opened"
  [ "$n" = 2 ] || fail "$dwg holds $n lines, not 2"
fi
echo "ok"
