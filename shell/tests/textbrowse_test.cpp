// The text file browser and editor over fixture files.

#include "shell/textbrowse.h"

#include <gtest/gtest.h>


#include "shell/tests/crt_fixture.h"
#include "platform/sys/files.h"

namespace {

class TextBrowseTest : public CrtTest {
 protected:
  std::string File(const std::string& name, const std::string& data) {
    const std::string p = dir_.dir() + "/" + name;
    EXPECT_TRUE(plat::WriteFileAtomic(p, data));
    return p;
  }
  static std::string Read(const std::string& p) {
    std::string d;
    plat::ReadWholeFile(p, &d);
    return d;
  }
  int16_t Browse(const std::string& p, std::string& text) {
    ShortStr<80> t(text);
    const int16_t r = BrowseTextFile(ShortStr<255>(p), t, 80);
    text = t.str();
    return r;
  }
  static std::string Numbered(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
  }
};

TEST_F(TextBrowseTest, IndexBesideTheFile) {
  const std::string p = File("LIST.TXT", "ab\r\ncdef\r\n");
  std::string t;
  Keys({27});
  EXPECT_EQ(Browse(p, t), 0);
  EXPECT_EQ(TextIndexName(p), dir_.dir() + "/LIST.IDX");
  const std::string idx = Read(dir_.dir() + "/LIST.IDX");
  ASSERT_EQ(idx.size(), 2u + 2 * 4u);
  EXPECT_EQ(uint8_t(idx[0]), 6);  // longest 4 + 2
  EXPECT_EQ(uint8_t(idx[2]), 4);  // after "ab\r\n"
  EXPECT_EQ(uint8_t(idx[6]), 10);
  EXPECT_EQ(KernelGlobals->CrtScreenDepth, 0);
  EXPECT_EQ(KernelGlobals->CrtColorDepth, 0);
}

TEST_F(TextBrowseTest, MissingFileAndLongLinesAreRefused) {
  std::string t;
  EXPECT_EQ(Browse(dir_.dir() + "/none.txt", t), -1);
  const std::string longText = "ok\r\n" + std::string(253, 'x') + "\r\n";
  const std::string p = File("LONG.TXT", longText);
  Keys({27});  // closes the message
  EXPECT_EQ(Browse(p, t), -1);
  EXPECT_EQ(Read(p), longText);
  const std::string p2 = File("EDGE.TXT", std::string(252, 'y') + "\r\n");
  Keys({27});
  EXPECT_EQ(Browse(p2, t), 0);
}

TEST_F(TextBrowseTest, EnterPicksFifteenCharacters) {
  const std::string p = File("PICK.TXT", "short line\r\n" + std::string("abcdefghijklmnopqrstuvwxyz0123") + "\r\n");
  struct Case {
    std::vector<int16_t> keys;
    std::string want;
  } cases[] = {{{13}, "short line     "}, {{336, 13}, "abcdefghijklmno"}};
  for (const Case& c : cases) {
    for (int16_t k : c.keys) KeyBufPut(k);
    std::string t;
    EXPECT_EQ(Browse(p, t), 0);
    EXPECT_EQ(t, c.want);
  }
  // A start text selects its line; one that matches none starts at the first.
  std::string t = "abcdefghijklmnopqrstuvwxyz0123";
  Keys({13});
  Browse(p, t);
  EXPECT_EQ(t, "abcdefghijklmno");
  t = "nothing";
  Keys({13});
  Browse(p, t);
  EXPECT_EQ(t, "short line     ");
}

TEST_F(TextBrowseTest, CtrlPgDnInTenLinesShowsThemAll) {
  const std::string p = File("TEN.TXT", Numbered(10));
  Keys({374, 27});
  std::string t;
  Browse(p, t);
  Keys({374, 13});
  Browse(p, t);
  EXPECT_EQ(t, "line 1         ");  // nothing moved: the last line is on the page already
  const std::string p2 = File("FIFTY.TXT", Numbered(50));
  Keys({374, 13});
  Browse(p2, t);
  EXPECT_EQ(t, "line 50        ");
  Keys({337, 337, 336, 13});
  Browse(p2, t);
  EXPECT_EQ(t, "line 42        ");
}

TEST_F(TextBrowseTest, EditKeepsTheLayoutAndCzechLetters) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  const std::string p = File("CZ.TXT", "first\r\n" + czech + "\r\nlast\r\n");
  const auto size = Read(p).size();
  // Edit line 2: overwrite its first letter with "Ž".
  Keys({336, 8, 333, 327});
  Type(plat::Utf8ToOem("Ž"));
  Keys({324, 27});
  std::string t;
  EXPECT_EQ(Browse(p, t), 0);
  const std::string want = plat::Utf8ToOem("Žříliš žluťoučký kůň úpěl ďábelské ódy");
  EXPECT_EQ(Read(p), "first\r\n" + want + "\r\nlast\r\n");
  // Shortening pads with blanks: the size stays.
  Keys({8, 335, 8, 8, 324, 27});
  Browse(p, t);
  EXPECT_EQ(Read(p).size(), size);
  EXPECT_EQ(Read(p).substr(0, 7), "fit  \r\n");  // End stands on the last letter
  // Esc in the edit changes nothing.
  const std::string before = Read(p);
  Keys({8, 'Q', 27, 27});
  Browse(p, t);
  EXPECT_EQ(Read(p), before);
}

