// Import entity conversion: the dispatch by reader code, the storing step,
// the attribute helpers, extrusion directions, symbol bodies, and the
// converters of lines, points, circles, arcs, ellipses, splines, 3D faces
// and solids.
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <numbers>

#include "exchange/dxfsettings.h"
#include "exchange/importctx.h"
#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/database/chunkchain.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"

// Whoever changes the vector puts the old value back afterwards, since block bodies and dimension
// blocks can nest. A block with base point (10, 5, 0) sets (-10, -5, 0), so a marker read at (12,
// 5, 0) is stored at (2, 0, 0), relative to the base.
TVec3 ImportMoveVector{0, 0, 0};
int ImportBodyDepth = 0;
bool ImportGroupOpen = false;
bool ImportStoreFailed = false;
TImportImages ImportImages;

namespace {

TVec3 V(const float p[3]) { return TVec3{p[0], p[1], p[2]}; }

// The next number to try per symbol name prefix in this run.
std::unordered_map<std::string, int> gNextFree;
}  // namespace

// Puts this file's shared state back to its start values. A depth left above 0 would keep later
// entities out of undo, and a refusal left set would make every later store fail at once.
void ImportConvReset() {
  ImportMoveVector = TVec3{0, 0, 0};
  ImportBodyDepth = 0;
  ImportGroupOpen = false;
  ImportStoreFailed = false;
  ImportImages = TImportImages{};
  gNextFree.clear();
}

// Returns false so that a caller can set the flag and give up in one statement. Within this file
// only ImportConvReset clears the flag.
bool ImportStoreRefused() {
  ImportStoreFailed = true;
  return false;
}

// Works on a record whose vertices, inner polylines or attributes are already in the drawing's
// pages although the record itself is not. Only a polyline owns vertex and hole chains, so the
// other kinds give up just their attributes.
void ImportDropUnstored(TEntRec& e) {
  TPageFile* f = CurDwgFile();
  if (e.kind == VXEntPln) {
    if (!IsNil(e.pln.firstVert)) PolyvertDeleteAll(f, e.pln.firstVert, e.pln.lastVert);
    TEntRec in;
    for (TLglAddr a = e.pln.firstHole; !IsNil(a) && PlineGetFrom(in, a, f);) {
      // The link to the next hole has to be taken before this hole's own chunks are freed below.
      // Its vertices and attributes go first, because their addresses are held in the record being
      // released.
      a = in.next;
      if (!IsNil(in.pln.firstVert)) PolyvertDeleteAll(f, in.pln.firstVert, in.pln.lastVert);
      if (!IsNil(in.firstAtr)) AtrDeleteAll(f, in.firstAtr, in.lastAtr);
      BlockChainFree(f, in.own);
    }
    SetNil(e.pln.firstHole);
    SetNil(e.pln.lastHole);
  }
  if (!IsNil(e.firstAtr)) AtrDeleteAll(f, e.firstAtr, e.lastAtr);
}

// Maps a file colour from 1 to 255 through the table, so colour 1 reads entry 0. Everything
// outside that range becomes 7. The result is a drawing colour, so a value must pass through here
// only once.
int16_t ImportColour(int16_t c) {
  if (c >= 1 && c <= 255) return DxfColourTable[c - 1];
  return 7;
}

// When the kind is 0 or less the record is left untouched, which is how ImportEntity finds out
// that KindOfCode knew no match. The colour stays the file's own number here, as ImportEntityStore
// maps it later.
bool ImportKindInit(TEntRec& e, int16_t kind, int16_t colour, float ltScale, int16_t lineType,
                    const TLglAddr& layer) {
  if (kind <= 0) return false;
  EntInit(e, kind);
  e.color = colour;
  e.layer = layer;
  e.linetype = lineType;
  e.factor = ltScale;
  return true;
}

