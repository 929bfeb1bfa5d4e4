// The timber list dialog on the roof library's sort (the real library,
// loaded beside the test) with a fixture list, and the new eaves height
// dialog, both driven through their controls offscreen.
#include <gtest/gtest.h>

#include "design/dialogs/fields/fieldnumber.h"

#include <QFontMetrics>
#include <QLocale>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/services/rooftimber.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/sys/dynlib.h"
#include "testing/qtapp.h"
#include "testing/tempdir.h"
#include "testing/typedfilename.h"

namespace {

// The fixture list: three rafter sizes and a hip rafter. The library sorts
// the entries of each kind among the places that kind holds.
int32_t BuildList(DACH_Struktur*, Holzliste* h) {
  EXPECT_EQ(h->Runden, 1);
  EXPECT_FLOAT_EQ(h->Rundung, 0.05f);
  static const HolzlistenEintrag rows[] = {
      {1, 10, 0.08f, 0.16f, 5.2f}, {1, 4, 0.08f, 0.18f, 6.0f}, {1, 12, 0.06f, 0.12f, 3.5f}, {4, 2, 0.12f, 0.2f, 8.0f}};
  h->Anzahl = 4;
  h->Eintraege = new HolzlistenEintrag[4];
  h->Reihenfolge = new int32_t[4];
  for (int i = 0; i < 4; ++i) h->Eintraege[i] = rows[i], h->Reihenfolge[i] = i;
  return 1;
}
int32_t BuildNothing(DACH_Struktur*, Holzliste* h) {
  h->Anzahl = 0;
  return 1;
}
int g_freed = 0;
void FreeList(Holzliste* h) {
  delete[] h->Eintraege;
  delete[] h->Reihenfolge;
  h->Eintraege = nullptr, h->Reihenfolge = nullptr, h->Anzahl = 0;
  ++g_freed;
}
const char* Name(int32_t i) {
  static const char* names[] = {"Sparren", "Wechsel", "Fuellholz", "Gratsparren"};
  return i >= 0 && i < 4 ? names[i] : "";
}
std::vector<std::string> g_written;
int32_t Write(const char* path, Holzliste*) {
  g_written.push_back(path);
  return 1;
}

class TimberList : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    // The real roof library sorts.
    roof_ = plat::LoadLibrary("libroofgen.so");
    ASSERT_NE(roof_, nullptr) << plat::LibraryError();
    dc_bind_override(dclib::kRoofGen, "DachOcxErzeugeHolzliste", reinterpret_cast<void*>(&BuildList));
    dc_bind_override(dclib::kRoofGen, "DachOcxLoescheHolzliste", reinterpret_cast<void*>(&FreeList));
    dc_bind_override(dclib::kRoofGen, "cDachOcxGetBalkenBezeichnung", reinterpret_cast<void*>(&Name));
    dc_bind_override(dclib::kRoofGen, "DachOcxHolzlisteInDatei", reinterpret_cast<void*>(&Write));
  }
  void TearDown() override {
    for (const char* e : {"DachOcxErzeugeHolzliste", "DachOcxLoescheHolzliste", "cDachOcxGetBalkenBezeichnung",
                          "DachOcxHolzlisteInDatei"})
      dc_bind_override(dclib::kRoofGen, e, nullptr);
    plat::FreeLibrary(roof_);
  }
  std::vector<std::string> Column(const CHolzlisteDlg& d, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < d.list()->topLevelItemCount(); ++r) out.push_back(d.list()->topLevelItem(r)->text(c).toStdString());
    return out;
  }
  void Click(CHolzlisteDlg& d, int column) { emit d.list()->header()->sectionClicked(column); }
  // A row's text as the list shows it: the locale's decimal separator.
  static std::string Shown(const char* pointText) { return ShownDecimals(QString::fromUtf8(pointText)).toStdString(); }
  static std::vector<std::string> Shown(std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    for (const char* t : texts) out.push_back(Shown(t));
    return out;
  }
  plat::LibHandle roof_ = nullptr;
};

