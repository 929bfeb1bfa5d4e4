#!/usr/bin/env bash
# A drawing with a Czech name exported to DXF from the window three times
# in a row, with real X events on a virtual display: "Půdorys přízemí" made
# in the start assistant, a line, a circle and a wall drawn and the drawing
# saved (Ctrl+S); then Soubor > Export DXF and the export settings taken as
# they are (OK). The first export takes the file the dialog offers as it is:
# the drawing's name beside the drawing (the station's exchange folder
# "dxf" does not exist, and the dialog used to open in the program's working
# folder, where a user looking beside the drawing found no file). The second
# takes it again and answers the dialog's question whether to replace it;
# the third, on the drawing reopened from the file menu's recent drawings,
# types a file name of Czech letters. After each export the info
# line names the file written and its folder (not the loading of the writer
# library) and ezdxf reads the file under its name: the line and the
# circle. Exit 77: Xvfb, xdotool, ImageMagick, tesseract with Czech or ezdxf
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
/usr/bin/python3 -c "import ezdxf" 2>/dev/null || exit 77
name="Půdorys přízemí"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
park
work_click 40 60
work_click 300 60
xdotool key shift+F10
expect_prompt "$root"
menu Kreslení 4
expect_prompt "Vyberte konstrukci funkční klávesou"
xdotool key shift+F1
expect_prompt "Zadejte střed kružnice"
work_click 200 230
expect_prompt "Zadejte bod na kružnici"
work_click 330 230
expect_prompt "Zadejte střed kružnice"
xdotool key shift+F10
expect_prompt "Vyberte konstrukci funkční klávesou"
xdotool key shift+F10
expect_prompt "$root"
wall_across 300
xdotool key shift+F10
expect_prompt "$root"
xdotool key ctrl+s
expect_info "je uložen"

# The item is found by its text, as a user finds it (its place in the
# menu moves with the recent drawings).
# Soubor > Export DXF with the file the dialog offers taken as it is
# (Return); `$1` = replace: the dialog asks whether to replace the file
# there, and the answer is Ano (the question's left button).
offered_dxf_through_file_menu() {
  menu_text Soubor "Export DXF"
  local dlg question=""
  focus_file_dialog "Soubor > Export DXF"
  xdotool key Return
  if [ "${1:-}" = replace ]; then
    for _ in $(seq 50); do
      question=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$win" | grep -vx "$dlg" | head -1)
      [ -n "$question" ] && break
      sleep 0.1
    done
    [ -n "$question" ] || { shot noquestion; fail "the file dialog did not ask whether to replace the file"; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$question")"
    click_at "$question" $((WIDTH - 136)) $((HEIGHT - 23))
    wait_closed "$question" "asking whether to replace the file"
  fi
  wait_closed "$dlg" "of the file"
  dxf_settings_ok 138 "Export DXF"
}

beside="$home/dwg/$name.dxf"
[ -e "$beside" ] && fail "a DXF beside the drawing before the first export"
for n in 1 2 3; do
  case $n in
    1) out="$beside" shown="$name.dxf"
       offered_dxf_through_file_menu ;;
    2) out="$beside" shown="$name.dxf"
       before=$(stat -c %y "$out")
       sleep 1
       offered_dxf_through_file_menu replace ;;
    3) # The drawing reopened from the recent list: saved as a copy
       # first, so that the original is a recent drawing of the file menu
       # (whose items then move down).
       save_copy_as "$name kopie"
       menu_text Soubor "$name.VX6"
       # The program asks whether to save the copy just saved before it
       # loads the other drawing (a question of the loading, left as it
       # is here): Ne.
       ask=$(other_window --name . 30)
       if [ -n "$ask" ]; then
         sleep 0.3
         xdotool key alt+n
         wait_closed "$ask" "asking whether to save the copy"
       fi
       for _ in $(seq 80); do
         xdotool search --onlyvisible --name "\[$name.vx6\]" >/dev/null 2>&1 && break
         sleep 0.1
       done
       xdotool search --onlyvisible --name "\[$name.vx6\]" >/dev/null 2>&1 ||
         { shot notreopened; fail "the drawing did not open again from the recent list"; }
       sleep 0.5
       out="$work/Půdorys přízemí, vývoz $n.dxf" shown="vývoz $n.dxf"
       menu_text Soubor "Export DXF"
       file_into_dialog "$out" "Soubor > Export DXF"
       dxf_settings_ok 138 "Export DXF" ;;
  esac
  for _ in $(seq 150); do
    [ -s "$out" ] && { [ "$n" != 2 ] || [ "$(stat -c %y "$out")" != "$before" ]; } && break
    sleep 0.1
  done
  [ -s "$out" ] || { shot lost; fail "export $n wrote no file $out: $(ls "$work" "$home/dwg"); info line: $(line_text lost info)"; }
  [ "$n" != 2 ] || [ "$(stat -c %y "$out")" != "$before" ] || fail "export 2 did not replace $out"
  # The info line ends with the result (not the loading of the writer)
  # and says in which folder the file is.
  expect_info "$shown\" je zapsán ve složce" 20
  report=$(/usr/bin/python3 - "$out" <<'PY'
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
kinds = collections.Counter(e.dxftype() for e in doc.modelspace())
problems = []
if kinds["LINE"] != 1:
    problems.append("%d lines, not 1" % kinds["LINE"])
if kinds["CIRCLE"] != 1:
    problems.append("%d circles, not 1" % kinds["CIRCLE"])
print("; ".join(problems) or "ok", "(entities: %s)" % dict(kinds))
sys.exit(1 if problems else 0)
PY
  ) || fail "export $n as ezdxf reads it: $report"
done
echo "ok"
