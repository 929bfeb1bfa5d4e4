// Save As as an automation client hears it: one drawing-closed event with
// the old and the new name, though the drawing is then opened again under
// the new name in place of the old one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/comserver.h"
#include "automation/qxobjects.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "platform/automation/automation.h"
#include "platform/ui/msgbox.h"
#include "shell/autoclient.h"
#include "shell/cmdloop.h"
#include "shell/dwgload.h"
#include "shell/dwgsave.h"
#include "shell/dwgstart.h"
#include "shell/eventgate.h"

namespace {

struct TEventsHeard : aut::IEventSink {
  struct TEvent {
    std::string name;
    std::vector<aut::TVariant> args;
  };
  std::vector<TEvent> got;
  void OnEvent(int32_t, const std::string& name, const std::vector<aut::TVariant>& args) override {
    got.push_back({name, args});
  }
};

std::string g_newName;
bool NewNameRunner(std::string& name, int) {
  name = g_newName;
  return true;
}
int AnswerYes(const std::string&, const std::string&, unsigned) { return plat::IDYES; }

class SaveAsEventTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({{29, ".VXU"}, {1273, "SWAP"}}), 5000));
    old_ = plat::SetMessageBoxHandler(AnswerYes);
    MainFileState() = TMainFileState{};
    aut::UnregisterAllClasses();
    qx::RegisterVelmarClasses();
    qx::InstallKernelHooks();
    server_ = aut::CreateObject("Velmar32.VelmarComServer");
    static_cast<qx::TVelmarComServer&>(*server_).Advise(sink_);
  }
  void TearDown() override {
    qx::FlushEvents();
    server_.reset();
    qx::RemoveKernelHooks();
    qx::ComConnInfo() = {};
    SetSaveDialogRunner(nullptr);
    plat::SetMessageBoxHandler(old_);
    if (Dwg() && Dwg()->open) DiscardDrawing();
    DrawingDbTest::TearDown();
  }
  std::shared_ptr<TEventsHeard> sink_ = std::make_shared<TEventsHeard>();
  aut::TObj server_;
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(SaveAsEventTest, SaveAsTellsTheClientOneDrawingClosedEvent) {
  ASSERT_EQ(Open("Orig"), kDwgOk);
  const std::string orig = ClientDrawingName();
  g_newName = (dir_ / "Nový").string();
  SetSaveDialogRunner(NewNameRunner);
  CmdLoop().drawingOpen = true;
  TEventGate gate;
  EXPECT_TRUE(MainFileMenuItem(gate, "MnuDateiSpeichernunter"));
  ASSERT_EQ(MainFileState().startRequest, 3) << "the new file is opened in the drawing's place";
  // What the discard sequence posted then does: the drawing closed unsaved
  // and the load choosing the new file, which is opened.
  NoteDrawingLeft(false);
  DiscardDrawing();
  CmdLoop().drawingOpen = false;
  std::string name;
  ASSERT_TRUE(ChooseDrawingStart(name));
  ASSERT_EQ(Open(name.c_str()), kDwgOk);
  qx::FlushEvents();
  ASSERT_EQ(sink_->got.size(), 1u);
  const TEventsHeard::TEvent& e = sink_->got[0];
  EXPECT_EQ(e.name, "OnDrawingClosed");
  ASSERT_EQ(e.args.size(), 3u);
  EXPECT_FALSE(e.args[0].AsBool()) << "left unsaved";
  EXPECT_EQ(e.args[1].s, orig);
  EXPECT_NE(e.args[2].s.find("Nový"), std::string::npos) << e.args[2].s;
}

}  // namespace
