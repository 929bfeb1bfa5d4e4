// Tests of string lists and ini files as the program reads and writes them.
#include "platform/text/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text/stringlist.h"
#include "tempdir.h"

using namespace plat;

namespace {

// The return type needs the word struct because stat also names the function called here.
struct stat StatOf(const std::string& p) {
  struct stat st{};
  stat(p.c_str(), &st);
  return st;
}

TEST(PlatStringList, SplitsOnEveryLineEndAndSavesWithCrLf) {
  TempDir dir;
  // The text holds CR LF, a lone LF, a lone CR and a last line with no line end, so splitting at
  // each of them gives four lines.
  WriteText(dir / "m.txt", "one\r\ntwo\nthree\rfour");
  StringList l;
  ASSERT_TRUE(l.LoadFromFile(dir / "m.txt"));
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[0], "one");
  EXPECT_EQ(l[3], "four");
  EXPECT_EQ(l[4], "");  // out of range
  EXPECT_EQ(l[-1], "");
  // This empty string becomes the fifth line. In the saved file it shows only as a second CR LF
  // after "four".
  l.Add("");
  ASSERT_TRUE(l.SaveToFile(dir / "out.txt"));
  EXPECT_EQ(ReadText(dir / "out.txt"), "one\r\ntwo\r\nthree\r\nfour\r\n\r\n");

  l.SetText("a\r\n\r\nb\r\n");
  EXPECT_EQ(l.Count(), 3);  // an empty line in the middle stays, the last line end opens none
  // A failed load also empties the list. The three lines set above must be gone afterwards, so a
  // caller cannot take old content for the file's.
  EXPECT_FALSE(l.LoadFromFile(dir / "missing.txt"));
  EXPECT_EQ(l.Count(), 0);
}

TEST(PlatStringList, NamesAndValues) {
  StringList l;
  // One line has a value, one has an empty value and one has no '=' at all. The last has no name,
  // yet IndexOf still finds it by its whole text.
  l.SetText("Path=C:\\x\nEMPTY=\nnoequals\n");
  EXPECT_EQ(l.IndexOfName("path"), 0);
  EXPECT_EQ(l.Values("PATH"), "C:\\x");
  EXPECT_EQ(l.Name(2), "");
  EXPECT_EQ(l.IndexOf("NOEQUALS"), 2);
  EXPECT_TRUE(l.Insert(0, "first"));
  EXPECT_FALSE(l.Insert(9, "x"));
  EXPECT_TRUE(l.Delete(0));
  EXPECT_FALSE(l.Delete(3));
}

class PlatIni : public testing::Test {
 protected:
  TempDir dir;
  // This is only a path, and no file exists until a test writes one. It is built from dir, so dir
  // has to be declared before it.
  std::string file = dir / "Velmar32.ini";
};

TEST_F(PlatIni, MatchesWithoutCaseAndTrimsAsTheProfileFunctions) {
  WriteText(file,
            "[Paths]\r\n"
            "  Drawings =  D:\\DWG\\  \r\n"
            "Quoted=\"  spaced  \"\r\n"
            "Single='x'\r\n"
            "Half=\"open\r\n"
            "Bare\r\n"
            "; Comment=not a key\r\n");
  IniFile ini(dir / "VELMAR32.INI");  // the name itself is found without regard to case
  // The blanks around the value are dropped. Quotes are how a value keeps its outer blanks, as the
  // next check shows.
  EXPECT_EQ(ini.ReadString("PATHS", "drawings"), "D:\\DWG\\");
  EXPECT_EQ(ini.ReadString("paths", "Quoted"), "  spaced  ");
  EXPECT_EQ(ini.ReadString("paths", "single"), "x");
  // Quotes come off only as a matching pair. An opening quote without its partner is part of the
  // value.
  EXPECT_EQ(ini.ReadString("paths", "half"), "\"open");
  EXPECT_EQ(ini.ReadString("paths", "missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("nosection", "drawings", "def"), "def");
  // A line without '=' still counts as a key, while one starting with ';' does not, even with an
  // '=' in it.
  EXPECT_TRUE(ini.ValueExists("Paths", "bare"));
  EXPECT_FALSE(ini.ValueExists("Paths", "; Comment"));
  EXPECT_EQ(ini.ReadSection("paths"), (std::vector<std::string>{"Drawings", "Quoted", "Single", "Half", "Bare"}));
}

TEST_F(PlatIni, SectionsKeepTheirBlanksWhenAsked) {
  IniFile ini(file);
  // The switch belongs to the object and not to the file: plain, opened below on the same file,
  // trims again.
  ini.SetKeepSectionBlanks(true);
  ASSERT_TRUE(ini.WriteString("ROOF    ", "Farbe7", "bricks"));
  ASSERT_TRUE(ini.WriteString("ROOF", "Farbe7", "tiles"));
  EXPECT_EQ(ini.ReadString("ROOF    ", "Farbe7"), "bricks");
  // Case is still ignored with the switch on, so "roof" finds "ROOF"; only the four trailing
  // blanks keep the two sections apart.
  EXPECT_EQ(ini.ReadString("roof", "Farbe7"), "tiles");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"ROOF    ", "ROOF"}));
  // Without the switch the names are trimmed: the first section answers.
  IniFile plain(file);
  EXPECT_EQ(plain.ReadString("ROOF", "Farbe7"), "bricks");
}

