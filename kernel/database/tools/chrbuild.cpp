// chrbuild: turns the readable stroke listing of a vector font
// (data/fonts/*.strokes) into the program's ".chr" font file (plain form).
//
//   chrbuild -o OUT.chr -m MESSAGES.tsv LISTING.strokes
//
// The signature is the text of message 1224, taken from the message
// fragment given with -m, so the font and the message file always agree.
//
// Listing (statements separated by blanks and line ends, "#" starts a
// comment, a quoted '#' is a character; coordinates are whole font units,
// y up from the base line, x from the glyph's origin):
//   heights U L          upper and lower height (character 0's first bytes)
//   char CODE WIDTH      starts a character: a number or a quoted 'c'
//   M x y                pen up, move to (x, y)
//   L x y [x y ...]      pen down, lines through the points
//   A r s n              counter-clockwise octant arc of radius r from the
//   C r s n              pen (clockwise for C): start octant s, n octants
//                        (0: a full circle); s and the end must be octants
//                        0, 2, 4 or 6, so that the pen stays on whole units
//   G code num den       draws character code (listed before) at num/den of
//                        its size from the pen, which then stands at its end
//   end                  ends the character; the pen goes to (WIDTH, 0)
// Each glyph starts with the pen down at (0, 0), as the stroke interpreter
// runs it.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
  int width = 0;
  std::vector<uint8_t> bytes;
};

struct Builder {
  std::map<int, Glyph> glyphs;
  int upper = 0, lower = 0;
  // The glyph being built.
  int code = -1;
  Glyph cur;
  double px = 0, py = 0;
  bool down = true;
  int line = 0;
  std::string file;

  [[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
    std::exit(1);
  }

  void Pen(bool wantDown) {
    if (down == wantDown) return;
    cur.bytes.push_back(wantDown ? 1 : 2);
    down = wantDown;
  }

  // One displacement: a vector byte when it is a whole multiple (1..15) of a
  // direction of the table, else code 8 pieces of at most 127 units.
  void Move(double x, double y) {
    const double dxr = x - px, dyr = y - py;
    const long dx = std::lround(dxr), dy = std::lround(dyr);
    if (std::fabs(dxr - double(dx)) > 1e-6 || std::fabs(dyr - double(dy)) > 1e-6)
      Fail("the pen does not stand on whole units here");
    px = x;
    py = y;
    if (dx == 0 && dy == 0) return;
    static const int dirs[16][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},  {0, 2},   {-1, 2},
                                    {-2, 2}, {-2, 1},  {-2, 0},  {-2, -1}, {-2, -2}, {-1, -2},
                                    {0, -2}, {1, -2},  {2, -2},  {2, -1}};
    for (int d = 0; d < 16; ++d) {
      // (dx, dy) = L * dirs[d] / 2 for a whole L of 1..15.
      const int ux = dirs[d][0], uy = dirs[d][1];
      const long l = ux != 0 ? 2 * dx / ux : 2 * dy / uy;
      if (l < 1 || l > 15) continue;
      if (l * ux != 2 * dx || l * uy != 2 * dy) continue;
      cur.bytes.push_back(uint8_t(l * 16 + d));
      return;
    }
    long rx = dx, ry = dy;
    while (rx != 0 || ry != 0) {
      const long sx = rx > 127 ? 127 : rx < -127 ? -127 : rx;
      const long sy = ry > 127 ? 127 : ry < -127 ? -127 : ry;
      cur.bytes.push_back(8);
      cur.bytes.push_back(uint8_t(int8_t(sx)));
      cur.bytes.push_back(uint8_t(int8_t(sy)));
      rx -= sx;
      ry -= sy;
    }
  }

  void Arc(int r, int s, int n, bool cw) {
    if (r < 1 || r > 255 || s < 0 || s > 7 || n < 0 || n > 7) Fail("arc out of range");
    const int e = cw ? (s - n + 8) % 8 : (s + n) % 8;
    if (s % 2 != 0 || e % 2 != 0) Fail("arcs start and end on octants 0, 2, 4 or 6");
    Pen(true);
    cur.bytes.push_back(10);
    cur.bytes.push_back(uint8_t(r));
    cur.bytes.push_back(uint8_t((cw ? 0x80 : 0) | (s << 4) | n));
    const double a0 = s * M_PI / 4, a1 = e * M_PI / 4;
    px = std::round(px + r * (std::cos(a1) - std::cos(a0)));
    py = std::round(py + r * (std::sin(a1) - std::sin(a0)));
  }

  void Sub(int c, int num, int den) {
    auto it = glyphs.find(c);
    if (it == glyphs.end()) Fail("sub-glyph not listed before");
    if (num < 1 || den < 1 || num > 255 || den > 255) Fail("bad scale");
    if (num != den) {
      cur.bytes.insert(cur.bytes.end(), {4, uint8_t(num), 3, uint8_t(den)});
    }
    cur.bytes.push_back(7);
    cur.bytes.push_back(uint8_t(c));
    if (num != den) {
      cur.bytes.insert(cur.bytes.end(), {4, uint8_t(den), 3, uint8_t(num)});
    }
    px += double(it->second.width) * num / den;
  }

