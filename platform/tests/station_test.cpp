// The station's folders: the program's own station when built, the user's
// own under the XDG folders when installed or read-only.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/tests/tempdir.h"
#include "platform/text/codepage.h"

using namespace plat;

namespace {

// Text outside ASCII, used as a user name and as folder names so that paths are checked with
// multi-byte characters in them.
const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// One start of the program and the layout expected from it. The program folder has no expected
// field of its own, because the loop compares it with the one given as input.
struct MapCase {
  const char* what;
  StationInputs in;
  bool perUser;
  std::string shipped, libraries, station, drawings, scratch;
};

}  // namespace

TEST(StationMap, FoldersForEveryKindOfStart) {
  const std::string czHome = "/home/" + kCzech;
  // One flag sets both shippedBeside and librariesBeside, so in this table the data and the
  // libraries are either both installed or both not.
  auto in = [](std::string prog, bool writable, bool beside, std::string home, std::string config,
               std::string runtime, std::string dirs, std::string temp = "/tmp/archdesk-1000") {
    StationInputs i;
    i.programFolder = prog;
    i.programFolderWritable = writable;
    i.shippedBeside = beside;
    i.librariesBeside = beside;
    i.home = home;
    i.xdgConfigHome = config;
    i.xdgRuntimeDir = runtime;
    i.userDirs = dirs;
    i.privateTemp = temp;
    return i;
  };
  // The station is the program's own just when its folder is writable and nothing is installed
  // beside it. A writable prefix with installed data is still per user, and so is a read-only
  // folder without it, though there the shipped data and the libraries stay in the program folder.
  // Installed folders are found from the parent of the program folder: "/opt/ad/bin/" gives
  // "/opt/ad/share/archdesk/" and "/opt/ad/lib/archdesk/".
  const MapCase cases[] = {
      {"build folder: everything beside the program", in("/src/build/bin/", true, false, "/home/a", "", "", ""),
       false, "/src/build/bin/", "/src/build/bin/", "/src/build/bin/", "/src/build/bin/dwg/",
       "/src/build/bin/tmp/"},
      {"installed, nothing set", in("/usr/bin/", false, true, "/home/a", "", "", ""), true,
       "/usr/share/archdesk/", "/usr/lib/archdesk/", "/home/a/.config/archdesk/", "/home/a/Výkresy/",
       "/tmp/archdesk-1000/"},
      {"installed, XDG folders set", in("/opt/ad/bin/", false, true, "/home/a", "/cfg", "/run/user/1000", ""),
       true, "/opt/ad/share/archdesk/", "/opt/ad/lib/archdesk/", "/cfg/archdesk/", "/home/a/Výkresy/",
       "/run/user/1000/archdesk/"},
      {"installed under a prefix the user may write", in("/home/a/ad/bin/", true, true, "/home/a", "", "", ""),
       true, "/home/a/ad/share/archdesk/", "/home/a/ad/lib/archdesk/", "/home/a/.config/archdesk/",
       "/home/a/Výkresy/", "/tmp/archdesk-1000/"},
      {"read-only copy of the build folder", in("/mnt/cd/", false, false, "/home/a", "", "", ""), true,
       "/mnt/cd/", "/mnt/cd/", "/home/a/.config/archdesk/", "/home/a/Výkresy/", "/tmp/archdesk-1000/"},
      {"documents folder named by user-dirs.dirs",
       in("/usr/bin/", false, true, "/home/a", "", "", "# x\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n"), true,
       "/usr/share/archdesk/", "/usr/lib/archdesk/", "/home/a/.config/archdesk/", "/home/a/Dokumenty/Výkresy/",
       "/tmp/archdesk-1000/"},
      {"documents folder turned off (the home itself)",
       in("/usr/bin/", false, true, "/home/a", "", "", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"), true,
       "/usr/share/archdesk/", "/usr/lib/archdesk/", "/home/a/.config/archdesk/", "/home/a/Výkresy/",
       "/tmp/archdesk-1000/"},
      {"Czech user name and folders",
       in("/usr/bin/", false, true, czHome, "", "/run/user/1001",
          "XDG_DOCUMENTS_DIR=\"/data/" + kCzech + "\"\n"),
       true, "/usr/share/archdesk/", "/usr/lib/archdesk/", czHome + "/.config/archdesk/",
       "/data/" + kCzech + "/Výkresy/", "/run/user/1001/archdesk/"},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.what);
    // For a per-user station an empty configuration folder falls back to ".config" in the home. An
    // empty runtime folder falls back to the private temporary folder, which is used as it is,
    // while a runtime folder gets "archdesk/" added. Drawings go below the documents folder if one
    // is named and otherwise below the home.
    const StationLayout l = MapStation(c.in);
    EXPECT_EQ(l.perUser, c.perUser);
    EXPECT_EQ(l.program, c.in.programFolder);
    EXPECT_EQ(l.shipped, c.shipped);
    EXPECT_EQ(l.libraries, c.libraries);
    EXPECT_EQ(l.station, c.station);
    EXPECT_EQ(l.drawings, c.drawings);
    EXPECT_EQ(l.scratch, c.scratch);
  }
}

