// The roof dialogs driven through their controls: expressions in fields,
// values applied when a field is left, a refused change restored, the
// history's depth, the host's controller, the info cells and the knee-wall
// assistant's linked fields.
#include <gtest/gtest.h>

#include "design/dialogs/fields/tests/czechnumbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabBar>
#include <QTimer>

#include <string>
#include <vector>

#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/tests/roof_fixture.h"
#include "libs/designconn/include/designconn.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

namespace {

// Drives the roof editors, the roof info and the knee-wall assistant through their numbered
// controls. Messages go through Record into one shared list, which the fixture empties before each
// test, and a Host stands in for the calling program, counting calls and giving the answers a test
// chooses. OpenEditor joins a roof, a host and a shown editor; its Type moves the focus away after
// typing, because leaving a field is what applies the value. Tests compare the dialog's own roof,
// its history and the messages, and further ones cover the connection's callbacks and joined
// pages.
std::vector<QString>& Shown() {
  static std::vector<QString> v;
  return v;
}
void Record(QWidget*, const QString& text) { Shown().push_back(text); }

// A host that counts what the dialog asks of it.
struct Host : CDachCB {
  // lastExit stays -1 until the dialog reports its end, then holds 1 for OK or 0 for cancel.
  int setHandle = 0, exits = 0, canClose = 0, lastExit = -1;
  // Setting either result to 0 makes the host refuse: the roof handed to it, or the closing of the
  // dialog.
  int32_t handleResult = 1, closeResult = 1;
  int32_t SetHandle(DACH_Struktur*) override { return ++setHandle, handleResult; }
  int32_t ExitDialog(int ok) override { return ++exits, lastExit = ok, 0; }
  int32_t CanClose() override { return ++canClose, closeResult; }
};

// The message procedure is global, so TearDown takes Record out again for tests outside this
// fixture.
class RoofDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    Shown().clear();
    SetDesignMessageProc(&Record);
  }
  void TearDown() override { SetDesignMessageProc(nullptr); }
};

// The roof and the host are declared before the dialog, so the dialog, which was given pointers to
// both, is destroyed first.
struct OpenEditor {
  TestRoof roof;
  Host host;
  std::unique_ptr<CDacheditor2Dlg> dlg;
  explicit OpenEditor(bool dormer = false) {
    // The dormer has to be on the roof before the editor is made, because the editor works on a
    // copy.
    if (dormer) roof.AddDormer();
    dlg = std::make_unique<CDacheditor2Dlg>(nullptr, 1, roof.d, &host, nullptr);
    EXPECT_TRUE(dlg->Open());
    dlg->show();
    // The focus changes in Type need a window that is really up. EXPECT is used because ASSERT
    // cannot return from a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  QLineEdit* Edit(int id) { return dlg->ControlAs<QLineEdit>(id); }
  // Types text into a field and leaves it for another one.
  void Type(int id, const QString& text, int next = 1074) {
    QLineEdit* e = Edit(id);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    Edit(next == id ? 1089 : next)->setFocus();
  }
  // Reads the dialog's copy; the roof member still holds the host's roof.
  double Slope(int side = 0) { return dlg->roof()->Konturseiten[side].Knicke[0].Neigung; }
};

TEST_F(RoofDialogTest, ControllerWithoutTableAnswersTheBaseResults) {
  CDachCB cb;
  EXPECT_EQ(cb.IsOldVersion(), 0);
  EXPECT_EQ(cb.SetHandle(nullptr), -1);
  EXPECT_EQ(cb.InitDialogNew(nullptr, 4, nullptr), -1);
  EXPECT_EQ(cb.RotiereAnimiert(0, 1), -1);
  // Without a table most calls answer -1, but closing is allowed, so a missing host cannot hold
  // the dialog open.
  EXPECT_EQ(cb.CanClose(), 1);
  static int calls = 0;
  tDachDialogCallBacks table{};
  // A table entry is a plain function pointer, so the lambda may capture nothing and the counter
  // is static.
  table.SetHandle = [](DACH_Struktur*) -> int32_t { return ++calls, 7; };
  CDachCBForwarder f(&table);
  EXPECT_EQ(f.IsOldVersion(), 1);
  // With a table present, an empty entry answers 0 here instead of the base class's -1.
  EXPECT_EQ(f.InitDialogNew(nullptr, 4, nullptr), 0);
  EXPECT_EQ(f.SetHandle(nullptr), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.CanClose(), 1);  // an entry left empty
  // The copy has the base type and none of the forwarder's overrides, yet still answers 1, so that
  // mark is kept in the base part.
  CDachCB copy(f);
  EXPECT_EQ(copy.IsOldVersion(), 1);
}

TEST_F(RoofDialogTest, AnExpressionAppliedWhenTheFieldIsLeft) {
  OpenEditor t;
  // Opening already hands the roof to the host, so calls are counted from here.
  const int before = t.host.setHandle;
  t.Type(1076, "30+12");
  // The expression is worked out to 42, which also replaces the text in the field; the change
  // costs one call to the host and one undo step.
  EXPECT_DOUBLE_EQ(t.Slope(), 42);
  EXPECT_EQ(t.Edit(1076)->text(), "42");
  EXPECT_EQ(t.host.setHandle, before + 1);
  EXPECT_EQ(t.dlg->model().history.UndoCount(), 1);
  // Leaving it again unchanged is no new step.
  t.Edit(1076)->setFocus();
  t.Edit(1074)->setFocus();
  EXPECT_EQ(t.dlg->model().history.UndoCount(), 1);
  // A text the calculator rejects: its message, the roof unchanged.
  t.Type(1076, "3/(");
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), DesignText(61946));
  EXPECT_DOUBLE_EQ(t.Slope(), 42);
}

