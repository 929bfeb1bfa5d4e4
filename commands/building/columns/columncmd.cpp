// The column command (1139): a menu of the column's shape and sizes whose
// points place columns. A column is a closed polyline of type 3 with a
// cover: round (two half arcs) or rectangular, between the base height and
// base + the column height, on the construction layer of the current zone.
// The outline follows the cursor while the menu waits. The settings are
// kept in settings block 14.
#include "commands/building/elements/elemlinkmode.h"
#include "commands/building/columns/columncmd.h"

#include <cmath>
#include <new>
#include <numbers>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/building/elements/elemcatalogue.h"
#include "commands/building/elements/elemoutline.h"
#include "commands/building/elements/sizeinfo.h"
#include "commands/building/walls/wallsettings.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/polyvert.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"

namespace {

constexpr int16_t kMenuColumn = 5920, kPromptColumn = 5982, kMsgColumnLink = 6018;
constexpr int16_t kKeyRound = 5977, kKeyRect = 5978, kInfoRound = 5979, kInfoRect = 5980;
constexpr int16_t kKeyHeight = 6205, kPromptHeight = 6206;
constexpr int16_t kKeyDiameter = 5994, kPromptDiameter = 5995, kKeyWidth = 6022, kPromptWidth = 6024;
constexpr int16_t kKeyDepth = 6023, kPromptDepth = 6025, kKeyCentred = 6271;
constexpr int16_t kInfoNoSize = 6510, kUndoColumn = 3179;
constexpr int16_t kInfoDiameter = 6044, kInfoWidth = 6042, kInfoDepth = 6043, kInfoAngle = 6045,
                  kInfoHeight = 6207;
constexpr int16_t kKeyTwoPoints = 6019, kInfoTwoPoints = 6020, kPromptAngle = 6021, kPromptSecond = 6322;
constexpr int16_t kKeyOutline = 5981, kPromptOutline = 1577;
constexpr int16_t kColumnType = 3;
// Also the size of the corner arrays, so it must stay at least 4: a rectangle fills the first four
// and leaves the rest unset.
constexpr int kCirclePoints = 12;

enum : int16_t {
  kStMenu = 1,
  kStOutline = 2,
  kStHeight = 4,
  kStDiameter = 5,
  kStWidth = 6,
  kStDepth = 7,
  kStAngle = 8,
  kStSecond = 9,
  kStDatabank = 11,
  kStEnd = 0
};

// Show asks for what the current state needs and the answer lands in input, length, angle or
// contour; the next resume reads the state again to know which of them to look at. So the state
// may change only after the answer has been used.
struct TColumnState {
  int16_t state;
  TElemLinkMode link;
  TColumnSettings set;
  // The height is kept as the difference of these two while the command runs; SaveSettings writes
  // it back into set.
  float base, top;
  // Ask fills it with the present size before the prompt, and TakeValue moves the answer to the
  // field the state names.
  float value;  // the length being asked
  // Messages shown by the menu's keys and clicks stay in the info line; the
  // sizes are shown on entry and after each typed length.
  TPointArgRec input;
  TGetLengthKeysArgs length;
  // Rotation by two points: the first point.
  TVec3 first;
  // The free outline: the vertex chain the contour input makes.
  uint8_t newContour, closed;
  TLglAddr firstVert, lastVert;
  TContourArgRec contour;
  TAngleKeysArgRec angle;
};

// The outline relative to the clicked point: its corners, and the offset of
// the centre from the click.
int Outline(const TColumnSettings& c, TVec3 (&pts)[kCirclePoints], TVec3& centre) {
  int n;
  if (c.shape == 1) {
    const float r = c.diameter / 2;
    // Starts at the leftmost point and runs clockwise: with diameter 200 the first point is (-100,
    // 0) and the fourth, i = 3, is (0, 100). These twelve chords serve the preview; the stored
    // column is made of two arcs.
    for (int i = 0; i < kCirclePoints; ++i) {
      const float a = float(i) * 2 * std::numbers::pi_v<float> / kCirclePoints;
      pts[i] = TVec3{-std::cos(a) * r, std::sin(a) * r, 0};
    }
    n = kCirclePoints;
    // When not centred, the click is the leftmost point of the circle, so the centre lies one
    // radius to its right.
    centre = TVec3{c.centred ? 0 : r, 0, 0};
  } else {
    const float w = c.width, d = c.depth;
    if (c.centred) {
      pts[0] = {-w / 2, -d / 2, 0}, pts[1] = {w / 2, -d / 2, 0}, pts[2] = {w / 2, d / 2, 0}, pts[3] = {-w / 2, d / 2, 0};
      centre = TVec3{0, 0, 0};
    } else {
      // Not centred, the click is the lower left corner and the column grows to the right and up.
      pts[0] = {0, 0, 0}, pts[1] = {w, 0, 0}, pts[2] = {w, d, 0}, pts[3] = {0, d, 0};
      centre = TVec3{w / 2, d / 2, 0};
    }
    n = 4;
  }
  // The circle was built about the origin, while the rectangle's corners already hold their
  // offset. The shift has to come before the turn, or the circle would turn about its centre and
  // not about the click: diameter 200 spans x from 0 to 200 here.
  if (!c.centred && c.shape == 1)
    for (int i = 0; i < n; ++i) pts[i].x += centre.x;
  // Turned about the click.
  const float ca = std::cos(c.angle), sa = std::sin(c.angle);
  // The click is the origin of these coordinates, so no pivot is subtracted. A corner at (300, 0)
  // turned by 90 degrees comes to (0, 300).
  for (int i = 0; i < n; ++i) pts[i] = TVec3{pts[i].x * ca - pts[i].y * sa, pts[i].x * sa + pts[i].y * ca, 0};
  centre = TVec3{centre.x * ca - centre.y * sa, centre.x * sa + centre.y * ca, 0};
  return n;
}

void DragOutline(const TColumnSettings& c) {
  TVec3 pts[kCirclePoints], centre;
  const int n = Outline(c, pts, centre);
  // The points stay relative to the cursor. The pen's colour matches what AddColumnNoted will draw
  // with; colour 7 stands in when there is no drawing to ask for a pen.
  DragPolyline(pts, 1, int16_t(n), TVec3{0, 0, 0}, true, false, Dwg() ? Dwg()->pen.color : 7);
}

void ShowSizes(const TColumnState& s) {
  std::string line;
  // Lengths with the drawing's unit ("Průměr: 200 mm"), as the other
  // building elements show theirs.
  if (s.set.shape == 1) {
    SizeInfoAddLengthUnit(line, kInfoDiameter, s.set.diameter);
  } else {
    SizeInfoAddLengthUnit(line, kInfoWidth, s.set.width);
    SizeInfoAddLengthUnit(line, kInfoDepth, s.set.depth);
    // The angle is held in radians and shown in degrees, so pi/2 reads 90. It is left out for a
    // round column, whose look does not change with it.
    SizeInfoAddNumber(line, kInfoAngle, s.set.angle * 180 / std::numbers::pi_v<float>);
  }
  SizeInfoAddLengthUnit(line, kInfoHeight, s.top - s.base);
  SizeInfoShow(line);
}

// Adds the closed polyline of the corners (arc flags per corner) to the
// current layer, noted for undo in the open step.
bool AddColumnNoted(const TVec3* pts, const bool* arcs, int n, float base, float top, TEntRec& out) {
  // Works directly in the caller's record, which is therefore overwritten even when the column
  // cannot be added.
  TEntRec& e = out;
  EntInit(e, VXEntPln);
  e.pln.pclos = 1;
  e.pln.Cover = 1;
  e.pln.Typ = kColumnType;
  e.pln.base = base;
  e.pln.hite = top;
  // The entity goes in before its corners; the vertex chain is then hung on the stored record
  // through firstVert and lastVert.
  if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  for (int i = 0; i < n; ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    // The corner's own z is dropped: the outline lies at the base height whatever the caller
    // passed.
    v.point = TVec3{pts[i].x, pts[i].y, base};
    // A bulge of 1 is a half circle to the next vertex, so two such vertices in a closed polyline
    // make the full circle.
    if (arcs[i]) v.kind = kVertArc, v.bulge = 1.0f;
    if (!PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert)) break;
  }
  // PolyvertAdd changed the chain ends in the memory copy only, so the record is written after the
  // loop. Without it the entity read back below would not know its corners.
  EntUpdate(e);
  EntAssignCadid(e);
  UndoNoteAdded(e);
  LyrEndLastGroup(DwgCurLayer());
  if (!EntGet(e, e.own)) return true;  // not read back: neither drawn
  DrawEnt(e, 1, 0);
  return true;
}

