// The 3D preview and export through the renderer library.
#include "automation/viewparvo.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <limits>
#include <vector>

#include "shell/gdtcall.h"
#include "shell/libbindings.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/base/keys.h"
#include "platform/text/codepage.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "libs/designvis/include/designvis.h"

namespace {

// Expands drawing entities into polygons and feeds them to the renderer library, either for the
// preview and export dialogs or as one object of the current layer. A TBuild travels through the
// expansion as the sink of the draw options, and Face picks it up there for every polygon it is
// handed. The renderer wants a fixed order: begin an object, add polygons, end it to get a handle,
// then make an instance from that handle. Run does this once per entity and deletes the results
// after the dialog call, while BuildLayerObject gathers a whole layer into one object and leaves
// it to the caller.
constexpr int16_t kMsgPreviewMissing = 8850;

using FBegin = int32_t (*)(int32_t, float, lmareaobj**);
using FEnd = int32_t (*)(lmareaobj*, lmobjtyp**, LmObjInfo*);
using FAddPol = int32_t (*)(lmareaobj*, int32_t, const LmAreaPolygon*, int32_t, const LmMaterial*, int32_t);
using FMakeI = int32_t (*)(const lmobjtyp*, int32_t, void* const*, int32_t, int32_t, int32_t, int32_t, const float*,
                           lmiobjtyp**);

// One object being built: its holes waiting for their outline, the
// materials made so far and the extents.
struct TBuild {
  TDesignvis* vis;
  lmareaobj* object = nullptr;
  bool turn = false;  // (-x, z, y), for the catalogue
  std::vector<std::vector<LmAreaPoint>> holes;
  std::vector<LmMaterial> materials;  // newest first
  double min[3], max[3];
  TBuild() {
    // The extents start inverted, min at +infinity and max at -infinity, so the first point
    // replaces both. With no point at all, max - min stays -infinity, which BuildLayerObject
    // passes on for an empty layer.
    for (int c = 0; c < 3; ++c) min[c] = std::numeric_limits<double>::infinity(), max[c] = -min[c];
  }
};

LmMaterial MaterialOf(int colour) {
  int16_t r = 0, g = 0, b = 0;
  // The palette gives 0..255 per channel and the renderer takes 0..1, so 255, 51, 0 becomes 1.0,
  // 0.2, 0.0.
  GdtGetPaletteRgb(int16_t(colour), r, g, b);
  LmMaterial m{};
  m.color[0] = r / 255.0f, m.color[1] = g / 255.0f, m.color[2] = b / 255.0f;
  m.color2[0] = m.color2[1] = m.color2[2] = 1.0f;
  m.transparency = 0.0f;
  m.factors[0] = 0.5f, m.factors[1] = 0.2f, m.factors[2] = 0;
  m.textureSwitch = 16;
  return m;
}

// Callback of EntExpandPolygons. A face with user0 == 2 is a hole and is kept back; one with user0
// == 1 is an outline, which takes the holes collected before it. The expansion therefore has to
// deliver holes ahead of their outline.
void Face(TDrawOpts& o, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  TBuild& b = *static_cast<TBuild*>(o.sink);
  const int n = PolyRecordPoints(face);
  std::vector<LmAreaPoint> pts(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const TVec3 p = face.ply.poly[j];
    double q[3];
    // The point is multiplied as a row vector, with the translation in m[12] to m[14]. The factor
    // turns drawing units into millimetres and the division turns those into metres.
    for (int c = 0; c < 3; ++c)
      q[c] = (p.x * m.m[c] + p.y * m.m[4 + c] + p.z * m.m[8 + c] + m.m[12 + c]) * double(kMmPerUnit) / 1000.0;
    // Extents are taken before the turn, so they stay in the drawing's own axes even for the
    // catalogue object.
    for (int c = 0; c < 3; ++c) b.min[c] = std::min(b.min[c], q[c]), b.max[c] = std::max(b.max[c], q[c]);
    // With the turn, the point (1, 2, 3) goes out as (-1, 3, 2).
    pts[size_t(j)] = b.turn ? LmAreaPoint{float(-q[0]), float(q[2]), float(q[1]), 0, 0}
                            : LmAreaPoint{float(q[0]), float(q[1]), float(q[2]), 0, 0};
  }
  if (face.user0 == 2) {
    if (n >= 3) b.holes.push_back(std::move(pts));
    return;
  }
  if (face.user0 != 1) return;
  if (n > 2) {
    LmMaterial mat = MaterialOf(face.color);
    bool known = false;
    for (const LmMaterial& k : b.materials)
      known = known || (k.color[0] == mat.color[0] && k.color[1] == mat.color[1] && k.color[2] == mat.color[2]);
    if (!known) b.materials.insert(b.materials.begin(), mat);
    // Contour 0 is the outline and the holes follow. The arrays hold bare pointers into pts and
    // b.holes, so neither may change before the add call returns.
    std::vector<const LmAreaPoint*> contours = {pts.data()};
    std::vector<int32_t> counts = {n};
    for (const auto& h : b.holes) contours.push_back(h.data()), counts.push_back(int32_t(h.size()));
    const LmAreaPolygon poly{int32_t(contours.size()), contours.data(), counts.data()};
    reinterpret_cast<FAddPol>(b.vis->lmAreaObjAddPol)(b.object, 0, &poly, -1, &mat, 0);
  }
  // Cleared even when the outline had fewer than three points and was not added; otherwise its
  // holes would be cut into the next outline.
  b.holes.clear();
}

// Having polygons is not enough: kinds 2 to 10, 13 and 15 are left out of the preview and of the
// layer object.
bool Passes(int kind) { return EntHasPolygons(int16_t(kind)) && !(kind >= 2 && kind <= 10) && kind != 13 && kind != 15; }

// Every entry point used here is checked once, so the casts and calls further on need no null
// tests of their own.
bool Bound(const TDesignvis& v) {
  return v.Loaded() && v.lmBeginAreaObj && v.lmEndAreaObj && v.lmAreaObjAddPol && v.lmMakeIObj && v.lmDelIObj &&
         v.lmDelObj;
}

const float kUnitMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The entity's polygons into the object being built.
void Expand(TBuild& b, TEntRec& e) {
  TDrawOpts opts{};
  DrawOptsDefaults(opts);
  opts.sink = &b;
  TMat4 unit{};
  // Steps of 5 hit the diagonal of the 4 x 4 matrix: elements 0, 5, 10 and 15.
  for (int k = 0; k < 4; ++k) unit.m[k * 5] = 1;
  EntExpandPolygons(opts, e, unit, &Face, 0);
  // Holes whose outline never came must not carry over to the next entity, which in
  // BuildLayerObject shares the same TBuild.
  b.holes.clear();
}

// The entities the preview shows: the members of selection set 9, or,
// when it is empty, every entity of the layers that are on.
std::vector<TLglAddr> ShownEntities() {
  std::vector<TLglAddr> out;
  if (SelSetCount(9) > 0) {
    TSelSetIter it{};
    for (TLglAddr a = SelSetFirst(9, it); !IsNil(a); a = SelSetNext(it)) out.push_back(a);
    return out;
  }
  TLyrRec l;
  for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) {
    if (!LyrIsOn(at)) continue;
    TEntRec e;
    int guard = 0;
    // The guard bounds the walk, so an entity chain that loops back on itself still ends. An
    // entity that cannot be read ends its layer's walk too, as the next address is taken from it.
    for (TLglAddr a = l.firstEnt; !IsNil(a) && guard < 50000000 && EntGet(e, a); a = e.next, ++guard)
      out.push_back(a);
  }
  return out;
}

