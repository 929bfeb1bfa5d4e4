// The kernel's panel port over the main window: info line, prompt, menu name
// and the status display's texts, gauge, cursor and stop icon.
#include "shell/panelport.h"

#include "shell/cmdloop.h"
#include "shell/kernelcmds.h"
#include "shell/drawfiletexts.h"
#include "kernel/base/debuglog.h"
#include "kernel/base/globals.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {
// Holds what the status display shows and carries the kernel's calls to g_status, the function-key
// bar or the command loop's host. The host may be absent; g_status is still updated then. A second
// port passes database errors on and, when removed, gives the kernel back the port it replaced.
TShellStatus g_status;
TShellPanelPort g_port;
TShellDbErrorPort g_dbPort;
IDbErrorPort* g_dbPortBefore = nullptr;

void Info(const std::string& text) {
  if (CmdLoop().host) CmdLoop().host->ShowInfoText(text);
}
}  // namespace

TShellStatus& ShellStatus() { return g_status; }

void TShellPanelPort::ShowInfoText(PCStr text) {
  // A plain info text takes down the stop icon that place 4 may have set.
  g_status.stopIcon = false;
  g_status.info = StrStd(text);
  Info(StrStd(text));
}

bool TShellPanelPort::InfoShows(PCStr text) { return g_status.info == StrStd(text); }

void TShellPanelPort::ShowPromptText(PCStr text) {
  FnKeyBar().prompt = StrStd(text);
  FnKeyBar().editMode = false;
}

void TShellPanelPort::ShowInputEdit(PCStr text, int16_t caret) {
  FnKeyBar().editMode = true;
  FnKeyBar().inputText = StrStd(text);
  FnKeyBar().caret = caret;
}

void TShellPanelPort::SetGaugeUsedColour(bool on) { g_status.gaugeBusy = on; }

void TShellPanelPort::WriteLog(PCStr text) { DbgLogLine(text); }

void TShellPanelPort::WaitInputEvent() {
  // Without a host there is no wait, but ShowInfoReady still runs.
  if (CmdLoop().host) CmdLoop().host->WaitEvent();
  ShowInfoReady();
}

// Keeps at most eight characters: DIMENSIONS becomes DIMENSIO.
void TShellPanelPort::ShowMenuNameText(PCStr text) { FnKeyBar().menuName = std::string(StrView(text).substr(0, 8)); }

void TShellPanelPort::ShowStatusText(int16_t place, PCStr text) {
  switch (place) {
    case 0: g_status.layer = StrStd(text); break;
    case 1: g_status.measure = StrStd(text); break;
    case 3: g_status.line = StrStd(text); break;
    case 2: ShowInfoText(text); break;
    case 4:
      // Goes around ShowInfoText and so leaves g_status.info alone; InfoShows keeps comparing with
      // the last plain info text.
      Info(StrStd(text));
      g_status.stopIcon = true;
      break;
    default: break;
  }
}

int16_t TShellPanelPort::ScreenCursor() { return g_status.cursor; }

void TShellPanelPort::SetScreenCursor(int16_t cursor) { g_status.cursor = cursor; }

void TShellPanelPort::RefreshCoordBar() { ++g_status.coordRefreshes; }

void PanelPortInstall() { SetInfoPromptPort(&g_port); }

void TShellDbErrorPort::ShowInfo(PCStr text) { ShowInfoText(text); }

void TShellDbErrorPort::WriteLog(PCStr text) { DbgLogLine(text); }

void TShellDbErrorPort::ErrorBox(PCStr text) {
  plat::MessageBox(plat::OemToChar(StrView(text)), DrawingFileRes(kResVelmarCaption), plat::MB_OK | plat::MB_ICONERROR);
}

void DbErrorPortInstall() {
  // A second install must stop here: it would save g_dbPort as its own predecessor, and removal
  // could no longer bring back the earlier port.
  if (!KernelGlobals || KernelGlobals->DbErrorPort == &g_dbPort) return;
  g_dbPortBefore = KernelGlobals->DbErrorPort;
  KernelGlobals->DbErrorPort = &g_dbPort;
}

void DbErrorPortRemove() {
  // Restores only while g_dbPort is still the one in place, so a port set later by other code is
  // kept.
  if (KernelGlobals && KernelGlobals->DbErrorPort == &g_dbPort) KernelGlobals->DbErrorPort = g_dbPortBefore;
  g_dbPortBefore = nullptr;
}
