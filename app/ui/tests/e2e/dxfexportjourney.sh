#!/usr/bin/env bash
# A drawing exported to DXF through the file menu with real X events on a
# virtual display: a line, a circle (Kreslení > Křivka, S-bod) and the text
# "Příliš žluťoučký kůň úpěl ďábelské ódy" (Kreslení > Text) are drawn, each
# step checked by the prompt line (OCR) and a picture of the window; then
# Soubor > Export DXF, the file's name "dům-přízemí.dxf" typed into the file
# dialog, the export settings taken as they are (OK). A DXF reader of its
# own (ezdxf) reads the file under that name: one line, one circle and the
# text, letter for letter. Exit 77: Xvfb, xdotool, ImageMagick, tesseract
# with Czech or ezdxf missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
/usr/bin/python3 -c "import ezdxf" 2>/dev/null || exit 77
name="E2eDxfOut$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
sentence="Příliš žluťoučký kůň úpěl ďábelské ódy"
out="$work/dům-přízemí.dxf"

new_drawing "$name"
park
shot empty
# A line across the top.
work_click 40 60
work_click 300 60
xdotool key shift+F10
expect_prompt "$root"
park
shot line
expect_changed empty line 100 40 100 40 20 "the line is not drawn"
# A circle by its centre and a point on it.
menu Kreslení 4
expect_prompt "Vyberte konstrukci funkční klávesou"
xdotool key shift+F1
expect_prompt "Zadejte střed kružnice"
work_click 200 230
expect_prompt "Zadejte bod na kružnici"
work_click 330 230
expect_prompt "Zadejte střed kružnice"
park
shot circle
expect_changed line circle 60 100 280 260 40 "the circle is not drawn"
# The text below.
menu Kreslení 0
expect_prompt "Zadejte počáteční bod textu"
work_click 20 420
expect_prompt "Pište text"
xdotool type --delay 80 "$sentence"
xdotool key shift+F10
expect_prompt "Zadejte počáteční bod textu"
xdotool key shift+F10
expect_prompt "$root"
park
shot text
expect_changed circle text 0 360 "$area_w" 95 40 "the text is not drawn"

# Soubor > Export DXF: the file dialog, then the export settings.
dxf_through_file_menu 11 "$out" 138 "Export DXF"
for _ in $(seq 100); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -s "$out" ] || fail "no file $out: $(ls "$work")"
sleep 1

# What the file holds, read by ezdxf.
report=$(/usr/bin/python3 - "$out" "$sentence" <<'PY'
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
kinds = collections.Counter(e.dxftype() for e in msp)
texts = [e.dxf.text for e in msp.query("TEXT")] + [e.plain_text() for e in msp.query("MTEXT")]
problems = []
if kinds["LINE"] != 1:
    problems.append("%d lines, not 1" % kinds["LINE"])
if kinds["CIRCLE"] != 1:
    problems.append("%d circles, not 1" % kinds["CIRCLE"])
if texts != [sys.argv[2]]:
    problems.append("texts %r, not [%r]" % (texts, sys.argv[2]))
print("; ".join(problems) or "ok", "(entities: %s)" % dict(kinds))
sys.exit(1 if problems else 0)
PY
) || fail "the exported file as ezdxf reads it: $report"
echo "ok"
