// The stair command (1147): the kind's menu, the start point and the
// direction of the climb, the stair dialog on the current stair of the
// type, and the stair placed from the stair library's own 3D slabs and plan
// symbol (see staircmd.h).
#include "commands/building/stairs/staircmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/building/stairs/stairlib.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "commands/building/stairs/stairstore.h"
#include "commands/edit2d/identify/identdesigns.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/expansion/redraw/redraw.h"
#include "libs/vxformat/settings.h"

namespace {

constexpr int16_t kUndoStair = 7540, kPromptStart = 7541, kPromptDirection = 7542;
constexpr int16_t kKeyFirstKind = 7543, kKeyTimber = 7553;
// The menu's title message (its first 8 characters are the command row's
// name): "Schodiště" would be cut to "Schodišt".
constexpr int16_t kMenuStair = 7539;
constexpr int16_t kMsgCannotBuild = 7555, kMsgNoHeight = 7556, kMsgStepRule = 7557, kMsgNoZone = 7558,
                  kMsgNoDrawingHeight = 7559, kMsgNotAdded = 7561, kMsgPlaced = 7562, kMsgSamePoint = 7564;
constexpr int16_t kKeyEdit = 7566, kPromptEdit = 7567, kMsgNoStairThere = 7568, kMsgNoStoredForm = 7569,
                  kMsgEdited = 7570, kMsgEditCancelled = 7571;
constexpr int16_t kKeyExclusive = 7578;
constexpr int16_t kKeyOutline = 7572, kPromptOutline = 7573, kMsgNoPolyline = 7574, kMsgWellNotClosed = 7575,
                  kMsgPolygonCorners = 7576, kMsgWellMisfit = 7577;

// The 3D layer of a stair: the zone's layer of this group, or a layer of
// this name outside zones.
const char* const kStairGroup = "SCH";
const char* const kStairLayerName = "SCHODY  ";

TStairDialogProc g_dialog = nullptr;

// The stair kept per type for the next placing of that type: the last
// stair the user confirmed, or the library's new stair. Kept for the
// program's life: the table is never destroyed, because the library that
// would free its stairs may be gone by the time static objects end.
std::map<int32_t, TREPPE*>& Current() {
  static auto* m = new std::map<int32_t, TREPPE*>;
  return *m;
}

// The textures confirmed with the type's stair (per part, ANSI).
std::map<int32_t, std::vector<std::string>>& CurrentTextures() {
  static auto* m = new std::map<int32_t, std::vector<std::string>>;
  return *m;
}

TREPPE* CurrentStair(TStairLib& lib, int32_t type) {
  TREPPE*& t = Current()[type];
  if (!t && lib.CreateHandle(type, &t, 0, 0, 0) != 1) t = nullptr;
  return t;
}

enum : int16_t { kStMenu = 1, kStDirection = 2, kStEdit = 3, kStOutline = 4, kStEnd = 0 };

// The turn from the stair's own frame to its climb: the library's kinds
// climb along the frame's +x, the stair-maker's models along its +y (their
// walking lines run up the model's y axis).
float FrameTurn(int32_t type) { return type == 16 || type == 17 ? float(-std::numbers::pi / 2) : 0.0f; }

struct TStairState {
  int16_t state;
  int16_t kind;  // 1 to 10
  uint8_t timber;
  uint8_t exclusive;  // the stair-maker's exclusive edition (kind 10)
  TVec3 start;
  uint8_t repeats;  // the start point given again while the direction is asked
  TPointArgRec input;
};

// The zone's stair layer, or the stair layer of the drawing. One made here
// joins the open undo step as every new layer does (LyrAppend), so that
// undoing the placing takes it away again.
bool StairLayer(TLglAddr& at) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group;
  if (CurLyrZoneParts(zone, group)) {
    TLyrRec l;
    const ShortStr<kZoneGroupLen> stairs(kStairGroup);
    if (ZoneLyrGet(zone, stairs, false, l)) {
      at = l.own;
      return true;
    }
    if (ZoneLyrGet(zone, stairs, true, l)) {
      at = l.own;
      return true;
    }
  }
  if (LyrFind(ShortStr<8>(kStairLayerName), at)) return true;
  TLyrRec cur, l;
  if (!GetCurrentLyr(cur) || !LyrCreate(l)) return false;
  LyrCopySettings(cur.own, l);
  std::memcpy(l.name, kStairLayerName, sizeof l.name);
  if (!LyrAppend(l) || !PutLyr(l)) return false;
  at = l.own;
  return true;
}

