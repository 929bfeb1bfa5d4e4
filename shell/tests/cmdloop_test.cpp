// Tests of the command loop: the frame stack, commands calling sub-commands,
// results, unwinding and the reports of unknown commands and stack faults.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "shell/panelport.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "testing/packed.h"

namespace {

struct Fatal {
  int code;
};

// Records what the loop asks of the program and feeds it input events.
class TestHost : public ICmdLoopHost {
 public:
  std::vector<std::string> log;
  std::deque<TCmdInputRec> input;
  bool readOnly = false;
  bool answerYes = false;
  int saveCode = 0;

  void ShowInfoText(const std::string& text) override { log.push_back("info:" + text); }
  void InfoMsg(int n) override { log.push_back("msg:" + std::to_string(n)); }
  void SetKeyPictureMode(int) override {}
  void GetInputEvent(TCmdInputRec* rec) override {
    if (input.empty()) throw std::runtime_error("no more input");
    uint8_t enter = rec->enterMode;
    *rec = input.front();
    rec->enterMode = enter;
    input.pop_front();
  }
  void WaitEvent() override {}
  void ShowErrorBox(const std::string& text) override { log.push_back("error:" + text); }
  bool AskYesNo(const std::string&) override {
    log.push_back("ask");
    return answerYes;
  }
  bool DrawingReadOnly() override { return readOnly; }
  std::string DrawingPathName() override { return "/tmp/dum"; }
  void DiscardDrawing() override { log.push_back("discard"); }
  int SaveAndCloseDrawing() override {
    log.push_back("save");
    return saveCode;
  }
  bool AskSaveDrawingName(std::string& name) override {
    name = "/tmp/new";
    return true;
  }
  int SaveDrawingAs(const std::string& name) override {
    log.push_back("saveas:" + name);
    return 0;
  }
  void ReportSaveError(const std::string& name, int code) override {
    log.push_back("saveerror:" + name + ":" + std::to_string(code));
  }
  void JournalAddEntry(const std::string& text) override { log.push_back("journal:" + text); }
  void SetNewDrawing(bool) override {}
  void ResetNoDrawingState() override { log.push_back("reset"); }
  void ResetInputState(int) override {}
  void ClearDrawingState() override {}
  void IconPageNameShow(const std::string&, int page, int) override { log.push_back("page:" + std::to_string(page)); }
  [[noreturn]] void AbortRun9() override { throw Fatal{9}; }
};

TCmdInputRec Key(int16_t code) {
  TCmdInputRec r{};
  r.kind = 0;
  r.key = code;
  return r;
}

TCmdInputRec Click() {
  TCmdInputRec r{};
  r.kind = 1;
  r.button = 1;
  return r;
}

// Calls of every test command: "number/mode".
std::vector<std::string> g_calls;
void Note(int n, uint8_t mode) { g_calls.push_back(std::to_string(n) + "/" + std::to_string(mode)); }

// The root command: waits for keys; 'a' calls 100, 'e' calls a command that
// raises, 'u' an unknown number, 'c' closes the drawing, 'q' ends without
// saving, 's' ends with saving, 'x' sets the abort flag and idles.
struct RootState {
  TCmdInputRec in;
  int16_t result;
  bool waiting;
};
int16_t Root(uint8_t mode, void* st, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = sizeof(RootState);
    return 0;
  }
  Note(0, mode);
  auto* s = static_cast<RootState*>(st);
  if (mode == kModeLeave) return 0;
  if (mode == kModeEnter) s->waiting = false;
  if (mode == kModeStep && s->waiting && s->in.kind == 0) {
    s->waiting = false;
    switch (s->in.key) {
      case 'a': return 100;
      case 'e': return 101;
      case 'n': return 102;
      case 'u': return 777;
      case 'c': return kResultClose;
      case 'q': CmdLoop().exitCode = 1; return kResultDone;
      case 's': CmdLoop().exitCode = 0; return kResultDone;
      case 'x': SetAbortFlag(); return kResultIdle;
    }
  }
  s->waiting = true;
  WaitInput(0, s->in, s->result);
  return s->result;
}

