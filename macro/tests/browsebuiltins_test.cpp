// Record browser built-ins through the dispatch on a Paradox table with its
// index: a field looked up by key and by record number, a missing field
// and record, a missing key added as a new record, a field described; the
// variables written back.
#include <gtest/gtest.h>

#include "shell/pdxbrowse.h"
#include "shell/tablebrowse.h"
#include "exchange/paradox/pifindex.h"
#include "macro/tests/builtin_fixture.h"
#include "platform/sys/files.h"
#include "platform/text/numtext.h"

namespace {

using enum VmTable;

class BrowseBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ClearBrowseTableOpeners();
    InstallPdxBrowseTables();
    old_ = plat::GetCurrentDirectory();
    plat::SetCurrentDirectory((dir_ / "work").string());
    const TPdxFieldDef fields[] = {{"JMENO", kPdxAlpha, 40}, {"KOD", kPdxAlpha, 4}, {"PLOCHA", kPdxNumber, 0}};
    PdxSetFormat(4.0);
    ASSERT_EQ(PdxTableCreate(ShortStr<16>("MESTA.db"), fields, 3), 0);
    const std::string towns[][3] = {{"Praha", "P", "496.21"}, {plat::Utf8ToOem("Plzeň"), "L", "137.67"}};
    for (auto& r : towns) {
      int16_t rec = 0;
      ASSERT_EQ(PdxStore(ShortStr<8>("MESTA"), ShortStr<8>("JMENO"), rec, ShortStr<16>(r[0]), ShortStr<8>("KOD"),
                         ShortStr<8>(r[1])),
                0);
      ASSERT_EQ(PdxStore(ShortStr<8>("MESTA"), ShortStr<8>("JMENO"), rec, ShortStr<1>(""), ShortStr<8>("PLOCHA"),
                         ShortStr<16>(r[2])),
                0);
    }
  }
  void TearDown() override {
    plat::SetCurrentDirectory(old_);
    ClearBrowseTableOpeners();
    BuiltinTest::TearDown();
  }
  // B91 or B110 on KOD: the code, the text and the record number after it.
  int16_t Lookup(uint8_t n, const std::string& field, const std::string& key, int32_t& rec, std::string& text) {
    const int32_t recAt = Var(4), textAt = StrVar("staré", 80);
    VmPokeLong(recAt, rec);
    PushStrVar(StrVar("MESTA")), PushStrVar(StrVar("KOD")), PushStrVar(textAt);
    PushStrVar(StrVar(field)), PushStrVar(StrVar(key)), VmPushLong(recAt);
    Call(B, n);
    rec = VmPeekLong(recAt);
    text = Str(textAt);
    return VmPopInt16();
  }
  std::string old_;
};

TEST_F(BrowseBuiltinTest, FieldsAreLookedUpByKeyOrNumber) {
  int32_t rec = 0;
  std::string text;
  EXPECT_EQ(Lookup(91, "JMENO", "L", rec, text), 0);
  EXPECT_EQ(text, plat::Utf8ToOem("Plzeň"));
  EXPECT_EQ(rec, 2);
  rec = 1;
  EXPECT_EQ(Lookup(91, "PLOCHA", "", rec, text), 0);
  EXPECT_EQ(text, "496.21");
  rec = 0;
  EXPECT_EQ(Lookup(91, "NIC", "P", rec, text), 3);
  EXPECT_EQ(Lookup(91, "JMENO", "Z", rec, text), 4);
  // B110: a missing key becomes a new record, its number fields zero.
  rec = 0;
  EXPECT_EQ(Lookup(110, "PLOCHA", "Z", rec, text), 0);
  EXPECT_EQ(rec, 3);
  EXPECT_EQ(plat::NumOr(text), 0.0);
  rec = 0;
  EXPECT_EQ(Lookup(91, "KOD", "Z", rec, text), 0);
  EXPECT_EQ(rec, 3);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(BrowseBuiltinTest, AFieldIsDescribed) {
  const int32_t field = Var(2), type = Var(2), size = Var(2), count = Var(2), name = StrVar("", 20);
  for (int16_t n : {int16_t(2), int16_t(4)}) {
    VmPokeInt(field, n);
    PushStrVar(StrVar("MESTA"));
    VmPushLong(field), VmPushLong(type), VmPushLong(size);
    PushStrVar(name);
    VmPushLong(count);
    Call(B, 111);
    EXPECT_EQ(VmPopBool(), n == 2);
    EXPECT_EQ(VmPeekInt(count), 3);
  }
  EXPECT_EQ(Str(name), "KOD");
  EXPECT_EQ(VmPeekInt(size), 4);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
