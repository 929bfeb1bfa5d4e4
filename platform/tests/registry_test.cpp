// Tests of the registry store: its file, keys and values, read-only keys
// and paths.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/errors.h"
#include "tempdir.h"

using namespace plat;

namespace {

// Points the configuration folder at a scratch folder while a test runs, so the store it reads and
// writes is not the user's. The test framework builds a new fixture object for each test, which
// gives each one its own empty folder.
class PlatRegistryStore : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    // The old value is copied at once because the pointer from getenv may not survive the setenv
    // below. The flag tells a variable that was unset from one that was set to an empty text, so
    // TearDown can restore either state.
    if (old) saved_ = old, hadOld_ = true;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  std::string StoreFile() const { return dir / "archdesk/registry"; }
  // Looks for the folder rather than the file, so even an empty folder made by a mere read would
  // be noticed.
  bool StoreExists() const { return std::filesystem::exists(dir / "archdesk"); }

  TempDir dir;
  std::string saved_;
  bool hadOld_ = false;
};

const char* kKey = "SOFTWARE\\Tessaron\\VELMAR\\9";

TEST_F(PlatRegistryStore, FileLivesInTheConfigurationFolder) {
  EXPECT_EQ(RegistryFilePath(), StoreFile());
}

TEST_F(PlatRegistryStore, ReadingCreatesNothing) {
  Registry r(HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(r.OpenKeyReadOnly(kKey));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(r.OpenKey(kKey, false));
  EXPECT_FALSE(r.KeyExists(kKey));
  // No key could be opened, so reads hand back the caller's default instead of failing.
  EXPECT_EQ(r.ReadString("Path", "none"), "none");
  EXPECT_EQ(r.ReadInteger("X", 7), 7);
  EXPECT_FALSE(r.ValueExists("QX-CTRL"));
  EXPECT_TRUE(r.GetKeyNames().empty());
  EXPECT_FALSE(StoreExists());
}

TEST_F(PlatRegistryStore, KeysAndValuesMatchWithoutCase) {
  {
    // The writer lives in its own block and is destroyed before the reader is made, so the reader
    // depends on what the store kept.
    Registry w(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(w.OpenKey(kKey, true));
    EXPECT_FALSE(w.CurrentKeyReadOnly());
    ASSERT_TRUE(w.WriteString("Path", "C:\\VELMAR\\"));
    ASSERT_TRUE(w.WriteString("QX-CTRL", "LC"));
    ASSERT_TRUE(w.WriteInteger("Count", -5));
    const uint8_t blob[] = {0, 1, 0xFF, '='};
    // The length is passed because the data starts with a zero byte and could not be measured like
    // a text.
    ASSERT_TRUE(w.WriteBinaryData("Blob", blob, 4));
  }
  Registry r(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(r.OpenKeyReadOnly("software\\TESSARON\\velmar\\9"));
  EXPECT_EQ(r.ReadString("path"), "C:\\VELMAR\\");
  EXPECT_EQ(r.ReadString("qx-ctrl"), "LC");
  EXPECT_EQ(r.ReadInteger("COUNT"), -5);
  EXPECT_EQ(r.GetDataSize("Path"), 11);  // with its terminating zero
  uint32_t type = 0;
  ASSERT_TRUE(r.GetDataType("blob", &type));
  EXPECT_EQ(type, kRegBinary);
  uint8_t buf[8] = {};
  // The buffer starts zeroed and the third byte of the data is 0xFF, so a 0 at index 2 shows that
  // copying stopped at the given size.
  EXPECT_EQ(r.ReadBinaryData("Blob", buf, 2), 4);  // full size, two bytes copied
  EXPECT_EQ(buf[1], 1);
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(r.ReadString("Count", "def"), "def");  // not a text
  // The names come back sorted and spelled as written, although they were written in the order
  // Path, QX-CTRL, Count, Blob.
  EXPECT_EQ(r.GetValueNames(), (std::vector<std::string>{"Blob", "Count", "Path", "QX-CTRL"}));

  Registry other(HKEY_CURRENT_USER);  // the roots are apart
  EXPECT_FALSE(other.KeyExists(kKey));
}

TEST_F(PlatRegistryStore, ReadOnlyKeyRefusesWrites) {
  Registry w(HKEY_CURRENT_USER);
  ASSERT_TRUE(w.CreateKey(kKey));
  Registry r(HKEY_CURRENT_USER);
  ASSERT_TRUE(r.OpenKeyReadOnly(kKey));
  // Being read-only comes from how this object opened the key: the store itself can be written, as
  // the CreateKey above shows. Deleting a value is refused just like writing one.
  EXPECT_TRUE(r.CurrentKeyReadOnly());
  EXPECT_FALSE(r.WriteString("a", "b"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(r.DeleteValue("a"));
}

TEST_F(PlatRegistryStore, RelativeAndRootPaths) {
  Registry r(HKEY_CURRENT_USER);
  // With true, the levels of the path that do not exist yet are created along the way.
  ASSERT_TRUE(r.OpenKey("SOFTWARE\\Tessaron", true));
  ASSERT_TRUE(r.OpenKey("pixview\\1.0", true));  // below the current key
  EXPECT_EQ(r.CurrentPath(), "SOFTWARE\\Tessaron\\pixview\\1.0");
  ASSERT_TRUE(r.WriteInteger("Left", 10));
  ASSERT_TRUE(r.OpenKey("\\SOFTWARE", false));  // a leading "\" starts at the root
  EXPECT_EQ(r.CurrentPath(), "SOFTWARE");
  EXPECT_EQ(r.GetKeyNames(), std::vector<std::string>{"Tessaron"});
  EXPECT_FALSE(r.OpenKey("Missing", false));
  EXPECT_EQ(r.CurrentPath(), "SOFTWARE");  // a failed open keeps the current key
  // The current key is still SOFTWARE, so this looks for SOFTWARE\Tessaron\pixview\1.0. Once the
  // key is closed, the same kind of path starts at the root.
  EXPECT_TRUE(r.KeyExists("TESSARON\\PIXVIEW\\1.0"));
  r.CloseKey();
  EXPECT_TRUE(r.KeyExists("Software\\Tessaron\\pixview"));
}

TEST_F(PlatRegistryStore, DeletingValuesAndKeys) {
  Registry r(HKEY_CURRENT_USER);
  ASSERT_TRUE(r.OpenKey("A\\B\\C", true));
  ASSERT_TRUE(r.WriteString("v", "1"));
  ASSERT_TRUE(r.DeleteValue("V"));
  EXPECT_FALSE(r.ValueExists("v"));
  EXPECT_FALSE(r.DeleteValue("v"));
  r.CloseKey();
  ASSERT_TRUE(r.DeleteKey("a\\b"));  // with everything below it
  EXPECT_FALSE(r.KeyExists("A\\B\\C"));
  EXPECT_TRUE(r.KeyExists("A"));
  EXPECT_FALSE(r.DeleteKey("A\\B"));
  // With no key open an empty path would mean the root itself, so it is refused.
  EXPECT_FALSE(r.DeleteKey(""));
}

TEST_F(PlatRegistryStore, AwkwardNamesAndTextsSurvive) {
  // These characters could be mistaken for syntax in a text file. "%20" and "%41" must come back
  // as three characters each, not decoded to a space and an "A".
  const std::string name = "na=me %20\\x";
  const std::string text = "line1\r\nline2\t%41 \xE8\xF8 = \\end";
  {
    Registry w(HKEY_CURRENT_USER);
    ASSERT_TRUE(w.OpenKey("Key with space\\\xC8\xE1st", true));
    ASSERT_TRUE(w.WriteString(name, text));
    ASSERT_TRUE(w.WriteString("", "default value"));
  }
  // A fresh load from the file (another process would see the same).
  std::string contents = ReadText(StoreFile());
  // The stored text contains a carriage return, so finding none in the file means it was written
  // in an escaped form.
  ASSERT_EQ(contents.find('\r'), std::string::npos);
  WriteText(StoreFile() + ".copy", contents);
  // Renaming the copy puts a different file with the same content at the store's path, so the next
  // reader cannot rely on what was loaded from the earlier file.
  std::filesystem::rename(StoreFile() + ".copy", StoreFile());
  Registry r(HKEY_CURRENT_USER);
  // Bytes 0xC8 and 0xE8 are the upper and lower case of one letter here, so folding ASCII letters
  // alone would not find the key.
  ASSERT_TRUE(r.OpenKeyReadOnly("KEY WITH SPACE\\\xE8\xE1ST"));  // matched without regard to case in the ANSI code page
  EXPECT_EQ(r.ReadString(name), text);
  EXPECT_EQ(r.ReadString(""), "default value");
}

TEST_F(PlatRegistryStore, SeesChangesOfOthersAndWritesOnlyChanges) {
  Registry a(HKEY_CURRENT_USER), b(HKEY_CURRENT_USER);
  ASSERT_TRUE(a.OpenKey(kKey, true));
  ASSERT_TRUE(b.OpenKey(kKey, false));
  ASSERT_TRUE(a.WriteInteger("n", 1));
  // The second object opened its key before this value was written, so a correct answer shows that
  // reads follow the store and not a copy taken at opening.
  EXPECT_EQ(b.ReadInteger("n"), 1);
  ASSERT_TRUE(b.WriteInteger("m", 2));
  EXPECT_EQ(a.ReadInteger("m"), 2);

  struct stat before{}, after{};
  stat(StoreFile().c_str(), &before);
  ASSERT_TRUE(a.WriteInteger("n", 1));  // the same value again
  stat(StoreFile().c_str(), &after);
  // A store replaced by renaming a new file over it would have another inode. The same inode shows
  // that writing an equal value did not replace the file.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(PlatRegistryStore, DamagedStoreIsNeverOverwritten) {
  std::filesystem::create_directories(dir / "archdesk");
  WriteText(StoreFile(), "garbage\n");
  Registry r(HKEY_CURRENT_USER);
  // Even an open that may create keys has to fail here: going on with an empty store would wipe
  // the unreadable content at the next write.
  EXPECT_FALSE(r.OpenKey(kKey, true));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_EQ(ReadText(StoreFile()), "garbage\n");
}

TEST_F(PlatRegistryStore, UnwritableStoreOpensReadOnly) {
  // Root passes over permission bits, so the chmod calls below would not stop its writes.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  {
    Registry w(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(w.OpenKey(kKey, true));
    ASSERT_TRUE(w.WriteString("Path", "x"));
  }
  chmod(StoreFile().c_str(), 0444);
  // The folder is locked as well, because replacing a file by rename needs write permission on the
  // folder, not on the file.
  chmod((dir / "archdesk").c_str(), 0555);
  Registry r(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(r.OpenKey(kKey, false));  // falls back to reading
  EXPECT_TRUE(r.CurrentKeyReadOnly());
  EXPECT_EQ(r.ReadString("Path"), "x");
  EXPECT_FALSE(r.WriteString("Path", "y"));
  EXPECT_FALSE(r.OpenKey("\\SOFTWARE\\New", true));
  // Write permission is given back because the file inside could not be deleted without it when
  // the scratch folder is cleaned up.
  chmod((dir / "archdesk").c_str(), 0755);
}

}  // namespace
