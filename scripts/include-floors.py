#!/usr/bin/env python3
# The floor check's resolver (run by check-include-floors.sh): finds every
# include of the tree's program files as the compiler does and lists as
# file:line each include of a file on a higher floor, each pair of folders of
# one floor that include each other (a cycle), each program file on no floor,
# each row of the table that lies inside a row of another floor (a folder on
# two floors) and each row that holds the sources of two libraries.
#
# Includes are resolved through the compile commands of the build (CMake's
# compile_commands.json): a "..." include beside the including file first,
# then through -iquote, -I, -isystem and -idirafter in order; a <...> include
# through -I, -isystem and -idirafter. Each file is resolved with the include
# folders of every compiled file that reaches it; a file that no compiled file
# reaches (a header nobody includes, a source left out of this build) takes
# those of the nearest compiled file in its folder or a folder above. An
# include that names no file of the tree (the system's, Qt's, a generated
# header in the build folder) is not checked. Harnesses -- tests/ folders
# anywhere, testing/, bench/, fuzz/ -- are not checked.
#
# Usage: include-floors.py ROOT COMPILE_COMMANDS. Exit status 1 on a
# finding, 2 when the table or the compile commands cannot be read.
import json
import os
import re
import shlex
import sys
from collections import defaultdict

HARNESS = re.compile(r'(^|/)tests/|^(testing|bench|fuzz)/')
SOURCE = re.compile(r'\.(h|hpp|cpp|cc|c)$')
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]')