// The same as one undo step of its own (3179), closed whatever becomes of
// the column.
bool AddColumn(const TVec3* pts, const bool* arcs, int n, float base, float top, TEntRec& out) {
  UndoBeginStep();
  const bool ok = AddColumnNoted(pts, arcs, n, base, top, out);
  UndoEndStep(kUndoColumn);
  return ok;
}

void Turn(TVec3* pts, int n, const TVec3& pivot, float angle) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int i = 0; i < n; ++i) {
    // Both differences are taken before the point is overwritten, since each new coordinate needs
    // both old ones. The pivot may be a reference to pts[0] itself, as in ColumnRect: its
    // differences are zero, so it is rewritten with its own value and the later corners still turn
    // about the same place.
    const float x = pts[i].x - pivot.x, y = pts[i].y - pivot.y;
    pts[i] = TVec3{pivot.x + x * ca - y * sa, pivot.y + x * sa + y * ca, pts[i].z};
  }
}

// Takes the construction layer of the current layer's zone when it has one.
void TakeZoneLayer() {
  ShortStr<1> none;
  ZoneLyrSetCurrentCON(none.b);
}

void LoadSettings(TColumnState& s) {
  s.base = DwgGetF32(kS1BaseHeight);
  s.top = DwgGetF32(kS1TopHeight);
  uint8_t b[kColumnBlockSize];
  if (GetIdBlock14(b)) {
    ColumnSettingsDecode(b, s.set);
    // Only the height is taken from the block; the base follows the drawing. With a base of 500
    // and a saved height of 2500 the top becomes 3000, whatever top height the drawing has.
    s.top = s.base + s.set.height;
  } else {
    s.set = TColumnSettings{};
    s.set.diameter = MmUnits(200);
    s.set.width = s.set.depth = MmUnits(300);
    s.set.height = s.top - s.base;
  }
  // The two point mode starts switched off each time the command is entered, though the block has
  // a byte for it.
  s.set.rotateByPoints = 0;
}