TEST_F(TextBrowseTest, InsertAndDeleteRewriteTheFileWhole) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  const std::string p = File("INS.TXT", "one\r\ntwo\r\n");
  Keys({336, 338});
  Type(czech);
  Keys({324, 27});
  std::string t;
  Browse(p, t);
  EXPECT_EQ(Read(p), "one\r\n" + czech + "\r\ntwo\r\n");
  const std::string idx = Read(dir_.dir() + "/INS.IDX");
  EXPECT_EQ(idx.size(), 2u + 3 * 4u);
  EXPECT_EQ(uint8_t(idx[0]), czech.size() + 2);
  // Delete the first line: "n" keeps it, "j" deletes it.
  Keys({339, 'n', 339, 'j', 27});
  Browse(p, t);
  EXPECT_EQ(Read(p), czech + "\r\ntwo\r\n");
  // Deleting the last line leaves no end-of-file characters.
  Keys({336, 339, 'J', 27});
  Browse(p, t);
  EXPECT_EQ(Read(p), czech + "\r\n");
  EXPECT_FALSE(plat::FileExists(dir_.dir() + "/INS.bak"));
}

TEST_F(TextBrowseTest, EmptyFileTakesAFirstLine) {
  const std::string p = File("EMPTY.TXT", "");
  Keys({13, 8, 339, 338});
  Type("new");
  Keys({324, 27});
  std::string t;
  EXPECT_EQ(Browse(p, t), 0);
  EXPECT_EQ(Read(p), "new\r\n");
  EXPECT_EQ(t, "");
}

// The text's write fails at each of its steps in turn: the file stays whole.
TEST_F(TextBrowseTest, AFailedSaveKeepsTheFile) {
  const std::string p = File("RO.TXT", "keep\r\nthis\r\n");
  static int failAt, calls;
  SetTextFileStore([](const std::string& name, std::string_view data) {
    if (++calls == failAt) return false;
    return plat::WriteFileAtomic(name, data);
  });
  for (failAt = 2; failAt <= 3; ++failAt) {  // call 1 writes the index on entry
    calls = 0;
    const std::string before = Read(p);
    Keys({338});
    Type("new");
    Keys({324, 27, 27});  // the message window (when shown), then the browser
    std::string t;
    EXPECT_EQ(Browse(p, t), 0);
    KeyBufClear();
    if (failAt == 2) EXPECT_EQ(Read(p), before) << "the text's write failed";
    else EXPECT_EQ(Read(p), "new\r\n" + before) << "only the index failed: the text is whole";
  }
  SetTextFileStore(nullptr);
}

}  // namespace

namespace {

// Through the input gate: the keys and typed Czech letters of a scripted
// session edit a line; the file shows the change afterwards.
TEST_F(TextBrowseTest, AScriptedSessionEditsALine) {
  const std::string p = File("GATE.TXT", "alpha\r\nbeta\r\n");
  CrtGateSession g;
  g.Script().Key(336).Key(8).Text(plat::Utf8ToAnsi("žába")).Key(324).Key(27);
  std::string t;
  EXPECT_EQ(Browse(p, t), 0);
  EXPECT_EQ(Read(p), "alpha\r\n" + plat::Utf8ToOem("žába") + "\r\n");
}

}  // namespace
