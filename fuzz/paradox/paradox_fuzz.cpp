// Fuzz target of the Paradox table and PIF index readers. The first byte
// picks the format (3.5 or 4); the first two bytes after it give the length
// of the table file, the rest is the index file. Every record and field is
// read as text, the index is opened (or built) and walked, a record is
// appended, written, looked up and deleted.
//
//   build-fuzz/fuzz/paradox_fuzz -max_len=20000 fuzz/paradox/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "exchange/paradox/pdxtable.h"
#include "exchange/paradox/pifindex.h"
#include "fuzz/fuzz_tempfile.h"
#include "kernel/base/globals.h"

namespace {
void WriteAll(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  if (!KernelGlobals) KernelGlobalsAlloc();
  PdxSetFormat(data[0] & 1 ? 3.5 : 4.0);
  size_t tableLen = size_t(data[1]) | (size_t(data[2]) << 8);
  data += 3;
  size -= 3;
  if (tableLen > size) tableLen = size;
  const std::string base = FuzzTempName("paradox");
  WriteAll(base + ".DB", data, tableLen);
  WriteAll(base + ".PIF", data + tableLen, size - tableLen);

  TPdxTable t;
  t.name = base + ".DB";
  if (PdxTableOpen(t) == 0) {
    TPdxRecPos pos;
    int seen = 0;
    for (bool more = PdxRecFirst(t, pos); more && seen < 2000; more = PdxRecNext(t, pos), ++seen) {
      TPdxFieldCursor c;
      for (bool f = PdxFieldFirst(t, c); f; f = PdxFieldNext(t, c)) {
        Str255 s;
        PdxReadFieldText(t, pos, c, s, 255);
        PdxWriteFieldText(t, pos, c, s);
      }
    }
    PdxTableClose(t);
  }

  TPifIndex x;
  PifSetNames(x, Str255(base));
  bool rebuilt = false;
  if (PifCheckOpen(x, Str255(""), rebuilt) == 0) {
    TPifPos p = 0;
    int steps = 0;
    for (bool ok = PifEntryFirst(x, p); ok && steps < 2000; ok = PifEntryNext(x, p), ++steps) {
      TPdxFieldCursor c;
      if (PdxFieldFirst(x.table, c)) {
        Str255 s;
        PifReadFieldText(x, p, c, s, 255);
      }
    }
    TPdxRecPos rec;
    if (PifRecAppend(x, rec)) {
      TPdxFieldCursor c;
      if (PdxFieldFirst(x.table, c)) PdxWriteFieldText(x.table, rec, c, Str255("Kůň 12"));
      TPifPos q = 0;
      PifAddRecord(x, rec, q);
      PifFindText(x, 0, Str255("Kůň"), q);
      if (PifEntryFirst(x, q)) PifDeleteRecord(x, q);
    }
    PifClose(x);
  }
  return 0;
}
