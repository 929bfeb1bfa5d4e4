// Zones of layers: a layer's zone and working-space attributes, a zone's
// layers, the current zone group and hiding the other zones' layers.
#include "kernel/database/zones.h"

#include <cstring>
#include <string>
#include <string_view>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr std::string_view kZoneAtr = "@ZONE6";
constexpr std::string_view kWorkspaceAtr = "@WORKSPAC6";
constexpr std::string_view kSheetAtr = "@SHEET6";
constexpr int kLayerWalkLimit = kLyrLimit + 1;  // a damaged list that loops ends here
constexpr int16_t kMsgZoneOthersHidden = 8936, kMsgZoneOthersHiddenEnd = 8937;

bool FindLyrAtr(const TLyrRec& l, std::string_view name, TAtrRec& a) {
  if (IsNil(l.firstAtr)) return false;
  ShortStr<12> n(name);
  return AtrFindFrom(l.file ? l.file : CurDwgFile(), l.firstAtr, n, a);
}

// The value of a string attribute as a short string.
void AtrText(const TAtrRec& a, PStr s, int cap) {
  StrFromView(s, cap, StrView(a.s.str));
}

// Zone and group names are one name in any letter case ("Půda" and "PŮDA"
// are one zone): they are drawing texts, compared through the OEM code
// page's letter-case table.
bool SameText(PCStr a, PCStr b) { return plat::OemSameText(StrView(a), StrView(b)); }

// Calls f(layer) for every layer of the open drawing, first to last, until f
// gives false.
template <class F>
void ForEachLayer(F f) {
  TPageFile* file = CurDwgFile();
  if (!file) return;
  TLglAddr at = LyrFirst(file);
  TLyrRec l;
  for (int guard = 0; !IsNil(at) && guard < kLayerWalkLimit; ++guard) {
    if (!GetLyr(at, l)) return;
    TLglAddr next = l.next;
    if (!f(l)) return;
    at = next;
  }
}

}  // namespace

// ---- The attribute value ---------------------------------------------------------

bool ZoneValueSplit(PCStr value, PStr zone, PStr group, PStr suffix) {
  std::string_view v = StrView(value);
  zone[0] = group[0] = suffix[0] = 0;
  if (v.empty() || v[0] != '@') return false;
  v.remove_prefix(1);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    size_t at = v.find('@');
    parts[i] = v.substr(0, at);
    if (at == std::string_view::npos) break;
    v.remove_prefix(at + 1);
  }
  StrFromView(zone, kZoneNameLen, parts[0]);
  StrFromView(group, kZoneGroupLen, parts[1]);
  StrFromView(suffix, kZoneSuffixLen, parts[2]);
  return true;
}

void ZoneValueMake(PCStr zone, PCStr group, PCStr suffix, PStr value, int cap) {
  std::string v = "@" + std::string(StrView(zone)) + "@" + std::string(StrView(group)) + "@" +
                  std::string(StrView(suffix));
  StrFromView(value, cap, v);
}

// ---- Group codes ------------------------------------------------------------------------

void ZoneGroupCON(PStr s) { StrFromView(s, kZoneGroupLen, "CON"); }
void ZoneGroupROM(PStr s) { StrFromView(s, kZoneGroupLen, "ROM"); }
void ZoneGroupROF(PStr s) { StrFromView(s, kZoneGroupLen, "ROF"); }
void ZoneGroupVOL(PStr s) { StrFromView(s, kZoneGroupLen, "VOL"); }
void ZoneGroup12M(PStr s) { StrFromView(s, kZoneGroupLen, "12M"); }
void ZoneGroupDIM(PStr s) { StrFromView(s, kZoneGroupLen, "DIM"); }
void ZoneGroupFLO(PStr s) { StrFromView(s, kZoneGroupLen, "FLO"); }
void ZoneGroupPG3(PStr s) { StrFromView(s, kZoneGroupLen, "PG3"); }

// ---- Layers of zones ------------------------------------------------------------------

bool LyrZoneParts(const TLyrRec& l, PStr zone, PStr group, PStr suffix) {
  TAtrRec a;
  zone[0] = group[0] = suffix[0] = 0;
  if (!FindLyrAtr(l, kZoneAtr, a) || a.kind != kAtrString) return false;
  ShortStr<kAtrStrLen> v;
  AtrText(a, v, kAtrStrLen);
  return ZoneValueSplit(v, zone, group, suffix);
}

