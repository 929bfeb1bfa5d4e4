// Finding entities and wall dimensions by layer and CADID through the CADID
// index gives exactly what the walk of the layer's list gives, on random
// drawings changed by adds, updates, deletes, moves between layers, shared
// CADIDs, undo and redo.
#include "kernel/database/cadidindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernel/database/dbextra.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/tests/open_drawing.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walldimupdate.h"

namespace {

// Compares the indexed look-ups with their list walks on a drawing of two layers. Each random
// change goes through Step, and ExpectSameAsWalk then asks both look-ups for every CADID in range
// on both layers.
class CadidIndexTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    // The index is reached through free functions and not through the fixture, so it is emptied at
    // both ends of a test. Tables made for one drawing must not answer for the next.
    CadidIndexClear();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    layers_.push_back(l.own);
    TLyrRec second;
    ASSERT_TRUE(LyrCreate(second));
    // Layer names are eight bytes padded with blanks, with no terminator. Both this copy and
    // Name() therefore work with a fixed length of 8.
    std::memcpy(second.name, "DRUHA   ", 8);
    ASSERT_TRUE(LyrAppend(second));
    layers_.push_back(second.own);
    // The second layer is appended before the journals open and outside any undo step. The test
    // counts on that: both addresses in layers_ must still be readable after every step has been
    // undone.
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), Path("U.JNL").str(), Path("R.JNL").str()));
  }
  void TearDown() override {
    UndoJournalsClose();
    CadidIndexClear();
    OpenDrawingTest::TearDown();
  }

  std::string Name(const TLglAddr& layer) {
    TLyrRec l;
    EXPECT_TRUE(GetLyr(layer, l));
    return std::string(l.name, 8);
  }
  // Every entity of both layers, in list order.
  std::vector<TLglAddr> All() {
    std::vector<TLglAddr> out;
    for (const TLglAddr& la : layers_) {
      TLyrRec l;
      EXPECT_TRUE(GetLyr(la, l));
      TEntRec h;
      for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGetHeader(h, at); at = h.next) out.push_back(at);
    }
    return out;
  }
  // Both look-ups against their walks for every CADID of both layers and a
  // few that no entity holds.
  void ExpectSameAsWalk(const std::string& when) {
    int32_t top = 0;  // entities moved between layers keep their CADIDs
    for (const TLglAddr& la : layers_) {
      TLyrRec l;
      ASSERT_TRUE(GetLyr(la, l));
      top = std::max(top, l.lastindex);
    }
    for (const TLglAddr& la : layers_) {
      const std::string name = Name(la);
      // With lastindex 9 on one layer and 2 on the other, both are asked for 0 to 12. An entity
      // numbered 9 may have moved to the layer whose own counter stands at 2, and 10 to 12 check
      // that both look-ups miss alike.
      for (int32_t cadid = 0; cadid <= top + 3; ++cadid) {
        TEntRec a, b;
        const bool fa = EntFindByLayerCadid(a, name.data(), cadid), fb = EntFindByLayerCadidWalk(b, name.data(), cadid);
        ASSERT_EQ(fa, fb) << when << ": entity " << cadid << " on " << name;
        if (fa) {
          // Comparing addresses also checks the order: when several entities share a CADID, the
          // index has to pick the same one as the walk, not just any match.
          ASSERT_TRUE(LglAddrEqual(a.own, b.own)) << when << ": entity " << cadid;
        }
        const bool da = WallDimFind(a, name.data(), cadid), db = WallDimFindWalk(b, name.data(), cadid);
        ASSERT_EQ(da, db) << when << ": wall dimension " << cadid << " on " << name;
        if (da) {
          ASSERT_TRUE(LglAddrEqual(a.own, b.own)) << when << ": wall dimension " << cadid;
        }
      }
    }
  }

  TEntRec AddLine(const TLglAddr& layer, float x, bool cadid) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x, 0, 0};
    e.lin.pt2 = {x, 100, 0};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    if (cadid) {
      EXPECT_TRUE(EntAssignCadid(e));
    }
    return e;
  }
  TEntRec AddWallDim(const TLglAddr& layer, const TEntRec& wall) {
    TEntRec d;
    EntInit(d, VXEntWallDim);
    d.wdim.Bound = wall.wall.Bound;
    // A wall dimension names its wall by layer name and CADID, not by address, so the wall must
    // already have its CADID when this is called.
    std::memcpy(d.wdim.WallLyr, Name(wall.layer).data(), 8);
    d.wdim.WallIndex = wall.index;
    SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart), SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
    EXPECT_TRUE(EntAdd(d, Dwg()->pen, layer));
    EXPECT_TRUE(EntAssignCadid(d));
    return d;
  }

  // One random change as one undo step, or an undo or a redo.
  void Step(std::mt19937& rng, int n) {
    const std::vector<TLglAddr> all = All();
    const TLglAddr layer = layers_[rng() % 2];
    const int op = int(rng() % 9);
    // Undo and redo return before UndoBeginStep, so they never run inside an open step. The other
    // seven operations share the begin and end calls around the switch.
    if (op == 7) {
      UndoStepGlobal();
      return;
    }
    if (op == 8) {
      RedoStep();
      return;
    }
    UndoBeginStep();
    TEntRec e;
    const bool some = !all.empty() && EntGet(e, all[rng() % all.size()]);
    switch (op) {
      case 0:
        UndoNoteAdded(AddLine(layer, float(n), rng() % 2 == 0));
        break;
      case 1: {
        TLineAttr pen{};
        TEntRec w = AddWall(pen, 0, float(n) * 500, float(rng() % 5000), float(n) * 500, 300, 0, 2500);
        // AddWall takes no layer, so a wall meant for the other layer is moved first and noted as
        // added only once it is in its final place.
        if (!LglAddrEqual(layer, DwgCurLayer())) EntMoveToLayer(w, layer);
        UndoNoteAdded(w);
        // The count is drawn once, 0 to 2, and each dimension draws its own layer, so a dimension
        // can lie on a different layer from its wall.
        for (unsigned k = rng() % 3; k > 0; --k) UndoNoteAdded(AddWallDim(layers_[rng() % 2], w));
        break;
      }
      case 2:
        if (some) EntDeleteUndoable(e);
        break;
      case 3:
        if (some) {
          // The note comes before the record is altered, here and in the other changing cases,
          // because undo needs the state to go back to. Added entities are noted the other way
          // round, after they are stored.
          UndoNoteChanged(e);
          e.color = int16_t(n % 15);
          EntUpdate(e);
        }
        break;
      case 4:
        if (some) {
          UndoNoteChanged(e);
          EntMoveToLayer(e, LglAddrEqual(e.layer, layers_[0]) ? layers_[1] : layers_[0]);
        }
        break;
      case 5:
        if (some && all.size() > 1) {  // a CADID shared with another entity
          TEntRec src;
          // The second draw can hit e itself; having more than one entity only makes another pick
          // possible. Sources with index 0 are passed over.
          if (EntGet(src, all[rng() % all.size()]) && src.index != 0) {
            UndoNoteChanged(e);
            EntInheritCadid(e, src);
          }
        }
        break;
      case 6:
        if (some) {
          UndoNoteChanged(e);
          EntClearCadid(e);
        }
        break;
    }
    UndoEndStepText(ShortStr<8>("Krok"));
  }

  std::vector<TLglAddr> layers_;
};

