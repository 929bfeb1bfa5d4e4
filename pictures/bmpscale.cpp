// The picture scaling menu: free resizing, lengths and a zoom step, and the
// reference rectangle.

#include "pictures/bmpscale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "pictures/picdisplay.h"
#include "pictures/placecmd.h"
#include "pictures/picscale.h"
#include "pictures/piczoom.h"
#include "platform/text/codepage.h"

namespace {

// Runs three ways of resizing a placed picture as a state machine over TBmpScaleMenu. Start sets
// state 1; from then on Next prompts and starts the input that belongs to the state, and Step
// reads the answer and chooses the following state, so the two must alternate. Pointer moves in
// between reach Drag through the preview routine and g_owner. Frames are held in drawing units,
// and the picture's slot changes only when Step has the final point or scale. State 0 ends the
// menu.
constexpr int16_t kMenuName = 751, kPromptMenu = 1974, kPromptPick = 1978, kPromptHandle = 6779,
                  kPromptDrag = 3048, kPromptLength1 = 6827, kPromptLength2 = 6828, kPromptScale = 295;
constexpr int16_t kKeyFree = 4079, kKeyLengths = 4080, kKeyReference = 4112;
constexpr int16_t kMsgNoHandle = 1057;
constexpr int16_t kKeyExit = 349;
constexpr int kResFitFirst = 64882, kResFitSecond = 64883, kResTargetFirst = 64884, kResTargetSecond = 64885;
const TResourceString kTexts[] = {
    {kResFitFirst, "VYBER: Prvni roh referencniho obdelnika pro RizoRoz"},
    {kResFitSecond, "VYBER: Druhy roh referencniho obdelnika pro RizoRoz"},
    {kResTargetFirst, "VÝBĚR: První bod obdélníka ve výkrese."},
    {kResTargetSecond, "VÝBĚR: Druhý bod obdélníka ve výkrese."},
};

TBmpScaleMenu* g_owner = nullptr;  // the menu whose frames the drag of mode 117 draws

// Pixel sizes become drawing units when divided by this value, so a zoom of zero or less is
// replaced by 1. At zoom 2 a reach of 6 pixels is 6 / 2 = 3 units.
float Zoom() { return ViewZoom() > 0 ? ViewZoom() : 1.0f; }

void Info(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  ShowInfoText(t);
}

void PromptRes(int id) {
  // The static initialiser registers the texts on the first call and is skipped on later ones.
  static const bool registered = (RegisterResourceStrings(kTexts, int(std::size(kTexts))), true);
  (void)registered;
  std::string ansi, oem;
  GetResourceString(id, ansi);
  AnsiToOemStr(ansi, oem);
  FnKeyBar().prompt = oem;
  FnKeyBar().editMode = false;
  ShowPromptText(Str255(oem));
}

void KeysCleared() {
  ClearFunctionKeys();
  SetExitKey();
}

void DrawFrame(const TEditFrame& f) {
  if (!f.used || !f.shown) return;
  const TVec3 a = f.lower, c = f.upper, b{c.x, a.y, 0}, d{a.x, c.y, 0};
  DrawRubberLine(a, b);
  DrawRubberLine(b, c);
  DrawRubberLine(c, d);
  DrawRubberLine(d, a);
  if (!f.handles) return;
  // Small squares on the corners and the edges' middles.
  const float h = 3.0f / Zoom(), mx = (a.x + c.x) / 2, my = (a.y + c.y) / 2;
  // Listed in the order of handle numbers 1 to 8 that PictureFrameHandleAt returns. A square
  // reaches 3 pixels from its centre while Step accepts 6, so a click just outside it still takes
  // the handle.
  const TVec3 at[8] = {d, c, a, b, {a.x, my, 0}, {mx, c.y, 0}, {c.x, my, 0}, {mx, a.y, 0}};
  for (const TVec3& p : at) {
    const TVec3 q1{p.x - h, p.y - h, 0}, q2{p.x + h, p.y - h, 0}, q3{p.x + h, p.y + h, 0}, q4{p.x - h, p.y + h, 0};
    DrawRubberLine(q1, q2);
    DrawRubberLine(q2, q3);
    DrawRubberLine(q3, q4);
    DrawRubberLine(q4, q1);
  }
}

void FramePreview(const TVec3& cursor, uint8_t draw) {
  // Next clears g_owner before it starts an input, so a preview call in a state without frames
  // draws nothing.
  if (g_owner) g_owner->Drag(cursor, draw != 0);
}

// The frames follow the cursor through the drag of mode 117.
void StartFrames(TBmpScaleMenu& m, bool dragging) {
  static const bool registered = (DragPreviewSetRoutine(kDragModePictureFrame, FramePreview), true);
  (void)registered;
  g_owner = &m;
  m.dragging = dragging;
  DragState().DragMode = kDragModePictureFrame;
  DragState().DragRubberLine = 0;
}

// The two points may be any opposite corners, since they are put in order here. The hit test and
// the drag rely on lower being below and left of upper.
void SetFrame(TEditFrame& f, const TVec3& a, const TVec3& b, bool handles) {
  f.used = 1, f.shown = 1, f.handles = handles;
  f.lower = a, f.upper = b;
  NormaliseCorners(f.lower, f.upper);
}

// Height over width, so 200 x 100 gives 0.5. A picture without width gets 1 instead of a division
// by zero.
float AspectOf(const PictureSlot& s) {
  const float w = std::fabs(s.upperRight.x - s.lowerLeft.x), h = std::fabs(s.upperRight.y - s.lowerLeft.y);
  return w > 0 ? h / w : 1.0f;
}

// The caller must have put the new corners into the slot first, because storing and the screen
// rectangle both start from the table entry.
void StoreSlot(PictureSlots& t, int n) {
  StorePictureSlot(t, n);
  UpdatePictureScreenRect(t, n);
  FlushDrawing();
  RequestRedraw(kRedrawPictures);
}

}  // namespace