bool CurLyrZoneParts(PStr zone, PStr group) {
  TLyrRec l;
  zone[0] = group[0] = 0;
  if (!CurDwgFile() || !GetCurrentLyr(l)) return false;
  ShortStr<kZoneSuffixLen> suffix;
  return LyrZoneParts(l, zone, group, suffix);
}

bool LyrSetZone(TLyrRec& l, PCStr zone, PCStr group, PCStr suffix) {
  ShortStr<kAtrStrLen> v;
  ZoneValueMake(zone, group, suffix, v, kAtrStrLen);
  TAtrRec a;
  bool had = FindLyrAtr(l, kZoneAtr, a);
  if (!had) {
    AtrInit(a, kAtrString);
    AtrSetName(a, kZoneAtr.data(), int(kZoneAtr.size()));
  }
  a.kind = kAtrString;
  std::memcpy(a.s.str, static_cast<PCStr>(v), size_t(v.len()) + 1);
  if (had) return AtrUpdate(a);
  if (!AtrAddTo(CurDwgFile(), a, l.firstAtr, l.lastAtr)) return false;
  return PutLyr(l);
}

bool ZoneLyrGet(PCStr zone, PCStr group, bool create, TLyrRec& l) {
  if (!CurDwgFile() || zone[0] == 0) return false;
  bool found = false, haveSpace = false;
  float base = 0, hite = 0;
  ForEachLayer([&](const TLyrRec& x) {
    ShortStr<kZoneNameLen> z;
    ShortStr<kZoneGroupLen> g;
    ShortStr<kZoneSuffixLen> s;
    if (!LyrZoneParts(x, z, g, s) || !SameText(z, zone)) return true;
    if (SameText(g, group)) {
      l = x;
      found = true;
      return false;
    }
    if (!haveSpace) haveSpace = LyrGetWorkspace(x, base, hite);
    return true;
  });
  if (found || !create) return found;

  if (!haveSpace) {
    base = DwgGetF32(kS1BaseHeight);
    hite = DwgGetF32(kS1TopHeight);
  }
  TLyrRec cur;
  bool haveCur = GetCurrentLyr(cur);
  if (LyrAddNew(-1, l) != kLyrAddOk) return false;
  if (haveCur) LyrCopySettings(cur.own, l);

  // Name: zone + the group's suffix; a longer one is the long name.
  ShortStr<kZoneSuffixLen> suffix;
  StrFromView(suffix, kZoneSuffixLen, StrView(group));
  std::string full = std::string(StrView(zone)) + std::string(StrView(suffix));
  ShortStr<8> shortName;
  if (full.size() <= 8) {
    shortName = full;
  } else if (!LyrShortName(ShortStr<80>(full), shortName)) {
    shortName = full.substr(0, 8);
  }
  PutBlankPadded(reinterpret_cast<uint8_t*>(l.name), kLyrNameLen,
                 reinterpret_cast<const char*>(&shortName[1]), shortName.len());
  if (!PutLyr(l)) return false;
  if (full.size() > 8) LyrSetLongName(l.own, ShortStr<80>(full));
  if (!GetLyr(TLglAddr(l.own), l)) return false;
  if (!LyrSetZone(l, zone, group, suffix)) return false;
  if (!GetLyr(TLglAddr(l.own), l)) return false;
  if (!LyrSetWorkspace(l, base, hite)) return false;
  return GetLyr(TLglAddr(l.own), l);
}

bool ZoneLyrSetCurrent(PCStr group) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g;
  if (!CurLyrZoneParts(zone, g)) return false;
  TLyrRec l;
  if (!ZoneLyrGet(zone, group, true, l)) return false;
  LyrSetOn(l.own, true, false);
  return LyrSetCurrent(l.own, true);
}

bool ZoneLyrSetCurrentCON(PCStr zone) {
  ShortStr<kZoneNameLen> z;
  ShortStr<kZoneGroupLen> g;
  if (zone[0] == 0) {
    if (!CurLyrZoneParts(z, g)) return false;
  } else {
    StrFromView(z, kZoneNameLen, StrView(zone));
  }
  ShortStr<kZoneGroupLen> con;
  ZoneGroupCON(con);
  TLyrRec l;
  if (!ZoneLyrGet(z, con, true, l)) return false;
  LyrSetOn(l.own, true, false);
  if (!LyrSetCurrent(l.own, true)) return false;
  float base, hite;
  if (LyrGetWorkspace(l, base, hite)) DwgSetWorkHeights(base, hite);
  if (IDbUiPort* ui = DbUi()) ui->StatusChanged();
  return true;
}

