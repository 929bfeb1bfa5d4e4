#pragma once
// Run-time bindings of the device and kernel libraries: the shaded-fill
// library (the configured shading device), the polygon kernel, the outside
// 3D renderer, the plotter driver library and the 3D preview dialog library.
// Each names its library and binds its entries, all required.

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/base/dllcase.h"
#include "drivers/include/plotdrv.h"
#include "drivers/include/shadefill.h"
#include "libs/polykern/include/polykern.h"

// The shaded-fill library named by the configuration (DEVICE3_1).
class TLev3Dll : public TDllCase {
 public:
  using TRequestProc = void (*)(TShadeRequest*);
  explicit TLev3Dll(std::string fileName) : TDllCase(std::move(fileName)) {}
  void BindEntries() override;
  TRequestProc init = nullptr;     // "lev3_init"
  TRequestProc request = nullptr;  // "lev3_zf"
};

// The polygon kernel, bound once when the program starts.
class TQxCKernDll : public TDllCase {
 public:
  TQxCKernDll() : TDllCase("polykern.dll") {}
  ~TQxCKernDll() override;
  void BindEntries() override;
  void UnloadDll() override;
  PkEntryTable entries{};
};

// The outside 3D renderer, bound by each user for one task.
class TDesignvis : public TDllCase {
 public:
  TDesignvis() : TDllCase("designvis.dll") {}
  void BindEntries() override;
  void* lmBeginAreaObj = nullptr;
  void* lmEndAreaObj = nullptr;
  void* lmAreaObjAddTri = nullptr;
  void* lmAreaObjAddPol = nullptr;
  void* lmMakeIObj = nullptr;
  void* lmDelIObj = nullptr;
  void* lmDelObj = nullptr;
};

// The plotter driver library, bound for the length of a plot job.
class TPlotDll : public TDllCase {
 public:
  TPlotDll() : TDllCase("plotdrv.dll") {}
  void BindEntries() override;
  PFN_callDevice callDevice = nullptr;
  PFN_deviceText deviceText = nullptr;
};

// The 3D preview dialog library.
class TPreviewDlg : public TDllCase {
 public:
  TPreviewDlg() : TDllCase("previewdlg.dll") {}
  void BindEntries() override;
  void* ZeigeVorschauDialog = nullptr;
  void* ExportX3K = nullptr;
  void* ExportX3K_NoDialog = nullptr;
  void* ExportX3K_supported = nullptr;
};

// ---- Shading ----
// Creates and loads the binding of the named library; false for an empty
// name or a library that does not load. The capability bits are cleared.
bool Lev3Open(const std::string& path);
void Lev3Close();
// Sends the init request and ORs the answered capability bits into the kept bits.
void Lev3Init();
// Request 107: code, the in/out status value, the argument and the data;
// answers the status the library left.
int32_t Lev3Request107(int16_t code, int32_t value, int32_t argument, void* data);
uint32_t Lev3Flags();
// Stands for routines of an optional display device whose driver is not
// part of the system: raises the program's error "QXgdt3".
[[noreturn]] void RaiseGdt3();

// ---- Polygon kernel ----
// Binds the polygon kernel for the kernel's calls (a failed load shows box
// 2014 and the program goes on without it).
bool CKernDllStart();
void CKernDllStop();

// ---- Plotter driver ----
// 0 when the plot binding was created and loaded, 1 when loading failed.
int PlotDllOpen();
void PlotDllClose();
TPlotDll* PlotDll();

// Whether the design libraries log the entries they bind by name and miss
// (designcore's dc_set_bind_log): the program says so once at its start,
// before any design library is loaded; designcore stays loaded for the run,
// so the design libraries loaded later find it set. False when the library
// or its entry is not there.
bool DesignBindLogSet(bool on);
