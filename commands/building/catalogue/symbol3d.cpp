// 3D and hole symbols of windows and doors (see symbol3d.h).
#include "commands/building/catalogue/symbol3d.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/btlsymbol.h"
#include "commands/building/catalogue/catinstall.h"
#include "commands/building/catalogue/paramfile.h"
#include "design/dialogs/include/designdlg.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "commands/building/catalogue/btllists.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/geometry/plangeom.h"
#include "libs/vxformat/vertex.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace catalogue {

namespace {

// Turns the design calls' solids of a window or door into symbol files and runs the dialogs that
// edit them. EditElementSymbol3D picks the construction or the viewer dialog and repeats until one
// ends with 0 or 1. A finished construction goes to BuildSymbol3D, which places the solids on a
// temporary layer, traces their outline for SYM_LOCH and writes SYM_3D. The dialogs and the solids
// come through one shared TDesignCalls record, set by SetDesignCalls; SYM_3D.PAR in the element's
// folder carries colours, type and measures.
constexpr double kMmPerUnit = 0.79375;
constexpr double kCmToUnits = 10.0 / kMmPerUnit;
constexpr double kTiny = 1e-4;
constexpr double kSame = 1e-5;
constexpr int16_t kKindPolygon = 14, kKindSlab = 23;
enum : int { kResSym3D = 65047, kResHole = 65048, kResNoSymbol = 65050, kResAskCancel = 65051 };

// Turns rounding noise into an exact 0, and also the -0.0 that negating x in PlaceElement can
// produce.
double Snap(double v) { return std::fabs(v) < kTiny ? 0.0 : v; }
float SnapF(double v) {
  const float f = float(v);
  return std::fabs(f) < kTiny ? 0.0f : f;
}
bool Same(double a, double b) { return std::fabs(a - b) <= kSame; }

TDesignCalls& Calls() {
  static TDesignCalls c;
  return c;
}

// A temporary layer with the current layer's settings: its record, or a nil
// address when it cannot be made.
bool TempLayer(TLyrRec& l) {
  TLyrRec cur;
  if (!GetCurrentLyr(cur) || !LyrCreate(l)) return false;
  LyrCopySettings(cur.own, l);
  const std::string name = UniqueLayerName();
  std::memcpy(l.name, name.data(), sizeof l.name);
  return LyrAppend(l) && PutLyr(l);
}

TEntScan LayerScan(const TLglAddr& layer) {
  TEntScan s;
  std::memset(&s, 0, sizeof s);
  s.file = CurDwgFile();
  s.kind = kScanLayer;
  s.layer = layer;
  return s;
}

bool AddEntity(TEntRec& e, const TLglAddr& layer) {
  TLineAttr pen{e.color, e.linetype, e.width, 0, e.factor, e.ovrshut};
  return EntAdd(e, pen, layer);
}

TVec3 ToVec(const double* p) { return TVec3{SnapF(p[0]), SnapF(p[1]), SnapF(p[2])}; }

// A prism becomes one slab entity, anything else a shell of flat polygons: lower face, upper face
// and one side per edge, so 6 vertices give 8 polygons. The vertices must already be placed in
// drawing units. Vertices beyond 36 are dropped, the same limit TraceOutline keeps.
void MakeEntities(const TLglAddr& layer, bool prism, const TPolyElemRec& el, const TSymColours& c,
                  const TPolyVertexRec* v) {
  const int n = std::min(el.vertexCount, 36);
  const int16_t colour = FaceColour(el.faceType, c);
  if (prism) {
    TEntRec e;
    EntInit(e, kKindSlab);
    e.color = colour;
    e.ply.npnts = int16_t(n);
    e.ply.slab = 1;
    // The slab's thick is a point, not a distance: where the first corner lies on the opposite
    // face. One point is enough because IsPrism or ReorderBox made sure that all corners are
    // shifted alike.
    e.ply.thick = ToVec(v[0].upper);
    for (int i = 0; i < n; ++i) e.ply.poly[i] = ToVec(v[i].lower);
    AddEntity(e, layer);
    return;
  }
  auto polygon = [&](std::initializer_list<const double*> pts) {
    TEntRec e;
    EntInit(e, kKindPolygon);
    e.color = colour;
    int k = 0;
    for (const double* p : pts) e.ply.poly[k++] = ToVec(p);
    e.ply.npnts = int16_t(k);
    AddEntity(e, layer);
  };
  auto face = [&](bool upper) {
    TEntRec e;
    EntInit(e, kKindPolygon);
    e.color = colour;
    for (int i = 0; i < n; ++i) e.ply.poly[i] = ToVec(upper ? v[i].upper : v[i].lower);
    e.ply.npnts = int16_t(n);
    AddEntity(e, layer);
  };
  face(false);
  face(true);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    polygon({v[i].lower, v[j].lower, v[j].upper, v[i].upper});
  }
}