bool ZoneLyrsShowOnlyCurrent(bool messages) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> g;
  if (!CurLyrZoneParts(zone, g)) return false;
  bool changed = false;
  ForEachLayer([&](const TLyrRec& x) {
    ShortStr<kZoneNameLen> z;
    ShortStr<kZoneGroupLen> xg;
    ShortStr<kZoneSuffixLen> s;
    const bool own = LyrZoneParts(x, z, xg, s) && SameText(z, zone);
    // The rule switches off every other layer that is on, layers without a
    // zone too. The sheet's layers (the title block) are left as they are:
    // the block belongs to the sheet and so to every storey, and switched
    // off with the upper storey's layers it would be missing from the
    // ground floor's print.
    if (!own && LyrIsSheet(x)) return true;
    if (own == LyrIsOn(x.own)) return true;
    // The zone's own layers come back quietly (a storey chosen again shows
    // its ceilings, rooms and dimensions); each layer hidden is named.
    if (LyrSetOn(x.own, own, messages && !own)) changed = true;
    return true;
  });
  if (changed) {
    if (IDbUiPort* ui = DbUi()) {
      ui->Redraw();
      // The per-layer notes go by on the prompt line; the info line says
      // what the switch did as a whole, so that no layer goes without a word.
      if (messages) {
        std::string_view name = zone.view();
        name = plat::TrimTextRightOf(name, " ");
        Str255 extra;
        StrFromView(extra, Str255::cap, name);
        Str255 tail;
        GetMsgText(kMsgZoneOthersHiddenEnd, tail, Str255::cap);
        MsgAddStr(extra, Str255::cap, tail.view());
        ui->InfoMsg(kMsgZoneOthersHidden, extra);
      }
    }
  }
  return true;
}

// ---- The sheet's layers ----------------------------------------------------------------

bool LyrIsSheet(const TLyrRec& l) {
  TAtrRec a;
  return FindLyrAtr(l, kSheetAtr, a) && a.kind == kAtrString;
}

bool LyrSetSheet(TLyrRec& l) {
  if (!CurDwgFile()) return false;
  if (LyrIsSheet(l)) return true;
  TAtrRec a;
  AtrInit(a, kAtrString);
  AtrSetName(a, kSheetAtr.data(), int(kSheetAtr.size()));
  a.s.str[0] = 0;
  if (!AtrAddTo(CurDwgFile(), a, l.firstAtr, l.lastAtr)) return false;
  return PutLyr(l);
}

// ---- Working space --------------------------------------------------------------------------

bool LyrGetWorkspace(const TLyrRec& l, float& base, float& hite) {
  TAtrRec a;
  if (!FindLyrAtr(l, kWorkspaceAtr, a) || a.kind != kAtrPoint) return false;
  base = a.Pnt.x;
  hite = a.Pnt.y;
  return true;
}

bool LyrSetWorkspace(TLyrRec& l, float base, float hite) {
  if (!CurDwgFile()) return false;
  TAtrRec a;
  bool had = FindLyrAtr(l, kWorkspaceAtr, a) && a.kind == kAtrPoint;
  if (!had) {
    AtrInit(a, kAtrPoint);
    AtrSetName(a, kWorkspaceAtr.data(), int(kWorkspaceAtr.size()));
  }
  a.Pnt = TVec3{base, hite, 0.0f};
  if (had) return AtrUpdate(a);
  if (!AtrAddTo(CurDwgFile(), a, l.firstAtr, l.lastAtr)) return false;
  return PutLyr(l);
}

bool LyrCopySettings(const TLglAddr& at, TLyrRec& l) {
  TLyrRec src;
  if (!GetLyr(at, src)) return false;
  l.Visible = src.Visible;
  l.color = src.color;
  l.gridorg = src.gridorg;
  l.lyrVec = src.lyrVec;
  l.showdivs = src.showdivs;
  l.shw1divs = src.shw1divs;
  l.snapdivs = src.snapdivs;
  l.snapgrid = src.snapgrid;
  l.lyrFlagB = src.lyrFlagB;
  l.lyrFlagC = src.lyrFlagC;
  l.lyrCount = src.lyrCount;
  l.lyrReal = src.lyrReal;
  l.onoff = src.onoff;
  l.group = src.group;
  return true;
}
