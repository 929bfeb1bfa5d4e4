// Tests of command texts turned into keys, key macros, the name stack, the
// help index and the icon pages.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/cmdtext.h"
#include "shell/tests/shell_support.h"
#include "kernel/base/keys.h"
#include "testing/portscope.h"

namespace {

// Reading removes the keys, so each call returns what has arrived since the last one, in the order
// a reader would get it, and leaves the ring empty for the next check.
std::vector<int16_t> DrainRing() {
  std::vector<int16_t> keys;
  while (KeyBufWaiting()) keys.push_back(KeyBufGet());
  return keys;
}

// The leading 'A' yields no key. '^' separates tokens, and digit 0 counts as ten: F1 gives 315 and
// F0 gives 324, S9 gives 348 and S0 gives 349. A token may expand to several keys, as "E^T^;^:"
// has four tokens but five keys. '$' gives 13 even inside literal text, and a line end or trailing
// blanks add nothing.
TEST(ShellCommandText, TokensToKeys) {
  shelltest::KernelEnv env;
  struct Case {
    const char* text;
    std::vector<int16_t> keys;
  } cases[] = {
      {"AF1^$", {315, 13}},
      {"AS0^F0", {349, 324}},
      {"AE^T^;^:", {27, 9, 3, 3, 349}},
      {"Aab$c^S9", {'a', 'b', 13, 'c', 348}},
      {"A\xB7^\xC8", {183, 200}},
      {"AF2\r\nF3", {316}},
      {"AF5   ", {319}},
  };
  for (const Case& c : cases) {
    KeyBufClear();
    // The keys are checked twice: as the returned list here, then as what really reached the ring.
    EXPECT_EQ(CommandTextRun(c.text), c.keys) << c.text;
    EXPECT_EQ(DrainRing(), c.keys) << c.text;
  }
}

// 'z' is in the ring before the command text runs, yet must come out last.
TEST(ShellCommandText, KeysGoInFrontOfTypedKeys) {
  shelltest::KernelEnv env;
  KeyBufPut('z');
  CommandTextRun("AF1^$");
  EXPECT_EQ(DrainRing(), (std::vector<int16_t>{315, 13, 'z'}));
}

TEST(ShellCommandText, KeyMacros) {
  shelltest::KernelEnv env;
  TempDir dir;
  const std::string file = dir / "macros.txt";
  const std::string longLine = "+" + std::string(120, 'x');
  // A line starting with '+' continues the macro above it, so B becomes "F1^F2" and gives 315,
  // 316.
  WriteText(file, "BF1\r\n+^F2\r\nCF3\r\n+" + std::string(10, 'y') + "\r\n" + longLine + "\r\n+F9\r\n");
  // The lower-case letter must find the macro stored under 'B'.
  EXPECT_TRUE(KeyMacroRunFile(file, 'b'));
  EXPECT_EQ(DrainRing(), (std::vector<int16_t>{315, 316}));
  EXPECT_TRUE(KeyMacroRunFile(file, 'C'));
  std::vector<int16_t> keys = DrainRing();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), 317);  // "F3" + ten y; the long line is left off
  EXPECT_EQ(keys.size(), 1u);    // "F3yyyyyyyyyy" is one token: F and a digit
  EXPECT_FALSE(KeyMacroRunFile(file, 'Q'));
  EXPECT_FALSE(KeyMacroRunFile(dir / "none.txt", 'B'));
}

TEST(ShellNameStack, PushPop) {
  shelltest::KernelEnv env;
  NameStackClear();
  // The stack holds ten names. The eleventh, NAME10, is dropped rather than pushing out an older
  // one, so NAME9 stays on top, cut to eight characters.
  for (int i = 0; i < 11; ++i) NameStackPush("NAME" + std::to_string(i) + "LONGER");
  EXPECT_EQ(NameStackCount(), 10);
  Str255 top;
  NameStackPop(top, 255);
  EXPECT_EQ(top.str(), "NAME9LON");
  while (NameStackCount() > 0) NameStackPop(top, 255);
  // Popping an empty stack must clear the string, which still holds the last name popped.
  NameStackPop(top, 255);
  EXPECT_TRUE(top.empty());
}

