#!/usr/bin/env bash
# Replays every fuzz target's seeds and a fixed-seed run of mutations of
# them (about 30 s a target, several targets at a time).
#   scripts/fuzz_replay.sh [build folder (build-asan)] [seconds a target (30)]
# A fault fails the run; the input that caused it is left as
# <build folder>/fuzz-replay/crash-<hash>, to be kept as a seed of its target.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
seconds="${2:-30}"
shopt -s nullglob
replays=("$build"/fuzz-replay/*_replay)
if [ ${#replays[@]} -eq 0 ]; then
  echo "no fuzz replays under $build/fuzz-replay: build the preset first" >&2
  exit 1
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
cd "$build/fuzz-replay"
pids=()
for r in "${replays[@]}"; do
  name="$(basename "$r")"
  ( "./$name" --seconds "$seconds" >"$name.log" 2>&1 && echo "$name: $(tail -1 "$name.log")" ) &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; name="${entry#*:}"
  if ! wait "$pid"; then
    echo "$name FAILED:" >&2
    tail -40 "$name.log" >&2
    failed=1
  fi
done
exit $failed
