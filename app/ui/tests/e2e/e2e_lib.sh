# shellcheck shell=bash disable=SC2034,SC2154
# (`exe` comes from the journey; the pictures' fields are the journeys'.)
# Shared steps of the end-to-end journeys: the program run from a folder of
# the journey's own, a virtual display of its own on a free number, the
# program started there, windows awaited by name, and the display and the
# program always stopped at the end. Sourced by the journey scripts, which
# set `exe` first. Exit 77: Xvfb or xdotool missing.
#
# The journeys that look at the screen (the `shot`, `expect_*` and `menu`
# steps below) also need ImageMagick and tesseract with its Czech data; the
# pictures they take are kept in $AD_E2E_SHOTS when that is set.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
# The program runs from a folder of its own beside the built one: programs
# and libraries hard-linked (the program finds its folder from its own path,
# which a symbolic link would lead back to the built one), settings, lists
# and folders copied. What it writes stays in that folder, the built one is
# left as it was, and journeys can run side by side.
built=$(cd "$(dirname "$exe")" && pwd)
home=$(mktemp -d "$built/../e2e-home.XXXXXX") || { echo "FAIL: no program folder of the journey's own"; exit 1; }
for f in "$built"/*; do
  b=${f##*/}
  if [ -d "$f" ]; then cp -a "$f" "$home/"
  elif [ -x "$f" ] || [[ "$b" == *.so* ]]; then ln "$f" "$home/$b" 2>/dev/null || cp -p "$f" "$home/$b"
  else cp -p "$f" "$home/"; fi
done
exe="$home/${exe##*/}"
# The user's settings too (the registry, the toolkit's dialog history).
mkdir -p "$work/config" "$work/cache" "$work/data"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
# Files a journey keeps and puts back (elsewhere than the journey's folder).
saved=()
xvfb_pid="" app_pid=""
# Further processes a journey starts (stopped with the program).
extra_pids=()
extra_cleanup() { :; }
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  for p in "${extra_pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  for f in "${saved[@]}"; do cp -p "$work/$(basename "$f").saved" "$f"; done
  # The drawings the journey made, kept where AD_E2E_KEEP_DRAWINGS names
  # (the station's prototype copies left out), named after the journey; a
  # drawing the program still held is kept from its held name (.VXL) as the
  # drawing it last saved.
  if [ -n "${AD_E2E_KEEP_DRAWINGS:-}" ] && mkdir -p "$AD_E2E_KEEP_DRAWINGS"; then
    find "$home" "$work" -type f \( -iname '*.vx6' -o -iname '*.vxl' \) -not -path '*/default/*' 2>/dev/null |
      while read -r f; do
        local b=${f##*/}
        case "$b" in *.[vV][xX][lL]) b="${b%.*}.vx6" ;; esac
        cp -p "$f" "$AD_E2E_KEEP_DRAWINGS/$journey-$b"
      done
  fi
  extra_cleanup
  rm -rf "$work"
  case "$home" in */e2e-home.*) rm -rf "$home" ;; esac
}
trap cleanup EXIT
# Stopped from outside (a test's time out), the journey still cleans up.
trap 'exit 143' TERM INT HUP
fail() { echo "FAIL: $*"; exit 1; }
# A runtime folder of its own, so a copy of the program that a user or another
# test run has open does not hold the single-instance guard against this one.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

# Starts a virtual display on a free number (the server takes the first
# free one itself, so that journeys started at the same time never share a
# display) and makes it the display. Its keyboard carries the Czech letters
# (e2e_keys.py), so that typed text keeps them however slowly the program
# reads its keys; the server keeps that keyboard between clients.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local n=""
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$work/display")
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "the virtual display did not start: $(tail -3 "$work/xvfb.log")"
    sleep 0.1
  done
  [ -n "$n" ] || fail "the virtual display gave no number"
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  [ -x /usr/bin/python3 ] && /usr/bin/python3 "$e2e_dir/e2e_keys.py"
  return 0
}

# Starts the program on the display (with the switches in `exe_args`).
exe_args=()
start_program() {
  "$exe" "${exe_args[@]}" >"$work/out" 2>"$work/err" &
  app_pid=$!
}

# The first visible window whose name matches, waited for up to 20 s (`$2`
# tenths of a second when given; empty when none came): a start under the
# sanitizers on a loaded machine may take that long.
wait_window() {
  local w=""
  for _ in $(seq "${2:-200}"); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

# A left click at a place of a window (its own coordinates).
click_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  sleep 0.2
}

