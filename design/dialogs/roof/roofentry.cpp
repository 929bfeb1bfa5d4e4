// The roof-edit entries: the host's roof is edited on a copy that takes its
// place after OK.
#include <QApplication>

#include <stdexcept>
#include <string>

#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

namespace {
// The classic-editor choice is a user preference: kept in the family ini
// ("Dachdialogart" in the roof section), read at the library's first use
// (0 when missing) and written there on the settings' OK, so that it
// survives a restart. The roof library never reads the key.
int32_t g_classic = 0;
bool g_classicLoaded = false;

std::string IniText(int32_t id) { return LoadStringID(id); }
constexpr int32_t kIniSection = 61723, kIniClassicKey = 62162;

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
  if (ClassicRoofDialog()) return RunEditor<CDacheditorDlg>(owner, roof, controller, host);
  return RunEditor<CDacheditor2Dlg>(owner, roof, controller, host);
}
}  // namespace

void LoadClassicRoofDialog() {
  g_classicLoaded = true;
  g_classic = 0;
  const char* path = GetIniPath();
  DcIni* ini = path && *path ? mini_open(nullptr, path, DC_INI_READ) : nullptr;
  if (!ini) return;
  int32_t v = 0;
  const std::string section = IniText(kIniSection), key = IniText(kIniClassicKey);
  if (mini_read_long(ini, section.c_str(), key.c_str(), &v) == 0) g_classic = v == 1 ? 1 : 0;
  mini_close(&ini);
}

int32_t ClassicRoofDialog() {
  if (!g_classicLoaded) LoadClassicRoofDialog();
  return g_classic;
}
void SetClassicRoofDialog(int32_t classic) {
  g_classicLoaded = true;
  g_classic = classic;
}

bool StoreClassicRoofDialog(int32_t classic) {
  SetClassicRoofDialog(classic);
  DcIni* ini = nullptr;
  try {
    ini = OpenRoofFamilyIni();
  } catch (...) {
    return false;  // no family ini: the choice holds for this session
  }
  if (!ini) return false;
  const std::string section = IniText(kIniSection), key = IniText(kIniClassicKey);
  const bool written = mini_write_long(ini, section.c_str(), key.c_str(), classic) == 0;
  return mini_close(&ini) == 0 && written;
}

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
    StoreClassicRoofDialog(dlg.classicDialog);
    return 1;
  } catch (...) {
    return 0;
  }
}
