// A drawing with entities of every family copied by the drawing-file
// library into a new drawing opens in the drawing program's database with
// the same records field by field, and with the holes, vertices, wall
// children, wall-dimension parts and attributes rebuilt there.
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

class CopyInterop : public LibDbTest {
 protected:
  // The record is zeroed before VXEntInit, so bytes that the init does not set hold no leftovers
  // from the stack. The index differs by kind: kind 3 gets 43.
  static VXEntRec Ent(int kind) {
    VXEntRec e;
    std::memset(&e, 0, sizeof e);
    VXEntInit(&e, kind);
    e.color = 6;
    e.index = 40 + kind;
    return e;
  }
  // Vertex i lies at (i, 2i, 1), and only vertex 1 has a bulge; the checks on the copy count on
  // these values. A failed ASSERT leaves this helper only, not the test that called it.
  static void Vertices(VXEntRec& e, int n, int32_t f) {
    // These are references into the caller's record, so each added vertex moves the chain ends
    // held in e.
    TLglAddr& first = e.kind == VXEntRev ? e.rev.firstVert : e.pln.firstVert;
    TLglAddr& last = e.kind == VXEntRev ? e.rev.lastVert : e.pln.lastVert;
    for (int i = 0; i < n; ++i) {
      VXPolyvertRec v;
      VXPolyvertInit(&v);
      v.point = TVec3{float(i), float(2 * i), 1};
      v.kind = i == 1;
      v.bulge = i == 1 ? 0.25f : 0;
      ASSERT_TRUE(VXPolyvertAdd(&v, &first, &last, f));
    }
    // The chain ends have changed in memory only; without this update the stored entity would not
    // lead to its vertices.
    ASSERT_TRUE(VXEntUpdate(&e, f));
  }
  // The copy with the source's places, so that what remains is the content.
  static VXEntRec Placed(VXEntRec got, const VXEntRec& src) {
    got.own = src.own, got.next = src.next, got.prev = src.prev, got.layer = src.layer;
    got.firstAtr = src.firstAtr, got.lastAtr = src.lastAtr;
    // Addresses belong to one file and may differ in the other, so the chain ends of each kind are
    // replaced too. An address field left out here would make the byte comparison fail although
    // the content is right.
    switch (src.kind) {
      case VXEntPly: case VXEntSlb:
        got.ply.firstHole = src.ply.firstHole, got.ply.lastHole = src.ply.lastHole;
        break;
      case VXEntPln:
        got.pln.firstVert = src.pln.firstVert, got.pln.lastVert = src.pln.lastVert;
        got.pln.firstHole = src.pln.firstHole, got.pln.lastHole = src.pln.lastHole;
        break;
      case VXEntRev:
        got.rev.firstVert = src.rev.firstVert, got.rev.lastVert = src.rev.lastVert;
        break;
      case VXEntWall:
        got.wall.firstChild = src.wall.firstChild, got.wall.lastChild = src.wall.lastChild;
        break;
      case VXEntSym:
        got.sym.symdef = src.sym.symdef;  // the target's own definition
        break;
      case VXEntWallDim:
        got.wdim.firstPart = src.wdim.firstPart, got.wdim.lastPart = src.wdim.lastPart;
        got.wdim.firstInner = src.wdim.firstInner, got.wdim.lastInner = src.wdim.lastInner;
        break;
    }
    return got;
  }
};

