// The layer choice as a user meets it, through the input gate: the current
// layer command (526) asks for a layer, the layers stand on the function
// keys fifteen to a page, the layer list's name filter narrows them, and the
// exit key or Escape leave without a choice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/database/dbcmds.h"
#include "commands/database/layercmds.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"

namespace {

class LayerChoiceTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterLayerCommands();
    first_ = DwgCurLayer();
  }
  // The construction settings block with the layer list's filter.
  static void SetFilter(const char* pattern, bool on) {
    uint8_t b[20] = {};
    std::memset(b + 8, ' ', 8);
    std::memcpy(b + 8, pattern, std::strlen(pattern));
    b[16] = on ? 1 : 0;
    ASSERT_TRUE(IdBlockPut(kConstructSettingsBlock, b, 20, 1));
  }
  static std::string Name(const TLglAddr& at) {
    TLyrRec l;
    Str255 t;
    EXPECT_TRUE(GetLyr(at, l));
    LyrName(l, t);
    return t.str();
  }
  ScriptedSession s;
  TLglAddr first_;
};

TEST_F(LayerChoiceTest, TheCurrentLayerIsChosenOnItsKey) {
  NewLayer("ZDI");
  const TLglAddr doors = NewLayer("DVERE");
  s.Start(kCmdLyrSetCurrent);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), Name(first_));
  EXPECT_TRUE(FnKeyBar().slot[1].on);  // the current layer is shown pressed
  EXPECT_EQ(s.KeyLabel(2), "ZDI");
  EXPECT_EQ(s.KeyLabel(3), "DVERE");
  EXPECT_FALSE(FnKeyBar().slot[2].on);
  EXPECT_EQ(s.KeyLabel(4), "");
  EXPECT_EQ(s.KeyLabel(17), "");  // one page: no paging keys
  EXPECT_FALSE(s.Key(kKeyF1 + 2).Run());
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), doors));
}

TEST_F(LayerChoiceTest, FifteenToAPageWithPagingKeys) {
  for (int i = 1; i <= 19; ++i) NewLayer(("L" + std::to_string(i)).c_str());  // 20 layers
  s.Start(kCmdLyrSetCurrent);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(15), "L14");
  EXPECT_EQ(s.KeyLabel(16), "");                           // no page before the first
  EXPECT_EQ(s.KeyLabel(17), s.Msg(3299, 8).substr(0, 5));  // "Další"
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 6).Run());               // Shift+F7: the next page
  EXPECT_EQ(s.KeyLabel(1), "L15");
  EXPECT_EQ(s.KeyLabel(5), "L19");
  EXPECT_EQ(s.KeyLabel(6), "");
  EXPECT_EQ(s.KeyLabel(17), "");
  EXPECT_NE(s.KeyLabel(16), "");
  ASSERT_TRUE(s.Key(kKeyF1 + 8).Run());  // F9 on a short page: nothing there, still waiting
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 5).Run());  // Shift+F6: back
  EXPECT_EQ(s.KeyLabel(2), "L1");
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 6).Run());
  EXPECT_FALSE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(Name(DwgCurLayer()), "L16");
}

TEST_F(LayerChoiceTest, TheLayerListFilterNarrowsTheList) {
  NewLayer("POMOC1");
  NewLayer("ZDI");
  NewLayer("pomoc2");
  SetFilter("POMOC*", true);
  s.Start(kCmdLyrSetCurrent);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), "POMOC1");
  EXPECT_EQ(s.KeyLabel(2), "pomoc2");  // without regard to case
  EXPECT_EQ(s.KeyLabel(3), "");
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), first_));

  SetFilter("NIC*", true);  // nothing fits: said, and only the exit key
  s.Start(kCmdLyrSetCurrent);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), "");
  EXPECT_EQ(s.Info(), s.Msg(7156));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  SetFilter("NIC*", false);  // switched off: every layer again
  s.Start(kCmdLyrSetCurrent);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(4), "pomoc2");
  EXPECT_FALSE(s.Key(27).Run());  // Escape leaves as the exit key does
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), first_));
}

TEST_F(LayerChoiceTest, CzechLayerNamesKeepTheirLetters) {
  const std::string oem = plat::Utf8ToOem("ŽLUŤOUČ");
  const TLglAddr cz = NewLayer(oem.c_str());
  s.Start(kCmdLyrSetCurrent);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(plat::OemToUtf8(s.KeyLabel(2)), "ŽLUŤOUČ");
  EXPECT_FALSE(s.Key(kKeyF1 + 1).Run());
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), cz));
}

}  // namespace
