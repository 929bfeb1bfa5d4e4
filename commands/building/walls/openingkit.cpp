// The working parts of the wall opening command.
#include "commands/building/walls/openingkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "commands/building/walls/wallkit.h"
#include "commands/building/walls/wallsettings.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/textgrid.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "platform/text/codepage.h"

namespace openingkit {

namespace {

// The texts of these messages serve as link names: they are passed to LinkRecord, DbLinkSetCurrent
// and DbLinkDefGet, so changing a text changes which link is looked up.
constexpr int16_t kMsgDoorLink = 2738, kMsgWindowLink = 2737, kMsgOtherLink = 2739, kMsgNicheLink = 2740;
constexpr int16_t kMsgWindowJambLink = 2748, kMsgDoorJambLink = 2749;
constexpr int16_t kMsgFixed = 5908, kMsgDouble = 5909;
constexpr float kPi = std::numbers::pi_v<float>;

using wallkit::MsgText;

std::string Dis(float v) {
  Str255 t;
  MsgAddDisSigned(t.b, 255, true, v);
  return t.str();
}

bool IsDoor(int16_t kind) { return kind == 1 || kind == 2; }

// Kind 7 has no link and gives 0. OpeningLinkSelect then leaves the current link alone, and
// OpeningValuesFromDbLink returns without asking the catalogue.
int16_t KindLinkMsg(int16_t kind) {
  if (IsDoor(kind)) return kMsgDoorLink;
  if (kind == 3) return kMsgWindowLink;
  if (kind == 4) return kMsgOtherLink;
  if (kind == 5 || kind == 6) return kMsgNicheLink;
  return 0;
}

int16_t SecondLinkMsg(int16_t kind) {
  if (IsDoor(kind)) return kMsgDoorJambLink;
  if (kind == 3) return kMsgWindowJambLink;
  return 0;
}

int16_t KindNameMsg(int16_t kind) {
  if (IsDoor(kind)) return 5874;
  if (kind == 3) return 5875;
  if (kind == 4) return 5876;
  return 5877;
}

constexpr int16_t kMsgHeadAboveWall = 8688, kMsgSillNegative = 8689;

// An empty part has to be refused here, because find("") succeeds at position 0 and an empty
// marker text would then match every record.
bool Contains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

}  // namespace

// ---- Settings and the values of a kind ---------------------------------------------------

void OpeningSettingsDefaults(TOpeningSettings& s) {
  // The window sill and head and the door head come from the wall settings, the same three values
  // OpeningSettingsPut stores there when block 7 cannot be written, so they survive such a
  // failure.
  const TWallSettings w = WallSettingsGet();
  const float width = WallWidthCurrent();
  const int16_t pen = Dwg() ? Dwg()->pen.color : 15;
  s = TOpeningSettings{};
  s.kind = 1;
  s.one = 1;
  s.winSill = w.winSillDefault;
  s.winHead = w.winHeadDefault;
  s.winDepth = width / 2;
  s.doorSill = 0;
  s.doorHead = w.doorHeadDefault;
  s.doorDepth = width / 2;
  s.otherSill = 0;
  // By default the further kinds reach from the wall's base up to the usual window sill, across
  // the full wall width.
  s.otherHead = w.winSillDefault;
  s.otherDepth = width;
  s.winColour = s.doorColour = s.otherColour = pen;
  s.seriesCount = 1;
  // OpeningCreateSeries compares the mode with 0 only, so 255 works as spacing, not as gap.
  s.seriesMode = 255;
}

void OpeningSettingsGet(TOpeningSettings& s) {
  if (!GetIdBlock7(&s)) OpeningSettingsDefaults(s);
  // A kind outside 1 to 7 would fall through to the "other" values in the functions below, so a
  // block read with one is brought back to a door.
  if (s.kind < 1 || s.kind > 7) s.kind = 1;
  if (s.seriesCount < 1) s.seriesCount = 1;
}

void OpeningSettingsPut(const TOpeningSettings& s) {
  TOpeningSettings out = s;
  out.one = 1;
  if (PutIdBlock7(&out)) return;
  TWallSettings w = WallSettingsGet();
  w.winSillDefault = s.winSill;
  w.winHeadDefault = s.winHead;
  w.doorHeadDefault = s.doorHead;
  WallSettingsPut(w);
}

float OpeningSillGet(const TOpeningSettings& s, int16_t kind) {
  return IsDoor(kind) ? s.doorSill : kind == 3 ? s.winSill : s.otherSill;
}
float OpeningHeadGet(const TOpeningSettings& s, int16_t kind) {
  return IsDoor(kind) ? s.doorHead : kind == 3 ? s.winHead : s.otherHead;
}
float StoredDepth(const TOpeningSettings& s, int16_t kind) {
  return IsDoor(kind) ? s.doorDepth : kind == 3 ? s.winDepth : s.otherDepth;
}
// Both arms of the conditional are lvalues, so it selects the field that the assignment writes.
// Kinds 4 to 7 share one field, and setting one of them changes the others.
void OpeningSillSet(TOpeningSettings& s, int16_t kind, float v) {
  (IsDoor(kind) ? s.doorSill : kind == 3 ? s.winSill : s.otherSill) = v;
}
void OpeningHeadSet(TOpeningSettings& s, int16_t kind, float v) {
  (IsDoor(kind) ? s.doorHead : kind == 3 ? s.winHead : s.otherHead) = v;
}
void OpeningDepthSet(TOpeningSettings& s, int16_t kind, float v) {
  (IsDoor(kind) ? s.doorDepth : kind == 3 ? s.winDepth : s.otherDepth) = v;
}

float OpeningDepthGet(const TOpeningSettings& s, int16_t kind, const TEntRec& wall) {
  const float d = StoredDepth(s, kind), w = wall.wall.Bound.Width;
  // With a wall 300 wide, a stored depth of 400 becomes 300 for kind 4 and stays 400 for a door or
  // window. Zero and negative depths of kind 4 pass through unchanged.
  if (kind == 4) return d <= 0 ? d : std::min(d, w);
  // With throughWall set the stored depth is ignored, so the opening follows the width of
  // whichever wall it is put in.
  if (kind == 5 || kind == 6) return s.throughWall ? w : std::min(d, w);
  return d;
}

int16_t KindColour(const TOpeningSettings& s, int16_t kind) {
  return IsDoor(kind) ? s.doorColour : kind == 3 ? s.winColour : s.otherColour;
}
void SetKindColour(TOpeningSettings& s, int16_t kind, int16_t colour) {
  (IsDoor(kind) ? s.doorColour : kind == 3 ? s.winColour : s.otherColour) = colour;
}

bool KeepSill(const TOpeningSettings& s) { return s.kind != 3 || s.keepSill != 0; }

int16_t FirstEdgePrompt(int16_t kind) { return IsDoor(kind) ? 2682 : kind == 3 ? 2684 : kind == 4 ? 2680 : 2678; }
int16_t SecondEdgePrompt(int16_t kind) { return IsDoor(kind) ? 2683 : kind == 3 ? 2685 : kind == 4 ? 2681 : 2679; }
int16_t SillPrompt(int16_t kind) {
  return IsDoor(kind) ? 2671 : kind == 3 ? 2672 : kind == 4 ? 6376 : kind == 7 ? 2673 : 6377;
}
int16_t HeadPrompt(int16_t kind) {
  return IsDoor(kind) ? 2674 : kind == 3 ? 2675 : kind == 4 ? 6375 : kind == 7 ? 2676 : 6378;
}

void PromptText(int16_t n, int16_t m) { ShowPromptText(Str255(MsgText(n) + " " + MsgText(m))); }

void OpeningInfo(const TOpeningSettings& s, const TEntRec* wall, float dbWidth) {
  const int16_t k = s.kind;
  std::string t = MsgText(5850) + " " + Dis(OpeningSillGet(s, k)) + "  " + MsgText(5851) + " " + Dis(OpeningHeadGet(s, k)) +
                  "  " + MsgText(5855) + " " + Dis(s.floorOffset > 0 ? s.floorOffset : 0);
  if (dbWidth > 0) t += "  " + MsgText(5919) + " " + Dis(dbWidth);
  if (k >= 1 && k <= 3) t += "  " + MsgText(6395) + " " + Dis(wall ? OpeningDepthGet(s, k, *wall) : StoredDepth(s, k));
  ShowInfoText(Str255(t));
}

void OpeningSeriesInfo(int16_t kind, int16_t count) {
  std::string t = MsgText(IsDoor(kind) ? 6419 : kind == 3 ? 6420 : kind == 4 ? 6421 : 6422);
  // Only the first '#' is replaced by the number; a message without one is shown as it is.
  const size_t at = t.find('#');
  if (at != std::string::npos) t.replace(at, 1, std::to_string(count));
  ShowInfoText(Str255(t));
}

// ---- Database links and the catalogue ----------------------------------------------------

void OpeningLinkSelect(int16_t kind) {
  if (const int16_t m = KindLinkMsg(kind)) DbLinkSetCurrent(Str255(MsgText(m)));
}

bool SecondLinkRecord(int16_t kind, TOpeningRecord& rec) {
  const int16_t m = SecondLinkMsg(kind);
  return m && OpeningCatalogue().LinkRecord(MsgText(m), rec);
}

bool SecondLinkSelect(int16_t kind) {
  const int16_t m = SecondLinkMsg(kind);
  // Only the answer 1 counts as success; any other result is reported as false.
  return m && DbLinkSetCurrent(Str255(MsgText(m))) == 1;
}

void SetJambDepth(TOpeningSettings& s, int16_t kind, float depth) { OpeningDepthSet(s, kind, depth); }

void OpeningValuesFromDbLink(TOpeningSettings& s, bool keepSill, float& dbWidth) {
  // Cleared before the first return, so a width from an earlier opening cannot carry over when
  // there is no link or no record.
  dbWidth = 0;
  if (!DbLinkAuto()) return;
  const int16_t m = KindLinkMsg(s.kind);
  TOpeningRecord rec;
  if (!m || !OpeningCatalogue().LinkRecord(MsgText(m), rec)) return;
  const bool applies = Contains(rec.kindText, MsgText(kMsgFixed));
  // The record decides between 1 and 2 each time: a double door goes back to 1 when its record
  // lacks the marker. Both kinds share sill, head and depth, so the switch loses no values.
  if (IsDoor(s.kind)) s.kind = Contains(rec.kindText, MsgText(kMsgDouble)) ? 2 : 1;
  // The width needs the fixed-size marker, while the height below is taken from any record that
  // has one.
  if (applies && rec.hasWidth) dbWidth = rec.width;
  if (!rec.hasHeight) return;
  // With a record height of 1200, a kept sill of 900 gives a head of 2100; a kept head of 2100
  // gives a sill of 900.
  if (keepSill) OpeningHeadSet(s, s.kind, OpeningSillGet(s, s.kind) + rec.height);
  else OpeningSillSet(s, s.kind, OpeningHeadGet(s, s.kind) - rec.height);
}

void DepthFromCatalogue(TOpeningSettings& s) {
  ShortStr<8> cur;
  DbLinkCurrentName(cur, 8);
  const std::string name = cur.str();
  int16_t kind = 0;
  // The current name was fetched with room for 8 characters, so the message texts are cut to 8
  // before comparing. A longer link name would otherwise never match.
  if (name == MsgText(kMsgWindowJambLink).substr(0, 8)) kind = 3;
  else if (name == MsgText(kMsgDoorJambLink).substr(0, 8)) kind = 1;
  if (!kind) return;
  TOpeningRecord rec;
  if (!OpeningCatalogue().LinkRecord(name, rec) || !rec.hasDepth) return;
  OpeningDepthSet(s, kind, rec.depth);
  ShowInfoText(Str255(MsgText(6396) + " " + Dis(rec.depth) + MsgText(6397)));
}

void OpeningLinksShow(int16_t kind) {
  TTextConsole* con = TextConsole();
  if (!con || !DbLinkAuto()) return;
  con->CrtWriteMarked(15, 5, Str255(MsgText(6540)), false);
  // Each link takes two rows: table and key on r, the ext text on r + 1. The calls below therefore
  // use rows 6 and 8. A link without a definition leaves its rows unwritten.
  auto row = [&](int16_t linkMsg, int16_t label, int16_t r) {
    ShortStr<80> table, ext, text;
    int16_t recNo = 0;
    if (!DbLinkDefGet(Str255(MsgText(linkMsg)), table, ext, recNo, text)) return;
    std::string key = text.str().substr(0, 8);
    key = plat::UpperText(plat::kAsciiCase, key);
    con->CrtWriteMarked(15, r, Str255(MsgText(label) + " " + table.str() + "." + key), false);
    con->CrtWriteMarked(15, int16_t(r + 1), Str255(MsgText(6542) + " " + ext.str()), false);
  };
  if (const int16_t m = KindLinkMsg(kind)) row(m, 6541, 6);
  if (const int16_t m = SecondLinkMsg(kind)) row(m, 6543, 8);
}

// ---- Creating --------------------------------------------------------------------------------

TVec3 PointOnFace(const TWaCo& w, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(w, p, q);
  // In the wall's system x runs across the wall and y along it, with the faces half a width either
  // side of Axis. With Axis 0 and width 300, x = 40 goes to 150 and x = -40 to -150; a point
  // exactly on the axis goes to the positive side.
  q.x = q.x >= w.Axis ? w.Axis + w.Width / 2 : w.Axis - w.Width / 2;
  TVec3 out;
  WaCo2Wrld(w, q, out);
  out.z = p.z;
  return out;
}

// Negative results mean that no opening may be made, while 1 still lets it be made with a warning.
// The tests run in that order, so two coinciding edges outside the wall give -2.
int16_t OpeningCheck(const TWaCo& w, const TVec3& a, const TVec3& b, float sill, float head) {
  TVec3 qa, qb;
  Wrld2WaCo(w, a, qa);
  Wrld2WaCo(w, b, qb);
  if (std::hypot(a.x - b.x, a.y - b.y) <= 1e-6f) return -2;
  // The tolerance grows with the wall's coordinates: Back 0 and Front 5000 allow 0.005, so an edge
  // set exactly at the wall's end is not refused for rounding.
  const float tol = std::fabs(w.Back + w.Front) / 1e6f;
  for (float y : {qa.y, qb.y})
    if (y < w.Back - tol || y > w.Front + tol) return -1;
  if (sill < 0 || w.Hite - w.Base < head) return 1;
  return 0;
}

bool OpeningPartAdd(const TOpeningSettings& s, TEntRec& wall, const TVec3& a, const TVec3& b, const TVec3& c,
                    TEntRec& o) {
  const int16_t k = s.kind;
  const float sill = OpeningSillGet(s, k), head = OpeningHeadGet(s, k), depth = OpeningDepthGet(s, k, wall);
  const float floor = s.floorOffset > 0 ? s.floorOffset : 0;
  const TWaCo& w = wall.wall.Bound;
  TVec3 qa, qb, qc;
  Wrld2WaCo(w, a, qa);
  Wrld2WaCo(w, b, qb);
  Wrld2WaCo(w, c, qc);
  EntInit(o, VXEntWallOpen);
  // The opening starts as a copy of the wall's system and so shares its axis and shape; only its
  // extent, hinge and levels are replaced. Sorting the two edges lets them come in either order,
  // and qa still tells which was first.
  o.wopen.Bound = w;
  o.wopen.Bound.Back = std::min(qa.y, qb.y);
  o.wopen.Bound.Front = std::max(qa.y, qb.y);
  o.wopen.Bound.Hinge = 0;
  // The hinge sits at the first edge, on the third point's side.
  const bool aRight = qa.x >= w.Axis, cRight = qc.x >= w.Axis;
  // Shifting by a whole width changes sides without touching the position along the wall: with
  // Axis 0 and width 300, a first edge at x = -150 goes to 150 when the third point lies on the
  // right.
  if (aRight != cRight) qa.x += cRight ? w.Width : -w.Width;
  WaCoSetHinge(o.wopen.Bound, qa);
  // A window also sets the wall's own right-hand bit to the opposite of its own, leaving the
  // wall's other hinge bits alone. This has to happen before EntUpdate writes the wall.
  if (k == 3) wall.wall.Bound.Hinge = uint16_t((wall.wall.Bound.Hinge & ~kHingeRight) |
                                               ((o.wopen.Bound.Hinge & kHingeRight) ? 0 : kHingeRight));
  // Base and Hite are levels, not heights. With a wall base of 0 and a floor offset of 150, a sill
  // of 900 and head of 2100 give 1050 and 2250. A zero sill starts at the wall's base itself,
  // without the floor offset.
  o.wopen.Bound.Base = std::fabs(sill) > 1e-6f ? w.Base + floor + sill : w.Base;
  o.wopen.Bound.Hite = w.Base + floor + head;
  o.wopen.Kind = k;
  o.wopen.Depth = depth;
  o.wopen.FloorOffset = floor;
  if (!WallPartAdd(o, wall)) return false;
  EntUpdate(wall);
  return true;
}

bool OpeningCreate(const TOpeningSettings& s, TEntRec& wall, const TVec3& a, const TVec3& b, const TVec3& c) {
  const int16_t k = s.kind;
  const float sill = OpeningSillGet(s, k), head = OpeningHeadGet(s, k), depth = OpeningDepthGet(s, k, wall);
  const float floor = s.floorOffset > 0 ? s.floorOffset : 0;
  const TWaCo& w = wall.wall.Bound;
  const int16_t check = OpeningCheck(w, a, b, sill, head);
  if (check == -2) {
    InfoMsg(kMsgOpeningNoWidth);
    return false;
  }
  if (check == -1) {
    InfoMsg(kMsgOpeningOutsideWall);
    return false;
  }
  TEntRec o;
  // The two DrawEnt calls bracket the change. The closing one stands outside the success branch,
  // so a wall that refused the opening is drawn again as well.
  DrawEnt(wall, 0, 0);
  const bool added = OpeningPartAdd(s, wall, a, b, c, o);
  if (added) {
    // Only the new opening is noted here. The wall changes too, so the caller must have noted it
    // beforehand, as OpeningCreateSeries does.
    UndoNoteAdded(o);
    if (DbLinkAuto()) {
      EntApplyCurrentDbLink(o);
      EntApplyNumberedDbLink(o);
      if (DbLinkDefault() == 1) EntApplyDefaultDbLink(o);
      if (k >= 1 && k <= 3) {
        IOpeningCatalogue& cat = OpeningCatalogue();
        const int16_t jk = k == 3 ? 3 : 1;
        const std::string wallElem = cat.WallElement();
        // Both door kinds use jamb kind 1. A current jamb that is not registered for the current
        // wall element is replaced by the registered one before the jamb link is attached to the
        // opening.
        if (!cat.JambFitsWall(jk, cat.JambElement(jk), wallElem)) cat.SetJambElement(jk, cat.JambForWall(jk, wallElem));
        EntSetDbLinkFromDef(o, Str255(MsgText(SecondLinkMsg(k))));
      }
    }
    std::string t = MsgText(KindNameMsg(k)) + " " + MsgText(5878) + " " + Dis(sill) + MsgText(5879) + " " + Dis(head);
    if (floor > 0) t += MsgText(5880) + " " + Dis(floor);
    t += MsgText(5881) + " " + Dis(depth) + MsgText(5882);
    if (check == 1) {
      t += " " + MsgText(KindNameMsg(k)) + MsgText(6528);
      // What does not fit, and where it is set.
      const std::string cause = sill < 0 ? wallkit::MsgWith(kMsgSillNegative, {Dis(sill)})
                                         : wallkit::MsgWith(kMsgHeadAboveWall, {Dis(w.Hite - w.Base), Dis(head)});
      t += " " + cause;
    }
    ShowInfoText(Str255(t.substr(0, 255)));
  }
  DrawEnt(wall, 1, 0);
  return added;
}

int16_t OpeningCreateSeries(TOpeningSettings& s, TEntRec& wall, TVec3 a, TVec3 b, const TVec3& c, float& dbWidth,
                            int16_t count) {
  // This comes first because the record may change the kind, the sill and the head, which the
  // check and the creation below rely on.
  OpeningValuesFromDbLink(s, KeepSill(s), dbWidth);
  const TWaCo& w = wall.wall.Bound;
  TVec3 qa, qb;
  Wrld2WaCo(w, a, qa);
  Wrld2WaCo(w, b, qb);
  if (dbWidth > 0) {
    const float sign = qb.y < qa.y ? -1.0f : 1.0f;
    // With a catalogue width the second edge only gives the direction. On a straight wall, edges
    // at 1000 and 1500 with a width of 900 become 1000 and 1900, or 550 and 1450 when centred.
    // Centring must follow so that it halves the final width.
    qb.y = qa.y + sign * WaCoSek2Len(w, dbWidth);
    WaCoGetErr();
  }
  if (s.centred) {
    const float half = (qb.y - qa.y) / 2;
    qa.y -= half;
    qb.y -= half;
  }
  WaCo2Wrld(w, qa, a);
  WaCo2Wrld(w, qb, b);
  // Edges that give no opening change nothing: the step stays empty.
  const int16_t check = OpeningCheck(w, a, b, OpeningSillGet(s, s.kind), OpeningHeadGet(s, s.kind));
  if (check < 0) {
    InfoMsg(check == -2 ? 6529 : 6423);
    return 0;
  }
  // One note before the first opening covers the whole series, since the later openings change the
  // same wall in the same step.
  UndoNoteChanged(wall);
  if (!OpeningCreate(s, wall, a, b, c)) return 0;
  int16_t made = 1;
  const float dir = qb.y < qa.y ? -1.0f : 1.0f, width = qb.y - qa.y;
  TVec3 na = qa;
  while (made < count) {
    // Gap: the next first edge is the last second edge plus the gap; spacing:
    // the last first edge plus the spacing.
    TVec3 pa = na, pb = na, wa, wb;
    // The width carries its sign, and dir gives the gap or spacing the same one. From 1000 with a
    // width of 900, a gap of 300 puts the first edges at 1000, 2200, 3400; a spacing of 1500 puts
    // them at 1000, 2500, 4000.
    pa.y = na.y + (s.seriesMode == 0 ? width + dir * s.seriesGap : dir * s.seriesSpacing);
    pb.y = pa.y + width;
    pb.x = qb.x, pb.z = qb.z;
    WaCo2Wrld(w, pa, wa);
    WaCo2Wrld(w, pb, wb);
    // A series that runs past the wall's end stops here with OpeningCreate's message. The openings
    // already made stay, and the count returned is smaller than the one asked for.
    if (!OpeningCreate(s, wall, wa, wb, c)) break;
    na = pa;
    ++made;
  }
  return made;
}

void OpeningsTurnHinges(TEntScan& scan) {
  UndoBeginStep();
  TEntRec o;
  int guard = 0;
  // The guard ends the walk after 65536 entries, even if the scan would go on.
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && guard < (1 << 16); a = ScanNext(o, scan), ++guard) {
    if (!EntGet(o, a)) break;
    if (o.kind != VXEntWallOpen) continue;
    TEntRec wall;
    // An opening whose wall cannot be read is still turned, just without the redraw and the
    // dimension update.
    const bool hasWall = EntGet(wall, o.wopen.wall) && wall.kind == VXEntWall;
    if (hasWall) {
      UndoNoteChanged(wall);
      DrawEnt(wall, 0, 0);
    }
    o.wopen.Bound.Hinge = uint16_t((o.wopen.Bound.Hinge + 1) & 3);
    EntRewrite(o);
    // The wall is read again after the opening is rewritten, so the dimensions and the redraw work
    // from the stored state and not from the copy taken before.
    if (hasWall && EntGet(wall, wall.own)) {
      wallkit::WallDimsFollow(wall);
      DrawEnt(wall, 1, 0);
    }
  }
  UndoEndStep(2905);
}

