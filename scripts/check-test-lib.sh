# Shared by the self-tests of the source checks (sourced, not run):
# plant writes a file of a scratch tree, reported checks a check's output
# against the lines it must report.

plant() {  # file, then its lines
  local f="$1"
  shift
  mkdir -p "$(dirname "$f")"
  printf '%s\n' "$@" >"$f"
}

# reported OUTPUT PATTERN...: every pattern (a shell pattern) matches a line
# of OUTPUT, and OUTPUT has as many lines as there are patterns. Says FAIL
# for each pattern no line matches and for a wrong count (then the output
# whole); status 1 then.
reported() {
  local out="$1" fail=0 e line found lines
  shift
  for e in "$@"; do
    found=0
    # shellcheck disable=SC2053
    while IFS= read -r line; do [[ "$line" == $e ]] && found=1; done <<<"$out"
    [[ $found -eq 1 ]] || { echo "FAIL: not reported: $e"; fail=1; }
  done
  lines=$(grep -c . <<<"$out" || true)
  [[ $lines -eq $# ]] || { echo "FAIL: $lines lines reported, $# expected"; fail=1; }
  [[ $fail -eq 0 ]] || printf '%s\n' "$out"
  return $fail
}