// The traced outline around a point left of the reference: up to 36
// vertices; false when no boundary was found. The polyline is deleted.
bool TraceOutline(const TLglAddr& layer, const TVec3& ref, float midY, std::vector<TVec3>& pts) {
  // The rays of the trace do not count a segment they only touch at its
  // end, so the point lies level with the middle of the plan, not with its
  // lowest corner; and they reach 2000 pixels, so at a close zoom the point
  // comes nearer than 5000 units.
  const float reach = 1000.0f * PixelSize();
  // At 2 units per pixel the point lies 2000 units left of the reference; at 10 units per pixel
  // the limit of 5000 holds. It never comes nearer than 1 unit.
  const float away = reach >= 5000.0f ? 5000.0f : std::max(1.0f, reach);
  const TVec3 p{ref.x - away, midY, ref.z};
  TLglAddr addr;
  float area = 0, perimeter = 0;
  if (!ContourTracePolyline(p, LayerScan(layer), addr, 0, 0, layer, area, perimeter)) return false;
  TEntRec pl;
  if (!EntGet(pl, addr)) return false;
  TPageFile* f = CurDwgFile();
  TLglAddr a = pl.pln.firstVert;
  for (int guard = 0; !IsNil(a) && guard < 100000 && pts.size() < 36; ++guard) {
    if (!LglAddrInRange(a, f->pageCount) || !BlockInUse(f, a)) break;
    TChunk* c = BlockPtr(f, a, false);
    if (!c) break;
    TVertexData vd;
    VertexUnpack(*c, vd);
    pts.push_back(TVec3{SnapF(vd.point.x), SnapF(vd.point.y), SnapF(vd.point.z)});
    a = vd.next;
  }
  // The polyline only carried the vertices. It must go before BuildSymbol3D writes the 3D symbol
  // from the entities of the same layer.
  EntDelete(pl);
  return !pts.empty();
}

bool WriteVersion(TSymRec& sym, int16_t value) {
  TAtrRec atr;
  AtrInit(atr, kAtrInt);
  StrFromView(atr.name, 12, "SYMVERSION");
  atr.ival = value;
  TLglAddr first = sym.firstAtr, last = sym.lastAtr;
  if (!AtrAdd(atr, first, last)) return false;
  sym.firstAtr = first;
  sym.lastAtr = last;
  return SymUpdate(sym);
}

// A symbol of the layer's entities written as file; with `version` the
// definition carries SYMVERSION 1.
bool WriteLayerSymbol(const TLglAddr& layer, const TVec3& ref, const std::string& name, const std::string& file,
                      bool version) {
  TSymRec sym;
  std::memset(&sym, 0, sizeof sym);
  if (!SymCreateFromScan(sym, LayerScan(layer), ref, ShortStr<63>(name), 1, 1, 0, 1, 1)) return false;
  // The version is added before the file is written, so the file carries it; EditElementSymbol3D
  // later reads it to choose the dialog.
  if (version && !WriteVersion(sym, 1)) return false;
  return SymWriteFile(ShortStr<255>(file + ".SM6"), sym) == 0;
}

