// The cost estimate: block, defaults, price tables, totals against figures
// worked out by hand, the result record and the dialog driven through its
// controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <fstream>
#include <vector>

#include "design/dialogs/fields/fieldnumber.h"
#include "design/dialogs/fields/tests/czechnumbers.h"
#include "design/dialogs/sheets/costestimate/costdialog.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"
#include "testing/tempdir.h"

namespace {

class Cost : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ini_ = dir_.path() + "/Parvo.ini";
    dc_set_startup(0, ini_.c_str(), nullptr);
  }
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The fixture: family defaults (factor 1.5, maximum prices, groups 100
  // and 500 priced) and a price-table file of two tables.
  void WriteFixture() {
    Write(ini_, "[Kalkulace ceny]\nKostenfaktor=1,5\nEP-MinMaxMittel=2\nEP 100 Min=50\nEP 100 Mittel=60\n"
                "EP 100 Max=70\nEP 500 Min=7\nEP 500 Mittel=8\nEP 500 Max=9\nKosteneinheit=K\xE8\n");
    Write(dir_.path() + "/Kosten.ini", "[Wohnbau]\nText1=a\nText2=b\n300=10,20,30,40\n400=100,200,300\n"
                                       "[P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD]\nText1=jen\n300=1,2,3\n400=4,5,6\n");
  }
  void Point(CKostenschaetzung& k) {
    k.tableFolder = dir_.path() + "/";
    k.tableFile = "Kosten.ini";
  }
  static std::vector<uint8_t> Stored(const CKostenschaetzung& k) {
    std::vector<uint8_t> b(static_cast<size_t>(k.BlockSize()));
    EXPECT_EQ(k.Save(b.data(), int32_t(b.size())), 1);
    return b;
  }
  KostenProjektdaten Project() {
    KostenProjektdaten p{};
    p.name = "D\xF9m";
    p.bgfa = 120.25f, p.bria = 300, p.hnfa = 90;
    p.plan[0] = 10, p.plan[2] = 2.5f, p.plan[3] = 0.07f, p.plan[4] = 1.25f;
    return p;
  }
  TestTempDir dir_{"costestimate"};
  std::string ini_;
};

int32_t At(const std::vector<uint8_t>& b, size_t o) {
  int32_t v;
  std::memcpy(&v, &b[o], 4);
  return v;
}

TEST_F(Cost, NewObjectStoresItsDefaultBlock) {
  CKostenschaetzung k;
  const std::vector<uint8_t> b = Stored(k);
  ASSERT_EQ(b.size(), 151u);
  EXPECT_EQ(0, std::memcmp(b.data(), "KS-V01.01", 10));
  EXPECT_EQ(At(b, 10), -1);
  EXPECT_EQ(At(b, 14), 1);
  for (size_t o = 18; o < 130; o += 4) EXPECT_EQ(At(b, o), 0) << o;
  EXPECT_EQ(At(b, 130), 24);
  EXPECT_EQ(At(b, 134), 1);
  EXPECT_EQ(At(b, 138), 1);
  EXPECT_EQ(At(b, 142), 0);
  EXPECT_EQ(At(b, 146), 0);
  EXPECT_EQ(b[150], 0);
  CKostenschaetzung again;
  ASSERT_EQ(again.Load(b.data(), 151), 1);
  EXPECT_EQ(Stored(again), b);
  std::vector<uint8_t> small(150);
  EXPECT_EQ(k.Save(small.data(), 150), 0);
}