TEST_F(PlatIni, NumbersAndSwitches) {
  WriteText(file, "[N]\nA=42\nB=-7\nC=$1F\nD=0x10\nE=12abc\nF=99999999999\nT=1\nZ=0\n");
  IniFile ini(file);
  // $1F is hexadecimal, 1 * 16 + 15 = 31, and 0x10 is 16. 12abc is not cut down to 12, and
  // 99999999999 does not fit in 32 bits, so both give the default of -1, just as a missing key
  // does.
  struct Case {
    const char* key;
    int32_t want;
  } cases[] = {{"A", 42}, {"B", -7}, {"C", 31}, {"D", 16}, {"E", -1}, {"F", -1}, {"none", -1}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.want) << c.key;
  EXPECT_TRUE(ini.ReadBool("N", "T", false));
  // The default is the opposite of what the file says, here and in the line above, so the answer
  // can only come from the file.
  EXPECT_FALSE(ini.ReadBool("N", "Z", true));
  EXPECT_TRUE(ini.ReadBool("N", "none", true));
  ASSERT_TRUE(ini.WriteInteger("N", "A", -12));
  ASSERT_TRUE(ini.WriteBool("N", "T", false));
  EXPECT_EQ(ini.ReadInteger("N", "A", 0), -12);
  EXPECT_EQ(ini.ReadString("N", "T"), "0");
}

TEST_F(PlatIni, RewriteKeepsOtherLinesAndUsesCrLf) {
  WriteText(file,
            "; header comment\n"
            "stray line before sections\n"
            "[Main]\n"
            "key=old\n"
            "; kept comment\n"
            "Other = 5\n"
            "\n"
            "[Second]\n"
            "x=1\n");
  IniFile ini(file);
  // The key is found without regard to case and keeps the file's own spelling: the line becomes
  // "key=new", not "KEY=new".
  ASSERT_TRUE(ini.WriteString("MAIN", "KEY", "new"));
  // A new key goes after the last filled line of its section, ahead of the blank line that parts
  // it from [Second].
  ASSERT_TRUE(ini.WriteString("main", "Added", "a"));
  ASSERT_TRUE(ini.WriteString("Third", "k", "v w"));
  // Lines that were not written to keep their text, such as the blanks in "Other = 5", but every
  // line end in the file becomes CR LF. The new section is set off by a blank line.
  EXPECT_EQ(ReadText(file),
            "; header comment\r\n"
            "stray line before sections\r\n"
            "[Main]\r\n"
            "key=new\r\n"
            "; kept comment\r\n"
            "Other = 5\r\n"
            "Added=a\r\n"
            "\r\n"
            "[Second]\r\n"
            "x=1\r\n"
            "\r\n"
            "[Third]\r\n"
            "k=v w\r\n");
}

