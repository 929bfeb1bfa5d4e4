// Tests of the component database: the data module's folder and table,
// the table helpers, the table value service and the table-file writer.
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

TEST_F(CompDbTest, IndexFlagsAreRepairedBeforeATableOpens) {
  WindowTable({{"F1", "a"}});
  std::string data = Bytes(Db("OKNA.dbf"));
  data[28] = 1;
  std::ofstream(Db("OKNA.dbf"), std::ios::binary) << data;
  EXPECT_TRUE(dbHasMdxFlag(Db("OKNA.dbf")));
  TDM& dm = ComponentDb();
  dm.SetDirectory((dir_ / "dbf").string());
  dm.OpenTable("OKNA");
  EXPECT_TRUE(dm.TblMain().Active());
  EXPECT_FALSE(dbHasMdxFlag(Db("OKNA.dbf")));  // no .mdx: the claim went
  std::ofstream(Db("OKNA.mdx")) << "stray";
  dm.Close();
  dm.OpenTable("OKNA");
  EXPECT_FALSE(fs::exists(Db("OKNA.mdx")));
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
  EXPECT_EQ(dbGetValueByKey(dm.TblMain(), "ID", "f3", v, "ID"), 3);  // case ignored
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
  const std::string f = Db("NEW.DBF");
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
  EXPECT_EQ(DbfAddField(ShortStr<80>(Db("none.dbf")), 1, 0, 1, ShortStr<1>("C"), ShortStr<10>("A")), 1);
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
