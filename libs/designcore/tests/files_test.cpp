// Text files, key files and ini files of designcore.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/designcore/include/designcore.h"
#include "testing/tempdir.h"

namespace {

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in CP1250.
const char kCzech[] =
    "P\xF8\xED\x6Ci\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y";

// The second line is written in two calls, its text first and its line feed with the next text, so
// lines must come from the file's contents and not from the single writes.
TEST(DesignCoreFiles, LinesWrittenAndReadBack) {
  TestTempDir dir("dcfio");
  DcFile* f = fio_open(dir.path().c_str(), "lines.txt", DC_FIO_CREATE);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fio_putstring(f, "one\r\n", 0), 0);
  EXPECT_EQ(fio_putstring(f, kCzech, 0), 0);
  EXPECT_EQ(fio_putstring(f, "\nabcdefghij\nxyz\r\nend", 0), 0);
  EXPECT_EQ(fio_close(f), 0);
  f = fio_open("", (dir.path() + "/LINES.TXT").c_str(), DC_FIO_READ);  // case does not matter
  ASSERT_NE(f, nullptr);
  char buf[64];
  EXPECT_EQ(fio_getstring(f, sizeof buf, buf), 0);
  EXPECT_STREQ(buf, "one");
  EXPECT_EQ(fio_getstring(f, sizeof buf, buf), 0);
  EXPECT_STREQ(buf, kCzech);
  // A line longer than the buffer comes in pieces; nothing is lost.
  EXPECT_EQ(fio_getstring(f, 5, buf), 0);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(fio_getstring(f, 64, buf), 0);
  EXPECT_STREQ(buf, "efghij");
  // A line that fills the buffer exactly leaves no empty line behind.
  EXPECT_EQ(fio_getstring(f, 4, buf), 0);
  EXPECT_STREQ(buf, "xyz");
  // The last line has no line end and must still be returned; only the call after it reports the
  // end.
  EXPECT_EQ(fio_getstring(f, 4, buf), 0);
  EXPECT_STREQ(buf, "end");
  EXPECT_NE(fio_getstring(f, sizeof buf, buf), 0);
  // Reading has just run into the end of the file, so this also checks that a seek makes the
  // stream usable again.
  EXPECT_EQ(fio_seek(f, 0, 0), 0);
  char c = 0;
  EXPECT_EQ(fio_getchar(f, &c), 0);
  EXPECT_EQ(c, 'o');
  EXPECT_EQ(fio_close(f), 0);
  EXPECT_EQ(fio_open(dir.path().c_str(), "missing.txt", DC_FIO_READ), nullptr);
}

// Covers joining, splitting and listing. Unlike most entries here, fio_makepath answers 1 for
// success and 0 for failure.
TEST(DesignCoreFiles, PathsJoinSplitAndList) {
  char path[DC_MAX_PATH], drive[DC_MAX_PATH], folder[DC_MAX_PATH], name[DC_MAX_PATH];
  EXPECT_EQ(fio_makepath(path, nullptr, "C:\\data", "okno.ovo"), 1);
  EXPECT_STREQ(path, "C:\\data/okno.ovo");
  // A folder that already ends in a separator gets no second one.
  EXPECT_EQ(fio_makepath(path, nullptr, "/tmp/", "a"), 1);
  EXPECT_STREQ(path, "/tmp/a");
  // A folder of 300 characters must be refused with 0.
  EXPECT_EQ(fio_makepath(path, nullptr, std::string(300, 'x').c_str(), "a"), 0);
  fio_divide("C:\\data\\sub/okno.ovo", drive, folder, name);
  // The drive part stays empty even for "C:"; the letter remains in the folder, which also keeps
  // its last separator.
  EXPECT_STREQ(drive, "");
  EXPECT_STREQ(folder, "C:\\data\\sub/");
  EXPECT_STREQ(name, "okno.ovo");
  // Position 8 is the dot of ".ovo", counted from 0. The dot at 1 belongs to the folder, and the
  // next case, with no other dot, must give -1.
  EXPECT_EQ(fio_get_extention_pos("a.b\\okno.ovo"), 8);
  EXPECT_EQ(fio_get_extention_pos("a.b/okno"), -1);

  TestTempDir dir("dclist");
  dir.write("b.ovo", "x");
  dir.write("a.OVO", "x");
  dir.write("c.txt", "x");
  std::filesystem::create_directory(dir.path() + "/sub");
  DcDirEntry* e = nullptr;
  int32_t n = 0;
  ASSERT_EQ(fio_listdir(dir.path().c_str(), "*.ovo", DC_LIST_FILES, &e, &n), 0);
  ASSERT_EQ(n, 2);
  // The files were made in the order b, a; the list has to come back sorted, and the pattern
  // matches ".OVO" as well.
  EXPECT_STREQ(e[0].name, "a.OVO");
  EXPECT_STREQ(e[1].name, "b.ovo");
  EXPECT_EQ(e[0].flags, DC_LIST_FILES);
  // The list is one heap block that the caller frees.
  heap_free(e);
  ASSERT_EQ(fio_listdir(dir.path().c_str(), "*", DC_LIST_FILES | DC_LIST_FOLDERS, &e, &n), 0);
  // Three files and the folder "sub"; "." and ".." must not be counted.
  ASSERT_EQ(n, 4);
  EXPECT_STREQ(e[3].name, "sub");
  EXPECT_EQ(e[3].flags, DC_LIST_FOLDERS);
  heap_free(e);
  EXPECT_EQ(fio_listdir((dir.path() + "/none").c_str(), "*", 3, &e, &n), -1);
  EXPECT_TRUE(fio_exist(dir.path().c_str(), "C.TXT"));
  EXPECT_FALSE(fio_exist(dir.path().c_str(), "d.txt"));
}

