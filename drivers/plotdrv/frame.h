#pragma once
// What every plotter driver of the library shares: the answer builder, the
// number format, the answer handle, the pen tables and the driver table.

#include <cstddef>
#include <cstdint>

#include "drivers/include/plotdrv.h"

namespace plotdrv {

// A driver: handles one command of the call record.
using DriverFn = void (*)(TPlotCallRec* rec);

// Builds an answer in a fixed buffer of the driver's own. Writes past the
// capacity are dropped (one byte is always kept for the closing zero), so no
// answer can overrun its buffer.
class Out {
 public:
  Out(uint8_t* buf, size_t cap) : b_(buf), cap_(cap) {}
  Out& s(const char* t);                     // a zero-terminated text
  Out& n(int64_t v);                         // decimal, "-" when negative
  Out& c(uint8_t ch);                        // one byte
  Out& bytes(const uint8_t* p, size_t len);  // raw bytes
  Out& be16(int32_t v);                      // big-endian 16 bits
  Out& be32(int32_t v);                      // big-endian 32 bits
  size_t size() const { return n_; }
  bool full() const { return dropped_; }
  uint8_t* data() { return b_; }
  void clear() { n_ = 0; dropped_ = false; }
  size_t room() const { return cap_ - 1 - n_; }
  // Sets text and the byte count s.i[0]; the bytes end with a zero byte.
  void answer(TPlotCallRec* rec);
  // Sets text to the zero-terminated bytes and leaves s.i[0] alone.
  void describe(TPlotCallRec* rec);

