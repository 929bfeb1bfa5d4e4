// Answers from linked dBase and text-table records, the answer cache and
// the short-string field lists they are built from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/entops.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "libs/dbfread/dbfread.h"
#include "testing/dbftable.h"
#include "platform/sys/files.h"

namespace {

// ---- Field lists -----------------------------------------------------------------

TEST(StrFields, CountsSplitsAndAppends) {
  const ShortStr<40> list("A,B,");
  EXPECT_EQ(StrFieldCount(list, ','), 2);
  EXPECT_EQ(StrFieldCount(list, 0), 2);  // the last character ends each field
  EXPECT_EQ(StrFieldCount(ShortStr<4>(""), ','), 0);
  ShortStr<40> out;
  StrField(list, 0, 2, out, out.cap);
  EXPECT_EQ(out.str(), "B");
  StrField(ShortStr<10>("X;Y;"), 0, 3, out, out.cap);
  EXPECT_EQ(out.str(), "");
  StrField(ShortStr<10>("a,,c"), ',', 3, out, out.cap);
  EXPECT_EQ(out.str(), "c");
  StrField(ShortStr<10>("abcdef,"), ',', 1, out, 3);
  EXPECT_EQ(out.str(), "abc");

  ShortStr<40> ans;
  StrAppendField(ans, '|', ShortStr<8>("one"), 10);
  StrAppendField(ans, '|', ShortStr<8>("twelve"), 10);
  EXPECT_EQ(ans.str(), "one|twelve");  // no room left for the separator
  // A cut answer that lost its final separator splits at its own last character.
  StrField(ans, 0, 1, out, out.cap);
  EXPECT_EQ(out.str(), "on");
}

TEST(StrFields, HeaderFieldMatchesNamesThatBeginWithIt) {
  const ShortStr<60> header("KOD;SIRKA;VYSKA;");
  EXPECT_EQ(HeaderFieldIndex(header, ShortStr<10>("sirka")), 2);
  EXPECT_EQ(HeaderFieldIndex(header, ShortStr<10>("VYSKAX")), 3);
  EXPECT_EQ(HeaderFieldIndex(header, ShortStr<10>("VYS")), 0);
  EXPECT_EQ(HeaderFieldIndex(ShortStr<4>(""), ShortStr<10>("KOD")), 0);
}

// ---- Table fixtures ------------------------------------------------------------------

using Row = DbfTestRow;

void WriteTable(const std::string& path, const std::vector<std::pair<std::string, int>>& fields,
                const std::vector<Row>& rows) {
  WriteDbfTable(path, fields, rows);
}

class TableLookupTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("dblq_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    table_ = (dir_ / "WALLS").string();
    WriteTable(table_ + ".dbf", {{"KOD", 8}, {"SIRKA", 6}, {"DRUH", 10}},
               {{{"OLD", "1", "x"}, true},
                {{"W30", "30", "nosna"}},
                {{"w45", "45", "PEVNY"}},
                {{"W30'--", "99", "quote"}}});
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int16_t Lookup(const char* key, const char* result, const char* search, int16_t recNo,
                 std::string& out) {
    ShortStr<80> v;
    const int16_t st = LookupTableValue(ShortStr<255>(table_), ShortStr<12>(key), recNo, 80, v,
                                        ShortStr<12>(result), 0, ShortStr<80>(search));
    out = v.str();
    return st;
  }

  std::filesystem::path dir_;
  std::string table_;
};

TEST_F(TableLookupTest, FindsRecordsByKeyValueOrNumber) {
  struct Case {
    const char* key;
    const char* result;
    const char* search;
    int16_t recNo;
    int16_t status;
    const char* value;
  } cases[] = {
      {"KOD", "SIRKA", "W30", 0, 0, "30"},
      {"", "sirka", "W30", 0, 0, "30"},     // empty key field: the first field
      {"KOD", "", "W30", 0, 0, "W30"},      // empty result field: the key field
      {"", "", "", 2, 0, "W30"},             // by record number
      {"KOD", "SIRKA", "W45", 0, 0, "45"},  // no exact match: case ignored
      {"KOD", "SIRKA", "OLD", 0, 4, ""},    // deleted records are not found
      {"KOD", "SIRKA", "W30'--", 0, 0, "99"},  // a key is a value, whatever it holds
      {"KOD", "SIRKA", "W99", 0, 4, ""},
      {"KOD", "NONE", "W30", 0, 3, ""},
      {"NONE", "SIRKA", "W30", 0, 3, ""},
      {"", "", "", 0, 4, ""},
      {"", "", "", 9, 4, ""},
  };
  for (const Case& c : cases) {
    std::string v;
    EXPECT_EQ(Lookup(c.key, c.result, c.search, c.recNo, v), c.status) << c.search << c.recNo;
    EXPECT_EQ(v, c.value) << c.search << c.recNo;
  }
  table_ = (dir_ / "MISSING").string();
  std::string v;
  EXPECT_EQ(Lookup("KOD", "SIRKA", "W30", 0, v), 1);
}

// ---- Linked records ---------------------------------------------------------------------

class DbLinkQueryTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    if (HasFatalFailure()) return;
    const std::map<int, std::string> texts = DwgTexts({{2396, "STENY"},
                                                       {2737, "OKNA"},
                                                       {2738, "DVERE"},
                                                       {2796, "MISTNOST"},
                                                       {5907, "DRUH"},
                                                       {5908, "PEVNY"},
                                                       {2398, "SIRKA"},
                                                       {5993, ".TXT"}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "links.msg", texts, 7600));
    ASSERT_EQ(Open("Links"), kDwgOk);
    tables_ = dir_ / "dbf";
    std::filesystem::create_directories(tables_);
    SetConfigPath(kPathDbTables, tables_.string() + "/");
    DbLinkCacheClear();
    WriteWalls("30");
  }

  void WriteWalls(const char* width) {
    WriteTable((tables_ / "WALLS.dbf").string(), {{"KOD", 8}, {"SIRKA", 6}, {"DRUH", 10}},
               {{{"W30", width, "nosna"}}, {{"W45", "45", "PEVNY typ"}}});
  }

  // A wall whose link "STENY" points to a key of a table of a source kind.
  TEntRec Wall(const char* table, int16_t kind, const char* key) {
    TEntRec e;
    EntInit(e, VXEntWall);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    EXPECT_TRUE(EntSetDbLink(e, ShortStr<8>(table), ShortStr<8>("DBF"), kind, ShortStr<80>(key),
                             ShortStr<8>("STENY")));
    TEntRec back;
    EXPECT_TRUE(EntGet(back, e.own));
    return back;
  }

  std::string Ask(const TEntRec& e, const char* field, bool* ok = nullptr) {
    ShortStr<80> a;
    const bool r = DbLinkQuery(e.firstAtr, CurDwgFile(), ShortStr<8>("STENY"), a.cap, a,
                               ShortStr<22>(field));
    if (ok) *ok = r;
    return r ? a.str() : "-";
  }

  // Rewrites the table with the same size and gives it back its old time,
  // so that only a fresh read can see the new value.
  void RewriteKeepingStamp(const char* width) {
    const std::string path = (tables_ / "WALLS.dbf").string();
    plat::FileTimes t;
    ASSERT_TRUE(plat::GetFileTimesByName(path, &t));
    WriteWalls(width);
    plat::FileHandle h = plat::CreateFile(path, plat::kAccessWrite, plat::kShareReadWrite, plat::Disposition::OpenExisting);
    ASSERT_NE(h, plat::kInvalidHandle);
    ASSERT_TRUE(plat::SetFileTime(h, plat::FileTimes{0, t.lastAccess, t.lastWrite}));
    plat::CloseHandle(h);
  }

  std::filesystem::path tables_;
};

