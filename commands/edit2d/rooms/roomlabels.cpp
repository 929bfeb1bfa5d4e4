// The room labels and settings as the other commands use them: the settings
// read, the label lines' values, the label boxes and positions, the
// measure texts, a room retraced and its labels renewed (see roomcmd.h).
#include "commands/edit2d/rooms/roomcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/expansion/transform.h"
#include "kernel/database/entops.h"
#include "kernel/database/layerops.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"
#include "commands/edit2d/rooms/roomstate.h"

using namespace room;

void RoomSettingsGet(TRoomSettings& r) {
  // Cleared first, so a block that is not read holds zeros and no leftover bytes.
  std::memset(&r, 0, sizeof r);
  uint8_t v9 = 0, v10 = 0, v11 = 0, v18 = 0;
  // All four blocks must be there and of version 2. One missing or older block replaces all four
  // with the defaults, so old and new values are never mixed.
  const bool ok = IdBlockGet(kRoomBlock9, r.b9, 76, v9) && IdBlockGet(kRoomBlock10, r.b10, 74, v10) &&
                  IdBlockGet(kRoomBlock11, r.b11, 74, v11) &&
                  IdBlockGet(kRoomBlock18, r.b18, 72, v18) && v9 == 2 && v10 == 2 && v11 == 2 && v18 == 2;
  if (!ok) InitIdBlocks9to18(r.b9, r.b10, r.b11, r.b18);
}

bool RoomSettingsPut(const TRoomSettings& r) { return PutIdBlocks9to18(r.b9, r.b10, r.b11, r.b18); }

void RoomLabelPut(const TLglAddr& room, int16_t n, const std::string& text, uint8_t flag, const TVec3& position,
                  const std::string& style, float angle, float aspect, float slant, float size) {
  // The old line goes before the room is read. The record then holds the attribute chain as it is
  // after the deletion; read earlier, its firstAtr and lastAtr could point to the deleted line.
  AtrNumberedDelete(room, n);
  TEntRec e{};
  if (!EntGet(e, room)) return;
  TAtrRec atr{};
  atr.file = e.file;
  // Built with an empty text, which is filled in directly afterwards.
  AtrNumberedBuild(atr, n, Str255(""), angle, e.color, position, Str255(style), aspect, slant, size);
  StrFromView(atr.s.str, kAtrStrLen, text);  // kept in the drawing's code page as it comes
  atr.state = flag;
  // AtrAdd works on the chain ends in e, so the room has to be written back for the new line to
  // belong to it. When adding fails the room is left alone.
  if (AtrAdd(atr, e.firstAtr, e.lastAtr)) EntUpdateEx(e, 2);
}

TRoomLine RoomLineValues(const TRoomSettings& r, int n) {
  TRoomLine l{};
  // One offset raises all lines alike: a stored height of 2.5 with an offset of 0.5 gives 3.0.
  const float offset = F32(r.b11 + 4);
  switch (n) {
    case 1:
      l = {r.b9[1] != 0, F32(r.b10), F32(r.b18), F32(r.b18 + 28), F32(r.b18 + 58), Str(r.b18 + 8)};
      break;
    case 2:
    case 3:
      l = {r.b9[n] != 0, F32(r.b10 + 4), F32(r.b18 + 4), F32(r.b18 + 32), F32(r.b18 + 62), Str(r.b18 + 18)};
      break;
    default:
      l = {r.b18[70] != 0, F32(r.b18 + 54), F32(r.b18 + 36), F32(r.b18 + 50), F32(r.b18 + 66), Str(r.b18 + 40)};
      break;
  }
  l.height += offset;
  // A factor of zero or less would flatten the text or put lines on top of each other, so it
  // counts as 1.
  if (l.spacing <= 0) l.spacing = 1;
  if (l.aspect <= 0) l.aspect = 1;
  return l;
}