// The levels the stair spans: the zone's, else the drawing's heights with
// the setting named; false (said why) when they give no height.
bool Levels(float& base, float& height, bool& fromZone) {
  fromZone = StairZoneLevels(base, height) && height > 0;
  if (fromZone) return true;
  base = DwgGetF32(kS1BaseHeight);
  height = DwgGetF32(kS1TopHeight) - base;
  if (height > 0) return true;
  InfoMsg(kMsgNoDrawingHeight);
  return false;
}

// 2 rises + going of the stair built with n risers in all (the second
// flight of the landing stairs in proportion; 0 the count as it is), its
// going within 21 to 37 cm; a negative value when it cannot be built so.
float BuiltMeasure(TStairLib& lib, const TREPPE* t, int32_t n) {
  TREPPE* trial = nullptr;
  if (lib.CopyHandle(t, &trial) != 1 || !trial) return -1;
  TREPPEN_INFO i{};
  lib.EvalInfo(trial, &i, 1);
  if (n > 0) {
    const int32_t n0 = std::max(1, i.Steigungen + i.Steigungen2);
    const int32_t second =
        i.Steigungen2 > 0 ? std::max(1, int32_t(std::lround(float(n) * float(i.Steigungen2) / float(n0)))) : 0;
    i.Steigungen = std::max(1, n - second);
    i.Steigungen2 = second;
    lib.EvalInfo(trial, &i, 0);
  }
  // Some kinds reconcile their going only when they are built.
  TStairOutput built;
  const bool ok = StairBuild(lib, trial, built);
  lib.EvalInfo(trial, &i, 1);
  lib.FreeHandle(trial);
  if (!ok || i.Auftritt < 21 || i.Auftritt > 37) return -1;
  return 2 * i.Steigung + i.Auftritt;
}

// A new storey height takes the riser count nearest the step rule (2 rises
// + going 63 cm), tried through the dialog's own exchange and the library's
// build, when the count it has breaks the rule. The ramp and the
// stair-maker's stairs keep theirs. This re-fit, and the step-rule check
// below, are the command's own: no written step asks for either, but a
// stair taken to a new storey height would otherwise keep a count no one
// can walk.
void FitRisers(TStairLib& lib, TREPPE* t) {
  TREPPEN_INFO info{};
  if (!lib.EvalInfo(t, &info, 1) || info.Steigungen <= 0) return;
  const int32_t code = info.Dialogtyp;
  if (code == 13 || code >= 16) return;
  const float now = BuiltMeasure(lib, t, 0);
  if (now > 0 && std::fabs(now - 63.0f) < 5.0f) return;
  const int32_t guess = std::max(2, int32_t(std::lround(2 * info.Hoehe / 35.0f)));
  float bestError = now > 0 ? std::fabs(now - 63.0f) : 1e9f;
  int32_t bestCount = 0;
  for (int32_t n = std::max(2, guess - 5); n <= guess + 5; ++n) {
    const float m = BuiltMeasure(lib, t, n);
    if (m > 0 && std::fabs(m - 63.0f) < bestError) bestError = std::fabs(m - 63.0f), bestCount = n;
  }
  if (bestCount == 0) return;
  const int32_t n0 = std::max(1, info.Steigungen + info.Steigungen2);
  const int32_t second = info.Steigungen2 > 0
                             ? std::max(1, int32_t(std::lround(float(bestCount) * float(info.Steigungen2) / float(n0))))
                             : 0;
  info.Steigungen = std::max(1, bestCount - second);
  info.Steigungen2 = second;
  lib.EvalInfo(t, &info, 0);
}

// The stair's height (centimetres) from the levels, through the dialog's
// own exchange so that the kind's dependent values follow.
bool SetHeight(TStairLib& lib, TREPPE* t, float heightUnits) {
  TREPPEN_INFO info{};
  if (!lib.EvalInfo(t, &info, 1)) return false;
  info.Hoehe = heightUnits / kStairUnitsPerMetre * 100.0f;
  if (lib.EvalInfo(t, &info, 0) != 1) return false;
  FitRisers(lib, t);
  return true;
}

