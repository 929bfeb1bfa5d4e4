// The controllers of the window dialogs and fitout's entries as they reach
// them.
#include <cstdlib>
#include <utility>

#include "design/dialogs/windows/fensterdlg.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "libs/designvis/include/designvis.h"

namespace {
FitoutCalls g_fitout{};
bool g_bound = false;

template <class F>
void Bind(F& f, const char* name) {
  f = reinterpret_cast<F>(dc_bind(dclib::kFitout, name));
}
}  // namespace

void FitoutRebind() {
  FitoutCalls& f = g_fitout;
  Bind(f.KopiereHandle, "FensterKopiereHandle");
  Bind(f.Loesche, "FensterLoesche");
  Bind(f.LoescheErgebnis, "FensterLoescheFensterErgebnis");
  Bind(f.ErzeugeV3, "FensterErzeugeV3");
  Bind(f.Erzeuge, "FensterErzeuge");
  Bind(f.MindestHoehe, "dFensterMindestHoehe");
  Bind(f.HoleDBHandle, "FensterHoleDBHandle");
  Bind(f.FestDBSchreibeDefaults, "FensterFestDBSchreibeDefaults");
  Bind(f.DachFestDBSchreibeDefaults, "DachFensterFestDBSchreibeDefaults");
  Bind(f.KonstFreeTextures, "FensterKonstFreeTextures");
  Bind(f.FestHoleBitmapData, "FensterFestHoleBitmapData");
  Bind(f.DachFestHoleBitmapData, "DachFensterFestHoleBitmapData");
  Bind(f.TuerFestHoleBitmapData, "TuerFestHoleBitmapData");
  Bind(f.TuerKopiere, "TuerKopiereHandle");
  Bind(f.TuerLoesche, "TuerLoesche");
  Bind(f.TuerLoescheErgebnis, "TuerLoescheTuerErgebnis");
  Bind(f.MatGet, "Slap32MatFensterGetMaterials");
  Bind(f.MatSet, "Slap32MatFensterSetMaterials");
  g_bound = true;
}

const FitoutCalls& Fitout() {
  if (!g_bound) FitoutRebind();
  return g_fitout;
}

void FreeErgebnis(FENSTER* w) {
  if (!w || !w->F_pErgebnis) return;
  if (Fitout().LoescheErgebnis) Fitout().LoescheErgebnis(w->F_pErgebnis);
  std::free(w->F_pErgebnis);
  w->F_pErgebnis = nullptr;
}

// ---- the host's table ----------------------------------------------------------------

#define HOST_SLOT(call) \
  if (!tableGiven || !table) return -1; \
  return call

int32_t CFensterHostCB::InitDialog(WidgetHandle w, void* r, int32_t n, WidgetHandle* c) {
  HOST_SLOT(table->InitDialog ? table->InitDialog(w, r, n, c) : -1);
}
int32_t CFensterHostCB::ExitDialog(int ok) { HOST_SLOT(table->ExitDialog ? table->ExitDialog(ok) : -1); }
int32_t CFensterHostCB::SetHandle(void* h) { HOST_SLOT(table->SetHandle ? table->SetHandle(h) : -1); }
int32_t CFensterHostCB::SelChange(int32_t p, int32_t i) { HOST_SLOT(table->SelChange ? table->SelChange(p, i) : -1); }
int32_t CFensterHostCB::QueryTexture(int32_t p) { HOST_SLOT(table->QueryTexture ? table->QueryTexture(p) : -1); }
int32_t CFensterHostCB::SetData(void* d, uint32_t z, uint32_t p, const DlgTransferVariant* v) {
  HOST_SLOT(table->SetData ? table->SetData(d, z, p, v) : -1);
}
int32_t CFensterHostCB::GetData(void* d, uint32_t z, uint32_t p, DlgTransferVariant* v) {
  HOST_SLOT(table->GetData ? table->GetData(d, z, p, v) : -1);
}
int32_t CFensterHostCB::GetTextures(char*** n, int32_t* c) { HOST_SLOT(table->GetTextures ? table->GetTextures(n, c) : -1); }
int32_t CFensterHostCB::CanClose() {
  if (!tableGiven || !table || !table->CanClose) return 1;
  return table->CanClose();
}
#undef HOST_SLOT

