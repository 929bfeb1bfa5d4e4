// The dBase III reader and writer: files written here against the bytes of
// the file layout, field rules, validity checks, record access, changes that
// reach the file, dates.

#include <cstring>
#include <ctime>

#include "libs/dbfread/tests/dbf_test_util.h"

namespace {

// dbase_dbcreate gets a bare pointer and no count, so the zeroed entry added here marks where the
// list ends. Pass the result on with data(); without the last entry the call would read past the
// vector.
std::vector<DbfFieldDef> List(std::initializer_list<DbfFieldDef> defs) {
  std::vector<DbfFieldDef> v(defs);
  v.push_back(DbfFieldDef{});
  return v;
}

// The date bytes of a header written just now must be today's.
void ExpectTodayAt(const Bytes& file) {
  // A failed ASSERT leaves only this helper, and the calling test goes on. It guards the reads of
  // bytes 1 to 3 below.
  ASSERT_GE(file.size(), 4u);
  uint8_t today[3];
  Today(today);
  EXPECT_EQ(file[1], today[0]);
  EXPECT_EQ(file[2], today[1]);
  EXPECT_EQ(file[3], today[2]);
}

TEST(DbaseCreate, WritesTheLayoutByteForByte) {
  TempDir dir;
  // Cases and lengths differ from what is stored on purpose: names and types come back in upper
  // case, and D, L and M take lengths 8, 1 and 10 whatever was asked for.
  const auto list = List({Def("name", 'c', 12), Def("Width", 'N', 6, 2), Def("DAY", 'd', 3),
                          Def("OK", 'L', 9), Def("NOTE", 'M', 1)});
  ASSERT_EQ(dbase_dbcreate((dir / "t.dbf").c_str(), list.data()), kDbfOk);
  const Bytes file = ReadAll(dir / "t.dbf");
  uint8_t today[3];
  Today(today);
  const Bytes want = ExpectedTable({{"NAME", 'C', 12, 0},
                                    {"WIDTH", 'N', 6, 2},
                                    {"DAY", 'D', 8, 0},
                                    {"OK", 'L', 1, 0},
                                    {"NOTE", 'M', 10, 0}},
                                   {}, today);
  EXPECT_EQ(file, want);
  // A 32-byte header, five 32-byte descriptors, then 0x0D 0x00 and the end mark 0x1A: 195 bytes
  // with no records.
  EXPECT_EQ(file.size(), 32u + 5 * 32 + 3);
}

TEST(DbaseCreate, CzechNamesReplacingAndAFolderThatIsMissing) {
  TempDir dir;
  const std::string czech = dir / "Příliš žluťoučký kůň úpěl ďábelské ódy.dbf";
  // The old content is no valid table and is shorter than the new one, so the size of 67 bytes and
  // the open below both depend on a real replacement.
  WriteAll(czech, Bytes{'o', 'l', 'd'});
  const auto list = List({Def("NAME", 'C', 12)});
  // Names are file-system paths (UTF-8); a created table replaces the old file whole.
  ASSERT_EQ(dbase_dbcreate(czech.c_str(), list.data()), kDbfOk);
  EXPECT_EQ(ReadAll(czech).size(), 32u + 32 + 3);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(czech.c_str(), &h), kDbfOk);
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
  // The missing folder is not created on the way; the call fails instead.
  EXPECT_EQ(dbase_dbcreate((dir / "no such folder/t.dbf").c_str(), list.data()), kDbfCannotOpen);
}

