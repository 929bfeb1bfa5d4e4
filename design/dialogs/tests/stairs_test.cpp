// The stair dialogs: the controller over the host's table, the value
// exchange of every kind against a fake stair library's log, bounds per
// display unit, OK and cancel orders, the dispatch's kind checks, sessions
// on fitout's own stairs, the railing dialogs' enabling, the run length
// dialog and its geometry, and the newel-post catalogue.
#include <gtest/gtest.h>

#include "design/dialogs/fields/tests/czechnumbers.h"

#include <QSignalBlocker>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "design/dialogs/frame/newelposts.h"
#include "design/dialogs/stairs/catalogue.h"
#include "design/dialogs/stairs/kenngottdlg.h"
#include "design/dialogs/services/grundrissform.h"
#include "design/dialogs/services/outline.h"
#include "design/dialogs/services/warning.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/tests/dialog_steps.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "design/dialogs/windows/fensterdlg.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

namespace {

// The text holds letters beyond ASCII, and the tests use it as post label, folder name, shape
// label and texture name. Where it goes through plat::Utf8ToAnsi and comes back equal to this
// constant, the code page conversion on that route lost nothing.
const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// ---- the fake host: one call log ------------------------------------------------------

std::vector<std::string>& Log() {
  // One vector serves the host callbacks, the connection's end hook and the fake stair library, so
  // its order shows how their calls interleave. It is built on first use and lives until the
  // program ends; the fixture empties it before a test, and loops over several sessions must empty
  // it themselves.
  static std::vector<std::string> v;
  return v;
}
// HCanClose returns this value: 0 vetoes closing, 1 allows it. A test that sets 0 must set 1 again
// before it ends its dialog, or the reject is refused as well.
int32_t g_canClose = 1;
// The callbacks use the comma operator: the call is logged first, then the value after the comma
// is returned. The number logged here is the count of texture parts, 3 or 4 depending on the stair
// kind.
int32_t HInit(StairHandle, void*, int32_t n, StairHandle*) { return Log().push_back("init " + std::to_string(n)), 0; }
int32_t HExit(int ok) { return Log().push_back("exit " + std::to_string(ok)), 0; }
int32_t HSet(TREPPE*) { return Log().push_back("set"), 0; }
int32_t HSel(int32_t p, int32_t i) { return Log().push_back("sel " + std::to_string(p) + " " + std::to_string(i)), 0; }
int32_t HQuery(int32_t p) { return Log().push_back("query " + std::to_string(p)), 0; }
int32_t HSetData(void*, uint32_t, uint32_t p, const DlgTransferVariant*) {
  return Log().push_back("setdata " + std::to_string(p)), 1;
}
// The answer 42 is a marker. A test that reads 42 for a control knows that the question went to
// the host, while a check box answered by the dialog itself gives its own 0 or 1.
int32_t HGetData(void*, uint32_t, uint32_t p, DlgTransferVariant* v) {
  *v = {1, 1, 42};
  return Log().push_back("getdata " + std::to_string(p)), 1;
}
// These are writable arrays because the host interface passes char pointers, not constant ones.
// The position matters: slot 2 is "Ocel" and slot 3 "Koberec", and the test of the saved defaults
// finds them by these names. The fifth name lies beyond the 3 or 4 parts a kind announces.
char g_tex0[] = "Dub", g_tex1[] = "Mramor", g_tex2[] = "Ocel", g_tex3[] = "Koberec", g_tex4[] = "Navíc";
char* g_textures[] = {g_tex0, g_tex1, g_tex2, g_tex3, g_tex4};
int32_t HTextures(char*** names, int32_t* count) {
  *names = g_textures, *count = 5;
  return 1;
}
int32_t HSetTexture(int32_t p, char*) { return Log().push_back("settexture " + std::to_string(p)), 0; }
// The call is logged even when the answer is a veto, so a refused close still leaves a "canclose"
// entry in the expected order.
int32_t HCanClose() { return Log().push_back("canclose"), g_canClose; }
// The entries are matched by position, so their order must follow the members of
// tTreppenDialogCallBacks. Several entries have different signatures, but HSet and the like would
// not be told apart by name if the struct were reordered.
tTreppenDialogCallBacks g_table = {HInit, HExit, HSet, HSel, HQuery, HSetData, HGetData, HTextures, HSetTexture,
                                   HCanClose};

std::vector<QString>& Messages() {
  // Collects the texts that the dialogs would have shown as message boxes, so that a refused field
  // neither blocks the test nor goes unseen.
  static std::vector<QString> v;
  return v;
}
void Message(QWidget*, const QString& t) { Messages().push_back(t); }
// Logged as "end 1" or "end 0". In the expected logs it stands just before the host's "exit" with
// the same number.
void Ended(void*, void*, int32_t ok) { Log().push_back("end " + std::to_string(ok)); }

void Opened(QDialog* d) {
  // Takes the next scripted step and runs it from a zero timer, so it starts when the dialog's
  // event loop runs and not inside the opening call. The dialog is the timer's context object: if
  // it is destroyed first, Qt drops the step. A test therefore queues its step before it calls the
  // prompt, which returns when the dialog has ended.
  if (auto step = NextStep(d)) QTimer::singleShot(0, d, [d, step] { step(d); });
}

bool Visible(QDialog* d) { return d->isVisible(); }

void LoadFitout() {
  // The initialiser of a local static runs once in the process, so the library is loaded a single
  // time however many tests call this.
  static bool loaded = [] {
    plat::LoadLibrary(FITOUT_SO);
    return true;
  }();
  (void)loaded;
  // Runs on each call, unlike the loading. The same pairing holds throughout: after overrides are
  // set or removed, StairsRebind follows, so that the dialogs use the changed entries.
  StairsRebind();
}

// ---- a fake stair library: the record it reports, the records it is given -------------

// It keeps what it is given (its kind code stays), then lets the test
// change its answer.
TreppenInfo g_reported{};
// When set, it edits g_reported after a write and so plays the library's recalculation: the next
// read returns values other than those the dialog sent. Empty means that the library echoes what
// it was given.
std::function<void(TreppenInfo&)> g_answer;
// The records as the dialog sent them, in order and before g_answer alters anything. A test can
// therefore tell what was written from what was reported afterwards.
std::vector<TreppenInfo>& Written() {
  static std::vector<TreppenInfo> v;
  return v;
}
// A non-zero direction reads the stair into the record, and 0 writes the record to the stair.
// Apart from the null check the handle is ignored, so the working copy and the caller's stair
// share one g_reported; which of them a write was meant for shows from its place in the log.
int32_t FakeEval(TREPPE* t, TreppenInfo* info, int32_t direction) {
  if (!t) return 0;
  if (direction) {
    *info = g_reported;
    return 1;
  }
  Written().push_back(*info);
  Log().push_back("apply");
  // The kind is saved and put back around the assignment because the dialog is chosen by
  // Dialogtyp. A written record with another value there would otherwise change the kind that the
  // next read reports.
  const int32_t kind = g_reported.Dialogtyp;
  g_reported = *info;
  g_reported.Dialogtyp = kind;
  if (g_answer) g_answer(g_reported);
  return 1;
}

// Distinct values in every field, so that each field's route shows.
TreppenInfo Reported(int kind) {
  TreppenInfo i{};
  i.Dialogtyp = kind;
  i.RundePfosten = 1;
  // The figures agree with each other: 16 risers of 17.5 make the height of 280, and twice 17.5
  // plus the going of 28 makes the step measure of 63.
  i.Laufbreite = 100, i.Podestbreite = 50, i.Niveau = 10, i.Hoehe = 280, i.Auftritt = 28, i.Steigung = 17.5f;
  i.Schrittmass = 63, i.Bogenwinkel = 90, i.Aussenradius = 200, i.Breite = 240, i.LaengeAntritt = 300;
  i.LaengeAustritt = 250, i.WinkelAntritt = 5, i.WinkelAustritt = 7, i.Spindeldurchmesser = 20;
  i.Steigungen = 16, i.Steigungen2 = 8, i.Gelaender = 1;
  return i;
}

// Maps a dialog kind to the stair type that must go with it. Kinds mostly come in pairs, so 2 and
// 3 both give 2, while 12 gives 6 and 13 gives 8. The index is used unchecked and must lie in 0 to
// 17.
int32_t TypeOf(int kind) {
  static const int32_t types[18] = {1, 1, 2, 2, 3, 3, 4, 4, 7, 7, 5, 5, 6, 8, 9, 9, 10, 10};
  return types[kind];
}

struct FakeStair {
  // The memory is zeroed, so fields that a test does not set, such as ulFlags, start at 0. It
  // belongs to this object, and the destructor frees it; the handle must not be used after the
  // object's scope ends.
  TREPPE* t = static_cast<TREPPE*>(std::calloc(1, sizeof(TREPPE)));
  // Odd kinds get construction code 4 and even kinds 2, beside the matching type from TypeOf. A
  // kind of 3 therefore gives type 2 with construction 4.
  explicit FakeStair(int kind) { t->lTreppenart = TypeOf(kind), t->lBauart = kind % 2 ? 4 : 2; }
  ~FakeStair() { std::free(t); }
};
int32_t FakeCopy(const TREPPE* s, TREPPE** c) {
  *c = static_cast<TREPPE*>(std::malloc(sizeof(TREPPE)));
  // A bytewise copy in its own allocation. Edits to the copy leave the caller's record alone,
  // which the tests of cancelling and of a refused write depend on.
  std::memcpy(*c, s, sizeof(TREPPE));
  return 1;
}
// Releases what FakeCopy allocated with malloc. The caller's stair is not freed here but by
// FakeStair.
int32_t FakeFree(TREPPE* t) { return std::free(t), 1; }

// Each test starts with empty logs, no scripted steps and the hooks pointing at the recorders
// above, and leaves no override or hook behind. By default the real stair library answers; a test
// that wants the fake calls Fake() before it opens a dialog.
class StairsTest : public ::testing::Test {
 protected:
  // TestApp comes first because Qt needs its application object before a widget is made. The rest
  // resets state that lives in globals and would otherwise carry over from the test before.
  void SetUp() override {
    TestApp();
    LoadFitout();
    Log().clear();
    Messages().clear();
    Steps().clear();
    Written().clear();
    g_answer = nullptr;
    g_canClose = 1;
    SetDesignMessageProc(&Message);
    SetDialogOpenedProc(&Opened);
    // The braces zero the record, so the end notification is the one hook set and the other
    // members stay empty.
    LmConExtension ext{};
    ext.ended = &Ended;
    lmConSetExtension(&ext);
    // Unit 1 shows the record's numbers unchanged: a width of 100 reads "100". Unit 0 shows ten
    // times the number and unit 2 a hundredth of it, as the bounds test shows with 300, 30 and 0.3
    // for one limit.
    DialogSetzeMassEinheit(1);
  }
  void TearDown() override {
    EXPECT_TRUE(Steps().empty()) << "a scripted dialog did not open";
    // Lists the entries that tests of this fixture override; a null pointer removes an override. A
    // test that replaces a further entry must have its name added here, or its fake stays bound in
    // later tests that expect the real library.
    for (const char* e : {"Treppen32EvalInfo", "Treppen32CopyHandle", "Treppen32FreeHandle",
                          "Treppen32PolyGetAnAustrittsLaengen", "Treppen32GetTreppenStandardObjektPath",
                          "Treppen32GetPolygon", "Treppen32SetPolygon", "Treppen32TestTreppeTypPolyOK"})
      dc_bind_override(dclib::kFitout, e, nullptr);
    StairsRebind();
    lmConSetExtension(nullptr);
    SetDialogOpenedProc(nullptr);
    SetDesignMessageProc(nullptr);
    // Some tests switch to unit 0 or 2, and the unit is global, so it is set back for whatever
    // runs next.
    DialogSetzeMassEinheit(1);
  }
  // Replaces reading and writing, copying and freeing together, since a handle made by FakeCopy
  // has to be released by FakeFree. The library's other entries stay real, among them the check of
  // the plan polygon, unless a test overrides them too.
  void Fake() {
    dc_bind_override(dclib::kFitout, "Treppen32EvalInfo", reinterpret_cast<void*>(&FakeEval));
    dc_bind_override(dclib::kFitout, "Treppen32CopyHandle", reinterpret_cast<void*>(&FakeCopy));
    dc_bind_override(dclib::kFitout, "Treppen32FreeHandle", reinterpret_cast<void*>(&FakeFree));
    StairsRebind();
  }
};

// ---- the controller --------------------------------------------------------------------

TEST_F(StairsTest, HostControllerCallsTheTableOnlyWhenOneWasGiven) {
  // One controller without a table and one with it. Without a table the calls answer -1, yet
  // CanClose answers 1, so a dialog opened without a host can still be closed.
  CTreppeHostCB none(nullptr), host(&g_table);
  EXPECT_EQ(none.IsOldVersion(), 0);
  EXPECT_EQ(host.IsOldVersion(), 1);
  EXPECT_EQ(host.InitDialogNew(nullptr, 0, nullptr), 0);
  EXPECT_EQ(none.SetHandle(nullptr), -1);
  EXPECT_EQ(none.SetTexture(0, nullptr), -1);
  EXPECT_EQ(none.CanClose(), 1);
  char** names = nullptr;
  int32_t count = 0;
  EXPECT_EQ(none.GetTextures(&names, &count), -1);
  EXPECT_EQ(host.SetTexture(6, g_tex0), 0);
  g_canClose = 0;
  EXPECT_EQ(host.CanClose(), 0);
  // InitDialogNew on the controller with a table returned 0 above and left no entry here, so it
  // did not reach HInit. The calls on the controller without a table left none either.
  EXPECT_EQ(Log(), (std::vector<std::string>{"settexture 6", "canclose"}));
  // The base class gives the same defaults as a controller without a table: closing is allowed and
  // setting the handle fails.
  CTreppeCB base;
  EXPECT_EQ(base.CanClose(), 1);
  EXPECT_EQ(base.SetHandle(nullptr), -1);
}

// ---- value exchange per kind -------------------------------------------------------------

// What StoreToInfo sends per kind (beside Optimal, RundePfosten, Gelaender
// and Schrittmass): the record's fields by name.
struct KindFields {
  int kind;
  // The names match FloatField, except "Steigungen" and "Steigungen2": these are whole numbers,
  // and the test compares them separately.
  std::vector<std::string> sent;
};
using TI = TreppenInfo;
// Turns a field name into a pointer to the member, so that one loop can compare the same field in
// two records and name it on failure.
float TI::*FloatField(const std::string& n) {
  static const std::vector<std::pair<std::string, float TI::*>> f = {
      {"Laufbreite", &TI::Laufbreite},       {"Podestbreite", &TI::Podestbreite},
      {"Niveau", &TI::Niveau},               {"Hoehe", &TI::Hoehe},
      {"Auftritt", &TI::Auftritt},           {"Steigung", &TI::Steigung},
      {"Bogenwinkel", &TI::Bogenwinkel},     {"Aussenradius", &TI::Aussenradius},
      {"Breite", &TI::Breite},               {"LaengeAntritt", &TI::LaengeAntritt},
      {"LaengeAustritt", &TI::LaengeAustritt}, {"WinkelAntritt", &TI::WinkelAntritt},
      {"WinkelAustritt", &TI::WinkelAustritt}};
  for (auto& p : f)
    if (p.first == n) return p.second;
  // An unknown name gives a null member pointer, which the caller applies without a check. A name
  // used in the comparison loop must therefore be in the table above.
  return nullptr;
}

const std::vector<KindFields>& Kinds() {
  // The lists name what a kind's dialog sends; a field absent from its list must arrive as 0.
  // Adding a field to a dialog means adding it here, or the test of that kind fails on a value
  // that is not 0.
  static const std::vector<std::string> straight = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Steigung",
                                                    "WinkelAntritt", "WinkelAustritt", "LaengeAntritt", "Steigungen"};
  static const std::vector<std::string> curved = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Aussenradius",
                                                  "Bogenwinkel", "Steigungen"};
  static const std::vector<std::string> lLanding = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Steigungen",
                                                    "Steigungen2"};
  static const std::vector<std::string> lWinder = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Steigungen",
                                                   "LaengeAntritt", "LaengeAustritt"};
  static const std::vector<std::string> uLanding = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Steigungen",
                                                    "Steigungen2", "Podestbreite"};
  static const std::vector<std::string> uWinder = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Steigungen",
                                                   "LaengeAntritt", "LaengeAustritt", "Breite"};
  static const std::vector<std::string> spiral = {"Laufbreite", "Niveau", "Hoehe", "Auftritt", "Aussenradius",
                                                  "Bogenwinkel", "WinkelAntritt", "Steigungen"};
  static const std::vector<std::string> ramp = {"Laufbreite", "Niveau", "Hoehe", "LaengeAntritt", "WinkelAntritt"};
  // Kinds 0 to 15 are listed, the polygonal 14 and 15 with the fields of the straight stair. A
  // stair created as 16 opens the catalogue dialog, which has a fixture of its own further down.
  static const std::vector<KindFields> k = {{0, straight}, {1, straight}, {2, lLanding}, {3, lLanding},
                                            {4, uLanding}, {5, uLanding}, {6, lWinder},  {7, lWinder},
                                            {8, curved},   {9, curved},   {10, uWinder}, {11, uWinder},
                                            {12, spiral},  {13, ramp},     {14, straight}, {15, straight}};
  return k;
}

