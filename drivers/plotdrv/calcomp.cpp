// Calcomp drivers: the byte-coded block protocol of the 104x pen plotters
// ("CALCOMP", "CALCOMPB" with big blocks) and of the electrostatic plotters
// ("CALELEC", "CALELEC1", "CALELEC2"). Relative moves are delta-encoded in
// segments of at most 15000 units along the longer axis.
//
// Every command first becomes raw bytes, kept as atoms (one delta segment or
// one whole non-move command) so that framing never splits a segment. A move
// too long for one block of its driver goes out as several blocks, and no
// answer exceeds its buffer: a step is limited to kMaxSegments segments
// (52,500,000 units, hundreds of metres at these resolutions), which keeps
// every answer below the 32,767 bytes that its 16-bit count can give.

#include <cstring>
#include <initializer_list>

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

constexpr int64_t kSegment = 15000;
constexpr int kMaxSegments = 3500;
constexpr int kMaxRaw = kMaxSegments * 7 + 64;

// Raw bytes of one command, with the end of each atom.
struct Raw {
  uint8_t b[kMaxRaw];
  int n = 0;
  int end[kMaxSegments + 8];
  int atoms = 0;
  void clear() { n = atoms = 0; }
  void byte(uint8_t v) {
    if (n < kMaxRaw) b[n++] = v;
  }
  void close() {
    if (atoms < kMaxSegments + 8) end[atoms++] = n;
  }
  void atom(std::initializer_list<uint8_t> bytes) {
    for (uint8_t v : bytes) byte(v);
    close();
  }
  void atom(const uint8_t* p, int len) {
    for (int k = 0; k < len; ++k) byte(p[k]);
    close();
  }
  int start(int a) const { return a == 0 ? 0 : end[a - 1]; }
};
Raw g_raw;

uint8_t g_out[32768];  // the answer of every Calcomp driver

// First byte of a delta segment; row 3 + sy*cy (y -3 .. +3), column
// 3 + sx*cx (x -3 .. +3).
const uint8_t kDirection[7][7] = {
    {0x13, 0x2B, 0x2F, 0x1F, 0x2E, 0x2A, 0x12}, {0x33, 0x17, 0x3B, 0x23, 0x3A, 0x16, 0x32},
    {0x37, 0x3F, 0x1B, 0x27, 0x1A, 0x3E, 0x36}, {0x1D, 0x21, 0x25, 0x00, 0x26, 0x22, 0x1E},
    {0x35, 0x3D, 0x19, 0x24, 0x18, 0x3C, 0x34}, {0x31, 0x15, 0x39, 0x20, 0x38, 0x14, 0x30},
    {0x11, 0x29, 0x2D, 0x1C, 0x2C, 0x28, 0x10},
};

int SizeClass(int64_t v, int64_t base) {
  if (v == 0) return 0;
  if (v < base) return 1;
  if (v < base * base) return 2;
  return 3;
}

void Digits(Raw& r, int64_t v, int cls, int64_t base) {
  int64_t d[3] = {v / (base * base), v % (base * base) / base, v % base};
  for (int k = 3 - cls; k < 3; ++k) r.byte(static_cast<uint8_t>(d[k]));
}

// Appends the delta segments of the step (dx, dy), one atom each.
void Delta(Raw& r, int64_t dx, int64_t dy, int64_t base) {
  int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  bool yMajor = ay > ax;
  int64_t major = yMajor ? ay : ax, minor = yMajor ? ax : ay;
  if (major == 0) return;
  constexpr int64_t kLongest = kSegment * kMaxSegments;
  if (major > kLongest) {  // beyond any sheet: shortened along its direction
    minor = minor * kLongest / major;
    major = kLongest;
  }
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  for (;;) {
    int64_t segMajor = major, segMinor = minor;
    bool last = major <= kSegment;
    if (!last) {
      segMajor = kSegment;
      segMinor = static_cast<int64_t>(static_cast<uint64_t>(kSegment) *
                                      static_cast<uint64_t>(minor) /
                                      static_cast<uint64_t>(major));
    }
    int64_t px = yMajor ? segMinor : segMajor, py = yMajor ? segMajor : segMinor;
    int cx = SizeClass(px, base), cy = SizeClass(py, base);
    r.byte(kDirection[3 + sy * cy][3 + sx * cx]);
    Digits(r, px, cx, base);
    Digits(r, py, cy, base);
    r.close();
    if (last) break;
    major -= segMajor;
    minor -= segMinor;
  }
}

// Atoms [a, b) of g_raw as groups of at most cap bytes: calls put(first
// byte, count) for each group; at least one group, empty when there is no
// atom.
template <class Put>
void Chunks(int a, int b, int cap, Put put) {
  if (a == b) {
    put(0, 0);
    return;
  }
  while (a < b) {
    int first = g_raw.start(a);
    int e = a + 1;
    while (e < b && g_raw.end[e] - first <= cap) ++e;
    put(first, g_raw.end[e - 1] - first);
    a = e;
  }
}

