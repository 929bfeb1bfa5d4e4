#!/usr/bin/env bash
# Checks the house rules of the source tree, one rule a line of the table
# below, and lists every finding as file:line: message (the message names the
# helper to use instead). The system calls have a check of their own
# (check-system-calls.sh).
#
# Scope. Every C and C++ file of the tree is read except build output. The
# harnesses -- tests/ folders anywhere, the shared test helpers (testing/),
# benchmarks (bench/) and fuzz targets (fuzz/) -- are not program code: they
# may use files, the environment, literal values and raw key codes, and they
# may include Qt to drive the forms they test. The same holds for the
# developers' build-time tools: the tools/ folders inside modules
# (kernel/database/tools, design/btlib/tools, ...) and the generators of
# tools/ that run during the build (catalogue_data, catalogue_sample, protodwg,
# vxxasm). The companion programs under tools/ (config, projekt, pixview,
# drawcopy, solidmodeller) are shipped and follow every rule. Comment lines
# and comments at the end of a line are not code. Besides the table, every
# program and harness source file opens with a comment that says what it
# holds, and every folder with more than 25 source files of its own (.cpp
# and .h, tests/ folders not counted) has a README.md that says the folder's
# role and invariants.
#
# There are no exceptions besides the allowed paths of the table: a finding
# is mended where it is made.
#
# Usage: check-house-rules.sh [source root]. Exit status 1 on a finding.
# Run by CTest.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# Paths (from the root) that are harnesses or build-time tools.
harness='(^|/)tests/|^(testing|bench|fuzz)/|^[^/]+/([^/]+/)?tools/|^tools/(catalogue_data|catalogue_sample|protodwg|vxxasm)/'
# Folders of the user interface: the program's forms, the element editor,
# the design libraries' dialogs and the small design programs, the companion
# programs' forms and their entries, the pad buttons, the sketch server's host
# widget, the D-Bus bridge (over Qt D-Bus) and the platform layer.
ui='^(app/ui|elemedit|design/dialogs|design/small|libs/padbtn|automation/dbus|platform)/|^tools/(config|drawcopy|projekt|pixview)/(ui/|main\.cpp$)|^sketchsrv/hostwidget\.cpp$'

