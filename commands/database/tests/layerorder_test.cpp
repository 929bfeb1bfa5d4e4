// Deleting and ordering layers through the input gate: the layers stand on
// the function keys of the layer choice in list order, the question is
// answered by a stand-in. One layer: both commands end at once; the current
// layer is refused; 558 leaves the current layer alone; layers moved in
// front of a reference keep their order; sorting is byte order, says its
// progress and leaves every layer's entities with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "commands/database/dbcmds.h"
#include "commands/database/layerorder.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/layers.h"

namespace {

uint8_t g_yes = 1;
int g_asked = 0;
int16_t FakeYesNo(uint8_t mode, void*, void* arg) {
  if (mode == kModeEnter && arg) static_cast<TYesNoFlagArgRec*>(arg)->answer = g_yes, ++g_asked;
  return kResultDone;
}

class LayerOrderTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterCommand(530, FakeYesNo);
    g_yes = 1;
    g_asked = 0;
  }
  // The layers' names in list order.
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    TLyrRec l;
    for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && GetLyr(a, l); a = l.next) {
      Str255 t;
      LyrName(l, t);
      out.push_back(t.str());
    }
    return out;
  }
  std::string FirstName() { return Order().front(); }
  ScriptedSession s;
};

TEST_F(LayerOrderTest, WithOneLayerBothCommandsEndAtOnce) {
  s.Start(kCmdLyrDeleteAsk);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1559));
  s.Start(kCmdLyrOrder);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2416));
}

TEST_F(LayerOrderTest, DeleteAsksForEachLayerAndRefusesTheCurrentOne) {
  const TLglAddr b = NewLayer("B");
  NewLayer("C");
  AddLine(b, 0);
  s.Start(kCmdLyrDeleteAsk);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1560));
  ASSERT_TRUE(s.Key(kKeyF1).Run());  // the current layer
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1562));
  EXPECT_EQ(g_asked, 0);
  g_yes = 0;
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // B, but no
  EXPECT_EQ(Order().size(), 3u);
  g_yes = 1;
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // B, yes: deleted, the next choice
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1563) + " B       " + ScriptedSession::Msg(1564));
  EXPECT_EQ(Order(), (std::vector<std::string>{FirstName(), "C"}));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1560));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(LayerOrderTest, DeleteByArgumentLeavesTheCurrentLayer) {
  const TLglAddr b = NewLayer("B");
  TLyrDeleteArgRec rec{DwgCurLayer()};
  EXPECT_EQ(CmdLyrDeleteArg(kModeEnter, nullptr, &rec), kResultDone);
  EXPECT_EQ(Order().size(), 2u);
  rec.layer = b;
  CmdLyrDeleteArg(kModeEnter, nullptr, &rec);
  EXPECT_EQ(Order().size(), 1u);
}

TEST_F(LayerOrderTest, LayersMovedInFrontOfAReferenceKeepTheirOrder) {
  const std::string first = FirstName();
  NewLayer("A");
  NewLayer("B");
  NewLayer("C");
  s.Start(kCmdLyrOrder);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6217));
  ASSERT_TRUE(s.Key(kKeyF1).Key(kKeyF1 + 1).Run());  // move; the reference A
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2414) + " A");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2418));
  ASSERT_TRUE(s.Key(kKeyF1 + 2).Run());  // B in front of A
  EXPECT_EQ(s.Info(), "B" + ScriptedSession::Msg(2415) + " A");
  // The list is now first, B, A, C: C stands on F4.
  ASSERT_TRUE(s.Key(kKeyF1 + 3).Run());
  EXPECT_EQ(Order(), (std::vector<std::string>{first, "B", "C", "A"}));
  ASSERT_TRUE(s.Key(kKeyF1 + 3).Run());  // the reference itself: nothing
  EXPECT_EQ(Order(), (std::vector<std::string>{first, "B", "C", "A"}));
  ASSERT_TRUE(s.Key(kKeyShiftF10).Run());  // a new reference
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2417));
  ASSERT_TRUE(s.Key(kKeyShiftF10).Run());  // the menu again
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(LayerOrderTest, SortPutsCapitalsFirstAndLayersKeepTheirEntities) {
  // The first layer's name is the drawing's own; rename it so that the
  // expected order is plain.
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  LyrSetName(l, "M", 1);
  ASSERT_TRUE(PutLyr(l));
  const TLglAddr small = NewLayer("abc");
  NewLayer("Zed");
  const TLglAddr a = NewLayer("Abc");
  NewLayer("b");
  AddLine(small, 10);
  AddLine(a, 20);
  AddLine(a, 30);
  s.Start(kCmdLyrOrder);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(Order(), (std::vector<std::string>{"Abc", "M", "Zed", "abc", "b"}));
  EXPECT_EQ(Entities(a).size(), 2u);
  EXPECT_EQ(Entities(small).size(), 1u);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6217));  // the menu again
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(LayerOrderTest, SortingTwoLayersShowsProgressOnce) {
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  LyrSetName(l, "Z", 1);
  ASSERT_TRUE(PutLyr(l));
  NewLayer("A");
  EXPECT_TRUE(LyrSortByName());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2419) + " 100" + ScriptedSession::Msg(2420));
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "Z"}));
}

}  // namespace
