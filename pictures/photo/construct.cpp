// The photo constructions (command 1096): drawing geometry built from
// points measured in the photo pictures, with the auxiliary-geometry
// routines, on the current layer.
//
// States: 1 the menu; the point states 6 (markers), 7 (lines), 8 (arcs,
// circles and symbols), 9 (polygons and surfaces) and 30 (a surface's
// height point); 20 the surface height typed; 70 the symbol picked for its
// three points; 72 the symbol library; 80 the point text written; 90 the
// picture plane.

#include "pictures/photo/construct.h"

#include <cstring>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/database/symcmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/entstore.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/vecmath.h"
#include "pictures/photo/photocommon.h"
#include "pictures/placecmd.h"

namespace {

// Turns points measured in the photo pictures into drawing geometry through a state machine: the
// start function shows the menu, and a later call looks at the state, takes the answer a
// sub-command left in the state block and asks the next question. A chosen kind sets its state and
// prompts, then points gather, picture points beside world points, until the kind has enough. They
// go to the auxiliary-geometry routines and the same kind starts again. The option switches live
// in PhotoOptions() and not in the state block, so a fresh start does not reset them.
constexpr int16_t kMenuConstruct = 853, kPromptMenu = 2006, kPromptHeight = 2337;
constexpr int16_t kMsgInvalid = 2020, kMsgNoPointYet = 2426, kMsgNoneShown = 2360;
constexpr int16_t kMsgMode4On = 2579, kMsgMode4Off = 2580;
constexpr int16_t kPromptSymbol = 2384;
// Selection set of the temporary lines of a polygon being measured. ClearTempConstruction deletes
// the entities in it, so nothing lasting may be put there.
constexpr int16_t kTempSet = 14;
// Size of the world list. Point 36 ends a polygon by itself in PointGiven, and StorePoint drops
// anything past index 35.
constexpr int kMaxPoints = 36;

// PointGiven reads needed for kind 7 only and has the counts of kinds 3, 4 and 5 written out, so a
// changed row has to be matched there.
struct TKindRow {
  int16_t kind, needed, state, menu;
};
// Kinds 4, 5 and 7 share state 8, and 2 and 6 share state 9, so the kind, not the state, tells
// them apart. Kind 60 has no menu key; it follows kind 6 when the surface height is still to be
// measured.
constexpr TKindRow kKinds[] = {
    {1, 1, 6, 835}, {2, kMaxPoints, 9, 837}, {3, 2, 7, 836}, {4, 3, 8, 838},
    {5, 3, 8, 839}, {6, kMaxPoints, 9, 857}, {7, 3, 8, 913}, {60, 1, 30, 857},
};

// Keeps what one run needs between calls. The argument records are members because a sub-command's
// answer is read in a later call, when the locals of the call that asked are gone.
struct TConstructState {
  int32_t state;
  int32_t back;  // the state to return to after the text
  // next is the 1-based number of the point being asked for; it is stored at index next - 1.
  int32_t kind, needed, next;
  TPointRow rows[4];  // per picture: the picture points of each measured point
  TVec3 world[kMaxPoints];
  int32_t polygonCount;  // kind 6's points while its height point is measured
  TMeasuredPoints points;
  Str255 prompts[4];
  Str255 pointText;
  uint8_t single;
  float height;
  TVec3 last;
  TCmdInputRec in;
  TMeasureArgRec measure;
  TGetLengthKeysArgs len;
  TPlaneArgRec plane;
  TTextPositionArgRec text;
  TSymRec sym;
  TSymPickArgRec pick;
};

const TKindRow* Row(int kind) {
  for (const TKindRow& r : kKinds)
    if (r.kind == kind) return &r;
  return nullptr;
}

int ShownCount() { return ShownPictureCount(); }

TLglAddr CurrentLayer() {
  IEntityStore* st = EntStore();
  return st ? st->CurrentLayer() : TLglAddr{};
}

// Collects the addresses first and deletes afterwards, because ScanNext goes on from the record
// just read and should not stand on a deleted entity.
void ClearTempConstruction() {
  std::vector<TLglAddr> members;
  TEntScan scan;
  ScanInit(scan);
  scan.kind = kScanSelSet;
  scan.selSet = kTempSet;
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    members.push_back(at);
  }
  // Each member is read again, since after the scan e holds a different entity from the one to
  // delete.
  for (const TLglAddr& at : members)
    if (EntGet(e, at)) EntEraseDelete(e, true);
  SelSetClear(kTempSet);
}

