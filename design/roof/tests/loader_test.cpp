// A host's view: the library loads by name with every symbol resolved and
// its entries bind by name; internals stay hidden.
#include <dlfcn.h>

#include "gtest/gtest.h"

namespace {

TEST(RoofLoader, BindsTheEntriesByName) {
  void* so = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(so, nullptr) << dlerror();
  for (const char* name :
       {"Dach32CreateHandle", "Dach32FreeHandle", "Dach32CopyHandle", "Dach32FromHandle",
        "Dach32MakeHandle", "Dach32MoveHandle", "Dach32TransformHandle", "Dach32SetBaseHight",
        "Dach32HeapFreeAll", "Dach32HoleGenerelles", "Dach32SetzeGenerelles",
        "Dach32InvalidiereGenerelles", "Dach32GroesseGenerelles", "Dach32SchreibeGenerelles",
        "Dach32LiesGenerelles", "Dach32SetTexture", "Dach32GetTexture", "GaubenGetTexture",
        "DachMassenInit", "DachMassenBerechnen", "DachMassenFuerNDaecher",
        "DachFlaecheBruttoFlaeche", "DachFlaecheNettoFlaeche"})
    EXPECT_NE(dlsym(so, name), nullptr) << name;
  EXPECT_EQ(dlsym(so, "pDachFlaechenZeiger"), nullptr) << "an internal table accessor";
  // A roof made and stored through the loaded entries.
  using Create = int32_t (*)(int32_t, const float*, void**);
  using From = int32_t (*)(void*, void*, uint32_t*);
  using Free = int32_t (*)(void**);
  auto create = reinterpret_cast<Create>(dlsym(so, "Dach32CreateHandle"));
  auto from = reinterpret_cast<From>(dlsym(so, "Dach32FromHandle"));
  auto frei = reinterpret_cast<Free>(dlsym(so, "Dach32FreeHandle"));
  const float xy[] = {0, 0, 8, 0, 8, 5, 4, 5, 4, 9, 0, 9};
  void* roof = nullptr;
  ASSERT_EQ(create(6, xy, &roof), 1);
  uint32_t n = 0;
  EXPECT_EQ(from(roof, nullptr, &n), 1);
  EXPECT_EQ(n, 1228u + 6u * 208u);
  EXPECT_EQ(frei(&roof), 1);
  EXPECT_EQ(roof, nullptr);
  dlclose(so);
}

}  // namespace
