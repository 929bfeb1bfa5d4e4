// Paradox tables and PIF indexes: field texts by type, the header checks,
// appending and deleting across blocks, the index orders, the count check,
// the built-ins, and pxlib reading the tables we write.
#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/paradox/pdxtable.h"
#include "exchange/paradox/pifindex.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "testing/msgfile.h"
#include "testing/tempdir.h"

#ifdef HAVE_PXLIB
extern "C" {
#include <paradox.h>
}
#endif

namespace {

// Thirty-eight characters with Czech accents, held as UTF-8 (53 bytes). Tests convert it with
// Utf8ToOem before storing; at one byte a character it then fits the 40 bytes of Parcela, which
// the UTF-8 form would not.
const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// Shared ground of the table and index tests: a fresh directory, a standard parcel table, and
// one-line access to a field by record number and name. Tables are handed over closed, so a test
// opens and closes its own TPdxTable.
class Paradox : public ::testing::Test {
 protected:
  // Format, folder switch, console hooks and the error flag are process-wide, so each test puts
  // them back here; otherwise a test that ends in format 3.5 or with a hook installed would change
  // the next one. The kernel globals are allocated once and kept.
  void SetUp() override {
    if (!KernelGlobals) {
      ASSERT_TRUE(KernelGlobalsAlloc());
    }
    // Message 1984 has the text that the tests expect from an empty date. 2137 and 2138 are the
    // answer words of the count check, whose first letters, A and N, decide what a key press does.
    ASSERT_TRUE(LoadTestMessages(dir.file("test.msg"), {{1984, "  .  .    "}, {2137, "ANO"}, {2138, "NE"}}, 3000));
    PdxSetFormat(4.0);
    PifFolderSwitch(0);
    PifSetConsole({});
    PdxTakeError();
  }

  // A table "name" (without extension) of the parcel fields.
  // Filler fields of 255 characters follow the five (three make records of
  // 827 bytes, two a block).
  std::string MakeParcels(const std::string& name, int fillers = 0) {
    // The five sizes 40, 4, 2, 8 and 8 put the fields at record offsets 0, 40, 44, 46 and 54 and
    // make a record of 62 bytes. Tests that look at raw record bytes rely on these offsets, so a
    // change here must be carried over to them.
    std::vector<TPdxFieldDef> f = {{"Parcela", kPdxAlpha, 40},
                                   {"Datum", kPdxDate, 0},
                                   {"Pocet", kPdxShort, 0},
                                   {"Cena", kPdxMoney, 0},
                                   {"Plocha", kPdxNumber, 0}};
    for (int i = 1; i <= fillers; ++i) f.push_back({"Vypln" + std::to_string(i), kPdxAlpha, 255});
    const std::string base = dir.file(name);
    EXPECT_EQ(PdxTableCreate(Str255(base + ".db"), f.data(), int(f.size())), 0);
    return base;
  }

  // The assertion leaves only this helper, not the calling test, so after a failed open the test
  // goes on with a table that is not open.
  static void Open(TPdxTable& t, const std::string& base) {
    t.name = base + ".db";
    ASSERT_EQ(PdxTableOpen(t), 0);
  }

  // Moves to the record and looks the field up by name on every call, so no cursor outlives a
  // change to the table. It uses EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  static std::string Read(TPdxTable& t, int16_t recNo, const char* field) {
    TPdxRecPos pos;
    TPdxFieldCursor c;
    EXPECT_TRUE(PdxRecGoto(t, recNo, pos));
    EXPECT_TRUE(PdxFieldFind(t, c, Str255(field)));
    Str255 s;
    PdxReadFieldText(t, pos, c, s, 255);
    return s.str();
  }

  // Hands back the answer of PdxWriteFieldText, so a test can tell a refused text from a stored
  // one. Text beyond 255 characters has no room in Str255.
  static bool Write(TPdxTable& t, int16_t recNo, const char* field, const std::string& text) {
    TPdxRecPos pos;
    TPdxFieldCursor c;
    EXPECT_TRUE(PdxRecGoto(t, recNo, pos));
    EXPECT_TRUE(PdxFieldFind(t, c, Str255(field)));
    return PdxWriteFieldText(t, pos, c, Str255(text));
  }

  // Right-aligns s with zero characters, as number fields read back: Pad("12.34", 16) is 11 zeros
  // and 5 characters. s must not be longer than w, since the unsigned difference would wrap to a
  // huge length.
  static std::string Pad(const std::string& s, size_t w) { return std::string(w - s.size(), '\0') + s; }

  TestTempDir dir{"paradox"};
};