def main():
    root = os.path.realpath(sys.argv[1])
    commands = sys.argv[2]
    table = os.path.join(root, 'cmake/floors.txt')
    if not os.path.isfile(table):
        print(f'chybí tabulka pater {table}', file=sys.stderr)
        return 2
    if not os.path.isfile(commands):
        print(f'chybí příkazy překladu {commands} (spusťte nejdřív cmake --preset default)', file=sys.stderr)
        return 2

    # The table: floor and folder (or file) a row, comments after "#".
    lvl, rowline, bad = {}, {}, []
    with open(table, encoding='utf-8') as t:
        for n, line in enumerate(t, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            f = line.split()
            if len(f) != 2 or not f[0].isdigit():
                bad.append(line)
                continue
            lvl[f[1].rstrip('/')] = int(f[0])
            rowline[f[1].rstrip('/')] = n
    if bad:
        print('chybný řádek tabulky pater:\n' + '\n'.join(bad))
        return 2

    def rowof(p):
        best = ''
        for m in lvl:
            if (p == m or p.startswith(m + '/')) and len(m) > len(best):
                best = m
        return best

    # The tree's source files, without build output.
    files = set()
    for d, subs, names in os.walk(root):
        rel = os.path.relpath(d, root)
        subs[:] = sorted(s for s in subs if s != '.git' and not (rel == '.' and s.startswith('build')))
        for n in names:
            if SOURCE.search(n):
                files.add(os.path.normpath(os.path.join(rel, n)))

    def intree(path):
        rel = os.path.relpath(os.path.realpath(path), root)
        return rel if rel in files else None

    # The compile commands: each compiled file's include folders and target.
    with open(commands, encoding='utf-8') as c:
        entries = json.load(c)
    contexts = {}   # include folders (quote, angle) -> id
    compiled = {}   # file -> set of context ids
    target_files = defaultdict(set)
    for e in entries:
        args = e.get('arguments') or shlex.split(e['command'])
        wd = e.get('directory', root)
        quote, angle, after = [], [], []
        i = 0
        while i < len(args):
            a = args[i]
            for flag, into in (('-iquote', quote), ('-isystem', angle), ('-idirafter', after), ('-I', angle)):
                if a == flag and i + 1 < len(args):
                    into.append(os.path.join(wd, args[i + 1]))
                    i += 1
                    break
                if a.startswith(flag) and len(a) > len(flag):
                    into.append(os.path.join(wd, a[len(flag):]))
                    break
            if a == '-o' and i + 1 < len(args):
                m = re.search(r'CMakeFiles/([^/]+)\.dir/', args[i + 1])
                tgt = m.group(1) if m else args[i + 1]
            i += 1
        key = (tuple(quote), tuple(angle + after))
        cid = contexts.setdefault(key, len(contexts))
        rel = intree(os.path.join(wd, e['file']))
        if rel is None:
            continue
        compiled.setdefault(rel, set()).add(cid)
        target_files[tgt].add(rel)
    ctxlist = [None] * len(contexts)
    for k, v in contexts.items():
        ctxlist[v] = k

    incl_cache = {}

    def includes(p):
        if p not in incl_cache:
            out = []
            try:
                with open(os.path.join(root, p), encoding='utf-8', errors='replace') as s:
                    for n, line in enumerate(s, 1):
                        m = INCLUDE.match(line)
                        if m:
                            out.append((n, m.group(1), m.group(2)))
            except OSError:
                pass
            incl_cache[p] = out
        return incl_cache[p]

    def resolve(p, kind, name, cid):
        quote, angle = ctxlist[cid]
        dirs = ([os.path.join(root, os.path.dirname(p))] + list(quote) if kind == '"' else []) + list(angle)
        for d in dirs:
            cand = os.path.join(d, name)
            if os.path.isfile(cand):
                return intree(cand), True
        return None, False

    # Walk from every compiled file with its include folders.
    seen = set()
    reached = defaultdict(set)
    stack = [(p, cid) for p, cids in compiled.items() for cid in cids]
    while stack:
        p, cid = stack.pop()
        if (p, cid) in seen:
            continue
        seen.add((p, cid))
        reached[p].add(cid)
        for _, kind, name in includes(p):
            t, _ = resolve(p, kind, name, cid)
            if t is not None:
                stack.append((t, cid))

    def fallback(p):
        d = os.path.dirname(p)
        while True:
            near = sorted(f for f in compiled if os.path.dirname(f) == d)
            if near:
                return compiled[near[0]]
            if not d:
                return set()
            d = os.path.dirname(d)

    found = []
    resolved = 0
    edges = {}   # (row a, row b) of one floor -> first include
    for p in sorted(files):
        if HARNESS.search(p):
            continue
        a = rowof(p)
        if not a:
            found.append(f'{p}:1: soubor neleží na žádném patře (doplňte cmake/floors.txt)')
            continue
        cids = reached.get(p) or fallback(p)
        if not cids:
            cids = {contexts.setdefault(((), (root,)), len(contexts))}
            if len(ctxlist) < len(contexts):
                ctxlist.append(((), (root,)))
        for ln, kind, name in includes(p):
            targets = []
            for cid in sorted(cids):
                t, _ = resolve(p, kind, name, cid)
                if t is not None and t not in targets:
                    targets.append(t)
            resolved += len(targets)
            for t in targets:
                b = rowof(t)
                if not b or b == a:
                    continue
                if lvl[b] > lvl[a]:
                    found.append(f'{p}:{ln}: {a} (patro {lvl[a]}) vkládá {t} (patro {lvl[b]}, výš)')
                elif lvl[b] == lvl[a]:
                    edges.setdefault((a, b), f'{p}:{ln}: {t}')

    # Within a floor: which row reaches which along the includes; two rows
    # that reach each other stand in a cycle (reported once a pair, with the
    # include that starts each way).
    succ = defaultdict(set)
    for a, b in edges:
        succ[a].add(b)

    def reaches(a):
        out, todo = set(), [a]
        while todo:
            x = todo.pop()
            for y in succ[x]:
                if y not in out:
                    out.add(y)
                    todo.append(y)
        return out

    reach = {a: reaches(a) for a in list(succ)}
    for (a, b), where in sorted(edges.items()):
        if a not in reach.get(b, ()):
            continue
        if (b, a) in edges and a > b:
            continue
        back = next((w for (c, d), w in sorted(edges.items())
                     if c == b and (d == a or a in reach.get(d, ()))), '')
        found.append(f'{where}: {a} a {b} (patro {lvl[a]}) se vkládají navzájem; opačně {back}')

    # Each folder on one floor: a row inside a row of another floor.
    for m in sorted(lvl):
        outer = m
        while '/' in outer:
            outer = outer.rsplit('/', 1)[0]
            if outer in lvl:
                if lvl[outer] != lvl[m]:
                    found.append(f'cmake/floors.txt:{rowline[m]}: {m} (patro {lvl[m]}) leží ve složce {outer} '
                                 f'(patro {lvl[outer]}): každá složka na jednom patře, rozepište {outer} po složkách')
                break

    # Each library folder its own row: the compiled files of a row belong to
    # one library (targets built from one file or in one folder count as
    # one; harness targets -- those with a harness file -- and the build's
    # empty source are left out).
    for tgt in [t for t, fs in target_files.items() if any(HARNESS.search(f) for f in fs)]:
        del target_files[tgt]
    group = {}

    def find(x):
        while group.setdefault(x, x) != x:
            x = group[x]
        return x
    owner = {}
    for tgt, fs in sorted(target_files.items()):
        for f in fs - {'cmake/empty.cpp'}:
            for key in (f, os.path.dirname(f) + '/'):
                if key in owner:
                    group[find(tgt)] = find(owner[key])
                else:
                    owner[key] = tgt
    rowlibs = defaultdict(set)
    for f, tgt in owner.items():
        r = rowof(f)
        if r and not f.endswith('/'):
            rowlibs[r].add(find(tgt))
    for r in sorted(rowlibs):
        if len(rowlibs[r]) > 1:
            libs = ', '.join(sorted({t for t in target_files if find(t) in rowlibs[r]}))
            found.append(f'cmake/floors.txt:{rowline[r]}: {r} drží zdrojové soubory několika knihoven ({libs}): '
                         'každá knihovna na svém řádku')

    for f in found:
        print(f)
    if found:
        print(f'Vkládání proti patrům: {len(found)}')
        return 1
    print(f'Vkládání po patrech: {resolved} vložení souborů stromu, žádné nahoru ani do kruhu.')
    return 0


if __name__ == '__main__':
    sys.exit(main())