// Last step of the converters. It changes e: the colour is mapped in place and the group mark set,
// so a converter that stores several entities gives each its own copy. On a refusal the chains e
// holds are freed, and the caller must not go on using them.
bool ImportEntityStore(TEntRec& e) {
  if (ImportStoreFailed) {
    ImportDropUnstored(e);
    return false;
  }
  e.color = ImportColour(e.color);
  // Each entity is a group of its own, but for the parts of one hatch boundary.
  e.last = ImportGroupOpen ? 0 : 1;
  // The attributes were attached before the entity existed in the database, so the ends of their
  // list are remembered across EntAdd and put back if it leaves others in the record.
  const TLglAddr firstAtr = e.firstAtr, lastAtr = e.lastAtr;
  TLineAttr pen;
  EntGetProps(e, pen);
  const TLglAddr layer = e.layer;
  if (!EntAdd(e, pen, layer)) {
    ImportDropUnstored(e);
    return ImportStoreRefused();
  }
  bool rewrite = false;
  if (!IsNil(firstAtr) && (!LglAddrEqual(e.firstAtr, firstAtr) || !LglAddrEqual(e.lastAtr, lastAtr))) {
    e.firstAtr = firstAtr;
    e.lastAtr = lastAtr;
    rewrite = true;
  }
  // The move comes after the entity has been added and works on the record in memory, hence the
  // single EntUpdate below that writes both the restored attribute list and the new position.
  if (ImportMoveVector.x != 0 || ImportMoveVector.y != 0 || ImportMoveVector.z != 0) {
    EntMove(e, ImportMoveVector);
    rewrite = true;
  }
  if (rewrite) EntUpdate(e);
  // Entities on a scratch layer are deleted again by ImportBodyEnd, so a note for them would refer
  // to records that no longer exist.
  if (ImportBodyDepth == 0) UndoNoteAdded(e);
  return true;
}

// ---- Attributes ----------------------------------------------------------------------------

namespace {
// A fresh attribute of a value kind, filled, appended to a list.
template <class Fill>
void AddAttr(int16_t kind, const std::string& name, TLglAddr& first, TLglAddr& last, Fill fill) {
  // The list ends are references into the caller's record, so adding an attribute changes them in
  // memory only. For an entity, the later store or an EntUpdate has to write them. Names are held
  // in 12 characters. After a refusal nothing more is added and the flag simply stays set.
  TAtrRec a;
  AtrInit(a, kind);
  fill(a);
  StrFromView(a.name, 12, name);
  if (ImportStoreFailed || !AtrAdd(a, first, last)) ImportStoreRefused();
}
}  // namespace

void ImportAttrInt(TEntRec& e, const std::string& name, int16_t v) {
  AddAttr(0, name, e.firstAtr, e.lastAtr, [&](TAtrRec& a) { a.ival = v; });
}

void ImportAttrReal(TEntRec& e, const std::string& name, float v) {
  AddAttr(1, name, e.firstAtr, e.lastAtr, [&](TAtrRec& a) { a.rl = v; });
}

void ImportAttrPoint(TEntRec& e, const std::string& name, const TVec3& p) {
  AddAttr(5, name, e.firstAtr, e.lastAtr, [&](TAtrRec& a) { a.Pnt = p; });
}

void ImportAttrString(TEntRec& e, const std::string& name, const std::string& v) {
  AddAttr(2, name, e.firstAtr, e.lastAtr, [&](TAtrRec& a) { StrFromView(a.s.str, 80, v); });
}

void ImportSymAttrByte(TSymRec& s, const std::string& name, int16_t v) {
  AddAttr(0, name, s.firstAtr, s.lastAtr, [&](TAtrRec& a) { a.ival = v; });
  // A symbol definition is already in the database when it gets attributes, so its changed list
  // ends are written back at once.
  SymUpdate(s);
}

// ---- Extrusion -------------------------------------------------------------------------------

int ExtrusionKind(float dir[3]) {
  // The tilt is compared with a tolerance but z must be exactly 1 or -1. A direction such as (0,
  // 0, 0.5) therefore counts as kind 2 and takes the general path, although it points straight up.
  if (std::fabs(dir[0]) <= 1e-6f && std::fabs(dir[1]) <= 1e-6f) {
    if (dir[2] == 1.0f) return 0;
    if (dir[2] == -1.0f) {
      // Clears the tiny remainders in x and y, so that the basis ExtrusionMatrix builds next from
      // the same array comes from an exact (0, 0, -1).
      dir[0] = dir[1] = 0;
      return 1;
    }
  }
  return 2;
}

