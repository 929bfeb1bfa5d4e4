// The layer API of drawings: the current layer lives in the drawing header
// of the open-file table; the other layers in their chunks.
#include <cctype>
#include <cstring>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/layer.h"
#include "platform/text/codepage.h"

namespace drawdir {
namespace {

VXVx3Info* Header(int32_t file) {
  OpenFile* e = FileOfKind(file, kKindDrawing);
  return e ? &e->header.dwg : nullptr;
}

// Layer names are drawing texts: upper case by the OEM code page.
void Upper8(char* out, const char* name) {
  const std::string up = plat::OemUpper(std::string_view(name, strnlen(name, 8)));
  for (size_t i = 0; i < 8; ++i) out[i] = i < up.size() ? up[i] : ' ';
}

}  // namespace
}  // namespace drawdir

using namespace drawdir;

extern "C" {

void VXLyrInit(VXLyrRec* l, const char* name) {
  if (l) LayerInit(*l, name);
}

VXBool VXGetLyr(TLglAddr at, VXLyrRec* l, int32_t file) {
  if (!l) return 0;
  l->own = at;
  VXVx3Info* h = Header(file);
  if (IsNilExact(at) || !h) return 0;
  if (LglAddrEqual(at, h->curLayer.own)) {
    *l = h->curLayer;
    return 1;
  }
  VXLyrRec r;
  if (!LayerRead(at, r, file)) return 0;
  *l = r;
  return 1;
}

VXBool VXPutLyr(VXLyrRec* l, int32_t file) {
  VXVx3Info* h = Header(file);
  if (!l || !h || IsNilExact(l->own)) return 0;
  if (LglAddrEqual(l->own, h->curLayer.own)) {
    h->curLayer = *l;
    return 1;
  }
  return LayerWriteInPlace(*l, file) ? 1 : 0;
}

void VXLyrSet(const VXLyrRec* l, int32_t file) {
  VXVx3Info* h = Header(file);
  if (!h) {
    Fatal(11, "VXLyrSet", file);
    return;
  }
  if (!l || LglAddrEqual(l->own, h->curLayer.own)) return;
  // The layer given up is written back first; a drawing open for reading
  // only (mode 3) has nothing to write back, and its layers change all the
  // same (else every layer after the first would read as the first).
  const OpenFile* e = FileOfKind(file, kKindDrawing);
  const bool readOnly = e && e->mode == 3;
  if (!readOnly && !IsNilExact(h->curLayer.own) && !LayerWriteInPlace(h->curLayer, file)) return;
  h->curLayer = *l;
}

VXBool VXLyrCreate(VXLyrRec* l, int32_t file) {
  VXVx3Info* h = Header(file);
  if (!l || !h) return 0;
  l->prev = h->lastLayer;
  SetNil(l->next);
  l->num = h->layerCount;
  TChunk* c = EntryBuffer();
  VXLyrRec fresh = *l;
  SetNil(fresh.own);
  // Five chunks are taken and chained, then the record is written into
  // them by the layer writer.
  std::memset(c, 0, sizeof(TChunk) * kLyrChunks);
  TLglAddr at[kLyrChunks];
  TLglAddr own = WriteNewChain(c, kLyrChunks, file, "VXLyrCreate", at);
  if (IsNilExact(own)) return 0;
  fresh.own = own;
  if (!LayerWriteInPlace(fresh, file)) {
    FreeChain(at, kLyrChunks, file);
    return 0;
  }
  if (IsNilExact(h->lastLayer)) {
    // A drawing without layers: the new one is first and last, and current.
    h->firstLayer = h->lastLayer = own;
    h->layerCount = 1;
    if (IsNilExact(h->curLayer.own)) h->curLayer = fresh;
    *l = fresh;
    return 1;
  }
  VXLyrRec last;
  if (!VXGetLyr(h->lastLayer, &last, file)) {
    Fatal(33, "VXLyrCreate", file);
    FreeChain(at, kLyrChunks, file);
    return 0;
  }
  last.next = own;
  if (!VXPutLyr(&last, file)) {
    FreeChain(at, kLyrChunks, file);
    return 0;
  }
  h->lastLayer = own;
  ++h->layerCount;
  *l = fresh;
  return 1;
}

VXBool VXLyrFirst(VXLyrRec* l, int32_t file) {
  VXVx3Info* h = Header(file);
  if (!l) return 0;
  if (!h) {
    Fatal(11, "VXLyrFirst", file);
    SetNil(l->own);
    return 0;
  }
  if (IsNilExact(h->firstLayer)) {
    SetNil(l->own);
    return 0;
  }
  if (!VXGetLyr(h->firstLayer, l, file)) {
    Fatal(33, "VXLyrFirst", file);
    SetNil(l->own);
    return 0;
  }
  return 1;
}

VXBool VXLyrNext(const VXLyrRec* cur, VXLyrRec* next, int32_t file) {
  if (!cur || !next) return 0;
  TLglAddr at = cur->next;
  if (IsNilExact(at)) {
    SetNil(next->own);
    return 0;
  }
  if (!VXGetLyr(at, next, file)) {
    Fatal(33, "VXLyrNext", file);
    SetNil(next->own);
    return 0;
  }
  return 1;
}

VXBool VXLyrNil(const VXLyrRec* l) { return !l || IsNilExact(l->own) ? 1 : 0; }

void VXGetLyrName(const VXLyrRec* l, char* text, int32_t size) {
  if (!text || size <= 0) return;
  int n = size - 1 < 8 ? size - 1 : 8;
  if (l) std::memcpy(text, l->name, size_t(n));
  text[l ? n : 0] = 0;
}

VXBool VXLyrFind(const char* name, VXLyrRec* l, int32_t file) {
  VXVx3Info* h = Header(file);
  if (!h) {
    Fatal(11, "VXLyrFind", file);
    return 0;
  }
  if (!name || !l) return 0;
  char want[8];
  Upper8(want, name);
  if (!IsNilExact(h->curLayer.own) && std::memcmp(h->curLayer.name, want, 8) == 0) {
    *l = h->curLayer;
    return 1;
  }
  VXLyrRec r;
  if (!VXLyrFirst(&r, file)) return 0;
  Walk walk(file, "VXLyrFind");
  while (!IsNilExact(r.own)) {
    if (!walk.Step()) return 0;
    char have[8];
    char stored[9];
    FieldToC(stored, r.name, 8);
    Upper8(have, stored);
    if (std::memcmp(have, want, 8) == 0) {
      *l = r;
      return 1;
    }
    if (!VXLyrNext(&r, &r, file)) return 0;
  }
  return 0;
}

int32_t VXNumLayer(int32_t file) {
  VXVx3Info* h = Header(file);
  if (!h) {
    Fatal(11, "VXNumLayer", file);
    return -1;
  }
  return h->layerCount;
}

TLglAddr VXAtrLyrFirst(const VXLyrRec* l) { return l ? l->firstAtr : kNilAddr; }

VXBool VXAtrLyrFind(const VXLyrRec* l, const char* name, VXAtrRec* a, int32_t file) {
  return l && AtrFindFrom(l->firstAtr, name, a, file, "VXAtrLyrFind") ? 1 : 0;
}

VXBool VXAtrAdd2Lyr(VXLyrRec* l, VXAtrRec* a, int32_t file) {
  if (!l || !VXGetLyr(l->own, l, file)) return 0;
  if (!VXAtrAdd(a, &l->firstAtr, &l->lastAtr, file)) return 0;
  return VXPutLyr(l, file);
}

}  // extern "C"
