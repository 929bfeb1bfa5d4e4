/*
 * Stores each record in a map under the 32-bit form of its own address and links records through
 * addresses, not pointers. AddLayer, Put and PutVertexList build the chains for a test, and the
 * interface's entity adds go through Put as well. Reads hand out copies, so a change counts only
 * after the matching update or put. Copied vertex and loop lists get new addresses from Alloc and
 * leave their source alone. Drawing, messages and selection are recorded in public fields, and
 * TStoreScope installs the store for one test.
 */
#pragma once
// A drawing held in maps behind the entity store interface, for the tests
// of transforms, copies, extents and the auxiliary routines. Failures can
// be injected into adds and list copies.

#include <map>
#include <vector>

#include "kernel/database/entities.h"
#include "kernel/expansion/entstore.h"

struct TFakeStore : IEntityStore {
  std::map<uint32_t, TEntRec> ents, holes;
  std::map<uint32_t, TVertexData> verts;
  std::map<uint32_t, TAtrRec> atrs;
  std::map<uint32_t, TLyrRec> layers;
  std::vector<uint32_t> layerOrder;
  TLglAddr current{kNilPage, 0};
  // Each Alloc takes a new page from here upward, so addresses given out do not meet ones made by
  // hand on lower pages.
  uint16_t nextPage = 1000;
  int failCopyAt = -1;  // the n-th list copy (0-based) fails
  // Counts every CopyList call, the failing one included. With failCopyAt = 1 the first copy works
  // and the second fails; -1 matches no call.
  int copies = 0;
  bool failAdd = false;
  std::vector<std::string> log;
  TLineAttr pen{5, 1, 0, 0, 1.0f, 0.0f};
  int groupEnds = 0;
  std::vector<TEntRec> drawn;
  std::vector<std::pair<uint32_t, int16_t>> sets;
  int addFailedReports = 0;
  std::vector<int16_t> infos;
  bool solver = false;
  int solverCalls = 0;

  static uint32_t K(const TLglAddr& a) { return LglAddrToU32(a); }
  TLglAddr Alloc() { return MakeLglAddr(nextPage++, 32); }

  // Reads exactly 8 bytes of the name. The new layer is linked behind the last one but is not made
  // current.
  TLglAddr AddLayer(const char* name, bool usable = true) {
    TLyrRec l{};
    std::memcpy(l.name, name, 8);
    l.own = Alloc();
    SetNil(l.firstEnt);
    SetNil(l.lastEnt);
    SetNil(l.next);
    l.Visible = 1;
    l.onoff = usable ? 0 : 1;  // the double's lock flag
    if (!layerOrder.empty()) layers[layerOrder.back()].next = l.own;
    layers[K(l.own)] = l;
    layerOrder.push_back(K(l.own));
    return l.own;
  }
  // Appends an entity to a layer's chain (no checks).
  TLglAddr Put(TEntRec e, const TLglAddr& layer) {
    e.own = Alloc();
    e.layer = layer;
    SetNil(e.next);
    TLyrRec& l = layers[K(layer)];
    if (IsNil(l.firstEnt)) {
      l.firstEnt = e.own;
    } else {
      ents[K(l.lastEnt)].next = e.own;
    }
    // Has to read lastEnt before the next line replaces it. In an empty layer it is nil, which is
    // right for the first entity.
    e.prev = l.lastEnt;
    l.lastEnt = e.own;
    ++l.cnt;
    ents[K(e.own)] = e;
    return e.own;
  }
  // Links the points both ways and returns the first address, with the last one in the parameter.
  // An empty list leaves both nil.
  TLglAddr PutVertexList(std::initializer_list<TVec3> pts, TLglAddr& last) {
    TLglAddr first{kNilPage, 0}, prev{kNilPage, 0};
    for (const TVec3& p : pts) {
      TVertexData v{};
      v.own = Alloc();
      v.point = p;
      SetNil(v.next);
      v.prev = prev;
      if (!IsNil(prev)) verts[K(prev)].next = v.own;
      if (IsNil(first)) first = v.own;
      verts[K(v.own)] = v;
      prev = v.own;
    }
    last = prev;
    return first;
  }

