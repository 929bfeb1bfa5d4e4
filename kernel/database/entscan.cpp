// Entity scans and picks (entscan.h).
//
// A walk keeps its place in the record: the layer being walked (kinds 0-2),
// the selection-set block and slot (kind 4); chains follow the next links of
// the record last given. Filters that need only the header (kind, mark) are
// tested on chunks 1 and 2; the others read the whole record.

#include "kernel/database/entscan.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entgeom.h"
#include "kernel/database/selsetglue.h"
#include "libs/vxformat/page0.h"
#include "platform/text/codepage.h"

namespace {

bool KindInFilter(const TEntScan& s, int kind) {
  if (!s.typeFilter) return true;
  // The range test must come before the lookup, as a kind outside it could index past the filter
  // bytes.
  if (kind < kEntKindFirst || kind > kEntKindLast) return false;
  // One bit per kind: kind 14 is bit 6 of byte 1, the same place ScanAddType sets.
  return (s.types[kind >> 3] >> (kind & 7)) & 1;
}

// Reads just enough to filter and to follow links. The address is checked against the page count
// and the block's in-use state before it is followed, so a bad link in the drawing gives false.
bool ReadHeader(TPageFile* file, const TLglAddr& at, TEntData& h) {
  if (IsNil(at) || !file || !LglAddrInRange(at, file->pageCount) || !BlockInUse(file, at)) return false;
  TChunk* c1 = BlockPtr(file, at, false);
  if (!c1) return false;
  // The chunk is copied before the second BlockPtr call, so nothing depends on c1 staying valid
  // across it.
  TChunk first = *c1;
  TLglAddr l2 = ChunkLink(first);
  if (LglAddrEndsChain(l2) || !LglAddrInRange(l2, file->pageCount)) return false;
  TChunk* c2 = BlockPtr(file, l2, false);
  if (!c2) return false;
  std::memset(&h, 0, sizeof h);
  EntUnpackHeader(first, *c2, h);
  // The record's address is taken from the caller.
  h.own = at;
  return EntKindValid(h.kind);
}

// The attribute chain of the entity holds one named as the scan's filter
// (the name cut to 12 characters, blank-padded on file, case-insensitive).
bool HasAtrNamed(TPageFile* file, const TEntData& e, const unsigned char* name) {
  char want[kScanAtrNameLen];
  // Names are compared as fixed 12-character fields, so the wanted name is padded with blanks to
  // match the padding on file.
  std::memset(want, ' ', sizeof want);
  for (int i = 0; i < name[0] && i < kScanAtrNameLen; i++) want[i] = char(name[1 + i]);
  TLglAddr a = e.firstAtr;
  // The counter ends the walk should damaged links form a ring; the other chain walks here have
  // such a bound too.
  for (int guard = 0; !IsNil(a) && guard < 100000; guard++) {
    if (!LglAddrInRange(a, file->pageCount) || !BlockInUse(file, a)) return false;
    TChunk* c = BlockPtr(file, a, false);
    if (!c) return false;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(c);
    bool same = true;
    for (int i = 0; i < kScanAtrNameLen && same; i++) {
      // The name starts at byte 16 of the attribute's chunk. Both sides are upper-cased before
      // comparing, which makes the match independent of case.
      unsigned char x = p[16 + i], y = uint8_t(want[i]);
      x = plat::CharUpper(plat::kAsciiCase, x);
      y = plat::CharUpper(plat::kAsciiCase, y);
      same = x == y;
    }
    if (same) return true;
    a = ChunkGetAddr(*c, 1);
  }
  return false;
}

bool LayerOn(const TLyrRec& l) { return l.Visible != 0; }
// Usable layers: the layer service's test (lock level, owner station).
bool LayerUsable(const TLyrRec& l) { return LyrUsableForScan(l); }

TScanAreaTest gAreaTest = nullptr;

// The area filters on the whole record.
bool AreaPasses(const TEntScan& s, TEntRec& e) {
  // An installed test replaces the window and polygon checks below completely, so it has to honour
  // both filters and the crossing flag itself.
  if (gAreaTest) return gAreaTest(s, e);
  static thread_local TEntOutline o;  // kept between calls: no allocation per entity
  EntPlanOutline(e, o);
  // An entity without outline points cannot lie in an area, so it is dropped whenever an area
  // filter is on.
  if (o.pts.empty()) return false;
  if (s.window && !OutlineInWindow(o, s.winMin, s.winMax, s.crossing)) return false;
  // With both a window and a polygon set, the outline must satisfy the two of them.
  if (s.polygon && !OutlineInPolygon(o, s.poly, s.polyCount, s.polyMin, s.polyMax, s.crossing))
    return false;
  return true;
}

// The entity at `at` passes every filter of the scan.
bool Passes(TEntScan& s, const TLglAddr& at, const TEntData& h) {
  // The tests run from cheap to costly: kind and mark need only the header, the attribute test
  // follows a chain, and the area test reads the whole record and builds its outline.
  if (!KindInFilter(s, h.kind)) return false;
  if (s.skipMarked && h.mark) return false;
  if (s.atrFilter && !HasAtrNamed(s.file, h, s.atrName)) return false;
  if (s.window || s.polygon) {
    static thread_local TEntRec e;
    if (!ScanReadEnt(s.file, at, e) || !AreaPasses(s, e)) return false;
  }
  return true;
}

// Layer walks (kinds 0-2): enter a layer; false when it is not to be walked.
bool EnterLayer(TEntScan& s, const TLglAddr& layer, TLglAddr& first) {
  TLyrRec l;
  // The scan is changed only after all tests have passed, so a refused layer leaves s.layer and
  // s.stopAt as they were.
  if (!ScanReadLayer(s.file, layer, l)) return false;
  if (s.kind == kScanLayersOn && !LayerOn(l)) return false;
  if (s.usableOnly && !LayerUsable(l)) return false;
  s.layer = layer;
  // The last entity is noted on entry. Entities appended during the walk come after it, which is
  // how skipAppended recognises them.
  s.stopAt = l.lastEnt;
  first = l.firstEnt;
  return true;
}

TLglAddr NextLayer(TEntScan& s, const TLglAddr& layer) {
  TLyrRec l;
  // The layer is read again just for its link, so a layer that is switched off still leads to its
  // successor, while an unreadable one ends the list.
  if (!ScanReadLayer(s.file, layer, l)) return kNilAddr;
  return l.next;
}

// From `at` on (at included) the first entity of the layer walk that passes;
// moves to the following layers for kinds 1 and 2.
TLglAddr WalkLayers(TEntScan& s, TLglAddr at) {
  for (int layers = 0; layers < 100000; layers++) {
    for (int guard = 0; !IsNil(at) && guard < 1000000; guard++) {
      TEntData h;
      if (!ReadHeader(s.file, at, h)) break;  // a damaged chain ends the layer
      if (Passes(s, at, h)) return at;
      // This test comes after Passes, so the last original entity is still offered before the
      // layer ends.
      if (s.skipAppended && LglAddrEqual(at, s.stopAt)) break;
      at = h.next;
    }
    if (s.kind == kScanLayer) return kNilAddr;
    TLglAddr layer = NextLayer(s, s.layer);
    for (;;) {
      if (IsNil(layer)) return kNilAddr;
      // For an empty layer EnterLayer succeeds with a nil first entity; the inner loop then does
      // nothing and the outer loop goes on to the next layer.
      if (EnterLayer(s, layer, at)) break;
      layer = NextLayer(s, layer);
    }
  }
  return kNilAddr;
}

TLglAddr WalkChain(TEntScan& s, TLglAddr at) {
  for (int guard = 0; !IsNil(at) && guard < 1000000; guard++) {
    TEntData h;
    // A chain has no following layer to continue with, so an unreadable record ends the whole
    // scan.
    if (!ReadHeader(s.file, at, h)) return kNilAddr;
    if (Passes(s, at, h)) return at;
    // Tested after Passes, so that the single entity or the last of the group is itself considered
    // first.
    if (s.single || (s.group && h.last)) return kNilAddr;
    at = h.next;
  }
  return kNilAddr;
}

TLglAddr WalkSet(TEntScan& s, TLglAddr member) {
  for (int guard = 0; !IsNil(member) && guard < 1000000; guard++) {
    TEntData h;
    // A member counts only if its own header also carries the set's bit, for set 3 bit 3. An entry
    // that is unreadable or lacks the bit is skipped and the walk continues, unlike in a chain.
    if (ReadHeader(s.file, member, h) && ((h.ss >> s.selSet) & 1) && Passes(s, member, h)) return member;
    member = SelSetWalkNext(s.file, s.setBlock, s.setSlot);
  }
  return kNilAddr;
}

}  // namespace

