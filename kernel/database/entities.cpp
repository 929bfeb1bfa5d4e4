// Entities of the open drawing.
#include "kernel/database/entities.h"

#include "kernel/database/entkinds.h"

#include <cmath>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/cadidindex.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/recio.h"
#include "kernel/database/selsets.h"
#include "libs/vxformat/vertex.h"
#include "libs/vxformat/walldim.h"

namespace {
TEntEventHook gEntEventHook = nullptr;
}  // namespace

namespace {

constexpr int32_t kMaxList = int32_t(kMaxPages) * (kChunksPerPage - 1);
constexpr int kMaxNesting = 8;  // dependent records own dependents at most this deep

TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : CurDwgFile(); }

// Chunk 1 word 1 (next) or 2 (previous) of the entity at a.
bool SetEntLink(TPageFile* f, const TLglAddr& a, int word, const TLglAddr& v) {
  if (!RecAddrUsable(f, a)) return false;
  TChunk* c = BlockPtr(f, a, true);
  if (!c) return false;
  ChunkPutAddr(*c, word, v);
  return true;
}
bool GetEntLink(TPageFile* f, const TLglAddr& a, int word, TLglAddr& v) {
  if (!RecAddrUsable(f, a)) return false;
  const TChunk* c = BlockPtr(f, a, false);
  if (!c) return false;
  v = ChunkGetAddr(*c, word);
  return true;
}

// The flag word of chunk 1 (bytes 30-31).
// A flag that already has the value is left alone: its page is not marked
// changed, so a drawing only opened (whose last group is ended again at
// the first prompt) is still the one on disk.
bool SetFlagBit(TPageFile* f, const TLglAddr& a, uint16_t bit, bool on) {
  if (!RecAddrUsable(f, a)) return false;
  const TChunk* r = BlockPtr(f, a, false);
  if (!r) return false;
  const uint16_t was = GetLeU16(reinterpret_cast<const uint8_t*>(r) + 30);
  const uint16_t v = on ? uint16_t(was | bit) : uint16_t(was & ~bit);
  if (v == was) return true;
  TChunk* c = BlockPtr(f, a, true);
  if (!c) return false;
  PutLeU16(reinterpret_cast<uint8_t*>(c) + 30, v);
  return true;
}

// Implausible key coordinates are reported and set to 0.
void SaneKeyCoords(TEntRec& e) {
  int n;
  const TKeyField* k = EntKeyFields(e.kind, n);
  TOpenDrawing* d = Dwg();
  for (int i = 0; i < n; ++i)
    if (FloatRepair(EntKeyValue(e, k[i])) && d && d->ui) d->ui->ImplausibleCoordinate(e.kind, k[i].coord);
}

// Takes the entity out of its list: its neighbours' links, and the ends and
// count of its layer. With `onLayer` the entity must be in its layer's list
// (database errors 27, 28 otherwise); without it only neighbours are
// relinked and the layer's ends fixed when they name it.
bool Unlink(TPageFile* f, TEntRec& e, bool onLayer) {
  TLyrRec l;
  const bool haveLyr = GetLyrFrom(f, e.layer, l);
  TLglAddr v;
  if (!IsNil(e.prev)) {
    if (!GetEntLink(f, e.prev, 1, v) || !LglAddrEqual(v, e.own)) {
      ReportDbError(kDbErrUnlinkPrev);
      return false;
    }
  } else if (onLayer && (!haveLyr || !LglAddrEqual(l.firstEnt, e.own))) {
    ReportDbError(kDbErrUnlinkPrev);
    return false;
  }
  if (!IsNil(e.next)) {
    if (!GetEntLink(f, e.next, 2, v) || !LglAddrEqual(v, e.own)) {
      ReportDbError(kDbErrUnlinkNext);
      return false;
    }
  } else if (onLayer && (!haveLyr || !LglAddrEqual(l.lastEnt, e.own))) {
    ReportDbError(kDbErrUnlinkNext);
    return false;
  }
  bool lyrChanged = false;
  if (!IsNil(e.prev)) SetEntLink(f, e.prev, 1, e.next);
  else if (haveLyr && LglAddrEqual(l.firstEnt, e.own)) l.firstEnt = e.next, lyrChanged = true;
  if (!IsNil(e.next)) SetEntLink(f, e.next, 2, e.prev);
  else if (haveLyr && LglAddrEqual(l.lastEnt, e.own)) l.lastEnt = e.prev, lyrChanged = true;
  if (onLayer && haveLyr) {
    if (l.cnt > 0) --l.cnt;
    lyrChanged = true;
  }
  if (lyrChanged) PutLyrBlocks(l);
  SetNil(e.next);
  SetNil(e.prev);
  return true;
}