TEST(StationMap, DocumentsFolderLines) {
  // An empty result means that no usable entry was found. The value must be quoted and must be
  // absolute or start with $HOME as a whole word, so "$HOMEWORK" is refused. Leading blanks, a
  // final slash and a carriage return are dropped, and an escaped quote becomes a plain one:
  // "$HOME/a\"b" gives /home/a/a"b.
  struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"", "/home/a/Dokumenty"},
      {"  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\r\n", "/srv/docs"},
      {"#XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", ""},  // not valid there
      {"XDG_DOCUMENTS_DIR=$HOME/bez_uvozovek\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", "/home/a/a\"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DocumentsFolderOf(c.text, "/home/a"), c.want);
  }
}

namespace {

// Sets a layout for one test and puts the process's own back afterwards.
class StationScope {
 public:
  // The member initializer runs before the body, so the current layout is saved before the new one
  // replaces it. The layout is shared by the whole process, which is why it has to be put back.
  explicit StationScope(const StationLayout& l) : saved_(Station()) { SetStation(l); }
  ~StationScope() { SetStation(saved_); }

 private:
  StationLayout saved_;
};

// Builds texts and makes no folders, so each test creates the ones it wants to exist. Every folder
// ends with a slash, because the tests append names to it directly.
StationLayout UserLayout(const std::string& root) {
  StationLayout l;
  l.perUser = true;
  l.program = root + "/bin/";
  l.libraries = root + "/lib/archdesk/";
  l.shipped = root + "/share/archdesk/";
  l.station = root + "/home/" + kCzech + "/.config/archdesk/";
  l.drawings = root + "/home/" + kCzech + "/Výkresy/";
  l.scratch = root + "/run/archdesk/";
  return l;
}

}  // namespace

