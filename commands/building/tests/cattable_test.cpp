// Tests of the catalogue's tables: damaged files refused with their fault,
// values that do not fit refused, Czech texts unchanged, writes that keep
// the old file until the new one is whole.
#include "commands/building/catalogue/cattable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <set>

#include "commands/building/tests/catalogue_fixture.h"
#include "platform/sys/files.h"

using namespace catalogue;

namespace {

// Reads in binary mode, so the bytes come back exactly as stored and can be compared or patched by
// offset. A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CatTableTest : public CatalogueTest {
 protected:
  // Writes the table anew and returns its bytes, which the tests patch by offset. The header takes
  // 32 bytes, the three field descriptors 32 each and the end mark one, so records start at byte
  // 32 + 96 + 1 = 129. Each record is 67 bytes: the deletion mark plus 16 + 40 + 10.
  std::string Good() {
    Table("GOOD", {{"ID", 'C', 16}, {"NAZEV", 'C', 40}, {"SIRKA", 'N', 10, 4}},
          {{"F1", kCzech, "1.2"}, {"F2", "b", "0.9"}});
    return Bytes(Db("GOOD.dbf"));
  }
};

TEST_F(CatTableTest, DamagedTablesAreRefusedWithTheirFault) {
  const std::string good = Good();
  ASSERT_TRUE(ParseDbf(good, nullptr));
  // Stores a 16-bit value low byte first, as the header holds its lengths. The string is taken by
  // value, so `good` stays whole for the next case.
  auto put16 = [](std::string s, size_t at, int v) {
    s[at] = char(v & 0xFF), s[at + 1] = char(v >> 8);
    return s;
  };
  // Each case spoils one thing in a table that was just parsed successfully, so a refusal can only
  // come from that change. Offset 7 is the high byte of the record count, 8 the header length, 10
  // the record length; within a descriptor, 11 is the type and 16 the field length.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 20)},
      {"cut in the records", good.substr(0, good.size() - 40)},
      {"unknown version", std::string(1, '\x07') + good.substr(1)},
      {"header length beyond the file", put16(good, 8, 60000)},
      {"record length disagrees", put16(good, 10, 30)},
      {"record length too large", put16(good, 10, 9000)},
      {"huge record count", [&] { std::string s = good; s[7] = '\x7F'; return s; }()},
      {"no end of descriptors", [&] { std::string s = good; s[32 + 3 * 32] = 'Z'; return s; }()},
      {"field name not ASCII", [&] { std::string s = good; s[32] = '\xC8'; return s; }()},
      {"unknown field type", [&] { std::string s = good; s[32 + 11] = 'Q'; return s; }()},
      {"field of length 0", [&] { std::string s = good; s[32 + 16] = 0; return s; }()},
      {"numeric field too long", [&] { std::string s = good; s[32 + 64 + 16] = 100; return s; }()},
      {"bad record mark", [&] { std::string s = good; s[32 + 3 * 32 + 1] = 'X'; return s; }()},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseDbf(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    // The temporary stream closes at the end of this statement, so the whole content is on disk
    // before the table is opened below.
    std::ofstream(Db("BAD.dbf"), std::ios::binary) << c.bytes;
    try {
      TCatTable t(Db("BAD.dbf"));
      ADD_FAILURE() << c.what << " was read";
    } catch (const ECatTable& e) {
      EXPECT_NE(std::string(e.what()).find("BAD.dbf"), std::string::npos) << c.what;
      // The fault is told in the program's own code page.
      EXPECT_NE(std::string(e.what()).find(A("je poškozena")), std::string::npos) << c.what;
    }
  }
  EXPECT_THROW(TCatTable(Db("MISSING")), ECatTable);
}

TEST_F(CatTableTest, CzechTextsPassUnchanged) {
  Good();
  TCatTable t(Db("GOOD"));  // ".dbf" added
  EXPECT_EQ(t.Text(0, 1), CzechAnsi());
  // The file holds the OEM code page, while Text gives ANSI; Raw shows the stored bytes without
  // that conversion.
  EXPECT_EQ(t.Raw(0, 1), plat::Utf8ToOem(kCzech));
  // Fields are found by name regardless of case: the table was created with "NAZEV".
  EXPECT_EQ(t.Text(0, "nazev"), CzechAnsi());
  EXPECT_DOUBLE_EQ(t.Number(0, 2), 1.2);
  // The row was filled with "1.2"; the field's four decimals make it "1.2000".
  EXPECT_EQ(t.Text(0, 2), "1.2000");
  t.SetText(1, 1, A("Žluťoučký"));
  t.Flush();
  EXPECT_EQ(TCatTable(Db("GOOD.dbf")).Text(1, 1), A("Žluťoučký"));
}

