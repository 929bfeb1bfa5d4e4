// The drawing program's command line: switches, the drawing named on it and
// the Czech answers to what it cannot take.
#include "shell/cmdlineopts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/startup.h"
#include "libs/vxformat/page.h"
#include "libs/vxformat/page0.h"
#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

struct TFolder {
  fs::path dir;
  // A runtime folder of its own for sockets, whose names hold at most 107
  // bytes: in /tmp, short under any temporary folder, as a system's own.
  fs::path run;
  TFolder() {
    dir = fs::temp_directory_path() / ("cmdline-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* n : {"dům.vx6", "Příliš žluťoučký kůň.VX6", "poznámky.txt"}) std::ofstream(dir / fs::u8path(n)) << "x";
    std::string t = "/tmp/adrun.XXXXXX";
    if (::mkdtemp(t.data())) run = t;
  }
  ~TFolder() {
    fs::remove_all(dir);
    if (!run.empty()) fs::remove_all(run);
  }
  std::string Native(const std::string& n) const { return (dir / fs::u8path(n)).string(); }
};

struct TCase {
  std::vector<std::string> args;
  bool help, version;
  std::string drawing;  // UTF-8, relative to the folder; empty when none
  std::string error;    // a part of the one error expected; empty when none
};

}  // namespace

TEST(CommandLine, SwitchesDrawingsAndRefusals) {
  TFolder f;
  const std::string cwd = f.dir.string();
  const std::vector<TCase> cases = {
      {{}, false, false, "", ""},
      {{"--help"}, true, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"--version"}, false, true, "", ""},
      {{"-V"}, false, true, "", ""},
      {{"--automation"}, false, false, "", ""},
      {{"/regserver"}, false, false, "", ""},
      {{"dům.vx6"}, false, false, "dům.vx6", ""},
      {{f.Native("Příliš žluťoučký kůň.VX6")}, false, false, "Příliš žluťoučký kůň.VX6", ""},
      {{"--", "dům.vx6"}, false, false, "dům.vx6", ""},
      {{"chybí.vx6"}, false, false, "", "neexistuje"},
      {{"poznámky.txt"}, false, false, "", "není výkres"},
      {{"--tisk"}, false, false, "", "neznámá volba „--tisk“"},
      {{"dům.vx6", "Kóta", "navíc"}, false, false, "dům.vx6", "nadbytečný parametr „navíc“"},
      {{"日本.vx6"}, false, false, "", "znaky"},
  };
  for (const TCase& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const TCommandLine cl = ParseCommandLine(c.args, cwd);
    EXPECT_EQ(cl.help, c.help) << shown;
    EXPECT_EQ(cl.version, c.version) << shown;
    EXPECT_EQ(cl.drawing.empty() ? std::string() : plat::AnsiToUtf8(cl.drawing),
              c.drawing.empty() ? std::string() : f.Native(c.drawing))
        << shown;
    if (c.error.empty()) {
      EXPECT_TRUE(cl.errors.empty()) << shown << (cl.errors.empty() ? "" : cl.errors[0]);
    } else {
      ASSERT_EQ(cl.errors.size(), 1u) << shown;
      EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
  }
}

TEST(CommandLine, TheStartGetsTheDrawingsFullNameAndTheNameAfterIt) {
  TFolder f;
  const std::vector<std::string> args = {"dům.vx6", "Kóta"};
  const TCommandLine cl = ParseCommandLine(args, f.dir.string() + "/");
  ASSERT_EQ(cl.startArgs.size(), 2u);
  EXPECT_EQ(plat::AnsiToUtf8(cl.startArgs[0]), f.Native("dům.vx6"));
  EXPECT_EQ(plat::AnsiToUtf8(cl.startArgs[1]), "Kóta");
  // A drawing that cannot be taken still goes to the start as typed, which
  // names it as missing in the caption.
  const TCommandLine missing = ParseCommandLine({"chybí.vx6"}, f.dir.string());
  ASSERT_EQ(missing.startArgs.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(missing.startArgs[0]), "chybí.vx6");
}

