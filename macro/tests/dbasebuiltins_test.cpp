// dBase table output built-ins through the dispatch: a table made, filled
// and closed under a Czech name, overwriting, slots never opened, records
// the library must refuse, and the folders in which a macro may make or
// change a table (inside, outside refused or allowed, a link leading out,
// "..").
#include <filesystem>
#include <fstream>
#include <iterator>

#include "libs/dbfread/dbfread.h"
#include "macro/tests/confine_fixture.h"

namespace fs = std::filesystem;

namespace {

using enum VmTable;

class DbaseBuiltinTest : public ConfinedBuiltinTest {
 protected:
  void SetUp() override {
    ConfinedBuiltinTest::SetUp();
    work_ = dir_ / "work";
  }
  void TearDown() override {
    for (int s = 0; s < kQxxSlots; ++s) Qxxbase_Close(s, 0);
    ConfinedBuiltinTest::TearDown();
  }
  // The field list: JMENO text of 40, POCET numeric 5.0.
  int32_t Fields() {
    const int32_t at = Var(2306);
    QxxFieldEntry e[2] = {};
    auto name = [](QxxFieldEntry& f, const char* n) {
      f.name[0] = uint8_t(std::strlen(n));
      std::memcpy(f.name + 1, n, f.name[0]);
    };
    name(e[0], "JMENO");
    e[0].type = 'C', e[0].length = 40;
    name(e[1], "POCET");
    e[1].type = 'N', e[1].length = 5;
    VmPokeWord(at, 3);
    VmPoke(e, at + 2, int(sizeof e));
    return at;
  }
  int16_t Create(const std::string& oemName, bool overwrite = false) {
    VmPushLong(Fields());
    PushStrVar(StrVar(oemName));
    VmPushInt(0);
    VmPushBool(overwrite);
    Call(B, 246);
    return VmPopInt16();
  }
  int16_t Open(const std::string& oemName) {
    PushStrVar(StrVar(oemName));
    VmPushInt(0);
    Call(B, 245);
    return VmPopInt16();
  }
  // A record: codes "2" and "4" at positions 1 and 3 (an 82-byte text, a 16-bit integer).
  int32_t Record(const std::string& text, int16_t n, int16_t count = 2, int16_t word = 0) {
    const int32_t at = Var(852);
    VmPokeInt(at, count);
    VmPokeInt(at + 2, word);
    VmPokeStr(at + 6, Str255("2 4"));
    VmPokeStr(at + 88, Str255(text));
    VmPokeInt(at + 88 + 82, n);
    return at;
  }
  int16_t Append(int16_t slot, int32_t record) {
    VmPushLong(record);
    VmPushInt(slot);
    Call(B, 247);
    return VmPopInt16();
  }
  int16_t Close(int16_t slot) {
    VmPushInt(slot);
    VmPushInt(0);
    Call(B, 248);
    return VmPopInt16();
  }
  fs::path work_;
};

TEST_F(DbaseBuiltinTest, ATableIsMadeFilledAndClosedUnderACzechName) {
  const std::string name = (work_ / "Města").string();
  const int16_t slot = Create(plat::Utf8ToOem(name));
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(fs::exists(work_ / "Města.DBF"));  // the file name on disk is UTF-8
  const int32_t rec = Record(CzechOem(), 42);
  EXPECT_EQ(Append(slot, rec), 0);
  EXPECT_EQ(VmPeekInt(rec), 2);  // the record written back as it was
  EXPECT_EQ(Close(slot), 0);
  EXPECT_EQ(asked_, 0);
  const std::string bytes = Slurp(work_ / "Města.DBF");
  EXPECT_NE(bytes.find(CzechOem()), std::string::npos);
  EXPECT_NE(bytes.find("42"), std::string::npos);

  // Open again and append once more.
  const int16_t again = Open(plat::Utf8ToOem(name));
  ASSERT_GE(again, 0);
  EXPECT_EQ(Append(again, Record("Brno", 7)), 0);
  EXPECT_EQ(Close(again), 0);
  EXPECT_NE(Slurp(work_ / "Města.DBF").find("Brno"), std::string::npos);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DbaseBuiltinTest, AnExistingTableIsReplacedOnlyWhenAsked) {
  const std::string name = (work_ / "TAB").string();
  const int16_t slot = Create(name);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(Append(slot, Record("první", 1)), 0);
  EXPECT_EQ(Close(slot), 0);
  EXPECT_EQ(Create(name, false), -1);
  const int16_t fresh = Create(name, true);
  ASSERT_GE(fresh, 0);
  EXPECT_EQ(Close(fresh), 0);
  EXPECT_EQ(Slurp(work_ / "TAB.DBF").find("první"), std::string::npos);
}

TEST_F(DbaseBuiltinTest, RecordsAndSlotsTheLibraryMustRefuse) {
  const int16_t slot = Create((work_ / "ZKOUSKA").string());
  ASSERT_GE(slot, 0);
  struct Case {
    const char* what;
    int16_t slot, count, word;
  };
  const Case cases[] = {
      {"a slot never opened", 20, 2, 0}, {"no fields", slot, 0, 0}, {"thirteen fields", slot, 13, 0},
      {"a second word other than 0", slot, 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Append(c.slot, Record("x", 1, c.count, c.word)), -1) << c.what;
  // Codes that name more than the 764 bytes of the block: the values are
  // taken from the memory behind the record, not from beyond a buffer.
  const int32_t rec = Record("dlouhý", 5);
  VmPokeStr(rec + 6, Str255("3 3 3 3 3 3 3 3 3 3 3 3"));
  EXPECT_EQ(Append(slot, rec), -1);  // the table's second field is numeric
  EXPECT_EQ(Close(slot), 0);
  EXPECT_EQ(Close(slot), -1);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(DbaseBuiltinTest, TablesOutsideTheFoldersAreMadeOnlyWithTheUsersYes) {
  const std::string out = outside_ + "/VEN";
  answer_ = false;
  EXPECT_EQ(Create(out), -1);
  EXPECT_FALSE(fs::exists(out + ".DBF"));
  EXPECT_EQ(asked_, 1);
  // "..": out of the temporary folder, refused too.
  const std::string up = (work_ / ".." / ".." / fs::path(outside_).filename() / "NAHORU").string();
  EXPECT_EQ(Create(up), -1);
  EXPECT_EQ(asked_, 2);
  // A link inside that leads out: judged where it leads.
  fs::create_directory_symlink(outside_, work_ / "odkaz");
  EXPECT_EQ(Create((work_ / "odkaz" / "LINK").string()), -1);
  EXPECT_FALSE(fs::exists(outside_ + "/LINK.DBF"));
  EXPECT_EQ(asked_, 3);
  // Opening an existing table outside is a change as well.
  std::ofstream(outside_ + "/STARA.DBF") << "x";
  EXPECT_EQ(Open(outside_ + "/STARA"), -1);
  EXPECT_EQ(asked_, 4);

  answer_ = true;
  const int16_t slot = Create(out);
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(fs::exists(out + ".DBF"));
  EXPECT_EQ(Close(slot), 0);
  EXPECT_EQ(asked_, 5);
  // Allowed once for the run: not asked again for that table.
  const int16_t reopened = Open(out);
  EXPECT_GE(reopened, 0);
  EXPECT_EQ(Close(reopened), 0);
  EXPECT_EQ(asked_, 5);
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
