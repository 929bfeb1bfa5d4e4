#!/usr/bin/env bash
# Runs that are killed leave nothing behind: the program is started on a
# virtual display 20 times and killed at a random moment of its start or
# while it waits, then started once more and left running; its swap folder
# (tmp/ of the program folder) then holds only the files of that live run,
# the swap file and the undo and redo journals of instance 1 and its one
# font store (the store is a scratch file of the program's own temporary
# folder, none of a killed run is left), and the system's temporary folder
# ($TMPDIR) no font store at all. Exit 77: Xvfb or xdotool missing.
set -uo pipefail
exe="$1"
. "$(dirname "$0")/e2e_lib.sh"
export TMPDIR="$work/temp"
mkdir -p "$TMPDIR"
start_display
swap="$home/tmp"

for i in $(seq 20); do
  start_program
  # 0.1 to 3 s: some runs die while starting, others in the root menu.
  sleep "$((RANDOM % 3)).$((RANDOM % 10))$((RANDOM % 10))"
  sleep 0.1
  kill -9 "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
done
left=$(ls "$swap" 2>/dev/null | tr '\n' ' ')
echo "after 20 killed runs: $left"

start_program
win=$(wait_window "Start Asistent")
[ -n "$win" ] || fail "the clean run showed no window: $(tail -3 "$work/err")"
sleep 1
now=$(cd "$swap" && ls | sort | sed 's/^QF[0-9A-F]*\.TMP$/QF.TMP/' | tr '\n' ' ')
[ "$now" = "QF.TMP REDO1.JNL SWAP1.swp UNDO1.JNL " ] ||
  fail "tmp/ holds \"$now\", not only the live run's font store, swap file and journals"
fonts=$(ls "$TMPDIR" | grep -c '^QF.*\.TMP$')
[ "$fonts" = 0 ] || fail "$fonts font stores in the system's temporary folder, none expected"
echo "during the clean run: $now"
exit 0
