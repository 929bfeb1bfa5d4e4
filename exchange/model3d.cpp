// The 3D model writers: faces of the exported layers into VRML 1.0 blocks or
// DXF 3DFACE entities, and command 572.
#include "exchange/model3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "exchange/bindings/cchdll.h"
#include "exchange/dxfexport.h"
#include "exchange/exportrec.h"
#include "exchange/exportsettings.h"
#include "exchange/progress.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/dimsettings.h"
#include "kernel/database/entops.h"
#include "kernel/database/symbols.h"
#include "kernel/database/fontstore.h"
#include "exchange/textfactor.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/polytri.h"
#include "kernel/geometry/matrix.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

// Turns the entities of the exported layers into faces of three or four corners and writes them as
// VRML or DXF. ExportEntity3d picks the way: polygons and slabs have writers of their own, other
// kinds go through the kernel's expansion, whose callback finds the run through gCtx; bigger
// outlines are triangulated, and Face counts and writes the result. This mode steers Face: 1 drops
// faces, 2 counts without writing. Output collects in c.out and reaches the disk in FinishFile; a
// nonzero status turns further writing off. The model DXF builds its entities first, because the
// header needs their extents.
int16_t Model3dFaceMode = 0;

namespace {

// FaceExtents splits the written text at this same pair, so the two have to change together.
constexpr const char* kEol = "\r\n";

// Keyword entries of the model DXF.
enum : int {
  // Positions in the message texts that FillModelKeywords cuts up, not free numbers. The four line
  // type entries from kKwLt1 on have to stay in a row, since WriteLineTypeName adds the type
  // number to the first.
  kKwPoint = 4, kKwSection = 8, kKwHeader = 9, kKwTables = 10, kKwTable = 11, kKwEndTab = 12,
  kKwBlocks = 13, kKwEntities = 14, kKwLayer = 15, kKwEndSec = 18, kKwEof = 21, kKwContinuous = 22,
  kKwViewCtr = 23, kKwViewSize = 24, kKwExtMin = 25, kKwExtMax = 26, kKwGridMode = 27, kKwGridUnit = 28,
  kKwLimMin = 29, kKwLimMax = 30, kKwPolyline = 33, kKwVertex = 34, kKwSeqEnd = 35, kKw3dFace = 36,
  kKwLtype = 38, kKwLt1 = 39, kKwBlock = 19, kKwEndBlk = 20, kKwLUnits = 65, kKwAUnits = 66,
  kKwElevation = 67, kKwThickness = 68, kKwStyle = 69, kKwLtScale = 71,
  // Dimension variables of the header, in the order they are written.
  kKwDimAsz = 48, kKwDimExo = 49, kKwDimAso = 50, kKwDimExe = 51, kKwDimTxt = 52, kKwDimCen = 53,
  kKwDimTol = 54, kKwDimLim = 55, kKwDimTih = 56, kKwDimToh = 57, kKwDimSe1 = 58, kKwDimTsz = 59,
  kKwDimTad = 60, kKwDimZin = 61, kKwDimDli = 62, kKwDimScale = 63, kKwDimRnd = 64,
};

// PolygonProc gets no user pointer, so the context reaches it here. ExportEntity3d sets this for
// the length of one expansion and then puts the former value back.
T3dWriterContext* gCtx = nullptr;  // the run in progress (the expansion's procedures reach it)

// After an error or a stop the run still goes through its steps, but nothing more is added. Code
// that appends to c.out directly has to test the status itself.
void Line(T3dWriterContext& c, std::string_view s) {
  if (c.status) return;
  c.out.append(s);
  c.out.append(kEol);
}

void Code(T3dWriterContext& c, int code) {
  char b[16];
  std::snprintf(b, sizeof b, "%3d", code);
  Line(c, b);
}
void Kw(T3dWriterContext& c, int code, int entry) {
  Code(c, code);
  Line(c, c.keyword[entry]);
}
void Short(T3dWriterContext& c, int code, int v) {
  Code(c, code);
  Line(c, std::to_string(int16_t(v)));
}
void Text(T3dWriterContext& c, int code, std::string_view t) {
  Code(c, code);
  Line(c, t);
}
// A drawing text (OEM) as the file holds it: in ANSI 1250, the code page
// the header names, so Czech letters pass unchanged. The older writer named
// ANSI_1252 and replaced the letters that code page lacks; we keep 1250
// because with 1252 every Czech text lost its háčky and čárky.
void OemText(T3dWriterContext& c, int code, std::string_view oem) { Text(c, code, plat::OemToChar(oem)); }
void Real(T3dWriterContext& c, int code, double v) {
  Code(c, code);
  Line(c, DoubleToStrE(v));
}
// A coordinate in the output unit, moved.
double Out(const T3dWriterContext& c, float v, int axis) { return double(v) / c.scale + c.move[axis]; }

std::string VrmlReal(float v) {
  Str255 s;
  RealToStr(s, v);
  return s.str();
}

// The layer's name as the DXF holds it: upper case, ANSI 1250.
std::string DxfLayerName(const TLyrRec& l) {
  // The name field has a fixed length and may be filled up with blanks or zeros; both are cut.
  // Upper-casing works on OEM bytes and so comes before the conversion to ANSI.
  std::string n(l.name, kLyrNameLen);
  n.resize(plat::TrimTextRightOf(n, std::string_view(" \0", 2)).size());
  return plat::OemToChar(plat::OemUpper(n));
}

// ---- Faces ------------------------------------------------------------------

void VrmlFace(T3dWriterContext& c, const TVec3* p, int n, int16_t colour) {
  const int rgb = colour >= 0 && colour <= 255 ? colour : 7;
  char col[96];
  std::snprintf(col, sizeof col, "   %s %s %s }", VrmlReal(PaletteRed(rgb) / 255.0f).c_str(),
                VrmlReal(PaletteGreen(rgb) / 255.0f).c_str(), VrmlReal(PaletteBlue(rgb) / 255.0f).c_str());
  // Each face is a Material, a Coordinate3 and an IndexedFaceSet of its own, so neighbouring faces
  // can differ in colour. Coordinates go out as they are in the drawing, without the scale and
  // move of the DXF.
  Line(c, "  Material {");
  Line(c, "    diffuseColor ");
  Line(c, col);
  Line(c, " Coordinate3");
  Line(c, " {");
  Line(c, "  point");
  Line(c, "  [");
  for (int i = 0; i < n; ++i) {
    std::string v = "   " + VrmlReal(p[i].x) + " " + VrmlReal(p[i].y) + " " + VrmlReal(p[i].z);
    if (i + 1 < n) v += ",";
    Line(c, v);
  }
  Line(c, "  ]");
  Line(c, " }");
  Line(c, " IndexedFaceSet");
  Line(c, " {");
  Line(c, "  coordIndex");
  Line(c, "  [");
  Line(c, n == 3 ? "   0,1,2,-1" : "   0,1,2,3,-1");
  Line(c, "  ]");
  Line(c, " }");
}

// The name of a named line type (5 ..): its stored name up to the first
// blank, upper-cased.
std::string NamedLineType(int16_t lineType) {
  ShortStr<8> n;
  LineTypeName8(lineType, n.b, 8);
  std::string name(n.view());
  const size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  return plat::OemUpper(name);
}
}  // namespace

