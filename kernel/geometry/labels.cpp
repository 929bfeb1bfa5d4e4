// Numbered labels of entities, their refresh from measures, and their placement.
#include "kernel/geometry/labels.h"

#include <cmath>
#include <string>
#include <numbers>

#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/le.h"

namespace {

constexpr int16_t kMsgLength = 2795, kMsgArea = 6153, kMsgVolume = 6028, kMsgVolumeArea = 6029;

// "@POPIS" and the decimal label number.
void LabelName(int16_t n, Str255& name) {
  Str255 num(std::to_string(n));
  AtrNameFromMsg(name, kMsgLabelPrefix, num);
}

// The room settings blocks read into their byte images.
struct TLabelBlocks {
  // GetIdBlocks9to18 fills all four together. Fields are then picked by byte offset, so the array
  // sizes must fit the stored blocks.
  uint8_t b9[76], b10[74], b11[74], b18[72];
};

bool ReadLabelBlocks(TLabelBlocks& b) {
  return GetIdBlocks9to18(b.b9, b.b10, b.b11, b.b18);
}

// Reads from bytes, so a field at an offset such as 58 needs no float alignment.
float F32(const uint8_t* p) { return GetLeF32(p); }

// Block 18 per group: slant, aspect, font (short string, 8) and factor.
struct TGroupOffsets {
  int slant, aspect, font, factor;
};
// Indexed by group - 1, so group 0 must be ruled out first. A font takes 9 bytes with its length
// byte: the first fills 8 to 16 and the second begins at 18.
const TGroupOffsets kGroup18[3] = {{0, 28, 8, 58}, {4, 32, 18, 62}, {36, 50, 40, 66}};

// The label group of a label number: 1 (label 1), 2 (2 and 3), 3 (4); 0 none.
int LabelGroup(int16_t n) {
  switch (n) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

}  // namespace

bool AtrFindNumbered(const TEntRec& ent, int16_t n, TAtrRec& atr) {
  if (IsNil(ent.firstAtr)) return false;
  Str255 name;
  LabelName(n, name);
  // An attribute with the right name but another kind counts as not found, so atr may be used only
  // when the result is true.
  return AtrFindFrom(ent.file, ent.firstAtr, name, atr) && atr.kind == kAtrDynString;
}

// Gives the text as stored, in the OEM form that AtrNumberedBuild writes, cut to 80 characters. A
// missing label gives an empty text.
void AtrNumberedText(const TEntRec& ent, int16_t n, PStr text, int cap) {
  TAtrRec atr{};
  if (AtrFindNumbered(ent, n, atr))
    StrFromView(text, cap > 80 ? 80 : cap, StrView(atr.s.str));
  else
    StrFromView(text, cap, "");
}

void AtrNumberedAngle(const TEntRec& ent, int16_t n, float& value) {
  TAtrRec atr{};
  value = AtrFindNumbered(ent, n, atr) ? atr.txtang : 0.0f;
}

// Values come from the stored label first, then from the room settings of its group, then from the
// drawing's text defaults.
void LabelParams(const TEntRec& ent, int16_t n, TLabelParams& p) {
  const TTextParamSet& td = DwgTextParams(0);
  // The defaults go in before any test, so the early return below still leaves usable values.
  p = TLabelParams{};
  p.size = td.size, p.slant = td.slant, p.aspect = td.aspect;
  p.font = td.font.view();
  TLabelBlocks b;
  int group = LabelGroup(n);
  TAtrRec atr{};
  if (AtrFindNumbered(ent, n, atr)) {
    p.size = atr.txtsize, p.slant = atr.txtslant, p.aspect = atr.txtaspect;
    p.angle = atr.txtang;
    p.font = StrView(atr.s.font);
    // The factor is not taken from the attribute, so it comes from block 18 even for a stored
    // label. Without a group or blocks it keeps its default.
    if (group > 0 && ReadLabelBlocks(b)) p.factor = F32(b.b18 + kGroup18[group - 1].factor);
    return;
  }
  if (group == 0 || !ReadLabelBlocks(b)) return;
  const TGroupOffsets& g = kGroup18[group - 1];
  // Groups 1 and 2 have their size in block 10, group 3 in block 18.
  float size = group == 1 ? F32(b.b10) : group == 2 ? F32(b.b10 + 4) : F32(b.b18 + 54);
  // One addition from block 11 applies to all groups: 2.5 with an addition of 0.5 gives 3.
  p.size = size + F32(b.b11 + 4);
  p.slant = F32(b.b18 + g.slant);
  p.aspect = F32(b.b18 + g.aspect);
  p.font = StrView(b.b18 + g.font);
  p.factor = F32(b.b18 + g.factor);
}

void AtrNumberedBuild(TAtrRec& atr, int16_t n, PCStr text, float angle, int16_t colour,
                      const TVec3& position, PCStr font, float aspect, float slant, float size) {
  // The caller must set atr.file beforehand. It is kept aside here because AtrInit starts the
  // record afresh.
  TPageFile* file = atr.file;
  AtrInit(atr, kAtrDynString);
  atr.file = file;
  Str255 name;
  LabelName(n, name);
  StrFromView(atr.name, kAtrNameLen, StrView(name));
  std::string oem;
  // Attribute texts are stored as OEM; RoomLabelsRefresh turns them back before it calls here
  // again.
  AnsiToOemStr(StrView(text), oem);
  StrFromView(atr.s.str, kAtrStrLen, oem);
  StrFromView(atr.s.font, 8, StrView(font));
  atr.visible = 1;
  atr.txtang = angle;
  atr.txtcolor = colour;
  atr.positn = position;
  atr.txtaspect = aspect;
  atr.txtslant = slant;
  atr.txtsize = size;
}

bool AtrNumberedDelete(const TLglAddr& entAddr, int16_t n) {
  TEntRec e{};
  if (!EntGet(e, entAddr)) return false;
  TAtrRec atr{};
  if (!AtrFindNumbered(e, n, atr)) return false;
  if (!AtrDelete(atr, e.firstAtr, e.lastAtr)) return false;
  // AtrDelete works on the list ends held in e, so the entity must be written back or its stored
  // ends could still name the removed attribute.
  return EntUpdateEx(e, 2);
}

void LabelReplace(const TLglAddr& entAddr, int16_t n, PCStr text, uint8_t flag,
                  const TVec3& position, PCStr font, float angle, float aspect, float slant,
                  float size) {
  // The result is ignored because a missing label is no error: the same call then creates it.
  AtrNumberedDelete(entAddr, n);
  TEntRec e{};
  // Read only after the delete, which may have changed the ends of the attribute list that AtrAdd
  // extends.
  if (!EntGet(e, entAddr)) return;
  TAtrRec atr{};
  atr.file = e.file;
  AtrNumberedBuild(atr, n, text, angle, e.color, position, font, aspect, slant, size);
  // Set after AtrNumberedBuild, which initialises the whole record.
  atr.state = flag;
  if (AtrAdd(atr, e.firstAtr, e.lastAtr)) EntUpdateEx(e, 2);
}

void RoomLabelsRefresh(TEntRec& ent, float length, float area) {
  if (!IsNil(ent.layer)) {
    TLyrRec l{};
    // Labels on a layer that cannot be read or used stay as they are. A nil layer skips this test.
    if (!GetLyrFrom(ent.file, ent.layer, l) || !LyrIsUsable(l)) return;
  }
  // Values 6 (area) and 7 (length) must be in place before ExpandDisAreaTag runs below;
  // MeasureLabel uses the same numbers.
  ExprSetSysValue(6, area);
  ExprSetSysValue(7, length);
  // Copied because ent itself is read again inside the loop.
  const TLglAddr at = ent.own;
  for (int16_t n = 2; n <= 3; ++n) {
    TAtrRec atr{};
    // A label with bit 0 of its state set is left out of the refresh.
    if (!AtrFindNumbered(ent, n, atr) || (atr.state & 1)) continue;
    // The stored text is OEM; the label is built from ANSI again.
    std::string ansi;
    OemToAnsiStr(StrView(atr.s.str), ansi);
    Str255 text(ansi), cleared, expanded;
    TagValueClear(text, cleared);
    // Nothing has been deleted yet, so a text that does not expand leaves the old label in place.
    if (ExpandDisAreaTag(cleared, expanded) != 0) continue;
    TLabelParams p;
    // Must come before the delete: afterwards LabelParams would find no label and fall back to the
    // room settings, losing its own angle and style.
    LabelParams(ent, n, p);
    const TVec3 pos = atr.positn;
    if (!AtrNumberedDelete(at, n)) continue;
    LabelReplace(at, n, expanded, atr.state, pos, p.font, p.angle, p.aspect, p.slant, p.size);
    // The next pass searches from ent.firstAtr, which the replacement may have changed.
    EntGetChecked(ent, at);
  }
  EntGetChecked(ent, at);
}

// Measures on a text entity that exists only in memory; nothing is stored in the drawing.
float TextBoxWidth(PCStr text, float size) {
  TEntRec t{};
  EntInit(t, 7);
  t.text.start = TVec3{0, 0, 0};
  t.text.ang = 0;
  EntTextApplyStyle(t, 0);
  if (KernelGlobals) {
    t.text.base = KernelGlobals->CurBase;
    t.text.hite = KernelGlobals->CurHite;
  }
  // Set after the style is applied, so the caller's size is the one measured.
  t.text.txtsiz = size;
  StrFromView(t.text.txt, 255, StrView(text));
  TVec3 c[4];
  EntTextBox(t, c);
  // The length of the box edge from corner 0 to corner 1, which is the width as the text is laid
  // out at angle 0.
  return std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
}

namespace {

void MeasureLabel(bool area, const TEntRec& polyline, PCStr text, PStr out, int cap) {
  float v = 0;
  bool ok = area ? PlineArea(polyline, v, true) : PlineLength(polyline, v, true);
  // A polyline that cannot be measured gives an empty text and leaves the system values untouched.
  if (!ok) {
    StrFromView(out, cap, "");
    return;
  }
  ExprSetSysValue(area ? 6 : 7, v);
  ExpandDisAreaTag(text, out, cap);
}

void ShowFour(int16_t m1, const std::string& v1, int16_t m2, const std::string& v2) {
  Str255 s;
  GetMsgText(m1, s, 255);
  // The first label is copied into t here because s is used again for the second.
  std::string t = s.str() + v1;
  GetMsgText(m2, s, 255);
  t += s.str() + v2;
  Str255 out(t);
  ShowInfoText(out);
}

}  // namespace

void PlineAreaLabel(const TEntRec& polyline, PCStr text, PStr out, int cap) {
  MeasureLabel(true, polyline, text, out, cap);
}

void PlineLengthLabel(const TEntRec& polyline, PCStr text, PStr out, int cap) {
  MeasureLabel(false, polyline, text, out, cap);
}

void InfoLengthArea(float length, float area) {
  Str255 l, a;
  LenToStr(l, length);
  // Shown without its sign, while InfoVolumeArea shows its area as given.
  AreaToStr(a, std::fabs(area));
  ShowFour(kMsgLength, l.str(), kMsgArea, a.str());
}

void InfoVolumeArea(float area, float volume) {
  Str255 v, a;
  VolumeToStr(v, volume);
  AreaToStr(a, area);
  ShowFour(kMsgVolume, v.str(), kMsgVolumeArea, a.str());
}

void RotateCorners4By(TVec3 corners[4], TMat4& m, float angle) {
  // Copied before the loop, which rewrites the corners. Corner 0 is the pivot and so keeps its
  // place; m is left with the turn for the caller.
  const TVec3 pivot{corners[0].x, corners[0].y, 0};
  MatrixSetRotateAbout(m, pivot, 2, angle);
  for (int i = 0; i < 4; ++i) {
    TVec3 q;
    MatrixTransform(corners[i], m, q);
    corners[i].x = q.x, corners[i].y = q.y;  // a turn about the plan axis keeps z
  }
}

void RotateCorners4(TVec3 corners[4], TMat4& m, float angleTo, float angleFrom) {
  // Corners laid out at angleFrom end up at angleTo: from 0.5 to 2 they turn by 1.5.
  RotateCorners4By(corners, m, angleTo - angleFrom);
}

void AngleUpright(float& angle, const TVec3& p1, const TVec3& p2) {
  AngleReduce(angle);
  const float half = float(std::numbers::pi / 2), threeHalves = float(3 * std::numbers::pi / 2);
  // Directions pointing left are reversed so that text does not stand on its head: from (10,0) to
  // (0,0) the angle pi becomes 0. Exactly pi/2 and 3 pi/2 are kept.
  if (angle > half && angle < threeHalves) angle = Angle(p2, p1);
}

float LabelAlignToSegment(const TEntRec& polyline, const TVec3& point, TVec3 corners[4],
                          float angleFrom) {
  // Each return of 0 leaves the corners unturned, but 0 is also the angle of a level segment, so
  // the result alone does not tell the cases apart.
  if (polyline.kind != 25) return 0;
  TPolyvertRec best{};
  float bestDist = 0;
  bool found = false;
  TLglAddr at = polyline.pln.firstVert;
  // The guard ends the walk after a million vertices should the links run in a circle.
  for (int guard = 0; !IsNil(at) && guard < 1000000; ++guard) {
    TPolyvertRec v{};
    if (!PolyvertGetFrom(v, at, polyline.pln.firstVert, polyline.file)) break;
    // The closing segment counts only on a closed polyline.
    if (!(v.last && !polyline.pln.pclos)) {
      float d = PolyvertDistance(v, point);
      // The strict comparison keeps the first of several equally near segments.
      if (!found || d < bestDist) best = v, bestDist = d, found = true;
    }
    at = v.next;
  }
  // When the nearest segment is an arc, no straight one farther away is tried.
  if (!found || PolyvertIsArc(best)) return 0;
  float angle = Angle(best.point, best.nextPoint);
  AngleUpright(angle, best.point, best.nextPoint);
  TMat4 m;
  RotateCorners4(corners, m, angle, angleFrom);
  return angle;
}