// MakeHoleSymbol and MakeSlabSymbol: one outline entity on a layer of its own.
bool OutlineSymbol(const TLglAddr& layer, const TVec3& ref, float midY, const std::string& name,
                   const std::string& file, bool slab, int16_t colour, float thickness) {
  std::vector<TVec3> pts;
  if (!TraceOutline(layer, ref, midY, pts)) return false;
  TLyrRec second;
  // The outline gets a layer of its own because WriteLayerSymbol makes the symbol from the whole
  // layer it is given.
  if (!TempLayer(second)) return false;
  TEntRec e;
  EntInit(e, slab ? kKindSlab : kKindPolygon);
  e.ply.npnts = int16_t(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    e.ply.poly[i] = pts[i];
    if (!slab) e.ply.isln[i] = 1;
  }
  if (slab) {
    e.ply.slab = 1;
    e.color = colour;
    e.ply.thick = pts.empty() ? TVec3{0, 0, 0} : TVec3{pts[0].x, pts[0].y, pts[0].z + thickness};
  }
  // The last argument, slab, doubles as the version switch: SYM_3D gets SYMVERSION, the hole
  // symbol does not.
  const bool ok = AddEntity(e, second.own) && WriteLayerSymbol(second.own, ref, name, file, slab);
  LyrEmpty(second.own);
  LyrDelete(second.own);
  return ok;
}

// Reads centimetres. Unlike ParamFile::ReadFloat it accepts text after the number, so "12,5 cm"
// gives 12.5; a text that starts with no number gives 5.
double ReadThick(ParamFile& f) {
  std::string t = f.ReadString("Measures", "Thick", "5");
  for (char& c : t)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double v = plat::NumStrtod(t.c_str(), &end);
  return end == t.c_str() ? 5.0 : v;
}

}  // namespace

void SetDesignCalls(TDesignCalls calls) { Calls() = std::move(calls); }
TDesignCalls& DesignCalls() { return Calls(); }
bool DesignLibrariesAvailable() {
  const TDesignCalls& c = Calls();
  return c.GetPolyElemente && c.Erzeuge && c.ElementDialog && c.ViewerDialog;
}

TSymColours ReadSymColours(const std::string& parFile) {
  TSymColours c;
  ParamFile f(parFile);
  c.frame = int16_t(f.ReadInteger("Colors", "Frame", 7));
  c.glass = int16_t(f.ReadInteger("Colors", "Glas", 13));
  c.panel = int16_t(f.ReadInteger("Colors", "Panel", 9));
  // With Element 2, glass and panel share one colour: with the default colours, Material 0 gives
  // 13 for both, another value 9.
  if (f.ReadInteger("Basics", "Element", 1) == 2) {
    if (f.ReadInteger("Colors", "Material", 0) != 0) c.glass = c.panel;
    else c.panel = c.glass;
  }
  return c;
}

int16_t FaceColour(int32_t faceType, const TSymColours& c) {
  if (faceType == 'J') return c.glass;
  if (faceType == 'O' || faceType == 'P') return c.panel;
  return c.frame;
}

// True when the solid is a flat outline pushed along the element's own x axis: all upper corners
// share one x, and each lower corner differs from its upper one only by the same dx. Uppers at x
// 10 over lowers at x 4 pass.
bool IsPrism(const TPolyVertexRec* v, int count) {
  if (count <= 0) return false;
  if (!Same(v[0].upper[1], v[0].lower[1]) || !Same(v[0].upper[2], v[0].lower[2])) return false;
  const double dx = v[0].upper[0] - v[0].lower[0];
  for (int i = 1; i < count; ++i) {
    if (!Same(v[i].upper[1], v[i].lower[1]) || !Same(v[i].upper[2], v[i].lower[2])) return false;
    if (!Same(v[i].upper[0] - v[i].lower[0], dx)) return false;
    if (!Same(v[i].upper[0], v[i - 1].upper[0])) return false;
  }
  return true;
}

