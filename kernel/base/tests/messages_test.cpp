// The message file, the message-text builder, fixed-record messages and the
// message file generator.
#include "kernel/base/messages.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/tests/kfile_support.h"
#include "kernel/base/tools/msgbuild.h"
#include "platform/text/codepage.h"

namespace {

using kfile_test::TempDir;

// Records the icons the messages set.
class RecordingIcon : public TMsgInfoIcon {
 public:
  // Calls are appended rather than overwritten, so a test can compare the size of the list before
  // and after to prove that no icon was set.
  void SetIcon(int icon) override { icons.push_back(icon); }
  // -1 means that no call has come yet; it differs from 0, the value a message without a mark
  // sets.
  int last() const { return icons.empty() ? -1 : icons.back(); }
  std::vector<int> icons;
};

// A message file line: four columns, then the rest as given.
std::string Line(int n, std::string_view rest) {
  // Four digits and the terminating zero fit here because of the modulo: 12345 is written as
  // "2345".
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", n % 10000);
  return std::string(digits) + std::string(rest);
}

// Each test starts with fresh kernel globals, which hold the separator once a message file is
// loaded, and with the recording icon attached. No message file is loaded until the test calls
// Load or MsgFileLoad itself.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    MsgSetInfoIcon(&icon);
  }
  void TearDown() override {
    // The icon is a member of the fixture, so it is detached before the fixture is destroyed;
    // otherwise the message code would keep a dangling pointer.
    MsgSetInfoIcon(nullptr);
    MsgFileFree();
    KernelGlobalsFree();
  }
  // Writes and loads a message file whose line n is lines[n] (missing: empty).
  bool Load(const std::map<int, std::string>& lines, std::string_view first = "|") {
    // The map is sorted by number, so its last key is the highest line to write.
    int last = lines.empty() ? 0 : lines.rbegin()->first;
    std::string text = std::string(first) + "\r\n";
    for (int n = 1; n <= last; ++n) {
      const auto it = lines.find(n);
      if (it != lines.end()) text += it->second;
      text += "\r\n";
    }
    dir.write("test.msg", text);
    return MsgFileLoad(Str255(dir.file("test.msg")));
  }
  static std::string Text(int n) {
    Str255 s;
    GetMsg(n, s);
    return s.str();
  }

  TempDir dir;
  RecordingIcon icon;
};

TEST_F(MessagesTest, TheFirstCharacterOfLineZeroIsTheSeparator) {
  ASSERT_TRUE(Load({{12, "0012Enter point|"}, {13, "0013a|b|c"}}));
  EXPECT_EQ(KernelGlobals->MsgSeparator, '|');
  EXPECT_EQ(Text(12), "Enter point");
  EXPECT_EQ(Text(13), "a");
  EXPECT_EQ(Text(0), "");
  MsgFileFree();
  ASSERT_TRUE(Load({{3, "0003one#two"}}, "#"));
  EXPECT_EQ(Text(3), "one");
}

TEST_F(MessagesTest, ColumnRules) {
  // 4 digits and 76 letters fill columns 1 to 80, which puts the "*" in column 81 and the nine "b"
  // in columns 82 to 90.
  const std::string long90 = "0005" + std::string(76, 'a') + "*" + std::string(9, 'b');
  ASSERT_EQ(long90.size(), 90u);
  ASSERT_TRUE(Load({{1, "|x"},            // separator in columns 1-4
                    {2, "00|2x"},         // also
                    {3, "0003|"},         // separator in column 5
                    {4, "0004"},          // nothing after the number
                    {5, long90},          // no separator: columns 5..84
                    {6, "0006short"},     // no separator, short
                    {8, "0008after empty line 7|"}}));
  EXPECT_EQ(Text(1), "");
  EXPECT_EQ(Text(2), "");
  EXPECT_EQ(Text(3), "");
  EXPECT_EQ(Text(4), "");
  // Columns 5 to 84 are 80 characters: 76 "a", the "*" and the first three "b". The other six are
  // cut.
  EXPECT_EQ(Text(5), std::string(76, 'a') + "*bbb");
  EXPECT_EQ(Text(6), "short");
  EXPECT_EQ(Text(7), "");
  EXPECT_EQ(Text(8), "after empty line 7");
  EXPECT_EQ(Text(9), "");
  EXPECT_EQ(Text(-1), "");
  EXPECT_EQ(MsgLineCount(), 9);
}

