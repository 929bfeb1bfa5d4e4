#pragma once
// Set-up of the text and double-line command sessions: the scripted session
// fixture with the program's default vector font loaded, the text and
// double-line commands registered and their settings at the values of a new
// drawing; helpers that list the entities of the current layer.

#include <filesystem>
#include <vector>

#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/text/textcmds.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/defstore.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/text/tttext.h"
#include "platform/sys/paths.h"

class TextSessionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    // The program's fonts, in a folder of the test's own: what the session
    // writes there (the default text style file) stays out of the built
    // program's folder, which other tests read at the same time.
    std::filesystem::copy(plat::ProgramFolder() + "fonts", dir_ / "programfonts",
                          std::filesystem::copy_options::recursive);
    SetConfigPath(5, (dir_ / "programfonts").string() + "/");
    ASSERT_TRUE(DefStoreCreate(ShortStr<255>((dir_ / "work" / "defs.tmp").string())));
    ASSERT_TRUE(FontTableAlloc());
    ASSERT_TRUE(FontTableReset());
    TTInstallTextMeasures();
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "work" / "UNDO1.JNL").string(),
                                 (dir_ / "work" / "REDO1.JNL").string()));
    RegisterTextAndDoubleLineCommands();
    Draw2dSettingsDefaults();
    DwgTextParamsDefaults();
    DwgTextParams(0).font = "roman";
    DwgTextParams(0).size = 96;
    Dwg()->doubleLineWidth = 128;
  }
  void TearDown() override {
    UndoJournalsClose();
    TextFontSetPort(nullptr);
    FontTableFree();
    SessionFixture::TearDown();
  }

  // The entities of the current layer (of one kind, 0 every kind), in order.
  std::vector<TEntRec> Ents(int16_t kind = 0) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Entities(CurLayer()))
      if (kind == 0 || e.kind == kind) out.push_back(e);
    return out;
  }
  static std::string Txt(const TEntRec& e) {
    return std::string(reinterpret_cast<const char*>(e.text.txt + 1), e.text.txt[0]);
  }
};

inline void ExpectNear(const TVec3& p, float x, float y, const char* what, float tol = 0.05f) {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
}
