// Sides under cornice edges, verge cornice angles and the cornice boxes.
#include "gesims.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "edges.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr char kQuelle[] = "dGesims";
constexpr double kGrad = std::numbers::pi / 180.0;
// Thickness of the fascia (horizontal) and of the soffit (vertical), cm.
constexpr double kBrett = 2.0;

double sinG(double w) { return std::sin(w * kGrad); }
double cosG(double w) { return std::cos(w * kGrad); }

bool punkt(int32_t i, DACH_Struktur* d, double* p) {
  int32_t f = 0;
  const Dachpunkt* q = pDachPunktZeiger(i, d, &f);
  if (!q || f) return false;
  p[0] = q->X;
  p[1] = q->Y;
  p[2] = q->Z;
  return true;
}

bool kantenPunkte(int32_t kante, DACH_Struktur* d, Dachkante* e, double* a, double* b) {
  int32_t f = 0;
  const Dachkante* k = pDachKantenZeiger(kante, d, &f);
  if (!k || f) return false;
  *e = *k;
  return punkt(k->Anfang, d, a) && punkt(k->Ende, d, b);
}

// The slope a verge cornice takes from the face of an edge: for a face not
// in use the edge's own rise, else the face's stored slope (0 when none).
double flaechenNeigungAnKante(int32_t kante, int32_t flaeche, DACH_Struktur* d, int32_t* err) {
  Dachkante e;
  double a[3], b[3];
  if (!kantenPunkte(kante, d, &e, a, b)) {
    *err = 1;
    return 0;
  }
  if (flaeche < 0) flaeche = e.Flaeche;
  int32_t f = 0;
  const Dachflaeche* fl = pDachFlaechenZeiger(flaeche, d, &f);
  if (!fl || f) {
    *err = 1;
    return 0;
  }
  if (fl->Modus == 2) {
    const double l = std::hypot(b[0] - a[0], b[1] - a[1]);
    return std::atan2(std::fabs(b[2] - a[2]), l) / kGrad;
  }
  return fl->Neigung > 499 ? 0 : fl->Neigung;
}

// The meeting point of the section lines from (0, y1) at w1 and (0, y2) at
// w2 as the angle atan2(-y, -x); false when they don't meet.
bool stossWinkel(double y1, double w1, double y2, double w2, double* winkel) {
  const tPolarStrecke s1{0, y1, 100, w1, 0, 0}, s2{0, y2, 100, w2, 0, 0};
  double p[2];
  if (!bPolarGeradenSchnittpunkt(&s1, &s2, p)) return false;
  *winkel = std::atan2(-p[1], -p[0]) / kGrad;
  return true;
}

void seitenSuchen(int32_t kante, int32_t flaeche, DACH_Struktur* dach, bool ortgang, int32_t* seite,
                  Konturseite** vor, Konturseite** eigen, Konturseite** nach, Konturseite** nachNach,
                  DACH_Struktur** gaubendach, int32_t* err) {
  *seite = -1;
  *vor = *eigen = *nach = *nachNach = nullptr;
  *gaubendach = nullptr;
  int32_t f = 0;
  const Dachflaeche* fl = pDachFlaechenZeiger(flaeche, dach, &f);
  if (!fl || f) return;
  DACH_Struktur* seiten = nullptr;
  if (fl->Typ == EINDECKUNG) {
    seiten = dach;
  } else if (fl->Typ == GAUBE_FLAECHE) {
    const DachGaubenListe* l = dach->Gauben;
    if (fl->Gaube < 0) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return;
    }
    if (!l || fl->Gaube >= l->Anzahl || !l->Gauben[fl->Gaube] || !l->Arbeit || !l->Arbeit[fl->Gaube] ||
        !l->Arbeit[fl->Gaube]->pErsatzdach)
      return;
    // A dormer marked so keeps its verges out of the verge boxes.
    if (ortgang && l->Gauben[fl->Gaube]->bOhneOrtgangGesims == 1) return;
    seiten = l->Arbeit[fl->Gaube]->pErsatzdach;
  } else {
    return;
  }
  int32_t i = -1;
  f = 0;
  if (ortgang) {
    i = lSeiteZuOrtgangkante(kante, dach, seiten, &f);
  } else {
    Dachkante e;
    double a[3], b[3];
    if (!kantenPunkte(kante, dach, &e, a, b)) return;
    i = lKonturseiteUnterStrecke(a, b, a[2], seiten, &f);
  }
  if (i < 0 || f) return;
  // The side's neighbours in its own ring: the working contour's, or a
  // courtyard's.
  int32_t pos = 0, n = 0, hof = -1;
  Konturseite* s = pSeitenFeld(seiten, i, &pos, &n, &hof);
  if (!s || n < 1) return;
  *seite = i;
  *vor = &s[(pos + n - 1) % n];
  *eigen = &s[pos];
  *nach = &s[(pos + 1) % n];
  *nachNach = &s[(pos + 2) % n];
  if (seiten != dach) *gaubendach = seiten;
}

