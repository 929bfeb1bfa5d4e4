#!/usr/bin/env bash
# The suite installed as Linux software and used by a plain user: the build
# is installed with "cmake --install" into a folder of its own, made
# read-only, and the installed program is started on a virtual display by a
# new user account that may not write there. The user makes a new drawing
# through the start assistant, draws a line, saves it as
# "Příliš žluťoučký kůň.vx6" through the file menu and leaves the program;
# the drawing copy works on it in the same station; a user whose station
# cannot be made is told so in a box naming the folder.
# The drawings are in that user's ~/Výkresy, the settings in the user's
# ~/.config/archdesk, and the installed tree is exactly as it was installed.
# With "deb" the Debian package is made and checked (its fields, contents and
# dependencies: a simulation, nothing is installed on the machine) and the
# tree it holds is unpacked and used the same way.
# Exit 77: Xvfb, xdotool, ImageMagick or tesseract with Czech, root (for the
# user account) or useradd missing, or a sanitizer build.
set -uo pipefail
build="$1"  # the build folder (the suite built in it)
how="${2:-install}"  # install: "cmake --install"; deb: the Debian package unpacked
exe="$build/bin/archdesk"
[ "$(id -u)" = 0 ] && command -v useradd >/dev/null && command -v runuser >/dev/null || exit 77
# A sanitizer build is no program to install: its run-time options (the
# leak report's suppressions) do not reach a plain user's clean environment.
ldd "$exe" 2>/dev/null | grep -q 'libasan' && exit 77
. "$(dirname "$0")/e2e_lib.sh"
need_screen_tools

prefix=$(mktemp -d /tmp/archdesk-installed.XXXXXX) || fail "no folder to install into"
root="$prefix"
user="adj$$"
uhome=""
extra_cleanup() {
  id "$user" >/dev/null 2>&1 && userdel "$user" 2>/dev/null
  [ -n "$uhome" ] && rm -rf "$(dirname "$uhome")"
  chmod -R u+w "$root" 2>/dev/null
  rm -rf "$root"
}

