// The roof-edit entries: the host's roof is edited on a copy that takes its
// place after OK.
#include <QApplication>

#include <stdexcept>

#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "roofgen.h"

namespace {
int32_t g_classic = 0;

// The editor's copy takes the host's roof's place after OK; when the host's
// roof cannot be released the copy goes and the host keeps its roof.
template <class Editor>
int32_t TakeEdited(Editor& dlg, DACH_Struktur** roof) {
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

template <class Editor>
int32_t RunEditor(QWidget* parent, DACH_Struktur** roof, CDachCB* controller, void* host) {
  Editor dlg(parent, DesignDisplayUnit(), *roof, controller, host);
  return TakeEdited(dlg, roof);
}

int32_t EditRoof(void* parent, DACH_Struktur** roof, CDachCB* controller, void* host) {
  if (!roof || !*roof || !controller) return 0;
  auto* owner = static_cast<QWidget*>(parent);
  if ((*roof)->Dachform != 8) {
    CDachvarianteDlg dlg(owner, DesignDisplayUnit(), *roof, controller, 0, host);
    return TakeEdited(dlg, roof);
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

extern "C" DACHCB_EXPORT int32_t DachGenerellDialog(void* parent, const tDachGenerellCallBacks* host,
                                                    void* hostParameter) {
  try {
    DachGenerelles block{};
    if (!Dach32HoleGenerelles(&block)) return 0;
    CDachEinstellungenDlg dlg(static_cast<QWidget*>(parent), DesignDisplayUnit(), host, nullptr, &block,
                              hostParameter);
    if (dlg.exec() != QDialog::Accepted) return 0;
    if (!Dach32SetzeGenerelles(dlg.settings())) return 0;
    SetClassicRoofDialog(dlg.classicDialog);
    return 1;
  } catch (...) {
    return 0;
  }
}
