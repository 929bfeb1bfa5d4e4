// The window and door dialogs: the controllers, enabling, value exchange by
// id, OK and cancel orders as the host and the connection see them, whole
// sessions through the exports on fitout's records, the element sheets'
// file, and the picture reader.
#include <gtest/gtest.h>
#include <QFile>

#include <tuple>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "design/dialogs/base/dib.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/tests/dialog_steps.h"
#include "design/dialogs/windows/elementsheet.h"
#include "design/dialogs/windows/fensterdlg.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

namespace {

// The letters with háček and čárka make a byte mix-up visible: the string is UTF-8 here, while the
// element file is expected to hold its ANSI form, so the name has to survive the conversion both
// ways.
const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// ---- the fake host and connection: one call log ----------------------------------------

std::vector<std::string>& Log() {
  static std::vector<std::string> v;
  return v;
}
// The dialog whose step is running at the moment, set and restored by Opened. It is null outside a
// step, and Visible() then answers " hidden", so a host call that arrives after the step has
// returned is logged as hidden as well.
QDialog*& Current() {
  static QDialog* d = nullptr;
  return d;
}
// What HCanClose answers: 1 lets a cancel through, 0 vetoes it. SetUp puts it back to 1, so a test
// that sets 0 does not affect the next one.
int32_t g_canClose = 1;
std::string Visible() { return Current() && Current()->isVisible() ? " shown" : " hidden"; }
int32_t HInit(WidgetHandle, void*, int32_t n, WidgetHandle*) { return Log().push_back("init " + std::to_string(n)), 0; }
// Adds whether the dialog was still on screen when the host heard of the end. The construction
// dialogs are expected to report while shown and the settings dialogs after hiding, a difference
// the number alone would not show.
int32_t HExit(int ok) { return Log().push_back("exit " + std::to_string(ok) + Visible()), 0; }
int32_t HSet(void*) { return Log().push_back("set"), 0; }
int32_t HSel(int32_t p, int32_t i) { return Log().push_back("sel " + std::to_string(p) + " " + std::to_string(i)), 0; }
int32_t HQuery(int32_t p) { return Log().push_back("query " + std::to_string(p)), 0; }
int32_t HSetData(void*, uint32_t, uint32_t p, const DlgTransferVariant*) {
  return Log().push_back("setdata " + std::to_string(p)), 1;
}
// Answers a whole number (type 1, value 42) for whatever id is asked. A return of 1 from a
// dialog's GetData for a texture box therefore means the question was passed on to here.
int32_t HGetData(void*, uint32_t, uint32_t p, DlgTransferVariant* v) {
  *v = {1, 1, 42};
  return Log().push_back("getdata " + std::to_string(p)), 1;
}
// The interface hands out char***, so the names are writable arrays with static lifetime and stay
// valid after HTextures returns. There are two names on purpose: a dialog with three texture boxes
// finds no name for its third, which the ini test uses.
char g_tex0[] = "Holz", g_tex1[] = "Marmor";
char* g_textures[] = {g_tex0, g_tex1};
int32_t HTextures(char*** names, int32_t* count) {
  *names = g_textures, *count = 2;
  return 1;
}
int32_t HCanClose() { return Log().push_back("canclose"), g_canClose; }
// Filled by position, so the functions have to stand in the order in which the structure declares
// its members.
tFensterDialogCallBacks g_table = {HInit, HExit, HSet, HSel, HQuery, HSetData, HGetData, HTextures, HCanClose};

// The connection's side of the ending. It writes to the same log as the host's calls, which makes
// the order between "end" and "exit" testable.
void Ended(void*, void*, int32_t ok) { Log().push_back("end " + std::to_string(ok)); }

// Collects what the dialogs report through the message hook, so that a test can check both that a
// message came and which bounds it names.
std::vector<QString>& Messages() {
  static std::vector<QString> v;
  return v;
}
void Message(QWidget*, const QString& t) { Messages().push_back(t); }

// Takes the next scripted step for a dialog that has just opened and runs it from the event loop
// through a timer of zero length, once the dialog is really running. A dialog opened without a
// waiting step is left alone and nothing closes it, so each step has to be queued before the call
// that opens its dialog.
void Opened(QDialog* d) {
  auto step = NextStep(d);
  if (!step) return;
  // The dialog is the timer's context object: if it is destroyed before the timer fires, the step
  // is dropped instead of running on a dead pointer.
  QTimer::singleShot(0, d, [d, step] {
    // Steps nest when a step opens a second dialog. Keeping the outer dialog and putting it back
    // means that, after the inner one has closed, Visible() speaks of the outer one again.
    QDialog* outer = Current();
    Current() = d;
    step(d);
    Current() = outer;
  });
}

// fitout, loaded beside the library as a host has it.
const FitoutCalls& Fit() {
  static bool loaded = [] {
    plat::LoadLibrary(FITOUT_SO);
    FitoutRebind();
    return true;
  }();
  (void)loaded;
  return Fitout();
}

// Makes a window of the given kind with a zeroed result record. When the creation succeeds the
// record stays with the window and Delete releases it; when it fails nobody else holds the record,
// so it is freed here. It comes from calloc and therefore has to go back through free.
FENSTER* NewWindow(int kind) {
  FENSTER* w = nullptr;
  auto* r = static_cast<FENSTER_ERGEBNIS*>(std::calloc(1, sizeof(FENSTER_ERGEBNIS)));
  if (!Fit().Erzeuge(kind, &w, 0.32f, 2.5f, r)) std::free(r);
  return w;
}
// The result record goes first, because it is reached through the window that the second call
// destroys.
void Delete(FENSTER*& w) {
  FreeErgebnis(w);
  Fit().Loesche(&w);
}

// The exchange variant has one 32-bit value for all types, so a float travels as its bit pattern
// and not as a converted number: 120 is carried as 0x42F00000. Copying the bytes with memcpy
// avoids reading the field through a pointer of the wrong type.
float F(const DlgTransferVariant& v) {
  float f;
  std::memcpy(&f, &v.value, 4);
  return f;
}
// The counterpart of F: marks the variant as type 2, the float type, and stores the bits. A whole
// number is sent as type 1 with the plain value instead.
DlgTransferVariant Fv(float f) {
  DlgTransferVariant v{1, 2, 0};
  std::memcpy(&v.value, &f, 4);
  return v;
}

class WindowsTest : public ::testing::Test {
 protected:
  // The application object comes first, because widgets cannot be made without it, and fitout is
  // loaded before a window is asked for. The log, messages and steps are static and outlive a
  // test, so they are emptied here. The unit is set to cm on each run, as some tests switch to mm.
  void SetUp() override {
    TestApp();
    Fit();
    Log().clear();
    Messages().clear();
    Steps().clear();
    g_canClose = 1;
    SetDesignMessageProc(&Message);
    SetDialogOpenedProc(&Opened);
    LmConExtension ext{};
    ext.ended = &Ended;
    lmConSetExtension(&ext);
    DialogSetzeMassEinheit(1);
  }
  // A step left over means that its dialog was not opened, and the expectations inside that step
  // did not run. Without this check such a test would pass silently. The hooks are removed
  // afterwards, so tests without this fixture do not run into them.
  void TearDown() override {
    EXPECT_TRUE(Steps().empty()) << "a scripted dialog did not open";
    lmConSetExtension(nullptr);
    SetDialogOpenedProc(nullptr);
    SetDesignMessageProc(nullptr);
  }
};

// ---- controllers ---------------------------------------------------------------------------

TEST_F(WindowsTest, HostControllerCallsTheTableOnlyWhenOneWasGiven) {
  // Without a table the controller answers for itself: -1 for the handle, 1 for "may close", so
  // that a dialog without a host can still be cancelled, and 0 for the rest. The empty log shows
  // that nothing reached the host functions.
  CFensterHostCB none(nullptr), host(&g_table);
  CFensterPreviewCB own(&g_table);
  EXPECT_EQ(none.IsOldVersion(), 0);
  EXPECT_EQ(host.IsOldVersion(), 1);
  EXPECT_EQ(own.IsOldVersion(), 0);  // the library's preview is always taken
  EXPECT_EQ(none.SetHandle(nullptr), -1);
  EXPECT_EQ(none.CanClose(), 1);
  EXPECT_EQ(none.InitDialogNew(nullptr, 0, nullptr), 0);
  EXPECT_TRUE(Log().empty());
  host.SetHandle(nullptr);
  host.SelChange(1, 2);
  EXPECT_EQ(Log(), (std::vector<std::string>{"set", "sel 1 2"}));
}

// ---- construction dialogs: enabling, exchange, orders -----------------------------------------

struct Opening {
  // Changes the record between its creation and the opening of the dialog, so the enabling tested
  // is the one worked out on opening, not a reaction to an edit.
  std::function<void(FENSTER_KONSTRUKTION*)> set;
  int kind;
  // Pairs of a control id and whether that control has to be enabled.
  std::vector<std::pair<int, bool>> enabled;
};

// Each case gets its own new window, so a setting of one case does not carry over to the next.
// Example: with FV_AL_dAnzahlPfosten at 0 the controls 1168 and 1169 are off, but 1166, where the
// count itself is typed, stays on; with 2 both are on.
TEST_F(WindowsTest, EnablingFollowsKindAndRecord) {
  const Opening cases[] = {
      {[](FENSTER_KONSTRUKTION* k) { k->FK_eAnschlag = 5; }, 0, {{1161, false}, {1151, false}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FK_eAnschlag = 3, k->FV_ST_dStichUnten = 0; }, 0, {{1161, true}, {1155, true}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FV_ST_dStichUnten = 10; }, 0, {{1155, false}, {1157, false}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FK_lNurWandoeffnung = 1; }, 1, {{1153, false}, {1167, false}, {1166, false}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FK_lNurWandoeffnung = 0, k->FV_AL_dAnzahlPfosten = 0; }, 1,
       {{1168, false}, {1169, false}, {1166, true}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FV_AL_dAnzahlPfosten = 2; }, 1, {{1168, true}, {1169, true}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_lBruestungsElementAusgefuellt = 0; },
       2, {{1159, false}, {1162, false}, {1183, true}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 7; }, 2,
       {{1179, true}, {1655, false}}},
      {[](FENSTER_KONSTRUKTION* k) { k->FV_TE_lMitOberlicht = 0; }, 2, {{1179, false}, {1636, false}}},
  };
  for (const Opening& c : cases) {
    FENSTER* w = NewWindow(c.kind);
    ASSERT_NE(w, nullptr);
    c.set(w->F_pKonstruktion);
    CFensterHostCB cb(nullptr);
    // The case is captured by reference. That holds because the step runs inside ShowWindowDialog,
    // which returns while the case is still alive.
    Steps().push_back([&c](QDialog* d) {
      for (auto [id, on] : c.enabled) EXPECT_EQ(Ctl(d, id)->isEnabled(), on) << "kind " << c.kind << " id " << id;
      d->reject();
    });
    EXPECT_EQ(ShowWindowDialog(nullptr, &w, &cb, nullptr), 0);
    Delete(w);
  }
}

// In these dialogs SetData with a field's id just fills the field, and id 0 applies what has
// gathered. Two writes followed by id 0 therefore give a single "set". A host that leaves out the
// closing id 0 changes its fields but not the record.
TEST_F(WindowsTest, ConstructionDialogsApplyExchangedValuesOnlyOnIdZero) {
  FENSTER* w = NewWindow(1);
  CFensterHostCB cb(&g_table);
  Steps().push_back([](QDialog* q) {
    auto* d = static_cast<CFensterDialog*>(q);
    // The opening has already logged calls to the host. Clearing here leaves what the exchange
    // below causes.
    Log().clear();
    DlgTransferVariant v = Fv(120);
    EXPECT_EQ(d->SetData(0, 1104, &v), 1);
    v = {1, 1, 3};
    EXPECT_EQ(d->SetData(0, 1166, &v), 1);
    EXPECT_TRUE(Log().empty());  // nothing applied yet
    v = {};
    EXPECT_EQ(d->SetData(0, 0, &v), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"set"}));
    EXPECT_EQ(d->GetData(0, 1104, &v), 1);
    EXPECT_EQ(v.type, 2);
    EXPECT_FLOAT_EQ(F(v), 120);
    EXPECT_EQ(d->GetData(0, 4711, &v), 0);  // only the settings dialogs answer the kind
    EXPECT_EQ(d->GetData(0, 1155, &v), 1);  // a texture box goes to the host
    EXPECT_EQ(d->GetData(0, 9999, &v), 0);
    d->reject();
  });
  ShowWindowDialog(nullptr, &w, &cb, nullptr);
  Delete(w);
}

