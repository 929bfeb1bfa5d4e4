#!/usr/bin/env bash
# The companion programs with real X events on a virtual display, on an
# installation of their own (its station files in a folder of the journey,
# the registry naming it): in the configuration program the old plot style
# is chosen, plotter 2 gets the HP-GL driver writing into a file with a
# Czech message, the drawing folder is renamed to a new Czech folder that
# the program offers to create, and OK saves; the project manager switches
# project management on, creates the project DUM1 with a Czech description
# and activates it; the picture viewer opens a POF picture, saves it as a
# BMP under a Czech name, which is compared with the reviewed picture, and
# is moved and closed: started again it opens where it was left. The
# configuration program's report page starts the copy tool. A picture
# of each window after every step must differ from the one before. Exit 77:
# Xvfb, xdotool or ImageMagick missing.
set -uo pipefail
exe="$1" projekt="$2" pixview="$3" fixture="$4" reference="$5"
. "$(dirname "$0")/e2e_lib.sh"
command -v import >/dev/null && command -v convert >/dev/null && command -v compare >/dev/null || exit 77

inst="$work/inst"
mkdir -p "$inst" "$work/xdg/archdesk"
for f in voxt.cfg CRT9.LOG OUTPUT.LOG DISKLESS.DIR CONFIG7.MSG VELMAR32.INI; do
  cp "$home/$f" "$inst/" || fail "the installed file $f is missing beside the programs"