// The list fields of a layer record set in place: its first chunk holds the
// count (word 4) and the first and last entity (words 6 and 7).
bool SetLayerList(TPageFile* f, const TLyrRec& l) {
  if (!RecAddrUsable(f, l.own)) return false;
  TChunk* c = BlockPtr(f, l.own, true);
  if (!c) return false;
  ChunkPutI32(*c, 4, l.cnt);
  ChunkPutAddr(*c, 6, l.firstEnt);
  ChunkPutAddr(*c, 7, l.lastEnt);
  return true;
}

// Appends a record just stored with its links (next nil, previous the
// layer's last entity) to the end of the list of layer `l`.
bool LinkNewAtEndOf(TPageFile* f, const TEntRec& e, TLyrRec& l) {
  if (IsNil(l.lastEnt)) {
    l.firstEnt = e.own;
  } else if (!SetEntLink(f, l.lastEnt, 1, e.own)) {
    ReportDbError(kDbErrUnlinkNext);
    return false;
  }
  l.lastEnt = e.own;
  ++l.cnt;
  SetLayerList(f, l);
  return true;
}

// Appends the entity (own set, chain stored) to the end of the list of layer
// `l` (its record as read).
bool LinkAtEndOf(TPageFile* f, TEntRec& e, TLyrRec& l) {
  e.layer = l.own;
  e.prev = l.lastEnt;
  SetNil(e.next);
  return LinkNewAtEndOf(f, e, l) && SetEntLink(f, e.own, 1, e.next) && SetEntLink(f, e.own, 2, e.prev);
}

bool LinkAtEnd(TPageFile* f, TEntRec& e, const TLglAddr& layer) {
  TLyrRec l;
  if (!GetLyrFrom(f, layer, l)) return false;
  return LinkAtEndOf(f, e, l);
}

void FreeOwned(TPageFile* f, TEntRec& e, int depth);

// Frees a list of entity records linked through next (holes, inner
// polylines, wall parts) with what they own.
void FreeEntList(TPageFile* f, const TLglAddr& first, int depth) {
  TLglAddr at = first;
  TEntRec r;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!EntGetFrom(r, at, f)) break;
    const TLglAddr next = r.next;
    FreeOwned(f, r, depth + 1);
    at = next;
  }
}

// Frees a vertex list (one chunk each, linked through next).
void FreeVertices(TPageFile* f, const TLglAddr& first) {
  TLglAddr at = first;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!RecAddrUsable(f, at)) break;
    const TChunk* c = BlockPtr(f, at, false);
    if (!c) break;
    TVertexData v;
    VertexUnpack(*c, v);
    BlockFree(f, at);
    at = v.next;
  }
}

// Frees a wall-dimension part chain (five-chunk records linked through next).
void FreeWallDimParts(TPageFile* f, const TLglAddr& first) {
  TLglAddr at = first;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    TLglAddr next;
    if (!GetEntLink(f, at, 1, next)) break;
    BlockChainFree(f, at);
    at = next;
  }
}

void FreeOwned(TPageFile* f, TEntRec& e, int depth) {
  if (f == CurDwgFile())
    for (int16_t n = 0; n < 16; ++n)
      if (uint16_t(e.ss) & (1u << n)) SelSetRemoveMember(n, e.own);
  AtrDeleteAll(f, e.firstAtr, e.lastAtr);
  if (depth < kMaxNesting) {
    int n;
    const TOwnedList* lists = EntOwnedLists(e.kind, n);
    for (int i = 0; i < n; ++i) {
      const TLglAddr& first = EntListFirst(e, lists[i]);
      switch (lists[i].records) {
        case TListRecords::Entities: FreeEntList(f, first, depth); break;
        case TListRecords::Vertices: FreeVertices(f, first); break;
        case TListRecords::DimParts: FreeWallDimParts(f, first); break;
      }
    }
  }
  BlockChainFree(f, e.own);
  SetNil(e.own);
}

bool LayerUsable(TPageFile* f, const TLglAddr& layer) {
  TLyrRec l;
  if (!GetLyrFrom(f, layer, l)) return false;
  return f != CurDwgFile() || LyrIsUsable(l);
}

