// Record images of macro variables (see images.h).
#include "macro/builtins/images.h"

#include <cstddef>
#include <cstring>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "macro/machine.h"

namespace {

// Converts kernel records to and from the flat byte images that macro variables hold. A peek reads
// the image into a local buffer, copies the data part into the record, turns the stored handle
// back into a page file, and, for records with text or counts, cuts bad lengths last. A poke fills
// a zeroed buffer, replaces the file pointer by its handle and writes the buffer in one call. The
// assertions tie the fixed byte offsets to the structures, so a changed structure fails to build
// instead of shifting data in macro variables.
static_assert(sizeof(TEntData) + 4 <= kVmEntSize, "entity data and handle fit the entity image");
static_assert(sizeof(TAtrData) + 4 <= kVmAtrSize, "attribute data and handle fit the attribute image");
static_assert(offsetof(TSymData, serial) + 2 == 126, "symbol data up to its serial is 126 bytes");
// VmPeekView and VmPokeView place zoom at the literal offset 232, directly behind this data; a
// larger TViewData would overlap it.
static_assert(sizeof(TViewData) == 232, "view data is 232 bytes");
constexpr int kEntHandle = int(sizeof(TEntData));
constexpr int kAtrHandle = int(sizeof(TAtrData));
constexpr int kSymData = 126;

// The zero fill matters on pokes: bytes that no field covers, such as those behind an entity's
// handle or byte 45 of a vertex, reach the macro variable as 0 and not as stack contents.
template <int N>
struct Image {
  uint8_t b[N] = {};
};

// These helpers copy bytes because an image is a plain byte array: a cast to a wider type would
// break the aliasing rules and could read at an unaligned address.
void Put16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }
int16_t Get16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
void Put32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
int32_t Get32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A record image is machine memory a macro can write at will: a short
// string whose length byte claims more than its field holds was not written
// by the kernel. Its length is cut to the field (no byte beyond the field is
// ever read as text) and the run stops with the bad-memory error.
void Clamp(unsigned char* s, int cap, bool& bad) {
  // A field of 8 whose length byte says 200 is left with length 8 and sets bad. The flag is never
  // cleared here, so one flag can gather the result of several fields.
  if (s[0] > cap) {
    s[0] = static_cast<unsigned char>(cap);
    bad = true;
  }
}
// Called once after all fields are cut, so the record is already within bounds when the run error
// is raised.
void BadImage(bool bad) {
  if (bad) VmRunError(kVmErrBadCode);
}

// A point count indexes the record's own point array in every routine that
// draws or measures the entity: a count outside the array is cut likewise.
void ClampCount(int16_t& n, int max, bool& bad) {
  // With a maximum of 36, for instance, -1 becomes 0 and 500 becomes 36; 0 and 36 themselves pass
  // unchanged.
  if (n < 0 || n > max) {
    n = int16_t(n < 0 ? 0 : max);
    bad = true;
  }
}

// The kind decides which part of the record is looked at, since the same bytes mean something else
// in another kind. A new kind with a short text or a point count needs its own case here,
// otherwise its lengths go unchecked.
void ClampEnt(TEntRec& e) {
  bool bad = false;
  switch (e.kind) {
    case 3:
    case 9:
      ClampCount(e.bez.num, kCurveMaxPoints, bad);
      break;
    case 14:
    case 23:
    case 28:
      ClampCount(e.ply.npnts, kPolyMaxPoints, bad);
      break;
    case 18:
      ClampCount(e.cnt.cnpnt, kContourMaxKnots, bad);
      break;
    case 7:
      Clamp(e.text.font, 8, bad);
      break;
    case 10:
      Clamp(e.dim.dmfont, 8, bad);
      ClampCount(e.dim.dmlpts, kDimMaxLeaderPoints, bad);
      break;
    case 11:
    case 12:
      Clamp(e.sym.symname, 63, bad);
      break;
    case 35: {
      TEntWallDimPart& w = e.wdim;
      Clamp(w.Font, 8, bad);
      Clamp(w.BRHString, 8, bad);
      // These seven texts share a limit of 7 characters; FlorRecStr is kept out of the loop
      // because its limit is 11.
      for (unsigned char* t : {w.VertRecStr, w.HorzRecStr, w.NormRecStr, w.VoidRecStr, w.LowRecStr, w.HighRecStr,
                               w.CeilRecStr})
        Clamp(t, 7, bad);
      Clamp(w.FlorRecStr, 11, bad);
      break;
    }
    default:
      break;  // the text's 255 characters fill its field; other kinds hold no text or count
  }
  BadImage(bad);
}