bool Sent(const KindFields& k, const std::string& n) {
  for (const auto& s : k.sent)
    if (s == n) return true;
  return false;
}

// For each kind one session changes the width and the 2D display and confirms. The first record
// written shows which fields the dialog sends, the second that the confirmed values reach the
// caller's stair, and the log the order of the calls.
TEST_F(StairsTest, EveryKindSendsItsOwnFieldsAndTheConfirmedRecordReachesTheStair) {
  Fake();
  for (const KindFields& k : Kinds()) {
    SCOPED_TRACE(k.kind);
    // The fixture's SetUp runs once for the whole loop, so the log and the records are emptied for
    // each kind here. The count of two writes below relies on it.
    Log().clear();
    Written().clear();
    g_reported = Reported(k.kind);
    FakeStair stair(k.kind);
    const uint32_t flagsBefore = stair.t->ulFlags;
    const bool ramp = k.kind == 13;
    // The ramp has its width in control 1104, the other kinds in 1000.
    const int width = ramp ? 1104 : 1000;
    Steps().push_back([&](QDialog* d) {
      // Every text of the kind's dialog, each page of it, reads as Czech.
      const QStringList foreign = czech_texts::ForeignTexts(d);
      EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
      // And whole: no control cuts what it says, the texture boxes with the
      // program's "(bez textury)" in them.
      for (QComboBox* c : d->findChildren<QComboBox*>())
        if (c->count() == 0) {
          // Adding the first item to an empty combo box makes it current and emits a change
          // signal. The blocker keeps the dialog from taking this as a choice of texture.
          const QSignalBlocker quiet(c);
          c->addItem(QString::fromUtf8("(bez textury)"));
        }
      const QStringList cut = czech_texts::CutTexts(d);
      EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
      for (QComboBox* c : d->findChildren<QComboBox*>())
        if (c->count() == 1 && c->itemText(0) == QString::fromUtf8("(bez textury)")) {
          // The boxes filled above are known by their single item with that text. They are emptied
          // again, with signals blocked, so that the rest of the session runs on the dialog as it
          // opened.
          const QSignalBlocker quiet(c);
          c->clear();
        }
      EXPECT_EQ(Edit(d, width)->text(), "100");
      if (!ramp) EXPECT_TRUE(Edit(d, 1004)->isReadOnly());
      // Leaving the field evaluates the expression to 120 and writes the record to the working
      // copy, which is the first "apply" in the log.
      Type(d, width, "2*60");  // an expression
      auto* combo = d->findChild<QComboBox*>("1551");
      // Index 2 of this box stands for the flag 16, which the check of ulFlags below expects;
      // index 1 stands for 8.
      combo->setCurrentIndex(2);
      Click(d, 1);
    });
    ASSERT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 1);
    ASSERT_EQ(Written().size(), 2u);  // the leaving of 1000, then the caller's stair
    const TreppenInfo& local = Written()[0];
    EXPECT_FLOAT_EQ(local.Laufbreite, 120);
    // The ramp has no steps, so its step measure, its riser count and its round posts go out as 0,
    // while the other kinds send the reported 63, 16 and 1.
    EXPECT_FLOAT_EQ(local.Schrittmass, ramp ? 0 : 63);
    EXPECT_EQ(local.Gelaender, 1);
    EXPECT_EQ(local.RundePfosten, ramp ? 0 : 1);
    // The kind's fields and no others.
    for (const char* n : {"Podestbreite", "Niveau", "Hoehe", "Auftritt", "Steigung", "Bogenwinkel", "Aussenradius",
                          "Breite", "LaengeAntritt", "LaengeAustritt", "WinkelAntritt", "WinkelAustritt"})
      EXPECT_FLOAT_EQ(local.*FloatField(n), Sent(k, n) ? g_reported.*FloatField(n) : 0.f) << n;
    EXPECT_EQ(local.Steigungen, ramp ? 0 : 16);
    EXPECT_EQ(local.Steigungen2, Sent(k, "Steigungen2") ? 8 : 0);
    EXPECT_FLOAT_EQ(local.Spindeldurchmesser, k.kind == 12 ? 20 : 0);
    const TreppenInfo& final = Written()[1];
    EXPECT_FLOAT_EQ(final.Laufbreite, 120);
    // The mask 0x3c covers the bits 4, 8, 16 and 32 of the 2D display. They are cleared before the
    // chosen one is set, and bits outside the mask keep their value.
    EXPECT_EQ(stair.t->ulFlags, (flagsBefore & ~0x3cu) | 16u);
    // The condition covers the whole chain of alternatives: odd kinds and the spiral, 12, announce
    // 4 texture parts, and the other even kinds 3.
    const int32_t textures = k.kind % 2 || k.kind == 12 || k.kind == 13 ? 4 : 3;
    // The test stair of the polygonal kinds has no plan polygon: the stair
    // library's check refuses the recomputation and the handle is not set
    // again.
    const bool polygonal = k.kind == 14 || k.kind == 15;
    // The dialog opens with "init" and "set". Leaving the width field gives "apply" and a second
    // "set" with the recalculated copy. OK reports "end 1" and "exit 1", and the last "apply"
    // writes the caller's stair, after the host was told of the end.
    std::vector<std::string> expected{"init " + std::to_string(textures), "set", "apply", "set", "end 1", "exit 1",
                                      "apply"};
    // Position 3 is the second "set", the one after the recalculation, which is missing when the
    // polygon check refuses.
    if (polygonal) expected.erase(expected.begin() + 3);
    EXPECT_EQ(Log(), expected);
  }
}

// The host refuses the first reject, and the dialog must stay open and usable: the edit that
// follows is still calculated on the working copy. The second reject goes through and must not
// write to the caller's stair.
TEST_F(StairsTest, CancelLeavesTheCallersStairAndAVetoKeepsTheDialog) {
  Fake();
  g_reported = Reported(2);
  FakeStair stair(2);
  Steps().push_back([](QDialog* d) {
    g_canClose = 0;
    d->reject();
    EXPECT_TRUE(Visible(d));
    g_canClose = 1;
    Type(d, 1017, "9");
    d->reject();
  });
  EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 0);
  // The two "canclose" entries are the two rejects. The first is followed by no "end", since the
  // host's veto kept the dialog open; "apply" and "set" between them come from the edit of 1017.
  EXPECT_EQ(Log(), (std::vector<std::string>{"init 3", "set", "canclose", "apply", "set", "canclose", "end 0",
                                             "exit 0"}));
  EXPECT_EQ(Written().size(), 1u);  // only the working copy was given the edit
}

// The stair library refusing the confirmed values is no success: the
// caller's stair stays as it was and the user reads why.
TEST_F(StairsTest, ARefusedExchangeIsNoSuccess) {
  Fake();
  g_reported = Reported(2);
  FakeStair stair(2);
  // A marker value on the caller's stair. The refusing library changes this field to 1 on the
  // handle it is given, so a 77 that survives shows that the handle was the copy.
  stair.t->dLaufbreite = 77;
  const TREPPE before = *stair.t;
  g_answer = nullptr;
  Steps().push_back([](QDialog* d) {
    // The entry is exchanged while the dialog is open: the reads at opening came from FakeEval,
    // and the write at OK meets the refusal. The plus sign turns the lambda into a plain function
    // pointer, which the cast needs.
    dc_bind_override(dclib::kFitout, "Treppen32EvalInfo", reinterpret_cast<void*>(
        +[](TREPPE* t, TreppenInfo* info, int32_t direction) -> int32_t {
          // Reads still work as before; the refusal concerns writes alone.
          if (direction) return FakeEval(t, info, direction);
          t->dLaufbreite = 1;  // a half-done exchange on the copy
          return 0;
        }));
    StairsRebind();
    Click(d, 1);
  });
  EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 0);
  // Compares the whole record, not just the width, so that a write to another field of the
  // caller's stair would show too.
  EXPECT_EQ(std::memcmp(stair.t, &before, sizeof(TREPPE)), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].contains(QString::fromUtf8("beze změny"))) << Messages()[0].toStdString();
}

