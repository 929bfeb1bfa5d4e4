// The stair library's entries, its output in the stair's own frame, and the
// output placed into the drawing (see stairlib.h).
#include "commands/building/stairs/stairlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "commands/building/stairs/stairstore.h"
#include "libs/designvis/include/designvis.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

void TStairLib::BindEntries() {
  Bind(CreateHandle, "Treppen32CreateHandle");
  Bind(CopyHandle, "Treppen32CopyHandle");
  Bind(FreeHandle, "Treppen32FreeHandle");
  Bind(EvalInfo, "Treppen32EvalInfo");
  Bind(SetSlapCallback, "Treppen32SetSlapCallback");
  Bind(Generate, "Treppen32Erzeugen");
  Bind(SymbolMake, "TreppeErsatz2D_Erzeugen");
  Bind(SymbolFree, "TreppeErsatz2D_HeapFree");
  Bind(SetWarningSink, "Treppen32SetWarnungsSenke", false);
  Bind(SetPolygon, "Treppen32SetPolygon", false);
  Bind(FitSteps, "Treppen32GetOptimaleSteigungsmasze", false);
  Bind(FromHandle, "Treppen32FromHandle");
  Bind(MakeHandle, "Treppen32MakeHandle");
  Bind(ModelPath, "Treppen32GetKenngottModellDateiPath", false);
}

namespace {

// The stair library's warnings (a stair fitted to its place, a landing or a
// leg lengthened to its least size) in the info line, where the user reads
// them, instead of the library's log; taken as confirmed.
int g_warnings = 0;
int32_t StairWarning(const char*, const char* text, int32_t) {
  if (text && *text) {
    ShowInfoText(Str255(plat::Utf8ToOem(plat::AnsiToUtf8(text))));
    ++g_warnings;
  }
  return 1;
}

}  // namespace

int StairWarningCount() { return g_warnings; }

TStairLib* StairLib() {
  static std::unique_ptr<TStairLib> lib;
  if (lib && lib->Loaded() && lib->Complete()) return lib.get();
  lib = std::make_unique<TStairLib>();
  if (!lib->LoadDll() || !lib->Complete()) {
    lib.reset();
    return nullptr;
  }
  if (lib->SetWarningSink) lib->SetWarningSink(&StairWarning);
  return lib.get();
}

namespace {

// The slabs of the generation running now (the library calls back during
// Treppen32Erzeugen, on this thread).
std::vector<TStairSlab>* g_taking = nullptr;

void TakeSlab(int32_t, const void* group) {
  const auto* g = static_cast<const SLAP_GRUPPE*>(group);
  if (!g_taking || !g || g->count < 3 || !g->elements) return;
  TStairSlab s;
  s.closeA = (g->mode & 1) != 0;
  s.closeB = (g->mode & 2) != 0;
  s.material = g->material;
  for (int32_t i = 0; i < g->count; ++i) {
    const SlapEcke& e = g->elements[i];
    s.a.push_back({e.a[0], e.a[1], e.a[2]});
    s.b.push_back({e.b[0], e.b[1], e.b[2]});
  }
  g_taking->push_back(std::move(s));
}

}  // namespace

bool StairBuild(TStairLib& lib, TREPPE* stair, TStairOutput& out) {
  out = TStairOutput{};
  if (!stair) return false;
  std::vector<TStairSlab> slabs;
  g_taking = &slabs;
  lib.SetSlapCallback(0, &TakeSlab);
  const int32_t made = lib.Generate(stair, nullptr, nullptr);
  lib.SetSlapCallback(0, nullptr);
  g_taking = nullptr;
  if (!made || slabs.empty()) return false;
  TREPPE_ERSATZ2D sym{};
  sym.lStiftA = 1;
  sym.lStiftB = 2;
  const int32_t drawn = lib.SymbolMake(stair, &sym);
  if (drawn && sym.pKoordinaten && sym.pStifte) {
    for (int32_t i = 0; i < sym.lLinien; ++i) {
      const float* c = sym.pKoordinaten + 4 * i;
      out.lines.push_back({c[0], c[1], c[2], c[3], sym.pStifte[i] == sym.lStiftB});
    }
    out.footX = sym.fFussX;
    out.footY = sym.fFussY;
    out.steps = sym.lStufen;
  }
  lib.SymbolFree(&sym);
  StairSortParts(stair, slabs);
  out.slabs = std::move(slabs);
  return true;
}

const char* StairPartWord(uint8_t part) {
  switch (part) {
    case kStairPartFlight: return "STUPNE";
    case kStairPartStringer: return "SCHODNICE";
    case kStairPartLanding: return "PODESTA";
    case kStairPartRailing: return "ZABRADLI";
    default: return "";
  }
}

