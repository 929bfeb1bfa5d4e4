#pragma once
// Test readers of the plotter languages that have no outside reader here:
// Benson, Calcomp, Houston DMP, Numonics and Versatec. Each one reads a
// driver's whole output back into the strokes it draws and refuses a stream
// that is not well formed: an unknown command, a malformed number, a framing
// or check byte that does not match, a pen move outside the paper. The
// strokes are then drawn into a picture like the outside readers' pictures.

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace plottest {

struct Stroke {
  int64_t x0, y0, x1, y1;
  int pen;  // the pen number, the Versatec width, or 0 when the language carries none
};

// The strokes of one plot, or the first fault found.
struct Reading {
  std::vector<Stroke> strokes;
  std::string fault;
  bool ok() const { return fault.empty(); }
};

namespace readers {

// The pen of a plotter on a paper of w x h device units.
class Plotter {
 public:
  Plotter(Reading& r, int64_t w, int64_t h) : r_(r), w_(w), h_(h) {}
  bool down = false;
  int pen = 0;
  int64_t x = 0, y = 0;
  // Moves to (nx, ny), drawing when the pen is down; false outside the paper.
  bool to(int64_t nx, int64_t ny) {
    if (nx < 0 || ny < 0 || nx > w_ || ny > h_) {
      fail("pohyb mimo papír na " + std::to_string(nx) + "," + std::to_string(ny));
      return false;
    }
    if (down) r_.strokes.push_back({x, y, nx, ny, pen});
    x = nx;
    y = ny;
    return true;
  }
  bool fail(const std::string& why) {
    if (r_.fault.empty()) r_.fault = why;
    return false;
  }

 private:
  Reading& r_;
  int64_t w_, h_;
};

// A whole number at s[i..]: an optional "-" and at least one digit.
inline bool Int(const std::string& s, size_t& i, int64_t& v) {
  size_t k = i;
  bool neg = k < s.size() && s[k] == '-';
  if (neg) ++k;
  if (k >= s.size() || s[k] < '0' || s[k] > '9') return false;
  v = 0;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
    v = v * 10 + (s[k] - '0');
    if (v > (int64_t(1) << 40)) return false;
    ++k;
  }
  if (neg) v = -v;
  i = k;
  return true;
}

inline bool Lit(const std::string& s, size_t& i, const std::string& t) {
  if (s.compare(i, t.size(), t) != 0) return false;
  i += t.size();
  return true;
}

// ---- Benson: text lines, relative moves that carry the pen state ----------
// Level 0 starts each line with a blank and draws with "PL dx dy state";
// levels 1 to 4 move with "MV" (up) and "DR" (down). "MA" and "MC" move to
// an absolute point with the pen up (the start and end of a plot).
inline Reading ReadBenson(const std::string& s, int level, int64_t w, int64_t h) {
  Reading r;
  Plotter p(r, w, h);
  size_t i = 0;
  while (i < s.size() && r.ok()) {
    size_t end = s.find("\r\n", i);
    if (end == std::string::npos) {
      p.fail("řádek bez CR LF na bajtu " + std::to_string(i));
      break;
    }
    std::string line = s.substr(i, end - i);
    i = end + 2;
    size_t k = 0;
    if (level == 0 && !Lit(line, k, " ")) {
      p.fail("řádek úrovně 0 bez úvodní mezery: " + line);
      break;
    }
    std::string cmd = line.substr(k, 2);
    k += 2;
    int64_t a = 0, b = 0, c = 0;
    auto two = [&] { return Int(line, k, a) && Lit(line, k, " ") && Int(line, k, b); };
    bool good = false;
    if (cmd == "NP") {
      good = Int(line, k, a) && a >= 0 && a <= 255;  // pen 0: the pen put away
      if (good) p.pen = int(a);
    } else if (cmd == "PL" && level == 0) {
      good = two() && Lit(line, k, " ") && Int(line, k, c) && (c == 0 || c == 1);
      if (good) {
        p.down = c == 1;
        good = p.to(p.x + a, p.y + b);
      }
    } else if ((cmd == "MV" || cmd == "DR") && level > 0) {
      good = two();
      if (good) {
        p.down = cmd == "DR";
        good = p.to(p.x + a, p.y + b);
      }
    } else if (cmd == "MA" || cmd == "MC") {
      good = two();
      if (good) {
        p.down = false;
        good = p.to(a, b);
      }
    }
    if (good && k != line.size()) good = false;
    if (!good) p.fail("neznámý nebo vadný příkaz: " + line);
  }
  return r;
}

// ---- Calcomp: framed blocks of raw bytes, delta-coded relative moves ------

enum class Calcomp { Blocks, Big, Elec, Elec1, Elec2 };

inline const std::vector<uint8_t>& CalcompStart(Calcomp v) {
  static const std::vector<uint8_t> kStart = {1, 0, 0, 1, 8, 1, 8, 3, 0, 8, 6, 1, 3, 15, 4, 1};
  static const std::vector<uint8_t> kStartE1 = {1, 0, 0, 1, 7, 63, 8, 12, 8, 3, 0, 14, 32, 0, 0, 1};
  static const std::vector<uint8_t> kStartE2 = {1, 0, 0, 1, 7, 94, 8, 10, 8, 2, 0, 8, 3, 0, 8, 4, 1,
                                                0, 10, 8, 5, 1, 0, 10, 8, 6, 1, 0, 13, 4, 1, 9, 1};
  return v == Calcomp::Elec1 ? kStartE1 : v == Calcomp::Elec2 ? kStartE2 : kStart;
}

inline const std::vector<uint8_t>& CalcompEnd(Calcomp v) {
  static const std::vector<uint8_t> kHome = {15};  // after the step back to the origin
  static const std::vector<uint8_t> kEndE = {1, 2, 7, 0, 15};
  static const std::vector<uint8_t> kEndE1 = {1, 2, 28, 15, 14, 32, 0, 0, 1};
  static const std::vector<uint8_t> kEndE2 = {3, 15};
  switch (v) {
    case Calcomp::Elec: return kEndE;
    case Calcomp::Elec1: return kEndE1;
    case Calcomp::Elec2: return kEndE2;
    default: return kHome;
  }
}

inline uint8_t CalcompCheck(const std::vector<uint8_t>& raw) {
  unsigned sum = 0;
  for (uint8_t b : raw) sum += b;
  return static_cast<uint8_t>(96 - sum % 32);
}

// Unframes the stream into its blocks of raw bytes; "" or the fault.
inline std::string CalcompBlocks(const std::string& s, Calcomp v, std::vector<std::vector<uint8_t>>& blocks) {
  const size_t n = s.size();
  auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  auto where = [&](size_t k) { return " na bajtu " + std::to_string(k); };
  size_t i = 0;
  if (v == Calcomp::Elec2) {
    const std::string kTail = "%% !!*8$!( /\r\n\r\n";
    if (n < kTail.size() || s.compare(n - kTail.size(), kTail.size(), kTail) != 0) return "chybí závěr proudu";
    const size_t stop = n - kTail.size();
    while (i < stop) {
      if (s.compare(i, 4, " %% ") != 0) return "blok bez úvodu" + where(i);
      size_t e = s.find("\r\n", i + 4);
      if (e == std::string::npos || e > stop || e < i + 5) return "blok bez konce" + where(i);
      std::vector<uint8_t> raw;
      for (size_t k = i + 4; k + 1 < e; ++k) {
        // No control character; digits above 94 are refused as the moves are read.
        if (at(k) < 32) return "bajt mimo rozsah" + where(k);
        raw.push_back(uint8_t(at(k) - 32));
      }
      // The start block ends with a blank, every other with "/".
      if (at(e - 1) != (blocks.empty() ? ' ' : '/')) return "vadný konec bloku" + where(e - 1);
      blocks.push_back(raw);
      i = e + 2;
    }
    return "";
  }
  if (v == Calcomp::Elec1) {
    const std::string kHead = std::string("\r\n") + std::string(10, '\b') + "\x16\x16 ";
    while (i < n) {
      if (s.compare(i, kHead.size(), kHead) != 0) return "blok bez úvodu" + where(i);
      size_t k = i + kHead.size();
      size_t e = k;
      while (e < n && at(e) != 13) ++e;
      if (e == k) return "blok bez kontrolního znaku" + where(k);
      std::vector<uint8_t> raw;
      for (size_t q = k; q + 1 < e; ++q) {
        if (at(q) < 32) return "bajt mimo rozsah" + where(q);
        raw.push_back(uint8_t(at(q) - 32));
      }
      if (at(e - 1) != CalcompCheck(raw)) return "vadný kontrolní znak" + where(e - 1);
      // A start or end block has the trailer 13: a 13 not starting a block.
      bool trailer = e < n && (e + 1 >= n || at(e + 1) != 10);
      bool last = trailer ? e + 1 >= n : e >= n;
      bool final = blocks.empty() || last;
      if (trailer != final) return "vadné zakončení bloku" + where(e);
      blocks.push_back(raw);
      i = trailer ? e + 1 : e;
    }
    return "";
  }
  bool blanksAfterEach = v == Calcomp::Elec;
  while (i < n) {
    if (at(i) != 2 || i + 1 >= n || at(i + 1) != 32) return "blok bez STX" + where(i);
    size_t e = i + 2;
    while (e < n && at(e) != 3) ++e;
    if (e >= n || e == i + 2) return "blok bez ETX" + where(i);
    std::vector<uint8_t> raw;
    for (size_t q = i + 2; q + 1 < e; ++q) {
      if (at(q) < 32) return "bajt mimo rozsah" + where(q);
      raw.push_back(uint8_t(at(q) - 32));
    }
    if (at(e - 1) != CalcompCheck(raw)) return "vadný kontrolní znak" + where(e - 1);
    i = e + 1;
    if (blanksAfterEach || blocks.empty()) {
      if (s.compare(i, 11, std::string(11, ' ')) != 0) return "chybí 11 mezer" + where(i);
      i += 11;
    }
    blocks.push_back(raw);
  }
  return "";
}

inline Reading ReadCalcomp(const std::string& s, Calcomp v, int64_t w, int64_t h) {
  Reading r;
  Plotter p(r, w, h);
  std::vector<std::vector<uint8_t>> blocks;
  std::string fault = CalcompBlocks(s, v, blocks);
  if (!fault.empty()) {
    p.fail(fault);
    return r;
  }
  const std::vector<uint8_t>& start = CalcompStart(v);
  const std::vector<uint8_t>& end = CalcompEnd(v);
  // The start command is a block of its own, also where blocks are gathered.
  if (blocks.empty() || blocks.front() != start) {
    p.fail("chybí úvodní blok");
    return r;
  }
  std::vector<uint8_t> raw;
  for (size_t b = 1; b < blocks.size(); ++b) raw.insert(raw.end(), blocks[b].begin(), blocks[b].end());
  if (raw.size() < end.size() || !std::equal(end.begin(), end.end(), raw.end() - long(end.size()))) {
    p.fail("chybí konec kresby");
    return r;
  }
  raw.resize(raw.size() - end.size());
  const int64_t base = v == Calcomp::Elec2 ? 95 : 64;
  static const uint8_t kDirection[7][7] = {
      {0x13, 0x2B, 0x2F, 0x1F, 0x2E, 0x2A, 0x12}, {0x33, 0x17, 0x3B, 0x23, 0x3A, 0x16, 0x32},
      {0x37, 0x3F, 0x1B, 0x27, 0x1A, 0x3E, 0x36}, {0x1D, 0x21, 0x25, 0x00, 0x26, 0x22, 0x1E},
      {0x35, 0x3D, 0x19, 0x24, 0x18, 0x3C, 0x34}, {0x31, 0x15, 0x39, 0x20, 0x38, 0x14, 0x30},
      {0x11, 0x29, 0x2D, 0x1C, 0x2C, 0x28, 0x10},
  };
  size_t i = 0;
  auto digits = [&](int cls, int64_t& value) {
    value = 0;
    for (int k = 0; k < cls; ++k) {
      if (i >= raw.size() || raw[i] >= base) return false;
      value = value * base + raw[i++];
    }
    return true;
  };
  while (i < raw.size() && r.ok()) {
    const size_t at = i;
    uint8_t b = raw[i++];
    if (b == 2 || b == 3) {
      p.down = b == 2;
    } else if (b == 4 && v != Calcomp::Elec1) {
      if (i >= raw.size()) return p.fail("neúplná volba pera"), r;
      p.pen = raw[i++];
    } else if (b == 14 && v == Calcomp::Elec1) {
      int64_t pen = 0;
      if (i >= raw.size() || raw[i++] != 32 || !digits(3, pen)) return p.fail("neúplná volba pera"), r;
      p.pen = int(pen);
    } else {
      int row = -1, col = -1;
      for (int ry = 0; ry < 7; ++ry)
        for (int cx = 0; cx < 7; ++cx)
          if (b != 0 && kDirection[ry][cx] == b) row = ry, col = cx;
      int64_t dx = 0, dy = 0;
      if (row < 0 || !digits(std::abs(col - 3), dx) || !digits(std::abs(row - 3), dy)) {
        p.fail("neznámý příkaz " + std::to_string(b) + " na bajtu " + std::to_string(at));
        break;
      }
      // A part of class c needs c digits: no leading zero, no zero part.
      if ((col != 3 && dx == 0) || (row != 3 && dy == 0)) {
        p.fail("vadný krok na bajtu " + std::to_string(at));
        break;
      }
      p.to(p.x + (col < 3 ? -dx : dx), p.y + (row < 3 ? -dy : dy));
    }
  }
  // The pen plotters go back to their origin at the end of a plot.
  if (r.ok() && (v == Calcomp::Blocks || v == Calcomp::Big) && (p.x != 0 || p.y != 0))
    p.fail("kresba nekončí v počátku");
  return r;
}

// ---- Houston Instruments DMP: blank-separated text, absolute points -------
inline Reading ReadHouston(const std::string& s, bool multi, int64_t w, int64_t h) {
  Reading r;
  Plotter p(r, w, h);
  size_t i = 0;
  const std::string kEnd = "1875,0 \r\n";
  if (!Lit(s, i, ";:\r\nH A EC1 \r\n")) return p.fail("chybí úvod"), r;
  if (s.size() < i + kEnd.size() || s.compare(s.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    return p.fail("chybí závěr"), r;
  const size_t stop = s.size() - 2;  // the end point, then CR LF
  while (i < stop && r.ok()) {
    const size_t at = i;
    int64_t a = 0, b = 0;
    bool good = true;
    if (Lit(s, i, "U ") || Lit(s, i, "D ")) {
      p.down = s[at] == 'D';
    } else if (multi && Lit(s, i, "P")) {
      good = Int(s, i, a) && a >= 1 && a <= 7;
      bool plus = good && Lit(s, i, "+");
      good = good && Lit(s, i, " ");
      p.pen = int(plus ? a + 7 : a);
    } else if (Lit(s, i, "V")) {
      good = Int(s, i, a) && Lit(s, i, " ");
    } else {
      good = Int(s, i, a) && Lit(s, i, ",") && Int(s, i, b) && Lit(s, i, " ") && p.to(a, b);
    }
    if (!good) p.fail("neznámý nebo vadný příkaz na bajtu " + std::to_string(at));
  }
  return r;
}

// ---- Numonics: "M" or "D" x "," y ETX, "J" pen ETX, "H" at the end --------
inline Reading ReadNumonics(const std::string& s, int64_t w, int64_t h) {
  Reading r;
  Plotter p(r, w, h);
  size_t i = 0;
  bool ended = false;
  while (i < s.size() && r.ok()) {
    const size_t at = i;
    int64_t a = 0, b = 0;
    bool good = !ended;
    char c = s[i++];
    if (good && (c == 'M' || c == 'D')) {
      p.down = c == 'D';
      good = Int(s, i, a) && Lit(s, i, ",") && Int(s, i, b) && Lit(s, i, "\x03") && p.to(a, b);
    } else if (good && c == 'J') {
      good = Int(s, i, a) && Lit(s, i, "\x03") && a >= 1 && a <= 255;
      p.pen = int(a);
    } else if (good && c == 'H') {
      ended = true;
    } else {
      good = false;
    }
    if (!good) p.fail("neznámý nebo vadný příkaz na bajtu " + std::to_string(at));
  }
  if (r.ok() && !ended) p.fail("chybí závěr H");
  return r;
}

// ---- Versatec: byte-coded commands, big-endian numbers --------------------
inline Reading ReadVersatec(const std::string& s, int64_t w, int64_t h, int copies) {
  Reading r;
  Plotter p(r, w, h);
  auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  auto num = [&](size_t k, int size) {
    int64_t v = 0;
    for (int q = 0; q < size; ++q) v = (v << 8) | at(k + size_t(q));
    if (size < 8 && (v & (int64_t(1) << (8 * size - 1)))) v -= int64_t(1) << (8 * size);
    return v;
  };
  std::string block;
  for (int k = 0; k < 5; ++k) block += std::string("\x18\x01\0\0\x18\x02\0\0\x18\x02\xFF", 11) + char(0xFF - k);
  block += std::string("\x18\x01\0\0\x18\x02\0\0\x18\x02", 10);
  const std::string head = block + std::string(
      "\xF2\x04\x00\x01" "7436" "\x00\x00"
      "\xF5\x04\xDD\xDD\xFF\xFE\x00\x00\xDD\xDD"
      "\xF6\x05\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00"
      "\xF8\x01\x00\x00"
      "\x20\x00\x23\x00"
      "\x53\x08", 42);
  const std::string tail = std::string(
      "\x43\x01\x00\x00\x31\x03\x00\x00\x00\x00\x00\x00"
      "\x31\x03\x00\x01\xFF\xFF\xFF\x00\x50\x01\x00\x00"
      "\x41\x01\x00\x01\x40\x01\x00\x01\x45\x01\x00\x03"
      "\x44\x01\x00\x02", 40);
  const std::string trailer = std::string("\xF7\x05\xFF\xFF\xFF\xFF\xFF\xFE\xFF\xFF\x00\x00", 12) + block +
                              std::string("\xF3\x01", 2) + char(copies >> 8) + char(copies & 0xFF);
  size_t i = 0;
  if (!Lit(s, i, head) || s.size() < i + 16 + tail.size()) return p.fail("vadný úvod"), r;
  if (num(i, 4) != 0 || num(i + 4, 4) != 0 || num(i + 8, 4) != w || num(i + 12, 4) != h)
    return p.fail("vadný rozměr papíru v úvodu"), r;
  i += 16;
  if (!Lit(s, i, tail)) return p.fail("vadný úvod"), r;
  if (s.size() < i + trailer.size() || s.compare(s.size() - trailer.size(), trailer.size(), trailer) != 0)
    return p.fail("vadný závěr"), r;
  const size_t stop = s.size() - trailer.size();
  while (i < stop && r.ok()) {
    const size_t k = i;
    if (i + 2 > stop) return p.fail("neúplný příkaz na bajtu " + std::to_string(k)), r;
    uint8_t op = at(i), count = at(i + 1);
    if (op == 0x40 && count == 1 && i + 4 <= stop) {
      p.pen = int(num(i + 2, 2));
      i += 4;
      continue;
    }
    int form = op - 0x60;
    if (form < 0 || form > 11 || (form & 12) == 12) return p.fail("neznámý příkaz na bajtu " + std::to_string(k)), r;
    int sx = form & 1 ? 4 : 2, sy = form & 2 ? 4 : 2, ss = form & 8 ? 4 : form & 4 ? 2 : 1;
    size_t len = size_t(sx + sy + 2 * ss);
    if (count * 2u != len || i + 2 + len > stop) return p.fail("vadná délka příkazu na bajtu " + std::to_string(k)), r;
    size_t q = i + 2;
    int64_t x0 = num(q, sx), y0 = num(q + size_t(sx), sy);
    int64_t dx = num(q + size_t(sx + sy), ss), dy = num(q + size_t(sx + sy + ss), ss);
    i = q + len;
    p.down = false;
    if (!p.to(x0, y0)) break;
    p.down = true;
    p.to(x0 + dx, y0 + dy);
  }
  return r;
}

}  // namespace readers

// The strokes drawn black on white, at 36 dots an inch on a paper of
// w x h device units of res per inch, the origin at the lower left.
inline QImage DrawStrokes(const std::vector<Stroke>& strokes, int64_t res, int64_t w, int64_t h) {
  const int pw = int(w * 36 / res), ph = int(h * 36 / res);
  QImage img(pw, ph, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1));
  auto pt = [&](int64_t x, int64_t y) { return QPointF(double(x) * 36 / double(res), ph - double(y) * 36 / double(res)); };
  for (const Stroke& st : strokes) painter.drawLine(pt(st.x0, st.y0), pt(st.x1, st.y1));
  painter.end();
  return img;
}

}  // namespace plottest
