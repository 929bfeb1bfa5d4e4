// The object-update plug-in binding with a stand-in plug-in: the symbol's
// URL joined from its attributes, the plug-in's keys and its handling of a
// key in the identify menu, attributes of the symbol definition read and
// written through the callbacks, and a program without the library.
#include <gtest/gtest.h>

#include <string>

#include "commands/building/identify/identcmds.h"
#include "commands/building/identify/x3kupdate.h"
#include "commands/building/tests/wall_session.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"
#include "platform/sys/dynlib.h"

namespace {

constexpr int16_t kF1 = 315, kExit = 349;

class X3kUpdateTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    lib_ = plat::LoadLibrary(AD_X3K_TEST_PLUGIN);
    ASSERT_NE(lib_, nullptr) << plat::LibraryError();
    plat::GetProc<void (*)()>(lib_, "TestLogClear")();
  }
  void TearDown() override {
    SetX3kUpdateLibrary("");
    if (lib_) plat::FreeLibrary(lib_);
    WallSession::TearDown();
  }
  std::string Log() const { return plat::GetProc<const char* (*)()>(lib_, "TestLog")(); }
  // A symbol definition with string attributes, and an insert record of it.
  TEntRec Symbol(std::initializer_list<std::pair<const char*, std::string>> atrs) {
    TSymRec s;
    EXPECT_TRUE(SymAppend(Str255("OBJEKT"), s));
    for (const auto& [name, value] : atrs) {
      TAtrRec a;
      AtrInit(a, 2);
      StrFromView(a.name, 12, name);
      StrFromView(a.s.str, 80, value);
      EXPECT_TRUE(AtrAddTo(Dwg()->file, a, s.firstAtr, s.lastAtr));
    }
    EXPECT_TRUE(SymUpdate(s));
    TEntRec e;
    EntInit(e, VXEntSym);
    e.sym.symdef = s.own;
    e.file = Dwg()->file;
    return e;
  }
  plat::LibHandle lib_ = nullptr;
};

TEST_F(X3kUpdateTest, TheUrlIsJoinedFromTheSymbolsAttributesUpToTheFirstMissing) {
  const TEntRec e = Symbol({{"SYMBOL_URL0", "http://objekty.example/"}, {"SYMBOL_URL1", "okno.x3k"},
                            {"SYMBOL_URL3", "ignored"}});
  TX3kUpdate u(&e, AD_X3K_TEST_PLUGIN);
  ASSERT_TRUE(u.Loaded());
  EXPECT_TRUE(u.HasUrl());
  EXPECT_EQ(u.GetSymbolUrl(), "http://objekty.example/okno.x3k");
  EXPECT_EQ(Log(), "Init(http://objekty.example/okno.x3k);");
}

TEST_F(X3kUpdateTest, AttributesOfTheDefinitionAreReadAndWritten) {
  const std::string eighty(80, 'x');
  const TEntRec e = Symbol({{"SYMBOL_URL0", "u"}, {"DLOUHY", eighty}});
  TX3kUpdate u(&e, AD_X3K_TEST_PLUGIN);
  EXPECT_EQ(u.GetSymbolAttribute("DLOUHY"), eighty);
  EXPECT_EQ(u.GetSymbolAttribute("CHYBI"), "");
  // A new name adds the attribute, an existing one gets the new value.
  ASSERT_TRUE(u.SetSymbolAttribute("NOVY", "Příliš žluťoučký kůň úpěl ďábelské ódy"));
  EXPECT_EQ(u.GetSymbolAttribute("NOVY"), std::string("Příliš žluťoučký kůň úpěl ďábelské ódy").substr(0, 80));
  ASSERT_TRUE(u.SetSymbolAttribute("DLOUHY", "kratsi"));
  EXPECT_EQ(u.GetSymbolAttribute("DLOUHY"), "kratsi");
  // A line is no symbol: nothing to read or write.
  const TEntRec line = Line(0, 0, 10, 0);
  TX3kUpdate v(&line, AD_X3K_TEST_PLUGIN);
  EXPECT_FALSE(v.HasUrl());
  EXPECT_EQ(v.GetSymbolAttribute("DLOUHY"), "");
  EXPECT_FALSE(v.SetSymbolAttribute("DLOUHY", "x"));
}

TEST_F(X3kUpdateTest, WithoutAUrlTheIdentifyMenuNeverCallsThePlugin) {
  RegisterClientMenus();
  RegisterIdentifyCommands();
  SetX3kUpdateLibrary(AD_X3K_TEST_PLUGIN);
  Line(0, 0, 1000, 0);
  ScriptedSession s;
  s.Start(1119);
  ASSERT_TRUE(s.Run());
  s.Click(500, 0).Key(kF1).Run();
  EXPECT_EQ(s.KeyLabel(14), "");
  s.Key(kExit).Run();
  EXPECT_EQ(Log(), "Init();DeInit;") << "InitMenu and Command are not called";
}

TEST_F(X3kUpdateTest, AMissingLibraryLoadsNothing) {
  const TEntRec e = Symbol({{"SYMBOL_URL0", "u"}});
  TX3kUpdate u(&e, "/nonexistent/libQXX3kUpdate.so");
  EXPECT_FALSE(u.Loaded());
  EXPECT_FALSE(u.HasUrl());
  EXPECT_FALSE(u.Command(kF1));
  u.InitMenu();
  // A bare name is never looked for along the system's search.
  TX3kUpdate v(&e, "libQXX3kUpdate.so");
  EXPECT_FALSE(v.Loaded());
}

TEST_F(X3kUpdateTest, ThePluginsKeysAndAKeyItHandles) {
  const TEntRec e = Symbol({{"SYMBOL_URL0", "u"}});
  TX3kUpdate u(&e, AD_X3K_TEST_PLUGIN);
  UpdatePlugin() = &u;
  ScriptedSession s;
  u.InitMenu();
  EXPECT_EQ(s.KeyLabel(14), "X3K");
  EXPECT_EQ(s.KeyLabel(0), "");
  EXPECT_TRUE(u.Command(kF1)) << "the plug-in handles F1";
  EXPECT_EQ(u.GetSymbolAttribute("X3K_STATE"), "Příliš žluťoučký kůň");
  EXPECT_EQ(s.Info(), "Příliš žluťoučký kůň");
  EXPECT_FALSE(u.Command(316));
  UpdatePlugin() = nullptr;
  EXPECT_EQ(Log(), "Init(u);InitMenu;Command(315);Command(316);");
}

}  // namespace
