// The attribute codec.
#include "libs/vxformat/attribute.h"

#include <cstddef>
#include <cstring>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/chunkview.h"
#include "libs/vxformat/entfields.h"

namespace {

#pragma pack(push, 1)
// Converts a TAtrData to its chain of file entries and back. The packed structs supply byte
// offsets, and the field tables pair each offset with a member of the record and a codec; packing
// and unpacking run over the same tables, so the two directions keep one layout. AtrPack counts
// the entries, then writes head, value and display fields. AtrUnpack has to read the head first,
// because the kind and the display flag decide how many entries must follow. The text of kind 8
// varies in length and is copied outside the tables.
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
// The tables take their file offsets from these structs, so a changed member would silently move
// stored fields; the asserts stop the build instead.
static_assert(sizeof(TAtrEntry1) == kChunkSize && offsetof(TAtrEntry1, kind) == 12 &&
              offsetof(TAtrEntry1, state) == 15 && offsetof(TAtrEntry1, name) == 16 &&
              offsetof(TAtrEntry1, value) == 28);
static_assert(sizeof(TAtrPointEntry) == kChunkSize);
static_assert(sizeof(TAtrDbEntry) == kChunkSize && offsetof(TAtrDbEntry, ext) == 12 &&
              offsetof(TAtrDbEntry, artName) == 16);
static_assert(sizeof(TAtrDisplayEntry) == kChunkSize && offsetof(TAtrDisplayEntry, size) == 16 &&
              offsetof(TAtrDisplayEntry, aspect) == 28);

constexpr int kStrBytes = 81;  // kind 2: length byte and 80 characters

using entfields::TCodec;
using entfields::TEntField;

using vxcodec::As;

constexpr uint16_t Mem(size_t offset) { return uint16_t(offset); }
// The chunk number counts from the pointer handed to PackFields or UnpackFields, not from the
// start of the chain; the display table relies on this.
#define ATR(chunk, at, codec, arg, member) \
  TEntField { uint8_t(chunk), uint8_t(at), TCodec::codec, 0, Mem(offsetof(TAtrData, member)), uint16_t(arg), #member }

// The stored fields, in file order: the first entry, each kind's value
// fields, and the display entry (its chunk counted from the display entry).
constexpr TEntField kAtrHead[] = {
    ATR(0, offsetof(TAtrEntry1, next), Addr, 0, next),
    ATR(0, offsetof(TAtrEntry1, prev), Addr, 0, prev),
    ATR(0, offsetof(TAtrEntry1, kind), Low8, 0, kind),
    ATR(0, offsetof(TAtrEntry1, display), Bit, 0, visible),
    ATR(0, offsetof(TAtrEntry1, txtcolor), Low8, 0, txtcolor),  // 0 without the display entry
    ATR(0, offsetof(TAtrEntry1, state), U8, 0, state),
    ATR(0, offsetof(TAtrEntry1, name), LStrBlank, kAtrNameLen, name),
};
// Values of up to four bytes sit in the first entry; larger ones start in chunk 1, where offset 4
// skips the link.
constexpr int kValueAt = offsetof(TAtrEntry1, value);
constexpr TEntField kAtrIntFields[] = {ATR(0, kValueAt, I16, 0, ival)};
constexpr TEntField kAtrRealFields[] = {ATR(0, kValueAt, F32, 0, rl)};
constexpr TEntField kAtrDistanceFields[] = {ATR(0, kValueAt, F32, 0, Dis)};
constexpr TEntField kAtrAngleFields[] = {ATR(0, kValueAt, F32, 0, Ang)};
constexpr TEntField kAtrAddressFields[] = {ATR(0, kValueAt, Addr, 0, addr)};
constexpr TEntField kAtrStringFields[] = {ATR(1, 4, BytesRun, kStrBytes, s.str)};  // entries 2-4
constexpr TEntField kAtrPointFields[] = {ATR(1, offsetof(TAtrPointEntry, p), Vec3, 0, Pnt)};
constexpr TEntField kAtrDbLinkFields[] = {
    ATR(0, kValueAt, Low8, 0, db.dbType),
    ATR(0, kValueAt + 1, Low8, 0, db.artType),
    ATR(1, offsetof(TAtrDbEntry, table), LStrBlank, 8, db.dbName),
    ATR(1, offsetof(TAtrDbEntry, ext), LStrBlank, 3, db.dbExt),
    ATR(1, offsetof(TAtrDbEntry, artName), LStrBlank, 16, db.artName),
};
constexpr TEntField kAtrFontFields[] = {ATR(1, 4, LStrBlank, 8, s.font)};  // kind 8; its text follows
constexpr TEntField kAtrDisplayFields[] = {
    ATR(0, offsetof(TAtrDisplayEntry, positn), Vec3, 0, positn),
    ATR(0, offsetof(TAtrDisplayEntry, size), F32, 0, txtsize),
    ATR(0, offsetof(TAtrDisplayEntry, angle), F32, 0, txtang),
    ATR(0, offsetof(TAtrDisplayEntry, slant), F32, 0, txtslant),
    ATR(0, offsetof(TAtrDisplayEntry, aspect), F32, 0, txtaspect),
};
#undef ATR

// A kind's value fields, packed or read.
template <bool Pack>
void KindFields(int16_t kind, TChunk* e, uint8_t* rec) {
  // The table is a template argument, so each kind gets its own instance for a fixed table; that
  // is also why the calls need the template operator() form.
  auto run = [&]<const auto& Fields>() {
    if constexpr (Pack) entfields::PackFields<Fields>(rec, e);
    else entfields::UnpackFields<Fields>(rec, e);
  };
  switch (kind) {
    case kAtrInt: run.template operator()<kAtrIntFields>(); break;
    case kAtrReal: run.template operator()<kAtrRealFields>(); break;
    case kAtrDistance: run.template operator()<kAtrDistanceFields>(); break;
    case kAtrAngle: run.template operator()<kAtrAngleFields>(); break;
    case kAtrAddress: run.template operator()<kAtrAddressFields>(); break;
    case kAtrString: run.template operator()<kAtrStringFields>(); break;
    case kAtrPoint: run.template operator()<kAtrPointFields>(); break;
    case kAtrDbLink: run.template operator()<kAtrDbLinkFields>(); break;
    case kAtrDynString: run.template operator()<kAtrFontFields>(); break;
    default: break;
  }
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
      // The length byte can say up to 255, but only 80 characters follow it in memory, so it is
      // cut before it is used.
      int len = a.s.str[0] < kAtrStrLen ? a.s.str[0] : kAtrStrLen;
      // With 26 characters, 27 / 28 + 3 gives 3 entries; with 80, 81 / 28 + 3 gives 5. At 27
      // characters the 28 bytes fill entry 3 exactly, yet the count is 4 and the last one stays
      // zero. Packing and unpacking both use this count, so it must not be rounded differently in
      // one place.
      return (len + 1) / kChunkPayload + 3;
    }
    default: return 0;
  }
}

}  // namespace

