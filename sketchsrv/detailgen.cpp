// The sample wall of a detail preview and its plan drawing.
#include "sketchsrv/detailgen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "commands/building/walls/openingkit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/hatchfile.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/walloutline.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/trim.h"
#include "sketchsrv/editmain.h"

namespace sketch {
namespace {

// Builds a sample wall with an opening in the drawing, then shows its plan for a named detail in
// place of the user's layers until the restore. DetailSampleInit stores the names, finds the axis
// and adds wall and opening on the zone layer. DetailGenerate records the layer states, fills the
// settings blocks from the drawing and the detail record, draws the plan and switches the layers.
// DetailRestore works back from the recorded states. These steps share the one TGenState behind
// G() and need that order; the sample itself stays in the drawing and is found again by its layer
// name.
constexpr float kUnitsPerMetre = 1000.0f / 0.79375f;
constexpr float kOpeningWidth = 0.51f * kUnitsPerMetre;
constexpr const char* kZoneLayer = "MRICON";

// Message numbers: link names, extension, field names of the tables.
enum : int16_t {
  kMsgSymbolExt = 15,
  kMsgLinkPrefix = 2155,
  kMsgWallLink = 2396,
  kMsgThickness = 2398,
  kMsgWindowLink = 2737,
  kMsgDoorLink = 2738,
  kMsgWindowJambLink = 2748,
  kMsgDoorJambLink = 2749,
  kMsgDetailTable = 6248,
  kMsgFieldName3 = 6251,
  kMsgFieldCutEnds = 6252,
  kMsgFieldHatch = 6253,
  kMsgFieldHatchScale = 6254,
  kMsgFieldHatchAlong = 6255,
  kMsgFieldLayers = 6261,
  kMsgJambDepth = 6394,
  kMsgFieldName4 = 6426,
};

struct TGenSettings {
  int openingType = 3;
  std::string wallTable = "Z_WAND", wallArticle = "WA", jambSymbol = "BFA", jambTable = "Z_BEF_FE",
              openingTable = "Z_FENS";
};

struct TSavedLayer {
  TLglAddr at;
  bool on, current;
};

struct TGenState {
  std::string iniName;  // as given
  std::string windowLink, doorLink, windowJambLink, doorJambLink, wallLink, symbolExt;
  TGenSettings settings;
  TVec3 axisStart{}, axisEnd{};
  float sampleWidth = 0;
  TWaCo sampleSystem{};
  // Set by a generation and cleared by the restore. While it is false, DetailRestore leaves layers
  // and symbols alone and goes straight to the symbol file.
  bool hasSavedLayers = false;
  std::vector<TSavedLayer> savedLayers;
  int16_t savedColour = 0;
};

TGenState& G() {
  static TGenState s;
  return s;
}

std::string Msg(int16_t n) {
  Str255 t;
  GetMsgText(n, t, 255);
  std::string s = t.str();
  return std::string(plat::TrimTextRightOf(s, " "));
}

std::string Cut8(std::string s) { return s.size() > 8 ? s.substr(0, 8) : s; }

std::string Upper(std::string s) {
  for (char& c : s)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return s;
}

// The last part of a name, without its folder.
std::string BaseName(const std::string& n) {
  // "work/door1" gives "door1". A name that ends in a slash gives an empty text, which
  // DetailRestore has to test for.
  const size_t slash = n.find_last_of("/\\");
  return slash == std::string::npos ? n : n.substr(slash + 1);
}

std::string SymbolFile() { return G().iniName + G().symbolExt; }

// TableField appends the table name without a separator, so the path has to end in one.
std::string DbFolder() {
  Str255 dir;
  GetPath(kPathDbTables, dir);
  return dir.str();
}

// A number of a table text ("." or "," as decimal sign); false for no number.
bool Number(const std::string& text, double& v) {
  // "0,30" is read as "0.30". Callers use v only after true, since a non-finite result may already
  // have been stored in it.
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  return ParseRealText(Str255(t), v) == 0 && std::isfinite(v);
}

// One field of a table's record found by its key in the first field.
bool TableField(const std::string& table, const std::string& key, const std::string& field, std::string& out) {
  ShortStr<255> value;
  const int16_t r = LookupTableValue(Str255(DbFolder() + table), Str255(""), 0, 254, value, Str255(field), 80,
                                     Str255(key));
  // The output is written on success only, so a caller's earlier text survives a failed lookup.
  if (r != kLookupFound) return false;
  out = value.str();
  out.resize(plat::TrimTextRightOf(out, " ").size());
  return true;
}

// Just the first character counts: "1" and "10" are set, while "0", " 1" and an empty text are
// not.
bool Flag(const std::string& t) { return !t.empty() && t[0] == '1'; }

// The layers of the drawing whose 8-character name contains the text.
bool NameHas(const TLyrRec& l, const char* part) {
  ShortStr<8> n;
  LyrName(l, n);
  // The layer's name is put in capitals but the searched part is not, so callers must pass it in
  // capitals. The match may start anywhere in the name.
  return Upper(n.str()).find(part) != std::string::npos;
}

bool FindLayer(const char* name, TLyrRec& l) {
  TLglAddr at;
  return LyrFind(Str255(name), at) && GetLyr(at, l);
}

// Keeps the pen's line type and makes it solid for the scope.
class TSolidPen {
 public:
  // Without a drawing the value 1 is only a filler, as the destructor then has no pen to put it
  // back into.
  TSolidPen() : saved_(Dwg() ? Dwg()->pen.linetype : int16_t(1)) {
    if (Dwg()) Dwg()->pen.linetype = 1;
  }
  ~TSolidPen() {
    if (Dwg()) Dwg()->pen.linetype = saved_;
  }

