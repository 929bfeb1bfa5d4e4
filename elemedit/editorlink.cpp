// The editor objects and the check that the editor is installed.
#include "elemedit/editorlink.h"

#include <cstdio>
#include <map>

#include "elemedit/texts.h"
#include "libs/regvals/regvals.h"
#include "platform/registry/registry.h"
#include "platform/sys/dynlib.h"
#include "platform/ui/msgbox.h"

namespace elemedit {
namespace {

using namespace edit2d;

// The editor's servers stay loaded once used: their objects and the
// toolkit state they leave must outlive any one dialog.
HRESULT32 LibraryFactory(const std::string& serverPath, const char* clsid, void** out) {
  static std::map<std::string, plat::LibHandle> loaded;
  plat::LibHandle& lib = loaded[serverPath];
  if (!lib) lib = plat::LoadLibrary(serverPath);
  if (!lib) return kCLASS_E_CLASSNOTAVAILABLE;
  auto getClass = plat::GetProc<TDllGetClassObject>(lib, "DllGetClassObject");
  if (!getClass) return kCLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* factory = nullptr;
  HRESULT32 hr = getClass(clsid, kIID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (hr != kS_OK || !factory) return hr != kS_OK ? hr : kE_FAIL;
  hr = factory->CreateInstance(nullptr, kIID_IUnknown, out);
  factory->Release();
  return hr;
}

TEditorFactory g_factory = LibraryFactory;

constexpr int kMsgNotFound = 2183, kMsgTooOld = 2184, kMsgComError = 8601;

}  // namespace

TEditorObjects& Editor() {
  static TEditorObjects objects;
  return objects;
}

void SetEditorFactory(TEditorFactory factory) { g_factory = factory ? factory : LibraryFactory; }

std::string EditorServerPath(const char* clsid) {
  char buffer[256] = "";
  const std::string key = std::string("CLSID\\") + clsid + "\\InProcServer32";
  GetRegKey(plat::HKEY_CLASSES_ROOT, key.c_str(), "", buffer, sizeof buffer);
  return buffer;
}

void* CreateEditorObject(const char* clsid, const char* iid) {
  std::string server = EditorServerPath(clsid);
  // The element-command class lives in the editor's library.
  if (server.empty()) server = EditorServerPath(kCLSID_Edit2DMain);
  IUnknown* unknown = nullptr;
  const HRESULT32 hr = g_factory(server, clsid, reinterpret_cast<void**>(&unknown));
  if (hr == kE_NOINTERFACE) return nullptr;
  if (hr != kS_OK) throw TComError(hr);
  if (!unknown) return nullptr;
  void* out = nullptr;
  if (unknown->QueryInterface(iid, &out) != kS_OK) out = nullptr;
  unknown->Release();
  return out;
}

bool ElementDialogCheck() {
  if (EditorServerPath(kCLSID_Edit2DMain).empty()) {
    Message(Text(kMsgNotFound), plat::MB_ICONWARNING);
    return false;
  }
  auto* main = static_cast<IEdit2DMain*>(CreateEditorObject(kCLSID_Edit2DMain, kIID_IEdit2DMain));
  if (!main) {
    Message("pEdit2D = NULL", plat::MB_ICONWARNING);
    return false;
  }
  Editor().main.Assign(main);
  main->Release();  // the pointer holds it
  if (Editor().main->e2D_MayIRun(0, 1, "") == 0) {
    Editor().main.Reset();
    Message(Text(kMsgTooOld), plat::MB_ICONWARNING);
    return false;
  }
  return true;
}

void ReportComError(const TComError& e) {
  char code[16];
  std::snprintf(code, sizeof code, "%08X", unsigned(e.Code()));
  Message(TextWith(kMsgComError, code), plat::MB_ICONERROR);
}

}  // namespace elemedit
