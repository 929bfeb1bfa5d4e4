// The palette file command: a palette saved and loaded again through the
// menu and the file selection, the name kept in 8 characters, a bad file
// giving the default palette, a cancelled selection changing nothing.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "app/ui/print/palettecmd.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/globals.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"

namespace {

std::string g_name, g_folder;
bool g_cancel = false;
int16_t SelectDouble(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(4);
  auto& a = *static_cast<TSelectFileExArgRec*>(arg);
  if (mode == kModeEnter) {
    if (g_cancel) {
      a.status = 2;
      a.endKey = 349;
    } else {
      *static_cast<Str255*>(a.name) = g_name;
      *static_cast<Str255*>(a.folder) = g_folder;
      if (a.fullName) *static_cast<Str255*>(a.fullName) = g_folder + g_name;
      a.status = 0;
      a.endKey = 13;
    }
  }
  return kResultDone;
}

class PaletteCmdTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    own_ = !Palette;
    if (own_) ASSERT_TRUE(PaletteAlloc());
    folder_ = std::filesystem::temp_directory_path() / ("palettes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    g_folder = folder_.string() + "/";
    g_cancel = false;
    RegisterPaletteFileCommand();
    const TCmdEntry doubles[] = {{505, SelectDouble}};
    RegisterCommands(doubles, 1);
  }
  void TearDown() override {
    if (own_) PaletteFree();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    SessionFixture::TearDown();
  }
  bool own_ = false;
  std::filesystem::path folder_;
};

TEST_F(PaletteCmdTest, SaveThenLoadGivesThePaletteBackAndKeepsItsShortName) {
  PaletteSetRed(5, 11), PaletteSetGreen(5, 22), PaletteSetBlue(5, 33);
  g_name = "kancelarske.RGB";
  ScriptedSession s;
  s.Start(1088);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2026));
  s.Key(317).Run();  // F3 does nothing
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2026));
  s.Key(315).Run();  // F1: save
  ASSERT_TRUE(std::filesystem::exists(folder_ / "kancelarske.RGB"));
  PaletteSetRed(5, 0);
  s.Key(316).Run();  // F2: load
  EXPECT_EQ(PaletteRed(5), 11);
  EXPECT_EQ(PaletteGreen(5), 22);
  EXPECT_EQ(PaletteBlue(5), 33);
  EXPECT_EQ(std::string(KernelGlobals->GraficRgb.view()), "kancelar");
  // A bad file (more lines than colours): the default palette, the name
  // kept all the same.
  {
    std::ofstream bad(folder_ / "spatny.RGB");
    for (int i = 0; i < 300; ++i) bad << "1 2 3\n";
  }
  g_name = "spatny.RGB";
  s.Key(316).Run();
  TPalette def;
  PaletteSetDefault(def);
  EXPECT_EQ(PaletteRed(5), def.c[5].red);
  EXPECT_EQ(std::string(KernelGlobals->GraficRgb.view()), "spatny");
  // Cancelled: nothing changes.
  g_cancel = true;
  PaletteSetRed(5, 77);
  s.Key(316).Run();
  EXPECT_EQ(PaletteRed(5), 77);
  EXPECT_EQ(std::string(KernelGlobals->GraficRgb.view()), "spatny");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2026));
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

}  // namespace
