// The input sub-commands driven as a user drives them: the line editor, the
// key input, key-composed and typed numbers, typed angles, the yes/no word;
// the cursor constraint; and the quit of the root command, whose notices
// wait for a successful save.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "shell/inputread.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "commands/draw2d/snap/cursormark.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/base/lengthinput.h"
#include "testing/portscope.h"

namespace {

class InputCmdTest : public SessionFixture {
 protected:
  static void ExpectNear(const TVec3& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-2);
    EXPECT_NEAR(p.y, y, 1e-2);
    EXPECT_NEAR(p.z, z, 1e-2);
  }
  // The line editor (or the editor that a click also ends) on the text.
  void StartEditor(ScriptedSession& s, int16_t command, Str255& text, TEditStringArgs& a, int16_t maxLen) {
    a = TEditStringArgs{};
    a.text = text;
    a.maxLen = maxLen;
    s.Start(command, &a);
  }
};

TEST_F(InputCmdTest, TheLineEditorEditsInPlaceAndEscapeRestores) {
  Str255 text("abc");
  TEditStringArgs a;
  ScriptedSession s;
  StartEditor(s, 8, text, a, 5);
  s.Key(335).Key(331).Text("X").Run();  // End, left, overwrite the last character
  EXPECT_TRUE(s.Editing());
  EXPECT_EQ(s.EditText(), "abX");
  s.Key(338).Text("YZW").Run();  // insert mode: only up to the maximum length
  EXPECT_EQ(s.EditText(), "abXYZ");
  s.Key(27).Run();  // Escape: the starting text again
  EXPECT_EQ(s.EditText(), "abc");
  EXPECT_FALSE(s.Key(27).Run());  // Escape on the starting text ends the edit
  EXPECT_EQ(a.endedByKey, 2);
  EXPECT_EQ(a.key, 27);
  EXPECT_EQ(text.str(), "abc");
}

TEST_F(InputCmdTest, TheFirstPrintableKeyReplacesTheTextAndAFunctionKeyEnds) {
  Str255 text("old");
  TEditStringArgs a;
  ScriptedSession s;
  StartEditor(s, 8, text, a, 10);
  EXPECT_FALSE(s.Text("new").Key(kKeyF1 + 2).Run());
  EXPECT_EQ(text.str(), "new");
  EXPECT_EQ(a.endedByKey, 2);
  EXPECT_EQ(a.key, kKeyF1 + 2);
}

// A control character other than Backspace is no editing key: the editing
// step hands every one of them (Ctrl+C too) back to the editor. Ctrl+A,
// Ctrl+B, Tab, Ctrl+J, Ctrl+Q and Ctrl+Z end the line editor and the
// editor that a click also ends with result 2 and that key, the text as it
// was; offered a text, the key leaves it whole. (Ctrl+C itself never
// reaches an editor in the loop: it is the break key, which unwinds.)
TEST_F(InputCmdTest, AControlKeyEndsTheEditWithItsKey) {
  for (int16_t key = 1; key < 32; ++key) {
    TLineEdit e{};
    e.text = "Ob";
    e.pos = 2;
    e.column = 3;
    e.width = 41;
    e.maxLen = 40;
    e.firstKey = 1;
    EXPECT_EQ(EditKey(key, e), key == 8) << "key " << key;
    if (key != 8) EXPECT_EQ(StrStd(e.text), "Ob") << "key " << key;
  }
  for (const int16_t editor : {int16_t(8), int16_t(1104)}) {
    for (const int16_t ctrl : {int16_t(1), int16_t(2), int16_t(9), int16_t(10), int16_t(17), int16_t(26)}) {
      SCOPED_TRACE(testing::Message() << "editor " << editor << ", key " << ctrl);
      {
        Str255 text("");
        TEditStringArgs a;
        ScriptedSession s;
        StartEditor(s, editor, text, a, 40);
        EXPECT_FALSE(s.Text("Ob").Key(ctrl).Run());
        EXPECT_EQ(a.endedByKey, 2);
        EXPECT_EQ(a.key, ctrl);
        EXPECT_EQ(text.str(), "Ob");
      }
      Str255 text("Obyvaci pokoj");
      TEditStringArgs a;
      ScriptedSession s;
      StartEditor(s, editor, text, a, 40);
      EXPECT_FALSE(s.Key(ctrl).Run());
      EXPECT_EQ(a.endedByKey, 2);
      EXPECT_EQ(a.key, ctrl);
      EXPECT_EQ(text.str(), "Obyvaci pokoj");
    }
  }
  // The text input (4) starts the editor again on a control key: the text
  // is offered anew, and the first letter after it replaces it.
  Str255 text("");
  TStringArgRec rec{text.b, 20};
  ScriptedSession s;
  s.Start(4, &rec);
  ASSERT_TRUE(s.Text("a").Key(1).Run());
  EXPECT_EQ(s.EditText(), "a");
  EXPECT_FALSE(s.Text("b").Key(13).Run());
  EXPECT_EQ(text.str(), "b");
}