TEST_F(PlatIni, UnchangedFileIsNotRewritten) {
  WriteText(file, "[S]\nK = same\n");
  struct stat before = StatOf(file);
  IniFile ini(file);
  // Writing the value already there, or deleting what is absent, counts as success and must leave
  // the file alone.
  EXPECT_TRUE(ini.WriteString("s", "k", "same"));
  EXPECT_TRUE(ini.DeleteKey("s", "absent"));
  EXPECT_TRUE(ini.EraseSection("absent"));
  struct stat after = StatOf(file);
  // A file replaced by a new one would normally show another inode number. The text check below
  // covers a rewrite in place.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(ReadText(file), "[S]\nK = same\n");  // not even the line ends changed

  // Reading never creates a file.
  IniFile missing(dir / "none.ini");
  EXPECT_EQ(missing.ReadString("a", "b", "d"), "d");
  EXPECT_TRUE(missing.ReadSections().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST_F(PlatIni, SectionsKeysAndErasing) {
  WriteText(file, "[A]\nx=1\ny=2\n\n[b]\nz=3\n\n[a]\nx=shadowed\n");
  IniFile ini(file);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "b"}));
  EXPECT_EQ(ini.ReadString("a", "x"), "1");  // the first of two equal sections counts
  StringList values;
  ini.ReadSectionValues("A", &values);
  EXPECT_EQ(values.Text(), "x=1\r\ny=2\r\n");
  // Every line in file order, a key given twice included.
  WriteText(dir / "lines.ini", "[M1]\nsendkey=a\n; note\nHint = \"two words\"\nSENDKEY=b\n[m1]\nlater=1\n");
  IniFile lines(dir / "lines.ini");
  using Lines = std::vector<std::pair<std::string, std::string>>;
  // The quotes are taken off, the comment line is left out, and the second [m1] adds nothing.
  EXPECT_EQ(lines.ReadSectionLines("m1"), (Lines{{"sendkey", "a"}, {"Hint", "two words"}, {"SENDKEY", "b"}}));
  EXPECT_TRUE(lines.ReadSectionLines("none").empty());
  ASSERT_TRUE(ini.DeleteKey("A", "X"));
  EXPECT_FALSE(ini.ValueExists("A", "x"));
  // Erasing removes both [A] and the later [a]. If only the first went, x=shadowed would come into
  // view as the section's content.
  ASSERT_TRUE(ini.EraseSection("a"));
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_EQ(ReadText(file), "\r\n[b]\r\nz=3\r\n\r\n");
}

TEST_F(PlatIni, RefusesTextsThatWouldBreakTheFile) {
  IniFile ini(file);
  // Written as it stands, the line end would split the value and make [Injected] a section of its
  // own.
  EXPECT_FALSE(ini.WriteString("S", "k", "line\r\n[Injected]"));
  // Such a line would read back as key k with the value "v=x". A ']' in a section name or a ';' at
  // the start of a key would likewise change how the line is read.
  EXPECT_FALSE(ini.WriteString("S", "k=v", "x"));
  EXPECT_FALSE(ini.WriteString("S", "", "x"));
  EXPECT_FALSE(ini.WriteString("S]x", "k", "x"));
  EXPECT_FALSE(ini.WriteString("S", ";k", "x"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PlatIni, SeesChangesMadeByOthersAndCollectsWhenAsked) {
  // Both objects exist before the file does, so b has to notice a file that appears later, and a
  // has to notice what b writes.
  IniFile a(file), b(file);
  ASSERT_TRUE(a.WriteString("S", "k", "1"));
  EXPECT_EQ(b.ReadString("S", "k"), "1");
  ASSERT_TRUE(b.WriteString("S", "k", "2"));
  EXPECT_EQ(a.ReadString("S", "k"), "2");

  // With false as second argument, writes stay in the object until UpdateFile, so a still reads
  // "2" in between.
  IniFile collected(file, false);
  ASSERT_TRUE(collected.WriteString("S", "k", "3"));
  EXPECT_EQ(a.ReadString("S", "k"), "2");
  ASSERT_TRUE(collected.UpdateFile());
  EXPECT_EQ(a.ReadString("S", "k"), "3");
}

TEST_F(PlatIni, KeepsPermissionsAndLeavesNoTemporaryFiles) {
  WriteText(file, "[S]\nk=1\n");
  chmod(file.c_str(), 0640);
  IniFile ini(file);
  ASSERT_TRUE(ini.WriteString("S", "k", "2"));
  // The mask leaves only the permission bits, since st_mode holds the file type as well.
  EXPECT_EQ(StatOf(file).st_mode & 0777, 0640u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
  // The ini file must be the only regular file left after the write.
  EXPECT_EQ(entries, 1);
}

}  // namespace
