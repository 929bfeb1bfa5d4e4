// The command loop: the frame stack of the running commands' state records,
// pushing and popping commands, stepping the top command through its modes,
// and the reports of unknown commands and stack faults.
#include "shell/cmdloop.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/expansion/redraw/redrawreq.h"

namespace {

TCmdLoopState g_loop;
TQuitNotify g_quitNotify = nullptr;
bool g_quitRequested = false;
bool g_saveFirst = false;

// The quit notices of a quit the root command asked for.
void QuitNotices(bool saved) {
  if (!g_quitRequested) return;
  g_quitRequested = false;
  if (g_quitNotify) g_quitNotify(saved);
}

constexpr int kMsgUnknownCommand = 1366;
constexpr int kMsgStackFull = 1367;
constexpr int kMsgInternalError = 1175;
constexpr int kMsgTraceCode = 1579;
constexpr int kBreakKey = 3;

std::string Msg(int n) {
  Str255 s;
  GetMsg(n, s);
  return s.str();
}

int32_t ReadWord(int32_t offset) {
  int32_t v;
  std::memcpy(&v, g_loop.block + offset, 4);
  return v;
}

void WriteWord(int32_t offset, int32_t v) { std::memcpy(g_loop.block + offset, &v, 4); }

ICmdLoopHost& Host() { return *g_loop.host; }

// A text on the info line that has an owner (a count of selected elements,
// a hint shown by its number) belongs to the command whose step wrote it:
// when that command leaves the stack, the text goes with it. A text the user
// has not yet had a wait to read (written by the very step that ended its
// command, a result) passes to the caller instead: it shows through the
// caller's next wait and goes with the input that ends it (the caller, the
// root command above all, may never leave the stack, and the count of a
// finished command no longer holds for what the user does next). A text
// without an owner stays until something else is shown.
struct TInfoOwnerFrame {
  uint32_t serial = 0;
  int16_t owner = 0;
  int32_t depth = -1;   // the stack depth of the command that wrote it; -1 none
  bool seen = false;    // a wait for input came since it was written
  bool passed = false;  // its command has ended: it went to the caller
} g_count;

void NoteInfoOwner() {
  if (InfoSerial() == g_count.serial) return;
  g_count.serial = InfoSerial();
  g_count.owner = InfoOwner();
  g_count.depth = g_count.owner != 0 ? g_loop.depth : -1;
  g_count.seen = false;
  g_count.passed = false;
}

// The owned text goes (the info line is cleared only while it still shows it).
void ClearOwnedInfo() {
  ClearInfoOwnedBy(g_count.owner);
  g_count.depth = -1;
  g_count.passed = false;
}

// A text shown outside the commands' steps (by the window while the loop
// waits) belongs to no command: it stays until something else is shown.
void MarkInfoUnowned() {
  if (InfoSerial() == g_count.serial) return;
  g_count.serial = InfoSerial();
  g_count.depth = -1;
  g_count.passed = false;
}

void CountOwnerPopped() {
  NoteInfoOwner();
  if (g_count.depth <= g_loop.depth) return;
  if (g_count.seen) {
    ClearOwnedInfo();
  } else {
    g_count.depth = g_loop.depth;
    g_count.passed = true;
  }
}

// After a wait: a passed text has been read and goes.
void CountReadAtWait(bool waited) {
  if (waited && g_count.depth >= 0 && g_count.passed && InfoSerial() == g_count.serial) ClearOwnedInfo();
}

// The prompt line and the menu name are the running command's: a command
// that ends gives back those its caller showed when it was started. The
// caller's next step shows its own again where it shows them at every step;
// one that shows them only once (a menu waiting for its key, a view command
// resumed, the start of a drawing after a closing question) would otherwise
// leave the ended command's texts on the screen.
struct TCallerLines {
  std::string prompt;    // OEM, as the input panel holds it
  std::string menuName;  // up to 8 characters
  int16_t menuNumber = 0;
};
std::vector<TCallerLines> g_callerLines;  // by the depth of the command started
// The prompt serial at the last wait: a prompt shown since was written by
// the step that ended its command (a result, a warning to read) and stays.
uint32_t g_promptAtWait = 0;

void KeepCallerLines() {
  if (g_callerLines.size() <= size_t(g_loop.depth)) g_callerLines.resize(size_t(g_loop.depth) + 1);
  const TFnKeyBar& bar = FnKeyBar();
  g_callerLines[size_t(g_loop.depth)] = {bar.prompt, bar.menuName, bar.menuNumber};
}

void GiveBackCallerLines() {
  if (size_t(g_loop.depth) >= g_callerLines.size()) return;
  const TCallerLines& l = g_callerLines[size_t(g_loop.depth)];
  TFnKeyBar& bar = FnKeyBar();
  if (bar.prompt != l.prompt && PromptSerial() == g_promptAtWait) {
    ShowPromptText(Str255(l.prompt));
    g_promptAtWait = PromptSerial();
  }
  if (bar.menuName != l.menuName) ShowMenuNameText(Str255(l.menuName));
  bar.menuNumber = l.menuNumber;
}

}  // namespace

