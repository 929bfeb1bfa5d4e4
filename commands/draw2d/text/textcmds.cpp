// The text command (250): a text typed in the drawing or in the line
// editor, line after line, each line one text entity; fitted texts between
// two points; left, centred and right justification on the block's edge
// line; the character table of the font; and the entries to the other text
// commands. With it the text position (253) and font file (251)
// sub-commands and what the text commands share.
#include "commands/draw2d/text/textcmds.h"

#include "shell/cmdframe.h"
#include "shell/globalescape.h"

#include <cmath>
#include <cstring>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/stationcfg.h"
#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/draw2d/entaddnote.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

// The other text commands' procedures (their own units).
int16_t CmdTextFileImport(uint8_t mode, void* state, void* arg);
int16_t CmdTextExport(uint8_t mode, void* state, void* arg);
int16_t CmdLeaderArrow(uint8_t mode, void* state, void* arg);
int16_t CmdAlignTexts(uint8_t mode, void* state, void* arg);
int16_t CmdTextPresets(uint8_t mode, void* state, void* arg);

namespace {

constexpr float kLineHeight = 1.5f;  // a single line spacing in text sizes
// 255 is the most that the length byte of a Str255 can count. The line editor takes no more than
// 132 characters, so its text fits into s.text without a check.
constexpr int16_t kMaxText = 255, kMaxEdit = 132;
// The exit key lies above 255 and the other two lie below 32, so none of them can be mistaken for
// a character in TypedKey's range 32 to 255.
constexpr int16_t kKeyExit = 349, kKeyBackspace = 8, kKeyEnter = 13;
// The global key that leaves every running command (the break); the
// shipped key conversion puts it on Esc.
constexpr int16_t kKeyLeaveCommands = 553;

TKernelGlobals& G() { return *KernelGlobals; }
TTextCmdSettings& T() { return TextCmdSettings(); }
TTextParamSet& P() { return DwgTextParams(0); }

}  // namespace

// ---- Shared --------------------------------------------------------------------------

namespace {
// The entries may be unset. Each use tests its entry first, so the commands also run without a
// style bar or a style dialog.
TTextUiEntries gUi;

void StyleBarShow(bool on) {
  if (gUi.styleBarShow) gUi.styleBarShow(on);
}
void StyleBarDisable(bool on) {
  if (gUi.styleBarDisable) gUi.styleBarDisable(on);
}
}  // namespace

void SetTextUiEntries(const TTextUiEntries& entries) { gUi = entries; }
const TTextUiEntries& TextUiEntries() { return gUi; }

// Builds one information line from the current text settings: size, angle, weight, slant and
// aspect, each behind its own message text. It is called again after inputs that may have changed
// one of them.
void TextShowParams() {
  Str255 t, a;
  MsgSet(t, 255, 219);
  MsgAddDisScaled(t, 255, P().size);
  MsgAdd(t, 255, 846);
  FormatAngle(a, 255, false, true, DwgTextAngle());
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 220);
  MsgAddInt(t, 255, P().weight);
  MsgAdd(t, 255, 848);
  FormatAngle(a, 255, true, true, P().slant);
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 847);
  MsgAddReal(t, 255, P().aspect);
  ShowInfoText(t);
}

bool TextIsBlank(PCStr text) {
  // Byte 0 of the string is its length and the characters start at 1. An empty string skips the
  // loop and counts as blank.
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] != ' ') return false;
  return true;
}

// The current font choice: the drawing's text style 0 ("T" and a face for
// a TrueType font, "S" and a name for a vector font).
bool FontChoiceTrueType(TTextSettings& s) {
  // The settings are filled in either case, so callers can use the style name and face in s
  // whatever the answer is. An empty font text counts as a vector font.
  GetTextSettings(0, s);
  return !s.fontText.empty() && s.fontText[0] == 'T';
}

bool TextMakeEntity(TEntRec& e, PCStr text, const TVec3& at) {
  // On false the entity holds its text, place and layer but no style, and callers must neither
  // draw nor add it. This is how empty lines and lines of spaces pass through the command without
  // leaving an entity.
  EntInit(e, VXEntTxt);
  e.text.start = at;
  std::memcpy(e.text.txt, text, size_t(text[0]) + 1);
  e.text.WinFontNum = 0;
  e.layer = DwgCurLayer();
  if (TextIsBlank(text)) return false;
  TTextSettings choice;
  e.text.WinFontNum = FontChoiceTrueType(choice) ? 1 : 0;
  EntTextApplyStyle(e, 0);
  // Base and height come from the current globals and are set after the style.
  e.text.base = G().CurBase;
  e.text.hite = G().CurHite;
  return true;
}