TEST_F(CatTableTest, ValuesThatDoNotFitAreRefused) {
  Good();
  TCatTable t(Db("GOOD.dbf"));
  // One character more than the 16 of the ID field.
  EXPECT_THROW(t.SetText(0, 0, std::string(17, 'x')), ECatTable);
  EXPECT_THROW(t.SetText(0, 2, "abc"), ECatTable);
  // 1e12 needs 13 digits before the decimal point, and the field is 10 wide.
  EXPECT_THROW(t.SetNumber(0, 2, 1e12), ECatTable);
  t.SetNumber(0, 2, 12345.123456);  // fewer decimals, still fits
  // 12345.1235 takes exactly the 10 characters of the field: five digits, the point and four
  // decimals.
  EXPECT_NEAR(t.Number(0, 2), 12345.1235, 1e-4);
  EXPECT_THROW(t.SetText(0, 9, "x"), ECatTable);
  // The refused 17-character text left the old value in place, not a shortened one.
  EXPECT_EQ(t.Text(0, 0), "F1");
}

TEST_F(CatTableTest, AFailedWriteKeepsTheOldFile) {
  const std::string before = Good();
  TCatTable t(Db("GOOD.dbf"));
  t.SetText(0, 0, "CHANGED");
  // Files of this process may not grow beyond 64 bytes: the new table
  // cannot be written.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that Flush
  // can report.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the process may raise it again afterwards. 64 bytes do not
  // even hold the 129-byte header.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    t.Flush();
  } catch (const ECatTable&) {
    raised = true;
  }
  // Limit and handler are restored before any check, so a failing one cannot leave them in force
  // for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(raised);
  EXPECT_EQ(Bytes(Db("GOOD.dbf")), before);
  EXPECT_EQ(TCatTable(Db("GOOD.dbf")).Text(0, 0), "F1");
}

TEST_F(CatTableTest, ChangesOfAnotherReaderAreNotLost) {
  Good();
  TCatTable a(Db("GOOD.dbf"));
  TCatTable b(Db("GOOD.dbf"));
  // AppendRow returns the new row's index, here 2, which `a` has not seen.
  b.SetText(b.AppendRow(), 0, "F3");
  b.Flush();
  a.AddField({"HINT", 'C', 254});  // reads the file again first
  TCatTable c(Db("GOOD.dbf"));
  EXPECT_EQ(c.RowCount(), 3);
  EXPECT_TRUE(c.HasField("HINT"));
}

TEST_F(CatTableTest, DeletedRecordsOfTheFileAreKeptUntilPacked) {
  Good();
  std::string bytes = Bytes(Db("GOOD.dbf"));
  // The first record's deletion mark: '*' means deleted, a space means live.
  const size_t first = 32 + 3 * 32 + 1;
  bytes[first] = '*';
  std::ofstream(Db("GOOD.dbf"), std::ios::binary) << bytes;
  TCatTable t(Db("GOOD.dbf"));
  EXPECT_EQ(t.RowCount(), 1);
  // Row numbers count live records only, so F2 moves up to row 0.
  EXPECT_EQ(t.Text(0, 0), "F2");
  t.Flush();
  // The deleted record is written back too; only Pack followed by Flush shortens the file.
  EXPECT_EQ(Bytes(Db("GOOD.dbf")).size(), bytes.size());
  t.Pack();
  t.Flush();
  EXPECT_LT(Bytes(Db("GOOD.dbf")).size(), bytes.size());
}

TEST_F(CatTableTest, CreatingChecksTheFields) {
  EXPECT_THROW(TCatTable::Create(Db("X.dbf"), {}), ECatTable);
  EXPECT_THROW(TCatTable::Create(Db("X.dbf"), {{"TOO_LONG_NAME", 'C', 5}}), ECatTable);
  EXPECT_THROW(TCatTable::Create(Db("X.dbf"), {{"A", 'C', 300}}), ECatTable);
  // Names that differ only in case count as duplicates.
  EXPECT_THROW(TCatTable::Create(Db("X.dbf"), {{"A", 'C', 5}, {"a", 'C', 5}}), ECatTable);
  // This succeeds only because none of the refused calls above left an X.dbf behind.
  TCatTable::Create(Db("X.dbf"), {{"A", 'C', 5}});
  EXPECT_THROW(TCatTable::Create(Db("X.dbf"), {{"A", 'C', 5}}), ECatTable);  // exists
}