// Regroups a four-cornered box so that it can be pushed along y instead of x. A and B must lie at
// one y, with D and C opposite them at another. The lower corners then become the face at A's y,
// the upper ones the opposite face. Nothing changes when a test fails.
bool ReorderBox(TPolyVertexRec* v) {
  TPolyVertexRec& A = v[0];
  TPolyVertexRec& B = v[1];
  TPolyVertexRec& C = v[2];
  TPolyVertexRec& D = v[3];
  auto xz = [](const double* p, const double* q) { return Same(p[0], q[0]) && Same(p[2], q[2]); };
  if (!(xz(B.lower, C.lower) && xz(B.upper, C.upper) && xz(D.lower, A.lower) && xz(D.upper, A.upper))) return false;
  const double bcL = B.lower[1] - C.lower[1], bcU = B.upper[1] - C.upper[1];
  const double adL = A.lower[1] - D.lower[1], adU = A.upper[1] - D.upper[1];
  if (!(Same(bcL, bcU) && Same(bcL, adL) && Same(bcL, adU))) return false;
  const double y = A.lower[1];
  if (!(Same(A.upper[1], y) && Same(B.lower[1], y) && Same(B.upper[1], y))) return false;
  const TPolyVertexRec a = A, b = B, c = C, d = D;
  auto set = [](TPolyVertexRec& t, const double* up, const double* low) {
    std::memcpy(t.upper, up, sizeof t.upper);
    std::memcpy(t.lower, low, sizeof t.lower);
  };
  set(A, d.lower, a.lower);
  set(B, d.upper, a.upper);
  set(C, c.upper, b.upper);
  set(D, c.lower, b.lower);
  return true;
}

// Rewrites the vertices in place from the element's axes to drawing units: matrix first, then the
// axes are turned, so the new x is -x, y is the old z and z the old y. box collects the lowest x
// and y and the highest z, so the caller must start it at opposite extremes.
void PlaceElement(const TPolyElemRec& e, TPolyVertexRec* v, TVec3& box, double offset, float* maxY) {
  double m[4][3];
  std::memcpy(m[0], e.xaxis, sizeof m[0]);
  std::memcpy(m[1], e.yaxis, sizeof m[1]);
  std::memcpy(m[2], e.zaxis, sizeof m[2]);
  std::memcpy(m[3], e.translation, sizeof m[3]);
  // The translation is in centimetres and offset in metres, hence the 100: a z of 20 with an
  // offset of 0.05 gives 15 cm, which the scaling below turns into about 189 units.
  m[3][2] -= offset * 100.0;
  for (auto& row : m)
    for (double& x : row) x = x / kMmPerUnit * 10.0;
  auto place = [&](double* p) {
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = p[0] * m[0][k] + p[1] * m[1][k] + p[2] * m[2][k] + m[3][k];
    p[0] = Snap(-q[0]);
    p[1] = Snap(q[2]);
    p[2] = Snap(q[1]);
    box.x = std::min(box.x, float(p[0]));
    box.y = std::min(box.y, float(p[1]));
    box.z = std::max(box.z, float(p[2]));
    if (maxY) *maxY = std::max(*maxY, float(p[1]));
  };
  for (int i = 0; i < e.vertexCount; ++i) {
    place(v[i].upper);
    place(v[i].lower);
  }
}

// Counts up from the tick count while a layer of that name exists: ticks 1234567 give "1234567 ",
// or "1234568 " when that is taken. The blanks matter, as TempLayer copies the raw characters.
std::string UniqueLayerName() {
  const int32_t t = TimeTicks();
  std::string name = std::to_string(t);
  TLglAddr at;
  for (int tries = 1; tries < 100 && LyrFind(ShortStr<8>(name.substr(0, 8)), at); ++tries)
    name = std::to_string(t + tries);
  name = name.substr(0, 8);
  name.resize(8, ' ');
  return name;
}

