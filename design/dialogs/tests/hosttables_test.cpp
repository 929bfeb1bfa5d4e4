// The host tables of the window, stair, roof and dormer dialogs on a host
// written in plain C: results, counts and indexes are 32-bit as the host's
// declaration has them, so a -1 stays -1 and a negative count comes back
// whole (with 64-bit entries a C host's -1 read as 4294967295 and its count
// filled half the dialog's variable).
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "design/dialogs/dormers/gaubecb_forwarder.h"
#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "design/dialogs/windows/fensterdlg.h"

extern "C" {
int32_t CHostRefuse(int ok);
int32_t CHostSelChange(int32_t part, int32_t index);
int32_t CHostTextures(char*** names, int32_t* count);
int32_t CHostTexturesTwo(char*** names, int32_t* count);
}

namespace {

static_assert(std::is_same_v<decltype(tFensterDialogCallBacks::GetTextures), int32_t (*)(char***, int32_t*)>);
static_assert(std::is_same_v<decltype(tFensterDialogCallBacks::SetData),
                             int32_t (*)(void*, uint32_t, uint32_t, const DlgTransferVariant*)>);
static_assert(std::is_same_v<decltype(tTreppenDialogCallBacks::SetTexture), int32_t (*)(int32_t, char*)>);
static_assert(std::is_same_v<decltype(tDachDialogCallBacks::SelChange), int32_t (*)(int32_t, int32_t)>);
static_assert(std::is_same_v<decltype(tDachGenerellCallBacks::Init), int32_t (*)(HWND, int32_t, HWND*)>);
static_assert(std::is_same_v<decltype(tGaubenDialogCallBacks::GetTextures), int32_t (*)(char***, int32_t*)>);

TEST(HostTables, ThirtyTwoBitResultsAndCountsOfACHost) {
  tFensterDialogCallBacks windows{};
  windows.ExitDialog = &CHostRefuse;
  windows.SelChange = &CHostSelChange;
  windows.GetTextures = &CHostTextures;
  CFensterHostCB w(&windows);
  EXPECT_EQ(w.ExitDialog(1), -1);
  EXPECT_EQ(w.SelChange(3, 7), 307);
  char** names = nullptr;
  int32_t count = 0x55555555;
  EXPECT_EQ(w.GetTextures(&names, &count), -1);
  EXPECT_EQ(count, -2);

  tTreppenDialogCallBacks stairs{};
  stairs.ExitDialog = &CHostRefuse;
  stairs.GetTextures = &CHostTexturesTwo;
  CTreppeHostCB s(&stairs);
  EXPECT_EQ(s.ExitDialog(0), -1);
  count = 0x55555555;
  ASSERT_EQ(s.GetTextures(&names, &count), 2);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(names[1], "P\xF8\xED\x6Ci\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2");

  tDachDialogCallBacks roofs{};
  roofs.ExitDialog = &CHostRefuse;
  roofs.SelChange = &CHostSelChange;
  CDachCBForwarder r(&roofs);
  EXPECT_EQ(r.ExitDialog(1), -1);
  EXPECT_EQ(r.SelChange(-1, 2), -98);

  tGaubenDialogCallBacks dormers{};
  dormers.GetTextures = &CHostTextures;
  CGaubeCBForwarder d(&dormers);
  count = 0x55555555;
  EXPECT_EQ(d.GetTextures(&names, &count), -1);
  EXPECT_EQ(count, -2);
}

}  // namespace
