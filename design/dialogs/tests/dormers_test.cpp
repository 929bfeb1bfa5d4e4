// The dormer dialogs: the controller and its forwarder, the kinds' rows
// against the roof library's record and defaults, the triangular dormer's
// and the terrace's rules, and each dialog driven through its controls on
// a dormer of a computed roof: a refused value shows the library's message
// and is taken back, an accepted one reaches the host, defaults stored are
// what a new dormer of the kind starts with, and OK with a refused value
// keeps the dialog open.
#include <gtest/gtest.h>

#include "design/dialogs/fields/tests/czechnumbers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTabBar>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "design/dialogs/dormers/dormerdialogs.h"
#include "design/dialogs/dormers/gaubecb_forwarder.h"
#include "design/dialogs/services/warning.h"
#include "design/dialogs/tests/roof_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

using namespace dormerdlg;

namespace {

// A dormer of the kind on the front face of a computed 12 x 8 m roof.
struct TestDormer {
  TestRoof roof;
  GAUBE* g = nullptr;
  explicit TestDormer(int kind) {
    tGaubenSetup s{};
    s.lTyp = kind - 1;
    s.lFlaeche = roof.Face(0);
    int32_t lo = 2, hi = 2;
    GaubenHoleAnzahlCursorPunkte(kind - 1, &lo, &hi);
    s.lAnzahlPunkte = lo < 2 ? 2 : lo;
    const float p[6] = {4.0f, 0.6f, 6.4f, 0.6f, 6.4f, 2.5f};
    std::memcpy(s.fPunkte, p, sizeof p);
    s.pDach = roof.d;
    GaubenCreateHandle(&s, &g);
  }
  ~TestDormer() {
    if (g) GaubenFreeHandle(g);
  }
};

// The family ini of the tests: a fresh file per run.
void FreshIni() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("dormers_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "Příliš žluťoučký kůň.ini").string();
  }();
  std::filesystem::remove(path);
  dc_set_startup(0, path.c_str(), nullptr);
}

std::vector<QString>& Shown() {
  static std::vector<QString> v;
  return v;
}
void Record(QWidget*, const QString& text) { Shown().push_back(text); }
struct Warning {
  QString caption, text;
};
std::vector<Warning>& Warned() {
  static std::vector<Warning> v;
  return v;
}
void RecordWarning(QWidget*, const QString& caption, const QString& text) { Warned().push_back({caption, text}); }

// A host that keeps what the dialog hands it.
struct Host : CGaubeCB {
  int setHandle = 0, exits = 0, lastExit = -1, initNew = 0, textures = 0;
  int32_t closeResult = 1;
  GAUBE last{};
  int32_t InitDialogNew(CPreView*, int32_t, HWND*) override { return ++initNew, 0; }
  int32_t SetHandle(GAUBE* g) override { return ++setHandle, std::memcpy(&last, g, sizeof last), 0; }
  int32_t ExitDialog(int ok) override { return ++exits, lastExit = ok, 0; }
  int32_t GetTextures(char*** names, int32_t* count) override {
    ++textures;
    EXPECT_EQ(*names, nullptr);
    EXPECT_EQ(*count, 0);
    return 0;
  }
  int32_t CanClose() override { return closeResult; }
};

class DormerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    FreshIni();
    Shown().clear();
    Warned().clear();
    SetDesignMessageProc(&Record);
    SetDesignWarningProc(&RecordWarning);
  }
  void TearDown() override {
    SetDesignMessageProc(nullptr);
    SetDesignWarningProc(nullptr);
  }
};

// ---- the controller -------------------------------------------------------------------

