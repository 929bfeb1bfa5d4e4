// Finding, fitting and placing the symbols of wall openings, and reading the
// reveal profile of a plan symbol.
#include "kernel/expansion/walls/wallsymbols.h"

#include <cmath>
#include <cstring>
#include <string>
#include <numbers>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallents.h"
#include "platform/text/trim.h"

namespace {


// Resolves the database link of a wall or opening to a symbol and fits that symbol to the opening.
// A link field gives a path, whose last folder may be swapped; the checked path leads to a
// definition in the drawing or library. For placed parts, the extents of an unplaced instance give
// the scales, and one matrix gathers scale, rotation and position in that order. The profile
// functions work on stored entities instead: SymbolLastProfile picks an address and
// ProfileFromEntity makes an open chain of what it finds there. The public symbol lookups write
// the caller's record only on success.
enum class SymField { Part, PartUpright, PartPolygon, Plan };

TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : CurDwgFile(); }

bool LinkFieldText(const TEntRec& ent, int16_t linkMsg, SymField field, PStr out, int cap);

// The link text of the opening's symbol field; false without a link or text.
bool LinkSymbolPath(const TEntRec& opening, SymField field, PStr out, int cap) {
  out[0] = 0;
  if (opening.kind != VXEntWallOpen) return false;
  const int16_t kind = opening.wopen.Kind;
  const bool plan = field == SymField::Plan;
  int16_t linkMsg = 0;
  if (kind == 1 || kind == 2) linkMsg = plan ? kMsgLinkDoorPlans : kMsgLinkDoors;
  else if (kind == 3) linkMsg = plan ? kMsgLinkWindowPlans : kMsgLinkWindows;
  if (linkMsg == 0) return false;  // the nil link gives no text
  return LinkFieldText(opening, linkMsg, field, out, cap);
}

// The text of a symbol field of the entity's link named by message linkMsg.
bool LinkFieldText(const TEntRec& ent, int16_t linkMsg, SymField field, PStr out, int cap) {
  out[0] = 0;
  ShortStr<8> linkName;
  GetMsgText16(linkMsg, linkName, linkName.cap);
  TPageFile* f = FileOf(ent);
  const TLglAddr atr = DbLinkFindAtr(ent.firstAtr, f, linkName);
  if (IsNil(atr)) return false;
  bool ok = false;
  switch (field) {
    case SymField::Part: ok = DbLinkText5912(atr, f, out, cap); break;
    case SymField::PartUpright: ok = DbLinkText5913(atr, f, out, cap); break;
    case SymField::PartPolygon: ok = DbLinkText5915(atr, f, out, cap); break;
    case SymField::Plan: ok = DbLinkText5916(atr, f, out, cap); break;
  }
  return ok && out[0] != 0;
}

// The definition of the path: the drawing's symbol of that name, else the
// library file loaded under it.
bool LookupSymbol(PCStr path, TSymRec& sym) {
  // The check sees the final path, because callers swap the folder before they come here; a folder
  // name from the wall record therefore has to pass it too.
  if (!SymbolPathInFolder(path)) return false;
  ShortStr<63> name(StrView(path).substr(0, 63));
  const TLglAddr at = SymFindFrom(CurDwgFile(), SymFirst(), name);
  // A match in the drawing settles the search: if SymGet then fails, the library is not tried.
  if (!IsNil(at)) return SymGet(sym, at);
  Str255 file;
  SymFilePath(path, file, 255);
  return SymReadFile(file, name, sym);
}

// The instance of a symbol and its extents; false when the symbol is missing.
bool LookupInstance(const TEntRec& opening, SymField field, const TWallLines* r, TEntRec& inst, TVec3& min,
                    TVec3& max) {
  Str255 path;
  if (!LinkSymbolPath(opening, field, path, 255)) return false;
  // Without a wall record the path is used as the link stores it.
  if (r) PathReplaceFolder(path, 255, opening.wopen.Kind == 3 ? r->PartFolder3 : r->PartFolder12);
  TSymRec sym;
  if (!LookupSymbol(path, sym)) return false;
  TEntRec e;
  EntInit(e, VXEntSym);
  StrFromView(e.sym.symname, 64, StrView(sym.name));
  e.sym.symdef = sym.own;
  // The matrix stays at unit while the extents are taken, so they are in the symbol's own
  // coordinates, which the later fit relies on.
  MatrixUnit(e.sym.modmat);
  min = sym.min, max = sym.max;
  EntStore()->EntExtent(e, min, max);
  inst = e;
  return true;
}