int ExtrusionMatrix(float dir[3], TMat4& m) {
  int k = ExtrusionKind(dir);
  MatrixUnit(m);
  if (k == 0) return 0;
  TVec3 ax, ay, az;
  OrthoBasis(V(dir), ax, ay, az);
  // The axes of the plane become the rows of the matrix and the translation stays zero from
  // MatrixUnit. A point in plane coordinates times this matrix gives drawing coordinates; the
  // inverse leads back into the plane.
  const TVec3 rows[3] = {ax, ay, az};
  for (int r = 0; r < 3; ++r) {
    m.m[r * 4 + 0] = rows[r].x;
    m.m[r * 4 + 1] = rows[r].y;
    m.m[r * 4 + 2] = rows[r].z;
    m.m[r * 4 + 3] = 0;
  }
  return k;
}

int ExtrusionMatrixOf(const TDwgReaderEntity& r, TMat4& m) {
  // Works on a copy because ExtrusionKind may write to the direction, while the reader's record is
  // const.
  float dir[3] = {r.extrusion[0], r.extrusion[1], r.extrusion[2]};
  return ExtrusionMatrix(dir, m);
}

// ---- Symbol names and bodies -------------------------------------------------------------------

void ImportSymInstance(TEntRec& e, const TLglAddr& layer, int16_t colour, const std::string& name,
                       const TLglAddr& symdef, const TMat4& m) {
  // Both addresses and the matrix are copied before EntInit, which would otherwise wipe them when
  // the caller passes parts of e itself, as ImportInsert does with e.layer.
  const TLglAddr at = layer, def = symdef;  // either may be a field of e
  const TMat4 mm = m;
  EntInit(e, VXEntSym);
  e.layer = at;
  e.linetype = 1;
  e.factor = 1.0f;
  e.color = colour;
  StrFromView(e.sym.symname, 63, name);
  e.sym.symdef = def;
  e.sym.modmat = mm;
}

std::string ImportFreeSymbolName(const std::string& prefix) {
  // The counter starts at 0 and is held by reference, so the search resumes where it stopped. The
  // number returned is not reserved: until a symbol of that name is created, the next call gives
  // the same name again.
  int& n = gNextFree[prefix];
  TPageFile* f = CurDwgFile();
  for (;; ++n) {
    std::string name = (prefix + std::to_string(n)).substr(0, 63);
    if (IsNil(SymFindFrom(f, SymFirst(), ShortStr<63>(name)))) return name;
  }
}

bool ImportBodyBegin(TImportBody& b) {
  b = {};
  // The depth is raised only after the layer exists. Each call that returns true must therefore be
  // matched by one ImportBodyEnd, and a call that returns false by none.
  if (ImportStoreFailed || !LyrCreate(b.scratch)) return ImportStoreRefused();
  b.ok = true;
  ++ImportBodyDepth;
  return true;
}

bool ImportBodyEnd(TImportBody& b, const std::string& name, TSymRec& sym) {
  if (!b.ok) return false;
  --ImportBodyDepth;
  TLyrRec l;
  bool made = false;
  // A body without entities makes no symbol at all. That happens when none of a block's records
  // led to a stored entity.
  const bool filled = GetLyr(b.scratch.own, l) && !IsNil(l.firstEnt);
  if (filled && !ImportStoreFailed && !SymAppend(ShortStr<63>(name), sym)) ImportStoreRefused();
  else if (filled && !ImportStoreFailed) {
    made = true;
    TEntRec e;
    // Copies the scratch layer's entities in their order, each with its extents. The first refusal
    // ends the copying and turns the result to false, but the clean-up of the layer below still
    // runs.
    for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) {
      TVec3 mn{0, 0, 0}, mx{0, 0, 0};
      EntExtentsMerge(e, mn, mx, 1);
      if (!SymAddEnt(sym, e, mn, mx)) {
        made = ImportStoreRefused();
        break;
      }
      ++b.count;
    }
  }
  // The scratch layer's entities go again, then its record.
  if (GetLyr(b.scratch.own, l)) {
    TEntRec e;
    // The layer record is read again after each deletion, because deleting its first entity
    // changes where the chain starts. The entities must be gone before the layer record is freed,
    // or nothing would lead to them any more.
    while (!IsNil(l.firstEnt) && EntGet(e, l.firstEnt)) {
      if (!EntDelete(e)) break;
      if (!GetLyr(b.scratch.own, l)) break;
    }
    LyrFreeRecord(l);
  } else {
    LyrFreeRecord(b.scratch);
  }
  b.ok = false;
  if (!made && !IsNil(sym.own) && b.count == 0) {
    // A definition that could not take its entities is not left empty.
    TSymRec s;
    if (SymGet(s, sym.own)) SymDelete(s);
    return false;
  }
  return made;
}

