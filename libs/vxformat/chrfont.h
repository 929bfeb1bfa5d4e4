#pragma once
// The character records of a vector font file (".chr"), walked once for the
// drawing program's font store and for the drawing-file access library.
// Each reader checks the file's header in its own way and then hands the
// rest of the file to ChrWalkRecords.
//
// Character record (little-endian): code (1 byte, unsigned), data length L
// (int16), advance width in hundredths of a font unit (int16), L data bytes
// (the strokes; for code 0 the upper and the lower height first).

#include <cstdint>

// Reads exactly n bytes into buf; false when fewer came.
class TChrSource {
 public:
  virtual bool Read(void* buf, int n) = 0;

 protected:
  ~TChrSource() = default;
};

struct TChrRecord {
  uint8_t code;
  int16_t length;
  int16_t width100;
  const uint8_t* data;  // length bytes, valid during the call
};

// How a walk ended.
enum TChrWalkEnd : int {
  kChrEnd,             // no further record: the file ended before a code
  kChrCutHead,         // the file ended inside a record's length or width
  kChrNegativeLength,  // a record's length is below 0
  kChrCutData,         // the file ended inside a record's data (a length beyond the file)
  kChrStopped,         // the record handler said stop
};

using TChrRecordFn = bool (*)(void* ctx, const TChrRecord& r);

// Reads records one after the other (never seeking) and hands each whole
// record to fn until the file or fn ends the walk.
TChrWalkEnd ChrWalkRecords(TChrSource& src, TChrRecordFn fn, void* ctx);

template <class Fn>
TChrWalkEnd ChrWalkRecords(TChrSource& src, Fn& fn) {
  return ChrWalkRecords(
      src, [](void* c, const TChrRecord& r) { return bool((*static_cast<Fn*>(c))(r)); }, &fn);
}