struct Calls {
  std::vector<std::string> seen;
  int32_t canClose = 1;
} g_calls;
int32_t TInit(HWND, RECT*, int32_t n, HWND*) { return g_calls.seen.push_back("init " + std::to_string(n)), 7; }
int32_t TExit(int ok) { return g_calls.seen.push_back("exit " + std::to_string(ok)), 7; }
int32_t THandle(GAUBE*) { return g_calls.seen.push_back("handle"), 7; }
int32_t TSel(int32_t c, int32_t i) { return g_calls.seen.push_back("sel " + std::to_string(c) + std::to_string(i)), 7; }
int32_t TQuery(int32_t c) { return g_calls.seen.push_back("query " + std::to_string(c)), 7; }
int32_t TTextures(char*** n, int32_t* c) {
  *n = nullptr, *c = 0;
  return g_calls.seen.push_back("textures"), 7;
}
int32_t TClose() { return g_calls.seen.push_back("close"), g_calls.canClose; }

TEST(DormerControllerTest, BaseAndForwarder) {
  CGaubeCB base;
  EXPECT_EQ(base.IsOldVersion(), 0);
  char** names = nullptr;
  int32_t count = 0;
  for (int32_t r : {base.InitDialogNew(nullptr, 1, nullptr), base.InitDialog(nullptr, nullptr, 1, nullptr),
                 base.ExitDialog(1), base.SetHandle(nullptr), base.SelChange(0, 0), base.QueryTexture(0),
                 base.SetData(nullptr, 0, 0, nullptr), base.GetData(nullptr, 0, 0, nullptr),
                 base.GetTextures(&names, &count)})
    EXPECT_EQ(r, -1);
  EXPECT_EQ(base.CanClose(), 1);

  const tGaubenDialogCallBacks table{&TInit, &TExit, &THandle, &TSel, &TQuery, nullptr, nullptr, &TTextures, &TClose};
  CGaubeCBForwarder f(&table);
  CGaubeCB copy(f);
  EXPECT_EQ(copy.IsOldVersion(), 1);
  g_calls = {};
  EXPECT_EQ(f.InitDialogNew(nullptr, 2, nullptr), 0);  // never reaches the host
  EXPECT_EQ(f.InitDialog(nullptr, nullptr, 2, nullptr), 7);
  EXPECT_EQ(f.SetHandle(nullptr), 7);
  EXPECT_EQ(f.SelChange(1, 3), 7);
  EXPECT_EQ(f.QueryTexture(1), 7);
  EXPECT_EQ(f.GetTextures(&names, &count), 7);
  EXPECT_EQ(f.SetData(nullptr, 0, 0, nullptr), -1);  // no entry
  EXPECT_EQ(f.ExitDialog(1), 7);
  EXPECT_EQ(f.CanClose(), 1);
  EXPECT_EQ(g_calls.seen, (std::vector<std::string>{"init 2", "handle", "sel 13", "query 1", "textures", "exit 1",
                                                     "close"}));
  CGaubeCBForwarder none(nullptr);
  EXPECT_EQ(none.SetHandle(nullptr), -1);
  EXPECT_EQ(none.CanClose(), 1);
}

// ---- the kinds' rows ------------------------------------------------------------------