// The stair checked and built: false (said why) when it has no height,
// breaks the step rule or the library cannot build it.
bool Check(TStairLib& lib, TREPPE* t, TStairOutput& out) {
  TREPPEN_INFO info{};
  if (!lib.EvalInfo(t, &info, 1)) {
    InfoMsg(kMsgCannotBuild);
    return false;
  }
  if (!(info.Hoehe > 0)) {
    InfoMsg(kMsgNoHeight);
    return false;
  }
  // The library builds on a copy: a refused stair leaves the kept one.
  TREPPE* work = nullptr;
  if (lib.CopyHandle(t, &work) != 1 || !work) {
    InfoMsg(kMsgCannotBuild);
    return false;
  }
  const bool built = StairBuild(lib, work, out);
  TREPPEN_INFO after{};
  lib.EvalInfo(work, &after, 1);
  lib.FreeHandle(work);
  if (!built) {
    InfoMsg(kMsgCannotBuild);
    return false;
  }
  // The ramp and the stair-maker's stairs have no step rule of their own
  // here; the others keep 2 rises + going within 5 cm of 63 cm unless the
  // re-fit is asked for (the library then fits the stair itself).
  const int32_t code = after.Dialogtyp;
  const bool steps = code != 13 && code != 16 && code != 17;
  const float measure = 2 * after.Steigung + after.Auftritt;
  if (steps && !after.Optimal && after.Steigungen > 0 && std::fabs(measure - 63.0f) >= 5.0f) {
    InfoMsg(kMsgStepRule);
    return false;
  }
  return true;
}

// The stair being placed: new, or a placed one whose entities give way to
// it.
struct TStairTarget {
  bool replace = false;
  std::vector<TEntRec> members;
  TStairStored stored;  // the placed stair's id, place and textures
  TLglAddr layer3d{0xFFFF, 0}, layerPlan{0xFFFF, 0};
};

// The checked stair `t` put into the drawing in one undo step, replacing
// the target's entities, with its stored form on its first entity: the
// count of entities added, 0 when nothing changed (the reason shown).
// `adjust`, when given, sets the place from the built stair (a stair
// placed by an outline stands where its own frame puts it).
using TPlaceAdjust = std::function<void(const TStairOutput&, TStairPlace&)>;
int Commit(TStairLib& lib, TREPPE* t, int32_t type, const TStairPlace& p, const std::vector<std::string>& textures,
           const TStairTarget& target, const TPlaceAdjust& adjust = nullptr) {
  TStairOutput out;
  if (!Check(lib, t, out)) return 0;
  TStairStored stored;
  stored.type = type;
  stored.place = p;
  if (adjust) adjust(out, stored.place);
  stored.textures = textures;
  if (!StairFormOf(lib, t, stored.record)) {
    InfoMsg(kMsgCannotBuild);
    return 0;
  }
  TLglAddr layer3d = target.layer3d, layerPlan = target.layerPlan;
  if (IsNil(layerPlan)) layerPlan = DwgCurLayer();
  UndoBeginStep();
  if (IsNil(layer3d) && !StairLayer(layer3d)) {
    UndoEndStep(kUndoStair);
    InfoMsg(kMsgNotAdded);
    return 0;
  }
  stored.id = target.replace ? target.stored.id : StairNextId();
  for (const TEntRec& m : target.members) {
    TEntRec e;
    if (!EntGet(e, m.own)) continue;
    UndoNoteDeleted(e);
    DrawEnt(e, 0, 0);
    EntDelete(e);
  }
  TLglAddr holderAt{0xFFFF, 0};
  const int added = StairAddToDrawing(out, stored.place, layer3d, layerPlan, stored.id, &stored.textures, &holderAt);
  TEntRec holder;
  const bool kept = added > 0 && EntGet(holder, holderAt) && StairStoreForm(holder, stored);
  UndoEndStep(kUndoStair);
  if (added <= 0 || !kept) {
    // Storage ran out on the way: the step is taken back whole, so that no
    // half stair (nor one that cannot be opened again) stays.
    UndoStepGlobal();
    Redraw();
    InfoMsg(kMsgNotAdded);
    return 0;
  }
  if (target.replace) Redraw();
  return added;
}

