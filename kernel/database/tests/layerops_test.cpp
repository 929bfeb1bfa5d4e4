// Layer owners and usability, stepping the current layer and its colour,
// layer order; entity point attributes and elevations; symbol long names.
#include <cstring>

#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/dwg_fixture.h"

namespace {

// The layer list as page:offset words.
std::vector<uint32_t> LayerOrder() {
  std::vector<uint32_t> out;
  TLyrRec l;
  // The walk follows the next links from firstLayer and ends at a nil link or at the first record
  // that can't be read, so a broken chain shows up as a list that is too short.
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next)
    out.push_back(LglAddrToU32(at));
  return out;
}
std::vector<uint32_t> Order(std::initializer_list<TLglAddr> a) {
  std::vector<uint32_t> out;
  for (const TLglAddr& x : a) out.push_back(LglAddrToU32(x));
  return out;
}

TEST_F(DrawingDbTest, OwnedLayersAreUsableOnlyByTheirStation) {
  ASSERT_EQ(Open("Owners"), kDwgOk);
  KernelGlobals->StationName = "ST1";
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  // The claim is made for the StationName in force at the call. From here on only that global is
  // switched, so the same layer is seen as different stations see it.
  ASSERT_TRUE(LyrClaimOwner(l));
  EXPECT_EQ(l.owneratr, 1);
  EXPECT_TRUE(LyrIsUsable(l));
  KernelGlobals->StationName = "ST2";
  EXPECT_FALSE(LyrIsUsable(l));
  EXPECT_FALSE(LyrClaimOwner(l));
  EXPECT_FALSE(LyrReleaseOwner(l));
  // Another station's layer takes no entities and keeps its own.
  TEntRec e;
  EntInit(e, VXEntLin);
  EXPECT_FALSE(EntAdd(e, Dwg()->pen, l.own));
  // The layer was claimed as ST1, so this shows that station names are matched without regard to
  // case.
  KernelGlobals->StationName = "st1";
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, l.own));
  KernelGlobals->StationName = "ST2";
  // The change is made only in memory. The refused update reloads e, so pt1.x goes from 9 back to
  // the 0 it was added with.
  e.lin.pt1.x = 9;
  EXPECT_FALSE(EntUpdate(e));
  EXPECT_EQ(e.lin.pt1.x, 0.0f);  // read back: the change is dropped
  EXPECT_FALSE(EntDelete(e));
  KernelGlobals->StationName = "ST1";
  ASSERT_TRUE(LyrReleaseOwner(l));
  EXPECT_EQ(l.owneratr, 0);
  l.owneratr = 1;  // a stale flag follows the attribute again
  LyrCheckOwner(l);
  EXPECT_EQ(l.owneratr, 0);
}

TEST_F(DrawingDbTest, CurrentLayerStepsAndColours) {
  ASSERT_EQ(Open("Steps"), kDwgOk);
  TLyrRec b, c;
  ASSERT_EQ(LyrAddNew(-1, b), kLyrAddOk);
  ASSERT_EQ(LyrAddNew(-1, c), kLyrAddOk);
  ASSERT_TRUE(LyrSetOn(b.own, false, false));
  const TLglAddr a = Dwg()->firstLayer;
  ASSERT_TRUE(LyrCurrentNext());  // b is off: skipped
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), c.own));
  // c is the last layer, so this step wraps to the first; the step back below wraps the other way.
  ASSERT_TRUE(LyrCurrentNext());
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), a));
  ASSERT_TRUE(LyrCurrentPrev());
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), c.own));
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  l.color = 15;
  ASSERT_TRUE(PutLyr(l));
  // Colours step in a ring of 1 to 15: up from 15 gives 1, and down from 1 gives 15 again. The
  // drawing's pen has to follow the current layer's colour.
  ASSERT_TRUE(LyrColourStep(true));
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.color, 1);
  EXPECT_EQ(Dwg()->pen.color, 1);
  ASSERT_TRUE(LyrColourStep(false));
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.color, 15);

  ASSERT_TRUE(LyrMoveBefore(c.own, a));
  EXPECT_EQ(LayerOrder(), Order({c.own, a, b.own}));
  // a already stands right before b, so the move must succeed and leave the order alone.
  ASSERT_TRUE(LyrMoveBefore(a, b.own));
  EXPECT_EQ(LayerOrder(), Order({c.own, a, b.own}));
  // This moves the last layer to the front, so both ends of the chain change: b becomes the first
  // and lastLayer must go to a. Positions count from 0, which puts a at 2.
  ASSERT_TRUE(LyrMoveBefore(b.own, c.own));
  EXPECT_EQ(LayerOrder(), Order({b.own, c.own, a}));
  EXPECT_TRUE(LglAddrEqual(Dwg()->lastLayer, a));
  EXPECT_EQ(LyrPosition(a), 2);
}

