// The component's server entries: one class factory per class id, the
// unload test and the registration of both classes in the registry store.
#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/zizode.h"

namespace sketch {
namespace {

using namespace edit2d;

struct TClassEntry {
  const char* clsid;
  const char* progId;
  const char* description;
  void* (*make)(const char* iid, HRESULT32& hr);
};

template <typename T>
void* Make(const char* iid, HRESULT32& hr) {
  T* object = new T();
  void* out = nullptr;
  object->AddRef();
  hr = object->QueryInterface(iid, &out);
  object->Release();  // deleted when the interface was refused
  return out;
}

const TClassEntry kClasses[] = {
    {kCLSID_Edit2DMain, kProgIdEdit2DMain, "objekt Edit2DMain", &Make<TEdit2DMain>},
    {kCLSID_ZiZode2D, kProgIdZiZode2D, "objekt ZiZode2D", &Make<TZiZode2D>},
};

// Multi-instance: every creation makes a new object. The factories are
// static and not counted among the live objects.
class TFactory final : public IClassFactory {
 public:
  explicit TFactory(const TClassEntry& c) : class_(c) {}
  HRESULT32 QueryInterface(const char* iid, void** out) override {
    if (!out) return kE_POINTER;
    *out = nullptr;
    if (!iid || (std::strcmp(iid, kIID_IUnknown) && std::strcmp(iid, kIID_IClassFactory))) return kE_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return kS_OK;
  }
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  HRESULT32 CreateInstance(IUnknown* outer, const char* iid, void** out) override {
    if (!out) return kE_POINTER;
    *out = nullptr;
    if (outer) return kCLASS_E_NOAGGREGATION;
    HRESULT32 hr = kE_FAIL;
    *out = class_.make(iid, hr);
    return hr;
  }
  HRESULT32 LockServer(int32_t lock) override {
    if (lock) ++ServerLocks();
    else if (ServerLocks() > 0) --ServerLocks();
    return kS_OK;
  }

 private:
  const TClassEntry& class_;
};

TFactory g_factories[] = {TFactory(kClasses[0]), TFactory(kClasses[1])};

std::string LibraryPath() { return plat::ModuleFolder(reinterpret_cast<const void*>(&LibraryPath)) + "libsketchsrv.so"; }

constexpr const char* kTypeLibHelp = "knihovna Project2";

}  // namespace
}  // namespace sketch

using namespace sketch;
using namespace edit2d;

extern "C" HRESULT32 DllGetClassObject(const char* clsid, const char* iid, void** out) {
  if (!out) return kE_POINTER;
  *out = nullptr;
  if (!clsid) return kCLASS_E_CLASSNOTAVAILABLE;
  for (size_t i = 0; i < std::size(kClasses); ++i)
    if (plat::SameText(plat::kAsciiCase, clsid, kClasses[i].clsid)) return g_factories[i].QueryInterface(iid, out);
  return kCLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT32 DllCanUnloadNow() { return LiveObjects() == 0 && ServerLocks() == 0 ? kS_OK : kS_FALSE; }

extern "C" HRESULT32 DllRegisterServer() {
  plat::Registry reg(plat::HKEY_CLASSES_ROOT);
  const std::string path = LibraryPath();
  for (const TClassEntry& c : kClasses) {
    const std::string key = std::string("\\CLSID\\") + c.clsid;
    bool ok = reg.OpenKey(key, true) && reg.WriteString("", c.description);
    ok = ok && reg.OpenKey(key + "\\InprocServer32", true) && reg.WriteString("", path) &&
         reg.WriteString("ThreadingModel", "Apartment");
    ok = ok && reg.OpenKey(key + "\\ProgID", true) && reg.WriteString("", c.progId);
    ok = ok && reg.OpenKey(std::string("\\") + c.progId, true) && reg.WriteString("", c.description) &&
         reg.OpenKey(std::string("\\") + c.progId + "\\CLSID", true) && reg.WriteString("", c.clsid);
    reg.CloseKey();
    if (!ok) return kSELFREG_E_CLASS;
  }
  const std::string lib = std::string("\\TypeLib\\") + kLibId + "\\0.1";
  const bool ok = reg.OpenKey(lib, true) && reg.WriteString("", kTypeLibHelp) &&
                  reg.OpenKey(lib + "\\0\\win32", true) && reg.WriteString("", path);
  reg.CloseKey();
  return ok ? kS_OK : kSELFREG_E_CLASS;
}

extern "C" HRESULT32 DllUnregisterServer() {
  plat::Registry reg(plat::HKEY_CLASSES_ROOT);
  bool ok = true;
  for (const TClassEntry& c : kClasses) {
    for (const std::string& key : {std::string("\\CLSID\\") + c.clsid, std::string("\\") + c.progId})
      if (reg.KeyExists(key) && !reg.DeleteKey(key)) ok = false;
  }
  const std::string lib = std::string("\\TypeLib\\") + kLibId;
  if (reg.KeyExists(lib) && !reg.DeleteKey(lib)) ok = false;
  return ok ? kS_OK : kSELFREG_E_CLASS;
}