TEST(DbaseCreate, FixtureFileMatches) {
  // tests/data/two_rows.dbf was made by the layout rules: fields CODE C 4 and
  // QTY N 5 2, two rows ("A1  " 12.50, deleted "B2  " 3.00), date 2024-03-07.
  const std::string path = TestData() + "/two_rows.dbf";
  const Bytes fixture = ReadAll(path);
  // The year is stored less 1900, so 2024 becomes 124.
  const uint8_t date[3] = {124, 3, 7};
  EXPECT_EQ(fixture, ExpectedTable({{"CODE", 'C', 4, 0}, {"QTY", 'N', 5, 2}},
                                   {" A1  12.50", "*B2   3.00"}, date));

  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  EXPECT_EQ(h.fieldCount, 2);
  // Exactly one record: the deletion mark, 4 bytes of CODE and 5 of QTY. There is no room for a
  // NUL, so the string below is built with an explicit length.
  char rec[10] = {};
  ASSERT_EQ(dbase_dbread(&h, rec, 2), kDbfOk);
  EXPECT_EQ(std::string(rec, 10), "*B2   3.00");
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
}

// One definition as the caller gives it, paired with the descriptor values that must reach the
// file.
struct FieldRuleCase {
  DbfFieldDef in;
  FieldSpec out;
};

TEST(DbaseCreate, FieldRulesByType) {
  // N is cut to length 19 and its decimals to two less than the length, but not below 0: length 6
  // with 5 decimals gives 4, length 1 with 3 gives 0. C is cut to 254 and loses its decimals. The
  // 11-character name fills its array without a NUL, so the cut to 10 cannot rely on finding one.
  const FieldRuleCase cases[] = {
      {Def("n1", 'N', 25, 5), {"N1", 'N', 19, 5}},
      {Def("n2", 'N', 6, 5), {"N2", 'N', 6, 4}},
      {Def("n3", 'N', 1, 3), {"N3", 'N', 1, 0}},
      {Def("c1", 'C', 255, 7), {"C1", 'C', 254, 0}},
      {Def("c2", 'C', 30, 2), {"C2", 'C', 30, 0}},
      {Def("d", 'D', 1, 1), {"D", 'D', 8, 0}},
      {Def("l", 'l', 5), {"L", 'L', 1, 0}},
      {Def("m", 'm', 0), {"M", 'M', 10, 0}},
      {Def("ABCDEFGHIJK", 'C', 3), {"ABCDEFGHIJ", 'C', 3, 0}},
      {Def("lower_case", 'C', 3), {"LOWER_CASE", 'C', 3, 0}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out.name);
    const auto list = List({c.in});
    ASSERT_EQ(dbase_dbcreate((dir / "f.dbf").c_str(), list.data()), kDbfOk);
    const Bytes file = ReadAll(dir / "f.dbf");
    ASSERT_EQ(file.size(), 32u + 32 + 3);
    // The only descriptor follows the 32-byte header directly.
    const uint8_t* d = file.data() + 32;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d)), c.out.name);
    EXPECT_EQ(d[10], 0);
    EXPECT_EQ(char(d[11]), c.out.type);
    EXPECT_EQ(d[16], c.out.length);
    EXPECT_EQ(d[17], c.out.decimals);
    // The record length counts one byte for the deletion mark besides the field, so a C field of
    // 254 gives 255.
    EXPECT_EQ(DbfGet16(file.data() + 10), 1 + c.out.length);
  }
}

TEST(DbaseCreate, FieldCountAndLengthLimits) {
  TempDir dir;
  const std::string path = dir / "big.dbf";
  std::vector<DbfFieldDef> list(256, Def("F", 'L', 1));
  // The end entry at index 254 leaves the 254 fields before it, the largest count accepted. Moving
  // it to index 255 below makes 255 fields.
  list[254] = DbfFieldDef{};
  EXPECT_EQ(dbase_dbcreate(path.c_str(), list.data()), kDbfOk) << "254 fields";
  list[254] = Def("F", 'L', 1);
  list[255] = DbfFieldDef{};
  EXPECT_EQ(dbase_dbcreate(path.c_str(), list.data()), kDbfBadFieldList) << "255 fields";
  const DbfFieldDef empty{};
  // A list that starts with its end entry has no fields and gets the same code as one with too
  // many.
  EXPECT_EQ(dbase_dbcreate(path.c_str(), &empty), kDbfBadFieldList);

  // 15 x 254 + 189 = 3999 bytes of fields: record length 4000.
  std::vector<DbfFieldDef> wide(15, Def("W", 'C', 254));
  wide.push_back(Def("R", 'C', 189));
  wide.push_back(DbfFieldDef{});
  EXPECT_EQ(dbase_dbcreate(path.c_str(), wide.data()), kDbfOk);
  // Index 15 is the field R. One more byte makes the record length 4001, just over the limit.
  wide[15].length = 190;
  EXPECT_EQ(dbase_dbcreate(path.c_str(), wide.data()), kDbfRecordTooLong);

  // The wrong type stands second, so checking the first field alone would not find it.
  const auto bad = List({Def("A", 'C', 3), Def("B", 'X', 3)});
  EXPECT_EQ(dbase_dbcreate(path.c_str(), bad.data()), kDbfBadFieldType);
  const auto ok = List({Def("A", 'C', 3)});
  EXPECT_EQ(dbase_dbcreate((dir / "no/such/folder.dbf").c_str(), ok.data()), kDbfCannotOpen);
}

