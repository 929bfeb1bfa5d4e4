// A whole macro that builds a dialog, waits for its events through the
// input gate's pump and writes what the user entered into a text file:
// the program of the dialog journey, run on a scripted dialog whose user
// fills the controls and presses OK while the macro waits.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "shell/eventgate.h"
#include "macro/dialogs/macrodialog.h"
#include "macro/program.h"
#include "macro/runloop.h"
#include "macro/tests/dialogmacro.h"
#include "macro/tests/macro_fixture.h"

namespace {

struct ScriptedDialog : IMacroDialog {
  std::vector<int32_t> kinds{0, 1};
  std::map<int32_t, std::vector<std::string>> items;
  std::map<int32_t, std::string> texts;
  TMacroDialogEvent callback = nullptr;
  ~ScriptedDialog() override;

  int32_t AddDialogObject(int32_t kind, int32_t, std::string&, std::string&, int32_t, int32_t, int32_t, int32_t,
                          const std::string&, const std::string&) override {
    kinds.push_back(kind);
    return int32_t(kinds.size()) - 1;
  }
  std::string GetDialogText(int32_t n) override { return texts.count(n) ? texts[n] : ""; }
  bool SetDialogText(int32_t n, const std::string& t) override {
    items[n].push_back(t);
    return true;
  }
  bool ShowDialogForm(TMacroDialogEvent cb) override {
    callback = cb;
    return true;
  }
};
ScriptedDialog* g_dialog = nullptr;
ScriptedDialog::~ScriptedDialog() { g_dialog = nullptr; }

// The user, as the gate's pump delivers the window messages: the third
// pump after the form is shown fills the controls and presses OK.
struct UserPump : IGatePump {
  int pumps = 0;
  bool WaitAndDispatch() override { return PeekAndDispatch(); }
  bool PeekAndDispatch() override {
    if (!g_dialog || !g_dialog->callback || ++pumps != 3) return false;
    g_dialog->texts[kEdit] = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
    g_dialog->texts[kCheck] = "1";
    g_dialog->texts[kCombo] = plat::Utf8ToOem("Plzeň");
    g_dialog->callback(kEdit, 300, kMdEvEditLeft, 0);
    g_dialog->callback(0, 1, kMdEvClose, 0);
    return true;
  }
};

class DialogMacroTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    MacroDialogHooks().create = [] {
      auto d = std::make_unique<ScriptedDialog>();
      g_dialog = d.get();
      return std::unique_ptr<IMacroDialog>(std::move(d));
    };
    ASSERT_NE(EventGateCreate(), nullptr);
    EventGate()->SetPump(&pump_);
  }
  void TearDown() override {
    EventGateFree();
    MacroDialogFree();
    MacroDialogHooks().create = nullptr;
    MacroTest::TearDown();
  }
  UserPump pump_;
};

TEST_F(DialogMacroTest, TheMacroWaitsForTheFormAndWritesWhatTheUserEntered) {
  KernelGlobals->VmRunState = kVmRunning;
  const std::string result = (dir_ / "work" / "HODNOTY.TXT").string();
  Load(DialogMacro(result));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(State(), kVmHalted);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  EXPECT_EQ(MacroDialog(), nullptr);  // freed by the macro
  EXPECT_GE(pump_.pumps, 3);  // it waited for the user

  std::ifstream f(result, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(plat::OemToUtf8(got), "pole=Příliš žluťoučký kůň úpěl ďábelské ódy\r\nvolba=1\r\nseznam=Plzeň\r\n");
}

}  // namespace