void ScanSetAreaTest(TScanAreaTest test) { gAreaTest = test; }

// ---- Setting up -------------------------------------------------------------------------

void ScanInit(TEntScan& scan) { ScanInitFile(scan, ScanCurrentFile(), ScanCurrentLayer()); }

void ScanInitDefault(TEntScan& scan) {
  ScanInit(scan);
  if (ScanLayerSearchOn()) {
    scan.kind = kScanLayersOn;
    scan.usableOnly = 1;
  }
}

void ScanSetKind(TEntScan& scan, int16_t kind) { ScanSetKindFile(scan, kind, ScanCurrentLayer()); }

void ScanInitFile(TEntScan& scan, TPageFile* file, const TLglAddr& layer) {
  // Zeroing switches off all filters and flags, so the setters can be called in any combination
  // afterwards but not before this.
  std::memset(&scan, 0, sizeof scan);
  scan.file = file;
  scan.kind = kScanLayer;
  scan.layer = layer;
  scan.start = kNilAddr;
  scan.setBlock = kNilAddr;
  scan.stopAt = kNilAddr;
}

void ScanSetKindFile(TEntScan& scan, int16_t kind, const TLglAddr& currentLayer) {
  scan.kind = kind;
  // For other kinds the layer field is left alone; the layer walks over several layers set it
  // themselves on entering each one.
  if (kind == kScanLayer) scan.layer = currentLayer;
}

