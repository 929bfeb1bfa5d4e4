// The record browser and editor over a Paradox table with its PIF index.

#include <gtest/gtest.h>

#include "shell/pdxbrowse.h"
#include "shell/tablebrowse.h"
#include "shell/tests/crt_fixture.h"
#include "exchange/paradox/pifindex.h"
#include "platform/sys/files.h"

namespace {

const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class PdxBrowseTest : public CrtTest {
 protected:
  void SetUp() override {
    CrtTest::SetUp();
    ClearBrowseTableOpeners();
    InstallPdxBrowseTables();
    old_ = plat::GetCurrentDirectory();
    plat::SetCurrentDirectory(dir_.dir());
    const TPdxFieldDef fields[] = {{"JMENO", kPdxAlpha, 40}, {"KOD", kPdxAlpha, 4}, {"PLOCHA", kPdxNumber, 0}};
    PdxSetFormat(4.0);
    ASSERT_EQ(PdxTableCreate(ShortStr<16>("MESTA.db"), fields, 3), 0);
    const char* rows[][3] = {{"Praha", "P", "496.21"}, {"Brno", "B", "230.18"}, {"Ostrava", "O", "214.23"}};
    for (auto& r : rows) {
      int16_t rec = 0;
      ASSERT_EQ(PdxStore(ShortStr<8>("MESTA"), ShortStr<8>("JMENO"), rec, ShortStr<16>(r[0]),
                         ShortStr<8>("KOD"), ShortStr<8>(r[1])),
                0);
      ASSERT_EQ(PdxStore(ShortStr<8>("MESTA"), ShortStr<8>("JMENO"), rec, ShortStr<1>(""),
                         ShortStr<8>("PLOCHA"), ShortStr<16>(r[2])),
                0);
    }
  }
  void TearDown() override {
    plat::SetCurrentDirectory(old_);
    ClearBrowseTableOpeners();
    CrtTest::TearDown();
  }
  struct Result {
    int16_t code;
    int32_t rec;
    std::string value;
    bool cancelled;
  };
  Result Browse(uint16_t flags, const std::string& key = "JMENO", const std::string& table = "MESTA") {
    Result r{};
    int16_t row = 0, endKey = 0;
    ShortStr<80> v("");
    r.code = BrowseTable(ShortStr<80>(table), ShortStr<20>(key), flags, ShortStr<1>(""), r.rec, row, v, 80, true,
                         r.cancelled, endKey, ShortStr<1>(""));
    r.value = v.str();
    return r;
  }
  // A field of the record found by its name, read back from the files by
  // the table routines (through the index).
  static std::string Field(const std::string& name, const std::string& field) {
    int16_t rec = 0;
    ShortStr<80> key(name);
    Str255 text;
    if (PdxLookup(ShortStr<8>("MESTA"), ShortStr<8>("JMENO"), rec, key, 80, ShortStr<16>(field), text, 255) != 0)
      return "<none>";
    return text.str();
  }
  static int Records() {
    TPdxTable t;
    t.name = "MESTA.db";
    if (PdxTableOpen(t) != 0) return -1;
    const int n = t.recCount;
    PdxTableClose(t);
    return n;
  }
  std::string old_;
};

constexpr uint16_t kAll = 0x00FF | kBrEscEnds;

TEST_F(PdxBrowseTest, RowsInIndexOrderWithTheirFields) {
  Keys({336, 13});  // Brno, Ostrava, Praha: the second is Ostrava
  Result r = Browse(kAll);
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.value, "Ostrava");
  EXPECT_EQ(r.rec, 3);
  Keys({27});
  Browse(kAll | kBrKeepWindow);
  EXPECT_EQ(Row(3, 2, 6), "JMENO ");
  EXPECT_EQ(Row(4, 2, 4), "Brno");
  EXPECT_EQ(Row(4, 43, 1), "B");
  EXPECT_EQ(Row(4, 48, 6), "230.18");
  // Another index field orders by it: B, O, P.
  Keys({336, 336, 13});
  EXPECT_EQ(Browse(kAll, "KOD").value, "P");
  // Unknown table and field.
  EXPECT_EQ(Browse(kAll, "JMENO", "NONE").code, 1);
  EXPECT_EQ(Browse(kAll, "VYSKA").code, 3);
}

TEST_F(PdxBrowseTest, EditingAKeyKeepsCzechTextAndTheIndex) {
  const std::string name = plat::Utf8ToOem(kCzech);
  Keys({8});  // Brno in the editor
  Type(name);
  Keys({324, 27});
  Browse(kAll);
  EXPECT_EQ(Field("Brno", "KOD"), "<none>");
  EXPECT_EQ(Field(name, "KOD"), "B");
  // The index moved the record: Ostrava, Praha, then the new name.
  Keys({336, 336, 13});
  EXPECT_EQ(Browse(kAll).value, name);
  // A number field stored as its type holds it.
  Keys({8, 9, 9});
  Type("1,234.5");
  Keys({324, 27});
  Browse(kAll);
  EXPECT_EQ(Field("Ostrava", "PLOCHA"), "1,234.5");
}

TEST_F(PdxBrowseTest, InsertAndDeleteKeepTableAndIndexTogether) {
  // Ins copies Brno; its key exists: message, Esc, a new key, save.
  Keys({338, 324, 27});
  Type("Zlin");
  Keys({324, 27});
  Browse(kAll);
  ASSERT_EQ(Records(), 4);
  EXPECT_EQ(Field("Zlin", "KOD"), "B");
  // Delete Brno: the last record moves into its slot, the index follows.
  Keys({339, 'a', 13});
  const Result r = Browse(kAll);
  EXPECT_EQ(r.value, "Ostrava");
  EXPECT_EQ(Records(), 3);
  EXPECT_EQ(Field("Brno", "KOD"), "<none>");
  EXPECT_EQ(Field("Zlin", "KOD"), "B");
  EXPECT_EQ(Field("Praha", "KOD"), "P");
  EXPECT_EQ(Field("Ostrava", "PLOCHA"), "214.23");
}

TEST_F(PdxBrowseTest, AStaleIndexIsRebuilt) {
  // The index lost an entry when a record was added behind its back.
  TPdxTable t;
  t.name = "MESTA.db";
  ASSERT_EQ(PdxTableOpen(t), 0);
  TPdxRecPos pos;
  ASSERT_TRUE(PdxRecAppend(t, pos));
  TPdxFieldCursor c;
  ASSERT_TRUE(PdxFieldFirst(t, c));
  ASSERT_TRUE(PdxWriteFieldText(t, pos, c, ShortStr<8>("Aš")));
  PdxTableClose(t);
  Keys({13});
  EXPECT_EQ(Browse(kAll).value, "Aš");
}

}  // namespace
