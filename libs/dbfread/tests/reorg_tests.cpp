// Sort index files: the four files of a table against their layouts, key
// choice, sorting, failures; and the entries of the shared library.

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "libs/dbfread/tests/dbf_test_util.h"

namespace {

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

constexpr uint8_t kDate[3] = {124, 5, 6};

class Reorg : public ::testing::Test {
 protected:
  // A table CODE C 4, NAME C 6 with the given records (deletion byte included).
  void MakeTable(const std::vector<std::string>& records) {
    const uint8_t date[3] = {124, 5, 6};
    WriteAll(dir / "parts.dbf",
             ExpectedTable({{"CODE", 'C', 4, 0}, {"NAME", 'C', 6, 0}}, records, date));
  }
  int32_t Run(const char* k1, const char* k2, int32_t check = 1) {
    return ReorgIndex((dir / "parts.xyz").c_str(), (dir / "out.abc").c_str(), k1, k2, nullptr,
                      check);
  }
  // The expected .SIF bytes.
  Bytes Sif(const std::string& n1, const std::string& n2, const std::vector<uint16_t>& map) {
    Bytes b(26, 0);
    b[0] = uint8_t(n1.size());
    memcpy(&b[1], n1.data(), n1.size());
    b[12] = uint8_t(n2.size());
    memcpy(&b[13], n2.data(), n2.size());
    const uint16_t n = uint16_t(map.size() / 2);
    b[24] = uint8_t(n);
    b[25] = uint8_t(n >> 8);
    for (uint16_t v : map) {
      b.push_back(uint8_t(v));
      b.push_back(uint8_t(v >> 8));
    }
    return b;
  }
  TempDir dir;
};

TEST_F(Reorg, WritesAllFourFiles) {
  MakeTable({" B2  zeta  ", "*A1  alpha ", " C3  beta  ", " A1  gamma "});
  ASSERT_EQ(Run("CODE", "NAME"), kReorgOk);
  EXPECT_EQ(Str(ReadAll(dir / "out.1st")), "A1  \r\nA1  \r\nB2  \r\nC3  \r\n");
  EXPECT_EQ(Str(ReadAll(dir / "out.usr")), "alpha \r\nbeta  \r\ngamma \r\nzeta  \r\n");
  // Key 1 order: records 2, 4 (equal keys), 1, 3; key 2 order: 2, 3, 4, 1.
  EXPECT_EQ(ReadAll(dir / "out.SIF"), Sif("CODE", "NAME", {2, 2, 4, 3, 1, 4, 3, 1}));
  const std::string fld = Str(ReadAll(dir / "out.fld"));
  const std::string nul7(7, '\0');
  EXPECT_EQ(fld, "CODE" + nul7 + "\r\nC\r\n  4\r\n  0\r\n" + "NAME" + nul7 + "\r\nC\r\n  6\r\n  0\r\n");
}

TEST_F(Reorg, KeyChoice) {
  MakeTable({" B2  zeta  ", " A1  alpha "});
  // One key: both orders are the same.
  ASSERT_EQ(Run("NAME", ""), kReorgOk);
  EXPECT_EQ(ReadAll(dir / "out.1st"), ReadAll(dir / "out.usr"));
  EXPECT_EQ(ReadAll(dir / "out.SIF"), Sif("NAME", "NAME", {2, 2, 1, 1}));
  // No first key: the first field, whatever the second says.
  ASSERT_EQ(Run("", "NAME"), kReorgOk);
  EXPECT_EQ(ReadAll(dir / "out.SIF"), Sif("CODE", "CODE", {2, 2, 1, 1}));
  ASSERT_EQ(Run(nullptr, nullptr), kReorgOk);
  // Names are cut to 10 characters before they are looked up.
  EXPECT_EQ(Run("CODEXXXXXXX", ""), kReorgNoKeyField);
  EXPECT_EQ(Run("code", ""), kReorgNoKeyField) << "names match case";
  EXPECT_EQ(Run("CODE", "NONE"), kReorgNoKeyField);
}

TEST_F(Reorg, EmptyTableAndTrailingBlanks) {
  MakeTable({});
  ASSERT_EQ(Run("CODE", "NAME"), kReorgOk);
  EXPECT_EQ(ReadAll(dir / "out.SIF").size(), 26u);
  EXPECT_EQ(ReadAll(dir / "out.1st").size(), 0u);

  // Keys compare as stored, blanks included, byte by byte without sign.
  MakeTable({" AB x      ", " \xC1" "BC       ", " AB        ", " aa        ", " AA        "});
  ASSERT_EQ(Run("CODE", ""), kReorgOk);
  EXPECT_EQ(Str(ReadAll(dir / "out.1st")), "AA  \r\nAB  \r\nAB x\r\naa  \r\n\xC1" "BC \r\n");
}

TEST_F(Reorg, Failures) {
  EXPECT_EQ(Run("CODE", "NAME", 0), kReorgBadCheck);
  EXPECT_EQ(Run("CODE", "NAME"), kReorgOpenFailed) << "no table";
  MakeTable({" B2  zeta  "});
  EXPECT_EQ(ReorgIndex((dir / "parts").c_str(), (dir / "no/such/out").c_str(), "CODE", "", nullptr,
                       1),
            kReorgSifFailed);
  EXPECT_FALSE(FileExists(dir / "out.SIF"));

  // A key field of length 255 (only another writer makes one).
  const uint8_t date[3] = {124, 1, 1};
  WriteAll(dir / "parts.DBF",
           ExpectedTable({{"LONG", 'C', 255, 0}}, {" " + std::string(255, 'z')}, date));
  remove((dir / "parts.dbf").c_str());
  EXPECT_EQ(Run("LONG", ""), kReorgKeyTooLong);

  // A table whose counted records are missing is refused on open.
  Bytes b = ExpectedTable({{"CODE", 'C', 4, 0}}, {" AAAA", " BBBB"}, date);
  b.resize(b.size() - 6);
  WriteAll(dir / "parts.DBF", b);
  EXPECT_EQ(Run("CODE", ""), kReorgOpenFailed);
}

TEST_F(Reorg, CzechFolderAndNames) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  std::filesystem::create_directory(dir / czech);
  WriteAll(dir / czech + "/díly.dbf", ExpectedTable({{"CODE", 'C', 4, 0}}, {" B2  ", " A1  "}, kDate));
  ASSERT_EQ(ReorgIndex((dir / czech + "/díly").c_str(), (dir / czech + "/výstup").c_str(), "CODE", "", nullptr, 1),
            kReorgOk);
  EXPECT_EQ(Str(ReadAll(dir / czech + "/výstup.1st")), "A1  \r\nB2  \r\n");
  EXPECT_TRUE(FileExists(dir / czech + "/výstup.SIF"));
  EXPECT_TRUE(FileExists(dir / czech + "/výstup.fld"));
}

