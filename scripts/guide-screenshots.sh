#!/usr/bin/env bash
# Takes the user guide's pictures anew: runs the journeys that
# scripts/guide-shots.tsv names (through ctest, in the build folder given,
# build/ unless given) with AD_GUIDE_SHOTS set, so that each journey leaves
# the pictures the table names under the guide's names; each is then cut
# and scaled as the table says and written as an 8-bit PNG into
# docs/obrazky. Needs a built `archdesk` (and what the journeys need:
# Xvfb, xdotool, ImageMagick, tesseract with Czech). Look at every picture
# before committing it. JOBS sets how many journeys run side by side (2);
# ONLY=<regex> takes again only the pictures of the journeys it matches.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
table="$root/scripts/guide-shots.tsv"
out="$root/docs/obrazky"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
mkdir -p "$out"

# The journeys of the table by their test names.
only="${ONLY:-.}"
journeys=$(grep -v '^#' "$table" | cut -f1 | sort -u | grep -E "$only")
tests=$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, os, sys
want = set(sys.argv[1:])
for t in json.load(sys.stdin)["tests"]:
    cmd = t.get("command") or []
    if len(cmd) > 0 and os.path.basename(cmd[0])[:-3] in want and cmd[0].endswith(".sh"):
        print(t["name"])
' $journeys)
[ -n "$tests" ] || { echo "Žádná z cest oknem v $table není v $build registrována." >&2; exit 1; }
regex="^($(sed 's/[.]/\\./g' <<<"$tests" | paste -sd'|'))\$"
echo "Cesty oknem: $(wc -l <<<"$tests")"
rc=0
(cd "$build" && AD_GUIDE_SHOTS="$shots" nice -n 5 ctest -R "$regex" -j"${JOBS:-2}" --output-on-failure) || rc=$?

missing=0
while IFS=$'\t' read -r journey picture name steps; do
  case "$journey" in '#'* | '') continue ;; esac
  grep -qE "$only" <<<"$journey" || continue
  if [ ! -f "$shots/$name.png" ]; then
    echo "CHYBÍ: $name.png (obrázek $picture cesty $journey)" >&2
    missing=$((missing + 1))
    continue
  fi
  # shellcheck disable=SC2086
  convert "$shots/$name.png" $steps -strip -colors 256 "PNG8:$out/$name.png"
  echo "$name.png: $(identify -format '%wx%h' "$out/$name.png"), $(($(stat -c %s "$out/$name.png") / 1024)) kB"
done <"$table"
echo "Celkem: $(du -sk "$out" | cut -f1) kB v $out"
[ "$missing" = 0 ] && [ "$rc" = 0 ] || exit 1