TRoomLine RoomLineStored(const TRoomSettings& r, int n) {
  TRoomLine l = RoomLineValues(r, n);
  // Takes the offset off again, so the result can go back through RoomLineStore. Storing the
  // height from RoomLineValues instead would add the offset once more on each round.
  l.height -= F32(r.b11 + 4);
  return l;
}

void RoomLineStore(TRoomSettings& r, int n, const TRoomLine& l) {
  // A name is a length byte and eight characters. Longer names are cut and shorter ones filled
  // with zeros, so nothing of the previous name remains.
  auto style = [](uint8_t* p, const std::string& name) {
    const size_t len = std::min<size_t>(name.size(), 8);
    p[0] = uint8_t(len);
    std::memset(p + 1, 0, 8);
    std::memcpy(p + 1, name.data(), len);
  };
  switch (n) {
    case 1:
      PutF32(r.b10, l.height), PutF32(r.b18, l.slant), PutF32(r.b18 + 28, l.aspect), PutF32(r.b18 + 58, l.spacing);
      style(r.b18 + 8, l.style);
      break;
    case 2:
    case 3:
      PutF32(r.b10 + 4, l.height), PutF32(r.b18 + 4, l.slant), PutF32(r.b18 + 32, l.aspect);
      PutF32(r.b18 + 62, l.spacing);
      style(r.b18 + 18, l.style);
      break;
    default:
      PutF32(r.b18 + 54, l.height), PutF32(r.b18 + 36, l.slant), PutF32(r.b18 + 50, l.aspect);
      PutF32(r.b18 + 66, l.spacing);
      style(r.b18 + 40, l.style);
      break;
  }
}

std::string TagPreviewFill(const std::string& tmpl, bool area, float value) {
  std::string t = tmpl;
  // With the value text 12.5, "A {area:x|} m" becomes "A {area:x|12.5} m", then "A 12.5} m" and at
  // last "A 12.5 m". The value goes in behind the bar, so the bar's position still holds for the
  // erase below.
  const size_t bar = t.find('|');
  if (bar == std::string::npos) return t;
  Str255 v;
  if (area) v = TagAreaText(value);  // as the label will give it
  else LenToStr(v, value);
  t.insert(bar + 1, StrStd(v));
  const size_t open = t.find('{');
  // A brace that opens only after the bar is left in place; its distance to the bar would not be a
  // valid length.
  if (open != std::string::npos && open <= bar) t.erase(open, bar + 1 - open);
  const size_t close = t.find('}');
  if (close != std::string::npos) t.erase(close, 1);
  return t;
}

int16_t RecordKindToStyle(int16_t kind) { return kind == 2 ? 5 : kind == 3 ? 6 : 4; }
int RecordKindToLine(int16_t kind) { return kind == 2 ? 1 : kind == 3 ? 2 : 4; }

TRoomLabelStyleForm& RoomLabelStyleForm() {
  // One slot for the whole program, handed out by reference so that the form can be installed
  // through it. It is null until then, which is why SettingsAnswer tests it before the call.
  static TRoomLabelStyleForm form = nullptr;
  return form;
}

namespace {
// The outline of a text at the zero point in a label line's values.
void LineTextBox(const TRoomLine& l, const std::string& text, TVec3 box[4]) {
  // A text entity made only to be measured; it is not added to the drawing.
  TEntRec t;
  EntInit(t, VXEntTxt);
  t.text.start = TVec3{0, 0, 0};
  t.text.ang = 0;
  t.text.txtsiz = l.height;
  t.text.aspect = l.aspect;
  t.text.slant = l.slant;
  ShortStr<8> font;
  // A line without a style name is measured in the drawing's own text font.
  StrFromView(font, 8, l.style.empty() ? StrStd(DwgTextParams(0).font) : l.style);
  if (ITextFontPort* fonts = TextFontPort()) t.text.fontNum = fonts->FontIndex(font);
  StrFromView(t.text.txt, 255, text);
  EntTextBox(t, box);
}
}  // namespace

