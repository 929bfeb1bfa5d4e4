// The console's record browser and record editor over a small dBase table.

#include <gtest/gtest.h>

#include "shell/tablebrowse.h"
#include "shell/tests/crt_fixture.h"
#include "commands/building/catalogue/browsetables.h"
#include "commands/building/catalogue/cattable.h"
#include "platform/sys/files.h"

namespace {

using catalogue::TCatTable;

const std::string kCzech = "Příliš žluťoučký kůň";

class BrowseTest : public CrtTest {
 protected:
  void SetUp() override {
    CrtTest::SetUp();
    ClearBrowseTableOpeners();
    InstallDbfBrowseTables();
    old_ = plat::GetCurrentDirectory();
    plat::SetCurrentDirectory(dir_.dir());
    TCatTable t = TCatTable::Create("MESTA", {{"JMENO", 'C', 24}, {"KOD", 'C', 4}, {"PLOCHA", 'N', 10, 2}});
    const char* rows[][3] = {{"Praha", "P", "496.21"}, {"Brno", "B", "230.18"}, {"Ostrava", "O", "214.23"}};
    for (auto& r : rows) {
      const int i = t.AppendRow();
      for (int f = 0; f < 3; ++f) t.SetRaw(i, f, r[f]);
    }
    t.Flush();
  }
  void TearDown() override {
    plat::SetCurrentDirectory(old_);
    ClearBrowseTableOpeners();
    CrtTest::TearDown();
  }
  struct Result {
    int16_t code;
    int32_t rec;
    int16_t row;
    std::string value;
    bool cancelled;
    int16_t key;
  };
  Result Browse(uint16_t flags, const std::string& key = "JMENO", int32_t rec = 0, const std::string& value = "",
                const std::string& mask = "", const std::string& table = "MESTA") {
    Result r{};
    r.rec = rec;
    ShortStr<80> v(value);
    r.code = BrowseTable(ShortStr<80>(table), ShortStr<20>(key), flags, ShortStr<1>(""), r.rec, r.row, v, 80, true,
                         r.cancelled, r.key, ShortStr<40>(mask));
    r.value = v.str();
    return r;
  }
  static std::string Cell(int row, int field) {
    TCatTable t("MESTA");
    return t.Raw(row, field);
  }
  static int Rows() { return TCatTable("MESTA").RowCount(); }
  std::string old_;
};

constexpr uint16_t kAll = 0x00FF | kBrEscEnds;

TEST_F(BrowseTest, EnterPicksInIndexOrder) {
  Keys({336, 13});  // Brno, Ostrava, Praha: the second is Ostrava
  Result r = Browse(kAll);
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.key, 13);
  EXPECT_EQ(r.value, "Ostrava");
  EXPECT_EQ(r.rec, 3);
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(KernelGlobals->CrtScreenDepth, 0);
  EXPECT_EQ(KernelGlobals->CrtColorDepth, 0);
  // The grid: the header and the rows with bars between the fields.
  Keys({27});
  Browse(kAll | kBrKeepWindow);
  EXPECT_EQ(Row(3, 2, 6), "JMENO ");
  EXPECT_EQ(Row(4, 2, 4), "Brno");
  EXPECT_EQ(Row(4, 26, 1), "\xB3");
  EXPECT_EQ(Row(4, 27, 1), "B");
  EXPECT_EQ(Row(4, 32, 6), "230.18");
  // Fewer records than rows: a full dark bar and no arrows.
  EXPECT_EQ(Row(3, 80, 1), "\xB3");
  EXPECT_EQ(Row(5, 80, 1), "\xB2");
  EXPECT_EQ(Row(23, 80, 1), "\xB3");
}

TEST_F(BrowseTest, StartRecordEscAndResults) {
  Keys({13});
  Result r = Browse(kAll, "KOD", 0, "O");
  EXPECT_EQ(r.value, "O");
  EXPECT_EQ(r.rec, 3);
  Keys({27});
  r = Browse(kAll, "JMENO", 1);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.key, 27);
  EXPECT_EQ(r.rec, 1);
  EXPECT_EQ(Browse(kAll, "JMENO", 0, "", "", "NONE").code, 1);
  EXPECT_EQ(Browse(kAll, "VYSKA").code, 3);
  EXPECT_EQ(Browse(kAll, "JMENO", 9).code, 4);
  EXPECT_EQ(Browse(kAll, "JMENO", 0, "Plzeň").code, 4);
  // Without vertical movement the arrows do nothing.
  Keys({336, 13});
  EXPECT_EQ(Browse(kAll & ~kBrVertical).value, "Brno");
}

TEST_F(BrowseTest, EditingARecordKeepsCzechText) {
  const std::string name = plat::Utf8ToOem(kCzech);
  Keys({8});  // Brno (row 2 of the file) in the editor
  Type(name);
  Keys({324, 27});
  Browse(kAll);
  EXPECT_EQ(Cell(1, 0), name);
  // Saved with its own unchanged key: allowed.
  Keys({8, 324, 27});
  Browse(kAll);
  EXPECT_EQ(Rows(), 3);
  // Esc leaves the table unchanged.
  Keys({8, 'X', 27, 27});
  Browse(kAll);
  EXPECT_EQ(Cell(1, 0), name);
}

TEST_F(BrowseTest, InsertChecksTheKey) {
  // Ins copies the selected record (Brno); its key exists: message, Esc,
  // then a new key is typed and saved.
  Keys({338, 324, 27});
  Type("Zlin");
  Keys({324, 27});
  Browse(kAll);
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Cell(3, 0), "Zlin");
  EXPECT_EQ(Cell(3, 1), "B");  // the rest copied from the selected record
  // Esc in the editor adds nothing.
  Keys({338, 'Q', 27, 27});
  Browse(kAll);
  EXPECT_EQ(Rows(), 4);
}

