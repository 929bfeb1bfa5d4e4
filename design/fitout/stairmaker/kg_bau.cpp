// The catalogue stair built from its model: treads, bolts, balusters, posts
// and handrails as polygon elements and object placements, placed in the
// world from the record's start line; the slab opening and the cursor
// outline of the same placement.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kg_modell.h"
#include "libs/designcore/include/designcore.h"
#include "../stairs/stairs_intern.h"

namespace fitout {
namespace {

// Serves both as a length below which a segment counts as having no direction and as the limit
// below which a cosine or tangent is too small to divide by.
constexpr double kEps = 1e-6;

// The build state passed to each building step. It holds references and the caller's own pointers,
// so counts and pools grow in place and a Bau must not outlive the call that made it. A step
// reports failure only through *status.
struct Bau {
  const KgModell& m;
  int32_t* elemCount;
  tPolyElement** elems;
  int32_t* koorCount;
  tPolyKoor** koor;
  int32_t* status;

  // Turns a null element into status 1 and tells the caller to stop. A status set earlier is left
  // as it is when the element exists.
  bool Fehlgeschlagen(tPolyElement* e) {
    if (e) return false;
    *status = 1;
    return true;
  }

  // An object placement of part teil of a catalogue object, when its file
  // exists; false only when the element cannot be made.
  bool Objekt(KgObjekt art, const std::string& code, int32_t teil, int32_t typ,
              int32_t ausrichtung, double groesse, const KgPunkt& p, double dx = 0,
              double dy = 0, double dz = 0) {
    char name[300];
    // A part whose file is not found counts as success, so the stair is built without it and the
    // following parts are still placed.
    if (!KgObjektName(art, code.c_str(), teil, name, sizeof name)) return true;
    tPolyElement* e = pPolyElementAnlegen(typ, name, 0, 0, groesse, elemCount, elems);
    if (Fehlgeschlagen(e)) return false;
    e->lMerkmal1 = ausrichtung;
    e->lNummer = art == KgObjekt::Kugel ? 0 : teil;
    // The turn comes before the move, so the object turns about its own origin. The other way
    // round it would swing around the model origin and miss p.
    if (dx != 0 || dy != 0 || dz != 0) TransformationDrehen(dx, dy, dz, e);
    TransformationVerschieben(p.x, p.y, p.z, e);
    return true;
  }
};

// Slope (negative when rising) and plan direction of a 3D segment, degrees.
bool LaengeWinkel3D(const KgPunkt& a, const KgPunkt& b, double* L, double* e, double* r) {
  // From (0,0,0) to (3,0,4) the plan length is 3, L is 5, the slope is -53.13 and the direction 0.
  // A plumb segment passes too, with slope -90 or 90 and direction 0.
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const double plan = std::hypot(dx, dy);
  *L = std::hypot(plan, dz);
  // Only L is written here; slope and direction keep the caller's values. A caller that ignores
  // the result must have initialised them.
  if (*L < kEps) return false;
  *e = -std::atan2(dz, plan) / kGrad;
  *r = std::atan2(dy, dx) / kGrad;
  return true;
}

// Places one unit cube for each of seven element codes, all at the same spot: the first bolt,
// raised by one rise less 1.5. With a rise of 18 that is 16.5 above the bolt point. A model
// without bolts gets none.
void MaterialWuerfel(Bau& b) {
  if (b.m.bolzen.empty()) return;
  const KgPunkt& p = b.m.bolzen[0];
  for (int32_t code : {132, 133, 134, 135, 136, 137, 142}) {
    tPolyElement* e = pPolyElementQuader(code, 1, 1, 1, 0, 0, 0, 0, b.elemCount, b.elems,
                                         b.koorCount, b.koor);
    if (b.Fehlgeschlagen(e)) return;
    TransformationVerschieben(p.x, p.y, p.z + b.m.steigung - 1.5, e);
  }
}

// Makes each tread as a prism between its upper and lower outline. The casts need both outlines
// stored as contiguous triples of doubles, with point k of one matching point k of the other.
void StufenAnlegen(Bau& b) {
  for (const KgModell::Stufe* s : b.m.stufen) {
    const StufenKontur& k = s->kontur;
    tPolyElement* e = SlapKantenPrismaAnlegen(
        132, k.count, reinterpret_cast<const double(*)[3]>(k.oben),
        reinterpret_cast<const double(*)[3]>(k.unten), b.elemCount, b.elems, b.koorCount,
        b.koor, b.status);
    if (b.Fehlgeschlagen(e) || *b.status) return;
    // The outline is given in the tread's own frame. This assignment replaces the element's
    // transformation, so it has to come before the world placement at the end of KenngottTreppe3D,
    // which is added on top.
    e->tTrans = k.frame;
    e->fFaktor1 = static_cast<float>(b.m.stufenScaleU);
    e->fFaktor2 = static_cast<float>(b.m.stufenScaleV);
  }
}

// Places the bolt parts around each bolt point and, for a spiral, the spindle parts on the points
// marked 0. The passes run part by part, so elements of one part lie together in the pool.
void BolzenAnlegen(Bau& b) {
  const KgModell& m = b.m;
  // The height from a bolt point up to where the upper parts sit: a rise of 18 with T 4 gives 14.
  // Without a gap nothing is placed, the spindle of a spiral included.
  const double g = m.steigung - m.T;
  if (g <= 0.001) return;
  const int32_t Q = static_cast<int32_t>(m.bolzen.size());
  // In a spiral the points marked 0 belong to the spindle, which the second half of this function
  // builds; elsewhere no bolt is left out.
  auto ausgelassen = [&](int32_t i) { return m.spiral && m.bolzenMarken[i] == 0; };
  for (int32_t i = 0; i < Q; ++i)
    if (!ausgelassen(i) && !b.Objekt(KgObjekt::Bolzen, m.bolzenCode, 1, 127, 3, 0, m.bolzen[i]))
      return;
  if (m.bolzenCode != "TRA_M13" && Q > 2) {
    // Two passes put the bolts marked 0 ahead of those marked 1 in the pool. In a spiral the first
    // pass places nothing, because its points are left out. The first two bolts get no lower part
    // in either pass.
    for (int32_t marke : {0, 1})
      for (int32_t i = 2; i < Q; ++i) {
        if (m.bolzenMarken[i] != marke || ausgelassen(i)) continue;
        const int32_t code = marke != 0 && !m.spiral ? 141 : 127;
        KgPunkt p = m.bolzen[i];
        // The copy drops by T and is turned by 180 about y, so part 1 here points down from the
        // lower level instead of up from the bolt point.
        p.z -= m.T;
        if (!b.Objekt(KgObjekt::Bolzen, m.bolzenCode, 1, code, 3, 0, p, 0, -180, 0)) return;
      }
  }
  for (int32_t i = 0; i < Q; ++i)
    if (!ausgelassen(i) && !b.Objekt(KgObjekt::Bolzen, m.bolzenCode, 2, 127, 3, 0, m.bolzen[i]))
      return;
  for (int32_t i = 0; i < Q; ++i) {
    if (ausgelassen(i)) continue;
    KgPunkt p = m.bolzen[i];
    p.z += g;
    if (!b.Objekt(KgObjekt::Bolzen, m.bolzenCode, 3, 127, 4, 0, p)) return;
  }
  if (!m.spiral) return;
  int32_t letzter = -1;
  // Part 1 goes on each spindle point, and the last one found is remembered so that one more can
  // close the column a full rise higher. Without a point marked 0, letzter stays -1 and no closing
  // part is made.
  for (int32_t i = 0; i < Q; ++i) {
    if (m.bolzenMarken[i] != 0) continue;
    letzter = i;
    if (!b.Objekt(KgObjekt::Spindel, m.spindelCode, 1, 127, 3, 0, m.bolzen[i])) return;
  }
  if (letzter >= 0) {
    KgPunkt p = m.bolzen[letzter];
    p.z += m.steigung;
    if (!b.Objekt(KgObjekt::Spindel, m.spindelCode, 1, 127, 3, 0, p)) return;
  }
  for (int32_t i = 0; i < Q; ++i)
    if (m.bolzenMarken[i] == 0 &&
        !b.Objekt(KgObjekt::Spindel, m.spindelCode, 2, 127, 3, 0, m.bolzen[i]))
      return;
  // The upper end of each spindle section, g above its point: part 3, and part 1 once more turned
  // upside down to face the one below.
  for (int32_t i = 0; i < Q; ++i) {
    if (m.bolzenMarken[i] != 0) continue;
    KgPunkt p = m.bolzen[i];
    p.z += g;
    if (!b.Objekt(KgObjekt::Spindel, m.spindelCode, 3, 127, 4, 0, p) ||
        !b.Objekt(KgObjekt::Spindel, m.spindelCode, 1, 127, 3, 0, p, 0, 180, 0))
      return;
  }
}

// The distance StaebeAnlegen takes off the profile height so that the upper baluster part ends
// below the handrail line. Kinds without an entry, the steel cord among them, take off nothing.
double HandlaufHalbe(const KgModell& m) {
  switch (m.handlaufArt) {
    case 2: return m.mozDicke / 2;
    case 1: return m.handlaufDurchmesser / 2;
    case 3: return m.stgDicke;
    default: return 0;
  }
}

// Height of the handrail profile over a plan point. If the model cannot give one, its exception
// ends here and the nominal handrail height above p is used, so one odd point does not abort the
// whole stair.
double ProfilAn(const KgModell& m, const KgPunkt& p) {
  double h = 0, r = 0;
  try {
    m.HoeheUndRichtung(p.x, p.y, &h, &r);
  } catch (const KgFehler&) {
    h = p.z + m.handlaufHoehe;
  }
  return h;
}

void StaebeAnlegen(Bau& b) {
  const KgModell& m = b.m;
  const int32_t P = static_cast<int32_t>(m.staebe.size());
  const double h = HandlaufHalbe(m);
  // The first and last points are left to PfostenAnlegen, so fewer than three points give no
  // balusters. Points with a mark other than 0 are skipped as well.
  for (int32_t i = 1; i + 1 < P; ++i) {
    if (m.stabMarken[i] != 0) continue;
    const KgPunkt& p = m.staebe[i];
    if (!b.Objekt(KgObjekt::Stab, m.stabCode, 1, 128, 3, 0, p)) return;
    // The upper part hangs from the handrail: it starts at the profile height less the handrail
    // allowance and is turned by 180 to point down towards the part standing on p.
    const KgPunkt oben{p.x, p.y, ProfilAn(m, p) - h};
    if (!b.Objekt(KgObjekt::Stab, m.stabCode, 2, 128, 3, m.handlaufHoehe - 10.0, oben, 0, 180,
                  0))
      return;
    const KgPunkt kordel{p.x, p.y, p.z + m.kordelHoehe - 2.0};
    if (!b.Objekt(KgObjekt::Stab, m.stabCode, 3, 129, 3, 0, kordel)) return;
  }
}

void PfostenAnlegen(Bau& b) {
  const KgModell& m = b.m;
  const int32_t P = static_cast<int32_t>(m.staebe.size());
  if (P < 1) return;
  // The start post is made first, from the first baluster point, then the end post from the last.
  // The break is enough to drop the end post because nothing follows it, and a single point never
  // carries both.
  for (int32_t austritt : {0, 1}) {
    if (austritt && (!m.austrittPfosten || P < 2)) break;
    const KgPunkt& p = m.staebe[austritt ? P - 1 : 0];
    if (m.handlaufArt == 3) {
      // 90.0 remains the post height when the point cannot be found on the stair line.
      double h = 90.0, t = 0;
      if (m.LinienParameter(p.x, p.y, &t)) {
        // The height is read half a post thickness into the flight: forwards from the start post,
        // backwards from the end post. With a thickness of 8 and the start at station 0, station 4
        // is used; a profile height of 95 over p.z 0 then gives a post of 95.6.
        t += austritt ? -m.pfostenDicke / 2 : m.pfostenDicke / 2;
        double q[2];
        if (m.PunktAufTreppenlinie(t, q)) h = m.ProfilHoehe(t) - p.z + 0.6;
      }
      tPolyElement* e = pPolyElementQuader(136, m.pfostenBreite, m.pfostenDicke, h, 0, 0, 0, 0,
                                           b.elemCount, b.elems, b.koorCount, b.koor);
      if (b.Fehlgeschlagen(e)) return;
      // The box is built lying along x. A turn of -90 about y stands it up, the same sign by which
      // LaengeWinkel3D reports a rising segment.
      TransformationDrehen(0, -90, m.RichtungsWinkel(p.x, p.y), e);
      TransformationVerschieben(p.x, p.y, p.z, e);
      continue;
    }
    const std::string& code = austritt ? m.austrittCodes[m.handlaufArt] : m.pfostenCode;
    if (!b.Objekt(KgObjekt::Pfosten, code, 1, 130, 3, austritt ? m.handlaufHoehe + 1.0 : 0, p))
      return;
    // The start post of the steel cord gets no upper part; there HandlaufStahlkordel bends the
    // cord down to a plumb start.
    if (austritt || m.handlaufArt != 0) {
      const KgPunkt oben{p.x, p.y, ProfilAn(m, p)};
      if (!b.Objekt(KgObjekt::Pfosten, code, 2, 130, 3, 0, oben, 0, 180, 0)) return;
    }
    const KgPunkt kordel{p.x, p.y, p.z + m.kordelHoehe};
    if (!b.Objekt(KgObjekt::Pfosten, code, 3, 129, 3, 0, kordel)) return;
  }
}

// A bar of d across from a to b: a cylinder of n sides or a box.
tPolyElement* Stange(Bau& b, int32_t code, const KgPunkt& a, const KgPunkt& z, double d,
                     double h, int32_t seiten, double mehr = 0, double versatz = 0) {
  double L = 0, e = 0, r = 0;
  // Null also means the two points coincide, which Fehlgeschlagen would turn into an error.
  // Callers therefore have to test the segment themselves first, as HandlaufChopin does.
  if (!LaengeWinkel3D(a, z, &L, &e, &r)) return nullptr;
  tPolyElement* el =
      seiten > 0 ? pPolyElementZylinder(code, d, L + mehr, 0, 0, 0, 0, seiten, b.elemCount,
                                        b.elems, b.koorCount, b.koor)
                 : pPolyElementQuader(code, d, h, L + mehr, 0, 0, 0, 0, b.elemCount, b.elems,
                                      b.koorCount, b.koor);
  if (!el) return nullptr;
  // The offset is applied before the turn, while the bar still lies along x, and so shifts it
  // along its own axis.
  if (versatz != 0) TransformationVerschieben(versatz, 0, 0, el);
  TransformationDrehen(0, e, r, el);
  TransformationVerschieben(a.x, a.y, a.z, el);
  return el;
}

void HandlaufChopin(Bau& b) {
  const KgModell& m = b.m;
  const int32_t R = static_cast<int32_t>(m.handlauf.size());
  // Start of a collar measured from the ball centre. A ball of 6 gives 1.5, and the collar of
  // length 3.0 covers 1.5 to 4.5, so the ball's surface at 3 lies in its middle.
  const double r = m.kugelDurchmesser / 2 - 1.5;
  // Slope and direction of the last bar that had a length; the ball at an end post is shifted
  // along them after the loop.
  double le = 0, lb = 0;
  for (int32_t i = 1; i < R; ++i) {
    const KgPunkt &a = m.handlauf[i - 1], &z = m.handlauf[i];
    double L = 0, e = 0, w = 0;
    if (!LaengeWinkel3D(a, z, &L, &e, &w)) continue;
    le = e;
    lb = w;
    // With an end post the last bar runs 6.0 past its point, and its end collar moves along by the
    // same amount.
    const double x = i == R - 1 && m.austrittPfosten ? 6.0 : 0;
    if (b.Fehlgeschlagen(Stange(b, 138, a, z, m.handlaufDurchmesser, 0, 8, x))) return;
    tPolyElement* h1 = pPolyElementZylinder(140, m.handlaufDurchmesser + 0.2, 3.0, 0, 0, 0, 0, 8,
                                            b.elemCount, b.elems, b.koorCount, b.koor);
    if (b.Fehlgeschlagen(h1)) return;
    TransformationVerschieben(r, 0, 0, h1);
    TransformationDrehen(0, e, w, h1);
    TransformationVerschieben(a.x, a.y, a.z, h1);
    tPolyElement* h2 = pPolyElementZylinder(140, m.handlaufDurchmesser + 0.2, 3.0, 0, 0, 0, 0, 8,
                                            b.elemCount, b.elems, b.koorCount, b.koor);
    if (b.Fehlgeschlagen(h2)) return;
    // Mirrors the first collar at the bar's end. With r 1.5 and no extension it covers -4.5 to
    // -1.5 from the end point; with the extension of 6.0 it covers 1.5 to 4.5 beyond it.
    TransformationVerschieben(x - (r + 3.0), 0, 0, h2);
    TransformationDrehen(0, e, w, h2);
    TransformationVerschieben(z.x, z.y, z.z, h2);
  }
  char name[300];
  // Without a ball file the bars and collars already made stay, and no error is reported.
  if (!KgObjektName(KgObjekt::Kugel, m.kugelCode.c_str(), 0, name, sizeof name)) return;
  for (int32_t i = 0; i < R; ++i) {
    const bool ende = i == R - 1 && m.austrittPfosten;
    tPolyElement* e = pPolyElementAnlegen(131, name, 0, 0, m.kugelDurchmesser, b.elemCount,
                                          b.elems);
    if (b.Fehlgeschlagen(e)) return;
    e->lMerkmal1 = 3;
    if (ende) {
      // The shift comes before the turn, so the last ball moves 5.0 along the last bar rather than
      // along the model's x axis.
      TransformationVerschieben(5.0, 0, 0, e);
      TransformationDrehen(0, le, lb, e);
    }
    TransformationVerschieben(m.handlauf[i].x, m.handlauf[i].y, m.handlauf[i].z, e);
  }
}

void HandlaufStahlkordel(Bau& b) {
  const KgModell& m = b.m;
  const int32_t R = static_cast<int32_t>(m.handlauf.size());
  if (R < 2) return;
  const KgPunkt &H0 = m.handlauf[0], &H1 = m.handlauf[1];
  double L = 0, e = 0, dir = 0;
  if (std::hypot(H1.x - H0.x, H1.y - H0.y) < kEps || !LaengeWinkel3D(H0, H1, &L, &e, &dir))
    return;
  const double w = 90 + e;
  if (std::fabs(std::tan(w / 2 * kGrad)) < kEps) return;
  // An arc tangent to the plumb line through H0 and to the first rail segment, touching them L
  // below H0 and at H1. For L 100 and a rise of 30 degrees, e is -30, w is 60 and r is 173.2; at
  // 60 degrees the arc is 86.6 out and 50 above H0, which is H1.
  const double r = L / std::tan(w / 2 * kGrad), f = H0.z - L;
  std::vector<KgPunkt> pfad;
  std::vector<int32_t> marken;
  // The plumb lead is added only when it starts clearly below the arc, otherwise the cord would
  // run back on itself. Its mark 1, like those of the arc points, keeps sleeves off this stretch.
  if (m.kordelHoehe + m.steigung < f - 0.01) {
    pfad.push_back({H0.x, H0.y, m.kordelHoehe + m.steigung});
    marken.push_back(1);
  }
  const double c = std::cos(dir * kGrad), s = std::sin(dir * kGrad);
  // The arc's end at angle w is not sampled here, because the loop over the handrail points adds
  // H1 itself; a repeated point would give a segment without direction.
  for (double u : {0.0, w / 4, w / 2, 3 * w / 4}) {
    const double lx = r - r * std::cos(u * kGrad), lz = f + r * std::sin(u * kGrad);
    pfad.push_back({H0.x + c * lx, H0.y + s * lx, lz});
    marken.push_back(1);
  }
  for (int32_t i = 1; i < R; ++i) {
    pfad.push_back(m.handlauf[i]);
    marken.push_back(m.StabMarke(i));
  }
  tPolyElement* el = pPolyElementAnlegen(139, nullptr, m.kordelScaleU, m.kordelScaleV,
                                         m.kordelDurchmesser / 2, b.elemCount, b.elems);
  if (b.Fehlgeschlagen(el)) return;
  // The cord's points must follow one another in the pool from here on. No other element may add
  // points until they are complete, so the sleeves come afterwards.
  el->lErsterPunkt = *b.koorCount;
  for (const KgPunkt& p : pfad) {
    tPolyKoor* k = pPolyKoorZeiger(*b.koorCount, b.koor);
    if (!k) {
      *b.status = 1;
      return;
    }
    k->tPunkt1[0] = k->tPunkt2[0] = p.x;
    k->tPunkt1[1] = k->tPunkt2[1] = p.y;
    k->tPunkt1[2] = k->tPunkt2[2] = p.z;
    ++*b.koorCount;
  }
  // Elements are looked up again: the pool may have moved.
  el = pPolyElementZeiger(*b.elemCount - 1, b.elems);
  el->lAnzahlPunkte = static_cast<int32_t>(pfad.size());
  el->lNummer = el->lAnzahlPunkte;
  // Sleeve of length 2.0 set around p. The -1.0 centres it, and the tangent term slides it along
  // the cord with the slope: at -30 degrees and a diameter of 1 the start lies at -0.289 - 1.0 =
  // -1.289.
  auto huelse = [&](const KgPunkt& p, double neigung, double richtung) {
    tPolyElement* h = pPolyElementZylinder(140, m.kordelDurchmesser + 0.5, 2.0, 0, 0, 0, 0, 12,
                                           b.elemCount, b.elems, b.koorCount, b.koor);
    if (b.Fehlgeschlagen(h)) return false;
    TransformationVerschieben(std::tan(neigung * kGrad) * (m.kordelDurchmesser / 2) - 1.0, 0, 0,
                              h);
    TransformationDrehen(0, neigung, richtung, h);
    TransformationVerschieben(p.x, p.y, p.z, h);
    return true;
  };
  for (size_t i = 1; i + 1 < pfad.size(); ++i) {
    if (marken[i] != 0) continue;
    double L1, e1, b1, L2, e2, b2;
    if (!LaengeWinkel3D(pfad[i - 1], pfad[i], &L1, &e1, &b1) ||
        !LaengeWinkel3D(pfad[i], pfad[i + 1], &L2, &e2, &b2))
      continue;
    // The difference is brought into -180 to 180 so that the mean direction lies within the bend.
    // From 170 to -170 it is -340, becomes 20, and the sleeve points to 180 instead of 0.
    double db = b2 - b1;
    while (db > 180) db -= 360;
    while (db < -180) db += 360;
    if (!huelse(pfad[i], e1 + (e2 - e1) / 2, b1 + db / 2)) return;
  }
  if (m.austrittPfosten && pfad.size() >= 2) {
    double L1, e1, b1;
    if (LaengeWinkel3D(pfad[pfad.size() - 2], pfad.back(), &L1, &e1, &b1))
      huelse(pfad.back(), e1, b1);
  }
}

// The Stuttgart rails: bars between the points of the handrail profile,
// each from the stair-line point at its first profile position to the one at
// its second; a corner (handrail mark 0) holds two profile points with a
// corner piece between them. Bar ends are plumb, or cut on the bisecting
// plane at a joint marked 1, where the joint point moves along the ending
// bar by the mitre's reach.
void HandlaufStuttgart(Bau& b) {
  const KgModell& m = b.m;
  const int32_t R = static_cast<int32_t>(m.handlauf.size());
  const int32_t n = m.ProfilPunktAnzahl();
  if (R < 2 || n < 4) return;
  // The handrail point of every profile point.
  std::vector<int32_t> punkt{0, 0};
  // Inner corners take two profile points and other inner points one, with two at each end. Four
  // handrail points with a corner at 1 give 0,0,1,1,2,3,3. If the profile has a different number
  // of points, the assignment would not hold and no rail is built.
  for (int32_t i = 1; i + 1 < R; ++i) {
    punkt.push_back(i);
    if (m.HandlaufMarke(i) == 0) punkt.push_back(i);
  }
  punkt.push_back(R - 1);
  punkt.push_back(R - 1);
  if (static_cast<int32_t>(punkt.size()) != n) return;
  auto ort = [&](int32_t k) {
    const double* q = m.ProfilPunkt(k);
    double xy[2] = {0, 0};
    m.PunktAufTreppenlinie(q[0], xy);
    return KgPunkt{xy[0], xy[1], q[1]};
  };
  // The bars as pairs of profile points, from the start post's face to the
  // end post's.
  std::vector<std::pair<int32_t, int32_t>> paare;
  // In that example the bars are (1,2), (3,4) and (4,5): after a corner k skips to its second
  // profile point, after a plain joint the next bar starts where this one ended. The outermost
  // profile points serve no bar.
  for (int32_t k = 1; k + 1 <= n - 2;) {
    paare.emplace_back(k, k + 1);
    const int32_t h = punkt[k + 1];
    k += h > 0 && h < R - 1 && m.HandlaufMarke(h) == 0 ? 2 : 1;
  }
  const int32_t nb = static_cast<int32_t>(paare.size());
  std::vector<KgPunkt> a(nb), z(nb);
  std::vector<double> e(nb, 0), dicke(nb, 0);
  std::vector<bool> gehrung(nb, false);  // the joint at the bar's end is mitred
  for (int32_t i = 0; i < nb; ++i) {
    a[i] = ort(paare[i].first);
    z[i] = ort(paare[i].second);
    double L = 0, w = 0;
    // The result may be ignored because e[i] starts at 0, which a bar without length then keeps.
    LaengeWinkel3D(a[i], z[i], &L, &e[i], &w);
    const int32_t h = punkt[paare[i].second];
    gehrung[i] = i + 1 < nb && paare[i + 1].first == paare[i].second && m.HandlaufMarke(h) == 1;
  }
  const double t = m.stgDicke;
  for (int32_t i = 0; i + 1 < nb; ++i) {
    if (!gehrung[i]) continue;
    double L = 0, e1 = 0, w = 0;
    if (!LaengeWinkel3D(a[i], z[i], &L, &e1, &w)) continue;
    // This reduces to the tangent of the mean rise times half the thickness. With slopes of -30
    // and 0 and t 4 it is tan 15 times 2, so the joint moves 0.536 onwards along the ending bar.
    const double d = std::tan((((90 - e1) + (90 - e[i + 1])) / 2 - 90) * kGrad) * t / 2;
    const KgPunkt q{z[i].x + d * (z[i].x - a[i].x) / L, z[i].y + d * (z[i].y - a[i].y) / L,
                    z[i].z + d * (z[i].z - a[i].z) / L};
    // Both bars take the same moved point, or a gap would open between them. The slopes in e stay
    // those from before the move, and the cuts below read their neighbours' slopes from there.
    z[i] = a[i + 1] = q;
  }
  for (int32_t i = 0; i < nb; ++i) {
    double L = 0, ei = 0, w = 0;
    if (!LaengeWinkel3D(a[i], z[i], &L, &ei, &w)) continue;
    const double sg = -ei, cs = std::cos(sg * kGrad);
    if (std::fabs(cs) <= kEps) continue;
    // Thickness measured plumb: 4 at a slope of 60 degrees gives 8. A skipped bar keeps 0, which
    // the corner pieces below test for.
    dicke[i] = t / cs;
    // Plumb ends tilt by the bar's own slope, mitred ones by half the
    // difference of the two slopes.
    double vorn = sg, hinten = sg;
    // A bar rising 30 degrees after a level one is cut at 15, and the level one ends with -15, so
    // the two faces meet.
    if (i > 0 && gehrung[i - 1]) vorn = (sg + e[i - 1]) / 2;
    if (gehrung[i]) hinten = (sg + e[i + 1]) / 2;
    tPolyElement* el = pPolyElementQuader(133, m.stgBreite, t, L, vorn, 0, hinten, 0,
                                          b.elemCount, b.elems, b.koorCount, b.koor);
    if (b.Fehlgeschlagen(el)) return;
    TransformationDrehen(0, ei, w, el);
    // The profile line is the rail's upper edge, so the axis is set half the plumb thickness below
    // it.
    TransformationVerschieben(a[i].x, a[i].y, a[i].z - dicke[i] / 2, el);
  }
  // Corner pieces at the inner joints not marked 1.
  for (int32_t i = 0; i + 1 < nb; ++i) {
    const int32_t h = punkt[paare[i].second];
    if (h <= 0 || h >= R - 1 || m.HandlaufMarke(h) == 1) continue;
    const double groesser = std::max(dicke[i], dicke[i + 1]);
    if (groesser < 0.1) continue;
    const double* p1 = m.ProfilPunkt(paare[i].second);
    const double* p2 = m.ProfilPunkt(paare[i + 1].first);
    double xy[2] = {0, 0};
    // The piece stands midway between the two stations of the corner, on the stair line itself.
    m.PunktAufTreppenlinie((p1[0] + p2[0]) / 2, xy);
    tPolyElement* el = pPolyElementQuader(133, m.eckholzDicke, m.eckholzDicke, groesser + 2.6, 0,
                                          0, 0, 0, b.elemCount, b.elems, b.koorCount, b.koor);
    if (b.Fehlgeschlagen(el)) return;
    // The turn of 90 about y lets the piece hang down. From 0.6 above the profile it reaches 2.0
    // below the thicker bar: a plumb thickness of 4 gives a length of 6.6.
    TransformationDrehen(0, 90, 0, el);
    TransformationVerschieben(xy[0], xy[1], p1[1] + 0.6, el);
  }
}

// One Mozart bar: its outline in its vertical plane (u along the plan, v
// up) from the top line through (0, 0) and (L cos s, L sin s) and the bottom
// line tv lower, closed by the start and end faces; then extruded across by
// the bar width and stood upright. Joint kinds: 0 free end, 1 plain joint,
// 2 mitred joint (q the mitre's reach along the axis).
enum { kFrei = 0, kStumpf = 1, kGehrung = 2 };
// The slope s is in radians, and its cosine must not be near zero, which HandlaufMozart checks
// first. The outline runs down the start face, along the bottom, up the end face and back along
// the top; new joint kinds must keep that order. The result still lies along x, for the caller to
// incline.
tPolyElement* MozartStab(Bau& b, double L, double s, double t, double w, int32_t anfang,
                         double qa, int32_t ende, double qe) {
  const double tv = t / std::cos(s), ts = std::tan(s), c = std::cos(s), sn = std::sin(s);
  const double Lc = L * c, Ls = L * sn;
  std::vector<std::array<double, 2>> u;
  // Start face, from the top down to the bottom line.
  switch (anfang) {
    // At a plain joint the starting bar reaches half a width back over the joint, with a level
    // underside up to half a width beyond it.
    case kStumpf:
      u.push_back({-w / 2, -w / 2 * ts});
      u.push_back({-w / 2, w / 2 * ts - tv});
      u.push_back({w / 2, w / 2 * ts - tv});
      break;
    case kGehrung:
      u.push_back({-qa * c, -qa * sn});
      u.push_back({qa * c, qa * sn - tv});
      break;
    default:
      u.push_back({0, 0});
      u.push_back({0, -tv});
      break;
  }
  // End face, from the bottom up to the top line.
  switch (ende) {
    // The counterpart: the top stops half a width short, where the next bar begins, and only a
    // wedge between the bottom line and a level cut reaches past the joint.
    case kStumpf:
      u.push_back({Lc + w / 2, Ls + w / 2 * ts - tv});
      u.push_back({Lc - w / 2, Ls + w / 2 * ts - tv});
      u.push_back({Lc - w / 2, Ls - w / 2 * ts});
      break;
    case kGehrung:
      u.push_back({(L + qe) * c, (L + qe) * sn - tv});
      u.push_back({(L - qe) * c, (L - qe) * sn});
      break;
    default:
      u.push_back({Lc, Ls - tv});
      u.push_back({Lc, Ls});
      break;
  }
  const int32_t n = static_cast<int32_t>(u.size());
  std::vector<std::array<double, 3>> a(n), z(n);
  for (int32_t k = 0; k < n; ++k) {
    // Raising the outline by half the plumb thickness puts the axis through the origin, and the
    // turn by -s lays it along x. The axis end (L cos s, L sin s) becomes (L, 0).
    const double x = u[k][0], y = u[k][1] + tv / 2;
    const double xr = c * x + sn * y, yr = -sn * x + c * y;
    a[k] = {xr, yr, w / 2};
    z[k] = {xr, yr, -w / 2};
  }
  tPolyElement* e = SlapKantenPrismaAnlegen(
      133, n, reinterpret_cast<const double(*)[3]>(a.data()),
      reinterpret_cast<const double(*)[3]>(z.data()), b.elemCount, b.elems, b.koorCount, b.koor,
      b.status);
  if (!e || *b.status) return nullptr;
  // The outline was drawn in the xy plane; this turn makes its second coordinate the height and
  // the bar width horizontal.
  TransformationDrehen(90, 0, 0, e);
  return e;
}

void HandlaufMozart(Bau& b) {
  const KgModell& m = b.m;
  const int32_t R = static_cast<int32_t>(m.handlauf.size());
  if (R < 2) return;
  std::vector<KgPunkt> p(m.handlauf.begin(), m.handlauf.end());
  // The rail starts over the start post at the profile height there, not at the first handrail
  // point.
  if (!m.staebe.empty()) p[0] = {m.staebe[0].x, m.staebe[0].y, ProfilAn(m, m.staebe[0])};
  const double t = m.mozDicke, w = m.mozBreite;
  auto neigung = [&](int32_t i) {
    double L = 0, e = 0, r = 0;
    return LaengeWinkel3D(p[i - 1], p[i], &L, &e, &r) ? e : 0.0;
  };
  // Mitred joints at points marked 1: the joint point moves along the
  // ending bar and starts the next one.
  std::vector<double> e(R, 0);
  // The slopes are taken before any joint moves, so the mitre shift at a point does not depend on
  // the shift of the point before it through the following bar's slope.
  for (int32_t i = 1; i < R; ++i) e[i] = neigung(i);
  for (int32_t i = 1; i + 1 < R; ++i) {
    if (m.HandlaufMarke(i) != 1) continue;
    double L = 0, e1 = 0, r = 0;
    if (!LaengeWinkel3D(p[i - 1], p[i], &L, &e1, &r)) continue;
    const double e2 = e[i + 1];
    const double d = std::tan((((90 - e1) + (90 - e2)) / 2 - 90) * kGrad) * t / 2;
    p[i] = {p[i].x + d * (p[i].x - p[i - 1].x) / L, p[i].y + d * (p[i].y - p[i - 1].y) / L,
            p[i].z + d * (p[i].z - p[i - 1].z) / L};
  }
  for (int32_t i = 1; i < R; ++i) {
    double L = 0, ei = 0, r = 0;
    if (!LaengeWinkel3D(p[i - 1], p[i], &L, &ei, &r)) continue;
    const double s = -ei * kGrad;
    if (std::fabs(std::cos(s)) <= kEps) continue;
    // Unlike e, this reads the points after the joints have moved, so the cut faces fit the bars
    // as they are finally placed.
    auto sVon = [&](int32_t j) { return -neigung(j) * kGrad; };
    int32_t anfang = kFrei, ende = kFrei;
    double qa = 0, qe = 0;
    if (i > 1) {
      anfang = m.HandlaufMarke(i - 1) == 1 ? kGehrung : kStumpf;
      // With equal slopes the second tangent is 0 and the face is square to the bar: t 4 at 30
      // degrees gives 1.155. A plain joint ignores the value.
      qa = t / 2 * (std::tan(s) - std::tan((s - sVon(i - 1)) / 2));
    }
    if (i + 1 < R) {
      ende = m.HandlaufMarke(i) == 1 ? kGehrung : kStumpf;
      qe = t / 2 * (std::tan(s) + std::tan((sVon(i + 1) - s) / 2));
    }
    const double tv = t / std::cos(s);
    tPolyElement* el = MozartStab(b, L, s, t, w, anfang, qa, ende, qe);
    if (b.Fehlgeschlagen(el) || *b.status) return;
    TransformationDrehen(0, ei, r, el);
    TransformationVerschieben(p[i - 1].x, p[i - 1].y, p[i - 1].z - tv / 2, el);
  }
}

// Kinds other than 0, 1 and 2 are built as the Stuttgart rail.
void HandlaufAnlegen(Bau& b) {
  switch (b.m.handlaufArt) {
    case 0: HandlaufStahlkordel(b); break;
    case 1: HandlaufChopin(b); break;
    case 2: HandlaufMozart(b); break;
    default: HandlaufStuttgart(b); break;
  }
}

// The world placement of model points: turned by a - 90 about the origin o
// and moved to s. The rule turns them by the stair's direction a alone;
// turned so, the maker's models climbed a quarter turn off the way the user
// pointed, so they get the further quarter turn.
struct Platzierung {
  // The model point o lands on s whatever the angle. At a 90 the model is only moved; at a 0 a
  // step along its x axis becomes a step along negative y.
  double sx = 0, sy = 0, a = 0, ox = 0, oy = 0;
  void Punkt(double x, double y, double* wx, double* wy) const {
    const double w = (a - 90) * kGrad, dx = x - ox, dy = y - oy;
    *wx = std::cos(w) * dx - std::sin(w) * dy + sx;
    *wy = std::sin(w) * dx + std::cos(w) * dy + sy;
  }
};

// The start point and the model origin have to belong to the same end, so both follow kBezugsEnde.
// The model must be loaded before, since its reference points are read here.
Platzierung PlatzierungVon(TREPPE* t, const KgModell& m) {
  Platzierung p;
  KgStartpunktUndWinkel(t, &p.sx, &p.sy, &p.a);
  const int32_t i = TreppeSlotInt(t, kg::kBezugsEnde) != 0 ? 1 : 0;
  p.ox = m.bezug[i][0];
  p.oy = m.bezug[i][1];
  return p;
}

}  // namespace

// The angle runs from point A to point B whichever end is the reference; only the returned point
// changes. From (0,0) to (0,10) it is 90, and coinciding points give 0.
void KgStartpunktUndWinkel(const TREPPE* t, double* x, double* y, double* angle) {
  const double ax = TreppeSlotFloat(t, kg::kStartAx), ay = TreppeSlotFloat(t, kg::kStartAy);
  const double bx = TreppeSlotFloat(t, kg::kStartBx), by = TreppeSlotFloat(t, kg::kStartBy);
  const bool endeB = TreppeSlotInt(t, kg::kBezugsEnde) != 0;
  *x = endeB ? bx : ax;
  *y = endeB ? by : ay;
  *angle = std::hypot(bx - ax, by - ay) < kEps ? 0 : std::atan2(by - ay, bx - ax) / kGrad;
}

void KgModellUrsprung(TREPPE* t, double* x, double* y) {
  *x = *y = 0;
  const KgModell* m = KenngottModellAktuell(t);
  if (!m) return;
  const int32_t i = TreppeSlotInt(t, kg::kBezugsEnde) != 0 ? 1 : 0;
  *x = m->bezug[i][0];
  *y = m->bezug[i][1];
}

void KenngottTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                      tPolyKoor** koor, int32_t* status) {
  *status = 0;
  KgCacheLeeren();
  if (!t) {
    *status = 1;
    return;
  }
  KgModell& m = KgDasModell();
  // Failure to load the model or form its stair line only sets the status; the message box belongs
  // to the building steps below.
  try {
    KgModellLaden(t, true);
    m.TreppenlinieBilden();
  } catch (const KgFehler& f) {
    *status = f.code;
    return;
  }
  Bau b{m, elemCount, elems, koorCount, koor, status};
  // The order fixes the order of elements in the pool, and zeile is the number the message shows
  // for a failed step. A failure ends the build with the earlier elements still in the pool, in
  // model coordinates.
  const struct {
    void (*bauen)(Bau&);
    int32_t zeile;
  } schritte[] = {{MaterialWuerfel, 2307}, {StufenAnlegen, 2314}, {BolzenAnlegen, 2320},
                  {StaebeAnlegen, 2325},   {PfostenAnlegen, 2330}, {HandlaufAnlegen, 2334}};
  for (const auto& s : schritte) {
    try {
      s.bauen(b);
    } catch (const KgFehler& f) {
      *status = f.code;
    }
    if (*status) {
      kq_message("Chyba", 0, 0, "tg_kenngott", s.zeile);
      return;
    }
  }
  // The computed values go back into the record only after every step has succeeded, so a failed
  // build leaves these slots as they were.
  TreppeSlotIntSetzen(t, kg::kStufen, m.N);
  TreppeSlotFloatSetzen(t, kg::kSteigung, static_cast<float>(m.steigung));
  TreppeSlotFloatSetzen(t, kg::kAuftritt, static_cast<float>(m.auftritt));
  TreppeSlotFloatSetzen(t, kg::kLauflaenge, static_cast<float>(m.lauflaenge));
  // Must be read before the loop at the end overwrites the start points it depends on.
  const Platzierung p = PlatzierungVon(t, m);
  // Starts at element 0, so whatever the caller already had in the pool is moved too. The three
  // steps apply the same mapping as Platzierung::Punkt, which places the outline, and the two have
  // to stay in step.
  for (int32_t i = 0; i < *elemCount; ++i) {
    tPolyElement* e = pPolyElementZeiger(i, elems);
    if (!e) {
      *status = 1;
      kq_message("Chyba", 0, 0, "tg_kenngott", 2351);
      return;
    }
    TransformationVerschieben(-p.ox, -p.oy, 0, e);
    TransformationDrehen(0, 0, p.a - 90, e);
    TransformationVerschieben(p.sx, p.sy, 0, e);
  }
  const int32_t felder[3][2] = {{kg::kStartAx, kg::kStartAy},
                                {kg::kStartBx, kg::kStartBy},
                                {kg::kDrittX, kg::kDrittY}};
  // The reference end maps onto itself apart from rounding to float, so rebuilding does not make
  // the stair wander; the other points follow the model's real size.
  for (int32_t i = 0; i < 3; ++i) {
    double x = 0, y = 0;
    p.Punkt(m.bezug[i][0], m.bezug[i][1], &x, &y);
    TreppeSlotFloatSetzen(t, felder[i][0], static_cast<float>(x));
    TreppeSlotFloatSetzen(t, felder[i][1], static_cast<float>(y));
  }
}

