// The building model as IFC 4 (see ifcexport.h): one walk over the
// drawing's entities, each element written with its placement, body and
// relations, then the file moved into place.

#include "exchange/ifc/ifcexport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <vector>

#include "exchange/ifc/ifcstep.h"
#include "exchange/progress.h"
#include "exchange/ifc/modelshapes.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/plinepoints.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/wallsymbols.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/waco.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

using ifc::Ref;
using ifc::StepReal;
using ifc::StepString;

namespace {

// The file's unit is the metre, so drawing lengths are multiplied by this once, as they are
// written. Levels kept in TStorey are metres already: convert a drawing height first, then
// subtract the storey's elevation.
constexpr double kM = double(kMmPerUnit) / 1000.0;  // one drawing unit in metres

std::string MsgText(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}

// A drawing text (OEM) as the format's string.
std::string OemString(const std::string& oem) { return StepString(plat::OemToUtf8(oem)); }

// What the walk gathers for one zone. The placement is written as soon as the storey is made,
// because elements refer to it, but the storey entity waits for the end of the run, when both
// lists are full; until then id is 0.
struct TStorey {
  std::string zone;   // OEM; "" for the layers outside zones
  double elevation = 0, height = 0;  // m
  // Step ids. An element's body is given relative to this placement, so its heights have the
  // storey's elevation taken off.
  int placement = 0, id = 0;
  // Kept apart because they hang on the storey by different relations: elements are contained in
  // it, rooms are aggregated by it as parts of the spatial tree.
  std::vector<int> contained, spaces;
};

// The state of one export. The ints handed about are the ids that f.Add returns, and 0 stands for
// "none". dwgKey must be set before the first Guid, and dirZ and the two contexts before the first
// body or axis, since those write them by id.
struct TRun {
  ifc::TStepFile f;
  TIfcExportCounts counts;
  // The drawing's file name without its folder. It begins every GlobalId key, so equal element
  // keys in two drawings of different names still make different keys.
  std::string dwgKey;
  int bodyCtx = 0, axisCtx = 0, dirZ = 0;
  // A map on purpose: its values stay where they are while storeys are added, and both the TStorey
  // references held by the writers and the pointer in TPlacedRoof depend on that.
  std::map<std::string, TStorey> storeys;  // by zone name
  // Filled wall by wall; the relation that ties a set to its walls is written once, after the
  // walk, when the list is complete.
  std::map<std::string, std::vector<int>> layerSets;  // material layer set -> its walls
  std::map<std::string, int> layerSetIds;
  // Door and window types, one per catalogue item, with their fills.
  struct TType {
    // 0 until the type is written, which is how TypeOf knows a first use.
    int id = 0;
    std::vector<int> objects;
  };
  std::map<std::string, TType> types;
  std::vector<int>& TypeOf(bool door, const TEntRec& o, const TCatalogueItem& item, const std::string& name);

  int Point3(double x, double y, double z) {
    return f.Add("IFCCARTESIANPOINT", "(" + StepReal(x) + "," + StepReal(y) + "," + StepReal(z) + ")");
  }
  int Point2(double x, double y) { return f.Add("IFCCARTESIANPOINT", "(" + StepReal(x) + "," + StepReal(y) + ")"); }
  int Axis3(double x, double y, double z) { return f.Add("IFCAXIS2PLACEMENT3D", Ref(Point3(x, y, z)) + ",$,$"); }
  // With relTo 0 the placement is absolute, as for the site. The others chain site, building,
  // storey, element, so a storey's elevation enters the heights once, through its own placement.
  int Placement(int relTo, double x, double y, double z) {
    return f.Add("IFCLOCALPLACEMENT", (relTo ? Ref(relTo) : std::string("$")) + "," + Ref(Axis3(x, y, z)));
  }
  // The key has to be unique within the drawing, so each relation and each entity made from the
  // same element adds a role of its own.
  std::string Guid(const std::string& key) { return StepString(ifc::GlobalIdOf(dwgKey + "|" + key)); }

