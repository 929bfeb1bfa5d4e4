// The attribute codec.
#include "libs/vxformat/attribute.h"

#include <cstddef>
#include <cstring>

#include "libs/vxformat/chunkview.h"

#include "libs/vxformat/chunk.h"

namespace {

#pragma pack(push, 1)
struct TAtrEntry1 {
  LeAddr link;
  LeAddr next, prev;
  uint8_t kind, display, txtcolor, state;
  char name[12];
  uint8_t value[4];
};
struct TAtrPointEntry {  // kind 5, entry 2
  LeAddr link;
  LeVec3 p;
  uint8_t zero[16];
};
struct TAtrDbEntry {  // kind 7, entry 2
  LeAddr link;
  char table[8];
  char ext[3];
  uint8_t unused;
  char artName[16];
};
struct TAtrDisplayEntry {
  LeAddr link;
  LeVec3 positn;
  LeF32 size, angle, slant, aspect;
};
#pragma pack(pop)
static_assert(sizeof(TAtrEntry1) == kChunkSize && offsetof(TAtrEntry1, kind) == 12 &&
              offsetof(TAtrEntry1, state) == 15 && offsetof(TAtrEntry1, name) == 16 &&
              offsetof(TAtrEntry1, value) == 28);
static_assert(sizeof(TAtrPointEntry) == kChunkSize);
static_assert(sizeof(TAtrDbEntry) == kChunkSize && offsetof(TAtrDbEntry, ext) == 12 &&
              offsetof(TAtrDbEntry, artName) == 16);
static_assert(sizeof(TAtrDisplayEntry) == kChunkSize && offsetof(TAtrDisplayEntry, size) == 16 &&
              offsetof(TAtrDisplayEntry, aspect) == 28);

constexpr int kStrBytes = 81;  // kind 2: length byte and 80 characters

using vxcodec::As;

void PutPadded(char* dst, int width, const unsigned char* s) {
  PutBlankPadded(reinterpret_cast<uint8_t*>(dst), width, reinterpret_cast<const char*>(s + 1), s[0]);
}
void GetPadded(unsigned char* s, int cap, const char* src, int width) {
  int n = BlankPaddedLen(reinterpret_cast<const uint8_t*>(src), width);
  if (n > cap) n = cap;
  s[0] = uint8_t(n);
  std::memcpy(s + 1, src, size_t(n));
}

int ValueEntries(const TAtrData& a) {
  switch (a.kind) {
    case kAtrInt:
    case kAtrReal:
    case kAtrDistance:
    case kAtrAngle:
    case kAtrAddress: return 1;
    case kAtrString: return 4;
    case kAtrPoint:
    case kAtrDbLink: return 2;
    case kAtrDynString: {
      int len = a.s.str[0] < kAtrStrLen ? a.s.str[0] : kAtrStrLen;
      return (len + 1) / kChunkPayload + 3;
    }
    default: return 0;
  }
}

}  // namespace

int AtrEntryCount(const TAtrData& a) {
  int n = ValueEntries(a);
  return n == 0 ? 0 : n + (a.visible ? 1 : 0);
}

void AtrSetName(TAtrData& a, const char* text, int len) {
  if (len > kAtrNameLen) len = kAtrNameLen;
  if (len < 0) len = 0;
  a.name[0] = uint8_t(len);
  std::memcpy(a.name + 1, text, size_t(len));
}