// The name is checked for each kind, the value only for the kinds that carry text. A dynamic
// string also has a font to check, which a plain string does not.
void ClampAtr(TAtrRec& a) {
  bool bad = false;
  Clamp(a.name, kAtrNameLen, bad);
  switch (a.kind) {
    case kAtrString:
      Clamp(a.s.str, kAtrStrLen, bad);
      break;
    case kAtrDynString:
      Clamp(a.s.str, kAtrStrLen, bad);
      Clamp(a.s.font, 8, bad);
      break;
    case kAtrDbLink:
      Clamp(a.db.dbName, 8, bad);
      Clamp(a.db.dbExt, 8, bad);
      Clamp(a.db.artName, 80, bad);
      break;
    default:
      break;  // the value is a number, a point or an address
  }
  BadImage(bad);
}

}  // namespace

void VmPeekEnt(int32_t address, TEntRec& e) {
  Image<kVmEntSize> im;
  VmPeek(im.b, address, kVmEntSize);
  // The cast to the base part limits the copy to the plain data; the file pointer lies outside it
  // and is set from the handle on the next line.
  std::memcpy(static_cast<TEntData*>(&e), im.b, sizeof(TEntData));
  e.file = VmFileOfHandle(Get32(im.b + kEntHandle));
  ClampEnt(e);
}

void VmPokeEnt(int32_t address, const TEntRec& e) {
  Image<kVmEntSize> im;
  std::memcpy(im.b, static_cast<const TEntData*>(&e), sizeof(TEntData));
  Put32(im.b + kEntHandle, VmFileHandle(e.file));
  VmPoke(im.b, address, kVmEntSize);
}

void VmPeekAtr(int32_t address, TAtrRec& a) {
  Image<kVmAtrSize> im;
  VmPeek(im.b, address, kVmAtrSize);
  std::memcpy(static_cast<TAtrData*>(&a), im.b, sizeof(TAtrData));
  a.file = VmFileOfHandle(Get32(im.b + kAtrHandle));
  ClampAtr(a);
}

void VmPokeAtr(int32_t address, const TAtrRec& a) {
  Image<kVmAtrSize> im;
  std::memcpy(im.b, static_cast<const TAtrData*>(&a), sizeof(TAtrData));
  Put32(im.b + kAtrHandle, VmFileHandle(a.file));
  VmPoke(im.b, address, kVmAtrSize);
}

void VmPeekSym(int32_t address, TSymRec& s) {
  Image<kVmSymSize> im;
  VmPeek(im.b, address, kVmSymSize);
  // The image ends the definition data at byte 126, so the fields behind the serial are cleared
  // first; without this they would keep whatever the caller's record held before.
  std::memset(static_cast<TSymData*>(&s), 0, sizeof(TSymData));
  std::memcpy(static_cast<TSymData*>(&s), im.b, kSymData);
  s.file = VmFileOfHandle(Get16(im.b + kSymData));
  bool bad = false;
  Clamp(s.name, kSymNameLen, bad);
  BadImage(bad);
}

void VmPokeSym(int32_t address, const TSymRec& s) {
  Image<kVmSymSize> im;
  std::memcpy(im.b, static_cast<const TSymData*>(&s), kSymData);
  // Symbol, view and vertex images have only two bytes for the handle, unlike the four of entities
  // and attributes, so the value is narrowed here and widened again by Get16.
  Put16(im.b + kSymData, int16_t(VmFileHandle(s.file)));
  VmPoke(im.b, address, kVmSymSize);
}