TEST(StationMap, StationPathsOfAPerUserStation) {
  TempDir dir;
  const StationLayout l = UserLayout(dir.path());
  // "macros" exists just in the shipped data and "userdef" in both places, so the table below can
  // tell a fallback to the shipped copy from a preference for the user's.
  std::filesystem::create_directories(l.shipped + "macros");
  std::filesystem::create_directories(l.shipped + "userdef");
  std::filesystem::create_directories(l.station + "userdef");
  WriteText(l.shipped + "Velmar9.msg", "zprávy");
  StationScope scope(l);
  // StationPath is asked with the station in its converted form. The same text has to be passed as
  // the base, since another base is left alone, as the "/jinde\" check shows.
  const std::string home = FromNativePath(l.station);
  const std::string shipped = FromNativePath(l.shipped);
  // "dwg" and "tmp" lead to the drawings and scratch folders, although neither has been created
  // here. For other names the user's copy wins, then the shipped one, and if neither exists the
  // user's path is returned. The first part decides: "Macros\a.mac" goes to the shipped folder
  // because "macros" is there, although no a.mac exists, and the caller's spelling is kept.
  struct {
    const char* rel;
    std::string want;
  } cases[] = {
      {"dwg\\", FromNativePath(l.drawings)},
      {"DWG\\plan.vx6", FromNativePath(l.drawings) + "plan.vx6"},
      {"tmp\\", FromNativePath(l.scratch)},
      {"tmp/x\\y.swp", FromNativePath(l.scratch) + "x\\y.swp"},
      {"macros\\", shipped + "macros\\"},            // shipped, the user has none
      {"Macros\\a.mac", shipped + "Macros\\a.mac"},  // found without regard to case
      {"userdef\\", home + "userdef\\"},             // the user's own copy first
      {"layers\\", home + "layers\\"},               // neither: the user's (made when written)
      {"journal\\", home + "journal\\"},
      {"voxt.cfg", home + "voxt.cfg"},
      {"velmar9.MSG", shipped + "velmar9.MSG"},      // a file as a folder
      {"..\\nahoře\\", home + "..\\nahoře\\"},  // above the station: as written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    EXPECT_EQ(StationPath(home, c.rel), c.want);
  }
  // A station named elsewhere keeps everything under itself, unchanged.
  EXPECT_EQ(StationPath("/jinde\\", "dwg\\"), "/jinde\\dwg\\");
  // The program's own station as well.
  StationLayout own = l;
  own.perUser = false;
  // Replaces the layout while the scope is still alive; its destructor puts back the one saved at
  // the start, not this one. With perUser off nothing is redirected, not even "macros", which
  // exists in the shipped data.
  SetStation(own);
  EXPECT_EQ(StationPath(home, "dwg\\"), home + "dwg\\");
  EXPECT_EQ(StationPath(home, "macros\\"), home + "macros\\");
}

TEST(StationMap, FirstStartCopiesTheShippedSettingsOnce) {
  TempDir dir;
  const StationLayout l = UserLayout(dir.path());
  std::filesystem::create_directories(l.shipped + "userdef");
  std::filesystem::create_directories(l.shipped + "macros");
  // PATHBIN is the one entry that changes in the copy: a lone "\" would mean the station itself,
  // so it becomes the program folder. The relative dwg and tmp entries stay as they are.
  WriteText(l.shipped + "voxt.cfg", "[ROOT]\nPATHDRAWING=dwg\\\nPATHBIN=\\\nPATHTEMP=tmp\\\n");
  WriteText(l.shipped + "VELMAR32.INI", "[GDI]\n");
  WriteText(l.shipped + "Velmar9.msg", "zprávy");
  WriteText(l.shipped + "userdef/VSECHNO.SEL", "sel");
  WriteText(l.shipped + "macros/a.mac", "mac");
  std::string failed;
  // Neither the station, the drawings folder nor the scratch folder exists yet; this call has to
  // make all three before it copies settings.
  ASSERT_TRUE(PrepareStation(l, &failed)) << failed;
  EXPECT_TRUE(std::filesystem::is_directory(l.drawings));
  EXPECT_TRUE(std::filesystem::is_directory(l.scratch));
  EXPECT_EQ(ReadText(l.station + "VELMAR32.INI"), "[GDI]\n");
  EXPECT_EQ(ReadText(l.station + "userdef/VSECHNO.SEL"), "sel");
  // The macros and the message file are read where they ship.
  EXPECT_FALSE(std::filesystem::exists(l.station + "macros"));
  EXPECT_FALSE(std::filesystem::exists(l.station + "Velmar9.msg"));
  // The solid modeller and the companion programs are beside the program.
  EXPECT_EQ(ReadText(l.station + "voxt.cfg"),
            "[ROOT]\nPATHDRAWING=dwg\\\nPATHBIN=" + FromNativePath(l.program) + "\nPATHTEMP=tmp\\\n");
  // The user's own files are never copied over.
  WriteText(l.station + "VELMAR32.INI", "moje");
  // One file is edited and another removed before the second call, which shows that copying is
  // decided file by file: an existing file is kept, and the station's presence alone does not stop
  // an absent one from being copied again.
  std::filesystem::remove(l.station + "userdef/VSECHNO.SEL");
  ASSERT_TRUE(PrepareStation(l, &failed)) << failed;
  EXPECT_EQ(ReadText(l.station + "VELMAR32.INI"), "moje");
  EXPECT_EQ(ReadText(l.station + "userdef/VSECHNO.SEL"), "sel");  // a lost one comes back
  // The program's own station: nothing to make.
  StationLayout own = l;
  own.perUser = false;
  // Points at a folder that does not exist, so a station made by mistake would show up in the
  // check below.
  own.station = dir.path() + "/nikde/";
  EXPECT_TRUE(PrepareStation(own, &failed));
  EXPECT_FALSE(std::filesystem::exists(own.station));
}

