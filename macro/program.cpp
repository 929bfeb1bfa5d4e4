// Loading and closing macro program files (see program.h).
#include "macro/program.h"

#include "macro/builtins.h"

#include "shell/fnkeys.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/pagestore.h"
#include "macro/dialogs/macrodialog.h"
#include "macro/machine.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

uint32_t g_programSerial = 0;

constexpr int16_t kMsgContextName = 1849;
constexpr int16_t kMsgOpenFailed = 6987;
constexpr int16_t kMsgBadSize = 6988;
constexpr int16_t kMsgBadHeader = 6989;

int32_t HeaderLong(const uint8_t* page, int32_t address) {
  const uint8_t* p = page + kVmPageHeader + address;
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

int16_t MacroLoadMessage(MacroLoadResult r) {
  switch (r) {
    case MacroLoadResult::Ok: return 0;
    case MacroLoadResult::OpenFailed: return kMsgOpenFailed;
    case MacroLoadResult::BadSize:
    case MacroLoadResult::TooManyPages: return kMsgBadSize;
    case MacroLoadResult::BadHeader: return kMsgBadHeader;
  }
  return kMsgOpenFailed;
}

MacroLoadResult MacroLoadChecked(PCStr path) {
  MacroClose();
  if (!G().VmMemStore && !PageFileAlloc(G().VmMemStore)) return MacroLoadResult::OpenFailed;
  TPageFile* store = G().VmMemStore;
  switch (PageFileOpen(path, store)) {
    case kPfOk: break;
    case kPfBadSize: return MacroLoadResult::BadSize;
    case kPfTooManyPages: return MacroLoadResult::TooManyPages;
    default: return MacroLoadResult::OpenFailed;
  }
  // The header must name an entry and a stack base inside the memory, past
  // the header itself; anything else would stop the first instruction.
  uint8_t* page = nullptr;
  if (PageCacheCreate() <= 0 || !PageFetch(store, 0, page, false)) {
    PageFileClose(store, false);
    return MacroLoadResult::OpenFailed;
  }
  const int32_t entry = HeaderLong(page, kVmHeaderEntry);
  const int32_t base = HeaderLong(page, kVmHeaderStackBase);
  if (entry < 12 || entry >= kVmMemSize || base < 12 || base >= kVmMemSize) {
    PageFileClose(store, false);
    return MacroLoadResult::BadHeader;
  }
  G().VmMemOpen = 1;
  G().ModuleRunning = 1;  // until MacroClose: the program's end, break, error or close
  ++g_programSerial;
  VmSetStackBase(base);
  VmSetEntry(entry);
  ClearFunctionKeys();
  RedrawFunctionKeys();
  return MacroLoadResult::Ok;
}

uint32_t MacroProgramSerial() { return g_programSerial; }

bool MacroClose() {
  MacroDialogEventsForget();
  VmWallWalksFree();
  if (KernelGlobals) G().ModuleRunning = 0;
  if (!KernelGlobals || !G().VmMemOpen) return true;
  bool ok = PageFileClose(G().VmMemStore, false);
  G().VmMemOpen = 0;
  G().EscModeWord = 0;
  return ok;
}

void MacroMemoryFree() {
  if (!KernelGlobals) return;
  MacroClose();
  if (G().VmMemStore) PageFileFree(G().VmMemStore);
  G().VmMemStore = nullptr;
}

void ResetContextName() {
  Str255 t;
  MsgSet(t, 255, kMsgContextName);
  G().ContextName = t.view().substr(0, 8);
}