 private:
  uint8_t* b_;
  size_t cap_;
  size_t n_ = 0;
  bool dropped_ = false;
};

// The answer handle: the bytes of the last call, valid until the next one.
void SetText(TPlotCallRec* rec, const uint8_t* p);
void NullText(TPlotCallRec* rec);
void BeginCall();  // invalidates the previous answer

// Nothing to send: code and count 0, nothing else changes.
inline void Nothing(TPlotCallRec* rec) {
  rec->code = 0;
  rec->s.i[0] = 0;
}

// Answers of QueryDevice and DescribeDevice shared by most drivers.
void Query(TPlotCallRec* rec, int16_t resolution, int16_t pens);
void Describe(TPlotCallRec* rec, Out& o, const char* text, int16_t a = 7,
              int16_t b = 3, int16_t c = 0);

// The frame of a driver's call: QueryDevice and DescribeDevice answered
// from the driver's resolution, pen count and description; every other
// command is handed to `command`, which writes what to send into o and
// gives false when the driver has nothing to send for it.
// A description's three codes (Describe's a, b and c), where a driver has
// codes of its own.
struct DescribeCodes {
  int16_t a = 7, b = 3, c = 0;
};

template <class F>
void DriverCall(TPlotCallRec* rec, Out& o, int16_t resolution, int16_t pens,
                const char* description, DescribeCodes codes, F&& command) {
  switch (rec->code) {
    case kPlotQueryDevice:
      Query(rec, resolution, pens);
      return;
    case kPlotDescribeDevice:
      Describe(rec, o, description, codes.a, codes.b, codes.c);
      return;
    default:
      if (command()) o.answer(rec);
      else Nothing(rec);
  }
}

template <class F>
void DriverCall(TPlotCallRec* rec, Out& o, int16_t resolution, int16_t pens,
                const char* description, F&& command) {
  DriverCall(rec, o, resolution, pens, description, DescribeCodes{}, command);
}

// Pen tables: line records of 32 bytes (at most 31 characters and a zero),
// record 1 the first line, at most 255 records; record 0 stays empty.
struct PenTable {
  static constexpr int kRecords = 255;
  static constexpr int kLine = 32;
  char rec[kRecords + 1][kLine];
  int count = 0;
  bool loaded = false;
};

// How the record count follows from the number of line feeds L.
enum class PenCount {
  Lines,        // L: a last line without a line feed is not counted
  LinesPlusOne  // L + 1
};

// Reads a pen file into t. A file that cannot be opened leaves t as it was
// and answers false. Lines longer than 31 characters keep their first 31;
// lines after the 255th are not stored (the count stops at its limit).
bool ReadPenFile(const char* path, PenTable& t, PenCount rule, int maxCount);

// The caller's pen table of the current call (the file named by penFile).
extern PenTable g_penTable;
void LoadPenTable();
int FindPen(int pen);  // 1-based record index, 0 when none
// The pen number spelt by the first three characters of a line.
int PenNumberOf(const char* line);
// L[a..b]: the characters at positions a to b, fewer when the line ends.
void Field(Out& o, const char* line, int a, int b);
// Parses the characters at a..b as a whole number (blanks skipped first).
int64_t FieldInt(const char* line, int a, int b);

// HP-GL/2 pen n with the attributes of its line L of the pen table: "SP"
// the pen, "PW" its width (followed by "," and the pen where `widthOfPen`),
// "PC" its colour, "LA" its line ends, joins and miter limit; `end` after
// every instruction (";\r\n" inside PCL, "" back to back).
void HpglPen(Out& o, int n, const char* L, const char* end, bool widthOfPen);

// What the HP-GL pen plotters answer alike: "PA" to the target less the
// origin x0, y0, "PU", "PD" and "SP" the pen, each ended by `end`; false
// for any other command.
bool HpglMoves(TPlotCallRec* rec, Out& o, int64_t x0, int64_t y0, const char* end);

// The pen file path of the current call and the folder search for the
// drivers' own pen files ("ps.pen", ...): the folder of the caller's pen file,
// then the library's own folder; never the current directory.
const char* PenFilePath();
bool FindOwnPenFile(const char* fileName, char* out, size_t cap);

// Number formats of the PostScript drivers.
void PsCoord(Out& o, int64_t v);
void PsWidth(Out& o, int64_t w);

// The drivers, one per name of the table.
void DrvPs(TPlotCallRec*);
void DrvEps(TPlotCallRec*);
void DrvBenson0(TPlotCallRec*);
void DrvBenson1(TPlotCallRec*);
void DrvBenson2(TPlotCallRec*);
void DrvBenson3(TPlotCallRec*);
void DrvBenson4(TPlotCallRec*);
void DrvCalcomp(TPlotCallRec*);
void DrvCalcompB(TPlotCallRec*);
void DrvCalElec(TPlotCallRec*);
void DrvCalElec1(TPlotCallRec*);
void DrvCalElec2(TPlotCallRec*);
void DrvHiMulti(TPlotCallRec*);
void DrvHiSingle(TPlotCallRec*);
void DrvEnter(TPlotCallRec*);
void DrvHpglL(TPlotCallRec*);
void DrvProtrace(TPlotCallRec*);
void DrvHpglLX(TPlotCallRec*);
void DrvHpglRoll(TPlotCallRec*);
void DrvMutoh(TPlotCallRec*);
void DrvHpglS(TPlotCallRec*);
void DrvHpglSF(TPlotCallRec*);
void DrvHpglSW(TPlotCallRec*);
void DrvRikadenki(TPlotCallRec*);
void DrvHpglIII(TPlotCallRec*);
void DrvHpglIV(TPlotCallRec*);
void DrvCompaqPm(TPlotCallRec*);
void DrvNumon(TPlotCallRec*);
void DrvNum1Pen(TPlotCallRec*);
void DrvVersatec(TPlotCallRec*);
void DrvVersate2(TPlotCallRec*);
void DrvVersate4(TPlotCallRec*);
void DrvWDriver(TPlotCallRec*);
void DrvHpgl2D(TPlotCallRec*);
void DrvHpgl2E(TPlotCallRec*);
void DrvHpgl2F(TPlotCallRec*);
void DrvHpRtl(TPlotCallRec*);

// The driver a name selects (see callDevice), or null.
DriverFn SelectDriver(const uint8_t* name);

}  // namespace plotdrv
