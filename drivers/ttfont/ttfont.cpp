// TrueType text: one font in one window's device context (process-wide),
// character map look-ups and glyph outlines as polygons.
#include "ttfont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/codepage.h"

namespace {

// Keeps one font selected in one window's device context and serves text, extent, glyph and
// outline calls from it. SetWindowsFont releases the former state before it fills the process-wide
// g; the text calls do nothing while g has no device context. GetGlyphIndex loads the character
// map into g on first use, and CalcPoly passes the index it finds to the native outline call, then
// flattens the returned records into points through a Sink. g is shared without a lock, so calls
// must not overlap.
struct State {
  gdi::HWND window = nullptr;
  gdi::HDC dc = nullptr;
  gdi::HFONT font = nullptr;
  gdi::HGDIOBJ replaced = nullptr;
  // The format-4 map of the current font, read once per font.
  bool mapRead = false;
  std::vector<uint16_t> map;  // the subtable in host order, empty when none

  ~State() { Release(); }
  // Can be called repeatedly: handles are nulled once given back, so a second call returns 0.
  // Otherwise the result is that of ReleaseDC.
  int32_t Release() {
    int32_t result = 0;
    if (font) {
      // The former object goes back first, because a GDI font must not be deleted while it is
      // selected in a device context.
      if (dc && replaced) gdi::SelectObject(dc, replaced);
      gdi::DeleteObject(font);
      font = nullptr;
      replaced = nullptr;
    }
    if (dc) {
      result = gdi::ReleaseDC(window, dc);
      dc = nullptr;
    }
    // Makes the next GetGlyphIndex read the map of the next font.
    mapRead = false;
    map.clear();
    return result;
  }
};

State g;

// Font tables are big-endian; joining single bytes works for either host order and any alignment.
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) { return (uint32_t(Be16(p)) << 16) | Be16(p + 2); }

constexpr uint32_t kCmap = gdi::FontTag('c', 'm', 'a', 'p');

// Reads the last Windows Unicode or symbol subtable of the character map
// when it has format 4.
void ReadMap() {
  // Set before the early returns, so a font without a usable map is tried once and then keeps an
  // empty map.
  g.mapRead = true;
  g.map.clear();
  if (!g.dc) return;
  uint8_t head[4];
  if (gdi::GetFontData(g.dc, kCmap, 0, head, 4) != 4) return;
  uint16_t tables = Be16(head + 2);
  // 64 bits wide, so that -1 can mean "none found" beside the full range of unsigned 32-bit
  // offsets.
  int64_t offset = -1;
  for (uint16_t i = 0; i < tables; ++i) {
    uint8_t rec[8];
    if (gdi::GetFontData(g.dc, kCmap, 4 + 8u * i, rec, 8) != 8) return;
    uint16_t platform = Be16(rec), encoding = Be16(rec + 2);
    if (platform == 3 && (encoding == 1 || encoding == 0)) offset = Be32(rec + 4);
  }
  if (offset < 0) return;
  uint8_t sub[14];
  if (gdi::GetFontData(g.dc, kCmap, uint32_t(offset), sub, 14) != 14) return;
  if (Be16(sub) != 4) return;
  uint16_t length = Be16(sub + 2);
  // Sixteen bytes are the eight words that GetGlyphIndex requires at least.
  if (length < 16) return;
  std::vector<uint8_t> bytes(length);
  if (gdi::GetFontData(g.dc, kCmap, uint32_t(offset), bytes.data(), length) != length) return;
  g.map.resize(length / 2);
  for (size_t i = 0; i < g.map.size(); ++i) g.map[i] = Be16(&bytes[2 * i]);
}

// The fraction is added for negative values as well: value -1 with fract 32768 is -0.5.
double FixedValue(const gdi::FIXED& f) { return f.value + f.fract / 65536.0; }

struct Pt { double x, y; };

Pt ReadPoint(const uint8_t* p) {
  // Copied because a byte buffer gives no alignment guarantee for the structure.
  gdi::POINTFX f;
  std::memcpy(&f, p, sizeof f);
  return {FixedValue(f.x), FixedValue(f.y)};
}

// Collects the points of CalcPoly within the caller's capacity.
struct Sink {
  int32_t* points;
  int32_t maxPoints;
  int32_t stored = 0;
  bool overflow = false;
  // Does no bounds check; the caller must have tested the room, as CalcPoly does for a whole line
  // record.
  void Put(int32_t x, int32_t y) {
    points[2 * stored] = x;
    points[2 * stored + 1] = y;
    ++stored;
  }
  // Stored while fewer than maxPoints are stored.
  bool PutIfRoom(int32_t x, int32_t y) {
    if (stored < maxPoints) return Put(x, y), true;
    overflow = true;
    return false;
  }
  // Stored only while one place stays free after it.
  bool PutKeepingOne(int32_t x, int32_t y) {
    if (stored < maxPoints - 1) return Put(x, y), true;
    overflow = true;
    return false;
  }
};

