// HPGL reader: plotter commands with the pen's state, every line, circle,
// arc and label handed to the import callbacks; and the HPGL export set.
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {

// Bounds against hostile plot files.
constexpr int kMaxPairs = 100000;             // coordinate pairs of one command
constexpr long long kMaxElements = 10000000;  // elements of one file
constexpr double kMaxCoordinate = 1e12;       // plotter units

// Holds the pen between commands: px, py is where it stands and tx, ty the end of the line being
// drawn, both already scaled by unit, so 400 plotter units are 1.0. The four records belong to
// hpgl_interpreter and are refilled for each element.
struct HpglState {
  LineRec* line = nullptr;
  CircleRec* circle = nullptr;
  ArcRec* arc = nullptr;
  TextRec* text = nullptr;
  double px = 0, py = 0, tx = 0, ty = 0;
  double p1x = 0, p2x = 0, p1y = 0, p2y = 0;
  double A = 1, B = 1, unit = 0.0025;
  double cw = 7.2, ch = 12.0, rw = 1, rh = 1, dir = 0;
  double radius = 0, a1 = 0, a2 = 0;
  // The line type is stored one above the number in the file, so LT0 gives 1. pending is set while
  // label text in textbuf waits to be delivered.
  int penUp = 0, pen = 1, ltyp = 1, relative = 0, pending = 0, alt = 0, drafting = 0;
  std::string label, textbuf;
  char terminator = 3;
  long long elements = 0;
  bool bounded = false;
};

// Keeps 0 as success and maps the rest to odd numbers of the same sign: 1 becomes 3, -1 stays -1,
// -2 becomes -3.
int Result(int v) { return v == 0 ? 0 : 2 * v + 1; }

bool Budget(HpglState& s) {
  if (++s.elements <= kMaxElements) return true;
  if (!s.bounded) kq_message("Soubor HPGL: v\xED" "ce ne\x9E 10000000 prvk\xF9", 0, 0, "hpgl_in", 0);
  // Stays set, so the message appears a single time; Scan then stops after the current line and
  // returns -1.
  s.bounded = true;
  return false;
}

int EmitLine(HpglState& s) {
  auto f = reinterpret_cast<ImportCallback>(foil::Slot(IFL_LINE));
  int r = -1;
  if (f && Budget(s)) {
    import_init_line(s.line);
    s.line->p1 = {s.px, s.py, 0};
    s.line->p2 = {s.tx, s.ty, 0};
    s.line->ltyp = s.ltyp;
    s.line->color = s.pen;
    r = Result(f(s.line));
  }
  // The pen moves on even if no callback took the line, or the next segment would start from the
  // wrong place.
  s.px = s.tx;
  s.py = s.ty;
  return r;
}

int EmitCircle(HpglState& s) {
  auto f = reinterpret_cast<ImportCallback>(foil::Slot(IFL_CIRCLE));
  if (!f || !Budget(s)) return -1;
  import_init_circle(s.circle);
  s.circle->m = {s.px, s.py, 0};
  s.circle->r = s.radius;
  s.circle->ltyp = s.ltyp;
  s.circle->color = s.pen;
  return Result(f(s.circle));
}

int EmitArc(HpglState& s, double cx, double cy, double sweep) {
  // The pen lies on the arc, so its distance from the centre is the radius and its bearing the
  // start angle.
  const double r = std::hypot(s.px - cx, s.py - cy);
  const double a = hpgl_in_winkel_impl(s.px - cx, s.py - cy);
  const double e = a + sweep;
  s.px = cx + r * cos_deg(e);
  s.py = cy + r * sin_deg(e);
  auto f = reinterpret_cast<ImportCallback>(foil::Slot(IFL_ARC));
  if (!f || !Budget(s)) return -1;
  import_init_arc(s.arc);
  s.arc->m = {cx, cy, 0};
  s.arc->r = r;
  // The stored pair runs in the direction of growing angle: start 90 with sweep -30 ends at 60 and
  // is stored as 60 to 90. Angles may leave the range 0 to 360, as 350 plus 20 gives 370.
  s.arc->a1 = sweep < 0 ? e : a;
  s.arc->a2 = sweep < 0 ? a : e;
  s.arc->ltyp = s.ltyp;
  s.arc->color = s.pen;
  return Result(f(s.arc));
}

int EmitText(HpglState& s) {
  auto f = reinterpret_cast<ImportCallback>(foil::Slot(IFL_TEXT));
  if (!f) return -1;
  import_init_text(s.text);
  s.text->p = {s.px, s.py, 0};
  s.text->text = s.textbuf.data();
  s.text->angle = s.dir;
  s.text->height = s.ch;
  s.text->width = s.cw;
  s.text->ltyp = s.ltyp;
  s.text->color = s.pen;
  const int r = f(s.text);
  // The record borrowed textbuf's memory for the call; the pointer is dropped so that neither a
  // later use nor import_free_obj meets it.
  s.text->text = nullptr;
  return r;
}

void FlushLabel(HpglState& s) {
  if (!s.pending) return;
  EmitText(s);
  s.label.clear();
  s.textbuf.clear();
  s.pending = 0;
}

// Parameters: numbers separated by commas, blanks or semicolons.
std::vector<double> Numbers(const char* p, bool integers, size_t max) {
  std::vector<double> v;
  // strtok writes into the text it splits, hence the copy. It also merges neighbouring separators,
  // so 1,,2 gives two numbers, not three.
  std::string tmp(p);
  for (char* t = std::strtok(tmp.data(), ", ;"); t && v.size() < max; t = std::strtok(nullptr, ", ;")) {
    double d = integers ? double(convert_stol(t)) : convert_stod(t);
    // Tested before the clamp, which would turn a NaN into 1e12 instead of 0.
    if (!std::isfinite(d)) d = 0;
    d = std::max(-kMaxCoordinate, std::min(kMaxCoordinate, d));
    v.push_back(d);
  }
  return v;
}

// A small whole number of an instruction (a pen, a line type): the value
// when it lies in lo..hi, else `keep` (a number far out, as a damaged file
// has it, changes nothing; converting it to int would overflow).
int SmallInt(double d, int lo, int hi, int keep) { return d >= lo && d <= hi ? int(d) : keep; }

void MapDrafting(std::string& t) {
  static const char from[] = "/35LNOVXZ[^";
  static const unsigned char to[] = {0xBB, 0xB3, 0xB5, 0xCC, 0xCE, 0xCF, 0xD2, 0xD8, 0xDA, 0xDB, 0xDE};
  for (char& c : t) {
    // The test for zero is needed because strchr also finds the closing zero of from, at index 11,
    // one past the end of to. The two arrays are matched by position and must keep equal length.
    const char* p = c ? std::strchr(from, c) : nullptr;
    if (p) c = char(to[p - from]);
  }
}

int Order(HpglState& s, const std::string& cmd) {
  if (cmd.size() < 2) return 0;
  const std::string op = cmd.substr(0, 2);
  const char* par = cmd.c_str() + 2;
  // A waiting label needs the pen, size and direction it was written with, so any command outside
  // this list delivers it first. The listed ones leave those values alone.
  if (s.pending && op != "LB" && op != "SA" && op != "SS" && op != "AD" && op != "SD" && op != "CA" &&
      op != "CS")
    FlushLabel(s);
  const bool ints = op == "IP" || op == "IW" || op == "SP" || op == "LT" || op == "CA" || op == "AD";
  if (op == "LB") {
    std::string t = cmd.substr(2);
    const size_t end = t.find(s.terminator);
    if (end != std::string::npos) t.resize(end);
    if (t.size() > 2047) t.resize(2047);
    if (t.empty()) return 0;
    s.label = t;
    if (s.alt && s.drafting) MapDrafting(s.label);
    // Labels that follow each other join into one text: AB and then CD are delivered as ABCD.
    if (!s.pending) s.textbuf.clear();
    s.textbuf += s.label;
    if (s.textbuf.size() > 4095) s.textbuf.resize(4095);
    s.pending = 1;
    return 0;
  }
  const std::vector<double> n = Numbers(par, ints, 2 * size_t(kMaxPairs));
  auto arg = [&](size_t i, double d) { return i < n.size() ? n[i] : d; };
  int r = 0;
  auto pairs = [&](bool draw, int rel) {
    // A last number without a partner is ignored. Relative steps count from the pen as it moves:
    // PR400,0,400,0 from x = 0 ends at 2.0.
    for (size_t i = 0; i + 1 < n.size(); i += 2) {
      const double x = n[i] * s.unit, y = n[i + 1] * s.unit;
      const double nx = rel ? s.px + x : x, ny = rel ? s.py + y : y;
      if (!draw) {
        s.px = nx;
        s.py = ny;
        continue;
      }
      s.tx = nx;
      s.ty = ny;
      r = EmitLine(s);
      // The first nonzero result abandons the remaining pairs.
      if (r != 0) return;
    }
  };
  if (op == "IN") {
    s.relative = 0;
    s.ltyp = 1;
    s.pen = 1;
    s.cw = 0.285 * s.A * s.B;
    s.ch = 0.375 * s.A * s.B;
    s.penUp = 1;
  } else if (op == "IP") {
    if (n.size() >= 4) {
      s.p1x = n[0] * s.unit;
      s.p1y = n[1] * s.unit;
      s.p2x = n[2] * s.unit;
      s.p2y = n[3] * s.unit;
      // A hundredth of the frame, for the percentages of SR: x from 0 to 99, already scaled, gives
      // (99 + 1) * 0.01 = 1.
      s.rw = (s.p2x - s.p1x + 1) * 0.01;
      s.rh = (s.p2y - s.p1y + 1) * 0.01;
      if (auto f = reinterpret_cast<ImportCallback>(foil::Slot(IFL_LIMITS))) {
        ExtentsRec e{s.p1x, s.p2x, s.p1y, s.p2y, 0, ""};
        f(&e);
      }
    }
  } else if (op == "SP") {
    s.pen = SmallInt(arg(0, 0), 0, 255, s.pen);
  } else if (op == "LT") {
    // Line types -8 to 8 (kept one higher); another one is ignored.
    s.ltyp = n.empty() ? 1 : SmallInt(n[0], -8, 8, s.ltyp - 1) + 1;
  } else if (op == "PA") {
    s.relative = 0;
    // Without numbers this just switches the mode, which later PU and PD commands follow.
    pairs(!s.penUp, 0);
  } else if (op == "PR") {
    s.relative = 1;
    pairs(!s.penUp, 1);
  } else if (op == "PU") {
    s.penUp = 1;
    pairs(false, s.relative);
  } else if (op == "PD") {
    s.penUp = 0;
    pairs(true, s.relative);
  } else if (op == "CI") {
    if (!n.empty()) {
      s.radius = n[0] * s.unit;
      r = EmitCircle(s);
    }
  } else if (op == "AA" || op == "AR") {
    if (n.size() >= 3) {
      double cx = n[0] * s.unit, cy = n[1] * s.unit;
      if (op == "AR") {
        cx += s.px;
        cy += s.py;
      }
      r = EmitArc(s, cx, cy, std::max(-3600.0, std::min(3600.0, n[2])));
    }
  } else if (op == "SA") {
    s.alt = 1;
  } else if (op == "SS") {
    s.alt = 0;
  } else if (op == "CA") {
    s.drafting = !n.empty() && n[0] == 7;
  } else if (op == "AD") {
    s.drafting = 0;
    // The numbers come as key and value, and the first key 1 decides. LB maps characters when this
    // flag and alt are both set.
    for (size_t i = 0; i + 1 < n.size(); i += 2)
      if (n[i] == 1) {
        s.drafting = n[i + 1] == 5;
        break;
      }
  } else if (op == "DI") {
    // Without numbers the direction is (1, 0), angle 0; DI0,1 gives 90.
    s.dir = hpgl_in_winkel_impl(arg(0, 1), arg(1, 0));
  } else if (op == "SI") {
    s.cw = arg(0, 0.285) * s.A * s.B;
    s.ch = arg(1, 0.375) * s.A * s.B;
  } else if (op == "SR") {
    s.cw = arg(0, 0.285) * s.rw * s.B;
    s.ch = arg(1, 0.375) * s.rh * s.B;
  }
  return r;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// HPGL mnemonics are ASCII by definition.
char Upper(char c) { return char(plat::CharUpper(plat::kAsciiCase, static_cast<unsigned char>(c))); }

int Scan(DcFile* f, HpglState& s) {
  // A command is collected here until the first letter of the next one arrives, and that letter
  // triggers Order. Execution thus runs one mnemonic behind the reading.
  std::string cmd;
  bool inLabel = false;
  int last = 0;
  char line[512];
  while (fio_getstring(f, 256, line) == 0) {
    std::string l(line);
    // Control bytes and bytes above 127 are cut from the end (not the terminator).
    while (!l.empty() && l.back() != s.terminator &&
           (static_cast<unsigned char>(l.back()) < 32 || static_cast<unsigned char>(l.back()) > 127))
      l.pop_back();
    // A line break is a blank; a piece of a longer line (the file layer
    // hands those out 255 bytes at a time) joins the next piece as it is.
    const bool piece = std::strlen(line) >= 255;
    if (!piece) l += ' ';
    for (size_t i = 0; i < l.size(); ++i) {
      const char c = l[i];
      // Letters inside a label are text, so until the terminator nothing is taken as a mnemonic.
      // The terminator itself goes into cmd, where Order cuts the text.
      if (inLabel) {
        if (cmd.size() < 4095) cmd += c;
        if (c == s.terminator) inLabel = false;
        continue;
      }
      if (!IsLetter(c)) {
        if (cmd.size() < 4095) cmd += c;
        continue;
      }
      last = Order(s, cmd);
      cmd.assign(1, Upper(c));
      char second = 0;
      bool have = false;
      if (i + 1 < l.size() && IsLetter(l[i + 1])) {
        second = l[++i];
        have = true;
      } else if (i + 1 >= l.size() || (!piece && i + 2 == l.size())) {
        // The letter ends the line: its partner is the next byte of the file.
        char next = 0;
        if (fio_getchar(f, &next) == 0 && IsLetter(next)) {
          second = next;
          have = true;
        }
      }
      if (have) {
        cmd += Upper(second);
        if (cmd == "LB") inLabel = true;
      } else {
        kq_message("Soubor HPGL nelze cel\xFD interpretovat\n", 0, 0, "hpgl_in", 535);
      }
    }
    if (last != 0 || s.bounded) break;
  }
  // No further letter follows the last command to trigger it, so it is run here.
  last = Order(s, cmd);
  // A label still waiting at the end of the file is handed over too.
  if (s.pending) {
    const int r = EmitText(s);
    s.pending = 0;
    if (last == 0) last = r;
  }
  return s.bounded ? -1 : last;
}

// ---- HPGL export set ----
char* g_hpglName = nullptr;
// This set has no layer callback, so its shapes all go to this one layer; its factor is 1.0 where
// the DXF set uses 100.
const char kNoName[] = "NAMENLOS";

int32_t HLine(float x1, float y1, float x2, float y2, int32_t color, int32_t ltyp) {
  return foil::AddLine3(x1, y1, 0, x2, y2, 0, color, ltyp, 1.0, kNoName);
}
int32_t HPoly(int32_t n, const float* xy, int32_t color, int32_t ltyp) {
  return foil::AddClosedPoly(n, xy, 2, color, ltyp, 1.0, kNoName);
}
int32_t HDimen(float x1, float y1, float x2, float y2, int32_t color, int32_t ltyp) {
  return foil::AddDimensionLines(x1, y1, x2, y2, color, ltyp, 1.0, kNoName);
}
int32_t HText(const char* text, float h, float x, float y, float angle, int32_t color, int32_t ltyp) {
  return foil::AddText(text, h, x, y, angle, color, ltyp, 1.0, kNoName);
}

// The slots match g_dxfTable: 15 polygon, 17 line, 18 dimension, 19 text; the two layer slots stay
// null.
ExportCallbackTable g_hpglTable = {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, reinterpret_cast<void*>(&HPoly), nullptr,
                                    reinterpret_cast<void*>(&HLine), reinterpret_cast<void*>(&HDimen),
                                    reinterpret_cast<void*>(&HText)}};

}  // namespace

