// Symbol definitions, copies between files, symbol files and layer files.
#include "kernel/database/symbols.h"

#include <string>

#include "platform/sys/files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entimage.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/recio.h"
#include "kernel/database/save.h"
#include "libs/vxformat/filehdr.h"
#include "libs/vxformat/vertex.h"
#include "libs/vxformat/walldim.h"
#include "platform/text/codepage.h"

namespace {

// Bound for the list walks below. A damaged file whose next links form a ring ends the loop at
// this count instead of hanging; reaching it is treated like the end of the list.
constexpr int32_t kMaxList = int32_t(kMaxPages) * (kChunksPerPage - 1);
// Levels of CopyDeep that still follow owned lists and definitions. The depth is raised before the
// test, so an entity copied directly has depth 1, and a hole in it depth 2.
constexpr int kMaxNesting = 8;
constexpr char kWorkspaceAtr[] = "@WORKSPAC6";

// A symbol list: its heads and count, wherever they are kept.
struct TSymList {
  // A working copy of the heads. Appending through it changes the records in the file at once, but
  // the owner of the list learns of new ends only when the caller stores them back.
  TLglAddr first, last;
  int16_t count;
};

// Passed unchanged through the whole recursion, so that nested copies append their definitions to
// one list. With a null `syms`, copied instances get a nil definition.
struct TCopyCtx {
  TPageFile* src;
  TPageFile* dst;
  TSymList* syms;  // the target file's symbol list
  int depth;
};

// Overwrites a single address word of a stored record in place, leaving the rest alone. Lists are
// relinked with it, so a neighbour need not be unpacked and written whole.
bool SetWord(TPageFile* f, const TLglAddr& a, int word, const TLglAddr& v) {
  if (!RecAddrUsable(f, a)) return false;
  TChunk* c = BlockPtr(f, a, true);
  if (!c) return false;
  ChunkPutAddr(*c, word, v);
  return true;
}

// Writes the whole record at s.own, its next and previous links included. A caller holding a
// record read before something was appended to the list must refresh those two fields first, or
// the old links go back to the file.
bool WriteSym(TPageFile* f, const TSymRec& s) {
  TChunk c[kSymChunks];
  SymRecPack(s, c);
  return RecChainWrite(f, s.own, c, kSymChunks);
}

// Symbol names are drawing texts (OEM).
std::string Upper(std::string_view s) { return plat::OemUpper(s); }

// Declared ahead because the recursion is mutual: CopyDeep calls CopyDef for an instance, CopyDef
// calls CopyEntList for the body, and that calls CopyDeep again.
bool CopyDeep(TCopyCtx& x, const TEntRec& in, TEntRec& out, const TLglAddr& parent);
TLglAddr CopyDef(TCopyCtx& x, const TSymRec& def);

// Appends a stored entity (or definition) at `at` to a list linked through
// words 1 (next) and 2 (previous) of its first chunk.
bool ListAppend(TPageFile* f, const TLglAddr& at, TLglAddr& first, TLglAddr& last) {
  // The record at `at` must already be written, since a later write of the full record would
  // replace the links set here. The first and last addresses change in the caller's variables, not
  // in the file.
  SetWord(f, at, 1, kNilAddr);
  SetWord(f, at, 2, last);
  if (IsNil(last)) first = at;
  else if (!SetWord(f, last, 1, at)) return false;
  last = at;
  return true;
}

// Copies in source order. An unreadable source record ends the list quietly and still counts as
// success; a failed copy or link returns false, with the entities copied so far left in first and
// last.
bool CopyEntList(TCopyCtx& x, const TLglAddr& srcFirst, TLglAddr& first, TLglAddr& last,
                 const TLglAddr& parent) {
  SetNil(first);
  SetNil(last);
  TLglAddr at = srcFirst;
  TEntRec in, out;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!EntGetFrom(in, at, x.src)) break;
    if (!CopyDeep(x, in, out, parent) || !ListAppend(x.dst, out.own, first, last)) return false;
    // Taken from `in`, because CopyDeep clears the links in `out`.
    at = in.next;
  }
  return true;
}