TEST_F(RoofDialogTest, ARefusedChangeIsRestoredWithItsMessage) {
  OpenEditor t(true);
  ASSERT_EQ(t.dlg->roof()->Gauben->Anzahl, 1);
  const double before = t.Slope();
  t.Type(1076, "90");  // the dormer's face is gone
  // Exactly one message may appear, and then slope, field text and dormer must all be back at
  // their former state.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], DesignText(61940));
  EXPECT_DOUBLE_EQ(t.Slope(), before);
  EXPECT_EQ(t.Edit(1076)->text(), QString::number(before));
  EXPECT_EQ(t.dlg->roof()->Gauben->Anzahl, 1);
}

TEST_F(RoofDialogTest, UndoAndRedoThroughTheButtons) {
  OpenEditor t;
  const double first = t.Slope();
  t.Type(1076, "40");
  t.Type(1076, "50");
  // The history now runs from the first slope over 40 to 50, and each undo goes back by one of
  // these.
  EXPECT_EQ(t.dlg->model().history.UndoCount(), 2);
  auto click = [&](int id) { QTest::mouseClick(t.dlg->ControlAs<QAbstractButton>(id), Qt::LeftButton); };
  click(1801);
  EXPECT_DOUBLE_EQ(t.Slope(), 40);
  EXPECT_EQ(t.Edit(1076)->text(), "40");
  click(1801);
  EXPECT_DOUBLE_EQ(t.Slope(), first);
  click(1801);  // nothing left
  EXPECT_DOUBLE_EQ(t.Slope(), first);
  // The third undo had nothing to take back, so it must not add to the two steps that can be
  // redone.
  EXPECT_EQ(t.dlg->model().history.RedoCount(), 2);
  click(1802);
  EXPECT_DOUBLE_EQ(t.Slope(), 40);
  // The buttons show through this property whether they have a step to offer: after one redo there
  // is the step to 40 to undo.
  EXPECT_TRUE(t.dlg->ControlAs<QPushButton>(1801)->property("filled").toBool());
  // The step to 50 could still be redone at this point, and the new value discards it.
  t.Type(1076, "33");  // a new step drops what was ahead
  EXPECT_EQ(t.dlg->model().history.RedoCount(), 0);
  EXPECT_FALSE(t.dlg->ControlAs<QPushButton>(1802)->property("filled").toBool());
}