int32_t Cut(double v) { return int32_t(v); }

}  // namespace

namespace ttfont {

int32_t SplinePointCount(double ax, double ay, double cx, double cy) {
  // The count lies between 3 and 15, so k - 1 is never 0 as a divisor, and an odd count puts one
  // point exactly at t = 0.5.
  int32_t k = std::max(int32_t(std::fabs(cx - ax)), int32_t(std::fabs(cy - ay))) + 2;
  if (k > 15) return 15;
  return k % 2 == 0 ? k + 1 : k;
}

int32_t SplineCoordinate(double v) { return v < 0 ? int32_t(v) : int32_t(std::floor(v + 0.5)); }

}  // namespace ttfont

extern "C" {

gdi::HFONT SetWindowsFont(gdi::HWND window, int32_t height, int32_t width, int32_t escapement,
                          int32_t weight, int32_t italic, int32_t underline, int32_t strikeOut,
                          int32_t charSet, int32_t pitchAndFamily, const char* faceName) {
  // Must come before g.window changes, since the old device context is released with its own
  // window.
  g.Release();
  g.window = window;
  g.dc = gdi::GetDC(window);
  g.font = gdi::CreateFont(height, width, escapement, weight, italic, underline, strikeOut, charSet,
                           pitchAndFamily, faceName);
  g.replaced = g.dc ? gdi::SelectObject(g.dc, g.font) : nullptr;
  return g.replaced;
}

int32_t ReleaseWindowsFont(void) { return g.Release(); }

int32_t TxtOut(int32_t x, int32_t y, const char16_t* text, int32_t count) {
  if (!g.dc || !text || count < 0) return 0;
  gdi::TEXTMETRIC tm{};
  gdi::GetTextMetrics(g.dc, &tm);
  gdi::SetBkColor(g.dc, gdi::RGB(0, 0, 0));
  gdi::SetTextColor(g.dc, gdi::RGB(255, 255, 255));
  gdi::SetTextAlign(g.dc, gdi::TA_TOP);
  // y is the baseline while the alignment is to the top: baseline 120 with an ascent of 90 draws
  // from row 30.
  return gdi::TextOutW(g.dc, x, y - tm.ascent, text, count) ? 1 : 0;
}

void MyTxtOut(int32_t x, int32_t y, const char* text, int32_t count) {
  if (!g.dc || !text || count < 0) return;
  std::u16string s = plat::AnsiToUtf16(std::string_view(text, size_t(count)));
  TxtOut(x, y, s.data(), int32_t(s.size()));
}

int32_t GetTextExtent(const char16_t* text, int32_t* size) {
  if (!size) return 0;
  size[0] = size[1] = 0;
  if (!g.dc || !text) return 0;
  int32_t n = 0;
  while (text[n]) ++n;
  gdi::SIZE s{0, 0};
  if (!gdi::GetTextExtentPoint32W(g.dc, text, n, &s)) return 0;
  size[0] = s.cx;
  size[1] = s.cy;
  return 1;
}

uint16_t GetGlyphIndex(uint16_t code) {
  if (!g.mapRead) ReadMap();
  const std::vector<uint16_t>& m = g.map;
  if (m.size() < 8) return 0;
  const size_t segCount = m[3] / 2;
  // words: 7 header values, endCode, reserved, startCode, idDelta, idRangeOffset
  const size_t endAt = 7, startAt = endAt + segCount + 1, deltaAt = startAt + segCount,
               rangeAt = deltaAt + segCount;
  // Proves that all four segment arrays lie within the map before they are indexed.
  if (segCount == 0 || rangeAt + segCount > m.size()) return 0;
  // End codes ascend, so the first one not below the code is the only candidate; the start code
  // then tells whether the code falls in a gap.
  size_t i = 0;
  while (i < segCount && m[endAt + i] < code) ++i;
  if (i == segCount || code < m[startAt + i]) return 0;
  uint16_t delta = m[deltaAt + i], range = m[rangeAt + i];
  // The sum wraps at 65536, which lets a delta act as negative: 65507 + 65 gives 36.
  if (range == 0) return uint16_t(delta + code);
  // The range offset counts bytes from its own word. With rangeAt 20, i 1, range 6 and a code 3
  // past the start, the index is 20 + 1 + 3 + 3 = 27.
  size_t at = rangeAt + i + range / 2 + size_t(code - m[startAt + i]);
  if (at >= m.size()) return 0;  // a damaged map
  uint16_t v = m[at];
  return v == 0 ? 0 : uint16_t(v + delta);
}

// Returns the number of points stored, or -1 when the outline cannot be read or a capacity is
// exceeded; the advances are then left unwritten. Without room for points it only reports metrics
// and returns 0.
int32_t CalcPoly(int32_t* contourCount, int32_t maxContours, int32_t* contourSizes, int32_t maxPoints,
                 int32_t* points, uint16_t code, int32_t* advanceX, int32_t* advanceY) {
  uint16_t glyph = GetGlyphIndex(code);
  gdi::GLYPHMETRICS gm{};
  int64_t size = g.dc ? gdi::GetGlyphOutlineNative(g.dc, glyph, &gm, nullptr, 0) : -1;
  Sink sink{points, maxPoints};
  int32_t contours = 0;
  bool failed = false;
  if (maxPoints < 1 || !points) {
    if (contourCount) *contourCount = 0;
  } else {
    std::vector<uint8_t> buf;
    if (size < 0) {
      failed = true;
    } else if (size > 0) {
      buf.assign(size_t(size), 0);
      if (gdi::GetGlyphOutlineNative(g.dc, glyph, &gm, buf.data(), uint32_t(size)) != size) failed = true;
    }
    size_t off = 0;
    while (!failed && off + 16 <= buf.size()) {
      uint32_t cb;
      std::memcpy(&cb, &buf[off], 4);
      // A contour length below its 16-byte header or beyond the buffer ends the walk; a length of
      // 0 would otherwise loop forever.
      if (cb < 16 || off + cb > buf.size()) break;
      const Pt start = ReadPoint(&buf[off + 8]);
      const int32_t before = sink.stored;
      Pt prev = start;
      size_t p = off + 16, end = off + cb;
      while (p + 4 <= end) {
        uint16_t type, n;
        std::memcpy(&type, &buf[p], 2);
        std::memcpy(&n, &buf[p + 2], 2);
        // An empty record would leave pts.back() without an element, and an overlong one would
        // read past the contour.
        if (p + 4 + 8 * size_t(n) > end || n == 0) break;
        std::vector<Pt> pts(n);
        for (uint16_t j = 0; j < n; ++j) pts[j] = ReadPoint(&buf[p + 4 + 8 * size_t(j)]);
        if (type == gdi::TT_PRIM_LINE) {
          // A line record starts by storing the current point, so a join with a preceding record
          // appears twice.
          sink.PutIfRoom(Cut(prev.x), Cut(prev.y));
          // The record's points are stored as a whole or not at all.
          if (sink.stored + n <= maxPoints) {
            for (const Pt& q : pts) sink.Put(Cut(q.x), Cut(q.y));
          } else {
            sink.overflow = true;
          }
        } else if (type == gdi::TT_PRIM_QSPLINE) {
          Pt a = prev;
          for (uint16_t j = 0; j + 1 < n; ++j) {
            Pt b = pts[j];
            // Between two control points the curve passes through their midpoint; the last span
            // ends at the record's last point. Three points thus give two spans.
            Pt c = j + 2 < n ? Pt{(pts[j].x + pts[j + 1].x) / 2, (pts[j].y + pts[j + 1].y) / 2} : pts[j + 1];
            int32_t k = ttfont::SplinePointCount(a.x, a.y, c.x, c.y);
            for (int32_t s = 0; s < k; ++s) {
              // t runs from 0 to 1 inclusive, so both ends of the span are among its points.
              double t = double(s) / (k - 1);
              double x = a.x + 2 * t * (b.x - a.x) + t * t * (a.x - 2 * b.x + c.x);
              double y = a.y + 2 * t * (b.y - a.y) + t * t * (a.y - 2 * b.y + c.y);
              sink.PutKeepingOne(ttfont::SplineCoordinate(x), ttfont::SplineCoordinate(y));
            }
            a = c;
          }
        }
        prev = pts.back();
        p += 4 + 8 * size_t(n);
      }
      sink.PutKeepingOne(Cut(start.x), Cut(start.y));
      if (contours < maxContours && contourSizes)
        contourSizes[contours] = sink.stored - before;
      else
        sink.overflow = true;
      ++contours;
      off += cb;
    }
    // With maxContours 0 the real contour count is reported although the overflow makes the result
    // -1.
    if (contourCount) *contourCount = (sink.overflow && maxContours != 0) ? 0 : contours;
    if (failed) return -1;
    if (sink.overflow && maxPoints != 0) return -1;
  }
  if (advanceX) *advanceX = gm.cellIncX;
  if (advanceY) *advanceY = gm.cellIncY;
  return sink.stored;
}

}  // extern "C"