// The rows have to be zeroed because StorePoint sets valid flags but never resets one, so an old
// picture point would pass for a new one. The world points are simply overwritten from index 0.
void ClearMeasured(TConstructState& s) {
  std::memset(s.rows, 0, sizeof s.rows);
  s.points.count = 0;
}

// Starts a kind at its first point but leaves rows and world alone. Kind 60 depends on this: it
// begins with the polygon's world points still in place.
void Setup(TConstructState& s, int kind) {
  if (const TKindRow* r = Row(kind)) {
    s.kind = kind, s.needed = r->needed, s.next = 1;
    s.points.count = 0;
    s.state = r->state;
    SelSetClear(kTempSet);
    ShowMenuName(r->menu);
  }
  BuildPhotoPrompts(s.kind, s.next, s.single != 0, s.prompts);
}

// Labels the keys that KindKey accepts, so a change of keys has to be made in both.
void KindKeys(const TConstructState& s) {
  ClearFunctionKeys();
  const TPhotoOptions& o = PhotoOptions();
  switch (s.kind) {
    case 1: SetFunctionKeyMsg(1, 4174, true); break;
    case 2:
      SetToggleKeyMsg(1, 4137, o.polygonMode == 1, true);
      SetToggleKeyMsg(2, 4138, o.polygonMode == 2, true);
      SetToggleKeyMsg(3, 4139, o.polygonMode == 3 || o.polygonMode == 4, true);
      // Modes 3 and 4 are two forms of what F3 switches on, so F4 is offered only while one of
      // them is in force; KindKey tests the same condition.
      if (o.polygonMode == 3 || o.polygonMode == 4) SetToggleKeyMsg(4, 4141, o.polygonMode == 4, true);
      break;
    case 4:
    case 5:
      SetToggleKeyMsg(1, 4142, o.arcMode == 1, true);
      SetToggleKeyMsg(2, 4143, o.arcMode == 2, true);
      break;
    case 6:
      SetToggleKeyMsg(1, 4137, o.surfaceOption != 0, true);
      SetToggleKeyMsg(3, 4144, o.heightSwitch != 0, true);
      break;
    case 7:
      SetToggleKeyMsg(1, 4130, (o.placeFlags & kPlaceIntoPictures) != 0, true);
      SetToggleKeyMsg(2, 4157, (o.placeFlags & kPlaceScaled) != 0, true);
      SetToggleKeyMsg(4, 4159, (o.placeFlags & kPlaceUpright) == 0, true);
      SetToggleKeyMsg(5, 4158, (o.placeFlags & kPlaceUpright) != 0, true);
      SetFunctionKeyMsg(10, 4163, true);
      break;
    case 60: SetToggleKeyMsg(1, 4137, o.surfaceOption != 0, true); break;
    default: break;
  }
  SetExitKey();
}

// Does not set the state: the caller must already have put the kind's point state in place.
int16_t AskPoint(TConstructState& s) {
  KindKeys(s);
  int16_t r = kResultDone;
  CallMeasure(s.single != 0, s.prompts, &s.points, s.measure, r);
  return r;
}

int16_t StartKind(TConstructState& s, int kind) {
  Setup(s, kind);
  return AskPoint(s);
}