# name <TAB> pattern (extended regular expression) <TAB> paths where allowed
# (extended regular expression over the path) <TAB> message [<TAB> the paths
# the rule looks at (extended regular expression), when not all of them].
# Values near pi that are not pi stay where they are: the stored-format files
# of drawdir keep the short pi of the drawings they read (3.1415925,
# 3.1415926), and a few settings and conversions keep the shortened value
# they always had (1.5707963f, 0.017453292, 3.1415926f, ...): replacing them
# would change stored or shown values.
# The design libraries speak Czech: a string literal there with a common
# German message word is a finding.
rules=$(cat <<'EOF'
private-pi	3\.14159|1\.5707963|6\.2831853|0\.0174532|57\.29577	HARNESS|^libs/drawdir/src/(vecmat\.cpp|planhelp\.(cpp|h)|attributes\.cpp)$|^(commands/dimsym/dimbuild\.cpp|commands/draw2d/text/(draw2dsettings\.h|textcmds\.cpp)|commands/draw3d/create3d\.h|design/fitout/elements/slab\.cpp|kernel/expansion/redraw/views\.cpp|libs/geomcore/wallsys\.cpp|sketchsrv/settingsfile\.h)$	a private pi; use std::numbers::pi (<numbers>)
private-case	(^|[^[:alnum:]_])(std::|::)?(to(upper|lower)|strn?casecmp|str(upr|lwr))[[:space:]]*\(	HARNESS|^(platform/text|kernel/base)/	a private upper/lower-caser; use plat::UpperText, LowerText or SameText with the text's code page (platform/text/codepage.h)
private-trim	(back|front)\(\)[[:space:]]*==[[:space:]]*' '|find_(first|last)_not_of\([[:space:]]*" 	HARNESS|^(platform/text|kernel/base)/	a private trim loop; use plat::TrimText, TrimTextLeft or TrimTextRight (platform/text/trim.h)
file-access	(^|[^[:alnum:]_])(fopen|freopen|ifstream|ofstream|fstream)([^[:alnum:]_]|$)|(^|[^[:alnum:]_.>:])(::)?open[[:space:]]*\(|std::filesystem::(create_director(y|ies)|remove(_all)?|rename|copy(_file)?|resize_file|permissions)[^[:alnum:]_]	HARNESS|^platform/	file access of its own; use the file functions of platform/sys (files.h)
environment	(^|[^[:alnum:]_])(std::|::)?(secure_)?getenv[[:space:]]*\(	HARNESS|^platform/	the environment read directly; use plat::GetEnvironmentVariable (platform/sys/process.h)
http-client	curl/curl\.h|(^|[^[:alnum:]_])curl_(easy|global|multi)_	HARNESS|^platform/net/	an HTTP client of its own; use plat::HttpGetToFile (platform/net/httpget.h)
qt-outside-ui	^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]*[>/]	HARNESS|UI	a Qt header outside the user-interface folders; report through an interface the user interface implements
raw-function-key	case[[:space:]]+(31[5-9]|32[0-4]|34[0-9])[[:space:]]*:	HARNESS|^kernel/base/keys\.h$	a function key as a raw number; use its name (kKeyF1 ... kKeyShiftF10, kernel/base/keys.h)
numbered-name	(^|[^[:alnum:]_])(Op|Sub|Cmd|Msg)[0-9][0-9][0-9][0-9]?([^[:alnum:]_]|$)	HARNESS	a name made of a number; name it after what it does and keep the number beside the name (an enum or the registration table)
german-text	^([^"]|"([^"\\]|\\.)*")*"(([^"\\]|\\.)*([^[:alnum:]_"\\]|\\.))?([Ff]ehler[a-z]*|FEHLER|Speicher[a-z]*|[Uu]nzul[a-z]*|konnten?|[Bb]itte|[Nn]icht)([^[:alnum:]_]|$)	HARNESS	a German text for the user; write it in Czech (code page 1250 escapes for the kernel's messages, UTF-8 where the dialog takes UTF-8)	^(design|libs/design[^/]*)/
EOF
)

# The top-level folders of the tree, without build output.
roots=()
for d in */; do
  d="${d%/}"
  case "$d" in build|build-*) continue ;; esac
  roots+=("$d")
done
files=$(find "${roots[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.c' \) | sort)

findings=""
while IFS=$'\t' read -r name pattern allowed message scope; do
  [[ -z "$name" ]] && continue
  allowed="${allowed//HARNESS/$harness}"
  allowed="${allowed//UI/$ui}"
  hits=$(PATTERN="$pattern" ALLOWED="$allowed" SCOPE="${scope:-}" awk '
           FNR == 1 { skip = FILENAME ~ ENVIRON["ALLOWED"] || (ENVIRON["SCOPE"] != "" && FILENAME !~ ENVIRON["SCOPE"]) }
           skip || /^[[:space:]]*(\/\/|\*|\/\*)/ { next }
           { line = $0; sub(/\/\/.*$/, "", line); if (line ~ ENVIRON["PATTERN"]) print FILENAME ":" FNR }' $files)
  [[ -n "$hits" ]] && findings+=$(sed "s|\$|: $message [$name]|" <<<"$hits")$'\n'
done <<<"$rules"

# Every source file opens with a comment (after blank lines and a
# "#pragma once"): what the file holds.
hits=$(awk 'FNR == 1 { done = 0 }
            done { next }
            /^[[:space:]]*$/ || /^[[:space:]]*#[[:space:]]*pragma[[:space:]]+once/ { next }
            { done = 1; if ($0 !~ /^[[:space:]]*(\/\/|\/\*)/) print FILENAME ":" FNR }' $files || true)
[[ -n "$hits" ]] && findings+=$(sed 's|$|: the file opens without a comment saying what it holds [opening-comment]|' <<<"$hits")$'\n'

# Every folder with more than 25 source files of its own (.cpp and .h, not
# in a tests/ folder) has a README.md: its role and invariants, for the one
# who comes to it first. Reported on the folder's README as line 1.
hits=$(grep -E '\.(cpp|h)$' <<<"$files" | grep -vE '(^|/)tests/' | sed 's|/[^/]*$||' | sort | uniq -c |
         awk '$1 > 25 { print $2 }' | while read -r d; do [[ -f "$d/README.md" ]] || echo "$d/README.md:1"; done)
[[ -n "$hits" ]] && findings+=$(sed 's|$|: a folder of more than 25 source files without a README.md saying its role and invariants [folder-readme]|' <<<"$hits")$'\n'

out=$(sed '/^$/d' <<<"$findings")

if [[ -n "$out" ]]; then
  echo "$out"
  echo "$(wc -l <<<"$out") findings of the house rules; each names the helper to use." >&2
  exit 1
fi
echo "The source tree keeps the house rules."
