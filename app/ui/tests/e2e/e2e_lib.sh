# Shared steps of the end-to-end journeys: the program's settings beside it
# kept and put back, a virtual display of its own on a free number, the
# program started there, windows awaited by name, and the display and the
# program always stopped at the end. Sourced by the journey scripts, which
# set `exe` first. Exit 77: Xvfb or xdotool missing.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
home=$(dirname "$exe")
saved=()
for f in "$home"/VELMAR32.INI "$home"/voxt.cfg "$home"/voxt.bak; do
  [ -e "$f" ] && cp -p "$f" "$work/$(basename "$f").saved" && saved+=("$f")
done
xvfb_pid="" app_pid=""
extra_cleanup() { :; }
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  for f in "${saved[@]}"; do cp -p "$work/$(basename "$f").saved" "$f"; done
  extra_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A runtime folder of its own, so a copy of the program that a user or another
# test run has open does not hold the single-instance guard against this one.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

# Starts a virtual display on a free number and makes it the display.
start_display() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Starts the program on the display.
start_program() {
  "$exe" >"$work/out" 2>"$work/err" &
  app_pid=$!
}

# The first visible window whose name matches, waited for up to 10 s
# (empty when none came).
wait_window() {
  local w=""
  for _ in $(seq 100); do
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

# Answers the question box other than the main window `$1` with Alt+Y until
# the program has ended; its exit code.
answer_yes_until_exit() {
  local box=""
  for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name VELMAR 2>/dev/null | grep -vx "$1" | head -1)
    [ -n "$box" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  for _ in $(seq 20); do
    kill -0 "$app_pid" 2>/dev/null || break
    [ -n "$box" ] && xdotool windowfocus "$box" 2>/dev/null
    xdotool key alt+a  # "&Ano", Qt's Czech Yes
    sleep 0.3
  done
  kill -0 "$app_pid" 2>/dev/null && fail "answering the question did not end the program"
  wait "$app_pid"
  local rc=$?
  app_pid=""
  return $rc
}