namespace {

// A slab's extent: its plan box, its heights, and its least width in plan
// (over the directions of its edges, which for the library's prisms are
// their sides).
struct TSlabExtent {
  float x0 = 1e30f, y0 = 1e30f, z0 = 1e30f, x1 = -1e30f, y1 = -1e30f, z1 = -1e30f;
  float width = 0;
};
TSlabExtent ExtentOf(const TStairSlab& s) {
  TSlabExtent e;
  std::vector<std::array<float, 3>> pts(s.a);
  pts.insert(pts.end(), s.b.begin(), s.b.end());
  for (const auto& p : pts) {
    e.x0 = std::min(e.x0, p[0]), e.x1 = std::max(e.x1, p[0]);
    e.y0 = std::min(e.y0, p[1]), e.y1 = std::max(e.y1, p[1]);
    e.z0 = std::min(e.z0, p[2]), e.z1 = std::max(e.z1, p[2]);
  }
  e.width = std::max(e.x1 - e.x0, e.y1 - e.y0);
  auto across = [&](float dx, float dy) {
    const float l = std::hypot(dx, dy);
    if (l < 1e-4f) return;
    const float nx = -dy / l, ny = dx / l;
    float lo = 1e30f, hi = -1e30f;
    for (const auto& p : pts) lo = std::min(lo, p[0] * nx + p[1] * ny), hi = std::max(hi, p[0] * nx + p[1] * ny);
    e.width = std::min(e.width, hi - lo);
  };
  const size_t n = s.a.size();
  for (size_t i = 0; i < n; ++i) {
    across(s.a[(i + 1) % n][0] - s.a[i][0], s.a[(i + 1) % n][1] - s.a[i][1]);
    if (i < s.b.size()) across(s.b[i][0] - s.a[i][0], s.b[i][1] - s.a[i][1]);
  }
  return e;
}

}  // namespace

// The library's slots by construction, as its texture settings name them:
// the stair-maker's stairs (kind 10) steps, then handrail, sleeves, bars,
// posts, bolts and inner cap; the ramp (kind 8) plate, covering, left and
// right wall; a timber stair (other than the solid-only kind 6) stringers,
// steps and balusters; a solid stair handrail, steps, balusters and step
// covering. Two readings of the shape mend what the slots do not tell: a
// timber stair's stringer slot also holds its newel posts and its handrail,
// so an upright piece (under 25 cm in plan, over 50 cm high) and a piece
// that lies more than 30 cm above the lowest step it stands over are the
// railing's; and landings share the steps' slots, so a step piece at least
// 60 cm wide every way in plan is a landing.
void StairSortParts(const TREPPE* stair, std::vector<TStairSlab>& slabs) {
  if (!stair) return;
  const int32_t kind = stair->lTreppenart;
  const bool timber = stair->lBauart == 2 && kind != 6;
  for (TStairSlab& s : slabs) {
    const int32_t m = s.material;
    if (kind == 10) s.part = m == 0 ? kStairPartFlight : kStairPartRailing;
    else if (kind == 8) s.part = m <= 1 ? kStairPartFlight : kStairPartStringer;
    else if (timber) s.part = m == 1 ? kStairPartFlight : m == 2 ? kStairPartRailing : kStairPartStringer;
    else s.part = m == 0 || m == 2 ? kStairPartRailing : kStairPartFlight;
  }
  std::vector<TSlabExtent> ext;
  for (const TStairSlab& s : slabs) ext.push_back(ExtentOf(s));
  std::vector<uint8_t> landing(slabs.size(), 0);
  for (size_t i = 0; i < slabs.size(); ++i)
    if (slabs[i].part == kStairPartFlight && ext[i].width >= 0.6f) landing[i] = 1;
  if (timber) {
    for (size_t i = 0; i < slabs.size(); ++i) {
      if (slabs[i].part != kStairPartStringer) continue;
      const TSlabExtent& e = ext[i];
      if (std::max(e.x1 - e.x0, e.y1 - e.y0) < 0.25f && e.z1 - e.z0 > 0.5f) {
        slabs[i].part = kStairPartRailing;
        continue;
      }
      float lowest = 1e30f;
      for (size_t k = 0; k < slabs.size(); ++k) {
        const TSlabExtent& t = ext[k];
        if (slabs[k].part != kStairPartFlight || t.x1 < e.x0 - 0.1f || t.x0 > e.x1 + 0.1f || t.y1 < e.y0 - 0.1f ||
            t.y0 > e.y1 + 0.1f)
          continue;
        lowest = std::min(lowest, t.z1);
      }
      if (lowest < 1e29f && e.z0 > lowest + 0.3f) slabs[i].part = kStairPartRailing;
    }
  }
  for (size_t i = 0; i < slabs.size(); ++i)
    if (landing[i]) slabs[i].part = kStairPartLanding;
}

