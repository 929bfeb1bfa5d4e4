#!/usr/bin/env bash
# The text file editor from the real window on a virtual display: Nástroje >
# Textový soubor, a fixture file of three Czech lines chosen in the file
# dialog, the text console opens and shows the file (read by OCR); Down
# selects the second line, Backspace edits it, "čtvrt" typed with real X
# events replaces it, F10 saves, Esc leaves the browser and the console
# closes. The file then holds the new line, the others unchanged, in the
# console's code page. Then Nástroje > Tabulka on a dBase fixture: the
# grid is read by OCR, a record's name is changed to "Plzeň" and the table
# file holds it. Exit 77: Xvfb, xdotool, ImageMagick or tesseract
# missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eTextFile$$"
extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
file="$work/SEZNAM.TXT"
/usr/bin/python3 -c 'import sys; open(sys.argv[1], "wb").write("první řádek\r\ndruhý\r\ntřetí řádek\r\n".encode("cp852"))' "$file"

new_drawing "$name"
# Nástroje: the text file item is the fourth from the bottom.
click_at "$win" 580 8
sleep 0.4
xdotool key Up Up Up Up Return
dlg=$(wait_dialog "Textový soubor")
[ -n "$dlg" ] || fail "the file dialog did not open"
sleep 0.5
xdotool type --delay 20 "$file"
xdotool key Return
con=$(other_window --name "projektov" 100)
[ -n "$con" ] || fail "the text console did not open"
xdotool windowfocus "$con" 2>/dev/null
sleep 0.8
seen=$(window_text console "$con")
likeness=$(shotpy match "první řádek druhý třetí řádek" "$seen" 0.6) ||
  fail "the console reads \"$seen\", not the file's lines (likeness $likeness)"

xdotool key Down
sleep 0.2
xdotool key BackSpace
sleep 0.3
xdotool type --delay 80 "čtvrt"
sleep 0.2
import -window "$con" "$work/editing.png" 2>/dev/null
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/editing.png" "$AD_E2E_SHOTS/$journey-editing.png"
xdotool key F10
sleep 0.4
xdotool key Escape
wait_closed "$con" "text console"
got=$(/usr/bin/python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read().decode("cp852")))' "$file")
want="'první řádek\\r\\nčtvrt\\r\\ntřetí řádek\\r\\n'"
[ "$got" = "$want" ] || fail "the file holds $got, not $want"
[ -f "$work/SEZNAM.IDX" ] || fail "no line index beside the file"

# Nástroje > Tabulka (third from the bottom) on a dBase table of two towns:
# the console shows its grid; Down and Backspace edit the second record's
# name, F10 saves it, Esc leaves.
table="$work/MESTA.DBF"
/usr/bin/python3 - "$table" <<'PY'
import struct, sys
fields = [("JMENO", "C", 20), ("KOD", "C", 4)]
rows = [("Brno", "B"), ("Praha", "P")]
reclen = 1 + sum(f[2] for f in fields)
hdr = 32 + 32 * len(fields) + 1
out = struct.pack("<BBBBIHH20x", 3, 126, 12, 28, len(rows), hdr, reclen)
for name, typ, length in fields:
    out += name.encode().ljust(11, b"\0") + typ.encode() + b"\0" * 4 + bytes([length, 0]) + b"\0" * 14
out += b"\r"
for r in rows:
    out += b" " + b"".join(v.encode("cp852").ljust(f[2]) for v, f in zip(r, fields))
out += b"\x1a"
open(sys.argv[1], "wb").write(out)
PY
click_at "$win" 580 8
sleep 0.4
xdotool key Up Up Up Return
dlg=$(wait_dialog "Tabulka")
[ -n "$dlg" ] || fail "the table's file dialog did not open"
sleep 0.5
xdotool type --delay 20 "$table"
xdotool key Return
con=$(other_window --name "projektov" 100)
[ -n "$con" ] || fail "the text console did not open for the table"
xdotool windowfocus "$con" 2>/dev/null
sleep 0.8
seen=$(window_text table "$con")
likeness=$(shotpy match "JMENO KOD Brno B Praha P" "$seen" 0.5) ||
  fail "the table reads \"$seen\" (likeness $likeness)"
xdotool key Down
sleep 0.2
xdotool key BackSpace
sleep 0.3
xdotool type --delay 80 "Plzeň"
xdotool key F10
sleep 0.4
import -window "$con" "$work/tableedited.png" 2>/dev/null
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/tableedited.png" "$AD_E2E_SHOTS/$journey-tableedited.png"
xdotool key Escape
wait_closed "$con" "text console"
/usr/bin/python3 - "$table" <<'PY' || fail "the table does not hold the edited name"
import sys
d = open(sys.argv[1], "rb").read()
sys.exit(0 if "Plzeň".encode("cp852") in d and b"Brno" in d else 1)
PY
# The drawing goes on where it was: the root command asks for a line, and a
# line drawn with two clicks crosses the band of rows 150..250.
shot after
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
work_click 100 100
work_click 100 300
xdotool key shift+F10
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
park
shot line
expect_lines line 150 100 1 "no line was drawn after the console closed"
echo "ok"
