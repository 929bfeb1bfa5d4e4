#!/usr/bin/env bash
# The Debian package as a user gets it: made from the build (cpack), checked
# by lintian (no error), installed with "apt-get install ./archdesk_*.deb"
# into a clean minimal Debian root (scripts/package-root.sh: the resolver
# fetches what Depends names from the mirror), and used there by a new
# account made with "useradd -m", which may not write under /usr. The
# installed /usr/bin/archdesk runs inside the root (chroot, runuser) on this
# journey's virtual display: a new drawing through the start assistant, a
# line, Nápověda > Příručka showing the guide the package ships, Soubor >
# Tisk into a PDF with the shipped pen table STANDARD.PEN, saved as
# "Příliš žluťoučký kůň.vx6" into the user's ~/Výkresy through the file
# menu, and the program left through the file menu. Then the drawing is in
# the user's home inside the root, the user's station is under
# ~/.config/archdesk with the shipped pen tables, the export without a
# window prints the drawing with the shipped CSN.PEN (--pens CSN and a
# relative path) and no warning, the drawing copy and the thumbnailer work
# on it, the desktop's own tool (xdg-mime, with the root's shared MIME
# database) knows the drawing renamed without its extension and `gio
# launch` of the installed desktop entry opens it read-only, every
# installed program has its manual page, and nothing under /usr changed.
# Not in the ordinary suite (label xpackage; it needs root, the network and
# minutes): cd build && ctest -L xpackage --output-on-failure
# Exit 77 with the reason: not root, mmdebstrap, cpack or the screen tools
# missing, no network, or a sanitizer build.
set -uo pipefail
build=$(cd "$1" && pwd)  # the build folder (the suite built in it)
src=$(cd "$(dirname "$0")/../../../.." && pwd)
exe="$build/bin/archdesk"
skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "the clean root needs root (chroot, apt-get, useradd)"
command -v mmdebstrap >/dev/null || skip "no mmdebstrap (apt-get install mmdebstrap)"
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || skip "no cpack or dpkg-deb to make the package"
# A sanitizer build is no program to install (its run-time options do not
# reach a plain user's clean environment).
ldd "$exe" 2>/dev/null | grep -q 'libasan' && skip "a sanitizer build"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "no Xvfb or xdotool"
command -v pdftoppm >/dev/null || skip "no pdftoppm to read the printed pages"
. "$(dirname "$0")/e2e_lib.sh"
( need_screen_tools ) || skip "no ImageMagick or tesseract with Czech"
need_screen_tools

root=$(mktemp -d /tmp/archdesk-root.XXXXXX) || fail "no folder for the root"
root2=""
extra_cleanup() {
  local r
  for r in "$root" $root2; do "$src/scripts/package-root.sh" --remove "$r" || echo "the root $r is left"; done
}