uint8_t Check(const uint8_t* b, int n) {
  unsigned sum = 0;
  for (int k = 0; k < n; ++k) sum += b[k];
  return static_cast<uint8_t>(96 - sum % 32);
}

// STX, blank, each raw byte + 32, check character, ETX.
void Block(Out& o, const uint8_t* b, int n) {
  o.c(2).c(32);
  for (int k = 0; k < n; ++k) o.c(static_cast<uint8_t>(b[k] + 32));
  o.c(Check(b, n)).c(3);
}

void Blanks(Out& o) {
  for (int k = 0; k < 11; ++k) o.c(' ');
}

const uint8_t kStart[] = {1, 0, 0, 1, 8, 1, 8, 3, 0, 8, 6, 1, 3, 15, 4, 1};
const uint8_t kStartE1[] = {1, 0, 0, 1, 7, 63, 8, 12, 8, 3, 0, 14, 32, 0, 0, 1};
const uint8_t kEndE1[] = {1, 2, 28, 15, 14, 32, 0, 0, 1};
const uint8_t kStartE2[] = {1, 0, 0,  1, 7, 94, 8, 10, 8, 2, 0, 8, 3, 0, 8, 4, 1,
                            0, 10, 8, 5, 1, 0,  10, 8, 6, 1, 0, 13, 4, 1, 9, 1};

// The pen byte of a pen selection: the low 8 bits of the pen number. The
// framing adds 32 to every raw byte, so a byte from 224 up would come out as
// a control character (224 + 32 wraps to 0, 227 to the end of text 3) and
// break the block it stands in. Such a pen is folded onto the plotter's own
// eight pens instead (224 becomes 8, 227 pen 3): every pen byte then stays
// framed, and the pens below 224 go out as they always did.
uint8_t PenByte(int16_t pen) {
  const uint8_t low = static_cast<uint8_t>(pen);
  return low < 224 ? low : static_cast<uint8_t>(1 + (low - 1) % 8);
}

// The raw bytes of Move, PenUp, PenDown and NewPen; false for other codes.
bool CommonRaw(TPlotCallRec* rec, int64_t base) {
  g_raw.clear();
  switch (rec->code) {
    case kPlotMove:
      Delta(g_raw, int64_t(PlotTargetX(*rec)) - PlotPenX(*rec), int64_t(PlotTargetY(*rec)) - PlotPenY(*rec), base);
      return true;
    case kPlotPenUp:
      g_raw.atom({3});
      return true;
    case kPlotPenDown:
      g_raw.atom({2});
      return true;
    case kPlotNewPen:
      g_raw.atom({4, PenByte(PlotPenNumber(*rec))});
      return true;
    default:
      return false;
  }
}

void ReturnHome(TPlotCallRec* rec) {
  Delta(g_raw, -int64_t(PlotPenX(*rec)), -int64_t(PlotPenY(*rec)), 64);
}

// ---- "CALCOMP", "CALELEC": one block per command --------------------------

void RunBlocks(TPlotCallRec* rec, bool elec) {
  Out o(g_out, sizeof g_out);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, elec ? 400 : 2032, 8);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, elec ? "Calcomp Electrostatic." : "Calcomp 104x.");
      return;
    case kPlotInit:
      Block(o, kStart, sizeof kStart);
      Blanks(o);
      if (!elec) PlotPenX(*rec) = PlotPenY(*rec) = 0;
      o.answer(rec);
      return;
    case kPlotClose:
      g_raw.clear();
      if (elec) {
        g_raw.atom({1, 2, 7, 0, 15});
      } else {
        ReturnHome(rec);
        g_raw.atom({15});
      }
      break;
    default:
      if (!CommonRaw(rec, 64)) {
        Nothing(rec);
        return;
      }
  }
  // A block holds what the driver's 256-byte buffer held: 252 raw bytes, or
  // 241 when 11 blanks follow.
  Chunks(0, g_raw.atoms, elec ? 241 : 252, [&](int first, int n) {
    Block(o, g_raw.b + first, n);
    if (elec) Blanks(o);
  });
  o.answer(rec);
}

// ---- "CALCOMPB": commands gathered into big blocks ------------------------

uint8_t g_big[1056];
int g_bigFill = 2;

void SendBig(Out& o) {
  Block(o, g_big + 2, g_bigFill - 2);
  g_bigFill = 2;
}

// Appends the atoms of g_raw; a big block that would pass 1024 bytes goes
// out first, so a long move never overruns it.
void AppendBig(Out& o) {
  for (int a = 0; a < g_raw.atoms; ++a) {
    int first = g_raw.start(a), len = g_raw.end[a] - first;
    if (g_bigFill + len > 1024) SendBig(o);
    std::memcpy(g_big + g_bigFill, g_raw.b + first, static_cast<size_t>(len));
    g_bigFill += len;
  }
}

// ---- "CALELEC1": queued blocks behind control characters ------------------

