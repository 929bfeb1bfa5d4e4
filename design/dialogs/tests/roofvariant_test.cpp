// The roof variant rules on roofs of the roof library's seven standard
// kinds, the variant and settings dialogs driven through their controls,
// and the settings' defaults read back by the roof library.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "design/dialogs/include/dachcb.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/roof/roofvariant.h"
#include "design/dialogs/services/rooftimber.h"
#include "design/dialogs/tests/roof_fixture.h"
#include "platform/text/inifile.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

using namespace roofdlg;

namespace {

// A standard roof of kind index k over a 12 by 8 metre plan.
struct KindRoof : TestRoof {
  // The kind is set first, then the alignment, and the layout call comes last because it lays the
  // roof out from what the handle holds by then.
  explicit KindRoof(int k, bool vertical = false) {
    Dach32SetFormTyp(k, d);
    if (vertical) d->Formwerte.Ausrichtung = 1;
    Dach32AusmittlungMansarddachVieleck(1, d);
  }
  // Defined further down, because it forwards to SidesOf, which is declared after this type.
  std::vector<double> Sides() const;
};

// Overhang, count, and slope, height and wall of every section of every side.
std::vector<double> SidesOf(const DACH_Struktur* d) {
  // The values go into one flat list, two for a side and three for a section: four sides with one
  // section each give 4 * (2 + 3) = 20 values.
  std::vector<double> out;
  for (int i = 0; i < d->AnzahlKonturseiten; ++i) {
    const Konturseite& s = d->Konturseiten[i];
    out.push_back(s.Ueberstand);
    // The count is kept as a value of its own, so two roofs with equally many sections spread
    // differently over their sides still compare as different.
    out.push_back(s.AnzahlKnicke);
    for (int k = 0; k < s.AnzahlKnicke; ++k)
      out.insert(out.end(), {s.Knicke[k].Neigung, s.Knicke[k].Hoehe, s.Knicke[k].Wanddicke});
  }
  return out;
}
std::vector<double> KindRoof::Sides() const { return SidesOf(d); }

// Returns void because ASSERT_EQ needs that. A failed size check leaves this helper alone and the
// calling test runs on; it also keeps b[i] within its range. The tolerance of 0.011 admits a step
// of 0.01 plus floating-point error.
void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.011) << what << " value " << i;
}

// Goes from the index to the library and back: the library makes kind k, and its Dachform has to
// lead to k again. The names are UTF-8 here while LoadStringID gives ANSI text, hence the
// conversion before comparing.
TEST(RoofVariantRules, EachKindRowNamesTheRoofKindTheLibraryMakes) {
  const char* names[kVariantKinds] = {"Pultdach", "Satteldach", "Walmdach", "Krüppelwalmdach",
                                      "Mansarddach mit Giebel", "Mansardwalmdach", "Tonnendach"};
  for (int k = 0; k < kVariantKinds; ++k) {
    KindRoof r(k);
    ASSERT_NE(r.d, nullptr);
    // Starts at the opposite of the expected answer, so the check passes only if VariantKindIndex
    // really writes the flag. The loop below starts from true for the same reason.
    bool known = false;
    EXPECT_EQ(VariantKindIndex(r.d->Dachform, &known), k) << names[k];
    EXPECT_TRUE(known);
    EXPECT_EQ(plat::AnsiToUtf8(LoadStringID(VariantKind(k).captionId)), names[k]);
  }
  // Dachform values outside the seven kinds fall back to index 1, the gable roof. The index alone
  // cannot tell this from a real gable roof; the flag does.
  for (int other : {4, 9, 10}) {
    bool known = true;
    EXPECT_EQ(VariantKindIndex(other, &known), 1);
    EXPECT_FALSE(known);
  }
}

