#!/usr/bin/env bash
# A drawing whose first layer a wall zone hid, exported to DXF through the
# file menu with real X events on a virtual display: the text "Příliš
# žluťoučký kůň úpěl ďábelské ódy" (Kreslení > Text) on VRSTVA1, then the
# walls menu (ZAK, Shift+F3) and a wall in a new zone 1, whose layers take
# over the view (the text is no longer shown); Soubor > Export DXF with the export settings taken as they
# are (OK). A DXF reader of its own (ezdxf) finds every layer of the drawing
# in the file, the hidden VRSTVA1 among them as a layer that is off, the
# text on it letter for letter and the wall's lines on their layer. Exit 77: Xvfb, xdotool, ImageMagick, tesseract with Czech or ezdxf
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
/usr/bin/python3 -c "import ezdxf" 2>/dev/null || exit 77
name="E2eDxfZone$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"
sentence="Příliš žluťoučký kůň úpěl ďábelské ódy"
out="$work/zóna.dxf"

new_drawing "$name"
park
shot empty
# The text on the first layer.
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
expect_changed empty text 0 360 "$area_w" 95 40 "the text is not drawn"

# A wall in a new zone.
walls_menu
walls_in_new_zone 40
work_click 60 200
work_click 260 200
xdotool key shift+F10
expect_prompt "Počáteční bod stěny"
xdotool key shift+F10
expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
xdotool key shift+F10
expect_prompt "$root"
park
settled_shot wall
# The zone's layers took over the view: the text is no longer shown.
expect_changed text wall 0 360 "$area_w" 95 40 "the zone left the text shown"

# Soubor > Export DXF: the file dialog, then the export settings.
dxf_through_file_menu 11 "$out" 138 "Export DXF"
for _ in $(seq 100); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -s "$out" ] || fail "no file $out: $(ls "$work")"
sleep 1

report=$(/usr/bin/python3 - "$out" "$sentence" <<'PY'
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
layers = {l.dxf.name.upper(): l for l in doc.layers}
on_layer = collections.Counter(e.dxf.layer.upper() for e in msp)
texts = [(e.dxf.layer.upper(), e.dxf.text) for e in msp.query("TEXT")]
problems = []
if "VRSTVA1" not in layers:
    problems.append("no layer VRSTVA1 (layers %s)" % sorted(layers))
elif not layers["VRSTVA1"].is_off():
    problems.append("the layer VRSTVA1, hidden in the drawing, is not off")
if texts != [("VRSTVA1", sys.argv[2])]:
    problems.append("texts %r, not [('VRSTVA1', %r)]" % (texts, sys.argv[2]))
walls = sum(n for name, n in on_layer.items() if name != "VRSTVA1")
if walls == 0:
    problems.append("nothing besides the text (entities by layer: %s)" % dict(on_layer))
print("; ".join(problems) or "ok",
      "(layers: %s; entities by layer: %s)" % ({n: ("off" if l.is_off() else "on") for n, l in layers.items()}, dict(on_layer)))
sys.exit(1 if problems else 0)
PY
) || fail "the exported file as ezdxf reads it: $report"
echo "$report"
echo "ok"
