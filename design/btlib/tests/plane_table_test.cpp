// The layout's plane table: when two planes count as one.
//
// Planes that agree within 1e-7 are one plane. Within 0.001 a plane is found
// again only for the edge that made it: the roofs of two edges nearly in line
// differ by less than that, and one plane for both would lose the hip where
// they meet.
#include <gtest/gtest.h>

#include "design/btlib/src/layout_intern.h"

namespace {
using namespace btlayout;

struct PlaneTable : ::testing::Test {
  void SetUp() override { tabellenAnlegen(); }
  void TearDown() override { tabellenFreigeben(); }
};

TEST_F(PlaneTable, CloseMatchesOnlyForTheEdgeThatMadeThePlane) {
  struct Case {
    const char* what;
    Ebene second;
    bool same;
  } const cases[] = {
      {"the same plane of another edge", {0.5, 0.0, 1.0, -10.0, 2}, true},
      {"within 1e-7, another edge", {0.5 + 5e-8, 0.0, 1.0, -10.0, 2}, true},
      {"within 0.001, the same edge", {0.5 + 5e-4, 0.0, 1.0, -10.0, 1}, true},
      {"within 0.001, another edge: the hip stays", {0.5 + 5e-4, 0.0, 1.0, -10.0, 2}, false},
      {"within 0.001, no edge", {0.5 + 5e-4, 0.0, 1.0, -10.0, -1}, false},
      {"further than 0.001, the same edge", {0.5 + 5e-3, 0.0, 1.0, -10.0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tabellenFreigeben();
    tabellenAnlegen();
    const int first = ebene(Ebene{0.5, 0.0, 1.0, -10.0, 1});
    const int second = ebene(c.second);
    EXPECT_EQ(second == first, c.same);
    EXPECT_EQ(gEbenen->size(), c.same ? 1u : 2u);
  }
}

}  // namespace