// Two processes appending to one table, each reading it again before each
// change, keep every row of the other.
TEST_F(CatTableTest, TwoProcessesAppendingToOneTableKeepEveryRow) {
  const std::string path = Db("SOUBEH.dbf");
  TCatTable::Create(path, {{"ID", 'C', 8}, {"NAZEV", 'C', 40}});
  constexpr int kRows = 150;
  std::vector<pid_t> kids;
  for (const char* who : {"a", "b"}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        TCatTable t(path);
        for (int i = 0; i < kRows; ++i) {
          // Lives to the end of the loop body, so it spans reading, appending and writing.
          // Reloading before it was taken would let the other process write in between.
          TCatTable::TChange change(t);
          t.Reload();
          const int row = t.AppendRow();
          t.SetText(row, 0, who + std::to_string(i));
          t.SetText(row, 1, CzechAnsi());
          t.Flush();
        }
      } catch (const std::exception&) {
        _exit(1);
      }
      // _exit keeps the child from running on into the rest of the test and the fixture's
      // teardown, which belong to the parent.
      _exit(0);
    }
    kids.push_back(pid);
  }
  for (pid_t k : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(k, &status, 0), k);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TCatTable t(path);
  std::set<std::string> ids;
  for (int r = 0; r < t.RowCount(); ++r) {
    ids.insert(t.Text(r, 0));
    EXPECT_EQ(t.Text(r, 1), CzechAnsi());
  }
  EXPECT_EQ(t.RowCount(), 2 * kRows);
  // The ids run a0 to a149 and b0 to b149, so a row overwritten by a copy of another shows here
  // even when the row count is right.
  EXPECT_EQ(ids.size(), size_t(2 * kRows));
}

// A write over a change another writer made since the table was read here
// is refused with a message; read again, the change goes through.
TEST_F(CatTableTest, AWriteOverAnotherWritersChangeIsRefused) {
  Good();
  TCatTable mine(Db("GOOD.dbf")), theirs(Db("GOOD.dbf"));
  theirs.SetText(theirs.AppendRow(), 0, "JEJICH");
  theirs.Flush();
  mine.SetText(mine.AppendRow(), 0, "MOJE");
  try {
    mine.Flush();
    ADD_FAILURE() << "written over another writer's change";
  } catch (const ECatTable& e) {
    EXPECT_NE(std::string(e.what()).find(plat::Utf8ToAnsi("mezitím změnil jiný program")), std::string::npos)
        << e.what();
  }
  // Index 2 follows F1 and F2: the refused write left the other writer's row where it was.
  EXPECT_EQ(TCatTable(Db("GOOD.dbf")).FindRow(0, "JEJICH"), 2);
  {
    TCatTable::TChange change(mine);
    mine.Reload();
    // Reload replaced the rows in memory, so the row refused earlier has to be appended again; the
    // total is 2 + 1 + 1 = 4.
    mine.SetText(mine.AppendRow(), 0, "MOJE");
    mine.Flush();
  }
  TCatTable both(Db("GOOD.dbf"));
  EXPECT_EQ(both.RowCount(), 4);
  EXPECT_GE(both.FindRow(0, "JEJICH"), 0);
  EXPECT_GE(both.FindRow(0, "MOJE"), 0);
}

// What a writer killed during a write left beside the table goes with the
// next write; no lock file is left.
TEST_F(CatTableTest, AWriteSweepsWhatAKilledWriterLeft) {
  Good();
  const std::string left = Db(".GOOD.dbf.0123456789ab.tmp");
  std::ofstream(left, std::ios::binary) << "half";
  struct timespec ts[2];
  clock_gettime(CLOCK_REALTIME, &ts[0]);
  ts[0].tv_sec -= 60;
  // Access and modification time are both set one minute back, so the leftover does not look
  // freshly written.
  ts[1] = ts[0];
  ASSERT_EQ(utimensat(AT_FDCWD, left.c_str(), ts, 0), 0);
  TCatTable t(Db("GOOD.dbf"));
  {
    TCatTable::TChange change(t);
    t.Reload();
    t.SetText(t.AppendRow(), 0, "F3");
    t.Flush();
  }
  EXPECT_FALSE(std::filesystem::exists(left));
  int entries = 0;
  // Counts names beginning with a dot, which covers the planted leftover and any such file the
  // write itself made; GOOD.dbf is not counted.
  for (auto& e : std::filesystem::directory_iterator(Db(""))) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
}

}  // namespace