 private:
  int16_t saved_;
};

// Makes the layer current for the scope; the previous one comes back.
class TLayerScope {
 public:
  explicit TLayerScope(const TLglAddr& at) : saved_(DwgCurLayer()) { LyrSetCurrent(at, false); }
  ~TLayerScope() { LyrSetCurrent(saved_, false); }

 private:
  TLglAddr saved_;
};

// The sample is no drawing of the user's: what it adds must not take the
// mirror step armed for the user's next entity.
class TMirrorStepHold {
 public:
  TMirrorStepHold() : editor_(CurrentEdit2D()), armed_(editor_ && editor_->MirrorNextStep()) {
    if (editor_) editor_->EditorSetMirrorNextStep(false);
  }
  ~TMirrorStepHold() {
    if (editor_) editor_->EditorSetMirrorNextStep(armed_);
  }

 private:
  // Must stay declared before armed_: members are initialised in this order, and armed_ is read
  // through editor_.
  TEdit2DMain* editor_;
  bool armed_;
};

void SettingsRead() {
  plat::IniFile ini(EditorPaths().configFileName, false);
  TGenSettings& s = G().settings;
  // Starting from fresh defaults keeps values of an earlier set-up from surviving when a key is
  // absent from the ini file.
  s = TGenSettings{};
  s.openingType = ini.ReadInteger("E2DGEN", "Openingtype", 3);
  s.wallTable = ini.ReadString("E2DGEN", "WalldBase", s.wallTable);
  s.wallArticle = ini.ReadString("E2DGEN", "WallArticle", s.wallArticle);
  s.jambSymbol = ini.ReadString("E2DGEN", "Jambsymbol", s.jambSymbol);
  s.jambTable = ini.ReadString("E2DGEN", "JambdBase", s.jambTable);
  s.openingTable = ini.ReadString("E2DGEN", "OpeningdBase", s.openingTable);
}

// The sample's axis: across the first polyline of the wall symbol layer.
void AxisFind() {
  TGenState& g = G();
  // This fixed axis stands whenever the search below ends early: no symbol layer, an unreadable
  // entity or no outline.
  g.axisStart = {100, 100, 0};
  g.axisEnd = {6500, 100, 0};
  TLyrRec l;
  if (!FindLayer("lyr_w0", l)) return;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, l.own);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) return;
    // Symbols hold their outline as a polygon or as a polyline. The listed
    // steps look for the polyline of kind 14 only; the element files store
    // their outlines as kind 25 as well, and those fell back to the fixed
    // axis far off the symbol.
    if (e.kind != VXEntPly && e.kind != VXEntPln) continue;
    TVec3 min{}, max{};
    EntExtentsMerge(e, min, max, 1);
    // The wall's y is the symbol's middle. The written behaviour takes half
    // the height, (max - min) / 2, which is the middle only for a symbol
    // standing on y = 0.
    const float y = (min.y + max.y) / 2;
    g.axisStart = {min.x, y, 0};
    // The wall runs past the symbol by the symbol's own width plus 500 mm. For x from 200 to 1200
    // the end is 1200 + 1000 + 629.9 = 2829.9.
    g.axisEnd = {max.x - min.x + max.x + 500 / 0.79375f, y, 0};
    return;
  }
}