TEST_F(InputCmdTest, AClickEndsTheEditorOrPoint) {
  Str255 text("");
  TEditStringArgs a;
  ScriptedSession s;
  StartEditor(s, 1104, text, a, 10);
  EXPECT_FALSE(s.Text("12").Click(40, 50).Run());
  EXPECT_EQ(a.pointFlag, 1);
  EXPECT_EQ(a.key, 0);
  EXPECT_EQ(text.str(), "12");
}

TEST_F(InputCmdTest, KeyInputAnswersAMiddleClickWithEnter) {
  TKeyArgRec k{};
  ScriptedSession s;
  s.Start(2, &k);
  EXPECT_FALSE(s.Click(10, 10, kMbMiddle).Run());
  EXPECT_EQ(k.key, 13);
}

TEST_F(InputCmdTest, IntegerKeysComposeTheValue) {
  struct Case {
    std::vector<int16_t> keys;
    uint8_t absolute;
    int16_t start, value;
  } cases[] = {
      {{kKeyF1 + 2, kKeyShiftF1 + 1, kKeyShiftF10}, 0, 7, 33},  // the first key replaces: 3, then 30
      {{kKeyShiftF1 + 7, kKeyF1 + 2, kKeyShiftF1 + 1, kKeyShiftF10}, 0, 0, -33},  // sign first
      {{kKeyShiftF1 + 7, kKeyF1 + 2, kKeyShiftF10}, 1, 0, 3},   // made absolute
      {{kKeyF1 + 4, kKeyShiftF1 + 8, kKeyShiftF10}, 0, 7, 0},   // Shift+F9: zero
  };
  for (const Case& c : cases) {
    int16_t v = c.start;
    TIntegerKeysArgRec rec{};
    rec.var = &v;
    rec.maxLen = 4;
    rec.prompt = -970;
    rec.absolute = c.absolute;
    ScriptedSession s;
    s.Start(5, &rec);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.KeyLabel(12), "  30");  // right-aligned in 4
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(970));
    for (int16_t k : c.keys) s.Key(k);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(v, c.value);
  }
}

TEST_F(InputCmdTest, TypedNumbersAreCheckedAndExpressionsConfirmed) {
  int16_t v = 5;
  TIntegerArgRec rec{};
  rec.var = &v;
  rec.maxLen = 4;
  ScriptedSession s;
  s.Start(9, &rec);
  s.Line("abc").Run();  // no number: 0 is offered
  EXPECT_EQ(s.EditText(), "0");
  s.Line("123456").Run();  // too long: refused, kept
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2169));
  EXPECT_EQ(s.EditText(), "123456");
  EXPECT_FALSE(s.Key(8).Line("42").Run());
  EXPECT_EQ(v, 42);
  EXPECT_EQ(rec.result, 0);

  float r = 1.5f;
  TRealArgRec real{};
  real.var = &r;
  real.maxLen = 10;
  ScriptedSession t;
  t.Start(10, &real);
  t.Line("x").Run();  // a faulty text keeps the old value
  EXPECT_EQ(r, 1.5f);
  EXPECT_FALSE(t.Line("2.25").Run());
  EXPECT_EQ(r, 2.25f);
}