// Reading a roof and writing every value back leaves it as it was, in
// either alignment (a vertical roof is laid out by a switch of alignment).
TEST(RoofVariantRules, ReadingAndWritingBackKeepsTheRoof) {
  // Six of the seven kinds run in both alignments, which makes twelve round trips.
  for (int k = 0; k < kVariantKinds; ++k)
    for (bool vertical : {false, true}) {
      if (k == 6) continue;  // the barrel is rebuilt from its block
      KindRoof r(k);
      if (vertical) {
        // A RoofVariant of its own does the turning, so the one under test below starts from the
        // finished roof and carries nothing over.
        RoofVariant turn(r.d, k);
        turn.ReadRoofValues();
        // The alignment is changed after the values are read and before they are applied: the
        // values are those of the roof as it was built, written back for the new alignment.
        turn.alignment = kAlignVertical;
        turn.ApplyAllValues();
        // Stores the new alignment in Formwerte.Ausrichtung, from which the second RoofVariant
        // takes its own. Without it a turned roof would be read as a horizontal one.
        turn.WriteVariantBlock();
      }
      // Taken after the turn, so the comparison judges the reading and writing back and not the
      // turn itself.
      const std::vector<double> before = r.Sides();
      RoofVariant v(r.d, k);
      v.alignment = r.d->Formwerte.Ausrichtung ? kAlignVertical : kAlignHorizontal;
      // The roles of the sides follow from the alignment, so this stands after the alignment is
      // set and before any value is read through them.
      v.AssignSides();
      v.ReadRoofValues();
      v.ApplyAllValues();
      ExpectNear(r.Sides(), before, (std::to_string(k) + (vertical ? " vertical" : " horizontal")).c_str());
    }
}

// Each row runs once round the four contour sides, modulo 4. Mirroring moves the start by two
// sides: horizontal 0, 1, 2, 3 becomes 2, 3, 0, 1, and vertical 3, 0, 1, 2 becomes 1, 2, 3, 0.
TEST(RoofVariantRules, TheRolesFollowAlignmentAndMirror) {
  const struct { int32_t alignment, mirror; int e1, n2, e2, n1; } rows[] = {
      {kAlignHorizontal, 0, 0, 1, 2, 3}, {kAlignHorizontal, 1, 2, 3, 0, 1},
      {kAlignVertical, 0, 3, 0, 1, 2},   {kAlignVertical, 1, 1, 2, 3, 0}};
  for (const auto& row : rows) {
    // AssignSides works from alignment and mirror alone, so no roof is needed here.
    RoofVariant v(nullptr, 0);
    v.alignment = row.alignment, v.mirror = row.mirror;
    v.AssignSides();
    EXPECT_EQ((std::vector<int>{v.e1, v.n2, v.e2, v.n1}), (std::vector<int>{row.e1, row.n2, row.e2, row.n1}));
  }
}

TEST(RoofVariantRules, ACrossSlopeOfAGableRoofKeepsItsEavesHeight) {
  KindRoof r(1);
  RoofVariant v(r.d, 1);
  v.ReadRoofValues();
  // Noted before the edit: the eaves height of the side to be changed, and the slope of the side
  // opposite, which has to stay independent of it.
  const double eaves = r.side(0).Knicke[0].Hoehe, other = r.side(2).Knicke[0].Neigung;
  v.v[kCrossN1] += 0.0005;  // below the tolerance: nothing changes
  EXPECT_FALSE(v.ApplyChangedValue());
  // A jump well beyond the tolerance. ApplyChangedValue is not told which value was edited; its
  // result says whether the roof was changed.
  v.v[kCrossN1] = 30;
  EXPECT_TRUE(v.ApplyChangedValue());
  EXPECT_DOUBLE_EQ(r.side(0).Knicke[0].Neigung, 30);
  EXPECT_NEAR(r.side(0).Knicke[0].Hoehe, eaves, 1e-6);
  EXPECT_DOUBLE_EQ(r.side(2).Knicke[0].Neigung, other);
  // The edited contour must still be one the library can lay out, which it reports with 1.
  EXPECT_EQ(Dach32AusmittlungMansarddachVieleck(1, r.d), 1);
}

TEST(RoofVariantRules, AHipRoofKeepsOneEavesHeight) {
  KindRoof r(2);
  RoofVariant v(r.d, 2);
  v.ReadRoofValues();
  // One height is edited and the call has to carry it to all four sides, since the eaves of this
  // hip roof run round at one level.
  v.v[kLongH2] += 40;
  ASSERT_TRUE(v.ApplyChangedValue());
  for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(r.side(i).Knicke[0].Hoehe, r.side(0).Knicke[0].Hoehe);
  EXPECT_NEAR(v.v[kCrossH1], v.v[kLongH2], 0.011);  // read back from the roof
}