# The package, from what the build installs.
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  fail "cpack (the package is made from the target ad_suite's build): $(tail -3 "$work/cpack.log")"
deb=$(ls "$work"/pkg/archdesk_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package made: $(tail -3 "$work/cpack.log")"

# lintian finds no error in it.
"$src/packaging/tests/check-package-lintian.sh" "$build" "$deb" >"$work/lintian.log" 2>&1
rc=$?
[ "$rc" = 0 ] || [ "$rc" = 77 ] || fail "lintian: $(cat "$work/lintian.log")"
echo "$(tail -1 "$work/lintian.log")"

# Installed by apt-get into the clean root; the root's cache is kept in the
# build folder for the next run.
t0=$SECONDS
AD_ROOT_CACHE="$build/package-root" "$src/scripts/package-root.sh" "$root" "$deb" 2>"$work/root.log"
rc=$?
[ "$rc" = 77 ] && skip "$(tail -1 "$work/root.log")"
[ "$rc" = 0 ] || fail "the package did not install into the clean root: $(cat "$work/root.log")"
echo "installed into the clean root in $((SECONDS - t0)) s: $(tail -1 "$work/root.log")"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
[ -x "$root/usr/bin/archdesk" ] || fail "no /usr/bin/archdesk in the root"
[ -f "$root/usr/share/archdesk/voxt.cfg" ] || fail "no shipped station in the root"
[ -d "$root/usr/lib/archdesk" ] || fail "no /usr/lib/archdesk in the root"

# The installed desktop entry is valid (by the root's own validator when the
# root has one, else by this machine's), and the package's scripts taught the
# root's MIME database the drawing types when the root has one.
entry="$root/usr/share/applications/archdesk.desktop"
[ -f "$entry" ] || fail "no desktop entry installed"
if in_root sh -c 'command -v desktop-file-validate' >/dev/null; then
  out=$(in_root desktop-file-validate /usr/share/applications/archdesk.desktop 2>&1) || fail "the entry: $out"
elif command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$entry" 2>&1) || fail "the entry: $out"
fi
grep -E "error|warning" <<<"${out:-}" && fail "the installed entry has warnings"
if in_root sh -c 'command -v update-mime-database' >/dev/null; then
  [ -f "$root/usr/share/mime/application/x-archdesk-drawing.xml" ] || fail "the root's MIME database has no drawing type"
fi

# Every program the package installs has its manual page, compressed.
while read -r prog; do
  page="$root/usr/share/man/man1/$(basename "$prog").1.gz"
  [ -f "$page" ] && gzip -t "$page" || fail "$prog has no manual page $page"
done < <(dpkg-deb --contents "$deb" | awk '$1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// { print substr($6, 2) }')
[ -e "$root/usr/bin/config" ] && fail "the package installs /usr/bin/config"

# The desktop's MIME tools as a user's desktop has them: the root's shared
# MIME database then learns the package's types by its own trigger.
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends shared-mime-info xdg-utils libglib2.0-bin' \
  >"$work/mime-tools.log" 2>&1 || fail "the MIME tools did not install into the root: $(tail -3 "$work/mime-tools.log")"
grep -q "x-archdesk-drawing" "$root/usr/share/mime/types" 2>/dev/null ||
  fail "the root's MIME database has no drawing type after shared-mime-info's trigger"

# A plain user of the root.
user="adr$$"
in_root useradd -m -s /bin/sh "$user" || fail "useradd -m in the root failed"
uid=$(in_root id -u "$user")
uhome="$root/home/$user"
[ -d "$uhome" ] || fail "the user has no home $uhome"
in_root runuser -u "$user" -- test -w /usr/share/archdesk && fail "the user may write the installed data"
in_root runuser -u "$user" -- test -w /usr/bin && fail "the user may write /usr/bin"
mkdir -p -m 700 "$root/run/user/$uid" && chown "$uid:$uid" "$root/run/user/$uid"
find "$root/usr" -xdev -printf '%p %s %T@ %m %u\n' | sort >"$work/usr.before"

# The installed program as that user, inside the root, on this display.
cat >"$work/in-root.sh" <<EOF
#!/bin/sh
exec chroot "$root" /usr/sbin/runuser -u "$user" -- /usr/bin/env -i HOME="/home/$user" USER="$user" \
  LOGNAME="$user" SHELL=/bin/sh PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="\$DISPLAY" \
  XDG_RUNTIME_DIR="/run/user/$uid" /usr/bin/archdesk "\$@"
EOF
chmod 755 "$work/in-root.sh"
exe="$work/in-root.sh"

name="Koren$$"
new_drawing "$name"
expect_user_home "$uhome"

park
shot empty
expect_prompt "Počáteční bod čáry"
# Two lines of one chain: three clicks, Shift+F10 ends it.
work_click 150 120
work_click 420 120
work_click 420 330
xdotool key shift+F10
park
shot lines
expect_changed empty lines 0 30 "$area_w" $((area_h - 30)) 20 "the lines were not drawn"
expect_prompt "Počáteční bod čáry"

# Nápověda > Příručka: the guide the package ships, on its index; its
# "Zavřít" (Alt+T) closes it.
menu_x[Nápověda]=650
menu Nápověda 0
guide=$(wait_window "Příručka archdesk")
[ -n "$guide" ] || fail "Nápověda > Příručka opened no window"
xdotool windowsize --sync "$guide" 760 600 2>/dev/null
sleep 1
text=$(window_text guide "$guide")
grep -q "nebyla nalezena" <<<"$text" && fail "the installed program finds no guide: \"$text\""
shotpy match "Uživatelská příručka" "$text" 0.7 >/dev/null || fail "the guide's index reads \"$text\""
grep -q "Stěny a otvory" <<<"$text" || fail "the guide's index names no chapter Stěny a otvory: \"$text\""
xdotool windowfocus "$guide" 2>/dev/null
xdotool key alt+t
wait_closed "$guide" "of the guide"

# Soubor > Tisk at 1:1 (F4, then the scales' F4) with the sheet's middle
# amid the lines, F1: the print information names the shipped pen table
# STANDARD.PEN, which the user's station has from the package; OK prints
# the PDF, the lines on its page. Shift+F10 leaves the plot menu.
[ -f "$uhome/.config/archdesk/init/STANDARD.PEN" ] || fail "the user's station has no init/STANDARD.PEN"
cmp -s "$uhome/.config/archdesk/init/STANDARD.PEN" "$root/usr/share/archdesk/init/STANDARD.PEN" ||
  fail "the user's STANDARD.PEN is not the shipped one"
before=$(date +%s)
sleep 1
plot_sheet_at F4 285 225
text=$(window_text print-info "$info")
grep -q "STANDARD" <<<"$text" || fail "the print information names no pen table STANDARD.PEN: \"$text\""
grep -q "1:1" <<<"$text" || fail "the print information names no scale 1:1: \"$text\""
print_to_pdf "$info" "$uhome" 4
sleep 1
pdftoppm -r 30 -png -singlefile "$pdf" "$work/pdfpage" || fail "the PDF $pdf cannot be rendered"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/pdfpage.png" "$AD_E2E_SHOTS/$journey-pdfpage.png"
dark=$(dark_pixels "$work/pdfpage.png")
[ "${dark:-0}" -ge 20 ] || fail "the printed page is blank ($dark dark pixels)"
echo "printed ${pdf#"$uhome"/}: $dark dark pixels"
xdotool key shift+F10
expect_prompt "Počáteční bod čáry"

# Soubor > Uložit jako: the dialog opens in the user's drawing folder, the
# name is kept as typed.
czech="Příliš žluťoučký kůň"
save_copy_as "$czech" "$drawings" ".vx6"
saved_dwg=$saved_name
sleep 0.5
leave_through_file_menu
# The root's user is known to the host by number only.
expect_saved_drawing "$saved_dwg" 2 "$uid" %u
in_dwg="/home/$user/Výkresy/$czech.vx6"
# The companions of the package work on it in the same root: the drawing copy
# makes a checked copy, the thumbnailer a picture.
as_user() { in_root runuser -u "$user" -- /usr/bin/env -i HOME="/home/$user" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  XDG_RUNTIME_DIR="/run/user/$uid" "$@"; }
as_user /usr/bin/drawcopy "$in_dwg" "/home/$user/Výkresy/kopie.vx6" >"$work/drawcopy.out" 2>&1 ||
  fail "the drawing copy failed: $(tail -3 "$work/drawcopy.out")"
[ -s "$drawings/kopie.vx6" ] || fail "the drawing copy wrote nothing: $(tail -3 "$work/drawcopy.out")"
as_user /usr/bin/archdesk-thumbnailer -s 128 "$in_dwg" "/tmp/$user-náhled.png" >"$work/thumb.out" 2>&1 ||
  fail "the thumbnailer failed: $(tail -3 "$work/thumb.out")"
thumb="$root/tmp/$user-náhled.png"
[ "$(head -c4 "$thumb" | tail -c3)" = PNG ] || fail "the thumbnailer made no picture: $(tail -3 "$work/thumb.out")"
[ -n "${AD_E2E_SHOTS:-}" ] && cp "$thumb" "$AD_E2E_SHOTS/$journey-thumbnail.png"

# The export without a window, started in the user's home: with the
# drawing's own pen table (STANDARD.PEN), with --pens CSN and with the same
# table by a path relative to the home, each ends 0 with no warning and a
# page that pdftoppm reads. (The output goes into the home itself: a
# scratch file in a folder named with Czech letters, such as ~/Výkresy, is
# refused by the export's write path.)
in_home() { as_user /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "/home/$user" "$@"; }
for pens in "" CSN .config/archdesk/init/CSN.PEN; do
  out="vyvoz${pens:+-$(basename "$pens")}.pdf" call="archdesk --export pdf${pens:+ --pens $pens}"
  in_home /usr/bin/archdesk --export pdf ${pens:+--pens "$pens"} --output "$out" "Výkresy/$czech.vx6" \
    >"$work/export.out" 2>"$work/export.err"
  rc=$?
  [ "$rc" = 0 ] || fail "$call ended with $rc: $(cat "$work/export.err")"
  [ -s "$work/export.err" ] && fail "$call warns: $(cat "$work/export.err")"
  pdftoppm -r 30 -png -singlefile "$uhome/$out" "$work/export" || fail "the exported $out cannot be rendered"
  dark=$(dark_pixels "$work/export.png")
  [ "${dark:-0}" -ge 20 ] || fail "the exported $out is blank ($dark dark pixels)"
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/export.png" "$AD_E2E_SHOTS/$journey-$out.png"
  echo "$call: 0, $dark dark pixels"
done

# The drawing without its extension is a drawing to the desktop's tool.
cp "$drawings/$czech.vx6" "$drawings/bez přípony" && chown "$uid:$uid" "$drawings/bez přípony"
type=$(as_user /usr/bin/env XDG_CURRENT_DESKTOP=GNOME /usr/bin/xdg-mime query filetype "/home/$user/Výkresy/bez přípony" 2>&1)
[ "$type" = application/x-archdesk-drawing ] || fail "xdg-mime says \"$type\" of the drawing without its extension"
echo "xdg-mime of the drawing without its extension: $type"
# The desktop's launch of the installed entry on it (gio launch, as a file
# manager's double click does): the drawing opens at once, read-only and
# named as its file, with its two lines; Soubor > Konec (Ne) leaves the file
# as it was, with no drawing written beside it.
plain_sum=$(md5sum <"$drawings/bez přípony")
in_root runuser -u "$user" -- /usr/bin/env -i HOME="/home/$user" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
  LANG=C.UTF-8 DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="/run/user/$uid" \
  /usr/bin/gio launch /usr/share/applications/archdesk.desktop "/home/$user/Výkresy/bez přípony" >"$work/gio.out" 2>&1 ||
  fail "gio launch of the installed entry failed: $(cat "$work/gio.out")"
win=$(wait_window "bez přípony.*POUZE PRO ČTENÍ" 300)
[ -n "$win" ] || fail "gio launch of the installed entry did not open the drawing without its extension"
app_pid=$(xdotool getwindowpid "$win")
caption=$(xdotool getwindowname "$win")
case "$caption" in
  *"bez přípony"*"POUZE PRO ČTENÍ"*) ;;
  *) fail "the drawing launched from the entry is captioned \"$caption\"" ;;