TEST_F(DbLinkQueryTest, AnswersFromTheLinkedRecordAndCachesThem) {
  const TEntRec w = Wall("WALLS", kQuerySourceDbf, "W30");
  EXPECT_EQ(Ask(w, "SIRKA"), "30");
  RewriteKeepingStamp("31");
  EXPECT_EQ(Ask(w, "SIRKA"), "30");  // the same request does not read the table again
  ShortStr<80> a;
  TAtrRec atr;
  ASSERT_TRUE(AtrGetFrom(atr, DbLinkFindAtr(w.firstAtr, CurDwgFile(), ShortStr<8>("STENY")),
                         CurDwgFile()));
  EXPECT_TRUE(DbLinkCacheFind(atr, ShortStr<22>("SIRKA"), a, a.cap));
  EXPECT_EQ(a.str(), "30");
  // A changed table is read afresh.
  WriteWalls("32");
  plat::FileHandle h = plat::CreateFile((tables_ / "WALLS.dbf").string(), plat::kAccessWrite, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  ASSERT_NE(h, plat::kInvalidHandle);
  ASSERT_TRUE(plat::SetFileTime(h, plat::FileTimes{0, 0, 1}));
  plat::CloseHandle(h);
  EXPECT_EQ(Ask(w, "SIRKA"), "32");
  // Clearing the cache (a changed link definition) reads afresh too.
  RewriteKeepingStamp("33");
  EXPECT_EQ(Ask(w, "SIRKA"), "32");
  DbLinkCacheClear();
  EXPECT_EQ(Ask(w, "SIRKA"), "33");
}

TEST_F(DbLinkQueryTest, FullCacheAnswersWithoutKeepingThenStartsAgain) {
  const TEntRec w = Wall("WALLS", kQuerySourceDbf, "W30");
  // 99 stored answers: the first fills entry 1, then 98 more field lists
  // (a missing field in the middle answers empty there; the answer is the
  // first field).
  auto list = [](int i) { return "SIRKA\7" + std::to_string(i) + "\7SIRKA"; };
  EXPECT_EQ(Ask(w, "SIRKA"), "30");
  for (int i = 2; i <= kDbLinkCacheSize; ++i) EXPECT_EQ(Ask(w, list(i).c_str()), "30");
  EXPECT_EQ(Ask(w, "DRUH"), "nosna");  // answered, not kept
  RewriteKeepingStamp("41");
  // The next request reads its table although its answer is cached ...
  EXPECT_EQ(Ask(w, "SIRKA"), "41");
  // ... and becomes entry 1; the older entries keep serving.
  EXPECT_EQ(Ask(w, list(5).c_str()), "30");
  ShortStr<80> a;
  TAtrRec atr;
  ASSERT_TRUE(AtrGetFrom(atr, DbLinkFindAtr(w.firstAtr, CurDwgFile(), ShortStr<8>("STENY")),
                         CurDwgFile()));
  EXPECT_FALSE(DbLinkCacheFind(atr, ShortStr<22>("DRUH"), a, a.cap));
}

TEST_F(DbLinkQueryTest, FailuresAnswerNothing) {
  bool ok = true;
  EXPECT_EQ(Ask(Wall("WALLS", kQuerySourceDbf, "W99"), "SIRKA", &ok), "-");  // no such key
  EXPECT_FALSE(ok);
  EXPECT_EQ(Ask(Wall("NOTABLE", kQuerySourceDbf, "W30"), "SIRKA"), "-");
  EXPECT_EQ(Ask(Wall("WALLS", 5, "W30"), "SIRKA"), "-");
  // A table name from a drawing never leads out of the tables' folder.
  WriteTable((dir_ / "other.dbf").string(), {{"KOD", 8}, {"SIRKA", 6}}, {{{"W30", "7"}}});
  EXPECT_EQ(Ask(Wall("../other", kQuerySourceDbf, "W30"), "SIRKA"), "-");
  TEntRec plain;
  EntInit(plain, VXEntWall);
  ASSERT_TRUE(EntAdd(plain, Dwg()->pen, CurLayer()));
  EXPECT_EQ(Ask(plain, "SIRKA"), "-");
  EXPECT_TRUE(IsNil(DbLinkFindAtr(plain.firstAtr, CurDwgFile(), ShortStr<8>("STENY"))));
}

TEST_F(DbLinkQueryTest, TextTablesAnswerTheirFirstRecordWithoutAKey) {
  std::ofstream(tables_ / "ROOMS.TXT", std::ios::binary) << "KOD;PLOCHA;\r\nM1;24.5;\r\nM2;3;\r\n";
  TDataQuery q;
  DataQueryInit(q);
  const ShortStr<20> fields("PLOCHA,KOD,");
  DataQuerySetFields(q, fields);
  DataQuerySetSource(q, ShortStr<255>((tables_ / "ROOMS").string()), kQuerySourceText);
  ASSERT_EQ(DataQueryOpen(q), 0);
  ShortStr<80> out;
  EXPECT_EQ(DataQueryRun(q, out.cap, out), 0);
  EXPECT_EQ(out.str(), "24.5,M1,");
  DataQuerySetKey(q, ShortStr<8>("M2"));
  EXPECT_EQ(DataQueryRun(q, out.cap, out), 100);
  EXPECT_EQ(out.str(), "");
}

TEST_F(DbLinkQueryTest, SubtypeNamesAndFixedSizes) {
  TEntData e{};
  ShortStr<20> name;
  const struct {
    int16_t kind, sub;
    const char* name;
  } cases[] = {{VXEntWall, 0, "STENY"},   {VXEntWallOpen, 2, "DVERE"}, {VXEntWallOpen, 3, "OKNA"},
               {VXEntWallOpen, 7, ""},    {VXEntPln, 1, "MISTNOST"},  {VXEntPln, 4, ""},
               {VXEntLin, 0, ""}};
  for (const auto& c : cases) {
    e.kind = c.kind;
    if (c.kind == VXEntWallOpen) e.wopen.Kind = c.sub;
    if (c.kind == VXEntPln) e.pln.Typ = c.sub;
    EntSubtypeName(e, name, name.cap);
    EXPECT_EQ(name.str(), c.name) << c.kind << " " << c.sub;
  }
  EXPECT_FALSE(EntLinkFixesSize(Wall("WALLS", kQuerySourceDbf, "W30")));
  EXPECT_TRUE(EntLinkFixesSize(Wall("WALLS", kQuerySourceDbf, "W45")));
  float v = 0;
  const TEntRec w = Wall("WALLS", kQuerySourceDbf, "W45");
  // The readers ask the link at the chain's start.
  EXPECT_FALSE(DbLinkLen2398(kNilAddr, v));
  EXPECT_TRUE(DbLinkLen2398(DbLinkFindAtr(w.firstAtr, CurDwgFile(), ShortStr<8>("STENY")), v));
  EXPECT_FLOAT_EQ(v, 45 * DbLinkUnitFactor());
}

}  // namespace

