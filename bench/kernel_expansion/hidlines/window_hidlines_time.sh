#!/usr/bin/env bash
# The hidden-line view of N x N boxes (hidlines_bench's scene: 41 x 41 boxes
# 10,086 faces, 125 x 125 boxes 93,750 faces), of N x N rooms of joined
# walls with windows (rooms:26 is 2,704 walls) or of N x N houses under
# their roofs (houses:4) through the window's command on a virtual display,
# beside the library's time for the same drawing (hidlines_bench for the
# boxes, hidwalls_bench for walls and houses).
#
#   bench/kernel_expansion/hidlines/window_hidlines_time.sh build/bin/archdesk [N|rooms:N|houses:N...]
#
# With JOIN=off the run goes with joining off (the options, Shift+F8, F2),
# else with the window's default, joining in the cell. With GRID=C the view
# is computed in C x C cells (F5 Mřížka, F6 Sloupce, F7 Řádky), as a drawing
# of more faces than one cell's scene store holds (about 127,000) must be.
#
# boxes_drawing or walls_drawing (built into build/bench) writes the drawing; the program is
# started with it, Pohled > 3D pohled and F6 turn it to the isometric view,
# Pohled > Pohled se skrytými hranami opens the hidden-line menu and F1
# computes it (the whole drawing in the window, Pohled > Vše, first). Timed by the CPU time of the program's main thread (the one
# that runs the command and the window) from F1 until it has been idle for
# half a second; the info line's "Doba výpočtu" is printed beside it. Each
# size runs in a program of its own (125 unless sizes are given). Needs what
# the journeys need (Xvfb, xdotool, ImageMagick, tesseract with its Czech
# data); exit 77 without.
set -uo pipefail
exe_arg="$1"
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(125)
here=$(cd "$(dirname "$0")" && pwd)
journeys="$here/../../../app/ui/tests/e2e"
benchdir="$(cd "$(dirname "$exe_arg")/../bench" && pwd)"
[ -x "$benchdir/boxes_drawing" ] || { echo "no boxes_drawing in $benchdir"; exit 1; }
join="${JOIN:-on}"
grid="${GRID:-1}"

# One run: a program of its own with the drawing `$1` (N boxes, rooms:N,
# houses:N); prints the main thread's ticks from F1 to the end and the info
# line.
one_run() {
  bash -c '
    set -uo pipefail
    exe="$1"; size="$2"; benchdir="$3"; journeys="$4"; join="$5"; grid="$6"
    . "$journeys/e2e_lib.sh"
    . "$journeys/../../../../bench/window_time_lib.sh"
    need_screen_tools
    kind="${size%%:*}"; n="${size##*:}"
    case "$kind" in
      rooms | houses)
        name="Zdi$kind$n-$$"
        "$benchdir/walls_drawing" "$home/dwg" "$name" "$kind" "$n" || fail "the drawing was not written" ;;
      *)
        name="Krabice$n-$$"
        "$benchdir/boxes_drawing" "$home/dwg" "$name" "$n" || fail "the drawing was not written" ;;
    esac
    exe_args=("$home/dwg/$name.vx6")
    start_display
    start_program
    win=$(wait_window "$name")
    [ -n "$win" ] || fail "the drawing did not open: $(tail -3 "$work/err")"
    sleep 1
    shot opened
    # The whole drawing in the window (Pohled > Vše), then the isometric view.
    menu Pohled 2
    xdotool key ctrl+c
    isometric_view
    xdotool key shift+F10
    menu Pohled 13
    expect_prompt "Zvolte funkci skrytých čar"
    if [ "$join" = off ]; then
      xdotool key shift+F8
      sleep 0.5
      xdotool key F2
      expect_info "Navazující čáry se nespojují"
      xdotool key shift+F10
      expect_prompt "Zvolte funkci skrytých čar"
    fi
    if [ "$grid" -gt 1 ]; then
      xdotool key F5
      expect_info "Mřížka zapnuta"
      xdotool key F6
      expect_prompt "Zadejte počet sloupců mřížky"
      xdotool key BackSpace BackSpace BackSpace
      xdotool type "$grid"
      xdotool key Return
      sleep 0.5
      xdotool key F7
      expect_prompt "Zadejte počet řádků mřížky"
      xdotool key BackSpace BackSpace BackSpace
      xdotool type "$grid"
      xdotool key Return
      sleep 0.5
    fi
    park
    sleep 1
    t0=$(main_thread_ticks)
    xdotool key F1
    perf_sample 2
    wait_main_thread_idle 1800 "$t0"
    expect_info "Doba výpočtu" 10
    shot computed
    echo "TICKS $((last - t0))"
    echo "INFO $line_read"
  ' one_run "$exe_arg" "$1" "$benchdir" "$journeys" "$join" "$grid" | awk '/^TICKS|^INFO/ {print} /^FAIL/ {print > "/dev/stderr"}'
}

hz=$(getconf CLK_TCK)
for size in "${sizes[@]}"; do
  out=$(one_run "$size")
  ticks=$(echo "$out" | awk '/^TICKS/ {print $2}')
  info=$(echo "$out" | sed -n 's/^INFO //p')
  [ -n "$ticks" ] || { echo "$size: the run failed"; exit 1; }
  kind="${size%%:*}"; n="${size##*:}"
  j=1; [ "$join" = off ] && j=0
  # The library's CPU time (ms) for the same drawing: one cell, joining in
  # the cell (or off), as the window's settings have it.
  case "$kind" in
    rooms) bench=hidwalls_bench; b="BM_HiddenLines/0/$n/$j"; what="$n x $n rooms ($((4 * n * n)) walls)"
      if [ "$grid" -gt 1 ]; then b="BM_HiddenLinesGrid/0/$n/$j/$grid"; what="$what in $grid x $grid cells"; fi ;;
    houses) bench=hidwalls_bench; b="BM_HiddenLines/1/$n/$j"; what="$n x $n houses" ;;
    *) bench=hidlines_bench; b="BM_HiddenLines/$n/1/$j"; what="$n x $n boxes ($((6 * n * n)) faces)" ;;
  esac
  lib=$("$benchdir/$bench" --benchmark_filter="$b\$" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' | awk -v b="$b" '$1 == b && $5 == "ms" {print $4}')
  awk -v what="$what" -v t="$ticks" -v hz="$hz" -v lib="${lib:-0}" -v info="$info" -v join="$join" 'BEGIN {
    w = t / hz
    if (lib > 0) printf "%s, joining %s: window %.2f s of the main thread, library %.3f s, %.2f x; %s\n", what, join, w, lib / 1000, w * 1000 / lib, info
    else printf "%s, joining %s: window %.2f s of the main thread; %s\n", what, join, w, info
  }'
done
