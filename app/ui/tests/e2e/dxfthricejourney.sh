#!/usr/bin/env bash
# A drawing with a Czech name exported to DXF from the window three times
# in a row, with real X events on a virtual display: "Půdorys přízemí" made
# in the start assistant, a line, a circle and a wall drawn and the drawing
# saved (Ctrl+S); then Soubor > Export DXF, each time a file name of Czech
# letters typed into the file dialog and the export settings taken as they
# are (OK). After each export the info line names the file written (not
# the loading of the writer library) and ezdxf reads the file under its
# name: the line and the circle. Exit 77: Xvfb, xdotool,
# ImageMagick, tesseract with Czech or ezdxf missing.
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

for n in 1 2 3; do
  out="$work/Půdorys přízemí, vývoz $n.dxf"
  dxf_through_file_menu 11 "$out" 138 "Export DXF"
  for _ in $(seq 150); do
    [ -s "$out" ] && break
    sleep 0.1
  done
  [ -s "$out" ] || { shot lost; fail "export $n wrote no file $out: $(ls "$work"); info line: $(line_text lost info)"; }
  # The info line ends with the result (not the loading of the writer).
  expect_info "vývoz $n.dxf\" je zapsán" 20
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
