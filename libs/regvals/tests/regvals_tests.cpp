// Registry values with the store in a temporary configuration folder.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "libs/regvals/regstore.h"
#include "libs/regvals/regvals.h"
#include "platform/registry/registry.h"

namespace {

using plat::HKEY_CLASSES_ROOT;
using plat::HKEY_CURRENT_USER;

// Runs the registry entries and the store beneath them against a fresh, empty registry for each
// test. SetUp points XDG_CONFIG_HOME at a new temporary folder before any registry object is made,
// and TearDown restores the variable and removes the folder, so tests share no values. Put and
// KeyExists go to plat::Registry directly, to store value types the entries do not write and to
// look for keys without the code under test.
class RegValues : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "regXXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy of
    // the template.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Kept apart from the text, since a variable set to an empty string must come back as set and
    // not be removed.
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  static bool KeyExists(plat::HKEY root, const std::string& path) {
    plat::Registry r(root);
    return r.KeyExists(path);
  }
  static void Put(plat::HKEY root, const std::string& path, const std::string& name, uint32_t type,
                  const void* data, size_t size) {
    plat::Registry r(root);
    ASSERT_TRUE(r.OpenKey(path, true));
    ASSERT_TRUE(r.WriteData(name, type, data, size));
  }
  std::string dir_, old_;
  bool hadOld_ = false;
};

// One read: the value asked for, the buffer before the call, and the result and text expected
// after it.
struct GetKeyCase {
  const char* what;
  const char* stored;  // nullptr: no value
  const char* before;  // the buffer's text
  int16_t size;
  int16_t result;
  const char* after;
};

