// The take operations of the identify commands.
#include "commands/building/identify/identtake.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/statustexts.h"
#include "kernel/base/angletext.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "commands/edit2d/walldims/walldims.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/openingset.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/extents.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kClosing = 924;
constexpr int16_t kInfoLayer = 906, kInfoColour = 907, kInfoLineType = 908, kInfoSpacing = 909,
                  kInfoWeight = 910, kInfoBase = 911, kInfoHeight = 912;
// Message 964 is the room commands' overshoot prompt; the overshoot taken
// gets a text of its own.
constexpr int16_t kInfoOvershoot = 8516;
constexpr int16_t kInfoHatchName = 2087, kInfoHatchScale = 2088, kInfoHatchAngle = 2089, kInfoHatchOrigin = 2090,
                  kInfoBoundaryShown = 2105, kInfoBoundaryHidden = 2106;
constexpr int16_t kInfoHatchKinds[4] = {1085, 1086, 1087, 2083};
constexpr int16_t kInfoLinks = 6346, kMsgLinkPrefix = 2155, kMsgDoorJambLink = 2749, kMsgWindowJambLink = 2748,
                  kMsgJambDepth = 6394;
constexpr int16_t kInfoWallWidth = 517, kInfoSill = 2313, kInfoHead = 5897, kInfoLevel = 5898;
constexpr int16_t kInfoTextSize = 994, kInfoTextAngle = 995, kInfoTextWeight = 996, kInfoTextSlant = 997,
                  kInfoTextAspect = 998, kInfoTextFont = 1509;

// Drawing settings the operations write.
constexpr int kDsHatchOrigin = 66, kDsHatchKind = 174, kDsHatchName = 176, kDsHatchScale = 186,
              kDsHatchAngle = 190;
constexpr int kVsHatchBoundaryHidden = 652;

std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}

std::string Dis(float v) {
  Str255 t;
  MsgAddDis(t, 255, v);
  return t.str();
}

// The sign goes in front of the formatted magnitude, so -0.5 becomes "-" followed by the text for
// 0.5. Zero gets no sign.
std::string Signed(float v) { return (v < 0 ? "-" : "") + Dis(std::fabs(v)); }

std::string Angle(float radians) {
  Str255 t;
  FormatAngle(t, 255, false, false, radians);
  return t.str();
}

std::string Real(float v) {
  Str255 t;
  MsgAddReal(t, 255, v);
  return t.str();
}

std::string TrimRight(std::string s) {
  // The view is given its length of 2 because the set holds a null character. Built from the bare
  // literal, it would end at the null and trim blanks alone.
  s.resize(plat::TrimTextRightOf(s, std::string_view(" \0", 2)).size());
  return s;
}

// True when the opening names a wall that can be read and really is a wall. The tests run in this
// order so that the link is looked at for openings alone and the record's kind after a successful
// read. On false, the wall record may still have been overwritten and must not be used.
bool WallOf(const TEntRec& opening, TEntRec& wall) {
  return opening.kind == VXEntWallOpen && !IsNil(opening.wopen.wall) && EntGet(wall, opening.wopen.wall) &&
         wall.kind == VXEntWall;
}

// The opening settings' sill, head and depth fields of an opening kind.
float* SillOf(TOpeningSettings& o, int16_t kind) {
  // Kinds up to 2 share the door fields, 3 has the window fields and anything higher falls to the
  // third group. HeadOf splits the kinds the same way, so that a sill and its head land in the
  // same group.
  return kind <= 2 ? &o.doorSill : kind == 3 ? &o.winSill : &o.otherSill;
}
float* HeadOf(TOpeningSettings& o, int16_t kind) {
  return kind <= 2 ? &o.doorHead : kind == 3 ? &o.winHead : &o.otherHead;
}

// Reads block 7 and the opening's wall, changes the block and writes it.
template <class F>
void WithOpeningSettings(const TEntRec& opening, F change) {
  // The wall is fetched before the block, so an opening without a readable wall leaves the
  // settings untouched and shows no message, as the message is sent from inside the change
  // function.
  TEntRec wall;
  if (!WallOf(opening, wall)) return;
  TOpeningSettings o{};
  if (!GetIdBlock7(&o)) return;
  change(o, wall);
  PutIdBlock7(&o);
}