// OK checks the fields before it closes. Text that is no number and a number beyond the limit each
// give one message and leave the dialog open, and the user can still cancel.
TEST_F(StairsTest, AnInvalidFieldKeepsTheDialogOpenAndTellsNobodyItEnded) {
  Fake();
  g_reported = Reported(0);
  FakeStair stair(0);
  Steps().push_back([](QDialog* d) {
    // setText changes the field without leaving it, so it is OK that meets the bad text and not
    // the handling of a left field.
    Edit(d, 1003)->setText("abc");
    Click(d, 1);
    EXPECT_TRUE(Visible(d));
    Edit(d, 1003)->setText("250");  // above the straight going's 200 cm
    Click(d, 1);
    EXPECT_TRUE(Visible(d));
    d->reject();
  });
  EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 0);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0], DesignText(61946));
  EXPECT_TRUE(Messages()[1].contains("200"));
  // The single "canclose" belongs to the final reject. The two refused OKs asked the host nothing
  // and reported no end, and no "apply" stands here because nothing was calculated.
  EXPECT_EQ(Log(), (std::vector<std::string>{"init 3", "set", "canclose", "end 0", "exit 0"}));
}

// The dialog is chosen by the reported kind, which must agree with the stair's own type. The kinds
// -1 and 18 lie outside the table; the others name a different type, such as 3, which needs type 2
// but meets 1, or 12, which needs 6 but meets 8.
TEST_F(StairsTest, KindsWithoutADialogOrNotOfTheStairsTypeOpenNothing) {
  Fake();
  const struct {
    int32_t reported;
    int32_t type;
  } cases[] = {{-1, 1}, {18, 1}, {3, 1}, {0, 2}, {12, 8}, {14, 1}, {16, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    g_reported = Reported(c.reported);
    FakeStair stair(0);
    // Overwrites the type that FakeStair set for kind 0, which is how a reported kind and a stair
    // that do not match are made.
    stair.t->lTreppenart = c.type;
    EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 0);
    EXPECT_TRUE(Written().empty());
  }
  // Even "init" is missing: the check comes before the host hears of a dialog.
  EXPECT_TRUE(Log().empty());
}

// ---- bounds per display unit -----------------------------------------------------------------

TEST_F(StairsTest, BoundsFollowTheDisplayUnit) {
  // Limits are fixed lengths that are converted for display. The smallest width is 300 in unit 0,
  // 30 in unit 1 and 0.3 in unit 2, with 299, 29.99 and 0.299 refused. Angles such as control 1055
  // are not lengths: 360 is accepted in unit 0 and 361 refused. The same control can have
  // different limits by kind, as 1003 takes 250 for kinds 4 and 6 but not for 2.
  Fake();
  const struct {
    int32_t unit;
    int kind, id;
    const char* text;
    bool accepted;
  } cases[] = {
      {0, 2, 1000, "300", true},    {0, 2, 1000, "299", false},   {2, 2, 1000, "0.3", true},
      {2, 2, 1000, "0.299", false}, {1, 2, 1000, "30", true},     {1, 2, 1000, "29.99", false},
      {1, 2, 1003, "250", false},   {1, 6, 1003, "250", true},    {1, 4, 1003, "250", true},
      {1, 4, 1034, "0", true},      {1, 4, 1034, "-1", false},    {0, 10, 1104, "600", true},
      {0, 10, 1104, "599", false},  {0, 10, 1042, "150", true},   {0, 10, 1042, "149", false},
      {1, 0, 1006, "75", true},     {1, 1, 1006, "75", false},    {0, 8, 1055, "360", true},
      {0, 8, 1055, "361", false},   {1, 2, 1016, "101", false},   {1, 2, 1016, "2", true},
      {1, 12, 1055, "5", false},    {1, 12, 1055, "10", true},    {1, 12, 1056, "360", true},
      {1, 12, 1057, "360", true},   {0, 12, 1054, "500", true},   {0, 12, 1054, "499", false},
      {0, 12, 1112, "2000", true},  {0, 12, 1112, "2001", false}, {1, 13, 1006, "61", false},
      {1, 13, 1105, "-5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.id) + " " + c.text);
    Messages().clear();
    // The unit has to be set before the prompt is called, because the dialog shows and checks its
    // fields in it from the start.
    DialogSetzeMassEinheit(c.unit);
    g_reported = Reported(c.kind);
    FakeStair stair(c.kind);
    Steps().push_back([&](QDialog* d) {
      Edit(d, c.id)->setText(c.text);
      Click(d, 1);
      // An accepted OK has already closed the dialog. After a refusal it is still open and has to
      // be cancelled here, or the prompt would not return.
      if (Visible(d)) d->reject();
    });
    // No host table is passed, so this also runs the dialogs without a host.
    EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, nullptr, nullptr, 0), c.accepted ? 1 : 0);
    EXPECT_EQ(Messages().empty(), c.accepted);
  }
}

// A field that loses the focus normally starts a recalculation. Once the dialog is closing on a
// cancel this must not happen, however late the focus event arrives.
TEST_F(StairsTest, EscapeWithAnEditedFieldClosesWithoutRecalculating) {
  Fake();
  g_reported = Reported(8);
  FakeStair stair(8);
  Steps().push_back([](QDialog* d) {
    QLineEdit* e = Edit(d, 1003);
    e->setFocus();
    e->setText("30");
    // setText does not emit textEdited, the signal of typing, so the test emits it to mark the
    // field as edited by the user.
    emit e->textEdited("30");
    d->reject();  // the focus leaves the field as the dialog closes
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers at once, so the focus is lost after the reject and before the step
    // returns.
    QApplication::sendEvent(e, &out);
  });
  EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 0);
  EXPECT_TRUE(Written().empty());
}

TEST_F(StairsTest, TheTwoDDisplayKeepsTheFirstBitSetAndAJoinedPageShowsTheTabs) {
  Fake();
  g_reported = Reported(3);
  FakeStair stair(3);
  // Two display bits are set, 8 and 16, beside the unrelated bit 1. The box must settle on one of
  // them, and index 1 shows that it takes 8.
  stair.t->ulFlags = 8 | 16 | 1;
  QWidget page;
  Steps().push_back([&](QDialog* d) {
    EXPECT_EQ(d->findChild<QComboBox*>("1551")->currentIndex(), 1);
    EXPECT_EQ(d->findChild<QComboBox*>("1551")->itemText(3), DesignText(61952));
    const QSize before = d->size();
    EXPECT_EQ(lmConJoinPage(d, &page, nullptr, 0, 0), 1);
    // The page passed in is joined to the open dialog, which has to grow to make room for the
    // tabs.
    EXPECT_GT(d->width() * d->height(), before.width() * before.height());
    auto* tabs = static_cast<CJoiningDialog*>(d)->tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->bar()->tabText(0), DesignText(61836));
    Click(d, 1);
  });
  ASSERT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 1);
  // Confirming writes a single display bit. The old value 25 without the mask 0x3c is 1, and with
  // 8 added it is 9, so the second bit, 16, is gone and the bit 1 is kept.
  EXPECT_EQ(stair.t->ulFlags, 8u | 1u);
}

// A text passed as the fourth argument locks the geometry: the dimension fields are disabled,
// while the boxes for posts and railings still work and still recalculate.
TEST_F(StairsTest, LockedGeometryStillRecalculatesOnTheCheckBoxes) {
  Fake();
  g_reported = Reported(9);
  FakeStair stair(9);
  Steps().push_back([](QDialog* d) {
    for (int id : {1000, 1003, 1017, 1054, 1055, 1002, 1001, 1045}) EXPECT_FALSE(Ctl(d, id)->isEnabled()) << id;
    EXPECT_TRUE(Ctl(d, 1029)->isEnabled());
    Click(d, 1029);
    Click(d, 1028);
    d->reject();
  });
  char text[] = "zamčeno";
  EXPECT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, text, 0), 0);
  // One write for each of the two clicks. The first turns the round posts from 1 to 0; the second
  // adds bit 2 to the railing value 1, which gives 3.
  ASSERT_EQ(Written().size(), 2u);
  EXPECT_EQ(Written()[0].RundePfosten, 0);
  EXPECT_EQ(Written()[1].Gelaender, 3);
}

// Button 1026 writes the values from the opening back to the working copy. The rise is not among
// the user's inputs: it shows what the library last answered.
TEST_F(StairsTest, RestoreBringsBackTheOpeningValuesButNotTheRise) {
  Fake();
  g_reported = Reported(0);
  FakeStair stair(0);
  Steps().push_back([](QDialog* d) {
    // From here on the library answers each write with a rise of 19 and a run length of 450. The
    // opening values were 17.5 and 300, so a value that is restored can be told from one that is
    // answered.
    g_answer = [](TreppenInfo& i) { i.Steigung = 19, i.LaengeAntritt = 450; };
    Type(d, 1017, "20");
    EXPECT_EQ(Edit(d, 1004)->text(), "19");
    Click(d, 1026);
    EXPECT_EQ(Edit(d, 1017)->text(), "16");
    EXPECT_EQ(Edit(d, 1004)->text(), "19");
    d->reject();
  });
  TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0);
  // The first write is the edit of 1017 to 20 and the second the restoring.
  ASSERT_EQ(Written().size(), 2u);
  EXPECT_FLOAT_EQ(Written()[1].LaengeAntritt, 300);  // the hidden run length restored too
  EXPECT_EQ(Written()[1].Steigungen, 16);
}

// Button 1064 saves the current settings as defaults in the program's ini file, under a section
// named after the kind. The step cancels afterwards, so saving does not depend on OK.
TEST_F(StairsTest, DefaultsGoUnderTheKindsSectionWithAtMostItsTextureParts) {
  Fake();
  QTemporaryDir dir;
  const std::string ini = dir.path().toStdString() + "/Parvo.ini";
  const std::string before = GetIniPath();
  // Points the program at an ini file in the temporary folder, so that the defaults do not go to
  // the file in use before. The old path is put back at the end.
  dc_set_startup(0, ini.c_str(), nullptr);
  for (int kind : {0, 1}) {
    g_reported = Reported(kind);
    FakeStair stair(kind);
    Steps().push_back([](QDialog* d) {
      Click(d, 1064);
      d->reject();
    });
    TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0);
  }
  DcIni* h = mini_open(nullptr, ini.c_str(), DC_INI_READ);
  ASSERT_NE(h, nullptr);
  char buffer[64];
  // The size is both input and output: the room in the buffer going in, changed by the read. That
  // is why it is set again before each further read.
  int32_t size = sizeof buffer;
  int32_t round = 0;
  EXPECT_EQ(mini_read_long(h, "Gerade Treppe  (Holz)", "mit runden Pfosten", &round), 0);
  EXPECT_EQ(round, 1);
  EXPECT_EQ(mini_read_string(h, "Gerade Treppe  (Holz)", "Sprossen Holztreppe", buffer, &size), 0);
  // The timber stair has 3 parts, slots 0 to 2, and "Ocel" is the last of them. The key of a
  // fourth part must be missing from its section, which the next read confirms by its failure; in
  // the solid stair's section slot 3 is there with "Koberec".
  EXPECT_STREQ(buffer, "Ocel");
  size = sizeof buffer;
  EXPECT_NE(mini_read_string(h, "Gerade Treppe  (Holz)", "Stufenbelag Massivtreppe", buffer, &size), 0);
  size = sizeof buffer;
  EXPECT_EQ(mini_read_string(h, "Gerade Treppe  (Massiv)", "Stufenbelag Massivtreppe", buffer, &size), 0);
  EXPECT_STREQ(buffer, "Koberec");
  mini_close(&h);
  dc_set_startup(0, before.c_str(), nullptr);
}

// GetData and SetData are how a joined connection reads and changes a control. Some controls the
// dialog answers itself, some it passes to the host, and for others it returns 0 to say that they
// are not exchanged.
TEST_F(StairsTest, TheStraightTimberStairExchangesItsControlsWithTheConnection) {
  Fake();
  g_reported = Reported(0);
  FakeStair stair(0);
  Steps().push_back([](QDialog* d) {
    DlgTransferVariant v{};
    EXPECT_EQ(GetData(d, 0, 1029, &v), 1);
    EXPECT_EQ(v.value, 1u);
    // The first two members are the same as in the host's answer above; the third is the value,
    // here 0 for an unchecked box.
    DlgTransferVariant off{1, 1, 0};
    EXPECT_EQ(SetData(d, 0, 1029, &off), 1);
    EXPECT_FALSE(d->findChild<QAbstractButton*>("1029")->isChecked());
    EXPECT_EQ(GetData(d, 0, 1012, &v), 1);
    // The host's marker value: the dialog passed the question for 1012 on instead of answering it.
    EXPECT_EQ(v.value, 42u);
    EXPECT_EQ(GetData(d, 0, 1017, &v), 1);
    EXPECT_EQ(GetData(d, 0, 1551, &v), 0);
    d->reject();
  });
  TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0);
  g_reported = Reported(1);
  FakeStair concrete(1);
  Steps().push_back([](QDialog* d) {
    DlgTransferVariant v{};
    // The solid stair does not exchange its box 1029, although the timber stair does.
    EXPECT_EQ(GetData(d, 0, 1029, &v), 0);
    d->reject();
  });
  TreppenPromptDialog(nullptr, concrete.t, &g_table, nullptr, 0);
}