// Types 1 to 4 have fixed keywords, 5 and up are named ones. With 3 named types, 5 to 7 are looked
// up, while 8, 0 or a type with an empty name falls back to the first keyword.
void WriteLineTypeName(T3dWriterContext& c, int16_t lineType) {
  const int16_t named = KernelGlobals ? KernelGlobals->LineTypeCount : 0;
  if (lineType >= 1 && lineType <= 4) {
    Kw(c, 6, kKwLt1 + lineType - 1);
  } else if (lineType >= 5 && lineType <= named + 4 && !NamedLineType(lineType).empty()) {
    OemText(c, 6, NamedLineType(lineType));
  } else {
    Kw(c, 6, kKwLt1);
  }
}

void WriteEntityHeader(T3dWriterContext& c, const TLyrRec& layer, const TEntRec& e) {
  Text(c, 8, DxfLayerName(layer));
  WriteLineTypeName(c, e.linetype);
  // Group 48 is the entity's line type scale, and a reader takes 1 when it is missing; a ratio
  // within one percent of 1 is therefore left out.
  const double f = e.factor / 314.96063232;
  if (f < 0.99 || f > 1.01) Real(c, 48, f);
  Short(c, 62, ModelDxfColour(e.color));
}

// The counts' words in their Czech forms (1; 2 to 4; 0 and 5 or more).
constexpr int16_t kMsgFaceOne = 8984, kMsgFaceFew = 8985, kMsgFaceMany = 8986, kMsgOfEntities = 8987,
                  kMsgEntityOne = 8988, kMsgEntityMany = 8989, kMsgWithoutFacesOne = 8990,
                  kMsgWithoutFacesFew = 8991, kMsgWithoutFacesMany = 8992;

std::string FacesOfEntitiesText(int32_t faces, int32_t entities) {
  Str255 t;
  MsgAddLongInt(t, 255, faces);
  MsgAddPlural(t, 255, faces, kMsgFaceOne, kMsgFaceFew, kMsgFaceMany);
  MsgAdd(t, 255, kMsgOfEntities);
  MsgAddLongInt(t, 255, entities);
  // After "z" the genitive: 1 entity, any other count entit.
  MsgAddPlural(t, 255, entities, kMsgEntityOne, kMsgEntityMany, kMsgEntityMany);
  return plat::OemToUtf8(t.view());
}