void ScanSetLayer(TEntScan& scan, const TLglAddr& layer) {
  scan.kind = kScanLayer;
  scan.layer = layer;
}

void ScanSetSelection(TEntScan& scan, int16_t set) {
  scan.kind = kScanSelSet;
  // The mask keeps the number within 0 to 15, so 17 becomes 1 and the shift in WalkSet stays in
  // range.
  scan.selSet = int16_t(set & 15);
}

std::vector<TLglAddr> SelSetMemberList(int16_t n) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, n);
  std::vector<TLglAddr> members;
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    // A member that passes the filters but cannot be read in full ends the list, and those found
    // before it are returned.
    if (!ScanReadEnt(scan.file, at, e)) break;
    members.push_back(at);
  }
  return members;
}

void ScanSetChain(TEntScan& scan, const TLglAddr& first) {
  scan.kind = kScanChain;
  scan.start = first;
  // Both flags are cleared because a scan may be set up again. ScanSetEntity and ScanSetGroup set
  // theirs after this call and would lose them in the other order.
  scan.single = 0;
  scan.group = 0;
}

void ScanSetEntity(TEntScan& scan, const TLglAddr& ent) {
  ScanSetChain(scan, ent);
  scan.single = 1;
}

void ScanSetGroup(TEntScan& scan, const TEntRec& ent) {
  // Back along the previous links while the previous entity does not end a group.
  TLglAddr first = ent.own;
  TLglAddr at = ent.prev;
  TPageFile* file = ent.file ? ent.file : scan.file;
  for (int guard = 0; !IsNil(at) && guard < 1000000; guard++) {
    TEntData h;
    // In a chain A, B, C, D where B carries the last flag, starting from D steps back to C and
    // stops at B, so the group begins at C. An unreadable predecessor ends the search the same
    // way.
    if (!ReadHeader(file, at, h) || h.last) break;
    first = at;
    at = h.prev;
  }
  ScanSetChain(scan, first);
  scan.group = 1;
}

void ScanSetWallParts(TEntScan& scan, const TEntRec& wall) {
  // For an entity that is not a wall the start is nil and the scan comes out empty.
  ScanSetChain(scan, wall.kind == VXEntWall ? wall.wall.firstChild : kNilAddr);
}

