// The eaves and verge cornices of a roof, edge by edge: the plan points of
// each box, the faces that trim it, the fascia's slope and height, the verge
// depth carried from edge to edge and the end plates of free eaves ends.
//
// Both libraries build their cornices here. The older one also lets the
// lower face across a kink trim an eaves box between two verges, and takes
// an end plate's slope from the roof's heights above the plate's two ends;
// the newer one takes it from the face's stored slope.
#include "gesims_kasten.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "edges.h"
#include "gesims.h"
#ifdef ROOFGEN_OLDER
#include "grundriss.h"
#endif
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr char kQuelle[] = "dPolyGesims";
constexpr double kT = 0.01;  // distances, intersections, feet
constexpr double kGrad = std::numbers::pi / 180.0;

struct Pools {
  int32_t* elemAnzahl;
  tPolyElement** elemente;
  int32_t* koorAnzahl;
  tPolyKoor** koor;
};

struct Linie {
  double x1, y1, x2, y2;
};

// A side's wall line: its corner to the corner of the side after it.
Linie wand(const Konturseite* s, const Konturseite* nach) { return {s->X, s->Y, nach->X, nach->Y}; }

bool schneiden(const Linie& a, const Linie& b, double* p) {
  return bGeradenSchnittpunkt2D(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &p[0], &p[1], kT) != 0;
}

// Foot of p on the line; false when it lies closer than kT to p.
bool lot(const double* p, const Linie& l, double* fuss) {
  const double t = kT;
  double d = 0;
  int innen = 0;
  LotAufStrecke2D(&p[0], &p[1], &l.x1, &l.y1, &l.x2, &l.y2, &t, &fuss[0], &fuss[1], &d, &innen);
  return std::hypot(fuss[0] - p[0], fuss[1] - p[1]) >= kT;
}

void setze(double* z, double x, double y) {
  z[0] = x;
  z[1] = y;
  z[2] = 0;
}

// The face on the far side of edge k from face f.
int32_t andereFlaeche(int32_t k, int32_t f, DACH_Struktur* d, int32_t* err) {
  const Dachkante* e = pDachKantenZeiger(k, d, err);
  if (!e || *err) return -1;
  return e->Flaeche == f ? e->Nachbar : e->Flaeche;
}

int32_t kanteAm(int32_t e, int32_t typ, const double* p, DACH_Struktur* d) {
  return lKanteAmPunktBeideArten(e, typ, p, d);
}

// The sides under edge e of face f (eaves or verge look-up); false when
// there is none with an overhang.
struct Seiten {
  int32_t i = -1;
  Konturseite *V = nullptr, *S = nullptr, *N = nullptr, *NN = nullptr;
  DACH_Struktur* R = nullptr;
};
using SeitenSuche = void (*)(int32_t, int32_t, DACH_Struktur*, int32_t*, Konturseite**, Konturseite**,
                             Konturseite**, Konturseite**, DACH_Struktur**, int32_t*);
bool seitenMitUeberstand(SeitenSuche suche, int32_t e, int32_t f, DACH_Struktur* d, Seiten* s, int32_t* err) {
  suche(e, f, d, &s->i, &s->V, &s->S, &s->N, &s->NN, &s->R, err);
  return !*err && s->S && std::fabs(s->S->Ueberstand) >= dGeoEpsilon();
}

// The two end points of an edge.
bool endpunkte(const Dachkante* k, DACH_Struktur* d, double* A, double* B, int32_t* err) {
  const Dachpunkt* a = pDachPunktZeiger(k->Anfang, d, err);
  const Dachpunkt* b = a && !*err ? pDachPunktZeiger(k->Ende, d, err) : nullptr;
  if (!b || *err) return false;
  A[0] = a->X, A[1] = a->Y, A[2] = a->Z;
  B[0] = b->X, B[1] = b->Y, B[2] = b->Z;
  return true;
}

enum class Ende { weiter, naechsteKante, fehler };