namespace {
void LineTypeName(T3dWriterContext& c, int16_t lineType) { WriteLineTypeName(c, lineType); }

void DxfFace(T3dWriterContext& c, const TVec3* p, const uint8_t* visible, int n, int16_t colour, int16_t lineType) {
  Kw(c, 0, kKw3dFace);
  Text(c, 8, c.layerName);
  LineTypeName(c, lineType);
  Short(c, 62, ModelDxfColour(colour));
  for (int k = 0; k < 4; ++k) {
    // A 3DFACE has four corners; a triangle repeats its last one, since for k = 3 min(3, 2) gives
    // corner 2.
    const TVec3& q = p[std::min(k, n - 1)];
    Real(c, 10 + k, Out(c, q.x, 0));
    Real(c, 20 + k, Out(c, q.y, 1));
    Real(c, 30 + k, Out(c, q.z, 2));
  }
  int bits = 0;
  // Bit i hides the edge that starts at corner i; no visible array means that all edges show. A
  // triangle whose third edge alone is hidden gives 4, and with the repeated corner 4 + 8 = 12.
  for (int i = 0; i < n; ++i)
    if (visible && visible[i] == 0) bits |= 1 << i;
  if (n == 3 && (bits & 4)) bits |= 8;  // the closing edge of a triangle is edges 3 and 4
  if (bits) Short(c, 70, bits);
}

// The order of the tests matters: mode 1 leaves before the count, mode 2 just after it. Outlines
// with more than four corners are dropped without a message, so callers have to split them first.
void Face(T3dWriterContext& c, const TVec3* p, const uint8_t* visible, int n, int16_t colour, int16_t lineType) {
  if (c.status || n < 3 || n > 4) return;
  if (Model3dFaceMode == 1) return;
  ++c.faces;
  if (Model3dFaceMode == 2) return;
  if (c.dxf) DxfFace(c, p, visible, n, colour, lineType);
  else VrmlFace(c, p, n, colour);
}

void TriangleToFace(const TEntRec& tri, const TTriSource&, void* user) {
  auto* c = static_cast<T3dWriterContext*>(user);
  WriteFaceEntity(*c, tri, c->layer);
}

// The slab's thickness is read from the triangle record, and each triangle becomes a small prism.
void TriangleToSlab(const TEntRec& tri, const TTriSource&, void* user) {
  auto* c = static_cast<T3dWriterContext*>(user);
  WriteSlab3d(*c, tri, c->layer);
}

// Polygon procedure of the expansion: each face in world coordinates.
void PolygonProc(TDrawOpts&, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  T3dWriterContext* c = gCtx;
  if (!c || c->status) return;
  TEntRec p;
  // A fresh record takes only the corners and the looks of the face. Its links are set to nil
  // below, because WriteFaceEntity sends a polygon with a hole link to the triangulation.
  std::memset(&p, 0, sizeof p);
  EntInit(p, VXEntPly);
  p.file = face.file;
  p.layer = face.layer;
  p.color = face.color;
  p.linetype = face.linetype;
  p.ply.npnts = int16_t(PolyRecordPoints(face));  // an open chain holds one point more than it counts
  for (int i = 0; i < p.ply.npnts; ++i) {
    MatrixTransform(face.ply.poly[i], m, p.ply.poly[i]);
    p.ply.isln[i] = 1;
  }
  SetNil(p.ply.firstHole);
  SetNil(p.ply.lastHole);
  SetNil(p.firstAtr);
  SetNil(p.lastAtr);
  WriteFaceEntity(*c, p, c->layer);
}

// These kinds count as skipped without being expanded. A kind not listed here may still yield no
// face; ExportEntity3d finds that out from the face count.
bool WithoutFaces(int16_t kind) {
  switch (kind) {
    case VXEntLin: case VXEntCrc: case VXEntArc: case VXEntMrk: case VXEntTxt: case VXEntLn3: case VXEntDim:
    case VXEntPrp:
    case VXEntWallDim:  // its explosion gives lines, arcs and texts only
      return true;
    default:
      return false;
  }
}

// The exported layers: those switched on, every layer when the export's
// all-layers switch is set.
int16_t ScanKindOfExport() { return DxfOutAllLayers ? kScanAllLayers : kScanLayersOn; }

// The file name is a platform text, the rest of the line is ours.
void ShowCounts(const T3dWriterContext& c, const std::string& name, bool written) {
  std::string t = written ? ": " : " nezapsán: ";
  t += FacesOfEntitiesText(c.faces, c.entities);
  if (written) {
    Str255 w;
    MsgAddStr(w, 255, ", ");
    MsgAddLongInt(w, 255, c.skipped);
    MsgAddPlural(w, 255, c.skipped, kMsgWithoutFacesOne, kMsgWithoutFacesFew, kMsgWithoutFacesMany);
    t += plat::OemToUtf8(w.view());
  } else {
    t += ", soubor smazán";
  }
  // The file's name and the counts first, its folder last: the info line
  // shows what fits, and a long folder in front took the whole of it.
  const size_t slash = name.find_last_of("/\\");
  std::string line = name.substr(slash == std::string::npos ? 0 : slash + 1) + plat::Utf8ToAnsi(t);
  // For a file directly under the root the slash is at 0, and max keeps that one character as the
  // folder.
  if (slash != std::string::npos)
    line += plat::Utf8ToAnsi(", ve složce ") + name.substr(0, std::max<size_t>(slash, 1));
  Str255 s(plat::CharToOem(line));
  ShowInfoText(s);
}

// Writes the text into the file (replacing it only when whole).
bool SaveText(T3dWriterContext& c, const std::string& fileName) {
  // The text goes to a temporary file that takes the final name only when it is written, flushed
  // and closed. A short write counts as a failure.
  std::string temp;
  const plat::FileHandle h = plat::CreateReplacementFile(fileName, &temp);
  if (h == plat::kInvalidHandle) return false;
  uint32_t done = 0;
  bool ok = plat::WriteFile(h, c.out.data(), uint32_t(c.out.size()), &done) && done == c.out.size() &&
            plat::FlushFileBuffers(h);
  // CloseHandle stands first, so the handle is closed even when writing has failed.
  ok = plat::CloseHandle(h) && ok;
  ok = ok && plat::MoveFile(temp, fileName, true);
  if (!ok) plat::DeleteFile(temp);
  return ok;
}

// The file stored and what it holds said; a file that could not be written
// whole is gone, and the info line says so.
bool FinishFile(T3dWriterContext& c, const std::string& fileName) {
  const bool ok = c.status == 0 && SaveText(c, fileName);
  if (!ok) {
    InfoMsg(2108);
    Str255 none;
    ShowPromptText(none);
    ShowCounts(c, fileName, false);
    return false;
  }
  PromptMsg(3521);
  ShowCounts(c, fileName, true);
  return true;
}

// The walk over the exported layers; false when stopped by the break key.
bool WalkModel(T3dWriterContext& c) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, ScanKindOfExport());
  // The layers are passed once beforehand to sum their entity counts, which give the progress bar
  // its range.
  int32_t total = 0;
  for (TLglAddr l = ScanFirstLayer(CurDwgFile()); !IsNil(l);) {
    TLyrRec r;
    if (!ScanReadLayer(CurDwgFile(), l, r)) break;
    if (DxfOutAllLayers || (r.Visible != 0)) total += r.cnt;
    l = r.next;
  }
  TExchangeProgress* form = AnzeigeCreate();
  form->SetRange(0, total);
  form->Show();
  TEntRec e;
  // Chosen to match no entity's layer, so that the first entity loads its own. After that c.layer
  // and c.layerName are renewed only when the layer changes.
  TLglAddr layer{0xFFFF, 0};
  bool done = true;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && !c.status; a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (!LglAddrEqual(e.layer, layer)) {
      layer = e.layer;
      if (!GetLyr(e.layer, c.layer)) std::memset(&c.layer, 0, sizeof c.layer);
      c.layerName = DxfLayerName(c.layer);
    }
    ++c.entities;
    TEntRec copy = e;
    ExportEntity3d(c, c.layer, copy);
    // A true answer means the break key. Both callers turn the false result into status -1, which
    // keeps the file from being stored.
    if (ExchangeProgressStep(form, c.entities, c.layerName)) {
      done = false;
      break;
    }
  }
  form->Close();
  return done;
}

}  // namespace

// ---- Keywords, numbers, colours ---------------------------------------------