// The total height of the top-light dialog is worked out from its parts: a
// write of it is accepted and changes nothing, neither now nor on applying.
TEST_F(WindowsTest, TheTotalHeightOfTheTopLightDialogIgnoresAWrite) {
  FENSTER* w = NewWindow(2);
  CFensterHostCB cb(&g_table);
  Steps().push_back([](QDialog* q) {
    auto* d = static_cast<CFensterDialog*>(q);
    DlgTransferVariant v{};
    ASSERT_EQ(d->GetData(0, 1712, &v), 1);
    EXPECT_EQ(v.type, 2);
    const float total = F(v);
    EXPECT_GT(total, 0);
    Log().clear();
    // The attempt is far from the computed total, so a write that took effect would be seen in
    // either of the two readings: the one right after it and the one after id 0 has applied the
    // fields.
    v = Fv(total + 500);
    EXPECT_EQ(d->SetData(0, 1712, &v), 1);
    EXPECT_TRUE(Log().empty());
    v = {};
    ASSERT_EQ(d->GetData(0, 1712, &v), 1);
    EXPECT_FLOAT_EQ(F(v), total);
    v = {};
    EXPECT_EQ(d->SetData(0, 0, &v), 1);
    ASSERT_EQ(d->GetData(0, 1712, &v), 1);
    EXPECT_FLOAT_EQ(F(v), total);
    d->reject();
  });
  ShowWindowDialog(nullptr, &w, &cb, nullptr);
  Delete(w);
}

// One number holds both the count and the layout: the size is the count and the sign tells whether
// the spacing is symmetric. Typing 3 with button 1176 stores -3, with 1177 it stores 3. Code that
// reads FV_AL_dAnzahlPfosten as a count has to drop the sign first.
TEST_F(WindowsTest, SymmetricCountsAreStoredNegative) {
  const struct {
    int asym;
    double stored;
  } cases[] = {{0, -3}, {1, 3}};
  for (const auto& c : cases) {
    FENSTER* w = NewWindow(1);
    CFensterHostCB cb(nullptr);
    Steps().push_back([&c](QDialog* d) {
      Type(d, 1166, "3");
      Click(d, c.asym ? 1177 : 1176);
      d->accept();
    });
    ASSERT_EQ(ShowWindowDialog(nullptr, &w, &cb, nullptr), 1);
    EXPECT_DOUBLE_EQ(w->F_pKonstruktion->FV_AL_dAnzahlPfosten, c.stored);
    Delete(w);
  }
}

// Each case gives the kind, OK or cancel, the host's answer to the veto question, the expected log
// and the expected result. OK is not asked about at all: "canclose" appears for a cancel alone. A
// result of -1 stands for "still open" and has to be turned into the 0 of the forced close further
// down.
TEST_F(WindowsTest, OkAndCancelFollowTheirOrders) {
  const struct {
    int kind;
    bool ok;
    int32_t canClose;
    std::vector<std::string> log;
    int result;
  } cases[] = {
      // Construction windows tell the host before the dialog ends.
      {0, true, 1, {"end 1", "set", "exit 1 shown"}, 1},
      {0, false, 1, {"canclose", "end 0", "exit 0 shown"}, 0},
      {0, false, 0, {"canclose"}, -1},  // vetoed: still open
  };
  for (const auto& c : cases) {
    FENSTER* w = NewWindow(c.kind);
    CFensterHostCB cb(&g_table);
    g_canClose = c.canClose;
    Steps().push_back([&c](QDialog* d) {
      Type(d, 1104, "130");
      Log().clear();
      // setText by itself does not emit textEdited, so the signal is sent by hand. The field then
      // counts as edited but has not been left, and OK has to bring in the waiting 140 itself.
      // That is where the "set" between "end 1" and "exit 1" comes from; the 130 typed before was
      // applied on leaving the field.
      Edit(d, 1104)->setText("140");
      emit Edit(d, 1104)->textEdited("140");
      c.ok ? d->accept() : d->reject();
      // Still visible means that the cancel was vetoed. The "-" marks this point in the log, then
      // the dialog is closed through done() so that the modal call can return and the test can go
      // on.
      if (d->isVisible()) {
        Log().push_back("-");
        g_canClose = 1;
        d->done(QDialog::Rejected);
      }
    });
    const int r = ShowWindowDialog(nullptr, &w, &cb, nullptr);
    std::vector<std::string> log = Log();
    // The marker has to be the last entry: closing through done() tells neither the host nor the
    // connection. It is taken off before the comparison, since it is the test's own entry.
    if (c.result == -1) {
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), "-");
      log.pop_back();
    }
    EXPECT_EQ(log, c.log) << c.kind << (c.ok ? " ok" : " cancel");
    EXPECT_EQ(r, c.result == 1 ? 1 : 0);
    if (r) {
      EXPECT_DOUBLE_EQ(w->F_pKonstruktion->FV_ST_dBreite, 140);
    }
    Delete(w);
  }
}

// An OK with a value out of range has to stop before the first notice goes out. If "end" or "set"
// came before the check, the host would take the session as finished while the dialog is still
// open.
TEST_F(WindowsTest, InvalidValueKeepsTheDialogOpenAndTellsNobody) {
  FENSTER* w = NewWindow(0);
  CFensterHostCB cb(&g_table);
  Steps().push_back([](QDialog* d) {
    Log().clear();
    Edit(d, 1104)->setText("5");  // below 25 cm
    d->accept();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Log().empty());
    ASSERT_FALSE(Messages().empty());
    d->done(QDialog::Rejected);
  });
  EXPECT_EQ(ShowWindowDialog(nullptr, &w, &cb, nullptr), 0);
  Delete(w);
}

// The top light's field shows its share of fitout's minimum; a value not
// above that share stores 0 (as low as allowed), a higher one is kept, also
// when it is below the minimum itself (120 under 150).
TEST_F(WindowsTest, TopLightHeightIsComparedWithTheMinimumShown) {
  const struct {
    const char* typed;
    double stored;
  } cases[] = {{"50", 0}, {"120", 120}};
  for (const auto& c : cases) {
    FENSTER* w = NewWindow(2);
    FENSTER_KONSTRUKTION* k = w->F_pKonstruktion;
    k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 7;
    // The field starts at 50, the minimum of 150 less the 100 of the basic element. Typing 50 is
    // not above that and stores 0; typing 120 is above it and is stored as it stands.
    k->FV_TE_dMindestHoeheOberlicht = 150, k->FV_TE_dHoeheBasisElement = 100;
    CFensterHostCB cb(nullptr);
    Steps().push_back([&c](QDialog* d) {
      EXPECT_EQ(Edit(d, 1179)->text(), "50");
      Edit(d, 1179)->setText(c.typed);
      emit Edit(d, 1179)->textEdited(c.typed);
      d->accept();
    });
    ASSERT_EQ(ShowWindowDialog(nullptr, &w, &cb, nullptr), 1);
    EXPECT_DOUBLE_EQ(w->F_pKonstruktion->FV_TE_dHoeheOberlicht, c.stored) << c.typed;
    Delete(w);
  }
}

// One session per construction dialog through the prompt export: fields
// edited, the reveal and the glazing bars set in their own dialogs.
TEST_F(WindowsTest, PromptSessionsEditTheRecordHandedBack) {
  const struct {
    int kind;
    std::function<void(QDialog*)> edit;
    std::function<void(const FENSTER_KONSTRUKTION*)> check;
  } cases[] = {
      {0,
       [](QDialog* d) {
         Type(d, 1104, "90+20");
         Type(d, 1105, "140");
         Click(d, 1160);
       },
       [](const FENSTER_KONSTRUKTION* k) {
         EXPECT_DOUBLE_EQ(k->FV_ST_dBreite, 110);
         EXPECT_DOUBLE_EQ(k->FV_ST_dHoehe, 140);
         // Element 0 exists only when the window has elements, so the count is asked before the
         // list is read.
         if (k->FK_lAnzahlElemente > 0) {
           EXPECT_EQ(k->FK_pElemente[0].lAnschlagSeite, 2);
         }
       }},
      {1,
       [](QDialog* d) {
         Type(d, 1163, "130");
         // The sill is on by default: off, and its boxes follow.
         Click(d, 1165);
         EXPECT_FALSE(Ctl(d, 1155)->isEnabled());
       },
       [](const FENSTER_KONSTRUKTION* k) {
         EXPECT_DOUBLE_EQ(k->FV_AL_dHoeheLinks, 130);
         EXPECT_EQ(k->FK_lMitFensterbank, 0);
       }},
      {2,
       [](QDialog* d) {
         Type(d, 1651, "111");
         // The reveal: inner rebate, depth 9.
         Steps().push_back([](QDialog* r) {
           Click(r, 1691);
           Edit(r, 1294)->setText("9");
           r->accept();
         });
         Click(d, 1707);
         // The basic element's bars: 2 x 3.
         Steps().push_back([](QDialog* b) {
           Edit(b, 1658)->setText("2");
           Edit(b, 1659)->setText("3");
           b->accept();
         });
         Click(d, 1656);
       },
       [](const FENSTER_KONSTRUKTION* k) {
         EXPECT_DOUBLE_EQ(k->FV_TE_dHoeheBasisElement, 111);
         EXPECT_EQ(k->FK_eWandAnschlag, 1);
         EXPECT_DOUBLE_EQ(k->FK_dAnschlagDickeGenerell, 9);
         EXPECT_EQ(k->FV_TE_lBasisElementAnzSprHori, 2);
         EXPECT_EQ(k->FV_TE_lBasisElementAnzSprVerti, 3);
       }},
  };
  for (const auto& c : cases) {
    FENSTER* w = NewWindow(c.kind);
    FENSTER* before = w;
    Steps().push_back([&c](QDialog* d) {
      c.edit(d);
      d->accept();
    });
    ASSERT_EQ(FensterPromptDialog(nullptr, &w, nullptr, 0), 1) << c.kind;
    // The prompt works on a copy and puts the caller's pointer on that copy when OK is chosen. A
    // caller must therefore go on with the pointer handed back and drop any it kept from before.
    EXPECT_NE(w, before);  // the copy replaced the caller's window
    c.check(w->F_pKonstruktion);
    Delete(w);
  }
}

