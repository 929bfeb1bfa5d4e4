// Command 573, the DXF import of a file pushed with its name, the file
// menu's import entry and the office link's notice of an import.
#include "commands/exchange/importcmds.h"

#include <string>

#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/dwgsave.h"
#include "shell/libstubs.h"
#include "shell/officelink.h"
#include "commands/exchange/exchangetitle.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfindlg.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/strings.h"

namespace {

// The office program hears of a completed import with the next save.
void TellOfficeLink(const std::string& file) {
  if (OfficeLinkActive()) OfficeLinkQueueImport(file);
}

}  // namespace

int16_t CmdDwgImport(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(kDwgImportStateSize);
  int16_t& st = *static_cast<int16_t*>(state);
  if (mode == kModeLeave) {
    st = 0;
    return kResultDone;
  }
  st = 0;
  if (mode == kModeEnter && arg) {
    const auto& a = *static_cast<const TTextValuesArgRec*>(arg);
    DwgImportStart(StrStd(a.text), a.word);
  }
  return kResultDone;
}

void RegisterExchangeCommands() {
  InstallExchangeTitle();
  SetDxfImportDoneHook(&TellOfficeLink);
  RegisterCommand(kCmdDwgImport, &CmdDwgImport);
  SetDxfImportEntry(&DxfImportFromMenu);
}
