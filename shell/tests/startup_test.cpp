// Tests of the start-up steps on the default station, with missing parts,
// and with a drawing named on the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/cmdtext.h"
#include "shell/plotdev.h"
#include "shell/shelltexts.h"
#include "shell/startup.h"
#include "shell/stationcfg.h"
#include "shell/tests/shell_support.h"
#include "kernel/base/keys.h"
#include "kernel/base/restexts.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"

namespace {

using shelltest::Damage;
using shelltest::Damaged;

std::vector<std::string> g_report;
void Collect(int, const std::string& label, int outcome) {
  g_report.push_back(plat::OemToUtf8(label) + (outcome > 0 ? " good" : outcome == 0 ? " failed" : " skipped"));
}

bool Ok() { return true; }

// The default station in a folder of its own, the messages beside it.
class ShellStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Boxes().clear();
    old_ = plat::SetMessageBoxHandler(shelltest::RecordBox);
    for (const char* f : {"voxt.cfg", "VELMAR32.INI", "Velmar9.msg"})
      std::filesystem::copy_file(plat::ProgramFolder() + f, dir / f);
    CfgPathsInit(dir.path() + "/");
    RegisterKernelResourceTexts();
    RegisterShellResourceTexts();
    DbgReset(dir / "log");
    g_report.clear();
    SetStartupReporter(Collect);
    SetCommandLine({});
  }
  void TearDown() override {
    SetStartupReporter(nullptr);
    SetStartupStepProc(6087, nullptr);
    SetStartupStepProc(0, nullptr);
    MsgFileFree();
    ConfigKeyTableFree();
    PathTablesFree();
    DwgSettingsFree();
    KernelGlobalsFree();
    CfgPathsInit(plat::ProgramFolder());
    DbgReset();
    plat::SetMessageBoxHandler(old_);
  }
  std::vector<std::string> Phase1() {
    bool failed = false;
    int16_t phase = 1;
    KernelStartSteps(failed, phase);
    failed_ = failed;
    return g_report;
  }
  TempDir dir;
  bool failed_ = false;
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(ShellStartup, StepsOfTheMissingPartsFailHonestly) {
  const auto report = Phase1();
  EXPECT_TRUE(failed_);
  EXPECT_EQ(report, (std::vector<std::string>{
                        "Paměť jádra good", "Tabulka konfiguračních klíčů good", "Soubor hlášení good",
                        "Nastavení výkresu good", "Stav kurzoru failed", "Tabulky cest skipped", "Konfigurace stanice skipped",
                        "Výstupní zařízení skipped", "Příkazová řádka a propojení skipped"}));
  // The cursor state needs the main window, which names itself as missing.
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  EXPECT_NE(plat::AnsiToUtf8(shelltest::Boxes()[0]).find("Stav kurzoru"), std::string::npos);
}

TEST_F(ShellStartup, DefaultStationRunsEveryStep) {
  SetStartupStepProc(6087, Ok);
  SetStartupStepProc(0, Ok);
  SetCommandLine({dir / "none.vx6", "NAMEONSTACK"});
  const auto report = Phase1();
  EXPECT_FALSE(failed_);
  for (const std::string& r : report) EXPECT_NE(r.find(" good"), std::string::npos) << r;
  EXPECT_EQ(report.size(), 9u);
  EXPECT_EQ(KernelGlobals->UserName.str(), "USER");
  EXPECT_EQ(KernelGlobals->Device1Name.str(), "gfxdrv");
  EXPECT_FALSE(PlotSettings().oldStyle);
  // A first parameter naming no file: no drawing, the caption of message 4925.
  EXPECT_TRUE(StartDrawing().pathName.empty());
  EXPECT_FALSE(StartDrawing().caption.empty());
  // The second goes on the name stack, cut to 8, and Shift+F9 is read first.
  Str255 name;
  NameStackPop(name, 255);
  EXPECT_EQ(name.str(), "NAMEONST");
  EXPECT_EQ(KeyBufGet(), 348);
  EXPECT_TRUE(plat::FileExists(dir / "voxt.bak"));
  KernelStopSteps(2);  // shutdown writes the configuration back unchanged
}

TEST_F(ShellStartup, MissingConfigurationFailsItsStep) {
  SetStartupStepProc(6087, Ok);
  SetStartupStepProc(0, Ok);
  std::filesystem::remove(dir / "voxt.cfg");
  const auto report = Phase1();
  EXPECT_TRUE(failed_);
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[6], "Konfigurace stanice failed");
  EXPECT_EQ(report[7].substr(report[7].size() - 7), "skipped");
}