// The record stays in cm while the field shows mm: 4 is shown as 40, and a typed 101 comes back as
// 10.1. The limit for the counts must not be applied to the width, and 101 shows whether the two
// are kept apart.
TEST_F(WindowsTest, GlazingBarsTravelInTheDisplayUnit) {
  FENSTER* w = NewWindow(2);
  w->F_pKonstruktion->FV_TE_dSprossenBreite1 = 4;
  DialogSetzeMassEinheit(0);  // mm
  Steps().push_back([](QDialog* d) {
    Steps().push_back([](QDialog* b) {
      // Control ids count within their own dialog. 1168 is the bar width here, while the same
      // number names another control in the window with mullions.
      EXPECT_EQ(Edit(b, 1168)->text(), "40");
      EXPECT_EQ(b->findChild<QLabel*>("1203")->text(), "mm");
      Edit(b, 1168)->setText("101");
      b->accept();  // a count of 101 is refused, a width of 101 mm is not
    });
    Click(d, 1656);
    d->accept();
  });
  ASSERT_EQ(FensterPromptDialog(nullptr, &w, nullptr, 0), 1);
  EXPECT_NEAR(w->F_pKonstruktion->FV_TE_dSprossenBreite1, 10.1, 1e-5);
  // The unit is a setting of the whole library, not of the dialog, so it is put back for whatever
  // runs afterwards.
  DialogSetzeMassEinheit(1);
  Delete(w);
}

// The glazing-bar dialog's two groups name the bars' layout in Czech for
// every form of the part: plain, triangular and arched top light.
TEST_F(WindowsTest, GlazingBarGroupsNameTheirLayoutInCzech) {
  const struct {
    int32_t form;
    const char* first;
    const char* second;
  } cases[] = {{0, "Mřížky (vodorovné)", "Mřížky (svislé)"},
               {8, "Mřížky (rovnoběžné)", "Mřížky (paprskovité)"},
               {9, "Mřížky (soustředné)", "Mřížky (paprskovité)"}};
  for (const auto& c : cases) {
    // Filled by position; the last value is the form of the part, which chooses the pair of
    // titles. 0 gives horizontal and vertical, 8 parallel and radial, 9 concentric and radial.
    SprossenEingabe in{"Vrchní světlík", 1, 2, 4, 3, c.form};
    QString first, second;
    Steps().push_back([&](QDialog* d) {
      // The titles are copied out while the dialog exists and compared after it has closed.
      first = d->findChild<QGroupBox*>("1662")->title();
      second = d->findChild<QGroupBox*>("1663")->title();
      d->reject();
    });
    // A cancelled run of this dialog answers 2, unlike the window dialogs, which answer 0.
    EXPECT_EQ(RunGlazingBarDialog(nullptr, &in, 1), 2);
    EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.form;
    EXPECT_EQ(second, QString::fromUtf8(c.second)) << c.form;
  }
}

TEST_F(WindowsTest, CancelLeavesTheCallersWindowUntouched) {
  FENSTER* w = NewWindow(0);
  FENSTER* before = w;
  const double width = w->F_pKonstruktion->FV_ST_dBreite;
  Steps().push_back([](QDialog* d) {
    Type(d, 1104, "300");
    d->reject();
  });
  EXPECT_EQ(FensterPromptDialog(nullptr, &w, nullptr, 0), 0);
  // The same pointer as before shows that the working copy was dropped and not handed over; the
  // unchanged width shows that the edit did not reach the original either.
  EXPECT_EQ(w, before);
  EXPECT_DOUBLE_EQ(w->F_pKonstruktion->FV_ST_dBreite, width);
  // No step is queued for this call, so it has to return without opening a dialog. The kind is set
  // back afterwards, so that the window is deleted as the kind it was made as.
  w->F_Typ = 3;  // no dialog for this kind
  EXPECT_EQ(FensterPromptDialog(nullptr, &w, nullptr, 0), 0);
  w->F_Typ = 0;
  Delete(w);
}

// The defaults button writes at once and does not wait for OK: the typed 133 is in the ini
// although the dialog is cancelled right after. The path given to ShowStartup decides where the
// ini lies, here a temporary folder.
TEST_F(WindowsTest, ConstructionDefaultsGoToTheFamilyIni) {
  QTemporaryDir dir;
  const std::string ini = dir.path().toStdString() + "/Parvo.ini";
  ShowStartup(0, 0, "", ini.c_str(), nullptr, nullptr);
  FENSTER* w = NewWindow(0);
  CFensterHostCB cb(&g_table);
  Steps().push_back([](QDialog* d) {
    Type(d, 1104, "133");
    Click(d, 1064);
    d->reject();
  });
  ShowWindowDialog(nullptr, &w, &cb, nullptr);
  plat::IniFile f(ini);
  const std::string section = "Standard-Fenster";
  // The file holds its keys in the ANSI code page, so a key with Czech letters has to be converted
  // before it is looked up. The plain ASCII keys below need no conversion.
  EXPECT_EQ(ParReadFloat(f.ReadString(section, plat::Utf8ToAnsi("Šířka"))), 133);
  EXPECT_EQ(f.ReadString(section, "Wandanschlag"), std::to_string(w->F_pKonstruktion->FK_eWandAnschlag));
  EXPECT_EQ(f.ReadString(section, "Rahmentextur"), "Holz");
  EXPECT_EQ(f.ReadString(section, "FBInnentextur"), "Marmor");
  EXPECT_FALSE(f.ValueExists(section, "FBAussentextur"));  // the host gave two names
  Delete(w);
}

// ---- settings dialogs on hand-made catalogue records ---------------------------------------

FENSTER_FEST g_fest;
DACHFENSTER_FEST g_dach;
FENSTER g_catalogue;
// Copies the records behind the two pointers as well. With a plain copy, an edit in the dialog
// would reach g_fest or g_dach, a cancel would leave traces there, and DeleteCatalogue would
// delete static objects.
int32_t CopyCatalogue(const FENSTER* s, FENSTER** c) {
  *c = new FENSTER(*s);
  if (s->F_pWandFenster) (*c)->F_pWandFenster = new FENSTER_FEST(*static_cast<FENSTER_FEST*>(s->F_pWandFenster));
  if (s->F_pDachFenster) (*c)->F_pDachFenster = new DACHFENSTER_FEST(*static_cast<DACHFENSTER_FEST*>(s->F_pDachFenster));
  return 1;
}
// Deletes copies made by CopyCatalogue and leaves the static original alone. The pointers are cast
// back to the types they were created with before delete, and deleting a null one does nothing.
// The caller's pointer ends as null in both cases.
int32_t DeleteCatalogue(FENSTER** w) {
  if (*w != &g_catalogue) {
    delete static_cast<FENSTER_FEST*>((*w)->F_pWandFenster);
    delete static_cast<DACHFENSTER_FEST*>((*w)->F_pDachFenster);
    delete *w;
  }
  *w = nullptr;
  return 1;
}

class CatalogueTest : public WindowsTest {
 protected:
  // The base set-up runs first, because it loads the library whose calls are replaced here. The
  // replacements reach the call table with FitoutRebind.
  void SetUp() override {
    WindowsTest::SetUp();
    dc_bind_override(dclib::kFitout, "FensterKopiereHandle", reinterpret_cast<void*>(&CopyCatalogue));
    dc_bind_override(dclib::kFitout, "FensterLoesche", reinterpret_cast<void*>(&DeleteCatalogue));
    FitoutRebind();
    g_fest = {};
    // The record holds metres, the dialogs show the display unit: 1.0 appears as 1000 in mm. An
    // inner length of 0 means no inner sill, which disables its texture box, and the outer length
    // of 5 keeps the other one enabled.
    g_fest.fBreite = 1.0f, g_fest.fHoehe = 1.2f, g_fest.lInnenLaenge = 0, g_fest.lAussenLaenge = 5;
    g_dach = {};
    g_dach.fBreite = 0.8f, g_dach.fHoehe = 1.0f;
    g_dach.fWinkelOben = g_dach.fWinkelUnten = g_dach.fWinkelLinks = g_dach.fWinkelRechts = 90;
    // Starts as 1 so that the roof window test can see an apply clear it.
    g_dach.lGespiegelt = 1;
    g_catalogue = {};
    g_catalogue.F_IstFest = 1, g_catalogue.F_Typ = 4;
  }
  // Takes the replacements out and rebinds while the base fixture is still in place, so later
  // tests reach fitout's own copy and delete functions again.
  void TearDown() override {
    dc_bind_override(dclib::kFitout, "FensterKopiereHandle", nullptr);
    dc_bind_override(dclib::kFitout, "FensterLoesche", nullptr);
    FitoutRebind();
    WindowsTest::TearDown();
  }
};

// Contrary to the construction dialogs, each SetData applies straight away and gives its own
// "set", with no closing id 0. Id 4711 can be read for the kind but refuses a write. The endings
// differ too: the connection hears first, and the host hears after the dialog is hidden.
TEST_F(CatalogueTest, WindowSettingsApplyEveryExchangedWriteAndAnswerTheKind) {
  g_catalogue.F_pWandFenster = &g_fest;
  FENSTER* w = &g_catalogue;
  Steps().push_back([](QDialog* q) {
    auto* d = static_cast<CFensterDialog*>(q);
    EXPECT_FALSE(Ctl(d, 1155)->isEnabled());  // no inner sill
    EXPECT_TRUE(Ctl(d, 1157)->isEnabled());
    Log().clear();
    DlgTransferVariant v = Fv(120);
    EXPECT_EQ(d->SetData(0, 1104, &v), 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"set"}));  // applied at once
    v = Fv(0.000005f);
    d->SetData(0, 1150, &v);
    EXPECT_EQ(d->GetData(0, 4711, &v), 1);
    EXPECT_EQ(v.type, 1);
    EXPECT_EQ(v.value, 5u);
    EXPECT_EQ(d->SetData(0, 4711, &v), 0);
    Log().clear();
    d->accept();
  });
  ASSERT_EQ(FensterPromptDialog(nullptr, &w, &g_table, 0), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"end 1", "exit 1 hidden"}));
  const auto* f = static_cast<FENSTER_FEST*>(w->F_pWandFenster);
  // 120 cm were written and the record keeps metres, hence 1.2.
  EXPECT_FLOAT_EQ(f->fBreite, 1.2f);
  EXPECT_EQ(f->fBruestung, 0.0f);  // below 0.00001 cm: exactly 0
  DeleteCatalogue(&w);
}