// The result equals size both when a text is cut and when it is exactly as long as the buffer,
// since the zero needs a place too: nine characters fit in size 10 and give 9, but in size 9 only
// eight are kept.
TEST_F(RegValues, GetRegKeyCopiesAndCuts) {
  SetRegKey(HKEY_CURRENT_USER, "Software\\Test", "twelve", "123456789012");
  SetRegKey(HKEY_CURRENT_USER, "Software\\Test", "nine", "123456789");
  const GetKeyCase cases[] = {
      {"longer than the buffer", "twelve", "", 10, 10, "123456789"},
      {"one shorter than the buffer", "nine", "", 10, 9, "123456789"},
      {"as long as the buffer", "nine", "", 9, 9, "12345678"},
      {"size one", "nine", "x", 1, 1, ""},
      {"missing value: the buffer's text", nullptr, "default", 20, 7, "default"},
      {"missing value, default cut", nullptr, "default", 4, 4, "def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char buf[64];
    // The filler makes a write far past the given size visible: the largest size is 20, so the
    // last byte must still be '#'.
    memset(buf, '#', sizeof buf);
    strcpy(buf, c.before);
    EXPECT_EQ(GetRegKey(HKEY_CURRENT_USER, "Software\\Test", c.stored ? c.stored : "none", buf,
                        c.size),
              c.result);
    EXPECT_STREQ(buf, c.after);
    EXPECT_EQ(buf[63], '#');
  }
}

TEST_F(RegValues, GetRegKeyWithoutRoomWritesNothing) {
  SetRegKey(HKEY_CURRENT_USER, "Software\\Test", "v", "value");
  for (int16_t size : {int16_t(0), int16_t(-1), int16_t(-32768)}) {
    char buf[8] = {'a', 'b', 'c', 0, 'x', 'x', 'x', 'x'};
    char around[16] = {};
    // The buffer lies in the middle of a larger block, so that a write just before it, at size - 1
    // for a size of 0, would be seen too.
    memcpy(around + 4, buf, sizeof buf);
    EXPECT_EQ(GetRegKey(HKEY_CURRENT_USER, "Software\\Test", "v", around + 4, size), 0) << size;
    EXPECT_EQ(memcmp(around + 4, buf, sizeof buf), 0) << size;
    EXPECT_EQ(around[3], 0) << size;
  }
}

TEST_F(RegValues, ReadsCreateNothing) {
  char buf[32] = "";
  EXPECT_EQ(GetRegKey(HKEY_CLASSES_ROOT, "CLSID\\{none}\\InProcServer32", "", buf, 32), 0);
  EXPECT_EQ(GetRegInt(HKEY_CURRENT_USER, "Software\\Missing\\Deep", "n", 42), 42);
  EXPECT_DOUBLE_EQ(GetRegDouble(HKEY_CURRENT_USER, "Software\\Missing", "d", 1.5), 1.5);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "CLSID"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software"));
  // Checked before the first write of this test, which makes the store file.
  EXPECT_FALSE(std::ifstream(plat::RegistryFilePath()).good()) << "no store file made";

  // A missing last key below existing ones is not made either.
  SetRegInt(HKEY_CURRENT_USER, "Software\\Here", "n", 1);
  EXPECT_EQ(GetRegInt(HKEY_CURRENT_USER, "Software\\Here\\NotHere", "n", 7), 7);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Here\\NotHere"));
}

TEST_F(RegValues, InProcServerRegistrationIsRead) {
  // The element dialogs read the editor's server path from the key's default value.
  const std::string path = "CLSID\\{0B2A7C31-5D1E-4F62-9A10-3C7E8B6D2F01}\\InProcServer32";
  SetRegKey(HKEY_CLASSES_ROOT, path.c_str(), "", "/opt/archdesk/libsketchsrv.so");
  char buf[256] = "";
  // The result is the length of the path, 29 characters, without its zero.
  EXPECT_EQ(GetRegKey(HKEY_CLASSES_ROOT, path.c_str(), "", buf, 256), 29);
  EXPECT_STREQ(buf, "/opt/archdesk/libsketchsrv.so");
}

TEST_F(RegValues, TextsAreStoredWithTheirZero) {
  SetRegKey(HKEY_CURRENT_USER, "Software\\A\\B", "name", "abc");
  // Reads the raw bytes, because GetText stops at the first zero and could not show that the zero
  // was stored.
  plat::Registry r(HKEY_CURRENT_USER);
  ASSERT_TRUE(r.OpenKeyReadOnly("Software\\A\\B"));
  std::vector<uint8_t> data;
  uint32_t type = 0;
  ASSERT_TRUE(r.ReadData("name", &data, &type));
  EXPECT_EQ(type, plat::kRegSz);
  EXPECT_EQ(data, (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

TEST_F(RegValues, Integers) {
  // A negative number goes through its unsigned 32-bit form on writing and back on reading, so the
  // sign must survive.
  SetRegInt(HKEY_CURRENT_USER, "Software\\I", "n", -123456);
  EXPECT_EQ(GetRegInt(HKEY_CURRENT_USER, "Software\\I", "n", 0), -123456);
  plat::Registry r(HKEY_CURRENT_USER);
  ASSERT_TRUE(r.OpenKeyReadOnly("Software\\I"));
  uint32_t type = 0;
  ASSERT_TRUE(r.GetDataType("n", &type));
  EXPECT_EQ(type, plat::kRegDword);
  EXPECT_EQ(r.GetDataSize("n"), 4);

  const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Put(HKEY_CURRENT_USER, "Software\\I", "long", plat::kRegBinary, eight, 8);
  // More than 4 bytes do not make an integer, so the default is returned and not the first four
  // bytes.
  EXPECT_EQ(GetRegInt(HKEY_CURRENT_USER, "Software\\I", "long", 99), 99);
  const uint8_t two[2] = {0x34, 0x12};
  Put(HKEY_CURRENT_USER, "Software\\I", "short", plat::kRegBinary, two, 2);
  // Short data is taken low byte first with the missing high bytes as zero: 0x34 + (0x12 << 8) =
  // 0x1234.
  EXPECT_EQ(GetRegInt(HKEY_CURRENT_USER, "Software\\I", "short", 99), 0x1234);
  EXPECT_EQ(GetRegInt(HKEY_CURRENT_USER, "Software\\I", "missing", -5), -5);
}

TEST_F(RegValues, RealsAsText) {
  SetRegDouble(HKEY_CURRENT_USER, "Software\\R", "half", 0.5);
  char buf[32] = "";
  GetRegKey(HKEY_CURRENT_USER, "Software\\R", "half", buf, 32);
  EXPECT_STREQ(buf, "0.500000");
  EXPECT_DOUBLE_EQ(GetRegDouble(HKEY_CURRENT_USER, "Software\\R", "half", 9.0), 0.5);
  // This number is exact in binary and has only four decimals, so six decimals of text lose
  // nothing.
  SetRegDouble(HKEY_CURRENT_USER, "Software\\R", "neg", -1234.0625);
  EXPECT_DOUBLE_EQ(GetRegDouble(HKEY_CURRENT_USER, "Software\\R", "neg", 0), -1234.0625);

  // Texts and what they read as: the first two hold no number and give the default 7.25, "  2.5x"
  // has its blanks skipped and stops at the x, and the plus of "+3" is stepped over before the
  // conversion, which takes no leading plus.
  const struct {
    const char* text;
    double want;
  } texts[] = {{"abc", 7.25}, {"", 7.25}, {"  2.5x", 2.5}, {"+3", 3.0}, {"1e3", 1000.0}};
  for (const auto& t : texts) {
    SetRegKey(HKEY_CURRENT_USER, "Software\\R", "t", t.text);
    EXPECT_DOUBLE_EQ(GetRegDouble(HKEY_CURRENT_USER, "Software\\R", "t", 7.25), t.want) << t.text;
  }
  EXPECT_EQ(RealToText(0.5), "0.500000");
  EXPECT_EQ(RealToText(-2.0), "-2.000000");
}

TEST_F(RegValues, StorePathsPushAndPop) {
  {
    // The "\" at the end leaves an empty last component, which the walk passes over, so the key
    // opened is Maker itself.
    TRegistryStore w(HKEY_CURRENT_USER, "Software\\Maker\\", TRegistryStore::kWrite);
    ASSERT_TRUE(w.KeyOpen());
    w.SetText("top", "1");
    ASSERT_TRUE(w.PushPath("Sub\\Deeper"));
    // CurrentPath is the joined text and not a tidied one: the path already ends in "\" and
    // PushPath adds its own separator. The empty component between them opens nothing.
    EXPECT_EQ(w.CurrentPath(), "Software\\Maker\\\\Sub\\Deeper");
    w.SetSwitch("on", true);
    w.SetReal("r", 0.25);
    // PopPath closes the key and walks the saved path again from the root, so the next value must
    // land in Maker, not in Deeper.
    w.PopPath();
    EXPECT_TRUE(w.KeyOpen());
    w.SetInt("back", 5);
  }
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Maker\\Sub\\Deeper"));
  TRegistryStore r(HKEY_CURRENT_USER, "Software\\Maker", TRegistryStore::kRead);
  EXPECT_EQ(r.GetText("top", ""), "1");
  EXPECT_EQ(r.GetInt("back", 0), 5);
  ASSERT_TRUE(r.PushPath("Sub\\Deeper"));
  EXPECT_TRUE(r.GetSwitch("on", false));
  EXPECT_FALSE(r.GetSwitch("off", false));
  EXPECT_DOUBLE_EQ(r.GetReal("r", 0), 0.25);
  r.PopPath();
  EXPECT_EQ(r.GetInt("back", 0), 5);
  // A failed push leaves no key open but has already saved the path, so it still needs its
  // PopPath; the read after that shows the old key is open again.
  EXPECT_FALSE(r.PushPath("Nothing"));
  EXPECT_EQ(r.GetText("top", "gone"), "gone") << "no key open";
  r.PopPath();
  EXPECT_EQ(r.GetText("top", ""), "1");

  // A path that begins with "\" is taken from the root.
  TRegistryStore abs(HKEY_CURRENT_USER, "\\Software\\Maker", TRegistryStore::kRead);
  EXPECT_EQ(abs.GetText("top", ""), "1");
}

TEST(RegValuesLibrary, ExportsTheEntries) {
  // Loads the built library by path and looks the names up through its own handle, so entries
  // linked into the test program do not count. RTLD_NOW makes an unresolved function fail here and
  // not at its first call.
  void* lib = dlopen(REGVALS_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name :
       {"GetRegKey", "SetRegKey", "GetRegInt", "SetRegInt", "GetRegDouble", "SetRegDouble"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
}

}  // namespace
