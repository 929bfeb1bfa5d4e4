// Shading as the user meets it: the shading library opened from the
// station's device entry and started, the shading command's menu through
// the input gate rendering the drawing into the work window, and the global
// key that shades at once.
#include <gtest/gtest.h>

#include <vector>

#include "shell/globalescape.h"
#include "shell/dispatch.h"
#include "shell/libstubs.h"
#include "kernel/base/cmdnumbers.h"
#include "shell/libbindings.h"
#include "shell/shadelib.h"
#include "commands/view3d/shadecmds.h"
#include "shell/shelltexts.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/tests/picture_screen.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/text/codepage.h"

namespace {

class Shading : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterShadeCommands();
    RegisterShellResourceTexts();
    ScreenPortSet(&screen_);
    WorkingViewReset();
    TWorkingView& v = WorkingView();
    v.winMin = TVec3{0, 0, 0};
    v.pixelX = v.pixelY = 1;
  }
  void TearDown() override {
    ShadeClose();
    Lev3Close();
    ScreenPortSet(nullptr);
    SessionFixture::TearDown();
  }
  void Square(float x, float y, float a) {
    TEntRec e{};
    EntInit(e, 14);
    e.ply.npnts = 4;
    const TVec3 p[4] = {{x, y, 0}, {x + a, y, 0}, {x + a, y + a, 0}, {x, y + a, 0}};
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i];
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  PictureScreen<80, 60> screen_;
};

TEST_F(Shading, TheStationsShadingDeviceStartsReady) {
  struct Case {
    const char* device;
    int16_t kind;
  } cases[] = {{"", 1}, {"shadefill", 0}};
  for (const Case& c : cases) {
    KernelGlobals->Device3Name = c.device;
    EXPECT_EQ(ShadeDeviceOpen(), *c.device != 0) << c.device;
    EXPECT_TRUE(ShadeStart());
    EXPECT_EQ(KernelGlobals->ShadeDisplayKind, c.kind) << c.device;
    ShadeClose();
  }
}

TEST_F(Shading, TheShadingMenuRendersTheDrawingAndShowsTheTimeItTook) {
  Square(10, 10, 40);
  KernelGlobals->Device3Name = "shadefill";
  ASSERT_TRUE(ShadeDeviceOpen());
  ShadeStart();
  ASSERT_EQ(KernelGlobals->ShadeDisplayKind, 0);
  ScriptedSession s;
  s.Start(1075);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5777));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3372, 8));
  // The edges are drawn from the start; F5 switches them off and on again.
  // Shift+F5 limits the shading to the current layer.
  EXPECT_EQ(KernelGlobals->ShadeOptA, 1);
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(KernelGlobals->ShadeOptA, 0);
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(KernelGlobals->ShadeOptA, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5762));
  s.Key(kKeyShiftF1 + 4).Run();
  EXPECT_EQ(KernelGlobals->ShadeScanMode, 1);
  s.Key(kKeyF1).Run();
  EXPECT_GT(screen_.Drawn(), 40 * 40 - 100);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5777));
  ASSERT_GE(s.Info().size(), 8u);
  // The info line holds kernel text: the resource text reads as written.
  EXPECT_EQ(plat::OemToUtf8(s.Info()), "Doba stínování: 00:00:00");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "the exit key ends the command";
}

TEST_F(Shading, TheShadingMenusKeysStartTheOneEntityRenderings) {
  KernelGlobals->Device3Name = "shadefill";
  ASSERT_TRUE(ShadeDeviceOpen());
  ShadeStart();
  ScriptedSession s;
  s.Start(1075);
  ASSERT_TRUE(s.Run());
  const struct {
    int slot;
    int16_t key, label;
  } keys[] = {{2, kKeyF1 + 1, 8563}, {17, kKeyShiftF1 + 6, 8564}, {18, kKeyShiftF1 + 7, 8565}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.slot);
    EXPECT_EQ(s.KeyLabel(k.slot), ScriptedSession::Msg(k.label, 8));
    // The command runs and ends; the menu is back.
    ASSERT_TRUE(s.Key(k.key).Run());
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5777));
    EXPECT_EQ(s.KeyLabel(k.slot), ScriptedSession::Msg(k.label, 8));
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

// Command 1074 renders a scan and saves the picture through the screen
// hardcopy: the whole screen area when the record's last byte is set, else
// the drawing area. 1076 to 1078 render one entity (1076 from a cleared
// record of its own, 1077 and 1078 with a default record when a menu key
// starts them without one) and end.
std::vector<std::pair<bool, std::string>> g_saved;
int16_t AreaSaver(bool whole, const std::string& name) {
  g_saved.push_back({whole, name});
  return 0;
}

// A caller of 1074 as the macro built-in is: the current layer's scan and
// a file name with Czech letters.
uint8_t g_whole = 0;
TScanOptionsArgRec g_rec;
int16_t Caller1074(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode != kModeEnter) return kResultDone;
  TEntScan scan{};
  ScanInit(scan);
  g_rec = TScanOptionsArgRec{};
  int16_t next = 0;
  CallCmd1074(nullptr, scan, 0, 0, 0, 0, g_whole, Str255("Příliš.bmp"), g_rec, next);
  return next;
}

TEST_F(Shading, TheScanRenderingSavesItsPictureAndTheEntityRenderingsEnd) {
  RegisterCommand(3997, Caller1074);
  Square(10, 10, 40);
  KernelGlobals->Device3Name = "shadefill";
  ASSERT_TRUE(ShadeDeviceOpen());
  ShadeStart();
  ASSERT_EQ(KernelGlobals->ShadeDisplayKind, 0);
  SetScreenAreaSaver(&AreaSaver);
  g_saved.clear();
  for (const uint8_t whole : {0, 1}) {
    g_whole = whole;
    ScriptedSession s;
    s.Start(3997);
    s.Run();
    EXPECT_GT(screen_.Drawn(), 40 * 40 - 100);
  }
  RegisterCommand(3997, nullptr);
  SetScreenAreaSaver(nullptr);
  EXPECT_EQ(g_saved, (std::vector<std::pair<bool, std::string>>{{false, "Příliš.bmp"}, {true, "Příliš.bmp"}}));
  for (int16_t c : {1076, 1077, 1078}) {
    ScriptedSession s;
    s.Start(c);
    EXPECT_FALSE(s.Run()) << c << " runs once and ends";
    EXPECT_TRUE(s.ErrorBoxes().empty());
  }
}

TEST_F(Shading, TheGlobalKeyShadesAtOnceOrSaysShadingIsNotReady) {
  Square(10, 10, 40);
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(17).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2635));
  EXPECT_EQ(screen_.Drawn(), 0);
  KernelGlobals->Device3Name = "shadefill";
  ASSERT_TRUE(ShadeDeviceOpen());
  ShadeStart();
  s.Key(17).Run();
  EXPECT_GT(screen_.Drawn(), 40 * 40 - 100);
  EXPECT_EQ(s.Command(), 3);  // the root menu waits again
}

}  // namespace
