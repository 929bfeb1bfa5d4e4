#!/usr/bin/env bash
# The pens of the colours with real X events on a virtual display: a pen
# table "STANDARD.DBF" lies in the pen folder; Soubor > Pera barev shows
# the colours on the keys and names the table on the info line; F2 opens
# the row editor of colour 2 with its pen, where pen 7 and a Czech name are
# typed and Enter takes them; F2 again shows pen 7 and the name, which the
# table holds too; Esc leaves the row as it is. Shift+F9 opens the pen
# menu, whose F1 edits the table and shows its colours on the screen until
# a key. Shift+F10 ends the command.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2ePens$$"
pens="$home/init"
table="$pens/STANDARD.DBF"
[ -e "$table" ] && cp -p "$table" "$work/STANDARD.DBF.saved"
# The component database's folder (its data module opens on first use).
[ -d "$home/dbase" ] || { mkdir -p "$home/dbase" && made_dbase=1; }
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  [ -n "${made_dbase:-}" ] && rm -rf "$home/dbase"
  rm -f "$table" "$pens/STANDARD.RGB"
  [ -e "$work/STANDARD.DBF.saved" ] && cp -p "$work/STANDARD.DBF.saved" "$table"
}

# A pen table of three colours, as a dBase III file.
mkdir -p "$pens"
/usr/bin/python3 - "$table" <<'EOF'
import struct, sys
fields = [("BARVA", "N", 3, 0), ("NAZEV", "C", 20, 0), ("SIRKA", "N", 5, 2),
          ("R", "N", 3, 0), ("G", "N", 3, 0), ("B", "N", 3, 0)]
rows = [("1", "cerna", "0.25", "0", "0", "0"), ("2", "modra", "0.35", "0", "0", "255"),
        ("3", "zelena", "0.50", "0", "255", "0")]
size = 1 + sum(f[2] for f in fields)
head = struct.pack("<BBBBIHH20x", 3, 126, 12, 30, len(rows), 32 * len(fields) + 33, size)
desc = b"".join(struct.pack("<11sc4xBB14x", n.encode(), t.encode(), l, d) for n, t, l, d in fields)
recs = b"".join(b" " + b"".join((v.rjust(f[2]) if f[1] == "N" else v.ljust(f[2])).encode()
                                 for v, f in zip(r, fields)) for r in rows)
open(sys.argv[1], "wb").write(head + desc + b"\r" + recs + b"\x1a")
EOF

new_drawing "$name"
park
menu Soubor 16 1
expect_prompt "Zvolte barvy"
expect_info "Tabulka per: standardní"
shot menu

# The row editor of colour 2: its pen 2 on top, the row's fields below.
xdotool key F2
dlg=$(wait_dialog "STANDARD")
[ -n "$dlg" ] || fail "F2 opened no row editor"
sleep 0.5
text=$(window_text row "$dlg")
grep -q "modra" <<<"$text" || fail "the row editor does not show the row of colour 2: $text"
grep -q "Číslo pera" <<<"$text" || fail "the row editor does not ask for the pen: $text"
# The value box on top, then the name box, clicked and typed over.
click_at "$dlg" 100 41
xdotool key ctrl+a
xdotool type --delay 60 "7"
click_at "$dlg" 120 97
xdotool key ctrl+a
xdotool type --delay 60 "Žluťoučký kůň"
sleep 0.3
window_text typed "$dlg" >/dev/null
xdotool key Return
wait_closed "$dlg" "of the row"
expect_prompt "Zvolte barvy"

# Again: pen 7 is the colour's now, and the name stayed in the table.
xdotool key F2
dlg=$(wait_dialog "STANDARD")
[ -n "$dlg" ] || fail "F2 opened no row editor the second time"
sleep 0.5
# The value comes selected; a click into another box takes the selection
# and the caret away for the picture.
click_at "$dlg" 120 121
sleep 0.2
text=$(window_text again "$dlg")
grep -q "Žluťoučký kůň" <<<"$text" || fail "the row editor does not show the name typed: $text"
/usr/bin/python3 - "$table" <<'EOF' || fail "the table does not hold the row as edited"
import sys
data = open(sys.argv[1], "rb").read()
hl = int.from_bytes(data[8:10], "little")
rl = int.from_bytes(data[10:12], "little")
row = data[hl + rl: hl + 2 * rl]
name = row[4:24].decode("cp852").strip()
sys.exit(0 if name == "Žluťoučký kůň" else 1)
EOF
# The pen field shows 7: the picture's value box is read alone.
eval "$(xdotool getwindowgeometry --shell "$dlg")"
convert "$work/again.png" -crop "$((WIDTH - 34))x18+14+34" +repage -colorspace gray -scale 400% \
  -bordercolor white -border 20 "$work/value.png"
value=$(tesseract "$work/value.png" - --psm 7 2>/dev/null | tr -dc 0-9)
[ "$value" = 7 ] || fail "the pen of colour 2 is not 7 but \"$value\""
xdotool key Escape
wait_closed "$dlg" "of the row"
expect_prompt "Zvolte barvy"
settled_shot before

# Shift+F9: the pen menu. F1 edits the table in the table browser; once it
# is closed, the table's colours are the screen's (its background white)
# until a key, and the station's palette comes back.
xdotool key shift+F9
expect_prompt "Tabulky per: zvolte funkci"
xdotool key F1
dlg=$(wait_dialog "DB editor")
[ -n "$dlg" ] || fail "F1 of the pen menu opened no table browser"
sleep 0.5
window_text browser "$dlg" >/dev/null
xdotool key Escape
wait_closed "$dlg" "of the table browser"
# (The prompt is read from the picture directly: the work window's white
# background is not what the pictures' steps look for.)
park
sleep 1
import -window "$win" "$work/preview.png" 2>/dev/null || fail "no picture of the preview"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/preview.png" "$AD_E2E_SHOTS/$journey-preview.png"
grep -q "klávesu" <<<"$(line_text preview prompt)" || fail "the preview does not wait for a key"
# The work window's middle, in the window's own coordinates.
bright=$(convert "$work/preview.png" -crop "$((area_w - 80))x$((area_h - 120))+$((area_x + 40))+$((area_y + 60))" \
  +repage -colorspace gray -format "%[fx:mean]" info:)
awk -v b="$bright" 'BEGIN { exit !(b > 0.9) }' || fail "the table's colours do not show (mean brightness $bright)"
xdotool key Return
expect_prompt "Tabulky per: zvolte funkci"
park
settled_shot after
expect_dark after 20 40 60 60 "the station's palette did not come back"
[ -e "$pens/STANDARD.RGB" ] && fail "the preview's palette file was left behind"
xdotool key shift+F10
expect_prompt "Zvolte barvy"
xdotool key shift+F10
# Back in the root menu, on its second page, beside the plot.
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
echo "ok"
