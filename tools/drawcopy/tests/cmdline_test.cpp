// The command line: every option, the files, and the errors that refuse it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "tools/drawcopy/engine/cmdline.h"

using drawcopy::CommandLine;
using drawcopy::ParseCommandLine;
using Args = std::vector<std::string>;

namespace {

// Puts a valid source and target behind the options, so that a refusal can only come from the
// options. An option that lacks its value would take the first file name for it; such cases call
// ParseCommandLine directly.
CommandLine WithFiles(Args a) {
  a.push_back("Příliš žluťoučký kůň úpěl ďábelské ódy.vx6");
  a.push_back("cíl.vx5");
  return ParseCommandLine(a);
}

}  // namespace

TEST(CommandLine, NoArgumentsOpenTheDialogAndHelpWins) {
  EXPECT_EQ(ParseCommandLine({}).action, CommandLine::Action::Dialog);
  EXPECT_EQ(ParseCommandLine({"--help"}).action, CommandLine::Action::Help);
  // One file alone is an error, yet the request for help is answered first.
  EXPECT_EQ(ParseCommandLine({"a.vx6", "-h"}).action, CommandLine::Action::Help);
}

// Also holds the defaults of a run without options: level 3, no flags, replacement value 1. File
// names stay in UTF-8, spaces included, unlike the layer name of -l.
TEST(CommandLine, FilesAreTakenAsTyped) {
  CommandLine c = WithFiles({});
  ASSERT_EQ(c.action, CommandLine::Action::Run) << c.error;
  EXPECT_EQ(c.options.source, "Příliš žluťoučký kůň úpěl ďábelské ódy.vx6");
  EXPECT_EQ(c.options.target, "cíl.vx5");
  EXPECT_EQ(c.options.level, 3);
  EXPECT_EQ(c.options.flags, 0);
  EXPECT_EQ(c.options.limits.maxFloat, drawcopy::Limits::Default().maxFloat);
  EXPECT_EQ(c.options.limits.replacement, 1.0f);
  // After "--" a name that starts with '-' is a file.
  c = ParseCommandLine({"--", "-plan.vx6", "-b.vx6"});
  ASSERT_EQ(c.action, CommandLine::Action::Run) << c.error;
  EXPECT_EQ(c.options.source, "-plan.vx6");
  // Without the "--" the target -b.vx6 would begin like the flag -b; zero shows that it was not
  // read as one.
  EXPECT_EQ(c.options.flags, 0);
}

// Seven flags share one byte, so all of them together give 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
// Letters may be joined behind one dash, in any order.
TEST(CommandLine, EachFlagSetsItsBit) {
  const struct {
    const char* option;
    uint8_t flags;
  } cases[] = {
      {"-c", drawcopy::kConfirmLayers},   {"-s", drawcopy::kNoSystemAttrs},
      {"-y", drawcopy::kNoSymbolAttrs},   {"-a", drawcopy::kNoEntityAttrs},
      {"-i", drawcopy::kNoSettings},      {"-u", drawcopy::kOnlyReferenced},
      {"-b", drawcopy::kStopOnBackLink},  {"-csyaiub", 127},
      {"-ub", drawcopy::kOnlyReferenced | drawcopy::kStopOnBackLink},
  };
  for (const auto& t : cases) {
    CommandLine c = WithFiles({t.option});
    ASSERT_EQ(c.action, CommandLine::Action::Run) << t.option << ": " << c.error;
    EXPECT_EQ(c.options.flags, t.flags) << t.option;
  }
  // Given apart they add up.
  EXPECT_EQ(WithFiles({"-s", "-y"}).options.flags, drawcopy::kNoSystemAttrs | drawcopy::kNoSymbolAttrs);
}

