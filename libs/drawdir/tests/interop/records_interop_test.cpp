// Records written by the drawing-file library open in the drawing program's
// database with the same fields, and the other way round: entities of many
// kinds, attributes, layers, symbol definitions, views, polyline vertices
// and wall-dimension parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/recio.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/polyvert.h"
#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/libdb_fixture.h"
#include "libs/drawdir/src/records.h"
#include "libs/vxformat/walldim.h"
#include "testing/packed.h"

namespace {

// Entities of these kinds cross in both directions.
const int kKinds[] = {VXEntLin, VXEntCrc, VXEntArc, VXEntBsp, VXEntTxt, VXEntDim,  VXEntPly,
                      VXEntSlb, VXEntCnt, VXEntTor, VXEntSrf, VXEntPln, VXEntWall, VXEntWallDim,
                      VXEntWallJunc, VXEntWallRoof, VXEntPrp, VXEntDimLink, VXEntMrk, VXEntEll};

// The kind part gets values of its own through the neutral record, so the
// same values are given on both sides.
void Fill(TEntData& d) {
  // Only some fields are set and the rest keep what the caller's init gave them, so the record
  // must be initialised first and its kind already set. A kind added to kKinds without a case
  // below would cross with just these three values.
  d.color = 5;
  d.user1 = 1234;
  d.index = 9;
  switch (d.kind) {
    case VXEntLin: d.lin.pt1 = {1, 2, 3}; d.lin.pt2 = {4, 5, 6}; break;
    // Circles and arcs share the arc part of the record, as polygons and slabs share ply further
    // down.
    case VXEntCrc: d.arc.Radius = 77; d.arc.CCW = 0; d.arc.base = 3; break;
    case VXEntArc: d.arc.Startang = 0.5f; d.arc.Endang = 2; d.arc.CCW = 1; break;
    case VXEntBsp:
      d.bez.num = 5;
      d.bez.ordr = 3;
      for (int i = 0; i < 5; ++i) d.bez.control[i] = {float(i), float(i * i), 0};
      break;
    case VXEntTxt: {
      const char* t = "A text of more than twenty-four characters";
      // The text is a counted string: byte 0 holds the length, here 42, and the characters follow
      // without a terminator.
      d.text.txt[0] = uint8_t(std::strlen(t));
      std::memcpy(d.text.txt + 1, t, std::strlen(t));
      d.text.fontNum = 3;
      break;
    }
    case VXEntDim: d.dim.dmldr = 1; d.dim.dmlpts = 3; d.dim.dmldrpt[1] = {7, 8, 0}; d.dim.dmtxtsz = 33; break;
    case VXEntPly: case VXEntSlb:
      d.ply.npnts = 5;
      for (int i = 0; i < 5; ++i) d.ply.poly[i] = {float(i), 2, 0};
      break;
    case VXEntCnt: d.cnt.cnpnt = 4; d.cnt.cknot[3] = {1, 1, 1}; d.cnt.cstiff = 0.25f; break;
    case VXEntTor: d.sol.rad1 = 50; d.sol.clos = 1; d.sol.modmat.m[12] = 100; break;
    case VXEntSrf: d.srf.bez[15] = {9, 9, 9}; d.srf.sdiv = 7; break;
    case VXEntPln: d.pln.pclos = 1; d.pln.base = 10; d.pln.hite = 250; break;
    case VXEntWall: d.wall.Bound.Width = 30; d.wall.Bound.Front = 500; d.wall.FloorOffset = 2; break;
    case VXEntWallDim:
      d.wdim.Bound.Axis = 4;
      // Layer names fill eight bytes with spaces and have no length byte, unlike the font beside
      // them, which starts with its length 5.
      std::memcpy(d.wdim.WallLyr, "WALLS   ", 8);
      d.wdim.Font[0] = 5;
      std::memcpy(d.wdim.Font + 1, "swiss", 5);
      d.wdim.TextSize = 12;
      break;
    case VXEntWallJunc: std::memcpy(d.junc.LyrNm, "JUNCTION", 8); d.junc.Index = 17; d.junc.Surf.Back = 3; break;
    case VXEntWallRoof: std::memcpy(d.roof.LyrNm, "ROOF    ", 8); d.roof.plane3 = 1.5f; break;
    case VXEntPrp: d.prp.ent_num = 12; d.prp.table[9] = MakeLglAddr(1, 64); d.prp.prop_ang = 1; break;
    case VXEntDimLink: std::memcpy(d.dlink.LyrNm, "DIMS    ", 8); d.dlink.Index = 3; break;
    case VXEntMrk: d.mrk.mrktyp = 4; d.mrk.mrkpnt = {1, 1, 1}; break;
    case VXEntEll: d.ell.rads = {10, 20, 0}; d.ell.ang3 = 0.25f; break;
  }
}

class RecordsInterop : public LibDbTest {
 protected:
  // The record as the library holds it.
  static VXEntRec AsLibrary(const TEntData& d) {
    // Both tests compare records in the library's layout, so a record of the program passes
    // through here before memcmp.
    VXEntRec r;
    drawdir::EntFromData(d, r);
    return r;
  }
  static VXAtrRec AsLibrary(const TAtrData& d) {
    VXAtrRec r;
    drawdir::AtrFromData(d, r);
    return r;
  }
  static std::string Text(const VXAtrRec& a) {
    // The value as text lets one comparison serve all attribute kinds, whichever member of the
    // record holds the value.
    char t[200];
    VXAtr2String(&a, t, sizeof t);
    return t;
  }
  static std::vector<TAtrData> SampleAttributes() {
    std::vector<TAtrData> v;
    // One attribute is made for each kind from 0 to 8, in that order, so the index in the list is
    // also the kind: element 1 is the one with the value 0.5 used for the symbol.
    for (int kind = 0; kind <= 8; ++kind) {
      TAtrData a;
      // The record is cleared first because each case below sets only the members of its own kind.
      std::memset(&a, 0, sizeof a);
      a.kind = int16_t(kind);
      std::string name = "ATTR" + std::to_string(kind);
      AtrSetName(a, name.c_str(), int(name.size()));
      a.next = a.prev = kNilAddr;
      switch (kind) {
        case 0: a.ival = -12; break;
        case 1: a.rl = 0.5f; break;
        case 2: a.s.str[0] = 5; std::memcpy(a.s.str + 1, "hello", 5); break;
        case 3: a.Dis = 2519.685f; break;
        case 4: a.Ang = 0.75f; break;
        case 5: a.Pnt = {1, 2, 3}; break;
        case 6: a.addr = MakeLglAddr(2, 96); break;
        case 7:
          // The database names are counted strings too: a length byte of 4, then ROOM.
          a.db.dbName[0] = 4; std::memcpy(a.db.dbName + 1, "ROOM", 4);
          a.db.dbExt[0] = 3; std::memcpy(a.db.dbExt + 1, "DBF", 3);
          a.db.artName[0] = 3; std::memcpy(a.db.artName + 1, "Bed", 3);
          a.db.dbType = 2;
          a.db.artType = 6;
          break;
        case 8:
          a.s.str[0] = 4; std::memcpy(a.s.str + 1, "note", 4);
          a.s.font[0] = 5; std::memcpy(a.s.font + 1, "ROMAN", 5);
          a.visible = 1;
          a.txtcolor = 3;
          a.positn = {5, 6, 7};
          a.txtsize = 40;
          break;
      }
      v.push_back(a);
    }
    return v;
  }
};

TEST_F(RecordsInterop, WhatTheLibraryWritesTheProgramReads) {
  NewDrawing("Lib");
  int32_t f = VXOpenVx3(PathOf("lib.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  // Entities of every kind in the list.
  std::vector<VXEntRec> ents;
  for (int kind : kKinds) {
    VXEntRec e;
    VXEntInit(&e, kind);
    TEntData d;
    // The defaults from VXEntInit pass through the neutral record, where Fill adds the same values
    // that the program's side gets, and then return to the library's layout.
    drawdir::EntToData(e, d);
    Fill(d);
    drawdir::EntFromData(d, e);
    ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f))) << kind;
    VXEntRec back;
    // The record is read back from the file, so the list holds what was stored rather than what
    // was handed in.
    ASSERT_TRUE(VXEntGet(&back, e.own, f));
    ents.push_back(back);
  }
  // Attributes of each kind on the first entity.
  VXEntRec& owner = ents[0];
  for (const TAtrData& d : SampleAttributes()) {
    VXAtrRec a = AsLibrary(d);
    ASSERT_TRUE(VXAtrAdd2Ent(&owner, &a, f));
  }
  // Vertices of the polyline, parts of the wall dimension.
  VXEntRec* pl = nullptr;
  // The pointers found below, like the reference to the first entity, point into the vector. They
  // stay valid because nothing is added to it from here on.
  VXEntRec* wd = nullptr;
  for (VXEntRec& e : ents) {
    if (e.kind == VXEntPln) pl = &e;
    if (e.kind == VXEntWallDim) wd = &e;
  }
  for (int i = 0; i < 3; ++i) {
    VXPolyvertRec v;
    VXPolyvertInit(&v);
    v.point = TVec3{float(i), float(10 * i), 0};
    v.kind = i == 1;
    v.bulge = i == 1 ? 0.5f : 0;
    ASSERT_TRUE(VXPolyvertAdd(&v, &pl->pln.firstVert, &pl->pln.lastVert, f));
  }
  // VXPolyvertAdd moved the chain ends in the record in memory; the update puts them into the
  // file. The wall dimension needs the same after its parts.
  ASSERT_TRUE(VXEntUpdate(pl, f));
  for (int i = 0; i < 2; ++i) {
    VXWallDimPart p;
    VXDimPartInit(&p);
    p.EdgeNear = float(i + 1);
    p.slotB = TVec3{3, 4, 0};
    p.PartCadid = 100 + i;
    ASSERT_TRUE(VXWallDimPartAdd(&p, &wd->wdim.firstPart, &wd->wdim.lastPart, f));
  }
  ASSERT_TRUE(VXEntUpdate(wd, f));
  // A layer, a symbol definition with an attribute, a view with a layer list.
  VXLyrRec l;
  VXLyrInit(&l, "Doors");
  l.color = 6;
  ASSERT_TRUE(VXLyrCreate(&l, f));
  TLglAddr sym = VXSymCreate("WINDOW", f);
  VXSymRec s;
  ASSERT_TRUE(VXSymGet(&s, sym, f));
  // These two values are changed in memory only. The attribute call that follows is the last to
  // take this record, so the values read by the program depend on it storing the whole symbol.
  s.min[0] = -5;
  s.entCount = 3;
  VXAtrRec sa = AsLibrary(SampleAttributes()[1]);
  ASSERT_TRUE(VXAtrAdd2Sym(&s, &sa, f));
  VXViewRec v;
  VXViewInit(&v, "FRONT");
  v.zoom = 2.5f;
  v.panX = 40;
  v.matrix1.m[13] = 8;
  ASSERT_TRUE(VXViewAdd(&v, f));
  // The layer list has a single node, which names the layer created above; l.own is known only
  // after VXLyrCreate.
  VXViewLyrNode node{l.own, nullptr};
  VXViewAddLyrList(&v, &node, f);
  // The records are read again because later steps changed them: the first entity, for one, was
  // read before it had a successor. Old links would make the byte comparison below fail.
  for (VXEntRec& e : ents) ASSERT_TRUE(VXEntGet(&e, e.own, f));
  ASSERT_TRUE(VXCloseVx3(f));

