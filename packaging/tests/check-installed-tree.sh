#!/usr/bin/env bash
# The installed tree ("cmake --install" into a folder of its own) holds
# everything of the build folder's station that the installed programs read:
#   - every file the station has from data/ and docs/ (the user guide with
#     its pictures) and every file the build makes into it (fonts, symbols,
#     macros, catalogue tables, prototype drawing, messages);
#   - the folders the station file's path table (data/voxt.cfg) names, with
#     the prototype drawing it names and the pen tables --pens takes by name;
#   - every shared library of the build folder but the tests' doubles, and
#     every program with its manual page; each installed program and library
#     finds the libraries it links;
#   - the package's copyright and changelog, the desktop entry, the MIME
#     types and the thumbnailer's entry.
#   check-installed-tree.sh SRC BUILD --programs NAME... --test-libs FILE...
set -uo pipefail
src="$1" build="$2"
shift 2
programs=() testlibs=()
list=""
for a in "$@"; do
  case "$a" in
    --programs) list=p ;;
    --test-libs) list=t ;;
    *) if [ "$list" = p ]; then programs+=("$a"); else testlibs+=("$a"); fi ;;
  esac
done
station="$build/bin"
prefix=$(mktemp -d /tmp/archdesk-tree.XXXXXX) || exit 1
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { tail -5 "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
shipped="$prefix/share/archdesk"
bad=0
missing() { echo "missing: $*"; bad=1; }
have() { [ -e "$prefix/$1" ] || missing "$1${2:+ ($2)}"; }

# The station's files from the sources and from the build.
n=0
while read -r f; do
  n=$((n + 1))
  have "share/archdesk/$f" "in the build folder's station"
done < <({
  (cd "$src/data" && find . -type f | sed 's|^\./||')
  (cd "$src/docs" && find . -type f | sed 's|^\./|docs/|')
  (cd "$station" && find fonts sym macros dbase default -type f 2>/dev/null)
  for f in Velmar9.msg DBLINKY.TXT MODULE.INI; do [ -f "$station/$f" ] && echo "$f"; done
} | grep -v -E '\.(actual|diff)\.png$' | sort -u)
[ "$n" -gt 100 ] || missing "the station's file list itself ($n files)"

# The path table: each folder it names that ships (the drawing and scratch
# folders are the user's own) is there and not empty.
cfg="$src/data/voxt.cfg"
while IFS='=' read -r key value; do
  folder=$(tr '\\' '/' <<<"$value" | sed 's|/*\r*$||')
  [ -n "$folder" ] || continue
  case "$folder" in dwg | tmp) continue ;; esac
  [ -d "$station/$folder" ] || continue
  if [ -z "$(ls -A "$shipped/$folder" 2>/dev/null)" ]; then missing "share/archdesk/$folder ($key of voxt.cfg)"; fi
done < <(grep -E '^PATH[A-Z0-9_]*=[A-Za-z]' "$cfg")
default=$(sed -n 's/^PATHDEFAULT=\(.*\)\\\r*$/\1/p' "$cfg")
name=$(sed -n 's/^DEFAULTNAME=\([^\r]*\)\r*$/\1/p' "$cfg")
have "share/archdesk/$default/$name" "DEFAULTNAME of voxt.cfg"
init=$(sed -n 's/^PATHINIT=\(.*\)\\\r*$/\1/p' "$cfg")
for pens in CSN.PEN STANDARD.PEN; do have "share/archdesk/$init/$pens" "the pen table --pens ${pens%.PEN} takes"; done
have share/archdesk/docs/prirucka.md "the guide Nápověda > Příručka opens"

# The libraries: every one of the build but the tests' doubles.
for lib in "$station"/lib*.so; do
  b=$(basename "$lib")
  double=0
  for t in "${testlibs[@]}"; do [ "$t" = "$b" ] && double=1; done
  [ "$double" = 1 ] || have "lib/archdesk/$b" "a library of the suite"
done
for l in libdbfread.so libregvals.so; do have "lib/archdesk/$l" "a library other programs load"; done
# The programs and their pages.
for p in "${programs[@]}"; do
  have "bin/$p"
  have "share/man/man1/$p.1.gz" "the manual page of $p"
done
[ -e "$prefix/bin/config" ] && { echo "a program named config is installed"; bad=1; }
for f in share/doc/archdesk/copyright share/doc/archdesk/changelog.gz share/applications/archdesk.desktop \
  share/mime/packages/archdesk.xml share/thumbnailers/archdesk.thumbnailer; do
  have "$f"
done
# Each program and library finds what it links.
for f in "$prefix"/bin/* "$prefix"/lib/archdesk/*.so; do
  out=$(ldd "$f" 2>&1 | grep "not found") && { echo "$f: $out"; bad=1; }
done
# The manual pages are compressed.
if find "$prefix/share/man" -name '*.1' | grep -q .; then echo "uncompressed manual pages: $(find "$prefix/share/man" -name '*.1')"; bad=1; fi
[ "$bad" = 0 ] && echo "ok: $n station files, $(ls "$prefix/lib/archdesk" | wc -l) libraries, ${#programs[@]} programs"
exit "$bad"
