// The production index file of a table: its reader on sound and damaged
// bytes, tags built from a table, key searches.
#include "commands/building/catalogue/tableindex.h"

#include <gtest/gtest.h>

#include <cstring>

#include "commands/building/catalogue/cattable.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/base/fileutil.h"

#include <functional>

using namespace catalogue;

namespace {

TTableIndex Sample() {
  TTableIndex x;
  x.records = 3;
  x.tags.push_back({"ID", "ID", false, 8, {{IndexKey("A", 8), 2}, {IndexKey("A", 8), 3}, {IndexKey("B", 8), 1}}});
  x.tags.push_back({"NUM", "N", true, 6, {{IndexKey("     7", 6), 1}}});
  return x;
}

void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

TEST(TableIndex, SoundBytesReadBackAsWritten) {
  const TTableIndex x = Sample();
  std::string error;
  const auto back = ParseTableIndex(SerializeTableIndex(x), &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->records, 3u);
  EXPECT_EQ(back->tags, x.tags);
  EXPECT_NE(back->Tag("num"), nullptr);  // tag names ignore case
  EXPECT_EQ(back->Tag("NONE"), nullptr);
}

// Every damage is refused with its reason; none reads past the bytes.
TEST(TableIndex, DamagedBytesAreRefusedWithTheirReason) {
  const std::string sound = SerializeTableIndex(Sample());
  const size_t tag0 = 24, entry0 = tag0 + 29;
  struct Case {
    const char* why;
    std::function<void(std::string&)> damage;
    bool rechecksum;  // the damage is made behind a correct checksum
  } cases[] = {
      {"wrong size", [](std::string& b) { b.resize(10); }, false},
      {"no index signature", [](std::string& b) { b[0] = 'X'; }, false},
      {"unknown version", [](std::string& b) { b[8] = 2; }, false},
      {"too many tags", [](std::string& b) { b[10] = 48; }, false},
      {"length disagrees", [](std::string& b) { b += 'x'; }, false},
      {"checksum disagrees", [](std::string& b) { b.back() ^= 1; }, false},
      {"tag cut short", [](std::string& b) { b[10] = 3; }, false},
      {"bad tag name", [=](std::string& b) { b[tag0] = 11; }, true},
      {"bad tag name", [=](std::string& b) { b[tag0 + 1] = char(0x9A); }, true},
      {"bad tag flags", [=](std::string& b) { b[tag0 + 22] = 2; }, true},
      {"bad key length", [=](std::string& b) { b[tag0 + 23] = 0, b[tag0 + 24] = 0; }, true},
      {"more entries than the file holds", [=](std::string& b) { Put32(b, tag0 + 25, 0x7FFFFFFF); }, true},
      {"record number 0", [=](std::string& b) { Put32(b, entry0, 0); }, true},
      {"entries out of order", [=](std::string& b) { b[entry0 + 4] = 'Z'; }, true},
  };
  for (const Case& c : cases) {
    std::string b = sound;
    c.damage(b);
    if (c.rechecksum) {
      // A damage that a writer could have made: length and checksum fit.
      Put32(b, 20, uint32_t(b.size()));
      std::string body = b.substr(24);
      Put32(b, 16, ~Crc32Update(0xFFFFFFFFu, body.data(), body.size()));
    }
    std::string error;
    EXPECT_FALSE(ParseTableIndex(b, &error).has_value()) << c.why;
    EXPECT_EQ(error, c.why);
  }
}

// Keys ignore leading and trailing blanks, so that numbers (right-aligned)
// and texts (left-aligned) are found by their value; case counts.
TEST(TableIndex, KeySearchesFindTheFirstRecordOfAKey) {
  const TTableIndex x = Sample();
  const TIndexTag& id = x.tags[0];
  struct Case {
    const char* value;
    uint32_t recNo;
  } cases[] = {{"A", 2}, {"  A  ", 2}, {"B", 1}, {"a", 0}, {"C", 0}, {"", 0}, {"ABCDEFGHI", 0}};
  for (const Case& c : cases) EXPECT_EQ(IndexSeek(id, c.value), c.recNo) << c.value;
  EXPECT_EQ(IndexSeek(x.tags[1], "7"), 1u);
}

class TableIndexFiles : public CatalogueTest {};

TEST_F(TableIndexFiles, TagsAreBuiltFromTheLiveRecordsOfATable) {
  Table("T", {{"ID", 'C', 40}, {"N", 'N', 6}}, {{"B", "3"}, {"A", "10"}, {"B", "2"}, {kCzech, "1"}});
  TCatTable t(Db("T.dbf"));
  t.MarkDeleted(3);
  const auto plain = BuildIndexTag(t, "ID", "id", false);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->field, "ID");
  EXPECT_EQ(plain->entries.size(), 3u);
  EXPECT_EQ(IndexSeek(*plain, "B"), 1u);
  const auto unique = BuildIndexTag(t, "ID", "ID", true);
  EXPECT_EQ(unique->entries.size(), 2u);  // one B: the first
  const auto num = BuildIndexTag(t, "N", "N", false);
  EXPECT_EQ(IndexSeek(*num, "10"), 2u);
  EXPECT_FALSE(BuildIndexTag(t, "X", "NONE", false).has_value());
  // The Czech key is found once its row is live again.
  TCatTable fresh(Db("T.dbf"));
  const auto czech = BuildIndexTag(fresh, "ID", "ID", false);
  EXPECT_EQ(IndexSeek(*czech, fresh.Raw(3, 0)), 4u);
  EXPECT_EQ(fresh.Text(3, 0), A(kCzech));
}

}  // namespace