TEST_F(CadidIndexTest, RandomDrawingsFindAsTheWalkDoes) {
  // SetUp runs once for the whole test, so a later seed goes on with the drawing and journals the
  // earlier one left, and its undo loop can reach back into earlier steps.
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int n = 0; n < 150; ++n) {
      Step(rng, n);
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk("step " + std::to_string(n)));
    }
    // Back through every step, then forward again.
    while (UndoStepGlobal()) ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk("undo"));
    while (RedoStep()) ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk("redo"));
  }
}

TEST_F(CadidIndexTest, AnEntityAheadTakingAnExistingCadidIsFoundFirst) {
  // The line goes into the list ahead of the dimension but without a CADID, so the first look-up
  // has to return the dimension.
  TEntRec first = AddLine(layers_[0], 1, false);
  TLineAttr pen{};
  TEntRec wall = AddWall(pen, 0, 0, 4000, 0);
  TEntRec dim = AddWallDim(layers_[0], wall);
  const std::string name = Name(layers_[0]);
  TEntRec found;
  ASSERT_TRUE(EntFindByLayerCadid(found, name.data(), dim.index));  // the table is made
  EXPECT_TRUE(LglAddrEqual(found.own, dim.own));
  ASSERT_TRUE(EntInheritCadid(first, dim));
  ASSERT_TRUE(EntFindByLayerCadid(found, name.data(), dim.index));
  EXPECT_TRUE(LglAddrEqual(found.own, first.own)) << "the first in the list, as the walk finds it";
  // The line now shares this CADID and stands ahead, but the wall dimension look-up must pass over
  // other kinds.
  ASSERT_TRUE(WallDimFind(found, name.data(), dim.index));
  EXPECT_TRUE(LglAddrEqual(found.own, dim.own));
  ASSERT_TRUE(EntDelete(dim));
  EXPECT_FALSE(WallDimFind(found, name.data(), dim.index));
  ExpectSameAsWalk("after the delete");
}

}  // namespace
