// The element data dialog driven through its controls: an element's data
// shown, the keys of the floating window going to the input gate, change
// mode for one and for two elements, select mode with its operators, the
// link fields and their chooser, the note on the missing catalogue, and the
// place kept in the main ini file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "shell/elemactions.h"
#include "shell/eventgate.h"
#include "app/ui/editdatadlg.h"
#include "app/ui/qtpump.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/tests/pumpedkeys.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/eventqueue.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/elements/elemlinks.h"
#include "kernel/base/editlengths.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "testing/dbftable.h"

namespace {

// The kernel hands its message texts out in the OEM code page, so they go through UTF-8 before
// they can be compared with what a label shows.
QString Msg(int16_t n) {
  ShortStr<255> t;
  GetMsgText16(n, t, t.cap);
  return QString::fromStdString(plat::OemToUtf8(t.view()));
}

// Only a press is sent, no release. sendEvent delivers at once, so the widget has handled the key
// when this returns and the event may live on the stack. The widget gets it whether or not it has
// the focus.
void Key(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
}

// Qt's codes for Latin letters are those of the capitals, so "x" goes out as code 0x58 with the
// text "x"; digits and the comma keep their own code.
void Type(QWidget* w, const QString& chars) {
  for (QChar c : chars) Key(w, c.toUpper().unicode(), QString(c));
}

// Acts on the modal dialog once it is shown.
void OnModal(std::function<void(QWidget*)> act, int tries = 200) {
  // Must be called before the dialog is opened: opening it in a mode blocks the test, and this
  // timer then fires from the dialog's own loop. The first look comes at 0 ms, then up to 199 more
  // at 10 ms each, about two seconds in all. If no modal window has come up by then, `act` is not
  // called.
  QTimer::singleShot(tries == 200 ? 0 : 10, [act, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w && tries > 1) return OnModal(act, tries - 1);
    if (w) act(w);
  });
}

// Each test gets a drawing with one wall, an empty element selection and a freshly created dialog.
// The selection set, the catalogue and the input gate are reached through global functions, so
// both SetUp and TearDown put them in order; otherwise a browser hooked in by one test would still
// be there in the next. The dialog is created last and destroyed first, so that the gate is there
// for as long as the dialog lives.
class EditDataTest : public SessionFixture {
 protected:
  void SetUp() override {
    TestQtApp();
    SessionFixture::SetUp();
    CfgPathsInit(dir_.string() + "/");
    KeyConversionDefaults();
    EventGateCreate();
    ElemCatalogue() = TElemCatalogue{};
    wall_ = AddWall(pen_, 0, 0, 4000, 0, 300, 0, 2500);
    SelSetClear(kElemDataSet);
    dlg_ = EditDataCreate(nullptr);
  }
  void TearDown() override {
    EditDataDestroy();
    ElemCatalogue() = TElemCatalogue{};
    SelSetClear(kElemDataSet);
    EventGateFree();
    CfgPathsInit("");
    SessionFixture::TearDown();
  }
  // A failing ASSERT marks the test as failed but leaves only this helper; the calling test runs
  // on.
  void Select(TEntRec& e) { ASSERT_TRUE(SelSetAdd(kElemDataSet, e)); }
  // What the window puts into the gate while the kernel waits for input.
  std::vector<int16_t> Typed(std::function<void()> act) {
    // Keys left over from an earlier step would otherwise be counted as the result of `act`.
    EventQueueClear(InputEventQueue());
    // Queued, not called: `act` runs once the pump below turns the Qt loop, which is the state the
    // dialog meets in the running program.
    QMetaObject::invokeMethod(qApp, act, Qt::QueuedConnection);
    return PumpedKeys(*EventGate(), pump_);
  }
  // The text as the record holds it, with no conversion from the OEM code page; good for
  // comparisons with plain ASCII such as "12.5" or ">=".
  static std::string Text(const TElemData* r, int n) { return ElemField(*r, n).Text.str(); }

  TLineAttr pen_{7, 1, 1, 0, 314.96f, 0};
  TEntRec wall_;
  TDlgEditData* dlg_ = nullptr;
  TQtGatePump pump_;
};