TEST(StationMap, AFolderThatCannotBeMadeIsNamed) {
  TempDir dir;
  StationLayout l = UserLayout(dir.path());
  std::filesystem::create_directories(l.shipped);
  WriteText(l.shipped + "voxt.cfg", "[ROOT]\n");
  // A file where a folder should be: no one can make a folder under it.
  WriteText(dir.path() + "/soubor", "x");
  // A path below a regular file fails for root as well, which a folder locked by permissions would
  // not. The station itself can still be made, so the first call fails on the drawings alone.
  l.drawings = dir.path() + "/soubor/Výkresy/";
  std::string failed;
  EXPECT_FALSE(PrepareStation(l, &failed));
  EXPECT_EQ(failed, l.drawings);
  EXPECT_TRUE(std::filesystem::exists(l.station + "voxt.cfg"));  // the settings are kept
  l.station = dir.path() + "/soubor/.config/archdesk/";
  // The drawings folder is still impossible too, so both would fail now, and the station is the
  // one reported.
  EXPECT_FALSE(PrepareStation(l, &failed));
  EXPECT_EQ(failed, l.station);
}

// Installed, the libraries are in their own folder: a bare name and a name
// beside the program are both found there, and the data that belongs with a
// library there is the shipped data.
TEST(StationMap, InstalledLibrariesAreFoundInTheirFolder) {
  TempDir dir;
  StationLayout l = UserLayout(dir.path());
  std::filesystem::create_directories(l.program);
  std::filesystem::create_directories(l.libraries);
  // The library is copied to the layout's library folder alone; the layout's program folder stays
  // empty, so a name that points into it can be found only by looking elsewhere.
  std::filesystem::copy_file(NativePath(ProgramFolder()) + "libadplattest.so", l.libraries + "libadplattest.so");
  StationScope scope(l);
  EXPECT_EQ(LibraryFolder(), FromNativePath(l.libraries));
  // A bare name, a full path to a file that is not there, and the same path in the wrong case must
  // all lead to the copied library.
  for (const std::string& name : {std::string("adplattest"), FromNativePath(l.program) + "libadplattest.so",
                                  FromNativePath(l.program) + "LIBADPLATTEST.so"}) {
    LibHandle lib = LoadLibrary(name);
    ASSERT_NE(lib, nullptr) << name << ": " << LibraryError();
    EXPECT_NE(GetProcAddress(lib, "AdPlatTestTwice"), nullptr);
    // Loading alone would not tell which copy was used, as another lies beside the tests. The
    // folder of the entry's own file proves that it was the one from the layout.
    EXPECT_EQ(ModuleFolder(GetProcAddress(lib, "AdPlatTestTwice")), FromNativePath(l.libraries));
    EXPECT_TRUE(FreeLibrary(lib));
  }
  // The library folder is answered with the shipped data folder, while a folder that is not the
  // library folder comes back unchanged.
  EXPECT_EQ(ShippedFolderFor(FromNativePath(l.libraries)), FromNativePath(l.shipped));
  EXPECT_EQ(ShippedFolderFor("/jinde/"), "/jinde/");
  // A program folder that holds its libraries itself keeps them.
  l.libraries = l.program;
  // With libraries and program in one folder, asking for it must return that folder, although the
  // layout still names a separate shipped folder. The scope's destructor undoes this change as
  // well.
  SetStation(l);
  EXPECT_EQ(ShippedFolderFor(FromNativePath(l.program)), FromNativePath(l.program));
}
