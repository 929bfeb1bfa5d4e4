// Attribute records: the library's record (VXAtrRec) over the format core's
// attribute codec; reading, adding, rewriting, finding and the text form.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/attribute.h"
#include "platform/text/numtext.h"

namespace drawdir {

namespace {

// The fields whose names differ between the two records.
#define FIELD(Name, lib, core) DRAWDIR_TWO_NAMES(Name, VXAtrRec, lib, TAtrData, core)
// These accessors let Convert name a field once and use it on either record, so both directions
// share one body.
FIELD(IntOf, Int, ival)
FIELD(DbName, db.db_name, db.dbName)
FIELD(DbExt, db.db_extension, db.dbExt)
FIELD(DbType, db.db_type, db.dbType)
FIELD(ArtName, db.art_name, db.artName)
FIELD(ArtType, db.art_type, db.artType)
#undef FIELD

// The common fields but the name and the value by kind, in either direction.
template <class D, class S>
void Convert(D& d, const S& s) {
  // Every field here is copied as it stands except visible, which is squeezed to 0 or 1: a stored
  // 5 comes back as 1.
  d.kind = s.kind;
  d.own = s.own;
  d.next = s.next;
  d.prev = s.prev;
  d.visible = s.visible != 0 ? 1 : 0;
  d.state = s.state;
  d.positn = s.positn;
  d.txtcolor = s.txtcolor;
  d.txtsize = s.txtsize;
  d.txtang = s.txtang;
  d.txtslant = s.txtslant;
  d.txtaspect = s.txtaspect;
  // Only the value that belongs to the source's kind is copied. A kind without a case copies no
  // value, so the target keeps the zeros that AtrToData and AtrFromData put there first.
  switch (s.kind) {
    case kAtrInt: IntOf(d) = IntOf(s); break;
    case kAtrReal: d.rl = s.rl; break;
    case kAtrDistance: d.Dis = s.Dis; break;
    case kAtrAngle: d.Ang = s.Ang; break;
    case kAtrPoint: d.Pnt = s.Pnt; break;
    case kAtrAddress: d.addr = s.addr; break;
    case kAtrString: std::memcpy(d.s.str, s.s.str, sizeof d.s.str); break;  // the 81 bytes as they stand
    case kAtrDbLink:
      Str(DbName(d), DbName(s));
      Str(DbExt(d), DbExt(s));
      DbType(d) = DbType(s);
      ArtType(d) = ArtType(s);
      Str(ArtName(d), ArtName(s));
      break;
    case kAtrDynString:
      Str(d.s.str, s.s.str);
      Str(d.s.font, s.s.font);
      break;
  }
}
// Convert copies the string by the target's size, so a shorter source array would be read past its
// end in one of the two directions.
static_assert(sizeof(TAtrData::s.str) == sizeof(VXAtrRec::s.str));

}  // namespace

void AtrToData(const VXAtrRec& r, TAtrData& d) {
  std::memset(&d, 0, sizeof d);
  Convert(d, r);
  // A name of the full 12 characters has no terminating zero, so the length search is capped at
  // kAtrNameLen.
  AtrSetName(d, r.name, int(strnlen(r.name, kAtrNameLen)));
}

// The core name carries its length in byte 0 and its characters from byte 1: 2, 'A', 'B' becomes
// "AB" and ten blanks.
void AtrFromData(const TAtrData& d, VXAtrRec& r) {
  std::memset(&r, 0, sizeof r);
  Convert(r, d);
  // The name as stored: blank-padded to 12 characters.
  PutBlankPadded(reinterpret_cast<uint8_t*>(r.name), kAtrNameLen,
                 reinterpret_cast<const char*>(d.name + 1), d.name[0]);
}

namespace {

// Packs the record into c; the entry count, 0 (error 41) when it has none.
int Pack(const VXAtrRec& r, TChunk* c, int32_t file, const char* routine) {
  TAtrData d;
  AtrToData(r, d);
  int n = AtrEntryCount(d);
  // The count is checked before AtrPack runs, because c has room for kMaxRecordChunks entries and
  // no more.
  if (n < 1 || n > kMaxRecordChunks || !AtrPack(d, c, kMaxRecordChunks)) {
    Fatal(41, routine, file);
    return 0;
  }
  return n;
}

// The stored attribute at a: its entries' addresses and the record.
bool Read(TLglAddr a, int32_t file, TLglAddr* at, int& n, VXAtrRec& r, const char* routine) {
  // A nil address is an ordinary "nothing there" and raises no error here, while entries that do
  // not unpack raise error 39.
  if (IsNilExact(a)) return false;
  TChunk c[kMaxRecordChunks];
  n = ReadChain(a, kMaxRecordChunks, c, at, file, routine);
  TAtrData d;
  if (n == 0) return false;
  if (!AtrUnpack(c, n, d)) {
    Fatal(39, routine, file);
    return false;
  }
  // The address just read replaces whatever own the unpacked data held, since Rewrite later finds
  // the stored chain through this field.
  d.own = a;
  AtrFromData(d, r);
  return true;
}

// Rewrites the record over its stored chain, grown or shortened to fit.
bool Rewrite(VXAtrRec& r, int32_t file, bool keepLinks, const char* routine) {
  TLglAddr at[kMaxRecordChunks];
  int have = 0;
  VXAtrRec stored;
  // The stored record is read first even when its links are not wanted: this read also yields the
  // entry addresses and their count, which RewriteChain needs to fit the new length.
  if (!Read(r.own, file, at, have, stored, routine)) return false;
  // The caller's links may be out of date if neighbours were added since it read the record, so
  // the stored ones win and are also put into the caller's record.
  if (keepLinks) {
    r.next = stored.next;
    r.prev = stored.prev;
  }
  TChunk* c = EntryBuffer();
  int n = Pack(r, c, file, routine);
  return n > 0 && RewriteChain(at, have, c, n, file, routine);
}

}  // namespace

// Unlike VXAtrUpdate, this writes next and prev exactly as the caller set them, so they must be
// right.
bool AtrRewriteLinks(VXAtrRec& r, int32_t file, const char* routine) { return Rewrite(r, file, false, routine); }

namespace {

// The file-level chain ends of the file's header.
bool SysChain(int32_t file, TLglAddr*& first, TLglAddr*& last) {
  ChainEnds c;
  if (!HeaderChain(file, Chain::Attributes, c)) return false;
  first = c.first;
  last = c.last;
  return true;
}

}  // namespace

// Compares only as many characters as name has, up to 12, because stored names are blank-padded.
// "AB" therefore finds "AB" but also "ABC", and an empty name matches the first attribute. After a
// failed search r may hold the last attribute read.
bool AtrFindFrom(TLglAddr a, const char* name, VXAtrRec* r, int32_t file, const char* routine) {
  if (!name || !r) return false;
  size_t len = strnlen(name, kAtrNameLen);
  Walk walk(file, routine);
  while (!IsNilExact(a)) {
    if (!walk.Step()) return false;
    if (!VXAtrGet(r, a, file)) return false;
    if (std::strncmp(r->name, name, len) == 0) return true;
    a = r->next;
  }
  return false;
}

}  // namespace drawdir