TEST_F(DormerTest, RowsMatchTheRoofLibraryRecords) {
  ASSERT_EQ(KindRules().size(), 8u);
  const int templates[9] = {0, 173, 175, 177, 174, 176, 178, 179, 180};
  for (const KindRule& k : KindRules()) {
    SCOPED_TRACE(k.className);
    EXPECT_EQ(k.templateId, templates[k.kind]);
    EXPECT_LE(k.fields.size(), size_t(kMaxFields));
    EXPECT_LE(k.flags.size(), size_t(kMaxFlags));
    // The sketch places number each sketch's fields 1..n once.
    std::vector<int> section(size_t(k.sectionFields) + 1), view(size_t(k.viewFields) + 1);
    for (const FieldRule& f : k.fields)
      for (const Place& p : f.at)
        if (p.sketch) ++(p.sketch == 1 ? section : view).at(size_t(p.index));
    for (size_t i = 1; i < section.size(); ++i) EXPECT_EQ(section[i], 1) << "section " << i;
    for (size_t i = 1; i < view.size(); ++i) EXPECT_EQ(view[i], 1) << "view " << i;
    // A record of the library read and written back is the same record.
    TestDormer d(k.kind);
    ASSERT_NE(d.g, nullptr);
    GAUBE before;
    std::memcpy(&before, d.g, sizeof before);
    Members m;
    ReadRecord(k, *d.g, m, true);
    WriteRecord(k, m, *d.g);
    for (const FieldRule& f : k.fields) {
      if (f.field) {
        EXPECT_NEAR(d.g->*f.field, before.*f.field, 1e-4) << f.edit;
      }
    }
    // The caption of its refusals is the library's name of the kind.
    char caption[512], text[512];
    d.g->dBreite = 0;
    ASSERT_EQ(bGaubenFehler(d.g, k.captionId, caption, text), 1);
    EXPECT_STREQ(caption, LoadStringID(k.captionId));
  }
}

TEST_F(DormerTest, TriangleRidgeAndTerraceDepthRules) {
  const KindRule& tri = *KindRuleFor(GAUBE_DREIECK);
  GAUBE g{};
  g.lTyp = GAUBE_DREIECK;
  g.dBreite = 100, g.dOeffnungshoehe = 50, g.dNeigungLinks = g.dNeigungRechts = 45;
  Members m;
  ReadRecord(tri, g, m, true);
  const int ridge = FieldIndex(tri, kRidge);
  EXPECT_NEAR(m.value[ridge], 100, 1e-4);
  m.value[ridge] = 150;  // typed
  SyncRidgeHeight(tri, m, g);
  const double slope = std::atan2(100.0, 50.0) * 57.29577951308232;
  EXPECT_NEAR(m.value[FieldIndex(tri, 1273)], slope, 1e-3);
  EXPECT_NEAR(g.dNeigungLinks, slope, 1e-3);
  EXPECT_NEAR(g.dNeigungRechts, slope, 1e-3);
  EXPECT_NEAR(slope, 63.43, 0.01);

  const KindRule& ter = *KindRuleFor(GAUBE_TERRASSE);
  GAUBE t{};
  t.lTyp = GAUBE_TERRASSE;
  t.dAbstand = 100, t.dTiefe = 300, t.dTraufhoehe = 250, t.dDachneigung = 40;
  Members tm;
  ReadRecord(ter, t, tm, false);
  tm.value[FieldIndex(ter, 1005)] += 20;
  SyncTerraceDepth(ter, tm, t);
  EXPECT_NEAR(tm.value[FieldIndex(ter, 1294)], 280, 1e-4);
  EXPECT_NEAR(t.dTiefe, 280, 1e-4);
  EXPECT_NEAR(t.dTraufhoehe, 250, 1e-4);

  const KindRule& arch = *KindRuleFor(GAUBE_RUND);
  GAUBE r{};
  r.lTyp = GAUBE_RUND;
  Members rm;
  ReadRecord(arch, r, rm, false);
  rm.covering = 0;
  WriteRecord(arch, rm, r);
  EXPECT_DOUBLE_EQ(r.dEindeckungsdicke, 1.0);
}

// ---- the dialogs ---------------------------------------------------------------------

void Type(CGaubenDlg& dlg, int id, const char* text) {
  auto* e = dlg.ControlAs<QLineEdit>(id);
  ASSERT_NE(e, nullptr) << id;
  e->selectAll();
  QTest::keyClicks(e, text);
  ASSERT_TRUE(dlg.changed);
}