bool EntityNear(const TVec3& p) {
  TEntScan scan;
  ScanInitDefault(scan);
  TEntRec e;
  return EntPick(e, p, scan, false, false);
}

// ---- Measuring -------------------------------------------------------------------------------

namespace {

float AlongOf(const TWaCo& w, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(w, p, q);
  return q.y;
}

// An arc length of the face from a chord length, with its sign.
float ToAlong(const TWaCo& face, float chord) {
  // The conversion gets the size only and the sign is put back afterwards, so a negative typed
  // distance leads back against the measuring direction.
  const float len = WaCoSek2Len(face, std::fabs(chord));
  WaCoGetErr();
  return chord < 0 ? -len : len;
}

bool InFace(const TWallMeasure& m, float y) {
  // With Back 0 and Front 5000 this allows 0.5 beyond either end, much more than OpeningCheck
  // does.
  const float tol = (std::fabs(m.face.Back) + std::fabs(m.face.Front)) / 10000;
  return y >= m.face.Back - tol && y <= m.face.Front + tol;
}

TVec3 FacePoint(const TWallMeasure& m, float y) {
  TVec3 q{m.face.Axis, y, m.face.Base}, p;
  WaCo2Wrld(m.face, q, p);
  return p;
}

// An arrow at the face position pointing onto the face from outside.
void Arrow(const TWallMeasure& m, float y, float shaft) {
  const TVec3 p = FacePoint(m, y);
  TVec3 n;
  WaCoNormal(m.wall, p, n);
  TVec3 centre;
  TVec3 q{m.wall.Axis, y, 0};
  WaCo2Wrld(m.wall, q, centre);
  // The normal may point to either side of the wall. Its dot product with the vector from the axis
  // to the face point shows which, and a negative one is reversed so that the shaft lies outside
  // the wall.
  if ((p.x - centre.x) * n.x + (p.y - centre.y) * n.y < 0) n.x = -n.x, n.y = -n.y;
  const float L = m.markerLength * shaft;
  DrawRubberLine(p, TVec3{p.x + n.x * L, p.y + n.y * L, p.z});
  // The two head strokes are the normal turned 30 degrees each way. Their length does not depend
  // on shaft, so the shorter reference arrow has a head of the same size.
  const float b = m.markerLength / 2, c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  DrawRubberLine(p, TVec3{p.x + (n.x * c - n.y * s) * b, p.y + (n.x * s + n.y * c) * b, p.z});
  DrawRubberLine(p, TVec3{p.x + (n.x * c + n.y * s) * b, p.y + (-n.x * s + n.y * c) * b, p.z});
}

void ShowDistance(const TWallMeasure& m, bool second) {
  const float refY = AlongOf(m.face, m.ref);
  std::string t;
  if (!m.wall.IsArc) {
    // On a straight wall this is the total from the reference, positive towards the pick:
    // reference 1000, position 600, offset -200 and direction -1 give 600. On an arc the typed
    // chords are shown separately, because chords along an arc do not add up to the chord of the
    // whole.
    t = MsgText(6319) + " " + Dis((m.position - refY + m.offset) * m.direction);
  } else {
    t = MsgText(6320) + " " + Dis(m.lastFirst);
    if (second) t += MsgText(6321) + " " + Dis(m.lastSecond);
  }
  ShowInfoText(Str255(t));
}

}  // namespace