TEST_F(Reorg, BackslashPathsAndCaseOnDisk) {
  MakeTable({" B2  zeta  "});
  // The table is named "parts.dbf" on disk; the name built is "PARTS.DBF".
  const std::string in = dir.path() + "\\PARTS";
  EXPECT_EQ(ReorgIndex(in.c_str(), (dir.path() + "\\o").c_str(), "CODE", "", nullptr, 1),
            kReorgOk);
  EXPECT_TRUE(FileExists(dir / "o.SIF"));
}

TEST(SharedLibrary, ExportsTheEntries) {
  void* lib = dlopen(DBFREAD_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name :
       {"dbase_dbcreate", "dbase_dbopen", "dbase_dbclose", "dbase_dbread", "dbase_dbappend",
        "dbase_dbdelete", "dbase_dbrecall", "dbase_datum", "_dbopen", "_dbclose", "_dbcreate",
        "_dbread", "_dbappend", "_dbdelete", "_dbrecall", "_datum", "_dbreadrecord",
        "_dbreadfield", "_dbfieldname", "Qxxbase_Open", "Qxxbase_Create", "Qxxbase_Close",
        "Qxxbase_AppendRecord", "Qxxbase_DeleteRecord", "Qxxbase_GetRecord", "ReorgIndex"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // The table engine stays inside.
  EXPECT_EQ(dlsym(lib, "_Z7EngOpenP10EngContextPKc"), nullptr);
  dlclose(lib);
}

}  // namespace