// ---- Dispatch -----------------------------------------------------------------------------------

namespace {
// Maps reader codes to the kind a record starts with; a converter may still change it, as
// ImportLine does. Splines begin as markers because they are kept as a marker with attributes.
// ATTRIB needs a kind although ImportAttrib ignores the record, since 0 would make ImportEntity
// report the code as not handled.
int16_t KindOfCode(int16_t code) {
  switch (code) {
    case DWGDXF_LINE: return VXEntLin;
    case DWGDXF_LINE3D: return VXEntLn3;
    case DWGDXF_POINT: return VXEntMrk;
    case DWGDXF_CIRCLE: return VXEntCrc;
    case DWGDXF_ELLIPSE: return VXEntEll;
    case DWGDXF_SPLINE: return VXEntMrk;
    case DWGDXF_TEXT: return VXEntTxt;
    case DWGDXF_ARC: return VXEntArc;
    case DWGDXF_SOLID: return VXEntPly;
    case DWGDXF_ATTRIB: return VXEntTxt;
    case DWGDXF_ATTDEF: return VXEntTxt;
    case DWGDXF_POLYLINE: return VXEntPln;
    case DWGDXF_3DFACE: return VXEntPly;
    case DWGDXF_MTEXT: return VXEntTxt;
    case DWGDXF_MLINE: return VXEntLn3;
    case DWGDXF_LWPOLYLINE: return VXEntPln;
    default: return 0;
  }
}
}  // namespace

bool ImportEntity(const TDwgReaderEntity& r, TEntRec& e, const TLglAddr& layer, int16_t lineType, float ltScale,
                  int16_t nesting) {
  // An INSERT also closes the previous reference here, before ImportInsert opens its own.
  // Attribute values can thus reach only the reference directly before them.
  if (r.code != DWGDXF_ATTRIB) ImportAttribsClose();
  switch (r.code) {
    case DWGDXF_INSERT:
      EntInit(e, VXEntSym);
      e.layer = layer;
      e.linetype = lineType;
      e.factor = ltScale;
      e.color = r.color;
      ImportInsert(r, e, nesting);
      // True means that the code was recognised, not that something was stored; a refusal shows
      // only in ImportStoreFailed.
      return true;
    case DWGDXF_SEQEND:
      ImportPolylineEnd();
      return true;
    case DWGDXF_VERTEX:
      ImportVertex(r);
      return true;
    case DWGDXF_DIMENSION:
      ImportKindInit(e, VXEntLin, r.color, ltScale, 1, layer);
      e.width = 1;
      e.ovrshut = 0;
      e.attr = 0;
      ImportDimension(r, e);
      return true;
    case DWGDXF_LEADER:
      ImportKindInit(e, VXEntPln, r.color, ltScale, lineType, layer);
      ImportLeader(r, e);
      return true;
    case DWGDXF_IMAGE:
      // Pictures are not built yet: counted and named in the closing line.
      if (ImportImages.count++ == 0) ImportImages.first = std::string(r.u.image.file, strnlen(r.u.image.file, sizeof r.u.image.file));
      return true;
    case DWGDXF_HATCH: {
      // One hatch boundary can mix edge types, so ImportHatch receives a prepared record for each
      // of the four kinds, all with the same pen and layer.
      TEntRec t[4];
      const int16_t kinds[4] = {VXEntLin, VXEntArc, VXEntEll, VXEntPln};
      for (int i = 0; i < 4; ++i) ImportKindInit(t[i], kinds[i], r.color, ltScale, lineType, layer);
      ImportHatch(r, t);
      return true;
    }
    default: break;
  }
  const int16_t kind = KindOfCode(r.code);
  if (!ImportKindInit(e, kind, r.color, ltScale, lineType, layer)) return false;
  switch (r.code) {
    case DWGDXF_LINE:
    case DWGDXF_LINE3D: ImportLine(r, e); break;
    case DWGDXF_POINT: ImportPoint(r, e); break;
    case DWGDXF_CIRCLE: ImportCircle(r, e); break;
    case DWGDXF_ELLIPSE: ImportEllipse(r, e); break;
    case DWGDXF_SPLINE: ImportSpline(r, e); break;
    case DWGDXF_TEXT: ImportText(r, e); break;
    case DWGDXF_ARC: ImportArc(r, e); break;
    case DWGDXF_SOLID: ImportSolid(r, e); break;
    case DWGDXF_ATTRIB: ImportAttrib(r); break;
    case DWGDXF_ATTDEF: ImportAttDef(r, e); break;
    case DWGDXF_POLYLINE: ImportPolylineBegin(r, e); break;
    case DWGDXF_3DFACE: Import3DFace(r, e); break;
    case DWGDXF_MTEXT: ImportMtext(r, e); break;
    case DWGDXF_MLINE: ImportMultiline(r, e); break;
    case DWGDXF_LWPOLYLINE: ImportLwPolyline(r, e); break;
    default: break;
  }
  return true;
}