void FillModelKeywords(T3dWriterContext& c) {
  // Each message holds six keywords in columns 12 wide. Entry 38 is in message 1799 + 6 = 1805 at
  // column 24. When a message is too short, the keyword stays empty.
  for (int k = 0; k < kModelKeywords; ++k) {
    Str255 m;
    GetMsgText(1799 + k / 6, m, 255);
    const std::string text = m.str();
    const size_t from = size_t(12 * (k % 6));
    std::string e = from < text.size() ? text.substr(from, 12) : std::string();
    e.resize(plat::TrimTextRightOf(e, " ").size());
    c.keyword[k] = e;
  }
}

// Values that are not finite or lie below 1e-30 in size come out as 0.0. For the rest the exponent
// is rewritten without plus sign and leading zeros: e+03 becomes e3.
std::string DoubleToStrE(double v) {
  if (!std::isfinite(v)) return "0.0";
  if (std::fabs(v) < 1e-30) return "0.0";
  std::string s = plat::NumScientific(v, 16);  // mantissa in [1, 10), correctly rounded
  const size_t e = s.find('e');
  const int exp = std::atoi(s.c_str() + e + 1);
  return s.substr(0, e) + "e" + std::to_string(exp);
}

// Colours 1 to 15 are mapped, for example 1 to 7 and 15 to 2; other values pass unchanged.
int16_t ModelDxfColour(int16_t colour) {
  static const int16_t kMap[16] = {0, 7, 9, 11, 13, 12, 14, 10, 15, 8, 1, 3, 5, 4, 6, 2};
  return colour >= 1 && colour <= 15 ? kMap[colour] : colour;
}

// ---- Entities ---------------------------------------------------------------

void WriteFaceEntity(T3dWriterContext& c, const TEntRec& p, const TLyrRec& layer) {
  if (c.status) return;
  const int n = p.ply.npnts;
  if (n < 3) return;
  // With up to four corners and no hole the polygon goes out whole. Otherwise it is triangulated
  // and comes back through TriangleToFace, which reads the layer stored in c.
  if (n <= 4 && IsNil(p.ply.firstHole)) {
    Face(c, p.ply.poly, p.ply.isln, n, p.color, p.linetype);
    return;
  }
  c.layer = layer;
  TriangulateWithHoles(p, &TriangleToFace, &c);
}

// A slab becomes a lower face, an upper face and a side for each edge that has isln set: six faces
// for four corners with all edges set. Larger slabs and those with holes are triangulated first,
// except for the kinds written as an outline.
void WriteSlab3d(T3dWriterContext& c, const TEntRec& s, const TLyrRec& layer) {
  if (c.status) return;
  const TEntPolyPart& p = s.ply;
  const int n = p.npnts;
  if (n < 3) return;
  if (c.dxf && (s.user0 == 4610 || s.user0 == 4611) && n > 4 && Model3dFaceMode == 0) {
    // A slab of these kinds goes out as its outline with a thickness.
    Kw(c, 0, kKwPolyline);
    WriteEntityHeader(c, layer, s);
    // The elevation is a position, so Out scales and moves it; the thickness is a difference and
    // is only scaled. Further down, 66 says that vertices follow and 70 that the outline is
    // closed.
    Real(c, 38, Out(c, p.poly[0].z, 2));
    Real(c, 39, (p.thick.z - p.poly[0].z) / c.scale);
    Short(c, 66, 1);
    Short(c, 70, 1);
    for (int i = 0; i < n; ++i) {
      Kw(c, 0, kKwVertex);
      Text(c, 8, DxfLayerName(layer));
      Real(c, 10, Out(c, p.poly[i].x, 0));
      Real(c, 20, Out(c, p.poly[i].y, 1));
    }
    Kw(c, 0, kKwSeqEnd);
    Text(c, 8, DxfLayerName(layer));
    ++c.faces;
    return;
  }
  if (n > 4 || !IsNil(p.firstHole)) {
    c.layer = layer;
    TriangulateWithHoles(s, &TriangleToSlab, &c);
    return;
  }
  // thick is a point, the place of corner 0 on the opposite face, not a vector. With corner 0 at
  // height 5 and thick at 25, every corner is raised by 20.
  const TVec3 t{p.thick.x - p.poly[0].x, p.thick.y - p.poly[0].y, p.thick.z - p.poly[0].z};
  TVec3 top[4];
  for (int i = 0; i < n; ++i) top[i] = TVec3{p.poly[i].x + t.x, p.poly[i].y + t.y, p.poly[i].z + t.z};
  Face(c, p.poly, p.isln, n, s.color, s.linetype);
  Face(c, top, p.isln, n, s.color, s.linetype);
  static const uint8_t kAll[4] = {1, 1, 1, 1};
  for (int i = 0; i < n; ++i) {
    if (p.isln[i] == 0) continue;
    const int j = (i + 1) % n;
    // Forward along one edge and back along the opposite one, so the outline of the side does not
    // cross itself. For the last edge j wraps to 0.
    const TVec3 side[4] = {p.poly[i], p.poly[j], top[j], top[i]};
    Face(c, side, kAll, 4, s.color, s.linetype);
  }
}

void ExportEntity3d(T3dWriterContext& c, const TLyrRec& layer, TEntRec& e) {
  if (c.status) return;
  if (WithoutFaces(e.kind)) {
    ++c.skipped;
    return;
  }
  if (e.kind == VXEntSlb) {
    WriteSlab3d(c, e, layer);
    return;
  }
  if (e.kind == VXEntPly) {  // with its holes
    WriteFaceEntity(c, e, layer);
    return;
  }
  c.layer = layer;
  T3dWriterContext* outer = gCtx;
  gCtx = &c;
  TDrawOpts o;
  ExportDrawOpts(o);
  TMat4 unit;
  MatrixUnit(unit);
  // No new face means the entity counts as skipped. In mode 1 Face does not count, so the
  // comparison would call each expanded entity skipped and is left out.
  const int32_t before = c.faces;
  EntExpandPolygons(o, e, unit, &PolygonProc, 0);
  gCtx = outer;
  if (c.faces == before && Model3dFaceMode != 1) ++c.skipped;
}

