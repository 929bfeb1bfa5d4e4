// Table slots over the table engine: create, append, close, open, seek by
// the "INDEXTAG" tag, read and delete; the refused cases.

#include <cmath>
#include <cstring>

#include "libs/dbfread/dbengine.h"
#include "libs/dbfread/tests/dbf_test_util.h"

namespace {

// Drives the Qxxbase_ slot calls against real files in a temporary directory and checks both the
// results and the bytes left on disk. Names and keys go in as a length byte plus text; FieldList
// and Record build the two binary inputs, and their chained calls must follow the table's field
// order. Open slots outlive a test body, so the Slots fixture closes them after each test.
// IndexedSlots starts from four rows and uses the engine directly to define the tag that seeking
// needs. The last test uses the engine without slots.
Bytes Pascal(const std::string& s) {
  Bytes b(1 + s.size());
  b[0] = uint8_t(s.size());
  memcpy(b.data() + 1, s.data(), s.size());
  return b;
}

// A field list of the slot interface: count + 1, then 18-byte entries.
struct FieldList {
  Bytes bytes = Bytes(2, 0);
  FieldList& Add(const std::string& name, char type, int16_t length, int16_t decimals = 0) {
    QxxFieldEntry e{};
    e.name[0] = uint8_t(name.size());
    memcpy(e.name + 1, name.data(), std::min<size_t>(name.size(), 11));
    e.type = type;
    e.length = length;
    e.decimals = decimals;
    const auto* p = reinterpret_cast<const uint8_t*>(&e);
    bytes.insert(bytes.end(), p, p + sizeof e);
    // The stored count is one more than the entries and is rewritten by each Add: after the first
    // one the buffer holds 2 + 18 bytes, so 18 / 18 + 1 = 2.
    const int16_t count = int16_t((bytes.size() - 2) / sizeof e + 1);
    memcpy(bytes.data(), &count, 2);
    return *this;
  }
};

// A record description with its data block.
struct Record {
  QxxRecord rec{};
  Bytes data = Bytes(2048, 0);
  // Offset of the next value in data. Values lie back to back without padding, each taking its
  // full room.
  size_t at = 0;
  std::string codes;
  // rec.data points into the block owned by data. Moving a Record hands that block over, so the
  // pointer stays valid; a copy would still point at the source's block.
  Record() { rec.data = data.data(); }
  // Keeps the codes as a length byte and a blank-separated list: I, T2, F gives "4 2 5" with
  // length 5.
  void Code(char c) {
    if (!codes.empty()) codes += ' ';
    codes += c;
    rec.codes[0] = uint8_t(codes.size());
    memcpy(rec.codes + 1, codes.data(), codes.size());
  }
  // The room includes the length byte, so room 10 holds 9 characters, and the offset moves by the
  // room however short the text is. A lengthByte of 0 or more replaces the true length, to
  // describe a text with a false one.
  Record& Text(char code, const std::string& s, int room, int lengthByte = -1) {
    Code(code);
    data[at] = uint8_t(lengthByte < 0 ? s.size() : size_t(lengthByte));
    memcpy(&data[at + 1], s.data(), s.size());
    at += size_t(room);
    return *this;
  }
  Record& T1(const std::string& s) { return Text('1', s, 10); }
  Record& T2(const std::string& s) { return Text('2', s, 82); }
  Record& T3(const std::string& s, int lengthByte = -1) { return Text('3', s, 257, lengthByte); }
  Record& I(int16_t v) {
    Code('4');
    // Copied bytewise because the offset can be odd, as after a T3 with its 257 bytes.
    memcpy(&data[at], &v, 2);
    at += 2;
    return *this;
  }
  Record& F(float v) {
    Code('5');
    memcpy(&data[at], &v, 4);
    at += 4;
    return *this;
  }
};

class Slots : public ::testing::Test {
 protected:
  // Runs while dir still exists. Results are ignored, since a slot that is already empty answers
  // -1. A slot left open would shift the numbers that TwentyTwoSlotsAtMost expects to start at 0.
  void TearDown() override {
    for (int s = 0; s < kQxxSlots; ++s) Qxxbase_Close(s, 0);
  }
  int32_t Create(const std::string& name, const FieldList& list, bool overwrite = false) {
    const Bytes n = Pascal(dir / name);
    return Qxxbase_Create(n.data(), 0, list.bytes.data(), overwrite ? 1 : 0);
  }
  int32_t Open(const std::string& name) {
    const Bytes n = Pascal(dir / name);
    return Qxxbase_Open(n.data(), 0);
  }
  // A pen-table-like table: NR N 3, NAME C 20, WIDTH N 5 2.
  FieldList PenFields() {
    FieldList l;
    // A record is 1 deletion byte + 3 + 20 + 5 = 29 bytes. The mixed-case names are deliberate
    // input: the table stores them in upper case.
    l.Add("nr", 'N', 3).Add("Name", 'C', 20).Add("width", 'N', 5, 2);
    return l;
  }
  TempDir dir;
};

TEST_F(Slots, CreateAppendCloseWritesTheTable) {
  const int32_t slot = Create("pens.dbf", PenFields());
  ASSERT_GE(slot, 0);
  Record r1;
  r1.I(1).T2("Black").F(0.25f);
  EXPECT_EQ(Qxxbase_AppendRecord(slot, 0, &r1.rec), 0);
  Record r2;
  // -12 just fills the three characters of NR and 12.50 the five of WIDTH; the empty text must
  // become 20 blanks.
  r2.I(-12).T1("").F(12.5f);
  EXPECT_EQ(Qxxbase_AppendRecord(slot, 0, &r2.rec), 0);
  EXPECT_EQ(Qxxbase_Close(slot, 0), 0);
  EXPECT_EQ(Qxxbase_Close(slot, 0), -1) << "closing twice";

  // The header carries a date, so the expected bytes are built with the day of the run.
  uint8_t today[3];
  Today(today);
  EXPECT_EQ(ReadAll(dir / "pens.dbf"),
            ExpectedTable({{"NR", 'N', 3, 0}, {"NAME", 'C', 20, 0}, {"WIDTH", 'N', 5, 2}},
                          {"   1Black                0.25", " -12                    12.50"},
                          today));
}

TEST_F(Slots, OpenAppendsAndNamesWithoutExtension) {
  // A failed Create gives -1, which Close refuses with -1 as well, so this one check covers both
  // calls.
  ASSERT_EQ(Qxxbase_Close(Create("t.dbf", PenFields()), 0), 0);
  // The table is found without its extension and whatever the case on disk.
  const int32_t slot = Open("T");
  ASSERT_GE(slot, 0);
  Record r;
  // The text code describes the caller's room, not the field's: a 257-byte room may feed a
  // 20-character field as long as the text itself fits.
  r.I(7).T3("seven").F(1.0f);
  EXPECT_EQ(Qxxbase_AppendRecord(slot, 0, &r.rec), 0);
  EXPECT_EQ(Qxxbase_Open(Pascal(dir / "t.dbf").data(), 0), -1) << "open already";
  EXPECT_EQ(Qxxbase_Close(slot, 0), 0);
  // The record count is the 32-bit number at offset 4 of the header.
  EXPECT_EQ(DbfGet32(ReadAll(dir / "t.dbf").data() + 4), 1u);
  EXPECT_EQ(Open("missing.dbf"), -1);
}

TEST_F(Slots, TwentyTwoSlotsAtMost) {
  FieldList l;
  l.Add("A", 'C', 2);
  std::vector<int32_t> slots;
  for (int i = 0; i < kQxxSlots; ++i) {
    const int32_t s = Create("t" + std::to_string(i) + ".dbf", l);
    ASSERT_GE(s, 0);
    slots.push_back(s);
  }
  // Slots are handed out from 0 upwards.
  for (int i = 0; i < kQxxSlots; ++i) EXPECT_EQ(slots[size_t(i)], i);
  EXPECT_EQ(Create("extra.dbf", l), -1);
  ASSERT_EQ(Qxxbase_Close(slots[0], 0), 0);
  // Made in the freed slot 0 and closed at once, which frees the slot again and leaves an existing
  // table for the last check.
  ASSERT_EQ(Qxxbase_Close(Create("x.dbf", l), 0), 0);
  // A slot is free here, so the refusal shows that the Create refused for lack of a slot left no
  // table behind.
  EXPECT_EQ(Open("extra.dbf"), -1) << "never created";
  EXPECT_EQ(Open("t0.dbf"), 0) << "the freed slot";
  // x.dbf exists and is closed, so only the lack of a slot can refuse it.
  EXPECT_EQ(Open("x.dbf"), -1) << "all slots open";
}

TEST_F(Slots, ExistingTableNeedsOverwrite) {
  const int32_t slot = Create("e.dbf", PenFields());
  Record r;
  r.I(1).T2("x").F(1.0f);
  ASSERT_EQ(Qxxbase_AppendRecord(slot, 0, &r.rec), 0);
  ASSERT_EQ(Qxxbase_Close(slot, 0), 0);
  const Bytes before = ReadAll(dir / "e.dbf");
  FieldList other;
  other.Add("ONLY", 'C', 5);
  EXPECT_EQ(Create("e.dbf", other), -1);
  EXPECT_EQ(ReadAll(dir / "e.dbf"), before);
  // A file of that name that is no table is not replaced either.
  WriteAll(dir / "junk.dbf", Bytes{'h', 'i'});
  EXPECT_EQ(Create("junk.dbf", other), -1);
  EXPECT_EQ(ReadAll(dir / "junk.dbf"), (Bytes{'h', 'i'}));

  const int32_t again = Create("e.dbf", other, true);
  ASSERT_GE(again, 0);
  EXPECT_EQ(Qxxbase_Close(again, 0), 0);
  // 32 bytes of header, 32 for the one field, two bytes before the records and one after them: 67
  // bytes, so the old record is gone too.
  EXPECT_EQ(ReadAll(dir / "e.dbf").size(), 32u + 32 + 3);
}

TEST_F(Slots, FieldListLimitsAndCallerListKept) {
  FieldList none;
  EXPECT_EQ(Create("n.dbf", none), -1) << "count 1: no fields";
  FieldList many;
  for (int i = 0; i < kQxxMaxFields; ++i) many.Add("F" + std::to_string(i), 'C', 1);
  const Bytes copy = many.bytes;
  const int32_t slot = Create("m.dbf", many);
  ASSERT_GE(slot, 0) << "127 fields";
  EXPECT_EQ(many.bytes, copy) << "the caller's list is not changed";
  EXPECT_EQ(Qxxbase_Close(slot, 0), 0);
  many.Add("F127", 'C', 1);
  EXPECT_EQ(Create("m2.dbf", many), -1) << "128 fields";
  // The list must be refused before a file is made.
  EXPECT_FALSE(FileExists(dir / "m2.dbf"));

  // Each list breaks one rule. The last has "a" and "A", which count as the same name because case
  // is ignored.
  const struct {
    const char* what;
    FieldList list;
  } bad[] = {
      {"unknown type", FieldList().Add("A", 'X', 3)},
      {"length 0", FieldList().Add("A", 'C', 0)},
      {"length 300", FieldList().Add("A", 'C', 300)},
      {"empty name", FieldList().Add("", 'C', 3)},
      {"name twice", FieldList().Add("a", 'C', 3).Add("A", 'N', 3)},
  };
  for (const auto& c : bad) EXPECT_EQ(Create("bad.dbf", c.list), -1) << c.what;
}

TEST_F(Slots, AppendRefusesCodesThatDoNotFit) {
  const int32_t slot = Create("c.dbf", PenFields());
  ASSERT_GE(slot, 0);
  struct Case {
    const char* what;
    Record rec;
  };
  // Each case spoils one field and leaves the other two valid. The table wants code 4 for NR, a
  // text code for NAME and code 5 for WIDTH.
  std::vector<Case> cases;
  // The Record is moved into the vector empty and filled there through back(); later growth of the
  // vector moves it again, which keeps rec.data valid.
  cases.push_back({"text code for a number", Record()});
  cases.back().rec.T1("1").T2("x").F(1.0f);
  cases.push_back({"float code without decimals", Record()});
  cases.back().rec.F(1.0f).T2("x").F(1.0f);
  cases.push_back({"integer code with decimals", Record()});
  cases.back().rec.I(1).T2("x").I(1);
  cases.push_back({"number code for text", Record()});
  cases.back().rec.I(1).I(2).F(1.0f);
  cases.push_back({"text longer than its field", Record()});
  // The text is itself 21 characters long, one more than NAME holds.
  cases.back().rec.I(1).T2("twenty-one characters").F(1.0f);
  cases.push_back({"number wider than its field", Record()});
  cases.back().rec.I(1000).T2("x").F(1.0f);
  cases.push_back({"real wider than its field", Record()});
  // With two decimals this is "123.50", six characters for a field of five.
  cases.back().rec.I(1).T2("x").F(123.5f);
  cases.push_back({"real not a number", Record()});
  cases.back().rec.I(1).T2("x").F(std::nanf(""));
  for (auto& c : cases) EXPECT_EQ(Qxxbase_AppendRecord(slot, 0, &c.rec.rec), -1) << c.what;
  EXPECT_EQ(Qxxbase_Close(slot, 0), 0);
  // A record is refused whole, even when the fields before the bad one would fit.
  EXPECT_EQ(DbfGet32(ReadAll(dir / "c.dbf").data() + 4), 0u) << "nothing appended";
}

TEST_F(Slots, LongTextsAssignedWholeOrCutToTheirRoom) {
  FieldList l;
  l.Add("LONG", 'C', 254).Add("SHORT", 'C', 9);
  const int32_t slot = Create("l.dbf", l);
  ASSERT_GE(slot, 0);
  const std::string text(200, 'x');
  Record r;
  r.T3(text).Text('1', "123456789", 10, 200);  // a bad length byte is cut to 9
  EXPECT_EQ(Qxxbase_AppendRecord(slot, 0, &r.rec), 0);
  // Trailing blanks beyond the field are no loss.
  Record b;
  b.T3("y").T2("abcdefghi   ");
  EXPECT_EQ(Qxxbase_AppendRecord(slot, 0, &b.rec), 0);
  EXPECT_EQ(Qxxbase_Close(slot, 0), 0);
  const Bytes file = ReadAll(dir / "l.dbf");
  // Header 32, two field descriptors 64 and two more bytes put the first record at 98. Its
  // deletion byte comes first, so LONG starts at 99 and SHORT at 99 + 254 = 353.
  const size_t rec1 = 32 + 64 + 2;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[rec1 + 1]), 200), text);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[rec1 + 1 + 254]), 9), "123456789");
  const size_t rec2 = rec1 + 1 + 254 + 9;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[rec2 + 1 + 254]), 9), "abcdefghi");
}

