// The component as a host meets it: loaded by name, its factories, the
// registration in the registry store, the version test and the decoders of
// the host's mouse and key flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/registry/registry.h"
#include "platform/sys/dynlib.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/include/edit2d.h"

namespace {

using namespace edit2d;

// Loads the sketchsrv library by name, looks up its exported entry points and drives it through
// them as a host would, checking object creation, registration and the count of live objects.
// Library holds the handle and the entry points, and its Make goes through a class factory to an
// interface pointer that the caller must release. The last two tests bypass the exports and use
// the editor's own decoders and TEdit2DMain directly. Objects must be released before their
// Library goes out of scope, because its destructor unloads the code they run on.
struct Library {
  // Must stay the first member: members are initialised in declaration order, and the lookups
  // below read this handle.
  plat::LibHandle lib = plat::LoadLibrary("sketchsrv");
  TDllGetClassObject getClass = plat::GetProc<TDllGetClassObject>(lib, "DllGetClassObject");
  TDllCanUnloadNow canUnload = plat::GetProc<TDllCanUnloadNow>(lib, "DllCanUnloadNow");
  TDllRegisterServer reg = plat::GetProc<TDllRegisterServer>(lib, "DllRegisterServer");
  TDllRegisterServer unreg = plat::GetProc<TDllRegisterServer>(lib, "DllUnregisterServer");
  ~Library() { plat::FreeLibrary(lib); }

  // Returns null when the class is unknown and also when the new object refuses the interface, so
  // callers can't tell the two apart.
  template <typename I>
  I* Make(const char* clsid, const char* iid) {
    IClassFactory* f = nullptr;
    if (getClass(clsid, kIID_IClassFactory, reinterpret_cast<void**>(&f)) != kS_OK) return nullptr;
    I* out = nullptr;
    return f->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&out)) == kS_OK ? out : nullptr;
  }
};

