#!/usr/bin/env bash
# The shaded view with real X events on a virtual display, the grid snap
# off: a tall box and a low one beside it from Kreslení 3D > Kvádr (an L);
# Pohled > 3D pohled and Shift+F10 reach the 3D menu, its Shift+F9 and F6
# the isometric view (the wireframe). Shift+F6 opens the shading menu and
# its F1 shades the model: the shaded L stands where the wireframe stood,
# the same way up, and the info line reads "Doba stínování" (OCR) with the
# time it took. Exit 77:
# Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eShade$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
root="Počáteční bod čáry nebo funkční klávesa"

new_drawing "$name"
# Points go where they are clicked: the grid snap off (the root menu's
# second page, Shift+F1, F1).
xdotool key shift+F10
xdotool key shift+F1
expect_prompt "Zvolte nastavení rastru"
xdotool key F1
expect_info "Rastr pro uchopení vypnut"
xdotool key shift+F10
expect_prompt "$root"
park
shot empty

# A box 200 mm high and, beside it, one 50 mm high: an L standing on its
# long leg.
vertical_boxes_of_height 200
work_click 150 150
work_click 200 200
expect_info "Plocha"
xdotool key F9
sleep 0.3
xdotool type "50"
xdotool key Return
expect_info "výška kvádru"
work_click 200 150
work_click 320 200
expect_info "Plocha"
xdotool key ctrl+c
expect_prompt "$root"
park
settled_shot plan
expect_changed empty plan 140 140 190 70 100 "the boxes are not drawn"

# The 3D menu and the isometric view: the wireframe.
menu Pohled 12
expect_prompt "Klikněte do kompasu"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
xdotool key shift+F9
expect_prompt "Klikněte do kompasu"
xdotool key F6
expect_info "izometrický"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
park
settled_shot wireframe
# Shift+F6: the shading menu; F1 shades the model.
xdotool key shift+F6
expect_prompt "Stínování: volby a spuštění"
xdotool key F1
expect_info "Doba stínování" 30
expect_prompt "Stínování: volby a spuštění"
park
settled_shot shaded
# Where the model lies in both pictures, within the wireframe's work
# window: the box round the pixels drawn beside another drawn pixel (the
# grid's lone dots left out).
report=$(/usr/bin/python3 - "$e2e_dir" "$work/wireframe.ppm" "$work/shaded.ppm" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import e2e_shot
x0, y0, w, h = e2e_shot.area(sys.argv[2])

def box(path):
    pw, ph, px = e2e_shot.read_ppm(path)
    lit = set()
    for y in range(y0 + 30, y0 + h - 30):
        for x in range(x0, x0 + w):
            i = 3 * (y * pw + x)
            if max(px[i], px[i + 1], px[i + 2]) > e2e_shot.DARK:
                lit.add((x, y))
    pts = [(x, y) for x, y in lit if any((x + dx, y + dy) in lit for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)]
    if len(pts) < 50:
        return None, len(pts)
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys)), len(pts)

wire, nw = box(sys.argv[2])
shaded, ns = box(sys.argv[3])
if wire is None or shaded is None:
    print("nothing drawn (%d wireframe pixels, %d shaded)" % (nw, ns))
    sys.exit(1)
if ns < 2 * nw:
    print("the shaded picture is not filled (%d pixels, the wireframe %d)" % (ns, nw))
    sys.exit(1)
apart = max(abs(a - b) for a, b in zip(wire, shaded))
print("wireframe box %s, shaded box %s" % (wire, shaded))
sys.exit(0 if apart <= 4 else 1)
PY
) || fail "the shaded picture does not stand where the wireframe stands: $report"
xdotool key shift+F10
expect_prompt "Vyberte funkci 3D"
echo "ok"