// Shared state between two steps: the text take operations fill it from an entity, and the
// IdentApply functions later write it into text settings 0. A designation of "-" means no font has
// been taken, and a negative bold or italic means that property has not been taken.
TIdentFont g_font;

}  // namespace

// Builds the line as message, value, then the closing message. Callers whose message is complete
// in itself, such as the hatch kinds and the boundary state, pass false for the closing part.
void IdentInfo(int16_t msg, const std::string& text, bool closing) {
  if (!Dwg()) return;
  std::string t = Msg(msg) + text;
  if (closing) t += Msg(kClosing);
  ShowInfoText(Str255(t));
}

// Collects what an entity has to offer. The count tells how far the two values may be used:
// IdentTakeBase needs at least 1 and IdentTakeHeight at least 2. A symbol reports 3, which
// satisfies both, with the values taken from its extents instead of from stored heights.
TIdentValues IdentValuesOf(const TEntRec& e) {
  TIdentValues v;
  // Texts draw their strokes with the weight; walls and their parts with
  // their own lines; only the lines of the curve kinds have a spacing and an
  // overshoot.
  const bool curve = e.kind == VXEntLin || e.kind == VXEntCrc || e.kind == VXEntArc || e.kind == VXEntEll ||
                     e.kind == VXEntBez || e.kind == VXEntPly || e.kind == VXEntPln;
  v.spacing = uint8_t(curve && e.linetype > 1);
  v.weight = uint8_t(e.kind != VXEntWallOpen && e.kind != VXEntWallJunc);
  v.overshoot = uint8_t(e.kind == VXEntLin || e.kind == VXEntPly || e.kind == VXEntPln);
  if (e.kind == VXEntSym) {
    TVec3 mn{}, mx{};
    EntExtentsMerge(e, mn, mx, 1);
    v.count = 3;
    v.value1 = mn.z;
    v.value2 = mx.z;
    return v;
  }
  float base = 0, hite = 0;
  // The height is asked for after a base was found, so the count never reaches 2 with value1
  // unset. An entity without a base keeps the count it was created with.
  if (EntGetBase(e, base)) {
    v.count = 1;
    v.value1 = base;
    if (EntGetHite(e, hite)) {
      v.count = 2;
      v.value2 = hite;
    }
  }
  return v;
}

// Besides walls, openings and junctions, polygons with a Typ from 1 to 3 count as building
// elements; a polygon with Typ 0 or 4 does not.
bool IsBuildingElement(const TEntRec& e) {
  return e.kind == VXEntWall || e.kind == VXEntWallOpen || e.kind == VXEntWallJunc ||
         (e.kind == VXEntPln && e.pln.Typ >= 1 && e.pln.Typ <= 3);
}

// An opening answers with the layer of its wall. If the wall can't be read, the opening's own
// layer is used, as for other entities.
TLglAddr IdentLayerOf(const TEntRec& e) {
  TEntRec wall;
  if (WallOf(e, wall)) return wall.layer;
  return e.layer;
}

std::string IdentKindNameLower(const TEntRec& e) {
  Str255 name;
  EntTypeName(name, 255, e.kind, 2);
  return name.str();
}

void IdentTakeLayer(const TEntRec& e, bool quiet) {
  const TLglAddr at = IdentLayerOf(e);
  TLyrRec l;
  // The layer record is read before the switch, so a nil or unreadable layer leaves the current
  // one as it is. The same record supplies the name for the message.
  if (IsNil(at) || !GetLyr(at, l)) return;
  LyrSetCurrent(at, true);
  ShowCurrentLayer();
  if (quiet) return;
  Str255 name;
  LyrDisplayName(l, name);
  IdentInfo(kInfoLayer, TrimRight(name.str()));
}

// Taking a colour changes more than the pen: the current layer's record is rewritten with it, and
// for an opening the default colour of its kind as well. Callers that also take the layer should
// mind the order, since the colour goes to whichever layer is current at this moment.
void IdentTakeColour(const TEntRec& e, bool quiet) {
  if (!Dwg()) return;
  Dwg()->pen.color = e.color;
  TLyrRec l;
  if (GetLyr(DwgCurLayer(), l)) {
    l.color = e.color;
    PutLyr(l);
    ShowCurrentLayer();
  }
  if (e.kind == VXEntWallOpen) {
    TOpeningSettings o{};
    if (GetIdBlock7(&o)) {
      const int16_t k = e.wopen.Kind;
      // Kinds 1 and 2 set the door colour, 3 the window colour and 4 to 7 the third one. A kind
      // outside 1 to 7 matches no branch, and the block goes back unchanged.
      if (k == 1 || k == 2) o.doorColour = e.color;
      else if (k == 3) o.winColour = e.color;
      else if (k >= 4 && k <= 7) o.otherColour = e.color;
      PutIdBlock7(&o);
    }
  }
  if (quiet) return;
  Str255 name;
  ColorNameText(e.color, true, name, 255);
  IdentInfo(kInfoColour, name.str());
}