// Index layout: a flag byte, a 4-byte record count, then 24 bytes per record: a key padded with
// blanks to 16 and the start and end byte offsets of the topic.
void WriteIndex(const std::string& path, unsigned char flag, const std::vector<std::pair<std::string, int>>& recs) {
  std::string d(1, char(flag));
  int32_t n = int32_t(recs.size());
  d.append(reinterpret_cast<char*>(&n), 4);
  for (const auto& r : recs) {
    std::string key = r.first;
    key.resize(16, ' ');
    d += key;
    int32_t start = r.second * 78, end = start + 156;
    d.append(reinterpret_cast<char*>(&start), 4);
    d.append(reinterpret_cast<char*>(&end), 4);
  }
  WriteText(path, d);
}

std::vector<std::string> g_shown;
// Keeps only the title and first line; an empty topic is recorded with no text instead of reading
// past the list.
void Viewer(const std::string& title, const std::vector<std::string>& lines) {
  g_shown.push_back(title + ":" + (lines.empty() ? "" : lines[0]));
}

TEST(ShellHelp, IndexLookupAndDefaultTopic) {
  shelltest::KernelEnv env;
  TempDir dir;
  PathTablesAlloc();
  SetConfigPath(6, dir.path() + "/");
  std::string text;
  for (const char* l : {"first topic", "line two", "second topic", "more", "default topic", "x"}) {
    std::string line = l;
    // Help lines have a fixed width and no line ends, so the offsets in the index hold only if
    // each is padded to 78.
    line.resize(78, ' ');
    text += line;
  }
  // The key is the help key padded to eight characters, followed by the menu name.
  WriteIndex(dir / "OWN.idx", 0, {{"ALPHA   MENU", 0}, {"BETA    MENU", 2}});
  WriteText(dir / "OWN.hlp", text);
  WriteIndex(dir / "VELMAR.idx", '*', {{"GAMMA   *", 4}});  // the flag byte: first names only
  WriteText(dir / "VELMAR.hlp", text);
  SetHelpViewer(Viewer);
  g_shown.clear();

  KernelGlobals->HelpName = "OWN";
  KernelGlobals->HelpKey = "BETA";
  KernelGlobals->MenuName = "MENU";
  EXPECT_TRUE(HelpShowTopic());
  KernelGlobals->HelpKey = "GAMMA";
  EXPECT_TRUE(HelpShowTopic());  // missing in OWN: found in the default help
  EXPECT_EQ(KernelGlobals->HelpName.str(), "VELMAR");
  KernelGlobals->HelpKey = "DELTA";
  EXPECT_FALSE(HelpShowTopic());  // the current help is the default one
  // The failed DELTA lookup must not reach the viewer, and the padding blanks are gone from the
  // lines shown.
  EXPECT_EQ(g_shown, (std::vector<std::string>{"BETA:second topic", "GAMMA:default topic"}));
  SetHelpViewer(nullptr);
  PathTablesFree();
}

bool g_iconShown = false;
bool ShowIcon(const std::string& name) {
  g_iconShown = name == "PAGE2";
  return true;
}

TEST(ShellIconPages, SelectByNumber) {
  shelltest::KernelEnv env;
  TempDir dir;
  // Two 72-byte records filled with blanks, each with its page name at offset 4.
  std::string data(72 * 2, ' ');
  std::memcpy(&data[4], "PAGE1", 5);
  std::memcpy(&data[72 + 4], "PAGE2", 5);
  WriteText(dir / "IKONY.DAT", data);
  const PortScope port(SetIconNameShow, ShowIcon);
  EXPECT_FALSE(IconPageNameShow(dir / "IKONY.DAT", 2, 1));  // icon pages off
  KernelGlobals->IconPageFlag = 1;
  EXPECT_TRUE(IconPageNameShow(dir / "IKONY.DAT", 2, 1));
  EXPECT_TRUE(g_iconShown);
  EXPECT_EQ(KernelGlobals->IconPageName.str(), "PAGE2");
  EXPECT_EQ(KernelGlobals->IconPagePrev, 2);
  EXPECT_TRUE(IconPageNameShow(dir / "IKONY.DAT", 2, 1));  // already current
  EXPECT_FALSE(IconPageNameShow(dir / "IKONY.DAT", 5, 1));  // no such record
  // A failed selection leaves the current page number as it was.
  EXPECT_EQ(KernelGlobals->IconPagePrev, 2);
}

TEST(ShellFixedCommands, SetTheResult) {
  int16_t r = 0;
  CallCmd553(r);
  EXPECT_EQ(r, 553);
  Call3DSave(r);
  EXPECT_EQ(r, 1006);
  Call3DClip(r);
  EXPECT_EQ(r, 1042);
}

}  // namespace