TEST(RoofVariantRules, AVerticalShedSlopeIsLoweredForItsHeightRule) {
  KindRoof r(0);
  RoofVariant v(r.d, 0);
  v.ReadRoofValues();
  v.v[kCrossN1] = 90;
  // At 90 degrees the tangent has no usable value, so ShedHigh first lowers the stored slope to
  // 89.9. It thus changes the variant as well as returning a height. The tangent is then about
  // 573, the rise for one unit of run, and the run is the depth less twice kCrossD.
  const double h2 = v.ShedHigh(100);
  EXPECT_DOUBLE_EQ(v.v[kCrossN1], 89.9);
  EXPECT_NEAR(h2, 100 + (v.Depth() - 2 * v.v[kCrossD]) * std::tan(89.9 * M_PI / 180), 1e-6);
  // ShedLow undoes ShedHigh: fed with the high side's height, it comes back to the 100 put in
  // above.
  EXPECT_NEAR(v.ShedLow(h2), 100, 1e-6);
}

TEST(RoofVariantRules, ASecondSlopeGrowsTheSideFromItsFirstSection) {
  KindRoof r(1);
  RoofVariant v(r.d, 1);
  // A reference into the roof, so it shows what SetSideSecondSlope writes. The first section below
  // is a copy and keeps the state before the call.
  Konturseite& s = r.side(0);
  ASSERT_EQ(s.AnzahlKnicke, 1);
  const Knick first = s.Knicke[0];
  EXPECT_TRUE(v.SetSideSecondSlope(0, 70));
  ASSERT_EQ(s.AnzahlKnicke, 2);
  EXPECT_DOUBLE_EQ(s.Knicke[1].Neigung, 70);
  // The new section starts 1.0 above the first one and takes over its wall thickness and index;
  // the slope is the one value given by the caller.
  EXPECT_DOUBLE_EQ(s.Knicke[1].Hoehe, first.Hoehe + 1.0);
  EXPECT_DOUBLE_EQ(s.Knicke[1].Wanddicke, first.Wanddicke);
  EXPECT_EQ(s.Knicke[1].Index, first.Index);
  // The same slope a second time changes nothing, and the result says so.
  EXPECT_FALSE(v.SetSideSecondSlope(0, 70));
}

TEST(RoofVariantRules, TheVariantBlockFollowsTheKind) {
  KindRoof r(1);
  RoofVariant v(r.d, 1);
  v.ReadRoofValues();
  v.v[kCrossN2] = 33;
  v.alignment = kAlignVertical;
  // The block is filled from the values held in the variant: the slope of 33 and the new alignment
  // arrive there without ApplyAllValues having run.
  v.WriteVariantBlock();
  const DachFormwerte& f = r.d->Formwerte;
  EXPECT_DOUBLE_EQ(f.Seiten[1].Neigung, 33);
  EXPECT_DOUBLE_EQ(f.Seiten[2].Neigung, 90);  // a gable end
  EXPECT_DOUBLE_EQ(f.Seiten[3].Drempelhoehe, 0);
  EXPECT_EQ(f.Ausrichtung, 1);
}

// ---- the dialogs -------------------------------------------------------------------------

std::vector<QString>& Shown() {
  // Built at first use and kept from test to test, which is why SetUp empties it.
  static std::vector<QString> v;
  return v;
}
// Installed through SetDesignMessageProc, it keeps the text of a message, so a test can tell a
// refused entry from an accepted one.
void Record(QWidget*, const QString& text) { Shown().push_back(text); }

// Counts what the dialog reports to its host. The comma expressions do the counting and then
// return the fixed answer. lastExit starts at -1, so no exit at all differs from a cancel, which
// reports 0.
struct Host : CDachCB {
  int setHandle = 0, exits = 0, lastExit = -1;
  int32_t SetHandle(DACH_Struktur*) override { return ++setHandle, 1; }
  int32_t ExitDialog(int ok) override { return ++exits, lastExit = ok, 0; }
};