esac
expect_prompt "Počáteční bod čáry"
park
settled_shot launched
n=$(lit_pixels launched 0 30 "$area_w" $((area_h - 60)))
[ "${n:-0}" -ge 100 ] || fail "the drawing launched from the entry shows $n pixels of its lines"
leave_answering_no "of the launched drawing"
[ "$(md5sum <"$drawings/bez přípony")" = "$plain_sum" ] || fail "the drawing launched from the entry was written"
[ -z "$(find "$drawings" -maxdepth 1 -iname "bez přípony.*")" ] || fail "a drawing was written beside the launched one"
echo "gio launch of the installed entry: \"$caption\""

# The user's station and folders, where the user's programs put them.
for f in .config/archdesk .config/archdesk/voxt.cfg Výkresy; do
  [ -e "$uhome/$f" ] || fail "the user has no $f: $(ls -a "$uhome/.config/archdesk" 2>&1 | tr '\n' ' ')"
done
[ -z "$(find "$uhome" \! -uid "$uid" -print -quit)" ] || fail "the user's home holds files of others: $(find "$uhome" \! -uid "$uid" | head -3)"
# Nothing changed under /usr, and the user wrote nowhere but the home and
# the temporary and runtime folders.
find "$root/usr" -xdev -printf '%p %s %T@ %m %u\n' | sort >"$work/usr.after"
diff "$work/usr.before" "$work/usr.after" >"$work/usr.diff" || fail "/usr changed in the root: $(head "$work/usr.diff")"
others=$(find "$root" -xdev -uid "$uid" \! -path "$uhome" \! -path "$uhome/*" \! -path "$root/tmp/*" \
  \! -path "$root/run/user/$uid" \! -path "$root/run/user/$uid/*" | head -5)
