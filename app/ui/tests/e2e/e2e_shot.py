#!/usr/bin/python3
"""Reads pictures of the program's window and the text seen in them, for the
end-to-end journeys (standard library only; pictures come as binary PPM
from ImageMagick's convert).

  e2e_shot.py area SHOT.ppm
      the work window in the picture (its black field): "X Y W H"
  e2e_shot.py changed BEFORE.ppm AFTER.ppm X Y W H
      pixels that differ between the two pictures in a rectangle of the work
      window (X, Y relative to each picture's own work window)
  e2e_shot.py lit SHOT.ppm X Y W H
      drawn (not black) pixels in a rectangle of the work window
  e2e_shot.py middle SHOT.ppm X Y W H
      the middle of the drawn pixels in a rectangle of the work window:
      "X Y" relative to it (exit 1: none drawn)
  e2e_shot.py columns SHOT.ppm Y H
      the places across the work window where something is drawn in most
      rows of the band from Y down H rows (lines along the height): their
      middles, one a line
  e2e_shot.py rows SHOT.ppm X W
      the same down the work window for the band of columns from X right W
      columns (lines across)
  e2e_shot.py columns|rows SHOT.ppm ... R,G,B
      the same, counting only the pixels of that colour (each channel
      within 24 of it), such as the highlight's
  e2e_shot.py match EXPECTED TEXT
      exit 0 when TEXT (read by OCR) holds EXPECTED, allowing a few letters
      misread; prints the best likeness
"""
import difflib
import sys
import unicodedata

DARK = 40  # a channel at most this bright counts as the work window's black


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("not an 8-bit binary PPM: " + path)
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + 3 * w * h]


def dark_map(w, h, px):
    """One byte a pixel: 1 where the pixel is black, else 0."""
    bright = bytes(0 if v <= DARK else 1 for v in range(256))
    n = w * h
    lit_bits = 0
    for c in range(3):
        lit_bits |= int.from_bytes(px[c::3].translate(bright), "big")
    return lit_bits.to_bytes(n, "big").translate(bytes([1, 0]) + bytes(254))


def longest_run(values, gap=8):
    """The first and last of the longest run of ascending `values` whose
    steps are at most `gap`."""
    best, start, prev = (values[0], values[0]), values[0], values[0]
    for v in values[1:] + [None]:
        if v is None or v > prev + gap:
            if prev - start > best[1] - best[0]:
                best = (start, prev)
            start = v
        prev = v if v is not None else prev
    return best


def area(path):
    """The work window: the rows most of whose pixels are black, and within
    them the columns most of whose pixels are black."""
    w, h, px = read_ppm(path)
    dark = dark_map(w, h, px)
    rows = [y for y in range(h) if dark.count(1, y * w, (y + 1) * w) > 0.3 * w]
    if not rows:
        return None
    # The longest run of such rows, gaps of a few rows (a line drawn across)
    # bridged.
    y0, y1 = longest_run(rows)
    n = y1 - y0 + 1
    block = dark[y0 * w:(y1 + 1) * w]
    cols = [x for x in range(w) if block[x::w].count(1) > 0.5 * n]
    if not cols:
        return None
    # The longest run of such columns, gaps bridged likewise.
    x0, x1 = longest_run(cols)
    return x0, y0, x1 - x0 + 1, n


def region(path, rect):
    w, h, px = read_ppm(path)
    a = area(path)
    if a is None:
        sys.exit("no work window in " + path)
    x, y, rw, rh = rect
    x0, y0 = a[0] + max(0, x), a[1] + max(0, y)
    x1, y1 = min(a[0] + a[2], a[0] + x + rw), min(a[1] + a[3], a[1] + y + rh)
    rows = []
    for yy in range(y0, y1):
        rows.append(px[3 * (yy * w + x0):3 * (yy * w + x1)])
    return rows


def lit_points(path, rect, colour=None):
    """The drawn pixels of a rectangle, relative to the work window (with
    `colour`, only the pixels of that colour)."""
    x0 = max(0, rect[0])
    y0 = max(0, rect[1])
    for dy, row in enumerate(region(path, rect)):
        for i in range(0, len(row), 3):
            if colour is None:
                if row[i] > DARK or row[i + 1] > DARK or row[i + 2] > DARK:
                    yield x0 + i // 3, y0 + dy
            elif all(abs(row[i + c] - colour[c]) <= 24 for c in range(3)):
                yield x0 + i // 3, y0 + dy


def lit(path, rect, colour=None):
    return sum(1 for _ in lit_points(path, rect, colour))