  bool GetLyr(const TLglAddr& at, TLyrRec& out) override {
    auto it = layers.find(K(at));
    if (it == layers.end()) return false;
    out = it->second;
    return true;
  }
  bool PutLyr(const TLyrRec& l) override {
    layers[K(l.own)] = l;
    return true;
  }
  TLglAddr FirstLayer() override { return layerOrder.empty() ? kNilAddr : LglAddrFromU32(layerOrder.front()); }
  TLglAddr CurrentLayer() override { return current; }
  bool LyrIsUsable(const TLyrRec& l) override { return l.onoff == 0; }
  void LyrEndLastGroup(const TLglAddr&) override { ++groupEnds; }
  bool EntGet(const TLglAddr& at, TEntRec& out) override {
    auto it = ents.find(K(at));
    if (it == ents.end()) return false;
    out = it->second;
    return true;
  }
  // Replaces a stored entity but does not create one, unlike the put functions for layers, holes
  // and vertices.
  bool EntUpdate(TEntRec& e) override {
    if (!ents.count(K(e.own))) return false;
    ents[K(e.own)] = e;
    return true;
  }
  // Gives the entity the passed pen and clears its user fields, selection bits and attribute links
  // before Put stores the copy. The caller's record receives the new address and layer, while its
  // chain links are set only in the stored copy.
  bool EntAdd(TEntRec& e, const TLineAttr& p, const TLglAddr& layer) override {
    if (failAdd || !layers.count(K(layer))) return false;
    EntSetProps(e, p);
    e.user0 = e.user1 = e.user2 = e.user3 = 0;
    e.ss = 0;
    SetNil(e.firstAtr);
    SetNil(e.lastAtr);
    e.own = Put(e, layer);
    e.layer = layer;
    return true;
  }
  // Unlike EntAdd, keeps the pen, selection bits and attribute links that the record brings along.
  bool EntAddFrom(TEntRec& e, const TLglAddr& layer) override {
    if (failAdd || !layers.count(K(layer))) return false;
    e.user0 = e.user1 = e.user2 = e.user3 = 0;
    e.own = Put(e, layer);
    e.layer = layer;
    return true;
  }
  bool EntDelete(TEntRec& e) override {
    auto it = ents.find(K(e.own));
    if (it == ents.end()) return false;
    // Works from the stored record, so the lists freed are those in the store, whatever the
    // caller's copy says.
    TEntRec cur = it->second;
    // Frees the entity's lists with it.
    if (cur.kind == VXEntPln) {
      FreeVerts(cur.pln.firstVert);
      // Inner loops of this kind are themselves kept in the entity map, each with its own
      // vertices; the holes of polygons and slabs below have a map of their own.
      TLglAddr at = cur.pln.firstHole;
      while (!IsNil(at) && ents.count(K(at))) {
        TEntRec inner = ents[K(at)];
        FreeVerts(inner.pln.firstVert);
        ents.erase(K(at));
        at = inner.next;
      }
    }
    if (cur.kind == VXEntPly || cur.kind == VXEntSlb) {
      TLglAddr at = cur.ply.firstHole;
      while (!IsNil(at) && holes.count(K(at))) {
        // Read before the erase, which destroys the record holding the link.
        const TLglAddr next = holes[K(at)].next;
        holes.erase(K(at));
        at = next;
      }
    }
    TLyrRec& l = layers[K(cur.layer)];
    // Unlink (the double keeps it simple: it is always the last one added).
    if (LglAddrEqual(l.lastEnt, cur.own)) {
      l.lastEnt = cur.prev;
      if (IsNil(cur.prev))
        SetNil(l.firstEnt);
      else
        ents[K(cur.prev)].next = kNilAddr;
    }
    --l.cnt;
    // The iterator is still good although inner loops may have been erased above: a std::map keeps
    // iterators to its other elements valid.
    ents.erase(it);
    log.push_back("delete");
    return true;
  }
  void FreeVerts(TLglAddr at) {
    while (!IsNil(at) && verts.count(K(at))) {
      const TLglAddr next = verts[K(at)].next;
      verts.erase(K(at));
      at = next;
    }
  }
  bool HoleGet(const TLglAddr& at, TEntRec& out) override {
    auto it = holes.find(K(at));
    if (it == holes.end()) return false;
    out = it->second;
    return true;
  }
  bool HolePut(TEntRec& h) override {
    holes[K(h.own)] = h;
    return true;
  }
  bool VertGet(const TLglAddr& at, TVertexData& out) override {
    auto it = verts.find(K(at));
    if (it == verts.end()) return false;
    out = it->second;
    return true;
  }
  bool VertPut(const TVertexData& v) override {
    verts[K(v.own)] = v;
    return true;
  }
  bool AtrGet(const TLglAddr& at, TAtrRec& out) override {
    auto it = atrs.find(K(at));
    if (it == atrs.end()) return false;
    out = it->second;
    return true;
  }
  bool AtrUpdate(const TAtrRec& a) override {
    atrs[K(a.own)] = a;
    return true;
  }
  // Takes the source's next link before the copy's links are overwritten, and stops at nil or at
  // an address that is not stored.
  TLglAddr CopyVerts(TLglAddr at, TLglAddr& last) {
    TLglAddr first{kNilPage, 0}, prev{kNilPage, 0};
    while (!IsNil(at) && verts.count(K(at))) {
      TVertexData v = verts[K(at)];
      at = v.next;
      v.own = Alloc();
      v.prev = prev;
      SetNil(v.next);
      if (!IsNil(prev)) verts[K(prev)].next = v.own;
      if (IsNil(first)) first = v.own;
      verts[K(v.own)] = v;
      prev = v.own;
    }
    last = prev;
    return first;
  }
  bool CopyList(TEntList list, TPageFile*, const TLglAddr& first, const TLglAddr&, const TLglAddr&, TLglAddr& of,
                TLglAddr& ol) override {
    // A failed copy returns before the log entry and leaves the output addresses as they were.
    if (copies++ == failCopyAt) return false;
    log.push_back("copy");
    switch (list) {
      case TEntList::Vertices:
      case TEntList::Profile:
        of = CopyVerts(first, ol);
        return true;
      case TEntList::InnerLoops: {
        TLglAddr at = first, prev{kNilPage, 0};
        SetNil(of);
        while (!IsNil(at) && ents.count(K(at))) {
          TEntRec inner = ents[K(at)];
          at = inner.next;
          inner.own = Alloc();
          // Each copied loop gets its own vertices, so deleting the copy does not free those of
          // the source.
          inner.pln.firstVert = CopyVerts(inner.pln.firstVert, inner.pln.lastVert);
          SetNil(inner.next);
          if (!IsNil(prev)) ents[K(prev)].next = inner.own;
          if (IsNil(of)) of = inner.own;
          ents[K(inner.own)] = inner;
          prev = inner.own;
        }
        ol = prev;
        return true;
      }
      default:
        // Other lists are not followed: one new address serves as both first and last, with no
        // record behind it.
        of = ol = Alloc();
        return true;
    }
  }
  bool XrefOpenFile(TEntRec& e) override {
    e.sym.handle = 9;
    return true;
  }
  // A simple, predictable width: size 2.5 with a first element of 4 gives 10.
  float TextWidth(const TEntRec& t) override { return t.text.txtsiz * float(t.text.txt[0]); }
  void EntTransformHatch(TEntRec&, const TMat4&) override { log.push_back("hatch"); }
  TLineAttr CurrentPen() override { return pen; }
  void DrawEnt(TEntRec& e, int16_t, uint8_t) override { drawn.push_back(e); }
  void SelSetAdd(TEntRec& e, int16_t set) override {
    sets.push_back({K(e.own), set});
    // Adds one bit per set: ss = 1 with set 2 becomes 5. Only this field is written to the stored
    // entity, so other changes in the caller's record are not saved by it.
    e.ss = int16_t(uint16_t(e.ss) | (1u << set));
    if (ents.count(K(e.own))) ents[K(e.own)].ss = e.ss;
  }
  void ReportAddFailed() override { ++addFailedReports; }
  // The offset of 5000 keeps these apart from InfoMsg in the same list: message 3 is stored as
  // 5003.
  void ShowInfoMsg(int16_t n) override { infos.push_back(int16_t(n + 5000)); }
  void InfoMsg(int16_t n) override { infos.push_back(n); }
  std::map<int, std::vector<TVec3>> slots;
  bool PictureSlotFrame(int16_t slot, TVec3 f[3]) override {
    auto it = slots.find(slot);
    if (it == slots.end()) return false;
    // A slot must hold at least three points.
    for (int i = 0; i < 3; ++i) f[i] = it->second[i];
    return true;
  }
  // Ignores the polygon; the test chooses the answer through solver.
  bool GmSetPolygon(const TVec3*, int) override {
    ++solverCalls;
    return solver;
  }
};

struct TStoreScope {
  // The store is not owned and must outlive the scope.
  explicit TStoreScope(IEntityStore* s) { EntStoreSet(s); }
  ~TStoreScope() { EntStoreSet(nullptr); }
};