bool ZoneLayerMake() {
  TLyrRec l;
  // An existing layer is refused and not reused: WallsDraw takes every wall it finds on the layer,
  // so a second sample would be drawn together with the first.
  if (FindLayer(kZoneLayer, l)) return false;
  ShortStr<kZoneGroupLen> con;
  ZoneGroupCON(con);
  if (!ZoneLyrGet(ShortStr<8>("MRI"), con, true, l)) return false;
  return LyrSetWorkspace(l, DwgGetF32(kS1BaseHeight), DwgGetF32(kS1TopHeight));
}

bool LinkDefault(const std::string& link, const std::string& table, const std::string& text) {
  return SetDefaultDbLink(ShortStr<8>(link), ShortStr<8>(table), ShortStr<8>("DBF"), 1, Str255(text));
}

bool DetailWallCreate(TEntRec& wall) {
  TGenState& g = G();
  TLyrRec zone;
  if (!FindLayer(kZoneLayer, zone)) return false;
  TLayerScope scope(zone.own);
  std::string t;
  // The fallback applies when the field cannot be read. A text that is read but is no number gives
  // a width of 0 in the next step.
  if (!TableField(g.settings.wallTable, g.settings.wallArticle, Msg(kMsgThickness), t)) t = "0.30";
  double m = 0;
  g.sampleWidth = Number(t, m) ? float(m * DbLinkUnitFactor()) : 0;
  float top = DwgGetF32(kS1TopHeight);
  // Written as a negation so that a NaN height is replaced as well as zero or a negative one; 3 m
  // is about 3779.5 units.
  if (!(top > 0)) top = 3 * kUnitsPerMetre;
  EntInit(wall, VXEntWall);
  WaCoInit(wall.wall.Bound);
  WaCoSetLine(wall.wall.Bound, g.axisStart, TVec3{g.axisEnd.x, g.axisEnd.y, top});
  wall.wall.Bound.Width = g.sampleWidth;
  wall.wall.Bound.Base = 0;
  wall.wall.Bound.Hite = top;
  SetNil(wall.wall.firstChild), SetNil(wall.wall.lastChild);
  if (!EntAdd(wall, Dwg()->pen, zone.own)) return false;
  EntSetDbLink(wall, ShortStr<8>(g.settings.wallTable), ShortStr<8>("DBF"), kQuerySourceDbf,
               Str255(g.settings.wallArticle), ShortStr<8>(g.wallLink));
  // The wall's own link is set above; this also makes the same table and article the default for
  // that link name.
  LinkDefault(g.wallLink, g.settings.wallTable, g.settings.wallArticle);
  g.sampleSystem = wall.wall.Bound;
  EditDraw(wall, 1);
  return true;
}