// Writes the slab opening as x, y pairs and returns the number of points, at most 30 and at most
// maximum. The buffer needs two floats per point; a null one only counts. A model that fails to
// load gives 0.
int32_t KgOeffnung(TREPPE* t, float* xy, int32_t maximum) {
  KgCacheLeeren();
  if (!t) return 0;
  KgModell& m = KgDasModell();
  try {
    KgModellLaden(t, false);
  } catch (const KgFehler&) {
    return 0;
  }
  const Platzierung p = PlatzierungVon(t, m);
  int32_t n = 0;
  for (const KgPunkt& o : m.oeffnung) {
    if (n >= 30 || n >= maximum) break;
    double x = 0, y = 0;
    p.Punkt(o.x, o.y, &x, &y);
    if (xy) {
      xy[2 * n] = static_cast<float>(x);
      xy[2 * n + 1] = static_cast<float>(y);
    }
    ++n;
  }
  return n;
}

// Each edge adds four doubles: x and y of its start, then of its end. The list is emptied first,
// so it is empty when there is no model.
bool KgGrundrissLinien(TREPPE* t, std::vector<double>* lines) {
  lines->clear();
  const KgModell* m = KenngottModellAktuell(t);
  if (!m) return false;
  const Platzierung p = PlatzierungVon(t, *m);
  for (const Strecke2D& s : m->kanten) {
    double x1, y1, x2, y2;
    p.Punkt(s.start[0], s.start[1], &x1, &y1);
    p.Punkt(s.end[0], s.end[1], &x2, &y2);
    lines->insert(lines->end(), {x1, y1, x2, y2});
  }
  return true;
}