// A date field a damaged table fills with any four bytes (0xFFFFFFFF, the
// fuzz target's finding, among them) is read at once: a date of the years 1
// to 9999, or the empty date.
TEST_F(Paradox, EveryDateFieldValueConvertsAtOnce) {
  // Ordinals count days from 1 for 1 January of year 1, so 3652059 is 31.12.9999 and the next
  // number is already refused. y, m and d are compared only where a date is expected.
  struct Case {
    int32_t ordinal;
    bool date;
    int y, m, d;
  } cases[] = {{1, true, 1, 1, 1},       {PdxDayOrdinal(2010, 1, 1), true, 2010, 1, 1},
               {3652059, true, 9999, 12, 31}, {3652060, false, 0, 0, 0},
               {INT32_MAX, false, 0, 0, 0},   {0, false, 0, 0, 0},
               {INT32_MIN, false, 0, 0, 0}};
  for (const Case& c : cases) {
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(PdxOrdinalDate(c.ordinal, y, m, d), c.date) << c.ordinal;
    if (c.date) EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({c.y, c.m, c.d})) << c.ordinal;
  }
  const std::string base = MakeParcels("datum");
  {
    TPdxTable t;
    Open(t, base);
    TPdxRecPos pos;
    ASSERT_TRUE(PdxRecAppend(t, pos));
    ASSERT_TRUE(Write(t, 1, "Datum", "01.01.2010"));
    PdxTableClose(t);
  }
  // The date's four bytes (big-endian, high bit set) become 0xFFFFFFFF.
  std::string bytes;
  {
    std::ifstream in(base + ".db", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Day 733773 is 0x000B324D; with the high bit set it is stored as 80 0B 32 4D. The replacement
  // FF FF FF FF therefore decodes to 0x7FFFFFFF, the INT32_MAX of the table above.
  const uint32_t raw = uint32_t(PdxDayOrdinal(2010, 1, 1)) + 0x80000000u;
  const std::string date = {char(raw >> 24), char(raw >> 16), char(raw >> 8), char(raw)};
  // The pattern is looked for in the whole file, header included, and the first match is taken.
  // The record's own date lies at 2048 + 6 + 40 = 2094.
  const size_t at = bytes.find(date);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, "\xFF\xFF\xFF\xFF");
  // The stream is a temporary, destroyed at the end of this statement, so the bytes are written
  // out and the file is closed before the table is opened again.
  std::ofstream(base + ".db", std::ios::binary | std::ios::trunc) << bytes;
  TPdxTable t;
  Open(t, base);
  EXPECT_EQ(Read(t, 1, "Datum"), "  .  .    ");
  PdxTableClose(t);
}

TEST_F(Paradox, FieldTextsByType) {
  const std::string base = MakeParcels("parcely");
  TPdxTable t;
  Open(t, base);
  TPdxRecPos pos;
  ASSERT_TRUE(PdxRecAppend(t, pos));
  // All cases write to the same record in turn, so a row can depend on the one before:
  // "31.04.2010" follows a good date and must leave the empty date, not the old value. The same
  // holds for "abc" after "-5".
  struct Case {
    const char* field;
    std::string written;
    std::string read;
    bool taken;
  } cases[] = {
      {"Parcela", plat::Utf8ToOem(kCzech), plat::Utf8ToOem(kCzech), true},
      {"Datum", "01.01.2010", "01.01.2010", true},
      {"Datum", "2.1.1900", "02.01.1900", true},
      {"Datum", "31.04.2010", "  .  .    ", false},
      {"Datum", "", "  .  .    ", true},
      {"Pocet", "-5", std::string(6, '\0') + "-5", true},
      {"Pocet", "abc", "", false},
      {"Plocha", "12.3456", Pad("12.34", 16), true},
      {"Plocha", "abc", "", false},
      {"Plocha", "-1234.5", Pad("-1,234.5", 16), true},
      {"Plocha", "1,234.56", Pad("1,234.56", 16), true},
      {"Plocha", "12,5", Pad("12.5", 16), true},
      {"Plocha", "0", Pad("0.0", 16), true},
      {"Plocha", "1234567.89", Pad("1,234,567.89", 16), true},
      {"Cena", "1000", Pad("1,000.0", 16), true},
  };
  // Reading fills a short to 8 characters and a number to 16 with leading zero characters, and
  // cuts decimals to two without rounding. A lone comma before one digit is a decimal sign ("12,5"
  // gives 12.5), while "1,234.56" has it as a thousands separator.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.written);
    EXPECT_EQ(Write(t, 1, c.field, c.written), c.taken);
    EXPECT_EQ(Read(t, 1, c.field), c.read);
  }
  PdxTableClose(t);
}

