#pragma once
// The command loop and its frame stack.
//
// The stack is one zero-filled block of 201,024 bytes (200,000 usable) in
// which frames lie one after another from offset 0. A frame is a 12-byte
// header (the caller's command number, the caller's argument record as a
// 32-bit slot number, the caller's frame offset) and the state record of the
// command that runs in it, its size rounded up to 4 bytes. Frames never move,
// so state pointers stay valid while their frame is on the stack.
//
// Argument records are pointers into the callers' state records (or anywhere
// else); the header keeps a 32-bit slot instead of a truncated pointer: the
// slot's address lives in a side table indexed like the depth.
//
// Invariants:
//  1. top, the current frame offset and every saved frame offset are
//     multiples of 4 inside 0..200,000.
//  2. depth is the number of frames between 0 and top.
//  3. the running command's frame is the one at the current frame offset;
//     its state record begins 12 bytes after it.
//
// The loop steps the command on top through DispatchCommand and acts on each
// result: 1 waits for input, 0 pops, 506 steps again, -2 abandons every
// command, -5 abandons them and saves or discards the drawing, any other
// number pushes that command.

#include <cstdint>
#include <string>

#include "shell/cmdstate.h"

constexpr int32_t kCmdStackUsable = 200000;
constexpr int32_t kCmdStackBlock = 201024;
constexpr int32_t kCmdFrameHeader = 12;

// What the loop needs of the rest of the program: the info line, the input
// gate, the drawing and its files. The shell installs the real one; tests
// install a double.
class ICmdLoopHost {
 public:
  virtual ~ICmdLoopHost() = default;
  // A text on the info line / in the info panel.
  virtual void ShowInfoText(const std::string& text) = 0;
  // Message n on the info line.
  virtual void InfoMsg(int n) = 0;
  virtual void SetKeyPictureMode(int mode) = 0;
  // Waits for the next input event and fills the record (with its enter mode).
  virtual void GetInputEvent(TCmdInputRec* rec) = 0;
  // Waits for one key or mouse event, so that a fatal report can be read.
  virtual void WaitEvent() = 0;
  // A modal error box with one OK button.
  virtual void ShowErrorBox(const std::string& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;

  virtual bool DrawingReadOnly() = 0;
  // The drawing's path name without its extension.
  virtual std::string DrawingPathName() = 0;
  // The file a read-only drawing's question names.
  virtual std::string ReadOnlyFileName() { return DrawingPathName() + ".VX6"; }
  virtual void DiscardDrawing() = 0;
  // 0 on success, else an error code.
  virtual int SaveAndCloseDrawing() = 0;
  // The save dialog; false when cancelled.
  virtual bool AskSaveDrawingName(std::string& name) = 0;
  virtual int SaveDrawingAs(const std::string& name) = 0;
  virtual void ReportSaveError(const std::string& name, int code) = 0;
  virtual void JournalAddEntry(const std::string& text) = 0;
  virtual void SetNewDrawing(bool on) = 0;
  // Resets the kernel's per-drawing work state when no drawing is open.
  virtual void ResetNoDrawingState() = 0;
  // Clears the drag and input state and sets the point-input default mode.
  virtual void ResetInputState(int pointInputDefault) = 0;
  // Resets the drawing state as closing a drawing does.
  virtual void ClearDrawingState() = 0;
  // Shows page `page` of the icon-page file `file` in the icon bars.
  virtual void IconPageNameShow(const std::string& file, int page, int flag) = 0;
  // Ends the program after a fatal internal error (exit code 9).
  [[noreturn]] virtual void AbortRun9() = 0;
};

// The loop's state: one instance for the program's life.
struct TCmdLoopState {
  uint8_t* block = nullptr;
  int32_t top = 0;
  int32_t frame = 0;       // offset of the running command's frame
  int16_t depth = 0;
  int32_t command = 0;     // the running command
  void* arg = nullptr;     // its argument record
  void* state = nullptr;   // its state record
  void* pending = nullptr; // the record named by the last call stub or WaitInput
  uint8_t mode = kModeEnter;
  int16_t result = kResultIdle;
  int16_t exitCode = 0;    // set by the root command: 0 save and end, 1 end without saving
  bool drawingOpen = false;
  bool abort = false;
  bool running = false;
  ICmdLoopHost* host = nullptr;
  void* args[kCmdStackUsable / kCmdFrameHeader + 1] = {};  // argument records by frame depth
};

TCmdLoopState& CmdLoop();

void CmdLoopSetHost(ICmdLoopHost* host);

// The notices that the drawing was closed and the program quits (the
// automation clients' events): the root command asks for them when the user
// quits; the loop gives them once the drawing was saved (saved true) or
// discarded, never when the save failed.
using TQuitNotify = void (*)(bool saved);
void CmdLoopSetQuitNotify(TQuitNotify notify);
void CmdLoopQuitRequested(bool saveFirst);
void CmdLoopInit();
void CmdLoopDone();
void RunCommandLoop(int16_t command);

void StepCommand();
void HandleCommandResult();
void GetCommandInput();
bool CheckBreakKey(const TCmdInputRec& rec);
void ReturnFromCommand();
void EndOfStack(int32_t command, int16_t exitCode, bool& stop);
void UnwindCommands();
void AbortAllCommands();
void CloseDrawingAndRestart();
void StartCommands();

// The frame stack.
void CmdStackReset();
bool CmdStackPush(int16_t size, void*& state);
void CmdStackPop(void*& state);
int16_t CmdStateSize(int16_t command);
void PushCommand(int16_t command);
[[noreturn]] void CmdStackError(int16_t code);
void ShowUnknownCommand(int32_t command);
// The next step of the loop gives -2 (every command ends). One entry serves
// every caller (the exception handler and the close of the main form).
void SetAbortFlag();