TEST(EditorServer, LoadsByNameAndMakesBothClasses) {
  Library l;
  ASSERT_NE(l.lib, nullptr) << plat::LibraryError();
  ASSERT_NE(l.getClass, nullptr);
  ASSERT_NE(l.canUnload, nullptr);
  EXPECT_EQ(l.canUnload(), kS_OK);
  IEdit2DMain* main = l.Make<IEdit2DMain>(kCLSID_Edit2DMain, kIID_IEdit2DMain);
  IZiZode2D* zz = l.Make<IZiZode2D>(kCLSID_ZiZode2D, kIID_IZiZode2D);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(zz, nullptr);
  // Two live objects keep the library in use; the answer returns to kS_OK once the last reference
  // is released.
  EXPECT_EQ(l.canUnload(), kS_FALSE);
  // The host link is the same object's.
  IEdit2DHostLink* link = nullptr;
  EXPECT_EQ(main->QueryInterface(kIID_IEdit2DHostLink, reinterpret_cast<void**>(&link)), kS_OK);
  // Starts null so that the check below shows a refused query hands out no pointer.
  void* none = nullptr;
  EXPECT_EQ(main->QueryInterface(kIID_IZiZode2D, &none), kE_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // The successful query added a reference of its own, so link needs its own Release besides
  // main's.
  link->Release();
  main->Release();
  zz->Release();
  EXPECT_EQ(l.canUnload(), kS_OK);
  // Unknown classes and interfaces.
  void* f = nullptr;
  EXPECT_EQ(l.getClass("{00000000-0000-0000-0000-000000000001}", kIID_IClassFactory, &f),
            kCLASS_E_CLASSNOTAVAILABLE);
  // The class exists here but lacks the interface, so Make gets its factory and fails in the
  // second step.
  EXPECT_EQ(l.Make<IEdit2DMain>(kCLSID_ZiZode2D, kIID_IEdit2DMain), nullptr);
  EXPECT_EQ(l.canUnload(), kS_OK);  // the refused object is gone
}

TEST(EditorServer, RegistersAndUnregistersBothClasses) {
  const auto dir = std::filesystem::temp_directory_path() / ("sketchsrv_reg_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const char* had = std::getenv("XDG_CONFIG_HOME");
  // Copied, because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = had ? had : "";
  // Points the registry store at the test's own folder, before the library loads, so that
  // registering leaves the user's settings alone.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  Library l;
  ASSERT_EQ(l.reg(), kS_OK);
  plat::Registry r(plat::HKEY_CLASSES_ROOT);
  ASSERT_TRUE(r.OpenKeyReadOnly(std::string("\\CLSID\\") + kCLSID_Edit2DMain + "\\InprocServer32"));
  // An empty name reads the key's default value, which here holds the library's path.
  const std::string path = r.ReadString("");
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(r.ReadString("ThreadingModel"), "Apartment");
  ASSERT_TRUE(r.OpenKeyReadOnly(std::string("\\") + kProgIdZiZode2D + "\\CLSID"));
  EXPECT_EQ(r.ReadString(""), kCLSID_ZiZode2D);
  ASSERT_TRUE(r.OpenKeyReadOnly(std::string("\\CLSID\\") + kCLSID_ZiZode2D));
  EXPECT_EQ(r.ReadString(""), "objekt ZiZode2D");
  EXPECT_TRUE(r.KeyExists(std::string("\\TypeLib\\") + kLibId + "\\0.1"));
  r.CloseKey();
  ASSERT_EQ(l.unreg(), kS_OK);
  EXPECT_FALSE(r.KeyExists(std::string("\\CLSID\\") + kCLSID_Edit2DMain));
  EXPECT_FALSE(r.KeyExists(std::string("\\") + kProgIdEdit2DMain));
  EXPECT_FALSE(r.KeyExists(std::string("\\TypeLib\\") + kLibId));
  EXPECT_EQ(l.unreg(), kS_OK);  // nothing left to remove
  if (had) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(dir);
}

TEST(EditorServer, TheVersionTestAcceptsVersionsFromZeroPointOne) {
  Library l;
  IEdit2DMain* main = l.Make<IEdit2DMain>(kCLSID_Edit2DMain, kIID_IEdit2DMain);
  ASSERT_NE(main, nullptr);
  const struct {
    int16_t major, minor;
    int32_t answer;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 5, 1}, {1, 0, 1}, {7, 3, 1}, {-1, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(main->e2D_MayIRun(c.major, c.minor, "x"), c.answer) << c.major << "." << c.minor;
  std::string s = "old";
  // For these numbers the call must empty the string; the starting text "old" shows on the first
  // pass that it is overwritten, not just left alone.
  for (int16_t n : {0, 16, -3}) {
    main->e2D_strAddClrName(s, n);
    EXPECT_EQ(s, "") << n;
  }
  main->Release();
}

TEST(EditorServer, MouseAndKeyFlagsDecodeToButtonAndShift) {
  const struct {
    uint32_t flags;
    bool known;
    int button, shift;
  } mouse[] = {{1, true, 0, 0}, {5, true, 0, 1}, {24, true, 2, 4}, {2, true, 1, 0}, {4, false, 0, 0},
               {3, true, 0, 0}, {18, true, 2, 0}, {0, false, 0, 0}};
  for (const auto& m : mouse) {
    int button = -1, shift = -1;
    EXPECT_EQ(sketch::DecodeMouseFlags(m.flags, button, shift), m.known) << m.flags;
    // For unknown flags only the return value is checked, not what the outputs hold.
    if (m.known) {
      EXPECT_EQ(button, m.button) << m.flags;
      EXPECT_EQ(shift, m.shift) << m.flags;
    }
  }
  const struct {
    uint32_t flags;
    int shift;
  } keys[] = {{16, 0}, {4, 1}, {32, 2}, {8, 4}, {12, 1}, {40, 2}, {0, 0}};
  for (const auto& k : keys) EXPECT_EQ(sketch::DecodeKeyFlags(k.flags), k.shift) << k.flags;
}

TEST(EditorServer, NotificationsReachTheHostOnlyWhileRunning) {
  // The sink lives on the stack and is declared before the editor, so it is still there when the
  // editor is released.
  struct Sink : IEdit2DHost {
    std::vector<uint32_t> got;
    void Edit2DNotify(uint32_t m, uint32_t) override { got.push_back(m); }
  } sink;
  sketch::TEdit2DMain* e = new sketch::TEdit2DMain();
  e->AddRef();
  e->SetHostSink(&sink);
  e->EditorSetCommandLine("ready");
  e->e2D_SetDoMirr(1);
  // Arms the mirror step; the new entity noted next uses it up even though no host hears of it.
  e->e2D_SetMirrNextStep(1);
  e->EditorNoteNewEntity(7);
  EXPECT_TRUE(sink.got.empty());
  EXPECT_FALSE(e->MirrorNextStep());  // the arming is used up all the same
  EXPECT_EQ(e->EditorLastNewEntity(), 7u);
  std::string line;
  e->e2D_GetCommandLine(line);
  EXPECT_EQ(line, "ready");
  EXPECT_EQ(e->e2D_Close(1), 0);  // not running: nothing happens
  e->Release();
}

}  // namespace
