#include "kernel/geometry/dwgport.h"

#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/chunkchain.h"
#include "libs/vxformat/le.h"

namespace {
TDwgPort* gPort = nullptr;
}

void SetDwgPort(TDwgPort* port) { gPort = port; }
TDwgPort* DwgPort() { return gPort; }
TPageFile* DwgPortFile() { return gPort ? gPort->CurrentFile() : nullptr; }

bool TDwgPort::EntGetFrom(TEntRec& e, const TLglAddr& at, TPageFile* file) {
  return EntChainRead(file, at, e);
}

bool TDwgPort::EntPutTo(TEntRec& e) { return EntChainWrite(e); }

bool EntChainRead(TPageFile* file, const TLglAddr& at, TEntRec& e) {
  const TLglAddr own = at;  // at may be a field of e
  if (!file || IsNil(own)) return false;
  TChunk chunks[kEntMaxChunks];
  int count = 0;
  TLglAddr a = own;
  while (count < kEntMaxChunks && !LglAddrEndsChain(a)) {
    if (!BlockInUse(file, a)) break;
    const TChunk* c = BlockPtr(file, a, false);
    if (!c) break;
    chunks[count++] = *c;
    a = c->link.get();
  }
  if (count == 0) return false;
  TEntRec r;
  if (EntRecUnpack(chunks, count, own, file, r) != kEntOk) return false;
  e = r;
  return true;
}

bool EntChainWrite(TEntRec& e) {
  if (!e.file || IsNil(e.own)) return false;
  const int n = EntChunkCount(e);
  TChunk chunks[kEntMaxChunks];
  if (EntRecPack(e, chunks, kEntMaxChunks) != kEntOk) return false;
  TLglAddr head = e.own;
  if (!BlockChainResize(e.file, head, int16_t(n))) return false;
  TLglAddr a = head;
  for (int i = 0; i < n; ++i) {
    TChunk* c = BlockPtr(e.file, a, true);
    if (!c) return false;
    std::memcpy(c->data, chunks[i].data, sizeof c->data);
    a = c->link.get();
  }
  return true;
}

namespace {
void EntInitPlain(TEntRec& e, int16_t kind, TPageFile* file) {
  std::memset(&e, 0, sizeof e);
  e.kind = kind;
  e.file = file;
  SetNil(e.own), SetNil(e.next), SetNil(e.prev), SetNil(e.layer);
  SetNil(e.firstAtr), SetNil(e.lastAtr);
  e.factor = 1.0f;
}
}  // namespace

void TDwgPort::EntInit(TEntRec& e, int16_t kind) { EntInitPlain(e, kind, CurrentFile()); }

void DwgEntInit(TEntRec& e, int16_t kind) {
  if (gPort) gPort->EntInit(e, kind);
  else EntInitPlain(e, kind, nullptr);
}

void SetDbTrace(int16_t code) {
  if (KernelGlobals) KernelGlobals->DbTraceCode = code;
}

TChunk* EntHeaderChunk2(TPageFile* file, const TLglAddr& own, bool write) {
  if (!file || IsNil(own)) return nullptr;
  const TChunk* c1 = BlockPtr(file, own, false);
  if (!c1) return nullptr;
  const TLglAddr a2 = c1->link.get();
  if (LglAddrEndsChain(a2)) return nullptr;
  return BlockPtr(file, a2, write);
}

bool TDwgPort::EntSetSelSetBit(TEntRec& e, int n, bool on) {
  if (n < 0 || n > 15) return false;
  const uint16_t bit = uint16_t(1u << n);
  e.ss = int16_t(on ? (uint16_t(e.ss) | bit) : (uint16_t(e.ss) & ~bit));
  TChunk* c2 = EntHeaderChunk2(e.file, e.own, true);
  if (!c2) return false;
  uint8_t* w = reinterpret_cast<uint8_t*>(c2) + 16;
  uint16_t v = uint16_t(GetLeU16(w));
  v = on ? uint16_t(v | bit) : uint16_t(v & ~bit);
  PutLeU16(w, v);
  return true;
}