// Every dormer kind's dialog shows Czech texts: its caption, fields, flags,
// groups and buttons; a German text fails with the dialog's caption. The
// label of dimension a reads as each dialog is written: three blanks before
// the colon in the trapezoid and bat-wing dormers, one in the others.
TEST_F(DormerTest, EveryDormerDialogShowsCzechTexts) {
  const std::map<int, const char*> dimension = {{173, "Rozměry :"},   {174, "Rozměry   :"}, {175, "Rozměry :"},
                                                {176, "Rozměry :"},   {177, "Rozměry :"},   {178, "Rozměry :"},
                                                {179, "Rozměry   :"}, {180, "Rozměry :"}};
  QStringList foreign;
  int read = 0;
  for (const KindRule& k : KindRules()) {
    FreshIni();
    TestDormer d(k.kind);
    ASSERT_NE(d.g, nullptr) << k.className;
    Host host;
    auto dlg = MakeDormerDialog(nullptr, 1, d.g, &host, 0, 0, nullptr);
    ASSERT_NE(dlg, nullptr) << k.className;
    dlg->Start();
    ++read;
    foreign << czech_texts::ForeignTexts(dlg.get());
    dlg->show();
    auto* label = qobject_cast<QLabel*>(dlg->Control(1557));
    ASSERT_NE(label, nullptr) << k.className;
    ASSERT_TRUE(dimension.count(k.templateId)) << k.templateId;
    EXPECT_EQ(label->text(), QString::fromUtf8(dimension.at(k.templateId))) << k.className;
    dlg->reject();
  }
  EXPECT_EQ(read, 8);
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

TEST_F(DormerTest, EachDialogRefusesCheckedValuesAndStoresDefaults) {
  for (const KindRule& k : KindRules()) {
    SCOPED_TRACE(k.className);
    FreshIni();
    Warned().clear();
    TestDormer d(k.kind);
    ASSERT_NE(d.g, nullptr);
    Host host;
    auto dlg = MakeDormerDialog(nullptr, 1, d.g, &host, 0, 0, nullptr);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(k.caption));
    dlg->Start();
    EXPECT_EQ(host.initNew, 1);
    EXPECT_EQ(host.setHandle, 1);
    const double width = d.g->dBreite;

    // A width of 0: the library's own message under its caption, the old
    // width back in the record and the field.
    GAUBE* probe = nullptr;
    ASSERT_EQ(GaubenCopyHandle(d.g, &probe), 1);
    probe->dBreite = 0;
    char caption[512], text[512];
    const int32_t refused = bGaubenFehler(probe, k.captionId, caption, text);
    GaubenFreeHandle(probe);
    ASSERT_EQ(refused, 1);
    Type(*dlg, 1104, "0");
    dlg->FieldExit();
    ASSERT_EQ(Warned().size(), 1u);
    EXPECT_EQ(Warned()[0].caption, QString::fromUtf8(k.caption));  // the dialog's Czech caption
    EXPECT_EQ(Warned()[0].text, QString::fromStdString(plat::AnsiToUtf8(text)));
    EXPECT_FALSE(Warned()[0].text.isEmpty());
    EXPECT_NEAR(d.g->dBreite, width, 1e-4);
    EXPECT_NEAR(ShownValue(dlg->ControlAs<QLineEdit>(1104)->text()), width, 1e-3);

    // An accepted wall thickness (the terrace: its left overhang) reaches
    // the host; stored as defaults, a new dormer of the kind starts with it.
    const bool terrace = k.kind == GAUBE_TERRASSE;
    const int edit = terrace ? 1299 : kWallThickness;
    double GAUBE::*field = terrace ? &GAUBE::dUeberstandLinks : &GAUBE::dWanddicke;
    const double changedValue = std::floor(d.g->*field) + 3;
    Type(*dlg, edit, QByteArray::number(changedValue).constData());
    dlg->FieldExit();
    EXPECT_EQ(Warned().size(), 1u);
    EXPECT_DOUBLE_EQ(d.g->*field, changedValue);
    // The host's record is packed: its double is copied out, not loaded in place.
    double reached = 0;
    std::memcpy(&reached, &(host.last.*field), sizeof reached);
    EXPECT_DOUBLE_EQ(reached, changedValue);
    EXPECT_TRUE(dlg->StoreDefaults());
    EXPECT_EQ(host.textures, 1);
    {
      TestDormer fresh(k.kind);
      ASSERT_NE(fresh.g, nullptr);
      EXPECT_DOUBLE_EQ(fresh.g->*field, changedValue);
    }

    // OK with a refused value pending stays open and tells the host nothing.
    Type(*dlg, 1104, "0");
    dlg->accept();
    EXPECT_EQ(Warned().size(), 2u);
    EXPECT_EQ(host.exits, 0);
    EXPECT_NEAR(d.g->dBreite, width, 1e-4);
    dlg->accept();
    EXPECT_EQ(host.exits, 1);
    EXPECT_EQ(host.lastExit, 1);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
  }
}