int PictureFrameHandleAt(const TEditFrame& f, const TVec3& p, float tol) {
  const TVec3 l = f.lower, u = f.upper;
  const TVec3 corner[4] = {{l.x, u.y, 0}, {u.x, u.y, 0}, {l.x, l.y, 0}, {u.x, l.y, 0}};
  // Corners are tried before edges, as a point near a corner also lies within reach of two edges.
  // With a frame from (0,0) to (100,50) and tolerance 3, (2,49) gives 1, (2,25) gives 5 and
  // (50,25) gives 0.
  for (int i = 0; i < 4; ++i)
    if (std::fabs(p.x - corner[i].x) <= tol && std::fabs(p.y - corner[i].y) <= tol) return i + 1;
  const bool inY = p.y >= l.y - tol && p.y <= u.y + tol, inX = p.x >= l.x - tol && p.x <= u.x + tol;
  if (inY && std::fabs(p.x - l.x) <= tol) return 5;
  if (inX && std::fabs(p.y - u.y) <= tol) return 6;
  if (inY && std::fabs(p.x - u.x) <= tol) return 7;
  if (inX && std::fabs(p.y - l.y) <= tol) return 8;
  return 0;
}

// The side or corner opposite the handle stays where it is, so repeated calls during a drag depend
// on the last pointer position and not on the path. For corners the height follows from the width
// and p.y is ignored: from (0,0)-(100,50) with aspect 0.5, mode 2 at x = 160 gives an upper corner
// of (160,80). The limit m acts on the width there, and the height is again width times aspect.
void PictureFrameDrag(TVec3& l, TVec3& u, int mode, const TVec3& p, float aspect, float m) {
  switch (mode) {
    case 1: l.x = std::min(p.x, u.x - m); u.y = l.y + (u.x - l.x) * aspect; break;
    case 2: u.x = std::max(p.x, l.x + m); u.y = l.y + (u.x - l.x) * aspect; break;
    case 3: l.x = std::min(p.x, u.x - m); l.y = u.y - (u.x - l.x) * aspect; break;
    case 4: u.x = std::max(p.x, l.x + m); l.y = u.y - (u.x - l.x) * aspect; break;
    case 5: l.x = std::min(p.x, u.x - m); break;
    case 6: u.y = std::max(p.y, l.y + m); break;
    case 7: u.x = std::max(p.x, l.x + m); break;
    case 8: l.y = std::min(p.y, u.y - m); break;
    default: break;
  }
}

TVec3 PictureScaleStepCorner(const TVec3& lower, float length1, float length2, float pictureScale,
                             float chosenScale, float unitsPerPixel, float pixelFactor) {
  // Written as a negated comparison so that NaN is replaced by 1 as well as zero and negative
  // values.
  if (!(pixelFactor > 0)) pixelFactor = 1;
  if (!(chosenScale > 0)) chosenScale = 1;
  // With picture scale 1, chosen scale 2, 0.5 units per pixel and factor 1, k is 0.25, so lengths
  // 200 and 100 put the corner 50 to the right of lower and 25 above it.
  const float k = pictureScale / chosenScale * unitsPerPixel / pixelFactor;
  return TVec3{lower.x + length1 * k, lower.y + length2 * k, 0};
}