TEST(CommandLine, HelpAndVersionAreCzechAndAnUnknownSwitchEndsWithTwo) {
  EXPECT_NE(CommandLineHelpText().find("Použití: archdesk"), std::string::npos);
  EXPECT_NE(CommandLineVersionText().find("formát výkresů"), std::string::npos);
  std::string arg0 = "archdesk", arg1 = "--neznámá";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(AnswerCommandLine(2, argv), 2);
}

TEST(CommandLine, TheExportTakesItsSwitchesAndOneDrawing) {
  TFolder f;
  const std::string cwd = f.dir.string();
  struct TExportCase {
    std::vector<std::string> args;
    bool wanted;
    std::string format, output, input;  // output and input relative to the folder
    std::string error;                  // a part of the first error; empty when none
  };
  const std::vector<TExportCase> cases = {
      {{"--export", "PDF", "--output", "v.pdf", "dům.vx6"}, true, "pdf", "v.pdf", "dům.vx6", ""},
      {{"--export=svg", "-o", "kůň.svg", "chybí.vx6"}, true, "svg", "kůň.svg", "chybí.vx6", ""},
      {{"--export", "png", "--dpi", "300", "--output=p.png", "--", "-divný.vx6"}, true, "png", "p.png", "-divný.vx6",
       ""},
      {{"--export", "pdf", "dům.vx6"}, true, "pdf", "", "dům.vx6", "chybí volba „--output"},
      {{"--export", "pdf", "--output", "v.pdf"}, true, "pdf", "v.pdf", "", "chybí výkres"},
      {{"--export"}, false, "", "", "", "potřebuje hodnotu"},
      {{"--export", "pdf", "--output", "v.pdf", "--dpi", "x", "dům.vx6"}, true, "pdf", "v.pdf", "dům.vx6", "--dpi"},
      {{"--export", "pdf", "--output", "v.pdf", "a.vx6", "b.vx6"}, true, "pdf", "v.pdf", "a.vx6", "nadbytečný"},
      {{"--output", "v.pdf", "dům.vx6"}, false, "", "v.pdf", "", "bez volby „--export“"},
  };
  for (const TExportCase& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const TCommandLine cl = ParseCommandLine(c.args, cwd);
    const TExportRequest& r = cl.exportReq;
    EXPECT_EQ(r.wanted, c.wanted) << shown;
    EXPECT_EQ(r.format, c.format) << shown;
    EXPECT_EQ(r.output, c.output.empty() ? "" : f.Native(c.output)) << shown;
    if (c.wanted) EXPECT_EQ(r.input, c.input.empty() ? "" : f.Native(c.input)) << shown;
    if (c.error.empty()) {
      EXPECT_TRUE(cl.errors.empty()) << shown << (cl.errors.empty() ? "" : cl.errors[0]);
    } else {
      ASSERT_FALSE(cl.errors.empty()) << shown;
      EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << shown << cl.errors[0];
    }
  }
  const TCommandLine layers = ParseCommandLine({"--export", "pdf", "--layers", "STĚNY,,OKNA", "-o", "v", "d"}, cwd);
  EXPECT_EQ(layers.exportReq.layers, (std::vector<std::string>{"STĚNY", "OKNA"}));
  // --verbose: the start's steps on the console; a switch, never a drawing.
  const TCommandLine verbose = ParseCommandLine({"--verbose", "dům.vx6"}, cwd);
  EXPECT_TRUE(verbose.verbose);
  EXPECT_TRUE(verbose.errors.empty());
  EXPECT_EQ(verbose.startArgs.size(), 1u);
  EXPECT_FALSE(ParseCommandLine({"dům.vx6"}, cwd).verbose);
  std::string a0 = "archdesk", a1 = "--verbose", a2 = "--", a3 = "--verbose";
  char* withIt[] = {a0.data(), a1.data()};
  char* afterEnd[] = {a0.data(), a2.data(), a3.data()};
  EXPECT_TRUE(CommandLineVerbose(2, withIt));
  EXPECT_FALSE(CommandLineVerbose(1, withIt));
  EXPECT_FALSE(CommandLineVerbose(3, afterEnd));
  EXPECT_NE(CommandLineHelpText().find("--verbose"), std::string::npos);
}

