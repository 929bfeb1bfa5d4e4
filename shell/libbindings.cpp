// Run-time bindings of the shaded-fill, polygon-kernel, 3D renderer, plotter
// and 3D preview libraries, and the shell's calls into them.
#include "shell/libbindings.h"

#include <stdexcept>

#include "kernel/base/ckern.h"
#include "platform/sys/dynlib.h"

namespace {
// Owns the loaded shading, polygon and plotter bindings and guards the calls into them. Each
// BindEntries ties a library's entries to the members of its class; the renderer and preview
// classes have no global here and belong to whoever creates them. For shading, Lev3Open must
// succeed before Lev3Init can collect the capability bits.
std::unique_ptr<TLev3Dll> g_lev3;
uint32_t g_lev3Flags = 0;
std::unique_ptr<TQxCKernDll> g_ckern;
std::unique_ptr<TPlotDll> g_plot;
}  // namespace

void TLev3Dll::BindEntries() {
  Bind(init, "lev3_init");
  Bind(request, "lev3_zf");
}

// The kernel holds a pointer to the entries member, so it must be withdrawn before this object's
// memory goes.
TQxCKernDll::~TQxCKernDll() { UnloadDll(); }

void TQxCKernDll::BindEntries() {
  PkEntryTable& e = entries;
  Bind(e.QxExplodeInit, "QxExplodeInit");
  Bind(e.QxExplodeExit, "QxExplodeExit");
  Bind(e.QxExplode_addSolidBlock, "QxExplode_addSolidBlock");
  Bind(e.QxExplode_addHoleBlock, "QxExplode_addHoleBlock");
  Bind(e.QxExplode_calcPartial, "QxExplode_calcPartial");
  Bind(e.QxExplode_setExtraDepth, "QxExplode_setExtraDepth");
  Bind(e.QxExplode_polyGetHole, "QxExplode_polyGetHole");
  Bind(e.QxExplode_polyGetLoop, "QxExplode_polyGetLoop");
  Bind(e.QxMisc_Triangulate, "QxMisc_Triangulate");
  Bind(e.QxExplode_polyOp, "QxExplode_polyOp");
  Bind(e.InitPolygon, "InitPolygon");
  Bind(e.AddHoleToPolygon, "AddHoleToPolygon");
  Bind(e.RemoveHoles, "RemoveHoles");
  Bind(e.FreePolygon, "FreePolygon");
  Bind(e.CalcDachSeite, "CalcDachSeite");
  Bind(e.cmovesl, "cmovesl");
  // Handed over after the binds, so the kernel gets a filled table. It receives the address, not a
  // copy, so the object must stay where it is while bound.
  CKernSetEntries(&entries);
}

// The kernel's calls stop before the library goes.
void TQxCKernDll::UnloadDll() {
  CKernSetEntries(nullptr);
  entries = PkEntryTable{};
  TDllCase::UnloadDll();
}

void TDesignvis::BindEntries() {
  Bind(lmBeginAreaObj, "lmBeginAreaObj");
  Bind(lmEndAreaObj, "lmEndAreaObj");
  Bind(lmAreaObjAddTri, "lmAreaObjAddTri");
  Bind(lmAreaObjAddPol, "lmAreaObjAddPol");
  Bind(lmMakeIObj, "lmMakeIObj");
  Bind(lmDelIObj, "lmDelIObj");
  Bind(lmDelObj, "lmDelObj");
}

void TPlotDll::BindEntries() {
  Bind(callDevice, "callDevice");
  Bind(deviceText, "deviceText");
}

void TPreviewDlg::BindEntries() {
  Bind(ZeigeVorschauDialog, "ZeigeVorschauDialog");
  Bind(ExportX3K, "ExportX3K");
  Bind(ExportX3K_NoDialog, "ExportX3K_NoDialog");
  Bind(ExportX3K_supported, "ExportX3K_supported");
}

bool Lev3Open(const std::string& path) {
  if (path.empty()) return false;
  auto lib = std::make_unique<TLev3Dll>(path);
  // The new library is loaded in a local first, so a failure leaves the previous library and its
  // bits in place.
  if (!lib->LoadDll()) return false;
  g_lev3 = std::move(lib);
  g_lev3Flags = 0;
  return true;
}

// The capability bits survive the close; the next successful Lev3Open clears them.
void Lev3Close() { g_lev3.reset(); }

void Lev3Init() {
  if (!g_lev3 || !g_lev3->init) return;
  TShadeRequest r{100, 16, 0, 0, 0, 0, nullptr};
  g_lev3->init(&r);
  g_lev3Flags |= uint32_t(r.status);
}

int32_t Lev3Request107(int16_t code, int32_t value, int32_t argument, void* data) {
  // With no library the given status comes back unchanged, so the caller sees its own value as the
  // answer.
  if (!g_lev3 || !g_lev3->request) return value;
  TShadeRequest r{107, 24, code, 0, value, argument, data};
  g_lev3->request(&r);
  return r.status;
}

uint32_t Lev3Flags() { return g_lev3Flags; }

void RaiseGdt3() { throw std::runtime_error("QXgdt3"); }

bool CKernDllStart() {
  if (g_ckern && g_ckern->Loaded()) return true;
  // The assignment destroys an old binding, which withdraws its entries from the kernel, before
  // LoadDll publishes the new ones. After a failed load the object stays but is not loaded, so the
  // next start tries again.
  g_ckern = std::make_unique<TQxCKernDll>();
  return g_ckern->LoadDll();
}

void CKernDllStop() { g_ckern.reset(); }

int PlotDllOpen() {
  g_plot = std::make_unique<TPlotDll>();
  if (g_plot->LoadDll()) return 0;
  // Dropped on failure so that PlotDll answers null instead of an unbound object.
  g_plot.reset();
  return 1;
}

void PlotDllClose() { g_plot.reset(); }

TPlotDll* PlotDll() { return g_plot.get(); }

bool DesignBindLogSet(bool on) {
  // The static handle is obtained once, at the first call; if that load fails, later calls return
  // false without trying again.
  static plat::LibHandle core = plat::LoadLibrary(DllPathFor("designcore.dll"));
  if (!core) return false;
  auto set = plat::GetProc<void (*)(int32_t)>(core, "dc_set_bind_log");
  if (!set) return false;
  set(on ? 1 : 0);
  return true;
}
