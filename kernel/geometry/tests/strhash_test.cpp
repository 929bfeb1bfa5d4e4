// String-keyed hash tables in drawing chunks: adding, finding, iterating and
// freeing entries and their data chains.

#include "kernel/geometry/strhash.h"

#include <string>
#include <vector>

#include "dwg_fixture.h"

namespace {

class StrHashTest : public DwgTest {
 protected:
  void SetUp() override {
    DwgTest::SetUp();
    StrHashInit(table_, kStrHashMaxKey);
  }
  bool Add(const std::string& key, int32_t value, bool& added) {
    return StrHashAdd(table_, Str255(key), kStrHashMaxKey, value, added);
  }
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    TStrHashCursor cur;
    for (TLglAddr e = StrHashFirst(table_, cur); !IsNil(e); e = StrHashNext(table_, cur)) {
      Str255 k;
      EXPECT_TRUE(StrHashEntryKey(table_, e, k, 255));
      keys.push_back(k.str());
    }
    return keys;
  }
  TStrHash table_;
};

TEST_F(StrHashTest, BucketIsCharacterSumModulo41) {
  EXPECT_EQ(StrHashIndex(Str255("")), 0);
  EXPECT_EQ(StrHashIndex(Str255("A")), 65 % 41);
  EXPECT_EQ(StrHashIndex(Str255("AB")), StrHashIndex(Str255("BA")));
  std::string longest(63, char(255));
  EXPECT_EQ(StrHashIndex(Str255(longest)), (63 * 255) % 41);
}

TEST_F(StrHashTest, AddFindAndKeepFirstValue) {
  bool added = false;
  ASSERT_TRUE(Add("WALLS", 111, added));
  EXPECT_TRUE(added);
  ASSERT_TRUE(Add("WALLS", 222, added));
  EXPECT_FALSE(added);
  int32_t v = 0;
  ASSERT_TRUE(StrHashFind(table_, Str255("WALLS"), 0, v));
  EXPECT_EQ(v, 111);
  EXPECT_EQ(Keys(), std::vector<std::string>{"WALLS"});
  // Case matters.
  EXPECT_FALSE(StrHashFind(table_, Str255("walls"), 0, v));
  ASSERT_TRUE(Add("walls", 333, added));
  EXPECT_TRUE(StrHashFind(table_, Str255("walls"), 0, v));
  EXPECT_EQ(v, 333);
  // A longer key sharing a prefix is another key.
  EXPECT_FALSE(StrHashFind(table_, Str255("WALL"), 0, v));
}

TEST_F(StrHashTest, SameBucketNewestFirstAndLookupOutputs) {
  bool added;
  ASSERT_TRUE(Add("AB", 1, added));
  ASSERT_TRUE(Add("BA", 2, added));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"BA", "AB"}));
  int16_t bucket = -1;
  int32_t v = 0;
  TLglAddr entry;
  ASSERT_TRUE(StrHashLookup(table_, Str255("AB"), 0, bucket, v, entry));
  EXPECT_EQ(bucket, StrHashIndex(Str255("AB")));
  EXPECT_EQ(v, 1);
  int32_t ev = 0;
  ASSERT_TRUE(StrHashEntryValue(table_, ev, entry));
  EXPECT_EQ(ev, 1);
  EXPECT_FALSE(StrHashEntryValue(table_, ev, kNilAddr));
  bucket = -1;
  EXPECT_FALSE(StrHashLookup(table_, Str255("ZZ"), 0, bucket, v, entry));
  EXPECT_EQ(bucket, StrHashIndex(Str255("ZZ")));
}

TEST_F(StrHashTest, EmptyTableIteratesToNil) {
  TStrHashCursor cur;
  EXPECT_TRUE(IsNil(StrHashFirst(table_, cur)));
  EXPECT_TRUE(IsNil(StrHashNext(table_, cur)));
}

TEST_F(StrHashTest, KeysOverTheLimitAreRefused) {
  bool added = true;
  std::string k63(63, 'K'), k64(64, 'K');
  EXPECT_FALSE(Add(k64, 5, added));
  EXPECT_FALSE(added);
  int32_t v;
  EXPECT_FALSE(StrHashFind(table_, Str255(k64), 0, v));
  ASSERT_TRUE(Add(k63, 6, added));
  EXPECT_TRUE(StrHashFind(table_, Str255(k63), 0, v));
  EXPECT_EQ(v, 6);
  EXPECT_EQ(Keys(), std::vector<std::string>{k63});
}

TEST_F(StrHashTest, FreeReleasesEntriesAndTheirDataChains) {
  std::vector<TLglAddr> data, entries;
  for (int i = 0; i < 60; ++i) {
    TLglAddr d;
    ASSERT_TRUE(BlockChainAlloc(file_, d, 2, true));
    data.push_back(d);
    bool added;
    ASSERT_TRUE(Add("LAYER" + std::to_string(i), int32_t(LglAddrToU32(d)), added));
  }
  TStrHashCursor cur;
  for (TLglAddr e = StrHashFirst(table_, cur); !IsNil(e); e = StrHashNext(table_, cur))
    entries.push_back(e);
  ASSERT_EQ(entries.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    int32_t v;
    ASSERT_TRUE(StrHashFind(table_, Str255("LAYER" + std::to_string(i)), 0, v));
    EXPECT_TRUE(LglAddrEqual(LglAddrFromU32(uint32_t(v)), data[i]));
  }
  StrHashFree(table_);
  for (const TLglAddr& e : entries) EXPECT_FALSE(BlockInUse(file_, e));
  for (const TLglAddr& d : data) EXPECT_FALSE(BlockInUse(file_, d));
  StrHashInit(table_, kStrHashMaxKey);
  EXPECT_TRUE(Keys().empty());
}

}  // namespace