// The layer records entities were last added to, with their chunks as
// read: chunks that read the same again are the same record, unpacked once
// (an import adds thousands of entities to a layer in a row).
struct TLayerSeen {
  TPageFile* file = nullptr;
  TLglAddr own{};
  TChunk raw[kLyrChunks];
  TLyrRec rec;
};
TLayerSeen g_layersSeen[4];
unsigned g_layersSeenNext = 0;

// GetLyrFrom through the records seen; the slot of the record, nil when it
// cannot be read.
TLayerSeen* ReadLayerSeen(TPageFile* f, const TLglAddr& at, TLyrRec& l) {
  TChunk c[kLyrChunks + 1];
  if (RecChainRead(f, at, c, kLyrChunks + 1) != kLyrChunks) return nullptr;
  for (TLayerSeen& s : g_layersSeen)
    if (s.file == f && LglAddrEqual(s.own, at) && std::memcmp(s.raw, c, sizeof s.raw) == 0) {
      l = s.rec;
      return &s;
    }
  LyrRecUnpack(c, at, f, l);
  TLayerSeen& s = g_layersSeen[g_layersSeenNext++ % 4];
  s.file = f;
  s.own = at;
  std::memcpy(s.raw, c, sizeof s.raw);
  s.rec = l;
  return &s;
}

// The seen record after SetLayerList wrote its list fields.
void LayerSeenListSet(TLayerSeen& s, const TLyrRec& l) {
  ChunkPutI32(s.raw[0], 4, l.cnt);
  ChunkPutAddr(s.raw[0], 6, l.firstEnt);
  ChunkPutAddr(s.raw[0], 7, l.lastEnt);
  s.rec.cnt = l.cnt;
  s.rec.firstEnt = l.firstEnt;
  s.rec.lastEnt = l.lastEnt;
}

bool AddCore(TPageFile* f, TEntRec& e, const TLglAddr& layer) {
  TLyrRec l;  // read once: checked here, its list extended below
  TLayerSeen* seen = f ? ReadLayerSeen(f, layer, l) : nullptr;
  if (!seen || (f == CurDwgFile() && !LyrIsUsable(l))) return false;
  e.user0 = e.user1 = e.user2 = e.user3 = 0;
  e.ss = 0;
  SetNil(e.firstAtr);
  SetNil(e.lastAtr);
  SetNil(e.next);
  SetNil(e.prev);
  e.layer = layer;
  e.file = f;
  if (e.kind == VXEntTxt && e.text.txt[0] == 0) {
    // nothing special: an empty text is stored with its five chunks
  }
  // The record goes in with its place at the end of the list (its previous
  // entity the layer's last); then the neighbour and the layer name it.
  e.prev = l.lastEnt;
  const int16_t n = EntBlockCount(e);
  TChunk c[kEntMaxChunks];
  TLglAddr head;
  if (EntRecPack(e, c, kEntMaxChunks) != kEntOk || !BlockChainAlloc(f, head, n, true)) return false;
  e.own = head;
  if (!RecChainWrite(f, head, c, n) || !LinkNewAtEndOf(f, e, l)) {
    BlockChainFree(f, head);
    SetNil(e.own);
    seen->file = nullptr;  // read again next time
    return false;
  }
  LayerSeenListSet(*seen, l);
  DwgNoteEntWrite(f, TEntWrite::kPlaced, e);
  CadidIndexNoteWrite(f, layer, e.index, e.kind, e.own);
  TOpenDrawing* d = Dwg();
  if (d && f == CurDwgFile() && d->defaultSelSet >= 0 && d->defaultSelSet < 16) {
    SelSetAdd(d->defaultSelSet, e);
  }
  return true;
}

// The stored record's links, ss and layer; false when it cannot be read.
bool StoredHeader(TPageFile* f, const TLglAddr& addr, TEntRec& s) {
  const TLglAddr at = addr;
  TChunk c[2];
  if (RecChainRead(f, at, c, 2) < 0) {
    // a chain longer than two chunks: read the first two only
    TLglAddr a[kEntMaxChunks];
    if (RecChainAddrs(f, at, a, kEntMaxChunks) < 2) return false;
    std::memcpy(&c[0], BlockPtr(f, a[0], false), sizeof(TChunk));
    std::memcpy(&c[1], BlockPtr(f, a[1], false), sizeof(TChunk));
  }
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  EntUnpackHeader(c[0], c[1], s);
  s.own = at;
  s.file = f;
  return true;
}