void TBmpScaleMenu::Start() {
  // Clearing by memset requires the record and its members to stay plain data; a member with a
  // constructor or owned memory would be destroyed by it.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  slot = -1;
  aspect = 1.0f;
  state = 1;
}

void TBmpScaleMenu::Drag(const TVec3& p, bool show) {
  TEditFrame& f = dragDrawing ? drawing : picture;
  if (dragging && f.used) {
    if (freeCorner) {
      // The frame is rebuilt from the fixed first corner, because after sorting neither lower nor
      // upper need be the point the user began with.
      const TVec3 first = dragDrawing ? target1 : ref1;
      f.lower = first, f.upper = p;
      NormaliseCorners(f.lower, f.upper);
    } else {
      PictureFrameDrag(f.lower, f.upper, dragMode, p, aspect, 16.0f / Zoom());
    }
    f.shown = 1;
  }
  (void)show;  // exclusive-or: drawing again at the same point takes it away
  // Moving to the same point twice yields the same frame, which is what lets the second drawing
  // erase the first.
  DrawFrame(picture);
  DrawFrame(drawing);
}

// Leaving state unchanged makes the following Next ask the same question again. The point record
// is a leftover in states that take other input, and those cases don't look at it.
void TBmpScaleMenu::Step(PictureSlots& t) {
  const bool byKey = point.resultKind != 0;
  const TVec3 p{point.point.x, point.point.y, 0};
  int n = 0;
  const bool onPicture = !byKey && PictureSlotAt(t, p, n);
  // A key pressed instead of a point goes through state 5, where Next runs the global escape; Step
  // then returns to the given state if escapeKey is the exit key, and otherwise leaves the menu.
  auto escape = [&](int16_t back) {
    escapeKey = point.keyCode;
    returnState = back;
    state = 5;
  };
  switch (state) {
    case 1: {
      const int16_t k = key.kind == 0 ? key.key : 0;
      if (k == kKeyF1) state = 2;
      else if (k == kKeyF1 + 1) state = 3;
      else if (k == kKeyF1 + 2) state = 4;
      else if (k == kKeyExit || k == 27) state = 0;
      return;
    }
    case 2:
    case 3:
    case 4:
      if (byKey) return escape(1);
      // A miss in state 3 goes back to the menu, while states 2 and 4 wait for another pick.
      if (!onPicture) {
        if (state == 3) state = 1;
        return;
      }
      slot = int16_t(n);
      if (state == 2) {
        aspect = AspectOf(*t.At(n));
        SetFrame(picture, t.At(n)->lowerLeft, t.At(n)->upperRight, true);
        ShowInfoText(Str255());
        state = 12;
      } else if (state == 3) {
        SetFrame(picture, t.At(n)->lowerLeft, t.At(n)->upperRight, false);
        state = 13;
      } else {
        pickedSlot = int16_t(n);
        SetFrame(picture, t.At(n)->lowerLeft, t.At(n)->upperRight, true);
        state = 14;
      }
      return;
    case 5:
      state = escapeKey == kKeyExit ? returnState : 0;
      return;
    case 12: {
      if (byKey) return escape(2);
      const int h = PictureFrameHandleAt(picture, p, 6.0f / Zoom());
      if (h == 0) {
        Info(kMsgNoHandle);
        return;
      }
      dragMode = uint8_t(h);
      ShowInfoText(Str255());
      state = 22;
      return;
    }
    case 13:
      state = length.endKey == kKeyExit ? 3 : 23;
      return;
    case 14:
      if (byKey) return escape(4);
      // Both reference corners must lie on the picture picked in state 4; clicks elsewhere are
      // ignored.
      if (!onPicture || n != pickedSlot) return;
      ref1 = p;
      SetFrame(picture, p, p, false);
      dragMode = 3;
      state = 24;
      return;
    case 22: {
      if (byKey) return escape(12);
      PictureSlot* s = t.At(slot);
      // The final click is applied as one more drag, so the stored corners match the answered
      // point even if no preview call came for it.
      PictureFrameDrag(picture.lower, picture.upper, dragMode, p, aspect, 16.0f / Zoom());
      if (s) {
        s->lowerLeft = picture.lower, s->upperRight = picture.upper;
        // Pulling an edge changes the shape, so later corner drags must keep the new aspect: 200 x
        // 100 widened to 300 goes from 0.5 to 0.333.
        aspect = AspectOf(*s);
        StoreSlot(t, slot);
      }
      state = 12;
      return;
    }
    case 23:
      state = length.endKey == kKeyExit ? 13 : 33;
      return;
    case 24:
      if (byKey) return escape(14);
      if (!onPicture || n != pickedSlot) return;
      ref2 = p;
      SetFrame(picture, ref1, ref2, false);
      state = 34;
      return;
    case 33: {
      if (scale.cancel) {
        state = 23;
        return;
      }
      PictureSlot* s = t.At(slot);
      // An index outside 1 to 18 gives scale 0, which fails the test below and returns to the menu
      // with the picture unchanged.
      chosenScale = scaleIndex >= 1 && scaleIndex <= 18 ? ZoomStepScale(scaleIndex) : 0.0f;
      picture.shown = 0;
      if (s && s->used && chosenScale > 0 && s->bitmap) {
        const float f = ViewPixelFactor();
        s->upperRight = PictureScaleStepCorner(s->lowerLeft, length1, length2, PictureState().pictureScale,
                                               chosenScale, 1.0f / Zoom(), f);
        StoreSlot(t, slot);
      }
      state = 1;
      return;
    }
    case 34:
      if (byKey) return escape(24);
      target1 = p;
      SetFrame(drawing, p, p, false);
      dragMode = 3;
      state = 44;
      return;
    case 44: {
      if (byKey) return escape(34);
      target2 = p;
      picture = TEditFrame{}, drawing = TEditFrame{};
      bool stored = true;
      if (FitPictureToReference(t, pickedSlot, ref1, ref2, target1, target2, &stored)) {
        UpdatePictureScreenRect(t, pickedSlot);
        FlushDrawing();
        RequestRedraw(kRedrawPictures);
      }
      state = 1;
      return;
    }
    default:
      state = 0;
      return;
  }
}