done
# The folders the station file names exist, as in an installation.
grep -a -i '^PATH[A-Z0-9]*=' "$inst/voxt.cfg" | cut -d= -f2- | tr -d '"\r' | tr '\\' / | while read -r d; do
  case "$d" in "" | /*) ;; *) mkdir -p "$inst/$d" ;; esac
done
printf 'archdesk-registry 1\nK HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessaron\\VELMAR\\9.00\\archdesk\nV Path=1 s:%s/\nV STATION=1 s:ST01\n' \
  "$inst" >"$work/xdg/archdesk/registry"
export XDG_CONFIG_HOME="$work/xdg"
start_display

# A picture of window $1 named $2; with $3 it must differ from picture $3 in
# at least 200 pixels.
step() {
  sleep 0.4
  import -window "$1" "$work/$2.png" 2>/dev/null || fail "no picture of the window for $2"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$2.png" "$AD_E2E_SHOTS/$journey-$2.png"
  guide_copy "$2"
  if [ -n "${3:-}" ]; then
    local n
    n=$(compare -metric AE "$work/$3.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1)
    [ "${n%.*}" -ge 200 ] 2>/dev/null || fail "step $2 changed nothing on the screen ($n pixels)"
  fi
}
# Waits until the program ended (up to 10 s).
wait_end() {
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "$1 did not end"
  wait "$app_pid" 2>/dev/null
  app_pid=""
}
key() { grep -a -i "^$1=" "$inst/voxt.cfg" | head -1 | cut -d= -f2- | tr -d '\r'; }

# ---- The configuration program ----------------------------------------------------------
"$exe" >"$work/out" 2>"$work/err" &
app_pid=$!
win=$(wait_window "VELMAR konfigurace")
[ -n "$win" ] || fail "no configuration window: $(tail -3 "$work/err")"
step "$win" config-opened
click_at "$win" 45 318  # Jako ve verzi 9
step "$win" config-oldstyle config-opened
click_at "$win" 128 24  # the Plotr tab
step "$win" config-plotter config-oldstyle
click_at "$win" 213 84  # Plotr 2
click_at "$win" 337 124 # the driver: Plotr HP-GL
xdotool key Down Down Return
sleep 0.3
click_at "$win" 337 180 # the port: SOUBOR
xdotool key Down Down Down Down Down Return
sleep 0.3
click_at "$win" 337 348
xdotool type --delay 40 "PLAN"
click_at "$win" 337 376
xdotool key ctrl+a
xdotool type --delay 40 "Příliš žluťoučký kůň"
step "$win" config-plotter2 config-plotter
click_at "$win" 190 24  # the Složky tab
step "$win" config-folders config-plotter2
click_at "$win" 420 215 # the drawing folder
xdotool key ctrl+a
xdotool type --delay 40 'plány\'
xdotool key Tab
box=$(wait_dialog)
[ -n "$box" ] || fail "leaving a folder that does not exist asked nothing"
step "$box" config-create-question
xdotool key alt+a        # Ano
wait_closed "$box" "of the folder question"
[ -d "$inst/plány" ] || fail "the new folder was not made"
step "$win" config-folder-made config-folders
click_at "$win" 277 24  # the Technické info tab
step "$win" config-report config-folder-made
click_at "$win" 471 377 # Obnovit výkres starts the copy tool
copy=$(wait_window "^drawcopy$")
[ -n "$copy" ] || fail "the copy tool did not start"
step "$copy" config-drawcopy
copy_pid=$(xdotool getwindowpid "$copy" 2>/dev/null)
[ -n "$copy_pid" ] && kill "$copy_pid"
click_at "$win" 263 425 # OK
wait_end "the configuration program"
[ "$(key PLOT2NAME)" = "HPGL    " ] || fail "plotter 2's driver is '$(key PLOT2NAME)'"
[ "$(key PLOT2PORT)" = "FILE" ] || fail "plotter 2's port is '$(key PLOT2PORT)'"
[ "$(key PLOT2PARAMETER)" = "PLAN" ] || fail "plotter 2's file is '$(key PLOT2PARAMETER)'"
[ "$(key PLOT2MESSAGE | iconv -f cp852 -t utf-8)" = "Příliš žluťoučký kůň" ] ||
  fail "plotter 2's message is '$(key PLOT2MESSAGE | iconv -f cp852 -t utf-8)'"
[ "$(key PATHDRAWING | iconv -f cp1250 -t utf-8)" = '"PLÁNY\"' ] ||
  fail "the drawing folder is '$(key PATHDRAWING | iconv -f cp1250 -t utf-8)'"
grep -q "^OldStyle=2" "$inst/VELMAR32.INI" || fail "the plot style was not saved"
[ -f "$inst/VOXTSAVE.CFG" ] || fail "no backup of the station file"

# ---- The project manager ------------------------------------------------------------------
"$projekt" >"$work/out" 2>"$work/err" &
app_pid=$!
win=$(wait_window "Správa projektů")
[ -n "$win" ] || fail "no project manager window: $(tail -3 "$work/err")"
step "$win" projekt-opened
click_at "$win" 430 50   # Správa projektů je aktivní
step "$win" projekt-on projekt-opened
click_at "$win" 148 211  # Nový
dlg=$(wait_window "Založení nového projektu")
[ -n "$dlg" ] || fail "Nový opened no dialog"
xdotool type --delay 40 "DUM1"
xdotool key Return
wait_closed "$dlg" "of the new project"
step "$win" projekt-new projekt-on
click_at "$win" 60 131   # the new project's row
click_at "$win" 235 211  # Aktivovat
click_at "$win" 239 279  # Popis
xdotool type --delay 40 "Příliš žluťoučký kůň"
step "$win" projekt-active projekt-new
click_at "$win" 585 459  # OK
wait_end "the project manager"
[ "$(key DOPROJECT)" = "TRUE" ] || fail "project management is '$(key DOPROJECT)'"
[ "$(key CURRENTPROJECT)" = "DUM1" ] || fail "the current project is '$(key CURRENTPROJECT)'"
pdf=$(find "$inst" -iname DUM1.pdf | head -1)
[ -n "$pdf" ] || fail "no data file of DUM1"
head -1 "$pdf" | tr -d '\r' | iconv -f cp1250 -t utf-8 | grep -q "^Popis        = Příliš žluťoučký kůň" ||
  fail "the description is '$(head -1 "$pdf" | tr -d '\r' | iconv -f cp1250 -t utf-8)'"
"$projekt" --list | grep -q "^DUM1	.*	Ano$" || fail "projekt --list does not show DUM1 active"

# ---- The picture viewer -------------------------------------------------------------------------
"$pixview" >"$work/out" 2>"$work/err" &
app_pid=$!
win=$(wait_window "^pixview$")
[ -n "$win" ] || fail "no picture viewer window: $(tail -3 "$work/err")"
step "$win" pixview-opened
click_at "$win" 30 9     # Soubor > Otevřít
xdotool key Down Return
dlg=$(wait_dialog "Otevřít")
[ -n "$dlg" ] || fail "Otevřít opened no file dialog"
sleep 0.5
xdotool type --delay 30 "$fixture"
xdotool key Return
wait_closed "$dlg" "of the picture to open"
step "$win" pixview-loaded pixview-opened
click_at "$win" 30 9     # Soubor > Uložit jako
xdotool key Down Down Return
dlg=$(wait_dialog "Uložit jako")
[ -n "$dlg" ] || fail "Uložit jako opened no file dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "$work/uložený obrázek.bmp"
xdotool key Return
wait_closed "$dlg" "of the picture to save"
step "$win" pixview-saved pixview-loaded
[ -f "$work/uložený obrázek.bmp" ] || fail "the picture was not saved as a BMP file"
n=$(compare -metric AE "$work/uložený obrázek.bmp" "$reference" null: 2>&1 | cut -d' ' -f1)
[ "$n" = 0 ] || fail "the saved BMP differs from the reviewed picture in $n pixels"
xdotool windowmove "$win" 150 120
sleep 0.3
click_at "$win" 30 9     # Soubor > Konec
xdotool key Up Return
wait_end "the picture viewer"
"$pixview" >"$work/out" 2>"$work/err" &
app_pid=$!
win=$(wait_window "^pixview$")
[ -n "$win" ] || fail "the picture viewer did not start again"
pos=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p')
[ "$pos" = "150,120" ] || fail "the viewer opened at $pos, not where it was closed (150,120)"
step "$win" pixview-again
echo "ok"
