// The switches bar driven through its buttons: each click reaches the
// kernel through the input gate and the button follows the switch it shows.
#include "app/ui/switchbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/tests/bar_fixture.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QToolButton>

namespace {

// Joins a switches bar to a scripted kernel session. Codes sent by the buttons are noted in keys_
// and queued in session_, where they take effect only at the next Run.
class SwitchBarTest : public BarSessionFixture {
 protected:
  void SetUp() override {
    BarSessionFixture::SetUp();
    bar_ = new TSwitchesBar(nullptr, [this](int16_t code) {
      keys_.push_back(code);
      session_.Key(code);
    });
    bar_->Install();
    // The root command must be waiting before a test clicks, as it is what reads the queued codes.
    session_.Start(kCmdRoot);
    ASSERT_TRUE(session_.Run());
  }
  void TearDown() override {
    delete bar_;
    // Deleting the bar must also withdraw it as the kernel's port, or the kernel would go on
    // calling a dead object.
    EXPECT_EQ(DbSwitchBarPort(), nullptr);
    BarSessionFixture::TearDown();
  }
  // Clicks switch sw and lets the kernel take what it queued.
  void Click(int sw) {
    // Cleared first, so afterwards keys_ holds the codes of this click alone.
    keys_.clear();
    bar_->Button(sw)->click();
    session_.Run();
  }
  bool Down(int sw) const { return bar_->Button(sw)->isChecked(); }
  // The kernel's messages are in the OEM code page and must be converted before they are compared
  // with Qt's texts.
  static QString Hint(int16_t n) { return QString::fromStdString(plat::OemToUtf8(ScriptedSession::Msg(n))); }
  // The snap switch is kept in the layer record, so it is read from the current layer; a layer
  // that cannot be read counts as off.
  bool LayerSnap() {
    TLyrRec l;
    return GetCurrentLyr(l) && l.snapgrid != 0;
  }