TEST_F(InputCmdTest, AScaledLengthIsAskedAtPlottedSize) {
  KernelGlobals->ScaleIndex = 1;
  KernelGlobals->ScaleTable[0] = 32.0f / 50;  // 1:50
  float len = 3200;
  TScaledLengthArgRec rec{};
  rec.var = &len;
  rec.prompt = 970;
  rec.flag = 1;
  ScriptedSession s;
  s.Start(257, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(970));
  double typed = 0;
  ASSERT_TRUE(StrToDis(Str255("1"), typed));
  EXPECT_FALSE(s.Key(8).Line("1").Run());
  // Back by the scale entry: the typed value / 32 x the entry.
  EXPECT_NEAR(len, typed / 32 * (32.0 / 50), 1e-3);
}

TEST_F(InputCmdTest, PointInputGivesClicksKeysAndModelPointsForTheCoordinateBar) {
  TPointArgRec p{};
  int16_t result = 0;
  CallGetPoint(0, p, result);
  ScriptedSession s;
  s.Start(3, &p);
  EXPECT_FALSE(s.Key(kKeyF1 + 3).Run());  // a function key ends the input
  EXPECT_EQ(p.resultKind, 2);
  EXPECT_EQ(int(p.keySlot), 4);
  KernelGlobals->CurBase = 25;
  ScriptedSession t;
  CallGetPoint(0, p, result);
  t.Start(3, &p);
  EXPECT_FALSE(t.Click(260, 130).Run());  // the layer's grid of 128
  EXPECT_EQ(p.resultKind, 0);
  ExpectNear(TVec3(p.point), 256, 128, 25);
  EXPECT_FLOAT_EQ(KernelGlobals->RefPoint.x, 256);
  // Through the coordinate bar: in the plan view the model point is the same.
  ScriptedSession u;
  CallGetPoint(0, p, result);
  p.flag = 1;
  u.Start(3, &p);
  EXPECT_FALSE(u.Click(380, 250).Run());
  EXPECT_EQ(p.flag, 1);
  ExpectNear(TVec3(p.point), 384, 256, 25);
}

TEST_F(InputCmdTest, TypedAnglesFollowTheAngleMode) {
  KernelGlobals->AngleFormat = 0;
  float a = 0;
  TAngleArgRec rec{};
  rec.var = &a;
  rec.maxLen = 10;
  ScriptedSession s;
  s.Start(14, &rec);
  s.Key(8).Line("30.75").Run();  // 75 minutes
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(104));
  EXPECT_FALSE(s.Key(8).Line("30.15").Run());
  EXPECT_NEAR(a, (30 + 0.25) * M_PI / 180, 1e-6);

  KernelGlobals->AngleFormat = 5;  // grads
  ScriptedSession t;
  t.Start(14, &rec);
  EXPECT_FALSE(t.Line("100").Run());
  EXPECT_NEAR(a, M_PI / 2, 1e-6);
}

TEST_F(InputCmdTest, TheYesNoWordMustMatchExactly) {
  uint8_t answer = 0;
  TYesNoTextArgRec rec{};
  rec.answer = &answer;
  ScriptedSession s;
  s.Start(17, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.EditText(), ScriptedSession::Msg(2138));
  const std::string yes = ScriptedSession::Msg(2137);
  std::string lower = yes;
  for (char& c : lower) c = char(std::tolower((unsigned char)c));
  s.Line(lower).Run();  // another case: asked again
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(s.Line(yes).Run());
  EXPECT_EQ(answer, 1);
}