// Command 100: idles twice, then waits for one event and finishes.
struct IdlesTwiceState {
  int steps;
  TCmdInputRec in;
  int16_t result;
};
int16_t IdlesTwiceThenWaits(uint8_t mode, void* st, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = sizeof(IdlesTwiceState);
    return 0;
  }
  Note(100, mode);
  auto* s = static_cast<IdlesTwiceState*>(st);
  if (mode == kModeLeave) return 0;
  if (mode == kModeEnter) s->steps = 0;
  if (++s->steps <= 2) return kResultIdle;
  if (s->steps == 3) {
    WaitInput(1, s->in, s->result);
    return s->result;
  }
  return kResultDone;
}

int16_t Raises(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = 4;
    return 0;
  }
  Note(101, mode);
  if (mode == kModeEnter) throw std::logic_error("broken");
  return 0;
}

// Command 102: its one step writes a count of selected elements and ends.
int16_t CountsAndEnds(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = 4;
    return 0;
  }
  Note(102, mode);
  if (mode == kModeLeave) return 0;
  ShowCountMsg(26);
  return kResultDone;
}

// The drawing-load command: opens the drawing at once, or is cancelled.
bool g_openDrawing = true;
int16_t Load(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = 0;
    return 0;
  }
  Note(-1, mode);
  if (mode == kModeLeave) return 0;
  if (g_openDrawing) CmdLoop().drawingOpen = true;
  return kResultDone;
}

class CommandLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    const TCmdEntry table[] = {{0, Root}, {100, IdlesTwiceThenWaits}, {101, Raises}, {-1, Load}, {102, CountsAndEnds}};
    RegisterCommands(table, 5);
    CmdLoopSetHost(&host);
    g_calls.clear();
    g_openDrawing = true;
  }
  void TearDown() override {
    CmdLoopDone();
    CmdLoopSetHost(nullptr);
    KernelGlobalsFree();
  }
  // Runs the loop until it ends or the input runs out.
  std::string Run() {
    CmdLoopInit();
    try {
      RunCommandLoop(0);
      return "ended";
    } catch (const std::runtime_error&) {
      return "waiting";
    }
  }
  TestHost host;
};

// A menu that shows its prompt and name once, when it is entered (as the
// zoom menu and the start of a drawing do), and waits for keys: 'z' starts
// command 103, which shows its own prompt, name and hint, waits for one
// key, then ends with a result on the info line when that key is 'r'.
struct OnceMenuState {
  TCmdInputRec in;
  int16_t result;
  bool waiting;
};
int16_t OnceMenu(uint8_t mode, void* st, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = sizeof(OnceMenuState);
    return 0;
  }
  auto* s = static_cast<OnceMenuState*>(st);
  if (mode == kModeLeave) return 0;
  if (mode == kModeEnter) {
    s->waiting = false;
    ShowPromptText(Str255("Kořen: zvolte funkci"));
    ShowMenuNameText(Str255("Menu 1"));
  }
  if (mode == kModeStep && s->waiting && s->in.kind == 0) {
    s->waiting = false;
    if (s->in.key == 'z') return 103;
    if (s->in.key == 'q') {
      CmdLoop().exitCode = 1;
      return kResultDone;
    }
  }
  s->waiting = true;
  WaitInput(0, s->in, s->result);
  return s->result;
}
struct ZoomLikeState {
  int step;
  TCmdInputRec in;
  int16_t result;
};
int16_t ZoomLike(uint8_t mode, void* st, void*) {
  if (mode == kModeQuery) {
    KernelGlobals->CmdStateSize = sizeof(ZoomLikeState);
    return 0;
  }
  auto* s = static_cast<ZoomLikeState*>(st);
  if (mode == kModeLeave) return 0;
  if (mode == kModeEnter) {
    s->step = 0;
    ShowPromptText(Str255("Lupa: první roh"));
    ShowMenuNameText(Str255("Lupa"));
    ShowOwnedInfoText(291, Str255("Zadejte první roh okna"));
    WaitInput(0, s->in, s->result);
    return s->result;
  }
  if (s->in.kind == 0 && s->in.key == 'r') ShowOwnedInfoText(292, Str255("Hotovo: přiblíženo"));
  return kResultDone;
}