TEST_F(EditDataTest, ShowsTheSelectedElementsOwnDataAndSaysTheCatalogueIsMissing) {
  Select(wall_);
  // Mode 0 only shows the floating window and returns false at once. Modes 1 (change) and 2
  // (select) run a modal loop and return true on OK, false on cancel, so they need an OnModal call
  // before them.
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 0));
  EXPECT_TRUE(dlg_->isVisible());
  const TElemData* r = dlg_->ChangeRecord();
  EXPECT_EQ(dlg_->windowTitle().toStdString(), plat::OemToUtf8(r->Caption.view()));
  // The comparison above would also hold if both captions were empty.
  EXPECT_FALSE(dlg_->windowTitle().isEmpty());
  // Row 1: the type label after its five characters ("Typ: Zeď").
  EXPECT_EQ(dlg_->Label(1)->text(), Msg(2709).mid(5));
  EXPECT_EQ(dlg_->Label(2)->text(), QString()) << "row label 2704 is blank";
  // Display only: what the element holds, read-only; empty entries hidden.
  for (int n : {2, 3, 5, 6, 8, 10, 12, 14, 16, 18, 20, 23, 26, 29, 32, 33}) {
    // Controls are looked up by the number of the record entry they show, the same number
    // ElemField takes.
    TDataEdit* ed = dlg_->Edit(n);
    ASSERT_NE(ed, nullptr) << n;
    EXPECT_EQ(ed->objectName(), QString("Edit%1").arg(n));
    EXPECT_TRUE(ed->isReadOnly()) << n;
    EXPECT_EQ(ed->isVisible(), !ElemField(*r, n).Text.empty()) << n;
    EXPECT_EQ(ed->text().toStdString(), plat::OemToUtf8(ElemField(*r, n).Text.view())) << n;
    EXPECT_FALSE(ed->HasLinkButton()) << n;
  }
  EXPECT_FALSE(dlg_->Edit(26)->text().isEmpty()) << "the wall's thickness";
  for (int n : {21, 24, 27, 30}) EXPECT_EQ(dlg_->Edit(n), nullptr);
  for (int n : {1, 7, 9, 11}) {
    ASSERT_NE(dlg_->Combo(n), nullptr);
    EXPECT_FALSE(dlg_->Combo(n)->isEnabled()) << n;
  }
  EXPECT_EQ(dlg_->Combo(1)->objectName(), "ComboBox1");
  // A combo box's object name does not follow its entry number: entry 31 is ComboBox13.
  EXPECT_EQ(dlg_->Combo(31)->objectName(), "ComboBox13");
  EXPECT_TRUE(dlg_->PUserInfo->isVisible());
  EXPECT_EQ(dlg_->LUserInfo->text(), Msg(kMsgNoCatalogue));
  EXPECT_FALSE(dlg_->ButtonOK->isVisible());
  EXPECT_EQ(dlg_->ChangeEntities->toolTip(), QString::fromUtf8("Změna aktivního elementu <backspace>"));
}

// With nothing identified the window names itself and says why it is empty.
TEST_F(EditDataTest, NothingIdentifiedGivesACaptionAndTheReason) {
  // An empty selection is no reason to stay hidden: the window opens, and the return value is the
  // same false as with an element.
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 0));
  EXPECT_TRUE(dlg_->isVisible());
  EXPECT_EQ(dlg_->windowTitle(), QString::fromUtf8("Data prvku"));
  EXPECT_TRUE(dlg_->PUserInfo->isVisible());
  EXPECT_TRUE(dlg_->LUserInfo->text().startsWith(QString::fromUtf8("Není identifikován žádný prvek")))
      << dlg_->LUserInfo->text().toStdString();
  // Once an element is identified, its data and caption follow.
  Select(wall_);
  dlg_->EditDataAction(kElemDataSet, 0);
  EXPECT_EQ(dlg_->windowTitle().toStdString(), plat::OemToUtf8(dlg_->ChangeRecord()->Caption.view()));
  EXPECT_EQ(dlg_->LUserInfo->text(), Msg(kMsgNoCatalogue));
}