TVec3 StairToDrawing(const TStairOutput& o, const TStairPlace& p, float x, float y, float z) {
  // The flight climbs along the frame's +x: turned so that +x points along
  // the angle, the foot at the placing point.
  const float turn = p.angle;
  const float c = std::cos(turn), s = std::sin(turn);
  const float dx = (x - o.footX) * kStairUnitsPerMetre, dy = (y - o.footY) * kStairUnitsPerMetre;
  return TVec3{p.at.x + dx * c - dy * s, p.at.y + dx * s + dy * c, p.base + z * kStairUnitsPerMetre};
}

namespace {

constexpr int kMaxPoints = 36;

// The stair's marks on every entity it adds: its number, and the texture
// of the slab's part. The drawing keeps textures by layer and colour for
// the visualisation transfer, where a stair's parts (stringers, steps,
// balusters, covering) have no place of their own: each slab carries the
// texture its part was given in the dialog in a string attribute instead,
// as the dialog names it (in the drawing's code page).
struct TMarks {
  int16_t id = 0;
  std::string texture;  // OEM
  const char* part = "";  // StairPartWord of the slab's part
  TLglAddr* holder = nullptr;
};
TMarks g_marks;

bool Add(TEntRec& e, const TLglAddr& layer, int16_t linetype = 0) {
  TLineAttr pen = Dwg()->pen;
  if (linetype) pen.linetype = linetype;
  if (!EntAdd(e, pen, layer)) return false;
  EntAssignCadid(e);
  if (g_marks.id > 0 || !g_marks.texture.empty() || *g_marks.part) {
    if (g_marks.id > 0) e.user1 = g_marks.id, e.user2 = kStairDesignTag;
    auto text = [&](const char* name, std::string_view value) {
      TAtrRec a;
      AtrInit(a, 2);
      StrFromView(a.name, 12, name);
      std::memset(a.s.str, 0, sizeof a.s.str);
      const size_t n = std::min<size_t>(value.size(), 254);
      a.s.str[0] = uint8_t(n);
      std::memcpy(a.s.str + 1, value.data(), n);
      return AtrAdd(a, e.firstAtr, e.lastAtr);
    };
    if ((!g_marks.texture.empty() && !text(kStairTextureAttr, g_marks.texture)) ||
        (*g_marks.part && !text(kStairPartAttr, g_marks.part))) {
      EntDelete(e);
      return false;
    }
    if (!EntUpdate(e)) {
      EntDelete(e);
      return false;
    }
  }
  if (g_marks.holder && IsNil(*g_marks.holder)) *g_marks.holder = e.own;
  UndoNoteAdded(e);
  TEntRec shown;
  if (EntGet(shown, e.own)) DrawEnt(shown, 1, 0);
  return true;
}

// A face of n points as polygons of at most 36 points (a fan about the
// first point for a longer face).
bool AddFace(const std::vector<TVec3>& pts, const TLglAddr& layer, int& added) {
  const int n = int(pts.size());
  for (int start = 1; start + 1 < n; start += kMaxPoints - 2) {
    TEntRec e;
    EntInit(e, VXEntPly);
    int k = 0;
    e.ply.poly[k++] = pts[0];
    for (int i = start; i < n && k < kMaxPoints; ++i) e.ply.poly[k++] = pts[size_t(i)];
    e.ply.npnts = int16_t(k);
    // Every edge drawn.
    for (int i = 0; i < k; ++i) e.ply.isln[i] = 1;
    if (!Add(e, layer)) return false;
    ++added;
    if (n <= kMaxPoints) break;
  }
  return true;
}

bool SameShift(const std::vector<TVec3>& a, const std::vector<TVec3>& b) {
  const TVec3 d{b[0].x - a[0].x, b[0].y - a[0].y, b[0].z - a[0].z};
  for (size_t i = 1; i < a.size(); ++i) {
    const float tol = 1e-3f * std::max(1.0f, std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
    if (std::fabs(b[i].x - a[i].x - d.x) > tol || std::fabs(b[i].y - a[i].y - d.y) > tol ||
        std::fabs(b[i].z - a[i].z - d.z) > tol)
      return false;
  }
  return true;
}

}  // namespace

int StairAddToDrawing(const TStairOutput& o, const TStairPlace& p, const TLglAddr& layer3d,
                      const TLglAddr& layerPlan, int16_t id, const std::vector<std::string>* textures,
                      TLglAddr* holder) {
  if (holder) SetNil(*holder);
  g_marks = TMarks{};
  g_marks.id = id;
  g_marks.holder = holder;
  struct TEnd {
    ~TEnd() { g_marks = TMarks{}; }
  } end;
  int added = 0;
  for (const TStairSlab& s : o.slabs) {
    g_marks.texture.clear();
    g_marks.part = StairPartWord(s.part);
    if (textures && s.material >= 0 && size_t(s.material) < textures->size())
      g_marks.texture = plat::CharToOem((*textures)[size_t(s.material)]);
    std::vector<TVec3> a, b;
    for (size_t i = 0; i < s.a.size(); ++i) {
      a.push_back(StairToDrawing(o, p, s.a[i][0], s.a[i][1], s.a[i][2]));
      b.push_back(StairToDrawing(o, p, s.b[i][0], s.b[i][1], s.b[i][2]));
    }
    if (s.closeA && s.closeB && int(a.size()) <= kMaxPoints && SameShift(a, b)) {
      // A closed prism: one slab, its outline on face A, face B shifted.
      TEntRec e;
      EntInit(e, VXEntSlb);
      e.ply.slab = 1;
      e.ply.npnts = int16_t(a.size());
      for (size_t i = 0; i < a.size(); ++i) e.ply.poly[i] = a[i], e.ply.isln[i] = 1;
      e.ply.thick = b[0];
      if (!Add(e, layer3d)) return -1;
      ++added;
      continue;
    }
    // Otherwise its faces: the closed ends and a quadrilateral per side.
    if (s.closeA && !AddFace(a, layer3d, added)) return -1;
    if (s.closeB && !AddFace(b, layer3d, added)) return -1;
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      if (!AddFace({a[i], a[j], b[j], b[i]}, layer3d, added)) return -1;
    }
  }
  g_marks.texture.clear();
  g_marks.part = "";
  for (const TStairLine& l : o.lines) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = StairToDrawing(o, p, l.x1, l.y1, 0);
    e.lin.pt2 = StairToDrawing(o, p, l.x2, l.y2, 0);
    // Beyond the cut: dashed.
    if (!Add(e, layerPlan, l.beyondCut ? 3 : 0)) return -1;
    ++added;
  }
  LyrEndLastGroup(layer3d);
  LyrEndLastGroup(layerPlan);
  return added;
}

