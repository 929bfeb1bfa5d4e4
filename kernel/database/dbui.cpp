// The drawing database's user-interface port: where it is installed and
// fetched.
#include "kernel/database/dbui.h"

namespace {
IDbUiPort* gPort = nullptr;
}

IDbUiPort* DbUi() { return gPort; }
void DbUiSet(IDbUiPort* port) { gPort = port; }
