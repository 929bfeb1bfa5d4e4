// The station configuration: forms, keys, folders, the default drawing and
// rewriting one key.
#include <string>

#include "libs/drawdir/tests/testutil.h"
#include "platform/sys/paths.h"

namespace {

using DrawdirConfig = StationTest;

// Resolves path number 2, which the cases below steer through PATHSYMBOL. The argument takes no
// part in the lookup; it labels the text returned on failure, so that a mismatch names its case.
std::string Folder(const char* rel) {
  char buf[512];
  return VXcfgGetPath(2, buf, sizeof buf) ? std::string(buf) : std::string("<none:") + rel + ">";
}

TEST_F(DrawdirConfig, InstallFolderComesFromTheEnvironment) {
  char buf[512];
  EXPECT_TRUE(VXGetWexlPath(buf, sizeof buf));
  EXPECT_EQ(std::string(buf), dir.path() + "/");
  // Four bytes hold three characters and the terminating zero: the path is cut but still ends
  // properly.
  char small[4];
  VXGetWexlPath(small, sizeof small);
  EXPECT_EQ(std::string(small).size(), 3u);
  unsetenv("VELMAR");
  // Without the environment and a registry entry: the program beside the
  // caller when its station file lies there (the tests run beside the built
  // program's voxt.cfg), else nothing; neither comes from the environment.
  EXPECT_FALSE(VXGetWexlPath(buf, sizeof buf));
  const std::string beside = plat::SlashPath(plat::ProgramFolder());
  // The buffer can hold a folder although the call returned false, so its text is checked apart
  // from the result.
  EXPECT_EQ(std::string(buf), plat::FindFileNoCase(beside + "voxt.cfg", nullptr) ? beside : std::string());
}

TEST_F(DrawdirConfig, Forms) {
  EXPECT_EQ(VXGetVoxtCfgVersion(), -1);
  WriteCfg(dir, "!\nVERSION = 5.0\n");
  EXPECT_EQ(VXGetVoxtCfgVersion(), 1);  // -1 is sought again, a form is then kept
  WriteCfg(dir, "!\nVERSION = 6.0\n");
  EXPECT_EQ(VXGetVoxtCfgVersion(), 1);
  // Setting the file name, even to the same one, drops the kept form; until then the change to 6.0
  // goes unnoticed.
  VXSetCfgFilename("voxt.cfg");
  EXPECT_EQ(VXGetVoxtCfgVersion(), 2);
  // A leading S with zero bytes after it is taken as the binary form 0, while the text forms above
  // begin with an exclamation mark.
  WriteCfg(dir, std::string("S") + std::string(2000, '\0'));
  VXSetCfgFilename("voxt.cfg");
  EXPECT_EQ(VXGetVoxtCfgVersion(), 0);
  WriteCfg(dir, "?garbage");
  VXSetCfgFilename("voxt.cfg");
  EXPECT_EQ(VXGetVoxtCfgVersion(), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 26);
}

TEST_F(DrawdirConfig, ValuesQuotedOrNotGiveTheSameText) {
  // The spellings differ in quotes, letter case, blanks, a trailing carriage return and a missing
  // closing quote. Backslashes become slashes and one slash is added at the end.
  for (const char* line : {"PATHSYMBOL=\"sym\\lib\"", "pathsymbol  =  sym\\lib\r", "PATHSYMBOL = \"sym\\lib"}) {
    WriteCfg(dir, std::string("!\n[ROOT]\n") + line + "\n[EOF]\n");
    VXSetCfgFilename("voxt.cfg");
    EXPECT_EQ(Folder(line), dir.path() + "/sym/lib/") << line;
  }
}

TEST_F(DrawdirConfig, FolderExpansion) {
  struct Case {
    const char* cfg;
    std::string want;
  } cases[] = {
      {"DONET = false\nPATHNET = /net\nPATHSYMBOL = ^sym\n", dir.path() + "/sym/"},
      {"DONET = TRUE\nPATHNET = /net\nPATHSYMBOL = ^sym\n", "/net/sym/"},
      {"DOPROJECT = yes\nPATHPROJECT = /proj\nCURRENTPROJECT = p1\nPATHSYMBOL = ~sym\n",
       "/proj/p1/sym/"},
      {"DONET = 1\nPATHNET = /net\nDOPROJECT = 1\nPATHPROJECT = proj\nPATHSYMBOL = ^~sym\n",
       "/net/proj/sym/"},
      {"DONET = 1\nPATHNET = /net\nDOPROJECT = 1\nPATHPROJECT = /proj\nPATHSYMBOL = ^~sym\n",
       "/proj/sym/"},
      {"PATHSYMBOL = c:\\symbols\n", "c:/symbols/"},
      {"PATHSYMBOL = \\abs\\sym\\\n", "/abs/sym/"},
      {"PATHSYMBOL = ..\\up\n", dir.path() + "/../up/"},
  };
  // With DONET on, ^ puts the network folder in front; with it off, ^ is simply dropped. ~ does
  // the same with the project folder, followed by CURRENTPROJECT if set. For ^~, a relative
  // project folder goes below the network folder (/net/proj/sym/), but an absolute one replaces it
  // (/proj/sym/).
  for (const Case& c : cases) {
    WriteCfg(dir, std::string("!\n") + c.cfg + "[EOF]\n");
    VXSetCfgFilename("voxt.cfg");
    EXPECT_EQ(Folder(c.cfg), c.want) << c.cfg;
  }
}

TEST_F(DrawdirConfig, KeysAndDialects) {
  WriteCfg(dir,
           "!\n[ROOT]\nPATHSYMBOL = first\n[OTHER]\nPATHSYMBOL = second\nPATH_SYMBOL = dialect1\n"
           "EMPTY =\n[EOF]\nAFTER = 1\n");
  char buf[512];
  // Of two equal keys the earlier one wins, whatever section it stands in.
  EXPECT_EQ(Folder(""), dir.path() + "/first/");
  // Language 1 makes the same path number read PATH_SYMBOL instead of PATHSYMBOL. A refused
  // language, as 2 below, leaves the current one in force.
  EXPECT_TRUE(VXSetCfgLanguage(1));
  EXPECT_EQ(VXGetCfgLanguage(), 1);
  EXPECT_EQ(Folder(""), dir.path() + "/dialect1/");
  EXPECT_FALSE(VXSetCfgLanguage(2));
  EXPECT_EQ(VXGetCfgLanguage(), 1);
  VXSetCfgLanguage(0);
  // A key with an empty value counts as not found, and so does a key after the [EOF] line.
  EXPECT_FALSE(VXcfgGetResourceString("EMPTY", buf, sizeof buf));
  EXPECT_FALSE(VXcfgGetResourceString("AFTER", buf, sizeof buf));
  EXPECT_FALSE(VXcfgGetPath(23, buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(VXcfgGetPath(0, buf, sizeof buf));  // not configured
  char small[6];
  // The value "first" has five letters, so six bytes are the least that hold it whole with its
  // terminator.
  EXPECT_TRUE(VXcfgGetResourceString("pathsymbol", small, sizeof small));
  EXPECT_EQ(std::string(small).size(), 5u);

  // Starts at a value that is no form, so a call that leaves it untouched fails the check.
  int32_t form = -5;
  char folder[512];
  uintptr_t h = VXOpenVoxtCfg(folder, sizeof folder, &form);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(form, 1);
  EXPECT_EQ(std::string(folder), dir.path() + "/");
  EXPECT_TRUE(VXGetResourceString(h, "PATHSYMBOL", buf, sizeof buf));
  VXCloseVoxtCfg(h);
  EXPECT_FALSE(VXGetResourceString(h, "PATHSYMBOL", buf, sizeof buf));  // closed handles are refused
}

TEST_F(DrawdirConfig, BinaryForm) {
  std::string b(2000, '\0');
  b[0] = 'S';
  // Writes a text field of the binary form: one length byte, then the characters without a
  // terminator. The replaced range is as long as the text, so later offsets do not shift.
  auto put = [&](size_t at, const std::string& s) {
    b[at] = char(s.size());
    b.replace(at + 1, s.size(), s);
  };
  put(418, "sym");
  put(1442, "/tpl");
  put(1536, "ignored");
  // Names lie 8 bytes apart here: "ignored" fills its length byte and seven letters, and the
  // default drawing's name comes from the next place.
  put(1536 + 8, "vorlage.vx6");
  WriteCfg(dir, b);
  char buf[512];
  EXPECT_TRUE(VXcfgGetPath(2, buf, sizeof buf));
  EXPECT_EQ(std::string(buf), dir.path() + "/sym/");
  EXPECT_FALSE(VXcfgGetPath(16, buf, sizeof buf));  // no place in the binary form
  EXPECT_EQ(VXGetLastError(nullptr, 0), 27);
  // Lookup by key name finds nothing in the binary form, even for a folder that its path number
  // does deliver.
  EXPECT_FALSE(VXcfgGetResourceString("PATHSYMBOL", buf, sizeof buf));
  EXPECT_TRUE(VXGetVorlaufName(buf, sizeof buf));
  EXPECT_STREQ(buf, "/tpl/vorlage.vx6");
}

TEST_F(DrawdirConfig, DefaultDrawing) {
  char buf[512];
  // True needs both a folder and a name. Without the folder the bare name is still delivered, and
  // without the name default.vx5 stands in. The file is rewritten without setting its name again:
  // values are read afresh, and the kept form still fits.
  WriteCfg(dir, "!\nDEFAULTNAME = leer.vx6\n");
  EXPECT_FALSE(VXGetVorlaufName(buf, sizeof buf));
  EXPECT_STREQ(buf, "leer.vx6");
  WriteCfg(dir, "!\nPATHDEFAULT = tpl\n");
  EXPECT_FALSE(VXGetVorlaufName(buf, sizeof buf));
  EXPECT_STREQ(buf, "default.vx5");
  WriteCfg(dir, "!\nPATHDEFAULT = tpl\nDEFAULTNAME = leer.vx6\n");
  EXPECT_TRUE(VXGetVorlaufName(buf, sizeof buf));
  EXPECT_EQ(std::string(buf), dir.path() + "/tpl/leer.vx6");
}

TEST_F(DrawdirConfig, UpdateReplacesOrAddsAndKeepsWhatFollowsTheEndMark) {
  WriteCfg(dir,
           "! station\r\n[ROOT]\r\nPATHSYMBOL = old\r\n[OTHER]\r\nPATHSYMBOL = other\r\n"
           "lower = x\r\n[EOF]\r\nnotes after the end\r\n");
  // Replaces the first matching line and leaves the one under [OTHER] alone. The key is padded to
  // 24 characters, the value is quoted and the file's CR LF line ends are kept.
  EXPECT_TRUE(VXUpdateResource("PATHSYMBOL", "new"));
  EXPECT_TRUE(VXUpdateResource("PATHFONT", "fonts"));
  std::string text(reinterpret_cast<const char*>(ReadBytes(Path("voxt.cfg")).data()),
                   ReadBytes(Path("voxt.cfg")).size());
  EXPECT_EQ(text,
            "! station\r\n[ROOT]\r\nPATHSYMBOL              = \"new\"\r\n[OTHER]\r\n"
            "PATHSYMBOL = other\r\nlower = x\r\nPATHFONT                = \"fonts\"\r\n[EOF]\r\n"
            "notes after the end\r\n");
  // A lower-case key never replaces a line; it is added.
  EXPECT_TRUE(VXUpdateResource("lower", "y"));
  char buf[64];
  // The added line stands after the old one, and the first match wins, so the lookup still gives
  // x.
  EXPECT_TRUE(VXcfgGetResourceString("LOWER", buf, sizeof buf));
  EXPECT_STREQ(buf, "x");
  // Values that could not be read back are refused; the file is unchanged.
  std::vector<uint8_t> before = ReadBytes(Path("voxt.cfg"));
  EXPECT_FALSE(VXUpdateResource("PATHFONT", "a\"b"));
  // A line break in the value would otherwise start a second key line of its own.
  EXPECT_FALSE(VXUpdateResource("PATHFONT", "a\nPATHX = b"));
  EXPECT_FALSE(VXUpdateResource("BAD KEY", "v"));
  EXPECT_EQ(ReadBytes(Path("voxt.cfg")), before);
  EXPECT_EQ(Folder(""), dir.path() + "/new/");
}

TEST_F(DrawdirConfig, UpdateWithoutEndMarkAddsOne) {
  // The last line has no line end; one must be added first, or the new key would run into "A = 1".
  WriteCfg(dir, "!\nA = 1");
  EXPECT_TRUE(VXUpdateResource("B", "2"));
  std::vector<uint8_t> b = ReadBytes(Path("voxt.cfg"));
  EXPECT_EQ(std::string(b.begin(), b.end()), "!\nA = 1\nB                       = \"2\"\n[EOF]\n");
  std::filesystem::remove(Path("voxt.cfg"));
  // With no station file the update fails and must not create one.
  EXPECT_FALSE(VXUpdateResource("B", "2"));
  EXPECT_FALSE(std::filesystem::exists(Path("voxt.cfg")));
}

}  // namespace