// Moves the matrix and extents so that min becomes (0, 0), unless the symbol
// lies mostly on the negative side.
void ExtentsShift(TMat4& m, TVec3& min, TVec3& max) {
  // Both axes must pass the test for the symbol to stay put. Extents -10..90 in x and 0..200 in y
  // fail it, so the symbol moves by 10 and x becomes 0..100. Matrix and extents change together,
  // and max is corrected before min is cleared.
  if (-min.x >= 0.75f * max.x && -min.y >= 0.75f * max.y) return;
  MatrixCatTrans(m, -min.x, -min.y, 0);
  max.x -= min.x, max.y -= min.y;
  min.x = min.y = 0;
}

// Fits the symbol to the opening's line at its depth and places it at its
// hinge corner: scaled evenly and mirrored across in the plan, or fitted to
// chord and height and stood upright.
void PlaceAtPartAxis(const TEntRec& opening, const TVec3& min, const TVec3& max, bool upright, TMat4& m) {
  TWaCo S;
  PartAxisSystem(opening, S);
  float a, b;
  // The fit uses the system at the part's depth and its chord, not the opening's own axis, because
  // the length of a curved wall changes with the sideways position.
  SymbolFitScale(S, min, max, a, b, true);
  if (upright) {
    MatrixCatScale(m, a, b, 1);
    MatrixCatRotate(m, 0, std::numbers::pi_v<float> / 2);
  } else {
    MatrixCatScale(m, a, -a, 1);
  }
  TMat4 frame;
  WaCoHingeFrame(S, false, frame);
  MatrixConcat(m, frame);
}

}  // namespace

void PathReplaceFolder(PStr path, int cap, PCStr name) {
  const std::string_view n = StrView(name).substr(0, 8);
  if (n.empty()) return;
  const std::string p(StrView(path));
  const size_t b = p.rfind('\\');
  std::string out;
  if (b == std::string::npos) {
    out = std::string(n) + p;
  } else {
    // A backslash at position 0 has no folder before it. Searching from b - 1 would wrap round to
    // the end of the string and find the same backslash again, so "\C" takes the branch that gives
    // "N\C".
    const size_t c = b == 0 ? std::string::npos : p.rfind('\\', b - 1);
    if (c == std::string::npos) out = std::string(n) + p.substr(b);
    else out = p.substr(0, c + 1) + std::string(n) + p.substr(b);
  }
  StrFromView(path, cap, out);
}