void SaveSettings(TColumnState& s) {
  // A typed height changes top alone, so set.height may be out of date until this line.
  s.set.height = s.top - s.base;
  uint8_t b[kColumnBlockSize];
  ColumnSettingsEncode(s.set, b);
  PutIdBlock14(b);
}

void Place(TColumnState& s, const TVec3& p) {
  const TColumnSettings& c = s.set;
  // Written as !(x > 0) so that a NaN counts as no size, as zero and negative values do.
  if ((c.shape == 1 && !(c.diameter > 0)) || (c.shape == 2 && !(c.width > 0) && !(c.depth > 0))) {
    InfoMsg(kInfoNoSize);
    return;
  }
  // The centre before the turn, which goes about the centre or the click.
  TVec3 at = p;
  // ColumnCircle and ColumnRect take the centre, and for an uncentred column work back to the
  // click as the pivot. A click at x = 1000 with diameter 200 gives a centre at 1100, and 1100 -
  // 100 is the click again.
  if (!c.centred && c.shape == 1) at.x += c.diameter / 2;
  if (!c.centred && c.shape == 2) at.x += c.width / 2, at.y += c.depth / 2;
  // The preview goes before the real column is drawn; Show puts it back with the next menu.
  DragClear();
  TEntRec e;
  // Mind the argument order in ColumnRect: depth comes before width, and the circle takes a
  // radius, not the diameter.
  if (c.shape == 1) ColumnCircle(at, c.centred != 0, c.angle, c.diameter / 2, s.base, s.top, e);
  else ColumnRect(at, c.centred != 0, c.angle, c.depth, c.width, s.base, s.top, e);
}

// The outline the contour input made becomes a column of its own.
void AddOutline(TColumnState& s) {
  TakeZoneLayer();
  ElementFromOutline(s.firstVert, s.lastVert, s.closed, kColumnType, s.base, s.top, kUndoColumn);
}