TEST_F(BrowseTest, NumbersLoseCommasAndBadOnesAreRetyped) {
  // Brno's area: Tab to KOD, Tab to PLOCHA, type "1,234.5" (commas go).
  Keys({8, 9, 9});
  Type("1,234.5");
  Keys({324, 27});
  Browse(kAll);
  EXPECT_EQ(Cell(1, 2), "   1234.50");  // stored as the number field holds it
  // "1-2" does not parse: the message, Esc, the field again.
  Keys({8, 9, 9});
  Type("1-2");
  Keys({324, 27, 327, 339, 339, 339, 324, 27});
  Browse(kAll);
  EXPECT_EQ(Cell(1, 2), "");  // emptied: a blank number
}

TEST_F(BrowseTest, DeleteAsksInTheRecordWindow) {
  Keys({339, 'N', 27});
  Browse(kAll);
  EXPECT_EQ(Rows(), 3);
  Keys({339, 'a', 13});
  const Result r = Browse(kAll);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(r.value, "Ostrava");  // the next record took the row
  TCatTable t("MESTA");
  EXPECT_EQ(t.FindRow(0, "Brno"), -1);
}

TEST_F(BrowseTest, ReadOnlyFieldsArePassedOver) {
  // Mask "01": KOD is read-only; Tab from JMENO lands on PLOCHA.
  Keys({8, 9});
  Type("9");
  Keys({324, 27});
  Browse(kAll, "JMENO", 0, "", "01");
  EXPECT_EQ(Cell(1, 1), "B");
  EXPECT_EQ(Cell(1, 2), "      9.00");
  EXPECT_TRUE(CadastreMode().on);
  Keys({27});
  Browse(kAll);
  EXPECT_FALSE(CadastreMode().on);
}

TEST_F(BrowseTest, EmptyTableEnterDoesNotEnd) {
  TCatTable::Create("PRAZDNA", {{"A", 'C', 5}});
  Keys({13, 8, 339, 32, 27});
  const Result r = Browse(kAll, "A", 0, "", "", "PRAZDNA");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.key, 27);
  EXPECT_TRUE(r.cancelled);
}

TEST_F(BrowseTest, SearchAndIndexField) {
  // "?" over all fields (Esc in the list), for "AVA": Ostrava.
  Keys({'?', 27});
  Type("ava");
  Keys({13, 27, 13});
  EXPECT_EQ(Browse(kAll).value, "Ostrava");
  // "I" chooses KOD as the index: B, O, P; Ctrl+PgDn gives Praha's key.
  Keys({'I', 336, 13, 374, 13});
  EXPECT_EQ(Browse(kAll).rec, 1);
}

}  // namespace

namespace {

// Through the input gate: a scripted session edits a record's name.
TEST_F(BrowseTest, AScriptedSessionEditsARecord) {
  CrtGateSession g;
  g.Script().Key(336).Key(8).Text(plat::Utf8ToAnsi("Plzeň")).Key(324).Key(27);
  Browse(kAll);
  EXPECT_EQ(Cell(2, 0), plat::Utf8ToOem("Plzeň"));  // Ostrava, the second in index order
}

}  // namespace

namespace {

TEST_F(BrowseTest, LookupsOfTheMacroLanguage) {
  ShortStr<80> text;
  int32_t rec = 0;
  EXPECT_EQ(PdxLookupField(ShortStr<8>("MESTA"), ShortStr<8>("KOD"), text, 80, ShortStr<8>("PLOCHA"),
                           ShortStr<8>("O"), rec),
            0);
  EXPECT_EQ(text.str(), "214.23");
  EXPECT_EQ(rec, 3);
  rec = 1;  // by number
  PdxLookupField(ShortStr<8>("MESTA"), ShortStr<8>("KOD"), text, 80, ShortStr<8>("JMENO"), ShortStr<1>(""), rec);
  EXPECT_EQ(text.str(), "Praha");
  rec = 0;
  EXPECT_EQ(PdxLookupField(ShortStr<8>("MESTA"), ShortStr<8>("KOD"), text, 80, ShortStr<8>("JMENO"),
                           ShortStr<8>("Z"), rec),
            4);
  EXPECT_EQ(PdxLookupField(ShortStr<8>("MESTA"), ShortStr<8>("KOD"), text, 80, ShortStr<8>("XX"),
                           ShortStr<8>("Z"), rec),
            3);
  EXPECT_EQ(PdxLookupField(ShortStr<8>("NONE"), ShortStr<8>("KOD"), text, 80, ShortStr<8>("JMENO"),
                           ShortStr<8>("Z"), rec),
            1);
  const std::string key = plat::Utf8ToOem("Ž");
  EXPECT_EQ(PdxLookupOrAdd(ShortStr<8>("MESTA"), ShortStr<8>("KOD"), text, 80, ShortStr<8>("PLOCHA"),
                           ShortStr<8>(key), rec),
            0);
  EXPECT_EQ(text.str(), "0.00");
  EXPECT_EQ(rec, 4);
  EXPECT_EQ(Cell(3, 1), key);
  int16_t type = 0, size = 0, count = 0;
  ShortStr<20> name;
  EXPECT_TRUE(PdxFieldInfo(ShortStr<8>("MESTA"), 3, type, size, name, 20, count));
  EXPECT_EQ(type, 5);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(name.str(), "PLOCHA");
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(PdxFieldInfo(ShortStr<8>("MESTA"), 4, type, size, name, 20, count));
}

}  // namespace