// A vertex is a single chunk holding its own links, so the new one is packed with its previous
// link already set, and just the next link of the vertex before it has to be patched.
bool CopyVertices(TCopyCtx& x, const TLglAddr& srcFirst, TLglAddr& first, TLglAddr& last) {
  SetNil(first);
  SetNil(last);
  TLglAddr at = srcFirst;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!RecAddrUsable(x.src, at)) break;
    TVertexData v;
    VertexUnpack(*BlockPtr(x.src, at, false), v);
    // Saved before v.next is cleared for the copy; it is an address in the source file.
    const TLglAddr next = v.next;
    TLglAddr a;
    TChunk* c = nullptr;
    if (!BlockAlloc(x.dst, a, c)) return false;
    v.next = kNilAddr;
    v.prev = last;
    VertexPack(v, *c);
    if (IsNil(last)) first = a;
    else SetWord(x.dst, last, 1, a);
    last = a;
    at = next;
  }
  return true;
}

bool CopyWallDimParts(TCopyCtx& x, const TLglAddr& srcFirst, TLglAddr& first, TLglAddr& last) {
  SetNil(first);
  SetNil(last);
  TLglAddr at = srcFirst;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    // The room for one chunk more than a part has lets a chain that is too long be told from a
    // whole part; any other length ends the copy of the list.
    TChunk c[kWallDimPartChunks + 1];
    if (RecChainRead(x.src, at, c, kWallDimPartChunks + 1) != kWallDimPartChunks) break;
    const TLglAddr next = ChunkGetAddr(c[0], 1);
    TLglAddr head;
    if (!BlockChainAlloc(x.dst, head, kWallDimPartChunks, true)) return false;
    // The chunks still carry the source file's links in words 1 and 2 of the first one, so
    // ListAppend must come after the write to replace them.
    if (!RecChainWrite(x.dst, head, c, kWallDimPartChunks) || !ListAppend(x.dst, head, first, last))
      return false;
    at = next;
  }
  return true;
}

// Starts from a plain copy of the record, clears the fields that tie it to its old place,
// allocates new storage, and then copies attributes and owned lists into it. The new address is
// known before the children are copied, so they can be given it as parent. The record itself is
// written last, when its list heads are final.
bool CopyDeep(TCopyCtx& x, const TEntRec& in, TEntRec& out, const TLglAddr& parent) {
  out = in;
  out.file = x.dst;
  SetNil(out.next);
  SetNil(out.prev);
  SetNil(out.firstAtr);
  SetNil(out.lastAtr);
  SetNil(out.layer);  // the target list gives it its layer
  out.ss = 0;
  TLglAddr head;
  if (!BlockChainAlloc(x.dst, head, EntBlockCount(out), true)) return false;
  out.own = head;
  bool ok = AtrCopyList(x.src, in.firstAtr, x.dst, out.firstAtr, out.lastAtr);
  ++x.depth;
  // Past the nesting limit the owned lists are not followed, which stops a runaway recursion
  // through damaged data.
  if (ok && x.depth <= kMaxNesting) {
    switch (in.kind) {
      case VXEntSym: {
        TSymRec def;
        SetNil(out.sym.symdef);
        // An address in the source file means nothing in the target, so the definition is matched
        // by name. If it cannot be read, the instance keeps the nil set above.
        if (x.syms && SymGetFrom(x.src, def, in.sym.symdef)) out.sym.symdef = CopyDef(x, def);
        break;
      }
      case VXEntPly:
      case VXEntSlb:
        ok = CopyEntList(x, in.ply.firstHole, out.ply.firstHole, out.ply.lastHole, head);
        break;
      case VXEntPln:
        ok = CopyVertices(x, in.pln.firstVert, out.pln.firstVert, out.pln.lastVert) &&
             CopyEntList(x, in.pln.firstHole, out.pln.firstHole, out.pln.lastHole, head);
        break;
      case VXEntRev:
        ok = CopyVertices(x, in.rev.firstVert, out.rev.firstVert, out.rev.lastVert);
        break;
      case VXEntWall:
        // The wall's children are openings and junctions that point back at their wall; handing
        // over `head` lets the two cases below aim them at the copy instead of the source wall.
        ok = CopyEntList(x, in.wall.firstChild, out.wall.firstChild, out.wall.lastChild, head);
        break;
      case VXEntWallOpen:
        if (!IsNil(parent)) out.wopen.wall = parent;
        break;
      case VXEntWallJunc:
        if (!IsNil(parent)) out.junc.wall = parent;
        break;
      case VXEntWallDim:
        ok = CopyWallDimParts(x, in.wdim.firstPart, out.wdim.firstPart, out.wdim.lastPart) &&
             CopyWallDimParts(x, in.wdim.firstInner, out.wdim.firstInner, out.wdim.lastInner);
        break;
      default:
        break;
    }
  }
  --x.depth;
  // Must follow the switch, which fills in the new list heads. On failure the storage taken for
  // the copy is given back, so callers need not free `out`.
  if (ok) ok = EntPutTo(out);
  if (!ok) {
    out.file = x.dst;
    EntFreeStorage(out);
  }
  return ok;
}

