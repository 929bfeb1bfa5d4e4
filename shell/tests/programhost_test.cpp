// The command loop driven through the input gate and the program's host.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "kernel/base/eventqueue.h"
#include "shell/keyconv.h"
#include "shell/programhost.h"
#include "shell/tests/shell_support.h"
#include "testing/portscope.h"

namespace {

class ScriptPump : public IGatePump {
 public:
  std::deque<std::function<void()>> script;
  // A step is taken off the queue before it runs, so a nested wait started from inside it goes on
  // to the next step rather than repeating this one. An empty script answers false instead of
  // blocking.
  bool WaitAndDispatch() override {
    if (script.empty()) return false;
    auto f = script.front();
    script.pop_front();
    f();
    return true;
  }
  // A peek uses up a step just as a wait does, so the steps keep their order whichever of the two
  // is called.
  bool PeekAndDispatch() override { return WaitAndDispatch(); }
};

// Global because the commands are plain functions and cannot capture a test's locals; a test that
// compares it has to clear it first.
std::vector<std::string> g_trace;

// The drawing-load command: opens "a drawing", then ends.
struct LoadState {
  int step;
};
int16_t LoadCmd(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = sizeof(LoadState);
    return 0;
  }
  if (mode == kModeLeave) return 0;
  CmdLoop().drawingOpen = true;
  g_trace.push_back("load");
  return kResultDone;
}

// The root command: waits for input; a pick calls sub-command 700, F1 leaves
// the program (exit code 1), anything else is noted.
struct RootState {
  // Kept in the state rather than in locals because one call asks for the input and a later call
  // reads it.
  TCmdInputRec in;
  int16_t result;
  uint8_t called;
};
int16_t RootCmd(uint8_t mode, void* state, void*) {
  auto* s = static_cast<RootState*>(state);
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = sizeof(RootState);
    return 0;
  }
  if (mode == kModeLeave) {
    g_trace.push_back("root-leave");
    return 0;
  }
  if (mode == kModeEnter) {
    g_trace.push_back("root-enter");
    WaitInput(1, s->in, s->result);
    return s->result;
  }
  // Tested before the input, since in still holds the old pick when command 700 has ended; without
  // the flag the same pick would call 700 again.
  if (s->called) {
    s->called = 0;
    g_trace.push_back("back depth=" + std::to_string(CmdLoop().depth));
  } else if (s->in.kind == 1) {
    g_trace.push_back("pick " + std::to_string(int(s->in.x)) + "," + std::to_string(int(s->in.y)) + " b" +
                      std::to_string(s->in.button));
    s->called = 1;
    // The result is the number of the command to run next; RootCmd is called again once that one
    // has ended.
    return 700;
  } else if (s->in.key == 315) {
    CmdLoop().exitCode = 1;
    return kResultDone;
  } else {
    g_trace.push_back("key " + std::to_string(s->in.key));
  }
  WaitInput(1, s->in, s->result);
  return s->result;
}

int16_t SubCmd(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = 8;
    return 0;
  }
  if (mode == kModeLeave) return 0;
  g_trace.push_back("sub depth=" + std::to_string(CmdLoop().depth));
  return kResultDone;
}

TEST(ShellProgramHost, LoopRunsOnGateInput) {
  shelltest::KernelEnv env;
  KeyConversionDefaults();
  EventQueueClear(InputEventQueue());
  g_trace.clear();
  ScriptPump pump;
  TEventGate gate;
  gate.SetPump(&pump);
  // Picks count y upwards from the bottom edge: the click at y 100 arrives as 400 - 100 = 300.
  gate.SetWindowHeight(400);
  TProgramLoopHost host(&gate);
  // Declared after host, so it is destroyed before it.
  const PortScope port(CmdLoopSetHost, &host);
  RegisterCommand(kCmdDrawingLoad, LoadCmd);
  RegisterCommand(kCmdRoot, RootCmd);
  RegisterCommand(700, SubCmd);

  pump.script = {
      [&] { gate.MouseMove(0, 3, 3); },          // passed over
      [&] { gate.KeyDown('A', 0); gate.KeyPress('a'); },
      [&] { gate.MouseDown(kMbLeft, 0, 40, 100); gate.MouseUp(kMbLeft, 0, 40, 100); },
      [&] { gate.MouseDown(kMbRight, 0, 50, 100); gate.MouseUp(kMbRight, 0, 50, 100); },  // the exit key
      [&] { gate.KeyDown('C', kShiftCtrl); },    // break: all commands restart
      [&] { gate.KeyDown(kVkF1, 0); },
  };
  CmdLoopInit();  // pushes the drawing-load command
  RunCommandLoop(0);
  CmdLoopDone();
  // The mouse move and F1 leave no entry. The single root-leave comes from the break, which enters
  // root again without a second load; root's own end with kResultDone brings no leave call.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"load", "root-enter", "key 97", "pick 40,300 b1", "sub depth=2",
                                               "back depth=1", "key 349", "root-leave", "root-enter"}));
}

TEST(ShellProgramHost, DrawingOperationsGoToTheDrawingDatabase) {
  shelltest::KernelEnv env;
  // The gate may be null here because this test asks for no input.
  TProgramLoopHost host(nullptr);
  // No drawing is open: nothing can be saved, and the failure is reported.
  EXPECT_FALSE(host.DrawingReadOnly());
  EXPECT_TRUE(host.DrawingPathName().empty());
  // Zero would mean success, unlike the bool calls around it.
  EXPECT_NE(host.SaveAndCloseDrawing(), 0);
  std::string name;
  EXPECT_FALSE(host.AskSaveDrawingName(name));
  host.DiscardDrawing();  // nothing open: nothing happens
}

}  // namespace
