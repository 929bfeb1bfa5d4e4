#!/usr/bin/env bash
# The office link from the real window: the office program is installed
# (its program file and its installation key, which names the program's
# folder) and its library lies in the program's folder (a stand-in that
# writes its calls to a file). The program links to it at start, with the
# project folder the library names; Soubor > Import DXF reads a plan,
# whose notice waits; Soubor > Uložit jako... writes the drawing under a
# Czech name, and the library hears of the imported file, then of the saved
# one; the drawing goes on under that name.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eOffice$$"
extra_cleanup() { find "$home/dwg" -maxdepth 1 -iname "*$name*" -delete 2>/dev/null; }
log="$work/office.log"
out="$work/Příliš žluťoučký kůň $name.VX6"
[ -f "$home/libofficestandin.so" ] || fail "no stand-in office library beside the program"
cp "$home/libofficestandin.so" "$home/libZazoziVozeraConnection.so"
: >"$home/ZazoziVozera.exe"
mkdir -p "$XDG_CONFIG_HOME/archdesk"
printf 'archdesk-registry 1\nK HKEY_LOCAL_MACHINE\\Software\\ZAZOZIvozera\nV Path=1 s:%s\n' "$home" \
  >"$XDG_CONFIG_HOME/archdesk/registry"
export OFFICE_STANDIN_LOG="$log" OFFICE_STANDIN_FOLDER="$work/projekt"

new_drawing "$name"
grep -q "^Init " "$log" 2>/dev/null || fail "the program did not link to the office program: $(cat "$log" 2>/dev/null)"
park
shot linked
expect_prompt "Počáteční bod čáry nebo funkční klávesa"

# Soubor > Import DXF: the imported file waits for the next save.
plan="$work/plán $name.dxf"
cp "$e2e_dir/data/plan.dxf" "$plan"
dxf_through_file_menu 12 "$plan" 166 "Import DXF"
expect_info "Hotovo" 20
grep -aq "^DXFFile " "$log" && fail "the import was reported before a save: $(cat "$log")"

# Soubor > Uložit jako...: the waiting import, then the file, are reported.
menu Soubor 3
file_into_dialog "$out" "Soubor > Uložit jako"
for _ in $(seq 50); do
  grep -aq "^DrawingFile " "$log" && break
  sleep 0.1
done
# The drawing's names are platform texts (upper case, the ANSI code page).
LC_ALL=C grep -aqi "^DrawingFile .* $name.VX6 1\$" "$log" || fail "the saved drawing was not reported: $(cat "$log")"
LC_ALL=C grep -aqi "^DXFFile .* $name.dxf 0\$" "$log" || fail "the imported file was not reported: $(cat "$log")"
first=$(grep -an "^DXFFile \|^DrawingFile " "$log" | head -1)
case "$first" in *DXFFile*) ;; *) fail "the import was not reported before the drawing: $(cat "$log")" ;; esac
# (Opened under it, the file has its locked name.)
[ -n "$(find "$work" -maxdepth 1 \( -iname "*$name.vx6" -o -iname "*$name.vxl" \) -size +0)" ] || fail "no file \"$out\""
# The drawing goes on under the name it was saved as, at the drawing's
# root.
[ -n "$(wait_window "Příliš žluťoučký kůň $name")" ] || fail "after Uložit jako the caption does not name the saved drawing"
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
park
shot saved
echo "ok"