void ScanSetWindow(TEntScan& scan, const TVec3& c1, const TVec3& c2) {
  // The corners may come in any order: (5,1) and (2,7) give the minimum (2,1) and the maximum
  // (5,7).
  scan.winMin = {std::fmin(c1.x, c2.x), std::fmin(c1.y, c2.y), std::fmin(c1.z, c2.z)};
  scan.winMax = {std::fmax(c1.x, c2.x), std::fmax(c1.y, c2.y), std::fmax(c1.z, c2.z)};
  scan.window = 1;
}

void ScanSetPolygon(TEntScan& scan, const TVec3* pts, int16_t count) {
  if (count > kScanPolyMax) count = kScanPolyMax;
  // Fewer than three points cannot enclose an area. The filter is then switched off, which means
  // the scan is not limited by a polygon at all rather than finding nothing.
  if (!pts || count < 3) {
    scan.polygon = 0;
    scan.polyCount = 0;
    return;
  }
  std::memcpy(scan.poly, pts, sizeof(TVec3) * size_t(count));
  scan.polyCount = count;
  // The box starts at the first point, so the loop begins with the second. Only x and y are
  // widened; z keeps the first point's value.
  scan.polyMin = scan.polyMax = pts[0];
  for (int i = 1; i < count; i++) {
    scan.polyMin.x = std::fmin(scan.polyMin.x, pts[i].x);
    scan.polyMin.y = std::fmin(scan.polyMin.y, pts[i].y);
    scan.polyMax.x = std::fmax(scan.polyMax.x, pts[i].x);
    scan.polyMax.y = std::fmax(scan.polyMax.y, pts[i].y);
  }
  scan.polygon = 1;
}

void ScanSetCrossing(TEntScan& scan) { scan.crossing = 1; }

void ScanSetAtrName(TEntScan& scan, PCStr name) {
  int n = name ? name[0] : 0;
  if (n > kScanAtrNameLen) n = kScanAtrNameLen;
  scan.atrName[0] = uint8_t(n);
  if (n) std::memcpy(scan.atrName + 1, name + 1, size_t(n));
  // The filter is on even for a null or empty name, and HasAtrNamed then looks for an attribute
  // whose name is all blanks.
  scan.atrFilter = 1;
}

void ScanAddType(TEntScan& scan, int16_t kind) {
  // An invalid kind is ignored without switching the filter on, so a scan given nothing but
  // invalid kinds still admits every kind.
  if (!EntKindValid(kind)) return;
  scan.types[kind >> 3] = uint8_t(scan.types[kind >> 3] | (1 << (kind & 7)));
  scan.typeFilter = 1;
}

void ScanSkipMarked(TEntScan& scan) { scan.skipMarked = 1; }
void ScanSkipAppended(TEntScan& scan) { scan.skipAppended = 1; }
void ScanUsableLayersOnly(TEntScan& scan) { scan.usableOnly = 1; }

// ---- Walking -------------------------------------------------------------------------------

TLglAddr ScanFirst(TEntScan& scan) {
  // ScanNext gives nil until this has run, since before it the scan has no stop address or set
  // position.
  scan.started = 1;
  if (!scan.file) return kNilAddr;
  switch (scan.kind) {
    case kScanLayer: {
      TLglAddr first;
      if (!EnterLayer(scan, scan.layer, first)) return kNilAddr;
      return WalkLayers(scan, first);
    }
    case kScanLayersOn:
    case kScanAllLayers: {
      // Layers that are refused are passed over until one can be entered; first then holds its
      // first entity, or nil when it is empty.
      TLglAddr layer = ScanFirstLayer(scan.file), first = kNilAddr;
      while (!IsNil(layer) && !EnterLayer(scan, layer, first)) layer = NextLayer(scan, layer);
      if (IsNil(layer)) return kNilAddr;
      return WalkLayers(scan, first);
    }
    case kScanChain:
      return WalkChain(scan, scan.start);
    case kScanSelSet:
      return WalkSet(scan, SelSetWalkFirst(scan.file, scan.selSet, scan.setBlock, scan.setSlot));
    default:
      return kNilAddr;
  }
}