// A valid two-field table (C 4, N 3) with `rows` records, as raw bytes.
Bytes SmallTable(int rows) {
  std::vector<std::string> recs;
  for (int i = 0; i < rows; ++i) recs.push_back(" ROW" + std::to_string(i) + "  1");
  // Each record must be 8 bytes: mark, 4 for KEY, 3 for NUM. Rows 0 to 9 fit exactly, as in " ROW0
  // 1"; from row 10 on the text has 9 characters and the cut would drop the final 1.
  for (auto& r : recs) r.resize(8, ' ');
  const uint8_t date[3] = {124, 1, 1};
  return ExpectedTable({{"KEY", 'C', 4, 0}, {"NUM", 'N', 3, 0}}, recs, date);
}

// One way to spoil a valid table and the code the open must return. A case either changes one
// byte, using value, or cuts the file, using cutTo; the other member is then ignored.
struct DamageCase {
  const char* what;
  size_t offset;  // byte to change, or SIZE_MAX to cut the file instead
  uint8_t value;
  size_t cutTo;
  int32_t code;
};

TEST(DbaseOpen, DamagedFilesAreRefused) {
  // The undamaged table has header length 98, record length 8 and 2 records, 115 bytes in all.
  // Setting byte 9 to 0x10 makes the header length 4194, past the end of the file, hence a read
  // failure. A count of 9 would need 98 + 72 = 170 bytes. Field length 5 in place of 4 makes the
  // fields add up to 9 against the stored 8.
  const DamageCase cases[] = {
      {"memo version byte", 0, 0x83, 0, kDbfBadTable},
      {"header length too small", 8, 40, 0, kDbfBadTable},
      {"header length below the header", 8, 10, 0, kDbfBadTable},
      {"header length beyond the file", 9, 0x10, 0, kDbfReadFailed},
      {"record length does not match", 10, 9, 0, kDbfBadTable},
      {"descriptor end inside counted fields", 64, 0x0D, 0, kDbfBadTable},
      {"field length changed", 32 + 16, 5, 0, kDbfBadTable},
      {"record count beyond the file", 4, 9, 0, kDbfBadTable},
      {"record count huge", 7, 0xFF, 0, kDbfBadTable},
      {"short header", SIZE_MAX, 0, 20, kDbfBadTable},
      {"short descriptors", SIZE_MAX, 0, 40, kDbfReadFailed},
      {"empty file", SIZE_MAX, 0, 0, kDbfBadTable},
  };
  TempDir dir;
  const std::string path = dir / "bad.dbf";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that one damage does not carry over into the next.
    Bytes b = SmallTable(2);
    if (c.offset == SIZE_MAX)
      b.resize(c.cutTo);
    else
      b[c.offset] = c.value;
    WriteAll(path, b);
    DbfHandle h{};
    EXPECT_EQ(dbase_dbopen(path.c_str(), &h), c.code);
    // A refused open must leave nothing behind in the handle, as no close follows it here.
    EXPECT_EQ(h.file, nullptr);
    EXPECT_EQ(h.header, nullptr);
  }
  DbfHandle h{};
  EXPECT_EQ(dbase_dbopen((dir / "missing.dbf").c_str(), &h), kDbfCannotOpen);
  // A table whose end mark is missing still opens.
  Bytes b = SmallTable(2);
  // This drops the 0x1A; the 98 header bytes and both 8-byte records stay complete.
  b.pop_back();
  WriteAll(path, b);
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
}

