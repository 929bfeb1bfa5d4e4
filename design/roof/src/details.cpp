// Gutters, ridge tiles, edge boards, round bars and the ground-plan block.
#include "details.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "edges.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

// Turns the edges of the computed roof covering into solid detail elements and the contour into a
// block with a marker on the active side. Ridge tiles, edge boards and round bars share one path:
// laeufe reads each edge, asks the caller's filter for acceptance and height, adjusts the ends,
// extrudes the profile and places the result. Gutters have their own loop because their ends
// depend on the neighbouring eaves. Errors are set in *err but never cleared here, so it has to
// arrive as 0. Elements made before a failure stay in the caller's pools.
constexpr char kQuelle[] = "dPolyEle";
constexpr double kGrad = std::numbers::pi / 180.0;

// The caller's counters and arrays, passed on by address so that the element builders can update
// them. Each element is placed before the next one is created; keep it so, and no element pointer
// has to outlive a change of the array.
struct Pools {
  int32_t* koorAnzahl;
  tPolyKoor** koor;
  int32_t* elemAnzahl;
  tPolyElement** elemente;
};

// An edge with copies of its start point S and end point E, so that the values stay usable
// whatever later table accesses do.
struct Kante {
  Dachkante k;
  double S[3], E[3];
};

// Each access runs only if the one before it succeeded. On failure *out stays unwritten and *err
// becomes 1; on success *err is left as it was.
bool kanteLesen(int32_t i, DACH_Struktur* d, Kante* out, int32_t* err) {
  int32_t f = 0;
  const Dachkante* k = pDachKantenZeiger(i, d, &f);
  const Dachpunkt* a = k && !f ? pDachPunktZeiger(k->Anfang, d, &f) : nullptr;
  const Dachpunkt* b = a && !f ? pDachPunktZeiger(k->Ende, d, &f) : nullptr;
  if (!b || f) {
    *err = 1;
    return false;
  }
  out->k = *k;
  out->S[0] = a->X, out->S[1] = a->Y, out->S[2] = a->Z;
  out->E[0] = b->X, out->E[1] = b->Y, out->E[2] = b->Z;
  return true;
}

// Mode word of a face, -1 for none.
int32_t modus(int32_t flaeche, DACH_Struktur* d) {
  // A face that cannot be read also gives -1 and sets no error, so a caller cannot tell it from a
  // missing one.
  if (flaeche < 0) return -1;
  int32_t f = 0;
  const Dachflaeche* fl = pDachFlaechenZeiger(flaeche, d, &f);
  return fl && !f ? fl->Modus : -1;
}

bool am(int32_t kante, int32_t typ, const double* p, DACH_Struktur* d) {
  return lKanteAmPunktBeideArten(kante, typ, p, d) >= 0;
}

// A run from L to U: its start, elevation (degrees), plan direction
// (degrees) and 3D length.
struct Lauf {
  double start[3];
  double elevation, richtung, laenge;
};

