// Tests of the component database: the data module's folder and table,
// the table helpers, the table value service and the table-file writer.
#include "testing/tempdir.h"
#include "commands/building/catalogue/compdb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/building/catalogue/catinstall.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/database/dataquery.h"
#include "platform/sys/files.h"
#include "platform/ui/msgbox.h"

using namespace catalogue;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, const std::string&, unsigned) {
  gBoxes.push_back(text);
  return plat::IDOK;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CompDbTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    gBoxes.clear();
    previous_ = plat::SetMessageBoxHandler(&RecordBox);
    ComponentDb().Close();
  }
  void TearDown() override {
    ComponentDb().Close();
    plat::SetMessageBoxHandler(previous_);
    CatalogueTest::TearDown();
  }
  ShortStr<255> Ref(const std::string& name) const { return ShortStr<255>(Db(name)); }
  plat::MessageBoxHandler previous_ = nullptr;
};

TEST_F(CompDbTest, TheDataModuleOpensTablesOfItsFolder) {
  TDM& dm = ComponentDb();
  WindowTable({{"F1", kCzech}, {"F2", "b"}});
  dm.SetDirectory((dir_ / "missing").string());
  EXPECT_EQ(dm.Status, kDmNoFolder);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(gBoxes[0].find("missing"), std::string::npos);
  dm.SetDirectory((dir_ / "dbf").string());
  EXPECT_EQ(dm.Status, kDmOk);
  EXPECT_NE(std::find(dm.TableNames.begin(), dm.TableNames.end(), "OKNA.dbf"), dm.TableNames.end());
  dm.OpenTable("OKNA");
  ASSERT_TRUE(dm.TblMain().Active());
  EXPECT_EQ(dm.RecordCount(), 2);
  EXPECT_EQ(dm.RecNo(), 1);
  dm.OpenTable("okna");  // the same table: only read again
  EXPECT_EQ(dm.GetTableName(), "OKNA");
  dm.OpenTable("NONE");
  EXPECT_EQ(dm.Status, kDmNotFound);
  EXPECT_FALSE(dm.TblMain().Active());
  EXPECT_EQ(dm.GetTableName(), "");
  ASSERT_EQ(gBoxes.size(), 2u);
  EXPECT_NE(gBoxes[1].find(A("nebyla nalezena")), std::string::npos);

  std::ofstream(Db("BAD.dbf"), std::ios::binary) << std::string(50, 'x');
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("BAD");
  EXPECT_EQ(dm.Status, kDmRefused);
  EXPECT_NE(gBoxes.back().find("BAD.dbf"), std::string::npos);
}