TEST_F(ShellStartup, MissingMessageFileShowsItsBox) {
  std::filesystem::remove(dir / "Velmar9.msg");
  const auto report = Phase1();
  ASSERT_GE(report.size(), 3u);
  // The steps before the message file are read name themselves in Czech.
  EXPECT_EQ(report[2], "Soubor hlášení failed");
  EXPECT_EQ(report[3], "6087 skipped");  // labels stay numbers without messages
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  EXPECT_NE(shelltest::Boxes()[0].find("Velmar9.msg"), std::string::npos);
  EXPECT_EQ(shelltest::Boxes()[0].substr(0, 6), "Chyba|");
}

TEST_F(ShellStartup, DrawingOnTheCommandLine) {
  SetStartupStepProc(6087, Ok);
  SetStartupStepProc(0, Ok);
  WriteText(dir / "plan.VX6", "x");
  SetCommandLine({dir / "plan.VX6"});
  Phase1();
  EXPECT_EQ(StartDrawing().pathName, dir / "plan");
  EXPECT_EQ(StartDrawing().fileName, "plan");
  EXPECT_EQ(StartDrawing().ext, ".VX6");
}

TEST_F(ShellStartup, SecondPhaseStopsAtTheConsole) {
  SetStartupStepProc(6087, Ok);
  SetStartupStepProc(0, Ok);
  Phase1();
  g_report.clear();
  bool failed = false;
  int16_t phase = 2;
  KernelStartSteps(failed, phase);
  EXPECT_TRUE(failed);
  EXPECT_EQ(phase, 2);
  ASSERT_FALSE(g_report.empty());
  EXPECT_EQ(g_report[0], "Textová konzola failed");
  EXPECT_FLOAT_EQ(KernConsts().unitsPerFoot, 384.0f);
  EXPECT_EQ(KernelGlobals->StartState, 2);
}

TEST(ShellVersions, Texts) {
  EXPECT_DOUBLE_EQ(ProgramVersion(), 9.0);
  EXPECT_EQ(ProgramVersionIntText(), "9");
  EXPECT_EQ(ProgramTitleText(), " Velmar 9.00 - 10.05.99");
  EXPECT_EQ(DrawingFormatVersionText(false), "10.00");
  EXPECT_EQ(FormatVersionNumber(true), 100);
  EXPECT_EQ(SymbolFormatVersionText(), "06.00");
  EXPECT_EQ(RegistryProgramKey(), "SOFTWARE\\Tessaron\\VELMAR\\9.00\\archdesk");
}

}  // namespace

// ---- A damaged station ------------------------------------------------------------------

// Each station file truncated, empty, binary or over-long: the start does not
// crash; a damaged configuration or main ini starts on the defaults of what
// it lacks, a message file with an empty first line fails its step with its
// box (any other text is a message file by its format).
TEST_F(ShellStartup, DamagedStationFilesStartOnDefaultsOrSayWhy) {
  struct Case {
    const char* file;
    Damage damage;
    bool fails;
  } cases[] = {
      {"voxt.cfg", Damage::Truncated, false},     {"voxt.cfg", Damage::Empty, false},
      {"voxt.cfg", Damage::Binary, false},        {"voxt.cfg", Damage::OverLong, false},
      {"VELMAR32.INI", Damage::Truncated, false}, {"VELMAR32.INI", Damage::Empty, false},
      {"VELMAR32.INI", Damage::Binary, false},    {"VELMAR32.INI", Damage::OverLong, false},
      {"Velmar9.msg", Damage::Truncated, false},  {"Velmar9.msg", Damage::Empty, true},
      {"Velmar9.msg", Damage::Binary, false},     {"Velmar9.msg", Damage::OverLong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(int(c.damage)));
    const std::string good = ReadText(plat::ProgramFolder() + c.file);
    WriteText(dir / c.file, Damaged(good, c.damage));
    shelltest::Boxes().clear();
    g_report.clear();
    SetStartupStepProc(6087, Ok);
    SetStartupStepProc(0, Ok);
    const auto report = Phase1();
    EXPECT_EQ(failed_, c.fails);
    if (c.fails) {
      ASSERT_EQ(shelltest::Boxes().size(), 1u);
      EXPECT_NE(shelltest::Boxes()[0].find(c.file), std::string::npos);
    } else {
      EXPECT_TRUE(shelltest::Boxes().empty());
      ASSERT_EQ(report.size(), 9u);
      ASSERT_TRUE(KernelGlobals);
      EXPECT_LE(KernelGlobals->UserName.str().size(), 8u);  // an over-long name is cut
    }
    MsgFileFree();
    ConfigKeyTableFree();
    PathTablesFree();
    DwgSettingsFree();
    KernelGlobalsFree();
    WriteText(dir / c.file, good);
  }
}
