// The program loads libfitout.so by name and binds the window entries.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "design/fitout/include/fitout.h"

TEST(FitoutLibrary, LoadsWithEveryWindowEntryTheProgramBinds) {
  void* so = dlopen(FITOUT_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(so, nullptr) << dlerror();
  const char* names[] = {FITOUT_WINDOW_ENTRY_NAMES};
  EXPECT_EQ(sizeof names / sizeof names[0], 31u);
  for (const char* n : names) EXPECT_NE(dlsym(so, n), nullptr) << n;
  // The library answers before anything was registered.
  auto loesche = reinterpret_cast<int32_t (*)(FENSTER**)>(dlsym(so, "FensterLoesche"));
  ASSERT_NE(loesche, nullptr);
  FENSTER* none = nullptr;
  EXPECT_EQ(loesche(&none), 1);
  dlclose(so);
}