TEST_F(CompDbTest, ATableHeldElsewhereIsNeitherOpenedNorReplaced) {
  WindowTable({{"F1", kCzech}});
  const std::string before = Bytes(Db("OKNA.dbf"));
  TCatTable t(Db("OKNA.dbf"));
  plat::FileHandle h = plat::CreateFile(Db("OKNA.dbf"), plat::kAccessReadWrite, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  ASSERT_NE(h, plat::kInvalidHandle);
  ASSERT_TRUE(plat::LockFileExclusive(h));
  t.SetText(0, 1, "x");
  EXPECT_THROW(t.Flush(), ECatTable);
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("OKNA");
  EXPECT_EQ(dm.Status, kDmExclusive);
  EXPECT_NE(gBoxes.back().find(A("výhradním")), std::string::npos);
  plat::UnlockFile(h);
  plat::CloseHandle(h);
  EXPECT_EQ(Bytes(Db("OKNA.dbf")), before);
  t.Flush();
  EXPECT_EQ(TCatTable(Db("OKNA.dbf")).Text(0, 1), "x");
}

// What opening finds of a table's production index, and what it leaves:
// the claim repaired, a stray file replaced, a damaged or stale one rebuilt
// from the table, and always a sound index on the first field, while the
// table's records stay as they were.
TEST_F(CompDbTest, OpeningATableLeavesASoundIndexOnItsFirstField) {
  struct Case {
    const char* what;
    bool claim;          // header byte 28 set before the open
    const char* mdx;     // index file bytes before the open; nullptr none, "" a sound but stale one
  } cases[] = {
      {"claim without a file", true, nullptr},
      {"no claim, no file", false, nullptr},
      {"a stray file without a claim", false, "stray"},
      {"a damaged file", true, "VXINDEX\x1a garbage"},
      {"a file cut short", true, "VXIND"},
      {"a stale file", true, ""},
  };
  for (const Case& c : cases) {
    WindowTable({{"F2", "b"}, {"F1", kCzech}, {"F3", "c"}});
    fs::remove(Db("OKNA.mdx"));
    if (c.mdx && !*c.mdx) {
      // A sound index of another content: it names F9 only.
      TTableIndex stale;
      TIndexTag tag{"ID", "ID", true, 16, {{IndexKey("F9", 16), 1}}};
      stale.records = 1;
      stale.tags.push_back(tag);
      std::ofstream(Db("OKNA.mdx"), std::ios::binary) << SerializeTableIndex(stale);
    } else if (c.mdx) {
      std::ofstream(Db("OKNA.mdx"), std::ios::binary) << c.mdx;
    }
    std::string data = Bytes(Db("OKNA.dbf"));
    data[28] = c.claim ? 1 : 0;
    std::ofstream(Db("OKNA.dbf"), std::ios::binary) << data;
    TDM& dm = ComponentDb();
    dm.Close();
    dm.SetDirectory((dir_ / "dbf").string());
    dm.OpenTable("OKNA");
    ASSERT_TRUE(dm.TblMain().Active()) << c.what;
    EXPECT_EQ(dm.Status, kDmOk) << c.what;
    EXPECT_TRUE(dbHasMdxFlag(Db("OKNA.dbf"))) << c.what;
    EXPECT_TRUE(dbIndexExists(dm.TblMain(), "ID")) << c.what;
    EXPECT_EQ(dm.TblMain().indexName, "ID") << c.what;
    std::string error;
    const auto read = ParseTableIndex(Bytes(Db("OKNA.mdx")), &error);
    ASSERT_TRUE(read.has_value()) << c.what << ": " << error;
    ASSERT_NE(read->Tag("ID"), nullptr) << c.what;
    EXPECT_EQ(IndexSeek(*read->Tag("ID"), "F1"), 2u) << c.what;
    EXPECT_EQ(IndexSeek(*read->Tag("ID"), "F9"), 0u) << c.what;
    const TCatTable t(Db("OKNA.dbf"));
    ASSERT_EQ(t.RowCount(), 3) << c.what;
    EXPECT_EQ(t.Text(1, 1), A(kCzech)) << c.what;
    dm.Close();
  }
}

// The index follows every write through the helpers: what is written,
// inserted or deleted is found (or no longer found) by key at once, and the
// file on disk agrees with the table.
TEST_F(CompDbTest, TheIndexFollowsEveryWrite) {
  WindowTable({{"F1", "a"}, {"F2", "b"}});
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("OKNA");
  TDmTable& t = dm.TblMain();
  std::string v;
  ASSERT_TRUE(dbInsertRecord(t, {"ID", "NAZEV"}, {"F0", plat::Utf8ToOem(kCzech)}));
  EXPECT_EQ(dbGetValueByKey(t, "ID", "F0", v, "NAZEV"), 3);
  EXPECT_EQ(plat::OemToUtf8(v), kCzech);
  EXPECT_EQ(dbSetValueByKey(t, "ID", "F2", "F7", "ID"), 2);  // the key itself changes
  EXPECT_EQ(dbGetValueByKey(t, "ID", "F2", v, "NAZEV"), -2);
  EXPECT_EQ(dbGetValueByKey(t, "ID", "F7", v, "NAZEV"), 2);
  EXPECT_EQ(dbDeleteByKey(t, "ID", "F1"), 0);
  EXPECT_EQ(dbGetValueByKey(t, "ID", "F1", v, "NAZEV"), -2);
  EXPECT_EQ(dbGetValueByKey(t, "ID", "F0", v, "NAZEV"), 2);  // records after it move up
  EXPECT_EQ(dbDeleteByKey(t, "ID", "F1"), -2);
  const TCatTable disk(Db("OKNA.dbf"));
  const auto read = ParseTableIndex(Bytes(Db("OKNA.mdx")), nullptr);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(TableIndexMatches(disk, *read));
  // An index on another field is made on request, and found by its field.
  EXPECT_FALSE(dbIndexExists(t, "NAZEV"));
  EXPECT_TRUE(dbEnsureIndex(t, "NAZEV"));
  EXPECT_TRUE(dbIndexExists(t, "NAZEV"));
  EXPECT_FALSE(dbIndexExists(t, "nazev"));  // field lists compare with their case
  EXPECT_EQ(dbGetValueByKey(t, "NAZEV", "b", v, "ID"), 1);
  // A write by another part of the program (not through the helpers) is
  // found at the next search: the index is rebuilt, never trusted.
  TCatTable other(Db("OKNA.dbf"));
  other.SetText(0, 0, "F8");
  other.Flush();
  EXPECT_EQ(dbGetValueByKey(t, "ID", "F8", v, "ID"), 1);
  EXPECT_EQ(dbSetValueByKey(t, "NONE", "F8", "x", "ID"), -3);
}

// Deleted records stay in the file until the table is packed; shown, they
// follow the live ones.
TEST_F(CompDbTest, DeletedRecordsAreShownOnRequestUntilPacked) {
  WindowTable({{"F1", "a"}, {"F2", "b"}, {"F3", "c"}});
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("OKNA");
  TDmTable& t = dm.TblMain();
  EXPECT_EQ(dbDeleteRecord(t, 2), 0);
  TblMainAfterDelete();  // packs nothing: the record can still be shown
  EXPECT_EQ(dm.RecordCount(), 2);
  TDmTable closed;
  EXPECT_FALSE(dbShowDeleted(closed));
  ASSERT_TRUE(dbShowDeleted(t));
  EXPECT_EQ(dm.RecordCount(), 3);
  std::string v;
  EXPECT_EQ(dbGetValue(t, 3, "ID", v), 3);
  EXPECT_EQ(v, "F2");
  EXPECT_TRUE(t.table->IsDeleted(2));
  EXPECT_EQ(dbPackTable(t), 0);
  EXPECT_EQ(dm.RecordCount(), 2);
  EXPECT_EQ(Bytes(Db("OKNA.dbf")).find("F2"), std::string::npos);
}

// A bitmap goes into a memo field as it is, 0x1A bytes and all, and comes
// back the same; what is no bitmap, or no memo field, is refused.
TEST_F(CompDbTest, ABitmapIsStoredWholeInAMemoField) {
  Table("KATEG", {{"ID", 'N', 11}, {"NAME", 'C', 64}, {"IMAGE", 'M', 10}}, {{"1", kCzech}, {"2", "b"}});
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("KATEG");
  TDmTable& t = dm.TblMain();
  std::string bmp = "BM";
  for (int i = 0; i < 1500; ++i) bmp += char(i * 7);
  bmp[100] = '\x1a';
  bmp[101] = '\x1a';
  ASSERT_TRUE(dm.GotoRecord(2));
  EXPECT_TRUE(dbBitmapToBlob(t, "IMAGE", bmp));
  ASSERT_TRUE(dm.GotoRecord(1));
  EXPECT_TRUE(dbBitmapToBlob(t, "IMAGE", "BMsmall"));
  std::string back;
  ASSERT_TRUE(dbBlobRead(t, 2, "IMAGE", back));
  EXPECT_EQ(back, bmp);
  ASSERT_TRUE(dbBlobRead(t, 1, "IMAGE", back));
  EXPECT_EQ(back, "BMsmall");
  EXPECT_FALSE(dbBitmapToBlob(t, "IMAGE", "GIF89a"));
  EXPECT_FALSE(dbBitmapToBlob(t, "NAME", bmp));
  EXPECT_EQ(TCatTable(Db("KATEG.dbf")).Text(0, 1), A(kCzech));
}

TEST_F(CompDbTest, RecordNumbersStayInsideTheTable) {
  WindowTable({{"F1"}, {"F2"}, {"F3"}});
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("OKNA");
  EXPECT_FALSE(dm.GotoRecord(0));
  EXPECT_EQ(dm.RecNo(), 1);
  EXPECT_FALSE(dm.GotoRecord(9));
  EXPECT_EQ(dm.RecNo(), 3);
  EXPECT_TRUE(dm.GotoRecord(2));
  std::string v;
  EXPECT_EQ(dbGetValue(dm.TblMain(), 2, "ID", v), 2);
  EXPECT_EQ(v, "F2");
  EXPECT_EQ(dbGetValue(dm.TblMain(), 2, "NOPE", v), -3);
  EXPECT_EQ(dbGetValue(dm.TblMain(), 4, "ID", v), -2);
  EXPECT_EQ(dbGetValueByKey(dm.TblMain(), "ID", "F3", v, "ID"), 3);
  EXPECT_EQ(dbGetValueByKey(dm.TblMain(), "ID", "f3", v, "ID"), -2);  // the index compares with case
  EXPECT_EQ(dbFieldType(dm.TblMain(), "SIRKA"), kFtFloat);
  EXPECT_EQ(dbFieldType(dm.TblMain(), "CATEGORY"), kFtInteger);
  EXPECT_EQ(dbFieldSize(dm.TblMain(), "NAZEV"), 60);
  EXPECT_EQ(dbFieldSize(dm.TblMain(), "X"), -3);
  EXPECT_EQ(dbDeleteRecord(dm.TblMain(), 2), 0);
  EXPECT_EQ(TCatTable(Db("OKNA.dbf")).RowCount(), 2);
  TDmTable closed;
  EXPECT_EQ(dbGetValue(closed, 1, "ID", v), -1);
  EXPECT_TRUE(dbEnsureKeyIndex(dm.TblMain(), "ID"));
  EXPECT_FALSE(dbEnsureIndex(dm.TblMain(), "NONE"));
  EXPECT_FALSE(dbEnsureIndex(closed, "ID"));
  EXPECT_EQ(dbSetDirectory((dir_ / "dbf").string()), 0);
  EXPECT_EQ(dbSetDirectory((dir_ / "none").string()), -9);
}

TEST_F(CompDbTest, TheValueServiceWritesReadsAndDeletesCzechValues) {
  Table("BARVY", {{"KOD", 'C', 8}, {"NAZEV", 'C', 60}}, {{"A1", "červená"}});
  const std::string oem = plat::Utf8ToOem(kCzech);
  // A key that does not exist appends one record with the key and the value.
  EXPECT_EQ(WriteTableValue(Ref("BARVY"), ShortStr<12>(""), 0, ShortStr<255>(oem),
                            ShortStr<12>("NAZEV"), 80, ShortStr<80>("B2")),
            0);
  ShortStr<255> v;
  EXPECT_EQ(LookupTableValue(Ref("BARVY"), ShortStr<12>(""), 0, 255, v, ShortStr<12>("NAZEV"), 80,
                             ShortStr<80>("B2")),
            0);
  EXPECT_EQ(v.str(), oem);  // unchanged through the table
  EXPECT_EQ(TCatTable(Db("BARVY.dbf")).Text(1, 1), CzechAnsi());
  // An existing key is overwritten in place.
  EXPECT_EQ(WriteTableValue(Ref("BARVY"), ShortStr<12>("KOD"), 0, ShortStr<255>("modrá"),
                            ShortStr<12>("NAZEV"), 80, ShortStr<80>("A1")),
            0);
  EXPECT_EQ(TCatTable(Db("BARVY.dbf")).RowCount(), 2);
  EXPECT_EQ(WriteTableValue(Ref("BARVY"), ShortStr<12>(""), 0, ShortStr<255>("x"),
                            ShortStr<12>("NONE"), 80, ShortStr<80>("A1")),
            3);
  // A value too long for its field is refused, and the table is kept.
  EXPECT_EQ(WriteTableValue(Ref("BARVY"), ShortStr<12>(""), 1, ShortStr<255>(std::string(70, 'x')),
                            ShortStr<12>("NAZEV"), 80, ShortStr<80>("")),
            4);
  EXPECT_EQ(TCatTable(Db("BARVY.dbf")).RowCount(), 2);
  EXPECT_EQ(WriteTableValue(Ref("NONE"), ShortStr<12>(""), 1, ShortStr<255>("x"),
                            ShortStr<12>("NAZEV"), 80, ShortStr<80>("")),
            1);

  ShortStr<12> key;
  EXPECT_EQ(DeleteTableValue(Ref("BARVY"), key, key.cap, ShortStr<80>(""), 0), 4);
  EXPECT_EQ(TCatTable(Db("BARVY.dbf")).RowCount(), 2);
  EXPECT_EQ(DeleteTableValue(Ref("BARVY"), key, key.cap, ShortStr<80>("B2"), 0), 0);
  EXPECT_EQ(key.str(), "KOD");  // the first field, reported back
  EXPECT_EQ(TCatTable(Db("BARVY.dbf")).RowCount(), 1);
}

TEST_F(CompDbTest, FieldInformation) {
  Table("T3", {{"A", 'C', 8}, {"B", 'N', 10, 2}, {"C", 'L', 1}}, {});
  ShortStr<1> type;
  ShortStr<10> name;
  int16_t count = 0, size = 0, dec = 0;
  EXPECT_TRUE(FieldInfoByIndex(Ref("T3"), 1, type, type.cap, name, name.cap, count, size, dec));
  EXPECT_EQ(type.str(), "F");
  EXPECT_EQ(name.str(), "B");
  EXPECT_EQ(size, 10);
  EXPECT_EQ(dec, 6);
  EXPECT_FALSE(FieldInfoByIndex(Ref("T3"), 3, type, type.cap, name, name.cap, count, size, dec));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(FieldInfoByName(Ref("T3"), ShortStr<10>("c"), type, type.cap, size), 0);
  EXPECT_EQ(type.str(), "L");
  EXPECT_EQ(FieldInfoByName(Ref("T3"), ShortStr<10>("Z"), type, type.cap, size), 3);
}

TEST_F(CompDbTest, TheTableFileWriterKeepsItsHeaderLayout) {
  // The writer takes a name of 80 characters (two blanks after it here):
  // under a long temporary folder the table is named short.
  ShortNames names((dir_ / "dbf").string(), 78);
  const std::string f = names("NEW.DBF");
  ASSERT_EQ(DbfCreateFile(ShortStr<80>(f + "  "), 4), 0);
  std::string b = Bytes(f);
  ASSERT_EQ(b.size(), 162u);
  EXPECT_EQ(uint8_t(b[0]), 3);
  EXPECT_EQ(uint8_t(b[8]) | (uint8_t(b[9]) << 8), 161);
  EXPECT_EQ(uint8_t(b[10]), 1);
  EXPECT_EQ(uint8_t(b[160]), 0x0D);
  EXPECT_EQ(DbfAddField(ShortStr<80>(f), 5, 0, 10, ShortStr<1>("C"), ShortStr<10>("X")), -5);
  EXPECT_EQ(Bytes(f), b);
  ASSERT_EQ(DbfAddField(ShortStr<80>(f), 1, 0, 300, ShortStr<1>("C"), ShortStr<10>("NAME")), 0);
  b = Bytes(f);
  EXPECT_EQ(std::string(b.data() + 32, 4), "NAME");
  EXPECT_EQ(b[43], 'C');
  EXPECT_EQ(uint8_t(b[48]), 255);
  EXPECT_EQ(uint8_t(b[10]) | (uint8_t(b[11]) << 8), 301);
  EXPECT_EQ(DbfAddField(ShortStr<80>(names("none.dbf")), 1, 0, 1, ShortStr<1>("C"), ShortStr<10>("A")), 1);
}

TEST_F(CompDbTest, TypesAndFieldsAdded) {
  struct {
    int type, size;
    const char* sql;
    char letter;
  } cases[] = {{kFtString, 20, "CHAR(20)", 'C'}, {kFtSmallint, 0, "SMALLINT", 'N'},
               {kFtInteger, 0, "INTEGER", 'N'},  {kFtBoolean, 0, "BOOLEAN", 'L'},
               {kFtFloat, 0, "NUMERIC", 'F'},    {kFtCurrency, 0, "MONEY", ' '},
               {kFtDate, 0, "DATE", 'D'},        {kFtDateTime, 0, "TIMESTAMP", 'D'},
               {kFtMemo, 0, "BLOB(1,1)", 'M'},   {99, 0, "", ' '}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetSQLFieldType(c.type, c.size), c.sql) << c.type;
    EXPECT_EQ(DbfTypeLetter(c.type), c.letter) << c.type;
  }
  EXPECT_THROW(GetSQLFieldType(kFtString, 255), ECatTable);
  EXPECT_EQ(GetSQLFieldType(kFtString | 0x80, 5), "CHAR(5)");

  Table("T", {{"A", 'C', 8}}, {{"x"}});
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("T");
  EXPECT_EQ(dbAddField(dm.TblMain(), "B", kFtInteger, 0), 0);
  EXPECT_EQ(dbAddField(dm.TblMain(), "B", kFtInteger, 0), -6);  // there already
  EXPECT_TRUE(TCatTable(Db("T.dbf")).HasField("B"));
  EXPECT_EQ(TCatTable(Db("T.dbf")).Text(0, 0), "x");
  EXPECT_TRUE(dbCopyTable(Db("T.dbf"), "T2"));
  EXPECT_FALSE(dbCopyTable(Db("T.dbf"), "T2"));  // never over an existing table
  // The copy comes with its index, which fits it as it stands.
  const TCatTable copy(Db("T2.dbf"));
  TTableIndex index;
  EXPECT_EQ(LoadTableIndex(copy, index, {}), IndexLoad::Loaded);
  EXPECT_TRUE(dbIndexExists(dm.TblMain(), "A"));
}