// The run of an edge with its ends adjusted by r (ridge tiles, edge boards,
// round bars); false when it is shorter than the tolerance in plan.
bool laufBestimmen(int32_t index, const Kante& e, double r, DACH_Struktur* d, Lauf* out) {
  const int32_t typ = e.k.Typ;
  double L[3], U[3];
  // Only a hip is turned so that L is its lower end. Other edges keep their stored direction, so
  // their elevation can be negative.
  const bool tauschen = typ == GRAT && e.E[2] < e.S[2];
  for (int j = 0; j < 3; ++j) {
    L[j] = tauschen ? e.E[j] : e.S[j];
    U[j] = tauschen ? e.S[j] : e.E[j];
  }
  double dir[3] = {U[0] - L[0], U[1] - L[1], U[2] - L[2]};
  const double l3 = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
  // Guards the division below. A vertical edge passes here and is refused by the plan test further
  // down.
  if (l3 < dGeoEpsilon()) return false;
  for (double& c : dir) c /= l3;
  // The moves are collected first and applied after all look-ups, because am has to be asked at
  // the stored corner points, not at shifted ones. Types other than hip and ridge keep both ends.
  double anfang = 0, ende = 0;  // moves of L and U along dir
  if (typ == GRAT) {
    // A hip is shortened to make room at the ridge and at the eaves: 500 long with r = 10 and both
    // present leaves 480.
    if (am(index, FIRST, U, d)) ende = -r;
    if (am(index, TRAUFE, L, d)) anfang = r;
  } else if (typ == FIRST) {
    auto frei = [&](const double* p) {
      return !am(index, KEHLE, p, d) && !am(index, KEHLBOHLE, p, d) && !am(index, ORTGANG, p, d);
    };
    // A ridge is lengthened at an end where no valley, valley board or verge meets it: 1000 long
    // with r = 10 and two free ends gives 1020.
    if (frei(L)) anfang = -r;
    if (frei(U)) ende = r;
  }
  for (int j = 0; j < 3; ++j) {
    L[j] += anfang * dir[j];
    U[j] += ende * dir[j];
  }
  const double plan = std::hypot(U[0] - L[0], U[1] - L[1]);
  if (plan < dGeoEpsilon()) return false;
  for (int j = 0; j < 3; ++j) out->start[j] = L[j];
  out->elevation = std::atan2(U[2] - L[2], plan) / kGrad;
  out->richtung = std::atan2(U[1] - L[1], U[0] - L[0]) / kGrad;
  out->laenge = std::hypot(plan, U[2] - L[2]);
  return true;
}

// The run's placement: tilted up by its elevation, turned to its direction,
// moved to its start raised by dz.
void laufPlatzieren(const Lauf& l, double dz, tPolyElement* el) {
  // Replaces the element's whole transformation, so an earlier placement is lost. The second
  // product is written onto its own first factor, which GeoMatMultiplizieren has to allow.
  tGeoTrans y, z, v;
  GeoMatDrehungY(std::cos(l.elevation * kGrad), std::sin(l.elevation * kGrad), &y);
  GeoMatDrehungZ(std::cos(-l.richtung * kGrad), std::sin(-l.richtung * kGrad), &z);
  GeoMatVerschiebung(l.start[0], l.start[1], l.start[2] + dz, &v);
  GeoMatMultiplizieren(&y, &z, &el->tTrans);
  GeoMatMultiplizieren(&el->tTrans, &v, &el->tTrans);
}

// A profile of points at radius r at the angles given (degrees).
void kreisProfil(double r, std::initializer_list<double> winkel, std::vector<double>& x, std::vector<double>& y) {
  // Points are appended without clearing, which lets two calls build one outline; the order of the
  // angles is the order of the outline.
  for (double w : winkel) {
    x.push_back(r * std::cos(w * kGrad));
    y.push_back(r * std::sin(w * kGrad));
  }
}

// Takes the profile by value, so laeufe can reuse its own for every edge. a1 and b1 are the cut
// angles at the start, a2 and b2 those at the end; callers treat null as failure.
tPolyElement* extrudieren(int32_t typ, std::vector<double> x, std::vector<double> y, double laenge, double a1,
                          double b1, double a2, double b2, const Pools& p) {
  return pPolyElementPrisma(typ, int32_t(x.size()), x.data(), y.data(), laenge, a1, b1, a2, b2, p.elemAnzahl,
                            p.elemente, p.koorAnzahl, p.koor);
}

