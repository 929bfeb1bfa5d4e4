# The timing of a run in the real window, for the window benches
# (bench/*/window_*_time.sh): sourced in a run's own shell after
# app/ui/tests/e2e/e2e_lib.sh, once the program (`app_pid`) runs.

# The CPU time of the program's main thread (the one that runs the command
# and the window) in clock ticks, user and system.
main_thread_ticks() { awk "{print \$14 + \$15}" "/proc/$app_pid/task/$app_pid/stat"; }

# With AD_PERF_OUT naming a file, perf samples the main thread for `$1`
# seconds into it, in the background.
perf_sample() {
  [ -n "${AD_PERF_OUT:-}" ] && perf record -q -g -t "$app_pid" -o "$AD_PERF_OUT" -- sleep "$1" >/dev/null 2>&1 &
}

# The run is over when the main thread has been idle for half a second:
# waited for in steps of 0.1 s, at most `$1` of them, from the ticks `$2`
# (taken at the run's start); `last` holds the main thread's ticks then.
wait_main_thread_idle() {
  local still=0 now
  last=$2
  for _ in $(seq "$1"); do
    sleep 0.1
    now=$(main_thread_ticks)
    if [ "$now" -le $((last + 1)) ]; then still=$((still + 1)); else still=0; fi
    last=$now
    [ $still -ge 5 ] && break
  done
}