def middle(path, rect):
    pts = list(lit_points(path, rect))
    if not pts:
        return None
    return sum(p[0] for p in pts) // len(pts), sum(p[1] for p in pts) // len(pts)


def changed(before, after, rect):
    n = 0
    for ra, rb in zip(region(before, rect), region(after, rect)):
        for i in range(0, min(len(ra), len(rb)), 3):
            if abs(ra[i] - rb[i]) + abs(ra[i + 1] - rb[i + 1]) + abs(ra[i + 2] - rb[i + 2]) > 60:
                n += 1
    return n


def columns(path, y, h, colour=None):
    return runs(path, [0, y, None, h], 0, colour)


def rows(path, x, w, colour=None):
    return runs(path, [x, 0, w, None], 1, colour)


def runs(path, rect, axis, colour=None):
    """The places along `axis` (0 across, 1 down) where most pixels of the
    band `rect` (None: the whole work window) are drawn (in `colour`)."""
    a = area(path)
    if a is None:
        sys.exit("no work window in " + path)
    rect = [a[2] if v is None and i == 2 else a[3] if v is None else v for i, v in enumerate(rect)]
    size = rect[3] if axis == 0 else rect[2]
    count = [0] * (a[2] if axis == 0 else a[3])
    for p in lit_points(path, rect, colour):
        count[p[axis]] += 1
    full = [i for i in range(len(count)) if count[i] >= 0.6 * size]
    out, run = [], []
    for i in full + [None]:
        if run and (i is None or i > run[-1] + 3):
            out.append((run[0] + run[-1]) // 2)
            run = []
        if i is not None:
            run.append(i)
    return out


def norm(s):
    s = unicodedata.normalize("NFC", s).lower()
    return " ".join(s.replace("|", "l").split())


def likeness(expected, text):
    """The best likeness of `expected` to a stretch of `text` of its length."""
    e, t = norm(expected), norm(text)
    if e in t:
        return 1.0
    best = 0.0
    m = len(e)
    for i in range(0, max(1, len(t) - m // 2)):
        for width in (m - 2, m, m + 2):
            if width <= 0:
                continue
            best = max(best, difflib.SequenceMatcher(None, e, t[i:i + width]).ratio())
    return best


def menu_row(tsv, wanted, scale):
    """The middle height (in the menu's own pixels) of the line of a
    tesseract TSV reading most like `wanted`, or None below 0.8."""
    lines = {}
    with open(tsv, encoding="utf-8") as f:
        next(f, None)
        for row in f:
            c = row.rstrip("\n").split("\t")
            if len(c) < 12 or not c[11].strip():
                continue
            key = (c[2], c[3], c[4])
            top, height = int(c[7]), int(c[9])
            words, lo, hi = lines.get(key, ([], top, top + height))
            words.append(c[11])
            lines[key] = (words, min(lo, top), max(hi, top + height))
    best, at = 0.0, None
    for words, lo, hi in lines.values():
        r = likeness(wanted, " ".join(words))
        # A line as long as the wanted text beats a longer one holding it.
        r -= 0.001 * abs(len(norm(" ".join(words))) - len(norm(wanted)))
        if r > best:
            best, at = r, (lo + hi) / 2 / scale
    return int(at) if best >= 0.8 else None


def main(argv):
    cmd = argv[1] if len(argv) > 1 else ""
    if cmd == "area" and len(argv) == 3:
        a = area(argv[2])
        if a is None:
            return 1
        print(*a)
    elif cmd == "lit" and len(argv) in (7, 8):
        colour = [int(v) for v in argv[7].split(",")] if len(argv) == 8 else None
        print(lit(argv[2], [int(v) for v in argv[3:7]], colour))
    elif cmd == "middle" and len(argv) == 7:
        m = middle(argv[2], [int(v) for v in argv[3:7]])
        if m is None:
            return 1
        print(*m)
    elif cmd in ("columns", "rows") and len(argv) in (5, 6):
        colour = [int(v) for v in argv[5].split(",")] if len(argv) == 6 else None
        along = columns if cmd == "columns" else rows
        print(*along(argv[2], int(argv[3]), int(argv[4]), colour))
    elif cmd == "changed" and len(argv) == 8:
        print(changed(argv[2], argv[3], [int(v) for v in argv[4:8]]))
    elif cmd == "menurow" and len(argv) == 5:
        y = menu_row(argv[2], argv[3], float(argv[4]))
        if y is None:
            return 1
        print(y)
    elif cmd == "match" and len(argv) in (4, 5):
        r = likeness(argv[2], argv[3])
        print("%.2f" % r)
        return 0 if r >= float(argv[4] if len(argv) == 5 else 0.8) else 1
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