// The target's definition of the same name, copied there when missing.
TLglAddr CopyDef(TCopyCtx& x, const TSymRec& def) {
  // A definition of that name already in the target wins, even when its body differs from the
  // source's. This also makes many instances of one symbol share a single copy. x.syms must not be
  // null here; CopyDeep checks it.
  const TLglAddr have = SymFindFrom(x.dst, x.syms->first, def.name);
  if (!IsNil(have)) return have;
  TSymRec n = def;
  n.file = x.dst;
  SetNil(n.firstEnt), SetNil(n.lastEnt), SetNil(n.firstAtr), SetNil(n.lastAtr);
  n.refCount = 0;
  TLglAddr head;
  if (!BlockChainAlloc(x.dst, head, kSymChunks, true)) return kNilAddr;
  n.own = head;
  n.prev = x.syms->last;
  SetNil(n.next);
  // Written first and linked second: the record needs its contents before its link words are set,
  // and a write after linking would undo them.
  if (!WriteSym(x.dst, n) || !ListAppend(x.dst, head, x.syms->first, x.syms->last)) return kNilAddr;
  ++x.syms->count;
  // The body after the definition is in the list, so that a definition
  // naming itself finds itself instead of copying without end.
  AtrCopyList(x.src, def.firstAtr, x.dst, n.firstAtr, n.lastAtr);
  CopyEntList(x, def.firstEnt, n.firstEnt, n.lastEnt, kNilAddr);
  TSymRec cur;
  // Copying the body may have appended more definitions behind this one. If A holds an instance of
  // B, A is appended, then B, and A's stored next becomes B while n.next is still nil. Writing `n`
  // as it stands would cut B out of the list, so the links are read back first.
  if (SymGetFrom(x.dst, cur, head)) n.next = cur.next, n.prev = cur.prev;
  WriteSym(x.dst, n);
  return head;
}

// Gives a copy of the drawing's heads and needs an open drawing. Between this and DwgSymListPut
// nothing else may append or delete definitions through the drawing state, or the later store
// overwrites its heads.
TSymList DwgSymList() {
  TOpenDrawing* d = Dwg();
  return TSymList{d->firstSymbol, d->lastSymbol, d->symbolCount};
}
void DwgSymListPut(const TSymList& l) {
  TOpenDrawing* d = Dwg();
  d->firstSymbol = l.first, d->lastSymbol = l.last, d->symbolCount = l.count;
}

// Frees the entities of a body one after another and leaves both heads nil. An unreadable entity
// ends the walk. The definition's own record is not written here, so the caller must store the new
// heads or free the record.
void FreeBody(TPageFile* f, TLglAddr& first, TLglAddr& last) {
  TLglAddr at = first;
  TEntRec e;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!EntGetFrom(e, at, f)) break;
    const TLglAddr next = e.next;
    SetNil(e.next), SetNil(e.prev);  // the whole body goes: no relinking
    TChunk* c = BlockPtr(f, e.own, true);
    // The stored links are cleared as well as those in `e`, so that neither copy names a neighbour
    // when the entity is freed.
    if (c) ChunkPutAddr(*c, 1, kNilAddr), ChunkPutAddr(*c, 2, kNilAddr);
    EntFreeStorage(e);
    at = next;
  }
  SetNil(first);
  SetNil(last);
}

}  // namespace

// ---- Definitions ---------------------------------------------------------------

TLglAddr SymFirst() { return Dwg() ? Dwg()->firstSymbol : kNilAddr; }

bool SymGetFrom(TPageFile* file, TSymRec& rec, const TLglAddr& addr) {
  const TLglAddr at = addr;  // addr may be a field of rec
  // One chunk more than a definition has, so that a longer chain is refused and not taken for a
  // definition. On failure `rec` is left untouched.
  TChunk c[kSymChunks + 1];
  if (RecChainRead(file, at, c, kSymChunks + 1) != kSymChunks) return false;
  SymRecUnpack(c, at, file, rec);
  return true;
}