TEST(DbaseOpen, InMemoryStream) {
  Bytes b = SmallTable(3);
  // The stream reads from the storage of b, so b must stay alive and keep its size until the
  // handle is closed.
  FILE* f = fmemopen(b.data(), b.size(), "rb");
  ASSERT_NE(f, nullptr);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen_stream(f, &h), kDbfOk);
  char rec[8];
  ASSERT_EQ(dbase_dbread(&h, rec, 3), kDbfOk);
  EXPECT_EQ(std::string(rec, 8), " ROW2  1");
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
}

TEST(DbaseRecords, ReadRangeAndContents) {
  TempDir dir;
  WriteAll(dir / "r.dbf", SmallTable(2));
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen((dir / "r.dbf").c_str(), &h), kDbfOk);
  char rec[8];
  // Record numbers run from 1 to the count, here 2, so both neighbours of the range and a negative
  // number are refused.
  for (int32_t n : {0, 3, -1}) EXPECT_EQ(dbase_dbread(&h, rec, n), kDbfBadRecordNumber) << n;
  ASSERT_EQ(dbase_dbread(&h, rec, 1), kDbfOk);
  EXPECT_EQ(std::string(rec, 8), " ROW0  1");
  for (int32_t n : {0, 3}) {
    EXPECT_EQ(dbase_dbdelete(&h, n), kDbfBadRecordNumber);
    EXPECT_EQ(dbase_dbrecall(&h, n), kDbfBadRecordNumber);
  }
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
  // Record 1 was readable a moment ago, so this code comes from the closed handle and not from the
  // number.
  EXPECT_EQ(dbase_dbread(&h, rec, 1), kDbfCannotOpen) << "closed handle";
}

TEST(DbaseRecords, AppendDeleteRecallReachTheFile) {
  TempDir dir;
  const std::string path = dir / "w.dbf";
  const auto list = List({Def("KEY", 'C', 4), Def("NUM", 'N', 3)});
  ASSERT_EQ(dbase_dbcreate(path.c_str(), list.data()), kDbfOk);
  // An old date in the header shows that changes write today's back.
  Bytes b = ReadAll(path);
  // Bytes 1 to 3 are year, month and day, here 1990-01-01. They are changed before the open, so
  // that the handle starts from the old date.
  b[1] = 90;
  b[2] = 1;
  b[3] = 1;
  WriteAll(path, b);

  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  // No length is passed, so the text must be a full record, starting with its mark byte: 1 + 4 + 3
  // = 8 characters.
  ASSERT_EQ(dbase_dbappend(&h, " AAAA  1"), kDbfOk);
  ASSERT_EQ(dbase_dbappend(&h, " BBBB  2"), kDbfOk);
  ASSERT_EQ(dbase_dbappend(&h, " CCCC  3"), kDbfOk);
  // The header reaches the file with each change, before the close.
  EXPECT_EQ(DbfGet32(ReadAll(path).data() + 4), 3u);
  // Record 2 stays deleted while record 3 is deleted and recalled. Both keep their place and still
  // count, so the file ends with three records and only the second bears a "*".
  ASSERT_EQ(dbase_dbdelete(&h, 2), kDbfOk);
  ASSERT_EQ(dbase_dbdelete(&h, 3), kDbfOk);
  ASSERT_EQ(dbase_dbrecall(&h, 3), kDbfOk);
  ASSERT_EQ(dbase_dbclose(&h), kDbfOk);

  const Bytes file = ReadAll(path);
  ExpectTodayAt(file);
  uint8_t today[3];
  Today(today);
  EXPECT_EQ(file, ExpectedTable({{"KEY", 'C', 4, 0}, {"NUM", 'N', 3, 0}},
                                {" AAAA  1", "*BBBB  2", " CCCC  3"}, today));

  // Reopened, the records read back as written.
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  char rec[8];
  // A deleted record can still be read; the caller has to look at its first byte to tell.
  ASSERT_EQ(dbase_dbread(&h, rec, 2), kDbfOk);
  EXPECT_EQ(std::string(rec, 8), "*BBBB  2");
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
}

