// The drawing-file library on arbitrary bytes: the input is written to a
// file and opened as a drawing, a symbol file and a layer file (read only
// and read-write); every header, the settings blocks, the window record, a
// block read at each header address and a chunk allocation are exercised;
// every record the file's chains reach is read (entities with their
// attributes, vertices, holes and wall-dimension parts, layers, symbol
// definitions, views with their layer lists) and, read-write, rewritten and
// added to; then the file is closed again. Nothing may crash, hang or end
// the process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/entity.h"

namespace {

void Touch(int32_t f, TLglAddr a) {
  uint8_t buf[32];
  VXBlockRead(a, buf, 32, f);
}

// Walks of the fuzzer itself stay short; the library bounds its own.
constexpr int kSteps = 256;

void ReadEntity(int32_t f, TLglAddr at, bool write, int depth) {
  VXEntRec e;
  if (!VXEntGet(&e, at, f)) return;
  TLglAddr a = e.firstAtr;
  for (int i = 0; i < kSteps && !VXIsNil(a); ++i) {
    VXAtrRec r;
    if (!VXAtrGet(&r, a, f)) break;
    char text[128];
    VXAtr2String(&r, text, sizeof text);
    if (write && i == 0) VXAtrUpdate(&r, f);
    a = r.next;
  }
  VXAtrRec found;
  VXAtrEntFind(&e, "NAME", &found, f);
  VXPolyvertNode* list = nullptr;
  VXGetPolyvertList(&list, e, f);
  VXFreePolyvertList(&list);
  if ((e.kind == VXEntPly || e.kind == VXEntSlb) && depth == 0) {
    TLglAddr h = e.ply.firstHole;
    for (int i = 0; i < kSteps && !VXIsNil(h); ++i) {
      VXEntRec hole;
      if (!VXEntGet(&hole, h, f)) break;
      ReadEntity(f, h, false, depth + 1);
      h = hole.next;
    }
  }
  if (e.kind == VXEntWallDim) {
    for (TLglAddr p : {e.wdim.firstPart, e.wdim.firstInner}) {
      for (int i = 0; i < kSteps && !VXIsNil(p); ++i) {
        VXWallDimPart part;
        if (!VXWallDimPartGet(&part, p, f)) break;
        p = part.next;
      }
    }
  }
  if (e.kind == VXEntSym) {
    VXSymRec s;
    VXSymGet(&s, e.sym.symdef, f);
  }
  if (write) VXEntUpdate(&e, f);
}

void ReadEntities(int32_t f, TLglAddr at, bool write) {
  for (int i = 0; i < kSteps && !VXIsNil(at); ++i) {
    VXEntRec e;
    if (!VXEntGet(&e, at, f)) break;
    ReadEntity(f, at, write, 0);
    at = e.next;
  }
}

void ReadRecords(int32_t f, int kind, bool write) {
  if (kind == 2) {
    VXLyrRec l;
    int n = 0;
    for (VXLyrFirst(&l, f); !VXLyrNil(&l) && n < 64; VXLyrNext(&l, &l, f), ++n)
      ReadEntities(f, l.firstEnt, write);
    VXLyrFind("NOLAYER", &l, f);
    TLglAddr v = VXViewFirst(f);
    for (int i = 0; i < kSteps && !VXIsNil(v); ++i) {
      VXViewRec r;
      if (!VXViewGet(&r, v, f)) break;
      VXViewNumLyrs(&r, f);
      VXViewLyrNode* list = nullptr;
      VXViewGetLyrList(&r, &list, f);
      while (list) {
        VXViewLyrNode* next = list->next;
        VXFree(list);
        list = next;
      }
      VXViewFirstLyr(&l, &r, f);
      for (int k = 0; k < 64 && !VXLyrNil(&l); ++k) VXViewNextLyr(&l, &r, f);
      if (write && i == 0) VXViewUpdate(&r, f);
      v = r.next;
    }
  } else {
    ReadEntities(f, VXEntFirst(f), write);
  }
  TLglAddr s = VXSymFirst(f);
  for (int i = 0; i < kSteps && !VXIsNil(s); ++i) {
    VXSymRec r;
    if (!VXSymGet(&r, s, f)) break;
    ReadEntities(f, r.firstEnt, false);
    VXAtrRec a;
    VXAtrSymFind(&r, "NAME", &a, f);
    s = r.next;
  }
  VXSymRec sym;
  VXSymFind("NOSYMBOL", &sym, f);
  VXAtrRec a;
  VXAtrSysFind("NAME", &a, f);
  VXAtrSm3Find("NAME", &a, f);
  if (!write) return;
  VXEntRec t;
  VXEntInit(&t, VXEntTxt);
  std::strcpy(t.txt.txt, "fuzz");
  VXEntAdd(&t, f);
  VXAtrInit(&a, 8);
  std::strcpy(a.name, "FUZZ");
  VXAtrAdd2Sys(&a, f);
  VXSymCreate("FUZZ", f);
  if (kind == 2) {
    VXLyrRec l;
    VXLyrInit(&l, "FUZZ");
    VXLyrCreate(&l, f);
    VXViewRec v;
    VXViewInit(&v, "FUZZ");
    VXViewAdd(&v, f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name = FuzzTempName("drawdir-fuzz");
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
      ReadRecords(f, 2, mode == 4);
      if (mode == 4) drawdir::VXFindUnused(f);
      VXCloseVx3(f);
    } else if (mode == 6 || mode == 7) {
      f = VXOpenSm3(name.c_str(), mode);
      if (f < 0) continue;
      VXSm3Header h;
      if (VXGetSymbolHeader(&h, f))
        for (TLglAddr a : {h.firstEnt, h.lastEnt, h.firstAtr, h.firstSym}) Touch(f, a);
      VXGetVersion(f);
      ReadRecords(f, 3, mode == 7);
      VXCloseSm3(f);
    } else {
      f = VXOpenLayer(name.c_str(), nullptr, mode);
      if (f < 0) continue;
      VXLyrHeader h;
      if (VXGetLyrHeader(&h, f))
        for (TLglAddr a : {h.firstEnt, h.lastEnt, h.firstSym, h.firstAtr}) Touch(f, a);
      if (mode == 1) VXSetRohbauLyrBit(f, 1);
      ReadRecords(f, 1, mode == 1);
      VXCloseLayer(f);
    }
  }
  VXGetLastError(nullptr, 0);
  return 0;
}
