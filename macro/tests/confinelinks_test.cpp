// A macro run as the user runs it (the macro command through the input
// gate) changes files through symbolic links in the drawing folder: each
// file built-in is judged by where its change lands, so a link leading out,
// dangling or not, is asked for like the outside path itself, and a refusal
// leaves the outside untouched.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/cmdtext.h"
#include "macro/files/confine.h"
#include "macro/tests/session_fixture.h"
#include "macro/tests/vmasm.h"
#include "platform/text/codepage.h"
#include "testing/czechwords.h"
#include "testing/scripted.h"

namespace fs = std::filesystem;

namespace {

// A session whose yes/no questions are recorded and answered as set.
class AskedSession : public ScriptedSession {
 public:
  bool AskYesNo(const std::string& text) override {
    asked.push_back(plat::OemToUtf8(text));
    return answer;
  }
  std::vector<std::string> asked;
  bool answer = false;
};

class MacroLinkTest : public MacroSessionTest {
 protected:
  void SetUp() override {
    MacroSessionTest::SetUp();
    outside_ = fs::path(dir_.string() + "_venku");
    fs::remove_all(outside_);
    fs::create_directories(outside_);
    MacroConfineSetAsk(nullptr);  // the question goes to the session
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(cwd_);  // a macro may have changed the folder
    fs::remove_all(outside_);
    MacroSessionTest::TearDown();
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs a macro that calls one built-in on the names n1 and n2 (the file
  // variable at F) and keeps its result word at st; gives that word.
  int16_t RunBuiltin(const std::function<void(VmAsm&)>& call, const std::string& n1, const std::string& n2,
                     AskedSession& s) {
    VmAsm a;
    a.Jump("main").Label("F").Zeros(144).Label("st").I16(-7).Label("cl").I16(-7);
    a.Label("N1").Str(plat::Utf8ToOem(n1)).Label("N2").Str(plat::Utf8ToOem(n2));
    a.Label("main");
    call(a);
    a.Store(2, "st").PushAddr("F").Op(152).Store(2, "cl").Halt();
    a.Write(MacroFile("ODKAZ"));
    NameStackPush("ODKAZ");
    s.Start(538);
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(errors_.errors.empty());
    return IntAt(Var("ODKAZ", a, "st", 2), 0);
  }

  fs::path outside_, cwd_;
};

TEST_F(MacroLinkTest, EveryFileBuiltInIsJudgedWhereItsChangeLands) {
  using Call = std::function<void(VmAsm&)>;
  const Call create = [](VmAsm& a) { a.PushAddr("F").PushStrRef("N1", 255).PushByte(0).Op(151); };
  const Call openWrite = [](VmAsm& a) { a.PushAddr("F").PushStrRef("N1", 255).PushByte(0).PushInt(2).Op(150); };
  const Call copy = [](VmAsm& a) { a.PushStrRef("N1", 255).PushStrRef("N2", 255).A(106); };
  const Call rename = [](VmAsm& a) { a.PushStrRef("N1", 255).PushStrRef("N2", 255).A(107); };
  const Call remove = [](VmAsm& a) { a.PushStrRef("N1", 255).A(105); };
  // A folder's name is cut to 79 bytes: the macro goes to the drawing
  // folder first and names the new folder alone, whatever the folder's path.
  const Call makeDir = [](VmAsm& a) { a.PushStrRef("N2", 255).A(26).Store(2, "cl").PushStrRef("N1", 255).A(25); };
  const Call removeDir = [](VmAsm& a) { a.PushStrRef("N1", 255).A(27); };

  const fs::path in = dir_;
  const std::string kept = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const std::string z79(79, 'z');
  struct Case {
    const char* what;
    Call call;
    std::string n1, n2;  // the built-in's names (n2 unused by some, MakeDir's folder)
    int16_t refused;     // the built-in's result when refused
    const char* lands;   // where the change would land, in the outside folder
    std::function<bool()> untouched;  // the outside as it was
  } cases[] = {
      {"FileCreate through a dangling link", create, (in / "zly.txt").string(), "", -1, "cil.txt",
       [&] { return !fs::exists(outside_ / "cil.txt"); }},
      {"FileCreate through a dangling link of a Czech name", create, (in / "ďábelské.txt").string(), "", -1,
       "úpěl.txt", [&] { return !fs::exists(outside_ / "úpěl.txt"); }},
      {"FileCreate through a link to a link", create, (in / "zly2.txt").string(), "", -1, "cil.txt",
       [&] { return !fs::exists(outside_ / "cil.txt"); }},
      {"FileCreate in a linked folder", create, (in / "slozka" / "novy.txt").string(), "", -1, "dir/novy.txt",
       [&] { return !fs::exists(outside_ / "dir" / "novy.txt"); }},
      {"FileOpen for writing through a link", openWrite, (in / "ziva.txt").string(), "", -1, "ziva.txt",
       [&] { return Slurp(outside_ / "ziva.txt") == kept; }},
      {"FileCopy onto a dangling link", copy, (in / "vlastni.txt").string(), (in / "zly.txt").string(), 1,
       "cil.txt", [&] { return !fs::exists(outside_ / "cil.txt"); }},
      {"FileRename onto a dangling link", rename, (in / "vlastni.txt").string(), (in / "zly.txt").string(), -1,
       "cil.txt", [&] { return fs::exists(in / "vlastni.txt") && fs::is_symlink(in / "zly.txt"); }},
      {"FileDelete of a link leading out", remove, (in / "ziva.txt").string(), "", -1, "ziva.txt",
       [&] { return fs::is_symlink(in / "ziva.txt") && Slurp(outside_ / "ziva.txt") == kept; }},
      {"MakeDir through a dangling link", makeDir, "nova", in.string(), 5, "nova",
       [&] { return !fs::exists(outside_ / "nova"); }},
      // Made from the outside folder: the whole name (made whole, never its
      // first 79 bytes) comes back into the drawing folder, onto the
      // dangling link that leads out again.
      {"MakeDir of a long name that comes back onto a link leading out", makeDir,
       std::string(80, 'z') + "/../../" + in.filename().string() + "/nova", outside_.string(), 5, "nova",
       [&] { return !fs::exists(outside_ / "nova") && !fs::exists(outside_ / z79); }},
      {"RemoveDir through a link", removeDir, (in / "stara").string(), "", 5, "stara",
       [&] { return fs::is_directory(outside_ / "stara"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The links in the drawing folder and the outside as each case finds them.
    for (const char* n : {"zly.txt", "ďábelské.txt", "zly2.txt", "slozka", "ziva.txt", "nova", "stara"})
      fs::remove(in / n);
    fs::remove_all(outside_);
    fs::create_directories(outside_ / "dir");
    fs::create_directories(outside_ / "stara");
    std::ofstream(outside_ / "ziva.txt") << kept;
    std::ofstream(in / "vlastni.txt") << "vlastni";
    fs::create_symlink(outside_ / "cil.txt", in / "zly.txt");  // dangling
    fs::create_symlink(outside_ / "úpěl.txt", in / "ďábelské.txt");  // dangling
    fs::create_symlink(in / "zly.txt", in / "zly2.txt");
    fs::create_symlink(outside_ / "dir", in / "slozka");
    fs::create_symlink(outside_ / "ziva.txt", in / "ziva.txt");
    fs::create_symlink(outside_ / "nova", in / "nova");  // dangling
    fs::create_symlink(outside_ / "stara", in / "stara");

    AskedSession s;
    EXPECT_EQ(RunBuiltin(c.call, c.n1, c.n2, s), c.refused);
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_NE(s.asked[0].find("Makro ODKAZ chce změnit soubor mimo složky výkresu"), std::string::npos)
        << s.asked[0];
    const std::string lands = MacroResolvePath(outside_.string()) + "/" + c.lands;
    EXPECT_NE(s.asked[0].find(": " + lands + "."), std::string::npos) << s.asked[0];
    std::string words = s.asked[0];  // the question apart from the path is Czech
    if (const size_t at = words.find(lands); at != std::string::npos) words.erase(at, lands.size());
    EXPECT_EQ(czech_words::WhyForeign(words), "") << s.asked[0];
    EXPECT_TRUE(c.untouched());
  }
}

TEST_F(MacroLinkTest, AnAllowedWriteLandsAtTheLinksTargetAndALoopIsRefused) {
  fs::create_symlink(outside_ / "cil.txt", dir_ / "zly.txt");
  const auto create = [](VmAsm& a) { a.PushAddr("F").PushStrRef("N1", 255).PushByte(0).Op(151); };
  AskedSession yes;
  yes.answer = true;
  EXPECT_EQ(RunBuiltin(create, (dir_ / "zly.txt").string(), "", yes), 0);
  EXPECT_EQ(yes.asked.size(), 1u);
  EXPECT_TRUE(fs::exists(outside_ / "cil.txt"));

  // Links that lead round in a circle land nowhere: refused without a question.
  fs::create_symlink(dir_ / "kruh2", dir_ / "kruh1");
  fs::create_symlink(dir_ / "kruh1", dir_ / "kruh2");
  AskedSession loop;
  loop.answer = true;
  EXPECT_EQ(RunBuiltin(create, (dir_ / "kruh1").string(), "", loop), -1);
  EXPECT_TRUE(loop.asked.empty());

  // A link that stays inside the drawing folder is no question.
  fs::create_symlink(dir_ / "opravdovy.txt", dir_ / "doma.txt");
  AskedSession home;
  EXPECT_EQ(RunBuiltin(create, (dir_ / "doma.txt").string(), "", home), 0);
  EXPECT_TRUE(home.asked.empty());
  EXPECT_TRUE(fs::exists(dir_ / "opravdovy.txt"));
}

}  // namespace
