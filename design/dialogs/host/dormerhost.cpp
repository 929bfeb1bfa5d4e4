// The dormer part of designhost: a standing dormer on a test roof, edited
// through the dialog library's C entry.
#include "design/dialogs/host/dormerhost.h"

#include <cstdio>
#include <cstring>

#include "dach_modell.h"
#include "design/dialogs/include/gaubecb.h"
#include "gaube.h"
#include "design/roof/include/roofgenx.h"

namespace dormerhost {
namespace {

// Keeps one dormer and the entry that edits it for as long as the program runs. Load looks the
// entries up by name, computes a rectangular roof, finds a face for the dormer and creates it
// there. Edit passes that same dormer to the dialog at each call and returns its measures as one
// line of text. Until Load has made the dormer, Edit only returns the text for none.
int32_t (*editDormer)(void*, GAUBE**, const tGaubenDialogCallBacks*, int32_t, int32_t, void*) = nullptr;
GAUBE* dormer = nullptr;
tGaubenDialogCallBacks table{};
int32_t HostSetHandle(GAUBE*) { return 0; }

std::string Describe(const GAUBE* g) {
  if (!g) return "žádný vikýř";
  char text[160];
  std::snprintf(text, sizeof text, "Vikýř %d: b %.1f cm, h %.1f cm, n %.1f°, oken %d", int(g->lTyp), g->dBreite,
                g->dTraufhoeheLinks, g->dNeigungLinks, int(g->lAnzahlFenster));
  return text;
}

}  // namespace

bool Load(plat::LibHandle dialogs) {
  editDormer = plat::GetProc<decltype(editDormer)>(dialogs, "GaubenPromptDialog");
  plat::LibHandle roofs = plat::LoadLibrary("libroofgen.so");
  if (!editDormer || !roofs) return false;
  auto create = plat::GetProc<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(roofs, "Dach32CreateHandle");
  auto compute = plat::GetProc<int32_t (*)(int32_t, DACH_Struktur*)>(roofs, "Dach32AusmittlungMansarddachVieleck");
  auto createDormer = plat::GetProc<int32_t (*)(const tGaubenSetup*, GAUBE**)>(roofs, "GaubenCreateHandle");
  if (!create || !compute || !createDormer) return false;
  static DACH_Struktur* roof = nullptr;
  const float plan[8] = {0, 0, 12, 0, 12, 8, 0, 8};
  if (!create(4, plan, &roof) || !compute(1, roof)) return false;
  tGaubenSetup s{};
  s.lTyp = GAUBE_STEHEND - 1;
  // -1 stands for no face found. The loop keeps the last covering face with Seite 0, and the
  // return tests the index before createDormer runs.
  s.lFlaeche = -1;
  for (int32_t f = 0; f < roof->Eindeckung->AnzahlFlaechen; ++f)
    if (roof->Eindeckung->Flaechen[f].Typ == EINDECKUNG && roof->Eindeckung->Flaechen[f].Seite == 0) s.lFlaeche = f;
  s.lAnzahlPunkte = 2;
  const float p[4] = {4.0f, 0.6f, 6.4f, 0.6f};
  std::memcpy(s.fPunkte, p, sizeof p);
  s.pDach = roof;
  table.SetHandle = &HostSetHandle;
  return s.lFlaeche >= 0 && createDormer(&s, &dormer);
}

std::string Edit(void* parent) {
  if (!editDormer || !dormer) return "žádný vikýř";
  // The dialog gets the address of the pointer and may put another dormer there, so Describe reads
  // it only after the call.
  const int32_t ok = editDormer(parent, &dormer, &table, 0, 0, nullptr);
  return (ok ? "OK " : "Storno ") + Describe(dormer);
}

}  // namespace dormerhost
