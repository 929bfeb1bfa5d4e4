#!/usr/bin/env bash
# The additions of macro_bench run as a module from Nástroje > Moduly in the
# real window on a virtual display, timed by the CPU time of the program's
# main thread (the one that runs the macro machine and the window).
#
#   bench/macro/window_module_time.sh build/bin/archdesk [turns]
#
# The macro program (written by macro_bench beside the program) repeats
# the bench's 10^6 additions `turns` times (40 unless given); it is run twice, once with one turn and once with
# 1 + turns, each in a program of its own started the same way, and the
# difference of the two runs' CPU times (from the module selection's OK
# to the end of the run) divided by `turns` is the time of 10^6 additions:
# the module selection, the program's load and close and the window's own
# work around the run are in both runs and drop out. Prints that time in
# ms and the two runs' seconds. With AD_PERF_OUT naming a file, perf
# samples the main thread for the first second of each run into it. Needs
# what the journeys need (Xvfb, xdotool, ImageMagick, tesseract with its
# Czech data); exit 77 without.
set -uo pipefail
exe_arg="$1"
turns="${2:-40}"
here=$(cd "$(dirname "$0")" && pwd)
journeys="$here/../../app/ui/tests/e2e"
bench="$(cd "$(dirname "$exe_arg")" && pwd)/macro_bench"
[ -x "$bench" ] || { echo "no macro_bench beside the program ($bench)"; exit 1; }

# One run: a program of its own, the macro of `$1` turns chosen in the
# module selection; prints the ticks from OK to the run's end.
one_run() {
  bash -c '
    set -uo pipefail
    exe="$1"; turns="$2"; bench="$3"; journeys="$4"
    . "$journeys/e2e_lib.sh"
    . "$journeys/../../../../bench/window_time_lib.sh"
    need_screen_tools
    name="BenchModule$$"
    macro_program SCITANI
    extra_cleanup() {
      find "$home/dwg" "$home/tmp" -maxdepth 1 -iname "$name*" -delete 2>/dev/null
      macro_cleanup
    }
    "$bench" --additions-program="$program" --turns="$turns" || fail "the macro was not written"
    new_drawing "$name"
    menu Nástroje 5
    dlg=$(wait_dialog)
    [ -n "$dlg" ] || fail "Nástroje > Moduly opened no dialog"
    sleep 0.5
    click_at "$dlg" 98 99
    t0=$(main_thread_ticks)
    xdotool mousemove --window "$dlg" 508 357 click 1
    # With AD_PERF_OUT set, perf samples the first second of the run.
    perf_sample 1
    wait_main_thread_idle 1200 "$t0"
    expect_prompt "Počáteční bod čáry"
    echo "TICKS $((last - t0))"
  ' one_run "$exe_arg" "$1" "$bench" "$journeys" | awk '/^TICKS/ {print $2} /^FAIL/ {print > "/dev/stderr"}'
}

hz=$(getconf CLK_TCK)
short=$(one_run 1)
long=$(one_run $((turns + 1)))
[ -n "$short" ] && [ -n "$long" ] || { echo "a run failed"; exit 1; }
awk -v s="$short" -v l="$long" -v n="$turns" -v hz="$hz" 'BEGIN {
  printf "1 turn %.2f s, %d turns %.2f s: 10^6 additions %.1f ms of the main thread\n", s / hz, n + 1, l / hz, (l - s) * 1000 / hz / n
}'