void MeasureInit(TWallMeasure& m, const TWaCo& wall, const TVec3& ref, const TVec3& pick,
                 const TOpeningSettings& s) {
  m = TWallMeasure{};
  m.wall = wall;
  TVec3 r;
  Wrld2WaCo(wall, ref, r);
  const float side = r.x >= wall.Axis ? 1.0f : -1.0f;
  // The face gets a system of its own, half a width towards the reference point's side, so that on
  // an arc wall distances are measured on the face and not on the axis.
  WaCoMoveSidewards(wall, m.face, side * wall.Width / 2);
  WaCoGetErr();
  TVec3 rf;
  Wrld2WaCo(m.face, ref, rf);
  // A reference beyond the wall's end is pulled back to it, so measuring starts from a position on
  // the face.
  rf.y = std::clamp(rf.y, std::min(m.face.Back, m.face.Front), std::max(m.face.Back, m.face.Front));
  m.ref = FacePoint(m, rf.y);
  m.direction = AlongOf(m.face, pick) >= rf.y ? 1 : -1;
  m.position = rf.y;
  m.lastFirst = s.lastFirst;
  m.lastSecond = s.lastSecond;
  MeasureMarkerLength(m);
  ShowDistance(m, false);
}

// MarkersClear repeats the arrows with the current length, so the length must not change while
// markers are on: clear them first, or forget them if the screen was drawn anew. A window height
// of 3000 gives 100; without globals the length is 20.
void MeasureMarkerLength(TWallMeasure& m) {
  float h = 600;
  if (KernelGlobals) h = std::fabs(KernelGlobals->ScreenMapTop - KernelGlobals->ScreenMapBottom);
  m.markerLength = h > 0 ? h / 30 : 20;
}