TEST_F(CatalogueTest, BoundsFollowTheDisplayUnitAndUneditedFieldsApplyNothing) {
  g_catalogue.F_pWandFenster = &g_fest;
  FENSTER* w = &g_catalogue;
  DialogSetzeMassEinheit(0);  // mm
  Steps().push_back([](QDialog* d) {
    EXPECT_EQ(Edit(d, 1104)->text(), "1000");
    EXPECT_EQ(d->findChild<QLabel*>("1192")->text(), "mm");
    Log().clear();
    // Leaving a field without having edited it must not apply anything, or merely tabbing through
    // the dialog would send a "set" to the host for each field. The focus event is sent by hand,
    // since Type would count as an edit.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Edit(d, 1104), &out);
    EXPECT_TRUE(Log().empty());  // nothing edited, nothing applied
    Type(d, 1104, "50");
    ASSERT_EQ(Messages().size(), 1u);
    // The limits in the message have to be in the unit shown: 100 and 10000 in mm. The refused 50
    // must not reach the record, which the empty log confirms, while the 1500 that follows is
    // stored as 1.5 metres.
    EXPECT_TRUE(Messages()[0].contains("100") && Messages()[0].contains("10000")) << Messages()[0].toStdString();
    EXPECT_TRUE(Log().empty());
    Type(d, 1104, "1500");
    EXPECT_EQ(Log(), (std::vector<std::string>{"set"}));
    d->accept();
  });
  ASSERT_EQ(FensterPromptDialog(nullptr, &w, &g_table, 0), 1);
  EXPECT_FLOAT_EQ(static_cast<FENSTER_FEST*>(w->F_pWandFenster)->fBreite, 1.5f);
  DialogSetzeMassEinheit(1);
  DeleteCatalogue(&w);
}

// Two ways of editing meet here: the button changes the angle's field without applying, whereas
// leaving the width field applies all fields together. The 0 angle therefore travels with the
// width and there is one "set" for both changes.
TEST_F(CatalogueTest, RoofWindowAnglesWaitForTheNextApply) {
  g_catalogue.F_Dachfenster = 1;
  g_catalogue.F_pDachFenster = &g_dach;
  FENSTER* w = &g_catalogue;
  Steps().push_back([](QDialog* d) {
    EXPECT_FALSE(Ctl(d, 1150)->isVisible());
    Log().clear();
    Click(d, 1217);  // "absolut": the top angle becomes 0, nothing applied
    EXPECT_EQ(Edit(d, 1212)->text(), "0");
    EXPECT_TRUE(Log().empty());
    Type(d, 1104, "90");
    EXPECT_EQ(Log(), (std::vector<std::string>{"set"}));
    d->accept();
  });
  ASSERT_EQ(FensterPromptDialog(nullptr, &w, &g_table, 0), 1);
  const auto* r = static_cast<DACHFENSTER_FEST*>(w->F_pDachFenster);
  EXPECT_EQ(r->fWinkelOben, 0.0f);
  EXPECT_EQ(r->lAbsolutOben, 1);
  EXPECT_EQ(r->lGespiegelt, 0);  // every apply clears it
  EXPECT_FLOAT_EQ(r->fBreite, 0.9f);
  DeleteCatalogue(&w);
}

// The window settings dialog on the catalogue window of the object file
// "okno.x3k" in dir: "Jako výchozí", then cancel.
void SaveWindowDefaults(const QTemporaryDir& dir) {
  std::string path = dir.path().toStdString() + "/okno.x3k";
  g_fest.pPfad = path.data();
  g_catalogue.F_pWandFenster = &g_fest;
  FENSTER* w = &g_catalogue;
  CFensterHostCB cb(&g_table);
  Steps().push_back([](QDialog* d) {
    Click(d, 1064);
    d->reject();
  });
  ShowWindowDialog(nullptr, &w, &cb, nullptr);
  g_fest.pPfad = nullptr;
}

TEST_F(CatalogueTest, WindowDefaultsGoToTheElementsOwnIni) {
  QTemporaryDir dir;
  SaveWindowDefaults(dir);
  plat::IniFile ini(dir.path().toStdString() + "/okno.ini");
  EXPECT_EQ(ini.ReadString("Standard", "Rahmentextur"), "Holz");
  EXPECT_EQ(ini.ReadString("Standard", "FBInnentextur"), "Marmor");
  // This ini keeps the width in metres, 1.0 as in the record, while the family ini of the
  // construction windows keeps what the field showed, 133 in cm.
  EXPECT_NEAR(std::stod(ini.ReadString("Standard", plat::Utf8ToAnsi("Šířka"))), 1.0, 1e-6);
  // The outer length of 5 is saved as "present", so 1. The default of -1 tells a missing key apart
  // from a stored 0.
  EXPECT_EQ(ini.ReadInteger("Standard", "Fensterbrett-Aussen", -1), 1);
}

// A folder window answers database id 0: its defaults still go to its ini;
// a window of a database entry writes them through the database route only.
int32_t g_dbId = 0, g_dbWrites = 0;
// Reports success even for id 0, so the id and not the return value has to decide which route the
// defaults take.
int32_t FakeDbHandle(const FENSTER*, int32_t* id) {
  *id = g_dbId;
  return 1;
}
int32_t FakeDbWrite(const FENSTER*, char**, int32_t) { return ++g_dbWrites, 1; }

// Both routes are checked from both sides. With id 0 there are no database writes and the ini
// exists; with id 7 there is one write and no ini. A new folder per case keeps an ini of the first
// case from being found in the second.
TEST_F(CatalogueTest, WindowDefaultsTakeTheDatabaseRouteOnlyWithAnId) {
  dc_bind_override(dclib::kFitout, "FensterHoleDBHandle", reinterpret_cast<void*>(&FakeDbHandle));
  dc_bind_override(dclib::kFitout, "FensterFestDBSchreibeDefaults",
                   reinterpret_cast<void*>(&FakeDbWrite));
  FitoutRebind();
  for (const auto& [id, writes, ini] : {std::tuple{0, 0, true}, std::tuple{7, 1, false}}) {
    SCOPED_TRACE(id);
    g_dbId = id, g_dbWrites = 0;
    QTemporaryDir dir;
    SaveWindowDefaults(dir);
    EXPECT_EQ(g_dbWrites, writes);
    EXPECT_EQ(QFile::exists(dir.path() + "/okno.ini"), ini);
  }
  dc_bind_override(dclib::kFitout, "FensterHoleDBHandle", nullptr);
  dc_bind_override(dclib::kFitout, "FensterFestDBSchreibeDefaults", nullptr);
  FitoutRebind();
}

TUER_FEST g_door;
TUER g_tuer;
// Copies the door together with its settings record, for the same reason as CopyCatalogue. It
// needs T_pFest to be set, as the test sets it in g_tuer.
int32_t CopyDoor(const TUER* s, TUER** c) {
  *c = new TUER(*s);
  (*c)->T_pFest = new TUER_FEST(*s->T_pFest);
  return 1;
}
// Frees heap copies and spares the static g_tuer, whose settings record is the static g_door.
int32_t DeleteDoor(TUER** d) {
  if (*d != &g_tuer) {
    delete (*d)->T_pFest;
    delete *d;
  }
  *d = nullptr;
  return 1;
}

