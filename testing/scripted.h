#pragma once
// Scripted sessions: a script of keys, texts and clicks in drawing
// coordinates is fed through the input gate, and the command loop runs until
// it waits again with the script used up, so a command's test reads like a
// user's session:
//
//   ScriptedSession s;
//   s.Start(kCmdRoot);                        // the root menu waits
//   s.Click(100, 100).Click(300, 100).Run();  // two clicks draw a line
//   EXPECT_EQ(s.Prompt(), ...);
//
// The session installs the program's own pieces: the event gate (with a
// pump that hands it one script item each time the wait asks for more: the
// queued input of bench/macro/queuedinput.h, which the benchmarks use), the
// kernel's event reader, the shell's panel port (prompt, info line, key bar)
// and a loop host that records the info texts and error boxes. The view maps
// one screen pixel to `UnitsPerPixel` drawing units from the drawing point
// at the lower left pixel; clicks are given in drawing coordinates.
//
// Every prompt shown while the session waits is checked: Czech, and its
// lead-in said once (a failure names the prompt).
//
// The caller provides the kernel state (KernelGlobals, messages, drawing).

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/macro/queuedinput.h"
#include "shell/cmdloop.h"
#include "shell/eventgate.h"
#include "kernel/base/eventqueue.h"
#include "shell/fnkeys.h"
#include "shell/inputread.h"
#include "shell/kernelcmds.h"
#include "shell/panelport.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/save.h"
#include "platform/text/codepage.h"
#include "testing/czechwords.h"

#include <gtest/gtest.h>

void KeyConversionDefaults();  // shell/keyconv.h (not included: its names clash with the drawing's)

class ScriptedSession : public ICmdLoopHost {
 public:
  static constexpr int16_t kWidth = 800, kHeight = 600;

  explicit ScriptedSession(float left = 0, float bottom = 0, float unitsPerPixel = 1)
      : ScriptedSession(nullptr, left, bottom, unitsPerPixel) {}
  // The same through another gate (the program's, which the main window's
  // widgets feed), whose message loop then runs the script.
  explicit ScriptedSession(TEventGate* gate, float left = 0, float bottom = 0, float unitsPerPixel = 1)
      : gate_(gate ? *gate : ownGate_), input_(gate_, left, bottom, unitsPerPixel) {
    KeyConversionDefaults();
    FnKeyBar().Clear();
    ShellStatus() = TShellStatus{};
    PanelPortInstall();
    CmdLoopSetHost(this);
  }
  ~ScriptedSession() override {
    gate_.SetPump(nullptr);
    CmdLoopDone();
    CmdLoopSetHost(nullptr);
    SetInfoPromptPort(nullptr);
  }

  // ---- The script (the queued input's items, one per wait) -------------------------
  // A kernel key code (F1 315, Shift+F10 349, Enter 13, ...).
  ScriptedSession& Key(int16_t code) {
    input_.Key(code);
    return *this;
  }
  // A key of the keyboard (virtual key and shift set), converted by the gate.
  ScriptedSession& VirtualKey(uint16_t vk, uint8_t shift = 0) {
    input_.VirtualKey(vk, shift);
    return *this;
  }
  // Typed characters, one item each (ANSI code page).
  ScriptedSession& Text(std::string_view text) {
    input_.Text(text);
    return *this;
  }
  // Any step of the user's (a key typed into a window, ...), run while the
  // loop waits.
  ScriptedSession& Do(std::function<void()> step) {
    input_.Do(std::move(step));
    return *this;
  }
  // Text followed by Enter.
  ScriptedSession& Line(std::string_view text) { return Text(text).Key(13); }
  // A click (press and release) at a drawing point; button kMbLeft,
  // kMbMiddle or kMbRight, shift the form's shift set (kShiftCtrl, ...).
  ScriptedSession& Click(float x, float y, int button = kMbLeft, uint8_t shift = 0) {
    input_.Click(x, y, button, shift);
    return *this;
  }
  // The cursor moves to a drawing point (the rubber band follows it).
  ScriptedSession& Move(float x, float y) {
    input_.Move(x, y);
    return *this;
  }