TEST_F(InputCmdTest, TheCursorIsHeldByTheGridAndTheAngleLocks) {
  TKernelGlobals& g = *KernelGlobals;
  g.SnapOn = 0;
  g.AngleLockOn = 1;
  g.RefPoint = TVec3{0, 0, 0};
  g.ScreenMapLeft = -1000, g.ScreenMapBottom = -1000, g.ScreenMapRight = 1000, g.ScreenMapTop = 1000;
  auto at = [&](float x, float y) {
    g.CursorRaw[0] = x;
    g.CursorRaw[1] = y;
    ConstrainCursor();
    return g.CursorPoint;
  };
  g.PureOrtho = 1;
  TVec3 p = at(100, 100);  // |dx| = |dy|: onto the horizontal line
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 0);
  g.PureOrtho = 0;
  g.LockStart = 0;
  g.LockStep = float(M_PI / 4);
  BuildLockDirections(8);
  const float r = 100;
  p = at(r * std::cos(50 * float(M_PI) / 180), r * std::sin(50 * float(M_PI) / 180));
  const float t = r * std::cos(5 * float(M_PI) / 180);  // projected onto the 45-degree line
  EXPECT_NEAR(p.x, t * std::cos(M_PI / 4), 1e-3);
  EXPECT_NEAR(p.y, t * std::sin(M_PI / 4), 1e-3);
  p = at(2000, 5);  // outside the window: no lock
  EXPECT_FLOAT_EQ(p.y, 5);
  g.AngleLockOn = 0;
  g.SnapOn = 1;
  g.SnapSpacing[0] = g.SnapSpacing[1] = 50;
  g.GridOrigin[0] = g.GridOrigin[1] = 0;
  g.GridCos = 1, g.GridSin = 0;
  p = at(74, 26);
  EXPECT_FLOAT_EQ(p.x, 50);
  EXPECT_FLOAT_EQ(p.y, 50);
  g.SymPageShown = 1;  // in the symbol-page strip: not snapped
  g.ScreenMapStrip = 60;
  p = at(74, 26);
  EXPECT_FLOAT_EQ(p.x, 74);
  g.SymPageShown = 0;
}

TEST_F(InputCmdTest, TheCursorCrossTurnsWithItsArms) {
  TLineRecorder sink;
  const PortScope port(DrawSinkSet, &sink);
  KernelGlobals->PixelSize = 1;
  SetCursorArms(10, 0);
  DrawCursorMark(TVec3{100, 50, 0});
  ASSERT_EQ(sink.lines.size(), 2u);
  const TRecLine& v = sink.lines[0];
  EXPECT_EQ(v.mode, -1);  // exclusive-or: twice takes it away
  EXPECT_FLOAT_EQ(v.x1, 100);
  EXPECT_FLOAT_EQ(v.y1, 40);
  EXPECT_FLOAT_EQ(v.y2, 60);
  EXPECT_FLOAT_EQ(sink.lines[1].x1, 90);
  EXPECT_FLOAT_EQ(sink.lines[1].x2, 110);
  sink.lines.clear();
  SetCursorArms(10, float(M_PI / 4));  // a grid turned by 45 degrees: a diagonal cross
  DrawCursorMark(TVec3{0, 0, 0});
  EXPECT_NEAR(sink.lines[0].x1, -7.0711, 1e-3);
  EXPECT_NEAR(sink.lines[0].y1, -7.0711, 1e-3);
  sink.lines.clear();
  DrawCrossMark(TVec3{0, 0, 0});  // a given point: in the pen colour, not exclusive-or
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].mode, 1);
  EXPECT_FLOAT_EQ(sink.lines[0].x1, 2);
}

// The quit question of the root menu answered by a stand-in of the yes/no
// sub-command (answer 1: save and quit).
int16_t AnswerSave(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  static_cast<TYesNoArgRec*>(arg)->answer = 1;
  return kResultDone;
}
std::vector<bool> g_notices;
void Notice(bool saved) { g_notices.push_back(saved); }

TEST_F(InputCmdTest, QuitNoticesFollowOnlyASuccessfulSave) {
  RegisterCommand(531, AnswerSave);
  CmdLoopSetQuitNotify(Notice);
  for (int saveResult : {7, 0}) {
    g_notices.clear();
    ScriptedSession s;
    s.saveResult = saveResult;
    s.Start(kCmdRoot);
    const bool running = s.Key(kKeyShiftF10).Key(kKeyShiftF1 + 8).Run();
    if (saveResult != 0) {
      EXPECT_TRUE(running);  // the drawing stays open, the root starts again
      EXPECT_TRUE(g_notices.empty());
      EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
    } else {
      EXPECT_FALSE(running);
      EXPECT_EQ(g_notices, std::vector<bool>{true});
    }
  }
  CmdLoopSetQuitNotify(nullptr);
  RegisterCommand(531, nullptr);
}

}  // namespace
