// The dialog connection's span rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/designconn/include/designconn.h"

namespace {

// designdlg's side: records what reaches its entries.
std::vector<std::string> gDlg;
// Answers 5, neither 0 nor 1, so a test can tell that this very result came back through
// lmConJoinPage.
int32_t Join(void*, void*, void*, int32_t select, int32_t) {
  gDlg.push_back("join " + std::to_string(select));
  return 5;
}
// Records the second argument as well, to show that the connection fills it with 0.
int32_t Set(void*, uint32_t zero, uint32_t part, const DlgTransferVariant* v) {
  gDlg.push_back("set " + std::to_string(zero) + " " + std::to_string(part) + " " + std::to_string(v->value));
  return 1;
}
int32_t Get(void*, uint32_t, uint32_t part, DlgTransferVariant* v) {
  v->given = 1;
  v->type = 1;
  // Derived from the part, so the caller can check that its own part number arrived: 21 gives 42.
  v->value = part * 2;
  gDlg.push_back("get " + std::to_string(part));
  return 1;
}
int32_t Closed(void*, int32_t ok) {
  gDlg.push_back("close " + std::to_string(ok));
  return 1;
}
const LmConDialogCallbacks kTable{&Join, &Set, &Get, &Closed};

// The extension: what it hears, and what its requests answer.
struct Heard {
  std::vector<std::string> events;
  // Starts at -1, which is neither a refusal (0) nor Join's 5, so a callback that never ran shows.
  int32_t joinDuringLoad = -1;
  int32_t setDuringEnd = -1;
};

// The callbacks capture nothing, as plain function pointers require, and reach h through user. So
// h must live as long as reports can arrive.
LmConExtension Extension(Heard* h) {
  LmConExtension e{};
  e.user = h;
  e.loaded = [](void* u, int32_t id, void* dialog, void*) {
    auto* h = static_cast<Heard*>(u);
    h->events.push_back("loaded " + std::to_string(id));
    h->joinDuringLoad = lmConJoinPage(dialog, nullptr, nullptr, 1, 0);
  };
  e.activated = [](void* u, void*, void*, int32_t active) {
    static_cast<Heard*>(u)->events.push_back("activated " + std::to_string(active));
  };
  e.ended = [](void* u, void* dialog, int32_t ok) {
    auto* h = static_cast<Heard*>(u);
    h->events.push_back("ended " + std::to_string(ok));
    DlgTransferVariant v{1, 1, 3};
    // Tries a request from within the end report and keeps the answer for the test to check.
    h->setDuringEnd = lmConSetValue(dialog, 1800, &v);
  };
  e.asStandard = [](void* u, void*) { static_cast<Heard*>(u)->events.push_back("standard"); };
  e.help = [](void* u, void*, void*) { static_cast<Heard*>(u)->events.push_back("help"); };
  return e;
}

class DesignConn : public testing::Test {
 protected:
  void SetUp() override {
    gDlg.clear();
    // The connection's state outlasts a test; detaching also forgets dialogs that an earlier test
    // left known.
    lmConSetExtension(nullptr);
    lmConAddDialogCallbacks(101, 1000, &kTable);
  }
  void TearDown() override {
    lmConRemoveDialogCallbacks(&kTable);
    lmConSetExtension(nullptr);
  }
  // Only their addresses matter: they stand for two distinct dialogs.
  int dialog_ = 0, other_ = 0;
};

TEST_F(DesignConn, WithoutAnExtensionEveryCallIsWithoutEffect) {
  EXPECT_EQ(lmConLoadDialog(127, &dialog_, nullptr), 0);
  EXPECT_EQ(lmConDialogKnown(&dialog_), 0);
  EXPECT_EQ(lmConDlgActivateWnd(&dialog_, nullptr, 0, 1), 0);
  EXPECT_EQ(lmConDlgHelp(&dialog_, nullptr), 0);
  EXPECT_EQ(lmConDlgAsStandard(&dialog_), 0);
  // The load was refused, so the dialog never became known and has no end to report.
  EXPECT_EQ(lmConDlgEnd(&dialog_, 1), 0);
  DlgTransferVariant v{};
  EXPECT_EQ(lmConGetValue(&dialog_, 1, &v), 0);
  EXPECT_TRUE(gDlg.empty());
}

TEST_F(DesignConn, RequestsReachTheDialogOnlyWithinItsSpan) {
  Heard h;
  LmConExtension e = Extension(&h);
  lmConSetExtension(&e);
  DlgTransferVariant v{1, 1, 7};
  // Before the dialog is loaded: refused.
  EXPECT_EQ(lmConSetValue(&dialog_, 1800, &v), 0);
  EXPECT_EQ(lmConLoadDialog(133, &dialog_, nullptr), 1);
  EXPECT_EQ(h.joinDuringLoad, 5);  // a join while it loads reaches designdlg
  EXPECT_EQ(lmConSetValue(&dialog_, 1800, &v), 1);
  DlgTransferVariant got{};
  EXPECT_EQ(lmConGetValue(&dialog_, 21, &got), 1);
  EXPECT_EQ(got.value, 42u);
  EXPECT_EQ(got.given, 1);
  // Another dialog, never loaded: refused.
  EXPECT_EQ(lmConCloseDialog(&other_, 1), 0);
  EXPECT_EQ(lmConDlgActivateWnd(&dialog_, nullptr, 0, 1), 1);
  EXPECT_EQ(lmConDlgHelp(&dialog_, nullptr), 1);
  EXPECT_EQ(lmConDlgAsStandard(&dialog_), 1);
  EXPECT_EQ(lmConDlgEnd(&dialog_, 1), 1);
  // The end is heard after the span is over: a request then is refused.
  EXPECT_EQ(h.setDuringEnd, 0);
  EXPECT_EQ(lmConCloseDialog(&dialog_, 1), 0);
  EXPECT_EQ(lmConDlgEnd(&dialog_, 1), 0);  // the end was the last call
  EXPECT_EQ(h.events, (std::vector<std::string>{"loaded 133", "activated 1", "help", "standard", "ended 1"}));
  // Neither the refused closes nor the value set during the end report appear here: refused
  // requests never reach designdlg.
  EXPECT_EQ(gDlg, (std::vector<std::string>{"join 1", "set 0 1800 7", "get 21"}));
}

TEST_F(DesignConn, RequestsNeedDesigndlgsEntries) {
  Heard h;
  LmConExtension e = Extension(&h);
  lmConSetExtension(&e);
  // Same contents at another address, which must not remove the registration.
  LmConDialogCallbacks other = kTable;
  EXPECT_EQ(lmConRemoveDialogCallbacks(&other), 0);  // not the table registered
  EXPECT_EQ(lmConRemoveDialogCallbacks(&kTable), 1);
  // Loading needs only the extension, so the dialog becomes known, but the join made from loaded
  // finds no table and gets 0.
  lmConLoadDialog(229, &dialog_, nullptr);
  EXPECT_EQ(h.joinDuringLoad, 0);
  EXPECT_EQ(lmConCloseDialog(&dialog_, 0), 0);
  lmConDlgEnd(&dialog_, 0);
  EXPECT_TRUE(gDlg.empty());
}

}  // namespace