// One run element per edge the filter takes: the profile extruded along the
// adjusted run, cut plumb (elevation cut) or square, raised by the height
// the filter gives. False on a failed access or element.
template <typename Filter>
bool laeufe(DACH_Struktur* d, int32_t typ, const std::vector<double>& x, const std::vector<double>& y, double r,
            bool lotrecht, const Pools& p, int32_t* err, Filter filter) {
  if (!d->Eindeckung) return true;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlKanten; ++i) {
    Kante e;
    if (!kanteLesen(i, d, &e, err)) return false;
    double dz = 0;
    // A refusal has two meanings: with *err set the whole generation stops, otherwise only this
    // edge is passed over.
    if (!filter(i, e, &dz)) {
      if (*err) return false;
      continue;
    }
    Lauf l;
    // Too short a run is no error; the edge just gets no element.
    if (!laufBestimmen(i, e, r, d, &l)) continue;
    // Cutting both ends by the elevation makes them stand plumb once the run is tilted: a run
    // rising at 30 degrees gets cuts of 30.
    const double a = lotrecht ? l.elevation : 0;
    tPolyElement* el = extrudieren(typ, x, y, l.laenge, a, 0, a, 0, p);
    if (!el) {
      *err = 1;
      return false;
    }
    if (typ == ELEMENT_FIRSTSTEINE) el->lTexturLage = 6;
    laufPlatzieren(l, dz, el);
  }
  return true;
}

double laenge3D(const Kante& e) { return dPunktAbstand3D(e.S, e.E); }

// The gutter axis of an eaves edge: parallel at distance a on its right.
bool achse(const Kante& e, double a, double* A, double* B) {
  return bStreckeParallelVersetzen2D(e.S[0], e.S[1], e.E[0], e.E[1], a, 0.01, &A[0], &A[1], &B[0], &B[1]) != 0;
}

// Plan angle (degrees) of the vector v seen in a frame whose x runs at d.
double imRahmen(double vx, double vy, double d) {
  const double c = std::cos(d * kGrad), s = std::sin(d * kGrad);
  return std::atan2(-vx * s + vy * c, vx * c + vy * s) / kGrad;
}

}  // namespace

extern "C" {

// Gives the height on which details of a face rest; 0 means the face carries none. That is usually
// no error, also for a negative or unreadable face, but a dormer face with a broken dormer
// reference sets *err, so callers have to look at it after a 0. A dormer face counts only if its
// dormer takes details from the roof, and then uses its own covering thickness.
int32_t bDetailBasishoehe(int32_t flaeche, DACH_Struktur* d, double* hoehe, int32_t* err) {
  *hoehe = 0;
  int32_t f = 0;
  const Dachflaeche* fl = flaeche >= 0 ? pDachFlaechenZeiger(flaeche, d, &f) : nullptr;
  if (!fl || f) return 0;
  if (fl->Typ == EINDECKUNG) {
    *hoehe = d->Generelles.DickeEindeckung;
    return 1;
  }
  if (fl->Typ != GAUBE_FLAECHE) return 0;
  const DachGaubenListe* l = d->Gauben;
  if (fl->Gaube < 0 || !l || fl->Gaube >= l->Anzahl || !l->Gauben[fl->Gaube]) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return 0;
  }
  const GAUBE* g = l->Gauben[fl->Gaube];
  if (g->bDetailsVomDach != 1) return 0;
  *hoehe = g->dEindeckungsdicke;
  return 1;
}

void FirststeineErzeugen(double V, double H, DACH_Struktur* d, int32_t* koorAnzahl, tPolyKoor** koor,
                         int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  const double r = V / 2;
  std::vector<double> x, y;
  kreisProfil(r, {-45, 0, 45, 90, 135, 180, 225}, x, y);
  // The centre point closes the 270 degree arc with a right-angled notch between -45 and 225
  // degrees, instead of a flat chord.
  x.push_back(0);
  y.push_back(0);
  const Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  laeufe(d, ELEMENT_FIRSTSTEINE, x, y, r, true, p, err, [&](int32_t, const Kante& e, double* dz) {
    const int32_t t = e.k.Typ;
    if (t != FIRST && t != GRAT && t != VERFALLGRAT) return false;
    // Tiles need a face on both sides of the edge, and neither may have mode 1 or 2.
    if (laenge3D(e) <= 1.0 || e.k.Flaeche < 0 || e.k.Nachbar < 0) return false;
    const int32_t m1 = modus(e.k.Flaeche, d), m2 = modus(e.k.Nachbar, d);
    if (m1 == 1 || m1 == 2 || m2 == 1 || m2 == 2) return false;
    double b = 0;
    // The height comes from the edge's first face alone: a covering of 5 with H = 2 raises the
    // tiles by 7.
    if (!bDetailBasishoehe(e.k.Flaeche, d, &b, err)) return false;
    *dz = b + H;
    return true;
  });
}