bool DetailOpeningCreate(TEntRec& wall) {
  TGenState& g = G();
  TLyrRec zone;
  if (!FindLayer(kZoneLayer, zone)) return false;
  TLayerScope scope(zone.own);
  TOpeningSettings s{};
  // Settings stored in the drawing win. The opening type of the ini file and the depths taken from
  // the wall's width count only when there are none.
  if (!GetIdBlock7(&s)) {
    openingkit::OpeningSettingsDefaults(s);
    s.kind = int16_t(g.settings.openingType);
    s.winDepth = s.doorDepth = g.sampleWidth / 2;
    s.otherDepth = g.sampleWidth;
  }
  const int16_t k = s.kind;
  if (k == 1) {
    LinkDefault(g.doorLink, g.settings.openingTable, "TU");
    LinkDefault(g.doorJambLink, g.settings.jambTable, g.settings.jambSymbol);
  } else if (k == 3) {
    LinkDefault(g.windowLink, g.settings.openingTable, "FE_1A_051_051F");
    LinkDefault(g.windowJambLink, g.settings.jambTable, g.settings.jambSymbol);
  }
  // Kind 2 shares the door's link names, though no defaults are set for it above. Kinds other than
  // 1 to 3 get an empty name, which skips both the depth query and the links below.
  const std::string jamb = k == 1 || k == 2 ? g.doorJambLink : k == 3 ? g.windowJambLink : "";
  if (!jamb.empty()) {
    ShortStr<80> depth;
    double d = 0;
    // When the query fails or returns no number, the depth already in the settings stays.
    if (DbLinkQuery(DwgFileAttrFirst(), CurDwgFile(), ShortStr<8>(jamb), 80, depth,
                    ShortStr<22>(Msg(kMsgJambDepth))) &&
        Number(depth.str(), d))
      openingkit::OpeningDepthSet(s, k, float(d * DbLinkUnitFactor()));
  }
  const TWaCo& w = wall.wall.Bound;
  const TVec3 mid{(g.axisStart.x + g.axisEnd.x) / 2, (g.axisStart.y + g.axisEnd.y) / 2, 0};
  // The opening is centred on the axis. On the fixed axis from 100 to 6500 the middle is 3300, so
  // it spans about 2978.7 to 3621.3.
  const TVec3 a{mid.x - kOpeningWidth / 2, g.axisStart.y, g.axisStart.z};
  const TVec3 b{mid.x + kOpeningWidth / 2, g.axisEnd.y, g.axisEnd.z};
  // A point one opening width off the axis, towards larger y, tells OpeningPartAdd which side is
  // meant.
  const TVec3 side{mid.x, mid.y + kOpeningWidth, mid.z};
  const float sill = openingkit::OpeningSillGet(s, k), head = openingkit::OpeningHeadGet(s, k);
  // Tested before anything is added, so a refused opening leaves the wall without a part.
  if (openingkit::OpeningCheck(w, a, b, sill, head) < 0) return false;
  TEntRec o;
  if (!openingkit::OpeningPartAdd(s, wall, a, b, side, o)) return false;
  const std::string link = k == 1 || k == 2 ? g.doorLink : k == 3 ? g.windowLink : "";
  if (!link.empty()) {
    EntSetDbLink(o, ShortStr<8>(g.settings.openingTable), ShortStr<8>("DBF"), kQuerySourceDbf,
                 Str255(k == 3 ? "FE_1A_051_051F" : "TU"), ShortStr<8>(link));
    // The opening carries two links, its own and the jamb's, kept apart by their link names.
    EntSetDbLink(o, ShortStr<8>(g.settings.jambTable), ShortStr<8>("DBF"), kQuerySourceDbf,
                 Str255(g.settings.jambSymbol), ShortStr<8>(jamb));
  }
  EditDraw(wall, 1);
  return true;
}