void IdentTakeLineType(const TEntRec& e, bool quiet) {
  if (!Dwg()) return;
  Dwg()->pen.linetype = e.linetype;
  if (quiet) return;
  Str255 name;
  AppendLineTypeName(name, 255, e.linetype);
  IdentInfo(kInfoLineType, name.str());
}

void IdentTakeSpacing(const TEntRec& e, bool quiet) {
  if (!Dwg()) return;
  Dwg()->pen.spacing = e.factor;
  if (!quiet) IdentInfo(kInfoSpacing, Dis(e.factor));
}

void IdentTakeWeight(const TEntRec& e, bool quiet) {
  if (!Dwg()) return;
  Dwg()->pen.width = e.width;
  if (!quiet) IdentInfo(kInfoWeight, std::to_string(e.width));
}

void IdentTakeOvershoot(const TEntRec& e, bool quiet) {
  if (!Dwg()) return;
  Dwg()->pen.ovrshut = e.ovrshut;
  if (!quiet) IdentInfo(kInfoOvershoot, Dis(e.ovrshut));
}

void IdentTakeBase(const TIdentValues& v, bool quiet) {
  // With a count of 0 there is no base to take, and the drawing's setting stays as it was, without
  // a message.
  if (!Dwg() || v.count < 1) return;
  DwgSetF32(kS1BaseHeight, v.value1);
  if (!quiet) IdentInfo(kInfoBase, Signed(v.value1));
}

void IdentTakeHeight(const TIdentValues& v, bool quiet) {
  // A count of 1 means base without height, so the top height is left alone.
  if (!Dwg() || v.count < 2) return;
  DwgSetF32(kS1TopHeight, v.value2);
  if (!quiet) IdentInfo(kInfoHeight, Signed(v.value2));
}

// ---- Hatch --------------------------------------------------------------------------------

void IdentTakeHatchKind(const THatch& h, bool quiet) {
  if (!Dwg()) return;
  const int16_t k = h.HatchKind.get();
  DwgSetI16(kDsHatchKind, k);
  // The kind is stored whatever its value, but the message table has four entries, indexed by kind
  // minus 1. The range test keeps kinds such as 0 or 5 from reading outside it.
  if (!quiet && k >= 1 && k <= 4) IdentInfo(kInfoHatchKinds[k - 1], "", false);
}

void IdentTakeHatchName(const THatch& h, bool quiet) {
  if (!Dwg()) return;
  // The pattern is a length byte followed by its characters. The length is cut to 8, the room in
  // the settings field, so a length byte of 12 yields the first eight characters.
  const int n = std::min<int>(h.Pattern[0], 8);
  std::string name(reinterpret_cast<const char*>(h.Pattern + 1), size_t(n));
  uint8_t* field = Dwg()->settings + kDsHatchName;
  // All nine bytes are cleared first, so that a short name leaves no characters of a longer
  // earlier one behind it.
  std::memset(field, 0, 9);
  field[0] = uint8_t(n);
  std::memcpy(field + 1, name.data(), size_t(n));
  // The name is kept twice, in the settings bytes and as a string in the drawing. Both have to
  // change together or they would disagree about the current pattern.
  Dwg()->hatchPattern = name;
  if (!quiet) IdentInfo(kInfoHatchName, name);
}

void IdentTakeHatchScale(const THatch& h, bool quiet) {
  if (!Dwg()) return;
  const float scale = h.Scale.get();
  DwgSetF32(kDsHatchScale, scale);
  if (!quiet) IdentInfo(kInfoHatchScale, Real(scale));
}

void IdentTakeHatchAngle(const THatch& h, bool quiet) {
  if (!Dwg()) return;
  const float angle = h.Rotation.get();
  DwgSetF32(kDsHatchAngle, angle);
  if (!quiet) IdentInfo(kInfoHatchAngle, Angle(angle));
}