uint8_t g_q1[496];
int g_q1n = 0;

void BlockE1(Out& o, bool trailer) {
  o.c(13).c(10);
  for (int k = 0; k < 10; ++k) o.c(8);
  o.c(22).c(22).c(32);
  for (int k = 0; k < g_q1n; ++k) o.c(static_cast<uint8_t>(g_q1[k] + 32));
  o.c(Check(g_q1, g_q1n));
  if (trailer) o.c(13);
  g_q1n = 0;
}

void QueueE1(Out& o, const uint8_t* b, int n, bool final) {
  if (final && g_q1n) BlockE1(o, false);
  bool fits = g_q1n + n <= (final ? 495 : 496);
  if (fits || final) {
    std::memcpy(g_q1 + g_q1n, b, static_cast<size_t>(n));
    g_q1n += n;
    if (final) BlockE1(o, true);
  } else {
    BlockE1(o, false);
    std::memcpy(g_q1, b, static_cast<size_t>(n));
    g_q1n = n;
  }
}

// ---- "CALELEC2": base-95 text blocks --------------------------------------

uint8_t g_q2[75];
int g_q2n = 0;

void BlockE2(Out& o, const uint8_t* b, int n, uint8_t endChar) {
  o.s(" %% ");
  for (int k = 0; k < n; ++k) o.c(static_cast<uint8_t>(b[k] + 32));
  o.c(endChar).s("\r\n");
}

void QueueE2(Out& o, const uint8_t* b, int n, uint8_t endChar, bool final) {
  bool fits = g_q2n + n < 76;
  if (fits) {
    std::memcpy(g_q2 + g_q2n, b, static_cast<size_t>(n));
    g_q2n += n;
    if (!final) return;
  }
  BlockE2(o, g_q2, g_q2n, fits ? endChar : '/');
  g_q2n = 0;
  if (!fits) {
    if (!final) {
      std::memcpy(g_q2, b, static_cast<size_t>(n));
      g_q2n = n;
    } else {
      BlockE2(o, b, n, endChar);
    }
  }
}

}  // namespace

void DrvCalcomp(TPlotCallRec* rec) { RunBlocks(rec, false); }
void DrvCalElec(TPlotCallRec* rec) { RunBlocks(rec, true); }

void DrvCalcompB(TPlotCallRec* rec) {
  Out o(g_out, sizeof g_out);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 2032, 8);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Calcomp 104x. Big Block Size");
      return;
    case kPlotInit:
      g_bigFill = 2;
      Block(o, kStart, sizeof kStart);
      Blanks(o);
      PlotPenX(*rec) = PlotPenY(*rec) = 0;
      break;
    case kPlotClose:
      g_raw.clear();
      ReturnHome(rec);
      g_raw.atom({15});
      AppendBig(o);
      SendBig(o);
      break;
    default:
      if (!CommonRaw(rec, 64)) {
        Nothing(rec);
        return;
      }
      AppendBig(o);
      if (g_bigFill > 924) SendBig(o);
  }
  o.answer(rec);
}

void DrvCalElec1(TPlotCallRec* rec) {
  Out o(g_out, sizeof g_out);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 400, 8);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Calcomp Electrostatics - ZEQ");
      return;
    case kPlotInit:
      QueueE1(o, kStartE1, sizeof kStartE1, true);
      break;
    case kPlotClose:
      QueueE1(o, kEndE1, sizeof kEndE1, true);
      break;
    case kPlotNewPen: {
      uint16_t p = static_cast<uint16_t>(PlotPenNumber(*rec));
      const uint8_t b[5] = {14, 32, static_cast<uint8_t>(p / 4096),
                            static_cast<uint8_t>(p % 4096 / 64), static_cast<uint8_t>(p % 64)};
      QueueE1(o, b, 5, false);
      break;
    }
    default:
      if (!CommonRaw(rec, 64)) {
        Nothing(rec);
        NullText(rec);
        return;
      }
      Chunks(0, g_raw.atoms, 496,
             [&](int first, int n) { QueueE1(o, g_raw.b + first, n, false); });
  }
  o.answer(rec);
}

void DrvCalElec2(TPlotCallRec* rec) {
  Out o(g_out, sizeof g_out);
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, 1016, 8);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, "Calcomp Electrostatics - Morvallen Werke");
      return;
    case kPlotInit:
      QueueE2(o, kStartE2, sizeof kStartE2, ' ', true);
      break;
    case kPlotClose: {
      const uint8_t end[2] = {3, 15};
      QueueE2(o, end, 2, '/', true);
      o.s("%% !!*8$!( /\r\n\r\n");
      break;
    }
    default:
      if (!CommonRaw(rec, 95)) {
        Nothing(rec);
        NullText(rec);
        return;
      }
      Chunks(0, g_raw.atoms, 75,
             [&](int first, int n) { QueueE2(o, g_raw.b + first, n, '/', false); });
  }
  o.answer(rec);
}

}  // namespace plotdrv