  // A closed loop of plan points (drawing units) as a polyline in metres.
  int Loop(const std::vector<TVec3>& pts) {
    // Needs at least one point, as pts[0] is read again at the end. The points stay in the
    // drawing's plan coordinates, which is why the elements' own placements have no offset.
    std::string list;
    for (const TVec3& p : pts) list += Ref(Point2(p.x * kM, p.y * kM)) + ",";
    // The first point is written once more to close the polyline: a rectangle of 4 corners becomes
    // 5 points.
    list += Ref(Point2(pts[0].x * kM, pts[0].y * kM));
    return f.Add("IFCPOLYLINE", "(" + list + ")");
  }
  // The outline (and holes) extruded upwards from z0 (m above the storey) by depth (m).
  int Body(const std::vector<TVec3>& outline, const std::vector<std::vector<TVec3>>& holes, double z0, double depth) {
    // The profile with voids needs at least one inner curve, so an outline without holes takes the
    // plain closed profile.
    int profile;
    if (holes.empty()) {
      profile = f.Add("IFCARBITRARYCLOSEDPROFILEDEF", ".AREA.,$," + Ref(Loop(outline)));
    } else {
      std::string inner;
      for (const auto& h : holes) inner += (inner.empty() ? "" : ",") + Ref(Loop(h));
      profile = f.Add("IFCARBITRARYPROFILEDEFWITHVOIDS", ".AREA.,$," + Ref(Loop(outline)) + ",(" + inner + ")");
    }
    // The profile lies level at z0 and is swept straight up, so depth must be greater than zero. A
    // wall from 3.0 m to 5.8 m in a storey at 3.0 m gives z0 = 0 and depth = 2.8.
    const int solid = f.Add("IFCEXTRUDEDAREASOLID",
                            Ref(profile) + "," + Ref(Axis3(0, 0, z0)) + "," + Ref(dirZ) + "," + StepReal(depth));
    const int rep = f.Add("IFCSHAPEREPRESENTATION", Ref(bodyCtx) + ",'Body','SweptSolid',(" + Ref(solid) + ")");
    return rep;
  }
  // One shape may carry several representations: a wall passes its axis and its body, the other
  // callers mostly a single body.
  int Shape(const std::vector<int>& reps) {
    std::string list;
    for (int r : reps) list += (list.empty() ? "" : ",") + Ref(r);
    return f.Add("IFCPRODUCTDEFINITIONSHAPE", "$,$,(" + list + ")");
  }
};

// A text property of a property set.
std::string LabelProperty(TRun& run, const std::string& name, const std::string& oemValue, const char* type = "IFCLABEL") {
  // Both name and value are taken as OEM texts. Plain ASCII literals such as "Reference" come
  // through the conversion unchanged, so they may be passed directly.
  return Ref(run.f.Add("IFCPROPERTYSINGLEVALUE", OemString(name) + ",$," + type + "(" + OemString(oemValue) + "),$"));
}

// The type of a catalogue item: the standard common set with its key and
// sizes, and a set of our own with the catalogue's fields as they stand.
std::vector<int>& TRun::TypeOf(bool door, const TEntRec& o, const TCatalogueItem& item, const std::string& name) {
  // The leading letter keeps doors and windows apart, so one catalogue record used for both gives
  // two types.
  const std::string key = (door ? "D|" : "W|") + item.table + "|" + item.key;
  // The lookup makes an empty entry for a new key; its id of 0 then sends the code on to write the
  // type. Later openings with the same key return here, so the first one settles the type's name
  // and door operation.
  TType& t = types[key];
  if (t.id) return t.objects;
  std::string common = LabelProperty(*this, "Reference", item.key, "IFCIDENTIFIER");
  // When the message text is empty the property is called "ID", since a property must have a name.
  std::string own = LabelProperty(*this, MsgText(6485).empty() ? "ID" : MsgText(6485), item.key) + "," +
                    LabelProperty(*this, "TABULKA", item.table);
  for (const auto& [field, value] : item.texts) own += "," + LabelProperty(*this, field, value);
  // The value goes in without kM, unlike lengths from the drawing, so it has to be in metres as it
  // arrives.
  auto length = [&](const std::string& n, double v) {
    return Ref(f.Add("IFCPROPERTYSINGLEVALUE", OemString(n) + ",$,IFCPOSITIVELENGTHMEASURE(" + StepReal(v) + "),$"));
  };
  Str255 wName, hName;
  GetMsgText16(kMsgFieldWidth, wName, 255);
  GetMsgText16(kMsgFieldHeight, hName, 255);
  // A size the item does not have is left out instead of being written as zero, which a positive
  // length measure does not allow.
  if (item.hasWidth) own += "," + length(wName.str(), item.width);
  if (item.hasHeight) own += "," + length(hName.str(), item.height);
  (void)o;
  // Both sets are written before the type because the type lists their ids. Their keys start with
  // different words, so the two sets of one item do not share a GlobalId.
  const int commonSet = f.Add("IFCPROPERTYSET", Guid("pset|" + key) + ",$," +
                                                    StepString(door ? "Pset_DoorCommon" : "Pset_WindowCommon") +
                                                    ",$,(" + common + ")");
  const int ownSet = f.Add("IFCPROPERTYSET", Guid("catalogue|" + key) + ",$," + OemString(MsgText(9843)) + ",$,(" +
                                                 own + ")");
  const std::string sets = "(" + Ref(commonSet) + "," + Ref(ownSet) + ")";
  // The opening itself only decides the door's operation here: Kind 2 is a double door, any other
  // kind a single one.
  t.id = door ? f.Add("IFCDOORTYPE", Guid("type|" + key) + ",$," + OemString(name) + ",$,$," + sets + ",$," +
                                         OemString(item.key) + ",$,.DOOR.," +
                                         (o.wopen.Kind == 2 ? ".DOUBLE_DOOR_SINGLE_SWING." : ".SINGLE_SWING_LEFT.") +
                                         ",$,$")
              : f.Add("IFCWINDOWTYPE", Guid("type|" + key) + ",$," + OemString(name) + ",$,$," + sets + ",$," +
                                           OemString(item.key) + ",$,.WINDOW.,.SINGLE_PANEL.,$,$");
  // Counts different catalogue items, not openings: ten windows of one item add 1.
  ++counts.types;
  return t.objects;
}

// The part of a GlobalId key that names an element: layer, kind, identity and role. The role tells
// apart what is made from one entity, such as "void", "voids", "fill" and "fills" for a single
// opening.
std::string EntKey(const TEntRec& e, const TLayerInfo& l, const char* role) {
  const int32_t cadid = EntGetCadid(e);
  // The letter keeps the two ways of numbering from meeting: a cadid of 12 gives "c12", while an
  // entity without one, at page 12 and offset 40, gives "a12:40".
  const std::string id = cadid > 0 ? "c" + std::to_string(cadid)
                                   : "a" + std::to_string(e.own.page) + ":" + std::to_string(e.own.offset);
  return l.name + "|" + std::to_string(e.kind) + "|" + id + "|" + role;
}

// The material layers of a wall, back face to front: the construction
// layers of its catalogue symbol where it has them, else one layer of its
// whole thickness named after its catalogue record (or its thickness).
struct TMatLayer {
  std::string name;  // OEM
  double thickness;  // m
};
// The wall's width is cut at the dividing lines of its layers. With a width of 40 units and lines
// at -5 and 12 the cuts are -20, -5, 12 and 20, which gives layers of 15, 17 and 8 units named
// "base 1" to "base 3".
std::vector<TMatLayer> WallMaterialLayers(const TEntRec& w) {
  // The width may carry a sign; only its size matters here.
  const double width = std::fabs(w.wall.Bound.Width);
  Str255 text;
  float real = 0;
  std::string base = WallSymbolInfo(w, text, 255, real) ? text.str() : std::string();
  // A wall without a symbol text is named by its thickness in whole millimetres, so such walls of
  // equal thickness end up in the same layer set.
  if (base.empty()) base = MsgText(9807) + " " + std::to_string(long(std::lround(width * kMmPerUnit))) + " mm";
  std::vector<TMatLayer> layers;
  TWallLines r;
  WallLinesInit(w, r);
  TWallLayerItem items[kWallLayerItems];
  std::vector<float> cuts;
  // Only items of Kind 1 divide the wall. A line on a face or outside it is dropped, since it
  // would add a layer of next to no thickness or one beyond the wall.
  if (WallLayersLoad(items, r.LayerFolder, w))
    for (const TWallLayerItem& it : items)
      if (it.Kind == 1 && std::fabs(it.Across) < width / 2 - kTinyUnits) cuts.push_back(it.Across);
  // The items need not come in order of position. The two faces are added after the sort, at the
  // ends where they belong, because every kept cut lies between them.
  std::sort(cuts.begin(), cuts.end());
  cuts.insert(cuts.begin(), float(-width / 2));
  cuts.push_back(float(width / 2));
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double t = (cuts[i + 1] - cuts[i]) * kM;
    // Two lines at the same place would make an empty layer, which is skipped. The number in the
    // name still follows the cut: cuts -20, 5, 5 and 20 give "base 1" and "base 3".
    if (t <= 0) continue;
    // More than two cuts means more than one layer; a single layer keeps the plain name.
    layers.push_back({cuts.size() > 2 ? base + " " + std::to_string(i + 1) : base, t});
  }
  return layers;
}