[ -z "$others" ] || fail "the user wrote outside the home: $others"

# A package whose Depends leaves out a library the suite links (the roof
# libraries' polygon clipping) installs, but the root then tells which
# library is missing and which package has it.
mkdir "$work/short" && dpkg-deb -R "$deb" "$work/short/tree" || fail "the package cannot be unpacked"
grep -q "^Depends:.*libpolyclipping22" "$work/short/tree/DEBIAN/control" || fail "the package does not depend on libpolyclipping22"
sed -i 's/, *libpolyclipping22\( ([^)]*)\)\?//' "$work/short/tree/DEBIAN/control"
dpkg-deb -b "$work/short/tree" "$work/short/archdesk_9.0.0_amd64.deb" >/dev/null || fail "the short package cannot be made"
root2=$(mktemp -d /tmp/archdesk-root.XXXXXX) || fail "no folder for the second root"
AD_ROOT_CACHE="$build/package-root" "$src/scripts/package-root.sh" "$root2" "$work/short/archdesk_9.0.0_amd64.deb" \
  2>"$work/short.log"
rc=$?
[ "$rc" = 1 ] || fail "a package short of a dependency gave $rc: $(cat "$work/short.log")"
grep -q "libroofgenx.so: libpolyclipping.so.22 (na stroji sestavení z balíku libpolyclipping22)" "$work/short.log" ||
  fail "the missing library is not named: $(cat "$work/short.log")"
echo "the short package: $(grep -c 'libpolyclipping.so.22' "$work/short.log") libraries without libpolyclipping.so.22 named"
echo "the user's station: $(ls "$uhome/.config/archdesk" | wc -l) files in ~/.config/archdesk"
echo "drawings of the user: $(ls "$drawings" | tr '\n' ' ')"
echo "ok"