TEST_F(RoofDialogTest, SideNavigationWrapsAndAsksTheHost) {
  OpenEditor t;
  const int before = t.host.setHandle;
  // Going back from side 0 on a four-sided roof wraps to 3, and going forward from 3 wraps to 0.
  // Each move hands the roof to the host once.
  QTest::mouseClick(t.dlg->ControlAs<QAbstractButton>(1136), Qt::LeftButton);
  EXPECT_EQ(t.dlg->roof()->AktiveKonturseite, 3);
  QTest::mouseClick(t.dlg->ControlAs<QAbstractButton>(1135), Qt::LeftButton);
  EXPECT_EQ(t.dlg->roof()->AktiveKonturseite, 0);
  EXPECT_EQ(t.host.setHandle, before + 2);
}

TEST_F(RoofDialogTest, GableRefusedForTheLastSlopedSide) {
  OpenEditor t;
  // With the other three sides upright at 90 degrees, side 0 is the last one that slopes, and
  // turning it into a gable as well must be refused.
  for (int i : {1, 2, 3}) t.dlg->roof()->Konturseiten[i].Knicke[0].Neigung = 90;
  QTest::mouseClick(t.dlg->ControlAs<QAbstractButton>(1736), Qt::LeftButton);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], DesignText(61722));
  EXPECT_NE(t.Slope(), 90);
  EXPECT_EQ(t.dlg->model().selectedType, roofdlg::kSimple);  // as it was
}

TEST_F(RoofDialogTest, OkWithARejectedFieldKeepsTheDialog) {
  OpenEditor t;
  // Setting the text moves no focus, so accept itself has to check the field.
  t.Edit(1110)->setText("500");  // the covering may be 1 to 100 cm
  t.dlg->accept();
  EXPECT_FALSE(t.dlg->ended());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(Shown()[0].contains("100"));
  // A refused OK keeps the working copy, so the user can correct the field and try again.
  EXPECT_NE(t.dlg->roof(), nullptr);
  t.Edit(1110)->setText("6");
  t.dlg->accept();
  EXPECT_TRUE(t.dlg->ended());
  EXPECT_EQ(t.host.lastExit, 1);
  // After OK the copy stays readable through the dialog, unlike after a cancel, which frees it.
  EXPECT_EQ(t.dlg->roof()->Generelles.DickeEindeckung, 6);
}

TEST_F(RoofDialogTest, HostRefusingTheRoofAtStartUpEndsTheDialog) {
  TestRoof roof;
  Host host;
  host.handleResult = 0;
  CDacheditor2Dlg dlg(nullptr, 1, roof.d, &host, nullptr);
  // A 0 from SetHandle makes Open fail, yet the host is still asked whether it may close and is
  // told of the end with 0, as at a cancel.
  EXPECT_FALSE(dlg.Open());
  EXPECT_EQ(host.canClose, 1);
  EXPECT_EQ(host.lastExit, 0);
  EXPECT_EQ(dlg.roof(), nullptr);  // the copy is freed; the host's roof is its own
  EXPECT_EQ(roof.d->AnzahlKonturseiten, 4);
}

TEST_F(RoofDialogTest, CancelRefusedByTheHostKeepsTheDialog) {
  OpenEditor t;
  // The first reject must change nothing; once the host agrees, the same call ends the dialog and
  // frees the copy.
  t.host.closeResult = 0;
  t.dlg->reject();
  EXPECT_FALSE(t.dlg->ended());
  t.host.closeResult = 1;
  t.dlg->reject();
  EXPECT_TRUE(t.dlg->ended());
  EXPECT_EQ(t.dlg->roof(), nullptr);
}