void IdentTakeHatchOrigin(const THatch& h, bool quiet) {
  if (!Dwg()) return;
  // The origin is three consecutive four-byte reals: x at 66, y at 70 and z at 74.
  DwgSetF32(kDsHatchOrigin, h.Origin.x.get());
  DwgSetF32(kDsHatchOrigin + 4, h.Origin.y.get());
  DwgSetF32(kDsHatchOrigin + 8, h.Origin.z.get());
  if (!quiet) IdentInfo(kInfoHatchOrigin, "");
}

void IdentTakeHatchBoundary(const THatch& h, bool quiet) {
  if (!Dwg()) return;
  // The view flag has the opposite sense of the hatch's: it is 1 when the boundary is hidden, so a
  // hatch with a shown boundary stores 0.
  Dwg()->view[kVsHatchBoundaryHidden] = uint8_t(h.ShowBoundary ? 0 : 1);
  if (!quiet) IdentInfo(h.ShowBoundary ? kInfoBoundaryShown : kInfoBoundaryHidden, "", false);
}

namespace {
TIdentHatchTaken g_hatchTaken = nullptr;
}  // namespace

// There is room for one hook. Setting another replaces it, and a null pointer switches the call
// off.
void IdentHatchTakenHookSet(TIdentHatchTaken hook) { g_hatchTaken = hook; }

// Takes the hatch's properties without messages. The boundary state is taken for kind 4, or for
// the other kinds when the caller asks for it. The hook runs last, so it finds the new settings
// already in place.
void IdentTakeHatchAll(const THatch& h, bool boundaryAlways) {
  IdentTakeHatchKind(h, true);
  IdentTakeHatchName(h, true);
  IdentTakeHatchScale(h, true);
  IdentTakeHatchAngle(h, true);
  IdentTakeHatchOrigin(h, true);
  if (boundaryAlways || h.HatchKind.get() == 4) IdentTakeHatchBoundary(h, true);
  if (g_hatchTaken) g_hatchTaken(h);
}

// ---- Building elements ----------------------------------------------------------------------

void IdentTakeWallWidth(const TEntRec& wall, bool quiet) {
  if (!Dwg() || wall.kind != VXEntWall) return;
  Dwg()->WallWidth = wall.wall.Bound.Width;
  if (!quiet) IdentInfo(kInfoWallWidth, Dis(wall.wall.Bound.Width));
}

void IdentTakeOpeningBottom(const TEntRec& opening, bool quiet) {
  WithOpeningSettings(opening, [&](TOpeningSettings& o, const TEntRec& wall) {
    // The sill is measured from the wall's base, less the opening's floor offset. With a wall base
    // of 1.0, an opening base of 2.25 and an offset of 0.25 the sill is 1.0.
    const float v = opening.wopen.Bound.Base - wall.wall.Bound.Base - opening.wopen.FloorOffset;
    *SillOf(o, opening.wopen.Kind) = v;
    if (!quiet) IdentInfo(kInfoSill, Signed(v));
  });
}

void IdentTakeOpeningTop(const TEntRec& opening, bool quiet) {
  WithOpeningSettings(opening, [&](TOpeningSettings& o, const TEntRec& wall) {
    // The head uses the same reference as the sill, so the two stay comparable: with a wall base
    // of 1.0, an opening top of 3.25 and an offset of 0.25 it is 2.0.
    const float v = opening.wopen.Bound.Hite - wall.wall.Bound.Base - opening.wopen.FloorOffset;
    *HeadOf(o, opening.wopen.Kind) = v;
    if (!quiet) IdentInfo(kInfoHead, Signed(v));
  });
}

void IdentTakeOpeningOffset(const TEntRec& opening, bool quiet) {
  // The wall does not enter the value here, but it must still be readable, because
  // WithOpeningSettings gives up without it.
  WithOpeningSettings(opening, [&](TOpeningSettings& o, const TEntRec&) {
    o.floorOffset = opening.wopen.FloorOffset;
    if (!quiet) IdentInfo(kInfoLevel, Signed(o.floorOffset));
  });
}

