#pragma once
// What the command loop needs of the program, as far as this build has it:
// the input gate for the input events, message boxes (platform/ui/msgbox.h)
// for the info line and the error boxes until a main window exists, and the
// icon pages. There is no drawing database in this build: opening, saving
// and closing a drawing report so (message 6996) and never succeed.

#include <string>

#include "shell/cmdloop.h"

class TEventGate;

class TProgramLoopHost : public ICmdLoopHost {
 public:
  explicit TProgramLoopHost(TEventGate* gate) : gate_(gate) {}

  void ShowInfoText(const std::string& text) override;
  void InfoMsg(int n) override;
  void SetKeyPictureMode(int) override {}
  // The kernel's event reader (inputread.h).
  void GetInputEvent(TCmdInputRec* rec) override;
  void WaitEvent() override;
  void ShowErrorBox(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;

  // The drawing operations are the drawing database's.
  bool DrawingReadOnly() override;
  std::string DrawingPathName() override;
  std::string ReadOnlyFileName() override;
  void DiscardDrawing() override;
  int SaveAndCloseDrawing() override;
  bool AskSaveDrawingName(std::string& name) override;
  int SaveDrawingAs(const std::string& name) override;
  void ReportSaveError(const std::string& name, int code) override;
  void JournalAddEntry(const std::string& text) override;
  void SetNewDrawing(bool on) override;
  void ResetNoDrawingState() override;
  void ResetInputState(int pointInputDefault) override;
  void ClearDrawingState() override;
  void IconPageNameShow(const std::string& file, int page, int flag) override;
  [[noreturn]] void AbortRun9() override;

 private:
  TEventGate* gate_;
};