int AtrEntryCount(const TAtrData& a) {
  int n = ValueEntries(a);
  // An unknown kind stays at 0 even with a display entry, so 0 can serve callers as the mark of an
  // invalid record.
  return n == 0 ? 0 : n + (a.visible ? 1 : 0);
}

void AtrSetName(TAtrData& a, const char* text, int len) {
  if (len > kAtrNameLen) len = kAtrNameLen;
  if (len < 0) len = 0;
  // Only the length byte marks the end of the name; bytes after it keep their old contents.
  a.name[0] = uint8_t(len);
  std::memcpy(a.name + 1, text, size_t(len));
}

bool AtrPack(const TAtrData& a, TChunk* e, int capacity) {
  int n = AtrEntryCount(a);
  if (n == 0 || capacity < n) return false;
  // Clears the links, the unused bytes and the tail of the last text entry, which the steps below
  // do not write.
  std::memset(e, 0, sizeof(TChunk) * size_t(n));
  const auto* rec = reinterpret_cast<const uint8_t*>(&a);
  entfields::PackFields<kAtrHead>(rec, e);
  // Must follow the head fields, which have just stored the colour regardless of the flag.
  if (!a.visible) As<TAtrEntry1>(e[0]).txtcolor = 0;
  // The cast only fits the signature shared with unpacking; packing does not change the record.
  KindFields<true>(a.kind, e, const_cast<uint8_t*>(rec));
  if (a.kind == kAtrDynString) {
    // ChunksPutStr takes its count from the first byte, so it gets a copy with the cut length: a
    // length byte of 200 would otherwise make it run over 201 bytes.
    unsigned char s[kStrBytes];
    int len = a.s.str[0] < kAtrStrLen ? a.s.str[0] : kAtrStrLen;
    s[0] = uint8_t(len);
    std::memcpy(s + 1, a.s.str + 1, size_t(len));
    ChunksPutStr(e + 2, s);
  }
  // n includes the display entry, so it is the last one: for a visible kind 0 attribute n is 2 and
  // it lands in e[1].
  if (a.visible) entfields::PackFields<kAtrDisplayFields>(rec, e + n - 1);
  return true;
}

bool AtrUnpack(const TChunk* e, int count, TAtrData& a) {
  std::memset(&a, 0, sizeof a);
  if (count < 1) return false;
  auto* rec = reinterpret_cast<uint8_t*>(&a);
  entfields::UnpackFields<kAtrHead>(rec, e);
  if (a.kind > kAtrKindLast) {
    std::memset(&a, 0, sizeof a);
    // The kind byte is kept in the otherwise zeroed record, so a caller can tell an unknown kind
    // from a chain that is too short.
    a.kind = As<TAtrEntry1>(e[0]).kind;
    return false;
  }
  if (!a.visible) a.txtcolor = 0;
  if (a.kind == kAtrDynString) {  // its entry count hangs on the stored length
    // The length byte is in the third entry, so that entry must exist before it is read.
    if (count < 3) return false;
    a.s.str[0] = e[2].data[0] < kAtrStrLen ? e[2].data[0] : kAtrStrLen;
  }
  // Possible only now that kind, flag and, for kind 8, length are in place. Surplus entries are
  // accepted and ignored.
  if (count < AtrEntryCount(a)) return false;
  KindFields<false>(a.kind, const_cast<TChunk*>(e), rec);
  if (a.kind == kAtrDynString) {
    unsigned char s[kStrBytes + kChunkPayload];
    ChunksGetRun(e + 2, s, a.s.str[0] + 1);
    // Skips s[0], the length as stored, so that the cut length already in str[0] stays.
    std::memcpy(a.s.str + 1, s + 1, a.s.str[0]);
  }
  if (a.visible) entfields::UnpackFields<kAtrDisplayFields>(rec, e + AtrEntryCount(a) - 1);
  return true;
}