TEST_F(RoofDialogTest, EntryReplacesTheHostsRoofOnOkOnly) {
  for (bool ok : {true, false}) {
    TestRoof roof;
    DACH_Struktur* original = roof.d;
    static tDachDialogCallBacks table{};
    table.SetHandle = [](DACH_Struktur*) -> int32_t { return 1; };
    // DachEditDialog returns after the dialog has ended, so the timer is set beforehand and fires
    // inside the dialog's event loop, where it finds the editor among the top-level widgets.
    QTimer::singleShot(0, [ok] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CDacheditor2Dlg*>(w); d && d->isVisible()) {
          // The field is not left after this; OK has to pick up 41 by itself.
          d->ControlAs<QLineEdit>(1076)->setText("41");
          ok ? d->accept() : d->reject();
        }
    });
    EXPECT_EQ(DachEditDialog(nullptr, &roof.d, &table, 0, nullptr), ok ? 1 : 0);
    if (ok) {
      // OK puts a new roof behind the caller's pointer, and TestRoof then frees that one. A cancel
      // must leave both the pointer and the slope alone.
      EXPECT_NE(roof.d, original);
      EXPECT_DOUBLE_EQ(roof.d->Konturseiten[0].Knicke[0].Neigung, 41);
    } else {
      EXPECT_EQ(roof.d, original);
      EXPECT_NE(roof.d->Konturseiten[0].Knicke[0].Neigung, 41);
    }
  }
}

TEST_F(RoofDialogTest, ClassicEditorKneeWallFromTheEaves) {
  TestRoof roof;
  Host host;
  CDacheditorDlg dlg(nullptr, 1, roof.d, &host, nullptr);
  ASSERT_TRUE(dlg.Open());
  dlg.slope = 45;
  dlg.overhang = 50;
  dlg.eaves = 260;
  // Passing false copies the members into the controls; true, used elsewhere, reads and checks the
  // controls.
  dlg.UpdateData(false);
  // 45 degrees, clicked on its mark: a radio button takes clicks on its
  // mark and text only, whatever the width of its caption.
  QTest::mouseClick(dlg.ControlAs<QAbstractButton>(1071), Qt::LeftButton, {}, QPoint(6, 10));
  // Over an overhang of 50 a slope of 45 degrees rises by 50, so eaves at 260 give 260 + 50 = 310.
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(1083)->text(), "310");
  EXPECT_FALSE(dlg.Control(1073)->isEnabled());
  dlg.accept();
  EXPECT_DOUBLE_EQ(dlg.roof()->Konturseiten[0].Knicke[0].Neigung, 45);
  // The roof stores the eaves height less the covering's thickness, not the 310 shown in the
  // field.
  EXPECT_NEAR(dlg.roof()->Konturseiten[0].Knicke[0].Hoehe, 260 - dlg.roof()->Generelles.DickeEindeckung, 0.006);
}

TEST_F(RoofDialogTest, InfoCellsAndUnits) {
  // The texts are padded to eight characters. A yard is 0.9144 m, so 12.3456 m becomes 13.50; 10
  // square metres divided by 0.8361 become 11.96 square yards.
  struct Case { double v; int unit; bool area; const char* want; } cases[] = {
      {12.3456, 1, false, "   12.35"}, {12.3456, 4, false, "   13.50"}, {10, 5, true, "   11.96"}};
  for (const Case& c : cases) EXPECT_EQ(RoofInfoText(c.v, c.unit, c.area), ShownDecimals(c.want).toStdString());
  // Without a roof the values stay empty, but the unit labels are still filled in.
  CDachinfoDlg empty(nullptr, 2, nullptr);
  for (const std::string& v : empty.values) EXPECT_TRUE(v.empty());
  EXPECT_EQ(empty.ControlAs<QLabel>(1468)->text(), "m");
  EXPECT_EQ(empty.ControlAs<QLabel>(1497)->text(), "m2");
  TestRoof roof;
  CDachinfoDlg yards(nullptr, 4, roof.d);
  EXPECT_EQ(yards.ControlAs<QLabel>(1492)->text(), "yd");
  EXPECT_FALSE(yards.values[0].empty());
  EXPECT_EQ(yards.values[12], yards.values[13]);  // every valley is the main roof's
}