// Bit 2 of Gelaender is the left wall and bit 1 the right one. The controls of a wall follow its
// box, and the texture rows follow both the walls and the thicknesses.
TEST_F(StairsTest, RampWallsAndTextureRowsFollowTheirBoxesAndThicknesses) {
  Fake();
  g_reported = Reported(13);
  // Starts with the left wall alone and its top edge parallel, and with a slab of 0.01, a
  // thickness that still counts as none; 0.02 counts.
  g_reported.Gelaender = 2, g_reported.OberkanteParallelLinks = 1, g_reported.Plattendicke = 0.01f;
  g_reported.Belagdicke = 3;
  FakeStair stair(13);
  Steps().push_back([](QDialog* d) {
    EXPECT_TRUE(Ctl(d, 1107)->isEnabled());
    EXPECT_FALSE(Ctl(d, 1113)->isEnabled());
    EXPECT_FALSE(Ctl(d, 1674)->isEnabled());  // 0.01 is no slab
    EXPECT_TRUE(Ctl(d, 1031)->isEnabled());
    EXPECT_TRUE(Ctl(d, 1677)->isEnabled());
    EXPECT_FALSE(Ctl(d, 1678)->isEnabled());
    EXPECT_EQ(Ctl(d, 1045), nullptr);
    Type(d, 1109, "0.02");
    EXPECT_TRUE(Ctl(d, 1674)->isEnabled());
    Click(d, 1681);  // the left wall off
    EXPECT_FALSE(Ctl(d, 1107)->isEnabled());
    EXPECT_FALSE(Ctl(d, 1677)->isEnabled());
    Click(d, 1688);  // off with its wall: nothing
    Click(d, 1682);
    Click(d, 1688);
    Click(d, 1026);  // the boxes come back too
    EXPECT_TRUE(d->findChild<QAbstractButton*>("1681")->isChecked());
    EXPECT_FALSE(d->findChild<QAbstractButton*>("1688")->isChecked());
    EXPECT_TRUE(Ctl(d, 1107)->isEnabled());
    d->reject();
  });
  TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0);
  // Five writes: the thickness, the left wall off, the right wall on, its parallel edge and the
  // restoring. The click on 1688 while its wall was off wrote nothing, or there would be six.
  ASSERT_EQ(Written().size(), 5u);
  EXPECT_EQ(Written()[1].Gelaender, 0);
  // Switching the wall off sends its thickness as 0 but leaves the setting of its edge as it was,
  // so the setting is there when the wall returns.
  EXPECT_EQ(Written()[1].OberkanteParallelLinks, 1);
  EXPECT_FLOAT_EQ(Written()[1].WandDickeLinks, 0);
  EXPECT_EQ(Written()[2].Gelaender, 1);
  EXPECT_EQ(Written()[3].OberkanteParallelRechts, 1);
  EXPECT_EQ(Written().back().Gelaender, 2);
  EXPECT_EQ(Written().back().OberkanteParallelRechts, 0);
}

int32_t g_polyOK = 0;
// Stands for the library's check of a polygonal stair: 0 lets an input through, while the 3 used
// below makes the dialog report the input and go back.
int32_t FakePolyTest(TREPPE*) { return g_polyOK; }

// On a polygonal stair a new going changes the length of the run, so the dialog asks in a second
// dialog where the change should go. Cancelling that restores the old going, and accepting it
// calculates. The railing details are edited in a further dialog of the same session.
TEST_F(StairsTest, PolygonalGoingChangesAskForTheRunLengthAndBadInputsRollBack) {
  Fake();
  dc_bind_override(dclib::kFitout, "Treppen32TestTreppeTypPolyOK", reinterpret_cast<void*>(&FakePolyTest));
  StairsRebind();
  g_polyOK = 0;
  g_reported = Reported(14);
  // 10 risers have 9 goings between them, and 9 times 25 is the run length of 225. The changes of
  // length expected below follow from the same 9.
  g_reported.Steigungen = 10, g_reported.LaengeAntritt = 225, g_reported.Auftritt = 25;
  FakeStair stair(14);
  // The sides start with different styles so that the result shows which one the dialog works
  // from: after the details are confirmed both have 9, the left side's.
  stair.t->GelaenderLinks.lStil = 9, stair.t->GelaenderRechts.lStil = 11;
  std::vector<float> changes;
  Steps().push_back([&](QDialog* d) {
    EXPECT_EQ(Ctl(d, 1029), nullptr);  // no round posts box
    Type(d, 1003, "25.00005");          // too small a change: nothing
    EXPECT_TRUE(Written().empty());
    // The step for the second dialog is queued from inside the first one, just before the input
    // that opens it. Queued earlier, it could be given to the wrong dialog.
    Steps().push_back([&](QDialog* r) {
      changes.push_back(static_cast<CLauflaengeDlg*>(r)->shownChange);
      r->reject();
    });
    Type(d, 1003, "26");
    EXPECT_EQ(Edit(d, 1003)->text(), "25");  // cancelled: the old going
    EXPECT_TRUE(Written().empty());
    Steps().push_back([&](QDialog* r) {
      changes.push_back(static_cast<CLauflaengeDlg*>(r)->shownChange);
      r->accept();
    });
    // From 25 to 20 over 9 goings shortens the run by 45, and the second dialog shows that as -45.
    Type(d, 1003, "20");
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_FLOAT_EQ(Written()[0].Auftritt, 20);
    EXPECT_EQ(Written()[0].RundePfosten, 1);  // held as read
    // An input the library cannot compute: told, and the stair as before.
    g_polyOK = 3;
    // Prepares the refused input: the check now answers 3, so the new width of 150 leads to the
    // message 62072 instead of a new stair.
    stair.t->fPolyWert1 = 0;
    Type(d, 1000, "150");
    EXPECT_EQ(Messages().back(), DesignText(62072));
    g_polyOK = 0;
    // The railing details: both sides get the edited settings.
    Steps().push_back([](QDialog* r) {
      EXPECT_TRUE(Ctl(r, 1024)->isEnabled());  // timber: the stringer is editable
      Edit(r, 1020)->setText("95");
      Edit(r, 1024)->setText("6");
      static_cast<CGelaendereingabeDlg*>(r)->accept();
    });
    Click(d, 1767);
    Click(d, 1);
  });
  ASSERT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 1);
  // 9 goings times a change of 1 gives 9, and times a change of -5 gives -45. The change to
  // 25.00005 opened no dialog, so it has no entry.
  EXPECT_EQ(changes, (std::vector<float>{9, -45}));
  EXPECT_EQ(std::memcmp(&stair.t->GelaenderLinks, &stair.t->GelaenderRechts, sizeof(GelaenderRecord)), 0);
  EXPECT_DOUBLE_EQ(stair.t->GelaenderLinks.dHoehe, 95);
  EXPECT_EQ(stair.t->GelaenderRechts.lStil, 9);
  // The 6 typed into field 1024, the stringer, ends up here on the caller's stair after both
  // dialogs were confirmed.
  EXPECT_FLOAT_EQ(stair.t->fPolyWert2, 6);
}

// The solid stair has no stringer to edit: field 1024 is disabled, and confirming the details must
// leave the stair's stored value of 4 alone.
TEST_F(StairsTest, ConcretePolygonalStairKeepsTheStringerOutOfTheRailingDetails) {
  Fake();
  g_reported = Reported(15);
  FakeStair stair(15);
  stair.t->fPolyWert2 = 4;
  Steps().push_back([](QDialog* d) {
    Steps().push_back([](QDialog* r) {
      EXPECT_FALSE(Ctl(r, 1024)->isEnabled());
      static_cast<CGelaendereingabeDlg*>(r)->accept();
    });
    Click(d, 1767);
    DlgTransferVariant v{};
    EXPECT_EQ(GetData(d, 0, 1010, &v), 0);
    Click(d, 1);
  });
  ASSERT_EQ(TreppenPromptDialog(nullptr, stair.t, &g_table, nullptr, 0), 1);
  EXPECT_FLOAT_EQ(stair.t->fPolyWert2, 4);
}

// ---- sessions on fitout's stairs ----------------------------------------------------------

using Create = int32_t (*)(int32_t, TREPPE**, float, float, float);
// Fetches the real library's function by name; the cast supplies the signature, which the binding
// cannot check. The result is null if the name is not found, so the tests assert on it before the
// first call.
Create FitoutCreate() {
  return reinterpret_cast<Create>(dc_bind(dclib::kFitout, "Treppen32CreateHandle"));
}

// Runs without the fake, so that values pass through the real library in both directions. Kind by
// kind, a confirmed session has to change the stair and a cancelled one has to leave it.
TEST_F(StairsTest, SessionsOnFitoutsStairsKeepTheConfirmedValues) {
  ASSERT_NE(FitoutCreate(), nullptr);
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
    SCOPED_TRACE(kind);
    // The ramp again has its own width control.
    const int width = kind == 13 ? 1104 : 1000;
    // The spiral stair has its railing on the outer side only.
    const int side = kind == 13 ? 1681 : kind == 12 ? 1241 : 1028;
    const int32_t bit = kind == 12 ? 1 : 2;
    TREPPE* t = nullptr;
    ASSERT_EQ(FitoutCreate()(kind, &t, 0, 0, 0), 1);
    TreppenInfo info{};
    ASSERT_EQ(Stairs().EvalInfo(t, &info, 1), 1);
    // The state of the railing bit before the session is read and not assumed, because it comes
    // from the library's default stair. The click has to flip it, whichever way it was.
    const int32_t leftBefore = info.Gelaender & bit;
    Steps().push_back([&](QDialog* d) {
      Type(d, width, "95");
      Click(d, side);
      Click(d, 1);
    });
    ASSERT_EQ(TreppenPromptDialog(nullptr, t, &g_table, nullptr, 0), 1);
    ASSERT_EQ(Stairs().EvalInfo(t, &info, 1), 1);
    EXPECT_EQ(info.Dialogtyp, kind);
    EXPECT_NEAR(info.Laufbreite, 95, 0.01);
    EXPECT_NE(info.Gelaender & bit, leftBefore);
    // A cancelled edit leaves it.
    Steps().push_back([&](QDialog* d) {
      Type(d, width, "140");
      d->reject();
    });
    EXPECT_EQ(TreppenPromptDialog(nullptr, t, &g_table, nullptr, 0), 0);
    ASSERT_EQ(Stairs().EvalInfo(t, &info, 1), 1);
    EXPECT_NEAR(info.Laufbreite, 95, 0.01);
    // Handles made by the library are released by the library, one for each pass of the loop.
    Stairs().FreeHandle(t);
  }
}

// The spiral's read-only step height follows a new height: the height
// shared by its risers, and the step measure with it.
TEST_F(StairsTest, TheSpiralsStepHeightFollowsItsHeight) {
  TREPPE* t = nullptr;
  ASSERT_EQ(FitoutCreate()(12, &t, 0, 0, 0), 1);
  TreppenInfo info{};
  ASSERT_EQ(Stairs().EvalInfo(t, &info, 1), 1);
  // Height and risers are set to known figures first, so that the expected step heights do not
  // depend on the library's defaults: 250 over 14 is about 17.86, and 270 over 14 about 19.29.
  info.Hoehe = 250;
  info.Steigungen = 14;
  ASSERT_EQ(Stairs().EvalInfo(t, &info, 0), 1);
  Steps().push_back([&](QDialog* d) {
    EXPECT_NEAR(ShownValue(Edit(d, 1004)->text()), 250.0 / 14, 0.01);
    Type(d, 1001, "270");
    EXPECT_EQ(Edit(d, 1017)->text().toInt(), 14);
    EXPECT_NEAR(ShownValue(Edit(d, 1004)->text()), 270.0 / 14, 0.01);
    const double going = ShownValue(Edit(d, 1003)->text());
    // The step measure is twice the step height plus the going. The going is read from the dialog,
    // since the library may have set it.
    EXPECT_NEAR(ShownValue(Edit(d, 1019)->text()), 2 * 270.0 / 14 + going, 0.02);
    Click(d, 1);
  });
  ASSERT_EQ(TreppenPromptDialog(nullptr, t, &g_table, nullptr, 0), 1);
  ASSERT_EQ(Stairs().EvalInfo(t, &info, 1), 1);
  EXPECT_NEAR(info.Hoehe, 270, 0.01);
  EXPECT_NEAR(info.Steigung, 270.0 / 14, 0.01);
  Stairs().FreeHandle(t);
}