// ---- VRML -------------------------------------------------------------------

void VrmlWriteBody(T3dWriterContext& c) {
  // The header leaves one brace open; the line after the walk closes it. When the walk was
  // stopped, the status keeps that line and the file from being written.
  static const char* const kHeader[] = {"#VRML V1.0 ascii", "# VELMAR", " ", " ", "Separator", " ", "{",
                                        "  NormalBinding", "  {", "    value PER_FACE", "  }", " ", " "};
  for (const char* l : kHeader) Line(c, l);
  if (!WalkModel(c)) c.status = -1;
  Line(c, "}");
}

bool VrmlExportFile(const std::string& fileName, T3dCounts* counts) {
  T3dWriterContext c;
  c.faces = 0;
  FillModelKeywords(c);
  PromptMsg(1544);
  VrmlWriteBody(c);
  // Filled before the file is stored, so the caller gets the counts even when storing fails.
  if (counts) *counts = T3dCounts{c.faces, c.entities, c.skipped};
  return FinishFile(c, fileName);
}

// ---- Model DXF --------------------------------------------------------------

namespace {

void WriteHeader(T3dWriterContext& c, const TVec3& lo, const TVec3& hi) {
  Kw(c, 0, kKwSection);
  Kw(c, 2, kKwHeader);
  Text(c, 9, "$ACADVER");
  Text(c, 1, "AC1009");
  const TKernelGlobals* g = KernelGlobals;
  if (g) {
    Kw(c, 9, kKwViewCtr);
    Real(c, 10, (g->ScreenMapLeft + g->ScreenMapRight) / 2 / c.scale);
    Real(c, 20, (g->ScreenMapBottom + g->ScreenMapTop) / 2 / c.scale);
    Kw(c, 9, kKwViewSize);
    Real(c, 40, (g->ScreenMapTop - g->ScreenMapBottom) / c.scale);
  }
  const int ext[4] = {kKwExtMin, kKwExtMax, kKwLimMin, kKwLimMax};
  for (int i = 0; i < 4; ++i) {
    const TVec3& p = i % 2 == 0 ? lo : hi;
    Kw(c, 9, ext[i]);
    // lo and hi were read from the finished entities, so they are already scaled and moved and do
    // not pass through Out again.
    Real(c, 10, p.x);
    Real(c, 20, p.y);
    if (i < 2) Real(c, 30, p.z);
  }
  // The grid of the current layer.
  TLyrRec cur{};
  const bool haveLayer = Dwg() && GetLyr(DwgCurLayer(), cur);
  Kw(c, 9, kKwGridMode);
  Short(c, 70, haveLayer ? (cur.lyrFlagB != 0 ? 1 : 0) : 0);
  Kw(c, 9, kKwGridUnit);
  Real(c, 10, haveLayer ? cur.showdivs.x / c.scale : 0);
  Real(c, 20, haveLayer ? cur.showdivs.y / c.scale : 0);
  // Dimension variables from the drawing's dimension settings.
  const TDimSettings d = DimSettingsGet();
  const auto real = [&](int entry, double v) {
    Kw(c, 9, entry);
    Real(c, 40, v);
  };
  const auto flag = [&](int entry, int v) {
    Kw(c, 9, entry);
    Short(c, 70, v);
  };
  // The mark size is a multiple of the text height: 0.5 with a text of 200 and a scale of 10 gives
  // an arrow of 10.
  const double arrow = double(d.DimMarkSize) * d.DimTextSize / c.scale;
  real(kKwDimAsz, arrow);
  real(kKwDimExo, d.DimExtOffset / c.scale);
  real(kKwDimExe, d.DimExtBeyond / c.scale);
  real(kKwDimTxt, d.DimTextSize / c.scale);
  real(kKwDimCen, d.DimCentreMark / c.scale);
  flag(kKwDimTol, d.DimTolerances);
  flag(kKwDimLim, d.DimLimits);
  flag(kKwDimTih, d.DimTextInsideHoriz);
  flag(kKwDimToh, d.DimTextOutsideHoriz);
  flag(kKwDimSe1, d.DimSuppressExt1);
  real(kKwDimTsz, d.DimMarkKind == 1 ? arrow : 0);  // ticks instead of arrows
  flag(kKwDimTad, d.DimTextAbove);
  flag(kKwDimZin, 0);
  // The older writer wrote $DIMDLI twice and $DIMSCALE when the settings'
  // scale mode was 1. We write $DIMDLI once (the second copy repeated the
  // same value; a reader keeps one per variable) and no $DIMSCALE: our
  // dimension settings have no scale mode, their sizes are already scaled
  // to the output unit here.
  real(kKwDimDli, d.DimLineIncrement / c.scale);
  real(kKwDimRnd, 0);
  flag(kKwDimAso, 1);
  // Units, elevation.
  const int16_t units = g ? g->UnitFormat : 0;
  Kw(c, 9, kKwLUnits);
  Short(c, 70, units == 0 ? 2 : units == 1 ? 5 : units == 4 ? 4 : units == 5 ? 3 : 1);
  const int16_t angles = g ? g->AngleFormat : 0;
  Kw(c, 9, kKwAUnits);
  Short(c, 70, angles == 0 ? 4 : angles == 1 ? 3 : angles == 2 ? 1 : angles == 4 ? 5 : 2);
  const float base = g ? g->CurBase : 0, top = g ? g->CurHite : 0;
  real(kKwElevation, Out(c, base, 2));
  real(kKwThickness, (top - base) / c.scale);
  real(kKwLtScale, 1.0);
  Text(c, 9, "$HANDSEED");
  Text(c, 5, "4D");
  Text(c, 9, "$DWGCODEPAGE");
  Text(c, 3, "ANSI_1250");
  Kw(c, 0, kKwEndSec);
}

// The named line types of the line type definition file (path entry 6,
// message 1849, message 1847), each as a table entry.
void WriteNamedLineTypes(T3dWriterContext& c, std::string& table, int& count) {
  Str255 folder;
  GetPath(6, folder.b);
  Str255 name, ext;
  GetMsg(1849, name.b);
  GetMsg(1847, ext.b);
  const std::string path = folder.str() + name.str() + ext.str();
  plat::StringList file;
  if (!file.LoadFromFile(path)) return;
  std::vector<std::string> lines;
  for (int k = 0; k < file.Count() && k < 100000; ++k) lines.push_back(file[k]);
  const auto number = [](const std::string& w, size_t& at) {
    while (at < w.size() && (w[at] == ' ' || w[at] == '\t')) ++at;
    const size_t from = at;
    while (at < w.size() && w[at] != ' ' && w[at] != '\t') ++at;
    char* end = nullptr;
    const std::string t = w.substr(from, at - from);
    const double v = plat::NumStrtod(t.c_str(), &end);
    return t.empty() || !end || *end ? 1.0 : v;  // a number that cannot be read counts as 1
  };
  // The writing helpers add to c.out, so the text so far is put aside while the entries are built
  // on their own. The table's head states their number, which is known only when all are done.
  const std::string out = std::move(c.out);
  c.out.clear();
  Str255 prefix;
  GetMsg(2576, prefix.b);
  size_t i = 0;
  while (i < lines.size() && !lines[i].empty() && (lines[i][0] == '*' || lines[i][0] == '>')) {
    ++count;
    // Named types are numbered from 5 in file order, so the first entry asks for name 5. This has
    // to agree with the numbers the entities carry, or they would name the wrong pattern.
    const int16_t number5 = int16_t(4 + count);
    std::string own = lines[i].substr(1);
    const size_t cut = own.find_first_of(" ,");
    if (cut != std::string::npos) own.resize(cut);
    ++i;
    size_t at = 0;
    // The line after the name holds the scale, and each line after that one element, up to the
    // next name or an empty line.
    const double scale = i < lines.size() ? number(lines[i], at) : 1;
    if (i < lines.size()) ++i;
    std::vector<std::pair<double, double>> elements;
    while (i < lines.size() && !lines[i].empty() && lines[i][0] != '*' && lines[i][0] != '>') {
      size_t k = 0;
      const double flagNo = number(lines[i], k);
      const double len = number(lines[i], k);
      elements.emplace_back(flagNo, len);
      ++i;
    }
    const double u = c.pattern[1] / c.scale * 100 * scale;
    // A pattern of more than 20 elements, or one with an element whose first number is not 0, is
    // written with no elements, as a continuous line under its name.
    bool simple = elements.size() <= 20;
    for (const auto& e : elements) simple = simple && e.first == 0;
    const std::string stored = NamedLineType(number5);
    const std::string drawingName = stored.empty() ? plat::OemUpper(own) : stored;
    Kw(c, 0, kKwLtype);
    OemText(c, 2, drawingName);
    Short(c, 70, 0);
    OemText(c, 3, prefix.str() + "_" + drawingName);
    Short(c, 72, 65);
    if (simple) {
      double total = 0;
      for (const auto& e : elements) total += std::fabs(e.second);
      Short(c, 73, int(elements.size()));
      Real(c, 40, total * u);
      for (const auto& e : elements) Real(c, 49, e.second * u);
    } else {
      Short(c, 73, 0);
      Real(c, 40, 0);
    }
  }
  table = std::move(c.out);
  c.out = out;
}

// The fonts of the drawing as text styles.
void WriteTextStyles(T3dWriterContext& c) {
  const int16_t fonts = FontCount();
  if (fonts <= 0) return;
  plat::StringList factors;
  factors.LoadFromFile(TextFactorFileName());  // without the file every factor is 1
  const TTextFactorTable table = ParseTextFactorTable(factors.Text());
  Kw(c, 0, kKwTable);
  Kw(c, 2, kKwStyle);
  Short(c, 70, fonts);
  const float size = DwgTextParams(0).size;
  for (int16_t i = 0; i < fonts; ++i) {
    ShortStr<8> n;
    FontName(i, n.b, 8);
    std::string name(n.view());
    name.resize(plat::TrimTextRightOf(name, " ").size());
    const std::string upper = plat::OemUpper(name);
    // A font missing from the factor table keeps 1; the first match counts.
    float factor = 1;
    for (const TTextFactorEntry& e : table)
      if (e.name == upper) {
        factor = e.height;
        break;
      }
    Kw(c, 0, kKwStyle);
    OemText(c, 2, upper);
    Short(c, 70, 0);
    Real(c, 40, 0);
    Real(c, 41, 1);
    Real(c, 50, 0);
    Short(c, 71, 0);
    Real(c, 42, double(size) * factor / c.scale);
    OemText(c, 3, name);
    Text(c, 4, "");
  }
  Kw(c, 0, kKwEndTab);
}

void WriteTables(T3dWriterContext& c, bool dims) {
  Kw(c, 0, kKwSection);
  Kw(c, 2, kKwTables);
  // Line types: the four of the drawing, their patterns from the lengths,
  // then the named ones of the definition file.
  std::string named;
  int namedCount = 0;
  WriteNamedLineTypes(c, named, namedCount);
  Kw(c, 0, kKwTable);
  Kw(c, 2, kKwLtype);
  Short(c, 70, namedCount + 4);
  struct LT {
    int entry;
    int16_t msg;
    std::vector<double> elements;
  };
  const double a = c.pattern[1] / c.scale * 100, cc = c.pattern[2] / c.scale * 100, f = c.pattern[0] / c.scale * 100;
  // Positive lengths are dashes, negative ones gaps and 0 a dot. With a = 1 the second type is a
  // dot and a gap of 3, total length 3. Entities refer to types by name, so the order here need
  // not follow the type numbers.
  const LT types[] = {{kKwLt1, 1626, {}},
                      {kKwLt1 + 1, 1491, {0, -3 * a}},
                      {kKwLt1 + 3, 1493, {6 * cc, -3 * cc, 0, -3 * cc}},
                      {kKwLt1 + 2, 1492, {6 * f, -3 * f}}};
  for (const LT& t : types) {
    Kw(c, 0, kKwLtype);
    Kw(c, 2, t.entry);
    Short(c, 70, 0);
    Str255 m;
    GetMsgText(t.msg, m, 255);
    OemText(c, 3, m.view());
    Short(c, 72, 65);
    Short(c, 73, int(t.elements.size()));
    double total = 0;
    for (double e : t.elements) total += std::fabs(e);
    Real(c, 40, total);
    for (double e : t.elements) Real(c, 49, e);
  }
  if (!c.status) c.out += named;
  Kw(c, 0, kKwEndTab);
  WriteTextStyles(c);
  // Layers.
  std::vector<TLyrRec> layers;
  // The limit of 100000 ends the walk should the chain of layers run in a circle.
  for (TLglAddr l = ScanFirstLayer(CurDwgFile()); !IsNil(l) && layers.size() < 100000;) {
    TLyrRec r;
    if (!ScanReadLayer(CurDwgFile(), l, r)) break;
    layers.push_back(r);
    l = r.next;
  }
  Kw(c, 0, kKwTable);
  Kw(c, 2, kKwLayer);
  Short(c, 70, int(layers.size()) + (dims ? 1 : 0));
  for (const TLyrRec& r : layers) {
    if (!DxfOutAllLayers && !(r.Visible != 0)) continue;
    Kw(c, 0, kKwLayer);
    Text(c, 2, DxfLayerName(r));
    Short(c, 70, 0);
    const int16_t col = ModelDxfColour(r.color);
    // A negative colour marks a layer that is switched off: 7 becomes -7.
    Short(c, 62, (r.Visible != 0) ? col : int16_t(-col));
    Kw(c, 6, kKwContinuous);
  }
  if (dims) {
    Kw(c, 0, kKwLayer);
    Text(c, 2, "DEFPOINTS");
    Short(c, 70, 0);
    Short(c, 62, -7);
    Kw(c, 6, kKwContinuous);
  }
  Kw(c, 0, kKwEndTab);
  Kw(c, 0, kKwEndSec);
}

// What the blocks section is made of: the symbol definitions the exported
// layers use (nested ones included), in the order first met, and every
// dimension on those layers and in those definitions (wall dimensions as
// the linear dimensions of their explosion).
struct TModelBlocks {
  std::vector<TSymRec> symbols;
  std::vector<TEntRec> dims;
};

// The address in the instance's own file comes first; the name is the second choice, for a nil
// address or a failed read.
bool DefinitionOf(const TEntRec& inst, TSymRec& def) {
  if (!IsNil(inst.sym.symdef) && SymGetFrom(inst.file, def, inst.sym.symdef)) return true;
  return SymFindFromLong(inst.sym.symname, def);
}

void TakeEntity(TModelBlocks& b, TEntRec& e, int depth);

void TakeSymbol(TModelBlocks& b, const TEntRec& inst, int depth) {
  TSymRec def;
  if (depth > 32 || !DefinitionOf(inst, def)) return;
  for (const TSymRec& s : b.symbols)
    if (LglAddrEqual(s.own, def.own)) return;
  // Entered before its parts are looked at, so a definition that contains itself is found in the
  // list and ends there. Its dimensions are likewise taken once, however often the symbol is
  // placed.
  b.symbols.push_back(def);
  TEntRec part;
  TLglAddr at = def.firstEnt;
  for (int guard = 0; !IsNil(at) && guard < 1000000 && EntGetFrom(part, at, def.file); ++guard) {
    at = part.next;
    if (part.kind == VXEntSym) TakeSymbol(b, part, depth + 1);
    else if (part.kind == VXEntDim) b.dims.push_back(part);
  }
}

void TakeEntity(TModelBlocks& b, TEntRec& e, int depth) {
  if (e.kind == VXEntSym) {
    TakeSymbol(b, e, depth);
  } else if (e.kind == VXEntDim) {
    b.dims.push_back(e);
  } else if (e.kind == VXEntWallDim) {
    std::vector<TEntRec> pieces;
    WallDimExplodePieces(e, pieces);
    for (TEntRec& p : pieces)
      if (p.kind == VXEntDim) b.dims.push_back(p);
  }
}

TModelBlocks CollectBlocks() {
  TModelBlocks b;
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, ScanKindOfExport());
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    TakeEntity(b, e, 0);
  }
  return b;
}

