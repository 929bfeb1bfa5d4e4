// The roof and dormer material entries of libfitout.so reach the real roof
// library: both libraries loaded by path as the program loads them, and
// dc_bind resolving the roof library's own entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "design/fitout/include/fitout.h"
#include "platform/sys/dynlib.h"

namespace {

using Getter = int32_t (*)(int32_t, SLAP_MATERIALLISTE*);

int g_faults = 0;
void Fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  ++g_faults;
}

// Record 0 and record 6 of the roof defaults, fields 0-2 | 3-5 | 6 | 7-9 |
// 10 | 14 | 15.
struct RoofRecord {
  int index;
  float color[3], color2[3], transparency, factors[3], exponent;
  int32_t texture, textureSwitch;
};
constexpr RoofRecord kRoofRecords[] = {
    {0, {1, 0, 0}, {0.8f, 0.4f, 0.4f}, 0, {0.5f, 0.4f, 0.3f}, 3, 0, 1},
    {3, {0.6f, 0.6f, 0.6f}, {1, 1, 1}, 0, {0.2f, 0.4f, 0.4f}, 3, 0, 0},
    {6, {0.8f, 0.8f, 0.3f}, {0.8f, 0.4f, 0.4f}, 0, {0.5f, 0.4f, 0.3f}, 3, 3, 1},
};

bool Same(const SLAP_MATERIAL& m, const RoofRecord& r) {
  for (int i = 0; i < 3; ++i)
    if (m.color[i] != r.color[i] || m.color2[i] != r.color2[i] || m.factors[i] != r.factors[i]) return false;
  return m.transparency == r.transparency && m.exponent == r.exponent && m.texture == r.texture &&
         m.textureSwitch == r.textureSwitch;
}

// Runs in a process of its own: once loaded, the roof library stays bound
// for the rest of the process, and other cases expect it absent.
void CheckThroughTheLoadedLibraries() {
  plat::LibHandle roof = plat::LoadLibrary(ROOFGEN_SO);
  plat::LibHandle fit = plat::LoadLibrary(FITOUT_SO);
  if (!roof || !fit) {
    Fault("a library does not load");
    std::_Exit(1);
  }
  const auto roofs = plat::GetProc<Getter>(fit, "Slap32MatDaecherGetMaterials");
  const auto dormers = plat::GetProc<Getter>(fit, "Slap32MatGaubenGetMaterials");
  if (!roofs || !dormers) {
    Fault("an entry is missing");
    std::_Exit(1);
  }
  SLAP_MATERIALLISTE q{0, nullptr, nullptr};
  roofs(1, &q);
  if (q.lAnzahl != 7) Fault("roof query does not give 7");
  q.lAnzahl = 0;
  dormers(1, &q);
  if (q.lAnzahl != 7) Fault("dormer query does not give 7");

  SLAP_MATERIAL m[7];
  int32_t used[7];
  std::memset(m, 0, sizeof m);
  std::memset(used, 0x55, sizeof used);
  SLAP_MATERIALLISTE l{7, m, used};
  roofs(0, &l);
  for (const RoofRecord& r : kRoofRecords)
    if (!Same(m[r.index], r)) Fault("a roof record differs from the roof defaults");
  for (int32_t u : used)
    if (u != 0) Fault("a used flag of the roof list is not cleared");

  // The dormer list is the roof library's own, record for record.
  const auto ownDormers = plat::GetProc<Getter>(roof, "GaubenGetMaterials");
  if (!ownDormers) {
    Fault("the roof library does not export its dormer materials");
    std::_Exit(1);
  }
  SLAP_MATERIAL own[7], got[7];
  int32_t ownUsed[7], gotUsed[7];
  std::memset(got, 0, sizeof got);
  SLAP_MATERIALLISTE a{7, own, ownUsed}, b{7, got, gotUsed};
  ownDormers(0, &a);
  dormers(0, &b);
  if (std::memcmp(own, got, sizeof own) != 0) Fault("the dormer records differ from the roof library's");
  std::_Exit(g_faults ? 1 : 0);
}

}  // namespace

TEST(FitoutRoofMaterials, RoofAndDormerListsComeFromTheLoadedRoofLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckThroughTheLoadedLibraries(), ::testing::ExitedWithCode(0), "");
}