bool MoveToLayer(TPageFile* f, TEntRec& e, const TLglAddr& layer) {
  if (!Unlink(f, e, true)) return false;
  return LinkAtEnd(f, e, layer);
}

bool UpdateCore(TEntRec& e, bool checks, bool keepLayer) {
  TPageFile* f = FileOf(e);
  TEntRec s;
  if (!f || IsNil(e.own) || !StoredHeader(f, e.own, s)) return false;
  if (keepLayer) e.layer = s.layer;
  if (checks) {
    SaneKeyCoords(e);
    if (!LayerUsable(f, s.layer) || !LayerUsable(f, e.layer)) {
      EntGetFrom(e, e.own, f);
      return false;
    }
  }
  e.file = f;
  e.next = s.next;
  e.prev = s.prev;
  e.ss = s.ss;
  if (!LglAddrEqual(e.layer, s.layer)) {
    const TLglAddr target = e.layer;
    e.layer = s.layer;
    if (!MoveToLayer(f, e, target)) return false;
  }
  return EntPutTo(e);
}

}  // namespace

// ---- Plausible values -------------------------------------------------------------

bool FloatSane(float v) {
  if (!std::isfinite(v)) return false;
  const float a = std::fabs(v);
  return a == 0.0f || (double(a) >= 1e-40 && double(a) <= 1e40);
}

bool FloatRepair(float& v) {
  if (FloatSane(v)) return false;
  v = 0.0f;
  return true;
}

float ClampCoord(float v) {
  constexpr float kLimit = 5.04e11f;
  if (!FloatSane(v) || std::fabs(v) <= 1e-6f) return 0.0f;
  return v > kLimit ? kLimit : (v < -kLimit ? -kLimit : v);
}

bool PointSane(const TVec3& p) { return FloatSane(p.x) && FloatSane(p.y) && FloatSane(p.z); }

// ---- Pens ------------------------------------------------------------------------------

void PenSetDefaults() {
  if (TOpenDrawing* d = Dwg()) d->pen = TLineAttr{1, 1, 1, 0, 314.96f, 0.0f};
}

void EntGetProps(const TEntRec& e, TLineAttr& pen) {
  pen.color = e.color;
  pen.linetype = e.linetype;
  pen.width = e.width;
  pen.attr = e.attr;
  pen.spacing = e.factor;
  pen.ovrshut = e.ovrshut;
}

void EntSetProps(TEntRec& e, const TLineAttr& pen) {
  e.color = pen.color;
  e.linetype = pen.linetype;
  e.width = pen.width;
  e.attr = pen.attr;
  e.factor = pen.spacing;
  e.ovrshut = pen.ovrshut;
}

// ---- Reading ------------------------------------------------------------------------

void EntInit(TEntRec& e, int16_t kind) {
  ClearBytes(&e, sizeof e);
  e.kind = kind;
  TOpenDrawing* d = Dwg();
  EntSetProps(e, d ? d->pen : TLineAttr{1, 1, 1, 0, 314.96f, 0.0f});
  SetNil(e.own);
  SetNil(e.next);
  SetNil(e.prev);
  SetNil(e.layer);
  SetNil(e.firstAtr);
  SetNil(e.lastAtr);
  e.file = CurDwgFile();
  const float base = KernelGlobals ? KernelGlobals->CurBase : 0.0f;
  const float hite = KernelGlobals ? KernelGlobals->CurHite : 0.0f;
  EntInitKindPart(e, base, hite);
}

bool EntGetFrom(TEntRec& e, const TLglAddr& addr, TPageFile* file) {
  const TLglAddr at = addr;  // addr may be a field of e
  TChunk c[kEntMaxChunks];
  int n = RecChainRead(file, at, c, kEntMaxChunks);
  if (n < 2) return false;
  return EntRecUnpack(c, n, at, file, e) == kEntOk;
}

bool EntGet(TEntRec& e, const TLglAddr& at) { return EntGetFrom(e, at, CurDwgFile()); }

bool EntGetChecked(TEntRec& e, const TLglAddr& at) {
  if (EntGet(e, at)) return true;
  ReportDbError(kDbErrEntGet);
  return false;
}