TEST_F(Slots, SlotNumbersAndSecondArgumentChecked) {
  const int32_t slot = Create("s.dbf", PenFields());
  ASSERT_GE(slot, 0);
  Record r;
  r.I(1).T2("x").F(1.0f);
  const Bytes key = Pascal("1");
  // Just below the range, just past it, far past it, and the most negative value.
  for (int32_t bad : {-1, kQxxSlots, 1000, INT32_MIN}) {
    EXPECT_EQ(Qxxbase_Close(bad, 0), -1) << bad;
    EXPECT_EQ(Qxxbase_AppendRecord(bad, 0, &r.rec), -1) << bad;
    EXPECT_EQ(Qxxbase_DeleteRecord(bad, 0, key.data()), -1) << bad;
    EXPECT_EQ(Qxxbase_GetRecord(bad, 0, key.data(), &r.rec), -1) << bad;
  }
  EXPECT_EQ(Qxxbase_Close(slot + 1, 0), -1) << "empty slot";
  EXPECT_EQ(Qxxbase_AppendRecord(slot, 1, &r.rec), -1);
  EXPECT_EQ(Qxxbase_Close(slot, 5), -1);
  const Bytes name = Pascal(dir / "s.dbf");
  EXPECT_EQ(Qxxbase_Open(name.data(), 1), -1);
  EXPECT_EQ(Qxxbase_Create(name.data(), 2, PenFields().bytes.data(), 1), -1);
  // The close refused for its second argument left the slot open, so this one still succeeds.
  EXPECT_EQ(Qxxbase_Close(slot, 0), 0);
}

