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
# The numbers it reads are the sources' (with a point): awk takes them with
# the point of the C locale whatever the user's locale says (LC_ALL, when
# set, would outweigh LC_NUMERIC alone).
export LC_ALL=C.UTF-8
root="${1:-$(dirname "$0")/..}"
cd "$root"

# Paths (from the root) that are harnesses or build-time tools.
harness='(^|/)tests/|^(testing|bench|fuzz)/|^[^/]+/([^/]+/)?tools/|^tools/(catalogue_data|catalogue_sample|protodwg|vxxasm)/'
# Folders of the user interface: the program's forms, the element editor,
# the design libraries' dialogs and the small design programs, the companion
# programs' forms and their entries, the pad buttons, the sketch server's host
# widget, the D-Bus bridge (over Qt D-Bus) and the platform layer.
ui='^(app/ui|elemedit|design/dialogs|design/small|libs/padbtn|automation/dbus|platform)/|^tools/(config|drawcopy|projekt|pixview)/(ui/|main\.cpp$)|^sketchsrv/hostwidget\.cpp$'

# Files being reworked now, each mended once that work is in (remove it
# from here then). None is pending now; the pattern matches no path.
pending='^$'

# name <TAB> pattern (extended regular expression) <TAB> paths where allowed
# (extended regular expression over the path) <TAB> message [<TAB> the paths
# the rule looks at (extended regular expression), when not all of them
# [<TAB> a second pattern the line must match as well]]. Each rule matches
# the thing, not one spelling of it: pi is M_PI as well as any decimal within
# 1e-5 of a multiple of pi/4 or of 180/pi (@NEAR-PI); a key is any
# comparison of a key with a raw code 315..349 and any such case label of a
# switch over a key (@KEY-SWITCH); a file change is remove, rename,
# create_directory, remove_all, copy_file through any namespace or alias
# (std::remove with one argument, @REMOVE), std::rename and the Qt file
# writes; the environment is read or changed through getenv, setenv,
# putenv, unsetenv and Qt's own; a case change is a std::toupper/tolower
# and the like, 'a'..'z' range tests with +-32 on the line and 'A' - 'a'
# arithmetic; a trim is find_first_not_of/find_last_not_of on blanks.
# Values near pi that are not pi stay where they are: the stored-format files
# of drawdir keep the short pi of the drawings they read (3.1415925,
# 3.1415926), and a few settings and conversions keep the shortened value
# they always had (1.5707963f, 0.017453292, 3.1415926f, ...): replacing them
# would change stored or shown values. The drawing copier's repair measures
# angles against the float turn the drawings store (6.283185f).
# The design libraries speak Czech: a string literal there with a common
# German message word is a finding.
rules=$(cat <<'EOF'
private-pi	(^|[^[:alnum:]_])M_(PI|PI_2|PI_4|1_PI|2_PI|2_SQRTPI)([^[:alnum:]_]|$)|3\.14159|1\.5707963|6\.2831853|0\.0174532|57\.29577|@NEAR-PI	HARNESS|^libs/drawdir/src/(vecmat\.cpp|planhelp\.(cpp|h)|attributes\.cpp|entities\.cpp)$|^tools/drawcopy/engine/repair\.cpp$|^(commands/dimsym/dimbuild\.cpp|commands/draw2d/text/(draw2dsettings\.h|textcmds\.cpp)|commands/draw3d/create3d\.h|design/fitout/elements/slab\.cpp|kernel/expansion/redraw/views\.cpp|libs/geomcore/wallsys\.cpp|sketchsrv/settingsfile\.h)$	a private pi; use std::numbers::pi (<numbers>)
private-case	(^|[^[:alnum:]_])(std::|::)?(to(upper|lower)|strn?casecmp|str(upr|lwr))[[:space:]]*\(|[-+][[:space:]]*'[aA]'[[:space:]]*[-+][[:space:]]*'[aA]'|'[aA]'[[:space:]]*-[[:space:]]*'[aA]'	HARNESS|^(platform/text|kernel/base)/|PENDING	a private upper/lower-caser; use plat::UpperText, LowerText, SameText or CharUpper with the text's code page (plat::kAsciiCase for ASCII names, platform/text/codepage.h)
private-case	[<>]=?[[:space:]]*'[aAzZ]'|'[aAzZ]'[[:space:]]*[<>]	HARNESS|^(platform/text|kernel/base)/|PENDING	a private upper/lower-caser; use plat::UpperText, LowerText, SameText or CharUpper with the text's code page (plat::kAsciiCase for ASCII names, platform/text/codepage.h)	.	[-+]=?[[:space:]]*(32|0x20)([^[:alnum:]_.]|$)
private-trim	(back|front)\(\)[[:space:]]*==[[:space:]]*' '|find_(first|last)_not_of\([[:space:]]*("([[:space:]]|\\[tnrvf0])|'([[:space:]]|\\[tnrvf0])'|std::string(_view)?\([[:space:]]*"[[:space:]\\]|[[:alnum:]_:]*([Bb]lank|[Ww]hite|[Ss]pace))	HARNESS|^(platform/text|kernel/base)/	a private trim loop; use plat::TrimText, TrimTextLeft or TrimTextRight (or TrimTextLeftOf/TrimTextRightOf with the blanks of a padded field, platform/text/trim.h)
file-access	(^|[^[:alnum:]_])(fopen|freopen|ifstream|ofstream|fstream)([^[:alnum:]_]|$)|(^|[^[:alnum:]_.>:])(::)?(open|rename|unlink|rmdir|mkdir)[[:space:]]*\(|[[:alnum:]_]+::(create_director(y|ies)|remove_all|rename|copy_file|resize_file|permissions|create_(hard_|directory_)?symlink|create_hard_link)[[:space:]]*\(|filesystem::copy[[:space:]]*\(|@REMOVE|QIODevice::(WriteOnly|ReadWrite|Append|Truncate)|QFile::(remove|rename|copy|link|resize|setPermissions)[[:space:]]*\(|QSaveFile|QTemporaryFile|QDir\(\)\.(mkdir|mkpath|rmdir|rmpath|remove|rename)|\.(mkpath|removeRecursively)[[:space:]]*\(	HARNESS|^platform/|PENDING	file access of its own; use plat::Path and the file functions of platform/sys (path.h, files.h)
environment	(^|[^[:alnum:]_])(std::|::)?((secure_)?getenv|setenv|putenv|unsetenv|clearenv|q(get|put|unset)env|qEnvironmentVariable[A-Za-z]*)[[:space:]]*\(|(^|[^[:alnum:]_])environ([^[:alnum:]_]|$)	HARNESS|^platform/|PENDING	the environment read or changed directly; use plat::GetEnvironmentVariable or SetEnvironmentVariable (platform/sys/process.h)
http-client	curl/curl\.h|(^|[^[:alnum:]_])curl_(easy|global|multi)_	HARNESS|^platform/net/	an HTTP client of its own; use plat::HttpGetToFile (platform/net/httpget.h)
qt-outside-ui	^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]*[>/]	HARNESS|UI	a Qt header outside the user-interface folders; report through an interface the user interface implements
raw-function-key	case[[:space:]]+(31[5-9]|32[0-4]|34[0-9])[[:space:]]*:|(^|[^[:alnum:]_])([[:alnum:]_]*[Kk][Ee][Yy][[:alnum:]_]*|k)(\(\))?[[:space:]]*(==|!=|<=|>=|<|>)[[:space:]]*(31[5-9]|3[234][0-9])([^[:alnum:]_.]|$)|(^|[^[:alnum:]_.])(31[5-9]|3[234][0-9])[[:space:]]*(==|!=|<=|>=|<|>)[[:space:]]*([[:alnum:]_]+(\.|->))*([[:alnum:]_]*[Kk][Ee][Yy][[:alnum:]_]*|k)([^[:alnum:]_.]|$)|@KEY-SWITCH	HARNESS|^kernel/base/keys\.h$|PENDING	a key as a raw number; use its name (kKeyF1 ... kKeyShiftF10, kKeyHome ... kKeyDel, kernel/base/keys.h)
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
while IFS=$'\t' read -r name pattern allowed message scope also; do
  [[ -z "$name" ]] && continue
  allowed="${allowed//HARNESS/$harness}"
  allowed="${allowed//UI/$ui}"
  allowed="${allowed//PENDING/$pending}"
  hits=$(PATTERN="$pattern" ALLOWED="$allowed" SCOPE="${scope:-}" ALSO="${also:-}" awk '
           function abs(x) { return x < 0 ? -x : x }
           # A decimal within 1e-5 of a multiple of pi/4 or of 180/pi.
           function nearpi(l,   rest, at, v, k, before) {
             rest = l
             while (match(rest, /[0-9]*\.[0-9]+/)) {
               before = RSTART > 1 ? substr(rest, RSTART - 1, 1) : ""
               v = substr(rest, RSTART, RLENGTH) + 0
               rest = substr(rest, RSTART + RLENGTH)
               if (before ~ /[[:alnum:]_.]/ || rest ~ /^[0-9.]/) continue
               for (k = 1; k <= 32; k++) if (abs(v - k * PI / 4) <= 1e-5) return 1
               for (k = 1; k <= 8; k++) if (abs(v - k * 180 / PI) <= 1e-5) return 1
             }
             return 0
           }
           # A file removed: remove( through any namespace or alias; the
           # algorithm of the standard library (std::remove, ranges::remove
           # with a range or iterators) takes more than one argument.
           function fileremove(l,   rest, pre, i, d, c, ch) {
             rest = l
             while (match(rest, /([[:alnum:]_]*::)+remove[[:space:]]*\(/)) {
               pre = substr(rest, RSTART, RLENGTH)
               rest = substr(rest, RSTART + RLENGTH)
               if (pre !~ /(^|[^[:alnum:]_])(std|ranges)::remove/) return 1
               d = 1; c = 0
               for (i = 1; i <= length(rest) && d > 0; i++) {
                 ch = substr(rest, i, 1)
                 if (ch == "(") d++
                 else if (ch == ")") d--
                 else if (ch == "," && d == 1) c++
               }
               if (c == 0) return 1
             }
             return 0
           }
           BEGIN {
             PI = atan2(0, -1); pat = ENVIRON["PATTERN"]
             near = sub(/\|@NEAR-PI/, "", pat); rem = sub(/\|@REMOVE/, "", pat); ksw = sub(/\|@KEY-SWITCH/, "", pat)
           }
           FNR == 1 { skip = FILENAME ~ ENVIRON["ALLOWED"] || (ENVIRON["SCOPE"] != "" && FILENAME !~ ENVIRON["SCOPE"]); depth = 0; nsw = 0 }
           skip || /^[[:space:]]*(\/\/|\*|\/\*)/ { next }
           {
             line = $0; sub(/\/\/.*$/, "", line)
             hit = line ~ pat && (ENVIRON["ALSO"] == "" || line ~ ENVIRON["ALSO"])
             if (!hit && near) hit = nearpi(line)
             if (!hit && rem) hit = fileremove(line)
             if (ksw) {
               # Case labels of a switch over a key: the switches open at
               # this line, with the brace depth they open at.
               code = line; gsub(/"([^"\\]|\\.)*"/, "\"\"", code); gsub(/\x27([^\x27\\]|\\.)*\x27/, "\x27\x27", code)
               if (match(code, /switch[[:space:]]*\(/)) {
                 subj = substr(code, RSTART + RLENGTH); sub(/\)[[:space:]]*\{?[[:space:]]*$/, "", subj)
                 sw[++nsw] = depth; open[nsw] = 0
                 keysw[nsw] = subj ~ /([Kk][Ee][Yy][[:alnum:]_]*|(^|[^[:alnum:]_])k)[[:space:]]*(\(\))?[[:space:]]*$/
               }
               if (nsw && keysw[nsw] && code ~ /case[[:space:]]+(31[5-9]|3[234][0-9])[[:space:]]*:/) hit = 1
               depth += gsub(/\{/, "{", code) - gsub(/\}/, "}", code)
               while (nsw && depth > sw[nsw]) { open[nsw] = 1; break }
               while (nsw && open[nsw] && depth <= sw[nsw]) nsw--
             }
             if (hit) print FILENAME ":" FNR
           }' $files)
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

# No README says one paragraph twice: a paragraph (lines between blank
# lines, or one item of a list, its blanks run together) of more than 40
# characters stands once in its README, and so does its opening -- two
# paragraphs that begin with the same 41 characters say one thing twice
# (the second usually an older copy of the first). Reported on the second
# one, with the line of the first.
readmes=$(find "${roots[@]}" -name README.md -type f | sort)
[[ -f README.md ]] && readmes=$(printf '%s\n%s' README.md "$readmes")
hits=$(awk 'function flush(   key) {
              if (length(para) > 40) {
                key = cur SUBSEP substr(para, 1, 41)
                if (key in first) print cur ":" start ": the paragraph of line " first[key] " stands here again; say it once"
                else first[key] = start
              }
              para = ""
            }
            FNR == 1 { flush(); cur = FILENAME; fence = 0 }
            /^[[:space:]]*```/ { flush(); fence = !fence; next }
            fence { next }
            /^[[:space:]]*$/ || /^#/ { flush(); next }
            /^[[:space:]]*([-*+]|[0-9]+\.)[[:space:]]/ { flush() }
            { line = $0; gsub(/[[:space:]]+/, " ", line); sub(/^ /, "", line); sub(/ $/, "", line)
              if (para == "") { para = line; start = FNR } else para = para " " line }
            END { flush() }' $readmes)
[[ -n "$hits" ]] && findings+=$(sed 's|$| [readme-twice]|' <<<"$hits")$'\n'

out=$(sed '/^$/d' <<<"$findings")

if [[ -n "$out" ]]; then
  echo "$out"
  echo "$(wc -l <<<"$out") findings of the house rules; each names the helper to use." >&2
  exit 1
fi
echo "The source tree keeps the house rules."
