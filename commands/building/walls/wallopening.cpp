// Command 1106: openings inserted into walls. A wall is picked with the
// first edge, the second edge follows along the wall face, a third point
// gives the hinge side; edges can be measured from a reference point by
// typed distances, and series of equal openings are made at a gap or a
// spacing. Every opening, or series, is one undo step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "shell/cmdframe.h"
#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/crtio.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "shell/statustexts.h"
#include "commands/building/walls/openingcatalogue.h"
#include "commands/building/walls/openingkit.h"
#include "commands/building/walls/wallcmds.h"
#include "commands/building/walls/wallkit.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/textgrid.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

using namespace wallkit;
using namespace openingkit;

namespace {

// Runs the opening command as a state machine: Ask puts the question of the current state, Answer
// takes the reply and chooses the next state, and the two alternate until kStEnd. Picked points or
// measured distances fill first, second and third, from which CreateNow makes the openings in one
// undo step. Everything that must last from one question to the next lives in TOpeningState. Enter
// changes the database link, its mode, the pen and the layer colour, and Leave puts them back, so
// each Enter needs its Leave.
constexpr int16_t kTitle = 2905, kUndoLabel = 2905;

enum : int32_t {
  kStEnd = 0, kStFirst = 1, kStSecond = 3, kStSill = 4, kStHead = 5, kStDepthOther = 6,
  kStDepthJamb = 8, kStTurn = 9, kStFloor = 10, kStCatalogue = 11, kStEscape = 12,
  kStRefPoint = 20, kStMeasureWall = 21, kStZoom = 29, kStDist1 = 22, kStDist2 = 23, kStSeries = 30,
  kStSeriesCount = 31, kStSeriesGap = 33, kStSeriesSpacing = 34, kStSide = 300,
};

// The input calls get pointers into this record for their arguments and results, so these must be
// members and not locals of Ask.
struct TOpeningState {
  // returnState is where a typed value, the catalogue, a series menu or an escape goes back to.
  // sideReturn is where work goes on after the hinge side: the first state for picked edges, the
  // first distance for measured ones.
  int32_t state, returnState, sideReturn;
  int16_t escKey;
  TVec3 first, second, third;
  TOpeningSettings set;
  float value;                 // the length being typed
  int16_t count;               // the series count being typed
  TEntRec wall;                // the picked wall
  // Layer name and CADID identify the wall between questions; the record in wall is only the last
  // reading of it.
  char wallLayer[8];
  int32_t wallCadid;
  float dbWidth;               // the opening width from the catalogue record
  ShortStr<8> dbLinkName;      // the current database link on entry
  int16_t penColour;           // the pen colour on entry
  int16_t consoleDepth;        // the console's screen depth after saving it on entry
  TLglAddr layer;              // the current layer on entry
  uint8_t dbLinkMode;          // the database-link mode on entry
  TWallMeasure measure;
  TVec3 refPoint;              // the measuring reference as picked
  uint8_t seriesPending, keepMarkers, zoom;
  uint8_t zoomed;              // the view was zoomed to the measured wall
  TPointArgRec point;
  TZoomArgRec zoomBox;
  TGetLengthKeysArgs length;
  TGetLengthArgs typed;
  TIntegerKeysArgRec integer;
  TEscapeArgRec escape;
  TSelectMsgArgRec select;
  TEntScan scan;
  TVec3 fence[36];
};

// In these states Ask stores the settings before the question and Answer fetches them again, so a
// change made to the stored settings while the question is open is taken over. In the other states
// s.set alone counts.
bool InsideStates(int32_t st) {
  return st == kStFirst || st == kStSecond || st == kStRefPoint || st == kStMeasureWall || st == kStSide;
}

// ---- Settings, values and links ------------------------------------------------------------

void Store(TOpeningState& s) { OpeningSettingsPut(s.set); }

// The keys of the two measuring states: F6 the zoom switch, the exit key
// back to the first state, any other to the global escape.
void MeasureKey(TOpeningState& s, int16_t key) {
  if (key == kF6) {
    s.zoom = s.zoom ? 0 : 1;
  } else if (key == kExit) {
    s.state = kStFirst;
  } else {
    // returnState has to take the old state before kStEscape overwrites it; the same order is kept
    // wherever a key leads to another question.
    s.returnState = s.state, s.escKey = key, s.state = kStEscape;
  }
}

// WallStillThere sets the kind of a lost wall to 0, so the info is then shown without a wall.
void ShowValues(TOpeningState& s) { OpeningInfo(s.set, s.wall.kind == VXEntWall ? &s.wall : nullptr, s.dbWidth); }

void LinkSelect(const TOpeningState& s) { OpeningLinkSelect(s.set.kind); }

void ApplyKindColour(TOpeningState& s) {
  const int16_t c = KindColour(s.set, s.set.kind);
  // A kind without a colour of its own leaves the layer and the pen as they are.
  if (c <= 0) return;
  TLyrRec l;
  if (GetLyr(DwgCurLayer(), l)) {
    l.color = c;
    PutLyr(l);
    ShowCurrentLayer();
  }
  Dwg()->pen.color = c;
}

void ChooseKind(TOpeningState& s, int16_t kind, uint8_t throughWall) {
  // The colour in use is put down for the old kind before the kind changes; one line later it
  // would go to the new kind. Going from kind 1 with pen colour 4 to kind 3 keeps 4 for kind 1.
  SetKindColour(s.set, s.set.kind, Dwg()->pen.color);
  s.set.kind = kind;
  // Only a choice of kind 5 takes the switch over; the other kinds leave its last value for the
  // next time.
  if (kind == 5) s.set.throughWall = throughWall;
  ShowValues(s);
  LinkSelect(s);
  ApplyKindColour(s);
  OpeningLinksShow(s.set.kind);
}

// ---- The picked wall -------------------------------------------------------------------------

bool PickWallAt(const TVec3& p, TEntRec& wall) {
  // Only walls of the current layer can be picked; a point on a wall of another layer counts as a
  // miss.
  TEntScan scan;
  ScanInitFile(scan, CurDwgFile(), DwgCurLayer());
  ScanAddType(scan, VXEntWall);
  return EntPick(wall, p, scan, false, false) && wall.kind == VXEntWall;
}

void HoldWall(TOpeningState& s, TEntRec& wall) {
  s.wall = wall;
  // The name is a fixed field of eight characters filled with blanks, without an end mark.
  std::memset(s.wallLayer, ' ', 8);
  // A CADID of 0 stands for none, and WallStillThere then treats the wall as gone.
  s.wallCadid = 0;
  EntGetLayerCadid(wall, s.wallLayer, s.wallCadid);
  s.wall = wall;
  OpeningCatalogue().SetWallElement(OpeningCatalogue().WallElementOf(wall));
}

// The picked wall read again; false (info 6599) when it is gone.
bool WallStillThere(TOpeningState& s) {
  // The wall can be changed or erased while a question is open, so it is looked up afresh and
  // s.wall gets its present state before anything is built on it.
  TEntRec w;
  if (s.wallCadid != 0 && EntFindByLayerCadid(w, s.wallLayer, s.wallCadid) && w.kind == VXEntWall) {
    s.wall = w;
    return true;
  }
  InfoMsg(kMsgOpeningWallErased);
  s.wall.kind = 0;
  return false;
}

// Measuring ends: the markers go, and a view zoomed to the wall is set back
// through the zoom choice unless the user changed it meanwhile.
void MeasureLeave(TOpeningState& s) {
  MarkersClear(s.measure);
  // PgUp and PgDn in the distance states set keepMarkers, which also tells here that the user has
  // chosen another view.
  if (s.zoomed && !s.keepMarkers) ViewSetFromChoice();
  s.zoomed = 0;
  s.keepMarkers = 0;
}

// ---- Menus ------------------------------------------------------------------------------------

void OpeningMenu(TOpeningState& s) {
  const TOpeningSettings& o = s.set;
  const int16_t k = o.kind;
  // Places 1 to 10 are F1 to F10 and places 11 to 19 are kS1 to kS9, so place 12 is answered by
  // kS2. A change of the keys here needs the matching case in OpeningKey.
  SetToggleKeyMsg(1, 3175, k == 1 || k == 2, true);
  SetToggleKeyMsg(2, 3176, k == 3, true);
  SetToggleKeyMsg(3, 3178, k == 4, true);
  SetToggleKeyMsg(4, 3177, k == 5 || k == 6, true);
  SetToggleKeyMsg(6, 6384, o.centred != 0, true);
  SetToggleKeyMsg(7, 6334, s.seriesPending != 0, true);
  SetFunctionKeyMsg(8, 3180, true);
  SetFunctionKeyMsg(9, 3181, true);
  SetToggleKeyMsg(10, 4661, o.floorOffset > 0, true);
  if (k >= 1 && k <= 3) {
    TOpeningRecord rec;
    // Building the menu can change the settings: a catalogue record with a depth sets the jamb
    // depth, and the key for typing one is then not offered.
    if (DbLinkAuto() && SecondLinkRecord(k, rec) && rec.hasDepth) {
      SetJambDepth(s.set, k, rec.depth);
    } else {
      SetFunctionKeyMsg(11, 3185, true);
    }
  } else if (k == 4 || ((k == 5 || k == 6) && !o.throughWall)) {
    SetFunctionKeyMsg(11, 3182, true);
  }
  if (k == 1 || k == 2) SetToggleKeyMsg(12, 3183, k == 2, true);
  if (k == 3) SetToggleKeyMsg(12, 6382, o.keepSill != 0, true);
  if (k == 5 || k == 6) {
    SetToggleKeyMsg(12, 6049, !o.throughWall, true);
    SetToggleKeyMsg(13, 5884, o.throughWall != 0, true);
    SetToggleKeyMsg(14, 3184, k == 6, true);
  }
  if (k == 1 || k == 2) SetFunctionKeyMsg(15, 3191, true);
  if (DbLinkAuto()) {
    SetFunctionKeyMsg(17, 6064, true);
    if (k >= 1 && k <= 3) SetFunctionKeyMsg(18, 6047, true);
  }
  // In the first distance state kS9 accepts the measured edge; in the first state it starts
  // measuring from a reference point.
  SetFunctionKeyMsg(19, s.state == kStDist1 ? 6383 : 6286, true);
  SetExitKey();
}

// The keys of states 1 and 22; false when the command ends.
bool OpeningKey(TOpeningState& s, int16_t key) {
  switch (key) {
    case kF1: ChooseKind(s, 1, s.set.throughWall); return true;
    case kF2: ChooseKind(s, 3, s.set.throughWall); return true;
    case kF3: ChooseKind(s, 4, s.set.throughWall); return true;
    case kF4: ChooseKind(s, 5, s.set.throughWall); return true;
    case kF5: ChooseKind(s, 5, 255); return true;
    case kF6: s.set.centred = s.set.centred ? 0 : 1; return true;
    case kF7:
      // F7 drops a series that is waiting; otherwise it opens the series questions.
      if (s.seriesPending) {
        s.seriesPending = 0;
      } else {
        s.returnState = s.state;
        s.state = kStSeries;
      }
      return true;
    case kF8: s.returnState = s.state, s.state = kStSill; return true;
    case kF9: s.returnState = s.state, s.state = kStHead; return true;
    case kF10:
      // The sign is the switch and the amount survives it: 0.15 becomes -0.15 and is off; the next
      // press makes it 0.15 again and asks for the value with 0.15 offered. An offset of 0 goes
      // straight to the question.
      s.set.floorOffset = -s.set.floorOffset;
      if (s.set.floorOffset < -1e-6f) {
        InfoMsg(kMsgFloorOffsetOff);
      } else {
        s.returnState = s.state;
        s.state = kStFloor;
      }
      return true;
    case kS1:
      if (s.set.kind >= 1 && s.set.kind <= 3) s.returnState = s.state, s.state = kStDepthJamb;
      else if (s.set.kind >= 4 && s.set.kind <= 6) s.returnState = s.state, s.state = kStDepthOther;
      return true;
    case kS2:
      if (s.set.kind == 1 || s.set.kind == 2) s.set.kind = s.set.kind == 1 ? 2 : 1;
      else if (s.set.kind == 3) s.set.keepSill = s.set.keepSill ? 0 : 1;
      else if (s.set.kind == 5 || s.set.kind == 6) s.set.throughWall = 0;
      ShowValues(s);
      return true;
    case kS3:
      if (s.set.kind == 5 || s.set.kind == 6) s.set.throughWall = 255;
      ShowValues(s);
      return true;
    case kS4:
      if (s.set.kind == 5 || s.set.kind == 6) s.set.kind = s.set.kind == 5 ? 6 : 5;
      return true;
    case kS5:
      if (s.set.kind == 1 || s.set.kind == 2) s.returnState = s.state, s.state = kStTurn;
      return true;
    case kS7:
      if (DbLinkAuto()) {
        ShortStr<8> old;
        // The name handed back in old is not needed, since the answer to the catalogue selects the
        // link of the kind again.
        DbLinkSwitchTo6065(old);
        s.returnState = s.state;
        s.state = kStCatalogue;
      }
      return true;
    case kS8:
      // SecondLinkSelect stands last because it changes the selected link; it runs only for kinds
      // 1 to 3 with automatic links, and when it fails the state stays.
      if (DbLinkAuto() && s.set.kind >= 1 && s.set.kind <= 3 && SecondLinkSelect(s.set.kind)) {
        s.returnState = s.state;
        s.state = kStCatalogue;
      }
      return true;
    case kS9: s.state = kStRefPoint; return true;
    case kExit:
      // While measuring, the exit key only goes back to picking; in the first state it yields
      // false and ends the command.
      if (s.state == kStDist1) {
        MeasureLeave(s);
        s.state = kStFirst;
        return true;
      }
      return false;
    default:
      s.returnState = s.state;
      s.escKey = key;
      s.state = kStEscape;
      return true;
  }
}

// ---- Creating ------------------------------------------------------------------------------

void CreateNow(TOpeningState& s) {
  // The last check before writing: without the wall nothing is made, no undo step is opened and
  // the first edge is asked for again.
  if (!WallStillThere(s)) {
    s.state = kStFirst;
    return;
  }
  UndoBeginStep();
  const int16_t made = OpeningCreateSeries(s.set, s.wall, s.first, s.second, s.third, s.dbWidth,
                                           s.seriesPending ? s.set.seriesCount : 1);
  // This has to stand before UndoEndStep, because the queued dimensions are brought up to date as
  // the step ends and so belong to the same undo.
  if (made > 0) WallDimsFollow(s.wall);
  UndoEndStep(kUndoLabel);
  if (s.seriesPending) OpeningSeriesInfo(s.set.kind, made);
  // A series counts for one creation; the next opening is single again unless F7 is used.
  s.seriesPending = 0;
  // Measuring goes on along the same wall after a measured opening, from the state that
  // MeasureAccepted leaves.
  if (s.sideReturn == kStDist1) MeasureAccepted(s.measure);
  s.state = s.sideReturn;
}

// ---- Asking ----------------------------------------------------------------------------------

int16_t AskPoint(TOpeningState& s, int16_t prompt) {
  SetExitKey();
  PromptMsg(prompt);
  // A fresh record for each question keeps a key or point of the last answer from being read
  // again.
  s.point = TPointArgRec{};
  int16_t result = kResultDone;
  CallGetPoint(0, s.point, result);
  return result;
}

int16_t AskLength(TOpeningState& s, int16_t prompt, float v, uint8_t flag) {
  ClearFunctionKeys();
  // The call writes the typed length to s.value, which Answer reads later; a stored setting
  // changes only there, so leaving the question keeps the old one.
  s.value = v;
  s.length = TGetLengthKeysArgs{};
  int16_t result = kResultDone;
  CallGetLengthKeys(prompt, &s.value, flag, s.length, result);
  return result;
}

int16_t AskDistance(TOpeningState& s, int16_t prompt) {
  ClearFunctionKeys();
  SetMenuTitleMsg(kTitle);
  OpeningMenu(s);
  PromptText(prompt, 6285);
  // Starting from 0 lets an input without a typed distance arrive as 0, which Answer takes as
  // accepting the edge.
  s.value = 0;
  s.typed = TGetLengthArgs{};
  int16_t result = kResultDone;
  CallGetLength(&s.value, s.typed, result);
  return result;
}

int16_t Ask(TOpeningState& s) {
  int16_t result = kResultDone;
  if (InsideStates(s.state)) Store(s);
  // No rubber line may outlive its question; the state for the second edge sets up its own again.
  DragClear();
  const int16_t k = s.set.kind;
  switch (s.state) {
    case kStFirst:
      ClearFunctionKeys();
      SetMenuTitleMsg(kTitle);
      OpeningMenu(s);
      return AskPoint(s, FirstEdgePrompt(k));
    case kStSecond:
      ClearFunctionKeys();
      SetMenuTitleMsg(kTitle);
      if (k >= 1 && k <= 3 && DbLinkAuto()) SetFunctionKeyMsg(18, 6047, true);
      DragState().DragBase = s.first;
      DragState().DragRubberLine = 1;
      return AskPoint(s, SecondEdgePrompt(k));
    case kStSide:
      ClearFunctionKeys();
      SetMenuTitleMsg(kTitle);
      return AskPoint(s, k == 3 ? 6344 : 6345);
    case kStSill: return AskLength(s, SillPrompt(k), OpeningSillGet(s.set, k), 0);
    case kStHead: return AskLength(s, HeadPrompt(k), OpeningHeadGet(s.set, k), 1);
    case kStDepthOther: return AskLength(s, 2677, StoredDepth(s.set, k), 0);
    case kStDepthJamb: return AskLength(s, 2686, StoredDepth(s.set, k), 1);
    case kStFloor: return AskLength(s, 4662, std::fabs(s.set.floorOffset), 1);
    case kStTurn:
      ClearFunctionKeys();
      SetExitKey();
      // The openings of the walls selected: their parts come with them.
      ScanInitDefault(s.scan);
      s.select = TSelectMsgArgRec{};
      CallSelectEntities(2691, &s.scan, s.fence, result, s.select);
      s.select.option[1] = 1;
      return result;
    case kStCatalogue: CallCmd602(result); return result;
    case kStEscape:
      s.escape = TEscapeArgRec{};
      CallGlobalEscape(s.escKey, s.escape, result);
      return result;
    case kStRefPoint:
      ClearFunctionKeys();
      SetMenuTitleMsg(kTitle);
      SetToggleKeyMsg(6, 6333, s.zoom != 0, true);
      return AskPoint(s, 6282);
    case kStMeasureWall:
      ClearFunctionKeys();
      SetMenuTitleMsg(kTitle);
      return AskPoint(s, 6283);
    case kStZoom: {
      // The wall's plan extent with a margin of a fifth of its size.
      TVec3 a, b;
      WallEndPoint(s.wall.wall.Bound, -1, a);
      WallEndPoint(s.wall.wall.Bound, 1, b);
      // The margin is at least two wall widths. A wall 5 long and 0.3 wide gets 1; one only 1 long
      // gets 0.6 and not 0.2.
      const float r = std::max(std::hypot(b.x - a.x, b.y - a.y) / 5, s.wall.wall.Bound.Width * 2);
      s.zoomBox = TZoomArgRec{};
      CallZoomWindow(TVec3{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, 0},
                     TVec3{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, 0}, s.zoomBox, result);
      return result;
    }
    case kStDist1: return AskDistance(s, FirstEdgePrompt(k));
    case kStDist2: return AskDistance(s, SecondEdgePrompt(k));
    case kStSeries:
      ClearFunctionKeys();
      SetMenuTitleMsg(kTitle);
      SetFunctionKeyMsg(1, 6323, true);
      // seriesMode is 0 for a gap and 255 for a spacing; any other value would light neither key.
      SetToggleKeyMsg(3, 6324, s.set.seriesMode == 0, true);
      SetToggleKeyMsg(4, 6325, s.set.seriesMode == 255, true);
      return AskPoint(s, 6332);
    case kStSeriesCount:
      ClearFunctionKeys();
      // A copy is edited, so a refused or abandoned count leaves seriesCount alone.
      s.count = s.set.seriesCount;
      s.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(6329, &s.count, 4, 1, s.integer, result);
      return result;
    case kStSeriesGap: return AskLength(s, 6330, s.set.seriesGap, 1);
    case kStSeriesSpacing: return AskLength(s, 6331, s.set.seriesSpacing, 1);
    default: return kResultDone;
  }
}

// ---- Answers ----------------------------------------------------------------------------------

bool GotPoint(const TOpeningState& s) { return s.point.resultKind == 0; }

void TakeFirst(TOpeningState& s, const TVec3& p) {
  TEntRec w;
  if (!PickWallAt(p, w)) return;  // no wall there: asked again
  HoldWall(s, w);
  // The pick is carried to the wall face, so it need not be exact. The second edge is treated
  // alike, which keeps both on the held wall.
  s.first = PointOnFace(w.wall.Bound, p);
  s.state = kStSecond;
}

void TakeSecond(TOpeningState& s, const TVec3& p, int32_t sideReturn) {
  // The values of the database link are fetched just before use, as the link can have changed
  // since the first edge.
  OpeningValuesFromDbLink(s.set, KeepSill(s.set), s.dbWidth);
  s.second = PointOnFace(s.wall.wall.Bound, p);
  // Must be set before CreateNow, which goes on to this state when the opening is made.
  s.sideReturn = sideReturn;
  s.state = kStSide;
  // Kinds 4 and up never ask for the side: CreateNow runs at once and replaces the kStSide set
  // above.
  if (s.set.kind >= 4) {  // no hinge side to give: the first point decides
    s.third = s.first;
    CreateNow(s);
  }
}

// The length inputs: true when a value was given.
bool LengthGiven(const TOpeningState& s) { return s.length.endKey != kExit; }

void Answer(TOpeningState& s) {
  if (InsideStates(s.state)) OpeningSettingsGet(s.set);
  const int16_t key = s.point.keyCode;
  const TVec3 p = s.point.point;
  // These states build on the held wall, so it is checked before the answer is used. If it is
  // gone, markers and zoom are dropped too and picking starts over.
  if ((s.state == kStSecond || s.state == kStSide || s.state == kStDist1 || s.state == kStDist2) &&
      !WallStillThere(s)) {
    MeasureLeave(s);
    s.state = kStFirst;
    return;
  }
  switch (s.state) {
    case kStFirst:
      if (GotPoint(s)) TakeFirst(s, p);
      else if (!OpeningKey(s, key)) s.state = kStEnd;
      return;
    case kStSecond:
      if (GotPoint(s)) {
        TakeSecond(s, p, kStFirst);
      } else if (key == kExit) {
        s.state = kStFirst;
      } else if (key == kS8) {
        if (DbLinkAuto() && s.set.kind <= 3 && SecondLinkSelect(s.set.kind)) {
          s.returnState = s.state;
          s.state = kStCatalogue;
        }
      }
      return;
    case kStSide:
      if (GotPoint(s)) {
        s.third = p;
        CreateNow(s);
      } else if (key == kExit) {
        s.state = s.sideReturn;
      }
      return;
    case kStSill:
      if (LengthGiven(s)) OpeningSillSet(s.set, s.set.kind, s.value);
      // TakeSecond passes KeepSill in this place; after the sill question it is true, after the
      // head question below false.
      OpeningValuesFromDbLink(s.set, true, s.dbWidth);
      ShowValues(s);
      s.state = s.returnState;
      return;
    case kStHead:
      if (LengthGiven(s)) OpeningHeadSet(s.set, s.set.kind, s.value);
      OpeningValuesFromDbLink(s.set, false, s.dbWidth);
      ShowValues(s);
      s.state = s.returnState;
      return;
    case kStDepthOther:
    case kStDepthJamb:
      if (LengthGiven(s)) OpeningDepthSet(s.set, s.set.kind, s.value);
      ShowValues(s);
      s.state = s.returnState;
      return;
    case kStFloor:
      // With the exit key the old offset stays, which F10 has already made positive.
      if (LengthGiven(s)) s.set.floorOffset = s.value;
      ShowValues(s);
      s.state = s.returnState;
      return;
    case kStTurn:
      if (s.select.resultKind == 0) OpeningsTurnHinges(s.scan);
      s.state = s.returnState;
      return;
    case kStCatalogue:
      DepthFromCatalogue(s.set);
      // The catalogue was opened with another link selected, so the link of the kind is chosen
      // again before the work goes on.
      LinkSelect(s);
      OpeningLinksShow(s.set.kind);
      s.state = s.returnState;
      return;
    case kStEscape:
      if (s.keepMarkers && (s.returnState == kStDist1 || s.returnState == kStDist2)) {
        // Forgotten and not cleared, since nothing of them is left to take off the window. Their
        // length is worked out anew because it depends on the view.
        MarkersForget(s.measure);  // the view was drawn anew without them
        MeasureMarkerLength(s.measure);
        MarkersDraw(s.measure);
      }
      ShowValues(s);
      if (s.escKey == 8 || s.escKey == 127 || s.escKey == 270) OpeningLinksShow(s.set.kind);
      s.state = s.returnState;
      return;
    case kStRefPoint:
      if (GotPoint(s)) {
        // The reference has to lie near an entity; otherwise the state stays and the point is
        // asked for again.
        if (EntityNear(p)) {
          s.refPoint = p;
          s.state = kStMeasureWall;
        }
      } else {
        MeasureKey(s, key);
      }
      return;
    case kStMeasureWall:
      if (GotPoint(s)) {
        TEntRec w;
        if (!PickWallAt(p, w)) return;
        HoldWall(s, w);
        MeasureInit(s.measure, w.wall.Bound, s.refPoint, p, s.set);
        // With the zoom on, the markers wait until the view has changed, since their length is
        // fitted to it; without it they are drawn at once.
        if (s.zoom) {
          s.state = kStZoom;
        } else {
          MarkersDraw(s.measure);
          s.state = kStDist1;
        }
      } else {
        MeasureKey(s, key);
      }
      return;
    case kStZoom:
      s.zoomed = 1;
      MeasureMarkerLength(s.measure);
      MarkersDraw(s.measure);
      s.state = kStDist1;
      return;
    case kStDist1:
    case kStDist2: {
      const bool first = s.state == kStDist1;
      // An input ended by a key is handled by that key alone; a value typed before it is not used.
      if (s.typed.endedByKey) {
        const int16_t k = s.typed.endKey;
        // Takes back a step of the last distance: after 0.5 the key moves the edge by -0.5. The
        // stored distance stays, so each further press moves by the same amount.
        if (k == kKeyDown) {
          MeasureStep(s.measure, first, -(first ? s.set.lastFirst : s.set.lastSecond));
        } else if (k == kS9) {
          if (first) {
            s.first = MeasurePoint(s.measure, false);
            s.state = kStDist2;
          } else {
            TakeSecond(s, MeasurePoint(s.measure, true), kStDist1);
          }
        } else if (k == kKeyPgUp || k == kKeyPgDn) {
          // The view keys: the markers are drawn again in the new view.
          s.keepMarkers = 1;
          s.returnState = s.state;
          s.escKey = k;
          s.state = kStEscape;
        } else if (k == kExit) {
          if (first) {
            MeasureLeave(s);
            s.state = kStFirst;
          } else {
            MeasureAccepted(s.measure);
            s.state = kStDist1;
          }
        } else if (first) {
          OpeningKey(s, k);
        }
        return;
      }
      // A distance other than 0 moves the edge and leaves the state, so several can follow one
      // another, such as 1.2 and then 0.3. An input of 0 accepts the edge where it stands.
      if (std::fabs(s.value) > 1e-6f) {
        (first ? s.set.lastFirst : s.set.lastSecond) = s.value;
        MeasureStep(s.measure, first, s.value);
        return;
      }
      if (first) {
        s.first = MeasurePoint(s.measure, false);
        s.state = kStDist2;
      } else {
        TakeSecond(s, MeasurePoint(s.measure, true), kStDist1);
      }
      return;
    }
    case kStSeries:
      if (GotPoint(s)) {
        // A count of 1 is an ordinary opening and starts no series.
        if (s.set.seriesCount > 1) s.seriesPending = 1;
        Store(s);
        // Set before TakeFirst, which changes the state only when it finds a wall. After a miss
        // the first edge is asked for again with the series still waiting.
        s.state = kStFirst;
        TakeFirst(s, p);
      } else if (key == kF1) {
        s.state = kStSeriesCount;
      } else if (key == kF3) {
        s.set.seriesMode = 0;
        s.state = kStSeriesGap;
      } else if (key == kF4) {
        s.set.seriesMode = 255;
        s.state = kStSeriesSpacing;
      } else if (key == kExit) {
        // Leaving the menu with the exit key also switches the series on, and the first edge is
        // then given in the state F7 was pressed in.
        if (s.set.seriesCount > 1) s.seriesPending = 1;
        s.state = s.returnState;
      }
      return;
    case kStSeriesCount:
      // Without a valid input, or with a count below 1, the old count stays.
      if (s.integer.var && s.count >= 1) s.set.seriesCount = s.count;
      Store(s);
      s.state = kStSeries;
      return;
    case kStSeriesGap:
      if (LengthGiven(s)) s.set.seriesGap = s.value;
      Store(s);
      s.state = kStSeries;
      return;
    case kStSeriesSpacing:
      if (LengthGiven(s)) s.set.seriesSpacing = s.value;
      Store(s);
      s.state = kStSeries;
      return;
    default: s.state = kStEnd; return;
  }
}

// ---- Entering and leaving ---------------------------------------------------------------------

void Enter(TOpeningState& s) {
  // The kind's links go to the text console; its screen comes back on leaving.
  CrtSaveScreen();
  // Taken after the save, so that Leave can tell whether the saved screen is still the topmost
  // one.
  s.consoleDepth = KernelGlobals ? KernelGlobals->CrtScreenDepth : 0;
  ShortStr<63> zone, group;
  // In a zone the command works on the layer of the group that ZoneGroupCON names; when there is
  // no such layer the current one stays.
  if (CurLyrZoneParts(zone.b, group.b)) {
    TLyrRec con;
    ShortStr<3> g;
    ZoneGroupCON(g.b);
    if (ZoneLyrGet(zone.b, g.b, false, con) && LyrSetCurrent(con.own, true)) {
      float base, hite;
      if (LyrGetWorkspace(con, base, hite)) ShowWorkspace();
    }
  }
  OpeningSettingsGet(s.set);
  s.seriesPending = s.keepMarkers = 0;
  s.dbWidth = 0;
  s.dbLinkMode = DbLinkAutoForceOn();
  DbLinkCurrentName(s.dbLinkName, 8);
  // Both are noted before ApplyKindColour, or Leave would bring back the kind's colour as the old
  // one. The layer is the one in force after the switch above.
  s.penColour = Dwg()->pen.color;
  s.layer = DwgCurLayer();
  LinkSelect(s);
  ApplyKindColour(s);
  ShowValues(s);
  OpeningLinksShow(s.set.kind);
  s.state = kStFirst;
}

void Leave(TOpeningState& s) {
  DragClear();
  MarkersClear(s.measure);
  // The kind's colour is read from the pen, so this must come before the old pen colour is put
  // back.
  SetKindColour(s.set, s.set.kind, Dwg()->pen.color);
  Store(s);
  DbLinkAutoRestore(s.dbLinkMode);
  DbLinkSelectName(s.dbLinkName);
  // If another layer has become current meanwhile, the colour on entry does not belong to it, and
  // both layer and pen are left alone.
  if (LglAddrEqual(DwgCurLayer(), s.layer)) {
    TLyrRec l;
    if (GetLyr(s.layer, l)) {
      l.color = s.penColour;
      PutLyr(l);
      ShowCurrentLayer();
    }
    Dwg()->pen.color = s.penColour;
  }
  // Restored only at the same depth as on entry; with another depth the topmost saved screen would
  // not be the one saved here.
  if (KernelGlobals && s.consoleDepth > 0 && KernelGlobals->CrtScreenDepth == s.consoleDepth) CrtRestoreScreen();
  OpeningCatalogue().SetWallElement(std::string());
}

// A limit for the whole record: new members, or more room in fence, count against it.
static_assert(sizeof(TOpeningState) < 30000);

}  // namespace

int16_t CmdWallOpening(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TOpeningState> kPrompts{
      [](TOpeningState& s, void*) -> int16_t {
        // Without a file or a drawing the command ends before Enter, so there is nothing for Leave
        // to put back.
        if (!CurDwgFile() || !Dwg()) return kResultDone;
        Enter(s);
        return Ask(s);
      },
      [](TOpeningState& s) -> int16_t {
        Answer(s);
        if (s.state != kStEnd) return Ask(s);
        // The ordinary end calls Leave itself, after the last Answer; the third entry of the table
        // gives RunCmdPrompts the same routine.
        Leave(s);
        return kResultDone;
      },
      Leave};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}