// The plan drawing of every wall of the source layer on the four outputs.
void WallsDraw(const TLyrRec& source, const TLglAddr out[4], const TWallLineBlock15& b15,
               const TWallLineBlock16& b16) {
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, source.own);
  // The addresses are gathered before any wall is drawn, so the scan is finished by the time the
  // plan drawing adds to the drawing.
  std::vector<TLglAddr> walls;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan))
    if (EntGet(e, at) && e.kind == VXEntWall) walls.push_back(at);
  for (const TLglAddr& at : walls) {
    TEntRec wall;
    if (EntGet(wall, at)) PlanWallToTargets(wall, out, b15, b16, false);
  }
}

// New output layers named from the base and the letters of message 6237,
// appended to the layer list; an existing layer of such a name is taken.
bool NewOutputLayers(const std::string& base, TLglAddr out[4]) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = PlanTargetName(base, i);
    TLyrRec l;
    if (FindLayer(name.c_str(), l)) {
      out[i] = l.own;
      continue;
    }
    l = TLyrRec{};
    if (LyrAddNew(-1, l) != 0) return false;
    // The name field has a fixed length and is padded with blanks, so it is filled first and the
    // name copied over its start.
    std::memset(l.name, ' ', sizeof l.name);
    std::memcpy(l.name, name.data(), name.size());
    LyrSetOn(l.own, false, false);
    if (!PutLyr(l)) return false;
    out[i] = l.own;
  }
  return true;
}

bool ZoneOutputLayers(PCStr zone, TLglAddr out[4]) {
  // The order fixes which output each group receives: out[0] is FLO, out[1] VOL, out[2] 12M and
  // out[3] ROF.
  void (*const groups[4])(PStr) = {ZoneGroupFLO, ZoneGroupVOL, ZoneGroup12M, ZoneGroupROF};
  for (int i = 0; i < 4; ++i) {
    ShortStr<kZoneGroupLen> g;
    groups[i](g);
    TLyrRec l;
    // Looked up without creating first, so that only a layer made here is switched off; one that
    // exists keeps its state.
    if (!ZoneLyrGet(zone, g, false, l)) {
      if (!ZoneLyrGet(zone, g, true, l)) return false;
      LyrSetOn(l.own, false, false);
    }
    out[i] = l.own;
  }
  return true;
}

int16_t WallOutlineGenerate(const std::string& detail) {
  TGenState& g = G();
  g.savedLayers.clear();
  TLyrRec l;
  // The states are recorded before the current layer changes and before output layers are made, so
  // layers added below are not in the list. Each generation records anew.
  const TLglAddr current = DwgCurLayer();
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next)
    g.savedLayers.push_back({at, LyrIsOn(at), LglAddrEqual(at, current)});
  g.hasSavedLayers = true;
  TWallLineBlock15 b15{};
  TWallLineBlock16 b16{};
  WallLineSettingsRead(b15, b16);
  // Flag numbers count from 1, hence the index one lower: kWlPieces is 4 and sits in flags[3]. It
  // is set after the settings are read, which would otherwise overwrite it.
  b15.flags[kWlPieces - 1] = 255;
  PlanNameSet(b15.name1, BaseName(g.iniName));
  PlanNameSet(b15.name2, BaseName(g.iniName));
  std::string layerBase;
  // Applied last, so the record's fields override the drawing's settings. Without a readable
  // record those settings stay and layerBase is empty, which selects the zone's own output layers.
  DetailRecordApply(detail, b15, b16, layerBase);
  if (FindLayer(kZoneLayer, l)) LyrSetCurrent(l.own, false);
  if (GetCurrentLyr(l) && l.color != g.savedColour) {
    l.color = g.savedColour;
    PutLyr(l);
  }
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group;
  ShortStr<8> suffix;
  // The walls come from the zone's construction layer, where the sample
  // wall is built. The listed steps read them from the zone's "PG3" layer,
  // which holds no wall, so the generation drew nothing.
  TLyrRec source;
  ShortStr<kZoneGroupLen> con;
  ZoneGroupCON(con);
  // The zone is derived from the current layer, so the switch to the zone layer above must come
  // first.
  if (!GetCurrentLyr(l) || !LyrZoneParts(l, zone, group, suffix) || !ZoneLyrGet(zone, con, false, source))
    return -4;
  TLglAddr out[4];
  const bool made = layerBase.empty() ? ZoneOutputLayers(zone, out) : NewOutputLayers(layerBase, out);
  if (!made) return -4;
  // Emptied so that lines of an earlier generation do not mix with the new ones. This also clears
  // a layer that was taken over because its name matched.
  for (const TLglAddr& at : out) LyrEmpty(at);
  WallsDraw(source, out, b15, b16);
  return 0;
}

