// The shared kit of the drawing database's commands: message texts, info
// line, prompt, menu name, function-key labels and the menu-key wait.
#include "commands/database/cmdkit.h"

#include "shell/fnkeys.h"
#include "shell/kernelcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbui.h"

// Turns message numbers into text through DbCmdMsg and passes the text to the info panel, the
// prompt, the menu name and the function keys. The prompt and menu-name helpers also write the
// shared key bar, so what it holds stays in step with what was last shown.
void CallMenuKey(TMenuKeyArgRec& rec, int16_t& result) {
  rec.key = 0;
  CallIdleDraw(0, rec, result);
}

std::string DbCmdMsg(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

void DbCmdInfo(int16_t n) {
  // With a UI port, the port gets the message number itself and an empty counted string, and no
  // text is looked up here.
  if (IDbUiPort* ui = DbUi()) {
    const unsigned char none[1] = {0};
    ui->InfoMsg(n, none);
    return;
  }
  DbCmdInfoText(DbCmdMsg(n));
}

void DbCmdInfoText(std::string_view text) { ShowInfoText(Str255(text)); }

void DbCmdPrompt(int16_t n) { DbCmdPromptText(DbCmdMsg(n)); }

void DbCmdPromptText(std::string_view text) {
  FnKeyBar().prompt = std::string(text);
  FnKeyBar().editMode = false;
  ShowPromptText(Str255(text));
}

void DbCmdMenuName(int16_t n) {
  // Cut once, so that the kernel's copy and the label shown hold the same eight characters.
  const std::string name = DbCmdMsg(n).substr(0, 8);
  if (KernelGlobals) KernelGlobals->MenuName = name;
  FnKeyBar().menuNumber = 0;  // no numbered menu's name is on the line now
  ShowMenuNameText(Str255(name));
}

void DbCmdKeysClear() { ClearFunctionKeys(); }

void DbCmdKeyMsg(int slot, int16_t msg) { SetFunctionKeyMsg(int16_t(slot), msg, true); }

void DbCmdKeyToggle(int slot, int16_t msg, bool on) { SetToggleKeyMsg(int16_t(slot), msg, on, true); }

void DbCmdKeyLabel(int slot, std::string_view label) {
  const std::string l(label.substr(0, 8));
  SetFunctionKeyLabel(int16_t(slot), l.c_str());
}

void DbCmdKeyExit() { SetExitKey(); }
