#!/usr/bin/env bash
# A handful of the tests whose names meet a stored-name limit or a socket's
# length, run as a user may run them: a temporary folder of 100 characters
# and the home, configuration, data and runtime folders elsewhere. Each
# argument is a test program followed by its GoogleTest filter
# ("program:filter"); the first failure's output is shown. Exit 0 when
# every one passes.
set -u
long=$(printf 'x%.0s' $(seq 81))
T=$(mktemp -d "/tmp/$long.XXXXXXXXXXXXX") || exit 1
H=$(mktemp -d /tmp/adhome.XXXXXX) || { rm -rf "$T"; exit 1; }
trap 'chmod -R u+rwx "$T" "$H" 2>/dev/null; rm -rf "$T" "$H"' EXIT
mkdir -p "$H/cfg" "$H/data" && mkdir -m 700 "$H/run"
echo "TMPDIR=$T (${#T} characters)"
rc=0
for entry in "$@"; do
  program=${entry%%:*} filter=${entry#*:}
  out=$(TMPDIR="$T" HOME="$H" XDG_CONFIG_HOME="$H/cfg" XDG_DATA_HOME="$H/data" XDG_RUNTIME_DIR="$H/run" \
        QT_QPA_PLATFORM=offscreen "$program" --gtest_filter="$filter" --gtest_brief=1 2>&1)
  if [ $? -ne 0 ]; then
    echo "FAIL: ${program##*/} $filter"
    echo "$out" | tail -30
    rc=1
  else
    echo "ok: ${program##*/} $filter"
  fi
done
exit $rc