// Every roof dialog, each page of it, reads as Czech: no German or English
// word, no sign a wrong code page leaves.
TEST_F(RoofDialogTest, EveryRoofDialogShowsCzechTextsOnly) {
  QStringList foreign;
  auto read = [&foreign](QWidget* d) {
    d->show();
    QApplication::processEvents();
    // The lower bound of five texts keeps a dialog that shows nothing from passing as free of
    // foreign words.
    EXPECT_GE(czech_texts::ShownTexts(d).size(), 5) << d->objectName().toStdString();
    foreign << czech_texts::ForeignTexts(d);
  };
  for (int unit : {1, 2}) {
    OpenEditor editor(true);
    read(editor.dlg.get());
    TestRoof roof;
    Host host;
    CDacheditorDlg classic(nullptr, unit, roof.d, &host, nullptr);
    ASSERT_TRUE(classic.Open());
    read(&classic);
    CDachinfoDlg info(nullptr, unit, roof.d);
    read(&info);
    CDrempelassistentDlg assistant(nullptr, unit, roof.d, 1);
    read(&assistant);
  }
  // Findings from all the dialogs are gathered first, so one run reports every one of them.
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

// No label of the roof editors' (both) and the settings' pages is cut: each
// one-line label is as wide as its text.
TEST_F(RoofDialogTest, NoLabelOfTheRoofPagesIsCut) {
  QStringList cut;
  auto read = [&cut](QWidget* d) {
    d->show();
    QApplication::processEvents();
    for (QLabel* l : d->findChildren<QLabel*>()) {
      const QString t = l->text();
      // Only plain one-line text can be measured this way, so empty, multi-line, wrapping and
      // picture labels are left out.
      if (t.isEmpty() || t.contains('\n') || l->wordWrap() || !l->pixmap().isNull()) continue;
      const int need = l->fontMetrics().horizontalAdvance(t);
      // The text is compared with the contents rectangle, which leaves out the label's frame and
      // margins.
      if (need > l->contentsRect().width())
        cut << QString("%1 \"%2\" (%3 of %4)").arg(l->objectName(), t).arg(l->contentsRect().width()).arg(need);
    }
  };
  OpenEditor editor(true);
  read(editor.dlg.get());
  TestRoof roof;
  Host host;
  CDacheditorDlg classic(nullptr, 1, roof.d, &host, nullptr);
  ASSERT_TRUE(classic.Open());
  read(&classic);
  CDachEinstellungenDlg settings(nullptr, 1, nullptr, nullptr, nullptr, nullptr);
  read(&settings);
  EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}

// The labels the roof editors and the roof info write so, read from the
// dialogs shown: the classic editor's timber texture row, the info's eaves
// row without a blank before its colon and the verges' row with one.
TEST_F(RoofDialogTest, TheRoofDialogsShowTheirLabelsAsWritten) {
  TestRoof roof;
  Host host;
  CDacheditorDlg classic(nullptr, 1, roof.d, &host, nullptr);
  ASSERT_TRUE(classic.Open());
  classic.show();
  QApplication::processEvents();
  EXPECT_EQ(classic.ControlAs<QLabel>(1120)->text(), QString::fromUtf8("Konstrukce krovu :"));
  CDachinfoDlg info(nullptr, 1, roof.d);
  info.show();
  QApplication::processEvents();
  const QStringList shown = czech_texts::ShownTexts(&info);
  for (const char* text : {"Okapy: ", "Štítové hrany :"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " in " << shown.join(" | ").toStdString();
  // Guards the eaves row against being aligned with the verges' row, whose blank before the colon
  // is wanted.
  EXPECT_FALSE(shown.contains(QString::fromUtf8("Okapy :")));
}

TEST_F(RoofDialogTest, AssistantFieldsMoveTogether) {
  TestRoof roof;
  DachGenerelles& g = roof.d->Generelles;
  g.DickeKonstruktion = 20, g.DickeEindeckung = 8, g.SparrenDicke = 16, g.Kniestockmass = 25;
  // All sides slope at 45 degrees, so horizontal and vertical distances are equal and the expected
  // values follow by addition.
  for (int i = 0; i < 4; ++i) roof.side(i).Knicke[0].Neigung = 45, roof.side(i).Knicke[0].Hoehe = 300,
                              roof.side(i).Ueberstand = 50;
  // The dimensions were written straight into the structure, so the roof is marked for
  // recalculation before it is computed again.
  roof.d->NeuBerechnen = 1;
  Dach32AusmittlungMansarddachVieleck(1, roof.d);
  CDrempelassistentDlg dlg(nullptr, 1, roof.d, 1);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  auto* ha = dlg.ControlAs<QLineEdit>(1002);
  // The stored height of 300 plus the covering of 8.
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(1017)->text(), "308");
  EXPECT_FALSE(dlg.Control(1020)->isEnabled());
  ha->setFocus();
  ha->selectAll();
  QTest::keyClicks(ha, "368");
  dlg.ControlAs<QLineEdit>(1012)->setFocus();
  // The overhang of 50 at 45 degrees separates the two heights: 368 - 50 = 318. That is 10 above
  // the former 308, the shift which field 1021 shows and shift() returns after OK.
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(1017)->text(), "318");
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(1008)->text(), ShownDecimals("356.72"));
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(1021)->text(), "10");
  EXPECT_TRUE(dlg.Control(1020)->isEnabled());
  static int asked = 0;
  const auto kept = CDrempelassistentDlg::chooseEaves;  // the real question, for the tests after this one
  // The replacement answers 4 without asking anyone, and that answer must come back as the mode.
  // It captures nothing, so the counter is static.
  CDrempelassistentDlg::chooseEaves = [](const bool*) { return ++asked, 4; };
  dlg.accept();
  CDrempelassistentDlg::chooseEaves = kept;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dlg.mode(), 4);
  EXPECT_NEAR(dlg.shift(), 10, 1e-4);
}

}  // namespace

