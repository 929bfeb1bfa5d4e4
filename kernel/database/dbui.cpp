#include "kernel/database/dbui.h"

namespace {
IDbUiPort* gPort = nullptr;
}

IDbUiPort* DbUi() { return gPort; }
void DbUiSet(IDbUiPort* port) { gPort = port; }
