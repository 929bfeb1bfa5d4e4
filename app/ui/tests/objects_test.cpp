// The objects dialog on an open drawing: the tree under the kind buttons
// and the property grid under the type buttons.
#include "app/ui/objectsdlg.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/ui/tests/czechlayer.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "platform/text/codepage.h"

namespace {

class ObjectsTest : public SessionFixture {
 protected:
  void SetUp() override {
    TestQtApp();
    SessionFixture::SetUp();
    TEntRec e;
    EntInit(e, 1);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {100, 0, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    TAtrRec a;
    AtrInit(a, 0);
    AtrSetName(a, "WIDTH", 5);
    a.ival = 90;
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
    line_ = e.own;
    EntInit(e, 2);
    e.arc.Radius = 50;
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  }
  void TearDown() override {
    SetObjectPropertySource(nullptr);
    SessionFixture::TearDown();
  }
  static int Count(const std::vector<TObjNode>& nodes, int code) {
    return int(std::count_if(nodes.begin(), nodes.end(), [code](const TObjNode& n) { return n.kindCode == code; }));
  }
  TLglAddr line_;
};

TEST_F(ObjectsTest, TheTreeFollowsTheKindFilter) {
  TObjectFilter f;
  std::vector<TObjNode> all = BuildObjectTree(f);
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all[0].text, "V\xFDkres");  // the names are ANSI texts
  EXPECT_EQ(all[1].text, "Hladiny");
  EXPECT_EQ(Count(all, -2), Dwg()->layerCount);
  EXPECT_EQ(Count(all, 1), 1);
  EXPECT_EQ(Count(all, 2), 1);
  EXPECT_EQ(all.back().text, "Symboly");  // an empty symbol group
  // An entity's node is its kind's class name, an attribute's node its
  // value kind's class name, under the entity it hangs on.
  const auto line = std::find_if(all.begin(), all.end(), [](const TObjNode& n) { return n.kindCode == 1; });
  EXPECT_EQ(line->text, "TEntityLine");
  EXPECT_EQ(line->image, 7);
  const auto circle = std::find_if(all.begin(), all.end(), [](const TObjNode& n) { return n.kindCode == 2; });
  EXPECT_EQ(circle->text, "TEntityCircle");
  const auto atr = std::find_if(all.begin(), all.end(), [](const TObjNode& n) { return n.kindCode == -5; });
  ASSERT_NE(atr, all.end());
  EXPECT_EQ(atr->text, "TAttributInt");
  EXPECT_EQ(atr->parent, int(line - all.begin()));

  f.Kind(1) = false;
  std::vector<TObjNode> noLines = BuildObjectTree(f);
  EXPECT_EQ(Count(noLines, 1), 0);
  EXPECT_EQ(Count(noLines, 2), 1);
  f.Kind(-1) = false;
  std::vector<TObjNode> noLayers = BuildObjectTree(f);
  ASSERT_EQ(noLayers.size(), 2u);
  EXPECT_EQ(noLayers[1].text, "Symboly");

  TSymRec s;
  ASSERT_TRUE(SymAppend(Str255("OKNO"), s));
  TObjectFilter g;
  std::vector<TObjNode> withSym = BuildObjectTree(g);
  EXPECT_EQ(withSym.back().text, "OKNO");
  EXPECT_EQ(withSym.back().kindCode, -4);
}

TEST_F(ObjectsTest, TheKindButtonsRebuildTheTree) {
  TDlgObjects d;
  d.show();
  EXPECT_EQ(d.KindButton(-6), nullptr);
  EXPECT_EQ(d.KindButton(12), nullptr);
  // The hints are the codes' names: class names, the groups' in Czech.
  EXPECT_EQ(d.KindButton(-1)->toolTip(), "Hladiny");
  EXPECT_EQ(d.KindButton(-5)->toolTip(), "Atribut");
  EXPECT_EQ(d.KindButton(-2)->toolTip(), "TLayer");
  EXPECT_EQ(d.KindButton(1)->toolTip(), "TEntityLine");
  EXPECT_EQ(d.KindButton(1)->text(), QString::fromUtf8("Ús"));
  EXPECT_TRUE(d.KindButton(1)->isChecked());
  QTreeWidgetItem* root = d.TreeView1->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->childCount(), 2);
  d.KindButton(-1)->click();  // the layer group up
  root = d.TreeView1->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), "Symboly");
  EXPECT_FALSE(d.StringGrid1->isVisible());
}

// A layer named in Czech (OEM 852 in the drawing) reads whole in the tree
// (a symbol's name, OEM as well, is converted the same way).
TEST_F(ObjectsTest, ACzechLayerNameReadsWholeInTheTree) {
  ASSERT_NO_FATAL_FAILURE(NameCurrentLayerInCzech("Popis ŘŽ"));
  TDlgObjects d;
  d.show();
  QStringList texts;
  for (QTreeWidgetItemIterator it(d.TreeView1); *it; ++it) texts << (*it)->text(0);
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Popis ŘŽ"))) << texts.join(", ").toStdString();
}

// The object view of records, standing in for the automation objects.
bool Source(int code, const TLglAddr&, std::vector<std::string>& lines) {
  if (code != 1 && code != -2) return false;
  lines = {"Class#s__=TEntityLine", "Width#i__=1", "Start#p__=0,0,0", "Color#i__=7", "Closed#b__=0"};
  return true;
}

TEST_F(ObjectsTest, TheGridShowsThePropertiesOfTheChosenRecordUnderTheTypeFilter) {
  SetObjectPropertySource(&Source);
  TDlgObjects d;
  d.show();
  QTreeWidgetItem* lineItem = nullptr;
  for (QTreeWidgetItemIterator it(d.TreeView1); *it; ++it)
    if (d.NodeOf(*it) && d.NodeOf(*it)->kindCode == 1) lineItem = *it;
  ASSERT_NE(lineItem, nullptr);
  d.TreeView1->setCurrentItem(lineItem);
  ASSERT_TRUE(d.StringGrid1->isVisible());
  ASSERT_EQ(d.StringGrid1->rowCount(), 5);
  EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "Class");
  EXPECT_EQ(d.StringGrid1->item(0, 1)->text(), "TEntityLine");
  EXPECT_EQ(d.TypeButton(9)->toolTip(), "TInteger");  // the type's name as the hint
  d.TypeButton(9)->click();  // integers off
  EXPECT_EQ(d.StringGrid1->rowCount(), 3);
  d.TypeButton(7)->click();  // strings off: the class line goes too
  EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "Start");
  d.TypeButton(0)->click();  // sorted
  EXPECT_EQ(d.StringGrid1->item(0, 0)->text(), "Closed");
  // The root has no record: the grid hides.
  d.TreeView1->setCurrentItem(d.TreeView1->topLevelItem(0));
  EXPECT_FALSE(d.StringGrid1->isVisible());
}

}  // namespace