// The stair of a type placed with its foot at `at`, climbing towards
// `angle`, after the dialog: the count of entities added, 0 when nothing
// was placed (the reason shown).
// `prepare`, when given, shapes the copy before the dialog (an outline, a
// well to fit): false when it cannot (said why; nothing placed).
using TStairPrepare = std::function<bool(TStairLib&, TREPPE*&, float height)>;
int Place(int32_t type, const TVec3& at, float angle, const TStairPrepare& prepare = nullptr,
          const TPlaceAdjust& adjust = nullptr) {
  TStairLib* lib = StairLib();
  if (!lib) return 0;
  TREPPE* kept = CurrentStair(*lib, type);
  if (!kept) {
    InfoMsg(kMsgCannotBuild);
    return 0;
  }
  float base = 0, height = 0;
  bool fromZone = false;
  if (!Levels(base, height, fromZone)) return 0;
  const int warnings = StairWarningCount();
  // The dialog edits a copy: Cancel or a refused stair leaves the kept one.
  TREPPE* t = nullptr;
  if (lib->CopyHandle(kept, &t) != 1 || !t) return 0;
  SetHeight(*lib, t, height);
  if (prepare && !prepare(*lib, t, height)) {
    if (t) lib->FreeHandle(t);
    return 0;
  }
  // The stair-maker's stairs start from the catalogue's default plan shape.
  if (type == 16 || type == 17) StairCatalogueReady(*lib, t);
  std::vector<std::string> textures = CurrentTextures()[type];
  if (g_dialog && g_dialog(t, textures) != 1) {
    lib->FreeHandle(t);
    return 0;
  }
  TStairPlace p;
  p.at = at;
  p.angle = angle + FrameTurn(type);
  p.base = base;
  const int added = Commit(*lib, t, type, p, textures, TStairTarget{}, adjust);
  if (added <= 0) {
    lib->FreeHandle(t);
    return 0;
  }
  // The confirmed stair is the type's stair for the next placing.
  lib->FreeHandle(kept);
  Current()[type] = t;
  CurrentTextures()[type] = textures;
  // Placed from the drawing's heights, the message names the setting the
  // height came from; a warning of the library on the way stays in view.
  if (!fromZone) InfoMsg(kMsgNoZone);
  else if (StairWarningCount() == warnings) InfoMsg(kMsgPlaced);
  return added;
}

// The corners of a polyline (drawing units), repeats dropped, an arc
// segment by points at most 22.5 degrees apart along it; `closed` when it
// is closed by its flag or by its last corner on its first.
std::vector<TVec3> PolylineCorners(const TEntRec& pl, bool& closed) {
  std::vector<TPolyvertRec> vs;
  TPolyvertRec v;
  for (TLglAddr va = pl.pln.firstVert; !IsNil(va) && vs.size() < 4096 && PolyvertGet(v, va, pl.pln.firstVert);
       va = v.next) {
    vs.push_back(v);
    if (v.last) break;
  }
  closed = pl.pln.pclos != 0;
  std::vector<TVec3> pts;
  auto add = [&pts](const TVec3& q) {
    if (pts.empty() || std::fabs(pts.back().x - q.x) + std::fabs(pts.back().y - q.y) > 0.01f) pts.push_back(q);
  };
  for (size_t i = 0; i < vs.size(); ++i) {
    add(vs[i].point);
    const bool last = i + 1 == vs.size();
    if (last && !closed) break;
    const TVec3& n = vs[last ? 0 : i + 1].point;
    TVec3 centre;
    float radius = 0, a0 = 0, a1 = 0;
    bool ccw = true;
    if (!PolyvertIsArc(vs[i]) || !BulgeToArc(vs[i].point, n, vs[i].bulge, centre, radius, a0, a1, ccw)) continue;
    const float sweep = ccw ? a1 - a0 : -(2 * float(std::numbers::pi) - (a1 - a0));
    const int pieces = std::max(2, int(std::ceil(std::fabs(sweep) / float(std::numbers::pi / 8))));
    for (int k = 1; k < pieces; ++k) {
      const float a = a0 + sweep * float(k) / float(pieces);
      add(TVec3{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), vs[i].point.z});
    }
  }
  if (pts.size() > 2 && std::fabs(pts.front().x - pts.back().x) + std::fabs(pts.front().y - pts.back().y) <= 0.01f) {
    pts.pop_back();
    closed = true;
  }
  return pts;
}

