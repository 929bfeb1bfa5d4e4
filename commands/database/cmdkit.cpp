// The shared kit of the drawing database's commands: message texts, info
// line, prompt, menu name, function-key labels and the menu-key wait.
#include "commands/database/cmdkit.h"

#include "app/shell/kernelcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbui.h"

void CallMenuKey(TMenuKeyArgRec& rec, int16_t& result) {
  rec.key = 0;
  CallGetEntity(0, rec.ent, result);
}

std::string DbCmdMsg(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

void DbCmdInfo(int16_t n) {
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
  ShowPromptText(Str255(text));
}

void DbCmdMenuName(int16_t n) {
  const std::string name = DbCmdMsg(n).substr(0, 8);
  if (KernelGlobals) KernelGlobals->MenuName = name;
  ShowMenuNameText(Str255(name));
}

void DbCmdKeysClear() { FnKeyBar().ClearKeys(); }

void DbCmdKeyMsg(int slot, int16_t msg) {
  if (slot < 1 || slot > 20) return;
  TFnKeySlot& s = FnKeyBar().slot[slot];
  s.msg = msg;
  s.label = DbCmdMsg(msg).substr(0, 8);
  s.toggle = false;
  s.show = true;
}

void DbCmdKeyToggle(int slot, int16_t msg, bool on) {
  if (slot < 1 || slot > 20) return;
  DbCmdKeyMsg(slot, msg);
  FnKeyBar().slot[slot].toggle = true;
  FnKeyBar().slot[slot].on = on;
}

void DbCmdKeyLabel(int slot, std::string_view label) {
  if (slot < 1 || slot > 20) return;
  TFnKeySlot& s = FnKeyBar().slot[slot];
  s.label = std::string(label.substr(0, 8));
  s.msg = 0;
  s.toggle = false;
  s.show = true;
}

void DbCmdKeyExit() { FnKeyBar().exitKey = true; }
