// A room of four lines made and labelled through the room command, its
// name, area and perimeter lines drawn in the program's vector font as the
// work window shows them, compared with a reviewed reference.
#include "commands/edit2d/rooms/roomcmd.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/charconv.h"
#include "kernel/base/expr.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/labels.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr float kM = 1259.8425f;

class RoomShotTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (!ExprValues) {
      ASSERT_TRUE(ExprValuesInit());
    }
    FontStoreStart(plat::ProgramFolder() + "fonts/", (dir_ / "defs.tmp").string());
    KeyConvInitFrom("");
    TextExpandInstall();
    KernelGlobals->UnitFormat = 3;  // metres
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    shot_.Stop();
    KeyConvDone();
    FontTableFree();
    EditFixture::TearDown();
  }
  TWorkShot shot_;
};

TEST_F(RoomShotTest, TheLabelledRoom) {
  Dwg()->pen.color = 15;
  TLyrRec con, rom;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("CON"), true, con));
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("EG"), ShortStr<3>("ROM"), true, rom));
  ASSERT_TRUE(LyrSetCurrent(con.own, false));
  const float w = 4 * kM, h = 3 * kM;
  Line(0, 0, w, 0, con.own);
  Line(w, 0, w, h, con.own);
  Line(w, h, 0, h, con.own);
  Line(0, h, 0, 0, con.own);
  // Labels of a fifth of a metre.
  TRoomSettings r;
  RoomSettingsGet(r);
  const float size = 0.2f * kM;
  std::memcpy(r.b10, &size, 4);
  std::memcpy(r.b10 + 4, &size, 4);
  ASSERT_TRUE(RoomSettingsPut(r));
  ScriptedSession s(-kM, -kM, 20);
  s.Start(1109);
  s.Key(321).Click(2 * kM, 1.5f * kM).Key(13).Click(1.2f * kM, 1.2f * kM).Run();
  std::vector<TEntRec> rooms;
  for (const TEntRec& e : Entities(rom.own))
    if (e.kind == VXEntPln) rooms.push_back(e);
  ASSERT_EQ(rooms.size(), 1u);
  // The room's name on line 1, Czech letters as the font draws them.
  TAtrRec a{};
  ASSERT_TRUE(AtrFindNumbered(rooms[0], 2, a));
  RoomLabelPut(rooms[0].own, 1, plat::Utf8ToOem("Obývací pokoj"), 0, {a.positn.x, a.positn.y + 1.5f * size, 0},
               StrStd(a.s.font), 0, 1, 0, size);
  s.Key(349);
  EXPECT_FALSE(s.Run());

  // The room fills the picture: 20 drawing units a pixel.
  SetWorldWindow(-0.5f * kM, -0.5f * kM, -0.5f * kM + 20.0f * (kW - 1), -0.5f * kM + 20.0f * (kH - 1));
  KernelGlobals->PixelSize = 20;
  shot_.Clear();
  for (TEntRec e : AllEntities()) {
    // As the work window draws: the labels beside their room.
    TDrawOpts o;
    DrawOptsInitView(o);
    DrawEntOpts(o, e, 1, 0);
  }
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/labelled_room.png")));
}

}  // namespace