class IndexedSlots : public Slots {
 protected:
  void SetUp() override {
    slot = Create("idx.dbf", PenFields());
    ASSERT_GE(slot, 0);
    const struct {
      int16_t nr;
      const char* name;
      float width;
    } rows[] = {{3, "Red", 0.5f}, {1, "Black", 0.25f}, {2, "Green", 1.0f}, {2, "Again", 2.0f}};
    // The rows become records 1 to 4 in this order, which is not key order, and NR 2 occurs twice
    // to test equal keys.
    for (const auto& row : rows) {
      Record r;
      r.I(row.nr).T2(row.name).F(row.width);
      ASSERT_EQ(Qxxbase_AppendRecord(slot, 0, &r.rec), 0);
    }
  }
  // The tag file names the field a tag orders by.
  void Tag(const char* tag, const char* field) {
    // The engine refuses a table that is already open, so the slot gives it up first and opens it
    // again once the tag is defined and the engine's own table is closed.
    ASSERT_EQ(Qxxbase_Close(slot, 0), 0);
    EngContext ctx;
    EngInit(&ctx, 0, 0);
    EngTable* t = EngOpen(&ctx, (dir / "idx.dbf").c_str());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(EngTagDefine(t, tag, field), 0);
    ASSERT_EQ(EngClose(t), 0);
    slot = Open("idx.dbf");
    ASSERT_GE(slot, 0);
  }
  // The codes already in out tell the call how to lay out the values, so out must be built with
  // one code for each field before the call.
  int32_t Get(const std::string& key, Record* out) {
    const Bytes k = Pascal(key);
    return Qxxbase_GetRecord(slot, 0, k.data(), &out->rec);
  }
  int32_t slot = -1;
};