namespace {
// What the connection heard of the editors.
struct Heard {
  std::vector<std::pair<int32_t, void*>> loaded;
  std::vector<std::pair<void*, int32_t>> ended;
} g_heard;

TEST_F(RoofDialogTest, TheConnectionHearsTheEditorFromStartUpToItsEnd) {
  LmConExtension ext{};
  ext.loaded = [](void*, int32_t t, void* d, void*) { g_heard.loaded.push_back({t, d}); };
  ext.ended = [](void*, void* d, int32_t ok) { g_heard.ended.push_back({d, ok}); };
  lmConSetExtension(&ext);
  // One pass ends the editor by OK and the other by cancel; the value is also what the connection
  // must be told at the end.
  for (int ok : {1, 0}) {
    g_heard = {};
    OpenEditor t;
    ASSERT_EQ(g_heard.loaded.size(), 1u);
    EXPECT_EQ(g_heard.loaded[0].first, 229);
    EXPECT_EQ(g_heard.loaded[0].second, t.dlg.get());
    EXPECT_EQ(lmConDialogKnown(t.dlg.get()), 1);
    if (ok) {
      t.Edit(1110)->setText("abc");  // refused: the joins go on
      t.dlg->accept();
      EXPECT_TRUE(g_heard.ended.empty());
      t.Edit(1110)->setText("5");
      t.dlg->accept();
    } else {
      t.dlg->reject();
    }
    // The end is reported once, although OK was pressed twice in the first pass.
    ASSERT_EQ(g_heard.ended.size(), 1u);
    EXPECT_EQ(g_heard.ended[0].first, t.dlg.get());
    EXPECT_EQ(g_heard.ended[0].second, ok);
  }
  // A host refusing the roof at start-up: the connection never hears of it.
  g_heard = {};
  TestRoof roof;
  Host host;
  host.handleResult = 0;
  CDacheditor2Dlg refused(nullptr, 1, roof.d, &host, nullptr);
  EXPECT_FALSE(refused.Open());
  EXPECT_TRUE(g_heard.loaded.empty());
  // The extension is a local variable, so it is taken out before it goes out of scope.
  lmConSetExtension(nullptr);
}
}  // namespace