class RoofVariantDialogTest : public ::testing::Test {
 protected:
  // The application has to exist before a widget is built. The message procedure outlives a single
  // test, so TearDown takes it out again.
  void SetUp() override {
    TestApp();
    Shown().clear();
    SetDesignMessageProc(&Record);
  }
  void TearDown() override { SetDesignMessageProc(nullptr); }
  // Selecting all makes the typed keys replace the old text. Moving the focus to the next control
  // ends the edit, as QLineEdit reports editing finished when it loses focus. Tests show the
  // dialog and wait for its window first, so that focus can move.
  void Type(QDialog* d, QLineEdit* e, const QString& text, QWidget* next) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    next->setFocus();
    QApplication::processEvents();
    (void)d;
  }
};

TEST_F(RoofVariantDialogTest, ACrossSlopeOfAGableRoofReachesTheRoofAndItsBlock) {
  KindRoof r(1);
  Host host;
  CDachvarianteDlg dlg(nullptr, 1, r.d, &host, 0);
  ASSERT_TRUE(dlg.Open());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Sedlová střecha"));
  EXPECT_FALSE(dlg.Control(1768)->isEnabled());  // only a shed roof is mirrored
  EXPECT_FALSE(dlg.Control(1016)->isEnabled());  // a gable end has no slope
  // Taken after Open, so calls made while opening do not count as an answer to the edit.
  const int before = host.setHandle;
  auto* slope = dlg.ControlAs<QLineEdit>(1008);
  Type(&dlg, slope, "85", dlg.ControlAs<QLineEdit>(1005));  // beyond 80: refused
  ASSERT_FALSE(Shown().empty());
  EXPECT_NE(dlg.roof()->Konturseiten[0].Knicke[0].Neigung, 85);
  // Emptied so that the next check speaks for the entry of 30 alone and not for the refusal of 85.
  Shown().clear();
  Type(&dlg, slope, "30", dlg.ControlAs<QLineEdit>(1005));
  EXPECT_TRUE(Shown().empty());
  EXPECT_DOUBLE_EQ(dlg.roof()->Konturseiten[0].Knicke[0].Neigung, 30);
  EXPECT_GT(host.setHandle, before);
  dlg.accept();
  EXPECT_EQ(host.lastExit, 1);
  // TakeRoof hands the edited copy to the caller, who has to release it with Dach32FreeHandle. The
  // slope of 30 must stand in its variant block as well as in its contour.
  DACH_Struktur* edited = dlg.TakeRoof();
  ASSERT_NE(edited, nullptr);
  EXPECT_DOUBLE_EQ(edited->Formwerte.Seiten[0].Neigung, 30);
  EXPECT_EQ(edited->Neuaufbau, 0);
  EXPECT_DOUBLE_EQ(r.side(0).Knicke[0].Neigung, 45);  // the host's roof is untouched
  Dach32FreeHandle(&edited);
}

TEST_F(RoofVariantDialogTest, AVerticalRoofOpensUnchanged) {
  KindRoof r(3);
  RoofVariant turn(r.d, 3);
  turn.ReadRoofValues();
  turn.alignment = kAlignVertical;
  turn.ApplyAllValues();
  turn.WriteVariantBlock();
  const std::vector<double> before = r.Sides();
  Host host;
  CDachvarianteDlg dlg(nullptr, 2, r.d, &host, 0);  // shown in metres
  ASSERT_TRUE(dlg.Open());
  EXPECT_TRUE(dlg.ControlAs<QAbstractButton>(1001)->isChecked());
  // Opening in another unit must not alter the roof through conversion or rounding; the working
  // copy is compared with the roof as it was before.
  ExpectNear(SidesOf(dlg.roof()), before, "opened");
  dlg.reject();
}