  // ---- Running ----------------------------------------------------------------------
  // A fresh command stack with the command at its bottom (entered at once),
  // with arg as its argument record (a sub-command's record).
  void Start(int16_t command, void* arg = nullptr) {
    CmdLoopInit();
    infos_.clear();
    ShellStatus().info.clear();
    CmdStackReset();
    TCmdLoopState& loop = CmdLoop();
    loop.drawingOpen = true;  // a break starts the root command again
    loop.pending = arg;
    loop.command = command;
    PushCommand(command);
    loop.running = true;
    waiting_ = false;
  }
  // Runs the loop until it waits for input with the script used up; false
  // when the loop ended (the bottom command finished).
  bool Run() {
    TCmdLoopState& loop = CmdLoop();
    while (loop.running) {
      if (waiting_) {
        waiting_ = false;
        GetCommandInput();
      }
      StepCommand();
      if (loop.result == kResultWait) {
        CheckPrompt();
        waiting_ = true;
        if (!input_.Left()) return true;
      } else {
        HandleCommandResult();
        // The bottom command finished (a root that ends the program, or a
        // sub-command started on its own).
        if (loop.depth == 0) loop.running = false;
      }
    }
    return false;
  }

  // ---- What the user sees -------------------------------------------------------------
  std::string Prompt() const { return Trim(FnKeyBar().prompt); }
  std::string Info() const { return Trim(ShellStatus().info); }
  // The label of key slot 1..20 without its trailing blanks ("" when hidden).
  std::string KeyLabel(int slot) const {
    const TFnKeySlot& s = FnKeyBar().slot[slot];
    return s.show ? Trim(s.label) : std::string();
  }
  std::string MenuName() const { return Trim(FnKeyBar().menuName); }
  bool Editing() const { return FnKeyBar().editMode; }
  std::string EditText() const { return FnKeyBar().inputText; }
  int32_t Command() const { return CmdLoop().command; }
  const std::vector<std::string>& InfoLog() const { return infos_; }
  void ClearLog() { infos_.clear(); }
  const std::vector<std::string>& ErrorBoxes() const { return boxes_; }
  // The text of message n, trimmed, as the session shows it.
  static std::string Msg(int16_t n, size_t cut = std::string::npos) {
    Str255 t;
    MsgSet(t, 255, n);
    return Trim(t.str().substr(0, cut));
  }
  static std::string Trim(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

  // ---- The loop host -------------------------------------------------------------------
  void ShowInfoText(const std::string& text) override {
    infos_.push_back(text);
    ShellStatus().info = text;
  }
  void InfoMsg(int n) override { ShowInfoText(Msg(int16_t(n))); }
  void SetKeyPictureMode(int) override {}
  void GetInputEvent(TCmdInputRec* rec) override { ::GetInputEvent(rec); }
  void WaitEvent() override {}
  void ShowErrorBox(const std::string& text) override { boxes_.push_back(text); }
  bool AskYesNo(const std::string&) override { return false; }
  bool DrawingReadOnly() override { return false; }
  std::string DrawingPathName() override { return "session"; }
  void DiscardDrawing() override {
    if (kernelClose) ::DiscardDrawing();
  }
  int SaveAndCloseDrawing() override { return kernelClose ? ::SaveAndCloseDrawing() : saveResult; }
  bool AskSaveDrawingName(std::string&) override { return false; }
  int SaveDrawingAs(const std::string&) override { return 0; }
  void ReportSaveError(const std::string& name, int) override { ShowInfoText("save failed: " + name); }
  void JournalAddEntry(const std::string&) override {}
  void SetNewDrawing(bool) override {}
  void ResetNoDrawingState() override {}
  void ResetInputState(int pointInputDefault) override {
    if (KernelGlobals) KernelGlobals->PointInputDefault = uint8_t(pointInputDefault);
  }
  void ClearDrawingState() override {}
  void IconPageNameShow(const std::string&, int, int) override {}
  [[noreturn]] void AbortRun9() override { std::abort(); }

  int saveResult = 0;  // what saving the drawing gives (0 success)
  // Leaving the drawing runs the kernel's save and close, as the program's
  // host does; else nothing is closed and saving gives saveResult.
  bool kernelClose = false;

 private:
  // Every prompt a command shows while it waits is Czech and says its
  // lead-in once ("Vyberte oblast Vyberte ..." is a fault); each text is
  // reported once per session.
  void CheckPrompt() {
    const std::string shown = plat::OemToUtf8(Prompt());
    if (shown.empty() || !checked_.insert(shown).second) return;
    const std::string foreign = czech_words::WhyForeign(shown);
    const std::string repeated = czech_words::RepeatedLeadIn(shown);
    EXPECT_EQ(foreign, "") << "prompt \"" << shown << "\"";
    EXPECT_EQ(repeated, "") << "prompt \"" << shown << "\" repeats its lead-in";
  }

  TEventGate ownGate_;
  TEventGate& gate_;
  TQueuedInput input_;
  bool waiting_ = false;
  std::vector<std::string> infos_, boxes_;
  std::set<std::string> checked_;
};