TEST_F(Paradox, NumberTextsCutMoneyToTwoDecimals) {
  EXPECT_EQ(PdxNumberText(1234.5678, kPdxNumber), "1,234.5678");
  // Cut, not rounded: 1234.5678 would round to 1,234.57.
  EXPECT_EQ(PdxNumberText(1234.5678, kPdxMoney), "1,234.56");
  EXPECT_EQ(PdxNumberText(1e-31, kPdxNumber), "0.0");
  EXPECT_EQ(PdxNumberText(2.0, kPdxNumber), "2.0");
  // 1e300 has 301 digits before the point, which take 300 / 3 = 100 commas, and ".0" adds two
  // characters.
  EXPECT_EQ(PdxNumberText(1e300, kPdxNumber).size(), 301u + 100u + 2u);
  EXPECT_EQ(PdxNumberText(std::numeric_limits<double>::infinity(), kPdxNumber), "");
  EXPECT_EQ(PdxNumberText(std::nan(""), kPdxNumber), "");
  EXPECT_EQ(PdxDayOrdinal(1900, 1, 1), 693596);
}

TEST_F(Paradox, StoredBytesOfTheStandardForm) {
  const std::string base = MakeParcels("bytes");
  TPdxTable t;
  Open(t, base);
  TPdxRecPos pos;
  ASSERT_TRUE(PdxRecAppend(t, pos));
  ASSERT_TRUE(Write(t, 1, "Datum", "02.01.1900"));
  ASSERT_TRUE(Write(t, 1, "Pocet", "-5"));
  ASSERT_TRUE(Write(t, 1, "Plocha", "-2"));
  // The buffer is exactly one parcel record, read raw from the file at the record's offset.
  uint8_t rec[62];
  ASSERT_TRUE(PdxRead(t, pos.offset, rec, 62));
  // 02.01.1900 is day 693597, 0x000A955D, stored big-endian with the high bit set.
  const uint8_t date[] = {0x80, 0x0A, 0x95, 0x5D};
  EXPECT_EQ(std::memcmp(rec + 40, date, 4), 0);
  // -5 is 0xFFFB as a 16-bit number; with the sign bit flipped it is 0x7FFB, high byte first.
  EXPECT_EQ(rec[44], 0x7F);
  EXPECT_EQ(rec[45], 0xFB);
  // -2.0 is 0xC000000000000000; negatives have every byte inverted.
  const uint8_t minus2[] = {0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(rec + 54, minus2, 8), 0);
  PdxTableClose(t);
}

TEST_F(Paradox, FormatVersionAndFieldCursor) {
  // The format set at creation decides the header layout of the new table, so it is switched for
  // this one table and set back before the next is made.
  PdxSetFormat(3.5);
  const std::string base = MakeParcels("stara");
  PdxSetFormat(4.0);
  EXPECT_EQ(PdxTableVersion(Str255(base)), 3.5);  // byte 88 is the first type
  EXPECT_EQ(PdxTableVersion(Str255(MakeParcels("nova"))), 4.0);
  EXPECT_EQ(PdxTableVersion(Str255(dir.file("chybi"))), -1);

  uint8_t type = 0, size = 0;
  Str255 name;
  int fields = 0;
  // Field numbers count from 1: number 4 is Cena, and 6 is past the last of five fields, which
  // gives 0.
  EXPECT_EQ(PdxFieldInfo(Str255(base), 4, type, size, name, 255, fields), 1);
  EXPECT_EQ(type, kPdxMoney);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(name.str(), "Cena");
  EXPECT_EQ(fields, 5);
  EXPECT_EQ(PdxFieldInfo(Str255(base), 6, type, size, name, 255, fields), 0);

  // The table about to be opened was made in format 3.5, so that format has to be in force before
  // the cursor calls work out header offsets.
  PdxSetFormat(3.5);
  TPdxTable t;
  Open(t, base);
  TPdxFieldCursor c;
  ASSERT_TRUE(PdxFieldFirst(t, c));
  // With five fields the first name starts at 6 * 5 + 171 = 201 in this layout.
  EXPECT_EQ(c.nameOffset, 6 * 5 + 171);
  ASSERT_TRUE(PdxFieldNext(t, c));
  ASSERT_TRUE(PdxFieldNext(t, c));
  EXPECT_EQ(c.name.str(), "Pocet");
  // Record offsets add up the sizes of the fields before: 40 for Parcela and 4 for Datum. Prior
  // has to take the same sizes off again, which the steps back to 40 check.
  EXPECT_EQ(c.recOffset, 44);
  ASSERT_TRUE(PdxFieldPrior(t, c));
  EXPECT_EQ(c.name.str(), "Datum");
  EXPECT_EQ(c.recOffset, 40);
  ASSERT_TRUE(PdxFieldPrior(t, c));
  EXPECT_FALSE(PdxFieldPrior(t, c));
  EXPECT_FALSE(PdxFieldFind(t, c, Str255("Nic")));
  PdxTableClose(t);
}

