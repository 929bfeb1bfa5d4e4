// Reports of internal drawing-database errors.
#include "kernel/database/dberror.h"

#include <cstdio>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"

void DbErrorText(int16_t site, PStr text, int cap) {
  MsgSet(text, cap, kMsgDbError);
  MsgAddChar(text, cap, ' ');
  MsgAddInt(text, cap, site);
  int16_t code = KernelGlobals ? KernelGlobals->DbTraceCode : 0;
  if (code != 0) {
    MsgAdd(text, cap, kMsgDbTrace);
    MsgAddChar(text, cap, ' ');
    MsgAddInt(text, cap, code);
  }
}

void ReportDbError(int16_t site) {
  Str255 text;
  DbErrorText(site, text, Str255::cap);
  IDbErrorPort* port = KernelGlobals ? KernelGlobals->DbErrorPort : nullptr;
  if (!port) {
    std::fprintf(stderr, "%.*s\n", text.len(), reinterpret_cast<const char*>(text.b + 1));
    return;
  }
  port->ShowInfo(text);
  port->WriteLog(text);
  port->ErrorBox(text);
}
