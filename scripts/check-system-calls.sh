#!/usr/bin/env bash
# Lists every program file outside platform/ that reaches the operating
# system directly: an include of a system header for files, processes, locks,
# clocks or shared libraries, or a call of a POSIX function that the C and
# C++ headers declare besides the standard ones (renaming and removing
# files, making folders and changing the environment among them, through
# any namespace). Such code belongs in the
# platform layer (platform/sys), which the rest of the program calls.
# Tests, the shared test helpers, benchmarks and fuzz targets are harnesses,
# not program code, and may use the system directly.
#
# Usage: check-system-calls.sh [source root]. Exit status 1 when a file is
# listed. Run by CTest.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

headers='unistd|fcntl|dlfcn|dirent|time|pthread|spawn|signal|poll|termios|glob|fnmatch|pwd|grp|sched|semaphore|mqueue|utime|ftw|libgen|link|syslog|sys/[a-z_/]+'
calls='localtime_r|gmtime_r|clock_gettime|gettimeofday|mkstemp|mkdtemp|realpath|fdopen|popen|dladdr|dlopen|dlsym|flock|ftruncate|fsync|sysconf|rename|renameat|unlink|unlinkat|rmdir|mkdir|setenv|putenv|unsetenv|clearenv'

# The top-level folders of program code: all but the platform layer, the
# harnesses and build output.
roots=()
for d in */; do
  d="${d%/}"
  case "$d" in platform|testing|bench|fuzz|build|build-*) continue ;; esac
  roots+=("$d")
done

# One pass over those folders (tests/ folders anywhere are harnesses);
# comment lines are not code.
hits=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' --include='*.hpp' --include='*.cc' \
         --exclude-dir=tests \
         "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($headers)\.h>|(^|[^[:alnum:]_.>])(::)?($calls)[[:space:]]*\(" \
         "${roots[@]}" |
       grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*|/\*)' | sort || true)
found=0
if [[ -n "$hits" ]]; then
  echo "$hits"
  found=1
fi

if [[ $found -ne 0 ]]; then
  echo "These program files call the operating system directly; use platform/sys instead." >&2
  exit 1
fi
echo "No program file outside platform/ calls the operating system directly."