TEST_F(IndexedSlots, WithoutTheTagSeekFails) {
  Record r;
  // Codes that match the table, so that only the missing tag can make the seek fail.
  r.I(0).T2("").F(0);
  EXPECT_EQ(Get("1", &r), -1);
  EXPECT_EQ(Qxxbase_DeleteRecord(slot, 0, Pascal("1").data()), -1);
  Tag("OTHERTAG", "NR");
  EXPECT_EQ(Get("1", &r), -1);
}

TEST_F(IndexedSlots, GetRecordByNumericKey) {
  Tag("INDEXTAG", "nr");
  Record r;
  r.I(0).T2("").F(0);
  // Success gives 3, the number of fields and not the record number: Black is record 2, and Red,
  // record 1, gives 3 as well.
  ASSERT_EQ(Get("1", &r), 3);
  int16_t nr;
  // With codes 4 2 5 the integer is at 0, the length byte of NAME at 2, its text from 3, and the
  // float at 2 + 82 = 84.
  memcpy(&nr, &r.data[0], 2);
  EXPECT_EQ(nr, 1);
  EXPECT_EQ(r.data[2], 20) << "the field's full text";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&r.data[3]), 20), "Black               ");
  float w;
  memcpy(&w, &r.data[84], 4);
  EXPECT_FLOAT_EQ(w, 0.25f);
  // Blanks around a numeric key do not matter.
  EXPECT_EQ(Get("  3 ", &r), 3);
  memcpy(&w, &r.data[84], 4);
  EXPECT_FLOAT_EQ(w, 0.5f);
  EXPECT_EQ(Get("4", &r), -1) << "no such key";
  // Equal keys give the first in record order.
  EXPECT_EQ(Get("2", &r), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&r.data[3]), 5), "Green");
}