// Risers, going and run length depend on each other: a stair with n risers has n - 1 goings in its
// run. A new riser count keeps the run and changes the going; a new going keeps the risers and
// changes the run.
TEST_F(StairsTest, StraightStairReconcilesGoingRisersAndRunLength) {
  TREPPE* t = nullptr;
  ASSERT_EQ(FitoutCreate()(0, &t, 0, 0, 0), 1);
  TreppenInfo start{};
  Stairs().EvalInfo(t, &start, 1);
  const float run = start.LaengeAntritt;
  // The cases build on each other, as both sessions confirm the same stair. With 12 risers the
  // going becomes the run divided by 11; the going of 25 then finds those 12 risers and gives a
  // run of 11 times 25, which is 275.
  const struct {
    int id;
    const char* text;
    int32_t risers;
    float going, runLength;
  } cases[] = {{1017, "12", 12, run / 11, run}, {1003, "25", 12, 25, 11 * 25}};
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(step++);
    Steps().push_back([&](QDialog* d) {
      Type(d, c.id, c.text);
      EXPECT_EQ(Edit(d, 1017)->text().toInt(), c.risers);
      EXPECT_NEAR(ShownValue(Edit(d, 1003)->text()), c.going, 0.01);
      Click(d, 1);
    });
    ASSERT_EQ(TreppenPromptDialog(nullptr, t, &g_table, nullptr, 0), 1);
    TreppenInfo now{};
    Stairs().EvalInfo(t, &now, 1);
    EXPECT_EQ(now.Steigungen, c.risers);
    EXPECT_NEAR(now.LaengeAntritt, c.runLength, 0.05);
  }
  Stairs().FreeHandle(t);
}

// ---- railings --------------------------------------------------------------------------

TEST_F(StairsTest, RailingInputEnablesByConstructionSectionAndPostKind) {
  // A case lists controls that must be on and others that must be off for its combination. The
  // third and fourth differ only in the post catalogue: the choice of post 1035 is enabled when
  // there is a post to choose and disabled when the list is empty.
  const struct {
    int32_t bauart, handlauf, pfosten, stab;
    bool catalogue;
    std::vector<int> on, off;
  } cases[] = {
      {9, 2, 2, 2, true, {1011, 1008, 1776, 1027, 1047, 1044}, {1014, 1017, 1030, 1035, 1050}},
      {8, 2, 2, 1, true, {1014, 1030, 1050}, {1011, 1008, 1776, 1778, 1027, 1035}},
      {11, 1, 5, 1, true, {1014, 1035, 1043, 1041, 1057}, {1011, 1027, 1030, 1033}},
      {11, 1, 5, 1, false, {1041}, {1035, 1057}},
      {10, 1, 1, 2, true, {1030, 1041}, {1044, 1045, 1047, 1050, 1059}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bauart);
    GelaenderRecord g{};
    g.lStil = c.bauart, g.lHandlaufForm = c.handlauf, g.lPfostenArt = c.pfosten, g.lStabForm = c.stab;
    CGelaendereingabeDlg d(nullptr, &g, 1);
    // The posts have to be in place before the dialog is shown, as showing it is what fills and
    // enables the controls.
    if (c.catalogue) d.pfosten = {{"SLOUP", "Sloup", 12, 14}};
    d.show();
    for (int id : c.on) EXPECT_TRUE(Ctl(&d, id)->isEnabled()) << id;
    for (int id : c.off) EXPECT_FALSE(Ctl(&d, id)->isEnabled()) << id;
    EXPECT_EQ(d.findChild<QGroupBox*>("1002")->title(), BauartCaption(c.bauart));
    d.reject();
  }
}

// The construction group's caption names the construction in Czech, as the
// radios do, the name in quotation marks; a kind outside 9 to 11 reads as 8.
TEST_F(StairsTest, RailingConstructionCaptionsAreCzech) {
  const struct {
    int32_t bauart;
    const char* caption;
  } cases[] = {{8, "Konstrukce „s obloukem madla“"},
               {9, "Konstrukce „Klasický“"},
               {10, "Konstrukce „s výplní“"},
               {11, "Konstrukce „Moderní“"},
               {0, "Konstrukce „s obloukem madla“"}};
  for (const auto& c : cases) {
    GelaenderRecord g{};
    g.lStil = c.bauart;
    CGelaendereingabeDlg d(nullptr, &g, 1);
    d.show();
    const QString title = d.findChild<QGroupBox*>("1002")->title();
    EXPECT_EQ(title, QString::fromUtf8(c.caption)) << c.bauart;
    EXPECT_TRUE(czech_texts::WhyForeign(title).isEmpty()) << title.toStdString();
    d.reject();
  }
}

TEST_F(StairsTest, RailingInputWritesTheRecordInCentimetresAndCutsThePostName) {
  // In unit 0 the fields show ten times the record's centimetres, so a railing height of 90 reads
  // "900" and an entered 950 is stored as 95.
  DialogSetzeMassEinheit(0);
  GelaenderRecord g{};
  g.lStil = 9, g.dHoehe = 90, g.lPfostenArt = 5;
  // Six bytes take the terminator along. The name is in small letters on purpose, while the
  // catalogue has it in capitals.
  std::memcpy(g.cPfostenName, "sloup", 6);
  CGelaendereingabeDlg d(nullptr, &g, 0);
  d.pfosten = {{"JINY", "Jiný", 8, 8}, {"SLOUP", plat::Utf8ToAnsi(kCzech), 12, 14},
               {"DLOUHYNAZEVSLOUPU", "Dlouhý", 9, 9}};
  d.show();
  EXPECT_EQ(d.pfostenIndex, 1);  // found whatever its case
  EXPECT_EQ(d.findChild<QComboBox*>("1035")->currentText(), QString::fromUtf8(kCzech));
  EXPECT_EQ(Edit(&d, 1020)->text(), "900");
  auto* combo = d.findChild<QComboBox*>("1035");
  combo->setCurrentIndex(2);
  // Setting the index from code does not emit activated, the signal of a user's choice, so the
  // test emits it. The dialog then takes over the post's size, and its 9 shows as "90".
  emit combo->activated(2);
  EXPECT_EQ(Edit(&d, 1030)->text(), "90");
  Edit(&d, 1020)->setText("950");
  d.accept();
  EXPECT_DOUBLE_EQ(g.dHoehe, 95);
  EXPECT_DOUBLE_EQ(g.dSeitenmass2, 9);
  // The name of 17 letters is cut to its first 11, and the record's string is still terminated,
  // which this comparison needs.
  EXPECT_STREQ(g.cPfostenName, "DLOUHYNAZEV");
  EXPECT_EQ(g.lStil, 9);
}

// One edit, 1040, serves both sides of the handrail. Selecting a side first stores the shown
// number to the side being left and then shows the other one's, so neither number is lost by
// switching.
TEST_F(StairsTest, KinkSettingsKeepBothDeflections) {
  CHandlaufknickeDlg d(nullptr, 1);
  d.links = 2, d.rechts = 3, d.wangeSichtbar = 0;
  d.show();
  EXPECT_TRUE(Ctl(&d, 1005)->isHidden());
  EXPECT_EQ(Edit(&d, 1040)->text(), "2");
  Edit(&d, 1040)->setText("4");
  d.Select(1797);
  EXPECT_EQ(Edit(&d, 1040)->text(), "3");
  d.Select(1796);
  EXPECT_EQ(Edit(&d, 1040)->text(), "4");
  Edit(&d, 1040)->setText("5");
  // Accepting stores the shown number to the side selected at that moment. The left side therefore
  // ends with 5, and the right one keeps its 3.
  d.accept();
  EXPECT_DOUBLE_EQ(d.links, 5);
  EXPECT_DOUBLE_EQ(d.rechts, 3);
}

// ---- run length ------------------------------------------------------------------------

TEST(RunLength, EndsMoveAlongTheirSegmentsAndNeverPastTheNeighbour) {
  // A positive length moves an end outwards along its own segment, and a negative one inwards: 10
  // at the end takes x from 100 to 110, and -20 at the start takes it from 0 to 20. The segments
  // are 50 long, so -100 or -150 would pass the middle point and is refused.
  const struct {
    double start, end;
    bool moved;
    float x0, xn;
  } cases[] = {{0, 10, true, 0, 110}, {-20, 0, true, 20, 100}, {5, 5, true, -5, 105},
               {-100, 0, false, 0, 100}, {0, -150, false, 0, 100}, {0.00001, 0, true, 0, 100}};
  for (const auto& c : cases) {
    float p[6] = {0, 0, 50, 0, 100, 0};
    float q[6];
    std::memcpy(q, p, sizeof p);
    const bool ok = MoveRunEnds(q, 3, c.start, c.end);
    EXPECT_EQ(ok, c.moved) << c.start << " " << c.end;
    // The positions are compared for accepted moves only; for a refusal the result alone is
    // checked.
    if (ok) {
      EXPECT_NEAR(q[0], c.x0, 1e-4);
      EXPECT_NEAR(q[4], c.xn, 1e-4);
    }
  }
  // Two points in the same place give no direction to move along, so the function has to refuse
  // them.
  float degenerate[4] = {1, 1, 1, 1};
  EXPECT_FALSE(MoveRunEnds(degenerate, 2, 3, 0));
}

double g_atEnd = 0, g_atStart = 0;
int32_t g_lengthsKnown = 1;
int32_t FakeLengths(TREPPE*, double* end, double* start) {
  // Unknown lengths are reported by returning 0, and the two outputs are left untouched.
  if (!g_lengthsKnown) return 0;
  *end = g_atEnd, *start = g_atStart;
  return 1;
}
// The plan polygon as x and y pairs in metres, three points in a line. Both fakes work on it, so a
// test reads the dialog's result from here.
float g_poly[6] = {0, 0, 1, 0, 2, 0};
int32_t FakeGetPolygon(TREPPE*, int32_t* mode, int32_t* n, float* p) {
  *mode = 0, *n = 3;
  // The points may be null for a call that wants just the mode and the count, for example to learn
  // how much room is needed.
  if (p) std::memcpy(p, g_poly, sizeof g_poly);
  return 1;
}
// Copies six floats whatever count is passed, which fits the three points of this test and no
// shorter polygon.
int32_t FakeSetPolygon(TREPPE*, int32_t, int32_t, const float* p) {
  std::memcpy(g_poly, p, sizeof g_poly);
  Log().push_back("polygon");
  return 1;
}

// The dialog offers to take the change from an end only if the segment there is long enough, and
// preselects a choice that is possible. The changes are in centimetres, and the polygon is in
// metres.
TEST_F(StairsTest, RunLengthChoicesFollowTheLengthsAtBothEnds) {
  dc_bind_override(dclib::kFitout, "Treppen32PolyGetAnAustrittsLaengen", reinterpret_cast<void*>(&FakeLengths));
  dc_bind_override(dclib::kFitout, "Treppen32GetPolygon", reinterpret_cast<void*>(&FakeGetPolygon));
  dc_bind_override(dclib::kFitout, "Treppen32SetPolygon", reinterpret_cast<void*>(&FakeSetPolygon));
  StairsRebind();
  const struct {
    int32_t known;
    // Worked through: -30 does not fit in the 25 at the end, so 1720 is off and 1721 moves the
    // start to 0.3. At -60 neither 25 nor 40 is enough, and nothing moves. -25.05 still counts as
    // fitting in 25 and moves the end from 2 to 1.7495. Lengthening by 40 needs no room and gives
    // 2.4.
    float change;
    double atEnd, atStart;
    bool e0, e1, e2;
    int choice;
    float x0, x2;  // the run's ends after OK, metres
  } cases[] = {
      {1, -30, 25, 100, false, true, true, 1721, 0.3f, 2},
      {1, -60, 25, 40, false, false, false, 0, 0, 2},
      {1, -25.05f, 25, 100, true, true, true, 1720, 0, 1.7495f},
      {1, 40, 1, 1, true, true, true, 1720, 0, 2.4f},
      {0, 40, 0, 0, false, false, false, 1720, 0, 2},
  };
  FakeStair stair(14);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    g_lengthsKnown = c.known, g_atEnd = c.atEnd, g_atStart = c.atStart;
    const float start[6] = {0, 0, 1, 0, 2, 0};
    // The fake's SetPolygon writes into g_poly, so the polygon is put back before each case.
    std::memcpy(g_poly, start, sizeof start);
    CLauflaengeDlg d(nullptr, 0, stair.t, c.change);
    EXPECT_EQ(Ctl(&d, 1720)->isEnabled(), c.e0);
    EXPECT_EQ(Ctl(&d, 1721)->isEnabled(), c.e1);
    EXPECT_EQ(Ctl(&d, 1722)->isEnabled(), c.e2);
    EXPECT_EQ(d.choice, c.choice);
    // The dialog was made with 0 as its second argument and shows ten times the change, so -30
    // reads -300, although the fixture's display unit is 1.
    EXPECT_EQ(Edit(&d, 1724)->text(), ShownNumber(double(c.change) * 10, 'g', 6));
    d.accept();
    EXPECT_NEAR(g_poly[0], c.x0, 1e-4);
    EXPECT_NEAR(g_poly[4], c.x2, 1e-4);
  }
}

// ---- newel posts ----------------------------------------------------------------------

