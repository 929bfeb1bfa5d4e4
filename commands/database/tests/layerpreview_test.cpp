// The layer preview: the window around the contents at a fill percentage,
// an empty layer refused, the view (kind, zoom step, scale, centre) the same
// after a zoomed preview, and the command's keys through the input gate:
// the percentage key only while the margin switch is on, a typed value
// outside 1..100 ignored. Layer files: drawn for a look and left as they
// were, refused when missing, foreign or empty; the file preview asks for
// the next file until the dialog is cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "testing/fakeselectfile.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "commands/database/dbcmds.h"
#include "commands/database/layerpreview.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "platform/text/codepage.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/tests/line_sink.h"

namespace {

TEST(LayerPreviewWindow, FillPercentageWidensTheWindow) {
  struct Case {
    float percent, lox, hix, loy, hiy;
  } cases[] = {
      {50, -10, 30, -5, 15},  // half: the contents take the middle half
      {100, 0, 20, 0, 10},    // the contents' extents
      {0.5f, 0, 20, 0, 10},   // below 1: unchanged
      {90, -2, 22, -1, 11},
  };
  for (const Case& c : cases) {
    TVec3 lo{0, 0, 0}, hi{20, 10, 0};
    PreviewWindow(lo, hi, c.percent);
    EXPECT_FLOAT_EQ(lo.x, c.lox) << c.percent;
    EXPECT_FLOAT_EQ(hi.x, c.hix) << c.percent;
    EXPECT_FLOAT_EQ(lo.y, c.loy) << c.percent;
    EXPECT_FLOAT_EQ(hi.y, c.hiy) << c.percent;
  }
}

class LayerPreviewTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    LayerPreviewSettings() = TLayerPreviewSettings{};
    RegisterCommand(504, FakeSelectFile);
    FileAnswers().clear();
    FileDialogsAnswered() = 0;
  }
  bool Logged(int16_t msg) {
    const auto& infos = s.InfoLog();
    return std::find(infos.begin(), infos.end(), ScriptedSession::Msg(msg)) != infos.end();
  }
  void AddLine(const TVec3& a, const TVec3& b) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = a;
    e.lin.pt2 = b;
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  }
  // The current layer written to a layer file (UTF-8 name, with extension).
  std::string SaveCurrent(const std::string& name) {
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(LyrSaveFile(DwgCurLayer(), Str255(plat::Utf8ToAnsi(path))), 0);
    return path;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
  }
  ScriptedSession s;
};

TEST_F(LayerPreviewTest, ALayerFileIsDrawnForALookAndLeftAsItWas) {
  const std::string empty = SaveCurrent("Prázdná.LY6");
  AddLine({1000, 1000, 0}, {9000, 5000, 0});
  const std::string full = SaveCurrent("Příliš žluťoučký kůň.LY6");
  const std::string foreign = (dir_ / "cizí.LY6").string(), cut = (dir_ / "kus.LY6").string();
  std::ofstream(cut, std::ios::binary) << "no whole page\r\n";
  std::ofstream(foreign, std::ios::binary) << std::string(4096, '\0');  // one page, no banner
  struct Case {
    std::string path;
    bool drawn;
    int16_t info;  // 0: none of the refusals
  } cases[] = {
      {full, true, 0},
      {(dir_ / "chybí.LY6").string(), false, 5027},
      {foreign, false, 1398},
      {cut, false, 5027},
      {empty, false, 1609},
  };
  for (const Case& c : cases) {
    s.ClearLog();
    TLineRecorder sink;
    DrawSinkSet(&sink);
    const std::string before = Bytes(c.path);
    const int16_t step = ViewZoomStep(), kind = WorkingView().kind;
    const float x = ViewOriginX(), y = ViewOriginY(), zoom = ViewZoom();
    EXPECT_EQ(DrawLayerFile(Str255(plat::Utf8ToAnsi(c.path)), true, true, 50), c.drawn) << c.path;
    for (int16_t m : {5027, 1398, 1609, 294}) EXPECT_EQ(Logged(m), m == c.info) << c.path << " " << m;
    DrawSinkSet(nullptr);
    // Drawn: the line, in a colour that shows on the black area.
    EXPECT_EQ(sink.lines.size(), c.drawn ? 1u : 0u) << c.path;
    for (const TRecLine& l : sink.lines) EXPECT_NE(l.colour, 0) << c.path;
    EXPECT_EQ(Bytes(c.path), before) << c.path;
    EXPECT_EQ(ViewZoomStep(), step);
    EXPECT_EQ(WorkingView().kind, kind);
    EXPECT_FLOAT_EQ(ViewOriginX(), x);
    EXPECT_FLOAT_EQ(ViewOriginY(), y);
    EXPECT_FLOAT_EQ(ViewZoom(), zoom);
  }
  // 559 draws the file its record names, and nothing without a record.
  s.ClearLog();
  TLayerFileArgRec rec{};
  rec.fileName = Str255(plat::Utf8ToAnsi((dir_ / "chybí.LY6").string()));
  rec.zoom = 1;
  rec.percentage = 100;
  EXPECT_EQ(CmdLyrFilePreviewArg(kModeEnter, nullptr, &rec), kResultDone);
  EXPECT_TRUE(Logged(5027));
  s.ClearLog();
  EXPECT_EQ(CmdLyrFilePreviewArg(kModeEnter, nullptr, nullptr), kResultDone);
  EXPECT_TRUE(s.InfoLog().empty());
}

