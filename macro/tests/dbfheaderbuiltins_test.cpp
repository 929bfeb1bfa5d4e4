// A dBase table laid out by B98 and B99 reads back through the program's
// own table reader; what lies outside the header or the folders a macro
// may write to is refused.
#include "kernel/database/dataquery.h"
#include "macro/tests/confine_fixture.h"

namespace {

using enum VmTable;

class DbfHeaderTest : public ConfinedBuiltinTest {
 protected:
  int16_t Create(const std::string& file, int16_t n) {
    PushStrVar(StrVar(file));
    const int32_t at = Var(2);
    VmPokeInt(at, n);
    VmPushLong(at);
    Call(B, 98);
    return VmPopInt16();
  }
  int16_t Field(const std::string& file, int16_t index, const std::string& name, const std::string& type,
                int16_t len, int16_t dec) {
    PushStrVar(StrVar(file));
    const int32_t i = Var(2), l = Var(2), d = Var(2);
    VmPokeInt(i, index), VmPokeInt(l, len), VmPokeInt(d, dec);
    VmPushLong(i);
    PushStrVar(StrVar(name));
    PushStrVar(StrVar(type));
    VmPushLong(l);
    VmPushLong(d);
    Call(B, 99);
    return VmPopInt16();
  }
};

TEST_F(DbfHeaderTest, ATableLaidOutFieldByFieldReadsBack) {
  const std::string file = (dir_ / "work" / "ceny.dbf").string();
  EXPECT_EQ(Create(file, 2), 0);
  EXPECT_EQ(Field(file, 0, "NAZEV_PRVKU_DLOUHY", "C", 20, 0), 0);  // the name is cut to 10
  EXPECT_EQ(Field(file, 1, "CENA", "N", 8, 2), 0);
  EXPECT_EQ(Field(file, 2, "NAVIC", "C", 5, 0), -5);
  EXPECT_EQ(Field(file, -1, "NAVIC", "C", 5, 0), -5);
  const std::string bytes = Slurp(file);
  ASSERT_EQ(bytes.size(), 32u + 2 * 32 + 1);
  EXPECT_EQ(uint8_t(bytes[0]), 3);
  EXPECT_EQ(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8, 2 * 32 + 33);
  EXPECT_EQ(uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8, 1 + 20 + 8);
  EXPECT_EQ(uint8_t(bytes.back()), 13);
  DbfRows rows;
  ASSERT_TRUE(rows.Open(file));
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.FieldIndex("NAZEV_PRVK"), 0);
  EXPECT_EQ(rows.FieldIndex("CENA"), 1);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(DbfHeaderTest, ExistingFilesCountsAndFoldersOutsideAreRefused) {
  const std::string file = (dir_ / "work" / "t.dbf").string();
  EXPECT_EQ(Create(file, 1), 0);
  EXPECT_EQ(Create(file, 1), 2);  // never over an existing file
  EXPECT_EQ(Create((dir_ / "work" / "velka.dbf").string(), 5000), 1);
  EXPECT_EQ(Create((dir_ / "work" / "zaporna.dbf").string(), -1), 1);
  answer_ = false;
  const std::string out = outside_ + "/t.dbf";
  EXPECT_EQ(Create(out, 1), 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(asked_, 1);
  EXPECT_NE(Field((dir_ / "work" / "chybi.dbf").string(), 0, "A", "C", 1, 0), 0);  // no such file
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