// ---- Simple kinds -----------------------------------------------------------------------------

void ImportLine(const TDwgReaderEntity& r, TEntRec& e) {
  // Chooses among three shapes. At equal heights the line is flat and the z of its second point
  // carries the top: z 2 with thickness 3 is stored as 2 and 5. A sloping line without thickness
  // is a 3D line, and one with thickness becomes a four-cornered polygon.
  const TVec3 a = V(r.u.line.p1), b = V(r.u.line.p2);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
  if (a.z == b.z) {
    e.kind = VXEntLin;
    e.lin.pt2.z = a.z + r.thickness;
  } else if (r.thickness == 0) {
    e.kind = VXEntLn3;
  } else {
    const TEntRec keep = e;
    EntInit(e, VXEntPly);
    e.color = keep.color, e.layer = keep.layer, e.linetype = keep.linetype, e.factor = keep.factor;
    TMat4 m;
    ExtrusionMatrixOf(r, m);
    TVec3 t{0, 0, r.thickness}, d;
    TMat4 rot = m;
    // Without its translation the matrix only turns the thickness vector. For a line from (0, 0,
    // 0) to (4, 0, 3) with thickness 2 and direction (0, 0, 1), d is (0, 0, 2) and the other two
    // corners are (4, 0, 5) and (0, 0, 2).
    rot.m[12] = rot.m[13] = rot.m[14] = 0;
    MatrixTransform(t, rot, d);
    e.ply.npnts = 4;
    e.ply.poly[0] = a;
    e.ply.poly[1] = b;
    e.ply.poly[2] = TVec3{b.x + d.x, b.y + d.y, b.z + d.z};
    e.ply.poly[3] = TVec3{a.x + d.x, a.y + d.y, a.z + d.z};
    for (int i = 0; i < 4; ++i) e.ply.isln[i] = 1;
    // Attached after EntInit, which starts the record afresh. The attribute tells this polygon
    // from an ordinary one.
    ImportAttrByte(e, "VX_LINE", 1);
  }
  ImportEntityStore(e);
}

void ImportPoint(const TDwgReaderEntity& r, TEntRec& e) {
  const TVec3 p = V(r.u.point.pt);
  // A point with thickness is drawn as the 3D line it sweeps along its extrusion direction, marked
  // by an attribute; without thickness it is a plain marker.
  if (r.thickness != 0) {
    e.kind = VXEntLn3;
    TMat4 m;
    ExtrusionMatrixOf(r, m);
    m.m[12] = m.m[13] = m.m[14] = 0;
    TVec3 d;
    MatrixTransform(TVec3{0, 0, r.thickness}, m, d);
    e.lin.pt1 = p;
    e.lin.pt2 = TVec3{p.x + d.x, p.y + d.y, p.z + d.z};
    ImportAttrByte(e, "VX_POINT", 1);
  } else {
    e.mrk.mrkpnt = p;
    e.mrk.mrktyp = 4;
  }
  ImportEntityStore(e);
}

