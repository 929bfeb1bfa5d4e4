#!/bin/sh
# A stand-in description program: after a while it writes the key given as
# its first argument to the result file, its last argument; the key MEZERY
# writes a line blank in its first 16 characters instead.
sleep 0.4
for last; do :; done
if [ "$1" = MEZERY ]; then printf '                X\r\n' > "$last"; else printf '%s\r\n' "$1" > "$last"; fi