namespace {

// The depth field of a jamb link just made the default: the door (2749)
// or window (2748) depth of the opening settings.
void IdentLinkOpeningHeights(const std::string& name) {
  // The names are compared with trailing blanks and nulls removed on both sides; the caller trims
  // the one it passes. Links with other names leave the opening settings alone.
  const bool door = name == TrimRight(Msg(kMsgDoorJambLink)), window = name == TrimRight(Msg(kMsgWindowJambLink));
  if (!door && !window) return;
  ShortStr<80> depth;
  if (!DbLinkQuery(DwgFileAttrFirst(), CurDwgFile(), ShortStr<8>(name), 80, depth, ShortStr<22>(Msg(kMsgJambDepth))))
    return;
  std::string t = TrimRight(depth.str());
  // The depth arrives as text and may carry a decimal comma, so "0,24" is turned into "0.24"
  // before it is parsed.
  std::replace(t.begin(), t.end(), ',', '.');
  double v = 0;
  // Empty, unparsable, infinite or not-a-number depths end here, before the block is read, so the
  // previous default depth survives.
  if (t.empty() || ParseRealText(Str255(t), v) != 0 || !std::isfinite(v)) return;
  TOpeningSettings o{};
  if (!GetIdBlock7(&o)) return;
  (door ? o.doorDepth : o.winDepth) = float(v * DbLinkUnitFactor());
  PutIdBlock7(&o);
}

}  // namespace

// Walks the entity's attribute chain and makes each suitable database link a default. The result
// counts the links that SetDefaultDbLink accepted, not those found.
int IdentTakeDbLinks(const TEntRec& e, bool quiet) {
  const std::string prefix = Msg(kMsgLinkPrefix);
  int taken = 0;
  TAtrRec a;
  int guard = 0;
  // The guard ends the walk after 10000 attributes, so a chain that loops back on itself can't
  // hang the command. An attribute that can't be read ends it too.
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000 && AtrGet(at, a); at = a.next, ++guard) {
    if (a.kind != kAtrDbLink) continue;
    std::string name = StrStd(a.name);
    // The link's name must begin with the prefix message. The prefix is then cut off, and the rest
    // is the name under which the default is set.
    if (name.rfind(prefix, 0) != 0) continue;
    name = name.substr(prefix.size());
    if (!SetDefaultDbLink(Str255(name), Str255(StrStd(a.db.dbName)), Str255(StrStd(a.db.dbExt)), a.db.artType,
                          Str255(StrStd(a.db.artName))))
      continue;
    ++taken;
    // This comes after the default was accepted, so a refused link does not alter the door or
    // window depth.
    IdentLinkOpeningHeights(TrimRight(name));
  }
  if (!quiet) IdentInfo(kInfoLinks, " " + IdentKindNameLower(e));
  return taken;
}

// ---- Texts ------------------------------------------------------------------------------

TIdentFont& IdentFont() { return g_font; }
// Forgets the font values taken so far. Without it, values from an earlier entity would still be
// there for the IdentApply functions.
void IdentFontReset() { g_font = TIdentFont{}; }

void IdentTakeTextSize(const TEntRec& t, bool quiet) {
  if (!Dwg() || t.kind != VXEntTxt) return;
  DwgTextParams(0).size = t.text.txtsiz;
  if (quiet) return;
  Str255 s;
  MsgAddDisScaled(s, 255, t.text.txtsiz);
  IdentInfo(kInfoTextSize, s.str());
}

void IdentTakeTextAngle(const TEntRec& t, bool quiet) {
  if (!Dwg() || t.kind != VXEntTxt) return;
  DwgTextAngle() = t.text.ang;
  if (!quiet) IdentInfo(kInfoTextAngle, Angle(t.text.ang));
}

void IdentTakeTextWeight(const TEntRec& t, bool quiet) {
  if (!Dwg() || t.kind != VXEntTxt) return;
  DwgTextParams(0).weight = t.width;
  // The kind of font is noted again by the weight, slant and font operations, since any of them
  // may be the first one used and the apply step chooses its target field by it.
  g_font.winFont = uint8_t(t.text.WinFontNum != 0);
  if (g_font.winFont) {
    // For a Windows font bold comes from the font itself. For the others it follows from the pen
    // weight: 1 is normal, 2 and above are bold, and a weight below 1 leaves the earlier bold
    // state standing.
    g_font.bold = TextFontIsBold(t) ? 1 : 0;
  } else {
    g_font.weight = t.width;
    if (t.width >= 1) g_font.bold = t.width != 1 ? 1 : 0;
  }
  if (!quiet) IdentInfo(kInfoTextWeight, std::to_string(t.width));
}

