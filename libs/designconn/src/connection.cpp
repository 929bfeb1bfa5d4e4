// The dialog connection: designdlg's registered entries, the dialogs within
// their span, and the one extension that may attach.
#include <algorithm>
#include <vector>

#include "libs/designconn/include/designconn.h"

namespace {
// Passes reports from designdlg to the extension and requests from the extension to designdlg,
// through one State shared by the whole process. Reports look the dialog up in the list of known
// ones; requests get their table from For, which needs both a registered table and a known dialog.
// A dialog becomes known only if an extension is attached when it loads, so the extension must
// come first. There is no lock, as all calls are expected on one thread.
struct State {
  // Only identifies the registration for removal; calls go through the copy in table.
  const LmConDialogCallbacks* tableAddress = nullptr;
  LmConDialogCallbacks table{};
  bool haveExtension = false;
  LmConExtension extension{};
  std::vector<void*> dialogs;  // within their span, oldest first
};
State& S() {
  static State s;
  return s;
}
bool Known(void* dialog) {
  const auto& d = S().dialogs;
  return dialog && std::find(d.begin(), d.end(), dialog) != d.end();
}
// The registered table for a request about a dialog within its span.
const LmConDialogCallbacks* For(void* dialog) {
  return S().tableAddress && Known(dialog) ? &S().table : nullptr;
}
}  // namespace

extern "C" {

int32_t lmConAddDialogCallbacks(int32_t, int32_t, const LmConDialogCallbacks* table) {
  if (!table) return 0;
  S().tableAddress = table;
  S().table = *table;
  return 1;
}

int32_t lmConRemoveDialogCallbacks(const LmConDialogCallbacks* table) {
  if (!table || table != S().tableAddress) return 0;
  S().tableAddress = nullptr;
  S().table = {};
  return 1;
}

int32_t lmConLoadDialog(int32_t templateId, void* dialog, void* context) {
  if (!dialog || !S().haveExtension) return 0;
  // Listed before the extension hears of it, so that it can join pages from within loaded. A
  // repeated load adds no second entry.
  if (!Known(dialog)) S().dialogs.push_back(dialog);
  // A local copy, because the callback may itself call lmConSetExtension and overwrite the stored
  // one.
  LmConExtension e = S().extension;
  if (e.loaded) e.loaded(e.user, templateId, dialog, context);
  return 1;
}

int32_t lmConDlgActivateWnd(void* dialog, void* window, int32_t, int32_t active) {
  if (!Known(dialog) || !S().haveExtension) return 0;
  LmConExtension e = S().extension;
  if (e.activated) e.activated(e.user, dialog, window, active);
  return 1;
}

int32_t lmConDlgEnd(void* dialog, int32_t ok) {
  if (!Known(dialog)) return 0;
  auto& d = S().dialogs;
  // Removed before ended is called, so a request made from that callback is already refused.
  d.erase(std::remove(d.begin(), d.end(), dialog), d.end());
  if (!S().haveExtension) return 1;
  LmConExtension e = S().extension;
  if (e.ended) e.ended(e.user, dialog, ok);
  return 1;
}

int32_t lmConDlgAsStandard(void* dialog) {
  if (!Known(dialog) || !S().haveExtension) return 0;
  LmConExtension e = S().extension;
  if (e.asStandard) e.asStandard(e.user, dialog);
  return 1;
}

int32_t lmConDlgHelp(void* dialog, void* window) {
  if (!Known(dialog) || !S().haveExtension) return 0;
  LmConExtension e = S().extension;
  if (e.help) e.help(e.user, dialog, window);
  return 1;
}

int32_t lmConSetExtension(const LmConExtension* extension) {
  // Replacing one extension by another keeps the known dialogs, although the new one never heard
  // them load.
  S().haveExtension = extension != nullptr;
  S().extension = extension ? *extension : LmConExtension{};
  if (!extension) S().dialogs.clear();  // nobody is left to make requests for them
  return 1;
}

int32_t lmConJoinPage(void* dialog, void* pageWindow, void* icon, int32_t select, int32_t exclusive) {
  const LmConDialogCallbacks* t = For(dialog);
  // A null entry in the table refuses only its own kind of request.
  return t && t->JoinDialog ? t->JoinDialog(dialog, pageWindow, icon, select, exclusive) : 0;
}

int32_t lmConSetValue(void* dialog, uint32_t part, const DlgTransferVariant* value) {
  const LmConDialogCallbacks* t = For(dialog);
  return t && t->SetData && value ? t->SetData(dialog, 0, part, value) : 0;
}

int32_t lmConGetValue(void* dialog, uint32_t part, DlgTransferVariant* value) {
  const LmConDialogCallbacks* t = For(dialog);
  return t && t->GetData && value ? t->GetData(dialog, 0, part, value) : 0;
}

int32_t lmConCloseDialog(void* dialog, int32_t ok) {
  const LmConDialogCallbacks* t = For(dialog);
  return t && t->ExternalDlgClosed ? t->ExternalDlgClosed(dialog, ok) : 0;
}

int32_t lmConDialogKnown(void* dialog) { return Known(dialog) ? 1 : 0; }

}  // extern "C"