void VmPeekView(int32_t address, TViewRec& v) {
  Image<kVmViewSize> im;
  VmPeek(im.b, address, kVmViewSize);
  std::memcpy(static_cast<TViewData*>(&v), im.b, sizeof(TViewData));
  // The offsets follow from the sizes: 232 + 4 = 236, 236 + 64 = 300, 300 + 64 = 364. The flag
  // takes one byte, and byte 365 is left unused so that the handle starts at 366.
  std::memcpy(&v.zoom, im.b + 232, 4);
  std::memcpy(&v.M3, im.b + 236, 64);
  std::memcpy(&v.M4, im.b + 300, 64);
  v.perspFlag = im.b[364];
  v.file = VmFileOfHandle(Get16(im.b + 366));
  bool bad = false;
  Clamp(v.name, 8, bad);
  BadImage(bad);
}

void VmPokeView(int32_t address, const TViewRec& v) {
  Image<kVmViewSize> im;
  std::memcpy(im.b, static_cast<const TViewData*>(&v), sizeof(TViewData));
  std::memcpy(im.b + 232, &v.zoom, 4);
  std::memcpy(im.b + 236, &v.M3, 64);
  std::memcpy(im.b + 300, &v.M4, 64);
  im.b[364] = v.perspFlag;
  Put16(im.b + 366, int16_t(VmFileHandle(v.file)));
  VmPoke(im.b, address, kVmViewSize);
}

// Fields are copied one by one because the image is packed: the four-byte links start at offsets
// 2, 6 and 10. Offsets must match VmPokeVertex exactly. There is no text or count to cut.
void VmPeekVertex(int32_t address, TPolyvertRec& v) {
  Image<kVmVertexSize> im;
  VmPeek(im.b, address, kVmVertexSize);
  v.file = VmFileOfHandle(Get16(im.b));
  std::memcpy(&v.own, im.b + 2, 4);
  std::memcpy(&v.next, im.b + 6, 4);
  std::memcpy(&v.prev, im.b + 10, 4);
  v.kind = Get16(im.b + 14);
  std::memcpy(&v.point, im.b + 16, 12);
  std::memcpy(&v.bulge, im.b + 28, 4);
  std::memcpy(&v.nextPoint, im.b + 32, 12);
  v.last = im.b[44];
  v.tag = Get16(im.b + 46);
}

void VmPokeVertex(int32_t address, const TPolyvertRec& v) {
  Image<kVmVertexSize> im;
  Put16(im.b, int16_t(VmFileHandle(v.file)));
  std::memcpy(im.b + 2, &v.own, 4);
  std::memcpy(im.b + 6, &v.next, 4);
  std::memcpy(im.b + 10, &v.prev, 4);
  Put16(im.b + 14, v.kind);
  std::memcpy(im.b + 16, &v.point, 12);
  std::memcpy(im.b + 28, &v.bulge, 4);
  std::memcpy(im.b + 32, &v.nextPoint, 12);
  im.b[44] = v.last;
  Put16(im.b + 46, v.tag);
  VmPoke(im.b, address, kVmVertexSize);
}

TLglAddr VmPopLgl() { return VmAddr(VmPopLong()); }
void VmPushLgl(const TLglAddr& a) { VmPushLong(VmLong(a)); }
TLglAddr VmPeekLgl(int32_t address) { return VmAddr(VmPeekLong(address)); }
void VmPokeLgl(int32_t address, const TLglAddr& a) { VmPokeLong(address, VmLong(a)); }

// Without an open drawing the answer is false. The page count is read from the file only after the
// null test, and an offset below 32 is refused on any page.
bool VmAddrInDrawing(const TLglAddr& a) {
  TPageFile* f = CurDwgFile();
  return f && !IsNil(a) && a.offset >= 32 && LglAddrInRange(a, f->pageCount);
}

// The range test stands first in both functions, so for a refused address the kernel is not called
// and the caller's record stays as it was.
bool VmGetLyr(const TLglAddr& a, TLyrRec& l) { return VmAddrInDrawing(a) && GetLyr(a, l); }
bool VmGetEnt(const TLglAddr& a, TEntRec& e) { return VmAddrInDrawing(a) && EntGet(e, a); }
