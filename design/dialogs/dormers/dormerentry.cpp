// The dormer entries: the host's dormer is edited on a copy that takes its
// place after OK.
#include <QApplication>

#include "design/dialogs/dormers/dormerdialogs.h"
#include "design/dialogs/dormers/gaubecb_forwarder.h"
#include "roofgen.h"

namespace {

// Copies the host's dormer, runs the dialog of its kind on the copy and swaps the copy in after
// OK. Returns 1 just when *dormer was replaced; on 0 the host's pointer is unchanged.
int32_t EditDormer(void* parent, GAUBE** dormer, CGaubeCB* controller, int32_t unused, int32_t noWindows,
                   void* connection) {
  if (!dormer || !*dormer || !controller) return 0;
  GAUBE* copy = nullptr;
  if (!GaubenCopyHandle(*dormer, &copy) || !copy) return 0;
  int result = QDialog::Rejected;
  try {
    // The dialog does not own the copy, so it is destroyed at the end of this block, before the
    // copy is freed or handed over. No dialog for the kind counts as Storno.
    std::unique_ptr<CGaubenDlg> dlg = MakeDormerDialog(static_cast<QWidget*>(parent), DesignDisplayUnit(), copy,
                                                      controller, unused, noWindows, connection);
    if (dlg) result = dlg->exec();
  } catch (...) {
    // The rethrow ends in the exported functions, which turn it into 0.
    GaubenFreeHandle(copy);
    throw;
  }
  if (result != QDialog::Accepted) {
    GaubenFreeHandle(copy);
    return 0;
  }
  // The host keeps its own dormer when it cannot be released.
  if (!GaubenFreeHandle(*dormer)) {
    GaubenFreeHandle(copy);
    return 0;
  }
  *dormer = copy;
  return 1;
}

}  // namespace

extern "C" DACHCB_EXPORT int32_t GaubenPromptDialog(void* parent, GAUBE** dormer,
                                                    const tGaubenDialogCallBacks* table, int32_t unused,
                                                    int32_t noWindows, void* connection) {
  try {
    // The forwarder can live on the stack because the dialog is gone before EditDormer returns.
    CGaubeCBForwarder forwarder(table);
    return EditDormer(parent, dormer, &forwarder, unused, noWindows, connection);
  } catch (...) {
    return 0;
  }
}

extern "C" DACHCB_EXPORT int32_t ShowGaubenDialog(void* parent, GAUBE** dormer, CGaubeCB* controller,
                                                  int32_t unused, int32_t noWindows) {
  try {
    return EditDormer(parent, dormer, controller, unused, noWindows, nullptr);
  } catch (...) {
    return 0;
  }
}
