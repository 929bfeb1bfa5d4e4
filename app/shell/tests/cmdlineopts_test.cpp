// The drawing program's command line: switches, the drawing named on it and
// the Czech answers to what it cannot take.
#include "app/shell/cmdlineopts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

// The folder the drawings are looked up in, removed again when the test ends. The process number
// in its name keeps test processes running side by side apart.
struct TFolder {
  fs::path dir;
  TFolder() {
    dir = fs::temp_directory_path() / ("cmdline-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The names are UTF-8, hence u8path. They cover accents, a space, an upper-case extension and
    // a file that is no drawing.
    for (const char* n : {"dům.vx6", "Příliš žluťoučký kůň.VX6", "poznámky.txt"}) std::ofstream(dir / fs::u8path(n)) << "x";
  }
  ~TFolder() { fs::remove_all(dir); }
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
  // A second plain argument, here Kóta, is accepted, and only the third is reported as
  // superfluous, with the drawing still taken. The Japanese name is not in the folder either, so
  // expecting "znaky" instead of "neexistuje" fixes that characters are checked before existence.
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
    // Joins the arguments so that a failed expectation tells which case it was.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const TCommandLine cl = ParseCommandLine(c.args, cwd);
    EXPECT_EQ(cl.help, c.help) << shown;
    EXPECT_EQ(cl.version, c.version) << shown;
    // The parser returns the name in the ANSI code page, so it is converted before comparing with
    // the UTF-8 path.
    EXPECT_EQ(cl.drawing.empty() ? std::string() : plat::AnsiToUtf8(cl.drawing),
              c.drawing.empty() ? std::string() : f.Native(c.drawing))
        << shown;
    if (c.error.empty()) {
      EXPECT_TRUE(cl.errors.empty()) << shown << (cl.errors.empty() ? "" : cl.errors[0]);
    } else {
      // Has to be an ASSERT, since the next line reads errors[0] and must not run on an empty
      // list.
      ASSERT_EQ(cl.errors.size(), 1u) << shown;
      EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
  }
}

TEST(CommandLine, TheStartGetsTheDrawingsFullNameAndTheNameAfterIt) {
  TFolder f;
  const std::vector<std::string> args = {"dům.vx6", "Kóta"};
  // The folder is passed with a closing slash here, and the full name expected below must not
  // contain a doubled one.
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
  // argv needs writable strings, so it points into the two std::string buffers; the closing null
  // is not counted in the 2 passed below.
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(AnswerCommandLine(2, argv), 2);
}