TEST_F(RoofVariantDialogTest, AMirroredShedRoofTurnsItsHighSide) {
  KindRoof r(0);
  const double low = r.side(0).Knicke[0].Neigung, high = r.side(2).Knicke[0].Neigung;
  // With equal slopes the exchange below would pass without anything having moved.
  ASSERT_NE(low, high);
  Host host;
  CDachvarianteDlg dlg(nullptr, 1, r.d, &host, 0);
  ASSERT_TRUE(dlg.Open());
  ASSERT_TRUE(dlg.Control(1768)->isEnabled());
  const int before = host.setHandle;
  dlg.ControlAs<QAbstractButton>(1768)->click();
  // The slopes of the two opposite sides change places, in step with the shift by two sides that
  // mirroring gives the roles.
  EXPECT_DOUBLE_EQ(dlg.roof()->Konturseiten[2].Knicke[0].Neigung, low);
  EXPECT_DOUBLE_EQ(dlg.roof()->Konturseiten[0].Knicke[0].Neigung, high);
  EXPECT_GT(host.setHandle, before);
  dlg.accept();
  DACH_Struktur* edited = dlg.TakeRoof();
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->Formwerte.Gespiegelt, 1);
  Dach32FreeHandle(&edited);
}

// Runs in place of the modal settings dialog. setText does not report editing finished, so the
// value of 7 reaches the settings through accept, which has to read the field itself.
int ChangeTheCovering(CDachEinstellungenDlg* d) {
  d->ControlAs<QLineEdit>(1110)->setText("7");
  d->accept();
  return d->result();
}

TEST_F(RoofVariantDialogTest, DetailsOpenTheSettingsOnTheWorkingRoof) {
  KindRoof r(2);
  Host host;
  CDachvarianteDlg dlg(nullptr, 1, r.d, &host, 0);
  ASSERT_TRUE(dlg.Open());
  // The hook is static and shared by all variant dialogs, so it is taken out again right after the
  // click.
  CDachvarianteDlg::runSettings = &ChangeTheCovering;
  dlg.ControlAs<QAbstractButton>(1818)->click();
  CDachvarianteDlg::runSettings = nullptr;
  EXPECT_DOUBLE_EQ(dlg.roof()->Generelles.DickeEindeckung, 7);
  EXPECT_NE(r.d->Generelles.DickeEindeckung, 7);  // only the working copy
  dlg.reject();
}

// The classic-editor choice survives a restart: the settings' OK writes it
// to the family ini's "Dachdialogart", and a library loaded afresh reads it
// back; a missing key means the new editor.
TEST_F(RoofVariantDialogTest, TheClassicEditorChoiceIsKeptInTheFamilyIni) {
  QTemporaryDir dir;
  const std::string ini = dir.path().toStdString() + "/Příliš žluťoučký kůň.ini";
  // Names the ini file to the dialogs, with the path in the ANSI code page. The file does not
  // exist yet, so the first load finds no key.
  ShowStartup(0, 0, "", plat::Utf8ToAnsi(ini).c_str(), nullptr, nullptr);
  LoadClassicRoofDialog();
  EXPECT_EQ(ClassicRoofDialog(), 0) << "no key: the new editor";
  ASSERT_TRUE(StoreClassicRoofDialog(1));
  EXPECT_EQ(ClassicRoofDialog(), 1);
  // Changes the value in memory and leaves the file at 1. The 1 that comes back after the load can
  // therefore only stem from the ini.
  SetClassicRoofDialog(0);  // as a fresh library would hold it
  LoadClassicRoofDialog();
  EXPECT_EQ(ClassicRoofDialog(), 1);
  plat::IniFile f(plat::Utf8ToAnsi(ini));
  EXPECT_EQ(f.ReadString(plat::Utf8ToAnsi("Střecha"), "Dachdialogart", ""), "1");
  ASSERT_TRUE(StoreClassicRoofDialog(0));
  LoadClassicRoofDialog();
  EXPECT_EQ(ClassicRoofDialog(), 0);
}