// Block names: the definition name's last path component, upper-cased; a
// name met before becomes CFLCT__1, CFLCT__2, ... Empty when no name fits.
std::vector<std::string> BlockNames(const std::vector<TSymRec>& symbols, int16_t& status) {
  std::vector<std::string> names;
  std::unordered_set<std::string> taken;
  int conflicts = 0;
  for (const TSymRec& s : symbols) {
    std::string n(StrView(s.name).substr(0, 63));
    const size_t cut = n.find_last_of("/:\\");
    // LIB1/DOOR and LIB2/DOOR both come down to DOOR; the second one then becomes CFLCT__1.
    if (cut != std::string::npos) n = n.substr(cut + 1);
    n = plat::OemUpper(n);
    if (taken.count(n)) {
      std::string number = std::to_string(++conflicts);
      while (number.size() < 3) number.insert(number.begin(), '_');
      n = "CFLCT" + number;
    }
    // The list then ends early and is shorter than symbols, so WriteBlocks goes by the size of the
    // list and by the status.
    if (n.empty() || n.size() > 63 || !taken.insert(n).second) {
      status = 101;  // the name table refuses it
      return names;
    }
    names.push_back(n);
  }
  return names;
}

void WriteBlocks(T3dWriterContext& c, const TModelBlocks& b) {
  Kw(c, 0, kKwSection);
  Kw(c, 2, kKwBlocks);
  InfoMsg(1907);
  // A block per dimension: its three defining points.
  int n = 0;
  for (const TEntRec& d : b.dims) {
    Kw(c, 0, kKwBlock);
    Text(c, 8, "0");
    Text(c, 2, "*D" + std::to_string(n++));
    Short(c, 70, 1);
    Real(c, 10, 0);
    Real(c, 20, 0);
    for (const TVec3* p : {&d.dim.dmpt1, &d.dim.dmpt2, &d.dim.dmpt3}) {
      Kw(c, 0, kKwPoint);
      Text(c, 8, "DEFPOINTS");
      WriteLineTypeName(c, d.linetype);
      Short(c, 62, ModelDxfColour(d.color));
      Real(c, 10, Out(c, p->x, 0));
      Real(c, 20, Out(c, p->y, 1));
    }
    Kw(c, 0, kKwEndBlk);
  }
  // A block per symbol definition in use, its entities as faces.
  const std::vector<std::string> names = BlockNames(b.symbols, c.status);
  // DxfFace takes the layer name from c, so it is set to 0 for the blocks and put back at the end.
  const std::string keptName = c.layerName;
  for (size_t i = 0; i < names.size() && !c.status; ++i) {
    Str255 prompt;
    MsgSet(prompt, 255, 1908);
    char pct[16];
    std::snprintf(pct, sizeof pct, " %d", int((i + 1) * 100 / names.size()));
    MsgAddStr(prompt, 255, pct);
    MsgAdd(prompt, 255, 957);
    ShowPromptText(prompt);
    Kw(c, 0, kKwBlock);
    Text(c, 8, "0");
    OemText(c, 2, names[i]);
    Short(c, 70, names[i][0] == '*' ? 1 : 0);
    Real(c, 10, 0);
    Real(c, 20, 0);
    const TSymRec& def = b.symbols[i];
    // In DXF, entities on layer 0 inside a block take the layer of the insert. Both this record
    // and c.layerName are set, as outline slabs read the one and faces the other.
    TLyrRec zero{};
    std::memcpy(zero.name, "0       ", kLyrNameLen);
    c.layerName = "0";
    TEntRec part;
    TLglAddr at = def.firstEnt;
    const int16_t keptMode = Model3dFaceMode;
    const int32_t faces = c.faces, entities = c.entities, skipped = c.skipped;
    for (int guard = 0; !IsNil(at) && guard < 1000000 && !c.status && EntGetFrom(part, at, def.file); ++guard) {
      at = part.next;
      ExportEntity3d(c, zero, part);
    }
    Model3dFaceMode = keptMode;
    c.faces = faces, c.entities = entities, c.skipped = skipped;  // the counts are the model's
    Kw(c, 0, kKwEndBlk);
  }
  c.layerName = keptName;
  Kw(c, 0, kKwEndSec);
}