namespace {
// A circle or arc whose plane is skew: a 3D arc, or a cylinder with a height.
void Arc3D(const TDwgReaderEntity& r, TEntRec& e, const TMat4& m, float start, float end) {
  // EntInit clears the flat arc the caller had begun, so the pen is saved and restored. The start
  // and end angles need no conversion because they are measured in the plane that the matrix
  // describes.
  const TEntRec keep = e;
  const bool cyl = r.thickness != 0;
  EntInit(e, cyl ? VXEntCyl : VXEntAr3);
  e.color = keep.color, e.layer = keep.layer, e.linetype = keep.linetype, e.factor = keep.factor;
  const float* c = r.code == DWGDXF_CIRCLE ? r.u.circle.center : r.u.arc.center;
  const float radius = r.code == DWGDXF_CIRCLE ? r.u.circle.radius : r.u.arc.radius;
  // The file's centre is in the plane's own coordinates.
  TVec3 wc;
  MatrixTransform(V(c), m, wc);
  e.sol.modmat = m;
  e.sol.modmat.m[12] = wc.x;
  e.sol.modmat.m[13] = wc.y;
  e.sol.modmat.m[14] = wc.z;
  e.sol.rad = radius;
  e.sol.bang = start;
  e.sol.eang = end;
  e.sol.division = 36;
  e.sol.clos = 0;
  if (cyl) {
    e.sol.len = r.thickness;
    ImportAttrByte(e, "VX_ARC", 1);
  }
}

float Dir(const TVec3& a, const TVec3& b) { return std::atan2(b.y - a.y, b.x - a.x); }

// True when q lies on the counter-clockwise arc from angle s to angle t about c.
bool OnCcwArc(const TVec3& c, float s, float t, const TVec3& q) {
  // The distance from s to q is brought into one full turn before it is compared with the span.
  // With s at 180 and t at 90 degrees the span is 270; a point at 135 lies 315 on from s and so is
  // off the arc. The small tolerance keeps end points on it.
  float a = Dir(c, q);
  float span = t - s;
  while (span < 0) span += 2 * std::numbers::pi_v<float>;
  float d = a - s;
  while (d < 0) d += 2 * std::numbers::pi_v<float>;
  while (d >= 2 * std::numbers::pi_v<float>) d -= 2 * std::numbers::pi_v<float>;
  return d <= span + 1e-5f;
}
}  // namespace

void ImportCircle(const TDwgReaderEntity& r, TEntRec& e) {
  const TVec3 c = V(r.u.circle.center);
  e.arc.Center = c;
  e.arc.Radius = r.u.circle.radius;
  e.arc.base = c.z;
  e.arc.hite = c.z + r.thickness;
  TMat4 m;
  const int k = ExtrusionMatrixOf(r, m);
  // Seen from below a full circle stays a circle, so only its centre moves. A skew plane replaces
  // the whole record through Arc3D.
  if (k == 1) {
    TVec3 out = c;
    MatrixTransformPoint2D(c, out, m);
    e.arc.Center.x = out.x;
    e.arc.Center.y = out.y;
  } else if (k == 2) {
    Arc3D(r, e, m, 0, 2 * std::numbers::pi_v<float>);
  }
  ImportEntityStore(e);
}

void ImportArc(const TDwgReaderEntity& r, TEntRec& e) {
  const TVec3 c = V(r.u.arc.center);
  const float radius = r.u.arc.radius;
  float s = r.u.arc.startAngle, t = r.u.arc.endAngle;
  FixAngs(s, t);
  e.arc.Center = c;
  e.arc.Radius = radius;
  e.arc.Startang = s;
  e.arc.Endang = t;
  e.arc.base = c.z;
  e.arc.hite = c.z + r.thickness;
  TMat4 m;
  const int k = ExtrusionMatrixOf(r, m);
  if (k == 1) {
    // Turning the plane over reverses the arc's sense, so the start, middle and end points are
    // transformed and the angles measured again. If x is mirrored, an arc from 0 to 90 degrees
    // gives 180 and 90 with its middle at 135. The middle is not on the way from 180 to 90, so the
    // ends are swapped to 90 and 180.
    auto at = [&](float a) { return TVec3{c.x + radius * std::cos(a), c.y + radius * std::sin(a), c.z}; };
    TVec3 ps, pm, pe, nc;
    MatrixTransform(at(s), m, ps);
    MatrixTransform(at((s + t) / 2), m, pm);
    MatrixTransform(at(t), m, pe);
    MatrixTransform(c, m, nc);
    float ns = Dir(nc, ps), ne = Dir(nc, pe);
    if (!OnCcwArc(nc, ns, ne, pm)) std::swap(ns, ne);
    while (ne < ns) ne += 2 * std::numbers::pi_v<float>;
    e.arc.Center = TVec3{nc.x, nc.y, c.z};
    e.arc.Startang = ns;
    e.arc.Endang = ne;
  } else if (k == 2) {
    Arc3D(r, e, m, s, t);
  }
  ImportEntityStore(e);
}