TEST_F(CompDbTest, ShortTableNamesAreResolvedOnDisk) {
  Table("DLOUHYNAZEV", {{"A", 'C', 8}}, {});
  ShortStr<255> out;
  bool found = false;
  ResolveShortTableName(ShortStr<255>(Db("dlouhynazev")), found, out, out.cap);
  EXPECT_TRUE(found);
  EXPECT_EQ(out.str(), Db("DLOUHYNAZEV"));
  ResolveShortTableName(ShortStr<255>(Db("DLOUHY~1")), found, out, out.cap);
  EXPECT_FALSE(found);
  EXPECT_EQ(out.str(), Db("DLOUHY~1"));
}

TEST_F(CompDbTest, TheKernelAsksTheCatalogue) {
  StandardCatalogue();
  EXPECT_EQ(KindNameIndex(ShortStr<8>("okna")), 2);
  EXPECT_EQ(KindNameIndex(ShortStr<8>("STENY")), 1);
  EXPECT_EQ(KindNameIndex(ShortStr<8>("NIC")), 0);
  ShortStr<80> out;
  SetCatalogueFieldLookup(nullptr);
  LookupTableField(ShortStr<16>("D2"), 3, out, out.cap);
  EXPECT_EQ(out.str(), "");
  CatalogueInstall();
  LookupTableField(ShortStr<16>("D2"), 3, out, out.cap);
  EXPECT_EQ(out.str(), plat::Utf8ToOem("Dveře jednokřídlé"));
  SetCatalogueFieldLookup(nullptr);
}

}  // namespace
