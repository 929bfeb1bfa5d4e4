// The dialogs' choice lists and the stored texture names.
#include <cstring>
#include <fstream>

#include "ini_fixture.h"
#include "roofgen.h"

namespace {

using ListsTest = OlderIniTest;

// Checks the choice lists and the texture names by calling the library directly, against texts of
// the string table or names the test has just stored. The list tests fix count, order and codes,
// the limit of the buffer and the null at the end. The texture tests store a name, read it, change
// the file and read again: an old answer shows that the name was kept, and a new one after the
// caches are emptied shows that the file was read.
TEST_F(ListsTest, RoofFormListGivesEightNamesAndCodes) {
  int32_t count = 0;
  const int32_t* codes = nullptr;
  char buffer[1024];
  ASSERT_EQ(Dach32HoleTypenInfo(&count, buffer, &codes), 1);
  EXPECT_EQ(count, 8);
  const int32_t expected[8] = {-1, 0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(codes[i], expected[i]);
  std::string want;
  for (int32_t id : {62146, 62140, 62141, 62142, 62143, 62144, 62145, 62163}) want += T(id) + "|";
  EXPECT_EQ(std::string(buffer), want);
  EXPECT_EQ(T(62143), "Kr\xFCppelwalmdach");  // served in CP1250
}

TEST_F(ListsTest, RoofFormListStaysWithinTheDialogsBuffer) {
  const std::filesystem::path table = dir_ / "strings.txt";
  {
    // The inner block closes the stream, so the table is written out before it is loaded.
    std::ofstream out(table);
    for (int32_t id : {62146, 62140, 62141, 62142, 62143, 62144, 62145, 62163})
      out << id << "\t" << std::string(300, 'x') << "\n";
  }
  ASSERT_EQ(dc_load_string_table(table.c_str()), 0);
  char buffer[1100];
  // Eight names of 255 characters with their bars would need 2048 bytes. The filler at index 1024,
  // the first byte past the limit, must therefore survive.
  std::memset(buffer, 'Z', sizeof buffer);
  int32_t count = 0;
  ASSERT_EQ(Dach32HoleTypenInfo(&count, buffer, nullptr), 1);
  const std::string got(buffer);
  EXPECT_LT(got.size(), 1024u);
  EXPECT_EQ(got.substr(0, 256), std::string(255, 'x') + "|");  // a name is cut at 255
  EXPECT_EQ(buffer[1023 + 1], 'Z');
}

TEST_F(ListsTest, DormerKindListEndsWithNull) {
  int32_t count = 0;
  // Without a place for the table the call returns 0 but still reports the count.
  EXPECT_EQ(GaubenHoleInfos(&count, nullptr), 0);
  EXPECT_EQ(count, 8);
  char** table = nullptr;
  ASSERT_EQ(GaubenHoleInfos(&count, &table), 1);
  const int32_t ids[8] = {61859, 61861, 61873, 61860, 61872, 61874, 61876, 61883};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(std::string(table[i]), T(ids[i]));
  EXPECT_EQ(table[8], nullptr);
  GaubenFreeAll();  // releases the table (the sanitizer build would tell)
}

TEST_F(ListsTest, RoofTexturesAreReadOnceUntilInvalidated) {
  const std::string dach = T(61723), czech = CzechCp1250();
  String(dach, T(61733), czech);
  String(dach, T(61736), "Trám");
  int32_t count = 0;
  Dach32GetTexture(nullptr, &count);
  EXPECT_EQ(count, 4);
  String(dach, T(61733), "Taška");  // the count alone read nothing
  const char* names[4] = {};
  Dach32GetTexture(names, &count);
  EXPECT_EQ(std::string(names[0]), "Taška");
  EXPECT_EQ(std::string(names[1]), "");
  EXPECT_EQ(std::string(names[3]), "Trám");
  // The names were filled by the read above, so this change stays unseen until the invalidation.
  String(dach, T(61733), czech);
  Dach32GetTexture(names, &count);
  EXPECT_EQ(std::string(names[0]), "Taška");
  Dach32InvalidiereGenerelles();
  Dach32GetTexture(names, &count);
  EXPECT_EQ(std::string(names[0]), czech);
}

TEST_F(ListsTest, RoofTexturesWithoutFileAreEmptyAndNotCached) {
  const char* names[4] = {"?", "?", "?", "?"};
  int32_t count = 0;
  Dach32GetTexture(names, &count);
  for (const char* n : names) EXPECT_STREQ(n, "");
  // The empty names above were not kept, so a name stored now is found without an invalidation.
  String(T(61723), T(61734), "Omítka");
  Dach32GetTexture(names, &count);
  EXPECT_STREQ(names[1], "Omítka");
}

TEST_F(ListsTest, DormerTexturesPerKind) {
  const std::string czech = CzechCp1250();
  String(T(61874), T(61969), czech);
  String(T(61874), T(61970), "Blende");
  String(T(61883), T(61970), "Terasa");
  String(T(61883), T(61969), "nicht gelesen");
  struct Fall {
    int32_t kind;
    std::string first, second;
  };
  // Kind 5 reads both keys, while kind 7 takes its only name from the second key. The kinds run
  // from 0 to 7, so -1 and 8 lie just outside and give empty names, still with a count of 2.
  const Fall faelle[] = {{5, czech, "Blende"}, {7, "Terasa", ""}, {0, "", ""}, {-1, "", ""}, {8, "", ""}};
  for (const Fall& f : faelle) {
    const char* names[2] = {};
    int32_t count = 0;
    GaubenGetTexture(f.kind, names, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(names[0]), f.first) << f.kind;
    EXPECT_EQ(std::string(names[1]), f.second) << f.kind;
  }
  // Filled slots are not read again; names set by the host are handed out.
  String(T(61874), T(61969), "jiná");
  const char* set[2] = {"Nastaveno", "Druhá"};
  GaubenSetTexture(0, set, 2);
  const char* names[2] = {};
  int32_t count = 0;
  GaubenGetTexture(5, names, &count);
  EXPECT_EQ(std::string(names[0]), czech);
  GaubenGetTexture(0, names, &count);
  EXPECT_STREQ(names[0], "Nastaveno");
  // This empties the slots, so the next call reads the changed name from the file.
  GaubenFreeAll();
  GaubenGetTexture(5, names, &count);
  EXPECT_STREQ(names[0], "jiná");
}

}  // namespace