TEST_F(IndexedSlots, GetRecordRefusesTextBeyondItsRoom) {
  Tag("INDEXTAG", "NAME");
  Record fits;
  fits.I(0).T1("").F(0);  // room 9: "Black" without its trailing blanks
  ASSERT_EQ(Get("Black", &fits), 3);
  EXPECT_EQ(fits.data[2], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&fits.data[3]), 5), "Black");
  // The text occupies bytes 3 to 7. Byte 8 keeps its initial zero, so the trailing blanks were not
  // copied.
  EXPECT_EQ(fits.data[8], 0) << "nothing beyond the text";

  ASSERT_EQ(Qxxbase_Close(slot, 0), 0);
  slot = Open("idx.dbf");
  Record longer;
  // Exactly 20 characters with no trailing blanks to drop, so it cannot fit the room of 9 and must
  // be refused, not cut.
  longer.I(5).T2("A name of twenty ch.").F(1.0f);
  ASSERT_EQ(Qxxbase_AppendRecord(slot, 0, &longer.rec), 0);
  Record r;
  r.I(0).T1("").F(0);
  EXPECT_EQ(Get("A name of twenty ch.", &r), -1);
  Record wrong;
  wrong.T1("").T2("").F(0);
  EXPECT_EQ(Get("Black", &wrong), -1) << "text code for a number";
}