  ASSERT_EQ(Open("Lib"), kDwgOk);
  for (const VXEntRec& e : ents) {
    TEntRec k;
    ASSERT_TRUE(EntGet(k, e.own)) << e.kind;
    VXEntRec seen = AsLibrary(k);
    EXPECT_EQ(std::memcmp(&seen, &e, sizeof e), 0) << "kind " << e.kind;
  }
  TEntRec k;
  // Index 4 is the text and index 1 the circle by their places in kKinds, so reordering that list
  // breaks these checks.
  ASSERT_TRUE(EntGet(k, ents[4].own));
  EXPECT_EQ(StrStd(k.text.txt), "A text of more than twenty-four characters");
  ASSERT_TRUE(EntGet(k, ents[1].own));
  EXPECT_EQ(k.arc.Radius, 77.0f);
  EXPECT_EQ(k.arc.CCW, 0);

  std::vector<TAtrData> want = SampleAttributes();
  // The walk follows the next links from the owner's first attribute and expects the order in
  // which the attributes were added.
  TLglAddr at = owner.firstAtr;
  for (const TAtrData& w : want) {
    TAtrRec a;
    ASSERT_TRUE(AtrGet(at, a)) << w.kind;
    EXPECT_EQ(a.kind, w.kind);
    EXPECT_EQ(StrStd(a.name), StrStd(w.name));
    EXPECT_EQ(Text(AsLibrary(a)), Text(AsLibrary(w))) << w.kind;
    EXPECT_EQ(a.visible, w.visible);
    at = a.next;
  }