// The states that ask for a point: their prompt (a message, or a resource
// text when res is set) and how the frames follow the cursor.
struct TPointStep {
  int16_t state;
  int prompt;
  bool res;
  uint8_t frames;  // 0 none, 1 shown, 2 the active one dragged
  uint8_t freeCorner, dragDrawing;
};
constexpr TPointStep kPointSteps[] = {
    {2, kPromptPick, false, 0, 0, 0},     {3, kPromptPick, false, 0, 0, 0},
    {4, kPromptPick, false, 0, 0, 0},     {12, kPromptHandle, false, 1, 0, 0},
    {14, kResFitFirst, true, 1, 0, 0},    {22, kPromptDrag, false, 2, 0, 0},
    {24, kResFitSecond, true, 2, 1, 0},   {34, kResTargetFirst, true, 1, 0, 0},
    {44, kResTargetSecond, true, 2, 1, 1},
};

// The drag flags and the owner are reset first so that nothing from the previous state keeps
// following the pointer; the table entry for the new state then sets what it needs. An answer
// record is cleared before its input starts.
int16_t TBmpScaleMenu::Next(PictureSlots&) {
  int16_t r = 0;
  dragDrawing = 0, dragging = 0, freeCorner = 0;
  DragClear();
  g_owner = nullptr;
  for (const TPointStep& k : kPointSteps) {
    if (k.state != state) continue;
    if (state <= 4) picture.shown = 0;
    if (k.res) PromptRes(k.prompt);
    else PictureCommandPrompt(int16_t(k.prompt));
    KeysCleared();
    freeCorner = k.freeCorner, dragDrawing = k.dragDrawing;
    if (k.frames) StartFrames(*this, k.frames == 2);
    point = TPointArgRec{};
    CallGetPoint(0, point, r);
    return r;
  }
  switch (state) {
    case 1:
      picture = TEditFrame{}, drawing = TEditFrame{};
      ClearFunctionKeys();
      ShowMenuName(kMenuName);
      PictureCommandPrompt(kPromptMenu);
      ShowInfoText(Str255());
      SetFunctionKeyMsg(1, kKeyFree, true);
      SetFunctionKeyMsg(2, kKeyLengths, true);
      SetFunctionKeyMsg(3, kKeyReference, true);
      SetExitKey();
      key = TCmdInputRec{};
      WaitInput(0, key, r);
      return r;
    case 5:
      CallGlobalEscape(escapeKey, escape, r);
      return r;
    case 13:
    case 23:
      KeysCleared();
      length = TGetLengthKeysArgs{};
      // Both lengths share one answer record, but the values go to separate fields, so the first
      // one survives until state 33 uses it.
      CallGetLengthKeys(state == 13 ? kPromptLength1 : kPromptLength2, state == 13 ? &length1 : &length2, 1, length,
                        r);
      return r;
    case 33:
      PictureCommandPrompt(kPromptScale);
      scale = TScaleArgRec{};
      CallGetScale(&scaleIndex, scale, r);
      return r;
    default:
      picture = TEditFrame{}, drawing = TEditFrame{};
      state = 0;
      return 0;
  }
}