// Extents of the faces in the written entities (the real pairs 10 to 33).
void FaceExtents(const std::string& body, TVec3& lo, TVec3& hi) {
  lo = TVec3{0, 0, 0};
  hi = TVec3{0, 0, 0};
  bool any = false;
  size_t at = 0;
  float cur[3] = {0, 0, 0};
  while (at < body.size()) {
    const size_t e1 = body.find("\r\n", at);
    if (e1 == std::string::npos) break;
    const int code = std::atoi(body.c_str() + at);
    const size_t e2 = body.find("\r\n", e1 + 2);
    if (e2 == std::string::npos) break;
    // Lets through 10 to 13, 20 to 23 and 30 to 33, the corners of a face; 21 gives axis 21 / 10 -
    // 1 = 1, the y. Groups such as 38 or 62 are passed over.
    if (code >= 10 && code <= 33 && code % 10 <= 3) {
      const float v = float(plat::NumStrtod(body.c_str() + e1 + 2, nullptr));
      const int axis = code / 10 - 1;
      cur[axis] = v;
      // The z closes a corner, so this relies on x, y and z being written in that order.
      if (axis == 2) {
        // The first corner replaces the zeros, so the origin does not count towards the extents
        // unless a face reaches it. With no corner at all both ends stay 0.
        if (!any) {
          lo = hi = TVec3{cur[0], cur[1], cur[2]};
          any = true;
        }
        lo = TVec3{std::min(lo.x, cur[0]), std::min(lo.y, cur[1]), std::min(lo.z, cur[2])};
        hi = TVec3{std::max(hi.x, cur[0]), std::max(hi.y, cur[1]), std::max(hi.z, cur[2])};
      }
    }
    at = e2 + 2;
  }
}

}  // namespace

