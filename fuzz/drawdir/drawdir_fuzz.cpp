// The drawing-file library on arbitrary bytes: the input is written to a
// file and opened as a drawing, a symbol file and a layer file (read only
// and read-write); every header, the settings blocks, the window record, a
// block read at each header address and a chunk allocation are exercised,
// and the file is closed again. Nothing may crash or end the process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "libs/drawdir/src/internal.h"

namespace {

std::string TempName() {
  static std::string name = [] {
    char tmpl[] = "/tmp/drawdir-fuzz-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  return name;
}

void Touch(int32_t f, TLglAddr a) {
  uint8_t buf[32];
  VXBlockRead(a, buf, 32, f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name = TempName();
  for (int mode : {3, 4, 6, 7, 0, 1}) {
    FILE* out = std::fopen(name.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    int32_t f;
    if (mode == 3 || mode == 4) {
      f = VXOpenVx3(name.c_str(), mode);
      if (f < 0) continue;
      VXVx3Info h;
      if (VXGetVx3Info(&h, f)) {
        for (TLglAddr a : {h.firstLayer, h.lastLayer, h.firstView, h.firstSym, h.firstAtr})
          Touch(f, a);
        VXPutVx3Info(&h, f);
      }
      VXVoxtVar1 v1;
      VXVoxtVar2 v2;
      if (VXGetVx3VoxtVar(&v1, &v2, f) && mode == 4) VXPutVx3VoxtVar(&v1, &v2, f);
      VXWindowRec w;
      if (VXGetVx3WindowRec(&w, f) && mode == 4) VXPutVx3WindowRec(&w, f);
      VXGetVersion(f);
      if (mode == 4) drawdir::VXFindUnused(f);
      VXCloseVx3(f);
    } else if (mode == 6 || mode == 7) {
      f = VXOpenSm3(name.c_str(), mode);
      if (f < 0) continue;
      VXSm3Header h;
      if (VXGetSymbolHeader(&h, f))
        for (TLglAddr a : {h.firstEnt, h.lastEnt, h.firstAtr, h.firstSym}) Touch(f, a);
      VXGetVersion(f);
      VXCloseSm3(f);
    } else {
      f = VXOpenLayer(name.c_str(), nullptr, mode);
      if (f < 0) continue;
      VXLyrHeader h;
      if (VXGetLyrHeader(&h, f))
        for (TLglAddr a : {h.firstEnt, h.lastEnt, h.firstSym, h.firstAtr}) Touch(f, a);
      if (mode == 1) VXSetRohbauLyrBit(f, 1);
      VXCloseLayer(f);
    }
  }
  VXGetLastError(nullptr, 0);
  return 0;
}