// A page file whose page 0 carries the drawing banner: a drawing file to
// the command line's checks.
void WriteDrawingFile(const std::string& native) {
  std::vector<uint8_t> page(kPageSize, 0);
  DwgBannerPut(*DwgPage0Of(page.data()), FormatVersionNumber(false));
  std::ofstream(native, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
}

// A drawing named through a link (and a link to that link) in another
// folder is the drawing the link names, also while that drawing has its
// locked name (open, or left by a crash) and the link leads nowhere: the
// command line takes the target.
TEST(CommandLine, ALinkNamesItsDrawingWhileTheDrawingHasItsLockedName) {
  TFolder f;
  fs::create_directories(f.dir / "dwgs");
  fs::create_directories(f.dir / "outside");
  const std::string target = f.Native("dwgs/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6");
  WriteDrawingFile(f.Native("dwgs/Příliš žluťoučký kůň úpěl ďábelské ódy.vxl"));
  fs::create_symlink(fs::u8path("../dwgs/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6"), f.dir / "outside/link.vx6");
  fs::create_symlink("link.vx6", f.dir / "outside/link2.vx6");
  const std::string real = fs::canonical(f.dir / "dwgs").string() + "/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6";
  for (const char* via : {"outside/link.vx6", "outside/link2.vx6"}) {
    const TCommandLine cl = ParseCommandLine({via}, f.dir.string());
    EXPECT_TRUE(cl.errors.empty()) << via << ": " << (cl.errors.empty() ? "" : cl.errors[0]);
    EXPECT_EQ(plat::AnsiToUtf8(cl.drawing), real) << via;
  }
  (void)target;
  // A link to nothing of a drawing is still missing.
  fs::create_symlink("../dwgs/chybí.vx6", f.dir / "outside/none.vx6");
  const TCommandLine none = ParseCommandLine({"outside/none.vx6"}, f.dir.string());
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_NE(none.errors[0].find("neexistuje"), std::string::npos) << none.errors[0];
}

// A drawing the desktop hands over as it lies, without ".vx6", is taken
// when it begins with a drawing's banner, as the export takes it; a file
// without the banner is none, whatever its name, and a name the drawing's
// code page cannot spell is refused for its name first.
TEST(CommandLine, ADrawingKnownByItsContentIsTakenWithoutItsExtension) {
  TFolder f;
  WriteDrawingFile(f.Native("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  WriteDrawingFile(f.Native("plán.dat"));
  std::ofstream(f.dir / fs::u8path("bez záhlaví")) << std::string(4096, 'x');
  WriteDrawingFile(f.Native("日本"));
  fs::create_symlink(fs::u8path("plán.dat"), f.dir / "odkaz");
  struct Case {
    const char* arg;
    const char* drawing;  // the file taken, relative to the folder; empty: refused
    const char* error;    // a part of the refusal
  } cases[] = {
      {"Příliš žluťoučký kůň úpěl ďábelské ódy", "Příliš žluťoučký kůň úpěl ďábelské ódy", ""},
      {"plán.dat", "plán.dat", ""},
      {"odkaz", "plán.dat", ""},
      {"bez záhlaví", "", "není výkres"},
      {"chybí", "", "neexistuje"},
      {"日本", "", "znaky"},
  };
  for (const Case& c : cases) {
    const TCommandLine cl = ParseCommandLine({c.arg}, f.dir.string());
    if (*c.drawing) {
      EXPECT_TRUE(cl.errors.empty()) << c.arg << ": " << (cl.errors.empty() ? "" : cl.errors[0]);
      EXPECT_TRUE(cl.byContent) << c.arg;
      EXPECT_EQ(plat::AnsiToUtf8(cl.drawing), f.Native(c.drawing)) << c.arg;
      ASSERT_EQ(cl.startArgs.size(), 1u) << c.arg;
      EXPECT_EQ(cl.startArgs[0], cl.drawing) << c.arg;
    } else {
      ASSERT_EQ(cl.errors.size(), 1u) << c.arg;
      EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << c.arg << ": " << cl.errors[0];
      EXPECT_TRUE(cl.drawing.empty()) << c.arg;
    }
  }
  // A drawing named ".vx6" is known by its name.
  EXPECT_FALSE(ParseCommandLine({"dům.vx6"}, f.dir.string()).byContent);
}