// Meant for two calls: with *points null it reports the counts, and after the caller has allocated
// the buffers it fills them. The counts passed the second time must match the symbol exactly, or
// nothing is copied.
int32_t KgCursorPolygon(TREPPE* t, int32_t* pointCount, int32_t* lineCount,
                        int32_t** pointsPerLine, float** points) {
  if (!t || !pointCount || !lineCount || !points) return 0;
  TREPPE_ERSATZ2D symbol{};
  TreppeErsatz2D_Erzeugen(t, &symbol);
  int32_t ok = 0;
  if (symbol.lPunkte <= 0) {
    ok = 0;
  } else if (!*points) {
    *pointCount = symbol.lPunkte;
    *lineCount = symbol.lLinien;
    ok = 1;
  } else if (*pointCount != symbol.lPunkte || *lineCount != symbol.lLinien) {
    kq_message("Konflikt pam\xECti!", 0, 0, "tg_kenngott",
               *pointCount != symbol.lPunkte ? 2079 : 2080);
  } else {
    std::memcpy(*points, symbol.pKoordinaten, sizeof(float) * 2 * symbol.lPunkte);
    if (pointsPerLine && *pointsPerLine)
      std::memcpy(*pointsPerLine, symbol.pPunkteJeLinie, sizeof(int32_t) * symbol.lLinien);
    ok = 1;
  }
  // Reached on each path once the symbol has been made; an early return above would leak its
  // buffers.
  TreppeErsatz2D_HeapFree(&symbol);
  return ok;
}