TEST_F(DormerTest, TriangleStoresItsRidgeInCentimetres) {
  TestDormer d(GAUBE_DREIECK);
  ASSERT_NE(d.g, nullptr);
  Host host;
  auto dlg = MakeDormerDialog(nullptr, 0, d.g, &host, 0, 0, nullptr);  // millimetres
  dlg->Start();
  const double ridgeCm = RidgeHeight(d.g->dOeffnungshoehe, d.g->dBreite, d.g->dNeigungLinks);
  EXPECT_NEAR(ShownValue(dlg->ControlAs<QLineEdit>(kRidge)->text()), ridgeCm * 10, 0.5);
  ASSERT_TRUE(dlg->StoreDefaults());
  DcIni* ini = mini_open(nullptr, GetIniPath(), DC_INI_READ);
  ASSERT_NE(ini, nullptr);
  double stored = 0;
  const std::string section = LoadStringID(61873), key = LoadStringID(61992);
  EXPECT_EQ(mini_read_double(ini, section.c_str(), key.c_str(), &stored), 0);
  mini_close(&ini);
  EXPECT_NEAR(stored, ridgeCm, 0.01);
}

// A host that hands texture names (CP1250) for the defaults.
struct TexturedHost : Host {
  std::string covering = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  char* names[2] = {covering.data(), nullptr};
  int32_t GetTextures(char*** out, int32_t* count) override {
    *out = names;
    *count = 1;
    return 0;
  }
};

TEST_F(DormerTest, RangesLockAndTextureNamesOfTheDefaults) {
  TestDormer d(GAUBE_WALM);
  ASSERT_NE(d.g, nullptr);
  d.g->lAussenwandInfo = 1;
  TexturedHost host;
  auto dlg = MakeDormerDialog(nullptr, 1, d.g, &host, 0, 0, nullptr);
  dlg->Start();
  EXPECT_FALSE(dlg->Control(kPlacedOn)->isEnabled());
  // A wall thickness over 50 cm: the range message, nothing applied.
  const double wall = d.g->dWanddicke;
  const int handed = host.setHandle;
  Type(*dlg, kWallThickness, "60");
  dlg->FieldExit();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], DesignText(61715).replace("%1", "0").replace("%2", "50"));
  EXPECT_DOUBLE_EQ(d.g->dWanddicke, wall);
  EXPECT_EQ(host.setHandle, handed);
  EXPECT_TRUE(Warned().empty());
  // The host's covering texture goes into the kind's defaults unchanged.
  dlg->ControlAs<QLineEdit>(kWallThickness)->setText(QString::number(wall));
  dlg->changed = false;
  ASSERT_TRUE(dlg->StoreDefaults());
  DcIni* ini = mini_open(nullptr, GetIniPath(), DC_INI_READ);
  ASSERT_NE(ini, nullptr);
  char stored[256] = {};
  int32_t size = sizeof stored;
  const std::string section = LoadStringID(61872), key = LoadStringID(61969);
  EXPECT_EQ(mini_read_string(ini, section.c_str(), key.c_str(), stored, &size), 0);
  mini_close(&ini);
  EXPECT_EQ(plat::AnsiToUtf8(stored), "Příliš žluťoučký kůň úpěl ďábelské ódy");
}