int16_t Show(TColumnState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kStMenu: {
      // The catalogue's sizes, when it fixes them, before every menu.
      ColumnLinkSize(s.set);
      const bool round = s.set.shape == 1;
      ClearFunctionKeys();
      SetToggleKeyMsg(1, kKeyRound, round, true);
      SetToggleKeyMsg(2, kKeyRect, !round, true);
      SetFunctionKeyMsg(4, kKeyHeight, true);
      // Keys 5 and 7 are enabled for a rectangle only, and MenuKey tests the shape again before
      // acting on them.
      SetToggleKeyMsg(5, kKeyTwoPoints, s.set.rotateByPoints != 0, !round);
      SetFunctionKeyMsg(6, round ? kKeyDiameter : kKeyWidth, true);
      SetFunctionKeyMsg(7, kKeyDepth, !round);
      SetToggleKeyMsg(8, kKeyCentred, s.set.centred != 0, true);
      SetFunctionKeyMsg(10, kKeyOutline, true);
      ElemLinkKeyShow();
      SetExitKey();
      RedrawFunctionKeys();
      SetMenuTitleMsg(kMenuColumn);  // a title message, not a numbered menu
      // The flag may still be set after a change to the round shape. It is then ignored here and
      // in the resume step, which tests the shape the same way, and takes effect again with the
      // rectangle.
      const bool twoPoints = s.set.rotateByPoints && !round;
      PromptMsg(twoPoints ? kPromptSecond : kPromptColumn);
      {
        // Turned towards the second point later: drawn unturned meanwhile.
        TColumnSettings shown = s.set;
        // Only the copy loses its angle; the one in the settings stays until the second point
        // replaces it.
        if (twoPoints) shown.angle = 0;
        DragOutline(shown);
      }
      s.input = TPointArgRec{};
      CallGetPoint(0, s.input, result);
      return result;
    }
    case kStDatabank:
      DragClear();
      return ElemLinkDatabank();
    case kStSecond:
      DragClear();
      PromptMsg(kPromptSecond);
      s.input = TPointArgRec{};
      CallGetPoint(0, s.input, result);
      return result;
    case kStAngle:
      DragClear();
      s.angle = TAngleKeysArgRec{};
      // The answer goes straight into the settings through the pointer, so the resume step has
      // nothing to copy, unlike the lengths that pass through value.
      CallGetAngleKeys(kPromptAngle, &s.set.angle, 0, s.angle, result);
      return result;
    case kStOutline:
      DragClear();
      ClearFunctionKeys();
      s.newContour = 1;
      s.closed = 1;
      // Cleared before the input so that no ends of an earlier chain remain; the resume step takes
      // nil ends to mean there is no outline.
      SetNil(s.firstVert);
      SetNil(s.lastVert);
      s.contour = TContourArgRec{};
      CallGetPoint3(kPromptOutline, 0, 1, 1, &s.newContour, &s.closed, &s.firstVert, &s.lastVert, s.contour, result);
      return result;
    case kStHeight:
    case kStDiameter:
    case kStWidth:
    case kStDepth: {
      DragClear();
      const int16_t prompt = s.state == kStHeight     ? kPromptHeight
                             : s.state == kStDiameter ? kPromptDiameter
                             : s.state == kStWidth    ? kPromptWidth
                                                      : kPromptDepth;
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(prompt, &s.value, s.state == kStHeight ? 0 : 1, s.length, result);
      return result;
    }
    default: return kResultDone;
  }
}

void Ask(TColumnState& s, int16_t state, float current) {
  s.state = state;
  s.value = current;
}

// The length just typed goes where it was asked for.
void TakeValue(TColumnState& s) {
  switch (s.state) {
    // The base stays fixed and the top moves: base 500 with 2500 typed gives a top of 3000.
    case kStHeight: s.top = s.base + s.value; break;
    case kStDiameter: s.set.diameter = s.value; break;
    case kStWidth: s.set.width = s.value; break;
    case kStDepth: s.set.depth = s.value; break;
    default: break;
  }
  // Set after the switch, which still needs to know which length was asked for.
  s.state = kStMenu;
  ShowSizes(s);
}

void MenuKey(TColumnState& s, int16_t slot) {
  switch (slot) {
    case 1: s.set.shape = 1, InfoMsg(kInfoRound); break;
    case 2: s.set.shape = 2, InfoMsg(kInfoRect); break;
    case 4: Ask(s, kStHeight, s.top - s.base); break;
    case 6:
      if (s.set.shape == 1) Ask(s, kStDiameter, s.set.diameter);
      else Ask(s, kStWidth, s.set.width);
      break;
    case 7:
      if (s.set.shape == 2) Ask(s, kStDepth, s.set.depth);
      break;
    case 5:
      if (s.set.shape != 2) break;
      // The first press turns the two point mode on; pressing again turns it off and asks for the
      // angle as a number. The typed angle is thus reached by the second press.
      if (!s.set.rotateByPoints) {
        s.set.rotateByPoints = 1;
        InfoMsg(kInfoTwoPoints);
      } else {
        s.set.rotateByPoints = 0;
        s.state = kStAngle;
      }
      break;
    case 8: s.set.centred = s.set.centred ? 0 : 1; break;
    case 10: s.state = kStOutline; break;
    case 20: s.state = kStEnd; break;
    default:
      if (ElemLinkKeyTaken(slot)) s.state = kStDatabank;
      break;
  }
}