TEST_F(CopyInterop, ACopiedDrawingOpensInTheProgramWithTheSameRecords) {
  NewDrawing("Src");
  NewDrawing("Dst");
  int32_t f = VXOpenVx3(PathOf("src.vx6").c_str(), 4);
  int32_t g = VXOpenVx3(PathOf("dst.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  ASSERT_GE(g, 0);

  // A symbol definition in both drawings: references name it.
  ASSERT_FALSE(VXIsNil(VXSymCreate("WINDOW", f)));
  ASSERT_FALSE(VXIsNil(VXSymCreate("WINDOW", g)));
  // Every kind that stands on its own, then the ones with sub-records.
  for (int kind = 1; kind <= 37; ++kind) {
    // Openings, junctions and voids are left out here because they are added further down as
    // children of walls, polygons and slabs.
    if (!VXValidShape(kind) || kind == VXEntPrp || kind == VXEntWallOpen ||
        kind == VXEntWallJunc || kind == VXEntVod)
      continue;
    VXEntRec e = Ent(kind);
    if (kind == VXEntSym) std::strcpy(e.sym.symname, "WINDOW");
    // The entity is added before its sub-records, since they need its address: openings and
    // junctions store e.own as their wall.
    ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f))) << kind;
    if (kind == VXEntPln) {
      Vertices(e, 3, f);
      VXEntRec inner = Ent(VXEntPln);
      ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&inner, &e.pln.firstHole, &e.pln.lastHole, f)));
      // Adding the inner polyline changed the hole chain ends in e, so e is stored again. The
      // inner one gets its vertices only after it has an address to be updated at.
      ASSERT_TRUE(VXEntUpdate(&e, f));
      Vertices(inner, 2, f);
    } else if (kind == VXEntRev) {
      Vertices(e, 4, f);
    } else if (kind == VXEntPly || kind == VXEntSlb) {
      for (int i = 0; i < 2; ++i) {
        VXEntRec h = Ent(VXEntVod);
        // No VXEntUpdate follows, so the two holes counted in the copy depend on VXVoidAdd storing
        // the parent's chain ends itself.
        ASSERT_TRUE(VXVoidAdd(&e, &h, f));
      }
    } else if (kind == VXEntWall) {
      for (int ck : {int(VXEntWallOpen), int(VXEntWallJunc), int(VXEntWallRoof)}) {
        VXEntRec c = Ent(ck);
        if (ck == VXEntWallOpen) c.wopen.wall = e.own;
        if (ck == VXEntWallJunc) c.junc.wall = e.own;
        ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&c, &e.wall.firstChild, &e.wall.lastChild, f)));
      }
      ASSERT_TRUE(VXEntUpdate(&e, f));
    } else if (kind == VXEntWallDim) {
      for (int i = 0; i < 3; ++i) {
        VXWallDimPart p;
        VXDimPartInit(&p);
        p.PartCadid = 500 + i;
        p.EdgeNear = float(i);
        // Parts 500 and 501 go into the part chain and 502 into the inner chain, so the ids show
        // later which chain a part was read from.
        TLglAddr& first = i < 2 ? e.wdim.firstPart : e.wdim.firstInner;
        TLglAddr& last = i < 2 ? e.wdim.lastPart : e.wdim.lastInner;
        ASSERT_TRUE(VXWallDimPartAdd(&p, &first, &last, f));
      }
      ASSERT_TRUE(VXEntUpdate(&e, f));
    } else if (kind == VXEntLin) {
      VXAtrRec a;
      VXAtrInit(&a, 2);
      std::strcpy(a.name, "ROOM");
      std::strcpy(a.s.str, "Kitchen");
      ASSERT_TRUE(VXAtrAdd2Ent(&e, &a, f));
    }
  }

  // Copy the source's chain in order.
  std::vector<VXEntRec> src;
  std::vector<TLglAddr> copies;
  VXEntRec e;
  // The loop ends when VXEntGet fails, as it must on the nil address after the last entity. A read
  // error halfway would end it in the same way, which the minimum size checked below would reveal
  // if too few entities came through.
  for (TLglAddr a = VXEntFirst(f); VXEntGet(&e, a, f); a = e.next) {
    src.push_back(e);
    TLglAddr c = VXEntCopy(&e, 1, f, g);
    ASSERT_FALSE(VXIsNil(c)) << e.kind;
    copies.push_back(c);
  }
  ASSERT_GE(src.size(), 25u);
  // Both files are closed before the program opens the target, so it reads what has reached the
  // disk.
  ASSERT_TRUE(VXCloseVx3(f));
  ASSERT_TRUE(VXCloseVx3(g));

  ASSERT_EQ(Open("Dst"), kDwgOk);
  for (size_t i = 0; i < src.size(); ++i) {
    TEntRec k;
    ASSERT_TRUE(EntGet(k, copies[i])) << src[i].kind;
    VXEntRec got;
    // The program's record is brought into the library's layout first; only then can the two be
    // compared byte by byte.
    drawdir::EntFromData(k, got);
    VXEntRec placed = Placed(got, src[i]);
    EXPECT_EQ(std::memcmp(&placed, &src[i], sizeof placed), 0) << "kind " << src[i].kind;
    EXPECT_TRUE(LglAddrEqual(k.layer, CurLayer())) << src[i].kind;
    // The copies must be chained in the order they were made. The last one has no successor to
    // compare with.
    if (i + 1 < copies.size()) {
      EXPECT_TRUE(LglAddrEqual(k.next, copies[i + 1]));
    }

    switch (k.kind) {
      case VXEntSym: {
        TSymRec def;
        // This uses got, not placed: placed now carries the source's definition address, which
        // means nothing in this drawing.
        ASSERT_TRUE(SymGet(def, got.sym.symdef));
        EXPECT_EQ(StrStd(def.name), "WINDOW");
        break;
      }
      case VXEntLin: {
        TAtrRec a;
        ASSERT_TRUE(AtrGet(got.firstAtr, a));
        // Only the first four characters are compared, so padding behind the name does not matter.
        EXPECT_EQ(StrStd(a.name).substr(0, 4), "ROOM");
        break;
      }
      case VXEntPln: {
        int n = 0;
        TPolyvertRec v;
        for (TLglAddr a = got.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, got.pln.firstVert); a = v.next) {
          EXPECT_EQ(Val(v.point.y), float(2 * n));
          EXPECT_EQ(Val(v.bulge), n == 1 ? 0.25f : 0.0f);
          ++n;
        }
        EXPECT_EQ(n, 3);
        TEntRec inner;
        ASSERT_TRUE(EntGet(inner, got.pln.firstHole));
        EXPECT_EQ(inner.kind, VXEntPln);
        int m = 0;
        for (TLglAddr a = inner.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, inner.pln.firstVert); a = v.next) ++m;
        EXPECT_EQ(m, 2);
        break;
      }
      case VXEntPly:
      case VXEntSlb: {
        int n = 0;
        TEntRec h;
        for (TLglAddr a = got.ply.firstHole; !IsNil(a) && EntGet(h, a); a = h.next, ++n) EXPECT_EQ(h.kind, VXEntVod);
        EXPECT_EQ(n, 2);
        break;
      }
      case VXEntWall: {
        std::vector<int> kinds;
        TEntRec c;
        for (TLglAddr a = got.wall.firstChild; !IsNil(a) && EntGet(c, a); a = c.next) {
          kinds.push_back(c.kind);
          if (c.kind == VXEntWallOpen) {
            // The link has to lead to the copied wall. The source wall's address, carried over
            // unchanged, would be wrong in the target.
            EXPECT_TRUE(LglAddrEqual(c.wopen.wall, copies[i]));
          }
          if (c.kind == VXEntWallJunc) {
            EXPECT_TRUE(LglAddrEqual(c.junc.wall, copies[i]));
          }
        }
        // Besides the number of children this fixes their order, which is the order in which they
        // were added to the source wall.
        EXPECT_EQ(kinds, (std::vector<int>{VXEntWallOpen, VXEntWallJunc, VXEntWallRoof}));
        break;
      }
      case VXEntWallDim: {
        TChunk c[8];
        ASSERT_EQ(RecChainRead(CurDwgFile(), got.wdim.lastPart, c, 8), kWallDimPartChunks);
        TWallDimPartData part;
        WallDimPartUnpack(c, part);
        EXPECT_EQ(part.PartCadid, 501);
        // The last part is 501 and its prev is the first part, so the chain holds exactly the two
        // parts that were added.
        EXPECT_TRUE(LglAddrEqual(part.prev, got.wdim.firstPart));
        ASSERT_EQ(RecChainRead(CurDwgFile(), got.wdim.firstInner, c, 8), kWallDimPartChunks);
        WallDimPartUnpack(c, part);
        EXPECT_EQ(part.PartCadid, 502);
        break;
      }
      default:
        break;
    }
  }
  EXPECT_TRUE(Sites().empty());
  CloseDrawingOnExit();
}

}  // namespace
