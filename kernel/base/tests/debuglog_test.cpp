// Debug switches and the debug log.
#include "kernel/base/debuglog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Checks the debug switches and the numbered QXLOG files in a temporary folder made afresh for
// each test. The fixture installs TestFlags as the source of the switch text, so a test sets
// gFlags and the first DbgFlag after a reset picks it up. DbgReset(dir) points the logger at the
// folder, while Gen and Put read and plant log files there without going through the logger.
// Teardown takes the source away and resets the logger before the folder is deleted.
std::string gFlags;
bool TestFlags(std::string& text) {
  text = gFlags;
  return true;
}

class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it has to be a writable local and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/k2dbglogXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    gFlags.clear();
    SetDbgFlagsSource(TestFlags);
    DbgReset(dir);
  }
  void TearDown() override {
    SetDbgFlagsSource(nullptr);
    DbgReset();
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::string Gen(int n) {
    std::ifstream f(dir + "/QXLOG" + std::to_string(n) + ".TMP", std::ios::binary);
    // The marker keeps a missing log apart from an empty one, which reads as "".
    if (!f) return "<none>";
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void Put(int n, const std::string& s) {
    std::ofstream(dir + "/QXLOG" + std::to_string(n) + ".TMP", std::ios::binary) << s;
  }
  std::string dir;
};

TEST_F(DebugLog, SwitchesFromTheRegistryText) {
  // A letter turns on the switch of its character code less 64: "L" is 76 and gives 12, "C" is 67
  // and gives 3.
  gFlags = "LC";
  EXPECT_TRUE(DbgFlag(12));
  EXPECT_TRUE(DbgFlag(3));
  EXPECT_FALSE(DbgFlag(0));
  EXPECT_FALSE(DbgFlag(64));
  EXPECT_FALSE(DbgFlag(-1));
  // Without this reset the switches loaded by the first DbgFlag would stay, and the new text would
  // not be read.
  DbgReset(dir);
  gFlags = std::string("@\x7F!\x80\xFF", 5);  // 0 and 63; below 64 and from 128 on ignored
  EXPECT_TRUE(DbgFlag(0));
  EXPECT_TRUE(DbgFlag(63));
  EXPECT_FALSE(DbgFlag(1));
  // The switches stay for the run.
  gFlags = "";
  EXPECT_TRUE(DbgFlag(0));
  DbgFlagsLoad();
  EXPECT_FALSE(DbgFlag(0));
}

TEST_F(DebugLog, EachRunStartsWithoutLogs) {
  Put(1, "old1");
  Put(2, "old2");
  Put(3, "old3");
  DbgInit();
  EXPECT_EQ(Gen(1), "<none>");
  EXPECT_EQ(Gen(2), "<none>");
  EXPECT_EQ(Gen(3), "<none>");
  Str255 name;
  DbgLogFileName(2, name);
  EXPECT_EQ(name.str(), dir + "/QXLOG2.TMP");
}

TEST_F(DebugLog, LineFormats) {
  DbgLogWrite(std::string_view("raw"));
  DbgLogLine(std::string(300, 'x'));
  // DbgLogWrite adds no line end. DbgLogLine cuts its text so that it fits 255 bytes with CR LF:
  // 253 + 2.
  EXPECT_EQ(Gen(1), "raw" + std::string(253, 'x') + "\r\n");
  Put(1, "");
  EXPECT_TRUE(DbgRunStep("Alloc", [] { return true; }));
  EXPECT_FALSE(DbgRunStep("Msg", [] { return false; }));
  DbgLogValue("HomeDirectory", "/home/u");
  DbgLogInt("Count", -12);
  DbgLogKey("Conv", 1, 65, 7);
  DbgLogKey("Conv", 2, 13, 0);
  DbgLogKey("Conv", 3, 335, 1);
  DbgLogMenuLevel();
  std::string pad = std::string(30, ' ');
  // Names of steps and values are padded to 30 columns, those of DbgLogInt are not. Key codes
  // appear in hex with at least two digits, and of these three only 65 has its character shown.
  std::string expect = "Alloc" + pad.substr(5) + "= ->good   \r\n" + "Msg" + pad.substr(3) +
                       "= ->failed\r\n" + "HomeDirectory" + pad.substr(13) + "= /home/u\r\n" +
                       "Count= -12\r\n" + "Conv: (1, Key_x41 \"A\" 65) ->7\r\n" +
                       "Conv: (2, Key_x0D     13) ->0\r\n" + "Conv: (3, Key_x14F     335) ->1\r\n" +
                       "QxDbg_OutMenuLevel\r\n";
  EXPECT_EQ(Gen(1), expect);
}

TEST_F(DebugLog, Rotation) {
  DbgInit();
  // One byte over the limit of 40000. The size is checked before writing, so the old text moves to
  // 2, the former 2 moves to 3, and the new line starts an empty 1.
  Put(1, std::string(40001, 'a'));
  Put(2, "second");
  DbgLogLine(std::string_view("new"));
  EXPECT_EQ(Gen(1), "new\r\n");
  EXPECT_EQ(Gen(2).size(), 40001u);
  EXPECT_EQ(Gen(3), "second");
  // Exactly at the limit nothing rotates.
  Put(1, std::string(40000, 'b'));
  DbgLogWrite(std::string_view("c"));
  EXPECT_EQ(Gen(1).size(), 40001u);
}

TEST_F(DebugLog, LargeLogWithSwitchTwelve) {
  gFlags = "L";
  DbgInit();
  // Switch 12 raises the limit: 40001 bytes now stay in place, while 400001 below still rotate.
  Put(1, std::string(40001, 'a'));
  DbgLogWrite(std::string_view("x"));
  EXPECT_EQ(Gen(1).size(), 40002u);
  EXPECT_EQ(Gen(2), "<none>");
  Put(1, std::string(400001, 'a'));
  DbgLogWrite(std::string_view("y"));
  EXPECT_EQ(Gen(1), "y");
  EXPECT_EQ(Gen(2).size(), 400001u);
}

TEST_F(DebugLog, DefaultFolderIsTheUsersOwn) {
  const char* old = std::getenv("XDG_STATE_HOME");
  // A copy is needed because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_STATE_HOME", dir.c_str(), 1);
  DbgReset();
  DbgInit();
  Str255 name;
  DbgLogFileName(1, name);
  EXPECT_EQ(name.str().find("/tmp/QXLOG"), std::string::npos);
  EXPECT_EQ(name.str().rfind(dir, 0), 0u) << name.str();
  EXPECT_NE(name.str().find("QXLOG1.TMP"), std::string::npos);
  if (old)
    setenv("XDG_STATE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

}  // namespace
