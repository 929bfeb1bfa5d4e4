// Symbol definitions: the library's record (VXSymRec) over the format
// core's symbol codec; finding, creating, and bringing a symbol in from its
// symbol file with its entities, vertices, holes and attributes.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/drawdir/src/records.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/filehdr.h"
#include "libs/vxformat/symbol.h"
#include "platform/text/codepage.h"

namespace drawdir {
namespace {

// The memset matters because SymPack is given the whole struct: a field not assigned below goes
// out as zero rather than as leftover stack bytes. Two fields change name on the way: value is
// stored as refCount and updated as refFlag, and FromData must mirror that pairing.
void ToData(const VXSymRec& r, TSymData& d) {
  std::memset(&d, 0, sizeof d);
  CToLStr(d.name, kSymNameLen, r.name);
  d.own = r.own;
  d.next = r.next;
  d.prev = r.prev;
  d.firstEnt = r.firstEnt;
  d.lastEnt = r.lastEnt;
  d.firstAtr = r.firstAtr;
  d.lastAtr = r.lastAtr;
  d.min = TVec3{r.min[0], r.min[1], r.min[2]};
  d.max = TVec3{r.max[0], r.max[1], r.max[2]};
  d.refCount = r.value;
  d.refFlag = r.updated;
  d.entCount = r.entCount;
  d.serial = 0;  // read from files, never written here
}

void FromData(const TSymData& d, VXSymRec& r) {
  std::memset(&r, 0, sizeof r);
  LStrToC(r.name, sizeof r.name, d.name);
  r.own = d.own;
  r.next = d.next;
  r.prev = d.prev;
  r.firstEnt = d.firstEnt;
  r.lastEnt = d.lastEnt;
  r.firstAtr = d.firstAtr;
  r.lastAtr = d.lastAtr;
  r.min[0] = d.min.x; r.min[1] = d.min.y; r.min[2] = d.min.z;
  r.max[0] = d.max.x; r.max[1] = d.max.y; r.max[2] = d.max.z;
  r.value = d.refCount;
  r.updated = d.refFlag;
  r.entCount = d.entCount;
  // The cast keeps the low 8 bits only. Since ToData writes 0, a record that is read and then
  // updated goes back with serial 0.
  r.serial = uint8_t(d.serial);
}

// Callers must pass this check before they strcpy the name into a record. The scan stops at
// kSymNameLen + 1 characters, so a name of exactly kSymNameLen passes and one character more
// fails. A null name fails too, with the same message 42.
bool NameFits(const char* name, int32_t file, const char* routine) {
  if (name && strnlen(name, kSymNameLen + 1) <= size_t(kSymNameLen)) return true;
  Fatal(42, routine, file);
  return false;
}

// Symbol names are drawing texts (OEM).
bool SameName(const char* a, const char* b) { return plat::OemSameText(a, b); }

using SymChain = ChainEnds;
// The ends come back as pointers, so assigning through them changes the chain's own ends. The
// count pointer may be null and has to be tested before use.
bool ChainOf(int32_t file, SymChain& c) { return HeaderChain(file, Chain::Symbols, c); }

// The definitions of a file by name, from one walk of its chain, with the
// chain's ends and count as they stood then. While they stand so, a name
// the table lacks is not in the chain; a name it holds is checked against
// the record read. Appends and renames keep the table; any other change of
// the chain's ends or count has it made again at the next search.
struct SymIndex {
  int32_t file = -1;
  TLglAddr first{}, last{};
  // Also the value kept for a chain that has no count, see Stands.
  int count = -1;
  std::unordered_map<std::string, TLglAddr> byName;
  // Holds an entry for each definition walked, later ones of a repeated name included, while
  // byName holds one address per name. VXSymUpdate needs it to learn the name a rewritten record
  // had before.
  std::unordered_map<uint32_t, std::string> nameAt;  // the other way round, by address
};
// At most one table per file, as IndexFor adds one only when the file has none. Adding or dropping
// a table can move the others, so pointers from StandingIndex must not be kept across either.
std::vector<SymIndex> g_symIndex;

// Names that differ only in ASCII letter case share a key. The uint8_t cast keeps OEM bytes above
// 127 from reaching CharUpper as negative numbers.
std::string NameKey(const char* name) {
  std::string k(name);
  for (char& c : k)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return k;
}
// Page in the high 16 bits, offset in the low 16: page 2, offset 48 gives 2 * 65536 + 48 = 131120.
uint32_t AddrKey(const TLglAddr& a) { return uint32_t(a.page) << 16 | a.offset; }

// A missing count compares as -1 on both sides, so a chain without one is judged by its ends
// alone.
bool Stands(const SymIndex& x, const SymChain& c) {
  return LglAddrEqual(x.first, *c.first) && LglAddrEqual(x.last, *c.last) && x.count == (c.count ? *c.count : -1);
}

// An address has one name, but a name may have several addresses. That is why nameAt is
// overwritten by assignment, while emplace leaves an entry already in byName as it is.
void Note(SymIndex& x, const std::string& key, const TLglAddr& at) {
  auto was = x.nameAt.find(AddrKey(at));
  if (was != x.nameAt.end()) x.byName.erase(was->second);
  x.byName.emplace(key, at);  // the first of two of one name is the one found
  x.nameAt[AddrKey(at)] = key;
}

// The file's table when its chain still stands as the table saw it.
SymIndex* StandingIndex(int32_t file, const SymChain& c) {
  // A table that no longer stands is left in place here; VXSymFind replaces it after its next
  // complete walk.
  for (SymIndex& x : g_symIndex)
    if (x.file == file) return Stands(x, c) ? &x : nullptr;
  return nullptr;
}

SymIndex& IndexFor(int32_t file) {
  for (SymIndex& x : g_symIndex)
    if (x.file == file) return x;
  g_symIndex.emplace_back();
  g_symIndex.back().file = file;
  return g_symIndex.back();
}

// Writes the record as a new definition at the end of the file's chain;
// nil (nothing left allocated) when that fails.
TLglAddr WriteAndAppend(VXSymRec& s, int32_t file, const char* routine) {
  // The order keeps the chain readable if a step fails: the new record is written first, then the
  // old last record is linked to it, and the chain's end moves last. The caller must have run
  // VXSymInit on the record, since for an empty chain its nil links are stored as they are.
  SymChain ch;
  if (!ChainOf(file, ch)) return kNilAddr;
  bool empty = IsNilExact(*ch.last);
  if (!empty) {
    s.prev = *ch.last;
    SetNil(s.next);
  }
  // Packs into the shared EntryBuffer, which WriteNewChain writes out next; nothing that packs
  // another record may come between. The record's own address is not known yet, which does no harm
  // because VXSymGet sets own from the address it reads at.
  VXSymAddX(&s);
  TLglAddr at[kSymChunks];
  TLglAddr a = WriteNewChain(EntryBuffer(), kSymChunks, file, routine, at);
  if (IsNilExact(a)) return kNilAddr;
  s.own = a;
  // No table is touched here. One made while the chain was empty holds nil ends, so it stops
  // standing once these are set and the next search makes a new one.
  if (empty) {
    *ch.first = *ch.last = a;
    if (ch.count) *ch.count = 1;
    return a;
  }
  VXSymRec last;
  // Until the old last record has been rewritten, nothing in the chain points to the new one. A
  // failure here or in the update below can therefore be undone by freeing the new chunks.
  if (!VXSymGet(&last, *ch.last, file)) {
    FreeChain(at, kSymChunks, file);
    SetNil(s.own);
    return kNilAddr;
  }
  last.next = a;
  // VXSymUpdate packs into EntryBuffer again, which is fine because the new record has already
  // been written from it.
  if (!VXSymUpdate(&last, file)) {
    FreeChain(at, kSymChunks, file);
    SetNil(s.own);
    return kNilAddr;
  }
  // Must be looked up before the chain's end moves; afterwards the table's last would differ and
  // it would count as out of date.
  SymIndex* x = StandingIndex(file, ch);
  *ch.last = a;
  if (ch.count) ++*ch.count;
  // Brings the table level with the chain so that it goes on standing. With 5 definitions before,
  // both counts are now 6 and both last addresses are the new one.
  if (x) {
    Note(*x, NameKey(s.name), a);
    x->last = a;
    x->count = ch.count ? *ch.count : -1;
  }
  return a;
}

// Gives back an entity brought in by the import, with its attributes,
// vertices and holes.
void FreeEntity(TLglAddr a, int32_t file, int depth = 0) {
  // Holes are freed by recursion: the entity is depth 0, its holes 1, their holes 2, and anything
  // deeper is left alone. The single Walk counts steps over attributes, vertices and holes
  // together.
  VXEntRec e;
  if (depth > 2 || !VXEntGet(&e, a, file)) return;
  Walk walk(file, "free");
  for (TLglAddr at = e.firstAtr; !IsNilExact(at) && walk.Step();) {
    VXAtrRec r;
    if (!VXAtrGet(&r, at, file)) break;
    FreeStoredChain(at, kMaxRecordChunks, file);
    // Taken from the copy in r, so it does not depend on the chunks just freed. The loops below do
    // the same.
    at = r.next;
  }
  if (e.kind == VXEntPln || e.kind == VXEntRev) {
    TLglAddr at = e.kind == VXEntPln ? e.pln.firstVert : e.rev.firstVert;
    while (!IsNilExact(at) && walk.Step()) {
      VXPolyvertRec v;
      if (!VXPolyvertGet(&v, at, file)) break;
      VXDisposeEntry(at, file);
      at = v.next;
    }
  }
  if (e.kind == VXEntPly || e.kind == VXEntSlb) {
    TLglAddr at = e.ply.firstHole;
    while (!IsNilExact(at) && walk.Step()) {
      VXEntRec h;
      if (!VXEntGet(&h, at, file)) break;
      TLglAddr next = h.next;
      FreeEntity(at, file, depth + 1);
      at = next;
    }
  }
  FreeStoredChain(a, kMaxRecordChunks, file);
}

// Follows the entities' next links from the given first one; a nil start frees nothing. It stops
// at the first entity that can't be read, so those behind it stay allocated.
void FreeEntities(TLglAddr first, int32_t file) {
  Walk walk(file, "free");
  while (!IsNilExact(first) && walk.Step()) {
    VXEntRec e;
    if (!VXEntGet(&e, first, file)) break;
    TLglAddr next = e.next;
    FreeEntity(first, file);
    first = next;
  }
}

// Copies one stored entity of the symbol file into the definition's chain
// in the target file.
bool ImportEntity(const VXEntRec& src, VXSymRec& def, int32_t from, int32_t to) {
  // Addresses in src belong to the symbol file and mean nothing in the target. Each link is
  // therefore cleared in the copy and built anew by the add routines, while src keeps the old ones
  // for reading.
  VXEntRec copy = src;
  SetNil(copy.firstAtr);
  SetNil(copy.lastAtr);
  if (copy.kind == VXEntPln || copy.kind == VXEntRev) {
    // References into the copy, so that VXPolyvertAdd fills in the new ends there. The vertices go
    // first because the entity record, stored further down, has to carry their new addresses.
    TLglAddr& f = copy.kind == VXEntPln ? copy.pln.firstVert : copy.rev.firstVert;
    TLglAddr& l = copy.kind == VXEntPln ? copy.pln.lastVert : copy.rev.lastVert;
    TLglAddr at = f;
    SetNil(f);
    SetNil(l);
    Walk walk(from, "VXSymAdd");
    while (!IsNilExact(at)) {
      VXPolyvertRec v;
      if (!walk.Step() || !VXPolyvertGet(&v, at, from)) return false;
      at = v.next;
      if (!VXPolyvertAdd(&v, &f, &l, to)) return false;
    }
  }
  // Holes wait until the entity itself is stored, because VXVoidAdd attaches them to the stored
  // parent. Their old start is kept aside and the copy goes out with an empty hole list.
  TLglAddr holes = kNilAddr;
  if (copy.kind == VXEntPly || copy.kind == VXEntSlb) {
    holes = copy.ply.firstHole;
    SetNil(copy.ply.firstHole);
    SetNil(copy.ply.lastHole);
  }
  // Passing the definition's own ends makes its entity list grow as the import goes, which is what
  // lets VXSymAdd find and free the entities after a later failure.
  if (IsNilExact(VXEntAddNoLyr(&copy, &def.firstEnt, &def.lastEnt, to))) return false;
  Walk walk(from, "VXSymAdd");
  while (!IsNilExact(holes)) {
    VXEntRec h;
    if (!walk.Step() || !VXEntGet(&h, holes, from)) return false;
    holes = h.next;
    // Holes come in without their attributes; the loop below copies those of the outer entity
    // alone.
    SetNil(h.firstAtr);
    SetNil(h.lastAtr);
    if (!VXVoidAdd(&copy, &h, to)) return false;
  }
  // Starts from src, since the links in the copy were cleared above.
  for (TLglAddr at = src.firstAtr; !IsNilExact(at);) {
    VXAtrRec a;
    if (!walk.Step() || !VXAtrGet(&a, at, from)) return false;
    at = a.next;
    SetNil(a.next);
    SetNil(a.prev);
    if (!VXAtrAdd2Ent(&copy, &a, to)) return false;
  }
  return true;
}

// Expects a definition fresh from VXSymInit. On failure it may already hold entities in the target
// file, and the caller has to free them from def.firstEnt.
bool Import(VXSymRec& def, const std::string& path, int32_t to) {
  int32_t from = VXOpenSm3(path.c_str(), 6);
  if (from < 0) {
    Fatal(43, "VXSymAdd", to);
    return false;
  }
  VXSm3Header h;
  bool ok = VXGetSymbolHeader(&h, from) != 0;
  if (ok) {
    for (int i = 0; i < 3; ++i) {
      def.min[i] = (&h.min.x)[i];
      def.max[i] = (&h.max.x)[i];
    }
    // Taken from the symbol file's header, not counted while importing.
    def.entCount = h.numEnt;
    Walk walk(from, "VXSymAdd");
    for (TLglAddr at = h.firstEnt; ok && !IsNilExact(at);) {
      VXEntRec e;
      ok = walk.Step() && VXEntGet(&e, at, from) && ImportEntity(e, def, from, to);
      at = e.next;
    }
  }
  // Reached whether or not the import worked, so the symbol file does not stay open.
  VXCloseSm3(from);
  return ok;
}

// A name that starts with a slash or backslash, or contains a colon, is used as a path as it
// stands; others get the VXGetWexlPath folder in front when there is one.
std::string SymbolPath(const char* name, int32_t file) {
  std::string path;
  if (name[0] != '\\' && name[0] != '/' && !std::strchr(name, ':')) {
    char folder[1024];
    if (VXGetWexlPath(folder, sizeof folder)) {
      path = folder;
      if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    }
  }
  path += name;
  OpenFile* e = FindFile(file);
  int v = e ? VXGetVersion(file) : 0;
  // Below this version the symbol comes from an .sm3 file. For a layer file, version 400 gives
  // .sm3, 500 gives .sm5 and 450 gives .sm6. An unregistered target gives .sm6, and a version that
  // can't be read (-1) counts as below the limit.
  int below = !e ? 0 : e->kind == kKindLayer ? 401 : e->kind == kKindDrawing ? 111 : e->kind == kKindSymbol ? 301 : 0;
  if (e && below && v < below)
    path += ".sm3";
  else if (e && below && v == 500)
    path += ".sm5";
  else
    path += ".sm6";
  return path;
}

}  // namespace
// Stops at the first match, as a file has one table at most. Pointers and references into
// g_symIndex are void afterwards.
void SymIndexDrop(int32_t file) {
  for (size_t i = 0; i < g_symIndex.size(); ++i)
    if (g_symIndex[i].file == file) {
      g_symIndex.erase(g_symIndex.begin() + std::ptrdiff_t(i));
      return;
    }
}

}  // namespace drawdir