TCmdLoopState& CmdLoop() { return g_loop; }

void CmdLoopSetHost(ICmdLoopHost* host) { g_loop.host = host; }

void CmdLoopSetQuitNotify(TQuitNotify notify) { g_quitNotify = notify; }

void CmdLoopQuitRequested(bool saveFirst) {
  g_quitRequested = true;
  g_saveFirst = saveFirst;
}

void CmdLoopInit() {
  g_loop.exitCode = 0;
  g_loop.drawingOpen = false;
  g_loop.abort = false;
  std::free(g_loop.block);
  g_loop.block = static_cast<uint8_t*>(std::calloc(1, kCmdStackBlock));
  if (!g_loop.block) CmdStackError(1000);
  StartCommands();
}

void CmdLoopDone() {
  std::free(g_loop.block);
  g_loop.block = nullptr;
  g_loop.top = g_loop.frame = 0;
  g_loop.depth = 0;
  g_loop.state = nullptr;
}

// ---- frame stack ----

void CmdStackReset() {
  g_loop.top = 0;
  g_loop.frame = 0;
  g_loop.depth = 0;
}

bool CmdStackPush(int16_t size, void*& state) {
  int32_t rounded = size < 0 ? 0 : (int32_t(size) + 3) & ~3;
  if (g_loop.top & 1) CmdStackError(1000);
  if (g_loop.top + kCmdFrameHeader + rounded > kCmdStackUsable) {
    Host().InfoMsg(kMsgStackFull);
    Host().SetKeyPictureMode(0);
    return false;
  }
  // The caller's argument record is kept by depth in the side table; the
  // header holds its slot number.
  g_loop.args[g_loop.depth] = g_loop.arg;
  KeepCallerLines();
  WriteWord(g_loop.top, g_loop.command);
  WriteWord(g_loop.top + 4, g_loop.depth);
  WriteWord(g_loop.top + 8, g_loop.frame);
  g_loop.arg = g_loop.pending;
  g_loop.frame = g_loop.top;
  g_loop.top += kCmdFrameHeader;
  state = g_loop.block + g_loop.top;
  g_loop.top += rounded;
  ++g_loop.depth;
  return true;
}

void CmdStackPop(void*& state) {
  if (g_loop.frame & 1) CmdStackError(1001);
  if (g_loop.frame < 0 || g_loop.frame > kCmdStackUsable - 1) CmdStackError(1002);
  --g_loop.depth;
  g_loop.top = g_loop.frame;
  int32_t slot = ReadWord(g_loop.frame + 4);
  int32_t callerFrame = ReadWord(g_loop.frame + 8);
  if (slot < 0 || slot > g_loop.depth || (callerFrame & 3) || callerFrame < 0 || callerFrame > g_loop.frame)
    CmdStackError(1001);
  g_loop.command = ReadWord(g_loop.frame);
  g_loop.arg = g_loop.args[slot];
  g_loop.frame = callerFrame;
  state = g_loop.block + g_loop.frame + kCmdFrameHeader;
  CountOwnerPopped();
  GiveBackCallerLines();
}

int16_t CmdStateSize(int16_t command) {
  DispatchCommand(command, kModeQuery);
  return KernelGlobals ? KernelGlobals->CmdStateSize : 0;
}

void PushCommand(int16_t command) {
  int16_t size = CmdStateSize(command);
  if (CmdStackPush(size, g_loop.state)) {
    g_loop.command = command;
  } else {
    g_loop.command = kCmdPushFailed;
    Host().InfoMsg(kMsgStackFull);
  }
  g_loop.mode = kModeEnter;
}

void CmdStackError(int16_t code) {
  std::string text = Msg(kMsgInternalError) + std::to_string(code);
  if (KernelGlobals && KernelGlobals->DbTraceCode != 0)
    text += Msg(kMsgTraceCode) + std::to_string(KernelGlobals->DbTraceCode);
  if (g_loop.host) {
    Host().ShowInfoText(text);
    Host().WaitEvent();
    Host().AbortRun9();
  }
  std::exit(9);
}

int16_t AnswerStateSize(size_t size) {
  if (KernelGlobals) KernelGlobals->CmdStateSize = int16_t(size);
  return 0;
}

void ShowUnknownCommand(int32_t command) {
  if (g_loop.host) Host().ShowInfoText(Msg(kMsgUnknownCommand) + std::to_string(command));
}

void SetAbortFlag() { g_loop.abort = true; }

// ---- the loop ----

void RunCommandLoop(int16_t) {
  g_loop.running = true;
  g_loop.result = kResultIdle;
  while (g_loop.running) {
    StepCommand();
    if (g_loop.result == kResultWait) GetCommandInput();
    else HandleCommandResult();
  }
}