bool SymGet(TSymRec& rec, const TLglAddr& at) { return SymGetFrom(CurDwgFile(), rec, at); }

bool SymGetChecked(TSymRec& rec, const TLglAddr& at) {
  if (SymGet(rec, at)) return true;
  ReportDbError(kDbErrSymGet);
  return false;
}

// Writes the links held in `rec` too, so they must be current. A record without a file is taken to
// belong to the current drawing.
bool SymUpdate(const TSymRec& rec) { return WriteSym(rec.file ? rec.file : CurDwgFile(), rec); }

// Characters beyond kSymNameLen are ignored: two longer names that differ only after that point
// count as the same.
bool SameName63(PCStr a, PCStr b) {
  const std::string_view va = StrView(a), vb = StrView(b);
  return plat::OemSameText(va.substr(0, kSymNameLen), vb.substr(0, kSymNameLen));
}

// An unreadable record ends the search, so nil can mean either that the name is absent or that the
// list is broken before it.
TLglAddr SymFindFrom(TPageFile* file, const TLglAddr& first, PCStr name) {
  TLglAddr at = first;
  TSymRec s;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!SymGetFrom(file, s, at)) break;
    if (SameName63(s.name, name)) return at;
    at = s.next;
  }
  return kNilAddr;
}

bool SymAppend(PCStr name, TSymRec& rec) {
  TPageFile* f = CurDwgFile();
  // An empty name and a name already in the list are refused before anything is allocated, which
  // keeps names unique for the lookups by name.
  if (!f || name[0] == 0 || !IsNil(SymFindFrom(f, SymFirst(), name))) return false;
  std::memset(static_cast<void*>(&rec), 0, sizeof rec);
  StrFromView(rec.name, kSymNameLen, StrView(name));
  for (TLglAddr* a : {&rec.next, &rec.prev, &rec.firstEnt, &rec.lastEnt, &rec.firstAtr, &rec.lastAtr})
    SetNil(*a);
  // The extents start inside out so that the first entity replaces them. With x from 2 to 5,
  // min(1e30, 2) gives 2 and max(-1e30, 5) gives 5.
  rec.min = TVec3{1e30f, 1e30f, 1e30f};
  rec.max = TVec3{-1e30f, -1e30f, -1e30f};
  rec.file = f;
  TLglAddr head;
  if (!BlockChainAlloc(f, head, kSymChunks, true)) return false;
  rec.own = head;
  TSymList l = DwgSymList();
  rec.prev = l.last;
  // The list heads are a local copy until DwgSymListPut, so on failure freeing the chain is enough
  // and the drawing's heads and count stay as they were.
  if (!WriteSym(f, rec) || !ListAppend(f, head, l.first, l.last)) {
    BlockChainFree(f, head);
    return false;
  }
  ++l.count;
  DwgSymListPut(l);
  return true;
}

bool SymAddEnt(TSymRec& sym, const TEntRec& e, const TVec3& min, const TVec3& max) {
  TPageFile* f = CurDwgFile();
  TSymList l = DwgSymList();
  // The source is the entity's own file, or the current drawing when it names none. Within one
  // drawing, nested instances find their definitions by name and nothing is duplicated.
  TCopyCtx x{e.file ? e.file : f, f, &l, 0};
  TEntRec out;
  if (!CopyDeep(x, e, out, kNilAddr)) return false;
  SetNil(out.layer);
  EntPutTo(out);
  TSymRec cur;
  // The caller's record may be older than the stored one, so the body's ends are read again before
  // appending; an old last address would link the new entity in the wrong place.
  if (SymGetFrom(f, cur, sym.own)) sym.firstEnt = cur.firstEnt, sym.lastEnt = cur.lastEnt;
  if (!ListAppend(f, out.own, sym.firstEnt, sym.lastEnt)) return false;
  ++sym.entCount;
  // The extents come from the caller and are not worked out from the entity.
  sym.min = TVec3{std::min(sym.min.x, min.x), std::min(sym.min.y, min.y), std::min(sym.min.z, min.z)};
  sym.max = TVec3{std::max(sym.max.x, max.x), std::max(sym.max.y, max.y), std::max(sym.max.z, max.z)};
  DwgSymListPut(l);
  // The deep copy can append definitions right behind this one, so its links are refreshed before
  // SymUpdate writes the whole record.
  if (SymGetFrom(f, cur, sym.own)) sym.next = cur.next, sym.prev = cur.prev;
  return SymUpdate(sym);
}