TEST_F(MessagesTest, TheMarkInColumn81SetsTheIcon) {
  // Padding to 80 characters places the mark at index 80, which is column 81, well after the
  // separator that ends the text.
  auto marked = [](int n, char mark) {
    std::string l = Line(n, "text|");
    l.resize(80, ' ');
    return l + mark;
  };
  const std::string long90 = "0005" + std::string(76, 'a') + "*" + std::string(9, 'b');
  ASSERT_TRUE(Load({{1, marked(1, '*')}, {2, marked(2, '!')}, {3, marked(3, '?')},
                    {4, "0004plain|"}, {5, long90}}));
  Str255 s;
  // Message 5 has no separator and its "*" belongs to the text, yet it still sets icon 1, since
  // the mark is taken by column alone. Message 99 does not exist and resets the icon to 0, so the
  // icon of an earlier message does not linger.
  struct Case {
    int n;
    int icon;
  } cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 0}, {5, 1}, {1, 1}, {99, 0}};
  for (const Case& c : cases) {
    GetMsgText(c.n, s, 255);
    EXPECT_EQ(icon.last(), c.icon) << c.n;
  }
  EXPECT_EQ(Text(1), "text");
  const size_t before = icon.icons.size();
  std::string t;
  GetMsgLong(2, false, t);
  EXPECT_EQ(t, "text");
  EXPECT_EQ(icon.icons.size(), before);  // no icon without the flag
}

TEST_F(MessagesTest, WithoutAFileEveryTextIsEmpty) {
  EXPECT_FALSE(MsgFileLoaded());
  EXPECT_EQ(Text(1), "");
  // The string starts non-empty to show that setting a message without a file empties it rather
  // than leaving the old text.
  Str255 s("x");
  MsgSet(s, 255, 5);
  EXPECT_TRUE(s.empty());
}

TEST_F(MessagesTest, FailedLoadsLeaveNoList) {
  // A good load comes first, so the checks below prove that a failed load also drops the list that
  // was there before.
  ASSERT_TRUE(Load({{1, "0001one|"}}));
  EXPECT_FALSE(MsgFileLoad(Str255(dir.file("missing.msg"))));
  EXPECT_FALSE(MsgFileLoaded());
  EXPECT_EQ(Text(1), "");
  EXPECT_FALSE(Load({{1, "0001one|"}}, ""));  // empty first line
  EXPECT_FALSE(MsgFileLoaded());
  dir.write("empty.msg", "");
  EXPECT_FALSE(MsgFileLoad(Str255(dir.file("empty.msg"))));
  KernelGlobalsFree();
  EXPECT_FALSE(Load({{1, "0001one|"}}));  // the separator needs the kernel record
  // Allocated again so that TearDown finds the globals in the state SetUp left them.
  ASSERT_TRUE(KernelGlobalsAlloc());
}

TEST_F(MessagesTest, LinesEndInCrLfLfOrCr) {
  dir.write("mixed.msg", "|\n0001a|\r0002b|\r\n0003c|");
  ASSERT_TRUE(MsgFileLoad(Str255(dir.file("mixed.msg"))));
  EXPECT_EQ(Text(1), "a");
  EXPECT_EQ(Text(2), "b");
  EXPECT_EQ(Text(3), "c");
}

// ---- Builder ------------------------------------------------------------------------------

TEST_F(MessagesTest, NegativeNumbersStandFor5000MinusN) {
  // -7 gives 5000 + 7 = 5007. Message 5000 is defined to show that 0 does not lead to it: setting
  // 0 empties the string and adding 0 leaves it unchanged.
  ASSERT_TRUE(Load({{7, "0007seven|"}, {5007, "5007five thousand seven|"}, {5000, "5000base|"}}));
  Str255 s;
  MsgSet(s, 255, -7);
  EXPECT_EQ(s.view(), "five thousand seven");
  MsgSet(s, 255, 7);
  EXPECT_EQ(s.view(), "seven");
  MsgSet(s, 255, 0);
  EXPECT_EQ(s.view(), "");
  MsgSet(s, 255, 7);
  MsgAdd(s, 255, 0);
  EXPECT_EQ(s.view(), "seven");
  MsgAdd(s, 255, -7);
  EXPECT_EQ(s.view(), "sevenfive thousand seven");
}