// Fetches the solids of the design handle, turns them into entities on a temporary layer and
// writes the hole symbol, then the 3D symbol, both with the same reference point. The elements are
// handed back through FreePolyElemente, also when the layer cannot be made.
bool BuildSymbol3D(void* handle, const std::string& folder) {
  TDesignCalls& c = Calls();
  double width = 0, height = 0, offset = 0;
  if (!c.KonstHoleWerte || !c.KonstHoleWerte(handle, width, height, offset)) offset = 0;
  TVec3 box{1e30f, 1e30f, -1e30f};
  float maxY = -1e30f;
  TPolyElements pe;
  if (!c.GetPolyElemente || !c.GetPolyElemente(handle, pe) || pe.count <= 0) return false;
  TLyrRec layer;
  if (!TempLayer(layer)) {
    if (c.FreePolyElemente) c.FreePolyElemente(pe);
    return false;
  }
  const std::string par = folder + "SYM_3D.PAR";
  const TSymColours colours = ReadSymColours(par);
  for (int i = 0; i < pe.count; ++i) {
    TPolyElemRec& el = pe.elements[i];
    if (el.firstVertex < 0 || el.vertexCount <= 0 || el.firstVertex + el.vertexCount > pe.vertexCount) continue;
    TPolyVertexRec* v = pe.vertices + el.firstVertex;
    // The shape is tested before PlaceElement, while the vertices are still in the element's own
    // axes; once rotated, a prism need no longer run along x.
    bool prism = IsPrism(v, el.vertexCount);
    if (!prism && el.vertexCount == 4) prism = ReorderBox(v);
    PlaceElement(el, v, box, offset, &maxY);
    MakeEntities(layer.own, prism, el, colours, v);
  }
  const TVec3 ref = box;
  const float midY = (box.y + maxY) / 2;
  OutlineSymbol(layer.own, ref, midY, BtlResText(kResHole), folder + "SYM_LOCH", false, 0, 0);
  ParamFile f(par);
  const int type = f.ReadInteger("Basics", "Type", 0);
  // For these types the traced outline, thickened by Thick, stands for the whole element instead
  // of the separate solids.
  if (f.ReadInteger("Basics", "Element", 1) == 2 && (type == 9 || type == 10 || type == 11)) {
    const float thick = float(ReadThick(f) * kCmToUnits);
    OutlineSymbol(layer.own, ref, midY, BtlResText(kResSym3D), folder + "SYM_3D", true, colours.frame, thick);
  } else {
    WriteLayerSymbol(layer.own, ref, BtlResText(kResSym3D), folder + "SYM_3D", true);
  }
  LyrEmpty(layer.own);
  LyrDelete(layer.own);
  if (c.FreePolyElemente) c.FreePolyElemente(pe);
  return true;
}

// ---- The dialog procedure ----------------------------------------------------------------------

bool HasDesignParams(const std::string& folder) {
  plat::IniFile ini(folder + "SYM_3D.PAR");
  return ini.SectionExists("kq-Params");
}

void EraseDesignParams(const std::string& folder) {
  if (!plat::FileExists(folder + "SYM_3D.PAR")) return;
  plat::IniFile ini(folder + "SYM_3D.PAR");
  ini.EraseSection("kq-Params");
}

void ResetDesignData(const std::string& folder) {
  EraseDesignParams(folder);
  plat::IniFile ini(folder + "SYM_3D.PAR");
  ini.EraseSection("Colors");
  ini.EraseSection("Measures");
  for (const char* k : {"Version", "Element", "Elementname", "Type", "Typename"}) ini.DeleteKey("Basics", k);
}

// Either file of a pair may be chosen: the extension is cut off, so picking Door.PAR also brings
// Door.SM6. The old SYM_3D.SM6 is deleted first, so a chosen base without a symbol does not leave
// the previous one in use.
void TakeOverSymbol(const std::string& folder, const std::string& file) {
  const std::string name = BtlPathName(file);
  const size_t dot = name.rfind('.');
  const std::string base = BtlPathFolder(file) + (dot == std::string::npos ? name : name.substr(0, dot));
  plat::DeleteFile(folder + "SYM_3D.SM6");
  if (plat::FileExists(base + ".SM6")) plat::CopyFile(base + ".SM6", folder + "SYM_3D.SM6", false);
  if (plat::FileExists(base + ".PAR")) plat::CopyFile(base + ".PAR", folder + "SYM_3D.PAR", false);
}

int16_t SymbolFileVersion(const std::string& file) {
  TSymbol symbol;
  symbol.SetFileName(file);
  return symbol.SymbolVersion();
}