void KantenbretterErzeugen(double, double H, DACH_Struktur* d, int32_t* koorAnzahl, tPolyKoor** koor,
                           int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  const double w = d->Generelles.OrtbrettBreite, h = d->Generelles.OrtbrettHoehe;
  if (w < 0.01 || h < 0.01) return;
  // The board is centred on the edge and hangs down by h from the profile's zero line, so dz below
  // is the height of its top edge.
  const std::vector<double> x{w / 2, -w / 2, -w / 2, w / 2}, y{0, 0, -h, -h};
  const Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  // The general covering thickness applies to every edge here, dormer edges included;
  // bDetailBasishoehe is not asked.
  const double dz = d->Generelles.DickeEindeckung + H;
  laeufe(d, ELEMENT_KANTENBRETT, x, y, d->Generelles.DachrinnenDurchmesser / 2, true, p, err,
         [&](int32_t, const Kante& e, double* hoch) {
           const int32_t t = e.k.Typ;
           if (t != TRAUFE && t != FIRST && t != ORTGANG && t != GRAT && t != KEHLE && t != PULTDACHFIRST)
             return false;
           *hoch = dz;
           return laenge3D(e) > dGeoEpsilon();
         });
}

void KantenstaebeErzeugen(double V, double H, DACH_Struktur* d, int32_t* koorAnzahl, tPolyKoor** koor,
                          int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  const double r = V / 2;
  std::vector<double> x, y;
  kreisProfil(r, {-45, 0, 45, 90, 135, 180, 225}, x, y);
  const Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  // The bars differ from the ridge tiles in three ways: the arc is closed by a chord, the ends are
  // cut square, and H alone is the lift, without the covering thickness.
  laeufe(d, ELEMENT_KANTENSTAB, x, y, r, false, p, err, [&](int32_t, const Kante& e, double* dz) {
    *dz = H;
    return e.k.Typ != 0 && laenge3D(e) > dGeoEpsilon();
  });
}