bool koerperAnhaengen(int32_t n, const double (*nah)[3], const double (*fern)[3], int32_t* elemAnzahl,
                      tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err) {
  const int32_t erster = *koorAnzahl;
  for (int32_t k = 0; k < n; ++k) {
    tPolyKoor* c = pPolyKoorZeiger(erster + k, koor);
    if (!c) {
      *err = 1;
      return false;
    }
    for (int j = 0; j < 3; ++j) {
      c->tPunkt2[j] = nah[k][j];
      c->tPunkt1[j] = fern[k][j];
    }
    c->lMerkmal1 = c->lMerkmal2 = 1;
  }
  tPolyElement* e = pPolyElementAnlegen(GESIMS_ELEMENT, nullptr, 1, 1, 1, elemAnzahl, elemente);
  if (!e) {
    *err = 1;
    return false;
  }
  GeoMatEinheit(&e->tTrans);
  e->lErsterPunkt = erster;
  e->lAnzahlPunkte = n;
  e->lVerweis = -1;
  *koorAnzahl += n;
  return true;
}

// Point at fraction t of the plan segment p -> q, at height z.
void zwischen(const double* p, const double* q, double t, double z, double* out) {
  out[0] = p[0] + (q[0] - p[0]) * t;
  out[1] = p[1] + (q[1] - p[1]) * t;
  out[2] = z;
}

}  // namespace