void IdentTakeTextSlant(const TEntRec& t, bool quiet) {
  if (!Dwg() || t.kind != VXEntTxt) return;
  DwgTextParams(0).slant = t.text.slant;
  g_font.winFont = uint8_t(t.text.WinFontNum != 0);
  if (g_font.winFont) {
    g_font.italic = TextFontIsItalic(t) ? 1 : 0;
  } else {
    g_font.slant = t.text.slant;
    // Without a Windows font, any slant other than zero counts as italic. The slant itself is kept
    // too, so that IdentApplyItalic can restore the exact angle.
    g_font.italic = t.text.slant != 0 ? 1 : 0;
  }
  if (!quiet) IdentInfo(kInfoTextSlant, Angle(t.text.slant));
}

void IdentTakeTextAspect(const TEntRec& t, bool quiet) {
  if (!Dwg() || t.kind != VXEntTxt) return;
  DwgTextParams(0).aspect = t.text.aspect;
  if (!quiet) IdentInfo(kInfoTextAspect, Real(t.text.aspect));
}

void IdentTakeTextFont(const TEntRec& t, bool quiet) {
  if (!Dwg() || t.kind != VXEntTxt) return;
  g_font.winFont = uint8_t(t.text.WinFontNum != 0);
  if (!g_font.winFont) {
    const std::string name = StrStd(t.text.font);
    // The "S" in front becomes part of the designation, which IdentApplyFont stores whole as the
    // font text. The plain name goes to the drawing's text parameters.
    g_font.designation = "S" + name;
    DwgTextParams(0).font = name;
  } else {
    std::string face;
    if (TextFontAttrGetText(t, face)) g_font.designation = face;
  }
  if (quiet) return;
  std::string name = DwgTextParams(0).font.str();
  name = plat::UpperText(plat::kAsciiCase, name);
  IdentInfo(kInfoTextFont, name);
}

// Writes the bold state taken into text settings 0 and does nothing if none was taken. It reads
// and rewrites the whole settings, so fields it doesn't touch keep their values.
void IdentApplyBold() {
  if (g_font.bold < 0) return;
  TTextSettings st;
  GetTextSettings(0, st);
  const bool taken = g_font.designation != "-";
  const bool on = g_font.bold == 1;
  st.settingA = uint8_t(on);
  // If a font was taken too, that font decides the target; otherwise the font already in the
  // settings does. Windows fonts get the record weight 700 or 400, others a pen weight. When the
  // bold state came from a Windows font but the settings hold another kind, there is no pen weight
  // to copy, so 3 stands for bold and 1 for normal.
  if ((taken && g_font.winFont) || (!taken && st.winFont)) st.logFont.weight = on ? 700 : 400;
  else if (!taken && g_font.winFont) st.settingC = int16_t(on ? 3 : 1);
  else st.settingC = int16_t(on ? g_font.weight : 1);
  PutTextSettings(0, st);
}

void IdentApplyItalic() {
  if (g_font.italic < 0) return;
  TTextSettings st;
  GetTextSettings(0, st);
  const bool taken = g_font.designation != "-";
  const bool on = g_font.italic == 1;
  st.settingB = uint8_t(on);
  // The target is chosen as in IdentApplyBold. Where the italic state comes from a Windows font
  // and the settings hold another kind, a slant of 15 degrees, about 0.262 radians, replaces the
  // missing angle.
  if ((taken && g_font.winFont) || (!taken && st.winFont)) st.logFont.italic = uint8_t(on);
  else if (!taken && g_font.winFont) st.settingD = on ? 15.0f * std::numbers::pi_v<float> / 180.0f : 0.0f;
  else st.settingD = on ? g_font.slant : 0.0f;
  PutTextSettings(0, st);
}

void IdentApplyFont() {
  if (g_font.designation == "-") return;
  TTextSettings st;
  GetTextSettings(0, st);
  st.winFont = g_font.winFont;
  st.fontText = g_font.designation;
  if (g_font.winFont) {
    // The designation's first character is not part of the face name and is skipped. The min keeps
    // substr from throwing on an empty designation, and the cut at 31 characters bounds the copy
    // below.
    const std::string face = g_font.designation.substr(std::min<size_t>(1, g_font.designation.size()), 31);
    std::memset(st.logFont.faceName, 0, sizeof st.logFont.faceName);
    std::memcpy(st.logFont.faceName, face.data(), face.size());
  }
  PutTextSettings(0, st);
}