bool SymbolPathInFolder(PCStr path) {
  std::string p(StrView(path));
  p.erase(0, p.size() - plat::TrimTextLeftOf(p, " ").size());
  p.resize(plat::TrimTextRightOf(p, " ").size());
  if (p.empty() || p[0] == '\\' || p[0] == '/' || p[0] == '^' || p[0] == '~') return false;
  if (p.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find_first_of("\\/", start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    // Trailing blanks are cut from each step before the comparison, so ".. " is refused like "..",
    // while a name such as "..a" passes.
    part.resize(plat::TrimTextRightOf(part, " ").size());
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

void PartAxisSystem(const TEntRec& opening, TWaCo& S) {
  const TWaCo& B = opening.wopen.Bound;
  const float d = opening.wopen.Depth;
  // The shift counts from the middle of the width, so the depth is converted and its sign follows
  // the hinge side: width 300 and depth 100 give -50, or 50 with the hinge on the right.
  WaCoMoveSidewards(B, S, (B.Hinge & kHingeRight) ? B.Width / 2 - d : d - B.Width / 2);
  // With no width left, both faces fall on the line itself, and so does the hinge corner taken
  // from this system.
  S.Width = 0;
}

float PartChordAt(const TWaCo& W, float x) {
  TWaCo s;
  WaCoMoveSidewards(W, s, (W.Hinge & kHingeRight) ? W.Width / 2 - x : x - W.Width / 2);
  return WaCoLen2Sek(s, WaCoLength(s));
}

void SymbolFitScale(const TWaCo& W, const TVec3& min, const TVec3& max, float& along, float& height,
                    bool chord) {
  float d = WaCoLength(W);
  if (chord) d = WaCoLen2Sek(W, d);
  const float h = W.Hite - W.Base;
  // The sum counts the offset before the symbol a second time behind it, as an equal margin:
  // extents 50..950 count as 1000, and a chord of 1200 gives 1.2. When min is 0 the sum is simply
  // the size.
  const float sx = min.x + max.x, sy = min.y + max.y;
  along = sx / 2 > 1 ? d / sx : 1;
  height = sy / 2 > 1 ? h / sy : 1;
}

void MarkerPen(TEntRec& e) {
  if (e.kind != VXEntMrk || e.mrk.mrkvec.x != 2.0f) return;
  const TVec3& v = e.mrk.mrkvec;
  // Rounding to the nearest hundred splits the number correctly for line types below 50: 503 gives
  // colour 5 and line type 3.
  const double colour = std::nearbyint(double(v.y) / 100.0);
  e.width = 1;
  e.ovrshut = 0;
  e.color = int16_t(colour);
  e.linetype = int16_t(std::nearbyint(double(v.y) - 100.0 * colour));
  e.factor = v.z;
}

void EntTransformWallPart(TEntRec& e, const TMat4& m) {
  // The layer address is saved here and put back at the end, whichever branch changes the entity.
  const TLglAddr layer = e.layer;
  if (EntIs3D(e.kind) || e.kind == VXEntArc) {
    EntTransform(e, m, 0, 0);
  } else if (e.kind == VXEntLin) {
    TVec3 a, b;
    MatrixTransform(e.lin.pt1, m, a);
    MatrixTransform(e.lin.pt2, m, b);
    e.lin.pt1 = a, e.lin.pt2 = b;
  } else {
    TVec3 origin, scale, angles;
    // The remaining flat kinds cannot take a matrix directly, so it is split into parts. Only the
    // turn about z is used, and the circle's radius follows the x scale alone, which presumes an
    // even scale in the plane.
    MatrixDecompose(m, origin, scale, angles);
    if (e.kind == VXEntCrc) {
      TVec3 c;
      MatrixTransform(e.arc.Center, m, c);
      e.arc.Center = c;
      e.arc.Radius *= scale.x;
      e.arc.base = e.arc.base * scale.z + origin.z;
      e.arc.hite = e.arc.hite * scale.z + origin.z;
    } else {
      // The order matters: enlarging and turning happen about the origin, so a move made earlier
      // would have its offset scaled and turned as well.
      EntEnlarge(e, TVec3{0, 0, 0}, scale);
      TRotateRec rot;
      RotateRecInit(rot, 0, 0, angles.z);
      EntRotate(e, rot);
      EntMove(e, origin);
    }
  }
  e.layer = layer;
}

bool WallLayerSymbol(const TEntRec& wall, PCStr folder, TSymRec& sym) {
  Str255 path;
  if (wall.kind != VXEntWall || !LinkFieldText(wall, kMsgLinkWalls, SymField::Part, path, 255)) return false;
  PathReplaceFolder(path, 255, folder);
  TSymRec found;
  if (!LookupSymbol(path, found)) return false;
  sym = found;
  return true;
}

bool WallSymbolInfo(const TEntRec& e, PStr text, int cap, float& real) {
  text[0] = 0;
  int16_t linkMsg = 0;
  if (e.kind == VXEntWall) linkMsg = kMsgLinkWalls;
  else if (e.kind == VXEntPln && e.pln.Typ == 3) linkMsg = kMsgLinkLayeredPolylines;
  else return false;
  ShortStr<8> linkName;
  GetMsgText16(linkMsg, linkName, linkName.cap);
  const TLglAddr atr = DbLinkFindAtr(e.firstAtr, FileOf(e), linkName);
  if (IsNil(atr)) return false;
  float v = 0;
  // Both fields must be readable. The text is cleared again on failure so that no name is left
  // without its thickness.
  if (!DbLinkText6298(atr, text, cap) || !DbLinkReal6297(atr, v)) {
    text[0] = 0;
    return false;
  }
  TrimTrailingBlanks(text);
  real = v;
  return text[0] != 0;
}

bool WallSymbolAndAngle(const TEntRec& e, PStr text, int cap, float& real, float& angle) {
  angle = 0;
  const bool ok = WallSymbolInfo(e, text, cap, real);
  if (e.kind == VXEntWall) {
    const TWaCo& W = e.wall.Bound;
    TVec3 ml, mw, d;
    // The angle does not depend on the link: a wall without a readable record still gets it,
    // although the result is false. On a curved wall it holds only at this middle point.
    WaCoGetPoint(W, ml, 0, 0, 0);
    WaCo2Wrld(W, ml, mw);
    WaCoDirection(W, mw, d);
    angle = float(ArcTan2(d.y, d.x));
  }
  return ok;
}

bool OpeningPlanSymbol(const TEntRec& opening, const TWallLines& r, TSymRec& sym) {
  Str255 path;
  if (!LinkSymbolPath(opening, SymField::Plan, path, 255)) return false;
  // LinkSymbolPath has already turned away kinds other than 1, 2 and 3, so the second folder
  // stands for kinds 1 and 2 only.
  PathReplaceFolder(path, 255, opening.wopen.Kind == 3 ? r.PlanFolder3 : r.PlanFolder12);
  TSymRec found;
  if (!LookupSymbol(path, found)) return false;
  sym = found;
  return true;
}

bool OpeningPartSymbol(const TEntRec& opening, const TWallLines& r, TEntRec& inst) {
  TEntRec e;
  TVec3 min, max;
  if (!LookupInstance(opening, SymField::Part, &r, e, min, max)) return false;
  e.factor = 1;
  PlaceAtPartAxis(opening, min, max, false, e.sym.modmat);
  inst = e;
  return true;
}

bool WallPartSymbol(const TEntRec& opening, TEntRec& inst) {
  TEntRec e;
  TVec3 min, max;
  if (!LookupInstance(opening, SymField::PartUpright, nullptr, e, min, max)) return false;
  // The shift must come before the fit, which reads the corrected extents; it also enters the
  // matrix first, so that scaling starts from the symbol's corner.
  ExtentsShift(e.sym.modmat, min, max);
  PlaceAtPartAxis(opening, min, max, true, e.sym.modmat);
  inst = e;
  return true;
}

bool WallPartSymbolPolygon(const TEntRec& opening, TEntRec& polygon) {
  TEntRec e;
  TVec3 min, max;
  if (!LookupInstance(opening, SymField::PartPolygon, nullptr, e, min, max)) return false;
  TMat4 m = e.sym.modmat;
  ExtentsShift(m, min, max);
  const TWaCo& B = opening.wopen.Bound;
  float a, b;
  // The length is used here rather than the chord, because the polygon stays in wall-local
  // coordinates, where the wall is not yet bent.
  SymbolFitScale(B, min, max, a, b, false);
  MatrixCatScale(m, a, b, 1);
  MatrixCatRotate(m, 0, std::numbers::pi_v<float> / 2);
  MatrixCatRotate(m, 2, std::numbers::pi_v<float> / 2);
  if (B.Hinge & kHingeFront) {
    // Moving back by the opening's length and then turning half round reverses the direction along
    // the wall. With Back 1000 and Front 1900, a point at 100 goes to -800, then 800, and ends at
    // 1800 instead of 1100.
    MatrixCatTrans(m, 0, -(B.Front - B.Back), 0);
    MatrixCatRotate(m, 2, std::numbers::pi_v<float>);
  }
  MatrixCatTrans(m, B.Axis, B.Back, B.Base);
  TSymRec sym;
  if (!SymGet(sym, e.sym.symdef)) return false;
  TLglAddr at = sym.firstEnt;
  TEntRec p;
  for (int guard = 0; !IsNil(at) && guard < 100000 && EntGetFrom(p, at, CurDwgFile()); ++guard) {
    if (p.kind == VXEntPly) {
      for (int i = 0; i < p.ply.npnts && i < kPolyMaxPoints; ++i) {
        TVec3 q;
        MatrixTransform(p.ply.poly[i], m, q);
        p.ply.poly[i] = q;
      }
      polygon = p;
      return true;
    }
    at = p.next;
  }
  return false;
}

TLglAddr SymbolLastProfile(TPageFile* file, const TLglAddr& first) {
  TLglAddr found = kNilAddr;
  TLglAddr at = first;
  TEntRec e;
  for (int guard = 0; !IsNil(at) && guard < 100000 && EntGetFrom(e, at, file); ++guard) {
    // Later matches overwrite earlier ones, so the whole chain is walked. The guard ends the walk
    // on a chain that loops.
    if (!e.hatched && (e.kind == VXEntPly || (e.kind == VXEntPln && !e.pln.pclos))) found = e.own;
    at = e.next;
  }
  return found;
}

int CycIndex(int i, int n) {
  if (n <= 0) return 0;
  while (i <= 0) i += n;
  // With n = 5, index 6 gives 1, 0 gives 5 and -1 gives 4.
  return (i - 1) % n + 1;
}

void ProfileEnds(TEntRec& g, TVec3& low, TVec3& high, int& lowIndex, int& highIndex) {
  const int n = std::min<int>(g.ply.npnts, kPolyMaxPoints);
  TVec3* P = g.ply.poly;  // P[i - 1] is point i
  double sum = 0;
  for (int i = 1; i <= n - 2; ++i) sum += CrossZ(P[0], P[i + 1], P[i]);
  if (n >= 3 && sum > 0) {
    // The last point stays in place, yet the cycle is fully reversed: 1 2 3 4 becomes 3 2 1 4. The
    // indexes returned refer to this new order.
    for (int a = 0, b = n - 2; a < b; ++a, --b) std::swap(P[a], P[b]);
  }
  lowIndex = highIndex = n > 0 ? 1 : 0;
  for (int i = 2; i <= n; ++i) {
    const TVec3& p = P[i - 1];
    const TVec3& l = P[lowIndex - 1];
    const TVec3& h = P[highIndex - 1];
    // Each point is compared with the best so far: after (50, 0), a point (10, 0.5) takes over as
    // the lowest because of its smaller x.
    if (p.y < l.y || (std::fabs(p.y - l.y) <= 1 && p.x < l.x)) lowIndex = i;
    if (p.y > h.y || (std::fabs(p.y - h.y) <= 1 && p.x < h.x)) highIndex = i;
  }
  if (n > 0) low = P[lowIndex - 1], high = P[highIndex - 1];
}

void PlineToPolygon36(const TEntRec& pline, TEntRec& g) {
  EntInit(g, VXEntPly);
  EntCopyProps(pline, g);
  TPageFile* f = FileOf(pline);
  TPolyvertRec v;
  int n = 0, count = 0;
  TVec3 last{0, 0, 0};
  for (TLglAddr at = pline.pln.firstVert;
       !IsNil(at) && count < 100000 && PolyvertGetFrom(v, at, pline.pln.firstVert, f); at = v.next, ++count) {
    if (n < kPolyMaxPoints) g.ply.poly[n++] = TVec3{v.point.x, v.point.y, 0};
    last = v.point;
  }
  // With 40 vertices the polygon holds the first 35 and the 40th, so the end of the polyline is
  // kept.
  if (count > kPolyMaxPoints) g.ply.poly[kPolyMaxPoints - 1] = TVec3{last.x, last.y, 0};
  g.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) g.ply.isln[i] = 1;
  if (n > 0) g.ply.isln[n - 1] = pline.pln.pclos ? 1 : 0;
  if (pline.hatched) {
    g.hatched = pline.hatched;
    g.firstAtr = pline.firstAtr, g.lastAtr = pline.lastAtr;
  }
}

bool ProfileFromEntity(TPageFile* file, const TLglAddr& at, TEntRec& polygon) {
  TEntRec e;
  if (IsNil(at) || !EntGetFrom(e, at, file)) return false;
  TEntRec g;
  if (e.kind == VXEntPln) {
    PlineToPolygon36(e, g);
    g.hatched = 0;
    SetNil(g.firstAtr), SetNil(g.lastAtr);
    const int n = g.ply.npnts;
    // Only the two end points decide the direction here; unlike a polygon, a polyline keeps all
    // its points, even those beyond its ends in height.
    if (n >= 2 && g.ply.poly[0].y > g.ply.poly[n - 1].y) {
      for (int a = 0, b = n - 1; a < b; ++a, --b) std::swap(g.ply.poly[a], g.ply.poly[b]);
    }
  } else if (e.kind == VXEntPly) {
    TEntRec c = e;
    SetNil(c.own);
    TVec3 lo, hi;
    int iLo = 0, iHi = 0;
    ProfileEnds(c, lo, hi, iLo, iHi);
    const int n = std::min<int>(c.ply.npnts, kPolyMaxPoints);
    g = c;
    int k = 0;
    for (int step = 0; step < n; ++step) {
      // The walk wraps past the last point: with 5 points, lowest 4 and highest 2, it copies 4, 5,
      // 1, 2. Reading from c keeps the source intact while g is filled.
      const int i = CycIndex(iLo + step, n);
      g.ply.poly[k] = c.ply.poly[i - 1];
      g.ply.isln[k] = 1;
      ++k;
      if (i == iHi) break;
    }
    g.ply.npnts = int16_t(k);
    SetNil(g.ply.firstHole), SetNil(g.ply.lastHole);
  } else {
    return false;
  }
  // A polygon whose points all share one height has the same lowest and highest point, leaves one
  // point and is refused here.
  if (g.ply.npnts < 2) return false;
  g.ply.isln[g.ply.npnts - 1] = 0;  // the chain is open
  polygon = g;
  return true;
}