void ZoneShow() {
  TGenState& g = G();
  TLyrRec l;
  if (FindLayer(kZoneLayer, l)) LyrSetCurrent(l.own, false);
  // Gathered first because the loop below rewrites layer records while it works.
  std::vector<TLglAddr> all;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) all.push_back(at);
  for (const TLglAddr& at : all) {
    if (!GetLyr(at, l)) continue;
    if (NameHas(l, "MRI")) {
      LyrClaimOwner(l);
      if (!LyrIsOn(at)) {
        // Read again after the claim, so that PutLyr writes back the record as it now stands and
        // not the earlier copy.
        GetLyr(at, l);
        l.color = g.savedColour;
        PutLyr(l);
        LyrSetOn(at, true, false);
      }
    } else if (LyrIsOn(at)) {
      LyrSetOn(at, false, false);
    }
  }
  LyrAllUpdateExtents();
}

}  // namespace

void WallLineSettingsRead(TWallLineBlock15& b15, TWallLineBlock16& b16) { PlanSettingsRead(b15, b16); }

bool DetailRecordApply(const std::string& detail, TWallLineBlock15& b15, TWallLineBlock16& b16,
                       std::string& layerBase) {
  const std::string table = Msg(kMsgDetailTable);
  std::string t;
  const auto field = [&](int16_t msg) { return TableField(table, detail, Msg(msg), t); };
  // This field doubles as the test for the record: if it fails, neither block is touched. The
  // later fields are optional, and a missing one keeps the value already there.
  if (!field(kMsgFieldName3)) return false;
  PlanNameSet(b15.name3, t);
  // Three consecutive messages, 6426 to 6428, name the fields for names[0] to names[2].
  for (int i = 0; i < 3; ++i)
    if (field(int16_t(kMsgFieldName4 + i))) PlanNameSet(b16.names[i], t);
  if (field(kMsgFieldCutEnds)) b15.flags[kWlCutEnds - 1] = Flag(t) ? 255 : 0;
  if (field(kMsgFieldHatch)) b15.flags[kWlHatchWalls - 1] = Flag(t) ? 255 : 0;
  double v = 0;
  if (field(kMsgFieldHatchScale) && Number(t, v) && v > 1e-6) b15.hatchScale = float(v);
  if (field(kMsgFieldHatchAlong)) b15.flags[kWlHatchAlong - 1] = Flag(t) ? 255 : 0;
  if (field(kMsgFieldLayers)) layerBase = Cut8(t);
  return true;
}

const std::string& DetailSampleName() { return G().iniName; }

int16_t DetailSampleInit(const std::string& iniName) {
  TGenState& g = G();
  // Stored before any check, so even a failed set-up changes the name that DetailSampleName
  // returns and DetailRestore deletes by.
  g.iniName = iniName;
  g.windowLink = Cut8(Msg(kMsgWindowLink));
  g.doorLink = Cut8(Msg(kMsgDoorLink));
  g.windowJambLink = Cut8(Msg(kMsgWindowJambLink));
  g.doorJambLink = Cut8(Msg(kMsgDoorJambLink));
  g.wallLink = Cut8(Msg(kMsgWallLink));
  g.symbolExt = Cut8(Msg(kMsgSymbolExt));
  if (!Dwg()) return -1;
  AxisFind();
  SettingsRead();
  TSolidPen pen;
  TMirrorStepHold hold;
  if (!ZoneLayerMake()) return -1;
  TEntRec wall{};
  // The opening is tried only after the wall succeeded, since it is added to that wall's record.
  const int16_t r = !DetailWallCreate(wall) ? -2 : !DetailOpeningCreate(wall) ? -3 : 0;
  TLyrRec zone;
  if (FindLayer(kZoneLayer, zone)) {
    if (r != 0) {
      // Half a sample is none: its layer goes with what was built on it,
      // and the next set-up starts afresh.
      if (r == -3) EditDraw(wall, 0);
      // Deleting the layer matters for the next call: ZoneLayerMake would otherwise find it and
      // give -1.
      LyrDelete(zone.own);
    } else {
      // The sample is seen through a generation only, not beside the detail.
      LyrSetOn(zone.own, false, false);
    }
  }
  return r;
}