namespace {

// The dialogs' lengths are drawing units (the unit factor is millimetres
// per drawing unit); these two show and read them in the drawing's unit
// format, as the drawing's own fields do.
void LengthToText(double value, char** text) {
  // The dialogs get a pointer into this one buffer, so a text holds only until the next call.
  static std::string shown;
  Str255 t;
  if (KernelGlobals) {
    const uint8_t marks = KernelGlobals->NoUnitMarks;
    KernelGlobals->NoUnitMarks = 1;
    LenToStr(t, float(value));
    KernelGlobals->NoUnitMarks = marks;
  }
  shown = t.str();
  shown.erase(0, shown.size() - plat::TrimTextLeftOf(shown, " ").size());
  shown.resize(plat::TrimTextRightOf(shown, " ").size());
  *text = shown.data();
}

void TextToLength(char** text, double* value) {
  *value = 0;
  if (!text || !*text || !KernelGlobals) return;
  Str255 t(std::string_view(*text, strnlen(*text, 255)));
  double v = 0;
  bool isExpr = false;
  if (EvalLengthExpr(t, KernelGlobals->AngleFormat, v, isExpr) != 0) return;
  if (isExpr) {
    double one = 0;
    // An expression gives a bare number, so it is multiplied by the length "1" has in the current
    // unit format: a result of 6 in centimetres becomes 6 * 12.598, about 75.6 units.
    if (EditStrToLen(Str255("1"), one)) *value = v * one;
    return;
  }
  if (EditStrToLen(t, v)) *value = v;
}

// The unit text the dialogs show beside a length: by the unit format.
const char* UnitText(int16_t format) {
  switch (format) {
    case 0: case 2: return "\"";
    case 3: return "m";
    case 4: return "'";
    case 5: return "cm";
    case 7: return "mm";
    default: return "";
  }
}

// The settings record handed to the dialogs (home, element folder, help
// file; unit factor and format).
std::vector<uint8_t> SettingsRecord(const std::string& folder) {
  // The zero fill ends the texts, because put copies at most 255 characters and no terminator.
  std::vector<uint8_t> rec(sizeof(ElementSettings), 0);
  auto* s = reinterpret_cast<ElementSettings*>(rec.data());
  auto put = [](char* at, const std::string& v) { std::memcpy(at, v.data(), std::min<size_t>(v.size(), 255)); };
  const std::string home = ProgramFolder();
  put(s->programFolder, home);
  put(s->elementFolder, folder);
  put(s->helpFile, home + BtlResText(65049));
  s->unitFactor = kMmPerUnit;
  // The unit format, its name and the length texts: without them the
  // dialogs showed drawing units as bare numbers ("1511.811" for a window
  // of 1200 mm) and read typed values as drawing units.
  s->unitKind = KernelGlobals ? KernelGlobals->UnitFormat : 7;
  std::strncpy(s->unitName, UnitText(s->unitKind), sizeof s->unitName - 1);
  s->format = &LengthToText;
  s->parse = &TextToLength;
  return rec;
}

void InitDesignLibraries() {
  TDesignCalls& c = Calls();
  if (c.SetzeMassEinheit) c.SetzeMassEinheit(2);
  // The configured catalogue folder, never a fixed one.
  if (c.HoleInfos) c.HoleInfos(BtlSymbolRoot());
}

bool ConfirmCancel() {
  TDesignCalls& c = Calls();
  return !c.AskCancel || c.AskCancel(BtlResText(kResAskCancel));
}

int TakeOver(const std::string& folder) {
  TDesignCalls& c = Calls();
  const std::string file = c.ChooseSymbolFile ? c.ChooseSymbolFile() : std::string();
  // -1 is no end value for the dialog loops, so with no file chosen the dialog opens again; 3 ends
  // them.
  if (file.empty()) return -1;
  TakeOverSymbol(folder, file);
  return 3;
}

}  // namespace

// State 1 shows the element dialog, 2 the 2D editor, 3 means finished. Dialog results 1 and 2 lead
// to the editor; there 2 goes back, 1 finishes and 0 gives up. Only a finished pass builds the
// symbol. Returns 0 for cancelled, 1 for finished, 3 for a symbol taken over.
int ConstructionDialog(const std::string& folder, int kind) {
  TDesignCalls& c = Calls();
  InitDesignLibraries();
  void* handle = nullptr;
  if (!c.Erzeuge || c.Erzeuge(2, handle, 0.32f, 2.5f) == 0) return 0;
  const std::vector<uint8_t> settings = SettingsRecord(folder);
  int state = 1, result = 0;
  do {
    if (state == 1) {
      result = c.ElementDialog(kind, handle, settings.data());
      if (result == 1 || result == 2) state = 2;
      else if (result == 3) result = TakeOver(folder);
      // A cancel that is not confirmed sets result to 1 just to keep the loop running; state stays
      // 1, so the same dialog opens again.
      if (result == 0 && !ConfirmCancel()) result = 1, state = 1;
    }
    if (state == 2) {
      result = c.Editor2D ? c.Editor2D(kind == 1 ? 0 : 1) : 0;
      if (result == 2) state = 1;
      else if (result == 1) state = 3;
    }
  } while (state != 3 && result != 0 && result != 3);
  if (result == 1) BuildSymbol3D(handle, folder);
  return result;
}