void DachrinnenErzeugen(double V, double H, DACH_Struktur* d, int32_t* koorAnzahl, tPolyKoor** koor,
                        int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  if (!d->Eindeckung) return;
  // The axis lies one unit further out than the radius, which keeps the gutter clear of the eaves
  // line: V = 15 gives r = 7.5 and a distance of 8.5.
  const double r = V / 2, abstand = r + 1.0;
  std::vector<double> rx, ry, kx, ky;
  // The outer half circle is followed by the inner one run backwards, which makes a single closed
  // outline with a wall of 1. V has to exceed 2 for the inner radius to be positive. The end caps
  // use the full half disc instead.
  kreisProfil(r, {180, 225, 270, 315, 360}, rx, ry);
  kreisProfil(r - 1.0, {0, -45, -90, -135, -180}, rx, ry);
  kreisProfil(r, {180, 225, 270, 315, 360}, kx, ky);
  const Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  const int32_t n = d->Eindeckung->AnzahlKanten;
  for (int32_t i = 0; i < n; ++i) {
    Kante e;
    if (!kanteLesen(i, d, &e, err)) return;
    if (e.k.Typ != TRAUFE || e.k.Flaeche < 0) continue;
    double b = 0;
    if (!bDetailBasishoehe(e.k.Flaeche, d, &b, err)) {
      if (*err) return;
      continue;
    }
    if (laenge3D(e) < 30.0) continue;
    // The start point's height holds for the whole gutter, which is laid level.
    const double z = e.S[2] + b + H;
    double A[2], B[2];
    if (!achse(e, abstand, A, B)) {
      kq_message("Chyba p\xF8i osazov\xE1n\xED okapn\xEDho \x9Elabu!", 0, 0, kQuelle, __LINE__);
      return;
    }
    if (std::hypot(B[0] - A[0], B[1] - A[1]) < 0.01) continue;
    const double dRichtung = std::atan2(B[1] - A[1], B[0] - A[0]) / kGrad;
    // A neighbouring eaves edge at one end: its far end and its own axis.
    struct Nachbar {
      bool da = false;
      double fern[2], A[2], B[2];
    };
    // True with da unset means a free end. False means either a failed read, with *err set, or an
    // axis that could not be formed, with *err unchanged; the callers stop on the first and skip
    // the edge on the second.
    auto nachbar = [&](const double* P, Nachbar* out) {
      const int32_t k = lKanteAmPunkt(i, TRAUFE, P, d);
      if (k < 0) return true;
      Kante x;
      if (!kanteLesen(k, d, &x, err)) return false;
      // The neighbour may be stored in either direction, so the end touching P is found by plan
      // distance and the other one becomes the far end.
      const bool startHier = std::hypot(x.S[0] - P[0], x.S[1] - P[1]) <= 0.01;
      out->fern[0] = startHier ? x.E[0] : x.S[0];
      out->fern[1] = startHier ? x.E[1] : x.S[1];
      out->da = true;
      return achse(x, abstand, out->A, out->B) || (out->da = false, false);
    };
    Nachbar na, nb;
    bool ueberspringen = false;
    double schnittA = 0, schnittB = 0;
    if (!nachbar(e.S, &na)) {
      if (*err) return;
      kq_message("Chyba p\xF8i osazov\xE1n\xED okapn\xEDho \x9Elabu", 0, 0, kQuelle, __LINE__);
      continue;
    }
    if (na.da) {
      if (std::hypot(e.S[0] - na.fern[0], e.S[1] - na.fern[1]) < 0.01) continue;
      double x = 0, y = 0;
      if (!bGeradenSchnittpunkt2D(A[0], A[1], B[0], B[1], na.A[0], na.A[1], na.B[0], na.B[1], &x, &y, 0.01)) {
        kq_message("Chyba p\xF8i osazov\xE1n\xED okapn\xEDho \x9Elabu!", 0, 0, kQuelle, __LINE__);
        continue;
      }
      // Trimming to the crossing of both axes makes the gutters meet at the corner. For an eaves
      // from (0, 0) to (1000, 0) whose neighbours both run north, a distance of 8.5 moves A to
      // (-8.5, -8.5) and B to (1008.5, -8.5).
      A[0] = x, A[1] = y;
      // The mitre is half the turn between the two eaves. In that example the vector from the far
      // end points south, -90 degrees, so the start is cut at -45; the end, where the next eaves
      // leads north, gets 45.
      schnittA = 0.5 * imRahmen(e.S[0] - na.fern[0], e.S[1] - na.fern[1], dRichtung);
    }
    if (!nachbar(e.E, &nb)) {
      if (*err) return;
      kq_message("Chyba", 0, 0, kQuelle, __LINE__);
      continue;
    }
    if (nb.da) {
      double x = 0, y = 0;
      if (std::hypot(e.E[0] - nb.fern[0], e.E[1] - nb.fern[1]) < 0.01 ||
          !bGeradenSchnittpunkt2D(A[0], A[1], B[0], B[1], nb.A[0], nb.A[1], nb.B[0], nb.B[1], &x, &y, 0.01)) {
        kq_message("Chyba", 0, 0, kQuelle, __LINE__);
        ueberspringen = true;
      } else {
        B[0] = x, B[1] = y;
        schnittB = 0.5 * imRahmen(nb.fern[0] - e.E[0], nb.fern[1] - e.E[1], dRichtung);
      }
    }
    if (ueberspringen) continue;
    // End caps at free ends, centred on the axis end.
    for (int ende = 0; ende < 2; ++ende) {
      if ((ende == 0 ? na.da : nb.da)) continue;
      const double* Q = ende == 0 ? A : B;
      tPolyElement* kappe = extrudieren(ELEMENT_RINNENKAPPE, kx, ky, 0.5, 0, 0, 0, 0, p);
      if (!kappe) {
        *err = 1;
        return;
      }
      // The cap is first moved back by half its thickness, then turned, then carried to the axis
      // end. Turning it after the last move would swing it away from there.
      TransformationVerschieben(-0.25, 0, 0, kappe);
      TransformationDrehen(0, 0, dRichtung, kappe);
      TransformationVerschieben(Q[0], Q[1], z, kappe);
    }
    // Measured again because trimming may have moved both ends.
    const double l = std::hypot(B[0] - A[0], B[1] - A[1]);
    if (l < 0.01) continue;
    tPolyElement* lauf = extrudieren(ELEMENT_DACHRINNE, rx, ry, l, 0, schnittA, 0, schnittB, p);
    if (!lauf) {
      *err = 1;
      return;
    }
    const Lauf platz{{A[0], A[1], 0}, 0, dRichtung, l};
    laufPlatzieren(platz, z, lauf);
  }
}