TEST_F(Cost, NamedBlockRoundTripsAndHostileOnesAreRefused) {
  CKostenschaetzung k;
  k.tableName = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  k.choice = 2;
  k.prices[2][3] = 77;
  k.mass[6] = 3.5f;
  const std::vector<uint8_t> good = Stored(k);
  CKostenschaetzung t;
  ASSERT_EQ(t.Load(good.data(), int32_t(good.size())), 1);
  EXPECT_EQ(t.tableName, k.tableName);
  EXPECT_EQ(t.tableIndex, -1);  // found again by its name
  EXPECT_EQ(t.chosen[3], 77);
  EXPECT_EQ(Stored(t), good);

  struct Case {
    const char* what;
    size_t at;
    int32_t value;
    int sizeChange;
  } cases[] = {
      {"tag", 0, 0x5858, 0},          {"reserved 142", 142, 1, 0}, {"reserved 146", 146, 7, 0},
      {"price choice 3", 14, 3, 0},   {"price choice -1", 14, -1, 0}, {"length too long", 138, 100, 0},
      {"block cut short", 138, int32_t(k.tableName.size() + 1), -1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    std::memcpy(&b[c.at], &c.value, 4);
    b.resize(size_t(int(b.size()) + c.sizeChange));
    CKostenschaetzung u;
    const std::vector<uint8_t> before = Stored(u);
    EXPECT_EQ(u.Load(b.data(), int32_t(b.size())), 0) << c.what;
    EXPECT_EQ(Stored(u), before) << c.what;
  }
  // The name's terminator is required.
  std::vector<uint8_t> unterminated = good;
  unterminated.back() = 'x';
  CKostenschaetzung u;
  EXPECT_EQ(u.Load(unterminated.data(), int32_t(unterminated.size())), 0);
  // The entry leaves the caller's handle as it was on a refused block.
  void* handle = nullptr;
  EXPECT_EQ(EinlesenKostenschaetzung(&handle, unterminated.data(), int32_t(unterminated.size())), 0);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(EinlesenKostenschaetzung(&handle, good.data(), int32_t(good.size())), 1);
  int32_t size = 0;
  SpeichergroesseKostenschaetzung(handle, &size);
  EXPECT_EQ(size, int32_t(good.size()));
  VernichteKostenschaetzung(&handle);
  EXPECT_EQ(handle, nullptr);
}

TEST_F(Cost, TotalsAndSumsPerPriceChoice) {
  WriteFixture();
  CKostenschaetzung k;
  Point(k);
  k.fromPlan[0] = k.fromPlan[4] = 1;
  EXPECT_EQ(k.choice, 2);
  EXPECT_FLOAT_EQ(k.factor, 1.5f);
  // Worked by hand (price x mass x 1.5, to tenths):
  //   100: 50/60/70 x 10    = 750 / 900 / 1050
  //   300: 10/20/30 x 2.5   = 37.5 / 75 / 112.5
  //   400: 100/200/300 x .07 = 10.5 / 21 / 31.5
  //   500: 7/8/9 x 1.25     = 13.125 -> 13.1 / 15 / 16.875 -> 16.9
  const KostenProjektdaten p = Project();
  KostenErgebnis* r = nullptr;
  ASSERT_EQ(LiefereErgebnisdaten(&k, &p, &r), 1);
  ASSERT_NE(r, nullptr);
  const float expected[7][3] = {{750, 900, 1050}, {0, 0, 0}, {37.5f, 75, 112.5f}, {10.5f, 21, 31.5f},
                                {13.1f, 15, 16.9f}, {0, 0, 0}, {0, 0, 0}};
  for (int g = 0; g < 7; ++g) {
    EXPECT_FLOAT_EQ(r->group[g].totalMin, expected[g][0]) << g;
    EXPECT_FLOAT_EQ(r->group[g].totalMean, expected[g][1]) << g;
    EXPECT_FLOAT_EQ(r->group[g].totalMax, expected[g][2]) << g;
  }
  EXPECT_FLOAT_EQ(r->sumMin, 811.1f);
  EXPECT_FLOAT_EQ(r->sumMean, 1011.0f);
  EXPECT_FLOAT_EQ(r->sumMax, 1210.9f);
  EXPECT_FLOAT_EQ(k.overall, 1210.9f);
  EXPECT_EQ(k.chosen[2], 30);  // maximum of "300" (a fourth number is not used)
  EXPECT_STREQ(r->tableText, "Wohnbau ( a b )");
  EXPECT_STREQ(r->costUnit, "K\xE8");
  EXPECT_STREQ(r->group[2].massUnit, "m3");
  EXPECT_EQ(k.bgfa, "120.2");
  EXPECT_EQ(k.loadTablePrices, 0);
  VernichteErgebnisdaten(0, &r);
  EXPECT_EQ(r, nullptr);
  VernichteErgebnisdaten(0, nullptr);
  EXPECT_EQ(LiefereErgebnisdaten(&k, nullptr, &r), 0);
}

TEST_F(Cost, PlanQuantitiesBelowTheLimitAreNotGiven) {
  CKostenschaetzung k;
  KostenProjektdaten p{};
  p.plan[2] = 0.0000005f;
  p.plan[3] = 4;
  k.TakeProject(p);
  EXPECT_EQ(k.planGiven[2], 0);
  EXPECT_EQ(k.planGiven[3], 1);
  EXPECT_FLOAT_EQ(k.mass[3], 4);  // taken from the plan (its flag is set)
  EXPECT_EQ(plat::AnsiToUtf8(k.projectName), "<název projektu>");
  // Without a currency in the ini the library's own is the crown.
  EXPECT_EQ(plat::AnsiToUtf8(k.costUnit), "Kč");
}

TEST_F(Cost, DialogDrivenThroughItsControls) {
  WriteFixture();
  static CKostenschaetzung* k;
  CKostenschaetzung object;
  k = &object;
  Point(object);
  object.ChoosePrices();
  const KostenProjektdaten p = Project();
  // Storno after changing masses restores them; the chosen table stays.
  runCostDialog = [](CKostenermittlungDlg* d) {
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    auto* list = d->ControlAs<QListWidget>(CKostenermittlungDlg::kList);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(d->ControlAs<QLineEdit>(CKostenermittlungDlg::PriceId(2))->text(), "30");
    EXPECT_FALSE(d->Control(CKostenermittlungDlg::CheckId(1))->isEnabled());  // no plan quantity
    list->setCurrentRow(1);
    EXPECT_EQ(d->ControlAs<QLineEdit>(CKostenermittlungDlg::PriceId(2))->text(), "3");
    QTest::mouseClick(d->ControlAs<QRadioButton>(1331), Qt::LeftButton);
    EXPECT_EQ(d->ControlAs<QLineEdit>(CKostenermittlungDlg::PriceId(2))->text(), "1");
    auto* mass = d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(6));
    mass->setFocus();
    mass->selectAll();
    QTest::keyClicks(mass, "2*3");
    d->Control(1)->setFocus();
    EXPECT_EQ(k->mass[6], 6.0f);
    QTest::mouseClick(d->ControlAs<QPushButton>(2), Qt::LeftButton);
    return d->result();
  };
  KostenErgebnis* r = reinterpret_cast<KostenErgebnis*>(1);
  EXPECT_EQ(DialogKostenschaetzung(&object, &p, &r, 0), 0);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(object.mass[6], 0.0f);
  EXPECT_EQ(object.choice, 2);
  EXPECT_EQ(object.tableName, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD");

  // OK: a take-from-plan check brings the plan's mass; the result follows.
  runCostDialog = [](CKostenermittlungDlg* d) {
    d->show();
    auto* check = d->ControlAs<QCheckBox>(CKostenermittlungDlg::CheckId(0));
    EXPECT_TRUE(check->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(0))->text(), "10");
    EXPECT_TRUE(d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(0))->isReadOnly());
    QTest::mouseClick(d->ControlAs<QPushButton>(CKostenermittlungDlg::kDefaults), Qt::LeftButton);
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  ASSERT_EQ(DialogKostenschaetzung(&object, &p, &r, 0), 1);
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->group[0].totalMax, 1050);  // 70 x 10 x 1.5
  EXPECT_STREQ(r->tableText, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD ( jen )");
  VernichteErgebnisdaten(0, &r);
  // "Jako výchozí" stored the table, the choice and the flags as defaults.
  CKostenschaetzung defaults;
  EXPECT_EQ(defaults.tableName, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD");
  EXPECT_EQ(defaults.choice, 2);
  EXPECT_EQ(defaults.FlagBits(), 2 | 8 | 16);
  EXPECT_EQ(defaults.prices[2][0], 70);
}

// The dialog's figures are the report's: the totals and the project's sizes
// with the decimal comma, and a plan's mass taken as its field shows it
// (1234.56 for 1234.5649), so that the total shown is the one OK gives
// (1234.56 x 30 x 1.5 = 55555.2, where the unrounded mass gave 55555.4).
TEST_F(Cost, TheDialogShowsTheFiguresOfTheResult) {
  WriteFixture();
  CKostenschaetzung object;
  Point(object);
  object.fromPlan[2] = 1;
  KostenProjektdaten p = Project();
  p.plan[2] = 1234.5649f;
  static QString shown[3];
  runCostDialog = [](CKostenermittlungDlg* d) {
    d->show();
    shown[0] = d->ControlAs<QLineEdit>(CKostenermittlungDlg::TotalId(2))->text();
    shown[1] = d->ControlAs<QLineEdit>(CKostenermittlungDlg::kOverall)->text();
    shown[2] = d->ControlAs<QLabel>(1336)->text();
    EXPECT_EQ(d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(2))->text(), ShownDecimals("1234.56"));
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  KostenErgebnis* r = nullptr;
  ASSERT_EQ(DialogKostenschaetzung(&object, &p, &r, 0), 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(shown[0], "55555,2");
  EXPECT_FLOAT_EQ(r->group[2].totalMax, 55555.2f);
  EXPECT_EQ(shown[0], QString::asprintf("%.1f", double(r->group[2].totalMax)).replace('.', ','));
  EXPECT_EQ(shown[1], QString::asprintf("%.1f", double(r->sumMax)).replace('.', ','));
  EXPECT_EQ(shown[2], "120,2");
  VernichteErgebnisdaten(0, &r);
}

// On a Czech station (the C library's numbers and the fields' both Czech,
// as the design dialogs run in a companion) the masses show "1234,56" and
// are read back as the figure they show: every quantity, total and "Kč"
// figure is the one worked out by hand, not 0 (the mass field's "1234,56"
// was read back by a point-only reader as 0, and the total was "0,0").
TEST_F(Cost, UnderACzechLocaleTheQuantitiesAndFiguresAreTheResults) {
  CzechNumbers cs;
  ASSERT_TRUE(cs.ok()) << CzechNumbers::kMissing;
  WriteFixture();
  CKostenschaetzung object;
  Point(object);
  object.fromPlan[0] = object.fromPlan[2] = 1;
  KostenProjektdaten p = Project();
  p.plan[2] = 1234.5649f;
  struct Shown {
    QString mass0, mass2, mass3, total0, total2, total3, overall, size;
  };
  static Shown shown;
  runCostDialog = [](CKostenermittlungDlg* d) {
    d->show();
    shown.mass0 = d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(0))->text();
    shown.mass2 = d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(2))->text();
    shown.total0 = d->ControlAs<QLineEdit>(CKostenermittlungDlg::TotalId(0))->text();
    shown.total2 = d->ControlAs<QLineEdit>(CKostenermittlungDlg::TotalId(2))->text();
    shown.mass3 = d->ControlAs<QLineEdit>(CKostenermittlungDlg::MassId(3))->text();
    shown.total3 = d->ControlAs<QLineEdit>(CKostenermittlungDlg::TotalId(3))->text();
    shown.overall = d->ControlAs<QLineEdit>(CKostenermittlungDlg::kOverall)->text();
    shown.size = d->ControlAs<QLabel>(1336)->text();
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  KostenErgebnis* r = nullptr;
  ASSERT_EQ(DialogKostenschaetzung(&object, &p, &r, 0), 1);
  ASSERT_NE(r, nullptr);
  // Maximum prices, factor 1.5: 70 x 10 x 1.5 = 1050; 30 x 1234.56 x 1.5 =
  // 55555.2; 300 x 0.07 x 1.5 = 31.5 (its plan's mass taken by default).
  EXPECT_EQ(shown.mass0, "10");
  EXPECT_EQ(shown.mass2, "1234,56");
  EXPECT_EQ(shown.mass3, "0,07");
  EXPECT_EQ(shown.total0, "1050,0");
  EXPECT_EQ(shown.total2, "55555,2");
  EXPECT_EQ(shown.total3, "31,5");
  EXPECT_EQ(shown.overall, "56636,7");
  EXPECT_EQ(shown.size, "120,2");
  EXPECT_FLOAT_EQ(object.mass[2], 1234.56f);
  EXPECT_FLOAT_EQ(r->group[0].totalMax, 1050.0f);
  EXPECT_FLOAT_EQ(r->group[2].totalMax, 55555.2f);
  EXPECT_FLOAT_EQ(r->group[3].totalMax, 31.5f);
  EXPECT_FLOAT_EQ(r->sumMax, 56636.7f);
  EXPECT_STREQ(r->costUnit, "K\xE8");
  VernichteErgebnisdaten(0, &r);
}

// Every text of the dialog is Czech (a walk over its controls).
// The price table's caption is never cut: it fits its group for every
// table, the table's name kept in the group's tip.
TEST_F(Cost, PriceTableCaptionFitsItsGroup) {
  WriteFixture();
  CKostenschaetzung object;
  Point(object);
  object.ChoosePrices();
  const KostenProjektdaten p = Project();
  runCostDialog = [](CKostenermittlungDlg* d) {
    d->show();
    auto* list = d->ControlAs<QListWidget>(CKostenermittlungDlg::kList);
    auto* group = d->ControlAs<QGroupBox>(CKostenermittlungDlg::kTableGroup);
    for (int row = 0; row < list->count(); ++row) {
      list->setCurrentRow(row);
      EXPECT_FALSE(group->title().isEmpty()) << row;
      EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width() - 20) << group->title().toStdString();
      EXPECT_TRUE(group->toolTip().contains(list->item(row)->text())) << group->toolTip().toStdString();
    }
    return 0;
  };
  KostenErgebnis* r = nullptr;
  EXPECT_EQ(DialogKostenschaetzung(&object, &p, &r, 0), 0);
}

TEST_F(Cost, DialogShowsCzechTexts) {
  WriteFixture();
  CKostenschaetzung object;
  Point(object);
  object.ChoosePrices();
  const KostenProjektdaten p = Project();
  static QStringList foreign;
  foreign.clear();
  runCostDialog = [](CKostenermittlungDlg* d) {
    foreign = czech_texts::ForeignTexts(d);
    return 0;
  };
  KostenErgebnis* r = nullptr;
  EXPECT_EQ(DialogKostenschaetzung(&object, &p, &r, 0), 0);
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

}  // namespace