// The door dialog has an ending of its own: OK applies and then tells the host, cancel just tells
// the host, both after hiding. The host's answer is set to 0 here, so a veto question would keep
// the cancelled dialog open and show up in the log.
TEST_F(CatalogueTest, DoorSettingsEndInTheirOwnOrder) {
  dc_bind_override(dclib::kFitout, "TuerKopiereHandle", reinterpret_cast<void*>(&CopyDoor));
  dc_bind_override(dclib::kFitout, "TuerLoesche", reinterpret_cast<void*>(&DeleteDoor));
  FitoutRebind();
  const struct {
    bool ok;
    std::vector<std::string> log;
  } cases[] = {{true, {"set", "exit 1 hidden"}}, {false, {"exit 0 hidden"}}};  // no veto, no connection
  for (const auto& c : cases) {
    g_door = {};
    g_door.fBreite = 0.9f, g_door.fHoehe = 2.0f, g_door.lListe1Laenge = 0, g_door.lListe2Laenge = 3;
    g_tuer = {};
    g_tuer.T_Art = 1, g_tuer.T_pFest = &g_door;
    TUER* d = &g_tuer;
    CFensterHostCB cb(&g_table);
    g_canClose = 0;
    Steps().push_back([&c](QDialog* q) {
      EXPECT_FALSE(Ctl(q, 1632)->isEnabled());  // no left leaf
      EXPECT_TRUE(Ctl(q, 1633)->isEnabled());
      // The texture boxes' labels as written: "levé:" without a blank,
      // "pravé :" and "Rám :" with one.
      const QStringList shown = czech_texts::ShownTexts(q);
      for (const char* text : {"Rám :", "Dveřní křídlo levé:", "Dveřní křídlo pravé :"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " in " << shown.join(" | ").toStdString();
      DlgTransferVariant v = Fv(100);
      EXPECT_EQ(static_cast<CFensterDialog*>(q)->SetData(0, 1104, &v), 0);  // no exchange
      // Edited but not left, so OK has to apply the waiting 95 itself, while cancel has to drop
      // it. The log is cleared after this, which leaves the ending alone in it.
      Edit(q, 1104)->setText("95");
      emit Edit(q, 1104)->textEdited("95");
      Log().clear();
      c.ok ? q->accept() : q->reject();
    });
    EXPECT_EQ(ShowTuerenDialog(nullptr, &d, &cb), c.ok ? 1 : 0);
    EXPECT_EQ(Log(), c.log);
    // After OK the pointer names the copy, which belongs to the test and has to be freed. After
    // cancel it still names the static door.
    if (c.ok) {
      EXPECT_FLOAT_EQ(d->T_pFest->fBreite, 0.95f);
      DeleteDoor(&d);
    }
  }
  // The call table still holds the replacements after these two lines; the rebind in the fixture's
  // TearDown takes them out.
  dc_bind_override(dclib::kFitout, "TuerKopiereHandle", nullptr);
  dc_bind_override(dclib::kFitout, "TuerLoesche", nullptr);
}

TEST_F(WindowsTest, LibraryPreviewShowsTheConstructionWindowsParts) {
  FENSTER* w = NewWindow(2);
  Steps().push_back([](QDialog* q) {
    // The dialog opened through this export has a preview of its own. A first entry in its
    // instance list shows that parts were built and handed to it, not just that the view exists.
    CPreView* p = static_cast<CFensterDialog*>(q)->ownPreview();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->instanceList(), nullptr);
    EXPECT_NE(p->instanceList()[0], nullptr);
    q->reject();
  });
  EXPECT_EQ(FensterVelmarPromptDialog(nullptr, &w, &g_table, 0), 0);
  EXPECT_EQ(FensterVelmarPromptDialog(nullptr, &w, nullptr, 0), 0);  // the table is required
  Delete(w);
}

// ---- the element file -----------------------------------------------------------------------

TEST_F(WindowsTest, ParameterKeysHaveTheirDefaults) {
  QTemporaryDir dir;
  // The file does not exist, so each value read below is the default of its key.
  plat::IniFile ini(dir.path().toStdString() + "/SYM_3D.PAR", false);
  const struct {
    const char* key;
    // The two columns are the defaults for a window and for a door leaf. The door's frame follows
    // from its width: half of 100 less 0.001 gives 49.999, so the two sides nearly meet and close
    // the leaf.
    double window, door;
  } cases[] = {{"F_Typ", 2, 2},
               {"F_WandDicke", 0.32, 0.32},
               {"FK_Art", 6, 6},
               {"FK_dWandDicke", 36.5, 36.5},
               {"FK_lMitGehrungLinks", 1, 1},
               {"FK_eAnschlag", 3, 3},
               {"FK_dAnschlagBreiteOben", 6.25, 6.25},
               {"FK_FBI_dUebAussen", -10, -10},
               {"FK_FBA_dLaenge", 106, 106},
               {"FV_TE_dBreite", 101, 100},
               {"FV_TE_dRahmenBreite", 7, 49.999},
               {"FV_TE_lMitOberlicht", 0, 1},
               {"FV_TE_dHoeheBasisElement", 101, 200},
               {"FV_TE_lAnzahlSegmente", 11, 11}};
  for (bool door : {false, true}) {
    FENSTER* w = NewWindow(2);
    // Takes the address of the pointer, since reading can change the window's kind and may put
    // another window in its place.
    ReadParameters(ini, &w, door);
    // Keys come in a common header part and one group per value of FK_Art; kind 2 has FK_Art 6.
    // The list is kept in a variable because the search below keeps a pointer into it.
    std::vector<ParamKey> all = ParamHeaderKeys();
    for (const ParamKey& k : ParamGroupKeys(6)) all.push_back(k);
    for (const auto& c : cases) {
      const ParamKey* key = nullptr;
      for (const ParamKey& k : all)
        if (std::string(k.name) == c.key) key = &k;
      ASSERT_NE(key, nullptr) << c.key;
      void* p = key->field(w);
      // A key gives the address of its field and a letter for the type behind it: 'i' for a 32-bit
      // integer, 'f' for a float, and otherwise a double. Reading through the wrong type would
      // misread the bytes.
      const double v = key->kind == 'i' ? *static_cast<int32_t*>(p) : key->kind == 'f' ? *static_cast<float*>(p) : *static_cast<double*>(p);
      EXPECT_NEAR(v, door ? c.door : c.window, 1e-6) << c.key << (door ? " door" : " window");
    }
    Delete(w);
  }
  EXPECT_EQ(ParamGroupKeys(3).size(), 5u);
  EXPECT_EQ(ParamGroupKeys(5).size(), 15u);
  EXPECT_TRUE(ParamGroupKeys(4).empty());
}

TEST_F(WindowsTest, ParametersSurviveWritingAndReading) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/SYM_3D.PAR";
  FENSTER* w = NewWindow(1);
  w->F_pKonstruktion->FV_AL_dHoeheRechts = 123.456789;
  // The file keeps six decimals. 123.456789 just fits and comes back exactly, while 0.0000004 is
  // written as 0.000000 and read as 0.
  w->F_pKonstruktion->FV_AL_dStichOben = 0.0000004;
  w->F_WandDicke = 0.4f;
  {
    // The writer is flushed and gone before the file is opened again, so the checks below see what
    // is on disk.
    plat::IniFile ini(path, false);
    WriteParameters(ini, w);
    ini.UpdateFile();
  }
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("FV_AL_dHoeheRechts=123.456789"), std::string::npos);
  EXPECT_EQ(text.find("FV_TE_"), std::string::npos);  // only the kind's group
  // A partitioned window reading it becomes an asymmetric one: no record
  // of another kind remains.
  FENSTER* other = NewWindow(2);
  plat::IniFile ini(path, false);
  ReadParameters(ini, &other, false);
  EXPECT_EQ(other->F_Typ, 1);
  EXPECT_EQ(other->F_pKonstruktion->FK_Art, 5);
  EXPECT_DOUBLE_EQ(other->F_pKonstruktion->FV_AL_dHoeheRechts, 123.456789);
  EXPECT_EQ(other->F_pKonstruktion->FV_AL_dStichOben, 0.0);
  EXPECT_FLOAT_EQ(other->F_WandDicke, 0.4f);
  Delete(w);
  Delete(other);
}

// The number format is fixed: a point and six decimals, whatever the system's decimal sign is.
// Reading takes the number at the start of the text and ignores the rest, so "12.5abc" gives 12.5,
// and text without a number gives 0 rather than an error.
TEST_F(WindowsTest, NumbersOfTheFileIgnoreTheLocale) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{1.5, "1.500000"}, {-10, "-10.000000"}, {0.0000004, "0.000000"}, {133.17, "133.170000"}};
  for (const auto& c : cases) EXPECT_EQ(ParFloat(c.v), c.text);
  EXPECT_EQ(ParReadFloat("12.5abc"), 12.5);
  EXPECT_EQ(ParReadFloat("abc"), 0.0);
  EXPECT_EQ(ParReadInt("42x"), 42);
  EXPECT_EQ(ParReadInt("x"), 0);
}

// The surroundings of an element sheet: a folder of its own, the settings, a palette and a parent
// widget. As it contains a QWidget it can be made only after the application exists, which SetUp
// takes care of. Two runs on the same Sheet share the folder, and so the files, which the tests of
// remembered state rely on.
struct Sheet {
  QTemporaryDir dir;
  ElementSettings settings{};
  std::vector<PaletteEntry> palette = std::vector<PaletteEntry>(256);
  QWidget parent;
  Sheet() {
    // The trailing slash belongs to the folder, since file names are appended to it without a
    // separator.
    const std::string folder = dir.path().toStdString() + "/";
    std::strncpy(settings.programFolder, folder.c_str(), 255);
    std::strncpy(settings.elementFolder, folder.c_str(), 255);
    settings.unitFactor = 10;  // cm
    std::strcpy(settings.unitName, "cm");
    for (int i = 0; i < 256; ++i) {
      std::snprintf(palette[size_t(i)].name, 28, "Barva %d", i);
      // Each entry gets a colour of its own, entry 10 for example red 10 and blue 245.
      palette[size_t(i)].red = int16_t(i), palette[size_t(i)].green = 0, palette[size_t(i)].blue = int16_t(255 - i);
    }
  }
  std::string Par() const { return settings.elementFolder + std::string("SYM_3D.PAR"); }
  // The result tells which button ended the sheet: 0 for Storno, 1 for OK, 2 for "2D >>".
  int32_t Run(FENSTER** w, bool door = false) {
    return door ? QX_TuerDialog(&parent, w, &g_table, &settings, palette.data())
                : QX_FensterDialog(&parent, w, &g_table, &settings, palette.data());
  }
};

TEST_F(WindowsTest, WindowSheetWritesTheElementFileOnlyWhenAccepted) {
  Sheet s;
  FENSTER* w = NewWindow(2);
  FENSTER* before = w;
  // Storno after an edit: no file, the caller's window unchanged.
  Steps().push_back([](QDialog* d) {
    Type(d, 1829, "150");
    Click(d, CElementSheetDlg::kStorno);
  });
  EXPECT_EQ(s.Run(&w), 0);
  EXPECT_EQ(w, before);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(s.Par())));
  // "2D >>" with width, type, name and note: written once, read back.
  Steps().push_back([](QDialog* d) {
    auto* type = d->findChild<QComboBox*>("1820");
    // The type is looked up by the value stored with the entry, not by its place in the list, so
    // the order of the entries does not matter here.
    type->setCurrentIndex(type->findData(2));  // window with top light
    EXPECT_EQ(d->findChild<QTabWidget*>()->count(), 3);
    Type(d, 1829, "150");
    Edit(d, CElementSheetDlg::kName)->setText(QString::fromUtf8(kCzech));
    // The note is a multi-line field, so it is filled directly and then left by a focus event sent
    // by hand. In the file a line break is written as "||". A "||" typed by the user stays as it
    // is, so both look alike when read: "a\nb||c" becomes "a||b||c".
    auto* note = Ctl(d, 1836);
    static_cast<QPlainTextEdit*>(note)->setPlainText("a\nb||c");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(note, &out);
    Click(d, CElementSheetDlg::k2D);
  });
  ASSERT_EQ(s.Run(&w), 2);
  EXPECT_NE(w, before);
  plat::IniFile par(s.Par());
  EXPECT_EQ(par.ReadInteger("Basics", "Type", 0), 2);
  EXPECT_EQ(par.ReadString("Basics", "Name"), plat::Utf8ToAnsi(kCzech));
  EXPECT_EQ(par.ReadString("Basics", "Text"), "a||b||c");
  EXPECT_EQ(par.ReadString("Measures", "Width"), "150.000000");
  EXPECT_EQ(par.ReadString("kq-Params", "FV_TE_lMitOberlicht"), "1");
  // The width stands twice in the file, as a measure and as a parameter of the window, and the two
  // have to agree.
  EXPECT_EQ(par.ReadString("kq-Params", "FV_TE_dBreite"), "150.000000");
  // The next opening shows the last state, on a fresh window too.
  FENSTER* fresh = NewWindow(0);
  Steps().push_back([](QDialog* d) {
    EXPECT_EQ(d->findChild<QComboBox*>("1820")->currentData().toInt(), 2);
    EXPECT_EQ(Edit(d, CElementSheetDlg::kName)->text(), QString::fromUtf8(kCzech));
    EXPECT_EQ(Edit(d, 1829)->text(), "150");
    Click(d, CElementSheetDlg::kStorno);
  });
  EXPECT_EQ(s.Run(&fresh), 0);
  Delete(w);
  Delete(fresh);
}