# The program's end code `$1` as the journey judges it, the code it expects
# being `$2`. Under the sanitizers the leak check at the end stops every
# thread through a tracer, which now and then crashes by itself on a loaded
# machine ("Tracer caught signal 11 ... LeakSanitizer has encountered a
# fatal error"): the process then aborts, and the code the program gave is
# lost. Only then, and only when the log holds no leak report and no other
# sanitizer error, `$2` is taken, with a note on standard error; any other
# code stands as it is.
ended_code() {
  local rc="$1" want="$2" log="${3:-$work/err}"
  if [ "$rc" != "$want" ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" 2>/dev/null &&
    grep -q "Tracer caught signal" "$log" &&
    ! grep -q -e "detected memory leaks" -e "ERROR: AddressSanitizer" -e "runtime error:" "$log"; then
    echo "NOTE: the leak check at the program's end could not run (its tracer crashed); the end is taken as code $want" >&2
    echo "$want"
    return 0
  fi
  echo "$rc"
}

# Answers the question box other than the main window `$1` with Alt+Y until
# the program has ended; its exit code. Every question that comes on the
# way out is answered, however late (Konec asks whether to save, a save may
# ask again); under a heavy load the saving and the ending may take a while,
# so the program is given up to 40 s to end.
answer_yes_until_exit() {
  local box="" seen=0 t0=$SECONDS
  for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$1" | head -1)
    [ -n "$box" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  while kill -0 "$app_pid" 2>/dev/null; do
    [ $((SECONDS - t0)) -lt 40 ] || fail "answering the question did not end the program"
    if [ -n "$box" ]; then
      seen=1
      xdotool windowfocus "$box" 2>/dev/null
      xdotool key alt+a  # "&Ano", Qt's Czech Yes
    elif [ "$seen" = 0 ] && [ $((SECONDS - t0)) -lt 11 ]; then
      # No box found by its caption: the key goes where the keyboard is.
      xdotool key alt+a
    fi
    sleep 0.3
    box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$1" | head -1)
  done
  wait "$app_pid"
  local rc=$?
  rc=$(ended_code "$rc" 0)
  app_pid=""
  return "$rc"
}

# ---- Looking at the screen as the user does --------------------------------

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
journey=$(basename "$0" .sh)
# A failure leaves a picture of the whole screen in $AD_E2E_SHOTS.
fail() {
  echo "FAIL: $*"
  [ -n "${AD_E2E_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ] && mkdir -p "$AD_E2E_SHOTS" &&
    import -window root "$AD_E2E_SHOTS/$journey-failed.png" 2>/dev/null
  exit 1
}
shotpy() { /usr/bin/python3 "$e2e_dir/e2e_shot.py" "$@"; }
# With AD_GUIDE_SHOTS set, the pictures the user guide shows are copied
# there under the guide's names: the table scripts/guide-shots.tsv names
# them (journey, picture, the guide's name). scripts/guide-screenshots.sh
# runs the journeys so and puts the pictures into docs/obrazky.
guide_table="$e2e_dir/../../../../scripts/guide-shots.tsv"
guide_copy() {
  [ -n "${AD_GUIDE_SHOTS:-}" ] && [ -f "$guide_table" ] && [ -f "$work/$1.png" ] || return 0
  local j p n
  while IFS=$'\t' read -r j p n _; do
    [ "$j" = "$journey" ] && [ "$p" = "$1" ] && mkdir -p "$AD_GUIDE_SHOTS" && cp "$work/$1.png" "$AD_GUIDE_SHOTS/$n.png"
  done <"$guide_table"
  return 0
}
# One thread for OCR: its thread pool spins on a busy machine.
export OMP_THREAD_LIMIT=1

# Exit 77 unless the tools that read the screen are at hand.
need_screen_tools() {
  command -v import >/dev/null && command -v convert >/dev/null && command -v tesseract >/dev/null &&
    [ -x /usr/bin/python3 ] && tesseract --list-langs 2>/dev/null | grep -qx ces || exit 77
  screen_tools=1
}

# Starts the display and the program and makes a new drawing named `$1`
# through the start assistant; `win` is the main window, and (with the
# screen tools) the first picture taken ("opened") gives the work window's
# place.
new_drawing() {
  start_display
  start_program
  win=$(wait_window VELMAR)
  [ -n "$win" ] || fail "no main window: $(tail -3 "$work/err")"
  local dlg
  dlg=$(wait_window "Start Asistent")
  [ -n "$dlg" ] || fail "the start assistant did not open: $(tail -3 "$work/out")"
  sleep 0.5
  # The page of a new drawing: its name typed over the proposed one, the
  # assistant's defaults as they are ("Použít prototyp" ticked, the
  # station's prototype chosen), OK. With `$2` = "bez-prototypu" the box is
  # unticked first: the new drawing is made without the prototype.
  click_at "$dlg" 60 24
  click_at "$dlg" 220 133
  xdotool key ctrl+a
  xdotool type "$1.VX6"
  [ "${2:-}" = bez-prototypu ] && click_at "$dlg" 41 188
  click_at "$dlg" 370 437
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || fail "the new drawing did not open"
  sleep 0.5
  [ -n "${screen_tools:-}" ] && shot opened
  return 0
}

# A new drawing `$1` (new_drawing) with one line down the work window at
# x 200, saved with Ctrl+S, the info line saying so.
new_drawing_with_line() {
  new_drawing "$1"
  work_click 200 80
  work_click 200 300
  xdotool key shift+F10
  expect_prompt "Počáteční bod čáry nebo funkční klávesa"
  xdotool key ctrl+s
  expect_info "je uložen"
}

# A picture of the main window named `$1` ($work/$1.png and .ppm, a copy in
# $AD_E2E_SHOTS); the work window's place in it is `area_x area_y area_w
# area_h`.
shot() {
  [ -n "${win:-}" ] || fail "no main window to take a picture of"
  sleep 0.3
  import -window "$win" "$work/$1.png" 2>/dev/null || fail "no picture of the window could be taken"
  last_shot="$1"
  convert "$work/$1.png" "ppm:$work/$1.ppm"
  local a=""
  # A window drawn again (after a dialog closed, say) may not show its work
  # window for a moment: the picture is taken again for up to 3 s.
  for _ in $(seq 10); do
    a=$(shotpy area "$work/$1.ppm") && break
    a=""
    sleep 0.3
    import -window "$win" "$work/$1.png" 2>/dev/null || fail "no picture of the window could be taken"
    convert "$work/$1.png" "ppm:$work/$1.ppm"
  done
  [ -n "$a" ] || fail "no work window in the picture $1"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$1.png" "$AD_E2E_SHOTS/$journey-$1.png"
  guide_copy "$1"
  read -r area_x area_y area_w area_h <<<"$a"
}

# The mouse at a place of the work window (relative to its top left corner
# in the last picture) and a left click there.
work_move() { xdotool mousemove --window "$win" $((area_x + $1)) $((area_y + $2)); sleep 0.15; }
work_click() { work_move "$1" "$2"; xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; sleep 0.25; }

# The text of the prompt line (`$2` = prompt) or the info line (`$2` = info)
# of picture `$1`, read by OCR.
line_text() {
  local h top left=0
  h=$(identify -format %h "$work/$1.png")
  # The info line's text begins after its icon, which OCR would read as a
  # letter or a digit.
  if [ "$2" = prompt ]; then top=$((h - 44)); else top=$((h - 22)) left=28; fi
  convert "$work/$1.png" -crop "$((760 - left))x22+$left+$top" +repage -colorspace gray -scale 400% "$work/line.png"
  tesseract "$work/line.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' '
}

# Waits up to `$3` s (8 unless given) until the prompt line (`$1` = prompt)
# or the info line (`$1` = info) shows `$2`; status 1 when it did not, the
# text last read in `line_read`. The last picture taken is named after the
# step.
wait_line() {
  local which="$1" want="$2" t="${3:-8}" end
  end=$((SECONDS + t))
  step=$((${step:-0} + 1))
  while :; do
    shot "step$step"
    line_read=$(line_text "step$step" "$which")
    shotpy match "$want" "$line_read" >/dev/null && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.3
  done
}
expect_line() {
  wait_line "$@" || fail "the $1 line does not show \"$2\" but \"$line_read\" (picture step$step)"
}
expect_prompt() { expect_line prompt "$@"; }
expect_info() { expect_line info "$@"; }

# Pixels changed between two pictures in a rectangle of the work window
# (X Y W H relative to it).
changed_pixels() { shotpy changed "$work/$1.ppm" "$work/$2.ppm" "$3" "$4" "$5" "$6"; }
# Drawn pixels in a rectangle of the work window of a picture.
lit_pixels() { shotpy lit "$work/$1.ppm" "$2" "$3" "$4" "$5"; }

# The checks of a picture below wait for the program: when the picture they
# check is the last one taken and the check fails, it is taken again until
# the check holds or `check_wait` seconds (8) have passed. retake <picture>
# <end>: status 1 when the picture is an older one or the time is up.
check_wait=8
retake() {
  [ "$1" = "${last_shot:-}" ] && [ "$SECONDS" -lt "$2" ] || return 1
  shot "$1"
}

# Fails unless at least `$6` pixels (20 unless given) changed between
# pictures `$1` and `$2` in rectangle X Y W H; `$7` says what should show.
expect_changed() {
  local n end=$((SECONDS + check_wait))
  while :; do
    n=$(changed_pixels "$1" "$2" "$3" "$4" "$5" "$6")
    [ "$n" -ge "${7:-20}" ] && return 0
    retake "$2" "$end" || fail "${8:-the screen did not change} ($n pixels changed from $1 to $2 in $3,$4 ${5}x$6)"
  done
}
# Fails unless at least `$6` pixels (20 unless given) are drawn in rectangle
# X Y W H of picture `$1`, or (`$6` = 0) unless none is.
expect_lit() {
  local n min="${6:-20}" end=$((SECONDS + check_wait))
  while :; do
    n=$(lit_pixels "$1" "$2" "$3" "$4" "$5")
    if [ "$min" = 0 ]; then
      [ "$n" -le 3 ] && return 0
      retake "$1" "$end" || fail "${7:-something is drawn there} ($n pixels drawn in $2,$3 ${4}x$5 of $1)"
    else
      [ "$n" -ge "$min" ] && return 0
      retake "$1" "$end" || fail "${7:-nothing is drawn there} ($n pixels drawn in $2,$3 ${4}x$5 of $1)"
    fi
  done
}
expect_dark() { expect_lit "$1" "$2" "$3" "$4" "$5" 0 "${6:-}"; }

# The horizontal places of the menu bar's titles (the window's own
# coordinates).
declare -A menu_x=([Soubor]=30 [Zobrazit]=92 [Kreslení]=155 [Kreslení3D]=228 [Úpravy]=298 [Úpravy3D]=365
  [Architektura]=449 [Pohled]=520 [Nástroje]=580)

# The first visible window other than the main window whose `$1` (--name or
# --classname) matches `$2`, waited for `$3` tenths of a second; empty when
# none came.
other_window() {
  local w=""
  for _ in $(seq "$3"); do
    w=$(xdotool search --onlyvisible "$1" "$2" 2>/dev/null | grep -vx "$win" | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

# Opens menu `$1` of the menu bar with a click and clicks its item `$2`
# (counted from 0 down the menu, `$3` separators above it).
menu() {
  click_at "$win" "${menu_x[$1]}" 8
  local m
  m=$(other_window --classname . 20)
  [ -n "$m" ] || fail "the menu $1 did not open"
  eval "$(xdotool getwindowgeometry --shell "$m")"
  xdotool mousemove $((X + 40)) $((Y + 10 + 22 * $2 + 2 * ${3:-0}))
  sleep 0.2
  xdotool click 1
  sleep 0.4
}

# Opens menu `$1` of the menu bar with a click and clicks its item named
# `$2`, found by reading the menu (OCR): the items of a menu move (the file
# menu's recent drawings come in above its exchange items), so a place
# counted down the menu may open another item.
menu_text() {
  click_at "$win" "${menu_x[$1]}" 8
  local m y
  m=$(other_window --classname . 20)
  [ -n "$m" ] || fail "the menu $1 did not open"
  sleep 0.3
  import -window "$m" "$work/menu.png" 2>/dev/null || fail "no picture of the menu $1"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/menu.png" "$AD_E2E_SHOTS/$journey-menu.png"
  convert "$work/menu.png" -colorspace gray -scale 300% "$work/menu3.png"
  tesseract "$work/menu3.png" "$work/menu" -l ces --psm 6 tsv >/dev/null 2>&1
  y=$(shotpy menurow "$work/menu.tsv" "$2" 3) || fail "the menu $1 has no item \"$2\" (read: $(cut -f12 "$work/menu.tsv" | tr '\n' ' '))"
  eval "$(xdotool getwindowgeometry --shell "$m")"
  xdotool mousemove $((X + 40)) $((Y + y))
  sleep 0.2
  xdotool click 1
  sleep 0.4
}

# The pointer (and the cross-hairs that follow it) to the work window's top
# right corner, away from what the journeys draw.
park() { work_move $((area_w - 12)) 12; }

# The middle of what is drawn in a rectangle of the work window of a
# picture: `mid_x mid_y`.
middle_of() {
  local m
  m=$(shotpy middle "$work/$1.ppm" "$2" "$3" "$4" "$5") || fail "${6:-nothing is drawn} in $2,$3 ${4}x$5 of $1"
  read -r mid_x mid_y <<<"$m"
}

# The lines drawn along the height through the band of rows `$2`..`$2+$3`
# of picture `$1` (`$6` = across: the lines across through the band of
# columns), as `lines` (their places in the work window, left to right or
# top to bottom); fails unless there are `$4` of them, saying `$5`.
expect_lines() {
  local n end=$((SECONDS + check_wait))
  while :; do
    if [ "${6:-}" = across ]; then
      lines=$(shotpy rows "$work/$1.ppm" "$2" "$3")
    else
      lines=$(shotpy columns "$work/$1.ppm" "$2" "$3")
    fi
    n=$(wc -w <<<"$lines")
    [ "$n" = "$4" ] && return 0
    retake "$1" "$end" || fail "$5: $n lines in $1 ($lines), not $4"
  done
}

# The rows of the lines of colour `$2` ("R,G,B", such as the highlight's)
# drawn across the band of columns `$3`..`$3+$4` of picture `$1`, top to
# bottom (their places in the work window).
lines_of_colour() { shotpy rows "$work/$1.ppm" "$3" "$4" "$2"; }

# The text drawn in a rectangle of the work window of picture `$1` (X Y W H
# relative to the work window), read by OCR as a block of lines.
work_text() {
  convert "$work/$1.png" -crop "${4}x${5}+$((area_x + $2))+$((area_y + $3))" +repage -colorspace gray -negate \
    -scale 300% "$work/worktext.png"
  tesseract "$work/worktext.png" - -l ces --psm 6 2>/dev/null | tr "\n" " "
}

# A picture of window `$2` named `$1` ($work/$1.png, a copy in
# $AD_E2E_SHOTS); prints the window's text read by OCR.
window_text() {
  import -window "$2" "$work/$1.png" 2>/dev/null || { echo "no picture of the window $1"; return; }
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$1.png" "$AD_E2E_SHOTS/$journey-$1.png"
  guide_copy "$1"
  convert "$work/$1.png" -colorspace gray -scale 300% "$work/$1-text.png"
  tesseract "$work/$1-text.png" - -l ces --psm 6 2>/dev/null | tr "\n" " "
}

# The first visible window other than the main window (a dialog), waited for
# up to 30 s (a design library's dialog under the sanitizers on a loaded
# machine may take that long); empty when none came.
wait_dialog() { other_window --name "${1:-.}" 300; }

# Waits up to 20 s until dialog `$1` has closed.
wait_closed() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "the dialog ${2:-} did not close"
}

# The file dialog that key or item `$1` opened (the window named `$2`
# where another one is open beside the main window), once it has the
# keyboard: its window in `dlg` (the caller's own variable).
focus_file_dialog() {
  dlg=$(wait_dialog "${2:-.}")
  [ -n "$dlg" ] || fail "$1 opened no file dialog"
  sleep 0.5
  # The keys go to the dialog only once it has the keyboard: on a loaded
  # machine it may get it later than it is shown.
  xdotool windowfocus --sync "$dlg" 2>/dev/null
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dlg" ] && break
    sleep 0.1
  done
}

# The file dialog that key or item `$2` opened (the window named `$3`
# where another one is open beside the main window): the name `$1` typed
# into it, Return.
file_into_dialog() {
  local dlg
  focus_file_dialog "$2" "${3:-}"
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return
  # The dialog's completion list, filled by the toolkit in the background,
  # may open late over the typed name (an entry of the folder matched its
  # first letters) and take that Return: the dialog still open after 2 s
  # gets another.
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dlg" || break
    sleep 0.1
  done
  xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dlg" && xdotool key Return
  wait_closed "$dlg" "of the file"
}

# The label of key F(`$2` + 1) in picture `$1`, read by OCR in language `$3`.
key_text() {
  convert "$work/$1.png" -crop 60x18+34+$((141 + 22 * $2)) +repage -colorspace gray -scale 400% "$work/key.png"
  tesseract "$work/key.png" - -l "${3:-eng}" --psm 7 2>/dev/null
}

# A journey's macro program `$1` (name without extension) in the macro
# folder as the module selection lists it: its path in $program; the folder
# and MODULE.INI as they were come back with macro_cleanup.
macro_program() {
  [ -d "$home/macros" ] || { mkdir -p "$home/macros" && made_macros=1; }
  program="$home/macros/$1.VXX"
  [ -e "$home/MODULE.INI" ] && cp -p "$home/MODULE.INI" "$work/MODULE.INI.saved"
}
macro_cleanup() {
  rm -f "$program"
  [ -n "${made_macros:-}" ] && rmdir "$home/macros" 2>/dev/null
  if [ -e "$work/MODULE.INI.saved" ]; then cp -p "$work/MODULE.INI.saved" "$home/MODULE.INI"; else rm -f "$home/MODULE.INI"; fi
}

# Nástroje > Moduly: the macro program `$1` (its name without extension, in
# the macro folder) is found in the module selection, chosen under
# "Ostatní" and started with OK.
choose_module() {
  local dlg seen likeness
  menu Nástroje 5
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "Nástroje > Moduly opened no dialog"
  sleep 0.5
  seen=$(window_text choose "$dlg")
  likeness=$(shotpy match "Moduly Ostatní $1" "$seen" 0.5) ||
    fail "the module selection reads \"$seen\", without the macro (likeness $likeness)"
  click_at "$dlg" 98 99
  click_at "$dlg" 508 357
}

# The DXF settings dialog taken as it is: its OK button `$1` pixels left of
# its right edge; `$2` names the way in the failures.
dxf_settings_ok() {
  local settings
  settings=$(wait_dialog "DXF")
  [ -n "$settings" ] || fail "no $2 settings after the file was chosen"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$settings")"
  click_at "$settings" $((WIDTH - $1)) $((HEIGHT - 23))
  wait_closed "$settings" "of the $2 settings"
}

# The DXF exchange through the file menu: item `$1` of Soubor opens a file
# dialog, the file name `$2` is typed over the proposed one, then the DXF
# settings dialog is taken as it is (dxf_settings_ok `$3` `$4`).
dxf_through_file_menu() {
  menu Soubor "$1" 1
  file_into_dialog "$2" "Soubor > $4"
  dxf_settings_ok "$3" "$4"
}

# In the 3D menu's page of shapes: a cylinder 100 high (F7, Shift+F4) on
# the circle (F5) about work-window point `$1`,`$2` through `$3`,`$4`.
cylinder_from_shapes_page() {
  xdotool key F7
  xdotool key shift+F4
  sleep 0.3
  xdotool type 100
  xdotool key Return
  expect_info "výška"
  xdotool key F5
  sleep 0.5
  work_click "$1" "$2"
  expect_prompt "Zadejte bod na obvodu"
  work_click "$3" "$4"
}

# The isometric view (Pohled > 3D pohled, F6), the pointer parked.
isometric_view() {
  menu Pohled 12
  expect_prompt "Klikněte do kompasu"
  xdotool key F6
  expect_info "izometrický"
  park
}

# The 3D view (Pohled > 3D pohled), its 3D menu (Shift+F10) and the menu's
# page of shapes (Shift+F10).
shapes_page() {
  menu Pohled 12
  expect_prompt "Klikněte do kompasu"
  xdotool key shift+F10
  expect_prompt "Vyberte funkci 3D"
  xdotool key shift+F10
  expect_prompt "Vyberte 3D tvar"
}

# A new drawing named `$1`, Ortho off (its switch in the side bar), the 3D
# view (Pohled > 3D pohled), the 3D menu
# (Shift+F10) and its page of shapes (Shift+F10), then a torus there
# (Shift+F2) of a tube of radius 2 (F9) round the circle (F5) about
# work-window point 126,329 through 252,329: the settled picture `torus`,
# the pictures `empty` before it.
torus_from_shapes_page() {
  new_drawing "$1"
  park
  shot empty
  click_at "$win" 128 340
  shapes_page
  xdotool key shift+F2
  expect_prompt "toru"
  xdotool key F9
  sleep 0.3
  xdotool type 2
  xdotool key Return
  expect_prompt "toru"
  xdotool key F5
  sleep 0.5
  work_click 126 329
  expect_prompt "Zadejte bod na obvodu"
  work_click 252 329
  park
  settled_shot torus
  expect_changed empty torus 0 200 260 250 150 "the torus is not drawn"
}

# A new drawing named `$1` with the DXF file `$2` imported through the file
# menu (its settings as they are), then zoom all (Pohled > Maximální
# velikost): the settled picture `all`.
# The grid's dots switched off from the root menu (Shift+F10, the grid menu
# on Shift+F1, F2) and the root menu shown again: a plan imported at its
# millimetres shows them between its lines.
grid_dots_off() {
  xdotool key shift+F10
  xdotool key shift+F1
  expect_prompt "Zvolte nastavení rastru"
  xdotool key F2
  xdotool key shift+F10
  expect_prompt "Počáteční bod čáry nebo funkční klávesa"
}

dxf_import_zoom_all() {
  new_drawing "$1"
  dxf_through_file_menu 12 "$2" 166 "Import DXF"
  # The closing line counts what was read ("Hotovo: načteno 12 prvků").
  expect_info "Hotovo: načteno" 20
  xdotool key shift+F10
  menu Pohled 2
  park
  settled_shot all
  zoom_menu_left "Počáteční bod čáry nebo funkční klávesa"
}

# After Pohled > Maximální velikost the zoom menu waits for the first corner
# of a window; the break (Ctrl+C, with which every menu item begins) leaves
# it for the root menu's first page, whose prompt `$1` is waited for.
zoom_menu_left() {
  expect_prompt "Zadejte první roh okna lupy"
  xdotool key ctrl+c
  expect_prompt "$1"
}

# A picture named `$1` once the work window has stopped changing (two
# pictures in a row alike, beside the cross-hairs), waited for up to 8 s.
settled_shot() {
  local end=$((SECONDS + 8)) n
  shot "$1"
  while [ $SECONDS -lt $end ]; do
    sleep 0.3
    cp "$work/$1.ppm" "$work/settling.ppm"
    shot "$1"
    n=$(changed_pixels settling "$1" 0 30 "$area_w" $((area_h - 30)))
    [ "$n" -le 5 ] && return 0
  done
}

# Kreslení 3D > Kvádr with vertical boxes switched on and a box height of
# `$1` mm typed; the command then waits for the first corner.
vertical_boxes_of_height() {
  menu Kreslení3D 4
  expect_prompt "Zadejte roh kvádru"
  xdotool key F4
  expect_info "Svislé kvádry zapnuty"
  xdotool key F9
  sleep 0.3
  xdotool type "$1"
  xdotool key Return
  expect_info "výška kvádru"
}
# Two vertical boxes 100 mm high, one behind the other as the isometric
# view looks at them; the command is then left.
two_boxes_in_line() {
  vertical_boxes_of_height 100
  work_click 130 205
  work_click 250 325
  expect_info "Plocha"
  work_click 250 80
  work_click 375 205
  expect_info "Plocha"
  xdotool key ctrl+c
  expect_prompt "Počáteční bod čáry nebo funkční klávesa"
}

# Picture file `$1` as the reviewed picture `$2` shows it, within a small
# tolerance (`$3` pixels, 400 unless given); with AD_UPDATE_REFERENCES set
# the reference is written anew. The rectangles "X0,Y0 X1,Y1" of
# `$4` (one a line; what changes from run to run, such as a date) are left
# out of the comparison: painted white in both pictures.
compare_reviewed() {
  if [ -n "${AD_UPDATE_REFERENCES:-}" ]; then
    cp "$1" "$2"
    return 0
  fi
  [ -f "$2" ] || fail "no reference picture $2"
  local diff seen="$1" want="$2" box draw=()
  while read -r box; do
    [ -n "$box" ] && draw+=(-draw "rectangle $box")
  done <<<"${4:-}"
  if [ ${#draw[@]} -gt 0 ]; then
    seen="$work/masked-seen.png" want="$work/masked-want.png"
    convert "$1" -fill white "${draw[@]}" "$seen" && convert "$2" -fill white "${draw[@]}" "$want" ||
      fail "the pictures $1 and $2 cannot be masked"
  fi
  diff=$(compare -metric AE -fuzz 10% "$want" "$seen" null: 2>&1 >/dev/null)
  [ "${diff%%.*}" -le "${3:-400}" ] 2>/dev/null || fail "the picture $1 differs from $2 in $diff pixels"
}
# The boxes "X0,Y0 X1,Y1" (one a line) of the words of the first page of
# PDF `$1` that match the Python pattern `$2`, in the pixels of that page
# rendered at `$3` dpi, each widened by `$4` pixels (3 unless given) on
# every side and by a third of its width to the left (a right-aligned text
# of other digits starts elsewhere).
pdf_word_boxes() {
  pdftotext -f 1 -l 1 -bbox "$1" - 2>/dev/null | /usr/bin/python3 -c '
import re, sys
pattern, dpi, m = re.compile(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
for w in re.finditer(r"<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>", sys.stdin.read()):
    if pattern.search(w.group(5)):
        x0, y0, x1, y1 = (float(v) * dpi / 72 for v in w.groups()[:4])
        print("%d,%d %d,%d" % (x0 - m - (x1 - x0) / 3, y0 - m, x1 + m, y1 + m))
' "$2" "$3" "${4:-3}"
}
# The work window of picture `$1` as the reviewed picture `$2` shows it
# (`$3` as above).
expect_reference() {
  convert "$work/$1.png" -crop "${area_w}x${area_h}+${area_x}+${area_y}" +repage "$work/$1_area.png"
  compare_reviewed "$work/$1_area.png" "$2" "${3:-400}"
}
# The whole picture `$1` as the reviewed picture data/`$2`.png shows it
# (`$3` as above).
reviewed() { compare_reviewed "$work/$1.png" "$e2e_dir/data/$2.png" "${3:-400}"; }

# Kreslení > Mnohoúhelník, F10 turns the polygon key over to the rectangle
# (its prompts read by OCR), and a rectangle from corner X1 Y1 to X2 Y2 of
# the work window; the rectangle then waits for its next first corner.
rectangle_from_polygon_key() {
  menu Kreslení 5
  expect_prompt "Zadejte střed mnohoúhelníku"
  xdotool key F10
  expect_prompt "Obdélník, první roh"
  work_click "$1" "$2"
  expect_prompt "Obdélník, protější roh"
  work_click "$3" "$4"
  expect_prompt "Obdélník, první roh"
}

# A picture file `$1` placed through Soubor > Import obrázku: F2 of the
# picture menu, the file typed into its dialog, a click at `$2 $3` of the
# work window for its lower-left corner; the picture of the window then is
# `$4`, and the picture menu waits.
place_picture() {
  menu Soubor 9 1
  expect_prompt "Vyberte místo pro obrázek" 10
  xdotool key F2
  local dlg
  dlg=$(wait_dialog)
  [ -n "$dlg" ] || fail "F2 of the picture menu opened no file dialog"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return
  wait_closed "$dlg" "of the picture file"
  expect_prompt "Zadejte levý dolní roh obrázku" 10
  work_click "$2" "$3"
  park
  settled_shot "$4"
}

# A value typed into the prompt line and entered.
typed() { xdotool type --delay 40 "$1"; sleep 0.2; xdotool key Return; sleep 0.4; }

# The switch bar's ZAK on, then the walls menu (Shift+F3 of the root).
walls_menu() {
  click_at "$win" 660 266
  expect_info "ZAK zapnut"
  xdotool key shift+F3
  expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
}

# From the walls menu: F5 walls in a new zone 1 with the heights it is
# offered (Z-báze 0, Z-výška 2500), of the width given, waiting for the first
# wall's start point.
# From the zone choice of the wall command: a new zone 1 with the base and
# top it is offered, up to the wall's first point.
new_zone_one() { new_zone 1; }
# At the zone choice, a new zone `$1` with the heights offered (a picture
# `$2` of the base offered first, when given), up to the walls' first point.
new_zone() {
  expect_prompt "Vyberte zónu"
  xdotool key shift+F8
  expect_prompt "Číslo nové zóny"
  typed "$1"
  expect_prompt "Z-báze nové zóny"
  [ -n "${2:-}" ] && shot "$2"
  xdotool key Return
  sleep 0.4
  expect_prompt "Z-výška nové zóny"
  xdotool key Return
  sleep 0.4
  expect_prompt "Počáteční bod stěny"
}

walls_in_new_zone() {
  xdotool key F5
  new_zone_one
  # The new drawing's own layers went off: the info line says so.
  expect_info "ostatní hladiny skryty"
  xdotool key F5
  expect_prompt "Zadejte šířku"
  typed "$1"
  expect_prompt "Počáteční bod stěny"
}

# From a new drawing: in a new zone 1 of the walls menu (walls 20 wide) with
# the snap to the grid off, F9 rooms and F8 a room outlined by four points,
# up to the question of its name.
room_up_to_its_name() {
  walls_menu
  walls_in_new_zone 20
  xdotool key shift+F10
  expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
  # The snap to the grid off, so that the corners land where clicked.
  click_at "$win" 651 287
  expect_info "Rastr pro uchopení vypnut"
  xdotool key F9
  expect_prompt "Ukažte bod uvnitř místnosti"
  xdotool key F8
  for p in "80 120" "400 120" "400 320" "80 320"; do
    work_click $p
  done
  xdotool key shift+F10
  expect_prompt "Jméno místnosti"
}

# After the room's name: its label placed, back in the walls menu (picture
# `labelled`), the room identified at its upper side and its element data
# dialog opened (its window in `dlg`).
room_labelled_and_its_data_opened() {
  expect_prompt "Zadejte počáteční bod textu"
  work_click 150 220
  sleep 0.5
  xdotool key shift+F10
  sleep 0.5
  xdotool key shift+F10
  expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
  park
  shot labelled
  xdotool key F1
  expect_prompt "Ukažte prvek k identifikaci"
  work_click 240 120
  expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
  xdotool key shift+F5
  dlg=$(other_window --classname . 40)
  [ -n "$dlg" ] || fail "the element data dialog did not open"
}

# The start assistant (just started; `$1` says when), its page of existing
# drawings (its picture `assistant`) and OK on the drawing chosen there.
assistant_ok_on_chosen() {
  local dlg
  dlg=$(wait_window "Start Asistent")
  [ -n "$dlg" ] || fail "the start assistant did not open $1: $(tail -3 "$work/err")"
  sleep 0.5
  click_at "$dlg" 150 24
  sleep 0.5
  window_shot "$dlg" assistant
  eval "$(xdotool getwindowgeometry --shell "$dlg")"
  xdotool mousemove $((X + 368)) $((Y + HEIGHT - 24))
  sleep 0.2
  xdotool click 1
}

# The program started again, the start assistant's page of existing
# drawings (its picture `assistant`) and OK on the drawing chosen, which
# is `$1`: its window opens, the picture `reopened` once it has settled.
reopen_from_assistant() {
  start_program
  win=$(wait_window VELMAR)
  [ -n "$win" ] || fail "no main window the second time: $(tail -3 "$work/err")"
  assistant_ok_on_chosen "the second time"
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || fail "the saved drawing did not open again"
  sleep 1
  park
  settled_shot reopened
}

# The program's main window (the widest of its windows named VELMAR); and
# open_answering: the question boxes beside it answered until the
# drawing's window `$2` shows without a box: the first box gets the key
# `$1` (alt+a "Ano": the newest copy is taken; alt+n "Ne"), each later one
# alt+a (the copies are offered newest first, the last saved drawing
# last); the number of boxes answered in `asked`.
main_window() {
  local w best="" wide=0
  for w in $(xdotool search --onlyvisible --name VELMAR 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt "$wide" ] && wide=$WIDTH best=$w
  done
  echo "$best"
}
open_answering() {
  asked=0
  local end=$((SECONDS + 60)) box last="" key quiet=""
  while [ $SECONDS -lt $end ]; do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while opening: $(tail -3 "$work/err")"
    win=$(main_window)
    box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "${win:-none}" | head -1)
    if [ -n "$box" ]; then
      quiet=""
      xdotool windowfocus "$box" 2>/dev/null
      # The first question gets the given answer, and keeps getting it while
      # it stays open (a key sent before the box had the keyboard is lost);
      # a later question gets Ano.
      if [ "$box" != "$last" ]; then
        if [ "$asked" = 0 ]; then key="$1"; else key=alt+a; fi
        asked=$((asked + 1))
        last=$box
      fi
      xdotool key "$key"
      sleep 0.5
      continue
    fi
    # The caption names the drawing before its questions are asked, and the
    # next copy is offered a moment after one is declined: under a heavy
    # load a box may come seconds after. The drawing is open once the
    # caption names it and no box has come for 8 s.
    if xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; then
      [ -n "$quiet" ] || quiet=$((SECONDS + 8))
      [ $SECONDS -ge "$quiet" ] && return 0
    else
      quiet=""
    fi
    sleep 0.2
  done
  fail "the drawing $2 did not open (after $asked questions): $(tail -5 "$work/err")"
}

# Starts the display and the program, whose window is named `$1` exactly;
# `win` is that window, given a moment to settle.
start_window() {
  start_display
  start_program
  win=$(wait_window "^$1\$")
  [ -n "$win" ] || fail "$1 did not open: $(tail -3 "$work/err")"
  sleep 0.5
}

# ---- Pictures of any window ------------------------------------------------

# A picture of window `$1` named `$2` ($work/$2.png, a copy in
# $AD_E2E_SHOTS), taken after `$3` s (0.5 unless given) for the window to
# settle.
window_shot() {
  sleep "${3:-0.5}"
  import -window "$1" "$work/$2.png" 2>/dev/null || fail "no picture of $2 could be taken"
  [ -n "${AD_E2E_SHOTS:-}" ] && mkdir -p "$AD_E2E_SHOTS" && cp "$work/$2.png" "$AD_E2E_SHOTS/$journey-$2.png"
  guide_copy "$2"
  return 0
}
# The number of pixels that differ between pictures `$1` and `$2` in the
# area `$3` (WxH+X+Y), colours within `$4` (10% unless given) counted equal.
pictures_differ() {
  local d
  d=$(compare -metric AE -fuzz "${4:-10%}" "$work/$1.png[$3]" "$work/$2.png[$3]" null: 2>&1 >/dev/null)
  echo "${d%%.*}"
}

# A new drawing named `$1` and a cylinder 100 high in it from the 3D menu's
# page of shapes (centre 330,300 of the work window, through 330,250): the
# pictures `empty` before and `cylinder` after it.
cylinder_drawing() {
  new_drawing "$1"
  park
  shot empty
  shapes_page
  cylinder_from_shapes_page 330 300 330 250
  park
  settled_shot cylinder
  expect_changed empty cylinder 0 30 "$area_w" $((area_h - 60)) 100 "the cylinder is not drawn"
}

# Back from a 3D shape at the 3D menu's functions (Shift+F10 until the
# prompt asks for one).
threed_functions() {
  for _ in 1 2 3; do
    wait_line prompt "Vyberte funkci" 1 && break
    xdotool key shift+F10
  done
  expect_prompt "Vyberte funkci"
}

# A session bus of the journey's own, stopped with the program; its address
# exported as DBUS_SESSION_BUS_ADDRESS.
private_session_bus() {
  dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>"$work/bus.err" &
  extra_pids+=($!)
  for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
  [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS
}

# The automation client (automation_client.py), fed through a pipe on file
# descriptor 4; its answers and events in $work/client. Waits until it has
# connected.
start_automation_client() {
  [ -p "$work/to_client" ] || mkfifo "$work/to_client"
  /usr/bin/python3 "$e2e_dir/automation_client.py" <"$work/to_client" >"$work/client" 2>"$work/client.err" &
  client_pid=$!
  extra_pids+=($client_pid)
  exec 4>"$work/to_client"
  for _ in $(seq 100); do grep -q "^ready" "$work/client" && break; sleep 0.1; done
  grep -q "^ready" "$work/client" || fail "the client did not connect: $(tail -3 "$work/client.err")"
}
# Sends a line to the client and waits for its answer beginning with `$2`
# (the line's first word unless given); the answer's words in `answer`.
ask() {
  local want="${2:-${1%% *}}" n
  n=$(grep -c "^$want\b" "$work/client" 2>/dev/null)
  echo "$1" >&4
  for _ in $(seq 150); do
    [ "$(grep -c "^$want\b" "$work/client" 2>/dev/null)" -gt "${n:-0}" ] && break
    grep -q "^error " "$work/client" && fail "the client's call failed: $(grep "^error " "$work/client")"
    kill -0 "$client_pid" 2>/dev/null || fail "the client ended: $(tail -3 "$work/client.err")"
    sleep 0.1
  done
  answer=$(grep "^$want\b" "$work/client" | tail -1)
  [ -n "$answer" ] || fail "no answer to \"$1\" (client said: $(tail -3 "$work/client"))"
}

# Dialog `$1`, which stays open beside the program, moved off the main
# window, and the main window resized there and back to show itself whole
# (without a window manager nothing repaints where the dialog stood).
dialog_aside() {
  xdotool windowmove --sync "$1" 800 0
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool windowsize --sync "$win" $((WIDTH + 1)) "$HEIGHT"
  sleep 0.3
  xdotool windowsize --sync "$win" "$WIDTH" "$HEIGHT"
  sleep 0.5
  xdotool windowfocus "$win" 2>/dev/null
}

# A wall of width `$1` from the walls menu in a new zone 1, from 60,200 to
# 420,200 of the work window, and back at the walls menu's functions: the
# picture `wall`, the rows of the wall's two sides in `lines`.
wall_across() {
  walls_menu
  walls_in_new_zone "$1"
  work_click 60 200
  work_click 420 200
  xdotool key shift+F10
  expect_prompt "Počáteční bod stěny"
  xdotool key shift+F10
  expect_prompt "Kreslete dvojčáry nebo zvolte funkci"
  park
  shot wall
  expect_lines wall 220 40 2 "the wall has not two sides" across
}

# The element at row `$1` of the work window identified (F1) and its element
# data dialog opened (Shift+F5): `dlg`, its picture `dialog`.
element_data_at() {
  xdotool key F1
  expect_prompt "Ukažte prvek k identifikaci"
  work_click 240 "$1"
  expect_prompt "Zvolte, co převzít, nebo ukažte další prvek"
  xdotool key shift+F5
  dlg=$(other_window --classname . 40)
  [ -n "$dlg" ] || fail "the element data dialog did not open"
  window_shot "$dlg" dialog 1
}

# The small catalogue beside the program (catalogue_sample): its tables in
# the database folder, the link list, the Czech window's symbol and object.
sample_catalogue() {
  mkdir -p "$home/dbase"
  "$home/catalogue_sample" "$home/dbase" "$home/DBLINKY.TXT" "$home/sym" || fail "the sample catalogue was not written"
}

# In the database menu (Nástroje): the link `$1` (its key in the link
# list), and the drawing linked through F3 to the first row of table `$2`.
link_drawing() {
  xdotool key shift+F2
  expect_prompt "Zvolte databázové spojení"
  xdotool key "$1"
  sleep 0.3
  xdotool key shift+F10
  expect_prompt "Zvolte funkci databáze"
  xdotool key F3
  file_into_dialog "$2.DBF" F3
  local records
  records=$(wait_dialog)
  [ -n "$records" ] || fail "F3 opened no record browser for $2"
  window_shot "$records" "records-$2"
  xdotool key Return
  wait_closed "$records" "of the records of $2"
  expect_info "Spojení $2"
}

# The sample catalogue, a new drawing `$1` (removed after the journey) and
# the database menu (Nástroje) opened on it.
catalogue_drawing() {
  name="$1"
  extra_cleanup() { find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null; }
  sample_catalogue
  new_drawing "$name"
  park
  menu Nástroje 4
  expect_prompt "Zvolte funkci databáze"
}

# At the root prompt: the change command (F10) gives the wall at
# work-window point `$2`,`$3` the top `$1` (Shift+F4), and says so.
wall_top_by_change() {
  xdotool key F10
  expect_prompt "Vyberte prvek ke změně"
  xdotool key shift+F4
  sleep 0.5
  typed "$1"
  work_click "$2" "$3"
  expect_info "1 prvek vybrán"
}

# The lines of colour `$2` ("R,G,B") crossing the band of columns 230 to 310
# of the element editor's field (at area_x, area_y, area_h of the caller) in
# picture `$1` of the work folder, 8 rows at its edges left out: in the
# element dialog the drawn line is white, the element's outline grey help
# lines across the whole field.
lines_across() {
  convert "$work/$1.png" -crop "80x$((area_h - 16))+$((area_x + 230))+$((area_y + 8))" +repage "ppm:$work/band.ppm"
  python3 - "$work/band.ppm" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read().split(b"\n", 3)
w, h = map(int, data[1].split())
px = data[3]
want = tuple(int(v) for v in sys.argv[2].split(","))
hit = [any(all(abs(px[3 * (y * w + x) + c] - want[c]) < 24 for c in range(3)) for x in range(w)) for y in range(h)]
print(sum(1 for y in range(h) if hit[y] and (y == 0 or not hit[y - 1])))
PY
}

# Soubor > Uložit jako (the file menu's "j") under the name `$1` with the
# extension `$3` (".VX6" unless given) into the folder `$2` (the station's
# drawing folder unless given): `saved_copy` is the file written, waited for
# up to 8 s, named exactly as typed. The drawing goes on under the new name:
# waited for until the caption names it; `saved_copy` is then the drawing's
# file while it is open (its locked name "$1.vxl"), and `saved_name` the
# name typed. With `$4` "k", Soubor > Uložit kopii instead: the drawing
# stays as it is.
save_copy_as() {
  local folder="${2:-$home/dwg}" ext="${3:-.VX6}" key="${4:-j}"
  if [ "$key" = k ]; then
    menu Soubor 4
  else
    click_at "$win" 30 8
    sleep 0.3
    xdotool key "$key"
  fi
  local savedlg
  savedlg=$(other_window --name . 50)
  [ -n "$savedlg" ] || fail "the save dialog did not open"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type "$1$ext"
  xdotool key Return
  saved_copy=""
  saved_name="$folder/$1$ext"
  local locked="$1.vxl"
  [ "$key" = j ] || locked="$1$ext"
  for _ in $(seq 80); do
    # Opened under the new name at once, the file may have its locked name
    # already.
    saved_copy=$(find "$folder" -maxdepth 1 \( -iname "$1$ext" -o -name "$locked" \) -size +0 | head -1)
    [ -n "$saved_copy" ] && break
    sleep 0.1
  done
  [ -n "$saved_copy" ] || fail "no drawing $1$ext saved in $folder: $(ls "$folder")"
  # The file keeps every letter of the name as it was typed, case included.
  case "$(basename "$saved_copy")" in
    "$1$ext" | "$locked") ;;
    *) fail "the drawing is saved as $(basename "$saved_copy"), not $1$ext" ;;
  esac
  if [ "$key" = j ]; then
    [ -n "$(wait_window "$1")" ] ||
      fail "after Uložit jako the caption is \"$(xdotool getwindowname "$win" 2>/dev/null)\", not the new name $1"
    sleep 1
    [ -s "$folder/$locked" ] || fail "the drawing saved as $1$ext is not open under its locked name: $(ls "$folder")"
    saved_copy="$folder/$locked"
  fi
}

# A user's first start: the program made the drawing folder and the user's
# station in the home it was given; drawings is set to the folder.
expect_user_home() {
  drawings="$1/Výkresy"
  [ -d "$drawings" ] || fail "the user has no drawing folder $drawings: $(ls -a "$1")"
  [ -f "$1/.config/archdesk/voxt.cfg" ] || fail "the user has no station file: $(ls -aR "$1" | head -20)"
}

# A drawing file `$1` written by the program: it is a drawing, its owner (as
# `stat -c $4` gives it: %U the name unless given, %u the number) is `$3`,
# and, where the build has the line counter, it holds `$2` lines.
expect_saved_drawing() {
  grep -aq "Voxtrel drawing file" "$1" || fail "$1 is not a drawing file"
  [ "$(stat -c "${4:-%U}" "$1")" = "$3" ] || fail "$1 is not the user's"
  if [ -x "${build:-}/bin/dwglines" ]; then
    local n
    n=$("$build/bin/dwglines" "$1") || fail "$1 cannot be opened"
    [ "$n" = "$2" ] || fail "$1 holds $n lines, not $2"
  fi
}

# The file menu opened and its last item (Konec) clicked.
file_menu_last() {
  click_at "$win" 30 8
  sleep 0.3
  local menu_win
  menu_win=$(xdotool search --onlyvisible --classname "." 2>/dev/null | grep -vx "$win" | head -1)
  [ -n "$menu_win" ] || fail "the file menu did not open"
  eval "$(xdotool getwindowgeometry --shell "$menu_win")"
  xdotool mousemove $((X + 40)) $((Y + HEIGHT - 14))
  sleep 0.15
  xdotool click 1
}
# Leaves through the file menu's last item and answers Ne to the question
# whether to save (`$1` says what was open); the program must end within
# 30 s (an ending under the sanitizers on a loaded machine takes a while).
leave_answering_no() {
  file_menu_last
  local q
  q=$(wait_dialog)
  [ -n "$q" ] || fail "Soubor > Konec $1 did not ask whether to save"
  xdotool windowfocus --sync "$q" 2>/dev/null
  xdotool key alt+n
  for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "Soubor > Konec $1 did not end the program"
  app_pid=""
}

# Leaves through the file menu's last item (found from the open menu's place
# on the screen) and answers Yes to every question on the way out; fails
# unless the program ends with code 0.
leave_through_file_menu() {
  local rc
  file_menu_last
  sleep 0.2
  answer_yes_until_exit "$win"
  rc=$?
  [ "$rc" = 0 ] || fail "the program ended with code $rc: $(tail -20 "$work/err")"
}

# Leaves through the file menu's last item (found from the open menu's place
# on the screen: the recent drawings' items come before it) and answers Yes
# to saving first; fails unless the program ends with code 0 and the drawing
# `$1` is saved, named `dwg` then (names are found without regard to case).
leave_saving() {
  leave_through_file_menu
  dwg=$(find "$home/dwg" -maxdepth 1 -iname "$1.VX6" | head -1)
  [ -n "$dwg" ] && [ -s "$dwg" ] || fail "no saved drawing $1.VX6 in $home/dwg: $(ls "$home/dwg")"
}

# Soubor > Nastavení tiskárny: the print setup form is `form`.
print_setup_open() {
  menu Soubor 7
  form=$(wait_dialog "Parametry")
  [ -n "$form" ] || fail "Soubor > Nastavení tiskárny opened no print setup form"
  sleep 0.6
}
# In the open print setup form: the paper `$1` (its name typed into the
# paper list, as "A3") and the output device's orientation `$2`:
# "na-sirku" (Otočená: the page lies, landscape) or "na-vysku" (Normální).
print_setup_paper() {
  click_at "$form" 260 145
  xdotool type --delay 100 "$1"
  xdotool key Return
  sleep 0.2
  case "$2" in
    na-sirku) click_at "$form" 30 287 ;;
    na-vysku) click_at "$form" 30 262 ;;
    *) fail "no orientation $2 (na-sirku, na-vysku)" ;;
  esac
  sleep 0.4
}
# The paper `$1` and orientation `$2` (as print_setup_paper) chosen through
# Soubor > Nastavení tiskárny, the form's picture "paper-setup" taken, OK:
# The print setup's effective size in picture $1 of the form, read at two
# scales: at 300% the Czech reading takes the "297,00" a Czech station
# shows for "237,00", at 600% the "420.00" the C locale shows for "420.0O".
effective_size_text() {
  local scale
  for scale in 300 600; do
    convert "$1" -crop 420x22+18+188 +repage -colorspace gray -scale $scale% "$work/effective-$scale.png"
    tesseract "$work/effective-$scale.png" - -l ces --psm 7 2>/dev/null | tr '\n' ' '
    echo -n "| "
  done
}
# the effective size the form showed (OCR) is in `paper_size`.
choose_print_paper() {
  print_setup_open
  print_setup_paper "$1" "$2"
  window_shot "$form" paper-setup 0.2
  paper_size=$(effective_size_text "$work/paper-setup.png")
  click_at "$form" 360 448
  wait_closed "$form" "print setup"
}
# The page size of PDF file `$1` in whole millimetres as an outside reader
# (pdfinfo) gives it: "W H".
pdf_page_mm() {
  pdfinfo "$1" 2>/dev/null |
    awk '/^Page size:/ {printf "%.0f %.0f\n", $3 * 25.4 / 72, $5 * 25.4 / 72}'
}

# OK on F1's print information form `$1`: the PDF written after `before`
# (seconds) under the folder `$2`, down to `$3` levels (3 unless given), is
# `pdf`; fails when none comes.
print_to_pdf() {
  xdotool key Return
  wait_closed "$1" "print information"
  pdf=""
  for _ in $(seq 150); do
    pdf=$(find "$2" -maxdepth "${3:-3}" -iname "*.pdf" -newermt "@$before" -size +0 2>/dev/null | head -1)
    [ -n "$pdf" ] && break
    sleep 0.1
  done
  [ -n "$pdf" ] || fail "no PDF file was written into $2"
}

# The lengths in mm (one decimal, longest first) of the dark lines longer
# than 20 mm along the columns (`$2` = columns: the page's upright lines) or
# the rows (`$2` = rows) of the grey page picture `$1` (a PGM rendered at
# `$3` dpi, as pdftoppm -gray gives it); lines side by side of one length
# (a pen's width) are counted once.
pdf_line_runs() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
w, h = int(fields[1]), int(fields[2])
px = data[pos + 1:pos + 1 + w * h]
dpi = float(sys.argv[3])
lines = (px[x::w] for x in range(w)) if sys.argv[2] == "columns" else (px[y * w:(y + 1) * w] for y in range(h))
found = set()
for line in lines:
    run = 0
    for v in line + b"\xff":
        if v < 128:
            run += 1
            continue
        mm = run * 25.4 / dpi
        if mm > 20:
            found.add(round(mm, 1))
        run = 0
merged = []
for v in sorted(found, reverse=True):
    if not merged or merged[-1] - v > 0.4:
        merged.append(v)
print(" ".join("%.1f" % v for v in merged))
PY
}

# The dark pixels (below 60 % grey) of the picture file `$1`.
dark_pixels() { convert "$1" -colorspace gray -threshold 60% -negate -format "%[fx:round(mean*w*h)]" info:; }

# Soubor > Tisk at the scale the scales' key `$1` gives (F4, then `$1`):
# the plot menu waits for the sheet's middle.
plot_scale() {
  menu Soubor 8 1
  expect_prompt "Zvolte funkci kreslení"
  xdotool key F4
  expect_prompt "Zvolte funkci kreslení"
  xdotool key "$1"
  expect_prompt "Zadejte střed listu"
}
# plot_scale `$1`, the sheet's middle placed at `$2 $3` of the work window:
# back in the plot menu.
plot_sheet_middle_at() {
  plot_scale "$1"
  work_click "$2" "$3"
  expect_prompt "Zvolte funkci kreslení"
}
# plot_sheet_middle_at `$1 $2 $3` (the picture "sheet"),
# then F1: `info` is the print information form.
plot_sheet_at() {
  plot_sheet_middle_at "$@"
  park
  shot sheet
  xdotool key F1
  info=$(wait_dialog "Informace")
  [ -n "$info" ] || fail "F1 of the plot opened no print information form"
  sleep 0.6
}

# From the plot menu's root: Soubor > Tisk, F1 and OK of the print
# information; the PDF written under the program's folder is `pdf`.
plot_pdf() {
  local before info
  before=$(date +%s)
  sleep 1
  menu Soubor 8 1
  print_from_plot_menu
}
# In the plot menu just opened: F1 and OK of the print information; the PDF
# written under the program's folder (since `before`) is `pdf`.
print_from_plot_menu() {
  local info
  expect_prompt "Zvolte funkci kreslení"
  xdotool key F1
  info=$(wait_dialog "Informace")
  [ -n "$info" ] || fail "F1 of the plot opened no print information form"
  sleep 0.6
  print_to_pdf "$info" "$home"
  sleep 1
}
# From the root prompt: the PDF printed (`plot_pdf`) and its page rendered
# at 150 dpi ($work/pdfpage.png, a copy in $AD_E2E_SHOTS).
print_pdf_page() {
  plot_pdf
  pdftoppm -r 150 -png -singlefile "$pdf" "$work/pdfpage" || fail "the PDF cannot be rendered"
  [ -n "${AD_E2E_SHOTS:-}" ] && cp "$work/pdfpage.png" "$AD_E2E_SHOTS/$journey-pdfpage.png"
  return 0
}

# ---- Steps of the house journeys --------------------------------------------

# Architektura > Střecha > Navrhnout střechu…: the submenu is the entry
# before the menu's last (Rozpočet…).
roof_design_menu() {
  click_at "$win" "${menu_x[Architektura]}" 8
  sleep 0.4
  xdotool key Up
  sleep 0.2
  xdotool key Up
  sleep 0.2
  xdotool key Right
  sleep 0.3
  xdotool key Return
  sleep 0.6
}

# The house's start: ZAK on, the view zoomed out `$1` steps (the navigation
# bar's M-), Architektura > Stěna in a new zone 1 with the heights it is
# offered: the wall command waits for the first wall's start point.
walls_in_zone_one() {
  click_at "$win" 660 266
  expect_info "ZAK zapnut"
  for _ in $(seq "$1"); do click_at "$win" 120 319; sleep 0.3; done
  menu Architektura 3
  new_zone_one
}
# Walls as one chain through the work window's points `$1`, `$2`, ... ("X Y"
# each), ended with Shift+F10: the wall command waits for the next chain.
wall_chain() {
  local p
  for p in "$@"; do
    # shellcheck disable=SC2086
    work_click $p
  done
  xdotool key shift+F10
  expect_prompt "Počáteční bod stěny"
}

# Architektura > Rozpočet and F1 (the whole drawing): the estimate dialog
# `dlg` and its picture `$1`.
estimate_dialog() {
  menu Architektura 15
  expect_prompt "Rozpočet: F1 celý výkres"
  xdotool key F1
  dlg=$(wait_window "odhad n")
  [ -n "$dlg" ] || fail "Architektura > Rozpočet opened no estimate dialog: $(tail -3 "$work/err")"
  window_shot "$dlg" "$1" 0.4
}
# OK of the estimate dialog `dlg`: the report `report` (its picture `$1`
# when given, its size in WIDTH and HEIGHT).
estimate_report() {
  click_at "$dlg" 905 27  # OK
  wait_closed "$dlg" "of the estimate (OK)"
  report=$(wait_window "^Rozpočet stavby$")
  [ -n "$report" ] || fail "OK of the estimate showed no report"
  [ -n "${1:-}" ] && window_shot "$report" "$1" 0.4
  eval "$(xdotool getwindowgeometry --shell "$report")"
}
# The report's "Uložit CSV…" into file `$1` (a copy in $AD_E2E_SHOTS under
# the name `$2`, when given); fails when it is not written.
report_csv() {
  click_at "$report" 60 $((HEIGHT - 22))
  file_into_dialog "$1" "Uložit CSV…" "^Uložit rozpočet$"
  for _ in $(seq 30); do [ -s "$1" ] && break; sleep 0.1; done
  [ -s "$1" ] || fail "no CSV file was written: $(ls "$(dirname "$1")")"
  [ -n "${AD_E2E_SHOTS:-}" ] && [ -n "${2:-}" ] && cp "$1" "$AD_E2E_SHOTS/$journey-$2"
  return 0
}

# In a 3D view (its root prompt `$1`): shading (Pohled > 3D pohled, the 3D
# menu's Shift+F6, F1), its picture "shaded"; back at the root prompt `$1`.
shaded_view() {
  menu Pohled 12
  expect_prompt "Klikněte do kompasu"
  xdotool key shift+F10
  expect_prompt "Vyberte funkci 3D"
  xdotool key shift+F6
  expect_prompt "Stínování: volby a spuštění"
  xdotool key F1
  sleep 1
  park
  settled_shot shaded
  threed_menu_left "$1"
}
# From the 3D menu (or a menu under it) back to the root prompt `$1`.
threed_menu_left() {
  for _ in 1 2 3; do
    wait_line prompt "Vyberte funkci 3D" 1 && break
    xdotool key shift+F10
  done
  xdotool key shift+F8
  expect_prompt "$1"
}
# From a 3D view back to the plan (Pohled > 3D pohled, F1): the root prompt
# `$1`.
plan_view() {
  menu Pohled 12
  expect_prompt "Klikněte do kompasu"
  xdotool key F1
  xdotool key shift+F10
  expect_prompt "Vyberte funkci 3D"
  xdotool key shift+F8
  expect_prompt "$1"
}
# In the 3D menu: the hidden-line view (Shift+F5, F1; its computation given
# `$1` seconds), its picture "hidden"; its lit pixels, `seen`, are more than
# `$2` and fewer than the wire model's `$3`.
hidden_view() {
  xdotool key shift+F5
  expect_prompt "Zvolte funkci skrytých hran"
  xdotool key F1
  expect_info "Doba výpočtu" "$1"
  park
  settled_shot hidden
  seen=$(lit_pixels hidden 0 30 "$area_w" $((area_h - 60)))
  [ "$seen" -gt "$2" ] || fail "the hidden-line view shows nothing ($seen lit pixels)"
  [ "$seen" -lt "$3" ] || fail "the hidden-line view ($seen lit pixels) hides nothing of the wire model ($3)"
}

# The program started on the drawing `$1` named on the command line; `win`
# its window once the drawing's name (its file name without the extension)
# shows in its caption, and its picture `$2`.
open_from_command_line() {
  local stem=${1##*/}
  exe_args=("$1")
  start_program
  win=$(wait_window "${stem%.*}")
  [ -n "$win" ] || fail "the drawing named on the command line did not open: $(tail -3 "$work/err")"
  sleep 1.5
  park
  shot "$2"
}

# ---- The copy tool on a journey's drawing ----------------------------------

# Copies the sound drawing `$1` with drawcopy beside the program (from the
# station's prototype, at its default warning level): the run ends 0 and
# finds nothing to mend, and the copy opens in the program whole -- its
# `--export dxf` ends 0 and holds every layer of the drawing's own export
# with as many entities (ezdxf reads both). The figures in `copied`.
copy_check() {
  local src="$1" stem dst out="$work/drawcopy.out" f
  stem=$(basename "$src")
  stem=${stem%.*}
  dst="$work/kopie-$stem.vx6"
  "$home/drawcopy" "$src" "$dst" >"$out" 2>&1 || fail "drawcopy of $stem ended with $?: $(tail -5 "$out")"
  grep -q -e "Chyby opraveny" -e "V cíli chybí" "$out" && fail "drawcopy mended the sound drawing $stem: $(cat "$out")"
  for f in "$src" "$dst"; do
    "$exe" --export dxf --output "$f.dxf" "$f" >"$work/export.out" 2>&1 ||
      fail "--export dxf of $(basename "$f") ended with $?: $(tail -3 "$work/export.out")"
  done
  copied=$(/usr/bin/python3 - "$src.dxf" "$dst.dxf" <<'PY'
import sys, collections, ezdxf
def counts(path):
    doc = ezdxf.readfile(path)
    c = collections.Counter(e.dxf.layer for e in doc.modelspace())
    return c, {l.dxf.name for l in doc.layers}
(a, la), (b, lb) = counts(sys.argv[1]), counts(sys.argv[2])
problems = [f"{n}: {a[n]} -> {b.get(n, 0)}" for n in a if b.get(n, 0) != a[n]]
problems += [f"layer {n} missing" for n in la - lb]
print("; ".join(problems) or "ok", f"({sum(a.values())} entities on {len(la)} layers -> {sum(b.values())} on {len(lb)})")
sys.exit(1 if problems else 0)
PY
) || fail "the copy of $stem differs from the drawing: $copied"
  echo "drawcopy $stem: $copied"
}
