// The stair dialogs' controller over the host's table, and fitout's stair
// entries as the dialogs reach them.
#include "design/dialogs/stairs/treppendlg.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"

namespace {
StairCalls g_stairs{};
// Stays false until the first lookup, so Stairs() can bind on first use and no start-up call is
// needed.
bool g_bound = false;

// F is deduced from the table member, so the address is cast to that member's own pointer type.
// The compiler cannot check that the name and the member's signature belong together; a new entry
// must get both right.
template <class F>
void Bind(F& f, const char* name) {
  f = reinterpret_cast<F>(dc_bind(dclib::kFitout, name));
}
}  // namespace

// Looks up all entries again whether or not they were bound before. They go into the one shared
// table, so references already handed out by Stairs() see the new pointers.
void StairsRebind() {
  StairCalls& s = g_stairs;
  Bind(s.CopyHandle, "Treppen32CopyHandle");
  Bind(s.FreeHandle, "Treppen32FreeHandle");
  Bind(s.EvalInfo, "Treppen32EvalInfo");
  Bind(s.FreeTexture, "Treppen32FreeTexture");
  Bind(s.StandardObjektPath, "Treppen32GetTreppenStandardObjektPath");
  Bind(s.PolyLaengen, "Treppen32PolyGetAnAustrittsLaengen");
  Bind(s.GetPolygon, "Treppen32GetPolygon");
  Bind(s.SetPolygon, "Treppen32SetPolygon");
  Bind(s.KenngottInvalidiere, "Treppen32KenngottInvalidiere");
  Bind(s.TestPolyOK, "Treppen32TestTreppeTypPolyOK");
  Bind(s.OptimaleSteigungsmasze, "Treppen32GetOptimaleSteigungsmasze");
  Bind(s.SchreibeStandard, "TreppenSchreibeStandard");
  Bind(s.KenngottModellDateiPath, "Treppen32GetKenngottModellDateiPath");
  Bind(s.KenngottTexturPath, "Treppen32GetKenngottTexturPath");
  g_bound = true;
}

const StairCalls& Stairs() {
  if (!g_bound) StairsRebind();
  return g_stairs;
}

// Returns from the method in both branches: -1 without a table or with an empty slot, otherwise
// the slot's own answer.
#define HOST_SLOT(slot, ...) \
  if (!tableGiven || !table || !table->slot) return -1; \
  return table->slot(__VA_ARGS__)

int32_t CTreppeHostCB::InitDialog(StairHandle w, void* r, int32_t n, StairHandle* c) { HOST_SLOT(InitDialog, w, r, n, c); }
int32_t CTreppeHostCB::ExitDialog(int ok) { HOST_SLOT(ExitDialog, ok); }
int32_t CTreppeHostCB::SetHandle(TREPPE* t) { HOST_SLOT(SetHandle, t); }
int32_t CTreppeHostCB::SelChange(int32_t p, int32_t i) { HOST_SLOT(SelChange, p, i); }
int32_t CTreppeHostCB::QueryTexture(int32_t p) { HOST_SLOT(QueryTexture, p); }
int32_t CTreppeHostCB::SetData(void* d, uint32_t z, uint32_t p, const DlgTransferVariant* v) {
  HOST_SLOT(SetData, d, z, p, v);
}
int32_t CTreppeHostCB::GetData(void* d, uint32_t z, uint32_t p, DlgTransferVariant* v) {
  HOST_SLOT(GetData, d, z, p, v);
}
int32_t CTreppeHostCB::GetTextures(char*** n, int32_t* c) { HOST_SLOT(GetTextures, n, c); }
int32_t CTreppeHostCB::SetTexture(int32_t p, char* n) { HOST_SLOT(SetTexture, p, n); }
// A missing slot answers 1 here, not -1: a host that has no say lets the dialog close.
int32_t CTreppeHostCB::CanClose() {
  if (!tableGiven || !table || !table->CanClose) return 1;
  return table->CanClose();
}
#undef HOST_SLOT