// A command that ends gives back the prompt and the menu name its caller
// showed, and takes its own hint off the info line; a result it wrote as it
// ended stays until the caller ends too.
TEST_F(CommandLoop, AnEndedCommandGivesBackTheCallersPromptAndNameAndTakesItsHint) {
  const TCmdEntry table[] = {{0, OnceMenu}, {103, ZoomLike}};
  RegisterCommands(table, 2);
  TInfoPromptPort* old = InfoPromptPort();
  PanelPortInstall();
  ShellStatus().info.clear();
  host.input = {Key('z'), Key('x')};
  EXPECT_EQ(Run(), "waiting");
  EXPECT_EQ(FnKeyBar().prompt, "Kořen: zvolte funkci");
  EXPECT_EQ(FnKeyBar().menuName, "Menu 1");
  EXPECT_EQ(ShellStatus().info, "");
  // A result written by the ending step stays.
  CmdLoopDone();
  host.input = {Key('z'), Key('r')};
  EXPECT_EQ(Run(), "waiting");
  EXPECT_EQ(FnKeyBar().prompt, "Kořen: zvolte funkci");
  EXPECT_EQ(ShellStatus().info, "Hotovo: přiblíženo");
  SetInfoPromptPort(old);
  RegisterCommand(0, Root);
}