TEST_F(RoofVariantDialogTest, DefaultsOfAKindGoToTheFamilyIni) {
  QTemporaryDir dir;
  const std::string ini = dir.path().toStdString() + "/Parvo.ini";
  ShowStartup(0, 0, "", ini.c_str(), nullptr, nullptr);
  KindRoof r(6);
  CDachvarianteDlg dlg(nullptr, 1, r.d, nullptr, 0);
  ASSERT_TRUE(dlg.Open());
  // Writes to the ini at once: the keys are checked while the dialog is still open, and it is then
  // left by reject.
  ASSERT_TRUE(dlg.StoreDefaults());
  plat::IniFile f(ini);
  const std::string section = plat::Utf8ToAnsi("Tonnendach");
  EXPECT_TRUE(f.ValueExists(section, "Drempelhoehe"));
  // Keys and sections with letters beyond ASCII are looked up in the ANSI code page, as the ini
  // holds them.
  EXPECT_TRUE(f.ValueExists(section, plat::Utf8ToAnsi("Převýšení nahoře")));
  EXPECT_TRUE(f.ValueExists(section, "Wanddicke2"));
  EXPECT_FALSE(f.ValueExists(section, "Drempelhoehe1"));
  dlg.reject();
}

// The settings' host table records its calls.
std::vector<std::string>& Calls() {
  // The record keeps the order of the calls, so tests can ask for the first and the last one. It
  // outlives a test and is cleared where it matters.
  static std::vector<std::string> v;
  return v;
}
int32_t SInit(HWND, int32_t n, HWND*) { return Calls().push_back("init " + std::to_string(n)), 0; }
int32_t SExit(int ok) { return Calls().push_back("exit " + std::to_string(ok)), 0; }
int32_t SSel(int32_t c, int32_t i) { return Calls().push_back("sel " + std::to_string(c) + " " + std::to_string(i)), 0; }
int32_t SQuery(int32_t c) { return Calls().push_back("query " + std::to_string(c)), 0; }
// Filled by position: init, exit, selection, query.
const tDachGenerellCallBacks kSettingsHost = {SInit, SExit, SSel, SQuery};

TEST_F(RoofVariantDialogTest, SettingsWithoutAHostStartAtTheDetails) {
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  g.Neigung = 38;
  CDachEinstellungenDlg dlg(nullptr, 1, nullptr, nullptr, &g, nullptr);
  auto* tabs = dlg.ControlAs<QTabBar>(1068);
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(0), "Detaily");
  // The dialog is not shown here, so isVisible would be false for both controls. isVisibleTo asks
  // whether a control would appear along with the dialog.
  EXPECT_TRUE(dlg.Control(9001)->isVisibleTo(&dlg));
  EXPECT_FALSE(dlg.Control(1064)->isVisibleTo(&dlg));
  EXPECT_EQ(dlg.slopeChoice, 1);
}