void RoomLabelBox(TVec3 box[4], const TRoomSettings& r, const std::string texts[4]) {
  TVec3 a{0, 0, 0}, b{0, 0, 0};
  // Starts below zero so that the first line switched on is taken even if its text has no extent.
  // With no line on, all corners stay at the zero point.
  float widest = -1, total = 0;
  for (int n : {4, 1, 2, 3}) {
    const TRoomLine l = RoomLineValues(r, n);
    if (!l.on) continue;
    TVec3 t[4];
    LineTextBox(l, texts[n - 1], t);
    const float diag = std::hypot(t[2].x - t[0].x, t[2].y - t[0].y);
    if (diag > widest) widest = diag, a = t[0], b = t[1];
    total += n == 3 ? l.height : l.height * l.spacing;
  }
  box[0] = a;
  box[1] = b;
  box[2] = TVec3{b.x, b.y + total, 0};
  box[3] = TVec3{a.x, a.y + total, 0};
}

void RoomLineOneBox(TVec3 box[4], const TRoomSettings& r, const std::string& text1, const TVec3& base) {
  const TRoomLine l1 = RoomLineValues(r, 1);
  std::string padded = l1.on ? text1 : std::string();
  if (padded.size() < 8) padded.resize(8, ' ');
  TVec3 t[4];
  LineTextBox(l1, padded, t);
  const TVec3 A = t[0];
  const float L = std::hypot(t[2].x - t[0].x, t[2].y - t[0].y);
  const float H = l1.height;
  box[0] = TVec3{base.x + A.x, base.y + A.y, 0};
  box[1] = TVec3{base.x + A.x + L, base.y + A.y, 0};
  box[2] = TVec3{base.x + A.x + L, base.y + A.y + H, 0};
  box[3] = TVec3{base.x + A.x, base.y + A.y + H, 0};
}

void RoomLabelPositions(const TRoomSettings& r, float angle, const TVec3& base, TVec3 at[4]) {
  const float c = std::cos(angle), sn = std::sin(angle);
  float up = 0;  // the running height above the base point in the block's frame
  static constexpr int kOrder[4] = {3, 2, 1, 4};
  for (int i = 0; i < 4; ++i) {
    const int n = kOrder[i];
    // Moves up by the running height along the block's own vertical: at angle 0 that is (0, up),
    // at 90 degrees (-up, 0).
    at[n - 1] = TVec3{base.x - sn * up, base.y + c * up, base.z};
    if (!RoomLineValues(r, n).on) continue;
    if (i < 3) {
      const TRoomLine next = RoomLineValues(r, kOrder[i + 1]);
      up += next.height * next.spacing;
    }
  }
}

void RoomLabelWrite(const TLglAddr& room, const TRoomSettings& r, const std::string texts[4], float angle,
                    const TVec3& base) {
  TEntRec e{};
  if (!EntGet(e, room)) return;
  EditDraw(e, 0);
  TVec3 at[4];
  RoomLabelPositions(r, angle, base, at);
  for (int n = 1; n <= 4; ++n) {
    const TRoomLine l = RoomLineValues(r, n);
    if (!l.on) {
      AtrNumberedDelete(room, int16_t(n));
      continue;
    }
    RoomLabelPut(room, int16_t(n), texts[n - 1], 0, at[n - 1], l.style, angle, l.aspect, l.slant, l.height);
  }
  // Read again before drawing, because deleting and adding lines changed the stored attribute
  // chain and e still holds the old one.
  if (EntGet(e, room)) EditDraw(e, 1);
}

bool RoomMeasureTexts(const TEntRec& room, const TRoomSettings& r, std::string& areaText, std::string& perimeterText) {
  float area = 0, perimeter = 0;
  Measure(room, area, perimeter);
  // The templates refer to these two values, so they must be set before the tags are expanded. The
  // area is taken without its sign.
  ExprSetSysValue(6, std::fabs(area));
  ExprSetSysValue(7, perimeter);
  Str255 out;
  // Both templates are expanded even if the first fails, so both texts are filled in whatever the
  // function returns.
  const bool a = ExpandDisAreaTag(Str255(Str(r.b10 + 8)), out) == 0;
  Str255 shown;
  BraceGroupStrip(out, shown);
  areaText = StrStd(shown);
  const bool p = ExpandDisAreaTag(Str255(Str(r.b11 + 8)), out) == 0;
  BraceGroupStrip(out, shown);
  perimeterText = StrStd(shown);
  return a && p;
}