// Each opening is a body subtracted from the finished wall by a relation, so the wall must be
// written first. A door or window is then a second element that fills the opening. An opening left
// out takes its door or window with it.
void WriteOpenings(TRun& run, const TEntRec& w, int wallId, const TLayerInfo& l, TStorey& s) {
  const TWaCo& W = w.wall.Bound;
  TEntRec o;
  int guard = 0;
  // The wall's children form a chain linked by next, and a continue still steps along it. The
  // guard ends the walk if the chain runs in a circle.
  for (TLglAddr c = w.wall.firstChild; !IsNil(c) && guard < 10000 && EntGet(o, c); c = o.next, ++guard) {
    if (o.kind != VXEntWallOpen) continue;
    const TWaCo& B = o.wopen.Bound;
    // Back and Front are positions along the wall, Base and Hite are heights, all still in drawing
    // units.
    const float width = B.Front - B.Back, height = B.Hite - B.Base;
    if (!OpeningFitsWall(w, o)) {
      ++run.counts.wideOpenings;
      continue;
    }
    // The void reaches kVoidMargin beyond each face of the wall, so it cuts clean through and
    // leaves no skin where its side would coincide with the face. In a curved wall it follows the
    // arc between the same two positions.
    std::vector<TVec3> box = W.IsArc ? WaCoBand(W, std::fabs(W.Width) / 2 + kVoidMargin, B.Back, B.Front)
                                     : WaCoPlanBox(B, std::fabs(W.Width) / 2 + kVoidMargin);
    if (!CleanLoop(box)) {
      ++run.counts.wideOpenings;
      continue;
    }
    const bool door = OpeningIsDoor(o), window = OpeningIsWindow(o);
    TCatalogueItem item;
    // Only doors and windows are looked up in the catalogue. An opening that is not linked still
    // gets its fill, but no tag and no type.
    const bool linked = (door || window) && OpeningCatalogueItem(o, item);
    // Relative to the storey, and used twice: for the bottom of the void and for the foot of the
    // frame.
    const double z0 = (B.Base * kM) - s.elevation;
    const int body = run.Body(box, {}, z0, height * kM);
    // Placed from the storey, not from the wall: the box is in the drawing's plan coordinates, the
    // same ones the wall's outline uses.
    const int placement = run.Placement(s.placement, 0, 0, 0);
    const int opening = run.f.Add("IFCOPENINGELEMENT", run.Guid(EntKey(o, l, "void")) + ",$," +
                                                           OemString(MsgText(9846)) + ",$,$," + Ref(placement) + "," +
                                                           Ref(run.Shape({body})) + ",$,.OPENING.");
    run.f.Add("IFCRELVOIDSELEMENT", run.Guid(EntKey(o, l, "voids")) + ",$,$,$," + Ref(wallId) + "," + Ref(opening));
    // Counts passages and niches too, so this number can be larger than doors and windows
    // together.
    ++run.counts.openings;
    if (!door && !window) continue;  // passages and niches: the opening alone
    // The fill's name: its catalogue item's, else its kind's.
    std::string name = MsgText(door ? 9845 : 9844);
    // The item's field whose label equals this message gives the name; were there several, the
    // last one would count.
    for (const auto& [field, value] : item.texts)
      if (field == MsgText(6298)) name = value;
    // Its body: the frame in the opening's plane, across the wall's axis.
    TFramePlace fp;
    // Both stay 0 until a frame is placed. Without one the door or window is still written, with
    // "$" for its shape, so the element and its sizes are not lost.
    int fillPlace = 0, fillShape = 0;
    // The width along the wall, replaced by the frame's own width when there is one, so the sizes
    // written agree with the body.
    double chord = width;
    if (OpeningFramePlace(w, o, fp)) {
      chord = fp.width;
      std::vector<TVec3> outer, inner;
      FrameOutline(o, fp.width, outer, inner);
      auto dir3 = [&](double x, double y, double z) {
        return run.f.Add("IFCDIRECTION", "(" + StepReal(x) + "," + StepReal(y) + "," + StepReal(z) + ")");
      };
      // The placement stands the profile upright: its Z points across the wall and its X along it,
      // and as both are level its Y is vertical. The loops from FrameOutline are therefore read as
      // along and up.
      const int at = run.f.Add("IFCAXIS2PLACEMENT3D", Ref(run.Point3(fp.origin.x * kM, fp.origin.y * kM, z0)) + "," +
                                                          Ref(dir3(fp.across[0], fp.across[1], 0)) + "," +
                                                          Ref(dir3(fp.along[0], fp.along[1], 0)));
      fillPlace = run.f.Add("IFCLOCALPLACEMENT", Ref(s.placement) + "," + Ref(at));
      const int profile =
          inner.empty() ? run.f.Add("IFCARBITRARYCLOSEDPROFILEDEF", ".AREA.,$," + Ref(run.Loop(outer)))
                        : run.f.Add("IFCARBITRARYPROFILEDEFWITHVOIDS",
                                    ".AREA.,$," + Ref(run.Loop(outer)) + ",(" + Ref(run.Loop(inner)) + ")");
      // The sweep starts half the depth behind the plane and runs the full depth, which centres
      // the frame on it: a depth of 0.10 m goes from -0.05 to +0.05.
      const int solid = run.f.Add("IFCEXTRUDEDAREASOLID", Ref(profile) + "," + Ref(run.Axis3(0, 0, -fp.depth * kM / 2)) +
                                                              "," + Ref(run.dirZ) + "," + StepReal(fp.depth * kM));
      fillShape = run.Shape({run.f.Add("IFCSHAPEREPRESENTATION",
                                       Ref(run.bodyCtx) + ",'Body','SweptSolid',(" + Ref(solid) + ")")});
    } else {
      fillPlace = run.Placement(s.placement, 0, 0, 0);
    }
    // The format takes the overall height first, then the width.
    const std::string sizes = StepReal(height * kM) + "," + StepReal(chord * kM);
    const std::string shape = fillShape ? Ref(fillShape) : std::string("$");
    const std::string tag = linked ? OemString(item.key) : std::string("$");
    const int fill =
        door ? run.f.Add("IFCDOOR", run.Guid(EntKey(o, l, "fill")) + ",$," + OemString(name) + ",$,$," +
                                        Ref(fillPlace) + "," + shape + "," + tag + "," + sizes + ",.DOOR.," +
                                        (o.wopen.Kind == 2 ? ".DOUBLE_DOOR_SINGLE_SWING." : ".SINGLE_SWING_LEFT.") + ",$")
             : run.f.Add("IFCWINDOW", run.Guid(EntKey(o, l, "fill")) + ",$," + OemString(name) + ",$,$," +
                                          Ref(fillPlace) + "," + shape + "," + tag + "," + sizes +
                                          ",.WINDOW.,.SINGLE_PANEL.,$");
    run.f.Add("IFCRELFILLSELEMENT", run.Guid(EntKey(o, l, "fills")) + ",$,$,$," + Ref(opening) + "," + Ref(fill));
    // Only the fill is listed in the storey. The void belongs to its wall through the relation
    // above and is not an element standing in the storey.
    s.contained.push_back(fill);
    // The reference is used at once. TypeOf adds the type on first use, so a type always has at
    // least this object when its relation is written after the walk.
    if (linked) run.TypeOf(door, o, item, name).push_back(fill);
    ++(door ? run.counts.doors : run.counts.windows);
  }
}

// Writes the wall whole, its axis and its body, without regard to openings; WriteOpenings cuts
// them afterwards. Nothing is added to the file before the outline has been accepted, so a wall
// left out leaves no stray entities.
void WriteWall(TRun& run, const TEntRec& w, const TLayerInfo& l, TStorey& s) {
  const TWaCo& W = w.wall.Bound;
  // Of the walls without a body, a curved one counts as such only if it has some length; one
  // shorter than kTinyUnits is counted as short, like a straight one.
  if (!WallHasBody(w)) {
    // A curved wall whose radius falls within its thickness has no band.
    ++(W.IsArc && std::fabs(W.Front - W.Back) >= kTinyUnits ? run.counts.arcWalls : run.counts.shortWalls);
    return;
  }
  std::vector<TVec3> outline = WallPlanOutline(w);
  if (outline.empty()) {
    ++run.counts.shortWalls;
    return;
  }
  // The axis: its two ends, a curved one in short chords (the body is the
  // same faceted band extruded).
  std::string axisPts;
  for (const TVec3& p : WaCoAxisPoints(W)) axisPts += (axisPts.empty() ? "" : ",") + Ref(run.Point2(p.x * kM, p.y * kM));
  const int axisLine = run.f.Add("IFCPOLYLINE", "(" + axisPts + ")");
  const int axis = run.f.Add("IFCSHAPEREPRESENTATION", Ref(run.axisCtx) + ",'Axis','Curve2D',(" + Ref(axisLine) + ")");
  // The level is converted before the storey's elevation is taken off, because that is already in
  // metres.
  const int body = run.Body(outline, {}, W.Base * kM - s.elevation, (W.Hite - W.Base) * kM);
  const int placement = run.Placement(s.placement, 0, 0, 0);
  Str255 name;
  float real = 0;
  // A wall without a catalogue symbol is shown under its layer's name.
  if (!WallSymbolInfo(w, name, 255, real)) name = l.name;
  const int wall = run.f.Add("IFCWALL", run.Guid(EntKey(w, l, "wall")) + ",$," + OemString(name.str()) + ",$,$," +
                                            Ref(placement) + "," + Ref(run.Shape({axis, body})) + ",$,.STANDARD.");
  s.contained.push_back(wall);
  ++run.counts.walls;
  // Walls of the same layers share one layer set.
  std::string setKey;
  const std::vector<TMatLayer> layers = WallMaterialLayers(w);
  // The key holds names and thicknesses as they will be written. The two control characters mark
  // where each ends, so a name ending in a digit cannot run into a number and make two different
  // walls look alike.
  for (const TMatLayer& m : layers) setKey += m.name + "\x1f" + StepReal(m.thickness) + "\x1e";
  // The materials and the set are written for the first wall of each kind; later walls with the
  // same key only join its list.
  if (!run.layerSetIds.count(setKey)) {
    std::string list;
    for (const TMatLayer& m : layers) {
      const int mat = run.f.Add("IFCMATERIAL", OemString(m.name) + ",$,$");
      const int ml = run.f.Add("IFCMATERIALLAYER", Ref(mat) + "," + StepReal(m.thickness) + ",$," + OemString(m.name) +
                                                       ",$,$,$");
      list += (list.empty() ? "" : ",") + Ref(ml);
    }
    run.layerSetIds[setKey] =
        run.f.Add("IFCMATERIALLAYERSET", "(" + list + ")," + OemString(layers.empty() ? name.str() : layers[0].name) + ",$");
  }
  run.layerSets[setKey].push_back(wall);
  // Last, because the voids refer to the wall by its id.
  WriteOpenings(run, w, wall, l, s);
}