TEST_F(EditDataTest, TheFloatingWindowPassesItsKeysToTheGate) {
  Select(wall_);
  dlg_->EditDataAction(kElemDataSet, 0);
  // The wall's thickness is an entry with text in it, so a Backspace handled by the field itself
  // would show as a changed text.
  TDataEdit* ed = dlg_->Edit(26);
  const QString before = ed->text();
  // In a field, or in the window with none of its fields focused (Tab then
  // must not just move the focus into the first field).
  for (QWidget* w : {static_cast<QWidget*>(ed), static_cast<QWidget*>(dlg_)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(Typed([w] { Key(w, Qt::Key_Backspace); }), std::vector<int16_t>{8});
    EXPECT_EQ(ed->text(), before);
    EXPECT_EQ(Typed([w] { Key(w, Qt::Key_Tab); }), std::vector<int16_t>{9});
  }
  // The two actions give the same codes as the keys: 8 as Backspace for change, 9 as Tab for
  // select.
  EXPECT_EQ(Typed([this] { dlg_->ChangeEntities->trigger(); }), std::vector<int16_t>{8});
  EXPECT_EQ(Typed([this] { dlg_->SelectEntities->trigger(); }), std::vector<int16_t>{9});
  // Escape does nothing while no mode runs: the window stays.
  EXPECT_TRUE(Typed([ed] { Key(ed, Qt::Key_Escape); }).empty());
  EXPECT_TRUE(dlg_->isVisible());
  // Closing the window ends the running menu (Shift+F10).
  EXPECT_EQ(Typed([this] { dlg_->close(); }), std::vector<int16_t>{349});
  EXPECT_FALSE(dlg_->isVisible());
}

TEST_F(EditDataTest, ChangingTwoElementsStartsEmptyAndTakesOnlyWhatWasTyped) {
  // This wall differs from the first in one number, 240 against 300, and shares others. The fields
  // start empty all the same, for equal values as well as for different ones.
  TEntRec second = AddWall(pen_, 0, 2000, 4000, 2000, 240, 0, 2500);
  Select(wall_);
  Select(second);
  // Set just before OK is clicked, so it shows that the checks in the modal loop were really
  // reached.
  bool checked = false;
  OnModal([this, &checked](QWidget* w) {
    EXPECT_EQ(w, dlg_);
    EXPECT_TRUE(dlg_->ButtonOK->isVisible());
    EXPECT_FALSE(dlg_->ChangeEntities->isEnabled());
    for (int n : {2, 3, 5, 6, 8, 10, 12, 14, 16, 18, 20, 23, 26, 29, 32, 33})
      EXPECT_TRUE(dlg_->Edit(n)->text().isEmpty()) << n;
    TDataEdit* ed = dlg_->Edit(10);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_FALSE(ed->isReadOnly());
    ed->setFocus();
    Type(ed, "12x,5");  // x is not allowed; the comma becomes a point
    EXPECT_EQ(ed->text(), "12.5");
    checked = true;
    dlg_->ButtonOK->click();
  });
  EXPECT_TRUE(dlg_->EditDataAction(kElemDataSet, 1));
  EXPECT_TRUE(checked);
  const TElemData* r = dlg_->ChangeRecord();
  EXPECT_EQ(Text(r, 10), "12.5");
  // The Changed marks tell typed entries from untouched ones: of all entries only number 10 may
  // carry a 1, though the others are empty in the dialog too.
  for (int n = 1; n <= kElemFields; ++n) EXPECT_EQ(ElemField(*r, n).Changed, n == 10 ? 1 : 0) << n;
  EXPECT_FALSE(dlg_->ButtonOK->isVisible());
  EXPECT_TRUE(dlg_->ChangeEntities->isEnabled());
  EXPECT_TRUE(dlg_->isVisible()) << "floating again";
}

TEST_F(EditDataTest, EscapeCancelsAModeAndF10ConfirmsIt) {
  Select(wall_);
  OnModal([this](QWidget*) {
    Type(dlg_->Edit(10), "99");
    Key(dlg_->Edit(10), Qt::Key_Escape);
  });
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 1));
  EXPECT_NE(Text(dlg_->ChangeRecord(), 10), "99") << "read again from the element";
  // F10 is sent to a field nobody typed into: it confirms the mode from there, and OK without a
  // change still returns true.
  OnModal([this](QWidget*) { Key(dlg_->Edit(8), Qt::Key_F10); });
  EXPECT_TRUE(dlg_->EditDataAction(kElemDataSet, 1));
  // Nothing selected: change mode does not open.
  SelSetClear(kElemDataSet);
  // No OnModal call stands before these two, so they must return without opening a modal loop;
  // nothing would end it. Mode 7 does not exist and is refused in the same way.
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 1));
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 7));
}