TEST_F(LayerPreviewTest, TheFilePreviewAsksForFileAfterFileUntilCancelled) {
  AddLine({1000, 1000, 0}, {9000, 5000, 0});
  const std::string path = SaveCurrent("ZDI.LY6");
  const std::string stem = path.substr(0, path.size() - 4);
  FileAnswers() = {{"ZDI", stem}, {"ZDI", stem}};
  s.Start(556);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5276));
  ASSERT_TRUE(s.Key(kKeyF1).Run());  // both files drawn, then the dialog cancelled: the menu
  EXPECT_EQ(FileDialogsAnswered(), 3);
  const std::string shown = plat::Utf8ToAnsi(stem) + ".LY6";
  const auto named = [&](const std::string& t) { return t.rfind(ScriptedSession::Msg(1211), 0) == 0 &&
                                                        t.find(shown) != std::string::npos; };
  EXPECT_EQ(std::count_if(s.InfoLog().begin(), s.InfoLog().end(), named), 2) << shown;
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5276));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(LayerPreviewTest, AnEmptyLayerIsRefusedAndTheViewComesBack) {
  TLyrRec l;
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  EXPECT_FALSE(DrawLayerAlone(l, true, true, 100));
  const auto& infos = s.InfoLog();
  EXPECT_NE(std::find(infos.begin(), infos.end(), ScriptedSession::Msg(1610)), infos.end());

  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = TVec3{1000, 1000, 0};
  e.lin.pt2 = TVec3{9000, 5000, 0};
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  const int16_t step = ViewZoomStep(), kind = WorkingView().kind;
  const float x = ViewOriginX(), y = ViewOriginY(), zoom = ViewZoom();
  EXPECT_TRUE(DrawLayerAlone(l, true, false, 50));
  EXPECT_EQ(std::find(infos.begin(), infos.end(), ScriptedSession::Msg(294)), infos.end());  // zoomed
  EXPECT_EQ(ViewZoomStep(), step);
  EXPECT_EQ(WorkingView().kind, kind);
  EXPECT_FLOAT_EQ(ViewOriginX(), x);
  EXPECT_FLOAT_EQ(ViewOriginY(), y);
  EXPECT_FLOAT_EQ(ViewZoom(), zoom);
}

TEST_F(LayerPreviewTest, PercentageKeyOnlyWithTheMarginAndOnlyValuesFrom1To100) {
  s.Start(580);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5749));
  ASSERT_TRUE(s.Key(kKeyF1 + 6).Run());  // F7 while the margin is off: nothing
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5749));
  ASSERT_TRUE(s.Key(kKeyF1 + 5).Run());  // F6: the margin on
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5740));
  EXPECT_EQ(LayerPreviewSettings().margin, 1);
  struct Case {
    const char* typed;
    float kept;
  } cases[] = {{"150", 90}, {"0", 90}, {"50", 50}, {"100", 100}};
  for (const Case& c : cases) {
    ASSERT_TRUE(s.Key(kKeyF1 + 6).Run());
    EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(5631), 0), 0u) << s.Prompt();
    for (int i = 0; i < 10; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(c.typed).Key(13).Run());
    EXPECT_FLOAT_EQ(LayerPreviewSettings().fillPercent, c.kept) << c.typed;
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5749));
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