// The group record of the preview dialog library: shown, listed, name.
struct TParvoGroup {
  int16_t shown[2];
  int32_t listed;
  char name[256];
};
// Both structures cross into a separately built library by pointer, so their layout is fixed: 4 +
// 4 + 256 bytes for the group, and pointer, index and padding for the instance.
static_assert(sizeof(TParvoGroup) == 264 && sizeof(TParvoInstance) == 16);

}  // namespace

void TViewParvo::Run(bool show) {
  TPreviewDlg dialog;
  TDesignvis vis;
  if (!dialog.LoadDll() || !dialog.ZeigeVorschauDialog || !dialog.ExportX3K) {
    Str255 t;
    GetMsg(kMsgPreviewMissing, t);
    ShowInfoText(t);
    return;
  }
  if (!vis.LoadDll() || !Bound(vis)) return;
  std::vector<lmobjtyp*> handles;
  std::vector<TParvoInstance> instances;
  const std::vector<TLglAddr> shown = ShownEntities();
  BusyCursorOn();
  for (size_t i = 0; i < shown.size(); ++i) {
    // The break key ends the walk; what was made so far is shown.
    if (i % 64 == 63 && CheckUserBreak() != 0) break;
    TEntRec e;
    if (!EntGet(e, shown[i]) || !Passes(e.kind)) continue;
    TBuild b;
    b.vis = &vis;
    if (!reinterpret_cast<FBegin>(vis.lmBeginAreaObj)(0, 90.0f, &b.object)) continue;
    Expand(b, e);
    lmobjtyp* handle = nullptr;
    LmObjInfo info{};
    reinterpret_cast<FEnd>(vis.lmEndAreaObj)(b.object, &handle, &info);
    if (!info.hasGeometry || !handle) continue;
    handles.push_back(handle);
    // Group index 0 refers to the single group record handed over below.
    TParvoInstance inst{nullptr, 0};
    reinterpret_cast<FMakeI>(vis.lmMakeIObj)(handle, 0, nullptr, 0, 0, -1, -1, kUnitMatrix, &inst.instance);
    if (inst.instance) instances.push_back(inst);
  }
  BusyCursorOff();
  TParvoGroup group{{0, -1}, 0, {}};
  const std::string all = plat::Utf8ToAnsi("Vše");
  std::snprintf(group.name, sizeof group.name, "%s", all.c_str());
  using FShow = int32_t (*)(int32_t, TParvoInstance*, int32_t, TParvoGroup*);
  const auto call = reinterpret_cast<FShow>(show ? dialog.ZeigeVorschauDialog : dialog.ExportX3K);
  call(int32_t(instances.size()), instances.data(), 1, &group);
  using FDelI = int32_t (*)(lmiobjtyp**, void*);
  using FDel = int32_t (*)(lmobjtyp**);
  char scratch[64];
  // Instances go before the objects they were made from, and both only after the dialog call has
  // returned, since the dialog works on them.
  for (TParvoInstance& i : instances)
    if (i.instance) reinterpret_cast<FDelI>(vis.lmDelIObj)(&i.instance, scratch);
  for (lmobjtyp*& h : handles)
    if (h) reinterpret_cast<FDel>(vis.lmDelObj)(&h);
}

