// Sessions of the text file import and export: every line of a file placed
// as a text in one undo step (blank lines leave their gap, control
// characters show as blanks, long lines are cut at 255), and selected texts
// written once each, with the marks taken off again however the export ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "platform/text/codepage.h"

namespace {

class TextFilesTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    SubCmdDoubles::Install();
  }
  std::string File(const char* name) { return (dir_ / name).string(); }
  static std::string Read(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  TEntRec AddText(const char* text, float x, float y) {
    TEntRec e;
    EXPECT_TRUE(TextMakeEntity(e, ShortStr<255>(text), TVec3{x, y, 0}));
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
};

TEST_F(TextFilesTest, ImportPlacesEveryLineInOneUndoStep) {
  {
    std::ofstream f(File("notes.txt"), std::ios::binary);
    f << "first\tline\r\n\r\n   \r\n" << std::string(300, 'x') << "\r\nlast";
  }
  SubCmdDoubles::Files().push_back(File("notes.txt"));
  ScriptedSession s;
  s.Start(kCmdTextFileImport);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(368));
  EXPECT_FALSE(s.Click(0, 1024).Run());  // the import ends the command
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Txt(texts[0]), "first line");
  ExpectNear(texts[0].text.start, 0, 1024, "first");
  EXPECT_EQ(Txt(texts[1]), std::string(255, 'x'));
  ExpectNear(texts[1].text.start, 0, 1024 - 3 * TextLineDistance(), "after two blank lines");
  EXPECT_EQ(Txt(texts[2]), "last");
  EXPECT_EQ(UndoStepCount(), 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents().empty());
}

TEST_F(TextFilesTest, ImportKeysChangeTheParametersAndAFileThatCannotBeOpenedIsReported) {
  SubCmdDoubles::Files().push_back(File("missing.txt"));
  ScriptedSession s;
  s.Start(kCmdTextFileImport);
  ASSERT_FALSE(s.Run());  // reported, then the selection answers nothing
  bool reported = false;
  for (const std::string& t : s.InfoLog()) reported = reported || t.find("missing.txt") != std::string::npos;
  EXPECT_TRUE(reported);
  { std::ofstream(File("one.txt")) << "one\n"; }
  SubCmdDoubles::Files().push_back(File("one.txt"));
  s.Start(kCmdTextFileImport);
  // F5: an aspect of 0.02 is dropped, 0 is kept.
  s.Key(kKeyF1 + 4).Line("0.02").Run();
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 1);
  s.Key(kKeyF1 + 4).Line("0").Run();
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 0);
  DwgTextParams(0).aspect = 1;
  // Shift+F9: the font file, its name cut to 8 characters.
  SubCmdDoubles::Files().push_back("/fonts/technical.chr");
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(DwgTextParams(0).font.str(), "technica");
  DwgTextParams(0).font = "roman";
  s.Key(kKeyShiftF10).Run();
  EXPECT_TRUE(Ents().empty());
}

TEST_F(TextFilesTest, ExportWritesEachTextOnceAndClearsItsMarks) {
  const TEntRec a = AddText("alpha", 0, 0), b = AddText("beta", 0, 200);
  TEntRec line;
  EntInit(line, VXEntLin);
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, CurLayer()));
  SubCmdDoubles::Files().push_back(File("out.txt"));
  SubCmdDoubles::Selections().push_back({a.own, line.own});
  SubCmdDoubles::Selections().push_back({a.own, b.own});
  ScriptedSession s;
  s.Start(kCmdTextExport);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(Read(File("out.txt")), "alpha\r\nbeta\r\n");
  for (const TEntRec& e : Ents()) EXPECT_EQ(e.mark, 0);
  EXPECT_EQ(SelSetCount(15), 0);
}

TEST_F(TextFilesTest, ExportAsksBeforeOverwritingAndLeavesNoEmptyFile) {
  { std::ofstream(File("old.txt")) << "keep\r\n"; }
  SubCmdDoubles::Files().push_back(File("old.txt"));
  SubCmdDoubles::Answers().push_back(false);
  ScriptedSession s;
  s.Start(kCmdTextExport);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(Read(File("old.txt")), "keep\r\n");
  // A new file with no text selected is not left behind.
  SubCmdDoubles::Files().push_back(File("empty.txt"));
  s.Start(kCmdTextExport);
  EXPECT_FALSE(s.Run());
  EXPECT_FALSE(std::filesystem::exists(File("empty.txt")));
}

TEST_F(TextFilesTest, AnUnwindOfTheExportTakesItsMarksOff) {
  const TEntRec a = AddText("alpha", 0, 0);
  SubCmdDoubles::Files().push_back(File("out.txt"));
  SubCmdDoubles::Selections().push_back({a.own});
  // A selection that waits: the export is left while it asks again.
  RegisterCommand(503, [](uint8_t mode, void*, void* arg) -> int16_t {
    if (mode == kModeQuery) return AnswerStateSize(1);
    if (mode == kModeEnter && !SubCmdDoubles::Selections().empty()) return SubCmdDoubles::Select(mode, nullptr, arg);
    return mode == kModeLeave ? kResultDone : kResultWait;
  });
  ScriptedSession s;
  s.Start(kCmdTextExport);
  ASSERT_TRUE(s.Run());
  TEntRec e;
  ASSERT_TRUE(EntGet(e, a.own));
  EXPECT_EQ(e.mark, 1);
  s.Key(3).Run();  // the break key leaves every command
  ASSERT_TRUE(EntGet(e, a.own));
  EXPECT_EQ(e.mark, 0);
  EXPECT_EQ(Read(File("out.txt")), "alpha\r\n");
}

// Asked elsewhere (as the 2D editor asks its host), the replace question
// carries the file's name and is answered at once: no keeps the file and
// returns to the file selection, yes writes the Czech text unchanged.
TEST_F(TextFilesTest, AReplaceQuestionAskedElsewhereIsAnsweredAtOnce) {
  static std::vector<std::string> asked;
  static bool answer = false;
  asked.clear();
  TextExportAskHookSet([](PCStr q) {
    asked.push_back(StrStd(q));
    return answer;
  });
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const TEntRec a = AddText(plat::Utf8ToOem(czech).c_str(), 0, 0);
  { std::ofstream(File("old.txt")) << "keep\r\n"; }
  SubCmdDoubles::Files().push_back(File("old.txt"));
  ScriptedSession s;
  s.Start(kCmdTextExport);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(Read(File("old.txt")), "keep\r\n");
  answer = true;
  SubCmdDoubles::Files().push_back(File("old.txt"));
  SubCmdDoubles::Selections().push_back({a.own});
  s.Start(kCmdTextExport);
  EXPECT_FALSE(s.Run());
  TextExportAskHookSet(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].find(File("old.txt")), std::string::npos);
  EXPECT_EQ(SubCmdDoubles::Answers().size(), 0u);  // the prompt line's question was never asked
  const std::string out = Read(File("old.txt"));
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(plat::OemToUtf8(out.substr(0, out.size() - 2)), czech);
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
}

}  // namespace