// Writes a key file, reads it into a second handle and compares, so the escapes and the CP1250
// bytes go through a real file.
TEST(DesignCoreKeyFile, Cp1250ValuesRoundTrip) {
  TestTempDir dir("dcenv");
  const std::string path = dir / "keys.env";
  DcEnv* env = env_open(16, 0);
  ASSERT_NE(env, nullptr);
  // Null leaves the delimiter alone, so this reads the initial one.
  EXPECT_EQ(env_set_delimiter(env, nullptr), '.');
  EXPECT_EQ(env_set_delimiter(env, "|"), '|');
  EXPECT_EQ(env_put(env, kCzech, "Text", kCzech), 0);
  // The value holds a line feed, a tab and a backslash, each of which has to be escaped to stay on
  // one line.
  EXPECT_EQ(env_put(env, "Okno", "multi", "line 1\nline 2\t\\end"), 0);
  EXPECT_EQ(env_put_long(env, "Okno", "Breite", -120), 0);
  EXPECT_EQ(env_put_double(env, "Okno", "Hoehe", 1.35), 0);
  // The reader splits a line at its first "=", so such a key could not be read back and is
  // refused.
  EXPECT_NE(env_put(env, "Okno", "a=b", "x"), 0);
  EXPECT_EQ(env_write_file(path.c_str(), env), 0);
  env_close(env, 0);

  // A different kind from the one used for writing; it makes no difference to the contents.
  env = env_open(4711, 0);
  ASSERT_EQ(env_read_file(path.c_str(), env), 0);
  char buf[128];
  // The key was stored as "Text"; names are found whatever the case, and the result is the length
  // of the value.
  EXPECT_EQ(env_get(env, kCzech, "text", buf, sizeof buf), int32_t(std::strlen(kCzech)));
  EXPECT_STREQ(buf, kCzech);
  EXPECT_GT(env_get(env, "OKNO", "multi", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "line 1\nline 2\t\\end");
  // Size 5 copies four bytes, and the return value is that cut length.
  EXPECT_EQ(env_get(env, "Okno", "multi", buf, 5), 4);
  EXPECT_STREQ(buf, "line");
  int32_t l = 0;
  double d = 0;
  EXPECT_EQ(env_get_long(env, "Okno", "Breite", &l), 0);
  EXPECT_EQ(l, -120);
  EXPECT_EQ(env_get_double(env, "Okno", "Hoehe", &d), 0);
  EXPECT_EQ(d, 1.35);
  EXPECT_LT(env_get(env, "Okno", "none", buf, sizeof buf), 1);
  // A marker value: a failed read must leave it as it is.
  l = 7;
  EXPECT_NE(env_get_long(env, "Okno", "none", &l), 0);
  EXPECT_EQ(l, 7);
  // The Czech section and "Okno"; the refused key added nothing.
  EXPECT_EQ(env_count_elements(env, 0, 0, 0), 2);
  char names[256];
  EXPECT_EQ(env_list_elem_names(env, 0, 0, 0, 1, sizeof names, names), 0);
  // Names are joined by a byte of value 1. The escape in the literal ends before the "O", which is
  // no hex digit.
  EXPECT_EQ(std::string(names), std::string(kCzech) + "\x01Okno");
  EXPECT_EQ(env_list_elem_names(env, 0, 0, 0, 1, 4, names), -7);
  env_close(env, 0);
  DcEnv* missing = env_open(16, 0);
  EXPECT_NE(env_read_file((dir / "none.env").c_str(), missing), 0);
  env_close(missing, 0);
}

// Writes an ini file and reads it back with section, key and file names in other cases.
TEST(DesignCoreIni, Cp1250KeysRoundTripWhateverTheCase) {
  TestTempDir dir("dcini");
  DcIni* h = mini_open(dir.path().c_str(), "family.ini", DC_INI_WRITE);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(mini_write_string(h, "Dach", kCzech, kCzech), 0);
  EXPECT_EQ(mini_write_long(h, "Dach", "Anzahl", 12), 0);
  EXPECT_EQ(mini_write_double(h, "Dach", "Neigung", 37.5), 0);
  // Nothing is on disk before the close.
  EXPECT_FALSE(dir.exists("family.ini"));
  // The close takes the address of the handle and sets it to null, even when it fails, as the last
  // test shows.
  EXPECT_EQ(mini_close(&h), 0);
  EXPECT_EQ(h, nullptr);
  ASSERT_TRUE(dir.exists("family.ini"));

  // A null folder takes the file text as the full path, "\" or "/" alike.
  std::string full = dir.path() + "\\FAMILY.INI";
  h = mini_open(nullptr, full.c_str(), DC_INI_READ);
  ASSERT_NE(h, nullptr);
  char buf[64];
  int32_t size = sizeof buf;
  EXPECT_EQ(mini_read_string(h, "dach", kCzech, buf, &size, 512), 0);
  EXPECT_STREQ(buf, kCzech);
  int32_t l = 0;
  double d = 0;
  EXPECT_EQ(mini_read_long(h, "DACH", "anzahl", &l), 0);
  EXPECT_EQ(l, 12);
  EXPECT_EQ(mini_read_double(h, "Dach", "Neigung", &d), 0);
  EXPECT_EQ(d, 37.5);
  // Missing section, missing key: the value is untouched.
  l = 5;
  EXPECT_EQ(mini_read_long(h, "Gaube", "Anzahl", &l), DC_INI_NO_SECTION);
  EXPECT_EQ(mini_read_long(h, "Dach", "Breite", &l), DC_INI_NO_KEY);
  // The key exists but 37.5 is no whole number, which has a code of its own. After all three
  // failures l must still be 5.
  EXPECT_EQ(mini_read_long(h, "Dach", "Neigung", &l), DC_INI_BAD_VALUE);
  EXPECT_EQ(l, 5);
  // A value longer than the buffer is cut; nothing is written past its size.
  char small[8];
  // The filler makes a write past the given size visible.
  std::memset(small, '#', sizeof small);
  int32_t four = 4;
  EXPECT_EQ(mini_read_string(h, "Dach", kCzech, small, &four), 0);
  // Size 4 means three characters and the terminator; the byte behind them must still be the
  // filler.
  EXPECT_EQ(std::string(small, 4), std::string(kCzech, 3) + '\0');
  EXPECT_EQ(small[4], '#');
  EXPECT_EQ(mini_close(&h), 0);

  EXPECT_EQ(mini_open(dir.path().c_str(), "none.ini", DC_INI_READ), nullptr);
  // The handle is null since the close above, and closing it again must give -1.
  EXPECT_EQ(mini_close(&h), -1);
}

TEST(DesignCoreIni, CommaAsDecimalSignIsRead) {
  TestTempDir dir("dcini2");
  dir.write("a.ini", "[S]\r\nk=2,5\r\n");
  DcIni* h = mini_open(dir.path().c_str(), "a.ini", DC_INI_READ_ALT);
  ASSERT_NE(h, nullptr);
  double d = 0;
  // "2,5" has to be read as 2.5; taken with a point only, it would stop at the comma and give 2.
  EXPECT_EQ(mini_read_double(h, "s", "K", &d), 0);
  EXPECT_EQ(d, 2.5);
  mini_close(&h);
}

TEST(DesignCoreIni, AFailedWriteIsReportedNotSwallowed) {
  // Static, because only a lambda without captures converts to the plain function pointer
  // kq_set_sink takes.
  static std::string got;
  kq_set_sink([](int32_t kind, const char* text, int32_t, int32_t, const char*, int32_t) -> int32_t {
    got = std::to_string(kind) + ":" + text;
    return 1;
  });
  // Opening for writing succeeds although the folder does not exist, since the file is written at
  // the close; the failure has to show there.
  DcIni* h = mini_open("/nonexistent-folder-dc", "x.ini", DC_INI_WRITE);
  ASSERT_NE(h, nullptr);
  mini_write_long(h, "S", "k", 1);
  EXPECT_NE(mini_close(&h), 0);
  EXPECT_EQ(h, nullptr);
  // The sink stored the kind ahead of the text, so this checks for kind 1; the next line checks
  // that the message names the file.
  EXPECT_EQ(got.substr(0, 2), "1:");
  EXPECT_NE(got.find("x.ini"), std::string::npos);
  // The sink is shared by the whole process, so it is reset here to keep later messages from
  // landing in this test's string.
  kq_set_sink(nullptr);
}

}  // namespace