// Counts by walking the links and does not consult entCount, so the two can be compared. An empty
// body gives 0.
int SymBodyCount(TPageFile* file, const TSymRec& sym) {
  int n = 0;
  TLglAddr at = sym.firstEnt;
  TEntRec e;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i, ++n) {
    if (!EntGetFrom(e, at, file)) return -1;
    at = e.next;
  }
  return n;
}

bool SymDelete(TSymRec& rec) {
  TPageFile* f = CurDwgFile();
  TSymRec s;
  // Works from the stored record, not the caller's, whose links and heads may be out of date.
  // Instances that name the definition are not looked for; they are the caller's concern.
  if (!SymGetFrom(f, s, rec.own)) return false;
  FreeBody(f, s.firstEnt, s.lastEnt);
  AtrDeleteAll(f, s.firstAtr, s.lastAtr);
  TSymList l = DwgSymList();
  // A nil neighbour means the record was at that end of the list, so the drawing's head moves
  // instead of a neighbour's link. For A, B, C, deleting A makes B the first and sets B's previous
  // link to nil.
  if (IsNil(s.prev)) l.first = s.next;
  else SetWord(f, s.prev, 1, s.next);
  if (IsNil(s.next)) l.last = s.prev;
  else SetWord(f, s.next, 2, s.prev);
  if (l.count > 0) --l.count;
  DwgSymListPut(l);
  BlockChainFree(f, s.own);
  // The address no longer names a definition, so the caller's record must not keep it.
  SetNil(rec.own);
  return true;
}

bool SymImageRestore(TPageFile* f, const TEntImage& img) {
  if (!f || f != CurDwgFile() || img.chunks.empty()) return false;
  // The addresses are fixed by the image, so each chunk must lie in the file and be free. These
  // tests come before the first write.
  for (const TImageChunk& c : img.chunks)
    if (!LglAddrInRange(c.at, f->pageCount) || BlockInUse(f, c.at)) return false;
  // Words 1 and 2 of the record's first chunk: its neighbours in the list.
  const TLglAddr next = ChunkGetAddr(img.chunks[0].bytes, 1), prev = ChunkGetAddr(img.chunks[0].bytes, 2);
  // Deletions must be undone in reverse order. From A, B, C, delete B and then C, each imaged just
  // before: B's image names C as next, so B is refused until C is back.
  for (const TLglAddr& n : {prev, next})
    if (!IsNil(n) && !RecAddrUsable(f, n)) return false;
  for (const TImageChunk& c : img.chunks) {
    TChunk* p = BlockMarkUse(f, c.at, true) ? BlockPtr(f, c.at, true) : nullptr;
    if (!p) return false;
    *p = c.bytes;
  }
  TSymList l = DwgSymList();
  // The restored record already carries its own links from the image; what remains is to point the
  // neighbours, or the heads, back at it.
  if (IsNil(prev)) l.first = img.own;
  else SetWord(f, prev, 1, img.own);
  if (IsNil(next)) l.last = img.own;
  else SetWord(f, next, 2, img.own);
  ++l.count;
  DwgSymListPut(l);
  return true;
}

void SymClearReferences() {
  TLglAddr at = SymFirst();
  TSymRec s;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!SymGet(s, at)) return;
    // Just the records with the flag set are written, and each was read a moment before, so its
    // links are current.
    if (s.refFlag) s.refFlag = 0, SymUpdate(s);
    at = s.next;
  }
}

// ---- Copies between files -------------------------------------------------------------

bool EntCopyToLayer(TPageFile* src, const TEntRec& e, TEntRec& out, int16_t /*options*/,
                    const TLglAddr& layer) {
  TPageFile* f = CurDwgFile();
  if (!f) return false;
  TSymList l = DwgSymList();
  TCopyCtx x{src, f, &l, 0};
  if (!CopyDeep(x, e, out, kNilAddr)) return false;
  // Stored before the link to the layer is tried. If that fails the entity is freed, but
  // definitions copied for it are already in the list and stay there, so the heads must include
  // them.
  DwgSymListPut(l);
  if (!EntLinkToLayer(out, layer)) {
    EntFreeStorage(out);
    return false;
  }
  return true;
}