TEST_F(IndexedSlots, DeleteRecordMarksTheFoundRecord) {
  // The tag name is given in lower case here and must still be found.
  Tag("indextag", "NAME");
  EXPECT_EQ(Qxxbase_DeleteRecord(slot, 0, Pascal("Green").data()), 0);
  EXPECT_EQ(Qxxbase_DeleteRecord(slot, 0, Pascal("Green").data()), -1) << "deleted already";
  EXPECT_EQ(Qxxbase_DeleteRecord(slot, 0, Pascal("Blue").data()), -1);
  Record r;
  r.I(0).T2("").F(0);
  EXPECT_EQ(Get("Green", &r), -1);
  EXPECT_EQ(Get("Again", &r), 3);
  ASSERT_EQ(Qxxbase_Close(slot, 0), 0);
  slot = -1;
  // Reads the closed file through the plain table calls, which see deleted records too.
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen((dir / "idx.dbf").c_str(), &h), kDbfOk);
  char rec[29];
  for (int n = 1; n <= 4; ++n) {
    ASSERT_EQ(dbase_dbread(&h, rec, n), kDbfOk);
    // Green was the third row appended; a deleted record stays in place with '*' as its first
    // byte.
    EXPECT_EQ(rec[0], n == 3 ? '*' : ' ') << n;
  }
  EXPECT_EQ(dbase_dbclose(&h), kDbfOk);
}

TEST(Engine, OneUserPerTable) {
  TempDir dir;
  EngContext ctx;
  EngInit(&ctx, 0, 0);
  ctx.errorReport = 0;
  const EngFieldInfo fields[] = {{"A", 'C', 3, 0}, {nullptr, 0, 0, 0}};
  EngTable* t = EngCreate(&ctx, (dir / "u.dbf").c_str(), fields, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(EngCreate(&ctx, (dir / "u.dbf").c_str(), fields, 0), nullptr) << "safety on";
  EXPECT_EQ(EngOpen(&ctx, (dir / "u.dbf").c_str()), nullptr) << "open already";
  // Another process cannot open the locked table.
  const std::string cmd = "flock -n '" + (dir / "u.dbf") + "' true";
  // With -n, flock does not wait: it fails while the lock is held and runs "true" once it is free.
  // The same command succeeding after EngClose shows that the lock, and not the command, caused
  // this failure.
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_EQ(EngClose(t), 0);
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