namespace {
TEST_F(RoofDialogTest, AJoinedPageTakesThePlaceOfTheOwnPagesAndGoesBackAtOk) {
  OpenEditor t;
  // The holder owns the page at first; joining gives the page another parent for the dialog's
  // lifetime, and OK must give it back.
  QWidget holder;
  auto* page = new QWidget(&holder);
  page->setWindowTitle(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  ASSERT_EQ(t.dlg->JoinDialog(page, nullptr, 1, 0), 1);  // what the connection calls
  QTabBar* joining = t.dlg->tabs()->bar();
  // One tab stands for the editor's own pages together, the other for the joined page, named after
  // its window title. Switching shows one and hides the other.
  ASSERT_EQ(joining->count(), 2);
  EXPECT_EQ(joining->tabText(1), page->windowTitle());
  EXPECT_FALSE(t.dlg->Control(9100)->isVisible());  // the own pages give way
  EXPECT_TRUE(page->isVisible());
  joining->setCurrentIndex(0);
  EXPECT_TRUE(t.dlg->Control(9100)->isVisible());
  EXPECT_FALSE(page->isVisible());
  t.dlg->accept();
  EXPECT_EQ(page->parentWidget(), &holder);
}
}  // namespace

namespace {
TEST_F(RoofDialogTest, PreviewWithoutAnEditAsksNothingOfTheHost) {
  OpenEditor t;
  const int before = t.host.setHandle;
  QTest::mouseClick(t.dlg->ControlAs<QAbstractButton>(1063), Qt::LeftButton);
  EXPECT_EQ(t.host.setHandle, before);
  EXPECT_EQ(t.dlg->model().history.UndoCount(), 0);
  t.Edit(1109)->setFocus();
  // Real key presses are needed, because setText does not make a QLineEdit report an edit by the
  // user.
  QTest::keyClicks(t.Edit(1109), "1");  // typing sets the flag
  QTest::mouseClick(t.dlg->ControlAs<QAbstractButton>(1063), Qt::LeftButton);
  // Typing and the click on the preview button together must count as one change, with one call to
  // the host and one undo step.
  EXPECT_EQ(t.host.setHandle, before + 1);
  EXPECT_EQ(t.dlg->model().history.UndoCount(), 1);
}

TEST_F(RoofDialogTest, InMetresTheLabelsAndRangesFollowTheUnit) {
  TestRoof roof;
  Host host;
  CDacheditor2Dlg dlg(nullptr, 2, roof.d, &host, nullptr);
  ASSERT_TRUE(dlg.Open());
  EXPECT_EQ(dlg.ControlAs<QLabel>(1142)->text(), "m");
  EXPECT_EQ(dlg.ControlAs<QLabel>(1320)->text(), QString::fromUtf8("°"));  // degrees stay, as Czech writes them
  EXPECT_EQ(dlg.ControlAs<QLineEdit>(1074)->text(), ShownDecimals("0.5"));  // the overhang of 50 cm
  // 2 m are 200 cm, above the limit of 100 cm. The message must give the range in the dialog's
  // unit, where the lower limit of 1 cm reads 0.01.
  dlg.ControlAs<QLineEdit>(1110)->setText("2");
  EXPECT_FALSE(dlg.UpdateData(true));
  ASSERT_FALSE(Shown().empty());
  EXPECT_TRUE(Shown().back().contains(ShownDecimals("0.01"))) << Shown().back().toStdString();
  dlg.ControlAs<QLineEdit>(1110)->setText("0.06");
  EXPECT_TRUE(dlg.UpdateData(true));
  dlg.accept();
  // The roof keeps centimetres whatever unit the dialog shows, so 0.06 m arrives as 6.
  EXPECT_NEAR(dlg.roof()->Generelles.DickeEindeckung, 6, 1e-4);
}
}  // namespace