// A polygonal stair along the polyline (its corners the flight's left
// edge, as the dialog's plan line is entered), or any other kind fitted
// into the closed polyline of its stair well: the stair's area the well's
// box along its first side (the climb runs along it), the stair's own
// box put into the well's corner.
void PlaceByOutline(int16_t kind, bool timber, const TEntRec& pl, bool exclusive) {
  bool closed = false;
  const std::vector<TVec3> pts = PolylineCorners(pl, closed);
  const int32_t type = kind == 10 && exclusive ? 17 : StairTypeCode(kind, timber);
  const TVec3 origin = pts.empty() ? TVec3{0, 0, 0} : pts.front();
  if (kind == 9) {
    if (pts.size() < 2 || pts.size() > 30) return InfoMsg(kMsgPolygonCorners);
    std::vector<float> m;
    for (const TVec3& q : pts) {
      m.push_back((q.x - origin.x) / kStairUnitsPerMetre);
      m.push_back((q.y - origin.y) / kStairUnitsPerMetre);
    }
    Place(
        type, origin, 0,
        [m](TStairLib& lib, TREPPE*& t, float) {
          if (!lib.SetPolygon || lib.SetPolygon(t, 0, int32_t(m.size() / 2), m.data()) != 1) {
            InfoMsg(kMsgCannotBuild);
            return false;
          }
          // Its new walking length takes the riser count of the step rule.
          FitRisers(lib, t);
          return true;
        },
        // The polygon is in the frame with the first corner at its origin.
        [origin](const TStairOutput& o, TStairPlace& p) {
          p.angle = 0;
          p.at = TVec3{origin.x + o.footX * kStairUnitsPerMetre, origin.y + o.footY * kStairUnitsPerMetre, 0};
        });
    return;
  }
  if (!closed || pts.size() < 3) return InfoMsg(kMsgWellNotClosed);
  const float angle = std::atan2(pts[1].y - origin.y, pts[1].x - origin.x);
  const float c = std::cos(angle), sn = std::sin(angle);
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  for (const TVec3& q : pts) {
    const float dx = q.x - origin.x, dy = q.y - origin.y;
    const float u = dx * c + dy * sn, v = -dx * sn + dy * c;
    u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
  }
  const float along = (u1 - u0) / kStairUnitsPerMetre, across = (v1 - v0) / kStairUnitsPerMetre;
  Place(
      type, origin, angle,
      [along, across](TStairLib& lib, TREPPE*& t, float height) {
        // The stair made again for the well's area (first side across the
        // climb, second along it) and the storey height, in metres.
        TREPPE* fitted = t;
        if (lib.CreateHandle(-1, &fitted, across, along, height / kStairUnitsPerMetre) != 1 || !fitted ||
            fitted == t) {
          InfoMsg(kMsgWellMisfit);
          return false;
        }
        lib.FreeHandle(t);
        t = fitted;
        return true;
      },
      [origin, angle, c, sn, u0, v0, type](const TStairOutput& o, TStairPlace& p) {
        // The stair's own box (its plan symbol, in its frame) from its
        // lower corner on; the walking line's foot circle (14 cm round the
        // foot) may stand out of the flight and is left out.
        auto nearFoot = [&o](float x, float y) {
          return (x - o.footX) * (x - o.footX) + (y - o.footY) * (y - o.footY) < 0.145f * 0.145f;
        };
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f;
        for (const TStairLine& l : o.lines)
          if (!nearFoot(l.x1, l.y1) || !nearFoot(l.x2, l.y2))
            minX = std::min({minX, l.x1, l.x2}), minY = std::min({minY, l.y1, l.y2}),
            maxX = std::max({maxX, l.x1, l.x2});
        if (minX > 1e29f) minX = maxX = o.footX, minY = o.footY;
        // The box's corner that goes into the well's first corner, in the
        // well's axes (along its first side, across it) from the foot: the
        // frame turned to the climb.
        const bool turned = FrameTurn(type) != 0;
        const float cu = turned ? minY - o.footY : minX - o.footX, cv = turned ? o.footX - maxX : minY - o.footY;
        const float fx = -cu * kStairUnitsPerMetre, fy = -cv * kStairUnitsPerMetre;
        p.angle = angle + FrameTurn(type);
        p.at = TVec3{origin.x + (u0 + fx) * c - (v0 + fy) * sn, origin.y + (u0 + fx) * sn + (v0 + fy) * c, 0};
      });
}

}  // namespace