// The outputs are set before anything can fail, so the caller finds null pointers and -infinity
// extents on every false return.
bool BuildLayerObject(lmobjtyp*& handle, TParvoInstance& instance, double& dx, double& dy, double& dz) {
  handle = nullptr;
  instance = {nullptr, 0};
  dx = dy = dz = -std::numeric_limits<double>::infinity();
  TDesignvis vis;
  if (!vis.LoadDll() || !Bound(vis)) return false;
  TBuild b;
  b.vis = &vis;
  b.turn = true;
  if (!reinterpret_cast<FBegin>(vis.lmBeginAreaObj)(0, 90.0f, &b.object)) return false;
  TLyrRec l;
  if (GetCurrentLyr(l)) {
    TEntRec e;
    int guard = 0;
    for (TLglAddr a = l.firstEnt; !IsNil(a) && guard < 50000000 && EntGet(e, a); a = e.next, ++guard)
      if (Passes(e.kind)) Expand(b, e);
  }
  LmObjInfo info{};
  reinterpret_cast<FEnd>(vis.lmEndAreaObj)(b.object, &handle, &info);
  if (info.hasGeometry && handle) {
    reinterpret_cast<FMakeI>(vis.lmMakeIObj)(handle, 0, nullptr, 0, 0, -1, -1, kUnitMatrix, &instance.instance);
  }
  // For an empty layer this is -infinity minus +infinity, which stays -infinity and does not
  // become NaN.
  dx = b.max[0] - b.min[0], dy = b.max[1] - b.min[1], dz = b.max[2] - b.min[2];
  return true;  // the renderer's objects stay with the caller
}