TEST_F(TimberList, RowsSortedBySingleLengthWithTotals) {
  CHolzlisteDlg d(nullptr, nullptr);
  EXPECT_EQ(d.list()->headerItem()->text(5), "Délka jednotlivě");
  EXPECT_EQ(d.list()->headerItem()->text(3), "Šířka");
  // Single length, longest first, within each kind; an empty row and the sums.
  EXPECT_EQ(Shown({"  6.00 m", "  5.20 m", "  3.50 m", "  8.00 m", "", "Celkem :"}), Column(d, 5));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "Krokev", ""}),  // the library's "Sparren" in Czech
            std::vector<std::string>({Column(d, 0)[0], Column(d, 0)[1], Column(d, 0)[2], Column(d, 1)[0], Column(d, 0)[5]}));
  EXPECT_EQ(Column(d, 1)[3], "Nárožní krokev");
  EXPECT_EQ(Column(d, 3)[0], Shown("   8.0 cm"));
  // Totals by hand: lengths 24 + 52 + 42 + 16 = 134 m; volumes
  // 0.08*0.18*24 + 0.08*0.16*52 + 0.06*0.12*42 + 0.12*0.2*16 = 1.6976 m3.
  EXPECT_EQ(Column(d, 6)[5], Shown(" 134.00 m"));
  EXPECT_EQ(Column(d, 8)[5], Shown("  1.698 m3"));  // the formats' units, "%7.3f m3" and "%8.3f m2"
  EXPECT_EQ(Column(d, 7)[0], Shown("  12.509 m2"));  // 2 (0.0144 + 0.26 x 24)
}

// On a Czech station the numbers take its decimal comma, the heads are
// read whole and the volume column has its written head "Obsah".
TEST_F(TimberList, NumbersTakeTheStationsDecimalCommaAndHeadsAreWhole) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  {
    CHolzlisteDlg d(nullptr, nullptr);
    EXPECT_EQ(Column(d, 3)[0], "   8,0 cm");
    EXPECT_EQ(Column(d, 6)[5], " 134,00 m");
    EXPECT_EQ(Column(d, 8)[5], "  1,698 m3");
    EXPECT_EQ(d.list()->headerItem()->text(8), "Obsah");
    const QFontMetrics fm(d.list()->header()->font());
    for (int c = 0; c < CHolzlisteDlg::kColumns; ++c)
      EXPECT_GE(d.list()->columnWidth(c), fm.horizontalAdvance(d.list()->headerItem()->text(c)))
          << d.list()->headerItem()->text(c).toStdString();
  }
  QLocale::setDefault(before);
}

TEST_F(TimberList, ColumnClicksSortByTheirKeys) {
  struct Case {
    int column;
    std::vector<std::string> counts;  // column 2 after the click
  } cases[] = {
      {2, {"12", "10", "4", "2"}},  // count, within each kind
      {3, {"4", "10", "12", "2"}},  // width: 8 cm before 6 cm, equal widths keep their order
      {6, {"10", "12", "4", "2"}},  // total length: 52 m, 42 m, 24 m
      {8, {"10", "4", "12", "2"}},  // volume: 0.666, 0.346, 0.302 m3
  };
  for (const Case& c : cases) {
    CHolzlisteDlg d(nullptr, nullptr);
    Click(d, c.column);
    EXPECT_EQ(d.sortColumn(), c.column);
    auto counts = Column(d, 2);
    counts.resize(4);
    EXPECT_EQ(c.counts, counts) << c.column;
    EXPECT_EQ(Column(d, 5)[5], "Celkem :") << c.column;  // the sums stay last
    EXPECT_EQ(d.list()->topLevelItemCount(), 6);
  }
  EXPECT_EQ(CHolzlisteDlg::SortKey(0), 0);
  EXPECT_EQ(CHolzlisteDlg::SortKey(6), 8);
}

TEST_F(TimberList, ColumnZeroNeverSortsAndTheListIsFreed) {
  g_freed = 0;
  {
    CHolzlisteDlg d(nullptr, nullptr);
    const auto before = Column(d, 5);
    Click(d, 0);
    Click(d, 0);
    EXPECT_EQ(before, Column(d, 5));
    // Save: the chosen path, cut to 255 characters.
    SetTimberSaveProc([](QWidget*) { return std::string(300, 'a'); });
    g_written.clear();
    QTest::mouseClick(static_cast<QPushButton*>(d.Control(CHolzlisteDlg::kSave)), Qt::LeftButton);
    SetTimberSaveProc(nullptr);
    ASSERT_EQ(g_written.size(), 1u);
    EXPECT_EQ(g_written[0].size(), 255u);
  }
  EXPECT_EQ(g_freed, 1);
  dc_bind_override(dclib::kRoofGen, "DachOcxErzeugeHolzliste", reinterpret_cast<void*>(&BuildNothing));
  CHolzlisteDlg empty(nullptr, nullptr);
  EXPECT_EQ(empty.list()->topLevelItemCount(), 0);  // no timber: no summary rows
}

