// The preview dialog and its choice dialogs, offscreen, driven through
// their controls: the layer tree of foil names, the visible list, the menu,
// and apply, OK and Storno on the host's visible flags.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

#include "design/small/preview/preview.h"
#include "design/small/preview/previewdlg.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

namespace {

// Builds entry records in vectors that stand for the host's data, then checks the layer tree, the
// visible list and the dialogs against them. The records are shared state: the tree and the
// dialogs work on the same visible flags, so a test can read the vector after a click to see what
// was applied, committed or restored. Each choice dialog is built on an owner preview, which has
// to exist first. Line finds a list row by its exact text, and the rows are ticked directly
// through their items.
QApplication* App() { return TestApp(); }

tVorschauEintrag Entry(const std::string& utf8, int visible, int listed = 0) {
  tVorschauEintrag e{};
  e.visible = visible, e.listed = listed;
  const std::string a = plat::Utf8ToAnsi(utf8);
  // Copies at most size minus one bytes; the record starts zeroed, so a long name still ends with
  // a zero byte.
  std::strncpy(e.name, a.c_str(), sizeof e.name - 1);
  return e;
}

TEST(PreviewLayers, FoilNamesMakeLayersWithTheirFoils) {
  // Two digits name the layer, two the foil, and the rest is the title. Only 01 and 02 become
  // layers: 0301 has no 0300 entry to name its layer, and 04 stops before a foil number.
  std::vector<tVorschauEintrag> e = {Entry("0100Roof", 1), Entry("0101Tiles", 0), Entry("0102Battens", 1),
                                     Entry("0200Walls", 1), Entry("0301Nikde", 1), Entry("04", 1)};
  e.push_back({});
  std::memset(e.back().name, 'x', sizeof e.back().name);  // a name without its end
  // The tree keeps pointers into the vector, as the check on foil 2 shows, so no entry may be
  // added after this.
  auto layers = BuildLayerTree(int32_t(e.size()), e.data());
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0]->code, "01");
  EXPECT_EQ(layers[0]->title, "Roof");
  EXPECT_EQ(layers[1]->title, "Walls");
  ASSERT_EQ(layers[0]->foils.size(), 3u);
  EXPECT_EQ(layers[0]->foils[0]->number, "00");
  EXPECT_EQ(layers[0]->foils[1]->title, "Tiles");
  EXPECT_EQ(layers[0]->foils[1]->edited, 0);
  EXPECT_EQ(layers[0]->foils[2]->visible, &e[2].visible);
  // State 2 stands for a mix, here foils with 1, 0 and 1; layer 02 has one visible foil and gets
  // 1. A layer without foils also gives 2.
  EXPECT_EQ(layers[0]->state, 2);
  EXPECT_EQ(layers[1]->state, 1);
  CPvLayer empty;
  EXPECT_EQ(empty.Recompute(), 2);
}

TEST(PreviewLayers, VisibleListTakesObjectsOfVisibleEntriesInOrder) {
  std::vector<tVorschauEintrag> e = {Entry("a", 1), Entry("b", 0)};
  auto* p = reinterpret_cast<lmiobjtyp*>(0x10);
  auto* q = reinterpret_cast<lmiobjtyp*>(0x20);
  tVorschauObjekt o[3] = {{p, 0}, {q, 1}, {q, 0}};
  // Each object carries an index into the entries. The second one points at hidden b and drops
  // out, while the same q comes in through the third by way of a; a null ends the list.
  EXPECT_EQ((std::vector<lmiobjtyp*>{p, q, nullptr}), VisibleList(3, o, e.data()));
  e[0].visible = 0;
  EXPECT_EQ((std::vector<lmiobjtyp*>{nullptr}), VisibleList(3, o, e.data()));
}

TEST(PreviewDialog, MenuHasTheChoiceOnlyForSeveralEntries) {
  App();
  tVorschauEintrag one = Entry("Vše", 1);
  CVorschauDlg single(0, nullptr, 1, &one);
  EXPECT_EQ(single.menuBar()->actions().size(), 1);  // "&Soubor" only
  EXPECT_EQ(single.action(CVorschauDlg::kChoiceId), nullptr);
  EXPECT_FALSE(single.action(CVorschauDlg::kSaveX3k)->isEnabled());
  EXPECT_EQ(single.action(CVorschauDlg::kSaveBmp)->text(), QString::fromUtf8("&Uložit jako Bitmapu"));
  std::vector<tVorschauEintrag> e = {Entry("0100Roof", 1), Entry("0200Walls", 1)};
  CVorschauDlg foils(0, nullptr, 2, e.data());
  EXPECT_EQ(foils.action(CVorschauDlg::kChoiceId)->text(), QString::fromUtf8("Výběr &fólií..."));
  // One listed entry is enough to turn the choice of foils into a selection.
  e[1].listed = 1;
  CVorschauDlg select(0, nullptr, 2, e.data());
  EXPECT_TRUE(select.selectionMode());
  EXPECT_EQ(select.action(CVorschauDlg::kChoiceId)->text(), QString::fromUtf8("&Výběr..."));
}

// Null when no row matches exactly; rows of the layer dialog read code, space, tab, title.
QListWidgetItem* Line(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return list->item(i);
  return nullptr;
}