int16_t Menu(TConstructState& s) {
  s.state = 1;
  RemoveAllPictureMarks();
  ClearFunctionKeys();
  ShowMenuName(kMenuConstruct);
  for (int i = 0; i < 5; ++i) SetFunctionKeyMsg(int16_t(1 + i), int16_t(4082 + i), true);
  SetFunctionKeyMsg(6, 4104, true);
  SetFunctionKeyMsg(7, 4160, true);
  // With one picture shown, single is forced on, so switching it off lasts only until this menu
  // comes up again.
  if (ShownCount() == 1) s.single = 1;
  SetToggleKeyMsg(15, 4240, s.single != 0, true);
  if (s.single) SetFunctionKeyMsg(16, 4235, true);
  SetExitKey();
  PictureCommandPrompt(kPromptMenu);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

// The measured point's picture points into the rows, its world point into
// the list.
void StorePoint(TConstructState& s) {
  const int i = s.next - 1;
  if (i < 0 || i >= kMaxPoints) return;
  for (int p = 0; p < 4; ++p) {
    // p is the place in the measurement and slot the picture: slot[0] = 3 puts points[0] into
    // rows[2]. A picture without a valid point keeps valid 0 in its row.
    const int slot = s.points.slot[p];
    if (slot >= 1 && slot <= 4 && s.points.valid[p]) {
      s.rows[slot - 1].pts[i] = s.points.points[p];
      s.rows[slot - 1].valid[i] = 1;
    }
  }
  s.world[i] = s.measure.world;
  s.last = s.measure.world;
  ++s.next;
}

// Kind 7's three points have been measured: the symbol to place on them is
// picked on the library page or in the drawing.
int16_t AskSymbol(TConstructState& s) {
  s.state = 70;
  ClearFunctionKeys();
  SetExitKey();
  int16_t r = kResultDone;
  CallCmd403(&s.sym, 0, nullptr, r, s.pick, kPromptSymbol);
  return r;
}

// The picked symbol placed by the three points: its origin on the first,
// its x axis towards the second, its xy plane (or, upright, its xz plane)
// through the third; scaled, its width spans the first two points; into the
// pictures, once more onto each picture's frame.
void PlaceSymbol(TConstructState& s) {
  const uint8_t flags = PhotoOptions().placeFlags;
  TAuxSymbolRef ref{};
  // Byte 0 of a name is its length. A name of 70 characters is cut to 63: 64 bytes are copied,
  // length byte included, and the copied 70 is then replaced by 63.
  const int len = s.sym.name[0] > 63 ? 63 : s.sym.name[0];
  std::memcpy(ref.name, s.sym.name, size_t(len) + 1);
  ref.name[0] = uint8_t(len);
  ref.frame[0] = TVec3{0, 0, 0};
  ref.frame[1] = TVec3{1, 0, 0};
  ref.frame[2] = flags & kPlaceUpright ? TVec3{0, 0, 1} : TVec3{0, 1, 0};
  float scale = 1;
  if (flags & kPlaceScaled) {
    // A symbol 2 wide on points 5 apart gets scale 2.5. A width or distance of 1e-6 or less keeps
    // scale 1, which avoids dividing by almost nothing or shrinking the symbol to a point.
    const float width = s.sym.max.x - s.sym.min.x;
    const TVec3 d{s.world[1].x - s.world[0].x, s.world[1].y - s.world[0].y, s.world[1].z - s.world[0].z};
    const float dist = VectorLen(d);
    if (width > 1e-6f && dist > 1e-6f) scale = dist / width;
  }
  const TVec3 place[2] = {s.world[1], s.world[2]};
  AuxSymbolPlace(ref, s.world[0], place, int16_t(flags & kPlaceIntoPictures ? 4 : 0), s.rows, scale);
}

// Kind 7's option keys; the placement flags' bit 3 (four points) is kept but
// the kind always measures three.
bool PlaceFlagKey(int16_t key) {
  // F1 and F2 flip a flag, while F4/F5 and F7/F8 are pairs that clear or set one, so pressing one
  // of those twice changes nothing more.
  uint8_t& f = PhotoOptions().placeFlags;
  if (key == kKeyF1) f ^= kPlaceIntoPictures;
  else if (key == kKeyF1 + 1) f ^= kPlaceScaled;
  else if (key == kKeyF1 + 3) f &= uint8_t(~kPlaceUpright);
  else if (key == kKeyF1 + 4) f |= kPlaceUpright;
  else if (key == kKeyF1 + 6) f &= uint8_t(~kPlaceFourPoints);
  else if (key == kKeyF1 + 7) f |= kPlaceFourPoints;
  else return false;
  return true;
}

void SolverResult(TAuxResult r) {
  if (r == kAuxNoSolver) PhotoInfo(kMsgSolverMissing);
}

void BuildSurface(TConstructState& s, int count) {
  const TPhotoOptions& o = PhotoOptions();
  SolverResult(AuxSlabAdd(o.surfaceOption, 6, 0, 0, TVec3{0, 0, o.heightSwitch ? o.height : s.height},
                          int16_t(count), s.world));
}

// Kinds 2 and 6 end their polygon: the temporary lines go, and the polygon
// or the surface is built (a surface without a fixed height first measures
// its height point).
int16_t FinishPolygon(TConstructState& s) {
  // Has to come before StartKind, whose Setup clears the selection set; after that the lines could
  // no longer be found through it.
  ClearTempConstruction();
  const TPhotoOptions& o = PhotoOptions();
  if (s.kind == 2) {
    SolverResult(AuxOutlineAdd(o.polygonMode, 4, int16_t(s.next), s.rows, s.world));
    ClearMeasured(s);
    return StartKind(s, 2);
  }
  SolverResult(AuxOutlineAdd(2, 4, int16_t(s.next), s.rows, s.world));
  if (o.heightSwitch) {
    BuildSurface(s, s.next);
    ClearMeasured(s);
    return StartKind(s, 6);
  }
  s.polygonCount = s.next;
  // The measured points are not cleared on this path, as state 30 still needs them for the
  // surface.
  return StartKind(s, 60);
}

int16_t PointGiven(TConstructState& s) {
  // After an invalid measurement kind 1 starts over silently; the other kinds report it and ask
  // again with their earlier points kept.
  if (!s.measure.valid) {
    if (s.kind == 1) return StartKind(s, 1);
    PhotoInfo(kMsgInvalid);
    return AskPoint(s);
  }
  s.pointText = Str255(PointText(s.measure.world));
  ShowPointText(s.measure.world);
  if (s.kind == 60) {
    // The height counts from the polygon's first point: z 7.5 above a first point at z 5 gives
    // 2.5. This branch returns before StorePoint, which would overwrite world[0] because next is 1
    // again.
    s.height = s.measure.world.z - s.world[0].z;
    BuildSurface(s, s.polygonCount);
    ClearMeasured(s);
    return StartKind(s, 6);
  }
  // Taken before StorePoint replaces last with the new point.
  const TVec3 prev = s.last;
  StorePoint(s);
  // Includes the new point, as StorePoint has already moved next on: after the second point next
  // is 3 and given is 2.
  const int given = s.next - 1;
  switch (s.kind) {
    case 1:
      AuxPointsAddColumn(s.measure.world, 4, int16_t(given), s.rows);
      ClearMeasured(s);
      return StartKind(s, 1);
    case 3:
      if (given < 2) break;
      AuxLinesAddPairs(4, s.rows, s.world[0], s.world[1]);
      ClearMeasured(s);
      return StartKind(s, 3);
    case 4:
    case 5:
      if (given < 3) break;
      AuxArcAdd(int16_t(s.kind), PhotoOptions().arcMode, 4, s.rows, s.world);
      ClearMeasured(s);
      return StartKind(s, s.kind);
    case 7:
      if (given < s.needed) break;
      return AskSymbol(s);
    case 2:
    case 6:
      // The first point has nothing to join, so a last left from an earlier construction is never
      // drawn from.
      if (given > 1) AuxLineAdd(0, prev, s.measure.world, CurrentLayer(), kTempSet);
      if (given >= kMaxPoints) return FinishPolygon(s);
      break;
    default: break;
  }
  BuildPhotoPrompts(s.kind, s.next, s.single != 0, s.prompts);
  return AskPoint(s);
}

// A key of the kind; false when it is not one of its keys.
bool KindKey(TConstructState& s, int16_t key, int16_t& result) {
  TPhotoOptions& o = PhotoOptions();
  // The key of the mode in force switches it off: from mode 1, F2 gives 2 and F2 again gives 0.
  auto set = [](int16_t& v, int16_t to) { v = v == to ? 0 : to; };
  switch (s.kind) {
    case 1:
      if (key != kKeyF1) return false;
      // State 80 replaces the point state, so it is kept here and put back once the text is done.
      s.back = s.state;
      s.state = 80;
      CallPointTextPlace(s.text, result);
      return true;
    case 2:
      if (key == kKeyF1) set(o.polygonMode, 1);
      else if (key == kKeyF1 + 1) set(o.polygonMode, 2);
      else if (key == kKeyF1 + 2) o.polygonMode = int16_t(o.polygonMode == 3 || o.polygonMode == 4 ? 0 : 3);
      else if (key == kKeyF1 + 3 && (o.polygonMode == 3 || o.polygonMode == 4)) {
        o.polygonMode = int16_t(o.polygonMode == 3 ? 4 : 3);
        PhotoInfo(o.polygonMode == 4 ? kMsgMode4On : kMsgMode4Off);
      } else return false;
      break;
    case 4:
    case 5:
      if (key == kKeyF1) set(o.arcMode, 1);
      else if (key == kKeyF1 + 1) set(o.arcMode, 2);
      else return false;
      break;
    case 6:
      if (key == kKeyF1) o.surfaceOption = !o.surfaceOption;
      else if (key == kKeyF1 + 2) {
        if (o.heightSwitch) {
          o.heightSwitch = 0;
        } else {
          s.state = 20;
          ClearFunctionKeys();
          // The typing works on a copy, so Exit leaves the height option as it was and the switch
          // off.
          s.height = o.height;
          CallGetLengthKeys(kPromptHeight, &s.height, 0, s.len, result);
          return true;
        }
      } else return false;
      break;
    case 7:
      if (key == kKeyF1 + 9) {
        s.back = s.state;
        s.state = 72;
        ClearFunctionKeys();
        CallCmd400(result);
        return true;
      }
      if (!PlaceFlagKey(key)) return false;
      break;
    case 60:
      if (key != kKeyF1) return false;
      o.surfaceOption = !o.surfaceOption;
      break;
    default: return false;
  }
  result = AskPoint(s);
  return true;
}

int16_t KeyGiven(TConstructState& s) {
  const int16_t key = s.measure.key;
  if (key == kKeyExit) {
    if ((s.kind == 2 || s.kind == 6) && s.next >= 3 && s.points.count == 0) return FinishPolygon(s);
    ClearTempConstruction();
    RemoveAllPictureMarks();
    return Menu(s);
  }
  // Before the first point has been measured there is no text to place.
  if (s.kind == 1 && s.pointText.len() == 0) {
    PhotoInfo(kMsgNoPointYet);
    return AskPoint(s);
  }
  int16_t r = kResultDone;
  if (KindKey(s, key, r)) return r;
  return AskPoint(s);
}

int16_t MenuKey(TConstructState& s) {
  // Input that is not a key becomes 0, matches nothing below and brings the menu up again.
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  ClearTempConstruction();
  RemoveAllPictureMarks();
  ClearMeasured(s);
  if (key >= kKeyF1 && key <= kKeyF1 + 6) {
    // The menu order differs from the kind numbers: F2 is index 1 and starts kind 3, F3 starts
    // kind 2.
    static const int kByKey[] = {1, 3, 2, 4, 5, 6, 7};
    return StartKind(s, kByKey[key - kKeyF1]);
  }
  // Menu labels this key 15 and the next one 16: shifted keys count on from 11.
  if (key == kKeyShiftF1 + 4) {
    ToggleSinglePicture(s.single);
  } else if (key == kKeyShiftF1 + 5 && s.single) {
    s.state = 90;
    int16_t r = kResultDone;
    CallCmd3007(int16_t(PictureState().shownMask), s.plane, r);
    return r;
  } else if (key == kKeyExit) {
    s.state = 0;
    return kResultDone;
  }
  return Menu(s);
}

}  // namespace

