// The roof editor part of designhost: the roof library's record edited
// through the dialog library's roof entries.
#include "design/dialogs/host/roofhost.h"

#include <cstdio>

#include "dach_modell.h"
#include "design/dialogs/include/dachcb.h"

namespace roofhost {
namespace {

// Runs the dialog library's roof dialogs on two roofs over the same 12 by 8 rectangle and on the
// roof library's general settings. Edit and EditVariant share one callback table, so HandedOver
// counts the hand-backs of both. Load has to return true before the dialogs are opened, since they
// call straight through the pointers it binds.
int32_t (*editRoof)(void*, DACH_Struktur**, const tDachDialogCallBacks*, int32_t, void*) = nullptr;
int32_t (*createRoof)(int32_t, const float*, DACH_Struktur**) = nullptr;
int32_t (*settingsDialog)(void*, const tDachGenerellCallBacks*, void*) = nullptr;
int32_t (*readSettings)(void*) = nullptr;
void (*setForm)(int32_t, DACH_Struktur*) = nullptr;
DACH_Struktur* roof = nullptr;
DACH_Struktur* gable = nullptr;  // the standard roof of the variant dialog
tDachGenerellCallBacks settingsTable{};
int32_t SettingsExit(int) { return 0; }
tDachDialogCallBacks table{};
int handedOver = 0;
// The comma operator counts first and then returns 1.
int32_t HostSetHandle(DACH_Struktur*) { return ++handedOver, 1; }

// The roof's sides as the host shows them: slope and section count each.
std::string DescribeRoof(const DACH_Struktur* r) {
  if (!r) return "žádná střecha";
  std::string text = "Střecha:";
  for (int32_t i = 0; i < r->AnzahlKonturseiten; ++i) {
    const Konturseite& s = r->Konturseiten[i];
    char part[64];
    // Only the first section's slope is printed, followed by the number of sections: a side with
    // two sections starting at 40 degrees reads " 1: 40.0°/2". A side without a section array
    // shows 0.0.
    std::snprintf(part, sizeof part, " %d: %.1f°/%d", int(i + 1), s.Knicke ? s.Knicke[0].Neigung : 0.0,
                  int(s.AnzahlKnicke));
    text += part;
  }
  return text;
}

}  // namespace

bool Load(plat::LibHandle dialogs) {
  editRoof = plat::GetProc<decltype(editRoof)>(dialogs, "DachEditDialog");
  // The roof library comes with the dialog library.
  plat::LibHandle roofs = plat::LoadLibrary("libroofgen.so");
  // Without the roof library its entries stay null, and the single test below then covers a
  // missing library and a missing entry alike.
  createRoof = roofs ? plat::GetProc<decltype(createRoof)>(roofs, "Dach32CreateHandle") : nullptr;
  settingsDialog = plat::GetProc<decltype(settingsDialog)>(dialogs, "DachGenerellDialog");
  readSettings = roofs ? plat::GetProc<decltype(readSettings)>(roofs, "Dach32HoleGenerelles") : nullptr;
  setForm = roofs ? plat::GetProc<decltype(setForm)>(roofs, "Dach32SetFormTyp") : nullptr;
  if (!editRoof || !createRoof || !settingsDialog || !readSettings || !setForm) return false;
  const float plan[8] = {0, 0, 12, 0, 12, 8, 0, 8};
  createRoof(4, plan, &roof);
  createRoof(4, plan, &gable);
  if (gable) setForm(1, gable);
  settingsTable.Exit = &SettingsExit;
  table.SetHandle = &HostSetHandle;
  return true;
}

std::string Edit(void* parent) {
  const int32_t ok = editRoof(parent, &roof, &table, 0, nullptr);
  return (ok ? "OK " : "Storno ") + DescribeRoof(roof);
}

std::string EditVariant(void* parent) {
  const int32_t ok = editRoof(parent, &gable, &table, 0, nullptr);
  return (ok ? "Varianta OK " : "Varianta Storno ") + DescribeRoof(gable);
}

std::string Settings(void* parent) {
  const int32_t ok = settingsDialog(parent, &settingsTable, nullptr);
  // Read after the dialog has closed, so the text shows the values the library holds, whether the
  // user confirmed or cancelled.
  DachGenerelles g{};
  readSettings(&g);
  char text[128];
  std::snprintf(text, sizeof text, "Nastavení %s: sklon %.1f°, přesah %.1f cm", ok ? "OK" : "Storno", g.Neigung,
                g.Ueberstand);
  return text;
}

int HandedOver() { return handedOver; }

}  // namespace roofhost