// ---- the library's own preview -------------------------------------------------------
// The host's slots are forwarded as they are; a slot the host left empty
// answers as the base would (the table itself must be there).

int32_t CFensterPreviewCB::InitDialogNew(CPreView* p, int32_t n, WidgetHandle* c) {
  preview = p;
  if (p) p->DefineVFW(1);
  return table && table->InitDialog ? table->InitDialog(nullptr, nullptr, n, c) : -1;
}
int32_t CFensterPreviewCB::InitDialog(WidgetHandle w, void* r, int32_t n, WidgetHandle* c) {
  return table && table->InitDialog ? table->InitDialog(w, r, n, c) : -1;
}
int32_t CFensterPreviewCB::ExitDialog(int ok) {
  preview = nullptr;
  return table && table->ExitDialog ? table->ExitDialog(ok) : -1;
}
int32_t CFensterPreviewCB::SelChange(int32_t p, int32_t i) { return table && table->SelChange ? table->SelChange(p, i) : -1; }
int32_t CFensterPreviewCB::QueryTexture(int32_t p) { return table && table->QueryTexture ? table->QueryTexture(p) : -1; }
int32_t CFensterPreviewCB::SetData(void* d, uint32_t z, uint32_t p, const DlgTransferVariant* v) {
  return table && table->SetData ? table->SetData(d, z, p, v) : -1;
}
int32_t CFensterPreviewCB::GetData(void* d, uint32_t z, uint32_t p, DlgTransferVariant* v) {
  return table && table->GetData ? table->GetData(d, z, p, v) : -1;
}
int32_t CFensterPreviewCB::GetTextures(char*** n, int32_t* c) {
  return table && table->GetTextures ? table->GetTextures(n, c) : -1;
}
int32_t CFensterPreviewCB::CanClose() { return table && table->CanClose ? table->CanClose() : 1; }

int32_t CFensterPreviewCB::SetHandle(void* h) {
  auto* w = static_cast<FENSTER*>(h);
  if (!w) return 1;
  FreeErgebnis(w);
  if (!preview) return 1;
  const FitoutCalls& f = Fitout();
  if (!f.ErzeugeV3) return 1;
  auto* result = static_cast<FENSTER_ERGEBNIS*>(std::calloc(1, sizeof(FENSTER_ERGEBNIS)));
  if (!result) return 1;
  // The written rule builds on the dialog's own handle variable. A build
  // whose geometry fails deletes the window it was given, an existing one
  // too, and the dialog went on with the freed window (an arched door leaf
  // whose frame fills the opening did so: the sheet read freed memory and
  // freed the window twice at Storno). So the preview builds on a copy of
  // the window and takes its built contents over only when the build
  // succeeds; a failed build leaves the dialog's window as it was.
  FENSTER* trial = nullptr;
  // Sashes closed: both opening angles 0.
  const bool built = f.KopiereHandle && f.KopiereHandle(w, &trial) && trial &&
                     f.ErzeugeV3(trial->F_Typ, &trial, 0.365f, 2.8f, 0.f, 0.f, result) && trial;
  if (!built) {
    if (trial && f.Loesche) trial->F_pErgebnis = nullptr, f.Loesche(&trial);
    if (f.LoescheErgebnis) f.LoescheErgebnis(result);
    std::free(result);
    // The old parts went with the old result: the preview lets them go
    // rather than keep pointers to freed instances.
    for (auto*& i : instances) i = nullptr;
    preview->ChangeVisuObj(instances);
    return 1;
  }
  // The window takes the built contents; the copy leaves with the old ones
  // (construction record and renderer object) once the preview shows the
  // new parts.
  std::swap(*w, *trial);
  w->F_pErgebnis = result;
  trial->F_pErgebnis = nullptr;
  const bool catalogue = w->F_IstFest != 0;
  if (!catalogue) {
    // The renderer instances of the parts (at most four; more are not
    // shown). The result's own instances are the parts as generated.
    for (int i = 0; i < 4; ++i)
      instances[i] = i < int(result->lAnzahlInstanzen) && result->pInstanzen ? result->pInstanzen[i] : nullptr;
    preview->ChangeVisuObj(instances);
  }
  if (f.Loesche) f.Loesche(&trial);
  if (catalogue) return 0;
  return 1;
}
