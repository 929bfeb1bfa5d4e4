// Two processes writing one table take turns under its writer lock: every
// row each appends is kept, deletions do not write back a stale record
// count, and a table replaced whole since it was opened is not written.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "dbf_test_util.h"

namespace {

const DbfFieldDef kFields[] = {{"WHO", 'C', 1, 0}, {"N", 'N', 6, 0}, {}};

std::string Row(char who, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, " %c%6d", who, n);
  return buf;
}

// Appends `rows` rows as writer `who`, marking every tenth of its own as
// deleted and recalling it again; exits 0 when every call succeeded.
[[noreturn]] void Writer(const std::string& path, char who, int rows) {
  DbfHandle h{};
  if (dbase_dbopen(path.c_str(), &h) != kDbfOk) _exit(2);
  for (int n = 1; n <= rows; ++n) {
    const std::string r = Row(who, n);
    if (dbase_dbappend(&h, r.data()) != kDbfOk) _exit(3);
    if (n % 10 == 0) {
      const int32_t at = int32_t(DbfGet32(h.header + 4));  // the row just appended
      if (dbase_dbdelete(&h, at) != kDbfOk || dbase_dbrecall(&h, at) != kDbfOk) _exit(4);
    }
  }
  _exit(dbase_dbclose(&h) == kDbfOk ? 0 : 5);
}

TEST(DbfWriters, TwoForkedWritersKeepEveryRow) {
  TempDir dir;
  const std::string path = dir.file("SPOLU.DBF");
  ASSERT_EQ(dbase_dbcreate(path.c_str(), kFields), kDbfOk);
  constexpr int kRows = 300;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) Writer(path, k == 0 ? 'A' : 'B', kRows);
  }
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  const uint32_t count = DbfGet32(h.header + 4);
  EXPECT_EQ(count, uint32_t(2 * kRows));
  std::set<std::string> seen;
  char rec[8];
  for (uint32_t n = 1; n <= count; ++n) {
    ASSERT_EQ(dbase_dbread(&h, rec, int32_t(n)), kDbfOk);
    EXPECT_EQ(rec[0], ' ') << "row " << n << " stays recalled";
    seen.insert(std::string(rec, sizeof rec));
  }
  EXPECT_EQ(seen.size(), size_t(2 * kRows)) << "every row once";
  for (int n = 1; n <= kRows; ++n) {
    EXPECT_TRUE(seen.count(Row('A', n))) << n;
    EXPECT_TRUE(seen.count(Row('B', n))) << n;
  }
  dbase_dbclose(&h);
  EXPECT_FALSE(std::filesystem::exists(dir.file(".SPOLU.DBF.lock"))) << "no lock file is left";
}

TEST(DbfWriters, ATableReplacedWholeSinceItWasOpenedIsNotWritten) {
  TempDir dir;
  const std::string path = dir.file("NAHRADA.DBF");
  ASSERT_EQ(dbase_dbcreate(path.c_str(), kFields), kDbfOk);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  // Another writer replaces the table whole (as the catalogue's tables are).
  ASSERT_EQ(dbase_dbcreate(path.c_str(), kFields), kDbfOk);
  const std::string r = Row('A', 1);
  EXPECT_EQ(dbase_dbappend(&h, r.data()), kDbfWriteFailed);
  dbase_dbclose(&h);
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  EXPECT_EQ(DbfGet32(h.header + 4), 0u);
  EXPECT_EQ(dbase_dbappend(&h, r.data()), kDbfOk);
  dbase_dbclose(&h);
}

}  // namespace