void WriteSlab(TRun& run, const TEntRec& e, const TLayerInfo& l, TStorey& s) {
  std::vector<TVec3> pts;
  std::vector<uint8_t> flags;
  // A ceiling needs a usable outer outline; without it the whole ceiling is left out and counted.
  // A bad hole below costs only that hole.
  if (!PlineToPoints(e, pts, flags, e.pln.base) || !CleanLoop(pts)) {
    ++run.counts.badOutlines;
    return;
  }
  std::vector<std::vector<TVec3>> holes;
  TEntRec h;
  TLglAddr ha = e.pln.firstHole;
  // The step reads h.next after the body, so h must still be the hole just read. The points go
  // into a fresh vector for each hole.
  for (int g = 0; !IsNil(ha) && g < 10000 && EntGet(h, ha); ++g, ha = h.next) {
    std::vector<TVec3> hp;
    if (PlineToPoints(h, hp, flags, e.pln.base) && CleanLoop(hp)) holes.push_back(hp);
    else ++run.counts.badOutlines;
  }
  // Either of the two heights may be the upper one: base 300 and hite 280 give a slab that starts
  // at 280 and is 20 units thick.
  const double z0 = std::min(e.pln.base, e.pln.hite) * kM - s.elevation;
  double depth = std::fabs(e.pln.hite - e.pln.base) * kM;
  // A ceiling drawn without thickness: the file wants a solid, so it gets
  // the least one that shows (1 cm).
  if (depth < 0.001) depth = 0.01;
  const int body = run.Body(pts, holes, z0, depth);
  const int placement = run.Placement(s.placement, 0, 0, 0);
  const int slab = run.f.Add("IFCSLAB", run.Guid(EntKey(e, l, "slab")) + ",$," + OemString(MsgText(9808)) + ",$,$," +
                                            Ref(placement) + "," + Ref(run.Shape({body})) + ",$,.FLOOR.");
  s.contained.push_back(slab);
  ++run.counts.slabs;
}

void WriteSpace(TRun& run, const TEntRec& e, const TLayerInfo& l, TStorey& s) {
  std::vector<TVec3> pts;
  std::vector<uint8_t> flags;
  float area = 0;
  // A room has to yield an area as well as an outline, since its quantities are written from it.
  if (!PlineToPoints(e, pts, flags, e.pln.base) || !CleanLoop(pts) || !PlineArea(e, area, true)) {
    ++run.counts.badOutlines;
    return;
  }
  // The sign of a measured area carries no meaning for the quantity and is dropped. The factor is
  // applied twice because this is a square measure.
  const double a = std::fabs(double(area)) * kM * kM;
  // The room's volume is its area times its zone's height, as the cost
  // estimate measures it; a room outside a zone stands one metre high.
  const double height = s.height > 0 ? s.height : 1.0;
  Str255 name;
  // The room's first numbered text is its name. A blank one is replaced by a word and the number
  // this room will have among those written: after two rooms the third is numbered 3, even if the
  // first two have names.
  AtrNumberedText(e, 1, name, 255);
  std::string shown = TrimBlanks(name.view());
  if (shown.empty()) shown = MsgText(9809) + " " + std::to_string(run.counts.spaces + 1);
  // Its holes (a column, a shaft) are voids of its body, as its area leaves them out.
  std::vector<std::vector<TVec3>> holes;
  TEntRec h;
  TLglAddr ha = e.pln.firstHole;
  for (int g = 0; !IsNil(ha) && g < 10000 && EntGet(h, ha); ++g, ha = h.next) {
    std::vector<TVec3> hp;
    if (PlineToPoints(h, hp, flags, e.pln.base) && CleanLoop(hp)) holes.push_back(hp);
    else ++run.counts.badOutlines;
  }
  // The body starts at the room's own base, while its height comes from the zone.
  const int body = run.Body(pts, holes, e.pln.base * kM - s.elevation, height);
  const int placement = run.Placement(s.placement, 0, 0, 0);
  const int space = run.f.Add("IFCSPACE", run.Guid(EntKey(e, l, "space")) + ",$," + OemString(shown) + ",$,$," +
                                              Ref(placement) + "," + Ref(run.Shape({body})) + "," +
                                              OemString(shown) + ",.ELEMENT.,.SPACE.,$");
  // The quantities use the same height as the body. In a room without a zone height a volume of 20
  // m3 therefore goes with an area of 20 m2.
  const int qa = run.f.Add("IFCQUANTITYAREA", "'NetFloorArea',$,$," + StepReal(a) + ",$");
  const int qv = run.f.Add("IFCQUANTITYVOLUME", "'NetVolume',$,$," + StepReal(a * height) + ",$");
  const int qh = run.f.Add("IFCQUANTITYLENGTH", "'Height',$,$," + StepReal(height) + ",$");
  const int qto = run.f.Add("IFCELEMENTQUANTITY", run.Guid(EntKey(e, l, "qto")) + ",$,'Qto_SpaceBaseQuantities',$,$,(" +
                                                     Ref(qa) + "," + Ref(qv) + "," + Ref(qh) + ")");
  run.f.Add("IFCRELDEFINESBYPROPERTIES", run.Guid(EntKey(e, l, "qtorel")) + ",$,$,$,(" + Ref(space) + ")," + Ref(qto));
  // Kept out of contained: the storey aggregates its rooms in a relation of its own.
  s.spaces.push_back(space);
  ++run.counts.spaces;
}

// A roof face (a plane polygon, its holes as voids) as one face of a
// surface model: roof faces are surfaces in the drawing, and the file takes
// them as they are instead of inventing a thickness. The faces of a zone
// make one roof.
bool FaceLoop(TRun& run, const TEntRec& e, double elevation, std::string& loop) {
  // The points are tested before the first one is written, so a face that fails adds nothing to
  // the file and leaves the caller's text as it was.
  std::vector<TVec3> pts;
  if (!RoofFacePoints(e, pts)) return false;
  loop.clear();
  for (const TVec3& p : pts) loop += (loop.empty() ? "" : ",") + Ref(run.Point3(p.x * kM, p.y * kM, p.z * kM - elevation));
  return true;
}

// The faces of one zone that belong to no placed roof. The roof over them is written after the
// walk, when the list is complete.
struct TRoofFaces {
  std::vector<int> slabs;
};

void WriteRoofFace(TRun& run, const TEntRec& e, const TLayerInfo& l, TStorey& s, TRoofFaces& roof) {
  std::string outer;
  if (!FaceLoop(run, e, s.elevation, outer)) {
    ++run.counts.badOutlines;
    return;
  }
  // The innermost call runs first, so the loop gets its id before the bound that refers to it.
  std::string bounds = Ref(run.f.Add("IFCFACEOUTERBOUND", Ref(run.f.Add("IFCPOLYLOOP", "(" + outer + ")")) + ",.T."));
  TEntRec hole;
  int guard = 0;
  // A hole has to be of the void kind and give a usable loop; otherwise the face is written
  // without it and the hole is counted.
  for (TLglAddr h = e.ply.firstHole; !IsNil(h) && guard < 10000 && EntGet(hole, h); h = hole.next, ++guard) {
    std::string inner;
    if (hole.kind == VXEntVod && FaceLoop(run, hole, s.elevation, inner))
      bounds += "," + Ref(run.f.Add("IFCFACEBOUND", Ref(run.f.Add("IFCPOLYLOOP", "(" + inner + ")")) + ",.T."));
    else
      ++run.counts.badOutlines;
  }
  const int face = run.f.Add("IFCFACE", "(" + bounds + ")");
  const int shell = run.f.Add("IFCOPENSHELL", "(" + Ref(face) + ")");
  const int model = run.f.Add("IFCSHELLBASEDSURFACEMODEL", "(" + Ref(shell) + ")");
  const int rep = run.f.Add("IFCSHAPEREPRESENTATION", Ref(run.bodyCtx) + ",'Body','SurfaceModel',(" + Ref(model) + ")");
  const int placement = run.Placement(s.placement, 0, 0, 0);
  const int slab = run.f.Add("IFCSLAB", run.Guid(EntKey(e, l, "roofface")) + ",$," + OemString(MsgText(9824)) +
                                            ",$,$," + Ref(placement) + "," + Ref(run.Shape({rep})) + ",$,.ROOF.");
  // Not added to the storey's list: the face belongs to the zone's roof, and that roof is what
  // stands in the storey.
  roof.slabs.push_back(slab);
  ++run.counts.roofFaces;
}