// Uložit in the real file dialog, written by the roof library itself: the
// list arrives under the name typed, its bytes on disk the name's UTF-8.
TEST_F(TimberList, TheSavedListArrivesUnderTheTypedName) {
  dc_bind_override(dclib::kRoofGen, "DachOcxHolzlisteInDatei", nullptr);
  TestTempDir dir("timber");
  CHolzlisteDlg d(nullptr, nullptr);
  const std::string typed[] = {"V\xC3\xBDpis \xC5\x99" "eziva.txt",
                               "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88.txt"};
  for (const std::string& name : typed) {
    typed_file_name::AnswerNextFileDialog(dir.path(), name);
    QTest::mouseClick(static_cast<QPushButton*>(d.Control(CHolzlisteDlg::kSave)), Qt::LeftButton);
  }
  const std::vector<std::string> expected = {typed[1], typed[0]};  // "P" sorts before "V"
  EXPECT_EQ(typed_file_name::NamesOnDisk(dir.path()), expected);
  EXPECT_GT(std::filesystem::file_size(dir.file(typed[0])), 100u);  // the list itself
}

// A designed hip roof, as the editors hand it over: computed, its timber not
// laid yet. The list shows the timber the timber construction lays on it
// (rafters, hip rafters, wall plates ...), the entries the library's list of
// the laid roof gives, and the roof handed over keeps no members.
TEST(TimberListOfADesignedRoof, ListsTheTimberTheTimberConstructionLays) {
  TestApp();
  plat::LibHandle lib = plat::LoadLibrary("libroofgen.so");
  ASSERT_NE(lib, nullptr) << plat::LibraryError();
  auto create = plat::GetProc<int32_t (*)(int32_t, const float*, DACH_Struktur**)>(lib, "Dach32CreateHandle");
  auto release = plat::GetProc<int32_t (*)(DACH_Struktur**)>(lib, "Dach32FreeHandle");
  auto copy = plat::GetProc<int32_t (*)(DACH_Struktur*, DACH_Struktur**)>(lib, "Dach32CopyHandle");
  auto compute = plat::GetProc<int32_t (*)(DACH_Struktur*, int32_t)>(lib, "BerechneDasDachNeu");
  auto start = plat::GetProc<int32_t (*)(DACH_Struktur*, int32_t, const DACH_Oeffnung*, int32_t, GAUBE**, int32_t*,
                                         int32_t, int32_t, uint32_t*)>(lib, "DachMitOeffnungenErzeugenStart");
  auto end = plat::GetProc<int32_t (*)(DACH_Struktur*, int32_t, int32_t, GAUBE**)>(lib, "DachMitOeffnungenErzeugenEnde");
  auto build = plat::GetProc<int32_t (*)(DACH_Struktur*, Holzliste*)>(lib, "DachOcxErzeugeHolzliste");
  auto drop = plat::GetProc<void (*)(Holzliste*)>(lib, "DachOcxLoescheHolzliste");
  ASSERT_TRUE(create && release && copy && compute && start && end && build && drop);
  // The start assistant's house: 10 by 8 m.
  const float xy[] = {0, 0, 10, 0, 10, 8, 0, 8};
  DACH_Struktur* roof = nullptr;
  ASSERT_EQ(create(4, xy, &roof), 1);
  ASSERT_EQ(compute(roof, 0), 1);
  ASSERT_EQ(roof->AnzahlBalken, 0) << "a designed roof has no timber laid";
  // What the timber construction lays: the roof's output with its timber
  // (mode 1).
  DACH_Struktur* laid = nullptr;
  ASSERT_EQ(copy(roof, &laid), 1);
  uint32_t flags = 0;
  int32_t copied = 0;
  ASSERT_EQ(start(laid, 0, nullptr, 0, nullptr, &copied, 0, 1, &flags), 1);
  end(laid, copied, 0, nullptr);
  ASSERT_GT(laid->AnzahlBalken, 0);
  Holzliste soll{1, 0.05f, 0, nullptr, nullptr};
  ASSERT_EQ(build(laid, &soll), 1);
  ASSERT_GT(soll.Anzahl, 0);
  {
    CHolzlisteDlg d(nullptr, roof);
    ASSERT_EQ(d.timber()->Anzahl, soll.Anzahl);
    for (int i = 0; i < soll.Anzahl; ++i) {
      EXPECT_EQ(d.timber()->Eintraege[i].Art, soll.Eintraege[i].Art) << i;
      EXPECT_EQ(d.timber()->Eintraege[i].Anzahl, soll.Eintraege[i].Anzahl) << i;
      EXPECT_FLOAT_EQ(d.timber()->Eintraege[i].Laenge, soll.Eintraege[i].Laenge) << i;
    }
    std::set<std::string> kinds;
    for (int r = 0; r < soll.Anzahl; ++r) kinds.insert(d.list()->topLevelItem(r)->text(1).toStdString());
    EXPECT_TRUE(kinds.count("Krokev/námětek")) << "rafters";
    EXPECT_TRUE(kinds.count("Nárožní krokev")) << "hip rafters";
    EXPECT_TRUE(d.note()->isHidden());
  }
  EXPECT_EQ(roof->AnzahlBalken, 0) << "the roof handed over stays as it was";
  drop(&soll);
  release(&laid);
  // A roof that cannot be computed (its outline crosses itself) lists
  // nothing and says why.
  const float bow[] = {0, 0, 10, 8, 10, 0, 0, 8};
  DACH_Struktur* crossed = nullptr;
  ASSERT_EQ(create(4, bow, &crossed), 1);
  {
    CHolzlisteDlg d(nullptr, crossed);
    EXPECT_EQ(d.list()->topLevelItemCount(), 0);
    EXPECT_FALSE(d.note()->isHidden());
    EXPECT_EQ(d.note()->text().toStdString(), "Řezivo nelze spočítat: střechu v této podobě nelze vypočítat.");
  }
  release(&crossed);
  release(&roof);
  plat::FreeLibrary(lib);
}

