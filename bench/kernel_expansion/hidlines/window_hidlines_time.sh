#!/usr/bin/env bash
# The hidden-line view of N x N boxes (hidlines_bench's scene: 41 x 41 boxes
# 10,086 faces, 125 x 125 boxes 93,750 faces) through the window's command
# on a virtual display, beside hidlines_bench's time for the same scene.
#
#   bench/kernel_expansion/hidlines/window_hidlines_time.sh build/bin/archdesk [N...]
#
# boxes_drawing (built into build/bench) writes the drawing; the program is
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

# One run: a program of its own with the drawing of `$1` x `$1` boxes;
# prints the main thread's ticks from F1 to the end and the info line.
one_run() {
  bash -c '
    set -uo pipefail
    exe="$1"; n="$2"; benchdir="$3"; journeys="$4"
    . "$journeys/e2e_lib.sh"
    . "$journeys/../../../../bench/window_time_lib.sh"
    need_screen_tools
    name="Krabice$n-$$"
    "$benchdir/boxes_drawing" "$home/dwg" "$name" "$n" || fail "the drawing was not written"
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
  ' one_run "$exe_arg" "$1" "$benchdir" "$journeys" | awk '/^TICKS|^INFO/ {print} /^FAIL/ {print > "/dev/stderr"}'
}

hz=$(getconf CLK_TCK)
for n in "${sizes[@]}"; do
  out=$(one_run "$n")
  ticks=$(echo "$out" | awk '/^TICKS/ {print $2}')
  info=$(echo "$out" | sed -n 's/^INFO //p')
  [ -n "$ticks" ] || { echo "$n x $n boxes: the run failed"; exit 1; }
  # The library's CPU time (ms) for the same scene: one cell, joining in
  # the cell, as the window's settings have it.
  lib=$("$benchdir/hidlines_bench" --benchmark_filter="BM_HiddenLines/$n/1/1\$" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' | awk -v b="BM_HiddenLines/$n/1/1" '$1 == b && $5 == "ms" {print $4}')
  awk -v n="$n" -v t="$ticks" -v hz="$hz" -v lib="${lib:-0}" -v info="$info" 'BEGIN {
    w = t / hz
    if (lib > 0) printf "%d x %d boxes (%d faces): window %.2f s of the main thread, hidlines_bench %.3f s, %.2f x; %s\n", n, n, 6 * n * n, w, lib / 1000, w * 1000 / lib, info
    else printf "%d x %d boxes (%d faces): window %.2f s of the main thread; %s\n", n, n, 6 * n * n, w, info
  }'
done
