// The drawing program binds the library by name: every entry must be there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "libs/polykern/include/polykern.h"

namespace {

std::string libraryPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe(buf, n > 0 ? size_t(n) : 0);
  return exe.substr(0, exe.rfind('/') + 1) + "libpolykern.so";
}

TEST(Loader, BindsEveryEntryByName) {
  void* lib = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  const char* names[] = {PK_ENTRY_NAMES};
  PkEntryTable table;
  void** slot = reinterpret_cast<void**>(&table);
  static_assert(sizeof(PkEntryTable) == sizeof(names) / sizeof(names[0]) * sizeof(void*));
  for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) {
    slot[i] = dlsym(lib, names[i]);
    EXPECT_NE(slot[i], nullptr) << names[i];
  }
  // One call through the table: a triangle's area as one piece.
  float pts[] = {0, 0, 0, 100, 0, 0, 0, 100, 0};
  uint8_t flags[] = {1, 1, 1};
  PkPolygon* p = nullptr;
  ASSERT_TRUE(table.InitPolygon(&p, 3, pts, flags, 0, 3));
  int pieces = 0;
  auto count = [](int32_t, const float*, const uint8_t*, void* user) -> int32_t {
    ++*static_cast<int*>(user);
    return 0;
  };
  EXPECT_TRUE(table.QxMisc_Triangulate(p, 3, count, &pieces));
  EXPECT_EQ(pieces, 1);
  table.FreePolygon(p);
  EXPECT_EQ(dlsym(lib, "pkCross"), nullptr);  // internals stay hidden
  dlclose(lib);
}

}  // namespace