void GrundrissBlockErzeugen(double V, double H, DACH_Struktur* d, int32_t* koorAnzahl, tPolyKoor** koor,
                            int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  const int32_t n = d->AnzahlKonturseiten;
  if (n < 2 || !d->Konturseiten) {
    *err = 1;
    return;
  }
  std::vector<double> x, y;
  for (int32_t i = 0; i < n; ++i) {
    x.push_back(d->Konturseiten[i].X);
    y.push_back(d->Konturseiten[i].Y);
  }
  const Pools p{koorAnzahl, koor, elemAnzahl, elemente};
  tPolyElement* block = extrudieren(ELEMENT_GRUNDRISSBLOCK, x, y, V, 0, 0, 0, 0, p);
  if (!block) {
    *err = 1;
    return;
  }
  // The extruded outline lies on its side; these two turns stand it up and bring the contour back
  // into plan. Their order matters, as turns about different axes cannot be exchanged.
  TransformationDrehen(0, 0, -90, block);
  TransformationDrehen(-90, 0, 0, block);
  TransformationVerschieben(0, 0, H, block);
  int32_t i = d->AktiveKonturseite;
  // An active side out of range is drawn to the nearest valid one, and the last side ends at
  // corner 0: with 4 sides, 9 becomes side 3, running from corner 3 to corner 0.
  if (i < 0 || i >= n) i = i < 0 ? 0 : n - 1;
  const int32_t j = (i + 1) % n;
  const Konturseite &a = d->Konturseiten[i], &b = d->Konturseiten[j];
  const double l = std::hypot(b.X - a.X, b.Y - a.Y);
  // An active side without length leaves the block without a marker and is no error.
  if (l < dGeoEpsilon()) return;
  tPolyElement* marke = pPolyElementQuader(ELEMENT_SEITENMARKE, 2.0, V, l, 0, 0, 0, 0, elemAnzahl, elemente,
                                           koorAnzahl, koor);
  if (!marke) {
    *err = 1;
    return;
  }
  // Centres the marker's width of 2 on the side's line before it is turned and moved to the side's
  // first corner.
  TransformationVerschieben(0, -1.0, 0, marke);
  TransformationDrehen(0, 0, std::atan2(b.Y - a.Y, b.X - a.X) / kGrad, marke);
  TransformationVerschieben(a.X, a.Y, V * -0.5, marke);
}

}  // extern "C"
