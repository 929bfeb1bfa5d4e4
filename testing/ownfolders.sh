#!/bin/sh
# Runs one test (the command and its arguments) with folders of its own: a
# temporary folder, a configuration folder (the registry lives there), data
# and cache folders and a runtime folder (the single-instance guard lives
# there), each made inside the temporary folder the
# test was given and removed with everything in it at its end. Tests that
# run side by side then share none of them, and a test that leaves a file
# there leaves it to nobody. The test's exit code is the script's.
#
# The folders are made under $TMPDIR (/tmp when unset), however long its
# name is; the runtime folder, closed to others, in /tmp, as short as a
# system's own (/run/user/N): the sockets in it must have names of at most
# 107 bytes.
set -u
base=$(mktemp -d "${TMPDIR:-/tmp}/t.XXXXXX") || { echo "ownfolders: no folder of the test's own" >&2; exit 1; }
run=$(mktemp -d /tmp/adrun.XXXXXX) || { echo "ownfolders: no runtime folder of the test's own" >&2; rm -rf "$base"; exit 1; }
mkdir -p "$base/tmp" "$base/config" "$base/data" "$base/cache" && chmod 700 "$run" ||
  { echo "ownfolders: the test's folders cannot be made in $base" >&2; rm -rf "$base" "$run"; exit 1; }
TMPDIR="$base/tmp" XDG_CONFIG_HOME="$base/config" XDG_DATA_HOME="$base/data" XDG_CACHE_HOME="$base/cache" \
  XDG_RUNTIME_DIR="$run" "$@"
rc=$?
# Files whose rights a test took away go too.
chmod -R u+rwx "$base" "$run" 2>/dev/null
rm -rf "$base" "$run"
exit $rc