bool StairEditPlaced(const TEntRec& picked) {
  TEntRec holder;
  TStairTarget target;
  if (picked.user2 != kStairDesignTag) return false;
  if (!StairFindPlaced(picked, holder, target.members) || !StairReadForm(holder, target.stored)) {
    InfoMsg(kMsgNoStoredForm);
    return true;
  }
  TStairLib* lib = StairLib();
  if (!lib) return true;
  TREPPE* t = nullptr;
  if (lib->MakeHandle(&t, target.stored.record.data(), int32_t(target.stored.record.size())) != 1 || !t) {
    InfoMsg(kMsgNoStoredForm);
    return true;
  }
  // The stair stays on its layers: the slabs' and the plan symbol's.
  target.replace = true;
  for (const TEntRec& m : target.members) {
    if (m.kind == VXEntLin) {
      if (IsNil(target.layerPlan)) target.layerPlan = m.layer;
    } else if (IsNil(target.layer3d)) {
      target.layer3d = m.layer;
    }
  }
  if (IsNil(target.layer3d)) target.layer3d = holder.layer;
  if (target.stored.type == 16 || target.stored.type == 17) StairCatalogueReady(*lib, t);
  std::vector<std::string> textures = target.stored.textures;
  if (g_dialog && g_dialog(t, textures) != 1) {
    lib->FreeHandle(t);
    InfoMsg(kMsgEditCancelled);
    return true;
  }
  const int added = Commit(*lib, t, target.stored.type, target.stored.place, textures, target);
  lib->FreeHandle(t);
  if (added > 0) InfoMsg(kMsgEdited);
  return true;
}