TEST_F(MessagesTest, ComposesTextsNumbersAndCharacters) {
  ASSERT_TRUE(Load({{10, "0010Length |"}, {11, "0011 m|"}}));
  Str255 s;
  MsgSet(s, 255, 10);
  MsgAddReal(s, 255, 2.0f);
  MsgAdd(s, 255, 11);
  MsgAddChar(s, 255, ',');
  MsgAddChar(s, 255, ' ');
  MsgAddInt(s, 255, -42);
  MsgAddLongInt(s, 255, 100000);
  MsgAddStr(s, 255, " ok");
  // The field has no terminating zero, so its length is passed along; its trailing blanks are not
  // appended.
  const char field[8] = {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '};
  MsgAddChars(s, 255, field, 8);
  EXPECT_EQ(s.view(), "Length 2.0 m, -42100000 okAB");
  MsgClear(s, 255);
  EXPECT_TRUE(s.empty());
}

// A count takes the Czech form of the word after it: 1 alone the singular,
// 2 to 4 alone the few form, every other count (0, 5 and up, 21, 22, 101)
// the many form; a negative count goes by its size.
TEST_F(MessagesTest, CountsTakeTheCzechFormOfTheirWord) {
  // The words begin with a blank, so count and word can be appended one after the other without a
  // separate space.
  ASSERT_TRUE(Load({{20, "0020 soubor|"}, {21, "0021 soubory|"}, {22, "0022 souborů|"}}));
  const struct {
    int32_t count;
    int16_t msg;
    // The lowest 32-bit value is written as a subtraction because its digits alone do not fit an
    // int. Its size has no positive 32-bit counterpart, so a plain negation would overflow; the
    // case pins down that it takes the many form.
    const char* text;
  } cases[] = {{0, 22, "0 souborů"},   {1, 20, "1 soubor"},    {2, 21, "2 soubory"},
               {4, 21, "4 soubory"},   {5, 22, "5 souborů"},   {21, 22, "21 souborů"},
               {22, 22, "22 souborů"}, {25, 22, "25 souborů"}, {101, 22, "101 souborů"},
               {-1, 20, "-1 soubor"},  {-3, 21, "-3 soubory"}, {-2147483647 - 1, 22, "-2147483648 souborů"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PluralMsg(c.count, 20, 21, 22), c.msg) << c.count;
    Str255 s;
    MsgAddLongInt(s, 255, c.count);
    MsgAddPlural(s, 255, c.count, 20, 21, 22);
    EXPECT_EQ(s.view(), c.text) << c.count;
  }
}

TEST_F(MessagesTest, EveryAppendIsCutAtTheCapacity) {
  ASSERT_TRUE(Load({{1, "0001abcdefghij|"}}));
  ShortStr<6> s;
  MsgSet(s, 6, 1);
  EXPECT_EQ(s.view(), "abcdef");
  MsgSet(s, 6, 1);
  // Byte 0 holds the length, so this shortens the text to "abcd". Two places are left and 12345 is
  // cut to "12".
  s.b[0] = 4;
  MsgAddInt(s, 6, 12345);
  EXPECT_EQ(s.view(), "abcd12");
  MsgAddChar(s, 6, 'x');
  EXPECT_EQ(s.view(), "abcd12");
  MsgAddStr(s, 6, "more");
  MsgAdd(s, 6, 1);
  MsgAddReal(s, 6, 1.5f);
  EXPECT_EQ(s.view(), "abcd12");
  // 255 is the most a length byte can hold; one more append without the cut would wrap the length
  // to 0.
  Str255 full(std::string(255, 'z'));
  MsgAdd(full, 255, 1);
  MsgAddChar(full, 255, 'y');
  EXPECT_EQ(full.len(), 255);
  EXPECT_EQ(full[255], 'z');
  ShortStr<3> t;
  GetMsgText(1, t, 3);
  EXPECT_EQ(t.view(), "abc");
}

TEST_F(MessagesTest, EntityKindNames) {
  ASSERT_TRUE(Load({{642, "0642Element|"}, {1062, "1062Line|"}, {6811, "6811No kind|"},
                    {4653, "4653Wall Dim|"}}));
  Str255 s;
  // The last argument chooses the case: 0 keeps the text as stored, 1 gives capitals, and both 2
  // and -1 give small letters.
  EntTypeName(s, 255, 1, 0);
  EXPECT_EQ(s.view(), "Line");
  EntTypeName(s, 255, 12, 0);
  EXPECT_EQ(s.view(), "No kind");
  EntTypeName(s, 255, 36, 0);
  EXPECT_EQ(s.view(), "Element");
  EntTypeName(s, 255, 0, 0);
  EXPECT_EQ(s.view(), "Element");
  EntTypeName(s, 255, 35, 1);
  EXPECT_EQ(s.view(), "WALL DIM");
  EntTypeName(s, 255, 35, 2);
  EXPECT_EQ(s.view(), "wall dim");
  EntTypeName(s, 255, 35, -1);
  EXPECT_EQ(s.view(), "wall dim");
  MsgSet(s, 255, 0);
  MsgAddStr(s, 255, "a ");
  // The change of case covers the appended name alone; the "a " already in the string stays small.
  MsgAddEntTypeName(s, 255, 1, 1);
  EXPECT_EQ(s.view(), "a LINE");
  // Czech letters are upper-cased with the others.
  ASSERT_TRUE(Load({{1062, "1062" + plat::Utf8ToSingleByte(852, "Příliš žluťoučká stěna") + "|"}}));
  EntTypeName(s, 255, 1, 1);
  EXPECT_EQ(s.view(), plat::Utf8ToSingleByte(852, "PŘÍLIŠ ŽLUŤOUČKÁ STĚNA"));
  // Kinds without a name of their own, including negative and far too large ones, fall back to
  // 642. Kind 12 is different and has its own message, 6811.
  const int16_t expected[][2] = {{1, 1062},  {3, 1434},  {12, 6811}, {14, 1069}, {25, 1078},
                                 {26, 1611}, {27, 642},  {28, 1079}, {32, 2124}, {34, 2733},
                                 {35, 4653}, {36, 642},  {37, 642},  {-3, 642},  {1000, 642}};
  for (const auto& e : expected) EXPECT_EQ(EntTypeMsg(e[0]), e[1]) << e[0];
}

// ---- Fixed-record messages ---------------------------------------------------------------

// A record of length 20: 3 bytes, length byte and 11 text characters, the
// mark field (length, mark, rest) and CR LF.
std::string Record(std::string_view text, char mark) {
  // Blanks fill whatever the fields leave free. The text may have at most 11 characters, indexes 4
  // to 14, or it would run into the mark field at 15.
  std::string r(20, ' ');
  r[0] = 2;
  r[3] = static_cast<char>(text.size());
  r.replace(4, text.size(), text);
  r[15] = 1;
  r[16] = mark;
  r[18] = '\r';
  r[19] = '\n';
  return r;
}

TEST_F(MessagesTest, FixedRecordsEndAtTheSeparatorAndTheirMarksAreReversed) {
  // Loaded for its separator, which also ends the texts of the fixed records.
  ASSERT_TRUE(Load({{1, "0001x|"}}));
  dir.write("fixed.dat", Record("zero|", ' ') + Record("warn|x", '*') + Record("stop|", '!') +
                             Record("no sep", ' ') + Record("exactly11|", ' ') +
                             Record("abcdefghij|", ' '));
  FileCtl f;
  ASSERT_EQ(FileCtlOpen(f, Str255(dir.file("fixed.dat")), false, 0), 0);
  ASSERT_EQ(FileCtlSetRecLen(f, 20), 0);
  // Records count from 0. Here "*" gives icon 2 and "!" gives 1, the opposite of the message file.
  // A record without a separator yields an empty text, where a message line would yield its
  // columns. In record 5 the separator takes the last of the 11 places.
  struct Case {
    int16_t n;
    const char* text;
    int icon;
  } cases[] = {{1, "warn", 2}, {2, "stop", 1}, {0, "zero", 0},
               {3, "", 0},     {4, "exactly11", 0}, {5, "abcdefghij", 0}};
  for (const Case& c : cases) {
    Str255 s("junk");
    EXPECT_EQ(MsgReadRecord(f, c.n, s, 255), 0) << c.n;
    EXPECT_EQ(s.view(), c.text) << c.n;
    EXPECT_EQ(icon.last(), c.icon) << c.n;
  }
  ShortStr<3> small;
  EXPECT_EQ(MsgReadRecord(f, 1, small, 3), 0);
  EXPECT_EQ(small.view(), "war");

  // The file holds records 0 to 5. Reading record 6 fails, empties the string and leaves the icon
  // alone.
  const size_t before = icon.icons.size();
  Str255 s("junk");
  EXPECT_NE(MsgReadRecord(f, 6, s, 255), 0);  // beyond the file
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(icon.icons.size(), before);
  EXPECT_EQ(MsgReadRecord(f, 2, s, 255), 0);  // the status is reset for each record
  EXPECT_EQ(s.view(), "stop");
  FileCtlClose(f);
}

// ---- The message file generator -------------------------------------------------------------

TEST(MsgBuild, WritesLineNAsMessageNWithTheMarkInColumn81) {
  std::vector<msgbuild::Message> msgs;
  std::vector<std::string> errors;
  // The input mixes both line ends, a comment, an empty line and numbers out of order; the built
  // file must still put each message on the line of its number.
  ASSERT_TRUE(msgbuild::ParseFragment("# comment\r\n\r\n3\t\tÚsečka\r\n1\t*\tPozor\n"
                                      "12345\t!\tKonec\n",
                                      "a.tsv", msgs, errors));
  std::string file;
  // The streamed part is evaluated only when the assertion fails, so errors[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(msgbuild::BuildMessageFile(msgs, file, errors)) << errors[0];
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < file.size()) {
    // The last line must end in CR LF too, or this search fails.
    const size_t end = file.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(file.substr(pos, end - pos));
    pos = end + 2;
  }
  ASSERT_EQ(lines.size(), 12346u);
  EXPECT_EQ(lines[0][0], msgbuild::kSeparator);
  EXPECT_EQ(lines[1].size(), 81u);
  EXPECT_EQ(lines[1].substr(0, 10), "0001Pozor|");
  EXPECT_EQ(lines[1][80], '*');
  EXPECT_EQ(lines[2], "");
  // A message without a mark is not padded; its line stops at the separator.
  EXPECT_EQ(lines[3], "0003" + plat::Utf8ToSingleByte(852, "Úsečka") + "|");
  EXPECT_EQ(lines[3].substr(4, 1), "\xE9");  // Ú in code page 852
  // The four columns hold just the last four digits of 12345; the position of the line carries the
  // full number.
  EXPECT_EQ(lines[12345].substr(0, 10), "2345Konec|");
  EXPECT_EQ(lines[12345][80], '!');
}