// ---- Symbol files -------------------------------------------------------------------------

int16_t SymWriteFile(PCStr path, const TSymRec& sym) {
  TPageFile* cur = CurDwgFile();
  TSymRec s;
  if (!cur || !SymGetFrom(cur, s, sym.own)) return -4;
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return -3;
  // The file is written under a temporary name beside its target and put in
  // place only when complete, so a failed write never costs the symbol file
  // that was there.
  const std::string target = StrStd(path);
  const std::string temp = target + "$";
  uint8_t* page = nullptr;
  if (!PageFileCreate(Str255(temp), f) || !PageFetch(f, 0, page, true) ||
      !SymFilePage0Init(page, kSymProgramVersion)) {
    PageFileClose(f, true);
    PageFileFree(f);
    return -3;
  }
  // The file starts with an empty symbol list, so definitions used by the body are copied into it
  // once per name, together with those they use in turn.
  TSymList nested{kNilAddr, kNilAddr, 0};
  TCopyCtx x{cur, f, &nested, 0};
  TLglAddr first = kNilAddr, last = kNilAddr, afirst = kNilAddr, alast = kNilAddr;
  bool ok = CopyEntList(x, s.firstEnt, first, last, kNilAddr) &&
            AtrCopyList(cur, s.firstAtr, f, afirst, alast);
  // Page 0 is fetched again instead of reusing the earlier pointer, since the copies have worked
  // on other pages of the file meanwhile. The heads can be filled in only now that the lists are
  // complete.
  if (ok && PageFetch(f, 0, page, true)) {
    TSymFileHeader* h = SymFileHeaderOf(page, kSymProgramVersion);
    h->firstEntity.set(first);
    h->lastEntity.set(last);
    h->firstAttr.set(afirst);
    h->lastAttr.set(alast);
    h->firstSymbol.set(nested.first);
    h->lastSymbol.set(nested.last);
    h->entityCount.set(s.entCount);
    h->min.x.set(s.min.x), h->min.y.set(s.min.y), h->min.z.set(s.min.z);
    h->max.x.set(s.max.x), h->max.y.set(s.max.y), h->max.z.set(s.max.z);
  } else {
    ok = false;
  }
  ok = ok && PageFileSync(f);  // on disk before it takes the target's name
  // The close stands left of && so that it runs even after a failure; the file must be closed
  // before it is moved.
  ok = PageFileClose(f, !ok) && ok;
  PageFileFree(f);
  if (ok && !plat::MoveFile(temp, target, true)) {
    plat::DeleteFile(temp);
    ok = false;
  }
  return ok ? 0 : -4;
}

bool SymReadFile(PCStr path, PCStr name, TSymRec& out) {
  TPageFile* cur = CurDwgFile();
  if (!cur) return false;
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return false;
  uint8_t* page = nullptr;
  int version = -1;
  if (PageFileOpen(path, f) != kPfOk || !PageFetch(f, 0, page, false) ||
      (version = SymFileBannerCheck(page)) < 0 || SymFileHeaderAt(version) < 0) {
    PageFileFree(f);
    return false;
  }
  // Held by value, because the copies below fetch other pages of the same file.
  const TSymFileHeader h = *SymFileHeaderOf(page, version);
  ShortStr<kSymNameLen> n;
  if (name && name[0]) {
    n = StrView(name);
  } else {
    // The name comes from the part after the last slash or backslash, up to its last dot:
    // "lib/door.left.sym" gives "DOOR.LEFT". A name that ends up empty is refused by SymAppend.
    std::string_view p = StrView(path);
    size_t slash = p.find_last_of("/\\");
    if (slash != std::string_view::npos) p.remove_prefix(slash + 1);
    size_t dot = p.rfind('.');
    if (dot != std::string_view::npos) p = p.substr(0, dot);
    n = Upper(p);
  }
  bool ok = true;
  const TLglAddr have = SymFindFrom(cur, SymFirst(), n);
  if (!IsNil(have) && SymGet(out, have)) {
    // Redefined: the record stays (instances name it), its body is new.
    FreeBody(cur, out.firstEnt, out.lastEnt);
    AtrDeleteAll(cur, out.firstAtr, out.lastAtr);
    out.entCount = 0;
  } else {
    ok = SymAppend(n, out);
  }
  if (ok) {
    TSymList l = DwgSymList();
    TCopyCtx x{f, cur, &l, 0};
    // Nested definitions of the file are reached through its instances.
    ok = CopyEntList(x, h.firstEntity.get(), out.firstEnt, out.lastEnt, kNilAddr) &&
         AtrCopyList(f, h.firstAttr.get(), cur, out.firstAtr, out.lastAtr);
    // Stored even when the copy failed, because definitions appended so far are already linked in
    // the file.
    DwgSymListPut(l);
    out.entCount = h.entityCount.get();
    out.min = TVec3{h.min.x.get(), h.min.y.get(), h.min.z.get()};
    out.max = TVec3{h.max.x.get(), h.max.y.get(), h.max.z.get()};
    TSymRec s;
    // Nested definitions may have been appended behind this one, so its links are read back before
    // the record is written.
    if (SymGet(s, out.own)) out.next = s.next, out.prev = s.prev;
    // SymUpdate stands first so that it runs after a failed copy too; otherwise the stored record
    // of a redefined symbol would still name the body freed above.
    ok = SymUpdate(out) && ok;
  }
  PageFileClose(f, false);
  PageFileFree(f);
  return ok;
}