// Keeps the pointers in the order of registration. They are compared with null and not followed,
// because a list may be gone by the time the test looks. A null entry is the call that takes the
// registration back.
std::vector<const SLAP_MATERIALLISTE*>& Registered() {
  static std::vector<const SLAP_MATERIALLISTE*> v;
  return v;
}
int32_t RegisterLogged(SLAP_MATERIALLISTE* list) {
  Registered().push_back(list);
  return 1;
}

// The sheet's material list is handed to fitout before every build and
// taken back when the sheet closes, so no registration outlives it.
TEST_F(WindowsTest, SheetMaterialsAreRegisteredPerBuildAndClearedAtClose) {
  dc_bind_override(dclib::kFitout, "Slap32MatFensterSetMaterials", reinterpret_cast<void*>(&RegisterLogged));
  FitoutRebind();
  Registered().clear();
  Sheet s;
  FENSTER* w = NewWindow(2);
  size_t beforeEdit = 0;
  Steps().push_back([&beforeEdit](QDialog* d) {
    // The count after opening and before the edit: it has to be above 0, as the first build
    // registers too, and the edit has to raise it further.
    beforeEdit = Registered().size();
    Type(d, 1829, "120");  // leaving the field rebuilds
    EXPECT_GT(Registered().size(), beforeEdit);
    EXPECT_NE(Registered().back(), nullptr);
    Click(d, CElementSheetDlg::kStorno);
  });
  EXPECT_EQ(s.Run(&w), 0);
  EXPECT_GT(beforeEdit, 0u);
  ASSERT_FALSE(Registered().empty());
  EXPECT_EQ(Registered().back(), nullptr);
  dc_bind_override(dclib::kFitout, "Slap32MatFensterSetMaterials", nullptr);
  FitoutRebind();
  Delete(w);
}

TEST_F(WindowsTest, SheetComesBackWhereItWasLeft) {
  Sheet s;
  FENSTER* w = NewWindow(2);
  // Both steps are queued in advance and used one per opening. The position is saved although the
  // sheet is left with Storno, since it belongs to the user's desktop and not to the element.
  Steps().push_back([](QDialog* d) {
    d->move(123, 77);
    Click(d, CElementSheetDlg::kStorno);
  });
  Steps().push_back([](QDialog* d) {
    EXPECT_EQ(d->pos(), QPoint(123, 77));
    Click(d, CElementSheetDlg::kStorno);
  });
  s.Run(&w);
  plat::IniFile pos(std::string(s.settings.programFolder) + "ZIZODE.INI");
  EXPECT_EQ(pos.ReadInteger("Position", "Left", 0), 123);
  EXPECT_EQ(pos.ReadInteger("Position", "Top", 0), 77);
  s.Run(&w);
  Delete(w);
}

TEST_F(WindowsTest, DoorLeafFrameClosesTheOpening) {
  Sheet s;
  FENSTER* w = NewWindow(2);
  Steps().push_back([](QDialog* d) {
    Type(d, 1829, "90");
    Type(d, 1874, "210");
    Click(d, CElementSheetDlg::kOk);
  });
  ASSERT_EQ(s.Run(&w, true), 1);
  // The frame is worked out from the typed width: 90 / 2 - 0.001 = 44.999. A door therefore must
  // not keep the frame that fitted its former width.
  EXPECT_NEAR(w->F_pKonstruktion->FV_TE_dRahmenBreite, 44.999, 1e-9);
  EXPECT_DOUBLE_EQ(w->F_pKonstruktion->FV_TE_dHoeheBasisElement, 210);
  plat::IniFile par(s.Par());
  EXPECT_EQ(par.ReadInteger("Basics", "Element", 0), 2);
  Delete(w);
}

// An arched door leaf chosen, its arch page opened and the sheet left with
// Storno: the arch's rise shows on the page, and the sheet ends cleanly.
TEST_F(WindowsTest, ArchedDoorLeafShowsItsRiseAndCancels) {
  Sheet s;
  FENSTER* w = NewWindow(2);
  QString rise;
  Steps().push_back([&rise](QDialog* d) {
    auto* type = d->findChild<QComboBox*>("1820");
    type->setCurrentIndex(type->findData(10));  // "Dveřní křídlo s obloukem"
    auto* tabs = d->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 3);
    tabs->setCurrentIndex(2);  // "Oblouk"
    // Read after the page has been brought to the front, because a page fills in some of its
    // contents when it is shown.
    rise = Edit(d, 1888)->text();
    Click(d, CElementSheetDlg::kStorno);
  });
  EXPECT_EQ(s.Run(&w, true), 0);
  EXPECT_EQ(rise, "50");
  Delete(w);
}

TEST_F(WindowsTest, ElementViewNeverTouchesTheParameters) {
  Sheet s;
  {
    // The file is prepared with values that differ from what the sheet would work out by itself,
    // and the writer's scope ends before the viewer opens it. The width has to change, the
    // thickness and the parameter have to stay.
    plat::IniFile par(s.Par());
    par.WriteString("kq-Params", "F_Typ", "1");
    par.WriteString("Measures", "Thick", "7.000000");
  }
  Steps().push_back([](QDialog* d) {
    Type(d, 1829, "80");
    Click(d, 1878);  // "Vytvoření symbolu"
  });
  EXPECT_EQ(QX_ViewerDialog(&s.parent, &g_table, &s.settings), 4);
  plat::IniFile par(s.Par());
  EXPECT_EQ(par.ReadString("Measures", "Width"), "80.000000");
  EXPECT_EQ(par.ReadString("Measures", "Thick"), "7.000000");
  EXPECT_EQ(par.ReadString("kq-Params", "F_Typ"), "1");
}

// ---- pictures ---------------------------------------------------------------------------

std::vector<uint8_t> Bmp(int w, int h, int bits, std::vector<uint8_t> table, std::vector<uint8_t> pixels,
                         bool core = false, uint32_t used = 0) {
  std::vector<uint8_t> info;
  // Appends the lowest n bytes of x, lowest byte first, as the format wants it: put(v, 40, 4) adds
  // 40, 0, 0, 0.
  auto put = [](std::vector<uint8_t>& v, uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
  };
  if (core) {
    put(info, 12, 4), put(info, uint32_t(w), 2), put(info, uint32_t(h), 2), put(info, 1, 2), put(info, uint32_t(bits), 2);
  } else {
    put(info, 40, 4), put(info, uint32_t(w), 4), put(info, uint32_t(h), 4), put(info, 1, 2), put(info, uint32_t(bits), 2);
    put(info, 0, 4), put(info, uint32_t(pixels.size()), 4), put(info, 0, 8), put(info, used, 4), put(info, 0, 4);
  }
  // Where the pixels begin. A core header with 16 colours of 3 bytes gives 14 + 12 + 48 = 74.
  const uint32_t offset = uint32_t(14 + info.size() + table.size());
  std::vector<uint8_t> f = {'B', 'M'};
  put(f, offset + uint32_t(pixels.size()), 4), put(f, 0, 4), put(f, offset, 4);
  f.insert(f.end(), info.begin(), info.end());
  f.insert(f.end(), table.begin(), table.end());
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

// The colour count of a core header (size 12) takes its depth from the core
// header's own bit count, not from where a 40-byte header keeps it.
TEST(DibBitmap, CountsTheColoursOfACoreHeaderByItsBitCount) {
  const struct {
    int bits;
    int32_t colours;
  } cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> file = Bmp(300, 2, c.bits, {}, {}, true);
    DibInfoHeader h{};
    // In the core header the bit count lies at byte 10, in the 40-byte header at byte 14. The copy
    // fills 12 bytes of a zeroed structure, so biBitCount itself stays 0 and a count taken from
    // there would be wrong for each of the four cases.
    std::memcpy(&h, file.data() + 14, 12);  // the core header as the file holds it
    ASSERT_EQ(h.biSize, 12u);
    EXPECT_EQ(DibAnzahlFarben(h), c.colours) << c.bits << " bits";
    EXPECT_EQ(DibIstWindowsHeader(h), 0);
  }
  DibInfoHeader info{};
  info.biSize = 40, info.biBitCount = 4;
  EXPECT_EQ(DibAnzahlFarben(info), 16);
  info.biClrUsed = 5;
  EXPECT_EQ(DibAnzahlFarben(info), 5);  // the used colours of a 40-byte header first
}

TEST(DibBitmap, ReadsTheFormsOfThePictureFile) {
  CDibBitmap dib;
  // OS/2 core header: 3-byte colours widened.
  std::vector<uint8_t> table3 = {10, 20, 30, 40, 50, 60};
  table3.resize(16 * 3);
  ASSERT_EQ(dib.LoadFromMemory(Bmp(2, 1, 4, table3, {0x01, 0, 0, 0}, true).data(), 14 + 12 + 48 + 4), 1);
  EXPECT_EQ(dib.Pixel(0, 0), 0x1e140au);
  EXPECT_EQ(dib.Pixel(1, 0), 0x3c3228u);
  // 24 bits: no table, a 1064-byte header block.
  auto rgb = Bmp(1, 1, 24, {}, {1, 2, 3, 0});
  ASSERT_EQ(dib.LoadFromMemory(rgb.data(), rgb.size()), 1);
  EXPECT_EQ(dib.HeaderBlockSize(), 1064u);
  EXPECT_EQ(dib.Pixel(0, 0), 0x030201u);
  // 8 bits with 16 used colours: 16 entries read.
  std::vector<uint8_t> table16(16 * 4, 7);
  auto used = Bmp(1, 1, 8, table16, {15, 0, 0, 0}, false, 16);
  ASSERT_EQ(dib.LoadFromMemory(used.data(), used.size()), 1);
  EXPECT_EQ(dib.Pixel(0, 0), 0x070707u);
  // Embedded at a position of a larger file.
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/pictures.bin";
  {
    std::ofstream out(path, std::ios::binary);
    // Bytes that are not a picture stand in front, so loading works from position 100 and has to
    // fail from 0.
    out << std::string(100, 'x');
    out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
  }
  CDibBitmap file;
  ASSERT_EQ(file.LoadFile(path, 100), 1);
  EXPECT_EQ(file.Pixel(0, 0), 0x030201u);
  EXPECT_EQ(file.LoadFile(path, 0), 0);  // no picture at the start
}