namespace {

// The dialog's type code of the menu's choice: the kind in its
// construction, or the stair-maker's edition.
int32_t TypeOf(const TStairState& s) {
  return s.kind == 10 && s.exclusive ? 17 : StairTypeCode(s.kind, s.timber != 0);
}

int16_t Show(TStairState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  if (s.state == kStMenu) {
    for (int16_t k = 1; k <= 10; ++k) SetToggleKeyMsg(k, int16_t(kKeyFirstKind + k - 1), s.kind == k, true);
    // The spiral stair, the ramp and the stair-maker's stairs have one
    // construction only.
    // The stair-maker's stairs come in two editions instead: Shift+F1
    // switches to the exclusive one.
    if (s.kind == 10) SetToggleKeyMsg(11, kKeyExclusive, s.exclusive != 0, true);
    else SetToggleKeyMsg(11, kKeyTimber, s.timber != 0, s.kind != 6 && s.kind != 8);
    // Shift+F2: a placed stair shown opens its dialog again.
    SetFunctionKeyMsg(12, kKeyEdit, true);
    // Shift+F3: placed by a polyline (the polygonal stair's plan line, or
    // the closed outline of a stair well).
    SetFunctionKeyMsg(13, kKeyOutline, true);
    SetExitKey();
    RedrawFunctionKeys();
    SetMenuTitleMsg(kMenuStair);
    PromptMsg(kPromptStart);
  } else if (s.state == kStEdit || s.state == kStOutline) {
    SetExitKey();
    RedrawFunctionKeys();
    SetMenuTitleMsg(kMenuStair);
    PromptMsg(s.state == kStEdit ? kPromptEdit : kPromptOutline);
  } else {
    SetExitKey();
    RedrawFunctionKeys();
    PromptMsg(kPromptDirection);
  }
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

// The menu's kinds in key order: the library's stair kinds 1 to 10.
constexpr int16_t kKindOfKey[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

int16_t StairStep(TStairState& s) {
  if (s.state == kStMenu) {
    if (s.input.resultKind != 0) {
      const int16_t slot = s.input.keySlot;
      if (slot >= 1 && slot <= 10) s.kind = kKindOfKey[slot];
      else if (slot == 11 && s.kind == 10) s.exclusive = s.exclusive ? 0 : 1;
      else if (slot == 11) s.timber = s.timber ? 0 : 1;
      else if (slot == 12) s.state = kStEdit;
      else if (slot == 13) s.state = kStOutline;
      else if (slot == 20) s.state = kStEnd;
    } else {
      s.start = s.input.point;
      s.repeats = 0;
      s.state = kStDirection;
    }
  } else if (s.state == kStEdit) {
    if (s.input.resultKind == 0) {
      TEntScan scan;
      ScanInitDefault(scan);
      ScanSetKind(scan, 1);
      ScanAddType(scan, VXEntSlb);
      ScanAddType(scan, VXEntPly);
      ScanAddType(scan, VXEntLin);
      TEntRec picked{};
      if (!EntPick(picked, s.input.point, scan, false, false) || !StairEditPlaced(picked)) InfoMsg(kMsgNoStairThere);
    }
    // After an edit, a miss or Shift+F10: the menu again.
    s.state = kStMenu;
  } else if (s.state == kStOutline) {
    if (s.input.resultKind == 0) {
      TEntScan scan;
      ScanInitDefault(scan);
      ScanSetKind(scan, 1);
      ScanAddType(scan, VXEntPln);
      TEntRec pl{};
      if (EntPick(pl, s.input.point, scan, false, false) && pl.kind == VXEntPln)
        PlaceByOutline(s.kind, s.timber != 0, pl, s.exclusive != 0);
      else
        InfoMsg(kMsgNoPolyline);
    }
    s.state = kStMenu;
  } else if (s.state == kStDirection) {
    if (s.input.resultKind != 0) {
      // Shift+F10 goes back to the menu.
      s.state = kStMenu;
    } else {
      const TVec3 q = s.input.point;
      const float dx = q.x - s.start.x, dy = q.y - s.start.y;
      // The start point given again (the press and the release of the
      // start point's click, or a click on the same spot) gives no
      // direction: the direction is still asked, and the info line says why
      // only when the user clicked there on purpose a second time.
      if (std::fabs(dx) + std::fabs(dy) < 1e-3f) {
        if (++s.repeats > 1) InfoMsg(kMsgSamePoint);
      } else {
        Place(TypeOf(s), s.start, std::atan2(dy, dx));
        s.state = kStMenu;
      }
    }
  }
  if (s.state == kStEnd) return kResultDone;
  return Show(s);
}

int16_t CmdStair(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TStairState, TStatePlace::kAligned> kPrompts{
      [](TStairState& s, void*) -> int16_t {
        // Every run starts at the straight timber stair.
        s.kind = 1;
        s.timber = 1;
        s.state = kStMenu;
        // Where the stair's height would be 0 the setting to set is named
        // before any point is asked (the placing would be refused after both).
        float base = 0, height = 0;
        const bool zoned = StairZoneLevels(base, height) && height > 0;
        if (!zoned)
          InfoMsg(DwgGetF32(kS1TopHeight) - DwgGetF32(kS1BaseHeight) > 0 ? kMsgNoZone : kMsgNoDrawingHeight);
        return Show(s);
      },
      StairStep, nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void SetStairDialogProc(TStairDialogProc proc) { g_dialog = proc; }

int32_t StairTypeCode(int16_t kind, bool timber) {
  static const int32_t codes[11][2] = {{0, 0},   {1, 0},  {3, 2},   {5, 4},   {7, 6},  {11, 10},
                                       {12, 12}, {9, 8},  {13, 13}, {15, 14}, {16, 16}};
  if (kind < 1 || kind > 10) return 0;
  return codes[kind][timber ? 1 : 0];
}

bool StairZoneLevels(float& base, float& height) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group;
  TLyrRec cur;
  if (!CurLyrZoneParts(zone, group) || !GetCurrentLyr(cur)) return false;
  float top = 0;
  if (!LyrGetWorkspace(cur, base, top)) return false;
  // The next storey: the lowest base of another zone above this one.
  float next = 0;
  bool found = false;
  TLyrRec l;
  for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) {
    ShortStr<kZoneNameLen> z;
    ShortStr<kZoneGroupLen> g;
    ShortStr<kZoneSuffixLen> suffix;
    float b = 0, h = 0;
    if (!LyrZoneParts(l, z, g, suffix) || z.str() == zone.str() || !LyrGetWorkspace(l, b, h)) continue;
    if (b > base + 1 && (!found || b < next)) next = b, found = true;
  }
  height = found ? next - base : top - base;
  return true;
}

const TREPPE* StairOfType(int32_t type) {
  const auto it = Current().find(type);
  return it == Current().end() ? nullptr : it->second;
}

namespace {
// Identify takes a placed stair only when its stored form is there; any
// other entity (or a stair whose first entity is gone) is identified as
// any entity.
bool IsPlacedStairEntity(const TEntRec& picked) {
  TEntRec holder;
  std::vector<TEntRec> members;
  return StairFindPlaced(picked, holder, members);
}
void ReopenPickedStair(const TEntRec& picked) { (void)StairEditPlaced(picked); }
}  // namespace

void RegisterStairCommand() {
  RegisterCommand(kCmdStair, CmdStair);
  TIdentDesignKind stairs;
  stairs.owns = &IsPlacedStairEntity;
  stairs.reopen = &ReopenPickedStair;
  RegisterIdentDesignKind(stairs);
}