int16_t DetailGenerate(const std::string& detail) {
  TGenState& g = G();
  if (!Dwg()) return -5;
  g.savedColour = Dwg()->pen.color;
  if (g.iniName.empty() || !plat::FileExists(SymbolFile())) return -5;
  if (detail.empty()) return -7;
  int16_t r;
  {
    TSolidPen pen;
    TMirrorStepHold hold;
    r = WallOutlineGenerate(detail);
    // Runs after a failed generation too. The layer states were recorded before the first failure
    // exit, so DetailRestore can still bring them back.
    ZoneShow();
  }
  // Set once the scope has closed, so the pen leaves with the colour it came with, whatever the
  // layer changes did to it.
  Dwg()->pen.color = g.savedColour;
  return r;
}

void DetailRestore() {
  TGenState& g = G();
  if (!Dwg()) return;
  g.savedColour = Dwg()->pen.color;
  TLyrRec l;
  if (g.hasSavedLayers) {
    for (const TSavedLayer& s : g.savedLayers) {
      // The former current layer comes first and is switched on before it is made current again.
      if (!s.current || !GetLyr(s.at, l)) continue;
      l.color = g.savedColour;
      PutLyr(l);
      LyrSetOn(s.at, true, false);
      LyrSetCurrent(s.at, false);
      break;
    }
    // Only switches on; layers that were off before are not touched here.
    for (const TSavedLayer& s : g.savedLayers)
      if (s.on && !LyrIsOn(s.at)) LyrSetOn(s.at, true, false);
    g.savedLayers.clear();
    g.hasSavedLayers = false;
    std::vector<TLglAddr> all;
    for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) all.push_back(at);
    for (const TLglAddr& at : all) {
      if (!GetLyr(at, l) || !NameHas(l, "MRI")) continue;
      // This pass follows the one that switches on, so a layer with "MRI" in its name ends off
      // even if it was recorded as on.
      LyrReleaseOwner(l);
      if (LyrIsOn(at)) LyrSetOn(at, false, false);
    }
    const std::string base = Upper(BaseName(g.iniName));
    // An empty base would be found in every symbol name and purge all unreferenced definitions.
    if (!base.empty()) {
      // Old marks are cleared, then references on all layers are marked, and only then may
      // unmarked definitions be deleted; the order decides what counts as unused.
      SymClearReferences();
      TEntScan scan;
      ScanInit(scan);
      ScanSetKind(scan, kScanAllLayers);
      SymMarkReferenced(scan);
      TSymRec sym;
      for (TLglAddr at = SymFirst(); !IsNil(at) && SymGet(sym, at);) {
        // Taken before SymDelete, after which the record can no longer lead to the next one.
        const TLglAddr next = sym.next;
        // The first byte holds the length and the text starts after it; the length is capped at
        // 63.
        const std::string name(reinterpret_cast<const char*>(sym.name + 1), std::min<int>(sym.name[0], 63));
        if (!sym.refFlag && Upper(name).find(base) != std::string::npos) SymDelete(sym);
        at = next;
      }
    }
    LyrAllUpdateExtents();
  }
  if (!g.iniName.empty()) plat::DeleteFile(SymbolFile());
}

}  // namespace sketch