TEST(DibBitmap, RefusesLengthsTheBytesDoNotHold) {
  // The sound file the cases start from: two pixels of 3 bytes padded to 8, times two rows, are 16
  // bytes of pixels, 70 bytes in all. Each case spoils a fresh copy, for example a width of 200,
  // whose rows would need 1200 bytes.
  auto good = Bmp(2, 2, 24, {}, std::vector<uint8_t>(16, 9));
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"pixel size beyond the data", [](std::vector<uint8_t>& f) { f[2] = 0xff, f[3] = 0xff; }},
      {"used colours beyond the data", [](std::vector<uint8_t>& f) { f[46] = 0xff, f[47] = 0xff, f[48] = 0xff; }},
      {"width x height x depth beyond the pixels", [](std::vector<uint8_t>& f) { f[18] = 200; }},
      {"no BM tag", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
      {"cut short", [](std::vector<uint8_t>& f) { f.resize(40); }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> f = good;
    c.spoil(f);
    CDibBitmap dib;
    // Taken before the load and compared after it, because a refused picture must leave the object
    // as it was and not half replaced.
    const int32_t before = dib.Width();
    EXPECT_EQ(dib.LoadFromMemory(f.data(), f.size()), 0) << c.what;
    EXPECT_EQ(dib.Width(), before) << c.what;  // the old picture stays
  }
}

// A picture with run-length coded rows (compression 1 at 8 bits, 2 at 4 bits).
std::vector<uint8_t> RleBmp(int w, int h, int bits, uint32_t compression, std::vector<uint8_t> codes) {
  std::vector<uint8_t> table;
  for (int i = 0; i < 16; ++i) table.insert(table.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0});
  auto f = Bmp(w, h, bits, table, codes, false, 16);
  f[30] = uint8_t(compression);
  return f;
}
// Entry i is stored as blue i, green 2i, red 3i, so entry 2 reads as 0x060402 and no two entries
// look alike.
uint32_t Grey16(uint32_t i) { return (3 * i) << 16 | (2 * i) << 8 | i; }  // the colour of entry i above

TEST(DibBitmap, ReadsRunLengthCodedPictures) {
  // 8 bits, 3 x 2: the bottom row a run of three 1s, the top row 2, 3, 1 as
  // they stand (padded to 16 bits), then the end of the picture.
  CDibBitmap dib;
  // The codes in pairs: 3, 1 is the run; 0, 0 ends the row; 0, 3 announces three values as they
  // stand, 2, 3, 1, with one byte of padding; 0, 1 ends the picture. The first coded row is the
  // bottom one, which is why it is expected at y = 1.
  auto rle8 = RleBmp(3, 2, 8, 1, {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 1});
  ASSERT_EQ(dib.LoadFromMemory(rle8.data(), rle8.size()), 1);
  // The picture is unpacked while loading, so the header kept has to say "not compressed";
  // otherwise whoever draws from it would take plain rows for codes.
  EXPECT_EQ(dib.Header()->biCompression, 0u);
  EXPECT_EQ(dib.BitsSize(), 8u);  // two rows of 4 bytes
  const uint32_t want8[2][3] = {{2, 3, 1}, {1, 1, 1}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dib.Pixel(x, y), Grey16(want8[y][x])) << x << "," << y;
  // 4 bits, 7 x 1: a run of 1, 2, 1 (the nibbles alternate), then 3, 4, 5
  // as they stand; the pixel no code reaches keeps entry 0.
  auto rle4 = RleBmp(7, 1, 4, 2, {3, 0x12, 0, 3, 0x34, 0x50, 0, 1});
  ASSERT_EQ(dib.LoadFromMemory(rle4.data(), rle4.size()), 1);
  const uint32_t want4[7] = {1, 2, 1, 3, 4, 5, 0};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(dib.Pixel(x, 0), Grey16(want4[x])) << x;
  // The same from a file, top row first (negative height).
  auto top = RleBmp(3, 2, 8, 1, {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 1});
  // -2 as a 32-bit number is 0xfffffffe, lowest byte first from byte 22. With a negative height
  // the first coded row is the top one, so the run of 1s now appears at y = 0 and the 2, 3, 1 at y
  // = 1.
  top[22] = 0xfe, top[23] = top[24] = top[25] = 0xff;  // height -2
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/rle.bmp";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(top.data()), std::streamsize(top.size()));
  }
  CDibBitmap file;
  ASSERT_EQ(file.LoadFile(path, 0), 1);
  EXPECT_EQ(file.Pixel(0, 0), Grey16(1));
  EXPECT_EQ(file.Pixel(0, 1), Grey16(2));
  EXPECT_EQ(file.Pixel(2, 1), Grey16(1));
}