// One end of an eaves edge: its wall corner C, its eaves point P and the face
// g that trims it; *platte when it is a free end that gets an end plate.
Ende traufEnde(int32_t e, int32_t f, const double* X, const double* Y, bool istB, const Konturseite* V,
               const Konturseite* S, const Konturseite* N, const Konturseite* NN, DACH_Struktur* d, double* C,
               double* P, int32_t* g, bool* platte, int32_t* err) {
  const double* A = istB ? Y : X;  // this end
  const double* B = istB ? X : Y;  // the other end
  const Linie sWand = wand(S, N);
  const Linie eaves = istB ? Linie{Y[0], Y[1], X[0], X[1]} : Linie{X[0], X[1], Y[0], Y[1]};
  // The edge's direction A -> B for the distance tests runs from the first
  // point to the second whichever end this is.
  const double* E1 = istB ? B : A;
  const double* E2 = istB ? A : B;
  if (kanteAm(e, TRAUFE, A, d) >= 0) {
    setze(P, A[0], A[1]);
    const Konturseite* c = istB ? N : S;
    setze(C, c->X, c->Y);
    return Ende::weiter;
  }
  int32_t k = -1;
  for (int32_t typ : {GRAT, KEHLE, KEHLBOHLE})
    if ((k = kanteAm(e, typ, A, d)) >= 0) break;
  if (k >= 0) {
    const int32_t gg = andereFlaeche(k, f, d, err);
    if (*err) return Ende::fehler;
    const Dachflaeche* fl = gg >= 0 ? pDachFlaechenZeiger(gg, d, err) : nullptr;
    if (*err) return Ende::fehler;
    setze(P, A[0], A[1]);
    if (!fl || fl->Modus == 2) {
      *g = -1;
      if (!lot(A, sWand, C)) return Ende::naechsteKante;
      return Ende::weiter;
    }
    *g = gg;
    double phi = 0;
    DachFlaecheRichtung(gg, d, &phi, err);
    if (*err) return Ende::fehler;
    const Linie r{A[0], A[1], A[0] + 100 * std::cos(phi * kGrad), A[1] + 100 * std::sin(phi * kGrad)};
    if (!schneiden(sWand, r, C)) return Ende::naechsteKante;
    C[2] = 0;
    if (std::fabs(dPunktGeradeAbstand2D(E1[0], E1[1], E2[0], E2[1], C[0], C[1])) < kT) return Ende::naechsteKante;
    return Ende::weiter;
  }
  // A free end.
  const Konturseite* c = istB ? N : S;
  setze(C, c->X, c->Y);
  const Linie nebenWand = istB ? wand(N, NN) : wand(V, S);
  if (!schneiden(nebenWand, eaves, P)) return Ende::naechsteKante;
  P[2] = 0;
  const double abstand = dPunktGeradeAbstand2D(E1[0], E1[1], E2[0], E2[1], C[0], C[1]);
  if (istB ? abstand < kT : std::fabs(abstand) < kT) return Ende::naechsteKante;
  *platte = true;
  return Ende::weiter;
}

// The end plate of a free eaves end of face f; false when its prism can't
// be made.
bool endPlatte(const double* P1, const double* P2, const double* Q, double ueberstand, double a, double h,
               bool istB, int32_t f, DACH_Struktur* d, const Pools& p) {
  const double dx = P2[0] - P1[0], dy = P2[1] - P1[1];
  const double L = std::sqrt(dx * dx + dy * dy);
#ifdef ROOFGEN_OLDER
  (void)f;
  const int32_t i1 = lDachflaecheZuPunkt(P1[0], P1[1], d), i2 = lDachflaecheZuPunkt(P2[0], P2[1], d);
  double o1[3], o2[3];
  if (!bPunktAufDachflaecheSenkrecht(P1, i1, d, o1) || !bPunktAufDachflaecheSenkrecht(P2, i2, d, o2))
    return true;
  const double alpha = std::atan2(o1[2] - o2[2], L);
#else
  int32_t fehler = 0;
  const Dachflaeche* fl = pDachFlaechenZeiger(f, d, &fehler);
  if (!fl || fehler || fl->Neigung > 499) return true;
  const double alpha = fl->Neigung * kGrad;
#endif
  if (std::fabs(ueberstand) < kT || L < dGeoEpsilon()) return true;
  const double theta = std::atan2(dy, dx) / kGrad + 90, r = L / ueberstand;
  const double c = std::sin(a * kGrad) * h;
  double x[4] = {std::cos(a * kGrad) * r * h, L, L, 0};
  double y[4] = {0, 0, std::tan(alpha) * ueberstand + c, c};
  tPolyElement* e = pPolyElementPrisma(26, 4, x, y, 2.0, 0, 0, 0, 0, p.elemAnzahl, p.elemente, p.koorAnzahl, p.koor);
  if (!e) return false;
  TransformationVerschieben(istB ? -1.5 : -0.5, 0, 0, e);
  TransformationDrehen(0, 0, theta, e);
  TransformationVerschieben(Q[0], Q[1], Q[2] - c, e);
  return true;
}

