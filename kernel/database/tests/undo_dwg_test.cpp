// The undo journal over an open drawing and its entity operations: adds,
// updates (in place, grown, onto another layer) and deletes undone and redone
// to the same bytes; scans and picks over the current drawing; transfers
// through a transfer port.
#include <memory>

#include "kernel/base/infoprompt.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "libs/vxformat/settings.h"
#include "testing/infopanels.h"

namespace {

// Moves lines and circles; copies through the database's own operations.
struct LineMover : ITransferPort {
  int draws = 0;
  bool stopAfterFirst = false;
  int seen = 0;
  bool Move(TEntRec& e, const TVec3& v) override {
    if (e.kind == VXEntLin) {
      e.lin.pt1 = {e.lin.pt1.x + v.x, e.lin.pt1.y + v.y, e.lin.pt1.z + v.z};
      e.lin.pt2 = {e.lin.pt2.x + v.x, e.lin.pt2.y + v.y, e.lin.pt2.z + v.z};
      return true;
    }
    if (e.kind == VXEntCrc) {
      e.arc.Center = {e.arc.Center.x + v.x, e.arc.Center.y + v.y, e.arc.Center.z};
      return true;
    }
    return false;
  }
  bool CopyToLayer(const TEntRec& e, TEntRec& out, const TLglAddr& layer) override {
    out = e;
    TLineAttr pen;
    EntGetProps(e, pen);
    return EntAdd(out, pen, layer);
  }
  void Draw(TEntRec&, int16_t) override { ++draws; }
  bool UserBreak() override { return stopAfterFirst && ++seen >= 1; }
};

class UndoDwgTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("Undo"), kDwgOk);
    L0 = CurLayer();
    TLyrRec l;
    ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
    LyrSetName(l, "SECOND", 6);
    ASSERT_TRUE(PutLyr(l));
    L1 = l.own;
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO7.JNL").string(), (dir_ / "REDO7.JNL").string()));
  }
  void TearDown() override {
    UndoJournalsClose();
    TransferSetPort(nullptr);
    DrawingDbTest::TearDown();
  }

  TEntRec Line(float x1, float y1, float x2, float y2) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    return e;
  }
  TLglAddr Add(TEntRec e, const TLglAddr& layer) {
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    return e.own;
  }
  TEntRec Get(const TLglAddr& a) {
    TEntRec e;
    EXPECT_TRUE(EntGet(e, a));
    return e;
  }

  // Every page's bitmap and every chunk in use of the work file.
  std::vector<uint8_t> Image() {
    TPageFile* f = CurDwgFile();
    std::vector<uint8_t> out;
    for (int16_t pg = 0; pg < f->pageCount; pg++) {
      uint8_t* p = nullptr;
      EXPECT_TRUE(PageFetch(f, pg, p, false));
      const TPageHeader& h = *PageHeaderOf(p);
      out.insert(out.end(), p, p + 16);
      for (int c = 1; c < kChunksPerPage; c++)
        if (PageChunkUsed(h, c)) out.insert(out.end(), p + 32 * c, p + 32 * c + 32);
    }
    return out;
  }

  int32_t Count(const TLglAddr& layer) {
    TLyrRec l;
    EXPECT_TRUE(GetLyr(layer, l));
    return l.cnt;
  }

  TLglAddr L0, L1;
};