TEST_F(RoofVariantDialogTest, SettingsComputeTheEavesHeight) {
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  g.Drempelhoehe = 300, g.Neigung = 45, g.Ueberstand = 50;
  CDachEinstellungenDlg dlg(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
  // The knee wall of 300 less the drop over the overhang, 50 * tan 45 = 50, gives 250.
  EXPECT_NEAR(dlg.eaves, 250, 1e-4);
  // One tab more than the four the dialog has without a host.
  EXPECT_EQ(dlg.ControlAs<QTabBar>(1068)->count(), 5);
  g.Neigung = 90;
  // A vertical slope has no usable tangent; it selects choice 2, where 38 degrees in the test
  // above gives choice 1.
  CDachEinstellungenDlg steep(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
  EXPECT_EQ(steep.slopeChoice, 2);
  EXPECT_TRUE(steep.Control(1073)->isEnabled());
}

TEST_F(RoofVariantDialogTest, SettingsRoundTripThroughTheFamilyIni) {
  QTemporaryDir dir;
  const std::string ini = dir.path().toStdString() + "/Parvo.ini";
  ShowStartup(0, 0, "", ini.c_str(), nullptr, nullptr);
  // Drops the settings the library holds, so that the next Dach32HoleGenerelles reads the ini just
  // named and not values left by an earlier test.
  Dach32InvalidiereGenerelles();
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  // Set to a value other than 0 on purpose: storing must write 0 for it, and the library must read
  // 0 back.
  g.Laenge328 = 77;                 // a second purlin level the dialog does not offer
  g.TraufdetailArt1 = 0, g.TraufdetailArt = 203;  // eaves box kind 3
  g.TraufdetailSchalter = 2;
  const char* names[4] = {czech.c_str(), "", "Holz", "Holz"};
  Dach32SetTexture(names, 4);
  // Cleared before the dialog is built, because its constructor already makes the init call.
  Calls().clear();
  {
    CDachEinstellungenDlg dlg(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* overhang = dlg.ControlAs<QLineEdit>(1081);
    Type(&dlg, overhang, "62", dlg.ControlAs<QLineEdit>(1083));
    // Stored before OK, from the open dialog, so the ini already holds the typed overhang of 62.
    ASSERT_TRUE(dlg.StoreDefaults());
    dlg.accept();
    EXPECT_DOUBLE_EQ(static_cast<const DachGenerelles*>(dlg.settings())->Ueberstand, 62);
  }
  EXPECT_EQ(Calls().front(), "init 4");
  EXPECT_EQ(Calls().back(), "exit 1");
  plat::IniFile f(ini);
  // Compares the first character alone, so the decimals of the written number do not matter.
  EXPECT_EQ(f.ReadString("Dachkonstruktion", "Hoehe bis UK Mittelpfetten Lage 2").substr(0, 1), "0");
  // The eaves box of 203 is written as its kind, 3, and the library turns it back into 203 below.
  EXPECT_EQ(f.ReadString("Gesimskasten", "Gesimskastentyp"), "3");
  EXPECT_EQ(f.ReadString("Sparrenkoepfe", "Sparrenkopftyp"), "0");
  // The roof library reads them back.
  Dach32InvalidiereGenerelles();
  // The library was told to forget its settings just before, so these values come from the ini and
  // not from memory.
  DachGenerelles back{};
  Dach32HoleGenerelles(&back);
  EXPECT_DOUBLE_EQ(back.Ueberstand, 62);
  EXPECT_EQ(back.TraufdetailArt, 203);
  EXPECT_DOUBLE_EQ(back.Laenge328, 0);
  const char* read[4] = {};
  int32_t count = 0;
  Dach32GetTexture(read, &count);
  ASSERT_GE(count, 1);
  EXPECT_EQ(std::string(read[0] ? read[0] : ""), czech);
}

TEST_F(RoofVariantDialogTest, SettingsTextureListsReportTheirOwnIndex) {
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  CDachEinstellungenDlg dlg(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
  Calls().clear();
  // The index told to the host is neither the control's number nor its place in this array; 1 is
  // left out. The second list with its second row gives "sel 2 1" and then "query 2".
  const int combos[3] = {1087, 1128, 1134}, indexes[3] = {0, 2, 3}, browse[3] = {1119, 1124, 1122};
  for (int i = 0; i < 3; ++i) {
    auto* c = dlg.ControlAs<QComboBox>(combos[i]);
    c->addItems({"Příliš", "žluťoučký", "kůň"});
    c->setCurrentIndex(i);
    dlg.ControlAs<QAbstractButton>(browse[i])->click();
    // Looks at the last two calls alone, since filling the list may report selections of its own.
    EXPECT_EQ(Calls()[Calls().size() - 2], "sel " + std::to_string(indexes[i]) + " " + std::to_string(i));
    EXPECT_EQ(Calls().back(), "query " + std::to_string(indexes[i]));
  }
  dlg.reject();
}

TEST_F(RoofVariantDialogTest, SettingsCancelGivesBackTheTexturesOfTheStart) {
  const char* names[4] = {"Ziegel", "", "Holz", "Holz"};
  // Set before the dialog is built, as the dialog notes the textures at its start and reject puts
  // those back.
  Dach32SetTexture(names, 4);
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  Calls().clear();
  CDachEinstellungenDlg dlg(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
  const char* changed[4] = {"Schiefer", "", "Holz", "Holz"};
  Dach32SetTexture(changed, 4);  // the host changed it during the dialog
  dlg.reject();
  const char* read[4] = {};
  int32_t count = 0;
  Dach32GetTexture(read, &count);
  EXPECT_EQ(std::string(read[0]), "Ziegel");
  EXPECT_EQ(Calls().back(), "exit 0");
}

int g_assistantRuns = 0;
// Takes the place of the assistant's modal run and answers like a cancel; the counter shows that
// the run was reached.
int RefuseTheAssistant(CDrempelassistentDlg*) { return ++g_assistantRuns, QDialog::Rejected; }

TEST_F(RoofVariantDialogTest, SettingsRunTheAssistantOnAShedRoof) {
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  g.Drempelhoehe = 120;
  g_assistantRuns = 0;
  // No roof is passed to the dialog, so the assistant can only be reached if the dialog makes one
  // for it.
  CDachEinstellungenDlg::runAssistant = &RefuseTheAssistant;
  CDachEinstellungenDlg dlg(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
  dlg.ControlAs<QAbstractButton>(1682)->click();
  CDachEinstellungenDlg::runAssistant = nullptr;
  EXPECT_EQ(g_assistantRuns, 1);  // the temporary shed roof was made
  EXPECT_FLOAT_EQ(dlg.kneeWall, 120);  // refused: the values stay
}

TEST_F(RoofVariantDialogTest, SettingsOkWithAnInvalidFieldStaysOpen) {
  DachGenerelles g{};
  Dach32HoleGenerelles(&g);
  Calls().clear();
  CDachEinstellungenDlg dlg(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
  dlg.ControlAs<QLineEdit>(1081)->setText("2000");  // beyond 1000 cm
  dlg.accept();
  EXPECT_EQ(dlg.result(), 0);
  // The result of 0 would also fit a cancelled dialog. The record tells them apart: a cancel adds
  // "exit 0", while here init remains the only call.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"init 4"}));
}

// ---- every roof dialog in Czech ----------------------------------------------------------

// The texts of every roof dialog, each opened as its entry opens it: the
// tabbed and the classic editor (every page, hidden controls too), the
// roof info, the knee-wall assistant, the settings with and without a
// host, the variant dialog of every kind, the timber list and the new
// eaves height. A German text fails with the dialog's caption.
TEST_F(RoofVariantDialogTest, EveryRoofDialogShowsCzechTexts) {
  QStringList foreign;
  int read = 0;
  // Collects the foreign texts of all dialogs instead of stopping at the first, so one run lists
  // them together.
  auto take = [&](QWidget* d) {
    ++read;
    foreign << czech_texts::ForeignTexts(d);
  };
  {
    TestRoof roof;
    roof.AddDormer();
    Host host;
    CDacheditor2Dlg dlg(nullptr, 1, roof.d, &host, nullptr);
    ASSERT_TRUE(dlg.Open());
    take(&dlg);
  }
  {
    TestRoof roof;
    Host host;
    CDacheditorDlg dlg(nullptr, 1, roof.d, &host, nullptr);
    ASSERT_TRUE(dlg.Open());
    take(&dlg);
  }
  {
    TestRoof roof;
    CDachinfoDlg info(nullptr, 1, roof.d);
    take(&info);
    CDrempelassistentDlg knee(nullptr, 1, roof.d, 1);
    take(&knee);
  }
  {
    DachGenerelles g{};
    Dach32HoleGenerelles(&g);
    CDachEinstellungenDlg bare(nullptr, 1, nullptr, nullptr, &g, nullptr);
    take(&bare);
    CDachEinstellungenDlg hosted(nullptr, 1, &kSettingsHost, nullptr, &g, nullptr);
    take(&hosted);
  }
  for (int k = 0; k < kVariantKinds; ++k) {
    KindRoof r(k);
    Host host;
    CDachvarianteDlg dlg(nullptr, 1, r.d, &host, 0);
    take(&dlg);
  }
  {
    CHolzlisteDlg timber(nullptr, nullptr);
    take(&timber);
    CNeueTraufhoeheDlg eaves(nullptr, 1, 1, 1, 1);
    take(&eaves);
  }
  // By hand: two editors, roof info and knee wall, two settings, timber list and eaves height make
  // 8; with the seven variant kinds 15. An empty list of foreign texts proves something only if
  // all 15 were read.
  EXPECT_EQ(read, 8 + kVariantKinds) << "a dialog did not open";
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

}  // namespace
