// Versatec electrostatic drivers "VERSATEC", "VERSATE2" and "VERSATE4": a
// byte-coded stream (big-endian numbers) of a fixed preamble, one line record
// per stroke drawn, width commands from "versatec.pen" and a fixed trailer.

#include "drivers/plotdrv/frame.h"

namespace plotdrv {
namespace {

// Carried from call to call, since a stroke needs the position left by the previous move and the
// trailer needs the copy count given at init. The preamble, 70 + 42 + 16 + 40 = 168 bytes, is the
// longest answer built in buf.
struct VersatecState {
  uint8_t buf[256];
  bool penDown = false;
  int32_t lastX = 0, lastY = 0;
  int16_t copies = 0;
  PenTable widths;
};
// One state per driver, indexed by the `which` of Run, so plots on different drivers don't disturb
// each other.
VersatecState g_v[3];

// Block K: five groups 18 01 00 00 18 02 00 00 18 02 FF k (k = FF .. FB),
// then 18 01 00 00 18 02 00 00 18 02.
void BlockK(Out& o) {
  static const uint8_t kGroup[10] = {0x18, 0x01, 0, 0, 0x18, 0x02, 0, 0, 0x18, 0x02};
  for (int k = 0; k < 5; ++k) o.bytes(kGroup, 10).c(0xFF).c(static_cast<uint8_t>(0xFF - k));
  o.bytes(kGroup, 10);
}

void Preamble(Out& o, int32_t width, int32_t height) {
  // The number after a row is the stream offset of its first byte; block K fills bytes 0 to 69.
  static const uint8_t kHead[] = {
      0xF2, 0x04, 0x00, 0x01, '7',  '4',  '3',  '6',  0x00, 0x00,                    // 70
      0xF5, 0x04, 0xDD, 0xDD, 0xFF, 0xFE, 0x00, 0x00, 0xDD, 0xDD,                    // 80
      0xF6, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,        // 90
      0xF8, 0x01, 0x00, 0x00,                                                        // 102
      0x20, 0x00, 0x23, 0x00,                                                        // 106
      0x53, 0x08};                                                                   // 110
  // Starts at 128: kHead ends at 112 and four 32-bit numbers follow it.
  static const uint8_t kTail[] = {
      0x43, 0x01, 0x00, 0x00, 0x31, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x31, 0x03, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x00, 0x50, 0x01, 0x00, 0x00,
      0x41, 0x01, 0x00, 0x01, 0x40, 0x01, 0x00, 0x01, 0x45, 0x01, 0x00, 0x03,
      0x44, 0x01, 0x00, 0x02};                                                       // 128
  BlockK(o);
  o.bytes(kHead, sizeof kHead);
  o.be32(0).be32(0).be32(width).be32(height);
  o.bytes(kTail, sizeof kTail);
}

// Two copies end the stream with F3 01 00 02.
void Trailer(Out& o, int16_t copies) {
  static const uint8_t kHead[] = {0xF7, 0x05, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x00};
  o.bytes(kHead, sizeof kHead);
  BlockK(o);
  o.c(0xF3).c(0x01).be16(copies);
}

bool Fits16(int64_t v) { return v >= -32768 && v <= 32767; }
bool Fits8(int64_t v) { return v >= -128 && v <= 127; }
bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Writes an absolute start and a relative step, each in the smallest size that holds it. From
// (600, 1200) to (3000, 1200) the step 2400 needs two bytes, giving 64 04 0258 04B0 0960 0000.
void LineRecord(Out& o, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  int64_t dx = x1 - x0, dy = y1 - y0;
  // A step beyond 32 bits cannot be written: the stroke goes out in halves.
  if (!Fits32(dx) || !Fits32(dy)) {
    // Both halves share the midpoint, so the stroke has no gap. For x from -2147483648 to
    // 2147483647 the midpoint is -1; the second half is still 2147483648 long and is split once
    // more.
    int64_t mx = x0 + dx / 2, my = y0 + dy / 2;
    LineRecord(o, x0, y0, mx, my);
    LineRecord(o, mx, my, x1, y1);
    return;
  }
  int sx = Fits16(x0) ? 2 : 4, sy = Fits16(y0) ? 2 : 4;
  // dx and dy share one size, so the longer step decides for both, while x0 and y0 are sized
  // separately.
  int ss = (Fits8(dx) && Fits8(dy)) ? 1 : (Fits16(dx) && Fits16(dy)) ? 2 : 4;
  uint8_t op = 0x60;
  if (sx == 4) op += 1;
  if (sy == 4) op += 2;
  if (ss == 2) op += 4;
  if (ss == 4) op += 8;
  // The length counts 16-bit words after these two bytes, from 3 to 8; the sum is always even.
  o.c(op).c(static_cast<uint8_t>((sx + sy + 2 * ss) / 2));
  auto put = [&](int64_t v, int size) {
    // The casts keep the low bytes in two's complement: a step of -3 goes out as FD.
    if (size == 1)
      o.c(static_cast<uint8_t>(v));
    else if (size == 2)
      o.be16(static_cast<int32_t>(v));
    else
      o.be32(static_cast<int32_t>(v));
  };
  put(x0, sx);
  put(y0, sy);
  put(dx, ss);
  put(dy, ss);
}

void Run(TPlotCallRec* rec, int which) {
  static const char* const kDescription[] = {
      "Xerox Versatec Electrostatics (monocrome)",
      "Xerox Versatec Electrostatics (monocrome 200dpi)",
      "Xerox Versatec Electrostatics (monocrome 400dpi)"};
  static const int16_t kResolution[] = {400, 200, 400};
  VersatecState& st = g_v[which];
  Out o(st.buf, sizeof st.buf);
  DriverCall(rec, o, kResolution[which], 8, kDescription[which], [&] {
    switch (rec->code) {
      case kPlotInit:
        // Close clears the flag, so the next plot looks for the pen file again.
        if (!st.widths.loaded) {
          char path[1024];
          // Records 1 to 255; pen n is usable while n < the line count.
          if (FindOwnPenFile("versatec.pen", path, sizeof path))
            ReadPenFile(path, st.widths, PenCount::LinesPlusOne, PenTable::kRecords + 1);
        }
        st.copies = PlotCopyCount(*rec);
        st.lastX = st.lastY = 0;
        st.penDown = false;
        Preamble(o, PlotPaperWidth(*rec), PlotPaperHeight(*rec));
        PlotDriverValue(*rec) = 8;
        return true;
      case kPlotMove:
        if (st.penDown) LineRecord(o, st.lastX, st.lastY, PlotTargetX(*rec), PlotTargetY(*rec));
        // Updated with the pen up too, as the next stroke starts here.
        st.lastX = PlotTargetX(*rec);
        st.lastY = PlotTargetY(*rec);
        return true;
      case kPlotPenUp:
      case kPlotPenDown:
        st.penDown = rec->code == kPlotPenDown;
        NullText(rec);  // nothing to send, and no answer text at all
        return false;
      case kPlotNewPen: {
        int n = PlotPenNumber(*rec);
        // A pen that fails this test sends nothing and the width stays as last set, at first by
        // the 40 01 00 01 in the preamble. A count of 4 admits pens 1 to 3.
        if (st.widths.loaded && n >= 1 && n < st.widths.count && n <= PenTable::kRecords)
          o.c(0x40).c(0x01).be16(static_cast<int32_t>(FieldInt(st.widths.rec[n], 0, 30)));
        return true;
      }
      case kPlotClose:
        Trailer(o, st.copies);
        st.penDown = false;
        st.widths.loaded = false;
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

void DrvVersatec(TPlotCallRec* rec) { Run(rec, 0); }
void DrvVersate2(TPlotCallRec* rec) { Run(rec, 1); }
void DrvVersate4(TPlotCallRec* rec) { Run(rec, 2); }

}  // namespace plotdrv