  TPolyvertRec pv;
  ASSERT_TRUE(PolyvertGet(pv, pl->pln.firstVert, pl->pln.firstVert));
  // The step from the first vertex leads to vertex 1, at (1, 10, 0), the only one with a bulge.
  ASSERT_TRUE(PolyvertGet(pv, pv.next, pl->pln.firstVert));
  EXPECT_EQ(pv.kind, 1);
  EXPECT_EQ(Val(pv.bulge), 0.5f);
  EXPECT_EQ(Val(pv.point.y), 10.0f);

  TChunk c[8];
  ASSERT_EQ(RecChainRead(CurDwgFile(), wd->wdim.lastPart, c, 8), kWallDimPartChunks);
  TWallDimPartData part;
  WallDimPartUnpack(c, part);
  // The last part was added with i = 1, which gives the edge 2 and the id 101; its prev must be
  // the first part.
  EXPECT_EQ(part.EdgeNear, 2.0f);
  EXPECT_EQ(part.PartCadid, 101);
  EXPECT_EQ(Val(part.slotOfs[kSlotB].y), 4.0f);
  EXPECT_TRUE(LglAddrEqual(part.prev, wd->wdim.firstPart));

  TLyrRec kl;
  ASSERT_TRUE(GetLyr(l.own, kl));
  EXPECT_EQ(std::string(kl.name, 8), "Doors   ");
  EXPECT_EQ(kl.color, 6);
  EXPECT_TRUE(LglAddrEqual(Dwg()->lastLayer, l.own));