// The caller must pass the record of the address last returned, because layer walks and chains
// continue from its next link. A selection set goes on from the block and slot kept in the scan
// and does not use it.
TLglAddr ScanNext(const TEntRec& ent, TEntScan& scan) {
  if (!scan.file || !scan.started) return kNilAddr;
  switch (scan.kind) {
    case kScanLayer:
    case kScanLayersOn:
    case kScanAllLayers:
      if (scan.skipAppended && LglAddrEqual(ent.own, scan.stopAt)) {
        if (scan.kind == kScanLayer) return kNilAddr;
        // The nil address makes the layer walk skip its inner loop and go straight to the
        // following layer.
        return WalkLayers(scan, kNilAddr);
      }
      return WalkLayers(scan, ent.next);
    case kScanChain:
      if (scan.single || (scan.group && ent.last)) return kNilAddr;
      return WalkChain(scan, ent.next);
    case kScanSelSet:
      return WalkSet(scan, SelSetWalkNext(scan.file, scan.setBlock, scan.setSlot));
    default:
      return kNilAddr;
  }
}

// ---- Reading --------------------------------------------------------------------------------

bool ScanReadEnt(TPageFile* file, const TLglAddr& at, TEntRec& e) {
  if (!file || IsNil(at) || !LglAddrInRange(at, file->pageCount) || !BlockInUse(file, at)) return false;
  TChunk chunks[kEntMaxChunks];
  int n = 0;
  TLglAddr a = at;
  // Collects chunks until the links end or the buffer is full; a link outside the file fails the
  // read instead of cutting the record short.
  while (n < kEntMaxChunks && !LglAddrEndsChain(a)) {
    if (!LglAddrInRange(a, file->pageCount)) return false;
    TChunk* c = BlockPtr(file, a, false);
    if (!c) return false;
    chunks[n++] = *c;
    a = ChunkLink(*c);
    // Stop at the kind's own count once the header is known.
    if (n == 2) {
      TEntData h;
      EntUnpackHeader(chunks[0], chunks[1], h);
      // Two chunks are enough to know the kind, so a block that is not an entity is rejected
      // before more links are followed.
      if (!EntKindValid(h.kind)) return false;
    }
  }
  return EntRecUnpack(chunks, n, at, file, e) == kEntOk;
}

TLglAddr ScanFirstLayer(TPageFile* file) { return file ? ScanLayerListHead(file) : kNilAddr; }

namespace {
// The layer record's chunks at `at` (all of them, or the first two).
bool ReadLayerChunks(TPageFile* file, const TLglAddr& at, TChunk* chunks, int n) {
  if (!file || IsNil(at) || !LglAddrInRange(at, file->pageCount) || !BlockInUse(file, at)) return false;
  TLglAddr a = at;
  // All chunk links are checked even when the caller wants fewer chunks, so a name is not read
  // from a layer record whose chain is broken further on.
  for (int i = 0; i < kLyrChunks; i++) {
    if (LglAddrEndsChain(a) || !LglAddrInRange(a, file->pageCount)) return false;
    TChunk* c = BlockPtr(file, a, false);
    if (!c) return false;
    if (i < n) chunks[i] = *c;
    a = ChunkLink(*c);
  }
  return true;
}
}  // namespace

bool ScanReadLayer(TPageFile* file, const TLglAddr& at, TLyrRec& l) {
  TChunk chunks[kLyrChunks];
  if (!ReadLayerChunks(file, at, chunks, kLyrChunks)) return false;
  LyrRecUnpack(chunks, at, file, l);
  return true;
}

bool ScanReadLayerName(TPageFile* file, const TLglAddr& at, char* name8) {
  // The name lies in the second chunk, so two are copied and the rest of the record is not
  // unpacked.
  TChunk chunks[2];
  if (!ReadLayerChunks(file, at, chunks, 2)) return false;
  LyrUnpackName(chunks[1], name8);
  return true;
}

// ---- Picking -----------------------------------------------------------------------------------

namespace {
TScanPickDistance gPickDistance = nullptr;
}  // namespace

void ScanSetPickDistance(TScanPickDistance test) { gPickDistance = test; }

float EntDistSq2D(const TVec3& p, const TEntRec& e) {
  float d = 0;
  // The installed test may decline by returning false, and the distance is then measured to the
  // plan outline.
  if (gPickDistance && gPickDistance(p, e, d)) return d;
  static thread_local TEntOutline o;
  EntPlanOutline(e, o);
  return OutlineDistSq(o, p);
}