bool EntGetHeader(TEntRec& e, const TLglAddr& at) {
  TPageFile* f = CurDwgFile();
  if (!StoredHeader(f, at, e)) return false;
  return EntKindValid(e.kind);
}

// ---- Storing -------------------------------------------------------------------------------

bool EntPutTo(TEntRec& e) {
  TPageFile* f = FileOf(e);
  if (!RecAddrUsable(f, e.own)) return false;
  TChunk c[kEntMaxChunks];
  if (EntRecPack(e, c, kEntMaxChunks) != kEntOk) return false;
  const int16_t n = EntBlockCount(e);
  TLglAddr head = e.own;
  if (!BlockChainResize(f, head, n)) return false;
  CadidIndexNoteWrite(f, e.layer, e.index, e.kind, head);
  const bool ok = RecChainWrite(f, head, c, n);
  if (ok && LglAddrEqual(head, e.own)) DwgNoteEntWrite(f, TEntWrite::kPlaced, e);
  else DwgNoteChange(f);
  return ok;
}

namespace {
TEntAddedHook gEntAddedHook = nullptr;
}  // namespace

void EntAddedHookSet(TEntAddedHook hook) { gEntAddedHook = hook; }

bool EntAdd(TEntRec& e, const TLineAttr& pen, const TLglAddr& layer) {
  EntSetProps(e, pen);
  if (!AddCore(CurDwgFile(), e, layer)) return false;
  if (gEntAddedHook) gEntAddedHook(e);
  return true;
}

bool EntAddFrom(TPageFile* file, TEntRec& e, const TLglAddr& layer) { return AddCore(file, e, layer); }

bool EntLinkToLayer(TEntRec& e, const TLglAddr& layer) {
  TPageFile* f = FileOf(e);
  if (!RecAddrUsable(f, e.own) || !LinkAtEnd(f, e, layer)) return false;
  return EntPutTo(e);
}

bool EntUpdate(TEntRec& e) { return UpdateCore(e, true, false); }

bool EntUpdateEx(TEntRec& e, int16_t option) {
  if (UpdateCore(e, true, option == 1)) return true;
  ReportDbError(kDbErrUpdateEx);
  return false;
}

bool EntUpdateInPlace(TEntRec& e) { return UpdateCore(e, false, false); }

// ---- Deleting ---------------------------------------------------------------------------------

bool EntDelete(TEntRec& e) {
  TPageFile* f = FileOf(e);
  TEntRec s;
  if (!f || IsNil(e.own) || !StoredHeader(f, e.own, s)) return false;
  if (!LayerUsable(f, s.layer)) return false;
  // The stored links and set bits count, not a stale copy's.
  e.next = s.next;
  e.prev = s.prev;
  e.ss = s.ss;
  e.layer = s.layer;
  TEntRec full;
  if (!EntGetFrom(full, e.own, f)) full = e;
  full.next = s.next, full.prev = s.prev, full.ss = s.ss, full.layer = s.layer;
  EntTellDeleted(full);
  if (!Unlink(f, full, true)) return false;
  const TLglAddr own = full.own;
  FreeOwned(f, full, 0);
  SetNil(e.own);
  full.own = own;  // the freeing clears it; the note names the entity that went
  DwgNoteEntWrite(f, TEntWrite::kRemoved, full);
  return true;
}

bool EntFreeStorage(TEntRec& e) {
  TPageFile* f = FileOf(e);
  TEntRec s;
  if (!f || IsNil(e.own) || !StoredHeader(f, e.own, s)) return false;
  TEntRec full;
  if (!EntGetFrom(full, e.own, f)) full = e;
  full.next = s.next, full.prev = s.prev, full.ss = s.ss;
  if (!Unlink(f, full, false)) return false;
  const TLglAddr own = full.own;
  FreeOwned(f, full, 0);
  SetNil(e.own);
  full.own = own;  // the freeing clears it; the note names the entity that went
  DwgNoteEntWrite(f, TEntWrite::kRemoved, full);
  return true;
}

// ---- Groups, marks, sets --------------------------------------------------------------------------

bool EntSetGroupEndAt(TPageFile* file, const TLglAddr& at, bool flag) {
  return SetFlagBit(file, at, kEntFlagLast, flag);
}

bool EntEndGroup(TEntRec& e) {
  e.last = 1;
  return EntSetGroupEndAt(FileOf(e), e.own, true);
}

TLglAddr EntStoredPrev(TPageFile* file, const TLglAddr& at) {
  TLglAddr v = kNilAddr;
  if (!GetEntLink(file, at, 2, v)) return kNilAddr;
  return v;
}

