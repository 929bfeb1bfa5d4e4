// The DXF writer library's binding (dxfoutdll.h).
#include "exchange/bindings/dxfoutdll.h"

#include <cstring>

// Keeps the writer library's binding and the error buffer that an export run shares. DxfOutBind
// comes first, DxfOut then hands out the entry table, and DxfOutUnbind ends the run; an installed
// override table takes precedence over the library.
TDxfOutDll* DxfOutDll = nullptr;

namespace {
const DwgDxfWEntries* g_override = nullptr;
char g_error[255];

void* Lookup(void* self, const char* name) { return static_cast<TDxfOutDll*>(self)->GetDllProc(name, true); }
}  // namespace

TDxfOutDll::TDxfOutDll() : TDllCase(kDxfOutLibrary) {}

void TDxfOutDll::BindEntries() {
  const char* missing = nullptr;
  complete_ = DwgDxfWBind(&Lookup, this, &table_, &missing) != 0;
}

bool DxfOutBind(const char* fileName) {
  DxfOutUnbind();
  if (g_override) return true;  // a test's table stands in for the library
  DxfOutDll = new TDxfOutDll();
  if (fileName && *fileName) DxfOutDll->SetFileName(fileName);
  // On failure the object stays allocated, so the caller still has to call DxfOutUnbind, as
  // DxfExportRun does.
  if (!DxfOutDll->LoadDll()) return false;
  return DxfOutDll->Complete();
}

void DxfOutUnbind() {
  if (!DxfOutDll) return;
  DxfOutDll->UnloadDll();
  delete DxfOutDll;
  DxfOutDll = nullptr;
}

const DwgDxfWEntries* DxfOut() {
  if (g_override) return g_override;
  // The table lives inside the binding, so this pointer dies with DxfOutUnbind.
  if (DxfOutDll && DxfOutDll->Complete()) return &DxfOutDll->Entries();
  return nullptr;
}

void DxfOutSetEntries(const DwgDxfWEntries* table) { g_override = table; }

char* DxfOutErrorText() { return g_error; }
void DxfOutErrorClear() { std::memset(g_error, 0, sizeof g_error); }
void DxfOutErrorSeal() { g_error[254] = 0; }
