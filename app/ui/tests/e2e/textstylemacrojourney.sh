#!/usr/bin/env bash
# The text style form asked for by a macro, from the real window on a
# virtual display: Nástroje > Moduly, the journey's macro program chosen in
# the module selection; the macro hands a text-style record (STANDARD, not
# italic) to the text style form. The user ticks the italic box and presses
# OK; the macro writes the form's result, the style name and the italic
# switch as lines of a text file in the drawing folder. The macro program is
# written by dialogmacro beside the program. Exit 77: Xvfb, xdotool,
# ImageMagick or tesseract missing.
set -uo pipefail
exe="$1"
gen="${2:-$(dirname "$exe")/dialogmacro}"
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools
name="E2eStyle$$"
result="$(cd "$home" && pwd)/dwg/${name}.TXT"
macro_program E2ESTY
extra_cleanup() {
  find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
  macro_cleanup
}
"$gen" "$program" "$result" --style || fail "the macro program was not written"

new_drawing "$name"
choose_module E2ESTY
form=$(wait_dialog "Nastavení textu")
[ -n "$form" ] || fail "the text style form did not open: $(tail -3 "$work/err")"
sleep 0.5
seen=$(window_text form "$form")
likeness=$(shotpy match "STANDARD" "$seen" 0.5) || fail "the form reads \"$seen\" (likeness $likeness)"
# Italic on, then OK: the macro writes what the form gave back.
click_at "$form" 137 178
sleep 0.3
window_text italic "$form" >/dev/null
click_at "$form" 397 440
wait_closed "$form" "of the text style"
for _ in $(seq 50); do [ -s "$result" ] && break; sleep 0.1; done
[ -f "$result" ] || { shot nofile; fail "the macro wrote no file"; }
got=$(/usr/bin/python3 -c 'import sys; print(repr(open(sys.argv[1], "rb").read().decode("cp852")))' "$result")
want="'vysledek=1\\r\\nstyl=STANDARD\\r\\nkurziva=1\\r\\n'"
[ "$got" = "$want" ] || fail "the file holds $got, not $want"
# The drawing goes on: the root command asks for a line again.
shot after
expect_prompt "Počáteční bod čáry nebo funkční klávesa"
echo "ok"