TEST_F(CommandLoop, LoadsTheDrawingThenRunsTheRootCommandUntilItEnds) {
  host.input = {Key('a'), Click(), Key('q')};
  EXPECT_EQ(Run(), "ended");
  std::vector<std::string> want = {"-1/0", "0/0", "0/2", "100/0", "100/2", "100/2", "100/2", "0/2", "0/2"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(host.log, (std::vector<std::string>{"page:25", "page:25", "page:25", "page:25", "discard"}));
}

// "26 prvků vybráno." of a command that has ended shows through the root's
// next wait and goes with the input that ends it; a count written meanwhile
// by anyone else is no concern of it.
TEST_F(CommandLoop, ACountOfAnEndedCommandGoesAfterTheUserHasReadIt) {
  // The info line, and what it showed at each wait.
  struct Port : TInfoPromptPort {
    std::string shown;
    std::vector<std::string> atWait;
    void ShowInfoText(PCStr text) override { shown = StrStd(text); }
    bool InfoShows(PCStr text) override { return shown == StrStd(text); }
    void ShowPromptText(PCStr) override {}
    void SetGaugeUsedColour(bool) override {}
    void WriteLog(PCStr) override {}
    void WaitInputEvent() override {}
  } port;
  SetInfoPromptPort(&port);
  host.input = {Key('n'), Key('z')};
  Run();  // the root waits after 'n' (the count shows), then after 'z'
  SetInfoPromptPort(nullptr);
  EXPECT_TRUE(port.shown.empty()) << port.shown;
  EXPECT_EQ(InfoOwner(), 0);
  // Through the first wait it was there.
  host.input = {Key('n')};
  SetInfoPromptPort(&port);
  Run();
  SetInfoPromptPort(nullptr);
  EXPECT_NE(port.shown.find("26"), std::string::npos) << port.shown;
  EXPECT_EQ(InfoOwner(), kInfoOwnerCount);
}

TEST_F(CommandLoop, TheBreakKeyLeavesEveryCommandAndStartsAgain) {
  host.input = {Key('a'), Key(3), Key('q')};
  EXPECT_EQ(Run(), "ended");
  // 100 waits after two idle steps; the break key is never handed to it.
  std::vector<std::string> want = {"-1/0", "0/0", "0/2", "100/0", "100/2", "100/2",
                                   "100/1", "0/1", "0/0", "0/2"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(CmdLoop().depth, 0);
}

TEST_F(CommandLoop, TheAbortFlagEndsEveryCommandAtTheNextStep) {
  host.input = {Key('a'), Click(), Key('x'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  // After 'x' the root is left (mode 1) instead of stepped, and started again.
  std::vector<std::string> want = {"-1/0", "0/0", "0/2", "100/0", "100/2", "100/2", "100/2", "0/2", "0/2",
                                   "0/1", "0/0", "0/2"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(CmdLoop().depth, 0);
}

TEST_F(CommandLoop, AnExceptionAbandonsAllCommandsWithAnErrorBox) {
  host.input = {Key('e'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  std::vector<std::string> want = {"-1/0", "0/0", "0/2", "101/0", "101/1", "0/1", "0/0", "0/2"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(host.log.front(), "error:broken");
}

TEST_F(CommandLoop, AnUnknownCommandIsReportedAndAbandonsAll) {
  host.input = {Key('u'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  int reports = 0;
  for (const auto& l : host.log)
    if (l.rfind("info:", 0) == 0 && l.size() >= 3 && l.substr(l.size() - 3) == "777") ++reports;
  EXPECT_EQ(reports, 2);  // at the size query and at the first step
  EXPECT_EQ(DispatchCommand(-3, kModeStep), kResultAbort);
  KernelGlobals->CmdStateSize = 99;
  EXPECT_EQ(DispatchCommand(kResultIdle, kModeQuery), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 0);
}

TEST_F(CommandLoop, EndOfTheRootCommandSavesOrDiscards) {
  struct Case {
    bool readOnly, yes;
    int saveCode;
    char endKey;
    std::vector<std::string> tail;
  } cases[] = {
      {true, false, 0, 'q', {"discard"}},                         // exit 1: no question
      {true, false, 0, 's', {"ask", "discard"}},                  // read-only, No
      {true, true, 0, 's', {"ask", "saveas:/tmp/new", "discard"}},  // read-only, Yes
      {false, false, 0, 's', {"save", "journal:S", "discard"}},
  };
  for (const Case& c : cases) {
    host.log.clear();
    host.readOnly = c.readOnly;
    host.answerYes = c.yes;
    host.saveCode = c.saveCode;
    host.input = {Key(c.endKey)};
    EXPECT_EQ(Run(), "ended");
    std::vector<std::string> tail(host.log.end() - long(c.tail.size()), host.log.end());
    EXPECT_EQ(tail, c.tail) << c.endKey << c.readOnly;
    CmdLoopDone();
  }
}

TEST_F(CommandLoop, AFailedSaveKeepsTheDrawingAndTheProgramRunning) {
  host.saveCode = 7;
  host.input = {Key('s'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  EXPECT_EQ(host.log[host.log.size() - 3], "save");
  EXPECT_EQ(host.log[host.log.size() - 2], "saveerror:/tmp/dum.VX6:7");
  EXPECT_EQ(host.log.back(), "discard");  // the later 'q'
}

TEST_F(CommandLoop, CloseRequestSavesAndReloads) {
  host.input = {Key('c'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  // After -5 the drawing-load command runs again and reopens the drawing.
  std::vector<std::string> want = {"-1/0", "0/0", "0/2", "0/1", "-1/0", "0/0", "0/2"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(host.log[0], "save");

  // Read-only: discarded, not saved; a save that fails keeps the drawing.
  CmdLoopDone();
  host.log.clear();
  host.readOnly = true;
  host.input = {Key('c'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  EXPECT_EQ(host.log[0], "discard");
  CmdLoopDone();
  host.log.clear();
  host.readOnly = false;
  host.saveCode = 5;
  g_calls.clear();
  host.input = {Key('c'), Key('q')};
  EXPECT_EQ(Run(), "ended");
  EXPECT_EQ(host.log[1], "saveerror:/tmp/dum.VX6:5");
  EXPECT_EQ(g_calls[4], "0/0");  // the root command again, no reload
}

TEST_F(CommandLoop, ACancelledDrawingLoadEndsTheProgram) {
  g_openDrawing = false;
  EXPECT_EQ(Run(), "ended");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"-1/0"}));
}

TEST_F(CommandLoop, FrameSizesAndTheStackLimit) {
  CmdLoopInit();
  CmdStackReset();
  TCmdLoopState& L = CmdLoop();
  struct { int16_t size; int32_t frame; } sizes[] = {{0, 12}, {1, 16}, {3, 16}, {4, 16}, {5, 20}, {32767, 32780}};
  for (auto s : sizes) {
    CmdStackReset();
    void* st = nullptr;
    ASSERT_TRUE(CmdStackPush(s.size, st));
    EXPECT_EQ(L.top, s.frame) << s.size;
    EXPECT_EQ(st, L.block + 12);
  }
  // Frames up to exactly 200,000 bytes fit; one byte more does not.
  CmdStackReset();
  void* st = nullptr;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(CmdStackPush(32767, st));  // 196,680
  int32_t left = kCmdStackUsable - L.top - 12;                          // 3,308
  int32_t top = L.top;
  int16_t depth = L.depth;
  host.log.clear();
  EXPECT_FALSE(CmdStackPush(int16_t(left + 1), st));
  EXPECT_EQ(L.top, top);
  EXPECT_EQ(L.depth, depth);
  EXPECT_EQ(host.log, std::vector<std::string>{"msg:1367"});
  EXPECT_TRUE(CmdStackPush(int16_t(left), st));
  EXPECT_EQ(L.top, kCmdStackUsable);

  CmdStackReset();
  ASSERT_TRUE(CmdStackPush(8, st));
  CmdStackPop(st);
  EXPECT_EQ(L.depth, 0);
  EXPECT_EQ(L.top, 0);
  EXPECT_EQ(st, L.block + 12);
}

TEST_F(CommandLoop, ADamagedStackIsFatal) {
  CmdLoopInit();
  CmdLoop().frame = 3;
  void* st = nullptr;
  EXPECT_THROW(CmdStackPop(st), Fatal);
}

TEST_F(CommandLoop, IconPagesFollowEnterAndStepOnly) {
  const TCmdEntry c18{18, [](uint8_t, void*, void*) -> int16_t { return 0; }};
  RegisterCommands(&c18, 1);
  host.log.clear();
  DispatchCommand(18, kModeStep);
  DispatchCommand(18, kModeLeave);
  DispatchCommand(18, kModeQuery);
  EXPECT_EQ(host.log, std::vector<std::string>{"page:118"});
  EXPECT_EQ(IconPageOf(3015), 130);
  EXPECT_EQ(IconPageOf(109), 0);
}

TEST(CallStubs, WriteTheirFieldsAndTheLastOneWins) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelGlobals->PointInputDefault = 1;
  TPointArgRec p{};
  p.flag = 1;
  int16_t result = 0;
  CallGetPoint(7, p, result);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(p.flag, 0);
  EXPECT_EQ(p.defaultMode, 1);
  EXPECT_EQ(p.mode, 7);
  EXPECT_EQ(CmdLoop().pending, &p);

  TGetLengthKeysArgs len{};
  float v = 0;
  CallGetLengthOrPoint(55, &v, 1, len, result);
  EXPECT_EQ(result, 599);
  EXPECT_EQ(len.maxLen, 10);
  EXPECT_EQ(len.promptMsg, 55);
  EXPECT_EQ(CmdLoop().pending, &len);

  ResultIdle(result);
  EXPECT_EQ(result, kResultIdle);
  EXPECT_EQ(CmdLoop().pending, &len);  // untouched
  CallDrawCommand19(result);
  EXPECT_EQ(result, 19);
  EXPECT_EQ(CmdLoop().pending, &len);

  TSelectFileArgRec f{};
  CallSelectFile(nullptr, 2, 5, 300, nullptr, 1, 0, 1, f, result);
  EXPECT_EQ(result, 504);
  EXPECT_EQ(Val(f.pos[1].index), -1);
  EXPECT_EQ(Val(f.pos[1].word), 0);
  KernelGlobalsFree();
}

}  // namespace
