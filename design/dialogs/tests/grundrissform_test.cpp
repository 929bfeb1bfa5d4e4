// The stair plan chooser on a small plan list and the two fixture plans of
// tests/data/stairplans (folder names in another case than the program
// asks for): the tree's levels, the start entry, selections and the
// outline preview, and a missing plan file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "design/dialogs/services/grundrissform.h"
#include "design/dialogs/services/outline.h"
#include "design/dialogs/services/warning.h"
#include "testing/qtapp.h"

namespace {

// A plan list with the stair maker's accessors.
struct FixtureList {
  struct Entry {
    int32_t category, kind;
    std::string name, label, info;
  };
  std::vector<Entry> entries;
  int32_t Filled() const { return int32_t(entries.size()); }
  // The guard behind the accessors: an index out of range or an entry with an empty name counts as
  // absent, giving -1 for numbers and an empty string for texts.
  bool Has(int32_t i) const { return i >= 0 && i < Filled() && !entries[size_t(i)].name.empty(); }
  int32_t Category(int32_t i) const { return Has(i) ? entries[size_t(i)].category : -1; }
  int32_t Kind(int32_t i) const { return Has(i) ? entries[size_t(i)].kind : -1; }
  std::string Name(int32_t i) const { return Has(i) ? entries[size_t(i)].name : ""; }
  std::string Label(int32_t i) const { return Has(i) ? entries[size_t(i)].label : ""; }
  std::string Info(int32_t i) const { return Has(i) ? entries[size_t(i)].info : ""; }
  // Ignores case and returns the first match: "GERADE01" gives 0, not 2, although entry 2 is
  // spelled that way. A name not in the list gives -1.
  int32_t Find(const std::string& n) const {
    for (int32_t i = 0; i < Filled(); ++i)
      if (QString::fromStdString(entries[size_t(i)].name).compare(QString::fromStdString(n), Qt::CaseInsensitive) == 0)
        return i;
    return -1;
  }
};

// Entries 0 and 2 differ in name by case alone and share group and shape, so both hang under one
// tree node. The last entry has no drawing among the fixture plans, and groups 1 and 3 stay empty.
const FixtureList kList{{{0, 0, "Gerade01", "Příliš žluťoučký kůň úpěl ďábelské ódy", "3,2 qm"},
                         {0, 2, "Viertel01", "Viertel 01", "2,9 qm"},
                         {0, 0, "GERADE01", "Gerade 01 znovu", "3,2 qm"},
                         {2, 4, "Chybí", "Bez souboru", "4,0 qm"}}};

std::vector<QString>& Warned() {
  static std::vector<QString> v;
  return v;
}
// Caption and text are joined with a bar, so one string can be checked by its start for the
// caption and by its end for the file name.
void Record(QWidget*, const QString& caption, const QString& text) { Warned().push_back(caption + "|" + text); }

class PlanChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    Warned().clear();
    SetDesignWarningProc(&Record);
    // The folder is static, shared by all choosers, so it is set before a dialog starts and
    // cleared in TearDown.
    CGrundrissformDlg::programFolder = std::string(SOURCE_DIR) + "/design/dialogs/tests/data/stairplans";
  }
  void TearDown() override {
    SetDesignWarningProc(nullptr);
    CGrundrissformDlg::programFolder.clear();
  }
  PlanCatalogueOf<FixtureList> list{kList};
};