// All cases are 3 x 2 pictures. A run of 4 does not fit a row of 3, a jump of 3 rows leaves a
// picture of 2, and a lone 0 at the end lacks its second byte. The last two have codes that would
// fit, but the coding does not match the bit depth.
TEST(DibBitmap, RefusesDamagedRunLengthCodes) {
  const struct {
    const char* what;
    int bits;
    uint32_t compression;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"a run beyond the row", 8, 1, {4, 1, 0, 1}},
      {"an absolute run beyond the row", 8, 1, {0, 4, 1, 2, 3, 4, 0, 1}},
      {"a jump beyond the picture", 8, 1, {0, 2, 0, 3, 0, 1}},
      {"codes cut short", 8, 1, {3, 1, 0}},
      {"8-bit coding on a 4-bit picture", 4, 1, {3, 1, 0, 1}},
      {"4-bit coding on an 8-bit picture", 8, 2, {3, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    auto f = RleBmp(3, 2, c.bits, c.compression, c.codes);
    CDibBitmap dib;
    EXPECT_EQ(dib.LoadFromMemory(f.data(), f.size()), 0) << c.what;
    // A new CDibBitmap already holds a picture 16 wide, so an unchanged width of 16 shows that the
    // refused load replaced nothing.
    EXPECT_EQ(dib.Width(), 16) << c.what;  // the old picture stays
  }
}

TEST_F(WindowsTest, PictureTablesHaveRowsOfEight) {
  void** table = nullptr;
  int32_t rows = 0;
  // Ten pictures are asked for and the rows hold eight, so two rows are needed; the ten asked for
  // have to be filled in.
  ASSERT_EQ(FensterGetBitmapIDs(&table, 10, &rows), 1);
  EXPECT_EQ(rows, 2);
  for (int i = 0; i < 10; ++i) EXPECT_NE(table[i], nullptr);
  EXPECT_NE(table[0], table[1]);
}

// ---- every window and door dialog in Czech ----------------------------------------------------

QStringList& Foreign() {
  static QStringList l;
  return l;
}
// A step that reads the dialog's texts, does what more it has to (opening the
// dialogs behind its buttons) and cancels it.
std::function<void(QDialog*)> ReadTexts(std::function<void(QDialog*)> more = {}) {
  return [more](QDialog* d) {
    Foreign() << czech_texts::ForeignTexts(d);
    if (more) more(d);
    if (d->isVisible()) d->done(QDialog::Rejected);
  };
}

// Reads the texts of every dialog the step opens, counting them.
struct TextWalk {
  int read = 0;
  std::function<void(QDialog*)> Step(std::function<void(QDialog*)> more = {}) {
    return ReadTexts([this, more](QDialog* d) {
      ++read;
      if (more) more(d);
    });
  }
};

TEST_F(WindowsTest, EveryWindowDialogAndSheetShowsCzechTexts) {
  Foreign().clear();
  TextWalk walk;
  // The construction windows, the glazing bars behind their button, the reveals.
  for (int kind : {0, 1, 2}) {
    FENSTER* w = NewWindow(kind);
    ASSERT_NE(w, nullptr);
    CFensterHostCB cb(nullptr);
    // The window with a top light has a button to the glazing bars. The step for that dialog is
    // queued inside this one, just before the click, so that it is the next one taken.
    Steps().push_back(walk.Step([&walk, kind](QDialog* d) {
      if (kind != 2) return;
      Steps().push_back(walk.Step());
      Click(d, 1656);
    }));
    ShowWindowDialog(nullptr, &w, &cb, nullptr);
    Steps().push_back(walk.Step());
    RunRevealDialog(nullptr, 1, w);
    Delete(w);
  }
  // The element sheets of a window and of a door, every tab.
  for (bool asDoor : {false, true}) {
    Sheet s;
    FENSTER* e = NewWindow(2);
    Steps().push_back(walk.Step());
    s.Run(&e, asDoor);
    Delete(e);
  }
  // Three construction windows, one glazing bar dialog, three reveals and two element sheets make
  // 9.
  EXPECT_EQ(walk.read, 9) << "a dialog did not open";
  EXPECT_TRUE(Foreign().isEmpty()) << Foreign().join("\n").toStdString();
}

// The construction windows and the element sheets show their labels as
// written, the blank before the colon where they have it and not where
// they have none: one case per dialog, read from the dialog shown.
TEST_F(WindowsTest, TheWindowDialogsShowTheirLabelsAsWritten) {
  // One list of texts per dialog, in the order of opening. The table below is matched by index, so
  // its rows have to keep the order: kinds 0, 1, 2, then the window sheet and the door sheet.
  std::vector<QStringList> shown;
  const auto read = [&shown](QDialog* d) {
    shown.push_back(czech_texts::ShownTexts(d));
    d->done(QDialog::Rejected);
  };
  for (int kind : {0, 1, 2}) {
    FENSTER* w = NewWindow(kind);
    ASSERT_NE(w, nullptr);
    CFensterHostCB cb(nullptr);
    Steps().push_back(read);
    ShowWindowDialog(nullptr, &w, &cb, nullptr);
    Delete(w);
  }
  for (bool asDoor : {false, true}) {
    Sheet s;
    FENSTER* e = NewWindow(2);
    Steps().push_back(read);
    s.Run(&e, asDoor);
    Delete(e);
  }
  const struct {
    const char* dialog;
    std::vector<const char*> labels;
  } cases[] = {
      {"rectangular window", {"Šířka :", "Výška :", "Převýšení nahoře :", "Převýšení dole :", "Tloušťka :", "Rám :"}},
      {"window with mullions", {"Výška vlevo :", "Výška vpravo :", "Počet :", "Rám :"}},
      {"window with a top light", {"Převýšení klenby :", "Výška :", "Výplň vnitřní :"}},
      {"window sheet",
       {"Základní typ :", "Jméno :", "Šířka:", "Rám:", "Sklo:", "Výplň:", "Počet vodorovně :", "Počet svisle :",
        "Výška vpravo:", "Převýšení nahoře:", "Převýšení dole:", "Tloušťka:"}},
      {"door sheet",
       {"Základní typ:", "Jméno :", "Šířka :", "Rám :", "Sklo :", "Výplň :", "Počet vodorovně:", "Počet svisle:",
        "Tloušťka :"}},
  };
  // Checked before the loop, which uses the same index for both lists.
  ASSERT_EQ(shown.size(), std::size(cases)) << "a dialog did not open";
  for (size_t i = 0; i < std::size(cases); ++i)
    for (const char* label : cases[i].labels)
      EXPECT_TRUE(shown[i].contains(QString::fromUtf8(label)))
          << cases[i].dialog << ": \"" << label << "\" in " << shown[i].join(" | ").toStdString();
}

// The label of a page by its id ("-" when the page has none).
QString LabelOf(QWidget* page, int id) {
  auto* l = page->findChild<QLabel*>(QString::number(id));
  return l ? l->text() : QStringLiteral("-");
}
// The texts of the labels that lie inside the group box with the title, and
// whether the control with the id lies there too ("-" when no such group).
QString InGroup(QWidget* page, const char* title, int id) {
  for (auto* g : page->findChildren<QGroupBox*>()) {
    if (g->title() != QString::fromUtf8(title)) continue;
    const QWidget* c = page->findChild<QWidget*>(QString::number(id));
    if (!c || !g->geometry().contains(c->geometry())) return QStringLiteral("not around %1").arg(id);
    QStringList texts;
    for (auto* l : page->findChildren<QLabel*>())
      if (g->geometry().contains(l->geometry()) && !l->text().isEmpty()) texts << l->text();
    return texts.join(" | ");
  }
  return QStringLiteral("-");
}

// The window sheet's labels as written, read on every page of every window
// type after the type was chosen and the page shown (a page writes some of
// its labels anew when it is shown): the width's label of type 5 with its
// blank, the counts' and the height's labels with theirs, the transom's
// group on the top light and parapet pages, the first page's title.
TEST_F(WindowsTest, TheWindowSheetShowsItsLabelsAsWrittenOnEveryPageAndType) {
  struct Label {
    const char* page;
    int id;  // a label's id, or the control a group ("Příčník") lies around
    const char* text;
    // Null for a plain label, which is compared by its id. When set, the text is what InGroup
    // returns for the group with this title.
    const char* group = nullptr;
  };
  const char* kWide = "Šířka:";
  const std::vector<Label> parts = {{"Vrchní světlík", 1863, "Počet soustředných:"},
                                    {"Vrchní světlík", 1864, "Počet paprskovitých:"},
                                    {"Vrchní světlík", 1832, "Šířka : | cm", "Příčník"}};
  const std::vector<Label> parapet = {{"Parapet (poprsník)", 1863, "Počet vodorovně :"},
                                      {"Parapet (poprsník)", 1864, "Počet svisle :"},
                                      {"Parapet (poprsník)", 1832, "Šířka : | cm", "Příčník"}};
  // The three labels of the basic element's page differ by type in wording and blanks, so each
  // case passes its own; the ids stay the same.
  auto basic = [](const char* height, const char* horizontal, const char* vertical) {
    return std::vector<Label>{{"Základní prvek", 1862, height},
                              {"Základní prvek", 1863, horizontal},
                              {"Základní prvek", 1864, vertical}};
  };
  auto join = [](std::vector<Label> a, const std::vector<Label>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto plain = basic("Výška :", "Počet vodorovně :", "Počet svisle :");
  const struct {
    int type;
    std::vector<const char*> tabs;
    std::vector<Label> labels;
  } cases[] = {
      {1, {"Obecně", "Základní prvek"}, join({{"Obecně", 1871, kWide}}, plain)},
      {2, {"Obecně", "Základní prvek", "Vrchní světlík"}, join(join({{"Obecně", 1871, kWide}}, plain), parts)},
      {3, {"Obecně", "Základní prvek", "Parapet (poprsník)"}, join(plain, parapet)},
      {4, {"Obecně", "Základní prvek", "Vrchní světlík", "Parapet (poprsník)"}, join(join(plain, parts), parapet)},
      {5, {"Obecně", "Základní prvek"}, join({{"Obecně", 1871, "Průměr :"}}, plain)},
      {6, {"Obecně", "Základní prvek"}, join({{"Obecně", 1871, kWide}}, plain)},
      {7, {"Obecně", "Základní prvek", "Parapet (poprsník)"},
       join(basic("Výška vlevo:", "Počet rovnob.:", "Počet paprskovitých:"), parapet)},
      {8, {"Obecně", "Základní prvek"}, join({{"Obecně", 1871, kWide}}, basic("Výška vlevo:", "Počet vodorovně :", "Počet svisle :"))},
  };
  Sheet s;
  FENSTER* w = NewWindow(2);
  // Differences are collected and reported after the sheet has closed, so one run shows them all
  // and the dialog is left in the regular way.
  QStringList wrong;
  Steps().push_back([&cases, &wrong](QDialog* d) {
    auto* type = d->findChild<QComboBox*>("1820");
    auto* tabs = d->findChild<QTabWidget*>();
    // One sheet goes through all types one after the other. This also covers the change from type
    // to type, where pages are added and removed and labels have to be written back, for example
    // from "Průměr :" of type 5 to "Šířka:" of type 6.
    for (const auto& c : cases) {
      type->setCurrentIndex(type->findData(c.type));
      // The pages a type shows (an added page goes to the end of the row,
      // so their order follows the types chosen before).
      QStringList titles, want;
      for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
      for (const char* t : c.tabs) want << QString::fromUtf8(t);
      titles.sort(), want.sort();
      if (titles != want) wrong << QString("type %1: pages %2").arg(c.type).arg(titles.join(", "));
      for (int i = 0; i < tabs->count(); ++i) {
        // The page has to be the current one before its labels are read, as some are written on
        // showing.
        tabs->setCurrentIndex(i);
        for (const Label& l : c.labels) {
          // Labels of other pages are passed over. A page missing altogether would be passed over
          // as well, which is why the titles are compared first.
          if (tabs->tabText(i) != QString::fromUtf8(l.page)) continue;
          const QString shown = l.group ? InGroup(tabs->widget(i), l.group, l.id) : LabelOf(tabs->widget(i), l.id);
          if (shown != QString::fromUtf8(l.text))
            wrong << QString("type %1, %2, %3: \"%4\"").arg(c.type).arg(tabs->tabText(i)).arg(l.id).arg(shown);
        }
      }
    }
    Click(d, CElementSheetDlg::kStorno);
  });
  EXPECT_EQ(s.Run(&w), 0);
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
  Delete(w);
}

// The door sheet's arch page: the rise 1888 in its group "Převýšení klenby",
// the transom 1832 in "Příčník" (for a door frame, where it shows), the first
// page "Obecně".
TEST_F(WindowsTest, TheDoorSheetsArchPageGroupsItsFieldsAsWritten) {
  Sheet s;
  FENSTER* w = NewWindow(2);
  Steps().push_back([](QDialog* d) {
    auto* type = d->findChild<QComboBox*>("1820");
    type->setCurrentIndex(type->findData(13));  // "Zárubeň s obloukem"
    auto* tabs = d->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("Obecně"));
    EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("Oblouk"));
    tabs->setCurrentIndex(2);
    QWidget* page = tabs->widget(2);
    EXPECT_EQ(InGroup(page, "Převýšení klenby", 1888), QString::fromUtf8("Výška oblouku: | cm"));
    EXPECT_EQ(InGroup(page, "Příčník", 1832), QString::fromUtf8("Šířka : | cm"));
    EXPECT_FALSE(Edit(d, 1888)->text().isEmpty());
    Click(d, CElementSheetDlg::kStorno);
  });
  EXPECT_EQ(s.Run(&w, true), 0);
  Delete(w);
}

TEST_F(CatalogueTest, EveryWindowAndDoorSettingsDialogShowsCzechTexts) {
  Foreign().clear();
  TextWalk walk;
  g_catalogue.F_pWandFenster = &g_fest;
  FENSTER* w = &g_catalogue;
  Steps().push_back(walk.Step());
  FensterPromptDialog(nullptr, &w, &g_table, 0);
  // Emptied between the dialogs, so that the roof window does not carry the wall window's record
  // along. The pointer is set again too, because each call receives the address of w.
  g_catalogue = {};
  g_catalogue.F_IstFest = 1, g_catalogue.F_Typ = 4, g_catalogue.F_Dachfenster = 1;
  g_catalogue.F_pDachFenster = &g_dach;
  w = &g_catalogue;
  Steps().push_back(walk.Step());
  FensterPromptDialog(nullptr, &w, &g_table, 0);
  dc_bind_override(dclib::kFitout, "TuerKopiereHandle", reinterpret_cast<void*>(&CopyDoor));
  dc_bind_override(dclib::kFitout, "TuerLoesche", reinterpret_cast<void*>(&DeleteDoor));
  FitoutRebind();
  g_door = {};
  g_door.fBreite = 0.9f, g_door.fHoehe = 2.0f, g_door.lListe1Laenge = 0, g_door.lListe2Laenge = 3;
  g_tuer = {};
  g_tuer.T_Art = 1, g_tuer.T_pFest = &g_door;
  TUER* door = &g_tuer;
  CFensterHostCB cb(&g_table);
  Steps().push_back(walk.Step());
  ShowTuerenDialog(nullptr, &door, &cb);
  dc_bind_override(dclib::kFitout, "TuerKopiereHandle", nullptr);
  dc_bind_override(dclib::kFitout, "TuerLoesche", nullptr);
  EXPECT_EQ(walk.read, 3) << "a dialog did not open";
  EXPECT_TRUE(Foreign().isEmpty()) << Foreign().join("\n").toStdString();
}

}  // namespace

namespace {

// The reveal dialog's three sketches are the shipped pictures: each kind
// shows its own drawing (the grey of the wall), not a blank field.
TEST_F(WindowsTest, EveryRevealKindShowsItsSketch) {
  FENSTER* w = NewWindow(0);
  ASSERT_NE(w, nullptr);
  int shown = 0;
  Steps().push_back([&shown](QDialog* d) {
    // Matched by index: choosing the kind in the first list has to fill the label with the id in
    // the second.
    const int kinds[3] = {1690, 1691, 1692}, pictures[3] = {1695, 1696, 1697};
    QImage first;
    for (int i = 0; i < 3; ++i) {
      Click(d, kinds[i]);
      auto* l = d->findChild<QLabel*>(QString::number(pictures[i]));
      ASSERT_NE(l, nullptr) << pictures[i];
      const QImage img = l->pixmap().toImage();
      int wall = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          const QColor c = img.pixelColor(x, y);
          // Counts pixels of a neutral grey between 181 and 229, the wall's colour in the
          // sketches. White or black areas and coloured lines do not count, so an empty field
          // stays at 0 and well below the 500 asked for.
          if (c.red() == c.green() && c.green() == c.blue() && c.red() > 180 && c.red() < 230) ++wall;
        }
      EXPECT_GT(wall, 500) << "sketch of kind " << kinds[i] << " is blank";
      // A picture in each field is not enough: the second and third have to differ from the first,
      // or one sketch shown for all kinds would pass.
      if (i == 0) first = img;
      else EXPECT_NE(img, first) << "kind " << kinds[i] << " shows the sketch without a rebate";
      ++shown;
    }
    d->reject();
  });
  RunRevealDialog(nullptr, 1, w);
  Delete(w);
  // Counts the kinds that got through the loop, so a step that did not run or ended early is
  // noticed here.
  EXPECT_EQ(shown, 3);
}

}  // namespace