std::string g_postFolder;
int32_t FakeFolder(int32_t id, char** path) {
  // Answers for one object id alone. An empty folder name plays a library that knows no folder.
  if (id != 62091 || g_postFolder.empty()) return 0;
  *path = str_alloc(g_postFolder.c_str());
  return 1;
}

// Binary mode writes the bytes as they are, which matters for texts already in the ANSI code page.
// The stream is a temporary and is closed at the end of the statement, so the file is complete
// when the function returns.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A post is a file with the extension OVO in any mix of cases, and its label and size come from an
// INI file of the same name, matched without regard to case, accented letters included. The folder
// is read on the first request for the count and then kept.
TEST_F(StairsTest, NewelPostsAreTheObjectsOfTheFolderWhateverTheCaseOfTheirNames) {
  QTemporaryDir dir;
  g_postFolder = dir.path().toStdString() + "/Sloupky ďábelské";
  // A folder with a matching name: it is no post, so it must not be counted, and neither must
  // C.TXT.
  QDir().mkpath(QString::fromStdString(g_postFolder + "/D.OVO"));
  const std::string f = g_postFolder + "/";
  WriteFile(f + "A.OVO", "");
  WriteFile(f + "A.INI", plat::Utf8ToAnsi("[Standard]\nJméno=Sloup A\n"));
  WriteFile(f + "b.ovo", "");
  // Section and keys are in another case than in the first file, and the width has a decimal
  // comma: 12,5 has to be read as 12.5.
  WriteFile(f + "B.ini", plat::Utf8ToAnsi("[STANDARD]\nšířka=12,5\nTLOUŠŤKA=8\n"));
  WriteFile(f + "C.TXT", "");
  WriteFile(f + "Kůň.Ovo", "");
  WriteFile(f + "KŮŇ.INI", plat::Utf8ToAnsi(std::string("[Standard]\nJméno=") + kCzech + "\n"));
  dc_bind_override(dclib::kFitout, "Treppen32GetTreppenStandardObjektPath", reinterpret_cast<void*>(&FakeFolder));
  StairsRebind();
  // An earlier test may have filled the catalogue, so it is dropped before the folder is first
  // read.
  ForgetNewelPostCatalogue();
  double w = 0, t = 0;
  EXPECT_EQ(GetTreppenPfostenObjektAbmessungen(0, &w, &t), 0);  // not read yet
  ASSERT_EQ(GetTreppenAnzahlPfostenObjekte(), 3);
  // Looks a post up by its name, because the order of the entries is not something the test fixes.
  auto index = [](const std::string& utf8) {
    for (int32_t i = 0; i < 3; ++i)
      if (plat::AnsiToUtf8(GetTreppenPfostenObjektNamen(i)) == utf8) return i;
    return -1;
  };
  const int32_t a = index("A"), b = index("b"), k = index("Kůň");
  ASSERT_TRUE(a >= 0 && b >= 0 && k >= 0);
  EXPECT_STREQ(GetTreppenPfostenBezeichnung(a), "Sloup A");
  ASSERT_EQ(GetTreppenPfostenObjektAbmessungen(a, &w, &t), 1);
  // A.INI gives a label but no size, so both measures fall back to 10.
  EXPECT_DOUBLE_EQ(w, 10);
  EXPECT_DOUBLE_EQ(t, 10);
  // Without a label in its INI file the post goes by its file name, extension included.
  EXPECT_STREQ(GetTreppenPfostenBezeichnung(b), "b.ovo");
  ASSERT_EQ(GetTreppenPfostenObjektAbmessungen(b, &w, &t), 1);
  EXPECT_DOUBLE_EQ(w, 12.5);
  EXPECT_DOUBLE_EQ(t, 8);
  EXPECT_EQ(plat::AnsiToUtf8(GetTreppenPfostenBezeichnung(k)), kCzech);
  EXPECT_STREQ(GetTreppenPfostenBezeichnung(-1), "");
  EXPECT_STREQ(GetTreppenPfostenObjektNamen(3), "");
  // Read once: a later change of the folder is not seen.
  WriteFile(f + "E.OVO", "");
  EXPECT_EQ(GetTreppenAnzahlPfostenObjekte(), 3);
  ForgetNewelPostCatalogue();
  // With no folder the count is 0. The catalogue is dropped before and after, so that the old
  // posts are not answered here and the empty result is not kept for later tests.
  g_postFolder.clear();
  EXPECT_EQ(GetTreppenAnzahlPfostenObjekte(), 0);
  ForgetNewelPostCatalogue();
}

// ---- the stair maker's catalogue ---------------------------------------------------------

TEST(StairCatalogue, ReadsShapesTypesAndTexturesInItsOrder) {
  QTemporaryDir dir;
  const std::string ini = dir.path().toStdString() + "/kg_standard.ini";
  // The file is written in the ANSI code page, as the catalogue reader expects it. Its sections
  // leave out the height limits, so the 260 and 280 checked below are the reader's own defaults.
  WriteFile(ini, plat::Utf8ToAnsi(std::string("[Všeobecně]\nKontrollausgabe=0\n"
                                              "[Bolzenkappen aussen]\nGenerell=>kappe.bmp\n"
                                              "[Grundrissformen]\n"
                                              "1=ZSR 1,1,2,") + kCzech + ",info\n"
                                              "2=A,B,2,1,Dvě,b\n"
                                              "3=Jiná,1,1,popis,info, s čárkou\n"
                                              "4=Dlouhé jméno tvaru navíc,1,1,x,y\n"
                                              "5=Pátá,5,7,x,y\n"
                                              "7=Nikdy,1,1,x,y\n"
                                              "[Chopin]\nStab1=S1\nStab2=S2\nPfosten1=P1\nBolzen2=B2\n"
                                              "[Chopin_Texturen_Handlauf]\n1=>h1.bmp\n2=>h2.bmp\n"
                                              "[Chopin_Texturen_Huelse_S1]\n1=>hs.bmp\n"
                                              "[Chopin_Texturen_S2]\n1=>s2a.bmp\n2=>s2b.bmp\n"
                                              "[Chopin_Texturen_P1]\n1=>p.bmp\n"
                                              "[Stufen]\n1=>stufe.bmp\n"));
  KenngottKatalog k;
  ASSERT_EQ(LadeKatalog(plat::Utf8ToAnsi(ini), &k), 1);
  EXPECT_FLOAT_EQ(k.minHeight, 260);
  EXPECT_FLOAT_EQ(k.maxHeight, 280);
  EXPECT_EQ(k.capGeneral, ">kappe.bmp");
  // Keys 1 to 5 (6 is missing); 3 is split too far left and skipped, 4's
  // name is too long, 5 stays though no category shows it.
  EXPECT_EQ(k.shapes.capacity, 5);
  EXPECT_EQ(k.shapes.filled, 3);
  // A shape line is split at its commas from the right: info, label, kind and category come off
  // the end, and the rest is the name. Category and kind count from 1 in the file and from 0 in
  // the table, so "1,2" reads as 0 and 1.
  EXPECT_EQ(k.shapes.Name(0), "ZSR 1");
  EXPECT_EQ(plat::AnsiToUtf8(k.shapes.Label(0)), kCzech);
  EXPECT_EQ(k.shapes.Category(0), 0);
  EXPECT_EQ(k.shapes.Kind(0), 1);
  EXPECT_EQ(k.shapes.Name(1), "A,B");  // the comma stays in the name
  EXPECT_EQ(k.shapes.Info(1), "b");
  EXPECT_EQ(k.shapes.Category(2), 4);
  // Only three rows are filled, so index 3 is past the end and gives -1, although the capacity is
  // 5.
  EXPECT_EQ(k.shapes.Category(3), -1);
  EXPECT_EQ(k.shapes.Find("zsr 1"), 0);
  ASSERT_EQ(k.refused.size(), 1u);
  const CKenngottTabelle* t = k.tables;
  // The first index is the row of the handrail: 1 belongs to the section [Chopin], and row 0 is
  // empty because its section is not in the file.
  EXPECT_EQ(t[KenngottKatalog::kBars].Count(1), 2);
  EXPECT_EQ(t[KenngottKatalog::kBars].Count(0), 0);
  EXPECT_EQ(t[KenngottKatalog::kBolts].Count(1), 0);  // Bolzen1 missing ends the list
  EXPECT_EQ(t[KenngottKatalog::kBars].FindName(1, "s2"), 1);
  // An index past the end gives the first name, not an empty one, so callers always have a part to
  // show while the row has parts.
  EXPECT_EQ(t[KenngottKatalog::kBars].Name(1, 9), "S1");
  EXPECT_EQ(t[KenngottKatalog::kHandrail].CellCount(1, 0), 2);
  EXPECT_EQ(t[KenngottKatalog::kSleeves].CellCount(1, 0), 1);
  EXPECT_EQ(t[KenngottKatalog::kSleeves].CellCount(1, 1), 0);  // no section: empty
  EXPECT_EQ(t[KenngottKatalog::kBarTextures].CellName(1, 1, 1), ">s2b.bmp");
  EXPECT_EQ(t[KenngottKatalog::kPostTextures].CellName(1, 0, 0), ">p.bmp");
  EXPECT_EQ(t[KenngottKatalog::kSteps].CellName(0, 0, 0), ">stufe.bmp");
  EXPECT_EQ(t[KenngottKatalog::kBarTextures].FindCellName(1, 1, ">S2B.BMP"), 1);
  EXPECT_EQ(t[KenngottKatalog::kSleeves].FindCellName(1, 1, ">x.bmp"), 0);  // an empty cell
  // In a filled cell a name that is not found gives -1; the line before shows that an empty cell
  // gives 0 instead.
  EXPECT_EQ(t[KenngottKatalog::kSleeves].FindCellName(1, 0, ""), -1);
  EXPECT_EQ(LadeKatalog(plat::Utf8ToAnsi(ini + ".chybí"), &k), 0);
}

// The plan shapes the stair maker ships: both settings files list them,
// and the chooser shows each one's outline from the program's plans.
TEST(StairCatalogue, TheShippedPlanShapesFillTheChooserAndEachOutlineLoads) {
  // Runs on the catalogues from the source tree: a shape that is added to a settings file without
  // a plan that loads, or that the reader refuses, fails here.
  TestApp();
  std::vector<QString> warned;
  // The warning handler is a lambda without captures, so it reaches the local vector through a
  // static pointer, which is set anew on each run.
  static std::vector<QString>* sink = nullptr;
  sink = &warned;
  SetDesignWarningProc([](QWidget*, const QString& caption, const QString& text) { sink->push_back(caption + text); });
  // A static of the dialog class that outlives this test, which is why it is cleared again at the
  // end.
  CGrundrissformDlg::programFolder = std::string(AD_SOURCE_DIR) + "/data";
  for (const char* settings : {"kg_standard.ini", "kg_exclusiv.ini"}) {
    KenngottKatalog k;
    ASSERT_EQ(LadeKatalog(std::string(AD_SOURCE_DIR) + "/data/designdlg/Standard/kenngott/" + settings, &k), 1);
    EXPECT_GE(k.shapes.filled, 5) << settings;
    EXPECT_EQ(k.shapes.filled, k.shapes.capacity) << settings;
    EXPECT_TRUE(k.refused.empty()) << settings;
    const CGrundrissListeUtf8 view{k.shapes};
    PlanCatalogueOf<CGrundrissListeUtf8> plans(view);
    CGrundrissformDlg d(nullptr, plans);
    ASSERT_TRUE(d.Start());
    const QStringList foreign = czech_texts::ForeignTexts(&d);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
    // Every shape in the tree under its group and kind, each outline shown.
    int shown = 0;
    for (QTreeWidgetItemIterator it(d.tree()); *it; ++it) {
      // Skips groups and kinds: an item counts as a shape if it has no children and lies at least
      // two levels below the top.
      if ((*it)->childCount() > 0 || (*it)->parent() == nullptr || (*it)->parent()->parent() == nullptr) continue;
      d.tree()->setCurrentItem(*it);
      ++shown;
      EXPECT_FALSE(d.preview()->points().empty()) << d.planName;
      EXPECT_EQ(d.LoadPlanOutline(), 1) << d.planName;
    }
    // The shapes counted in the tree have to equal those the reader kept, so none may be lost
    // between catalogue and chooser.
    EXPECT_EQ(shown, k.shapes.filled) << settings;
    EXPECT_TRUE(warned.empty()) << warned.front().toStdString();
  }
  CGrundrissformDlg::programFolder.clear();
  SetDesignWarningProc(nullptr);
}