double hpgl_in_winkel_impl(double x, double y) {
  if (x == 0) return y > 0 ? 90 : y < 0 ? 270 : 0;
  // atan covers -90 to 90 degrees, so the quadrant is put right afterwards: (1, -1) gives -45 +
  // 360 = 315 and (-1, 1) gives -45 + 180 = 135. x = 0 was handled above to avoid the division.
  const double a = std::atan(y / x) * 180 / std::numbers::pi;
  if (x > 0) return y >= 0 ? a : a + 360;
  return a + 180;
}

namespace foil {
int32_t HpglExportStart(const char* name, ExportCallbackTable** table) {
  heap_free(g_hpglName);
  g_hpglName = str_alloc(name ? name : "");
  if (!g_hpglName) {
    // The output is cleared too, so the caller cannot go on with a table from an earlier start.
    if (table) *table = nullptr;
    return 0;
  }
  if (table) *table = &g_hpglTable;
  return 1;
}
int32_t HpglExportEnd() {
  if (!g_hpglName || !*g_hpglName) {
    heap_free(g_hpglName);
    g_hpglName = nullptr;
    return 0;
  }
  const int32_t r = ruxo2out("", g_hpglName, "HPGL");
  heap_free(g_hpglName);
  g_hpglName = nullptr;
  return r;
}
}  // namespace foil

extern "C" {

FX_EXPORT double hpgl_in_winkel(double x, double y) { return hpgl_in_winkel_impl(x, y); }

int32_t hpgl_interpreter(const char* file, const char* folder) {
  DcFile* f = fio_open(folder, file, DC_FIO_READ);
  if (!f) return -1;
  HpglState s;
  s.line = import_init_line(nullptr);
  s.circle = import_init_circle(nullptr);
  s.arc = import_init_arc(nullptr);
  s.text = import_init_text(nullptr);
  // Stays 1 when a record cannot be allocated, while a file that does not open gave -1 above;
  // otherwise Scan's result replaces it. Both outcomes go through the release of the records and
  // the file.
  int r = 1;
  if (s.line && s.circle && s.arc && s.text) r = Scan(f, s);
  import_free_obj(s.line);
  import_free_obj(s.circle);
  import_free_obj(s.arc);
  import_free_obj(s.text);
  fio_close(f);
  return r;
}

}  // extern "C"