void MeasureStep(TWallMeasure& m, bool first, float distance) {
  MarkersClear(m);
  const float d = m.direction * ToAlong(m.face, distance);
  if (first) {
    if (InFace(m, m.position + d)) m.position += d;
    m.lastFirst = distance;
  } else {
    // Second distances add up: 300 and then 200 give an offset of 500 from the position. The limit
    // is tested on the resulting point, not on the offset alone.
    if (InFace(m, m.position + m.offset + d)) m.offset += d;
    m.lastSecond = distance;
  }
  MarkersDraw(m);
  ShowDistance(m, !first);
}

TVec3 MeasurePoint(const TWallMeasure& m, bool second) {
  return FacePoint(m, m.position + (second ? m.offset : 0));
}

void MeasureAccepted(TWallMeasure& m) {
  // The old arrows go before the position moves. Afterwards the next first distance counts from
  // the accepted point, while the reference point stays where it was.
  MarkersClear(m);
  m.position += m.offset;
  m.offset = 0;
  MarkersDraw(m);
}

void MarkersDraw(TWallMeasure& m) {
  if (m.markerLength <= 0) return;
  // Arrows are removed by drawing them a second time, so drawing over ones still shown would take
  // them away. For the same reason no second arrow is drawn at offset 0, where it would cancel the
  // first.
  MarkersClear(m);
  Arrow(m, AlongOf(m.face, m.ref), 2.0f / 3);
  m.refOn = 1;
  m.markerAt[0] = m.position;
  m.markerOn[0] = 1;
  Arrow(m, m.markerAt[0], 1);
  if (m.offset != 0) {
    // The drawn place is stored separately from position and offset, so MarkersClear hits the old
    // arrow even after those have changed.
    m.markerAt[1] = m.position + m.offset;
    m.markerOn[1] = 1;
    Arrow(m, m.markerAt[1], 1);
  }
}

void MarkersClear(TWallMeasure& m) {
  if (m.refOn) Arrow(m, AlongOf(m.face, m.ref), 2.0f / 3);
  for (int i = 0; i < 2; ++i)
    if (m.markerOn[i]) Arrow(m, m.markerAt[i], 1);
  m.refOn = m.markerOn[0] = m.markerOn[1] = 0;
}

// Only the flags are reset. After a fresh redraw the arrows are no longer on the screen, and
// MarkersClear would paint them instead of removing them.
void MarkersForget(TWallMeasure& m) { m.refOn = m.markerOn[0] = m.markerOn[1] = 0; }

}  // namespace openingkit