int16_t CmdColumn(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TColumnState, TStatePlace::kAligned> kPrompts{
      [](TColumnState& s, void*) -> int16_t {
        // Paired with ElemLinkModeLeave on both ways out below; link carries what the leaving call
        // is given back.
        ElemLinkModeEnter(s.link, kMsgColumnLink);
        TakeZoneLayer();
        LoadSettings(s);
        ShowSizes(s);
        s.state = kStMenu;
        return Show(s);
      },
      [](TColumnState& s) -> int16_t {
        if (s.state == kStDatabank) {
          ElemLinkDatabankDone(kMsgColumnLink);
          s.state = kStMenu;
        } else if (s.state == kStMenu) {
          // A resultKind of 0 is a clicked point, anything else a key. In the two point mode a
          // click is only remembered as the first point and nothing is placed yet.
          if (s.input.resultKind != 0) MenuKey(s, s.input.keySlot);
          else if (s.set.rotateByPoints && s.set.shape == 2) s.first = s.input.point, s.state = kStSecond;
          else Place(s, s.input.point);
        } else if (s.state == kStSecond) {
          // The second point turns the column towards it, placed at the first.
          if (s.input.resultKind == 0) {
            const TVec3 p = s.input.point;
            const TVec3 q = s.first;
            // The width side of the rectangle points at the second click: from (0, 0) to (0, 100)
            // gives pi/2. Two clicks at the same place give 0. The angle stays in the settings for
            // later columns.
            s.set.angle = std::atan2(p.y - q.y, p.x - q.x);
            Place(s, q);
          }
          // A key in place of the second point drops the first one and places nothing; the two
          // point mode stays on.
          s.state = kStMenu;
        } else if (s.state == kStAngle) {
          s.state = kStMenu;
          ShowSizes(s);
        } else if (s.state == kStOutline) {
          if (s.contour.status == 0 && !IsNil(s.firstVert) && !IsNil(s.lastVert)) AddOutline(s);
          SetNil(s.firstVert);
          SetNil(s.lastVert);
          s.state = kStMenu;
        } else {
          // Shift+F10 leaves the size as it was, even if value was changed meanwhile.
          if (s.length.endKey == kKeyShiftF10) s.state = kStMenu;
          else TakeValue(s);
        }
        // Has to be caught before Show, whose default case would also return done but without
        // saving the settings or leaving the link mode.
        if (s.state == kStEnd) {
          DragClear();
          SaveSettings(s);
          ElemLinkModeLeave(s.link);
          return kResultDone;
        }
        return Show(s);
      },
      [](TColumnState& s) {
        DragClear();
        SaveSettings(s);
        ElemLinkModeLeave(s.link);
      },
      CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void ColumnSettingsDecode(const uint8_t* b, TColumnSettings& s) {
  // A stored shape other than 2 is read as round, so the rest of the command meets only 1 or 2.
  // The offsets here and in the encoder must change together, or saved blocks will be misread.
  s.shape = GetLeI16(b) == 2 ? 2 : 1;
  s.rotateByPoints = b[2];
  s.diameter = GetLeF32(b + 4);
  s.width = GetLeF32(b + 8);
  s.depth = GetLeF32(b + 12);
  s.angle = GetLeF32(b + 16);
  s.height = GetLeF32(b + 20);
  s.centred = b[24];
}

void ColumnSettingsEncode(const TColumnSettings& s, uint8_t* b) {
  // Cleared first because the fields do not cover the whole block: byte 3, for one, is written by
  // none of them.
  for (int i = 0; i < kColumnBlockSize; ++i) b[i] = 0;
  PutLeI16(b, s.shape);
  b[2] = s.rotateByPoints;
  PutLeF32(b + 4, s.diameter);
  PutLeF32(b + 8, s.width);
  PutLeF32(b + 12, s.depth);
  PutLeF32(b + 16, s.angle);
  PutLeF32(b + 20, s.height);
  b[24] = s.centred;
}

int ColumnOutlinePoints(const TVec3& c, int16_t shape, float a, float b, TVec3 (&pts)[4], bool (&arcs)[4]) {
  if (shape == 1) {
    // For a round column a is the diameter and b is not used: a = 200 about the origin gives (100,
    // 0) and (-100, 0). Just the first two entries of pts and arcs are set, so callers must go by
    // the returned count.
    pts[0] = {c.x + a / 2, c.y, c.z}, pts[1] = {c.x - a / 2, c.y, c.z};
    arcs[0] = arcs[1] = true;
    return 2;
  }
  // Counterclockwise from the lower left, which puts corners 0 and 2 on a diagonal; ColumnCentre
  // relies on that.
  pts[0] = {c.x - a / 2, c.y - b / 2, c.z}, pts[1] = {c.x + a / 2, c.y - b / 2, c.z};
  pts[2] = {c.x + a / 2, c.y + b / 2, c.z}, pts[3] = {c.x - a / 2, c.y + b / 2, c.z};
  for (bool& arc : arcs) arc = false;
  return 4;
}

bool ColumnCircle(const TVec3& at, bool centred, float angle, float r, float base, float top, TEntRec& out) {
  TVec3 pts[4];
  bool arcs[4];
  ColumnOutlinePoints(TVec3{at.x, at.y, 0}, 1, 2 * r, 0, pts, arcs);
  // The point given is the centre in either case, and centred only chooses the pivot: the centre
  // itself or the leftmost point, one radius to the left.
  Turn(pts, 2, centred ? at : TVec3{at.x - r, at.y, 0}, angle);
  return AddColumn(pts, arcs, 2, base, top, out);
}

bool ColumnRect(const TVec3& at, bool centred, float angle, float depth, float width, float base, float top,
                TEntRec& out) {
  TVec3 pts[4];
  bool arcs[4];
  ColumnOutlinePoints(TVec3{at.x, at.y, 0}, 2, width, depth, pts, arcs);
  // Uncentred, the pivot is the lower left corner, which stays in place while the other three
  // swing round it.
  Turn(pts, 4, centred ? at : pts[0], angle);
  return AddColumn(pts, arcs, 4, base, top, out);
}

bool ColumnCentre(const TEntRec& column, TVec3& centre) {
  TVec3 p[3];
  int n = 0;
  TPolyvertRec v;
  // Three vertices are enough, so the walk stops there; two in all mean a round column.
  for (TLglAddr a = column.pln.firstVert; !IsNil(a) && n < 3; a = v.next) {
    if (!PolyvertGet(v, a, column.pln.firstVert)) return false;
    p[n++] = v.point;
  }
  if (n < 2) return false;
  // The middle of a diameter or of a diagonal, which holds for a turned rectangle too: (0, 0),
  // (300, 0), (300, 200) gives (150, 100).
  const TVec3& q = n == 2 ? p[1] : p[2];
  centre = TVec3{(p[0].x + q.x) / 2, (p[0].y + q.y) / 2, (p[0].z + q.z) / 2};
  return true;
}

bool ColumnOutline(TEntRec& column, int16_t shape, float a, float b) {
  TVec3 centre;
  // Shape and centre are settled before anything is deleted, so a refusal here leaves the old
  // outline as it was. The centre could not be found afterwards, as it is read from the old
  // vertices.
  if ((shape != 1 && shape != 2) || !ColumnCentre(column, centre)) return false;
  TVec3 pts[4];
  bool arcs[4];
  // The new outline is built along the axes about the old centre; a turn the column had is not
  // carried over.
  const int n = ColumnOutlinePoints(centre, shape, a, b, pts, arcs);
  PolyvertDeleteAll(column.file, column.pln.firstVert, column.pln.lastVert);
  for (int i = 0; i < n; ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = pts[i];
    if (arcs[i]) v.kind = kVertArc, v.bulge = 1.0f;
    if (!PolyvertAdd(v, column.pln.firstVert, column.pln.lastVert)) break;
  }
  // Stores the new chain ends in the entity. No undo step is opened and nothing is drawn here.
  return EntUpdate(column);
}

void RegisterColumnCommand() { RegisterCommand(kCmdColumn, CmdColumn); }