int16_t CmdPhotoConstruct(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TConstructState, TStatePlace::kAligned> kModes{
      [](TConstructState& s, void* arg) -> int16_t {
        MakeStateAfresh(s);
        auto* rec = static_cast<TPhotoConstructArgRec*>(arg);
        s.single = rec && rec->single ? *rec->single : 0;
        if (ShownCount() == 0) {
          PhotoInfo(kMsgNoneShown);
          return kResultDone;
        }
        return Menu(s);
      },
      [](TConstructState& s, void* arg) -> int16_t {
        auto* rec = static_cast<TPhotoConstructArgRec*>(arg);
        int16_t r = kResultDone;
        switch (s.state) {
          case 1: r = MenuKey(s); break;
          case 6:
          case 7:
          case 8:
          case 9:
          case 30: r = s.measure.answer == 0 ? PointGiven(s) : KeyGiven(s); break;
          case 20:
            if (s.len.endKey != kKeyExit) {
              PhotoOptions().heightSwitch = 1;
              PhotoOptions().height = s.height;
            }
            // State 20 is entered from kind 6 only, so its point state can be written directly.
            // StartKind would set next back to 1 and lose the polygon's points.
            s.state = 9;
            r = AskPoint(s);
            break;
          case 70:
            if (s.pick.result == 0) {
              PlaceSymbol(s);
              ClearMeasured(s);
              r = StartKind(s, 7);
            } else if (s.pick.key == kKeyExit) {
              ClearMeasured(s);
              r = StartKind(s, 7);
            } else {
              // An option key changes its flag, an unknown key nothing; either way the symbol is
              // asked for again with the three points unchanged.
              PlaceFlagKey(s.pick.key);
              r = AskSymbol(s);
            }
            break;
          case 72:
            s.state = s.back;
            r = AskPoint(s);
            break;
          case 80:
            if (s.text.result == 0) AuxTextAdd(s.pointText, TVec3{s.text.x, s.text.y, s.text.z});
            s.state = s.back;
            r = AskPoint(s);
            break;
          case 90: r = Menu(s); break;
          default: break;
        }
        // State 0 means the command has ended, so only then does the caller's flag receive the
        // working copy.
        if (s.state == 0 && rec && rec->single) *rec->single = s.single;
        return r;
      },
      [](TConstructState& s, void* arg) -> int16_t {
        auto* rec = static_cast<TPhotoConstructArgRec*>(arg);
        if (rec && rec->single) *rec->single = s.single;
        s.state = 0;
        return kResultDone;
      }};
  return RunCmdModes(kModes, mode, state, arg);
}