// Every exception a command raises, whatever its class, becomes an error box
// and the result -2, so that all commands are left and the loop starts again.
void StepCommand() {
  if (g_loop.abort) {
    g_loop.abort = false;
    g_loop.result = kResultAbort;
  } else {
    try {
      g_loop.result = DispatchCommand(g_loop.command, g_loop.mode);
    } catch (const std::exception& e) {
      g_loop.result = kResultAbort;
      Host().ShowErrorBox(e.what());
    } catch (...) {
      g_loop.result = kResultAbort;
      Host().ShowErrorBox("?");
    }
  }
  g_loop.mode = kModeStep;
  NoteInfoOwner();
}

void HandleCommandResult() {
  switch (g_loop.result) {
    case kResultDone: ReturnFromCommand(); break;
    case kResultIdle: break;
    case kResultAbort: AbortAllCommands(); break;
    case kResultClose: CloseDrawingAndRestart(); break;
    default: PushCommand(g_loop.result); break;
  }
}

void GetCommandInput() {
  auto* rec = static_cast<TCmdInputRec*>(g_loop.pending);
  TCmdInputRec scratch{};
  if (!rec) rec = &scratch;
  // What the window showed since the last step (a switch clicked while the
  // loop waited) belongs to no command.
  MarkInfoUnowned();
  // What the last step changed without drawing it is shown before the wait.
  RunPendingRedraw();
  NoteInfoOwner();
  const bool counted = g_count.depth >= 0 && g_count.passed;
  if (g_count.depth >= 0) g_count.seen = true;
  g_promptAtWait = PromptSerial();
  Host().GetInputEvent(rec);
  CountReadAtWait(counted);
  MarkInfoUnowned();
  if (CheckBreakKey(*rec)) {
    // The restarted first command is entered (mode 0), never stepped with
    // a state record it has not set up.
    UnwindCommands();
    StartCommands();
    return;
  }
  g_loop.mode = kModeStep;
}

bool CheckBreakKey(const TCmdInputRec& rec) { return rec.kind == 0 && rec.key == kBreakKey; }

void ReturnFromCommand() {
  CmdStackPop(g_loop.state);
  if (g_loop.depth == 0) {
    bool stop = false;
    EndOfStack(g_loop.command, g_loop.exitCode, stop);
    if (stop) g_loop.running = false;
  }
}

void EndOfStack(int32_t command, int16_t exitCode, bool& stop) {
  stop = false;
  if (command == kCmdRoot) {
    if (exitCode == 1) {
      Host().DiscardDrawing();
      QuitNotices(false);
      stop = true;
      return;
    }
    std::string file = Host().ReadOnlyFileName();
    if (Host().DrawingReadOnly()) {
      std::string q1, q2;
      GetResourceString(1009, q1);
      GetResourceString(1010, q2);
      size_t at = q1.find("%s");
      if (at != std::string::npos) q1.replace(at, 2, file);
      std::string name;
      if (Host().AskYesNo(q1 + "\n" + q2) && Host().AskSaveDrawingName(name)) {
        int code = Host().SaveDrawingAs(name);
        if (code != 0) {
          Host().ReportSaveError(name, code);
          StartCommands();
          return;
        }
      }
      Host().DiscardDrawing();
      stop = true;
      return;
    }
    int code = Host().SaveAndCloseDrawing();
    Host().SetNewDrawing(false);
    if (code == 0) {
      Host().JournalAddEntry("S");
      Host().DiscardDrawing();
      QuitNotices(true);
      stop = true;
    } else {
      g_quitRequested = false;
      // A failed save keeps the drawing open, so the user can act on it.
      Host().ReportSaveError(file, code);
      StartCommands();
    }
    return;
  }
  if (command == kCmdDrawingLoad) {
    if (g_loop.drawingOpen) StartCommands();
    else stop = true;
  }
}

void UnwindCommands() {
  while (g_loop.top != 0) {
    try {
      DispatchCommand(g_loop.command, kModeLeave);
    } catch (...) {
      // A command that fails while it is left is left all the same.
    }
    CmdStackPop(g_loop.state);
  }
  Host().ResetInputState(1);
}

void AbortAllCommands() {
  UnwindCommands();
  StartCommands();
  if (!g_loop.drawingOpen) Host().ResetNoDrawingState();
}

// Result -5: all commands are left and the drawing is saved (discarded when
// read-only). A save that fails keeps the drawing open and the user goes on
// working with it, as at the end of the root command.
void CloseDrawingAndRestart() {
  UnwindCommands();
  if (!Host().DrawingReadOnly()) {
    int code = Host().SaveAndCloseDrawing();
    if (code != 0) {
      Host().ReportSaveError(Host().DrawingPathName() + ".VX6", code);
      StartCommands();
      return;
    }
  } else {
    Host().DiscardDrawing();
  }
  Host().ClearDrawingState();
  g_loop.drawingOpen = false;
  StartCommands();
  Host().ResetNoDrawingState();
}

void StartCommands() {
  CmdStackReset();
  if (g_loop.drawingOpen) {
    g_loop.command = kCmdRoot;
    PushCommand(kCmdRoot);
  } else {
    g_loop.command = kCmdDrawingLoad;
    PushCommand(kCmdDrawingLoad);
  }
}
