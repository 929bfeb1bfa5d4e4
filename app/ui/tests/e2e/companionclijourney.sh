#!/usr/bin/env bash
# The companion programs as a newcomer finds them after ./run.sh: no registry
# entry yet (a fresh user), the programs beside the drawing program. The
# project manager lists its projects, the configuration program names the
# station, the picture viewer saves a POF picture as a BMP under a Czech
# name, and drawcopy copies a drawing into a new one made from the shipped
# prototype; each does its job and says so in Czech (no German or English
# word, no letter Czech lacks). Exit 77: Xvfb or xdotool missing.
set -uo pipefail
exe="$1" picture="$2" drawing="$3"
. "$(dirname "$0")/e2e_lib.sh"
export QT_QPA_PLATFORM=offscreen
[ -e "$XDG_CONFIG_HOME/archdesk/registry" ] && fail "the journey's user has a registry already"
dir="$work/Příliš žluťoučký kůň"
mkdir -p "$dir"
cp "$drawing" "$dir/výkres.vx6"
out="$work/out.txt"
: >"$out"
run() {
  local name=$1
  shift
  "$home/$name" "$@" >>"$out" 2>&1 || fail "$name $* ended with $?: $(tail -3 "$out")"
}
run projekt --list
grep -q "^Vzor" "$out" || fail "projekt lists no sample project: $(cat "$out")"
run archdesk-config --station ST01
grep -q "STATION=ST01" "$out" || fail "archdesk-config did not name the station: $(cat "$out")"
run projekt --list
run pixview "$picture" --save-bmp "$dir/obrázek.bmp"
[ -s "$dir/obrázek.bmp" ] || fail "pixview wrote no picture"
run drawcopy "$dir/výkres.vx6" "$dir/kopie.vx6"
[ -s "$dir/kopie.vx6" ] || fail "drawcopy wrote no copy"
grep -q "vytvářím soubor" "$out" || fail "drawcopy's progress is not Czech: $(cat "$out")"
# The words of the texts the programs printed (the paths left out).
foreign=$(sed "s|$work[^ ]*||g" "$out" | grep -a -i -w -E 'der|die|das|und|nicht|Datei|öffne|erzeuge|Folie|Fehler|the|file|not|found|usage|error' | head -3)
[ -z "$foreign" ] || fail "foreign text in the companions' output: $foreign"
grep -a -q '[äöüßÄÖÜ]' <(sed "s|$work[^ ]*||g" "$out") && fail "a letter Czech lacks in: $(cat "$out")"
echo "the companions' output:"
cat "$out"
exit 0
