// The roof-edit entries: the host's roof is edited on a copy that takes its
// place after OK.
#include <QApplication>

#include <stdexcept>

#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "roofgen.h"

namespace {
int32_t g_classic = 0;

template <class Editor>
int32_t RunEditor(QWidget* parent, DACH_Struktur** roof, CDachCB* controller, void* host) {
  Editor dlg(parent, DesignDisplayUnit(), *roof, controller, host);
  if (dlg.exec() != QDialog::Accepted) return 0;
  DACH_Struktur* edited = dlg.TakeRoof();
  if (!edited) return 0;
  if (!Dach32FreeHandle(roof)) {
    Dach32FreeHandle(&edited);
    throw std::runtime_error("Dach32FreeHandle");
  }
  *roof = edited;
  return 1;
}

int32_t EditRoof(void* parent, DACH_Struktur** roof, CDachCB* controller, void* host) {
  if (!roof || !*roof || !controller) return 0;
  auto* owner = static_cast<QWidget*>(parent);
  if ((*roof)->Dachform != 8) {
    // The roof variant dialog of the other roof kinds is not part of the library yet.
    DesignMessage(owner, DesignText(8780));
    return 0;
  }
  if (g_classic) return RunEditor<CDacheditorDlg>(owner, roof, controller, host);
  return RunEditor<CDacheditor2Dlg>(owner, roof, controller, host);
}
}  // namespace

int32_t ClassicRoofDialog() { return g_classic; }
void SetClassicRoofDialog(int32_t classic) { g_classic = classic; }

extern "C" DACHCB_EXPORT int32_t DachEditDialog(void* parent, DACH_Struktur** roof,
                                                const tDachDialogCallBacks* table, int32_t, void* host) {
  try {
    CDachCBForwarder forwarder(table);
    return EditRoof(parent, roof, &forwarder, host);
  } catch (...) {
    return 0;
  }
}

extern "C" DACHCB_EXPORT int32_t ShowDachEditDialog(void* parent, DACH_Struktur** roof, CDachCB* controller,
                                                    int32_t, void* host) {
  try {
    return EditRoof(parent, roof, controller, host);
  } catch (...) {
    return 0;
  }
}