TEST(CommandLine, OptionsWithValues) {
  // PŘÍZEMÍ has 7 letters but takes 10 bytes in UTF-8. It has to pass the limit of 8, so the
  // length must not be counted in UTF-8 bytes.
  CommandLine c = WithFiles({"-m", "1e6", "-r", "0", "-w", "9", "-d", "/tmp/vzor ďábel.vx6", "-l", "PŘÍZEMÍ"});
  ASSERT_EQ(c.action, CommandLine::Action::Run) << c.error;
  EXPECT_EQ(c.options.limits.maxFloat, 1e6f);
  EXPECT_EQ(c.options.limits.replacement, 0.0f);
  EXPECT_EQ(c.options.level, 9);
  EXPECT_EQ(c.options.prototype, "/tmp/vzor ďábel.vx6");
  // The layer name is a drawing name: in the drawing's code page.
  EXPECT_EQ(c.options.onlyLayer, plat::Utf8ToOem("PŘÍZEMÍ"));
  // The way back shows that no letter was lost or replaced in the conversion.
  EXPECT_EQ(plat::OemToUtf8(c.options.onlyLayer), "PŘÍZEMÍ");

  // Joined values and the long forms.
  c = WithFiles({"-w0", "-m5e11", "-r-2.5", "--level", "7", "--prototype", "p.vx6"});
  ASSERT_EQ(c.action, CommandLine::Action::Run) << c.error;
  EXPECT_EQ(c.options.level, 7);  // the last one given holds
  EXPECT_EQ(c.options.limits.maxFloat, 5e11f);
  // The second dash belongs to the joined value: -r-2.5 is -r with -2.5, not a group of flags.
  EXPECT_EQ(c.options.limits.replacement, -2.5f);
  EXPECT_EQ(c.options.prototype, "p.vx6");
}

// Texts are compared by a part only, so their wording around it may change. In the table, 1e39 is
// refused because a float ends near 3.4e38, and -1 after -w is read as its value, not as an
// option. With -m 10 and -r 20 each number is good alone; the pair fails because the replacement
// would itself exceed the limit. The two characters of the last case are short enough, but the
// drawing's code page lacks them.
TEST(CommandLine, ErrorsRefuseTheCommandLine) {
  const struct {
    Args args;
    const char* says;
  } cases[] = {
      {{"-x"}, "neznámá volba -x"},
      {{"-cx"}, "neznámá volba -cx"},
      {{"--frobnicate"}, "neznámá volba --frobnicate"},
      {{"-w", "10"}, "od 0 do 9"},
      {{"-w", "-1"}, "od 0 do 9"},
      {{"--level", "3x"}, "od 0 do 9"},
      {{"-m", "0"}, "kladné číslo"},
      {{"-m", "-5"}, "kladné číslo"},
      {{"-m", "nan"}, "kladné číslo"},
      {{"-m", "inf"}, "kladné číslo"},
      {{"-m", "1e39"}, "kladné číslo"},
      {{"-r", "abc"}, "-r: zadejte číslo"},
      {{"-m", "10", "-r", "20"}, "větší než největší dovolená"},
      {{"-l", "MOC DLOUHÉ JMÉNO"}, "nejvýše 8 znacích"},
      {{"-l", "日本"}, "kódové stránky výkresu"},
  };
  for (const auto& t : cases) {
    CommandLine c = WithFiles(t.args);
    EXPECT_EQ(c.action, CommandLine::Action::Error) << t.args[0];
    EXPECT_NE(c.error.find(t.says), std::string::npos) << t.args[0] << ": " << c.error;
  }
  // A value missing at the end, and the wrong number of files.
  for (const Args& a : {Args{"a.vx6", "b.vx6", "-w"}, Args{"a.vx6", "b.vx6", "--prototype"},
                        Args{"a.vx6", "b.vx6", "-d"}, Args{"a.vx6"}, Args{"a.vx6", "b.vx6", "c.vx6"},
                        Args{"-c"}}) {
    // The first three cases have exactly two files, so the missing value is their only fault. The
    // others have one, three or no files; the last shows that a flag without files is an error and
    // does not open the dialog.
    CommandLine c = ParseCommandLine(a);
    EXPECT_EQ(c.action, CommandLine::Action::Error) << a.back();
    EXPECT_FALSE(c.error.empty());
  }
}