TEST_F(EditDataTest, SelectModeStoresTheChosenOperatorAndTheCriteriaOutliveTheSelection) {
  Select(wall_);
  OnModal([this](QWidget*) {
    QComboBox* op = dlg_->Combo(7);
    ASSERT_TRUE(op->isVisible());
    ASSERT_TRUE(op->isEnabled());
    EXPECT_EQ(op->count(), 7);
    EXPECT_EQ(op->currentText(), "");
    // Chosen by its text, so the order of the seven operators does not matter here.
    op->setCurrentIndex(op->findText(">="));
    dlg_->ButtonOK->click();
  });
  EXPECT_TRUE(dlg_->EditDataAction(kElemDataSet, 2));
  EXPECT_TRUE(dlg_->CriteriaSet());
  // The criteria live in a record of their own, apart from ChangeRecord, which is why they can
  // outlast the selected elements.
  EXPECT_EQ(Text(dlg_->SelectRecord(), 7), ">=");
  EXPECT_EQ(ElemField(*dlg_->SelectRecord(), 7).Changed, 1);
  // The selection becomes empty: the criteria stay shown, change is off.
  SelSetClear(kElemDataSet);
  dlg_->EditDataAction(kElemDataSet, 0);
  EXPECT_FALSE(dlg_->ChangeEntities->isEnabled());
  EXPECT_TRUE(dlg_->SelectEntities->isEnabled());
  EXPECT_EQ(dlg_->Combo(7)->currentText(), ">=");
  // Cancelled criteria get their texts back.
  Select(wall_);
  // The new operator is set only in the control; after Cancel the record must still hold the ">="
  // from the first run.
  OnModal([this](QWidget*) {
    dlg_->Combo(7)->setCurrentIndex(dlg_->Combo(7)->findText("<>"));
    dlg_->ButtonCancel->click();
  });
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 2));
  EXPECT_EQ(Text(dlg_->SelectRecord(), 7), ">=");
}

// Takes the place of the table browser. It ignores what it is asked for and returns the same key
// and file each time, written within the capacities passed in. It is static so that its address
// can be stored in the catalogue's function pointer.
struct Browser {
  static int16_t Browse(PCStr, PStr key, int keyCap, int32_t, PStr file, int fileCap, int16_t& close) {
    StrFromView(key, keyCap, "W24");
    StrFromView(file, fileCap, "WALLS.DBF");
    close = 13;
    return 0;
  }
};

