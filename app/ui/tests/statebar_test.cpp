// The state bar and the undo bar: the fields follow what the kernel shows,
// the field buttons open their commands through the input gate, and the
// undo bar follows the journal and undoes and redoes through Ctrl+Z and
// Ctrl+Y.
#include "app/ui/statebar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/dispatch.h"
#include "shell/statustexts.h"
#include "app/ui/switchbar.h"
#include "app/ui/tests/bar_fixture.h"
#include "kernel/database/undo.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QProgressBar>
#include <QToolButton>

namespace {

QString Utf(const std::string& oem) { return QString::fromStdString(plat::OemToUtf8(oem)); }

class StateBarTest : public BarSessionFixture {
 protected:
  void SetUp() override {
    BarSessionFixture::SetUp();
    std::filesystem::create_directories(dir_ / "work");
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "work" / "UNDO1.JNL").string(),
                                 (dir_ / "work" / "REDO1.JNL").string()));
    host_ = new QToolBar;
    host_->addAction("Zpět")->setObjectName("SBUndo");
    host_->addAction("Obnov")->setObjectName("SBRedo");
    undoItem_ = new QAction("Zpět", host_);
    redoItem_ = new QAction("Obnov", host_);
    // The keys go through a gate of their own into the kernel's queue,
    // where the session's command loop reads them.
    undo_ = new TUndoBar(host_, undoItem_, redoItem_, [this](uint16_t vk, uint8_t shift) {
      injected_.push_back(vk);
      session_.VirtualKey(vk, shift);
    });
    undo_->Install();
    bar_ = new TStateBar(nullptr, [this](int16_t code) { session_.Key(code); });
    bar_->Refresh();
    session_.Start(kCmdRoot);
    ASSERT_TRUE(session_.Run());
  }
  void TearDown() override {
    delete bar_;
    delete host_;
    UndoJournalsClose();
    BarSessionFixture::TearDown();
  }
  ScriptedSession session_;
  QToolBar* host_ = nullptr;
  QAction* undoItem_ = nullptr;
  QAction* redoItem_ = nullptr;
  TUndoBar* undo_ = nullptr;
  TStateBar* bar_ = nullptr;
  std::vector<uint16_t> injected_;
};

TEST_F(StateBarTest, ScaleTextsAndNames) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {2500, "2k5000:1"},  // thousands: the unit in place of the point, digits up to the limit
      {0.02, "1:50.000"},
      {-0.02, "1:50.000"},
      {1, "1.0000:1"},
      {0.0005, "1:2k0000"},
      {1e13, ">0G000:1"},  // beyond the units
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleText(c.value), c.text) << c.value;
  EXPECT_EQ(TrimName8("  abc   xyz"), "abc");
  EXPECT_EQ(TrimName8("        "), "");
  EXPECT_EQ(TrimName8("DEFAULT "), "DEFAULT");
}

TEST_F(StateBarTest, TheGaugeChangesColourNearlyFull) {
  const std::pair<int, QColor> cases[] = {
      {89, QColor(0, 0, 128)}, {90, QColor(128, 0, 128)}, {94, QColor(128, 0, 128)}, {95, QColor(255, 0, 0)}};
  for (const auto& [v, colour] : cases) {
    bar_->SetGauge(uint8_t(v));
    EXPECT_EQ(bar_->Gauge()->value(), v);
    EXPECT_EQ(bar_->GaugeColour(), colour) << v;
  }
}

TEST_F(StateBarTest, TheFieldsFollowTheKernelsTexts) {
  ShowCurrentLayer();
  ShowZoomName();
  ShellStatus().line = "--.--";
  bar_->Follow();
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(bar_->Field(0)->text(), Utf(TrimName8(std::string(l.name, sizeof l.name))));
  EXPECT_FALSE(bar_->Field(1)->text().isEmpty());
  EXPECT_EQ(bar_->Field(2)->text(), QString("--.--"));
  // No set or two sets: "Žádný set"; one set names it.
  for (uint16_t sets : {0x00, 0x06}) {
    KernelGlobals->ActiveSets = sets;
    ShowSetName();
    bar_->Follow();
    EXPECT_EQ(bar_->Field(3)->text(), QString::fromUtf8("Žádný set")) << sets;
  }
  // Choosing a set through the global keys names it on the bar.
  TSwitchesBar port(nullptr);
  port.Install();
  KernelGlobals->ActiveSets = 0;
  session_.Key(378).Run();
  bar_->Follow();
  EXPECT_EQ(bar_->Field(3)->text(), QString("Set 3"));
  bar_->SetSetText("");
  EXPECT_EQ(bar_->Field(3)->text(), QString::fromUtf8("Žádný set"));
}

TEST_F(StateBarTest, TheAttributeButtonSwitchesTheDatabaseLinkOfNewElements) {
  bar_->SetAttribName("");
  EXPECT_EQ(bar_->Attrib()->text(), Utf(ScriptedSession::Msg(2273)));
  const uint8_t before = DbLinkAuto();
  bar_->Attrib()->click();
  EXPECT_NE(DbLinkAuto(), before);
  EXPECT_EQ(bar_->Attrib()->isChecked(), DbLinkAuto() != 0);
  EXPECT_EQ(session_.Info(), ScriptedSession::Msg(DbLinkAuto() ? 2215 : 2216));
  bar_->Attrib()->click();
  EXPECT_EQ(DbLinkAuto(), before);
}

int16_t g_layerCommand = 0;
int16_t LayerCommand(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(4);
  if (mode == kModeEnter) ++g_layerCommand;
  return kResultDone;
}

TEST_F(StateBarTest, AFieldButtonOpensItsCommand) {
  RegisterCommand(526, LayerCommand);  // the layer menu
  g_layerCommand = 0;
  bar_->Field(0)->click();
  session_.Run();
  EXPECT_EQ(g_layerCommand, 1);
  EXPECT_EQ(session_.Command(), 3);  // the root menu waits again
}

TEST_F(StateBarTest, UndoAndRedoFollowTheJournalAndWorkFromTheButtons) {
  EXPECT_FALSE(undo_->UndoButton()->isEnabled());
  EXPECT_FALSE(undoItem_->isEnabled());
  session_.Click(100, 100).Click(300, 100).Run();
  ASSERT_EQ(CurrentLayerLines().size(), 1u);
  EXPECT_TRUE(undo_->UndoButton()->isEnabled());
  EXPECT_TRUE(undoItem_->isEnabled());
  EXPECT_FALSE(undo_->RedoButton()->isEnabled());
  undo_->UndoButton()->trigger();
  session_.Run();
  EXPECT_EQ(injected_, std::vector<uint16_t>{90});
  EXPECT_TRUE(CurrentLayerLines().empty());
  EXPECT_TRUE(undo_->RedoButton()->isEnabled());
  redoItem_->trigger();
  session_.Run();
  EXPECT_EQ(CurrentLayerLines().size(), 1u);
  // An empty hint shows no tool tip.
  undo_->SetUndoHint("Line");
  EXPECT_EQ(undo_->UndoButton()->toolTip(), QString("Line"));
  undo_->SetUndoHint("");
  EXPECT_EQ(undo_->UndoButton()->toolTip(), undo_->UndoButton()->text());
}

}  // namespace