TEST_F(Paradox, DamagedHeadersAreRefused) {
  const std::string base = MakeParcels("vzor");
  std::string good;
  {
    std::ifstream in(base + ".db", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // An empty table is a header of 2048 bytes and one block of 2048.
  ASSERT_EQ(good.size(), 4096u);
  // Each row overwrites bytes at a header offset, numbers little-endian, or cuts the file to a
  // length; cut 0 means no cut. From byte 120 on, each field has a type byte and a size byte: 39
  // at 121 shortens Parcela, so the sizes add up to 61 against a record size of 62. Bytes 0x10
  // 0x27 at offset 6 claim 10000 records.
  struct Case {
    const char* what;
    int offset;
    std::vector<uint8_t> bytes;
    size_t cut;
  } cases[] = {
      {"record size 0", 0, {0, 0}, 0},
      {"record size 2049", 0, {0x01, 0x08}, 0},
      {"header size 1024", 2, {0x00, 0x04}, 0},
      {"no fields", 33, {0}, 0},
      {"sizes do not add up", 121, {39}, 0},
      {"date of 3 bytes", 123, {3}, 0},
      {"records beyond the blocks", 6, {0x10, 0x27}, 0},
      {"cut short", 0, {}, 3000},
      {"header only half", 0, {}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the good bytes again, so a refusal comes from that one damage alone.
    std::string bad = good;
    for (size_t i = 0; i < c.bytes.size(); ++i) bad[size_t(c.offset) + i] = char(c.bytes[i]);
    if (c.cut) bad.resize(c.cut);
    dir.write("vadna.db", bad);
    TPdxTable t;
    t.name = dir.file("vadna.db");
    EXPECT_EQ(PdxTableOpen(t), 2);
    // A refused open must not leave the file open.
    EXPECT_EQ(t.file, plat::kInvalidHandle);
  }
  TPdxTable t;
  t.name = dir.file("zadna.db");
  EXPECT_EQ(PdxTableOpen(t), 1);

  // Nine fields of 255 bytes make a record of 2295, more than the 2042 bytes a block has after its
  // 6-byte header.
  const TPdxFieldDef tooBig[] = {{"A", kPdxAlpha, 255}, {"B", kPdxAlpha, 255}, {"C", kPdxAlpha, 255},
                                 {"D", kPdxAlpha, 255}, {"E", kPdxAlpha, 255}, {"F", kPdxAlpha, 255},
                                 {"G", kPdxAlpha, 255}, {"H", kPdxAlpha, 255}, {"I", kPdxAlpha, 255}};
  EXPECT_EQ(PdxTableCreate(Str255(dir.file("x.db")), tooBig, 9), 3);
  const TPdxFieldDef twice[] = {{"A", kPdxAlpha, 5}, {"A", kPdxShort, 0}};
  EXPECT_EQ(PdxTableCreate(Str255(dir.file("x.db")), twice, 2), 3);
  const TPdxFieldDef badType[] = {{"A", 4, 5}};
  EXPECT_EQ(PdxTableCreate(Str255(dir.file("x.db")), badType, 1), 3);
}

TEST_F(Paradox, RecordPositionsAcrossBlocks) {
  const TPdxFieldDef f[] = {{"A", kPdxAlpha, 200}, {"B", kPdxAlpha, 200}, {"C", kPdxAlpha, 200},
                            {"D", kPdxAlpha, 200}, {"E", kPdxAlpha, 200}, {"F", kPdxAlpha, 200},
                            {"G", kPdxAlpha, 200}, {"H", kPdxAlpha, 200}, {"I", kPdxAlpha, 200},
                            {"J", kPdxAlpha, 200}};
  ASSERT_EQ(PdxTableCreate(Str255(dir.file("velke.db")), f, 10), 0);
  TPdxTable t;
  Open(t, dir.file("velke"));
  TPdxRecPos pos;
  // Records of 2000 bytes fill one block each, so the third stands behind the file header, two
  // whole blocks and its own 6-byte block header. The first append uses the block the new table
  // already has, which makes four units of 2048 in all.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PdxRecAppend(t, pos));
  EXPECT_EQ(pos.offset, 2048 + 6 + 2 * 2048);  // one 2000-byte record a block
  EXPECT_EQ(t.fileSize, 4 * 2048);
  PdxTableClose(t);
}

// Appends and moving deletions keep the record count and the block chain in
// step; the table reopens with the records it should have.
TEST_F(Paradox, AppendAndDeleteKeepTheBlocks) {
  const std::string base = MakeParcels("bloky", 3);  // two records a block
  TPdxTable t;
  Open(t, base);
  for (int i = 1; i <= 5; ++i) {
    TPdxRecPos pos;
    ASSERT_TRUE(PdxRecAppend(t, pos));
    ASSERT_TRUE(Write(t, int16_t(i), "Parcela", "P" + std::to_string(i)));
  }
  TPdxRecPos first;
  ASSERT_TRUE(PdxRecGoto(t, 2, first));
  // Record 5, the last, moves into slot 2 and the count falls to 4. That empties the third block,
  // as the five records lay in blocks as 2, 2 and 1.
  ASSERT_TRUE(PdxRecDeleteMove(t, first));
  EXPECT_TRUE(PdxTakeError());
  // Taking the flag also clears it, so a second call has nothing to report.
  EXPECT_FALSE(PdxTakeError());
  EXPECT_EQ(Read(t, 2, "Parcela"), "P5");
  // The count goes from 4 to 2, which empties the second block too, and only P1 and the moved P5
  // remain.
  ASSERT_TRUE(PdxRecDropLast(t));
  ASSERT_TRUE(PdxRecDropLast(t));
  PdxTableClose(t);

  Open(t, base);
  EXPECT_EQ(t.recCount, 2);
  EXPECT_EQ(Read(t, 1, "Parcela"), "P1");
  EXPECT_EQ(Read(t, 2, "Parcela"), "P5");
  TPdxRecPos pos;
  EXPECT_FALSE(PdxRecGoto(t, 3, pos));
  ASSERT_TRUE(PdxRecAppend(t, pos));
  EXPECT_EQ(pos.recNo, 3);
  ASSERT_TRUE(PdxRecFirst(t, pos));
  // Starts at 1 because PdxRecFirst already stands on a record.
  int seen = 1;
  while (PdxRecNext(t, pos)) ++seen;
  EXPECT_EQ(seen, 3);
  PdxTableClose(t);
}

// ---- PIF indexes --------------------------------------------------------------

class PifIndex : public Paradox {
 protected:
  // A table of the given parcel names (Parcela) and areas (Plocha).
  std::string Fill(const std::string& name, const std::vector<std::string>& keys) {
    // The table is filled and closed before its base name is returned, so an index can open the
    // same file afterwards.
    const std::string base = MakeParcels(name);
    TPdxTable t;
    Open(t, base);
    for (size_t i = 0; i < keys.size(); ++i) {
      TPdxRecPos pos;
      EXPECT_TRUE(PdxRecAppend(t, pos));
      Write(t, pos.recNo, "Parcela", keys[i]);
      // Areas fall as record numbers rise (100, 99, 98 and so on), so an order by Plocha runs
      // opposite to the record numbers.
      Write(t, pos.recNo, "Plocha", std::to_string(100 - int(i)));
    }
    PdxTableClose(t);
    return base;
  }

  static std::vector<int16_t> Order(TPifIndex& x, uint16_t s) {
    std::vector<int16_t> r;
    // Only the order half of the position matters here; PifEntryFirst sets the entry. Every entry
    // is visited through the walking calls, so their checks are exercised as well.
    TPifPos p = PifMakePos(s, 0);
    for (bool ok = PifEntryFirst(x, p); ok; ok = PifEntryNext(x, p)) r.push_back(PifGetRecNo(x, p));
    return r;
  }
};

TEST_F(PifIndex, CreateFindInsertAndDelete) {
  const std::string base = Fill("katastr", {"C", "A", "D", "B"});
  TPifIndex x;
  PifSetNames(x, Str255(base));
  ASSERT_EQ(PifCreate(x, Str255("Plocha")), 0);
  EXPECT_EQ(x.key0.str(), "Plocha");
  EXPECT_EQ(x.key1.str(), "Parcela");
  // By name: A is record 2, B is 4, C is 1, D is 3. The order by area compares texts, and it comes
  // out by value because numbers read right-aligned in 16 characters: "97.0" has one more leading
  // zero character than "100.0" and sorts first. Without the filling, "100.0" would come before
  // "97.0".
  EXPECT_EQ(Order(x, 1), (std::vector<int16_t>{2, 4, 1, 3}));
  EXPECT_EQ(Order(x, 0), (std::vector<int16_t>{4, 3, 2, 1}));  // 97 .. 100

  TPifPos p = 0;
  ASSERT_TRUE(PifFindText(x, 1, Str255("D"), p));
  EXPECT_EQ(PifGetRecNo(x, p), 3);
  EXPECT_FALSE(PifFindText(x, 1, Str255("E"), p));

  // Two more "B": each goes right after the first "B".
  for (int i = 0; i < 2; ++i) {
    TPdxRecPos rec;
    ASSERT_TRUE(PifRecAppend(x, rec));
    // The key field is written before PifAddRecord, which places the record by its key text.
    ASSERT_TRUE(Write(x.table, rec.recNo, "Parcela", "B"));
    TPifPos q = PifMakePos(1, 0);
    ASSERT_TRUE(PifAddRecord(x, rec, q));
  }
  // Record 5 goes in behind 4, then record 6 also directly behind 4, so equal keys do not stand in
  // the order they were added.
  EXPECT_EQ(Order(x, 1), (std::vector<int16_t>{2, 4, 6, 5, 1, 3}));

  // Deleting record 1 moves record 6 into its slot: its entries follow.
  TPifPos d = PifMakePos(1, 5);
  ASSERT_EQ(PifGetRecNo(x, d), 1);
  ASSERT_TRUE(PifDeleteRecord(x, d));
  EXPECT_EQ(x.count, 5);
  // Entry 5, record 1, drops out and the entry that named record 6 now says 1: 2, 4, 6, 5, 1, 3
  // becomes 2, 4, 1, 5, 3.
  EXPECT_EQ(Order(x, 1), (std::vector<int16_t>{2, 4, 1, 5, 3}));
  EXPECT_EQ(Read(x.table, 1, "Parcela"), "B");
  PifClose(x);

  // The file holds what the routines answered.
  PifSetNames(x, Str255(base));
  ASSERT_EQ(PifOpen(x, Str255("")), 0);
  EXPECT_EQ(Order(x, 1), (std::vector<int16_t>{2, 4, 1, 5, 3}));
  EXPECT_EQ(Order(x, 0).size(), 5u);
  TPifPos first = PifMakePos(1, 1);
  ASSERT_TRUE(PifEntryGoto(x, first, 1));
  // A step back from the first entry fails and leaves the position where it was.
  EXPECT_FALSE(PifEntryPrior(x, first));
  EXPECT_EQ(LoWord16(first), 1);
  PifClose(x);
}

TEST_F(PifIndex, SearchComparesSixteenCharacters) {
  const std::string base = Fill("dlouhe", {"ABCDEFGHIJKLMNOPQRST", "Kratky"});
  TPifIndex x;
  PifSetNames(x, Str255(base));
  ASSERT_EQ(PifCreate(x, Str255("")), 0);
  TPifPos p = 0;
  // The search text and the key agree in their first 16 characters, A to P, and differ only after
  // them. The next search shows that trailing blanks do not count either.
  EXPECT_TRUE(PifFindText(x, 0, Str255("ABCDEFGHIJKLMNOPxyz"), p));
  EXPECT_EQ(PifGetRecNo(x, p), 1);
  EXPECT_TRUE(PifFindText(x, 0, Str255("Kratky   "), p));
  PifClose(x);
}

TEST_F(PifIndex, OpeningWithAnotherKeyRebuildsOrderZero) {
  const std::string base = Fill("klice", {"B", "A"});
  TPifIndex x;
  PifSetNames(x, Str255(base));
  ASSERT_EQ(PifCreate(x, Str255("")), 0);
  PifClose(x);
  // The names set by PifSetNames outlast PifClose, so the index opens again without them being set
  // anew.
  ASSERT_EQ(PifOpen(x, Str255("Plocha")), 0);
  EXPECT_EQ(x.key0.str(), "Plocha");
  EXPECT_EQ(x.key1.str(), "Parcela");
  // Record 1 is "B" with area 100 and record 2 is "A" with 99, so both orders list 2 before 1.
  EXPECT_EQ(Order(x, 0), (std::vector<int16_t>{2, 1}));
  EXPECT_EQ(Order(x, 1), (std::vector<int16_t>{2, 1}));
  PifClose(x);
  EXPECT_EQ(PifOpen(x, Str255("Nic")), 3);
  // The failed open must also close the index file it had opened.
  EXPECT_EQ(x.file, plat::kInvalidHandle);
}

// The question hook is a plain function pointer that carries no data of its own, so the answer to
// give and the count of questions are kept in globals.
int gAsked = 0;
int gAnswer = 'A';
int Ask(int16_t title, int16_t text, int16_t status) {
  EXPECT_EQ(title, kMsgPifCountTitle);
  EXPECT_EQ(text, kMsgPifCountText);
  EXPECT_EQ(status, kMsgPifCountStatus);
  ++gAsked;
  return gAnswer;
}

TEST_F(PifIndex, CountCheckAsksOnlyWhenTheCountsDiffer) {
  const std::string base = Fill("pocty", {"A", "B", "C"});
  TPifConsole hooks;
  hooks.askKey = Ask;
  PifSetConsole(hooks);
  gAsked = 0;
  TPifIndex x;
  PifSetNames(x, Str255(base));
  bool rebuilt = false;
  // With no index file there are no counts to compare: a new index is built and nothing is asked.
  ASSERT_EQ(PifCheckOpen(x, Str255(""), rebuilt), 0);
  EXPECT_TRUE(rebuilt);  // there was none
  PifClose(x);
  ASSERT_EQ(PifCheckOpen(x, Str255(""), rebuilt), 0);
  EXPECT_FALSE(rebuilt);
  EXPECT_EQ(gAsked, 0);
  // One record more in the table than in the index.
  TPdxRecPos rec;
  // The record is added through the table routine, past the index, which leaves 4 records against
  // 3 entries.
  ASSERT_TRUE(PdxRecAppend(x.table, rec));
  ASSERT_TRUE(Write(x.table, rec.recNo, "Parcela", "D"));
  PifClose(x);
  // The row order matters: Esc and 'n' leave the old index as it is, so the next row meets the
  // difference again, while 'a' rebuilds it and ends the difference. The lower-case keys match the
  // first letters of "ANO" and "NE". After Esc only the result is checked, so the last two values
  // of that row are not used.
  struct Case {
    int key;
    int result;
    bool rebuilt;
    int16_t count;
  } cases[] = {{27, 2, false, 3}, {'n', 0, false, 3}, {'a', 0, true, 4}};
  for (const Case& c : cases) {
    gAnswer = c.key;
    gAsked = 0;
    EXPECT_EQ(PifCheckOpen(x, Str255(""), rebuilt), c.result);
    EXPECT_EQ(gAsked, 1);
    if (c.result == 0) {
      EXPECT_EQ(rebuilt, c.rebuilt);
      EXPECT_EQ(x.count, c.count);
    }
    PifClose(x);
  }
}

TEST_F(PifIndex, FolderOfTheIndexes) {
  TPifIndex x;
  PifFolderSwitch(1);
  PifSetNames(x, Str255("C:\\DATA\\PARCELS"));
  // Without the configured folder the index stays beside the table.
  EXPECT_EQ(x.fileName.str(), "C:\\DATA\\PARCELS.PIF");
  EXPECT_EQ(x.table.name.str(), "C:\\DATA\\PARCELS.DB");
  Str255 base;
  PdxTableBaseName(x, base, 255);
  EXPECT_EQ(base.str(), "C:\\DATA\\PARCELS");

  // With the folder configured the index lives there under the last part.
  CfgPathsInit(dir.path());
  // The file is written after CfgPathsInit, yet the next PifSetNames must already find the
  // setting.
  dir.write("voxt.cfg", "[ROOT]\nPATHPIFPDOX=" + dir.file("indexy") + "\n");
  PifSetNames(x, Str255("C:\\DATA\\PARCELS"));
  EXPECT_EQ(x.fileName.str(), dir.file("indexy/PARCELS.PIF"));
  // With the switch off, the configured folder is ignored.
  PifFolderSwitch(0);
  PifSetNames(x, Str255("C:\\DATA\\PARCELS"));
  EXPECT_EQ(x.fileName.str(), "C:\\DATA\\PARCELS.PIF");
  // The configuration path is process-wide too, and SetUp does not reset it, so it is cleared
  // here.
  CfgPathsInit("");
}

TEST_F(PifIndex, LookupAndStoreByKeyAndNumber) {
  const std::string base = MakeParcels("obce");
  const std::string czech = plat::Utf8ToOem(kCzech);
  int16_t n = 0;
  // Number 0 asks for a search by key text. The table is empty, so a record with that key is added
  // and its number comes back in n.
  ASSERT_EQ(PdxStore(Str255(base), Str255("Parcela"), n, Str255("1024/3"), Str255("Plocha"), Str255("512.25")), 0);
  EXPECT_EQ(n, 1);
  n = 0;
  // The field stored is the key field itself, so the new record ends with the Czech text as its
  // key and "77" is gone. That is why the cases below find record 2 by the Czech text.
  ASSERT_EQ(PdxStore(Str255(base), Str255("Parcela"), n, Str255("77"), Str255("Parcela"), Str255(czech)), 0);
  EXPECT_EQ(n, 2);

  // Record numbers above 0 select directly, and a number past the end comes back unchanged with
  // result 4. Number fields arrive here without the leading zero characters that PdxReadFieldText
  // gives.
  struct Case {
    int16_t recNo;
    const char* key;
    const char* field;
    int result;
    std::string text;
    int16_t foundNo;
  } cases[] = {
      {0, "1024/3", "Plocha", 0, "512.25", 1},
      {0, "1024/3", "Cena", 0, "0.0", 1},
      {2, "", "Parcela", 0, czech, 2},
      {0, czech.c_str(), "Parcela", 0, czech, 2},
      {0, "9", "Plocha", 4, "", 0},
      {3, "", "Plocha", 4, "", 3},
      {1, "", "Nic", 3, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "/" + c.field);
    int16_t rec = c.recNo;
    Str255 key(c.key), text;
    EXPECT_EQ(PdxLookup(Str255(base), Str255("Parcela"), rec, key, 255, Str255(c.field), text, 255), c.result);
    EXPECT_EQ(text.str(), c.text);
    EXPECT_EQ(rec, c.foundNo);
  }
  int16_t rec = 1;
  Str255 key;
  Str255 text;
  ASSERT_EQ(PdxLookup(Str255(base), Str255("Parcela"), rec, key, 255, Str255("Plocha"), text, 255), 0);
  // When the record is chosen by number, its key text is handed back in keyText.
  EXPECT_EQ(key.str(), "1024/3");
  rec = 1;
  EXPECT_EQ(PdxStore(Str255(base), Str255("Parcela"), rec, Str255(""), Str255("Datum"), Str255("32.13.2020")), 5);
}

#ifdef HAVE_PXLIB
// pxlib, an independent reader, reads our tables: fields, every record after
// appends and a moving deletion, Czech text in the table's code page.
TEST_F(Paradox, PxlibReadsOurTables) {
  const std::string base = MakeParcels("pxlib", 3);
  TPdxTable t;
  Open(t, base);
  const std::string czech = plat::Utf8ToOem(kCzech);
  for (int i = 1; i <= 6; ++i) {
    TPdxRecPos pos;
    ASSERT_TRUE(PdxRecAppend(t, pos));
    Write(t, pos.recNo, "Parcela", i == 3 ? czech : "P" + std::to_string(i));
    // Areas run from -25 to 25 in steps of 10, so both signs of the stored number form are read
    // back.
    Write(t, pos.recNo, "Plocha", std::to_string(i * 10 - 35));
    Write(t, pos.recNo, "Pocet", std::to_string(-i));
    Write(t, pos.recNo, "Datum", "01.01.2010");
  }
  TPdxRecPos second;
  PdxRecGoto(t, 2, second);
  ASSERT_TRUE(PdxRecDeleteMove(t, second));
  PdxTableClose(t);

  PX_boot();
  pxdoc_t* px = PX_new();
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(PX_open_file(px, (base + ".db").c_str()), 0);
  // pxlib converts to UTF-8, so its texts can be compared with kCzech directly.
  PX_set_targetencoding(px, "UTF-8");
  ASSERT_EQ(PX_get_num_fields(px), 8);
  ASSERT_EQ(PX_get_num_records(px), 5);
  pxfield_t* f = PX_get_fields(px);
  EXPECT_STREQ(f[0].px_fname, "Parcela");
  EXPECT_STREQ(f[4].px_fname, "Plocha");
  std::vector<char> rec(size_t(PX_get_recordsize(px)));
  const char* names[] = {"P1", "P6", kCzech, "P4", "P5"};
  // The original number of the record now in each slot: the sixth took the place of the deleted
  // second. The expected count and area follow from it, for slot 2 they are -6 and 25.
  const int values[] = {1, 6, 3, 4, 5};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(PX_get_record(px, i, rec.data()), nullptr);
    char* s = nullptr;
    ASSERT_GT(PX_get_data_alpha(px, rec.data(), f[0].px_flen, &s), 0);
    EXPECT_STREQ(s, names[i]);
    // pxlib allocated the text, so it is given back through the document's own free function.
    px->free(px, s);
    long day = 0;
    ASSERT_GT(PX_get_data_long(px, rec.data() + 40, 4, &day), 0);
    EXPECT_EQ(day, PdxDayOrdinal(2010, 1, 1));
    short cnt = 0;
    ASSERT_GT(PX_get_data_short(px, rec.data() + 44, 2, &cnt), 0);
    EXPECT_EQ(cnt, -values[i]);
    double area = 0;
    ASSERT_GT(PX_get_data_double(px, rec.data() + 54, 8, &area), 0);
    EXPECT_EQ(area, values[i] * 10 - 35);
  }
  PX_close(px);
  PX_delete(px);
  PX_shutdown();
}
#endif

}  // namespace