TEST(DbaseRecords, ReadOnlyStreamRefusesWrites) {
  TempDir dir;
  const std::string path = dir / "ro.dbf";
  WriteAll(path, SmallTable(1));
  // Opening and reading need no write access, so the refusal comes only with the first change.
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen_stream(f, &h), kDbfOk);
  EXPECT_EQ(dbase_dbappend(&h, " XXXX  9"), kDbfWriteFailed);
  EXPECT_EQ(dbase_dbdelete(&h, 1), kDbfWriteFailed);
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
  // The table carries the date 2024-01-01, so a header written with today's date would show here
  // as well as a changed count or mark.
  EXPECT_EQ(ReadAll(path), SmallTable(1));
}

TEST(DbaseDate, MonthsRunFromOneToTwelve) {
  uint8_t day = 0, month = 0, year = 0;
  dbase_datum(&day, &month, &year);
  const time_t now = time(nullptr);
  struct tm t {};
  gmtime_r(&now, &t);
  // tm_mon counts from 0, the header month from 1. tm_year already counts from 1900, as the header
  // does, and the time is taken in UTC.
  EXPECT_EQ(month, t.tm_mon + 1);
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);
  EXPECT_EQ(year, t.tm_year);
}

TEST(DbaseChecked, CheckValueMustBeOne) {
  TempDir dir;
  const std::string path = dir / "c.dbf";
  const auto list = List({Def("A", 'C', 2)});
  EXPECT_EQ(_dbcreate(path.c_str(), list.data(), 0), -1);
  // A wrong check value must stop the call before it touches the disk.
  EXPECT_FALSE(FileExists(path));
  ASSERT_EQ(_dbcreate(path.c_str(), list.data(), 1), kDbfOk);
  DbfHandle h{};
  EXPECT_EQ(_dbopen(path.c_str(), &h, 2), -1);
  EXPECT_EQ(h.file, nullptr);
  ASSERT_EQ(_dbopen(path.c_str(), &h, 1), kDbfOk);
  EXPECT_EQ(_dbappend(&h, " xy", 1), kDbfOk);
  // The refused row must not be added: record 2 is out of range below, and the count at the end is
  // 1.
  EXPECT_EQ(_dbappend(&h, " zz", 7), -1);
  char rec[3];
  EXPECT_EQ(_dbread(&h, rec, 1, 1), kDbfOk);
  EXPECT_EQ(_dbread(&h, rec, 2, 1), kDbfBadRecordNumber);
  EXPECT_EQ(_dbdelete(&h, 1, 0), -1);
  EXPECT_EQ(_dbdelete(&h, 1, 1), kDbfOk);
  EXPECT_EQ(_dbrecall(&h, 1, 1), kDbfOk);
  EXPECT_EQ(_dbclose(&h, 1), kDbfOk);
  uint8_t d = 0, m = 0, y = 0;
  EXPECT_EQ(_datum(&d, &m, &y, 1), 0);
  EXPECT_GE(m, 1);
  EXPECT_EQ(_datum(&d, &m, &y, 0), -1);
  // With the right check value these three accept null for every pointer and return 0; a wrong one
  // still gives -1.
  EXPECT_EQ(_dbreadrecord(nullptr, nullptr, 1), 0);
  EXPECT_EQ(_dbreadfield(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(_dbfieldname(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(_dbreadfield(nullptr, nullptr, nullptr, 3), -1);
  EXPECT_EQ(DbfGet32(ReadAll(path).data() + 4), 1u);
}

}  // namespace