  TSymRec ks;
  ASSERT_TRUE(SymGet(ks, sym));
  EXPECT_EQ(StrStd(ks.name), "WINDOW");
  EXPECT_EQ(Val(ks.min.x), -5.0f);
  EXPECT_EQ(ks.entCount, 3);
  TAtrRec ka;
  ASSERT_TRUE(AtrGet(ks.firstAtr, ka));
  EXPECT_EQ(ka.rl, 0.5f);
  EXPECT_TRUE(LglAddrEqual(Dwg()->firstSymbol, sym));

  // The address of the first view is kept in little-endian form inside the drawing's view
  // settings, at kS2FirstView.
  TLglAddr firstView = GetLeAddr(Dwg()->view + kS2FirstView);
  EXPECT_TRUE(LglAddrEqual(firstView, v.own));
  ASSERT_EQ(RecChainRead(CurDwgFile(), v.own, c, 8), -1);  // ten chunks: more than 8
  TChunk vc[12];
  // A chain longer than the buffer is refused, not cut short, so the view needs a larger buffer
  // than c.
  ASSERT_EQ(RecChainRead(CurDwgFile(), v.own, vc, 12), kViewChunks);
  TViewRec kv;
  ViewRecUnpack(vc, 1.0f, v.own, CurDwgFile(), kv);
  // The library's zoom is the value as stored in the file, so it is compared with storedZoom and
  // not with the program's own zoom.
  EXPECT_EQ(kv.storedZoom, 2.5f);
  EXPECT_EQ(kv.panX, 40.0f);
  EXPECT_EQ(Val(kv.M1.m[13]), 8.0f);
  EXPECT_EQ(StrStd(kv.name), "FRONT   ");
  // The view's layer list takes one chunk, and its first entry must be the layer that the node
  // named.
  ASSERT_EQ(RecChainRead(CurDwgFile(), kv.lyrFirstBlock, c, 2), 1);
  TViewLyrBlock blk;
  ViewLyrBlockUnpack(c[0], blk);
  EXPECT_TRUE(LglAddrEqual(blk.lyr[0], l.own));
  CloseDrawingOnExit();
}