TEST(PreviewDialog, LayerChoiceAppliesCommitsAndRestores) {
  App();
  std::vector<tVorschauEintrag> e = {Entry("0100Střecha", 1), Entry("0101Příliš žluťoučký kůň", 1),
                                     Entry("0200Stěny", 1), Entry("0201Okna", 0)};
  CVorschauDlg owner(0, nullptr, int32_t(e.size()), e.data(), false);
  {
    CFolienAuswahlDlg d(&owner);
    QListWidget* layers = d.layerList();
    ASSERT_EQ(layers->count(), 2);
    QListWidgetItem* roof = Line(layers, "01 \tStřecha");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->checkState(), Qt::Checked);
    EXPECT_EQ(Line(layers, "02 \tStěny")->checkState(), Qt::PartiallyChecked);
    // Unticking layer 01 hides its foils in the edited state only.
    roof->setCheckState(Qt::Unchecked);
    ASSERT_EQ(d.foilList()->count(), 2);
    EXPECT_EQ(Line(d.foilList(), "01 \tPříliš žluťoučký kůň")->checkState(), Qt::Unchecked);
    EXPECT_EQ(e[1].visible, 1);
    EXPECT_TRUE(d.dirty);
    // Preview copies the edited state to the host's flags, after which nothing is left to apply.
    QTest::mouseClick(static_cast<QPushButton*>(d.Control(CPvChoiceDlg::kPreview)), Qt::LeftButton);
    EXPECT_EQ(e[0].visible, 0);
    EXPECT_EQ(e[1].visible, 0);
    EXPECT_FALSE(d.dirty);
    // A foil of layer 02 ticked: the layer's line follows.
    layers->setCurrentItem(Line(layers, "02 \tStěny"));
    Line(d.foilList(), "01 \tOkna")->setCheckState(Qt::Checked);
    EXPECT_EQ(Line(layers, "02 \tStěny")->checkState(), Qt::Checked);
    QTest::mouseClick(static_cast<QPushButton*>(d.Control(2)), Qt::LeftButton);  // Storno
  }
  // Storno brings back the flags from the opening of the dialog, undoing what Preview wrote; the
  // tick on 0201 does not reach the host.
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), (std::vector<int>{e[0].visible, e[1].visible, e[2].visible, e[3].visible}));
  {
    CFolienAuswahlDlg d(&owner);
    // Always preview: each change reaches the host's flags at once; OK keeps them.
    static_cast<QCheckBox*>(d.Control(CPvChoiceDlg::kAlways))->setChecked(true);
    EXPECT_FALSE(d.Control(CPvChoiceDlg::kPreview)->isEnabled());
    d.layerList()->setCurrentItem(Line(d.layerList(), "02 \tStěny"));
    Line(d.foilList(), "00 \tStěny")->setCheckState(Qt::Unchecked);
    EXPECT_EQ(e[2].visible, 0);
    QTest::mouseClick(static_cast<QPushButton*>(d.Control(1)), Qt::LeftButton);
  }
  {
    CFolienAuswahlDlg d(&owner);  // the tree is kept: the committed state stays
    QTest::mouseClick(static_cast<QPushButton*>(d.Control(2)), Qt::LeftButton);
  }
  // The second dialog's OK moved the point that Storno returns to, so the flag stays 0 and not the
  // 1 it began with.
  EXPECT_EQ(e[2].visible, 0);
  EXPECT_EQ(e[0].visible, 1);
}

TEST(PreviewDialog, SelectionListsOnlyListedEntries) {
  App();
  // The middle entry is visible but not listed: it must not show up as a row, and OK must leave
  // its flag at 1.
  std::vector<tVorschauEintrag> e = {Entry("Úpěl", 1, 1), Entry("skrytý", 1, 0), Entry("Ódy", 0, 1)};
  CVorschauDlg owner(0, nullptr, 3, e.data(), false);
  CAuswahlDlg d(&owner);
  ASSERT_EQ(d.itemList()->count(), 2);
  EXPECT_EQ(Line(d.itemList(), "Ódy")->checkState(), Qt::Unchecked);
  Line(d.itemList(), "Ódy")->setCheckState(Qt::Checked);
  Line(d.itemList(), "Úpěl")->setCheckState(Qt::Unchecked);
  QTest::mouseClick(static_cast<QPushButton*>(d.Control(1)), Qt::LeftButton);
  EXPECT_EQ((std::vector<int>{0, 1, 1}), (std::vector<int>{e[0].visible, e[1].visible, e[2].visible}));
}

// The preview, its menus and both choice dialogs show Czech texts only.
TEST(PreviewDialog, EveryWindowShowsCzechTexts) {
  App();
  std::vector<tVorschauEintrag> e = {Entry("0100Střecha", 1, 0), Entry("0200Stěny", 1, 0)};
  std::vector<tVorschauEintrag> listed = {Entry("Úpěl", 1, 1), Entry("Ódy", 0, 1)};
  CVorschauDlg foils(0, nullptr, int32_t(e.size()), e.data(), false);
  CVorschauDlg select(0, nullptr, int32_t(listed.size()), listed.data(), false);
  CFolienAuswahlDlg layers(&foils);
  CAuswahlDlg items(&select);
  QStringList foreign;
  for (const QWidget* w : std::initializer_list<const QWidget*>{&foils, &select, &layers, &items}) {
    foreign << czech_texts::ForeignTexts(w);
    // Actions are not widgets, so they are gone through separately; each hit is kept with its
    // reason, and one failure lists them all.
    for (const QAction* a : w->findChildren<QAction*>())  // the menus' entries
      if (const QString why = czech_texts::WhyForeign(a->text()); !why.isEmpty()) foreign << a->text() + " (" + why + ")";
  }
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

}  // namespace