bool RoomRetrace(TEntRec& room, const TRoomSettings& r) {
  // The construction group is current while the scan is set up; the change to the room group comes
  // only after the anchor is found.
  if (!GroupCurrent(ZoneGroupCON)) return false;
  TEntScan scan;
  ScanInit(scan);
  // The anchor: line 1's place when it lies inside the room, else the mean
  // of the room's corners.
  TVec3 anchor{};
  TAtrRec a{};
  if (AtrFindNumbered(room, 1, a) && PlinePointInside(room, a.positn, false) > 0) {
    anchor = a.positn;
  } else {
    std::vector<std::vector<TVec3>> loops;
    PlineLoops(room, loops);
    if (loops.empty()) return false;
    // The mean of the first loop's corners: (0,0), (4,0), (4,2) and (0,2) give (2,1).
    for (const TVec3& p : loops[0]) anchor.x += p.x, anchor.y += p.y;
    anchor.x /= float(loops[0].size());
    anchor.y /= float(loops[0].size());
  }
  // Must come before DwgCurLayer below, so that the new outline is made on the room layer.
  if (!GroupCurrent(ZoneGroupROM)) return false;
  UndoNoteChanged(room);
  EditDraw(room, 0);
  TLglAddr addr{};
  float area = 0, perimeter = 0;
  const TLglAddr layer = DwgCurLayer();
  if (!BoundaryPolyline(Method(r), anchor, scan, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight), addr, layer,
                        area, perimeter)) {
    EditDraw(room, 1);  // a room that cannot be traced again keeps its outline
    return true;
  }
  LyrEndLastGroup(layer);
  TEntRec fresh{};
  if (!EntGet(fresh, addr)) return true;
  // The room takes the new outline; it keeps its CADID, labels and holes.
  PolyvertDeleteAll(room.file, room.pln.firstVert, room.pln.lastVert);
  // Only the vertex chain changes hands; the old vertices were deleted just before, while the room
  // still pointed to them.
  room.pln.firstVert = fresh.pln.firstVert;
  room.pln.lastVert = fresh.pln.lastVert;
  room.pln.pclos = 1;
  EntUpdate(room);
  // The helper polyline must let go of the vertices, and be stored that way, before it is deleted.
  // Otherwise deleting it could take the vertices the room now uses.
  SetNil(fresh.pln.firstVert);
  SetNil(fresh.pln.lastVert);
  EntUpdate(fresh);
  EntDelete(fresh);
  EntGet(room, room.own);
  return true;
}

void RoomLabelsRenew(TEntRec& room, const TRoomSettings& r) {
  std::string texts[4];
  TAtrRec a{};
  TVec3 base{};
  float angle = 0;
  bool placed = false;
  if (AtrFindNumbered(room, 3, a)) {
    base = a.positn, angle = a.txtang, placed = true;
  } else if (AtrFindNumbered(room, 2, a)) {
    base = a.positn, angle = a.txtang, placed = true;
  }
  if (!placed) {
    std::vector<std::vector<TVec3>> loops;
    PlineLoops(room, loops);
    if (!loops.empty()) {
      for (const TVec3& p : loops[0]) base.x += p.x, base.y += p.y;
      base.x /= float(loops[0].size());
      base.y /= float(loops[0].size());
    }
  }
  for (int n : {1, 4})
    if (AtrFindNumbered(room, int16_t(n), a)) texts[n - 1] = StrStd(a.s.str);
  RoomMeasureTexts(room, r, texts[1], texts[2]);
  RoomLabelWrite(room.own, r, texts, angle, base);
  EntGet(room, room.own);
}