bool EntGetGroupFirst(TEntRec& e) {
  TPageFile* f = FileOf(e);
  TEntRec p;
  for (int32_t i = 0; i < kMaxList && !IsNil(e.prev); ++i) {
    if (!EntGetFrom(p, e.prev, f) || p.last) return true;
    e = p;
  }
  return true;
}

bool EntAddToGroup(TEntRec& e, const TEntRec& after) {
  TPageFile* f = FileOf(e);
  TEntRec a;
  if (!EntGetFrom(a, after.own, f) || LglAddrEqual(a.own, e.own)) return false;
  TEntRec s;
  if (!StoredHeader(f, e.own, s)) return false;
  e.next = s.next, e.prev = s.prev, e.layer = s.layer;
  if (!Unlink(f, e, true)) return false;
  if (!EntGetFrom(a, after.own, f)) return false;  // its links may have changed
  TLyrRec l;
  if (!GetLyrFrom(f, a.layer, l)) return false;
  e.layer = a.layer;
  e.prev = a.own;
  e.next = a.next;
  // The new member takes over the group end when `after` held it.
  e.last = a.last;
  if (a.last) SetFlagBit(f, a.own, kEntFlagLast, false);
  SetEntLink(f, a.own, 1, e.own);
  if (IsNil(a.next)) l.lastEnt = e.own;
  else SetEntLink(f, a.next, 2, e.own);
  ++l.cnt;
  PutLyrBlocks(l);
  return EntPutTo(e);
}

bool EntSetMark(TEntRec& e, bool on) {
  e.mark = on ? 1 : 0;
  return SetFlagBit(FileOf(e), e.own, kEntFlagMark, on);
}

bool EntSetSelSetBit(TEntRec& e, int16_t n, bool on) {
  if (n < 0 || n > 15) return false;
  const uint16_t bit = uint16_t(1u << n);
  e.ss = int16_t(on ? (uint16_t(e.ss) | bit) : (uint16_t(e.ss) & ~bit));
  TPageFile* f = FileOf(e);
  TLglAddr a[kEntMaxChunks];
  if (RecChainAddrs(f, e.own, a, kEntMaxChunks) < 2) return false;
  TChunk* c2 = BlockPtr(f, a[1], true);
  if (!c2) return false;
  uint8_t* w = reinterpret_cast<uint8_t*>(c2) + 16;
  uint16_t v = GetLeU16(w);
  PutLeU16(w, on ? uint16_t(v | bit) : uint16_t(v & ~bit));
  return true;
}

bool EntMoveToLayer(TEntRec& e, const TLglAddr& layer) {
  TPageFile* f = FileOf(e);
  TEntRec s;
  if (!StoredHeader(f, e.own, s)) return false;
  e.next = s.next, e.prev = s.prev, e.layer = s.layer;
  if (LglAddrEqual(s.layer, layer)) return true;
  if (!MoveToLayer(f, e, layer)) return false;
  return EntPutTo(e);
}

// ---- CADIDs --------------------------------------------------------------------------------

void EntEventHookSet(TEntEventHook hook) { gEntEventHook = hook; }

bool EntAssignCadid(TEntRec& e) {
  if (e.index != 0) return true;
  int32_t id = LyrNewCadid(e.layer);
  if (id == 0) return false;
  e.index = id;
  if (!EntUpdateInPlace(e)) return false;
  if (gEntEventHook) gEntEventHook(kEntEventCreated, e);
  return true;
}

void EntTellDeleted(const TEntRec& e) {
  if (gEntEventHook && e.index != 0) gEntEventHook(kEntEventDeleted, e);
}

void EntTellCreated(const TEntRec& e) {
  if (gEntEventHook && e.index != 0) gEntEventHook(kEntEventCreated, e);
}

bool EntClearCadid(TEntRec& e) {
  e.index = 0;
  return EntUpdateInPlace(e);
}

bool EntInheritCadid(TEntRec& e, const TEntRec& source) {
  e.index = source.index;
  if (source.last) e.last = 1;
  if (!EntUpdateInPlace(e)) return false;
  if (gEntEventHook && e.index != 0) gEntEventHook(kEntEventCreated, e);
  return true;
}