bool StairFormOf(TStairLib& lib, const TREPPE* stair, std::vector<uint8_t>& form) {
  int32_t size = 0;
  if (!stair || lib.FromHandle(nullptr, nullptr, &size) != 1 || size <= 0 || size > 64 * 1024) return false;
  form.assign(size_t(size), 0);
  if (lib.FromHandle(stair, form.data(), &size) != 1 || size <= 0 || size_t(size) > form.size()) return false;
  form.resize(size_t(size));
  return true;
}

bool StairCatalogueReady(TStairLib& lib, const TREPPE* stair) {
  std::vector<uint8_t> form;
  if (!lib.ModelPath || !StairFormOf(lib, stair, form) || form.size() < 236) return false;
  // The model code (byte 220, 16 bytes).
  char code[17] = {};
  std::memcpy(code, form.data() + 220, 16);
  char path[260] = {};
  if (lib.ModelPath(code, path) != 1 || !*path) return false;
  std::string model = path;
  std::replace(model.begin(), model.end(), '\\', '/');
  std::string found;
  const size_t slash = model.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string folder = model.substr(0, slash);
  // The folders down to the catalogue's.
  for (size_t at = folder.find('/', 1); ; at = folder.find('/', at + 1)) {
    const std::string part = at == std::string::npos ? folder : folder.substr(0, at);
    if (!part.empty() && !plat::DirectoryExists(part)) plat::CreateDirectory(part);
    if (at == std::string::npos) break;
  }
  // Every shipped file the folder lacks (the settings and the model of each
  // plan shape they list), whether the stair's own model is there or not: a
  // station made before a shape shipped gets it once its settings are gone.
  const std::string shipped = plat::ProgramFolder() + "designdlg/Standard/kenngott/";
  plat::SearchRec rec;
  for (uint32_t r = plat::FindFirst(shipped + "*.ini", 0, &rec); r == 0; r = plat::FindNext(&rec))
    if (!plat::FindFileNoCase(folder + "/" + rec.name, &found))
      plat::CopyFile(shipped + rec.name, folder + "/" + rec.name, true);
  plat::FindClose(&rec);
  return plat::FindFileNoCase(model, &found);
}