// A texture entry with ">" first lies in the catalogue's texture folder;
// any other entry is a full path and names its file wherever it lies.
TEST(StairCatalogue, TexturesAreRelativeToTheCatalogueFolderOrFullPaths) {
  const struct {
    const char* entry;
    const char* path;
  } cases[] = {{">dřevo\\dub.bmp", "/kat/tex/dřevo/dub.bmp"},
               {">ocel.bmp", "/kat/tex/ocel.bmp"},
               {"/kat/tex/ocel.bmp", "/kat/tex/ocel.bmp"},
               {"/jinde/textury/buk.bmp", "/jinde/textury/buk.bmp"},
               {"C:\\tex\\buk.bmp", "C:\\tex\\buk.bmp"},
               {"dub.bmp", "dub.bmp"},
               {">", ""},
               {"", ""}};
  // With ">" the sign is removed, the rest is joined to the folder, and backslashes become
  // slashes. Without it the entry comes back unchanged, even with the backslashes of
  // "C:\tex\buk.bmp". A lone ">" names no file and gives an empty path.
  for (const auto& c : cases) EXPECT_EQ(KenngottTexturPfad(c.entry, "/kat/tex"), c.path) << c.entry;
  // A folder that already ends in a slash must not give two of them.
  EXPECT_EQ(KenngottTexturPfad(">ocel.bmp", "/kat/tex/"), "/kat/tex/ocel.bmp");
  EXPECT_EQ(KenngottTexturPfad(">a.bmp", ""), "");  // relative to no folder
  EXPECT_EQ(KenngottTexturPfad("/jinde/buk.bmp", ""), "/jinde/buk.bmp");
  EXPECT_EQ(KenngottTexturName("/kat/tex/dřevo/dub.bmp"), "dub");
  // The name starts after the last separator, of either sort, and ends before the last dot, so an
  // earlier dot stays in it.
  EXPECT_EQ(KenngottTexturName("C:\\tex\\buk.světlý.bmp"), "buk.světlý");
}

// ---- the stair maker's catalogue stair dialog --------------------------------------------

// The host of a catalogue stair: seven texture slots it keeps as it is told.
char g_kgSlots[7][64];
// The host interface wants an array of pointers, which KgTextures fills with the addresses of the
// slots. The dialog thus reads the slots as they are at that moment.
char* g_kgNames[7];
// Makes KgSetTexture refuse, before it stores or logs anything.
bool g_kgRefuse = false;
int32_t KgTextures(char*** names, int32_t* count) {
  for (int i = 0; i < 7; ++i) g_kgNames[i] = g_kgSlots[i];
  *names = g_kgNames, *count = 7;
  return 1;
}
int32_t KgSetTexture(int32_t p, char* name) {
  if (g_kgRefuse) return -1;
  // Cuts the name to 63 characters and terminates it. The part number is used as an index
  // unchecked and must lie in 0 to 6.
  std::snprintf(g_kgSlots[p], sizeof g_kgSlots[p], "%s", name);
  Log().push_back("settexture " + std::to_string(p) + " " + name);
  return 0;
}
// The same host as g_table apart from the two texture entries, which here remember what they are
// told.
tTreppenDialogCallBacks g_kgTable = {HInit, HExit, HSet, HSel, HQuery, HSetData, HGetData, KgTextures, KgSetTexture,
                                     HCanClose};

std::vector<std::pair<QString, QString>>& Warnings() {
  static std::vector<std::pair<QString, QString>> v;
  return v;
}
void Warn(QWidget*, const QString& caption, const QString& text) { Warnings().emplace_back(caption, text); }
// The answers for coming questions, used from the front, one for each question.
std::deque<int>& Answers() {
  static std::deque<int> a;
  return a;
}
int Answer(QWidget*, const QString& caption, const QString& text) {
  Warnings().emplace_back(caption, text);
  // With no answer queued the question is answered with 0. The question itself is recorded among
  // the warnings, so that a test can check its text either way.
  const int a = Answers().empty() ? 0 : Answers().front();
  if (!Answers().empty()) Answers().pop_front();
  return a;
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(STAIRMAKER_DATA) + "/" + name, std::ios::binary);
  // Reads the bytes unchanged. A file that cannot be opened gives an empty string, which shows
  // later when a section is not found in it.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture's model files and settings below a family ini file in a
// Czech-named folder, the settings file grown into a dialog catalogue, and
// its textures.
class KenngottDialogTest : public StairsTest {
 protected:
  // The base class goes first, since it loads the library and resets the shared state. Then come
  // the folder with the catalogue, the textures, the program's ini path, and last the stair, which
  // needs the library and its search path.
  void SetUp() override {
    StairsTest::SetUp();
    Warnings().clear();
    Answers().clear();
    g_kgRefuse = false;
    for (auto& slot : g_kgSlots) std::strcpy(slot, "");
    std::strcpy(g_kgSlots[0], "Kat>buk.bmp");
    SetDesignWarningProc(&Warn);
    // The function that asks the user is a static of the dialog class, so the old one is saved for
    // TearDown.
    ask_ = CKenngottTreppenDlg::askProc;
    CKenngottTreppenDlg::askProc = &Answer;
    root_ = dir_.path().toStdString() + "/" + kCzech;
    // The texture named by its full path lies in a short folder of its own:
    // a catalogue entry holds at most 79 characters, whatever the machine's
    // temporary folder is called.
    char jinde[] = "/tmp/kgjinde.XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable array and not a
    // literal.
    ASSERT_NE(::mkdtemp(jinde), nullptr);
    jinde_ = jinde;
    const std::string folder = root_ + "/Standard/kenngott";
    QDir().mkpath(QString::fromStdString(folder));
    for (const char* f : {"G16-90.ini", "W13-90.ini", "S13-180.ini"}) WriteFile(folder + "/" + f, ReadFixture(f));
    WriteFile(folder + "/ZSR13.ini", ReadFixture("S13-180.ini"));
    std::string ini = ReadFixture("kg_standard.ini");
    // Puts lines directly below a section's heading, so that they belong to this section. The
    // heading is converted first because the file is in the ANSI code page. A failed assertion
    // leaves the lambda only, but marks the test as failed.
    auto insert = [&ini](const char* after, const std::string& text) {
      const std::string key = plat::Utf8ToAnsi(after);
      const size_t at = ini.find(key);
      ASSERT_NE(at, std::string::npos) << after;
      ini.insert(ini.find('\n', at) + 1, plat::Utf8ToAnsi(text));
    };
    insert("[Všeobecně]", "Zul. Mindesthoehe=260\nZul. Maximalhoehe=280\n");
    insert("[Chopin]", "Stab1=sta_a\nStab2=sta_b\nPfosten1=pfo_9\nBolzen1=tra_m5\nBolzen2=tra_m6\n");
    // The entries are chosen for the tests below: 1 to 3 have model files, 4 has none, the name of
    // 5 is too long, and 6 leads out of the catalogue folder. The third step texture has no image,
    // and the texture of tra_m6 is given by its full path.
    ini += plat::Utf8ToAnsi(std::string("[Grundrissformen]\n1=G16-90,1,1,") + kCzech +
                            ",4 m2\n2=W13-90,1,2,Wendel,3 m2\n3=ZSR13,2,1,Spindel,2 m2\n4=Chybí,1,1,x,y\n"
                            "5=Příliš dlouhý tvar,1,1,x,y\n6=..\\G16-90,1,1,x,y\n"
                            "[Bolzenkappen aussen]\nGenerell=>kappe.bmp\nAlternativ=>kappe2.bmp\n"
                            "[Chopin_Texturen_Handlauf]\n1=>buk.bmp\n2=>dub.bmp\n"
                            "[Chopin_Texturen_tra_m5]\n1=>kappe2.bmp\n2=>ocel.bmp\n"
                            "[Chopin_Texturen_tra_m6]\n1=" + jinde_ + "/litina.bmp\n"
                            "[Stufen]\n1=>buk.bmp\n2=>dub.bmp\n3=>chybí.bmp\n");
    WriteFile(folder + "/kg_standard.ini", ini);
    const std::string tex = root_ + "/tex";
    QDir().mkpath(QString::fromStdString(tex));
    const struct { const char* name; QRgb colour; } images[] = {
        {"buk", 0xffd8a060}, {"dub", 0xff806030}, {"ocel", 0xff909090}, {"kappe", 0xff202020}, {"kappe2", 0xffc0c0c0}};
    for (const auto& i : images) {
      QImage image(80, 80, QImage::Format_RGB32);
      image.fill(i.colour);
      image.save(QString::fromStdString(tex + "/" + i.name + ".bmp"), "BMP");
    }
    // A texture named by its full path, outside the texture folder.
    QImage elsewhere(80, 80, QImage::Format_RGB32);
    elsewhere.fill(0xff404850);
    elsewhere.save(QString::fromStdString(jinde_ + "/litina.bmp"), "BMP");
    before_ = GetIniPath();
    dc_set_startup(0, plat::Utf8ToAnsi(root_ + "/Parvo.ini").c_str(), nullptr);
    using Paths = void (*)(const char*, const char*);
    reinterpret_cast<Paths>(dc_bind(dclib::kFitout, "Treppen32SetSearchPaths"))(plat::Utf8ToAnsi(tex).c_str(), "");
    ASSERT_NE(FitoutCreate(), nullptr);
    // The real library makes the stair; with kind 16 the prompt opens the catalogue dialog.
    ASSERT_EQ(FitoutCreate()(16, &stair_, 0, 0, 0), 1);
    SetName(220, "G16-90");
  }
  void TearDown() override {
    // googletest calls TearDown even if SetUp stopped at a failed assertion, so the stair and the
    // folder may not exist yet.
    if (stair_) Stairs().FreeHandle(stair_);
    if (!jinde_.empty()) std::filesystem::remove_all(jinde_);
    dc_set_startup(0, before_.c_str(), nullptr);
    CKenngottTreppenDlg::askProc = ask_;
    SetDesignWarningProc(nullptr);
    // The base class comes last, since the lines above still use the stair library it unbinds.
    StairsTest::TearDown();
  }
  static Create FitoutCreate() { return reinterpret_cast<Create>(dc_bind(dclib::kFitout, "Treppen32CreateHandle")); }
  // Writes a name into the stair record at a byte offset. The field is 16 bytes: clearing it first
  // and copying at most 15 characters keeps it terminated and leaves nothing of a longer old name
  // behind.
  void SetName(int offset, const char* name) {
    char* f = reinterpret_cast<char*>(stair_) + offset;
    std::memset(f, 0, 16);
    std::strncpy(f, name, 15);
  }
  std::string Name(int offset) const { return reinterpret_cast<const char*>(stair_) + offset; }
  // Reads a 32-bit number at a byte offset of the record. The offset must be a multiple of 4, as
  // 284 and 872 are.
  int32_t Int(int offset) const { return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(stair_) + offset); }
  // Runs one session; the step gets the dialog.
  int32_t Session(std::function<void(CKenngottTreppenDlg*)> step) {
    Steps().push_back([step](QDialog* d) {
      auto* k = dynamic_cast<CKenngottTreppenDlg*>(d);
      ASSERT_NE(k, nullptr);
      step(k);
      // A step may have closed the dialog with OK. If it did not, the dialog is cancelled here so
      // that the prompt returns; a session therefore gives 1 only if its step confirmed.
      if (k->isVisible()) k->reject();
    });
    return TreppenPromptDialog(nullptr, stair_, &g_kgTable, nullptr, 0);
  }
  QTemporaryDir dir_;
  std::string root_, before_, jinde_;
  TREPPE* stair_ = nullptr;
  CKenngottTreppenDlg::AskProc ask_ = nullptr;
};

TEST_F(KenngottDialogTest, EveryTextOfTheDialogReadsAsCzech) {
  Session([](CKenngottTreppenDlg* d) {
    const QStringList foreign = czech_texts::ForeignTexts(d);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
    // Without texts the check above would find nothing foreign and pass, so a least number is
    // required.
    EXPECT_GE(czech_texts::ShownTexts(d).size(), 10);
  });
}