TEST_F(DrawingDbTest, PointAttributesAndElevations) {
  ASSERT_EQ(Open("PointAtr"), kDwgOk);
  TEntRec e;
  EntInit(e, VXEntTxt);
  StrFromView(e.text.txt, 255, "T");
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  ASSERT_TRUE(EntSetPointAtr(e, 102, 3, -4, 5));
  // A second call with the same number replaces the values. If it added another attribute, the
  // single delete below would leave one behind and firstAtr would not be nil.
  ASSERT_TRUE(EntSetPointAtr(e, 102, 6, 7, 8));
  int32_t x, y, z;
  TEntRec r;
  ASSERT_TRUE(EntGet(r, e.own));
  ASSERT_TRUE(EntGetPointAtr(r, 102, x, y, z));
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(z, 8);
  ASSERT_TRUE(EntDeleteAtrByMsg(r, 102));
  EXPECT_FALSE(EntGetPointAtr(r, 102, x, y, z));
  EXPECT_TRUE(IsNil(r.firstAtr));

  float v = 0;
  ASSERT_TRUE(EntSetBase(r, 10) && EntSetHite(r, 250));
  ASSERT_TRUE(EntGetBase(r, v));
  EXPECT_EQ(v, 10.0f);
  ASSERT_TRUE(EntGetHite(r, v));
  EXPECT_EQ(v, 250.0f);
  TEntRec line;
  EntInit(line, VXEntLin);
  EXPECT_FALSE(EntGetBase(line, v));
}

TEST_F(DrawingDbTest, SymbolsFoundByTheirLongNames) {
  ASSERT_EQ(Open("LongSym"), kDwgOk);
  TSymRec s;
  ASSERT_TRUE(SymAppend(ShortStr<63>("CHAIR~1"), s));
  const char* parts[] = {"Office chair ", "with arms"};
  // The long name is split over two string attributes and read as their texts joined in number
  // order. The blank between the words comes from the end of the first part.
  for (int i = 0; i < 2; ++i) {
    TAtrRec a;
    AtrInit(a, kAtrString);
    AtrSetName(a, i == 0 ? "longname1" : "longname2", 9);
    StrFromView(a.s.str, 80, parts[i]);
    ASSERT_TRUE(AtrAdd(a, s.firstAtr, s.lastAtr));
  }
  // AtrAdd changes firstAtr and lastAtr only in the record s; the update stores them, so that a
  // search through the drawing can reach the attributes.
  ASSERT_TRUE(SymUpdate(s));
  Str255 lng;
  ASSERT_TRUE(SymLongName(s, lng, Str255::cap));
  EXPECT_EQ(lng.view(), "Office chair with arms");
  TSymRec found;
  ASSERT_TRUE(SymFindFromLong(ShortStr<63>("OFFICE CHAIR WITH ARMS"), found));
  EXPECT_TRUE(LglAddrEqual(found.own, s.own));
  // The search also takes the short name, again in either case.
  ASSERT_TRUE(SymFindFromLong(ShortStr<63>("chair~1"), found));
  EXPECT_FALSE(SymFindFromLong(ShortStr<63>("TABLE"), found));
}

}  // namespace
