// The character-record walk of vector font files (chrfont.h).
#include "libs/vxformat/chrfont.h"

#include <vector>

// Reads each record whole into one reused buffer before calling fn, so fn never sees a partial
// record.
TChrWalkEnd ChrWalkRecords(TChrSource& src, TChrRecordFn fn, void* ctx) {
  // Lengths are signed 16-bit numbers, so 32767 bytes hold the longest possible record.
  std::vector<uint8_t> data(32767);
  for (;;) {
    uint8_t code;
    if (!src.Read(&code, 1)) return kChrEnd;
    uint8_t head[4];
    if (!src.Read(head, 4)) return kChrCutHead;
    TChrRecord r;
    r.code = code;
    r.length = int16_t(uint16_t(head[0] | (head[1] << 8)));
    r.width100 = int16_t(uint16_t(head[2] | (head[3] << 8)));
    if (r.length < 0) return kChrNegativeLength;
    if (r.length > 0 && !src.Read(data.data(), r.length)) return kChrCutData;
    r.data = data.data();
    if (!fn(ctx, r)) return kChrStopped;
  }
}