TEST_F(DormerTest, AJoinedPageWidensTheDialogAndGoesBackAtCancel) {
  TestDormer d(GAUBE_RUND);
  ASSERT_NE(d.g, nullptr);
  Host host;
  auto dlg = MakeDormerDialog(nullptr, 1, d.g, &host, 0, 0, nullptr);
  dlg->Start();
  dlg->show();
  const int width = dlg->width();
  EXPECT_TRUE(dlg->tabs()->isHidden());
  QWidget holder;
  auto* page = new QWidget(&holder);
  page->setWindowTitle(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  ASSERT_EQ(dlg->JoinDialog(page, nullptr, 1, 0), 1);
  QTabBar* bar = dlg->tabs()->bar();
  ASSERT_EQ(bar->count(), 2);
  EXPECT_EQ(bar->tabText(0), QString::fromUtf8("Obecně"));
  EXPECT_EQ(bar->tabText(1), page->windowTitle());
  EXPECT_FALSE(dlg->tabs()->isHidden());
  EXPECT_GT(dlg->width(), width);
  EXPECT_FALSE(dlg->Control(kSectionPicture)->isVisible());  // the own page gives way
  EXPECT_TRUE(dlg->Control(1)->isVisible());                  // the column stays
  bar->setCurrentIndex(0);
  EXPECT_TRUE(dlg->Control(kSectionPicture)->isVisible());
  dlg->reject();
  EXPECT_EQ(page->parentWidget(), &holder);
  EXPECT_EQ(host.lastExit, 0);
}

TEST_F(DormerTest, HiddenWindowsAndHostsThatKeepTheDialog) {
  TestDormer d(GAUBE_STEHEND);
  ASSERT_NE(d.g, nullptr);
  Host host;
  host.closeResult = 0;
  auto dlg = MakeDormerDialog(nullptr, 0, d.g, &host, 0, 1, nullptr);
  dlg->Start();
  EXPECT_EQ(d.g->bMitFenster, 0);
  EXPECT_TRUE(dlg->Control(kWindowGroup)->isHidden());
  EXPECT_FALSE(dlg->Control(kWindowCount)->isEnabled());
  // Millimetres: the unit labels and the width in mm.
  EXPECT_EQ(dlg->ControlAs<QLabel>(1192)->text(), "mm");
  EXPECT_NEAR(ShownValue(dlg->ControlAs<QLineEdit>(1104)->text()), d.g->dBreite * 10, 1e-2);
  dlg->reject();
  EXPECT_EQ(host.exits, 0);
  EXPECT_FALSE(dlg->closing);
  host.closeResult = 1;
  dlg->reject();
  EXPECT_EQ(host.lastExit, 0);
}

TEST_F(DormerTest, EntriesReplaceTheHostsDormerOnlyAfterOk) {
  TestDormer d(GAUBE_SCHLEPP);
  GAUBE* held = d.g;
  Host host;
  // Storno: the host keeps its dormer.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dl = dynamic_cast<CGaubenDlg*>(w); dl && dl->isVisible()) dl->reject();
  });
  EXPECT_EQ(ShowGaubenDialog(nullptr, &held, &host, 0, 0), 0);
  EXPECT_EQ(held, d.g);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dl = dynamic_cast<CGaubenDlg*>(w); dl && dl->isVisible()) dl->accept();
  });
  EXPECT_EQ(ShowGaubenDialog(nullptr, &held, &host, 0, 0), 1);
  EXPECT_NE(held, nullptr);
  d.g = held;  // freed by the fixture
  GAUBE bad{};
  GAUBE* none = nullptr;
  EXPECT_EQ(GaubenPromptDialog(nullptr, &none, nullptr, 0, 0, nullptr), 0);
  (void)bad;
}

}  // namespace
