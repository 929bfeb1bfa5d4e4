// Mirror partners on the editor's working drawing: tags, the one partner
// deleted when a linked entity changes, and copies that lose their tag.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "commands/draw2d/hoststep.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/mirrorpartner.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

class MirrorPartnerTest : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    editor_->e2D_SetDoMirr(1);
  }
  // Armed for one step (adding an entity uses the arming up).
  void Arm() { editor_->e2D_SetMirrNextStep(1); }
  // The entity is still in the drawing (a walk of the layers finds it).
  static bool Exists(const TEntRec& e) {
    TEntScan scan{};
    ScanInit(scan);
    scan.kind = kScanLayersOn;
    TEntRec r{};
    for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(r, scan)) {
      if (!EntGet(r, at)) return false;
      if (at.page == e.own.page && at.offset == e.own.offset) return true;
    }
    return false;
  }
};

TEST_F(MirrorPartnerTest, AChangedEntityLosesOnlyItsOwnPartner) {
  TEntRec source = AddLineEnt(0, 0, 100, 0);
  TEntRec partner = AddLineEnt(0, 10, 100, 10);
  TEntRec other = AddLineEnt(0, 20, 100, 20);
  ASSERT_TRUE(MirrorTagSet(source, 5));
  ASSERT_TRUE(MirrorTagSet(partner, 5));
  ASSERT_TRUE(MirrorTagSet(other, 6));
  int16_t n = 0;
  ASSERT_TRUE(MirrorTagGet(partner, n));
  EXPECT_EQ(n, 5);
  Arm();
  MirrorPartnerUpdate(source, false, false);
  EXPECT_TRUE(Exists(source));
  EXPECT_FALSE(Exists(partner));
  EXPECT_TRUE(Exists(other));
  // With no partner left nothing more is deleted.
  Arm();
  MirrorPartnerUpdate(source, false, false);
  EXPECT_TRUE(Exists(source));
  EXPECT_TRUE(Exists(other));
}

TEST_F(MirrorPartnerTest, ACopyIsLinkedToNothingAndReportedOnce) {
  TEntRec copy = AddLineEnt(0, 0, 50, 50);
  ASSERT_TRUE(MirrorTagSet(copy, 9));
  Arm();
  MirrorPartnerUpdate(copy, true, true);
  int16_t n = 0;
  TEntRec r{};
  ASSERT_TRUE(EntGet(r, copy.own));
  EXPECT_FALSE(MirrorTagGet(r, n));
  EXPECT_EQ(editor_->EditorLastNewEntity(), uint32_t(copy.own.page) << 16 | copy.own.offset);
  EXPECT_FALSE(editor_->MirrorNextStep());
}

TEST_F(MirrorPartnerTest, NothingHappensUnlessTheMirrorModeIsArmed) {
  TEntRec source = AddLineEnt(0, 0, 100, 0);
  TEntRec partner = AddLineEnt(0, 10, 100, 10);
  ASSERT_TRUE(MirrorTagSet(source, 3));
  ASSERT_TRUE(MirrorTagSet(partner, 3));
  Arm();
  editor_->e2D_SetDoMirr(0);
  MirrorPartnerUpdate(source, false, true);
  EXPECT_TRUE(Exists(partner));
}

// The editing commands store what they change through the editor's hook:
// the changed entity loses its partner and goes to the host as new; a piece
// split off keeps no link.
TEST_F(MirrorPartnerTest, TheEditingCommandsRenewThePartnersOfWhatTheyChange) {
  TEntRec source = AddLineEnt(0, 0, 100, 0);
  TEntRec partner = AddLineEnt(0, 10, 100, 10);
  ASSERT_TRUE(MirrorTagSet(source, 4));
  ASSERT_TRUE(MirrorTagSet(partner, 4));
  ASSERT_TRUE(EntGet(source, source.own));
  const TEntRec boundary = AddLineEnt(50, -20, 50, 20);
  Arm();
  TrimEntityToLine(source, boundary, TVec3{80, 0, 0}, TVec3{80, 0, 0}, 0);
  EXPECT_TRUE(Exists(source));
  EXPECT_FALSE(Exists(partner));
  EXPECT_EQ(editor_->EditorLastNewEntity(), uint32_t(source.own.page) << 16 | source.own.offset);

  TEntRec piece = AddLineEnt(0, 30, 100, 30);
  ASSERT_TRUE(MirrorTagSet(piece, 7));
  ASSERT_TRUE(EntGet(piece, piece.own));
  Arm();
  ASSERT_TRUE(StoreChangedEnt(piece, true));
  int16_t n = 0;
  TEntRec r{};
  ASSERT_TRUE(EntGet(r, piece.own));
  EXPECT_FALSE(MirrorTagGet(r, n));
}

}  // namespace
}  // namespace sketch