// The eaves pass; false ends the builder through the error exit.
bool traufen(DACH_Struktur* d, const Pools& p, int32_t* err) {
  const DachGenerelles& gen = d->Generelles;
  const int32_t kanten = d->Eindeckung->AnzahlKanten;
  for (int32_t e = 0; e < kanten; ++e) {
    const Dachkante* k = pDachKantenZeiger(e, d, err);
    if (!k || *err) return false;
    if (k->Typ != TRAUFE || k->Flaeche < 0) continue;
    const int32_t f = k->Flaeche;
    Seiten sd;
    const bool mit = seitenMitUeberstand(TraufkantenSeitenSuchen, e, f, d, &sd, err);
    if (*err) return false;
    if (!mit) continue;
    Konturseite *V = sd.V, *S = sd.S, *N = sd.N, *NN = sd.NN;
    double A[3], B[3];
    if (!endpunkte(k, d, A, B, err)) return false;
    if (dPunktAbstand3D(A, B) < 2.0) continue;
    const int32_t eA = kanteAm(e, TRAUFE, A, d), eB = kanteAm(e, TRAUFE, B, d);
    int32_t gA = -1, gB = -1;
    bool platteA = false, platteB = false;
    double box[4][3];  // C_A, C_B, P_B, P_A
    Ende r = traufEnde(e, f, A, B, false, V, S, N, NN, d, box[0], box[3], &gA, &platteA, err);
    if (r == Ende::fehler) return false;
    if (r == Ende::naechsteKante) continue;
    r = traufEnde(e, f, A, B, true, V, S, N, NN, d, box[1], box[2], &gB, &platteB, err);
    if (r == Ende::fehler) return false;
    if (r == Ende::naechsteKante) continue;
    const bool schraeg = gen.TraufdetailArt == 202 || gen.TraufdetailArt == 203;
    double winkel = schraeg ? gen.GesimsNeigungStirn : 90, hoehe = gen.GesimsHoeheStirn;
    if (eA < 0 && eB < 0) {
      const int32_t vA = kanteAm(e, ORTGANG, A, d), vB = kanteAm(e, ORTGANG, B, d);
      if (vA >= 0 && vB >= 0) {
        if (kanteAm(e, GRAT, A, d) >= 0 && kanteAm(e, GRAT, B, d) >= 0) {
          winkel = 90;
          hoehe = std::sin(gen.GesimsNeigungStirn * kGrad) * gen.GesimsHoeheStirn;
        }
#ifdef ROOFGEN_OLDER
        // A kinked verge: the lower face across the kink trims the box.
        if (gA >= 0 && kanteAm(e, DACHBRUCH, A, d) >= 0) {
          const Dachkante* v = pDachKantenZeiger(vA, d, err);
          if (!v || *err) return false;
          gA = v->Flaeche;
        }
        if (gB >= 0 && kanteAm(e, DACHBRUCH, B, d) >= 0) {
          const Dachkante* v = pDachKantenZeiger(vB, d, err);
          if (!v || *err) return false;
          gB = v->Flaeche;
        }
#endif
      }
    }
    TraufGesimsErzeugen(f, gA, gB, hoehe, winkel, A[2], box, d, p.elemAnzahl, p.elemente, p.koorAnzahl, p.koor,
                        err);
    if (*err) return false;
    if (gen.TraufdetailArt == 203) continue;
    const double Q[2][3] = {{box[3][0], box[3][1], A[2]}, {box[2][0], box[2][1], B[2]}};
    const bool platte[2] = {platteA, platteB};
    const double* C[2] = {box[0], box[1]};
    const double* P[2] = {box[3], box[2]};
    for (int s = 0; s < 2; ++s) {
      if (!platte[s]) continue;
      if (*err) return false;
      if (!endPlatte(C[s], P[s], Q[s], S->Ueberstand, winkel, hoehe, s == 1, f, d, p)) *err = 1;
    }
    if (*err) return false;
  }
  return true;
}