TEST_F(UndoDwgTest, EntityOperationsUndoAndRedoToTheSameBytes) {
  TLglAddr k1 = Add(Line(0, 0, 10, 0), L0);
  TLglAddr k2 = Add(Line(0, 5, 10, 5), L0);
  std::vector<std::vector<uint8_t>> images{Image()};

  UndoBeginStep();  // adds, one with a CADID (its layer noted first)
  TLglAddr n1 = Add(Line(1, 1, 2, 2), L0);
  UndoNoteAdded(Get(n1));
  TLyrRec l;
  ASSERT_TRUE(GetLyr(L1, l));
  UndoNoteLayerFwd(l);
  TEntRec n2 = Line(3, 3, 4, 4);
  ASSERT_TRUE(EntAdd(n2, Dwg()->pen, L1));
  ASSERT_TRUE(EntAssignCadid(n2));
  UndoNoteAdded(n2);
  UndoEndStepText(ShortStr<8>("ADD"));
  images.push_back(Image());

  UndoBeginStep();  // a change in place, a grown text, a move to another layer
  TEntRec c = Get(k1);
  UndoNoteChanged(c);
  c.lin.pt2 = {30, 0, 0};
  ASSERT_TRUE(EntUpdate(c));
  TEntRec t;
  EntInit(t, VXEntTxt);
  StrFromView(t.text.txt, 255, "a");
  ASSERT_TRUE(EntAdd(t, Dwg()->pen, L0));
  UndoNoteAdded(t);
  UndoNoteChanged(t);
  StrFromView(t.text.txt, 255, std::string(120, 'w'));
  ASSERT_TRUE(EntUpdate(t));
  TEntRec m = Get(k2);
  UndoNoteChanged(m);
  m.layer = L1;
  ASSERT_TRUE(EntUpdate(m));
  UndoEndStepText(ShortStr<8>("EDIT"));
  images.push_back(Image());

  UndoBeginStep();  // deletes
  TEntRec d = Get(n1);
  UndoNoteDeleted(d);
  ASSERT_TRUE(EntDelete(d));
  TEntRec d2 = Get(k1);
  UndoNoteDeleted(d2);
  ASSERT_TRUE(EntDelete(d2));
  UndoEndStepText(ShortStr<8>("DEL"));
  images.push_back(Image());
  for (size_t i = 1; i < images.size(); i++) ASSERT_NE(images[i], images[i - 1]);

  for (int i = 3; i > 0; i--) {
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), images[size_t(i - 1)]) << "undo " << i;
  }
  for (int i = 1; i <= 3; i++) {
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(Image(), images[size_t(i)]) << "redo " << i;
  }
  EXPECT_TRUE(Sites().empty());
  // The drawing is still sound: a scan of every layer finds what is left.
  TEntScan s;
  ScanInit(s);
  ScanSetKind(s, kScanAllLayers);
  int n = 0;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s), n++) ASSERT_TRUE(EntGet(e, a));
  EXPECT_EQ(n, 3);  // k2 (moved), n2, the text
}

TEST_F(UndoDwgTest, ScansAndPicksOfTheCurrentDrawing) {
  TLglAddr a = Add(Line(0, 0, 10, 0), L0);
  TLglAddr b = Add(Line(0, 1, 10, 1), L1);
  TEntScan s;
  ScanInit(s);  // the current layer
  TEntRec e;
  EXPECT_TRUE(LglAddrEqual(ScanFirst(s), a));
  ScanInitDefault(s);
  ScanSetKind(s, kScanLayersOn);
  ScanFirst(s);
  EXPECT_TRUE(LglAddrEqual(ScanNext(Get(a), s), b));
  ASSERT_TRUE(LyrSetOn(L1, false, false));
  ScanInit(s);
  ScanSetKind(s, kScanLayersOn);
  ScanFirst(s);
  EXPECT_TRUE(IsNil(ScanNext(Get(a), s)));

  // The aperture of the drawing settings, in pixels of the view.
  KernelGlobals->PixelSize = 1.0f;
  DwgSetI16(kS1PickAperture, 2);
  ScanInit(s);
  ScanSetKind(s, kScanAllLayers);
  TEntScan t = s;
  ASSERT_TRUE(EntPick(e, {5, 0.9f, 0}, t, false, false));
  EXPECT_TRUE(LglAddrEqual(e.own, b));  // the nearer one, though later in walk order
  t = s;
  EXPECT_FALSE(EntPick(e, {5, 4, 0}, t, false, false));
  // With messages: beyond the aperture (101), nothing admitted (1057), no
  // other entity at the place (6567).
  InfoPanelsDouble info;
  SetInfoPromptPort(&info);
  std::vector<std::string> want;
  for (int16_t n : {kMsgPickTooFar, kMsgPickNone, kMsgPickNoOther}) {
    Str255 m;
    GetMsgText16(n, m.b, 255);
    want.push_back(m.str());
  }
  t = s;
  EXPECT_FALSE(EntPick(e, {5, 4, 0}, t, true, false));
  t = s;
  ScanAddType(t, VXEntTxt);
  EXPECT_FALSE(EntPick(e, {5, 4, 0}, t, true, false));
  TLglAddr last = a;
  TEntScan one;
  ScanInit(one);
  EXPECT_FALSE(EntPickAfter(e, {5, 0, 0}, one, last, true, 0));
  SetInfoPromptPort(nullptr);
  EXPECT_EQ(info.info, want);
  DwgSetI16(kS1PickAperture, 0);
  t = s;
  EXPECT_TRUE(EntPick(e, {5, 4, 0}, t, false, false));

  // Selection sets from the drawing state.
  ScanInit(s);
  ScanSetKind(s, kScanAllLayers);
  EXPECT_EQ(SelSetAddScan(s, 3, false, false), 2);
  EXPECT_EQ(SelSetAddScan(s, 3, false, false), 0);  // members already
  TEntScan set;
  ScanInit(set);
  ScanSetSelection(set, 3);
  int members = 0;
  for (TLglAddr m = ScanFirst(set); !IsNil(m); m = ScanNext(e, set), members++) ASSERT_TRUE(EntGet(e, m));
  EXPECT_EQ(members, 2);
  EXPECT_TRUE(SelSetHoldsLike(3, a, Get(a)));
  EXPECT_FALSE(SelSetHoldsLike(3, a, Get(b)));  // another layer
  EXPECT_FALSE(SelSetHoldsLike(4, a, Get(a)));
}