float PickApertureLength(int16_t aperture) {
  // The result 0 is taken as "no limit" by the pick functions, so an aperture of 0 or less admits
  // any distance.
  if (aperture <= 0) return 0.0f;
  float px = KernelGlobals ? KernelGlobals->PixelSize : 0.0f;
  // Written as a negated comparison so that a NaN pixel size also becomes 1. An aperture of 8 with
  // a pixel size of 0.5 gives 4.
  if (!(px > 0.0f)) px = 1.0f;
  return float(aperture) * px;
}

namespace {

struct TPickCandidate {
  TLglAddr at;
  float d;
};

// Every admitted entity with its distance; the least distance found.
void Collect(const TVec3& point, TEntScan& scan, std::vector<TPickCandidate>& out, float& best) {
  best = 1e30f;
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a);) {
    if (!ScanReadEnt(scan.file, a, e)) break;
    float d = EntDistSq2D(point, e);
    // Distances of 1e30 or more mean there is nothing to pick, and best keeps that start value
    // when no candidate is found.
    if (d < 1e30f) {
      out.push_back({a, d});
      if (d < best) best = d;
    }
    a = ScanNext(e, scan);
  }
}

}  // namespace

int16_t EntPickWithin(TEntRec& ent, const TVec3& point, TEntScan& scan, float limit) {
  // With a nil last address the cycling below is skipped and the pick is the first of the nearest
  // entities.
  TLglAddr none = kNilAddr;
  return EntPickAfterWithin(ent, point, scan, none, limit);
}

// Repeated picks at one point step through entities that lie on top of each other: the caller
// keeps last between calls and passes it back. On any result other than kPickOk last stays
// unchanged.
int16_t EntPickAfterWithin(TEntRec& ent, const TVec3& point, TEntScan& scan, TLglAddr& last,
                           float limit) {
  std::vector<TPickCandidate> c;
  float best;
  Collect(point, scan, c, best);
  if (c.empty()) return kPickNone;
  if (limit > 0.0f && best > limit * limit) return kPickTooFar;
  // Entities at the nearest distance (within a relative tolerance), in walk order.
  float tol = best * 1e-6f + 1e-12f;
  std::vector<TLglAddr> near;
  // With best 4 the tolerance is about 0.000004. The small fixed part of it matters when best is
  // 0, where a relative part alone would vanish.
  for (const auto& k : c)
    if (k.d <= best + tol) near.push_back(k.at);
  size_t pick = 0;
  if (!IsNil(last)) {
    size_t i = 0;
    while (i < near.size() && !LglAddrEqual(near[i], last)) i++;
    if (i < near.size()) {
      if (near.size() == 1) return kPickNoOther;
      // For A, B, C at the nearest distance, last = B picks C and last = C wraps round to A. A
      // last address that is not among them leaves pick at 0, as in a first pick.
      pick = (i + 1) % near.size();
    }
  }
  if (!ScanReadEnt(scan.file, near[pick], ent)) return kPickNone;
  last = near[pick];
  return kPickOk;
}

namespace {

void PickReport(int16_t result) {
  // A result that is neither too far nor no other is reported as nothing found, including an
  // entity that could not be read back.
  int16_t msg = result == kPickTooFar ? kMsgPickTooFar : result == kPickNoOther ? kMsgPickNoOther : kMsgPickNone;
  ShowPickMessage(msg);
}

}  // namespace

bool EntPick(TEntRec& ent, const TVec3& point, TEntScan& scan, bool messages, bool) {
  // The limit follows the current aperture and pixel size, so the reach in drawing units changes
  // with the pixel size.
  int16_t r = EntPickWithin(ent, point, scan, PickApertureLength(ScanPickAperture()));
  if (r != kPickOk && messages) PickReport(r);
  return r == kPickOk;
}

bool EntPickAfter(TEntRec& ent, const TVec3& point, TEntScan& scan, TLglAddr& last, bool messages,
                  uint8_t) {
  int16_t r = EntPickAfterWithin(ent, point, scan, last, PickApertureLength(ScanPickAperture()));
  if (r != kPickOk && messages) PickReport(r);
  return r == kPickOk;
}