// Only needed for stairs whose slabs carry no stair tag; the walk tests for the tag first.
bool IsStairLayer(const TLayerInfo& l) { return l.group == "SCH" || l.name == "SCHODY"; }

// The solid of a slab (of a stair, of a placed roof): its plane polygon
// swept along its thickness (a polygon without thickness stays a face of a
// surface model). The profile lies in a placement of its own: origin at the
// first point, Z along the polygon's normal, X along its first edge.
int SlabItem(TRun& run, const TEntRec& e, double elevation, bool& solid) {
  solid = false;
  std::vector<TVec3> pts;
  TVec3 thick;
  if (!SlabShape(e, pts, thick)) return 0;
  // The normal is summed over all edges, so it does not depend on one corner that may be straight
  // or reentrant. Its length is twice the area and its sense follows the loop: the unit square
  // (0,0), (1,0), (1,1), (0,1) at level 0 gives (0, 0, 2), which is up.
  double n[3] = {0, 0, 0};
  for (size_t i = 0; i < pts.size(); ++i) {
    const TVec3 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
    n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
    n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A polygon without area divides by zero here. The result is not a finite number, and the
  // isfinite test below turns such a slab into a surface.
  for (double& v : n) v /= nl;
  const double tx = thick.x, ty = thick.y, tz = thick.z;
  // How far the thickness leaves the polygon's plane. A thickness lying within the plane sweeps no
  // volume, so it is treated like none at all.
  const double along = tx * n[0] + ty * n[1] + tz * n[2];
  const TVec3& o = pts[0];
  if (!std::isfinite(along) || std::fabs(along) < kTinyUnits) {
    std::string loop;
    for (const TVec3& p : pts) loop += (loop.empty() ? "" : ",") + Ref(run.Point3(p.x * kM, p.y * kM, p.z * kM - elevation));
    const int bound = run.f.Add("IFCFACEOUTERBOUND", Ref(run.f.Add("IFCPOLYLOOP", "(" + loop + ")")) + ",.T.");
    const int face = run.f.Add("IFCFACE", "(" + Ref(bound) + ")");
    return run.f.Add("IFCSHELLBASEDSURFACEMODEL", "(" + Ref(run.f.Add("IFCOPENSHELL", "(" + Ref(face) + ")")) + ")");
  }
  // X: the first edge, made square to the normal; Y = Z x X.
  double x[3] = {double(pts[1].x) - o.x, double(pts[1].y) - o.y, double(pts[1].z) - o.z};
  // What the edge has along the normal is taken out, so that X and Z are truly square even if the
  // corners are slightly off one plane.
  const double xn = x[0] * n[0] + x[1] * n[1] + x[2] * n[2];
  for (int k = 0; k < 3; ++k) x[k] -= xn * n[k];
  const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (double& v : x) v /= xl;
  // Y is not written to the file: a reader derives it from Z and X in this same way, so the local
  // points must be measured against exactly this axis.
  const double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
  std::vector<TVec3> local;
  for (const TVec3& p : pts) {
    // The first point is subtracted in double before the result is cut to float, which keeps small
    // slabs accurate when they lie far from the drawing's origin.
    const double d[3] = {double(p.x) - o.x, double(p.y) - o.y, double(p.z) - o.z};
    local.push_back({float(d[0] * x[0] + d[1] * x[1] + d[2] * x[2]), float(d[0] * y[0] + d[1] * y[1] + d[2] * y[2]), 0});
  }
  // The profile's loop runs counter-clockwise about the placement's Z already.
  std::string list;
  for (const TVec3& p : local) list += Ref(run.Point2(p.x * kM, p.y * kM)) + ",";
  list += Ref(run.Point2(local[0].x * kM, local[0].y * kM));
  const int profile = run.f.Add("IFCARBITRARYCLOSEDPROFILEDEF", ".AREA.,$," + Ref(run.f.Add("IFCPOLYLINE", "(" + list + ")")));
  auto dir = [&](const double* v) {
    return run.f.Add("IFCDIRECTION", "(" + StepReal(v[0]) + "," + StepReal(v[1]) + "," + StepReal(v[2]) + ")");
  };
  const int place = run.f.Add("IFCAXIS2PLACEMENT3D", Ref(run.Point3(o.x * kM, o.y * kM, o.z * kM - elevation)) + "," +
                                                         Ref(dir(n)) + "," + Ref(dir(x)));
  // The sweep in the placement's axes: the thickness vector, unit length.
  const double tl = std::sqrt(tx * tx + ty * ty + tz * tz);
  // The direction keeps the slant of the thickness, and the depth is its full length. A thickness
  // of 4 along the normal and 3 along X has length 5 and gives (0.6, 0, 0.8) with depth 5. It may
  // point below the profile, but not lie in its plane, which the test on along has ruled out.
  const double sweep[3] = {(tx * x[0] + ty * x[1] + tz * x[2]) / tl, (tx * y[0] + ty * y[1] + tz * y[2]) / tl,
                           along / tl};
  solid = true;
  return run.f.Add("IFCEXTRUDEDAREASOLID", Ref(profile) + "," + Ref(place) + "," + Ref(dir(sweep)) + "," +
                                               StepReal(tl * kM));
}

// The storey of a zone, made at its first use: its level and height from
// the working space of the zone's construction layer.
TStorey& StoreyOf(TRun& run, const std::string& zone, int buildingPlacement) {
  // One storey per zone name, however often it is asked for. Callers may keep the reference while
  // further storeys are made.
  auto it = run.storeys.find(zone);
  if (it != run.storeys.end()) return it->second;
  TStorey s;
  s.zone = zone;
  TLyrRec con;
  float base = 0, top = 0;
  // Without a zone, a construction layer or a working space of positive height, the storey stays
  // at level 0 with height 0; WriteSpace then uses one metre.
  if (!zone.empty() && ZoneLyrGet(ShortStr<kZoneNameLen>(zone), ShortStr<kZoneGroupLen>("CON"), false, con) &&
      LyrGetWorkspace(con, base, top) && top > base) {
    s.elevation = base * kM;
    s.height = (top - base) * kM;
  }
  // Must follow the lookup above, since the level goes into the placement at once and cannot be
  // changed later.
  s.placement = run.Placement(buildingPlacement, 0, 0, s.elevation);
  return run.storeys.emplace(zone, s).first->second;
}

// The items of one body made of slabs (a stair, a part of a roof).
struct TSlabBody {
  // Two lists, because a representation names one type for all its items: extruded solids go in
  // one, faces without thickness in the other.
  std::vector<int> solids, surfaces;
  bool Empty() const { return solids.empty() && surfaces.empty(); }
  // The elevation must be that of the storey whose placement the finished body will use, or the
  // body would stand too high or too low.
  void Add(TRun& run, const TEntRec& e, double elevation) {
    bool solid = false;
    const int item = SlabItem(run, e, elevation, solid);
    if (item == 0) ++run.counts.badOutlines;
    else (solid ? solids : surfaces).push_back(item);
  }
  // Its shape; 0 when it has no item.
  int Shape(TRun& run) const {
    // Each call writes new representations, so it is called once per body, after its last slab.
    auto items = [](const std::vector<int>& ids) {
      std::string t;
      for (int i : ids) t += (t.empty() ? "" : ",") + Ref(i);
      return t;
    };
    std::vector<int> reps;
    if (!solids.empty())
      reps.push_back(run.f.Add("IFCSHAPEREPRESENTATION", Ref(run.bodyCtx) + ",'Body','SweptSolid',(" + items(solids) + ")"));
    if (!surfaces.empty())
      reps.push_back(run.f.Add("IFCSHAPEREPRESENTATION", Ref(run.bodyCtx) + ",'Body','SurfaceModel',(" +
                                                            items(surfaces) + ")"));
    return reps.empty() ? 0 : run.Shape(reps);
  }
};

// A stair: the slabs of one placed stair (by its number), or of one group
// of the stair layer (its last entity ending it) for stairs placed before
// they were numbered.
struct TStairRun {
  // A slab that names no landing or railing goes here, so that it is still drawn.
  TSlabBody body;                // the flight's, and every slab without its part
  TSlabBody landing, railing;    // the parts the stair command recorded
  // The stair's first slab and its layer supply the GlobalId keys of the stair and its parts; the
  // role tells them apart.
  TEntRec first{};
  TLayerInfo layer;
  std::string zone;
  bool open = false;
  void Add(TRun& run, const TEntRec& e, double elevation) {
    switch (StairPartOf(e)) {
      case TStairPartKind::kLanding: landing.Add(run, e, elevation); break;
      case TStairPartKind::kRailing: railing.Add(run, e, elevation); break;
      default: body.Add(run, e, elevation); break;
    }
  }
};

// The stair aggregates its parts: the flight holds the steps and
// stringers, a slab of the landing kind the landing, a railing the railing
// (its posts, balusters and handrail). A stair placed before its slabs told
// their parts is all flight.
void StairEnd(TRun& run, TStairRun& st, int buildingPlace) {
  // Callers need not know whether the stair has been finished: closing it here makes a second call
  // do nothing.
  if (!st.open) return;
  st.open = false;
  TStorey& s = StoreyOf(run, st.zone, buildingPlace);
  // The shapes are made before the stair entity, so that a stair without a single usable slab can
  // be left out whole.
  const int flightShape = st.body.Shape(run), landingShape = st.landing.Shape(run),
            railingShape = st.railing.Shape(run);
  if (!flightShape && !landingShape && !railingShape) {
    // Counts a stair left out; stairsOut below counts those written.
    ++run.counts.stairs;
    return;
  }
  // The stair has no shape of its own. Its geometry is in its parts, and the test above ensures
  // there is at least one to aggregate.
  const int stair = run.f.Add("IFCSTAIR", run.Guid(EntKey(st.first, st.layer, "stair")) + ",$," +
                                              OemString(MsgText(9829)) + ",$,$," + Ref(run.Placement(s.placement, 0, 0, 0)) +
                                              ",$,$,.NOTDEFINED.");
  std::string parts;
  auto part = [&](int id) { parts += (parts.empty() ? "" : ",") + Ref(id); };
  if (flightShape)
    part(run.f.Add("IFCSTAIRFLIGHT", run.Guid(EntKey(st.first, st.layer, "flight")) + ",$," +
                                         OemString(MsgText(9842)) + ",$,$," +
                                         Ref(run.Placement(s.placement, 0, 0, 0)) + "," + Ref(flightShape) +
                                         ",$,$,$,$,$,.NOTDEFINED."));
  if (landingShape)
    part(run.f.Add("IFCSLAB", run.Guid(EntKey(st.first, st.layer, "landing")) + ",$," + OemString(MsgText(9870)) +
                                  ",$,$," + Ref(run.Placement(s.placement, 0, 0, 0)) + "," + Ref(landingShape) +
                                  ",$,.LANDING."));
  if (railingShape)
    part(run.f.Add("IFCRAILING", run.Guid(EntKey(st.first, st.layer, "railing")) + ",$," + OemString(MsgText(9871)) +
                                     ",$,$," + Ref(run.Placement(s.placement, 0, 0, 0)) + "," + Ref(railingShape) +
                                     ",$,.BALUSTRADE."));
  run.f.Add("IFCRELAGGREGATES", run.Guid(EntKey(st.first, st.layer, "flights")) + ",$,$,$," + Ref(stair) + ",(" +
                                    parts + ")");
  // The stair alone is listed; its parts reach the storey through it.
  s.contained.push_back(stair);
  st.body = st.landing = st.railing = TSlabBody{};
  ++run.counts.stairsOut;
}

// A roof the roof command placed: its covering faces as roof slabs, its
// timber as one member, the rest of its parts (eaves boxes, gutters) as
// one element; the roof aggregates them.
struct TPlacedRoof {
  // Points into run.storeys. While it is null the roof has no slab yet, which both functions below
  // use as their test.
  TStorey* storey = nullptr;
  TEntRec first{};
  TLayerInfo layer;
  std::vector<int> faces;        // the covering faces' slabs
  // The slabs that are not covering faces, gathered under their stage number so that each stage
  // becomes one element at the end.
  std::map<int, TSlabBody> parts;  // by stage
};

// The storey a roof outside the zones stands on: the highest whose level
// is not above the roof's lowest point; the lowest storey when all are.
TStorey& RoofStorey(TRun& run, const TEntRec& e, const TLayerInfo& layer, int buildingPlace) {
  // The search below sees only storeys already made, so the zones' storeys must all exist before
  // the walk reaches a roof.
  if (!layer.zone.empty()) return StoreyOf(run, layer.zone, buildingPlace);
  double low = 1e300;
  // Reads no further than the polygon's array, whatever the point count says. In metres, to
  // compare with the storeys' levels.
  for (int i = 0; i < e.ply.npnts && i < int(sizeof e.ply.poly / sizeof e.ply.poly[0]); ++i)
    low = std::min(low, double(e.ply.poly[i].z) * kM);
  TStorey* best = nullptr;
  TStorey* lowest = nullptr;
  for (auto& [zone, s] : run.storeys) {
    // The storey for things outside the zones is no candidate; it is used only when there is no
    // other.
    if (zone.empty()) continue;
    if (!lowest || s.elevation < lowest->elevation) lowest = &s;
    // With storeys at 0, 3 and 6 m, a lowest point at 5.4 m picks the one at 3 m, and one at -1 m
    // falls back to the one at 0 m. The small allowance keeps a roof that starts exactly on a
    // level from dropping a storey through rounding.
    if (s.elevation <= low + 1e-6 && (!best || s.elevation > best->elevation)) best = &s;
  }
  if (best) return *best;
  if (lowest) return *lowest;
  return StoreyOf(run, "", buildingPlace);
}

void PlacedRoofSlab(TRun& run, const TEntRec& e, const TLayerInfo& layer, TPlacedRoof& roof, int buildingPlace) {
  if (!roof.storey) {
    // The first slab met decides the storey for the whole roof, so that all parts share one
    // placement and one elevation.
    roof.storey = &RoofStorey(run, e, layer, buildingPlace);
    roof.first = e, roof.layer = layer;
  }
  TStorey& s = *roof.storey;
  // A covering face becomes a slab of its own at once; any other part waits in the body of its
  // stage.
  if (e.user0 == kRoofFaceWord) {
    TSlabBody one;
    one.Add(run, e, s.elevation);
    const int shape = one.Shape(run);
    // Add has already counted the slab that failed.
    if (!shape) return;
    roof.faces.push_back(run.f.Add("IFCSLAB", run.Guid(EntKey(e, layer, "roofslab")) + ",$," +
                                                  OemString(MsgText(9824)) + ",$,$," +
                                                  Ref(run.Placement(s.placement, 0, 0, 0)) + "," + Ref(shape) +
                                                  ",$,.ROOF."));
    ++run.counts.roofFaces;
  } else {
    roof.parts[e.user3].Add(run, e, s.elevation);
  }
}

void PlacedRoofEnd(TRun& run, TPlacedRoof& roof) {
  // No slab ever came, so there is nothing to write.
  if (!roof.storey) return;
  TStorey& s = *roof.storey;
  // Starts from the faces already written, to which the bodies of the stages are added as further
  // parts of the same roof.
  std::vector<int> parts = roof.faces;
  for (auto& [stage, body] : roof.parts) {
    const int shape = body.Shape(run);
    if (!shape) continue;
    // The key comes from the roof's first slab, so the stage number is needed to keep its parts
    // apart.
    const std::string key = EntKey(roof.first, roof.layer, ("roofpart" + std::to_string(stage)).c_str());
    // The two element kinds share all attributes up to the last one, so only the kind and its
    // predefined type are chosen below.
    const std::string head = run.Guid(key) + ",$," + OemString(MsgText(stage == 2 ? 9840 : 9841)) + ",$,$," +
                             Ref(run.Placement(s.placement, 0, 0, 0)) + "," + Ref(shape) + ",$,";
    parts.push_back(stage == 2 ? run.f.Add("IFCMEMBER", head + ".RAFTER.")
                               : run.f.Add("IFCBUILDINGELEMENTPROXY", head + ".ELEMENT."));
    ++run.counts.roofParts;
  }
  // A roof must aggregate something; when every part failed, the slabs are in badOutlines already.
  if (parts.empty()) return;
  const int r = run.f.Add("IFCROOF", run.Guid(EntKey(roof.first, roof.layer, "roof")) + ",$," +
                                         OemString(MsgText(9825)) + ",$,$," + Ref(run.Placement(s.placement, 0, 0, 0)) +
                                         ",$,$,.NOTDEFINED.");
  std::string list;
  for (int p : parts) list += (list.empty() ? "" : ",") + Ref(p);
  run.f.Add("IFCRELAGGREGATES", run.Guid(EntKey(roof.first, roof.layer, "roofparts")) + ",$,$,$," + Ref(r) + ",(" +
                                    list + ")");
  s.contained.push_back(r);
  ++run.counts.roofs;
}

}  // namespace