// Scale, move and pattern lengths have to be set before the first coordinate is written. The parts
// are then built out of order: entities, their extents, the list of blocks, then header, tables
// and blocks, with the entities put behind them.
bool ModelDxfExportFile(const std::string& fileName, int16_t unitType, float first, float second, float third) {
  T3dWriterContext c;
  c.dxf = true;
  FillModelKeywords(c);
  int16_t unitMsg = 0;
  c.scale = ExportScaleOf(unitType, &unitMsg);
  c.pattern[0] = first;
  c.pattern[1] = second;
  c.pattern[2] = third;
  if (Dwg() && Dwg()->DxfInMoveOn)
    for (int i = 0; i < 3; ++i) c.move[i] = Dwg()->DxfInMoveVec[i];
  Str255 prompt;
  MsgSet(prompt, 255, 2393);
  MsgAdd(prompt, 255, unitMsg);
  ShowPromptText(prompt);
  // The entities first (their extents go into the header).
  Kw(c, 0, kKwSection);
  Kw(c, 2, kKwEntities);
  // FaceExtents reads pairs of lines, so the cut has to fall between two pairs, just behind the
  // section's head.
  const size_t bodyStart = c.out.size();
  if (!WalkModel(c)) c.status = -1;
  Kw(c, 0, kKwEndSec);
  std::string body = std::move(c.out);
  c.out.clear();
  TVec3 lo, hi;
  FaceExtents(body.substr(bodyStart), lo, hi);
  const TModelBlocks blocks = CollectBlocks();
  WriteHeader(c, lo, hi);
  WriteTables(c, !blocks.dims.empty());
  WriteBlocks(c, blocks);
  // Like the named line types, this goes past Line and needs its own status test.
  if (!c.status) c.out += body;
  Kw(c, 0, kKwEof);
  return FinishFile(c, fileName);
}