# Installed, then read-only for everyone: the user must not need to write it.
if [ "$how" = deb ]; then
  # The Debian package, unpacked as dpkg would put it under /usr.
  command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || exit 77
  (cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/install.log" 2>&1) || fail "cpack: $(tail -3 "$work/install.log")"
  deb=$(ls "$work"/pkg/archdesk_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no package made: $(tail -3 "$work/install.log")"
  info=$(dpkg-deb --field "$deb" Package Version Architecture Depends Description)
  grep -q "^Package: archdesk" <<<"$info" || fail "the package is not named archdesk: $info"
  grep -q "^Depends:.*libqt6widgets6" <<<"$info" || fail "the package does not depend on Qt: $info"
  dpkg-deb --contents "$deb" >"$work/contents" || fail "the package cannot be read"
  for f in usr/bin/archdesk usr/lib/archdesk/libadplatform.so usr/share/archdesk/voxt.cfg \
    usr/share/applications/archdesk.desktop usr/share/mime/packages/archdesk.xml \
    usr/share/icons/hicolor/scalable/apps/archdesk.svg usr/share/man/man1/archdesk.1.gz \
    usr/share/doc/archdesk/copyright usr/share/archdesk/docs/prirucka.md usr/share/archdesk/init/STANDARD.PEN; do
    grep -q " \./$f\$" "$work/contents" || fail "the package has no $f"
  done
  grep -Eq "_tests$|_bench$" "$work/contents" && fail "the package holds tests or benchmarks"
  # Every dependency can be met here (a simulation: nothing is installed).
  if command -v apt-get >/dev/null; then
    apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "the package's dependencies cannot be met: $(tail -5 "$work/apt.log")"
  fi
  dpkg-deb -x "$deb" "$prefix" || fail "the package cannot be unpacked"
  prefix="$prefix/usr"
else
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -3 "$work/install.log")"
fi
for d in bin lib/archdesk share/archdesk share/applications share/mime/packages share/man/man1; do
  [ -d "$prefix/$d" ] || fail "the installed tree has no $d"
done
[ -x "$prefix/bin/archdesk" ] || fail "no installed program"
[ -f "$prefix/share/archdesk/voxt.cfg" ] || fail "no shipped station file"
ls "$prefix"/bin | grep -q "_tests$" && fail "tests were installed: $(ls "$prefix/bin")"
ldd "$prefix/bin/archdesk" | grep -q "not found" && fail "the installed program misses libraries: $(ldd "$prefix/bin/archdesk" | grep 'not found')"
chmod 755 "$root"
chmod -R a-w "$root"
find "$root" -printf '%p %s %T@ %m\n' | sort >"$work/tree.before"

# A plain user with a Czech home folder.
base=$(mktemp -d /tmp/archdesk-home.XXXXXX) || fail "no folder for the user's home"
chmod 755 "$base"
uhome="$base/Příliš žluťoučký kůň úpěl ďábelské ódy"
useradd -M -d "$uhome" -s /bin/sh "$user" || fail "the user account cannot be made"
mkdir -p "$uhome" && chown "$user:" "$uhome" && chmod 700 "$uhome"
runuser -u "$user" -- test -w "$prefix/share/archdesk" && fail "the user may write the installed data"
urun="$base/run"
mkdir -m 700 "$urun" && chown "$user:" "$urun"
# The program as that user: its own home, runtime folder and environment.
cat >"$work/as-user.sh" <<EOF
#!/bin/sh
exec runuser -u "$user" -- env -i HOME="$uhome" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
  LANG=C.UTF-8 DISPLAY="\$DISPLAY" XDG_RUNTIME_DIR="$urun" "$prefix/bin/archdesk" "\$@"
EOF
chmod 755 "$work/as-user.sh"
exe="$work/as-user.sh"

name="Prvni$$"
new_drawing "$name"
expect_user_home "$uhome"

# The shipped station's first prompt, read as the user reads it.
park
shot empty
expect_prompt "Počáteční bod čáry"
# One line: two clicks, Shift+F10 ends the chain; the line is on the screen.
work_click 200 150
work_click 420 330
xdotool key shift+F10
park
shot line
expect_changed empty line 0 30 "$area_w" $((area_h - 30)) 20 "the line was not drawn"
expect_prompt "Počáteční bod čáry"

# Saved under a Czech name through the file menu ("Uložit &jako"): the save
# dialog opens in the drawing folder.
czech="Příliš žluťoučký kůň"
# Soubor > Uložit jako into the user's drawing folder, named as typed.
save_copy_as "$czech" "$drawings" ".vx6"
saved_dwg=$saved_name
sleep 0.5

# Left through the file menu's last item, saving on the way out.
leave_through_file_menu
expect_saved_drawing "$saved_dwg" 1 "$user"
# The companion programs work in the same station: the drawing copy makes a
# checked copy from the user's drawing on the station's prototype.
runuser -u "$user" -- env -i HOME="$uhome" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$urun" \
  "$prefix/bin/drawcopy" "$saved_dwg" "$drawings/kopie.vx6" >"$work/drawcopy.out" 2>&1 ||
  fail "the drawing copy failed: $(tail -3 "$work/drawcopy.out")"
[ -s "$drawings/kopie.vx6" ] || fail "the drawing copy wrote nothing: $(tail -3 "$work/drawcopy.out")"
# A station that cannot be made (the home is a file) is named in a box on
# the display, and the program ends with code 1.
: >"$base/soubor"
chown "$user:" "$base/soubor"
runuser -u "$user" -- env -i HOME="$base/soubor" PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" \
  XDG_RUNTIME_DIR="$urun" "$prefix/bin/archdesk" >"$work/bad.out" 2>"$work/bad.err" &
bad_pid=$!
extra_pids+=("$bad_pid")
box=$(wait_window "Chyba")
[ -n "$box" ] || fail "no box says that the station cannot be made: $(tail -3 "$work/bad.err")"
grep -q "Složku \"$base/soubor/.config/archdesk/\" nelze vytvořit" "$work/bad.err" ||
  fail "the message does not name the folder: $(cat "$work/bad.err")"
xdotool windowfocus --sync "$box" key Return 2>/dev/null || xdotool key Return
for _ in $(seq 50); do kill -0 "$bad_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bad_pid" 2>/dev/null && fail "the program did not end after the box"
wait "$bad_pid"
rc=$?
[ "$rc" = 1 ] || fail "the program without its station ended with code $rc"
# Nothing was written into the installed tree.
find "$root" -printf '%p %s %T@ %m\n' | sort >"$work/tree.after"
diff "$work/tree.before" "$work/tree.after" >"$work/tree.diff" || fail "the installed tree changed: $(head "$work/tree.diff")"
echo "drawings of the user: $(ls "$drawings" | tr '\n' ' ')"
echo "ok"