  ScriptedSession session_;
  TSwitchesBar* bar_ = nullptr;
  std::vector<int16_t> keys_;
};

// Every switch the kernel keeps changes with a click, twice back again, and
// the button and its hint follow.
TEST_F(SwitchBarTest, EverySwitchChangesTheDrawingStateAndTheButtonFollows) {
  struct Case {
    int sw;
    // Reads the kernel's own value and never the button, so the two can be checked against each
    // other.
    std::function<bool()> state;
  };
  const std::vector<Case> cases = {
      {TSwitchesBar::kSnap, [this] { return LayerSnap(); }},
      {TSwitchesBar::kWall, [] { return Dwg()->doubleLineMode == 1; }},
      {TSwitchesBar::kOMode, [] { return Dwg()->oMode != 0; }},
      {TSwitchesBar::kLSearch, [] { return KernelGlobals->PickAllLayers != 0; }},
      {TSwitchesBar::kHatch, [] { return Dwg()->hatchDisplay != 0; }},
      {TSwitchesBar::kFill, [] { return Dwg()->fillDisplay != 0; }},
  };
  // Brings the buttons in line with the drawing before the first comparison.
  bar_->ShowSwitches();
  for (const Case& c : cases) {
    const bool before = c.state();
    EXPECT_EQ(Down(c.sw), before) << c.sw;
    for (int round = 1; round <= 2; ++round) {
      Click(c.sw);
      // The wall switch asks for the wall width when it goes on.
      if (c.sw == TSwitchesBar::kWall && c.state()) session_.Key(13).Run();
      const bool now = c.state();
      EXPECT_EQ(now, round == 1 ? !before : before) << c.sw << " round " << round;
      EXPECT_EQ(Down(c.sw), now) << c.sw;
      // The hint for "on" follows the one for "off": kOMode has 6640 for off and 6641 for on.
      EXPECT_EQ(bar_->Button(c.sw)->toolTip(), Hint(int16_t(TSwitchesBar::Ident(c.sw) + (now ? 1 : 0)))) << c.sw;
    }
  }
}

TEST_F(SwitchBarTest, ASetterWithTheShownValueChangesNothing) {
  QToolButton* b = bar_->Button(TSwitchesBar::kOMode);
  // The tool tip serves as a probe: a setter that refreshes the button overwrites it, so a
  // surviving "marked" proves that nothing was done.
  b->setToolTip("marked");
  bar_->SetOMode(false);  // shown false from the start
  EXPECT_EQ(b->toolTip(), QString("marked"));
  bar_->SetOMode(true);
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(b->toolTip(), Hint(6641));
  b->setToolTip("marked");
  bar_->SetOMode(true);
  EXPECT_EQ(b->toolTip(), QString("marked"));
}

TEST_F(SwitchBarTest, ZakSwitchesOnlyWhileTheRootCommandIsIdle) {
  // While the root command is busy the click is refused: the state and the button stay off and
  // message 2177 is shown.
  KernelGlobals->RootIdle = 0;
  Click(TSwitchesBar::kZak);
  EXPECT_EQ(Dwg()->zak, 0);
  EXPECT_FALSE(Down(TSwitchesBar::kZak));
  EXPECT_EQ(session_.Info(), ScriptedSession::Msg(2177));
  KernelGlobals->RootIdle = 1;
  FnKeyBar().menuNumber = 14;
  Click(TSwitchesBar::kZak);
  EXPECT_EQ(Dwg()->zak, 1);
  EXPECT_TRUE(Down(TSwitchesBar::kZak));
  EXPECT_EQ(session_.Info(), ScriptedSession::Msg(2171));
  EXPECT_EQ(session_.KeyLabel(13), ScriptedSession::Msg(6275, 8));
  Click(TSwitchesBar::kZak);
  EXPECT_EQ(Dwg()->zak, 0);
  EXPECT_FALSE(Down(TSwitchesBar::kZak));
  EXPECT_EQ(session_.Info(), ScriptedSession::Msg(2170));
  // Holds for the last click, since Click clears the list each time: this switch changes the
  // drawing directly, without sending a key code.
  EXPECT_TRUE(keys_.empty());
}

TEST_F(SwitchBarTest, WallWhileATypedInputIsEditedSendsEscAndEnterFirst) {
  FnKeyBar().editMode = true;
  keys_.clear();
  // Clicked without running the session, so the test sees just the codes sent. Esc (27) and Enter
  // (13) must come before 528, to end the open input before the wall command arrives.
  bar_->Button(TSwitchesBar::kWall)->click();
  EXPECT_EQ(keys_, (std::vector<int16_t>{27, 13, 528}));
  FnKeyBar().editMode = false;
  keys_.clear();
  bar_->Button(TSwitchesBar::kWall)->click();
  EXPECT_EQ(keys_, (std::vector<int16_t>{528}));
}

TEST_F(SwitchBarTest, HatchAndFillMirrorTheirKeysOnlyOnTheDisplayMenu) {
  for (int16_t menu : {440, 3}) {
    FnKeyBar().menuNumber = menu;
    // The round with menu 440 turns both slots on, so they are cleared again before menu 3 is
    // tried.
    FnKeyBar().slot[3].on = false;
    FnKeyBar().slot[11].on = false;
    keys_.clear();
    bar_->Button(TSwitchesBar::kHatch)->click();
    bar_->Button(TSwitchesBar::kFill)->click();
    // The codes are the same on both menus; only the key slots differ.
    EXPECT_EQ(keys_, (std::vector<int16_t>{9000, 9001, 27}));
    EXPECT_EQ(FnKeyBar().slot[3].on, menu == 440) << menu;
    EXPECT_EQ(FnKeyBar().slot[11].on, menu == 440) << menu;
  }
}

TEST_F(SwitchBarTest, GeoParaOffRestoresTheCrossAndDropsTheDirection) {
  // Switching on stores the two arms, 7 and 9. The first is then overwritten with 3, so finding 7
  // again after switching off proves that it was restored.
  KernelGlobals->CursorArm[0] = 7;
  KernelGlobals->CursorArm[1] = 9;
  keys_.clear();
  bar_->Button(TSwitchesBar::kGeoPara)->click();
  EXPECT_EQ(keys_, (std::vector<int16_t>{8060}));
  EXPECT_TRUE(Down(TSwitchesBar::kGeoPara));
  // A direction chosen meanwhile turns the cross.
  KernelGlobals->UserDirOn = 1;
  KernelGlobals->UserDirAngle = 0.5f;
  KernelGlobals->CursorArm[0] = 3;
  bar_->Button(TSwitchesBar::kGeoPara)->click();
  EXPECT_FALSE(Down(TSwitchesBar::kGeoPara));
  // Switching off also drops the direction and sets its angle back to zero, even though it was
  // chosen after the switch went on.
  EXPECT_EQ(KernelGlobals->UserDirOn, 0);
  EXPECT_EQ(KernelGlobals->UserDirAngle, 0.0f);
  EXPECT_EQ(KernelGlobals->CursorArm[0], 7.0f);
  EXPECT_EQ(KernelGlobals->CursorArm[1], 9.0f);
}

TEST_F(SwitchBarTest, TheHandwritingButtonShowsOnlyWhenTheRecognitionIsPresent) {
  // The switch number is also the position of its action in the bar. The action tells whether the
  // button is meant to show, whether or not the bar is on screen.
  QAction* a = bar_->actions()[TSwitchesBar::kIcr];
  EXPECT_FALSE(a->isVisible());
  bar_->ShowIcrButton(true);
  EXPECT_TRUE(a->isVisible());
  bar_->ShowIcrButton(false);
  EXPECT_FALSE(a->isVisible());
}

}  // namespace