using namespace drawdir;

extern "C" {

// Clears the whole record except serial, which keeps its value. The links are then set to nil one
// by one, so that no chain walk starts from a zeroed address.
void VXSymInit(VXSymRec* s) {
  if (!s) return;
  uint8_t serial = s->serial;
  std::memset(s, 0, sizeof *s);
  s->serial = serial;
  SetNil(s->firstEnt);
  SetNil(s->lastEnt);
  SetNil(s->firstAtr);
  SetNil(s->lastAtr);
  SetNil(s->next);
  SetNil(s->prev);
  SetNil(s->own);
}

// The packed record is left in the shared EntryBuffer for the caller to write; the next pack
// overwrites it.
void VXSymAddX(const VXSymRec* s) {
  if (!s) return;
  TSymData d;
  ToData(*s, d);
  SymPack(d, EntryBuffer());
}

VXBool VXSymGet(VXSymRec* s, TLglAddr at, int32_t file) {
  if (!s || IsNilExact(at)) return 0;
  TChunk c[kSymChunks];
  if (!ReadFixed(at, kSymChunks, c, file, "VXSymGet")) return 0;
  TSymData d;
  SymUnpack(c, d);
  // The address read from always wins over whatever the stored record gives, so VXSymUpdate writes
  // back to the same place.
  d.own = at;
  FromData(d, *s);
  return 1;
}

// Rewrites the record in place at s->own, links included, so a copy with outdated links would cut
// the chain. VXSymGetLinks refreshes them first.
VXBool VXSymUpdate(VXSymRec* s, int32_t file) {
  if (!s) return 0;
  VXSymAddX(s);
  if (!RewriteFixed(s->own, EntryBuffer(), kSymChunks, file, "VXSymUpdate")) return 0;
  // A definition of the table renamed.
  for (SymIndex& x : g_symIndex) {
    if (x.file != file) continue;
    auto at = x.nameAt.find(AddrKey(s->own));
    // A change of ASCII case alone gives the same key, so the table needs no change.
    if (at != x.nameAt.end() && at->second != NameKey(s->name)) {
      x.byName.erase(at->second);
      x.nameAt.erase(at);
      Note(x, NameKey(s->name), s->own);
    }
  }
  return 1;
}

// Refreshes next and prev from the file and leaves the caller's other fields alone. A copy taken
// while its definition was last, for instance, still has a nil next after WriteAndAppend has
// linked another one behind it.
VXBool VXSymGetLinks(VXSymRec* s, int32_t file) {
  if (!s || IsNilExact(s->own)) return 0;
  VXSymRec r;
  if (!VXSymGet(&r, s->own, file)) return 0;
  s->next = r.next;
  s->prev = r.prev;
  return 1;
}

TLglAddr VXSymFirst(int32_t file) {
  SymChain c;
  return ChainOf(file, c) ? *c.first : kNilAddr;
}

// Answers from the caller's copy without reading the file.
TLglAddr VXSymNext(const VXSymRec* s) { return s ? s->next : kNilAddr; }

VXBool VXSymFind(const char* name, VXSymRec* s, int32_t file) {
  if (!name || !s) return 0;
  SymChain ch;
  if (!ChainOf(file, ch)) return 0;
  const std::string key = NameKey(name);
  if (SymIndex* x = StandingIndex(file, ch)) {
    auto it = x->byName.find(key);
    // A name missing from a standing table is answered without reading any record.
    if (it == x->byName.end()) return 0;
    VXSymRec r;
    if (VXSymGet(&r, it->second, file) && SameName(r.name, name)) {
      *s = r;
      return 1;
    }
    SymIndexDrop(file);  // the record changed under the table: walk the chain
  }
  // The walk, noting every definition: the first of a name is the one found.
  SymIndex fresh;
  fresh.file = file;
  fresh.first = *ch.first;
  fresh.last = *ch.last;
  fresh.count = ch.count ? *ch.count : -1;
  Walk walk(file, "VXSymFind");
  // Only a complete walk may become the table, because a missing name is later taken as proof that
  // the definition does not exist. A match met before the walk broke off is still returned.
  bool found = false, whole = true;
  // Goes on after a match, since the table has to hold the rest of the chain as well.
  for (TLglAddr at = *ch.first; !IsNilExact(at);) {
    VXSymRec r;
    if (!walk.Step() || !VXSymGet(&r, at, file)) {
      whole = false;
      break;
    }
    const std::string k = NameKey(r.name);
    if (!fresh.byName.count(k)) fresh.byName.emplace(k, at);
    fresh.nameAt[AddrKey(at)] = k;
    if (!found && SameName(r.name, name)) {
      *s = r;
      found = true;
    }
    at = r.next;
  }
  if (whole) IndexFor(file) = std::move(fresh);
  return found ? 1 : 0;
}

// Returns the address of an existing definition of that name, or appends an empty one with no
// entities.
TLglAddr VXSymCreate(const char* name, int32_t file) {
  if (!NameFits(name, file, "VXSymCreate")) return kNilAddr;
  VXSymRec s;
  if (VXSymFind(name, &s, file)) return s.own;
  if (!FindFile(file)) return kNilAddr;
  VXSymInit(&s);
  std::strcpy(s.name, name);
  return WriteAndAppend(s, file, "VXSymCreate");
}

// A name already defined is returned without opening its symbol file. Otherwise the entities are
// stored first and the definition is appended last, so the chain never shows a half-imported
// symbol.
TLglAddr VXSymAdd(const char* name, int32_t file) {
  if (!NameFits(name, file, "VXSymAdd")) return kNilAddr;
  VXSymRec s;
  if (VXSymFind(name, &s, file)) return s.own;
  if (!FindFile(file)) return kNilAddr;
  VXSymInit(&s);
  std::strcpy(s.name, name);
  if (!Import(s, SymbolPath(name, file), file)) {
    FreeEntities(s.firstEnt, file);
    return kNilAddr;
  }
  TLglAddr a = WriteAndAppend(s, file, "VXSymAdd");
  // The definition could not be appended, so nothing would lead to the entities already stored.
  if (IsNilExact(a)) FreeEntities(s.firstEnt, file);
  return a;
}

// Clears the updated flag and leaves value alone. It stops at the first failure, with the
// definitions before that point already rewritten.
VXBool VXSymClearReferences(int32_t file) {
  Walk walk(file, "VXSymClearReferences");
  for (TLglAddr at = VXSymFirst(file); !IsNilExact(at);) {
    VXSymRec r;
    if (!walk.Step() || !VXSymGet(&r, at, file)) return 0;
    r.updated = 0;
    if (!VXSymUpdate(&r, file)) return 0;
    at = r.next;
  }
  return 1;
}

TLglAddr VXAtrSymFirst(const VXSymRec* s) { return s ? s->firstAtr : kNilAddr; }

VXBool VXAtrSymFind(const VXSymRec* s, const char* name, VXAtrRec* a, int32_t file) {
  return s && AtrFindFrom(s->firstAtr, name, a, file, "VXAtrSymFind") ? 1 : 0;
}

// Reads the header from page 0 itself, not the copy in the open-file table. The first 224 bytes
// are enough for it, and the memset makes the rest of the page zero.
TLglAddr VXAtrSm3First(int32_t file) {
  if (!FileOfKind(file, kKindSymbol)) return kNilAddr;
  uint8_t page[kPageSize];
  std::memset(page, 0, sizeof page);
  if (!ReadAt(file, 0, page, 224)) return kNilAddr;
  int version = SymFileBannerCheck(page);
  TSymFileHeader* h = version < 0 ? nullptr : SymFileHeaderOf(page, version);
  if (!h) return kNilAddr;
  TLglAddr a = h->firstAttr.get();
  // A nil start is passed on; an address that fails the check also comes back as nil, so callers
  // never follow it.
  return IsNilExact(a) || ChunkAddrValid(a, file) ? a : kNilAddr;
}

VXBool VXAtrSm3Find(const char* name, VXAtrRec* a, int32_t file) {
  return AtrFindFrom(VXAtrSm3First(file), name, a, file, "VXAtrSm3Find") ? 1 : 0;
}

}  // extern "C"