int32_t KenngottCursorFuellen(TREPPE* t, int32_t* pointCount, int32_t* polylineCount,
                              int32_t* polylineSizes, float* points) {
  if (!t || !pointCount) return 0;
  std::vector<double> lines;
  if (!KgGrundrissLinien(t, &lines) || lines.empty()) return 0;
  // Eight edges are 32 doubles, hence 8 lines and 16 points, since edges do not share their ends.
  const int32_t nl = static_cast<int32_t>(lines.size() / 4), np = 2 * nl;
  // The sizing call: without a buffer only the counts are returned.
  if (!points) {
    *pointCount = np;
    if (polylineCount) *polylineCount = nl;
    return 1;
  }
  // A buffer too small for the sketch is left alone.
  if (*pointCount < np) return 0;
  for (int32_t i = 0; i < 2 * np; ++i) points[i] = static_cast<float>(lines[i]);
  if (polylineCount) *polylineCount = nl;
  if (polylineSizes) {
    for (int32_t i = 0; i < nl; ++i) polylineSizes[i] = 2;
    // A closing 0 follows the sizes, so the array needs one entry more than the reported number of
    // lines.
    polylineSizes[nl] = 0;
  }
  return 1;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t Treppen32GetKenngottModellDateiPath(const char* name, char* buffer) {
  // The buffer must hold 256 characters, the size passed on without asking the caller.
  if (!buffer) return 0;
  return KgDateiPfad(name, buffer, 256);
}

FO_EXPORT int32_t Treppen32KenngottInvalidiere(TREPPE* stair) {
  // The result of the lookup is dropped, so the return value says nothing about whether a model
  // was found.
  KenngottModellAktuell(stair);
  return 1;
}

}  // extern "C"