  int ParseCode(const std::string& t) {
    if (t.size() == 3 && t[0] == '\'' && t[2] == '\'') return uint8_t(t[1]);
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 0);
    if (!end || *end || v < 0 || v > 255) Fail("bad character code " + t);
    return int(v);
  }

  // The statements of one line; a statement's numbers follow its name.
  void Line(const std::vector<std::string>& tok) {
    size_t i = 0;
    auto number = [&](double& v) {
      if (i >= tok.size()) return false;
      char* end = nullptr;
      v = std::strtod(tok[i].c_str(), &end);
      if (!end || *end) return false;
      ++i;
      return true;
    };
    auto integer = [&](int& v) {
      double d;
      if (!number(d) || d != std::floor(d)) return false;
      v = int(d);
      return true;
    };
    auto word = [&](std::string& w) {
      if (i >= tok.size()) return false;
      w = tok[i++];
      return true;
    };
    while (i < tok.size()) {
      const std::string op = tok[i++];
      if (op == "heights") {
        if (!integer(upper) || !integer(lower) || upper < 0 || upper > 255 || lower < 0 || lower > 255)
          Fail("bad heights");
        continue;
      }
      if (op == "char") {
        std::string c;
        if (code >= 0) Fail("char inside a char");
        if (!word(c) || !integer(cur.width)) Fail("char needs a code and a width");
        code = ParseCode(c);
        if (code == 0) Fail("character 0 holds the heights");
        cur.bytes.clear();
        px = py = 0;
        down = true;
        continue;
      }
      if (code < 0) Fail("statement outside a char: " + op);
      if (op == "M") {
        double x, y;
        if (!number(x) || !number(y)) Fail("M needs x y");
        Pen(false);
        Move(x, y);
      } else if (op == "L") {
        double x, y;
        int n = 0;
        while (number(x)) {
          if (!number(y)) Fail("L needs pairs of numbers");
          Pen(true);
          Move(x, y);
          ++n;
        }
        if (n == 0) Fail("L needs points");
      } else if (op == "A" || op == "C") {
        int r, a, n;
        if (!integer(r) || !integer(a) || !integer(n)) Fail("arc needs r s n");
        Arc(r, a, n, op == "C");
      } else if (op == "G") {
        std::string c;
        int num, den;
        if (!word(c) || !integer(num) || !integer(den)) Fail("G needs code num den");
        Sub(ParseCode(c), num, den);
      } else if (op == "end") {
        Pen(false);
        Move(cur.width, 0);
        cur.bytes.push_back(0);
        if (cur.bytes.size() > 32767) Fail("glyph too long");
        if (glyphs.count(code)) Fail("character listed twice");
        glyphs[code] = cur;
        code = -1;
      } else {
        Fail("unknown statement " + op);
      }
    }
  }
};

std::string SignatureFrom(const std::string& tsv) {
  std::ifstream in(tsv);
  std::string l;
  while (std::getline(in, l)) {
    if (l.rfind("1224\t", 0) != 0) continue;
    const size_t tab = l.find('\t', 5);
    if (tab == std::string::npos) break;
    std::string text = l.substr(tab + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
  }
  return {};
}

void PutLe16(std::string& out, int v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, messages, listing;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) out = argv[++i];
    else if (a == "-m" && i + 1 < argc) messages = argv[++i];
    else listing = a;
  }
  if (out.empty() || messages.empty() || listing.empty()) {
    std::fprintf(stderr, "usage: chrbuild -o OUT.chr -m MESSAGES.tsv LISTING.strokes\n");
    return 2;
  }
  const std::string sig = SignatureFrom(messages);
  if (sig.empty()) {
    std::fprintf(stderr, "%s: no message 1224 (the font signature)\n", messages.c_str());
    return 1;
  }
  Builder b;
  b.file = listing;
  std::ifstream in(listing);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", listing.c_str());
    return 1;
  }
  std::string l;
  while (std::getline(in, l)) {
    ++b.line;
    // "#" starts a comment, except as a quoted character '#'.
    for (size_t i = 0; i < l.size(); ++i) {
      if (l[i] == '\'' && i + 2 < l.size() && l[i + 2] == '\'') {
        i += 2;
      } else if (l[i] == '#') {
        l.erase(i);
        break;
      }
    }
    std::istringstream s(l);
    std::vector<std::string> tok;
    for (std::string t; s >> t;) tok.push_back(t);
    b.Line(tok);
  }
  if (b.code >= 0) b.Fail("last char has no end");

  std::string file = sig;
  file.push_back(' ');
  // Character 0: the heights.
  file.push_back('\0');
  PutLe16(file, 2);
  PutLe16(file, 0);
  file.push_back(char(b.upper));
  file.push_back(char(b.lower));
  for (const auto& [c, g] : b.glyphs) {
    file.push_back(char(c));
    PutLe16(file, int(g.bytes.size()));
    PutLe16(file, g.width * 100);
    file.append(reinterpret_cast<const char*>(g.bytes.data()), g.bytes.size());
  }
  std::ofstream o(out, std::ios::binary);
  o << file;
  if (!o) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
