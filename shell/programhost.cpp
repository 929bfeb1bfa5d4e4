// The command loop's host for the program.

#include "shell/programhost.h"

#include "shell/panelport.h"

#include "shell/cmdtext.h"
#include "shell/dwgstart.h"
#include "shell/workstart.h"
#include "shell/eventgate.h"
#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "shell/shelltexts.h"
#include "shell/startup.h"
#include "kernel/database/drawing.h"
#include "kernel/database/journal.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

std::string Caption() {
  std::string c;
  GetResourceString(kResShellCaption, c);
  return c;
}

// Kernel texts are OEM; boxes take ANSI.
std::string ToAnsi(const std::string& oem) { return plat::OemToChar(oem); }

}  // namespace

// The info line of the main window shows it (the status record is what the
// window reads); a box for every info text would stop the user at each step.
void TProgramLoopHost::ShowInfoText(const std::string& text) {
  ShellStatus().info = text;
  ShellStatus().stopIcon = false;
}

void TProgramLoopHost::InfoMsg(int n) {
  Str255 t;
  GetMsg(n, t);
  ShowInfoText(t.str());
}

void TProgramLoopHost::GetInputEvent(TCmdInputRec* rec) {
  SetInputReaderGate(gate_);
  ::GetInputEvent(rec);
}

void TProgramLoopHost::WaitEvent() {
  if (gate_) gate_->ReadKey();
}

void TProgramLoopHost::ShowErrorBox(const std::string& text) {
  plat::MessageBox(ToAnsi(text), Caption(), plat::MB_OK | plat::MB_ICONERROR);
}

bool TProgramLoopHost::AskYesNo(const std::string& text) {
  return plat::MessageBox(ToAnsi(text), Caption(), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

bool TProgramLoopHost::DrawingReadOnly() { return Dwg() && Dwg()->readOnly; }

std::string TProgramLoopHost::DrawingPathName() { return Dwg() ? Dwg()->fullName.str() : std::string(); }

std::string TProgramLoopHost::ReadOnlyFileName() { return ReadOnlyFileShown(DrawingPathName() + ".VX6"); }

void TProgramLoopHost::DiscardDrawing() { ::DiscardDrawing(); }

int TProgramLoopHost::SaveAndCloseDrawing() { return ::SaveAndCloseDrawing(); }

// The save dialog of the main window (none without one) and its checks.
bool TProgramLoopHost::AskSaveDrawingName(std::string& name) {
  // A drawing known by its content is offered in its file's folder.
  if (name.empty() && !DrawingContentFile().empty()) name = DrawingSaveOffer();
  return ::AskSaveDrawingName(name, 1);
}

void TProgramLoopHost::SetNewDrawing(bool on) { ::SetNewDrawing(on); }

void TProgramLoopHost::ResetNoDrawingState() { ResetNoDrawing(); }

// The closed drawing leaves nothing of itself behind: the work window is
// cleared (the start assistant stands over an empty one, and the next
// drawing does not appear over this one's picture), its undo and redo
// steps go (Zpět and Obnov greyed), and the prompt line no longer names it.
void TProgramLoopHost::ClearDrawingState() {
  ClearDrawArea();
  UndoJournalsRestart();
  ShowPromptText(Str255(""));
}

int TProgramLoopHost::SaveDrawingAs(const std::string& name) { return ::SaveDrawingAs(Str255(name)); }

void TProgramLoopHost::ReportSaveError(const std::string& name, int code) {
  ::ReportSaveError(Str255(name), int16_t(code));
}

void TProgramLoopHost::JournalAddEntry(const std::string& text) { ::JournalAddEntry(Str255(text)); }

// The queued input stays: what was typed after a break (the rest of a menu
// item's path of keys) is for the restarted root command.
void TProgramLoopHost::ResetInputState(int pointInputDefault) {
  if (KernelGlobals) KernelGlobals->PointInputDefault = uint8_t(pointInputDefault);
}

void TProgramLoopHost::IconPageNameShow(const std::string& file, int page, int flag) {
  ::IconPageNameShow(file, page, flag);
}

void TProgramLoopHost::AbortRun9() { ::AbortRun9(); }