bool AtrPack(const TAtrData& a, TChunk* e, int capacity) {
  int n = AtrEntryCount(a);
  if (n == 0 || capacity < n) return false;
  std::memset(e, 0, sizeof(TChunk) * size_t(n));
  auto& f = As<TAtrEntry1>(e[0]);
  f.next.set(a.next);
  f.prev.set(a.prev);
  f.kind = uint8_t(a.kind);
  f.display = a.visible ? 1 : 0;
  f.txtcolor = a.visible ? uint8_t(a.txtcolor) : 0;
  f.state = a.state;
  int nameLen = a.name[0] < kAtrNameLen ? a.name[0] : kAtrNameLen;
  PutBlankPadded(reinterpret_cast<uint8_t*>(f.name), kAtrNameLen,
                 reinterpret_cast<const char*>(a.name + 1), nameLen);
  switch (a.kind) {
    case kAtrInt: PutLeI16(f.value, a.ival); break;
    case kAtrReal: PutLeF32(f.value, a.rl); break;
    case kAtrDistance: PutLeF32(f.value, a.Dis); break;
    case kAtrAngle: PutLeF32(f.value, a.Ang); break;
    case kAtrAddress: PutLeAddr(f.value, a.addr); break;
    case kAtrString: ChunksPutRun(e + 1, a.s.str, kStrBytes); break;
    case kAtrPoint: {
      auto& p = As<TAtrPointEntry>(e[1]);
      p.p.x.set(a.Pnt.x);
      p.p.y.set(a.Pnt.y);
      p.p.z.set(a.Pnt.z);
      break;
    }
    case kAtrDbLink: {
      f.value[0] = uint8_t(a.db.dbType);
      f.value[1] = uint8_t(a.db.artType);
      auto& d = As<TAtrDbEntry>(e[1]);
      PutPadded(d.table, 8, a.db.dbName);
      PutPadded(d.ext, 3, a.db.dbExt);
      PutPadded(d.artName, 16, a.db.artName);
      break;
    }
    case kAtrDynString: {
      PutPadded(reinterpret_cast<char*>(e[1].data), 8, a.s.font);
      unsigned char s[kStrBytes];
      int len = a.s.str[0] < kAtrStrLen ? a.s.str[0] : kAtrStrLen;
      s[0] = uint8_t(len);
      std::memcpy(s + 1, a.s.str + 1, size_t(len));
      ChunksPutStr(e + 2, s);
      break;
    }
    default: break;
  }
  if (a.visible) {
    auto& d = As<TAtrDisplayEntry>(e[n - 1]);
    d.positn.x.set(a.positn.x);
    d.positn.y.set(a.positn.y);
    d.positn.z.set(a.positn.z);
    d.size.set(a.txtsize);
    d.angle.set(a.txtang);
    d.slant.set(a.txtslant);
    d.aspect.set(a.txtaspect);
  }
  return true;
}

bool AtrUnpack(const TChunk* e, int count, TAtrData& a) {
  std::memset(&a, 0, sizeof a);
  if (count < 1) return false;
  const auto& f = As<TAtrEntry1>(e[0]);
  a.kind = f.kind;
  if (a.kind > kAtrKindLast) return false;
  a.next = f.next.get();
  a.prev = f.prev.get();
  a.visible = f.display ? 1 : 0;
  a.txtcolor = a.visible ? f.txtcolor : 0;
  a.state = f.state;
  GetPadded(a.name, kAtrNameLen, f.name, kAtrNameLen);
  if (a.kind == kAtrDynString) {  // its entry count hangs on the stored length
    if (count < 3) return false;
    a.s.str[0] = e[2].data[0] < kAtrStrLen ? e[2].data[0] : kAtrStrLen;
  }
  if (count < AtrEntryCount(a)) return false;
  switch (a.kind) {
    case kAtrInt: a.ival = GetLeI16(f.value); break;
    case kAtrReal: a.rl = GetLeF32(f.value); break;
    case kAtrDistance: a.Dis = GetLeF32(f.value); break;
    case kAtrAngle: a.Ang = GetLeF32(f.value); break;
    case kAtrAddress: a.addr = GetLeAddr(f.value); break;
    case kAtrString: ChunksGetRun(e + 1, a.s.str, kStrBytes); break;
    case kAtrPoint: {
      const auto& p = As<TAtrPointEntry>(e[1]);
      a.Pnt = TVec3{p.p.x.get(), p.p.y.get(), p.p.z.get()};
      break;
    }
    case kAtrDbLink: {
      a.db.dbType = f.value[0];
      a.db.artType = f.value[1];
      const auto& d = As<TAtrDbEntry>(e[1]);
      GetPadded(a.db.dbName, 8, d.table, 8);
      GetPadded(a.db.dbExt, 8, d.ext, 3);
      GetPadded(a.db.artName, 80, d.artName, 16);
      break;
    }
    case kAtrDynString: {
      GetPadded(a.s.font, 8, reinterpret_cast<const char*>(e[1].data), 8);
      unsigned char s[kStrBytes + kChunkPayload];
      ChunksGetRun(e + 2, s, a.s.str[0] + 1);
      std::memcpy(a.s.str + 1, s + 1, a.s.str[0]);
      break;
    }
    default: break;
  }
  if (a.visible) {
    const auto& d = As<TAtrDisplayEntry>(e[AtrEntryCount(a) - 1]);
    a.positn = TVec3{d.positn.x.get(), d.positn.y.get(), d.positn.z.get()};
    a.txtsize = d.size.get();
    a.txtang = d.angle.get();
    a.txtslant = d.slant.get();
    a.txtaspect = d.aspect.get();
  }
  return true;
}