// ---- Layer files ---------------------------------------------------------------------------

int16_t LyrSaveFile(const TLglAddr& layer, PCStr path) {
  TPageFile* cur = CurDwgFile();
  TLyrRec l;
  if (!cur || !GetLyr(layer, l)) return -4;
  TAtrRec a;
  const bool workspaceAllowed = KernelGlobals && (KernelGlobals->LyrFileSwitch & 1) != 0;
  // Tested before any file is created. Bit 0 of LyrFileSwitch lifts the refusal; without
  // KernelGlobals the refusal stands.
  if (!workspaceAllowed && AtrFind(l.firstAtr, ShortStr<kAtrNameLen>(kWorkspaceAtr), a)) return -99;
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return -3;
  // Written beside the target and put in place only when complete.
  const std::string target = StrStd(path);
  const std::string temp = target + "$";
  uint8_t* page = nullptr;
  if (!PageFileCreate(Str255(temp), f) || !PageFetch(f, 0, page, true) ||
      !LyrFilePage0Init(page, l.name, kLyrNameLen, kLyrProgramVersion)) {
    PageFileClose(f, true);
    PageFileFree(f);
    return -3;
  }
  // Collects the definitions used by the layer's entities, starting empty as in SymWriteFile; its
  // ends go into the header below.
  TSymList syms{kNilAddr, kNilAddr, 0};
  TCopyCtx x{cur, f, &syms, 0};
  TLglAddr first = kNilAddr, last = kNilAddr, afirst = kNilAddr, alast = kNilAddr;
  bool ok = CopyEntList(x, l.firstEnt, first, last, kNilAddr) &&
            AtrCopyList(cur, l.firstAtr, f, afirst, alast);
  if (ok && PageFetch(f, 0, page, true)) {
    TLyrFileHeader* h = LyrFileHeaderOf(page);
    h->firstEntity.set(first);
    h->lastEntity.set(last);
    h->firstSymbol.set(syms.first);
    h->lastSymbol.set(syms.last);
    h->firstAttr.set(afirst);
    h->lastAttr.set(alast);
    h->extentsMin.x.set(l.min.x), h->extentsMin.y.set(l.min.y), h->extentsMin.z.set(l.min.z);
    h->extentsMax.x.set(l.max.x), h->extentsMax.y.set(l.max.y), h->extentsMax.z.set(l.max.z);
  } else {
    ok = false;
  }
  ok = ok && PageFileSync(f);  // on disk before it takes the target's name
  ok = PageFileClose(f, !ok) && ok;
  PageFileFree(f);
  if (ok && !plat::MoveFile(temp, target, true)) {
    plat::DeleteFile(temp);
    ok = false;
  }
  return ok ? 0 : -4;
}