TEST(MsgBuild, RefusesANumberDefinedTwice) {
  std::vector<msgbuild::Message> msgs;
  std::vector<std::string> errors;
  // Both fragments add to the same list and parse without error; the clash shows only when the
  // file is built. The comment line in the second fragment counts, hence position 2.
  ASSERT_TRUE(msgbuild::ParseFragment("7\t\tjedna\n", "data/messages/a.tsv", msgs, errors));
  ASSERT_TRUE(msgbuild::ParseFragment("# x\n7\t\tdva\n", "data/messages/b.tsv", msgs, errors));
  std::string file = "untouched";
  EXPECT_FALSE(msgbuild::BuildMessageFile(msgs, file, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "data/messages/b.tsv:2: message 7 is already defined at data/messages/a.tsv:1");
  // A refused build leaves the output string as it was.
  EXPECT_EQ(file, "untouched");
}

TEST(MsgBuild, RefusesBadLines) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"12 Text", "expected NUMBER<TAB>MARK<TAB>TEXT"},
      {"x\t\tText", "is not a message number"},
      {"0\t\tText", "is not a message number"},
      {"40000\t\tText", "is not a message number"},
      {"-7\t\tText", "is not a message number"},
      {"5\t?\tText", "the mark \"?\""},
  };
  for (const Case& c : cases) {
    std::vector<msgbuild::Message> msgs;
    std::vector<std::string> errors;
    EXPECT_FALSE(msgbuild::ParseFragment(c.line, "f.tsv", msgs, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with file and line.
    EXPECT_EQ(errors[0].rfind("f.tsv:1: ", 0), 0u) << errors[0];
  }
}

TEST(MsgBuild, RefusesTextsTheFileCannotHold) {
  // With a mark, 4 digits, 75 characters and the separator fill the 80 columns before it; a 76th
  // would push the separator into column 81. Without a mark, a "*" after 76 characters lands in
  // column 81 by itself and would set an icon.
  struct Case {
    std::string text;
    char mark;
    const char* error;
  } cases[] = {
      {"日本", 0, "missing from code page 852"},
      {"a|b", 0, "holds the separator"},
      {"tab\there", 0, "control character"},
      {std::string(76, 'x'), '*', "at most 75 characters"},
      {std::string(76, 'x') + "*tail", 0, "read as a mark"},
  };
  for (const Case& c : cases) {
    std::vector<msgbuild::Message> msgs{{1, c.mark, c.text, "f.tsv:1"}};
    std::vector<std::string> errors;
    std::string file;
    EXPECT_FALSE(msgbuild::BuildMessageFile(msgs, file, errors)) << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  // The longest text that fits beside a mark, and a longer one without a mark, which passes
  // because its column 81 holds a plain letter.
  std::vector<msgbuild::Message> ok{{1, '!', std::string(75, 'x'), "f.tsv:1"},
                                    {2, 0, std::string(90, 'y'), "f.tsv:2"}};
  std::vector<std::string> errors;
  std::string file;
  EXPECT_TRUE(msgbuild::BuildMessageFile(ok, file, errors));
}

TEST_F(MessagesTest, AGeneratedFileReadsBackThroughTheLookup) {
  // The texts go in as UTF-8 and are stored in code page 852, so they are converted back before
  // comparing. Message 5007 is fetched as -7, and its missing mark must clear the icon set by
  // message 5.
  std::vector<msgbuild::Message> msgs{{5, '*', "Soubor nelze otevřít", "f.tsv:1"},
                                      {5007, 0, "Pět tisíc sedm", "f.tsv:2"}};
  std::vector<std::string> errors;
  std::string file;
  ASSERT_TRUE(msgbuild::BuildMessageFile(msgs, file, errors));
  dir.write("gen.msg", file);
  ASSERT_TRUE(MsgFileLoad(Str255(dir.file("gen.msg"))));
  Str255 s;
  MsgSet(s, 255, 5);
  EXPECT_EQ(plat::SingleByteToUtf8(852, s.view()), "Soubor nelze otevřít");
  EXPECT_EQ(icon.last(), 1);
  MsgSet(s, 255, -7);
  EXPECT_EQ(plat::SingleByteToUtf8(852, s.view()), "Pět tisíc sedm");
  EXPECT_EQ(icon.last(), 0);
}

// The message file the build installs beside the program (the tests run there).
TEST_F(MessagesTest, TheInstalledMessageFileNamesEveryEntityKind) {
  // The name has no directory, so this test depends on the working directory.
  ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName))) << "Velmar9.msg beside the tests";
  for (int16_t kind = 0; kind <= 37; ++kind) {
    Str255 s;
    EntTypeName(s, 255, kind, 0);
    EXPECT_FALSE(s.empty()) << kind;
  }
  Str255 s;
  EntTypeName(s, 255, 32, 0);
  EXPECT_EQ(plat::SingleByteToUtf8(852, s.view()), "Stěna");
}

}  // namespace