extern "C" {

void TraufkantenSeitenSuchen(int32_t kante, int32_t flaeche, DACH_Struktur* dach, int32_t* seite,
                             Konturseite** vor, Konturseite** eigen, Konturseite** nach,
                             Konturseite** nachNach, DACH_Struktur** gaubendach, int32_t* err) {
  seitenSuchen(kante, flaeche, dach, false, seite, vor, eigen, nach, nachNach, gaubendach, err);
}

void OrtgangkantenSeitenSuchen(int32_t kante, int32_t flaeche, DACH_Struktur* dach, int32_t* seite,
                               Konturseite** vor, Konturseite** eigen, Konturseite** nach,
                               Konturseite** nachNach, DACH_Struktur** gaubendach, int32_t* err) {
  seitenSuchen(kante, flaeche, dach, true, seite, vor, eigen, nach, nachNach, gaubendach, err);
}

int32_t lSeiteZuOrtgangkante(int32_t kante, DACH_Struktur* kantenDach, DACH_Struktur* seitenDach, int32_t* err) {
  Dachkante e;
  double a[3], b[3];
  if (!kantenPunkte(kante, kantenDach, &e, a, b) || e.Typ != ORTGANG) return -1;
  a[2] = b[2] = 0;
  int32_t f = 0;
  const int32_t s = lKonturseiteUnterStrecke(a, b, 0, seitenDach, &f);
  (void)err;
  return f ? -1 : s;
}

double dSeitenRichtung(int32_t seite, int32_t, DACH_Struktur* dach) {
  int32_t i = seite, vor = 0, nach = 0, f = 0;
  if (!KonturNachbarn(&i, &vor, &nach, dach, &f) || f) return DACH_WINKEL_UNBESTIMMT;
  const Konturseite* s = pSeiteZeiger(seite, dach);
  const Konturseite* n = pSeiteZeiger(nach, dach);
  if (!s || !n) return DACH_WINKEL_UNBESTIMMT;
  if (std::hypot(n->X - s->X, n->Y - s->Y) < 1e-6) return DACH_WINKEL_UNBESTIMMT;
  double w = std::atan2(n->Y - s->Y, n->X - s->X) / kGrad;
  if (w < -1e-6) w += 360;
  return w;
}

int32_t bOrtgangTiefeWinkel(int32_t kante, int32_t andere, DACH_Struktur* dach, double* tiefe, double* winkel,
                            int32_t* err) {
  const double N = dach->Generelles.GesimsNeigungStirn, H = dach->Generelles.GesimsHoeheStirn;
  int32_t f = 0;
  const double s1 = flaechenNeigungAnKante(kante, -1, dach, &f);
  if (f) return 0;
  const double d = sinG(180 - N - s1) * H;
  if (andere < 0) {
    *tiefe = d;
    *winkel = 90 - s1;
    return 1;
  }
  // The face across the other edge.
  Dachkante e, x;
  double a[3], b[3];
  if (!kantenPunkte(kante, dach, &e, a, b) || !kantenPunkte(andere, dach, &x, a, b)) return 0;
  const int32_t quer = x.Flaeche == e.Flaeche ? x.Nachbar : x.Flaeche;
  const double s2 = flaechenNeigungAnKante(andere, quer < 0 ? x.Flaeche : quer, dach, &f);
  if (f) return 0;
  double w = 0;
  if (!stossWinkel(-d / cosG(s1), s1, -sinG(180 - N - s2) * H / cosG(s2), 180 - s2, &w)) return 0;
  (void)err;
  *tiefe = d;
  *winkel = w;
  return 1;
}

int32_t bOrtgangStossWinkel(int32_t kante1, int32_t kante2, DACH_Struktur* dach, double tiefe1, double tiefe2,
                            double* winkel, int32_t* err) {
  if (kante2 < 0) return 0;
  int32_t f = 0;
  const double s1 = flaechenNeigungAnKante(kante1, -1, dach, &f);
  const double s2 = f ? 0 : flaechenNeigungAnKante(kante2, -1, dach, &f);
  (void)err;
  if (f) return 0;
  return stossWinkel(-tiefe1 / cosG(s1), s1, -tiefe2 / cosG(s2), s2, winkel) ? 1 : 0;
}

void TraufGesimsErzeugen(int32_t flaeche, int32_t, int32_t, double h, double a, double zTraufe,
                         double (*box)[3], DACH_Struktur* dach, int32_t* elemAnzahl, tPolyElement** elemente,
                         int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err) {
  double *CA = box[0], *CB = box[1], *PB = box[2], *PA = box[3];
  if (std::hypot(PB[0] - PA[0], PB[1] - PA[1]) < 1e-6) return;
  int32_t f = 0;
  const Dachflaeche* fl = pDachFlaechenZeiger(flaeche, dach, &f);
  if (!fl || f) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  const double neigung = fl->Neigung > 499 ? 0 : fl->Neigung;
  const bool folgtFlaeche = dach->Generelles.TraufdetailArt == 203;
  const double c = sinG(a) * h, einzug = cosG(a) * h;
  // Depth of the box at each end: the wall corner's distance from the eaves.
  const double tiefeA = std::fabs(dPunktGeradeAbstand2D(PA[0], PA[1], PB[0], PB[1], CA[0], CA[1]));
  const double tiefeB = std::fabs(dPunktGeradeAbstand2D(PA[0], PA[1], PB[0], PB[1], CB[0], CB[1]));
  const double noetig = std::max(einzug, 0.0) + kBrett + 0.1;
  if (tiefeA < noetig || tiefeB < noetig) return;
  const double zFuss = zTraufe - c;
  // Height of the soffit's underside at depth t (cm in from the eaves).
  auto untersicht = [&](double t) {
    return folgtFlaeche ? zFuss + std::tan(neigung * kGrad) * (t - einzug - kBrett) : zFuss;
  };
  PA[2] = PB[2] = zTraufe;
  CA[2] = untersicht(tiefeA);
  CB[2] = untersicht(tiefeB);
  double fascia[2][4][3], soffit[2][4][3];
  const double* P[2] = {PA, PB};
  const double* C[2] = {CA, CB};
  const double tiefe[2] = {tiefeA, tiefeB};
  for (int s = 0; s < 2; ++s) {
    const double u = einzug / tiefe[s], w = kBrett / tiefe[s];
    zwischen(P[s], C[s], 0, zTraufe, fascia[s][0]);
    zwischen(P[s], C[s], u, zFuss, fascia[s][1]);
    zwischen(P[s], C[s], u + w, zFuss, fascia[s][2]);
    zwischen(P[s], C[s], w, zTraufe, fascia[s][3]);
    zwischen(P[s], C[s], u + w, zFuss, soffit[s][0]);
    zwischen(P[s], C[s], 1, untersicht(tiefe[s]), soffit[s][1]);
    zwischen(P[s], C[s], 1, untersicht(tiefe[s]) + kBrett, soffit[s][2]);
    zwischen(P[s], C[s], u + w, zFuss + kBrett, soffit[s][3]);
  }
  if (!koerperAnhaengen(4, fascia[0], fascia[1], elemAnzahl, elemente, koorAnzahl, koor, err) ||
      !koerperAnhaengen(4, soffit[0], soffit[1], elemAnzahl, elemente, koorAnzahl, koor, err))
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

void OrtgangGesimsErzeugen(int32_t flaeche, const double* L, const double* H, double, double aUnten,
                           double aOben, double d, double (*box)[3], DACH_Struktur* dach, int32_t* elemAnzahl,
                           tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor, int32_t* err) {
  int32_t f = 0;
  const Dachflaeche* fl = pDachFlaechenZeiger(flaeche, dach, &f);
  if (!fl || f) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  if (fl->Neigung > 499) return;
  const double l = std::hypot(H[0] - L[0], H[1] - L[1]);
  if (l < 1e-6 || d < 1e-6) return;
  // The verge's vertical plane: u along the plan from L to H, v up.
  const double ex = (H[0] - L[0]) / l, ey = (H[1] - L[1]) / l;
  const double s = std::atan2(H[2] - L[2], l) / kGrad;
  // Inward: the side of the wall points.
  const double* WH = box[2];
  const double* WL = box[3];
  const double seiteW = dPunktGeradeAbstand2D(L[0], L[1], H[0], H[1], WL[0], WL[1]);
  const double nx = seiteW >= 0 ? -ey : ey, ny = seiteW >= 0 ? ex : -ex;
  // The soffit's width at each end: the wall point's distance from the verge.
  const double breiten[2] = {std::fabs(seiteW), std::fabs(dPunktGeradeAbstand2D(L[0], L[1], H[0], H[1], WH[0], WH[1]))};
  // The foot line lies d below the verge, square to it.
  const double unten = -d / cosG(s);
  const tPolarStrecke fuss{0, unten, 100, s, 0, 0};
  // The foot of a cut through (u0, v0) at angle w on the foot line; false
  // when they don't meet or the foot would lie above the cut's point.
  auto schnitt = [&](double u0, double v0, double w, double* uv) {
    const tPolarStrecke schnittlinie{u0, v0, 100, w, 0, 0};
    return bPolarGeradenSchnittpunkt(&fuss, &schnittlinie, uv) && uv[1] <= v0 + 1e-6;
  };
  // Both cut angles are taken from the horizontal in the verge's plane: the
  // lower cut leans in under the verge (90 plumb, the fascia slope where the
  // eaves box meets it), the upper one leans out past the upper point (90
  // plumb, 90 - slope square to the verge, 0 level). A cut whose foot would
  // lie above its point is taken mirrored; one along the verge square.
  auto ende = [&](double u0, double v0, double w1, double w2, double* uv) {
    if (!schnitt(u0, v0, w1, uv) && !schnitt(u0, v0, w2, uv)) schnitt(u0, v0, s - 90, uv);
  };
  double fu[2][2];
  ende(0, 0, -aUnten, aUnten, fu[0]);
  ende(l, H[2] - L[2], 180 - aOben, aOben, fu[1]);
  auto welt = [&](double u, double v, double einwaerts, double* p) {
    p[0] = L[0] + ex * u + nx * einwaerts;
    p[1] = L[1] + ey * u + ny * einwaerts;
    p[2] = L[2] + v;
  };
  const double top[2][2] = {{0, 0}, {l, H[2] - L[2]}};
  double brett[2][4][3], soffit[2][4][3];
  for (int k = 0; k < 2; ++k) {
    welt(top[k][0], top[k][1], 0, brett[k][0]);
    welt(fu[k][0], fu[k][1], 0, brett[k][1]);
    welt(fu[k][0], fu[k][1], kBrett, brett[k][2]);
    welt(top[k][0], top[k][1], kBrett, brett[k][3]);
  }
  if (!koerperAnhaengen(4, brett[0], brett[1], elemAnzahl, elemente, koorAnzahl, koor, err)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  if (breiten[0] < kBrett + 0.1 || breiten[1] < kBrett + 0.1) return;
  for (int k = 0; k < 2; ++k) {
    welt(fu[k][0], fu[k][1], kBrett, soffit[k][0]);
    welt(fu[k][0], fu[k][1], breiten[k], soffit[k][1]);
    welt(fu[k][0], fu[k][1] + kBrett, breiten[k], soffit[k][2]);
    welt(fu[k][0], fu[k][1] + kBrett, kBrett, soffit[k][3]);
  }
  if (!koerperAnhaengen(4, soffit[0], soffit[1], elemAnzahl, elemente, koorAnzahl, koor, err))
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

}  // extern "C"