TEST(NewEavesHeight, FirstEnabledAnswerIsCheckedAndStornoGivesNone) {
  TestApp();
  struct Case {
    int32_t enable[4];
    int click;  // a radio button to click, 0 none
    bool ok;
    int32_t code;
  } cases[] = {
      {{0, 0, 0, 1}, 0, true, 3},                               // only the whole roof: 1667 checked
      {{0, 0, 0, 0}, 0, true, 0},                               // nothing enabled
      {{1, 1, 1, 1}, 0, true, 1},                               // the first one
      {{0, 1, 1, 1}, CNeueTraufhoeheDlg::kEqualHeight, true, 2},  // a click chooses
      {{1, 1, 1, 1}, CNeueTraufhoeheDlg::kThisFace, false, 0},   // Storno: none
  };
  for (const Case& c : cases) {
    CNeueTraufhoeheDlg d(nullptr, c.enable[0], c.enable[1], c.enable[2], c.enable[3]);
    d.show();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Control(1664 + i)->isEnabled(), c.enable[i] != 0);
    if (c.enable[3] && !c.enable[0] && !c.enable[1] && !c.enable[2])
      EXPECT_TRUE(d.ControlAs<QRadioButton>(CNeueTraufhoeheDlg::kWholeRoof)->isChecked());
    if (c.click) QTest::mouseClick(d.ControlAs<QRadioButton>(c.click), Qt::LeftButton, {}, QPoint(6, 8));  // on its mark
    QTest::mouseClick(d.ControlAs<QPushButton>(c.ok ? 1 : 2), Qt::LeftButton);
    EXPECT_EQ(d.code, c.code);
  }
}

// The roof info's "Holzliste..." opens the timber list of its roof, and the
// knee-wall assistant asks the new eaves height dialog by default.
TEST_F(TimberList, TheRoofInfosButtonOpensTheTimberList) {
  CDachinfoDlg info(nullptr, 1, nullptr);
  info.show();
  bool seen = false;
  int rows = -1;
  QTimer::singleShot(0, [&] {
    if (auto* list = dynamic_cast<CHolzlisteDlg*>(QApplication::activeModalWidget())) {
      seen = true;
      rows = list->list()->topLevelItemCount();
      list->reject();
    }
  });
  QTest::mouseClick(info.ControlAs<QPushButton>(1727), Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_GT(rows, 0);  // the fixture list and its totals
}

TEST(NewEavesHeight, TheKneeWallAssistantAsksTheDialog) {
  TestApp();
  int32_t seenCode = -1;
  QTimer::singleShot(0, [&] {
    if (auto* ask = dynamic_cast<CNeueTraufhoeheDlg*>(QApplication::activeModalWidget())) {
      // On its mark: a radio button takes clicks on its mark and text only.
      QTest::mouseClick(ask->ControlAs<QRadioButton>(CNeueTraufhoeheDlg::kEqualHeight), Qt::LeftButton, {},
                        QPoint(6, 8));
      QTest::mouseClick(ask->ControlAs<QPushButton>(1), Qt::LeftButton);
      seenCode = ask->code;
    }
  });
  const bool enable[4] = {true, true, true, true};
  EXPECT_EQ(CDrempelassistentDlg::chooseEaves(enable), 2);
  EXPECT_EQ(seenCode, 2);
}

}  // namespace