TEST_F(UndoDwgTest, AttributeNameFilterAndSetDeletion) {
  TLglAddr a = Add(Line(0, 0, 10, 0), L0);
  TLglAddr b = Add(Line(0, 1, 10, 1), L0);
  TEntRec e = Get(b);
  TAtrRec atr;
  AtrInit(atr, kAtrReal);
  AtrSetName(atr, "AREA", 4);
  atr.rl = 3;
  ASSERT_TRUE(AtrAdd(atr, e.firstAtr, e.lastAtr));
  ASSERT_TRUE(EntUpdate(e));
  TEntScan s;
  ScanInit(s);
  ScanSetAtrName(s, ShortStr<12>("area"));  // names match without regard to case
  EXPECT_TRUE(LglAddrEqual(ScanFirst(s), b));
  EXPECT_TRUE(IsNil(ScanNext(Get(b), s)));
  ScanInit(s);
  ScanSetAtrName(s, ShortStr<12>("AREAS"));
  EXPECT_TRUE(IsNil(ScanFirst(s)));

  // A set deleted as one step, undone with the attribute list.
  const std::vector<uint8_t> before = Image();
  ScanInit(s);
  ASSERT_EQ(SelSetAddScan(s, 8, false, false), 2);
  EXPECT_EQ(SelSetDeleteEnts(8), 2);
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(Count(L0), 0);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(L0), 2);
  e = Get(b);
  ASSERT_FALSE(IsNil(e.firstAtr));
  TEntScan f;
  ScanInit(f);
  ScanSetAtrName(f, ShortStr<12>("AREA"));
  EXPECT_TRUE(LglAddrEqual(ScanFirst(f), b));
  (void)a;
  (void)before;
}

TEST_F(UndoDwgTest, TransfersMoveCopyAndDeleteWithUndo) {
  TLglAddr a = Add(Line(0, 0, 10, 0), L0);
  TLglAddr b = Add(Line(0, 1, 10, 1), L0);
  LineMover port;
  TEntScan s;
  ScanInit(s);
  int32_t count = 0;
  int16_t brk = 0;
  uint8_t lone = 0;
  EXPECT_FALSE(ScanTransferEnts(s, {1, 1, 0}, kNilAddr, 0, -1, count, brk, lone));  // no port
  TransferSetPort(&port);
  const std::vector<uint8_t> before = Image();

  UndoBeginStep();
  ASSERT_TRUE(ScanTransferEnts(s, {5, 0, 0}, L1, 0, -1, count, brk, lone));
  UndoEndStepText(ShortStr<8>("MOVE"));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Get(a).lin.pt1.x, 5.0f);
  EXPECT_TRUE(LglAddrEqual(Get(b).layer, L1));

  UndoBeginStep();
  ScanSetLayer(s, L1);
  ASSERT_TRUE(ScanTransferEnts(s, {0, 100, 0}, kNilAddr, 1, 2, count, brk, lone));
  UndoEndStepText(ShortStr<8>("COPY"));
  EXPECT_EQ(count, 2);  // the copies, appended to the walked layer, are not met again
  EXPECT_EQ(SelSetCount(2), 2);
  EXPECT_EQ(Count(L1), 4);

  UndoBeginStep();
  EXPECT_EQ(ScanDeleteEnts(s), 4);
  UndoEndStepText(ShortStr<8>("DELETE"));
  EXPECT_EQ(Count(L1), 0);

  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Count(L1), 4);
  // The copies are in set 2's chain still from the copy; undoing the copy
  // takes them out of the drawing.
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Get(a).lin.pt1.x, 0.0f);

  // Copies into a layer that the walk reaches later are not met again.
  ScanInit(s);
  ScanSetKind(s, 2);  // every layer
  const int32_t onL0 = Count(L0), onL1 = Count(L1);
  ASSERT_TRUE(ScanTransferEnts(s, {0, 7, 0}, L1, 1, -1, count, brk, lone));
  EXPECT_EQ(count, onL0 + onL1);
  EXPECT_EQ(Count(L1), onL0 + 2 * onL1);

  // A break stops the walk after the first entity.
  port.stopAfterFirst = true;
  ScanSetLayer(s, L0);
  ASSERT_TRUE(ScanTransferEnts(s, {1, 0, 0}, kNilAddr, 0, -1, count, brk, lone));
  EXPECT_EQ(brk, 1);
  EXPECT_EQ(count, 1);
  (void)before;
}

}  // namespace