// The verge pass; false ends the builder through the error exit.
bool ortgaenge(DACH_Struktur* d, double* D, int32_t kanten, const Pools& p, int32_t* err) {
  const DachGenerelles& gen = d->Generelles;
  double tiefe = 0, oben = 0;
  for (int32_t e = 0; e < kanten; ++e) {
    const Dachkante* k = pDachKantenZeiger(e, d, err);
    if (!k || *err) return false;
    if (k->Typ != ORTGANG || k->Flaeche < 0) continue;
    const int32_t f = k->Flaeche;
    const Dachflaeche* fl = pDachFlaechenZeiger(f, d, err);
    if (!fl || *err) return false;
    const bool ruht = fl->Modus == 2;
    Seiten sd;
    const bool mit = seitenMitUeberstand(OrtgangkantenSeitenSuchen, e, f, d, &sd, err);
    if (*err) return false;
    if (!mit) continue;
    const int32_t i = sd.i;
    const Konturseite *S = sd.S, *N = sd.N;
    DACH_Struktur* seiten = sd.R ? sd.R : d;
    double L[3], H[3];
    if (!endpunkte(k, d, L, H, err)) return false;
    if (H[2] < L[2])
      for (int j = 0; j < 3; ++j) std::swap(L[j], H[j]);
    if (std::hypot(H[0] - L[0], H[1] - L[1]) < kT) continue;
    double delta = std::atan2(H[1] - L[1], H[0] - L[0]) / kGrad;
    if (delta < -dGeoEpsilon()) delta += 360;
    double phi = 0;
    if (ruht) {
      phi = delta + 90;
      if (phi >= 360) phi -= 360;
    } else {
      DachFlaecheRichtung(f, d, &phi, err);
      if (*err) return false;
    }
    const Linie w{0, 0, 100 * std::cos(phi * kGrad), 100 * std::sin(phi * kGrad)};
    auto durch = [&](const double* q) { return Linie{q[0], q[1], q[0] + w.x2, q[1] + w.y2}; };
    const double hoehe = gen.GesimsHoeheStirn;
    double unten = gen.GesimsNeigungStirn;
    // Without a usable result the depth is the fascia's own and the upper
    // end plumb.
    tiefe = std::sin(unten * kGrad) * hoehe;
    oben = 90;
    if (!ruht) bOrtgangTiefeWinkel(e, -1, d, &tiefe, &oben, err);
    if (*err) return false;
    if (kanteAm(e, KEHLE, L, d) >= 0 && kanteAm(e, KEHLBOHLE, L, d) >= 0 && kanteAm(e, KEHLE, H, d) >= 0 &&
        kanteAm(e, KEHLBOHLE, H, d) >= 0)
      continue;
    const Linie sWand = wand(S, N);
    double box[4][3] = {{L[0], L[1], L[2]}, {H[0], H[1], H[2]}, {0, 0, 0}, {0, 0, 0}};
    double* WH = box[2];
    double* WL = box[3];
    // Lower end.
    int32_t x = kanteAm(e, TRAUFE, L, d);
    if (x >= 0) {
      D[e] = tiefe;
      if (kanteAm(e, GRAT, L, d) >= 0) continue;
      double xa[3], xb[3];
      const Dachkante* xk = pDachKantenZeiger(x, d, err);
      if (!xk || *err || !endpunkte(xk, d, xa, xb, err)) return false;
      if (!schneiden(sWand, Linie{xa[0], xa[1], xb[0], xb[1]}, WL)) continue;
      if (std::fabs(dPunktGeradeAbstand2D(L[0], L[1], H[0], H[1], WL[0], WL[1])) < kT) continue;
    } else if ((x = kanteAm(e, ORTGANG, L, d)) >= 0 && kanteAm(e, DACHBRUCH, L, d) >= 0) {
      if (!schneiden(sWand, durch(L), WL)) continue;
      if (D[x] > 0.01) {
        tiefe = D[x];
        D[e] = tiefe;
      }
      double st = 0;
      if (bOrtgangStossWinkel(x, e, d, tiefe, tiefe, &st, err)) unten = 180 - st;
      if (*err) return false;
    } else if (kanteAm(e, KEHLE, L, d) < 0 && kanteAm(e, KEHLBOHLE, L, d) < 0) {
      const double s = dSeitenRichtung(i, 0, seiten);
      const Konturseite* c = std::fabs(delta - s) < 0.001 ? S : N;
      setze(WL, c->X, c->Y);
      unten = 90;
    } else {
      if (!schneiden(sWand, durch(L), WL)) continue;
      unten = 90;
    }
    // Upper end.
    auto wandOben = [&]() {
      return schneiden(sWand, durch(H), WH) &&
             std::fabs(dPunktGeradeAbstand2D(L[0], L[1], H[0], H[1], WH[0], WH[1])) >= kT;
    };
    if ((x = kanteAm(e, FIRST, H, d)) >= 0) {
      if (!wandOben()) continue;
      if (D[e] > 0.01) {
        tiefe = D[e];
        D[x] = tiefe;
      }
      double t2 = 0;
      bOrtgangTiefeWinkel(e, x, d, &t2, &oben, err);
    } else if ((x = kanteAm(e, TRAUFE, H, d)) >= 0 && kanteAm(e, GRAT, H, d) >= 0) {
      if (!wandOben()) continue;
      if (!ruht) {
        oben = 0;
      } else {
        if (D[e] > 0.001) {
          tiefe = D[e];
          D[x] = tiefe;
        }
        bOrtgangStossWinkel(e, x, d, tiefe, tiefe, &oben, err);
      }
    } else if ((x = kanteAm(e, ORTGANG, H, d)) >= 0 && kanteAm(e, DACHBRUCH, H, d) < 0) {
      const int32_t j = lSeiteZuOrtgangkante(x, d, seiten, err);
      if (*err) return false;
      if (j < 0 || j == i) continue;
      const double s = dSeitenRichtung(i, 0, seiten);
      const Konturseite* c = std::fabs(delta - s) < 0.001 ? N : S;
      setze(WH, c->X, c->Y);
      oben = 90;
    } else if ((x = kanteAm(e, ORTGANG, H, d)) >= 0) {
      if (!wandOben()) continue;
      if (D[e] > 0.001) {
        tiefe = D[e];
        D[x] = tiefe;
      }
      bOrtgangStossWinkel(e, x, d, tiefe, tiefe, &oben, err);
    } else {
      if (!lot(H, sWand, WH)) continue;
      oben = -unten;
    }
    if (*err) return false;
    OrtgangGesimsErzeugen(f, L, H, hoehe, unten, oben, tiefe, box, d, p.elemAnzahl, p.elemente, p.koorAnzahl,
                          p.koor, err);
    if (*err) return false;
  }
  return true;
}

}  // namespace

extern "C" {

void DachGesimsPolygoneErzeugen(double, double, DACH_Struktur* d, int32_t* koorAnzahl, tPolyKoor** koor,
                                int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  DachGenerelles& gen = d->Generelles;
  if (gen.GesimsHoeheStirn < 0.1) return;
  if (gen.GesimsNeigungStirn < 30) gen.GesimsNeigungStirn = 30;
  if (gen.GesimsNeigungStirn > 90) gen.GesimsNeigungStirn = 90;
  if (!d->Eindeckung) return;
  const int32_t kanten = d->Eindeckung->AnzahlKanten;
  auto* D = static_cast<double*>(heap_calloc(size_t(kanten > 0 ? kanten : 1), sizeof(double)));
  if (!D) {
    // No cornice at all is a failure the caller must hear of.
    kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  const Pools p{elemAnzahl, elemente, koorAnzahl, koor};
  bool gut = traufen(d, p, err);
  if (gut && (gen.TraufdetailArt == 202 || gen.TraufdetailArt == 203)) gut = ortgaenge(d, D, kanten, p, err);
  if (!gut) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
  heap_free(D);
}

}  // extern "C"