// ---- Dimensions ------------------------------------------------------------------------------

namespace {

constexpr int16_t kInfoDimTaken = 3047;
constexpr int16_t kStyleDimText = 1;

// Writes one byte of the drawing settings; without a drawing it does nothing.
void SetU8(int offset, uint8_t v) {
  if (Dwg()) Dwg()->settings[offset] = v;
}

// A text style takes a dimension's font: its text and record from the
// entity; bold and italic from the font record for a Windows font, else
// from the weight and slant given.
void TakeDimFont(const TEntRec& e, int16_t style, bool winFont, bool bold, bool italic) {
  // Starts from the style's present settings, so whatever the entity's attributes can't supply
  // stays as it was. For a Windows font without a readable record, bold and italic therefore
  // follow the record already in the style.
  TTextSettings st;
  GetTextSettings(style, st);
  std::string face;
  if (TextFontAttrGetText(e, face)) st.fontText = face;
  TLogFontA lf;
  if (TextFontAttrGetRecord(e, lf)) st.logFont = lf;
  st.winFont = winFont ? 1 : 0;
  // For a Windows font the bold argument is ignored and the weight must be exactly 700; a record
  // with 600 is not taken as bold.
  st.settingA = uint8_t(winFont ? st.logFont.weight == 700 : bold);
  st.settingB = uint8_t(winFont ? st.logFont.italic == 1 : italic);
  PutTextSettings(style, st);
}

}  // namespace

// Copies a dimension's own values into the drawing settings by byte offset. The tables keep reals
// and 16-bit words apart because each needs its own setter; an entry in the wrong table would
// write the wrong number of bytes.
void IdentTakeDimSettings(const TEntRec& e, bool quiet) {
  if (!Dwg() || e.kind != VXEntDim) return;
  const TEntDimPart& d = e.dim;
  SetU8(4, d.dmtih);
  SetU8(5, d.dmtoh);
  SetU8(6, d.dmtad);
  SetU8(8, d.dmtol);
  const struct {
    int offset;
    float value;
  } reals[] = {{10, d.dmarrsz}, {22, d.dmexo1}, {26, d.dmexo2}, {30, d.dmexe},    {34, d.dmdli},
               {38, d.dmtolp},  {42, d.dmtolm}, {50, d.dmangl}, {104, d.dmovr},   {128, d.dmtxtsz},
               {138, d.arratio}, {754, d.txtoff}, {770, d.dmslnt}, {774, d.dmaspt}};
  for (const auto& r : reals) DwgSetF32(r.offset, r.value);
  const struct {
    int offset;
    int16_t value;
  } words[] = {{46, d.dmtype}, {54, d.dmtic}, {724, d.ticwgt}, {758, d.dmtxtwt}, {980, d.txtclr}, {982, d.ticclr}};
  for (const auto& w : words) DwgSetI16(w.offset, w.value);
  SetU8(752, d.dinstd);
  SetU8(984, d.dmlim);
  SetU8(1020, d.dmassoc);
  uint8_t* font = Dwg()->settings + kS1DmFont;
  std::memset(font, 0, 9);
  StrFromView(font, 8, StrStd(d.dmfont));
  // Text style 1 takes the dimension's font.
  TakeDimFont(e, kStyleDimText, d.WinFont != 0, d.dmtxtwt > 1, d.dmslnt > 1e-6f);
  if (!quiet) InfoMsg(kInfoDimTaken);
}

namespace {

constexpr int16_t kInfoWallDimTaken = 6272;
constexpr int16_t kStyleWallDimText = 3;
constexpr uint8_t kOn = 255;

// A short string of up to n characters into a block's field of n + 1 bytes.
void ShortInto(uint8_t* field, int n, const unsigned char* s) {
  // Clearing the whole field, length byte included, removes the tail of a longer earlier string.
  std::memset(field, 0, size_t(n) + 1);
  StrFromView(field, n, StrStd(s));
}

}  // namespace