// The element's kind as its type name ("Okno", "Dveře") when its
// parameters name none. The element view shows the type name beside
// "Základní typ:" and reads it from the parameters only; nothing wrote one
// for a catalogue window or door, so the line stayed empty.
void NameTheKind(const std::string& folder, int kind) {
  if (kind != 1 && kind != 2) return;
  plat::IniFile ini(folder + "SYM_3D.PAR");
  if (!ini.ReadString("Basics", "Typename", "").empty()) return;
  ini.WriteString("Basics", "Typename", plat::Utf8ToAnsi(kind == 1 ? "Okno" : "Dveře"));
}

// Uses the same states as ConstructionDialog but has no design handle, so a finished pass builds
// no symbol. Result 4 drops the design data and ends the loop; EditElementSymbol3D answers it with
// the construction dialog.
int ViewerDialog(const std::string& folder, int kind) {
  TDesignCalls& c = Calls();
  InitDesignLibraries();
  NameTheKind(folder, kind);
  const std::vector<uint8_t> settings = SettingsRecord(folder);
  int state = 1, result = 0;
  do {
    // With kq-Params gone, EditElementSymbol3D opens the viewer for this symbol next time too,
    // whatever its version.
    EraseDesignParams(folder);
    if (state == 1) {
      result = c.ViewerDialog(settings.data());
      if (result == 1 || result == 2) state = 2;
      else if (result == 4) ResetDesignData(folder);
      else if (result == 3) result = TakeOver(folder);
      if (result == 0 && !ConfirmCancel()) result = 1, state = 1;
    }
    if (state == 2) {
      result = c.Editor2D ? c.Editor2D(int16_t(kind == 1 ? 0 : kind == 2 ? 1 : 0)) : 0;
      if (result == 2) state = 1;
      else if (result == 1) state = 3;
    }
  } while (state != 3 && result != 0 && result != 3 && result != 4);
  return result;
}

// Repeats the dialogs until one ends with 0 or 1. Result 3 goes round again to load the symbol
// just copied, 4 goes on to the construction dialog, and a missing symbol file leads there as
// well. Returns 1 only for a finished edit; without the design calls it returns 0.
int EditElementSymbol3D(int kind, const std::string& folder) {
  TDesignCalls& c = Calls();
  if (!DesignLibrariesAvailable()) {
    if (c.Inform) c.Inform("Návrh oken a dveří není k dispozici.");
    return 0;
  }
  if (!plat::DirectoryExists(folder)) plat::CreateDirectory(folder);
  const std::string sym = folder + "SYM_3D.SM6";
  // The working symbol's geometry is on a temporary layer, the current one,
  // while the dialogs run; the current layer comes back at the end.
  TSymbol symbol;
  symbol.SetFileName(sym);
  int result = -1;
  for (int guard = 0; result != 0 && result != 1 && guard < 1000; ++guard) {
    if (!plat::FileExists(sym)) {
      if (c.Inform) c.Inform(BtlResText(kResNoSymbol));
      if (!HasDesignParams(folder)) ResetDesignData(folder);
      result = ConstructionDialog(folder, kind);
    } else if (result == 4) {
      result = ConstructionDialog(folder, kind);
    } else {
      // Read again on each such pass, as a take-over may have replaced the file.
      symbol.Reload();
      const int16_t version = symbol.SymbolVersion();
      symbol.InsertToLayer();
      // The construction dialog needs both a symbol that carries a version above 0 and its saved
      // parameters; a symbol copied in without either goes to the viewer.
      result = version > 0 && HasDesignParams(folder) ? ConstructionDialog(folder, kind) : ViewerDialog(folder, kind);
    }
  }
  return result == 1 ? 1 : 0;
}

// Registers the editor as a callback, so the catalogue can start it without naming it.
void InstallSymbol3DProcedure() {
  SetBtlSymbol3DProcedure([](int16_t kind, const std::string& folder) -> int16_t {
    return int16_t(EditElementSymbol3D(kind, folder));
  });
}

}  // namespace catalogue