void ImportEllipse(const TDwgReaderEntity& r, TEntRec& e) {
  TMat4 m;
  const int k = ExtrusionMatrixOf(r, m);
  TMat4 inv = m;
  bool singular = false;
  if (k != 0) MatrixInvert(inv, singular);
  TVec3 axis = V(r.u.ellipse.majorAxis);
  const TVec3 c = V(r.u.ellipse.center);
  // The centre and major axis are read in drawing coordinates. For a skew plane the axis is turned
  // into the plane first, because its length and angle are taken from x and y alone.
  if (k == 2) {
    TMat4 rot = inv;
    rot.m[12] = rot.m[13] = rot.m[14] = 0;
    TVec3 a2;
    MatrixTransform(axis, rot, a2);
    axis = a2;
  }
  const float major = std::sqrt(axis.x * axis.x + axis.y * axis.y);
  const float ratio = r.u.ellipse.ratio;
  e.ell.cent = c;
  e.ell.rads = TVec3{major, major * ratio, c.z};
  e.ell.ang1 = r.u.ellipse.startParam;
  e.ell.ang2 = r.u.ellipse.endParam;
  // The axis angle is set back by half a turn, and both parameters are set back by the same
  // amount, so together they make a full turn and the points stay where they were.
  e.ell.ang3 = std::atan2(axis.y, axis.x) - std::numbers::pi_v<float>;
  e.ell.base = e.ell.hite = c.z;
  if (k == 0 || k == 2) {
    e.ell.ang1 -= std::numbers::pi_v<float>;
    e.ell.ang2 -= std::numbers::pi_v<float>;
  }
  if (k == 1) {
    // Seen from below the parameter runs clockwise: the same points come
    // from the negated parameters, in reverse order.
    const float t1 = r.u.ellipse.startParam, t2 = r.u.ellipse.endParam;
    // Parameters 0 to 90 degrees become -270 to -180, so the start is still the smaller of the
    // two.
    e.ell.ang1 = -t2 - std::numbers::pi_v<float>;
    e.ell.ang2 = -t1 - std::numbers::pi_v<float>;
  }
  if (k == 2) {
    // A skew ellipse becomes an instance of a symbol holding it in its plane.
    TEntRec copy = e;
    TLglAddr layer = e.layer;
    TVec3 lc;
    MatrixTransform(c, inv, lc);
    copy.ell.cent = lc;
    copy.ell.rads.z = lc.z;
    copy.ell.base = copy.ell.hite = lc.z;
    const std::string name = ImportFreeSymbolName("ellipse\\");
    TImportBody b;
    TSymRec sym{};
    // ImportBodyEnd looks at this address to tell whether a definition was appended, so it has to
    // be nil beforehand.
    SetNil(sym.own);
    bool made = false;
    if (ImportBodyBegin(b)) {
      copy.layer = b.scratch.own;
      const TVec3 keep = ImportMoveVector;
      // The body is in plane coordinates, where a move meant for the drawing would be wrong. The
      // instance takes the move instead when it is stored at the end. The copy also leaves the
      // colour in e unmapped for that store.
      ImportMoveVector = TVec3{0, 0, 0};
      ImportEntityStore(copy);
      ImportMoveVector = keep;
      made = ImportBodyEnd(b, name, sym);
    }
    if (!made) return;
    ImportSymAttrByte(sym, "VX_ELLIPSE", 1);
    ImportSymInstance(e, layer, e.color, name, sym.own, m);
    ImportAttrByte(e, "VX_ELLIPSE", 1);
  }
  ImportEntityStore(e);
}