TEST_F(EditDataTest, ALinkFieldCannotBeTypedIntoItsButtonChoosesAValue) {
  // Joining an empty name to the folder gives the path its closing separator.
  SetConfigPath(kPathDbTables, (dir_ / "").string());
  // The wall is linked to W30 while the browser returns W24, so a chosen value can be told from
  // the one already there.
  WriteDbfTable((dir_ / "WALLS.dbf").string(), {{"KOD", 8}, {"TLOUSTKA", 8}, {"DRUH", 8}},
                {DbfTestRow{{"W30", "0.3", "volny"}}, DbfTestRow{{"W24", "0.24", "volny"}}});
  ShortStr<8> linkName;
  Link1Name(wall_, linkName);
  ASSERT_TRUE(EntSetDbLink(wall_, ShortStr<8>("WALLS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<8>("W30"),
                           linkName));
  Select(wall_);
  // Without the catalogue: the chooser says so and nothing changes.
  OnModal([this](QWidget*) {
    TDataEdit* link = dlg_->Edit(2);
    EXPECT_TRUE(link->isReadOnly());
    EXPECT_TRUE(link->HasLinkButton());
    const QString before = link->text();
    Type(link, "abc");
    EXPECT_EQ(link->text(), before);
    Key(link, Qt::Key_Backspace);
    EXPECT_EQ(link->text(), before);
    EXPECT_TRUE(dlg_->PUserInfo->isVisible());
    EXPECT_EQ(dlg_->LUserInfo->text(), Msg(kMsgNoCatalogue));
    dlg_->ButtonCancel->click();
  });
  EXPECT_FALSE(dlg_->EditDataAction(kElemDataSet, 1));
  EXPECT_FALSE(dlg_->Edit(2)->HasLinkButton()) << "no link buttons after the mode";

  // With the table browser: the link button chooses, Delete clears.
  ElemCatalogue().browse = &Browser::Browse;
  OnModal([this](QWidget*) {
    TDataEdit* link = dlg_->Edit(2);
    link->LinkButton()->trigger();
    EXPECT_EQ(link->text(), "W24");
    EXPECT_EQ(dlg_->Edit(3)->text(), "WALLS.DBF");
    // Deleting does not leave the link field blank: it shows the "cleared" message text, while the
    // file name in entry 3 does become empty. The button then chooses again, so the record ends
    // with W24.
    Key(link, Qt::Key_Delete);
    EXPECT_EQ(link->text(), Msg(kMsgValueCleared));
    EXPECT_TRUE(dlg_->Edit(3)->text().isEmpty());
    link->LinkButton()->trigger();
    dlg_->ButtonOK->click();
  });
  EXPECT_TRUE(dlg_->EditDataAction(kElemDataSet, 1));
  const TElemData* r = dlg_->ChangeRecord();
  EXPECT_EQ(Text(r, 2), "W24");
  // ElemLink takes a record it may change, hence the cast; it is only read here. Link 1 is the one
  // behind entry 2, and its key must agree with the entry's text.
  EXPECT_EQ(ElemLink(*const_cast<TElemData*>(r), 1).Key.str(), "W24");
  EXPECT_EQ(ElemField(*r, 2).Changed, 1);
}

TEST_F(EditDataTest, LeavingAFieldRunsItsCalculation) {
  // A ceiling on a layer: its base (entry 10) and height (12) add up to its top (14).
  TEntRec slab = AddClosedPline({{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}});
  slab.pln.Typ = 2;
  // The changed type has to be written to the drawing before the element is selected and read by
  // the dialog.
  ASSERT_TRUE(EntUpdate(slab));
  Select(slab);
  // Writes a length the way the edit fields do, so the expected texts follow the same units and
  // format as the dialog.
  auto len = [](float v) {
    ShortStr<80> t;
    SignedLenToEditStr(t, v, t.cap);
    return QString::fromStdString(plat::OemToUtf8(t.view()));
  };
  OnModal([this, len](QWidget*) {
    TDataEdit* base = dlg_->Edit(10);
    ASSERT_FALSE(base->isReadOnly());
    // setText does not move the focus, so leaving the field is played by hand. Entry 14 is never
    // set here: 1000 in entry 10 and 250 in entry 12 must give 1250 there.
    QFocusEvent out(QEvent::FocusOut);
    base->setText(len(1000));
    QApplication::sendEvent(base, &out);
    dlg_->Edit(12)->setText(len(250));
    QApplication::sendEvent(dlg_->Edit(12), &out);
    EXPECT_EQ(dlg_->Edit(14)->text(), len(1250));
    dlg_->ButtonOK->click();
  });
  EXPECT_TRUE(dlg_->EditDataAction(kElemDataSet, 1));
  EXPECT_EQ(QString::fromStdString(plat::OemToUtf8(ElemField(*dlg_->ChangeRecord(), 14).Text.view())), len(1250));
}

TEST_F(EditDataTest, TheStoredPlaceAndSizeComeBack) {
  // The dialog made in SetUp has to go first: it writes its own size to the ini file when
  // destroyed, and the stored values are read when a dialog is created.
  EditDataDestroy();
  {
    plat::IniFile ini(MainIniFileName());
    ini.WriteInteger("EDITDATADLG", "Left", 40);
    ini.WriteInteger("EDITDATADLG", "Top", 50);
    ini.WriteInteger("EDITDATADLG", "Width", 100);
    ini.WriteInteger("EDITDATADLG", "Height", 100);
  }
  dlg_ = EditDataCreate(nullptr);
  EXPECT_EQ(dlg_->size(), QSize(100, 100));
  EXPECT_EQ(dlg_->pos(), QPoint(40, 50));
  // A size unlike both the stored 100 x 100 and the default 270 x 501, so that finding it in the
  // ini file proves it was written on destruction.
  dlg_->resize(300, 420);
  EditDataDestroy();
  plat::IniFile ini(MainIniFileName());
  EXPECT_EQ(ini.ReadInteger("EDITDATADLG", "Width", 0), 300);
  EXPECT_EQ(ini.ReadInteger("EDITDATADLG", "Height", 0), 420);
  // Without stored values the form opens at 270 x 501.
  ini.EraseSection("EDITDATADLG");
  dlg_ = EditDataCreate(nullptr);
  EXPECT_EQ(dlg_->size(), QSize(270, 501));
}

}  // namespace