TEST_F(PlanChooserTest, TreeLevelsAndStartEntry) {
  CGrundrissformDlg dlg(nullptr, list);
  dlg.planName = "nic takového";  // not in the list: entry 0
  dlg.resize(612, 374);
  ASSERT_TRUE(dlg.Start());
  EXPECT_EQ(dlg.planName, "Gerade01");
  EXPECT_EQ(dlg.nameEdit()->text(), "Gerade01");
  EXPECT_EQ(dlg.areaLabel()->text(), "3,2 qm");
  EXPECT_TRUE(Warned().empty());
  ASSERT_EQ(dlg.tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* root = dlg.tree()->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 4);  // every group, with entries or not
  QTreeWidgetItem* saving = root->child(0);
  EXPECT_EQ(saving->text(0), QString::fromUtf8("Prostorově úsporné"));
  ASSERT_EQ(saving->childCount(), 2);  // shapes 0 and 2 only
  EXPECT_EQ(saving->child(0)->text(0), QString::fromUtf8("Přímé jednoramenné"));
  EXPECT_EQ(saving->child(1)->text(0), QString::fromUtf8("Čtvrtotočové"));
  ASSERT_EQ(saving->child(0)->childCount(), 2);  // in catalogue order
  EXPECT_EQ(saving->child(0)->child(0)->text(0), QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  // The item carries the list index plus one: this leaf is entry 2, so it holds 3. An item without
  // such data reads as 0 in Qt, which therefore cannot be confused with the first entry.
  EXPECT_EQ(saving->child(0)->child(1)->data(0, Qt::UserRole).toInt(), 3);
  EXPECT_EQ(root->child(1)->childCount(), 0);
  EXPECT_EQ(root->child(2)->child(0)->text(0), QString::fromUtf8("Půltočové"));
}

TEST_F(PlanChooserTest, SelectionPreviewsTheOutline) {
  CGrundrissformDlg dlg(nullptr, list);
  // Written in lower case on purpose: Start must find the entry and replace the name with the
  // list's own spelling.
  dlg.planName = "viertel01";
  ASSERT_TRUE(dlg.Start());
  EXPECT_EQ(dlg.planName, "Viertel01");
  // A copy, since the preview's points change with later selections and are compared with this
  // state below.
  const std::vector<int32_t> quarter = dlg.preview()->points();
  EXPECT_FALSE(quarter.empty());
  // A group item changes nothing.
  QTreeWidgetItem* saving = dlg.tree()->topLevelItem(0)->child(0);
  // Changing the current item in code raises the same signal as a user's click, so the selection
  // handler runs before the next line.
  dlg.tree()->setCurrentItem(saving);
  EXPECT_EQ(dlg.planName, "Viertel01");
  EXPECT_EQ(dlg.preview()->points(), quarter);
  // The straight plan: its own outline, name and area.
  dlg.tree()->setCurrentItem(saving->child(0)->child(0));
  EXPECT_EQ(dlg.planName, "Gerade01");
  EXPECT_EQ(dlg.nameEdit()->text(), "Gerade01");
  EXPECT_EQ(dlg.areaLabel()->text(), "3,2 qm");
  EXPECT_NE(dlg.preview()->points(), quarter);
  EXPECT_TRUE(Warned().empty());
}

TEST_F(PlanChooserTest, MissingPlanKeepsThePreviousOutline) {
  CGrundrissformDlg dlg(nullptr, list);
  ASSERT_TRUE(dlg.Start());
  const std::vector<int32_t> straight = dlg.preview()->points();
  // Walks from the root to group 2, its one shape and its one entry, the plan without a file.
  dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0)->child(2)->child(0)->child(0));
  ASSERT_EQ(Warned().size(), 1u);
  EXPECT_TRUE(Warned()[0].startsWith(QString::fromUtf8("Soubor neexistuje|"))) << Warned()[0].toStdString();
  EXPECT_TRUE(Warned()[0].endsWith(QString::fromUtf8("Chybí.dxf")));
  // Just the outline stays behind; name and area follow the new selection even though its drawing
  // was not found.
  EXPECT_EQ(dlg.preview()->points(), straight);
  EXPECT_EQ(dlg.planName, "Chybí");
  EXPECT_EQ(dlg.areaLabel()->text(), "4,0 qm");
  EXPECT_EQ(dlg.LoadPlanOutline(), 0);
  // No plan named: nothing is looked for, no box with "…/Dxf/.dxf".
  Warned().clear();
  dlg.planName.clear();
  EXPECT_EQ(dlg.LoadPlanOutline(), 0);
  EXPECT_TRUE(Warned().empty());
}

TEST_F(PlanChooserTest, UnreadablePlanAnswersZero) {
  const std::string folder = ::testing::TempDir() + "/plany";
  // The chooser's folder layout is rebuilt under a temporary directory, so the file is found and
  // the failure comes from its contents, not from a missing path.
  const std::string dxf = folder + "/STANDARD/Kenngott/dxf";
  QDir().mkpath(QString::fromStdString(dxf));
  FILE* f = std::fopen((dxf + "/Gerade01.dxf").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("nothing of a drawing\n", f);
  std::fclose(f);
  // Replaces the folder from SetUp and has to come before Start, which already loads the first
  // entry's plan.
  CGrundrissformDlg::programFolder = folder;
  CGrundrissformDlg dlg(nullptr, list);
  ASSERT_TRUE(dlg.Start());
  EXPECT_EQ(dlg.LoadPlanOutline(), 0);
  // Start succeeds without a readable drawing. No outline was loaded earlier in this dialog, so
  // the preview is empty instead of keeping an old one.
  EXPECT_TRUE(dlg.preview()->points().empty());
  // Confirms that the 0 above was not caused by an absent file; the second call shows the answer
  // for a name that does not exist.
  EXPECT_EQ(FileExists((dxf + "/Gerade01.dxf").c_str()), 1);
  EXPECT_EQ(FileExists((dxf + "/none.dxf").c_str()), 0);
}

}  // namespace