bool TextAddEntity(TEntRec& e) {
  TLineAttr pen = Dwg()->pen;
  // The line width comes from the entity and the rest of the attributes from the drawing's pen.
  pen.width = e.width;
  // A failed add is reported here and ends before anything is drawn or noted for undo. The callers
  // have an undo step open around this call, since the note at the end belongs to it.
  if (!EntAdd(e, pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  // The font choice goes with the text (its style, and a TrueType face).
  TTextSettings choice;
  const bool trueType = FontChoiceTrueType(choice);
  TextFontAttrSet(e, trueType, choice.styleName, choice.logFont, choice.fontText);
  DrawEnt(e, 1, 0);
  UndoNoteAdded(e);
  return true;
}

float TextEntWidth(const TEntRec& e) {
  return TextWidth(e.text.txt, e.text.fontNum, e.text.aspect, e.text.txtsiz);
}

float TextEntWidthAny(const TEntRec& e) {
  // A vector text is measured by its font number. A TrueType text is measured with the face of the
  // current font choice, so the result fits texts made with that choice, such as the line being
  // placed.
  if (!e.text.WinFontNum) return TextEntWidth(e);
  TTextSettings choice;
  FontChoiceTrueType(choice);
  return TextWidthAny(e.text.txt, e.text.fontNum, true, choice.logFont, e.text.aspect, e.text.txtsiz);
}

// With size 200 and line spacing 1 the distance is 200 * 1 * 1.5 = 300.
float TextLineDistance() { return P().size * T().lineSpacing * kLineHeight; }

void TextLineFeed(TVec3& p) {
  // The step goes at a right angle to the base line, towards the foot of the letters. With a
  // distance of 300, angle 0 lowers y by 300, and a quarter turn raises x by 300.
  const float a = DwgTextAngle(), d = TextLineDistance();
  p.x += d * std::sin(a);
  p.y -= d * std::cos(a);
}

// ---- Text entry (250) ----------------------------------------------------------------

namespace {

struct TTextState {
  // 0 ended, 1 start point, 3 angle, 11 to 13 the points of a fitted text, 15 line editor, 20
  // typing in the drawing, 17 a global key while typing, 18 the further text functions, 22 a
  // global key from there, 1111 place of the character table. 8, 9, 16 and 21 run other commands.
  // returnState is where 22 goes back to.
  int32_t state, returnState;
  uint8_t savedTextDisplay, fitted;
  // Size, angle and aspect from before a fitted text, which overwrites all three. They are put
  // back by Shift+F9 while fitted is set.
  float savedSize, savedAngle, savedAspect;
  // p1 and p2 are the ends of a fitted text's base line; the distance of p3 from that line is the
  // text height.
  TVec3 p1, p2, p3;
  // fitMode applies to the next placed line only. blockPending says that the next line which
  // becomes an entity fixes the edge line for the rest of the block.
  uint8_t fitMode, savedPointDefault, blockPending;
  int16_t savedDetail, fontIndex;
  TVec3 typing, lineStart;
  unsigned char editText[kMaxEdit + 1];
  Str255 text;
  // pos[n] is the typing position before character n + 1. Backspace uses it to step back without
  // measuring; the last index written is 254, because a full line of 255 takes no further
  // character.
  float pos[kMaxText][2];
  TVec3 blockOrigin;
  float blockAngle;
  uint8_t fontTable;
  int16_t result, escapeKey;
  TPointArgRec point;
  TKeyArgRec key;
  TAngleKeysArgRec angle;
  TEditStringArgs edit;
  TEscapeArgRec escape;
};
static_assert(alignof(TTextState) <= 4, "command frames are 4-byte aligned");

bool ReadAddFontTable() {
  // The character table is offered when the value starts with 1. A setting that is empty or can't
  // be read leaves it off.
  std::string v;
  return CfgReadRootDirect("ADDFONTTABLE", v) == 0 && !v.empty() && v[0] == '1';
}

void PosPut(TTextState& s, int n) {
  s.pos[n][0] = s.typing.x;
  s.pos[n][1] = s.typing.y;
}
void PosGet(TTextState& s, int n) {
  s.typing.x = s.pos[n][0];
  s.typing.y = s.pos[n][1];
}

// The typed line as a text entity at the line start (for drawing it).
bool TypedEntity(PCStr text, const TVec3& at, TEntRec& e) {
  // This entity is for the screen only and isn't added to the drawing. Its width is set after the
  // pen's properties, so that the text weight replaces the pen's width.
  if (!TextMakeEntity(e, text, at)) return false;
  EntSetProps(e, Dwg()->pen);
  e.width = P().weight;
  return true;
}

// One character drawn (or erased) at the typing position, the position
// moved on by its width when advance is set.
void DrawChar(TTextState& s, unsigned char c, int16_t draw, bool advance) {
  // A string of length 1. A space makes no entity and draws nothing, yet the position below still
  // moves on by its width.
  unsigned char one[2] = {1, c};
  TEntRec e;
  if (TypedEntity(one, s.typing, e)) DrawEnt(e, draw, 0);
  if (advance) {
    const float w = TextWidth(one, s.fontIndex, P().aspect, P().size);
    s.typing.x += w * std::cos(DwgTextAngle());
    s.typing.y += w * std::sin(DwgTextAngle());
  }
}

// The typing position's marker, exclusive-or: drawn twice it is gone.
void TypingMarker(const TTextState& s) {
  // Show draws the marker when it asks for a key, and Step draws it a second time before the key
  // is handled. The position and the text settings must not change between the two calls, or the
  // first mark would remain.
  TextCursorMark(s.fontIndex, -1, DwgTextAngle(), P().size, P().slant, P().aspect, s.typing.x, s.typing.y);
}

void EraseTyped(TTextState& s) {
  // The whole line is built again from s.text, the line start and the current text settings. It
  // therefore has to be erased before any of these change.
  TEntRec e;
  if (TypedEntity(s.text, s.lineStart, e)) DrawEnt(e, 0, 0);
}

void RedrawTyped(TTextState& s) {
  TEntRec e;
  if (TypedEntity(s.text, s.lineStart, e)) DrawEnt(e, 1, 0);
}

void StartAt(TTextState& s, const TVec3& p, bool fit) {
  s.fitMode = fit;
  s.typing = s.lineStart = p;
  s.blockPending = 1;
  s.text = "";
  // The font index is looked up once per block and then used for the character widths and the
  // marker.
  ShortStr<8> name = P().font;
  s.fontIndex = FontIndex(name);
  PosPut(s, 0);
  ShowMenuName(25);
  PromptMsg(kMsgTypeText);
  // The setting decides how the text is entered: 20 takes single keys and draws them at once, 15
  // opens the line editor. The style bar is disabled only while typing in the drawing.
  s.state = T().typeInDrawing ? 20 : 15;
  if (s.state == 20) StyleBarDisable(true);
}

// The justification shift of a placed line: centred or right on the edge
// line through the block's first insertion point.
void Justify(TTextState& s, TEntRec& e) {
  if (s.blockPending) {
    // The first line of a block fixes the edge line on which later lines are aligned. It stands
    // upright on the base line: a text at 30 degrees without slant gives an edge at 120 degrees.
    s.blockOrigin = e.text.start;
    s.blockAngle = e.text.ang == 0 ? 1.5707963f : 1.5707963f + e.text.ang - e.text.slant;
  }
  int16_t& j = T().justify;
  if (j < 0 || j > 2) j = 0;
  // A left-justified line already starts where it should, and a fitted one already fills the space
  // between its two points. The edge line is stored above in either case, for the lines that
  // follow.
  if (j == 0 || s.fitMode) return;
  TVec3 x{};
  if (!LineLineIntersectAng(s.blockOrigin, e.text.start, x, s.blockAngle, e.text.ang)) return;
  // The start goes back from the crossing with the edge line by half or all of the width. A width
  // of 100 gives 50 for centred and 100 for right.
  const float w = TextEntWidthAny(e) * (j == 1 ? 0.5f : 1.0f);
  e.text.start.x = x.x - w * std::cos(e.text.ang);
  e.text.start.y = x.y - w * std::sin(e.text.ang);
}

// Makes the entity of the typed line, in its own undo step.
void PlaceLine(TTextState& s, const TVec3& at) {
  UndoBeginStep();
  TEntRec e;
  // A blank line makes no entity and leaves blockPending set, so the first line with visible text
  // is the one that fixes the edge.
  if (TextMakeEntity(e, s.text, at)) {
    if (s.fitMode) {
      // The typed line must be erased before P().size changes below, because EraseTyped builds it
      // from the current settings.
      EraseTyped(s);
      TVec3 foot = s.p3;
      PerpFootInPlace(foot, s.p1, s.p2);
      // With p1 (0,0), p2 (1000,0) and p3 (300,200) the foot is (300,0), the height 200 and the
      // length 1000.
      const float height = std::hypot(s.p3.x - foot.x, s.p3.y - foot.y);
      const float length = std::hypot(s.p2.x - s.p1.x, s.p2.y - s.p1.y);
      P().size = height;
      e.text.txtsiz = height;
      const float width = TextEntWidthAny(e);
      // If the text is 500 wide at aspect 1 and the points are 1000 apart, the aspect becomes 1 *
      // 500 / 1000 = 0.5. The test keeps out a division by zero, and the style is then applied
      // again to bring the new aspect into the entity.
      if (length > 0 && width > 0) P().aspect = P().aspect * width / length;
      EntTextApplyStyle(e, 0);
    }
    // This comes after the fitting, because the shift depends on the final width.
    Justify(s, e);
    s.blockPending = 0;
    TextAddEntity(e);
  }
  UndoEndStep(kUndoLabelText);
  // Later lines of the block aren't stretched again; they keep the size and aspect found for the
  // first one.
  s.fitMode = 0;
}

// The character table: codes 33..255 in 7 rows of 32 cells, one undo step.
void FontTable(TTextState& s, const TVec3& at) {
  UndoBeginStep();
  const float size = P().size;
  for (int k = 0; k < 7; ++k)
    for (int j = 1; j <= 32; ++j) {
      // Codes run from 32 to 32 + 192 + 31 = 255. Code 32 is a space and leaves the first cell
      // empty. With size 200, code 65 has k = 1 and j = 2 and stands 200 to the right of the given
      // point and 300 below it.
      const unsigned char one[2] = {1, uint8_t(32 + 32 * k + j - 1)};
      TEntRec e;
      TVec3 p{at.x + float(j - 1) * size, at.y - 1.5f * float(k) * size, at.z};
      if (TextMakeEntity(e, one, p)) TextAddEntity(e);
    }
  UndoEndStep(kUndoLabelText);
  (void)s;
}

void MainKeys(TTextState& s) {
  ClearFunctionKeys();
  // Keys 1 and 19 appear only when they can do something, and MainKey tests the same two
  // conditions. Numbers above 10 are the shifted keys: 11 is Shift+F1 and 19 is Shift+F9.
  if (s.fontTable) SetFunctionKeyMsg(1, 7166, true);
  SetFunctionKeyMsg(2, 3336, true);
  SetToggleKeyMsg(9, 3938, T().typeInDrawing != 0, true);
  SetFunctionKeyMsg(11, 4810, true);
  SetFunctionKeyMsg(12, 3338, true);
  SetFunctionKeyMsg(14, 3572, true);
  SetFunctionKeyMsg(18, 3584, true);
  if (s.fitted) SetFunctionKeyMsg(19, 3739, true);
  SetExitKey();
}

void AskPoint(TTextState& s) {
  s.point = TPointArgRec{};
  CallGetPoint(0, s.point, s.result);
}

int16_t Show(TTextState& s) {
  // Each case prepares the input for its state and returns the result code that starts it; Step
  // then reads the answer. State 0, like any state not listed, ends the command.
  switch (s.state) {
    case 1:
      MainKeys(s);
      ShowMenuName(25);
      PromptMsg(kMsgTextStartPoint);
      G().TextCursorOn = 1;
      AskPoint(s);
      return s.result;
    case 3:
      ShowMenuName(89);
      CallGetAngleKeys(217, &DwgTextAngle(), 0, s.angle, s.result);
      return s.result;
    // These four entries put a command number in the result. Returning it starts that command, and
    // Step picks the menu to go back to.
    case 8: CallCmd252(s.result); return s.result;
    case 16: CallCmd258(s.result); return s.result;
    case 9: CallCmd255(s.result); return s.result;
    case 21: CallCmd254(s.result); return s.result;
    case 11:
    case 12:
    case 13:
      ClearFunctionKeys();
      SetExitKey();
      ShowMenuName(337);
      PromptMsg(s.state == 11 ? 790 : s.state == 12 ? 791 : 792);
      if (s.state == 12) {
        DragState().DragBase = s.p1;
        DragState().DragRubberLine = 1;
      } else if (s.state == 13) {
        DragState().DragBase = s.p2;
      }
      AskPoint(s);
      return s.result;
    case 15:
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(kMsgTypeText);
      // The editor starts empty for each line, so text from the line before isn't offered again.
      s.editText[0] = 0;
      CallEditString(s.editText, kMaxEdit, s.edit, s.result);
      return s.result;
    case 17:
    case 22:
      CallGlobalEscape(s.escapeKey, s.escape, s.result);
      return s.result;
    case 18:
      ClearFunctionKeys();
      ShowMenuName(279);
      SetFunctionKeyMsg(1, 3526, true);
      SetFunctionKeyMsg(2, 3466, true);
      SetExitKey();
      PromptMsg(kMsgChooseTextFunction);
      AskPoint(s);
      return s.result;
    case 20:
      TypingMarker(s);
      // The default is changed for this one key only. Step puts it back as soon as the key
      // arrives, and the abort handler does so if none comes.
      s.savedPointDefault = GetPointInputDefault();
      SetPointInputDefault(0);
      // The point input that gave the text's place cleared the text-cursor
      // switch; while the text is typed it stays on, so that the window
      // hands every printable key to the text, not to a menu shortcut.
      G().TextCursorOn = 1;
      s.key.key = 0;
      CallGetKey(s.key, s.result);
      return s.result;
    case 1111:
      ClearFunctionKeys();
      SetExitKey();
      AskPoint(s);
      return s.result;
    default:
      // The end undoes what the command switched for its run. savedPointDefault is already filled
      // on entry, so this is valid even if nothing was typed.
      SetPointInputDefault(s.savedPointDefault);
      T().displayDetail = s.savedDetail;
      T().textDisplay = s.savedTextDisplay;
      G().TextCursorOn = 0;
      DragState().DragRubberLine = 0;
      return kResultDone;
  }
}

void MainKey(TTextState& s, int16_t key) {
  switch (key) {
    case kKeyF1:
      if (s.fontTable) s.state = 1111;
      break;
    case kKeyF2: s.state = 3; break;
    case kKeyF9: ToggleInfoMsg(T().typeInDrawing, 1743, 1744); break;
    case kKeyShiftF1: s.state = 18; break;
    case kKeyShiftF2: s.state = 21; break;
    case kKeyShiftF4: s.state = 9; break;
    case kKeyShiftF8: s.state = 11; break;
    case kKeyShiftF9:
      if (s.fitted) {
        // The values from before the fitted text come back once. Clearing fitted then removes the
        // key from the menu.
        P().size = s.savedSize;
        DwgTextAngle() = s.savedAngle;
        P().aspect = s.savedAspect;
        s.fitted = 0;
        TextShowParams();
      }
      break;
    case kKeyShiftF5:
    case kKeyShiftF6:
    case kKeyShiftF7:
      // Shift+F5 to Shift+F7 give 0 to 2, and the matching message is 780, 781 or 782.
      T().justify = int16_t(key - 344);
      InfoMsg(int16_t(780 + T().justify));
      break;
    case kKeyExit:
      s.state = 0;
      StyleBarShow(false);
      break;
    default: break;
  }
}

void TypedKey(TTextState& s, int16_t key) {
  const int n = s.text.len();
  if (key == kKeyExit) {
    s.state = 1;
    StyleBarDisable(false);
    // The preview goes first, because the placed entity may be shifted by its justification and
    // wouldn't cover it. If nothing was typed, no entity is made and the command just returns to
    // the start point.
    EraseTyped(s);
    PlaceLine(s, s.lineStart);
    TextShowParams();
  } else if (key == kKeyBackspace) {
    if (n == 0) {
      SignalAlert(4);
      InfoMsg(kMsgNothingToDelete);
      return;
    }
    // The position goes back to where the last character began, and the character is erased there
    // without moving on. The length is cut last, because s.text[n] is still needed for the
    // erasing.
    PosGet(s, n - 1);
    DrawChar(s, s.text[n], 0, false);
    s.text[0] = uint8_t(n - 1);
  } else if (key == kKeyEnter) {
    EraseTyped(s);
    // Typing has moved the position to the end of the line, so it returns to the line start before
    // the feed. The feed comes after PlaceLine because fitting can change the text size and with
    // it the line distance.
    s.typing = s.lineStart;
    PlaceLine(s, s.lineStart);
    TextLineFeed(s.typing);
    s.text = "";
    PosPut(s, 0);
    if (DwgTextAngle() != 0) {
      s.lineStart = s.typing;
    } else {
      s.lineStart.y = s.typing.y;
      s.typing.x = s.lineStart.x;
    }
  } else if (key >= 32 && key <= 255) {
    if (n >= kMaxText) {
      SignalAlert(4);
      InfoMsg(kMsgTextFull);
      return;
    }
    // The notice appears once, when character 134 is typed. Typing may go on up to 255.
    if (n == 133) InfoMsg(kMsgTextLongerThanLine);
    s.text[0] = uint8_t(n + 1);
    s.text[n + 1] = uint8_t(key);
    // The position is stored before DrawChar moves it on, so that backspace finds the place where
    // this character began.
    PosPut(s, n);
    DrawChar(s, uint8_t(key), 1, true);
  } else if (IsViewChangeCode(key) || key == kKeyLeaveCommands) {
    // The typed text is kept while the global key is carried out. State 17 then draws the line
    // again, as the view may have changed, and goes back to typing.
    s.escapeKey = key;
    s.state = 17;
  }
}

void Step(TTextState& s) {
  const TPointArgRec& p = s.point;
  switch (s.state) {
    case 1:
      if (p.resultKind == 0) {
        LyrEndLastGroup(DwgCurLayer());
        StartAt(s, p.point, false);
        LyrEndLastGroup(DwgCurLayer());
      } else {
        MainKey(s, p.keyCode);
      }
      break;
    case 3:
      TextShowParams();
      s.state = 1;
      break;
    case 8:
    case 16: s.state = 18; break;
    case 9:
    case 21: s.state = 1; break;
    case 11:
      if (p.resultKind != 0) {
        if (p.keyCode == kKeyExit) s.state = 1;
      } else {
        s.p1 = p.point;
        s.state = 12;
      }
      break;
    case 12:
      // The rubber line is switched off for every answer. If the point is refused for lying on the
      // first one, Show switches it on again for the next try.
      DragState().DragRubberLine = 0;
      if (p.resultKind != 0) {
        if (p.keyCode == kKeyExit) s.state = 11;
      } else if (!PointsNear2D(p.point, s.p1, 1e-6f)) {
        s.p2 = p.point;
        s.state = 13;
      }
      break;
    case 13:
      if (p.resultKind != 0) {
        if (p.keyCode == kKeyExit) s.state = 11;
        break;
      }
      if (PointsNear2D(p.point, s.p2, 1e-6f) || PointsNear2D(p.point, s.p1, 1e-6f)) break;
      {
        // The third point gives the height by its distance from the base line. A point on that
        // line would give a text of height 0, so it is refused with a message and asked for again.
        TVec3 foot = p.point;
        PerpFootInPlace(foot, s.p1, s.p2);
        if (std::hypot(p.point.x - foot.x, p.point.y - foot.y) <= 1e-6f) {
          InfoMsg(kMsgThirdPointOnLine);
          break;
        }
      }
      s.p3 = p.point;
      // These must be saved before the angle changes here and before PlaceLine sets the fitted
      // size and aspect.
      s.savedSize = P().size;
      s.savedAngle = DwgTextAngle();
      s.savedAspect = P().aspect;
      DwgTextAngle() = float(ArcTan2(s.p2.y - s.p1.y, s.p2.x - s.p1.x));
      s.fitted = 1;
      StartAt(s, s.p1, true);
      break;
    case 15:
      // The exit key goes back to the start point. After any other key the state stays 15 and an
      // empty editor opens again.
      if (s.edit.endedByKey) {
        if (s.edit.key == kKeyExit) {
          LyrEndLastGroup(DwgCurLayer());
          s.state = 1;
        }
        break;
      }
      std::memcpy(s.text.b, s.editText, size_t(s.editText[0]) + 1);
      // An empty line makes no entity but still moves down one line, so it leaves a gap in the
      // block.
      s.typing = s.lineStart;
      PlaceLine(s, s.lineStart);
      TextLineFeed(s.typing);
      PosPut(s, 0);
      s.lineStart = s.typing;
      break;
    case 17:
      RedrawTyped(s);
      s.state = 20;
      break;
    case 18:
      if (p.resultKind == 0) break;
      if (p.keyCode == kKeyF1) s.state = 8;
      else if (p.keyCode == kKeyF2) s.state = 16;
      else if (p.keyCode == kKeyExit) s.state = 1;
      else {
        // A key this menu doesn't know is passed on as a global key, after which the menu is shown
        // again.
        s.escapeKey = p.keyCode;
        s.returnState = 18;
        s.state = 22;
      }
      break;
    case 20:
      // The marker is taken away before the key is handled, since the key may move the typing
      // position or change the text size.
      TypingMarker(s);
      SetPointInputDefault(s.savedPointDefault);
      TypedKey(s, s.key.key);
      break;
    case 22: s.state = s.returnState; break;
    case 1111:
      if (p.resultKind == 0) {
        LyrEndLastGroup(DwgCurLayer());
        FontTable(s, p.point);
        LyrEndLastGroup(DwgCurLayer());
      }
      // Either answer, a placed table or any key, leads back to the start point.
      s.state = 1;
      break;
    default: s.state = 0; break;
  }
}

}  // namespace

int16_t CmdText(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TTextState> kFrame{
      [](TTextState& s, void*) -> int16_t {
        s = TTextState{};
        s.state = 1;
        // Both display settings are saved before they are changed for the run, and Show's last
        // case puts them back.
        s.savedDetail = T().displayDetail;
        T().displayDetail = 0;
        s.savedTextDisplay = T().textDisplay;
        T().textDisplay = 1;
        s.savedPointDefault = GetPointInputDefault();
        s.fontTable = ReadAddFontTable();
        StyleBarShow(true);
        TextShowParams();
        return Show(s);
      },
      [](TTextState& s, void*) -> int16_t {
        Step(s);
        return Show(s);
      },
      [](TTextState& s, void*) -> int16_t {
        // Typing, or a global key taken while typing (state 17 goes back to 20).
        if (s.state == 20 || s.state == 17) {
          TypingMarker(s);
          EraseTyped(s);
          SetPointInputDefault(s.savedPointDefault);
          StyleBarDisable(false);
        }
        SetKeyPictureMode(0);
        StyleBarShow(false);
        // State 0 leads Show into its closing case, so an abort restores the same settings as a
        // normal end.
        s.state = 0;
        return Show(s);
      }};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

// ---- Text position (253) -------------------------------------------------------------

namespace {

struct TTextPosState {
  // 0 ended, 1 the point is asked, 3 the angle is asked.
  int32_t state;
  Str255 prompt;
  // Exactly 8 characters padded with spaces and without a closing zero, so it must be read with
  // its length given.
  char menuName[8];
  int16_t result;
  TPointArgRec point;
  TAngleKeysArgRec angle;
};
static_assert(alignof(TTextPosState) <= 4, "command frames are 4-byte aligned");

// After Enter and Step: ended, the angle asked, or the point asked.
int16_t TextPosShow(TTextPosState& s) {
  if (s.state == 0) {
    G().TextCursorOn = 0;
    return kResultDone;
  }
  if (s.state == 3) {
    ShowMenuName(89);
    CallGetAngleKeys(217, &DwgTextAngle(), 0, s.angle, s.result);
    return s.result;
  }
  ClearFunctionKeys();
  SetFunctionKeyMsg(2, 3336, true);
  SetFunctionKeyMsg(15, 6820, true);
  SetExitKey();
  Str255 name(std::string_view(s.menuName, 8));
  ShowMenuNameText(name);
  ShowPromptText(s.prompt);
  G().TextCursorOn = 1;
  s.point = TPointArgRec{};
  CallGetPoint(0, s.point, s.result);
  return s.result;
}

}  // namespace

int16_t CmdTextPosition(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TTextPosState> kFrame{
      [](TTextPosState& s, void*) -> int16_t {
        s = TTextPosState{};
        // The caller's prompt and tool name are taken once on entry and kept in the state, because
        // they are shown again after the angle input.
        GetInputText(s.prompt, 255);
        std::memset(s.menuName, ' ', 8);
        GetToolName(s.menuName);
        TextShowParams();
        s.state = 1;
        return TextPosShow(s);
      },
      [](TTextPosState& s, void* arg) -> int16_t {
        // Started without a caller's record (from a menu): the answer goes nowhere.
        TTextPositionArgRec none{};
        auto& a = arg ? *static_cast<TTextPositionArgRec*>(arg) : none;
        if (s.state == 3) {
          TextShowParams();
          s.state = 1;
        } else {
          const TPointArgRec& p = s.point;
          if (p.resultKind == 0) {
            // Result 0 is a clicked point. Result 2, further below, is a key the command doesn't
            // use itself; the caller gets its code together with the point record's position.
            a.result = 0;
            a.x = p.point.x, a.y = p.point.y, a.z = p.point.z;
            s.state = 0;
          } else if (p.keyCode == kKeyF1 || (p.keyCode >= kKeyF3 && p.keyCode <= kKeyF7)) {
            // ignored
          } else if (p.keyCode == kKeyF2) {
            s.state = 3;
          } else if (p.keyCode == kKeyShiftF5) {
            // The state stays 1, so the point is asked again after the dialog or the message.
            if (gUi.styleDialog) gUi.styleDialog(a.textKind);
            else InfoMsg(kMsgNotInThisBuild);
          } else {
            a.result = 2;
            a.key = p.keyCode;
            a.x = p.point.x, a.y = p.point.y, a.z = p.point.z;
            s.state = 0;
          }
        }
        return TextPosShow(s);
      },
      [](TTextPosState& s, void*) -> int16_t {
        // On an abort the caller's record isn't written.
        s.state = 0;
        SetKeyPictureMode(0);
        G().TextCursorOn = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Font file (251) ------------------------------------------------------------------

namespace {

struct TFontFileState {
  int32_t state;
  Str255 name, path;
  int16_t result;
  TSelectFileArgRec select;
};
static_assert(alignof(TFontFileState) <= 4, "command frames are 4-byte aligned");

}  // namespace

int16_t CmdSelectFontFile(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TFontFileState> kFrame{
      [](TFontFileState& s, void* arg) -> int16_t {
        TFontFileArgRec none{};
        auto& a = arg ? *static_cast<TFontFileArgRec*>(arg) : none;
        s = TFontFileState{};
        // The caller's present font name is what the file selection starts with; without a record
        // or a name it starts empty.
        s.name = a.fontName ? a.fontName->view() : std::string_view();
        s.state = 1;
        ClearFunctionKeys();
        ShowMenuName(609);
        s.path = "";
        // The selection gets the addresses of name and path inside the state record, and the
        // chosen file is read from s.name in the next step.
        CallSelectFile(&s.name, 1325, 5, 1326, &s.path, 0, 0, 0, s.select, s.result);
        return s.result;
      },
      [](TFontFileState& s, void* arg) -> int16_t {
        TFontFileArgRec none{};
        auto& a = arg ? *static_cast<TFontFileArgRec*>(arg) : none;
        // A chosen file: its name (without folder and extension), cut to 8.
        if (!s.name.empty() && a.fontName) {
          // The folder is removed first, so a dot in a folder name does no harm, and then
          // everything from the first dot on. The path "fonts/simplex2d.old.fnt" becomes
          // "simplex2d" and is stored as "simplex2". An empty name leaves the caller's font as it
          // was.
          std::string n = s.name.str();
          const size_t slash = n.find_last_of("/\\");
          if (slash != std::string::npos) n.erase(0, slash + 1);
          const size_t dot = n.find('.');
          if (dot != std::string::npos) n.erase(dot);
          *a.fontName = std::string_view(n).substr(0, 8);
        }
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Call entries --------------------------------------------------------------------------

void CallCmd251(ShortStr<8>* fontName, TFontFileArgRec& rec, int16_t& result) {
  // The command reads fontName from the record when it runs, so the record and the name it points
  // to must still exist then.
  CallWithRecord(kCmdSelectFontFile, &rec, result);
  rec.fontName = fontName;
}
void CallCommand253(int16_t textKind, TTextPositionArgRec& rec, int16_t& result) {
  CallWithRecord(kCmdTextPosition, &rec, result);
  rec.textKind = textKind;
}
// These entries start commands that take no record: the number goes into the result, and the
// calling command returns it.
void CallCmd252(int16_t& result) { result = kCmdTextFileImport; }
void CallCmd254(int16_t& result) { result = kCmdLeaderArrow; }
void CallCmd255(int16_t& result) { result = kCmdAlignTexts; }
void CallCmd256(int16_t& result) { result = kCmdTextPresets; }
void CallCmd258(int16_t& result) { result = kCmdTextExport; }

void CallSelectOrExit(int16_t prompt, TEntScan& scan, TVec3* fence, TSelectMsgArgRec& rec, int16_t& result) {
  ScanInit(scan);
  CallSelectEntities(prompt, &scan, fence, result, rec);
  // The answer is preset to the exit key, so a selection that ends without filling the record is
  // taken as an exit by the caller.
  rec.resultKind = 2;
  rec.key = kKeyExit;
}

// ---- Registration -----------------------------------------------------------------------

void RegisterTextAndDoubleLineCommands() {
  // The CallCmd entries above pass on only these numbers, so a new text command needs a row here
  // as well as its entry.
  const TCmdEntry table[] = {
      {kCmdText, CmdText},
      {kCmdSelectFontFile, CmdSelectFontFile},
      {kCmdTextFileImport, CmdTextFileImport},
      {kCmdTextPosition, CmdTextPosition},
      {kCmdLeaderArrow, CmdLeaderArrow},
      {kCmdAlignTexts, CmdAlignTexts},
      {kCmdTextPresets, CmdTextPresets},
      {kCmdTextExport, CmdTextExport},
  };
  RegisterCommands(table, int(std::size(table)));
  RegisterDoubleLineCommands();
  // The global keys switch the double-line options too.
  GlobalKeyDoubleLine() = TDoubleLineKeys{&DoubleLineSettings().centred, &DoubleLineSettings().openEnd};
  Draw2dSettingsKeep();
}