bool IfcExportRun(const std::string& fileName, TIfcExportCounts& counts) {
  return IfcExportRunNamed(fileName, counts, fileName);
}

bool IfcExportRunNamed(const std::string& fileName, TIfcExportCounts& counts, const std::string& shownAs) {
  // Cleared before anything can fail, so a run that ends early does not show the numbers of an
  // earlier one. A false result means no open drawing, a stop by the user (counts.stopped is then
  // set) or a file that could not be written.
  counts = TIfcExportCounts{};
  if (!Dwg() || !Dwg()->file) return false;
  TRun run;
  std::string dwg = Dwg()->name.str();
  // The folder is cut off so that the GlobalId keys stay the same when the drawing is moved.
  const size_t cut = dwg.find_last_of("\\/");
  if (cut != std::string::npos) dwg.erase(0, cut + 1);
  run.dwgKey = dwg;
  ifc::TStepFile& f = run.f;

  // Units, contexts, project.
  const int len = f.Add("IFCSIUNIT", "*,.LENGTHUNIT.,$,.METRE.");
  const int area = f.Add("IFCSIUNIT", "*,.AREAUNIT.,$,.SQUARE_METRE.");
  const int vol = f.Add("IFCSIUNIT", "*,.VOLUMEUNIT.,$,.CUBIC_METRE.");
  const int ang = f.Add("IFCSIUNIT", "*,.PLANEANGLEUNIT.,$,.RADIAN.");
  const int units = f.Add("IFCUNITASSIGNMENT", "(" + Ref(len) + "," + Ref(area) + "," + Ref(vol) + "," + Ref(ang) + ")");
  // Written early, as every extruded body after this refers to it.
  run.dirZ = f.Add("IFCDIRECTION", "(0.,0.,1.)");
  const int north = f.Add("IFCDIRECTION", "(0.,1.)");
  const int ctx = f.Add("IFCGEOMETRICREPRESENTATIONCONTEXT", "$,'Model',3,1.E-05," + Ref(run.Axis3(0, 0, 0)) + "," +
                                                                Ref(north));
  // The stars take the values from the parent context. Bodies and wall axes are separate
  // subcontexts, so a reader can show either alone.
  run.bodyCtx = f.Add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT", "'Body','Model',*,*,*,*," + Ref(ctx) + ",$,.MODEL_VIEW.,$");
  run.axisCtx = f.Add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT", "'Axis','Model',*,*,*,*," + Ref(ctx) + ",$,.GRAPH_VIEW.,$");
  // The file name is ANSI, unlike the OEM message texts, so it takes this conversion and goes
  // straight to StepString.
  const std::string title = plat::AnsiToUtf8(dwg).empty() ? std::string("archdesk") : plat::AnsiToUtf8(dwg);
  const int project = f.Add("IFCPROJECT", run.Guid("project") + ",$," + StepString(title) + ",$,$,$,$,(" + Ref(ctx) +
                                              ")," + Ref(units));
  const int sitePlace = run.Placement(0, 0, 0, 0);
  const int site = f.Add("IFCSITE", run.Guid("site") + ",$," + OemString(MsgText(9810)) + ",$,$," + Ref(sitePlace) +
                                        ",$,$,.ELEMENT.,$,$,$,$,$");
  const int buildingPlace = run.Placement(sitePlace, 0, 0, 0);
  const int building = f.Add("IFCBUILDING", run.Guid("building") + ",$," + StepString(title) + ",$,$," +
                                                Ref(buildingPlace) + ",$,$,.ELEMENT.,$,$,$");
  f.Add("IFCRELAGGREGATES", run.Guid("project-site") + ",$,$,$," + Ref(project) + ",(" + Ref(site) + ")");
  f.Add("IFCRELAGGREGATES", run.Guid("site-building") + ",$,$,$," + Ref(site) + ",(" + Ref(building) + ")");

  // Storeys of every zone with a construction layer, lowest first.
  {
    // All zones get their storey before the walk: a zone with nothing in it still appears, and
    // RoofStorey can choose among all of them. Pairs sort by level and then by name.
    std::vector<std::pair<double, std::string>> zones;
    TPageFile* file = Dwg()->file;
    TLyrRec l;
    TLglAddr at = ScanFirstLayer(file);
    for (int g = 0; !IsNil(at) && g < 100000 && ScanReadLayer(file, at, l); ++g, at = l.next) {
      ShortStr<kZoneNameLen> zone;
      ShortStr<kZoneGroupLen> group;
      ShortStr<kZoneSuffixLen> suffix;
      // Only the construction layer of a named zone makes a storey; the zone's other layers would
      // repeat it.
      if (!LyrZoneParts(l, zone, group, suffix) || group.view() != "CON" || zone.view().empty()) continue;
      float base = 0, top = 0;
      LyrGetWorkspace(l, base, top);
      zones.push_back({base, zone.str()});
    }
    std::sort(zones.begin(), zones.end());
    // A zone met twice still gives one storey, as StoreyOf finds the first.
    for (const auto& z : zones) StoreyOf(run, z.second, buildingPlace);
  }

  TLayerCache layers;
  std::map<std::string, TRoofFaces> roofs;  // by zone
  // Slabs without a tag carry no stair number, so one such stair is gathered at a time, until its
  // last slab or the end of the drawing.
  TStairRun stair;
  // The zone is part of the key, so stairs with the same number in two zones stay separate.
  std::map<std::pair<std::string, int16_t>, TStairRun> placedStairs;  // by zone and number
  std::map<int16_t, TPlacedRoof> placedRoofs;                         // by number
  // The run shows its progress over the drawing's entities and stops at
  // the break key or the form's cancel, leaving the old file.
  TExchangeProgress* form = AnzeigeCreate();
  form->SetCaption(plat::OemToChar(MsgText(9847)));
  form->SetRange(0, DrawingEntityCount());
  form->Show();
  int32_t steps = 0;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, kScanAllLayers);
  TEntRec e{};
  // ScanNext moves on from the entity in e, so e must still hold the one just read; the writers
  // take it as const.
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    const TLayerInfo layer = LayerInfoOf(e.layer, layers);
    // The order of these tests matters: a tagged slab must be caught before the more general tests
    // that it would also pass.
    if (e.kind == VXEntWall) {
      WriteWall(run, e, layer, StoreyOf(run, layer.zone, buildingPlace));
    } else if (e.kind == VXEntPln && e.pln.pclos && e.pln.Typ == kCeilingOutline) {
      WriteSlab(run, e, layer, StoreyOf(run, layer.zone, buildingPlace));
    } else if (e.kind == VXEntPln && e.pln.pclos && e.pln.Typ == kRoomOutline && layer.group == "ROM") {
      WriteSpace(run, e, layer, StoreyOf(run, layer.zone, buildingPlace));
    } else if (e.kind == VXEntSlb && e.user2 == kPlacedRoofTag) {
      // Tested before the plain roof face, because the covering faces of a placed roof carry
      // kRoofFaceWord as well and would otherwise land in the zone's roof.
      PlacedRoofSlab(run, e, layer, placedRoofs[e.user1], buildingPlace);
    } else if (e.kind == VXEntSlb && e.user0 == kRoofFaceWord) {
      WriteRoofFace(run, e, layer, StoreyOf(run, layer.zone, buildingPlace), roofs[layer.zone]);
    } else if ((e.kind == VXEntSlb || e.kind == VXEntPly) && e.user2 == kPlacedStairTag) {
      TStairRun& st = placedStairs[{layer.zone, e.user1}];
      // The first slab opens the stair and gives it its key, layer and zone; it stays open until
      // the walk is over, so the slabs may come in any order.
      if (!st.open) st.open = true, st.first = e, st.layer = layer, st.zone = layer.zone;
      st.Add(run, e, StoreyOf(run, layer.zone, buildingPlace).elevation);
    } else if (IsStairLayer(layer) && e.kind == VXEntSlb) {
      if (!stair.open) {
        stair = TStairRun{};
        stair.open = true, stair.first = e, stair.layer = layer, stair.zone = layer.zone;
      }
      stair.body.Add(run, e, StoreyOf(run, layer.zone, buildingPlace).elevation);
      // These groups depend on the order of the entities: the one marked last closes the stair,
      // and the next slab starts a new one.
      if (e.last) StairEnd(run, stair, buildingPlace);
    }
    // Every entity counts as a step, drawn or not, since the form's range is the number of all
    // entities.
    if (++steps, ExchangeProgressStep(form, steps, std::string_view())) {
      // Stopping costs nothing: the text has been built in memory only, and the file is first
      // touched at the very end.
      form->Close();
      counts = run.counts;
      counts.stopped = true;
      return false;
    }
  }
  form->Close();
  // The open stairs and roofs must be finished before the storeys are written, because each adds
  // itself to its storey's list.
  StairEnd(run, stair, buildingPlace);  // a stair whose end mark is missing
  for (auto& [key, st] : placedStairs) StairEnd(run, st, buildingPlace);
  for (auto& [id, roof] : placedRoofs) PlacedRoofEnd(run, roof);

  // One roof per zone over its faces, in the zone's storey.
  for (auto& [zone, faces] : roofs) {
    // The entry is made when a face is met, even if that face then fails, so it can be empty.
    if (faces.slabs.empty()) continue;
    TStorey& s = StoreyOf(run, zone, buildingPlace);
    const int roof = f.Add("IFCROOF", run.Guid("roof|" + zone) + ",$," + OemString(MsgText(9825)) + ",$,$," +
                                          Ref(run.Placement(s.placement, 0, 0, 0)) + ",$,$,.NOTDEFINED.");
    std::string list;
    for (int slab : faces.slabs) list += (list.empty() ? "" : ",") + Ref(slab);
    f.Add("IFCRELAGGREGATES", run.Guid("roofparts|" + zone) + ",$,$,$," + Ref(roof) + ",(" + list + ")");
    s.contained.push_back(roof);
    ++run.counts.roofs;
  }

  // The storeys in the building, their elements and spaces in them.
  std::vector<std::pair<double, TStorey*>> order;
  // The map runs by zone name, and the stable sort keeps that order among storeys of equal level.
  for (auto& [zone, s] : run.storeys) order.push_back({s.elevation, &s});
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string storeyList;
  for (auto& [elevation, s] : order) {
    const std::string name = s->zone.empty() ? MsgText(9811) : s->zone;
    // Written only now that the lists are final; the relations below need the id.
    s->id = f.Add("IFCBUILDINGSTOREY", run.Guid("storey|" + s->zone) + ",$," + OemString(name) + ",$,$," +
                                           Ref(s->placement) + ",$,$,.ELEMENT.," + StepReal(elevation));
    storeyList += (storeyList.empty() ? "" : ",") + Ref(s->id);
    auto refs = [](const std::vector<int>& ids) {
      std::string t;
      for (int i : ids) t += (t.empty() ? "" : ",") + Ref(i);
      return t;
    };
    // A relation must name at least one object, so empty lists get none.
    if (!s->contained.empty())
      f.Add("IFCRELCONTAINEDINSPATIALSTRUCTURE", run.Guid("contains|" + s->zone) + ",$,$,$,(" + refs(s->contained) +
                                                     ")," + Ref(s->id));
    if (!s->spaces.empty())
      f.Add("IFCRELAGGREGATES", run.Guid("spaces|" + s->zone) + ",$,$,$," + Ref(s->id) + ",(" + refs(s->spaces) + ")");
  }
  run.counts.storeys = int(order.size());
  if (!storeyList.empty())
    f.Add("IFCRELAGGREGATES", run.Guid("building-storeys") + ",$,$,$," + Ref(building) + ",(" + storeyList + ")");
  int setNo = 0;
  // One relation per layer set, with all its walls. The set itself was written during the walk,
  // under the same key.
  for (const auto& [key, walls] : run.layerSets) {
    std::string list;
    for (int w : walls) list += (list.empty() ? "" : ",") + Ref(w);
    f.Add("IFCRELASSOCIATESMATERIAL", run.Guid("material|" + std::to_string(++setNo) + "|" + key) + ",$,$,$,(" + list +
                                          ")," + Ref(run.layerSetIds[key]));
  }

  for (const auto& [key, t] : run.types) {
    std::string list;
    for (int o : t.objects) list += (list.empty() ? "" : ",") + Ref(o);
    f.Add("IFCRELDEFINESBYTYPE", run.Guid("typeof|" + key) + ",$,$,$,(" + list + ")," + Ref(t.id));
  }

  // Stands if the clock cannot be read, so that the header always has a well-formed time. The time
  // is UTC.
  char stamp[32] = "2000-01-01T00:00:00";
  plat::CalendarTime t;
  if (plat::UniversalTime(plat::ClockNs(), &t))
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
  // The name in the header comes from shownAs, without its folder, so it may differ from the file
  // actually written.
  std::string shownName = shownAs;
  const size_t slash = shownName.find_last_of("\\/");
  if (slash != std::string::npos) shownName.erase(0, slash + 1);
  // Set before the write, so the caller has the counts even when writing fails.
  counts = run.counts;
  return WriteFileWhole(fileName, f.Text(plat::AnsiToUtf8(shownName), stamp));
}

// Lists what was written, then, only if something was left out, a second sentence with the
// reasons. Texts and name are joined as they are, without conversion to UTF-8.
std::string IfcClosingLine(const std::string& shownName, const TIfcExportCounts& c) {
  std::string line = shownName + MsgText(kMsgIfcWritten) + " " +
                     PluralList({{c.storeys, 9770}, {c.walls, 9773}, {c.openings, 9776}, {c.windows, 9779},
                                 {c.doors, 9782}, {c.slabs, 9785}, {c.roofFaces, 9791}, {c.stairsOut, 9826},
                                 {c.spaces, 9788}},
                                true);
  // Kept separate so that its leading comma appears only when there is something to list.
  const std::string more = PluralList({{c.roofParts, 9849}, {c.types, 9852}}, false);
  if (!more.empty()) line += ", " + more;
  line += ".";
  if (c.Omitted() > 0)
    line += " " + MsgText(kMsgIfcOmitted) + " " +
            PluralList({{c.arcWalls, 9812}, {c.shortWalls, 9815}, {c.wideOpenings, 9818}, {c.badOutlines, 9821},
                        {c.stairs, 9794}},
                       false) +
            ".";
  return line;
}