TEST_F(RecordsInterop, WhatTheProgramWritesTheLibraryReads) {
  ASSERT_EQ(Open("Prog"), kDwgOk);
  TLglAddr layer = NewLayer("KITCHEN");
  std::vector<TEntRec> ents;
  for (int kind : kKinds) {
    TEntRec e;
    EntInit(e, int16_t(kind));
    Fill(e);
    // All entities go into this one layer, which makes its entity count equal to the number of
    // kinds when the library reads it.
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, layer)) << kind;
    ents.push_back(e);
  }
  TEntRec& owner = ents[0];
  for (const TAtrData& d : SampleAttributes()) {
    TAtrRec a;
    // The assignment fills only the TAtrData part of the record; file is then set to null by
    // itself.
    static_cast<TAtrData&>(a) = d;
    a.file = nullptr;
    ASSERT_TRUE(AtrAdd(a, owner.firstAtr, owner.lastAtr));
  }
  // AtrAdd changed the chain ends in owner only, so the entity has to be stored afterwards. The
  // symbol further down needs SymUpdate for the same reason.
  ASSERT_TRUE(EntUpdate(owner));
  TEntRec* pl = nullptr;
  TEntRec* wd = nullptr;
  for (TEntRec& e : ents) {
    if (e.kind == VXEntPln) pl = &e;
    if (e.kind == VXEntWallDim) wd = &e;
  }
  for (int i = 0; i < 3; ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = {float(i), 1, 2};
    // The bulges are 0, 0.25 and 0.5, so the library must find 0.25 at the second vertex.
    v.bulge = i * 0.25f;
    v.kind = 1;
    ASSERT_TRUE(PolyvertAdd(v, pl->pln.firstVert, pl->pln.lastVert));
  }
  ASSERT_TRUE(EntUpdate(*pl));
  TLglAddr part = kNilAddr;
  // The part is built by hand in a fixed order: chunks are allocated, the data is packed and
  // written to them, and only then does the wall dimension receive the address and get stored.
  ASSERT_TRUE(BlockChainAlloc(CurDwgFile(), part, kWallDimPartChunks, true));
  TWallDimPartData pd;
  std::memset(&pd, 0, sizeof pd);
  // This is the only part, so both links are nil and its address serves as both the first and the
  // last of the chain.
  pd.next = pd.prev = kNilAddr;
  pd.Top = 250;
  pd.StopCadid = -4;
  pd.textFlags[kSlotS] = 1;
  TChunk pc[kWallDimPartChunks];
  WallDimPartPack(pd, pc);
  ASSERT_TRUE(RecChainWrite(CurDwgFile(), part, pc, kWallDimPartChunks));
  wd->wdim.firstPart = wd->wdim.lastPart = part;
  ASSERT_TRUE(EntUpdate(*wd));
  TSymRec sym;
  ASSERT_TRUE(SymAppend(ShortStr<63>("Door"), sym));
  TAtrRec sa;
  AtrInit(sa, 0);
  AtrSetName(sa, "WIDTH", 5);
  sa.ival = 90;
  ASSERT_TRUE(AtrAdd(sa, sym.firstAtr, sym.lastAtr));
  ASSERT_TRUE(SymUpdate(sym));
  // A view of the program, stored as its view writer stores one.
  TLglAddr view = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(CurDwgFile(), view, kViewChunks, true));
  TViewRec kv;
  std::memset(&kv, 0, sizeof kv);
  // The links are set to nil by name after the clearing, since this view has no neighbours, layer
  // list or current layer.
  kv.next = kv.prev = kv.lyrFirstBlock = kv.lyrLastBlock = kv.curLayer = kNilAddr;
  kv.name[0] = 4;
  std::memcpy(kv.name + 1, "PLAN", 4);
  kv.zoom = 2.0f;
  kv.zoomLevel = 3;
  kv.eye = {1, 2, 3};
  kv.M2.m[0] = 4;
  TChunk vc[kViewChunks];
  ViewRecPack(kv, 1.0f, vc);
  ASSERT_TRUE(RecChainWrite(CurDwgFile(), view, vc, kViewChunks));
  // The settings hold the first view, the last view four bytes on and a 16-bit count after that.
  // With a single view both addresses are the same and the count is 1.
  PutLeAddr(Dwg()->view + kS2FirstView, view);
  PutLeAddr(Dwg()->view + kS2FirstView + 4, view);
  PutLeI16(Dwg()->view + kS2FirstView + 8, 1);
  // Each record is read again before saving, because entities, attributes and parts added later
  // changed links in records already in the list. This gives the final state that the library must
  // see.
  for (TEntRec& e : ents) ASSERT_TRUE(EntGet(e, e.own));
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();

  int32_t f = VXOpenVx3(PathOf("prog.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  for (const TEntRec& k : ents) {
    VXEntRec e;
    ASSERT_TRUE(VXEntGet(&e, k.own, f)) << k.kind;
    VXEntRec want = AsLibrary(k);
    EXPECT_EQ(std::memcmp(&want, &e, sizeof e), 0) << "kind " << k.kind;
  }
  VXEntRec e;
  ASSERT_TRUE(VXEntGet(&e, ents[4].own, f));
  EXPECT_STREQ(e.txt.txt, "A text of more than twenty-four characters");
  ASSERT_TRUE(VXEntGet(&e, owner.own, f));
  TLglAddr at = VXAtrEntFirst(&e);
  for (const TAtrData& w : SampleAttributes()) {
    VXAtrRec a;
    ASSERT_TRUE(VXAtrGet(&a, at, f)) << w.kind;
    EXPECT_EQ(Text(a), Text(AsLibrary(w))) << w.kind;
    EXPECT_EQ(a.visible, w.visible);
    at = a.next;
  }
  ASSERT_TRUE(VXEntGet(&e, pl->own, f));
  VXPolyvertNode* list = nullptr;
  // The library builds the list and hands it over through the pointer, so it has to go back
  // through VXFreePolyvertList once the checks are done.
  ASSERT_EQ(VXGetPolyvertList(&list, e, f), 3);
  EXPECT_EQ(list->next->bulge, 0.25f);
  EXPECT_EQ(Val(list->next->point.z), 2.0f);
  EXPECT_EQ(Val(list->next->next->nextPoint.x), 0.0f);  // closed: back to the start
  VXFreePolyvertList(&list);
  ASSERT_TRUE(VXEntGet(&e, wd->own, f));
  VXWallDimPart p;
  ASSERT_EQ(VXWallDimPartGet(&p, e.wdim.firstPart, f), 1);
  EXPECT_EQ(p.Top, 250.0f);
  EXPECT_EQ(p.StopCadid, -4);
  EXPECT_EQ(p.textS, 1);
  VXLyrRec l;
  // The layer was made as KITCHEN and is looked up in lower case, and the symbol Door is looked up
  // as DOOR: both searches must ignore case.
  ASSERT_TRUE(VXLyrFind("kitchen", &l, f));
  EXPECT_TRUE(VXLglAddrEqual(l.own, layer));
  EXPECT_EQ(l.cnt, int32_t(std::size(kKinds)));
  VXSymRec s;
  ASSERT_TRUE(VXSymFind("DOOR", &s, f));
  EXPECT_TRUE(VXLglAddrEqual(s.own, sym.own));
  VXAtrRec a;
  ASSERT_TRUE(VXAtrSymFind(&s, "WIDTH", &a, f));
  EXPECT_EQ(a.Int, 90);
  EXPECT_EQ(VXNumViews(f), 1);
  VXViewRec v;
  ASSERT_TRUE(VXViewGet(&v, VXViewFirst(f), f));
  EXPECT_STREQ(v.name, "PLAN    ");
  EXPECT_EQ(v.zoom, 4.0f);  // the stored value: zoom x 1 / 0.5
  // The names differ between the sides: the program's zoomLevel, eye and M2 are viewValue,
  // viewVecD and matrix2 in the library.
  EXPECT_EQ(v.viewValue, 3);
  EXPECT_EQ(Val(v.viewVecD.y), 2.0f);
  EXPECT_EQ(Val(v.matrix2.m[0]), 4.0f);
  EXPECT_TRUE(VXCloseVx3(f));
}

}  // namespace