namespace {

// Opens the layer file, checks its banner and hands its header to `use`
// with the open drawing and the layer's record; 2 when the file does not
// open, -5 when it is no layer file, -3 when the layer is not there.
template <class Use>
int16_t WithLayerFile(PCStr path, const TLglAddr& layer, Use use) {
  // Opening and closing are kept here so that `use` can return early without releasing anything.
  // Its result is passed on unchanged.
  TPageFile* cur = CurDwgFile();
  TLyrRec l;
  if (!cur || !GetLyr(layer, l)) return -3;
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return -3;
  uint8_t* page = nullptr;
  if (PageFileOpen(path, f) != kPfOk) {
    PageFileFree(f);
    return 2;
  }
  // The answer unless page 0 can be fetched and carries a layer file's banner.
  int16_t r = -5;
  if (PageFetch(f, 0, page, false) && LyrFileBannerCheck(page) >= 0) {
    const TLyrFileHeader h = *LyrFileHeaderOf(page);
    r = use(f, h, cur, l);
  }
  PageFileClose(f, false);
  PageFileFree(f);
  return r;
}

}  // namespace

int16_t LyrLoadFile(PCStr path, const TLglAddr& layer) {
  return WithLayerFile(path, layer, [&](TPageFile* f, const TLyrFileHeader& h, TPageFile* cur, TLyrRec&) {
    TSymList syms = DwgSymList();
    TCopyCtx x{f, cur, &syms, 0};
    int16_t r = 0;
    TLglAddr at = h.firstEntity.get();
    TEntRec in, out;
    for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
      if (!EntGetFrom(in, at, f)) break;
      // The layer file's numbers belong to the layer it was saved from: every
      // loaded entity gets a number of its new layer (clients hear of it).
      in.index = 0;
      // The order matters: the copy must exist before it can be linked, and it gets its number
      // once it is on the new layer. A failure stops the load, but entities already loaded stay on
      // the layer.
      if (!CopyDeep(x, in, out, kNilAddr) || !EntLinkToLayer(out, layer) || !EntAssignCadid(out)) {
        r = -3;
        break;
      }
      at = in.next;
    }
    // Reached after a failure as well, since definitions brought in by earlier entities are
    // already in the drawing's list.
    DwgSymListPut(syms);
    return r;
  });
}

int16_t LyrLoadFileAttrs(PCStr path, const TLglAddr& layer) {
  return WithLayerFile(path, layer, [](TPageFile* f, const TLyrFileHeader& h, TPageFile* cur, TLyrRec& l) {
    const TLglAddr first = h.firstAttr.get();
    // The copies go behind the layer's existing attributes, and PutLyr then stores the changed
    // heads. A file without attributes changes nothing and gives 0. Both returns are cast because
    // a lambda's return type must be deduced alike from each.
    if (!IsNil(first) && (!AtrCopyList(f, first, cur, l.firstAtr, l.lastAtr) || !PutLyr(l))) return int16_t(-3);
    return int16_t(0);
  });
}

// ---- Long names -----------------------------------------------------------------------

bool SymLongName(const TSymRec& sym, PStr text, int cap) {
  text[0] = 0;
  // Byte 0 of the name is its length, so the search covers just the characters in use. Without a
  // "~" the attributes are not read at all.
  if (std::memchr(sym.name + 1, '~', sym.name[0]) == nullptr) return false;
  std::string joined;
  bool any = false;
  // The parts are joined in this order and a missing one is skipped: "Door " in longname1 and
  // "left" in longname3 give "Door left".
  for (const char* n : {"longname1", "longname2", "longname3"}) {
    TAtrRec a;
    if (AtrFindFrom(sym.file ? sym.file : CurDwgFile(), sym.firstAtr, ShortStr<kAtrNameLen>(n), a) &&
        (a.kind == kAtrString || a.kind == kAtrDynString)) {
      joined.append(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]);
      any = true;
    }
  }
  StrFromView(text, cap, joined);
  return any;
}

// Tests the short name and then the long name of one definition before moving on, so the earliest
// match in the list wins whichever kind it is. Long names are compared whole, without the cut of
// SameName63. `out` is used for the walk and holds the last record read when nothing matches.
bool SymFindFromLong(PCStr name, TSymRec& out) {
  TLglAddr at = SymFirst();
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!SymGet(out, at)) return false;
    if (SameName63(out.name, name)) return true;
    Str255 lng;
    if (SymLongName(out, lng, Str255::cap) &&
        Upper(lng.view()) == Upper(StrView(name)))
      return true;
    at = out.next;
  }
  return false;
}