namespace {

class DbLinkListTest : public DbLinkQueryTest {};

TEST_F(DbLinkListTest, ListEntriesAreFoundAndMadeCurrent) {
  const std::map<int, std::string> texts =
      DwgTexts({{899, "LINKS.TXT"}, {2274, "STANDARD STD-CODE standard link"}, {2273, "none"},
                {2396, "STENY"}, {5907, "DRUH"}, {5908, "PEVNY"}, {2398, "SIRKA"}});
  ASSERT_TRUE(LoadTestMessages(dir_ / "list.msg", texts, 7600));
  SetConfigPath(6, dir_.string() + "/");
  int16_t count = 0;
  ShortStr<8> names[kDbLinkListMax], codes[kDbLinkListMax];
  ShortStr<80> desc[kDbLinkListMax];
  DbLinkListRead(count, names, codes, desc);
  EXPECT_EQ(count, 0);  // no list file: an empty list

  Str255 file;
  DbLinkListFileName(file, file.cap);
  std::string text = "STENY    W-CODE   walls of the house\r\nOKNA\r\n";
  for (int i = 0; i < 40; ++i) text += "L" + std::to_string(i) + "\r\n";
  std::ofstream(file.str(), std::ios::binary) << text;
  DbLinkListRead(count, names, codes, desc);
  ASSERT_EQ(count, kDbLinkListMax);
  EXPECT_EQ(names[0].str(), "STANDARD");
  EXPECT_EQ(codes[0].str(), "STD-CODE");
  EXPECT_EQ(names[1].str(), "STENY   ");
  EXPECT_EQ(codes[1].str(), "W-CODE  ");
  EXPECT_EQ(desc[1].str(), "walls of the house");
  EXPECT_EQ(names[2].str(), "OKNA");
  EXPECT_EQ(desc[2].str(), "");
  EXPECT_EQ(DbLinkListFind(ShortStr<8>("STENY"), count, names), 2);
  EXPECT_EQ(DbLinkListFind(ShortStr<8>("OKNAX"), count, names), 3);  // the entry begins the name
  EXPECT_EQ(DbLinkListFind(ShortStr<8>("NONE"), count, names), -1);

  // Selecting the walls' link with a definition whose record fixes the size
  // takes the record's thickness as the wall width.
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  TAtrRec a;
  AtrInit(a, kAtrDbLink);
  AtrNameFromMsg(a.name, 2155, ShortStr<8>("STENY"));
  AtrSetDbLink(a, ShortStr<8>("WALLS"), ShortStr<8>("DBF"), ShortStr<80>("W45"), 0,
               kQuerySourceDbf);
  ASSERT_TRUE(AtrAdd(a, first, last));
  DwgSetFileAttrs(first, last);
  Dwg()->WallWidth = 1;
  EXPECT_TRUE(DbLinkSelect(ShortStr<8>("STENY")));
  ShortStr<8> cur;
  DbLinkCurrentName(cur, cur.cap);
  EXPECT_EQ(cur.str(), "STENY");
  EXPECT_FLOAT_EQ(Dwg()->WallWidth, 45 * DbLinkUnitFactor());
  EXPECT_FALSE(DbLinkSelect(ShortStr<8>("NONE")));
}

}  // namespace