void ImportSpline(const TDwgReaderEntity& r, TEntRec& e) {
  int32_t count = r.u.spline.count;
  const float* pts = r.u.spline.points;
  e.mrk.mrkpnt = pts && count != 0 ? TVec3{pts[0], pts[1], pts[2]} : TVec3{0, 0, 0};
  e.mrk.mrktyp = 1;
  ImportAttrByte(e, "VX_SPLINE", 1);
  // A negative count marks the points as control points. For -5 the attribute VX_CONTROL is added
  // and five points are read.
  if (count < 0) {
    ImportAttrByte(e, "VX_CONTROL", 1);
    count = -count;
  }
  // Integer attributes hold 16 bits, so the counts are capped at 32767 instead of wrapping to
  // negative values.
  ImportAttrInt(e, "VX_NUMPT", int16_t(std::min<int32_t>(count, 32767)));
  ImportAttrInt(e, "VX_DEGREE", r.u.spline.degree);
  // Names stay unique past 9,999 points (12 characters): "VXP" + n from there.
  auto numbered = [](const char* shortPrefix, const char* longPrefix, int32_t n) {
    return n < 10000 ? std::string(longPrefix) + std::to_string(n) : std::string(shortPrefix) + std::to_string(n);
  };
  for (int32_t i = 0; pts && i < count; ++i)
    ImportAttrPoint(e, numbered("VXP", "VX_SPNT_", i + 1), TVec3{pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
  ImportAttrInt(e, "VX_FLAG", r.u.spline.flags);
  ImportAttrPoint(e, "VX_START_TAN", V(r.u.spline.startTan));
  ImportAttrPoint(e, "VX_END_TAN", V(r.u.spline.endTan));
  ImportAttrReal(e, "VX_FIT_TOL", r.u.spline.fitTol);
  ImportAttrReal(e, "VX_KNOT_TOL", r.u.spline.knotTol);
  ImportAttrReal(e, "VX_CTRL_TOL", r.u.spline.ctrlTol);
  // Weights are used only when flag bit 4 marks the spline as rational and the reader supplied an
  // array. Otherwise VX_WEIGHTS is 0 and no weight attributes follow.
  const bool rational = (r.u.spline.flags & 4) && r.u.spline.weights;
  ImportAttrInt(e, "VX_WEIGHTS", int16_t(rational ? std::min<int32_t>(count, 32767) : 0));
  ImportAttrInt(e, "VX_NUMKNOTS", int16_t(std::min<int32_t>(r.u.spline.knotCount, 32767)));
  for (int32_t i = 0; r.u.spline.knots && i < r.u.spline.knotCount; ++i)
    ImportAttrReal(e, numbered("VXK", "VX_KNOT_", i + 1), r.u.spline.knots[i]);
  if (rational)
    for (int32_t i = 0; i < count; ++i) ImportAttrReal(e, numbered("VXW", "VX_WGHT_", i + 1), r.u.spline.weights[i]);
  ImportEntityStore(e);
}

void Import3DFace(const TDwgReaderEntity& r, TEntRec& e) {
  const float(*c)[3] = r.u.face.corners;
  e.ply.npnts = 3;
  for (int i = 0; i < 3; ++i) e.ply.poly[i] = V(c[i]);
  // A triangle comes with its fourth corner repeating the third, so the fourth is added only when
  // it differs.
  if (c[3][0] != c[2][0] || c[3][1] != c[2][1] || c[3][2] != c[2][2]) {
    e.ply.poly[3] = V(c[3]);
    e.ply.npnts = 4;
  }
  // A set bit hides the edge that starts at that corner. The value 5 has bits 0 and 2 set, so the
  // edges get 0, 1, 0, 1.
  for (int i = 0; i < e.ply.npnts; ++i) e.ply.isln[i] = (r.u.face.invisibleEdges >> i) & 1 ? 0 : 1;
  ImportEntityStore(e);
}

void ImportSolid(const TDwgReaderEntity& r, TEntRec& e) {
  const float(*c)[3] = r.u.face.corners;
  // The corners come in zigzag order, with the outline running 0, 1, 3, 2. The shape is split into
  // triangles 0-1-2 and 1-3-2, and the edge they share, between 1 and 2, is switched off in both
  // so that only the outline shows.
  TEntRec a = e, b = e;
  a.ply.npnts = 3;
  a.ply.poly[0] = V(c[0]);
  a.ply.poly[1] = V(c[1]);
  a.ply.poly[2] = V(c[2]);
  a.ply.isln[0] = 1, a.ply.isln[1] = 0, a.ply.isln[2] = 1;
  b.ply.npnts = 3;
  b.ply.poly[0] = V(c[1]);
  b.ply.poly[1] = V(c[3]);
  b.ply.poly[2] = V(c[2]);
  b.ply.isln[0] = 1, b.ply.isln[1] = 1, b.ply.isln[2] = 0;
  ImportEntityStore(a);
  ImportEntityStore(b);
}