using namespace drawdir;

extern "C" {

void VXAtrInit(VXAtrRec* a, int32_t kind) {
  if (!a) return;
  a->kind = kind;
  a->name[0] = 0;
  // The zero plus these 11 blanks fill the 12-character name, which still counts as empty because
  // its length ends at the zero.
  std::memset(a->name + 1, ' ', 11);
  SetNil(a->own);
  SetNil(a->next);
  SetNil(a->prev);
  a->visible = 0;
  a->state = 0;
  a->positn = TVec3{0, 0, 0};
  a->txtsize = a->txtang = a->txtslant = a->txtaspect = 0;
  switch (kind) {
    case kAtrInt: a->Int = 0; break;
    case kAtrReal: a->rl = 0; break;
    case kAtrDistance: a->Dis = 0; break;
    case kAtrAngle: a->Ang = 0; break;
    case kAtrString: std::memset(a->s.str, 0, 80); break;
    case kAtrPoint: a->Pnt = TVec3{0, 0, 0}; break;
    case kAtrAddress: SetNil(a->addr); break;
    case kAtrDbLink: std::memset(&a->db, 0, sizeof a->db); break;
    case kAtrDynString:
      a->s.str[0] = 0;
      a->s.font[0] = 0;
      break;
  }
}

VXBool VXAtrGet(VXAtrRec* a, TLglAddr at, int32_t file) {
  if (!a || IsNilExact(at)) return 0;
  TLglAddr addrs[kMaxRecordChunks];
  int n = 0;
  VXAtrRec r;
  // Reading goes into a local record, so the caller's one is untouched on failure.
  if (!Read(at, file, addrs, n, r, "VXAtrGet")) return 0;
  *a = r;
  return 1;
}

VXBool VXAtrUpdate(VXAtrRec* a, int32_t file) {
  return a && Rewrite(*a, file, true, "VXAtrUpdate") ? 1 : 0;
}

VXBool VXAtrAdd(VXAtrRec* a, TLglAddr* first, TLglAddr* last, int32_t file) {
  if (!a || !first || !last) return 0;
  bool empty = IsNilExact(*last);
  VXAtrRec r = *a;
  // In an empty chain the links are stored as the caller left them; VXAtrInit sets both to nil.
  if (!empty) {
    r.prev = *last;
    SetNil(r.next);
  }
  TChunk* c = EntryBuffer();
  int n = Pack(r, c, file, "VXAtrAdd");
  if (n == 0) return 0;
  TLglAddr at[kMaxRecordChunks];
  // The new entries are written before the old last attribute is touched, because its next needs
  // their address.
  TLglAddr own = WriteNewChain(c, n, file, "VXAtrAdd", at);
  if (IsNilExact(own)) return 0;
  if (empty) {
    a->own = *first = *last = own;
    return 1;
  }
  // Linked only when the old last attribute takes the new one as its next;
  // otherwise the new entries are given back and the chain stays as it was.
  VXAtrRec prev;
  if (!VXAtrGet(&prev, *last, file)) {
    FreeChain(at, n, file);
    return 0;
  }
  prev.next = own;
  // The stored links must not be kept here, or the old nil next would replace the new address.
  if (!Rewrite(prev, file, false, "VXAtrAdd")) {
    FreeChain(at, n, file);
    return 0;
  }
  r.own = own;
  *a = r;
  *last = own;
  return 1;
}

VXBool VXAtrAdd2Ent(VXEntRec* e, VXAtrRec* a, int32_t file) {
  if (!e || !VXAtrAdd(a, &e->firstAtr, &e->lastAtr, file)) return 0;
  // VXAtrAdd moved the chain ends only in the caller's record; this update stores them with the
  // entity.
  return VXEntUpdate(e, file);
}

VXBool VXAtrAdd2Sym(VXSymRec* s, VXAtrRec* a, int32_t file) {
  if (!s || !VXAtrAdd(a, &s->firstAtr, &s->lastAtr, file)) return 0;
  return VXSymUpdate(s, file);
}

VXBool VXAtrAdd2Sys(VXAtrRec* a, int32_t file) {
  TLglAddr *first, *last;
  if (!SysChain(file, first, last)) return 0;
  return VXAtrAdd(a, first, last, file);
}

TLglAddr VXAtrSysFirst(int32_t file) {
  TLglAddr *first, *last;
  return SysChain(file, first, last) ? *first : kNilAddr;
}

VXBool VXAtrSysFind(const char* name, VXAtrRec* a, int32_t file) {
  return AtrFindFrom(VXAtrSysFirst(file), name, a, file, "VXAtrSysFind") ? 1 : 0;
}

TLglAddr VXAtrEntFirst(const VXEntRec* e) { return e ? e->firstAtr : kNilAddr; }

VXBool VXAtrEntFind(const VXEntRec* e, const char* name, VXAtrRec* a, int32_t file) {
  return e && AtrFindFrom(e->firstAtr, name, a, file, "VXAtrEntFind") ? 1 : 0;
}

TLglAddr VXAtrNext(VXAtrRec a) { return a.next; }

// Counts the entries this one record takes up when packed, not the attributes in a chain.
int32_t VXNumAtr(VXAtrRec a) {
  TAtrData d;
  AtrToData(a, d);
  return AtrEntryCount(d);
}

void VXAtr2String(const VXAtrRec* a, char* text, int32_t size) {
  if (!text || size <= 0) return;
  text[0] = 0;
  if (!a) return;
  const double kUnitsPerMetre = 1259.8425;
  switch (a->kind) {
    case kAtrInt: std::snprintf(text, size_t(size), "%d", a->Int); break;
    case kAtrReal: plat::SnprintfC(text, size_t(size), "%12.8g", double(a->rl)); break;
    case kAtrString: std::snprintf(text, size_t(size), "%.*s", 81, a->s.str); break;
    // Lengths are divided down to metres: 2519.685 units print as 2m, padded on the left to the
    // field width.
    case kAtrDistance: plat::SnprintfC(text, size_t(size), "%12.8gm", a->Dis / kUnitsPerMetre); break;
    // Radians become degrees, so 1.5707963 prints as 90.000.
    case kAtrAngle: plat::SnprintfC(text, size_t(size), "%7.3f", double(a->Ang) * 180.0 / 3.1415925); break;
    case kAtrPoint:
      plat::SnprintfC(text, size_t(size), "(%12.8gm, %12.8gm, %12.8gm)", a->Pnt.x / kUnitsPerMetre,
                      a->Pnt.y / kUnitsPerMetre, a->Pnt.z / kUnitsPerMetre);
      break;
    case kAtrAddress: std::snprintf(text, size_t(size), "%04x:%04x", a->addr.page, a->addr.offset); break;
    case kAtrDbLink:
      std::snprintf(text, size_t(size), "%.8s.%.3s:%.16s", a->db.db_name, a->db.db_extension, a->db.art_name);
      break;
    case kAtrDynString: {
      const char* s = a->s.str;
      size_t n = strnlen(s, kAtrStrLen);
      std::string_view v(s, n);
      bool room = std::string_view(a->name, strnlen(a->name, kAtrNameLen)).find("@RoomText") !=
                  std::string_view::npos;
      // For room texts only the part between the first bar and the first closing brace is shown:
      // "{area:7|12.5 m}" gives "12.5 m". If either mark is missing or they are out of order, the
      // text stays empty.
      if (room && (v.find("{dis:") != v.npos || v.find("{area:") != v.npos)) {
        size_t bar = v.find('|'), end = v.find('}');
        if (bar != v.npos && end != v.npos && end > bar)
          std::snprintf(text, size_t(size), "%.*s", int(end - bar - 1), s + bar + 1);
      } else {
        std::snprintf(text, size_t(size), "%.*s", int(n), s);
      }
      break;
    }
    default: std::snprintf(text, size_t(size), "Unknown attribute type (%d)", a->kind); break;
  }
}

// Bit 0 of state hides the attribute even when visible is set: state 2 still shows, state 3 does
// not.
VXBool VXAtrVisible(const VXAtrRec* a) { return a && a->visible != 0 && !(a->state & 1) ? 1 : 0; }

}  // extern "C"