// Translates a wall dimension into the settings a plain dimension also uses, then into the three
// wall dimension blocks. If the blocks can't be read, the shared settings and text style 3 are
// still updated.
void IdentTakeWallDimSettings(const TEntRec& e, bool quiet) {
  if (!Dwg() || e.kind != VXEntWallDim) return;
  const TEntWallDimPart& w = e.wdim;
  const float size = w.Size;
  // Extension distance, extension overrun, overshoot and text offset are held as multiples of Size
  // and are turned into lengths here: a TextOffset of 0.5 with a Size of 0.25 is stored as 0.125.
  // The remaining values are copied unscaled.
  const struct {
    int offset;
    float value;
  } reals[] = {{22, w.ExtDist * size},     {30, w.ExtExtend * size},  {10, w.DelimSize},
               {104, w.Overshut * size},   {128, w.TextSize},         {138, w.ArrowFactor},
               {754, w.TextOffset * size}, {770, w.TextSlant},        {774, w.TextRatio}};
  for (const auto& r : reals) DwgSetF32(r.offset, r.value);
  // DelimType packs two things. Its low two bits go here and the bit of value 4 goes to
  // markVariant below, so a DelimType of 6 gives 2 here and 4 there.
  DwgSetI16(54, int16_t(w.DelimType & 3));
  DwgSetI16(758, int16_t(std::lround(w.TextWeight)));
  DwgSetI16(980, w.HeightColor);
  DwgSetI16(982, w.DelimColor);
  uint8_t* font = Dwg()->settings + kS1DmFont;
  std::memset(font, 0, 9);
  StrFromView(font, 8, StrStd(w.Font));
  // Only the blocks that could be read are changed and written back.
  TWallDimBlock1 b1{};
  TWallDimBlock2 b2{};
  TWallDimBlock3 b3{};
  if (GetIdBlocks1to3(&b1, &b2, &b3)) {
    b1.fixedAngle = w.ManAngle;
    b1.textMode = w.TextType;
    b1.markVariant = int16_t((w.DelimType & 4) != 0 ? 4 : 0);
    // The kind is 0 when bit 1 of ExtDIN is set or ExtType is 0, else 2. An ExtType of 2 with an
    // ExtDIN of 4 gives kind 2, extSwitch on and extOptions 4.
    b1.extKind = int16_t((w.ExtDIN & 1) != 0 || w.ExtType == 0 ? 0 : 2);
    b1.options = w.MidType;
    b1.unitColour = w.BRHColor;
    b1.nameColour = w.RecessColor;
    b1.extOptions = int16_t(w.ExtDIN & ~1);
    // For kind 0 the switch is not written, so the block keeps its earlier choice.
    if (b1.extKind == 2) b1.extSwitch = (w.ExtType & 2) != 0 ? kOn : 0;
    b1.unitSwitch = uint8_t(w.ExtType & 4);
    // The first non-zero type counts, looking at parts, then outer, then inner. With parts 0,
    // outer 1 and inner 2 the choice is 1, and byHand becomes 0.
    const int16_t chosen = w.PartsType != 0 ? w.PartsType : w.OuterType != 0 ? w.OuterType : w.InnerType;
    b1.byHand = uint8_t(chosen != 1);
    b1.parallel = w.Bound.IsArc || (w.WallAlign & 1) != 0 ? kOn : 0;
    const unsigned char* names[7] = {w.VertRecStr, w.HorzRecStr, w.NormRecStr, w.VoidRecStr,
                                     w.LowRecStr,  w.HighRecStr, w.CeilRecStr};
    for (int i = 0; i < 7; ++i) ShortInto(b2.names[i], 7, names[i]);
    ShortInto(b2.lastName, 11, w.FlorRecStr);
    ShortInto(b3.unitText, 8, w.BRHString);
    // The rows are stored as parts, inner, outer, which differs from the order of precedence used
    // for the chosen type above.
    b3.row[0] = w.PartsType != 0 ? kOn : 0;
    b3.row[1] = w.InnerType != 0 ? kOn : 0;
    b3.row[2] = w.OuterType != 0 ? kOn : 0;
    b3.secondForm = w.Typ == 2 ? kOn : 0;
    PutIdBlocks1to3(&b1, &b2, &b3);
  }
  // Text style 3 takes the wall dimension's font.
  TakeDimFont(e, kStyleWallDimText, w.WinFont != 0, DwgGetI16(758) > 1, DwgGetF32(770) > 1e-6f);
  if (!quiet) InfoMsg(kInfoWallDimTaken);
}
