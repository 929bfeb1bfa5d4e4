#!/usr/bin/env bash
# The user guide's pages (docs/*.md) and the README: every picture a page
# shows and every page or file it links to must be there, and every page of
# the guide must be reached from its index. Lists each fault; exit 1 on any.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
exec python3 - "$root" <<'PY'
import os, re, sys
root = os.path.abspath(sys.argv[1])
docs = os.path.join(root, "docs")
pages = sorted(os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))
readme = os.path.join(root, "README.md")
link = re.compile(r"(!?)\[[^\]]*\]\(\s*<?([^)>\s]+)>?(?:\s+\"[^\"]*\")?\s*\)")
faults = []
linked = set()
for page in pages + [readme]:
    text = open(page, encoding="utf-8").read()
    # Code blocks and spans show text, not links.
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    text = re.sub(r"`[^`\n]*`", "", text)
    name = os.path.relpath(page, root)
    for bang, target in link.findall(text):
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            continue
        path = os.path.normpath(os.path.join(os.path.dirname(page), target.split("#")[0]))
        if not os.path.exists(path):
            faults.append("%s: %s %s does not exist" % (name, "picture" if bang else "link", target))
            continue
        if bang and not path.lower().endswith((".png", ".jpg", ".svg")):
            faults.append("%s: picture %s is not a picture file" % (name, target))
        if page != readme and path.endswith(".md"):
            linked.add((page, path))
index = os.path.join(docs, "prirucka.md")
if not os.path.exists(index):
    faults.append("docs/prirucka.md, the guide's index, is missing")
else:
    # Every page is reached from the index through the pages' links.
    seen, todo = {index}, [index]
    while todo:
        p = todo.pop()
        for a, b in linked:
            if a == p and b not in seen:
                seen.add(b)
                todo.append(b)
    for p in pages:
        if p not in seen:
            faults.append("%s is not reached from docs/prirucka.md" % os.path.relpath(p, root))
for f in faults:
    print("FAIL:", f)
print("%d pages, %d faults" % (len(pages) + 1, len(faults)))
sys.exit(1 if faults else 0)
PY