// The first session confirms shape, handrail and height, and the second changes the same things
// and cancels. The values at the record's offsets have to change after the first and stay the same
// after the second.
TEST_F(KenngottDialogTest, ConfirmedShapeHandrailAndHeightReachTheStairAndCancelKeepsIt) {
  ASSERT_EQ(Session([](CKenngottTreppenDlg* d) {
              EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Schodiště KENNGOTT"));
              EXPECT_EQ(d->ControlAs<QComboBox>(1731)->count(), 6);
              EXPECT_EQ(d->row(), 0);  // a new stair's handrail code 4
              Click(d, 1028);
              EXPECT_EQ(d->row(), 1);
              EXPECT_EQ(d->ControlAs<QComboBox>(1033)->count(), 2);
              // The parts offered follow the handrail row: for row 1 these are the entries under
              // [Chopin], two bars and the bolts beginning with tra_m5.
              EXPECT_EQ(d->ControlAs<QComboBox>(1036)->currentText(), "tra_m5");
              EXPECT_TRUE(d->ChooseShape("W13-90"));
              Type(d, 1014, "270");
              Click(d, 1062);
              Click(d, 1);
            }),
            1);
  EXPECT_EQ(Name(220), "W13-90");
  // The record holds 5 for row 1, and the stair began with 4 for row 0, so the stored code is the
  // row plus 4.
  EXPECT_EQ(Int(872), 5);
  EXPECT_EQ(Int(284), 0);
  EXPECT_EQ(Name(236), "sta_a");  // the stair's own bar is not offered by Chopin
  TreppenInfo info{};
  ASSERT_EQ(Stairs().EvalInfo(stair_, &info, 1), 1);
  EXPECT_NEAR(info.Hoehe, 270, 0.01);
  // Searches the log instead of comparing it whole, because the choice of handrail also adds
  // texture entries that are not this test's matter.
  EXPECT_NE(std::find(Log().begin(), Log().end(), "exit 1"), Log().end());

  EXPECT_EQ(Session([](CKenngottTreppenDlg* d) {
              EXPECT_EQ(d->row(), 1);
              EXPECT_TRUE(d->ChooseShape("G16-90"));
              Click(d, 1029);
              Type(d, 1014, "265");
              d->reject();
            }),
            0);
  EXPECT_EQ(Name(220), "W13-90");
  EXPECT_EQ(Int(872), 5);
  ASSERT_EQ(Stairs().EvalInfo(stair_, &info, 1), 1);
  EXPECT_NEAR(info.Hoehe, 270, 0.01);
}

TEST_F(KenngottDialogTest, LongNamesMissingModelsAndTexturesOutsideTheFolderAreRefused) {
  // Puts a file where "..\G16-90" leads, so that this shape is refused for its place and not
  // because its model is missing.
  WriteFile(root_ + "/Standard/G16-90.ini", ReadFixture("G16-90.ini"));  // a model above the catalogue
  Session([](CKenngottTreppenDlg* d) {
    // The over-long shape was named when the catalogue was read.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(Warnings()[0].second.contains(QString::fromUtf8("Příliš dlouhý tvar"))) << Warnings()[0].second.toStdString();
    Warnings().clear();
    // The shape is listed but has no model file. The choice has to fail with a warning that names
    // the file, and the shape in use has to stay.
    EXPECT_FALSE(d->ChooseShape(plat::Utf8ToAnsi("Chybí")));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].first, QString::fromUtf8("Soubor neexistuje"));
    EXPECT_TRUE(Warnings()[0].second.contains(QString::fromUtf8("Chybí.ini")));
    EXPECT_EQ(d->shapeName(), "G16-90");
    EXPECT_FALSE(d->ChooseShape("nic"));  // not in the list
    EXPECT_FALSE(d->ChooseShape("..\\G16-90"));  // listed, but outside the catalogue folder
    EXPECT_EQ(d->shapeName(), "G16-90");
    // Steps: a file that cannot be read shows "noname".
    ASSERT_EQ(d->visibleList()->count(), 3);
    EXPECT_EQ(d->visibleList()->item(0)->text(), "buk");
    EXPECT_EQ(d->visibleList()->item(2)->text(), "noname");
    // A bolt texture named by its full path is read where it lies.
    Click(d, 1028);
    // Setting the index does not run the dialog's handling of a user's choice, so KindChanged is
    // called as well. Index 1 is tra_m6, whose one texture lies outside the texture folder.
    d->ControlAs<QComboBox>(1036)->setCurrentIndex(1);
    d->KindChanged(2);
    d->SelectPart(1058);
    ASSERT_EQ(d->visibleList()->count(), 1);
    EXPECT_EQ(d->visibleList()->item(0)->text(), "litina");
  });
}

// The maker's service note has a caption, Czech texts that promise no
// number they do not give, and one button that closes it.
TEST_F(StairsTest, TheServiceNoteIsCaptionedAndClosedByItsButton) {
  QString caption;
  QStringList texts, buttons, cut;
  Steps().push_back([&](QDialog* d) {
    caption = d->windowTitle();
    const QStringList foreign = czech_texts::ForeignTexts(d);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
    for (QLabel* l : d->findChildren<QLabel*>()) texts << l->text();
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) buttons << b->text();
    // Every line whole, the first one too.
    cut = czech_texts::CutTexts(d);
    // A wrapped label that needs more height at its width than it has would lose its last lines,
    // which a check of the width alone does not show.
    for (QLabel* l : d->findChildren<QLabel*>())
      if (l->wordWrap() && l->heightForWidth(l->width()) > l->height()) cut << l->text() + " (lines)";
    d->findChildren<QAbstractButton*>().value(0)->click();
  });
  ShowKenngottService(nullptr);
  EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
  EXPECT_EQ(caption, QString::fromUtf8("Servis výrobce"));
  EXPECT_EQ(buttons, QStringList{QString::fromUtf8("Zavřít")});
  ASSERT_EQ(texts.size(), 4);
  for (const QString& t : texts) EXPECT_FALSE(t.trimmed().endsWith(':')) << t.toStdString();
}

// The limits belong to the allowed range: 260 and 280 raise no question. At 259.9 or 281 the user
// is asked; the answers 0 and 1 bring back 280, which for 259.9 is not the nearer limit, and 2
// keeps the typed height.
TEST_F(KenngottDialogTest, HeightsOutsideTheMakersLimitsAskAndKeepOrRestore) {
  const struct {
    const char* typed;
    int answer;
    const char* ends;  // the warning's end; empty: no warning
    float kept;
  } cases[] = {{"260", 0, "", 260},      {"259.9", 0, "260.000 cm", 280}, {"259.9", 1, "260.000 cm", 280},
               {"259.9", 2, "260.000 cm", 259.9f}, {"281", 0, "280.000 cm", 280}, {"280", 0, "", 280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Warnings().clear();
    Answers() = {c.answer};
    Session([&c](CKenngottTreppenDlg* d) {
      Warnings().clear();  // the catalogue's refusals at opening
      Edit(d, 1014)->setText("280");
      Type(d, 1014, c.typed);
      // An empty text marks the cases that must raise no question.
      if (*c.ends) {
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(Warnings()[0].first, QString::fromUtf8("Schodiště KENNGOTT"));
        EXPECT_TRUE(Warnings()[0].second.endsWith(ShownDecimals(c.ends))) << Warnings()[0].second.toStdString();
        EXPECT_TRUE(Warnings()[0].second.startsWith(QString::fromUtf8("Schodiště je "))) << Warnings()[0].second.toStdString();
      } else {
        EXPECT_TRUE(Warnings().empty());
      }
      EXPECT_NEAR(ShownValue(Edit(d, 1014)->text()), c.kept, 0.001);
      // Cancels, so that the stair keeps its height and the next case starts from the same one.
      d->reject();
    });
    TreppenInfo info{};
    Stairs().EvalInfo(stair_, &info, 1);
    Answers().clear();
  }
  // In metres the maximum reads 2.800 m.
  DialogSetzeMassEinheit(2);
  Warnings().clear();
  Session([](CKenngottTreppenDlg* d) {
    Warnings().clear();
    Type(d, 1014, "2.9");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(Warnings()[0].second.endsWith(ShownDecimals("2.800 m"))) << Warnings()[0].second.toStdString();
  });
}

// Slot 5 is the bolts' texture and slot 6 that of the caps. Dropping a bolt texture sets both, and
// the caps change between the catalogue's general and alternative texture according to the one
// dropped.
TEST_F(KenngottDialogTest, ABoltTextureDroppedOnThePreviewAlsoSetsTheCapsAndImagesAreScaledOnce) {
  Session([](CKenngottTreppenDlg* d) {
    Click(d, 1028);
    d->SelectPart(1058);
    // The number of images read so far. Changing the part and the list mode later must not raise
    // it, so images once scaled are used again.
    const int loads = d->iconLoads();
    const QPoint inside = d->Control(1050)->geometry().center();
    Log().clear();
    // A drop beside the preview changes nothing and does not reach the host, as the empty log
    // confirms.
    EXPECT_FALSE(d->DropTexture(1, QPoint(2, 2)));  // not on the preview
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(d->DropTexture(0, inside));
    EXPECT_STREQ(g_kgSlots[5], ">kappe2.bmp");
    EXPECT_STREQ(g_kgSlots[6], ">kappe2.bmp");  // the alternative caps
    EXPECT_TRUE(d->DropTexture(1, inside));
    EXPECT_STREQ(g_kgSlots[5], ">ocel.bmp");
    EXPECT_STREQ(g_kgSlots[6], ">kappe.bmp");
    EXPECT_EQ(d->Choice(5), ">ocel.bmp");
    // A refused texture keeps the choice.
    g_kgRefuse = true;
    // The host is asked first, and the dialog takes over the choice after its consent; on a
    // refusal the earlier texture stays chosen.
    EXPECT_FALSE(d->DropTexture(0, inside));
    EXPECT_EQ(d->Choice(5), ">ocel.bmp");
    g_kgRefuse = false;
    d->SelectPart(1063);
    d->ToggleListMode();
    d->SelectPart(1058);
    EXPECT_EQ(d->iconLoads(), loads);
  });
}

TEST_F(KenngottDialogTest, ASpiralShapeFixesTheSteelCordHandrailAndRestoreBringsBackTheOpening) {
  // The stair opens with W13-90 and row 1, both different from what the test selects later, so
  // that restoring them can be seen.
  SetName(220, "W13-90");
  *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(stair_) + 872) = 0;  // shown as Chopin
  Session([](CKenngottTreppenDlg* d) {
    EXPECT_EQ(d->row(), 1);
    EXPECT_TRUE(d->ChooseShape("ZSR13"));
    EXPECT_EQ(d->row(), 0);
    for (int id : {1003, 1028, 1029, 1732}) EXPECT_FALSE(d->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(d->ChooseShape("G16-90"));
    // Going back to a shape that is no spiral enables the choice of handrail again but does not
    // bring back the earlier row; that is left to the restoring.
    EXPECT_EQ(d->row(), 0);
    EXPECT_TRUE(d->Control(1028)->isEnabled());
    d->RestoreOriginals();
    EXPECT_EQ(d->row(), 1);
    EXPECT_EQ(d->shapeName(), "W13-90");
    // The list box has to follow too, and not just the dialog's own idea of the shape.
    EXPECT_EQ(d->ControlAs<QComboBox>(1731)->currentText(), "W13-90");
  });
}

TEST_F(KenngottDialogTest, DefaultsGoUnderTheCatalogueSectionWithTheHostsTextures) {
  // Gives the host a texture name with accented letters, already in the ANSI code page, so that
  // saving the defaults has to cope with one.
  std::snprintf(g_kgSlots[1], sizeof g_kgSlots[1], "%s", plat::Utf8ToAnsi(kCzech).c_str());
  Session([](CKenngottTreppenDlg* d) {
    Click(d, 1028);
    Click(d, 1064);
  });
  DcIni* h = mini_open(nullptr, GetIniPath(), DC_INI_READ);
  ASSERT_NE(h, nullptr);
  char buffer[64];
  // The direction starts at -1, so that the 0 expected below must have been read and cannot be
  // left over.
  int32_t size = sizeof buffer, handrail = 0, direction = -1;
  // The key has accented letters and has to be converted as well, because names are compared in
  // the file's own code page.
  EXPECT_EQ(mini_read_string(h, "KENNGOTT - Treppen", plat::Utf8ToAnsi("Označení").c_str(), buffer, &size), 0);
  EXPECT_STREQ(buffer, "G16-90");
  EXPECT_EQ(mini_read_long(h, "KENNGOTT - Treppen", "Handlauf", &handrail), 0);
  EXPECT_EQ(handrail, 5);
  EXPECT_EQ(mini_read_long(h, "KENNGOTT - Treppen", "Laufrichtung", &direction), 0);
  EXPECT_EQ(direction, 0);
  size = sizeof buffer;
  EXPECT_EQ(mini_read_string(h, "KENNGOTT - Treppen", "Staebe", buffer, &size), 0);
  EXPECT_STREQ(buffer, "sta_a");
  size = sizeof buffer;
  EXPECT_EQ(mini_read_string(h, "KENNGOTT - Treppen", "Textura Handlauf", buffer, &size), 0);
  EXPECT_EQ(plat::AnsiToUtf8(buffer), ">buk.bmp");  // aligned to the catalogue's first on opening Chopin
  mini_close(&h);
}

TEST_F(StairsTest, StairPicturesFillAtMostTheGivenLength) {
  // The table is zeroed, so an entry the function did not touch is still null.
  void* table[20] = {};
  EXPECT_EQ(TreppenGetBitmapIDs(table, 5), 1);
  for (int i = 0; i < 5; ++i) EXPECT_NE(table[i], nullptr);
  EXPECT_EQ(table[5], nullptr);
  EXPECT_EQ(TreppenGetBitmapIDs(table, 20), 1);
  // There are 17 pictures, in entries 0 to 16. With room for 20 the rest stays null, and with room
  // for 5 the sixth entry was left alone.
  EXPECT_NE(table[16], nullptr);
  EXPECT_EQ(table[17], nullptr);
}

}  // namespace