namespace {
bool FindLayerOf(const char* layerName8, TLglAddr& lyr) {
  ShortStr<8> name;
  int len = 8;
  while (len > 0 && (layerName8[len - 1] == ' ' || layerName8[len - 1] == 0)) --len;
  name = std::string_view(layerName8, size_t(len));
  return LyrFind(name, lyr);
}
}  // namespace

bool EntFindByLayerCadid(TEntRec& e, const char* layerName8, int32_t cadid) {
  if (cadid == 0) return false;
  TLglAddr lyr;
  if (!FindLayerOf(layerName8, lyr)) return false;
  TLglAddr hit;
  switch (CadidIndexFind(lyr, cadid, 0, hit)) {
    case TCadidAnswer::kFound: return EntGet(e, hit);
    case TCadidAnswer::kAbsent: return false;
    case TCadidAnswer::kWalk: break;
  }
  return EntFindByLayerCadidWalk(e, layerName8, cadid);
}

bool EntFindByLayerCadidWalk(TEntRec& e, const char* layerName8, int32_t cadid) {
  if (cadid == 0) return false;
  TLglAddr lyr;
  if (!FindLayerOf(layerName8, lyr)) return false;
  TLyrRec l;
  if (!GetLyr(lyr, l)) return false;
  TLglAddr at = l.firstEnt;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!EntGet(e, at)) return false;
    if (e.index == cadid) return true;
    at = e.next;
  }
  return false;
}

bool EntGetLayerCadid(TEntRec& e, char* layerName8, int32_t& cadid) {
  TLyrRec l;
  if (!GetLyrFrom(FileOf(e), e.layer, l)) return false;
  std::memcpy(layerName8, l.name, 8);
  if (e.index == 0 && !EntAssignCadid(e)) return false;
  cadid = e.index;
  return true;
}

// ---- Elevations and point attributes ------------------------------------------------------

namespace {
// The record's base and height fields by kind; nil for kinds without them.
void BaseHite(TEntRec& e, float*& base, float*& hite) {
  base = EntBaseField(e);
  hite = EntHiteField(e);
}
}  // namespace

bool EntGetBase(const TEntRec& e, float& base) {
  float *b, *h;
  BaseHite(const_cast<TEntRec&>(e), b, h);
  if (!b) return false;
  base = *b;
  return true;
}
bool EntGetHite(const TEntRec& e, float& hite) {
  float *b, *h;
  BaseHite(const_cast<TEntRec&>(e), b, h);
  if (!h) return false;
  hite = *h;
  return true;
}
bool EntSetBase(TEntRec& e, float base) {
  float *b, *h;
  BaseHite(e, b, h);
  if (!b) return false;
  *b = base;
  return true;
}
bool EntSetHite(TEntRec& e, float hite) {
  float *b, *h;
  BaseHite(e, b, h);
  if (!h) return false;
  *h = hite;
  return true;
}

bool EntSetPointAtr(TEntRec& e, int16_t msg, int32_t x, int32_t y, int32_t z) {
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, msg, nullptr);
  TAtrRec a;
  const bool found = AtrFindFrom(FileOf(e), e.firstAtr, name, a) && a.kind == kAtrPoint;
  if (!found) {
    AtrInit(a, kAtrPoint);
    std::memcpy(a.name, name.b, size_t(name.len()) + 1);
  }
  a.Pnt = TVec3{float(x), float(y), float(z)};
  if (found) return AtrUpdate(a);
  if (!AtrAddTo(FileOf(e), a, e.firstAtr, e.lastAtr)) return false;
  return EntUpdateInPlace(e);
}

bool EntGetPointAtr(const TEntRec& e, int16_t msg, int32_t& x, int32_t& y, int32_t& z) {
  x = y = z = 0;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, msg, nullptr);
  TAtrRec a;
  if (!AtrFindFrom(e.file ? e.file : CurDwgFile(), e.firstAtr, name, a) || a.kind != kAtrPoint)
    return false;
  x = int32_t(std::lround(a.Pnt.x));
  y = int32_t(std::lround(a.Pnt.y));
  z = int32_t(std::lround(a.Pnt.z));
  return true;
}

bool EntDeleteAtrByMsg(TEntRec& e, int16_t msg) {
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, msg, nullptr);
  TAtrRec a;
  if (!AtrFindFrom(FileOf(e), e.firstAtr, name, a)) return false;
  if (!AtrDelete(a, e.firstAtr, e.lastAtr)) return false;
  return EntUpdateInPlace(e);
}
