// Common rafters: on every roof face a grid of rafters up the fall line,
// clipped to the face outline and its partial faces, shortened at hips and
// valleys, with the cut data of both ends. A face whose neighbour already
// carries rafters continues that neighbour's grid.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "edges.h"
#include "gaube.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "HlzKoSpa";
// The smallest spacing the grid walks with; below it the grid would not end.
constexpr double kMinAbstand = 1.0;
// The most grid pieces (rafters) one face gets, as the written rule bounds them.
constexpr size_t kMaxStuecke = 2000;

using holz::kGrad;
using holz::rad;

// The face's local frame: x along the eaves from P0, y up the fall line.
struct Rahmen {
  double x0 = 0, y0 = 0, c = 1, s = 0;
  Rahmen(double x, double y, double richtung)
      : x0(x), y0(y), c(std::cos(rad(richtung))), s(std::sin(rad(richtung))) {}
  void lokal(double x, double y, double* u, double* v) const {
    *u = c * (x - x0) + s * (y - y0);
    *v = -s * (x - x0) + c * (y - y0);
  }
  void welt(double u, double v, double* x, double* y) const {
    *x = x0 + c * u - s * v;
    *y = y0 + s * u + c * v;
  }
};

bool istTyp(int32_t typ, std::initializer_list<int32_t> arten) {
  return std::find(arten.begin(), arten.end(), typ) != arten.end();
}

double kantenPunktAbstand(const double* a, const double* b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// The eaves-end data of a common rafter of slope s.
void traufende(DACH_Balken& b, double s, const HolzEinstellungen& e) {
  const double eps = dGeoEpsilon(), dicke = e.dSparrenDicke();
  double tiefe, winkel, neigung = 0;
  if (e.lDetailausbildung() == 2 && e.lTraufformKopf() == 201) {
    tiefe = dicke - e.dVerjuengungTiefe();
    winkel = s + 90;
    const double t = e.dVerjuengungLaenge() > eps
                         ? std::atan2(e.dVerjuengungTiefe(), e.dVerjuengungLaenge()) * kGrad
                         : 0.0;
    neigung = s - t;
  } else if (e.lDetailausbildung() == 2) {
    tiefe = e.dStirnflaecheHoehe() <= dicke - eps ? e.dStirnflaecheHoehe() : dicke - 0.5;
    winkel = e.lTraufformKasten() == 201 ? 90.0 : 180.0 - e.dStirnflaecheNeigung();
  } else if (s < 75) {
    tiefe = dicke / std::cos(rad(s)) - 0.5;
    winkel = 90;
  } else {
    tiefe = dicke - 0.5;
    winkel = s + 90;
  }
  b.fFussTiefe(tiefe);
  b.fFussWinkel(winkel);
  b.fFussNeigung(neigung);
}

// The verge offset of one end point of an eaves, ridge or kink edge against
// the limit outline G.
void OrtgangVersatzBerechnen(int32_t ortgang, const tPolyListe* G, double D, double richtung,
                             DACH_Struktur* d, double* punkt, double* versatz, int32_t* err) {
  *versatz = 0;
  if (!G || G->lAnzahl < 3) return;
  Dachkante* e = holz::kante(ortgang, d, err);
  if (!e) return;
  for (int ende = 0; ende < 2; ++ende) {
    double V[3];
    if (!holz::punkt(ende == 0 ? e->Anfang : e->Ende, d, V, err)) return;
    if (bPunktImPolyInnern(V, G, 0.01)) continue;
    const double fern[2] = {V[0] + 1e9 * std::cos(rad(richtung)),
                            V[1] + 1e9 * std::sin(rad(richtung))};
    tPolarStrecke s{};
    if (!bPolarStreckeAusPunkten(V, fern, &s)) continue;
    double B1[2], B0[2];
    const bool mit1 = bVersatzlinieRandpunkt(1, &s, 0, G, B1) != 0;
    const bool mit0 = bVersatzlinieRandpunkt(0, &s, 0, G, B0) != 0;
    const double t1 = mit1 ? kantenPunktAbstand(V, B1) : 1e30;
    const double t0 = mit0 ? kantenPunktAbstand(V, B0) : 1e30;
    const double* B = t1 - 0.01 <= t0 ? B1 : B0;
    const double t = t1 - 0.01 <= t0 ? t1 : t0;
    if (t < D + 0.01 && t > 0.01) {
      const double ux = (B[0] - V[0]) / t, uy = (B[1] - V[1]) / t;
      punkt[0] += (t + 30) * ux;
      punkt[1] += (t + 30) * uy;
      *versatz = t;
      return;
    }
    if (ende == 0 && t < D + 0.01) return;
  }
}

// The grid of the neighbour face: the local x of its first rafter and the
// distance to the next one off that rafter's line.
void SparrenrasterUebernehmen(int32_t f, int32_t nachbar, double xT, double yT,
                              DACH_Struktur* d, double* start, double* abstand,
                              int32_t* gefunden, int32_t* err) {
  *gefunden = 0;
  double d1, d2;
  DachFlaecheRichtung(f, d, &d1, err);
  DachFlaecheRichtung(nachbar, d, &d2, err);
  if (*err) return;
  int32_t r1 = -1, r2 = -1;
  double a1[3] = {}, e1[3] = {};
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b = holz::balken(i, d, err);
    if (!b.roh()) return;
    if (b.lArt() != BALKEN_SPARREN || b.lFlaeche() != nachbar) continue;
    double p[3];
    b.anfang(p);
    if (r1 < 0) {
      r1 = i;
      b.anfang(a1);
      b.ende(e1);
      continue;
    }
    if (std::fabs(dPunktGeradeAbstand2D(a1[0], a1[1], e1[0], e1[1], p[0], p[1])) >= 0.001) {
      r2 = i;
      break;
    }
  }
  if (r1 < 0 || r2 < 0) return;
  const double richtung = holz::balken(r1, d, err).fRichtung();
  double a;
  if (std::fabs(std::fabs(d1 - d2) - 180) < 0.001)
    a = richtung - 90 + 180;
  else if (std::fabs(d1 - d2) < 0.001)
    a = richtung - 90;
  else
    return;
  if (a < 0) a += 360;
  auto u = [&](int32_t i) {
    double p[3];
    holz::balken(i, d, err).anfang(p);
    return (p[0] - xT) * std::cos(rad(a)) + (p[1] - yT) * std::sin(rad(a));
  };
  *start = u(r1);
  *abstand = std::fabs(u(r2) - u(r1));
  *gefunden = 1;
}

// The outlines of the partial faces of f, in f's local frame, as holes.
void VerfallungsflaechenHinzufuegen(int32_t f, const Rahmen& m, DACH_Struktur* d,
                                    std::vector<holz::Liste>& listen, int32_t* err) {
  for (int32_t i = 0; i < holz::anzahlFlaechen(d); ++i) {
    const Dachflaeche& t = d->Eindeckung->Flaechen[i];
    if (i == f || t.Typ != OEFFNUNG_KONSTRUKTION || t.Gueltig == 0 || t.Vater != f) continue;
    const int32_t n = t.AnzahlKanten;
    holz::Liste roh;
    std::vector<double> versatz(size_t(std::max(n, 1)), 0.0);
    if (n < 1 || !roh.anlegen(n)) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return;
    }
    roh.l.lAnzahl = n;
    for (int32_t k = 0; k < n; ++k) {
      Dachkante* e = holz::kante(t.ErsteKante + k, d, err);
      double p[3];
      if (!e || !holz::punkt(e->Anfang, d, p, err)) return;
      m.lokal(p[0], p[1], &roh.l.pPunkte[k].dX, &roh.l.pPunkte[k].dY);
#ifdef ROOFGEN_OLDER
      versatz[size_t(k)] = e->Typ == TRAUFE ? 1.99 : e->Typ == OEFFNUNG ? 1.0 : 0.0;
#else
      versatz[size_t(k)] = e->Typ == TRAUFE ? 1.99 : 0.0;
#endif
    }
    holz::Liste neu;
    int32_t status = 1;
    if (neu.anlegen(n)) PolyListeVersetzen(&roh.l, versatz.data(), &neu.l, &status);
    listen.push_back(status == 0 && neu.l.lAnzahl == n ? std::move(neu) : std::move(roh));
  }
}

}  // namespace

extern "C" {

double dKantenRichtung(int32_t kante, DACH_Struktur* d, int32_t* err) {
  Dachkante* e = holz::kante(kante, d, err);
  double a[3], b[3];
  if (!e || !holz::punkt(e->Anfang, d, a, err) || !holz::punkt(e->Ende, d, b, err)) return 499;
  const double eps = dGeoEpsilon();
  if (std::fabs(b[0] - a[0]) <= eps && std::fabs(b[1] - a[1]) <= eps) return 499;
  double w = std::atan2(b[1] - a[1], b[0] - a[0]) * kGrad;
  if (w < 0) w += 360;
  if (w >= 360) w -= 360;
  return w;
}

double dKantenSchnittwinkel(int32_t kante, DACH_Struktur* d) {
  int32_t err = 0;
  Dachkante* e = holz::kante(kante, d, &err);
  if (!e || e->Flaeche < 0 || e->Nachbar < 0) return 500;
  Dachflaeche* f1 = holz::flaeche(e->Flaeche, d, &err);
  Dachflaeche* f2 = holz::flaeche(e->Nachbar, d, &err);
  if (!f1 || !f2 || f1->Neigung > 499 || f2->Neigung > 499) return 500;
  tPolarStrecke l[2];
  const double s[2] = {f1->Neigung, f2->Neigung};
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(std::cos(rad(s[k]))) < dGeoEpsilon()) return 500;
    l[k] = {0, -100 / std::cos(rad(s[k])), 100, s[k], 0, 0};
  }
  double x[2];
  if (!bPolarGeradenSchnittpunkt(&l[0], &l[1], x)) return 500;
  double w = std::atan2(-x[1], -x[0]) * kGrad;
  const double eps = dGeoEpsilon();
  if (std::fabs(w) <= eps) w = 0;
  if (w < -eps) w += 360;
  return w;
}

int32_t bRasterpunktMerken(double x, double y, double* liste, int32_t* anzahl,
                           double toleranz) {
  for (int32_t i = 0; i < *anzahl; ++i)
    if (std::fabs(liste[2 * i] - x) <= toleranz) return 0;
  liste[2 * *anzahl] = x;
  liste[2 * *anzahl + 1] = y;
  ++*anzahl;
  return 1;
}

void GaubenflaecheBegrenzung(int32_t flaeche, DACH_Struktur* d, tPolyListe* liste,
                             int32_t* err) {
  Dachflaeche* f = holz::flaeche(flaeche, d, err);
  DachGaubenListe* gl = d->Gauben;
  const int32_t gi = f ? f->Gaube : -1;
  if (!f || !gl || gi < 0 || gi >= gl->Anzahl || !gl->Gauben || !gl->Gauben[gi] || !gl->Arbeit ||
      !gl->Arbeit[gi] || !bPolyListeAnlegen(4, liste)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  const double breite = gl->Gauben[gi]->dBreite;
  const double ecken[4][3] = {{0, 0, 0}, {breite, 0, 0}, {breite, 100000, 0}, {0, 100000, 0}};
  liste->lAnzahl = 4;
  for (int k = 0; k < 4; ++k) {
    double p[3];
    GeoPunktTransformieren(ecken[k], &gl->Arbeit[gi]->tDormerZuWelt, p);
    liste->pPunkte[k].dX = p[0];
    liste->pPunkte[k].dY = p[1];
  }
}

int32_t lRasterNachbarflaeche(int32_t f, DACH_Struktur* d) {
  int32_t err = 0;
  int32_t c = f, kandidat = -1;
  bool erstes = true;
  for (int32_t schritt = 0; schritt < 20; ++schritt) {
    Dachflaeche* fc = holz::flaeche(c, d, &err);
    if (!fc) return -1;
    if (c != f && fc->HolzVerlegt) return c;
    double richtung;
    DachFlaecheRichtung(c, d, &richtung, &err);
    if (err) return -1;
    const Dachkante *first = nullptr, *traufe = nullptr, *knick = nullptr, *anders = nullptr,
                    *gleich = nullptr;
    for (int32_t k = 0; k < fc->AnzahlKanten; ++k) {
      const int32_t ki = fc->ErsteKante + k;
      Dachkante* e = holz::kante(ki, d, &err);
      if (!e) return -1;
      const int32_t t = std::abs(e->Typ);
      if (t == FIRST && !first) first = e;
      if (t == TRAUFE && !traufe) traufe = e;
      if (t == AUFSCHIEBUNG && !knick) knick = e;
      if (t == DACHBRUCH) {
        const double r = dKantenRichtung(ki, d, &err);
        if (std::fabs(r - richtung) >= 0.01) {
          if (!anders) anders = e;
        } else if (!gleich) {
          gleich = e;
        }
      }
    }
    int32_t besuch = -1;
    if (c == f && gleich) {
      kandidat = gleich->Nachbar;
    } else if (first && erstes) {
      if (!traufe) {
        if (!gleich) return -1;
        besuch = first->Nachbar;
        erstes = false;
      } else if (first->Flaeche == f) {
        besuch = first->Nachbar;
      } else {
        kandidat = c;
      }
    } else if (knick) {
      if (!traufe) return -1;
      kandidat = knick->Nachbar;
    } else if (anders && erstes) {
      if (!traufe) {
        if (!gleich) return -1;
        besuch = anders->Nachbar;
      } else if (c == f) {
        besuch = anders->Nachbar;
      } else {
        kandidat = anders->Nachbar;
      }
    } else if (!traufe) {
      if (erstes || !gleich || (!anders && !first)) return -1;
      besuch = gleich->Nachbar;
    } else if (erstes) {
      return -1;
    } else {
      if (!anders) return -1;
      kandidat = traufe->Flaeche;
    }
    if (kandidat != -1) return kandidat;
    if (besuch < 0) return -1;
    c = besuch;
  }
  return -1;
}

namespace {

// The face's edges with their end points, in the order of the face.
struct FlaechenKanten {
  std::vector<Dachkante> kanten;
  std::vector<std::array<double, 3>> anf, end;
};

bool KantenLesen(int32_t n, int32_t erste, DACH_Struktur* d, FlaechenKanten& fk, int32_t* err) {
  std::vector<Dachkante>& kanten = fk.kanten;
  std::vector<std::array<double, 3>>& anf = fk.anf;
  std::vector<std::array<double, 3>>& end = fk.end;
  for (int32_t k = 0; k < n; ++k) {
    Dachkante* ke = holz::kante(erste + k, d, err);
    std::array<double, 3> a{}, b{};
    if (!ke || !holz::punkt(ke->Anfang, d, a.data(), err) || !holz::punkt(ke->Ende, d, b.data(), err)) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return false;
    }
    kanten.push_back(*ke);
    anf.push_back(a);
    end.push_back(b);
  }
  return true;
}

// The rafters along the grid's pieces, from the eaves side up the slope.
bool SparrenLegen(int32_t f, DACH_Struktur* d, const HolzEinstellungen& e, const std::vector<tPolarStrecke>& stuecke,
                  const Rahmen& m, double z0, double richtung, double s, int32_t* err) {
  const double tanS = std::tan(rad(s)), cosS = std::cos(rad(s));
  for (const tPolarStrecke& st : stuecke) {
    double a1 = st.dWinkelAnfang, a2 = st.dWinkelEnde;
    auto eckig = [](double w) {
      const double c = std::fabs(std::cos(rad(w)));
      return c <= 0.173648 || c >= 0.999999;
    };
    if (eckig(a1)) a1 = 0;
    if (eckig(a2)) a2 = 0;
    double u = st.dX, v = st.dY, L = st.dLaenge;
    const double cw = std::cos(rad(st.dWinkel)), sw = std::sin(rad(st.dWinkel));
    if (a1 != 0) {
      const double k = std::fabs(e.dGratsparrenBreite() / std::cos(rad(a1))) / 2;
      u += k * cw;
      v += k * sw;
      L -= k;
    }
    if (a2 != 0) L -= std::fabs(e.dGratsparrenBreite() / std::cos(rad(a2))) / 2;
    if (L < 2.0) continue;
    double A[3], E[3];
    m.welt(u, v, &A[0], &A[1]);
    A[2] = tanS * v + z0;
    const double r = richtung + st.dWinkel;
    E[0] = A[0] + L * std::cos(rad(r));
    E[1] = A[1] + L * std::sin(rad(r));
    E[2] = A[2] + tanS * L;
    int32_t fehler = 1;
    Dachbalken* roh = pDachBalkenZeiger(d->AnzahlBalken, d, &fehler);
    if (!roh || fehler) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return false;
    }
    DACH_Balken b(roh);
    b.endenLeeren();
    b.lArt(BALKEN_SPARREN);
    b.lFlaeche(f);
    b.setzeAnfang(A);
    b.setzeEnde(E);
    b.fLaenge(L / cosS);
    b.fRichtung(r);
    b.fNeigung(s);
    b.fDrehung(0);
    b.fBreite(e.dSparrenBreite());
    b.fHoehe(e.dSparrenDicke());
    b.fSchnittAnfang(-a1);
    b.fSchnittEnde(-a2);
    b.fTraufAbstand(1000000.0);
    b.fKopfWinkel(90);
    traufende(b, s, e);
    ++d->AnzahlBalken;
  }
  return true;
}

// The ends of the rafters just laid: the top cut at kinks to a steeper face,
// the eaves each belongs to, plain cuts at slope breaks, plain feet inside
// a dormer's opening.
void SparrenEndenAnpassen(int32_t f, const Dachflaeche* fl, DACH_Struktur* d, const HolzEinstellungen& e,
                          const FlaechenKanten& fk, int32_t n, int32_t erste, double s, int32_t ersterNeuer,
                          int32_t* err) {
  const double eps = dGeoEpsilon();
  const double tanS = std::tan(rad(s)), cosS = std::cos(rad(s));
  const std::vector<Dachkante>& kanten = fk.kanten;
  const std::vector<std::array<double, 3>>& anf = fk.anf;
  const std::vector<std::array<double, 3>>& end = fk.end;
  auto neue = [&](auto&& tun) {
    for (int32_t i = ersterNeuer; i < d->AnzahlBalken; ++i) {
      DACH_Balken b(&d->Balken[i]);
      tun(b);
    }
  };

  // Kinks to a steeper upper face: the top cut follows it.
  for (int32_t k = 0; k < n; ++k) {
    const Dachkante& ke = kanten[size_t(k)];
    if (ke.Typ != AUFSCHIEBUNG || ke.Nachbar < 0) continue;
    Dachflaeche* andere = holz::flaeche(ke.Nachbar, d, err);
    if (!andere) return;
    if (andere->Neigung - s < 10 || andere->Neigung > 499) continue;
    const double neig = andere->Neigung;
    neue([&](DACH_Balken& b) {
      double p[3];
      b.ende(p);
      if (bPunktAufStrecke2D(p[0], p[1], anf[size_t(k)][0], anf[size_t(k)][1], end[size_t(k)][0],
                             end[size_t(k)][1], 0.001))
        b.fKopfWinkel(neig);
    });
  }
  // The eaves line each rafter belongs to.
  std::vector<int32_t> traufen;
  for (int32_t k = 0; k < n; ++k)
    if (std::abs(kanten[size_t(k)].Typ) == TRAUFE) traufen.push_back(k);
  if (!traufen.empty())
    neue([&](DACH_Balken& b) {
      double p[3];
      b.anfang(p);
      int32_t beste = traufen[0];
      double bestAbstand = 1e300;
      if (traufen.size() > 1)
        for (int32_t k : traufen) {
          const double dk = std::min(dPunktAbstand3D(p, anf[size_t(k)].data()),
                                     dPunktAbstand3D(p, end[size_t(k)].data()));
          if (dk < bestAbstand - eps) {
            bestAbstand = dk;
            beste = k;
          }
        }
      const double t = dPunktGeradeAbstand2D(anf[size_t(beste)][0], anf[size_t(beste)][1],
                                             end[size_t(beste)][0], end[size_t(beste)][1], p[0], p[1]);
      b.fTraufAbstand(t);
      if (std::fabs(t) < 0.1 && std::fabs(cosS) >= eps) {
        const double r = rad(b.fRichtung());
        p[0] += 2 * std::cos(r);
        p[1] += 2 * std::sin(r);
        p[2] += 2 * tanS;
        b.setzeAnfang(p);
        b.fLaenge(b.fLaenge() - 2 / cosS);
      }
    });
  // Slope breaks: plain cuts along the break line.
  for (int32_t k = 0; k < n; ++k) {
    if (std::abs(kanten[size_t(k)].Typ) != DACHBRUCH) continue;
    const double w = dKantenSchnittwinkel(erste + k, d);
    if (w > 499) continue;
    auto aufKante = [&](const double* p) {
      return bPunktAufStrecke2D(p[0], p[1], anf[size_t(k)][0], anf[size_t(k)][1], end[size_t(k)][0],
                                end[size_t(k)][1], 0.01) != 0;
    };
    neue([&](DACH_Balken& b) {
      double p[3], q[3];
      b.anfang(p);
      b.ende(q);
      if (aufKante(p)) {
        b.fTraufAbstand(0);
        b.fFussTiefe(e.dSparrenDicke() - 0.1);
        b.fFussWinkel(w);
        b.fFussNeigung(0);
      }
      if (aufKante(q)) b.fKopfWinkel(w);
    });
  }
  // Rafters starting inside a dormer's opening get a plain foot.
  DachGaubenListe* gl = d->Gauben;
  if (fl->Typ == EINDECKUNG && gl && gl->Gauben && gl->Arbeit)
    for (int32_t gi = 0; gi < gl->Anzahl; ++gi) {
      const GAUBE* g = gl->Gauben[gi];
      const tGaubenFlaechen* w = gl->Arbeit[gi];
      if (!g || !w || g->lVaterFlaeche != f) continue;
      const tGaubenFlaeche* loch = nullptr;
      for (int32_t j = 0; j < w->lAnzahl && !loch; ++j)
        if (w->pFlaechen[j].lArt == GF_LOCH && w->pFlaechen[j].pAussen &&
            w->pFlaechen[j].lAnzahlPunkte >= 3)
          loch = &w->pFlaechen[j];
      if (!loch) continue;
      holz::Liste ol;
      if (!ol.anlegen(loch->lAnzahlPunkte)) continue;
      ol.l.lAnzahl = loch->lAnzahlPunkte;
      for (int32_t k = 0; k < loch->lAnzahlPunkte; ++k) {
        double q[3];
        GeoPunktTransformieren(loch->pAussen[k], &w->tDormerZuWelt, q);
        ol.l.pPunkte[k].dX = q[0];
        ol.l.pPunkte[k].dY = q[1];
      }
      neue([&](DACH_Balken& b) {
        double p[3];
        b.anfang(p);
        if (!bPunktInPolyListe(p, &ol.l, 0.001)) return;
        b.fFussTiefe(0.1);
        b.fFussWinkel(90);
        b.fFussNeigung(0);
        b.fTraufAbstand(0);
      });
    }
}

}  // namespace

void SparrenAufFlaecheVerlegen(int32_t f, const tPolyListe* G, DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  const double eps = dGeoEpsilon();
  Dachflaeche* fl = holz::flaeche(f, d, err);
  if (!fl || fl->AnzahlKanten < 2) return;
  const int32_t n = fl->AnzahlKanten, erste = fl->ErsteKante;
  const double D = e.bPfettenkoepfeSichtbar() == 1
                       ? e.dAbstandErsterSparren() + e.dSparrenBreite() + 2.0
                       : e.dMaxUeberstandFreitragend();
  const double s = fl->Neigung;
  if (std::fabs(std::cos(rad(s))) < 0.09) return;
  double richtung;
  DachFlaecheRichtung(f, d, &richtung, err);
  if (*err) return;

  FlaechenKanten fk;
  if (!KantenLesen(n, erste, d, fk, err)) return;
  const std::vector<Dachkante>& kanten = fk.kanten;
  const std::vector<std::array<double, 3>>& anf = fk.anf;
  const std::vector<std::array<double, 3>>& end = fk.end;
  double P0[3] = {0, 0, 0};
  for (int32_t k = 0; k < n; ++k)
    if (std::abs(kanten[size_t(k)].Typ) == TRAUFE) {
      std::copy(anf[size_t(k)].begin(), anf[size_t(k)].end(), P0);
      break;
    }
  double z0;
  if (!holz::ebenenHoehe(f, d, P0[0], P0[1], &z0)) return;
  const Rahmen m(P0[0], P0[1], richtung);

  holz::Liste umriss;
  if (!umriss.anlegen(n)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  umriss.l.lAnzahl = n;
  for (int32_t k = 0; k < n; ++k)
    m.lokal(anf[size_t(k)][0], anf[size_t(k)][1], &umriss.l.pPunkte[k].dX, &umriss.l.pPunkte[k].dY);
  const double w2 = e.dSparrenBreite() / 2;
  if (w2 < 0.01) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }

  // Verge offsets and the grid points remembered at the verges.
  std::vector<double> versatz(size_t(n), 0.0);
  std::vector<double> raster(size_t(4 * n + 2) * 2);
  int32_t anzahlRaster = 0;
  // A face with a dormer's hole reaches it through a slit (an edge there
  // and the same edge back): the slit is no verge and bounds nothing.
  std::vector<bool> schlitz(size_t(n), false);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t v = 0; v < n && !schlitz[size_t(k)]; ++v)
      schlitz[size_t(k)] = v != k && dPunktAbstand3D(anf[size_t(v)].data(), end[size_t(k)].data()) <= 0.01 &&
                           dPunktAbstand3D(end[size_t(v)].data(), anf[size_t(k)].data()) <= 0.01;
  for (int32_t k = 0; k < n; ++k)
    if (kanten[size_t(k)].Typ == ORTGANG && !schlitz[size_t(k)]) versatz[size_t(k)] += 0.01 - w2;
  const int32_t nb = lRasterNachbarflaeche(f, d);
  // One pass over the eaves, ridge and kink edges: at each end point a verge
  // that meets it gets the offset of the point against G; with a substitute
  // edge the offset is that of the substitute's start (first point) or end
  // (second point) instead. True once a positive offset was taken.
  bool genommen = false;
  auto durchgang = [&](int32_t ersatz, const double* ersatzAnfang, const double* ersatzEnde) {
    for (int32_t k = 0; k < n; ++k) {
      if (!istTyp(kanten[size_t(k)].Typ, {1, 3, -3, 2, -2})) continue;
      for (int ende = 0; ende < 2; ++ende) {
        double p[3];
        std::copy_n((ende == 0 ? anf : end)[size_t(k)].begin(), 3, p);
        for (int32_t v = 0; v < n; ++v) {
          if (v == k || std::abs(kanten[size_t(v)].Typ) != ORTGANG || schlitz[size_t(v)]) continue;
          if (dPunktAbstand3D(p, anf[size_t(v)].data()) > 0.01 &&
              dPunktAbstand3D(p, end[size_t(v)].data()) > 0.01)
            continue;
          double q[3] = {p[0], p[1], p[2]}, o = 0;
          if (ersatz >= 0) std::copy_n(ende == 0 ? ersatzAnfang : ersatzEnde, 3, q);
          OrtgangVersatzBerechnen(ersatz >= 0 ? ersatz : erste + v, G, D, richtung, d, q, &o, err);
          if (*err) return;
          double u, w;
          m.lokal(q[0], q[1], &u, &w);
          if (bRasterpunktMerken(u, w, raster.data(), &anzahlRaster, 0.001) && std::fabs(o) > 0.01) {
            versatz[size_t(v)] = -o;
            if (o > 0.01) genommen = true;
          }
          break;
        }
      }
    }
  };
  durchgang(-1, nullptr, nullptr);
  if (*err) return;
#ifdef ROOFGEN_OLDER
  // No verge offset of its own: the last ridge of the grid neighbour stands
  // in for the face's verge points, once.
  if (!genommen && nb >= 0) {
    const Dachflaeche* nf = holz::flaeche(nb, d, err);
    if (!nf) return;
    int32_t ersatz = -1;
    for (int32_t k = 0; k < nf->AnzahlKanten; ++k) {
      const Dachkante* ke = holz::kante(nf->ErsteKante + k, d, err);
      if (!ke) return;
      if (std::abs(ke->Typ) == FIRST) ersatz = nf->ErsteKante + k;
    }
    if (ersatz >= 0) {
      const Dachkante* ke = holz::kante(ersatz, d, err);
      double a[3], b[3];
      if (!ke || !holz::punkt(ke->Anfang, d, a, err) || !holz::punkt(ke->Ende, d, b, err)) return;
      durchgang(ersatz, a, b);
      if (*err) return;
    }
  }
#endif
  {
    holz::Liste neu;
    int32_t status = 1;
    if (neu.anlegen(n)) PolyListeVersetzen(&umriss.l, versatz.data(), &neu.l, &status);
    if (status == 0 && neu.l.lAnzahl == n) umriss = std::move(neu);
  }
  std::vector<holz::Liste> loecher;
  VerfallungsflaechenHinzufuegen(f, m, d, loecher, err);
  if (*err) return;
  std::vector<tPolyListe*> listen{&umriss.l};
  int32_t ecken = n;
  for (holz::Liste& l : loecher) {
    listen.push_back(&l.l);
    ecken += l.l.lAnzahl;
  }

  double minX = 1e300, maxX = -1e300;
  for (int32_t k = 0; k < umriss.l.lAnzahl; ++k) {
    minX = std::min(minX, umriss.l.pPunkte[k].dX);
    maxX = std::max(maxX, umriss.l.pPunkte[k].dX);
  }
  double a = e.dMaxSparrenabstand();
  double x0 = (minX + maxX) / 2;
  const double h = w2 + e.dAbstandErsterSparren();
  bool uebernommen = false;
  if (nb >= 0) {
    double start = 0, abstand = 0;
    int32_t gefunden = 0;
    SparrenrasterUebernehmen(f, nb, P0[0], P0[1], d, &start, &abstand, &gefunden, err);
    if (*err) return;
    // A neighbour grid closer than the smallest spacing is not taken.
    if (gefunden && abstand >= kMinAbstand) {
      x0 = start;
      a = abstand;
      uebernommen = true;
    }
  }
  if (!uebernommen) {
    if (anzahlRaster == 0) {
      x0 += a / 2;
    } else if (anzahlRaster == 1) {
      const double p = raster[0];
      x0 = std::fabs(maxX - p) - eps <= std::fabs(p - minX) ? p - h : p + h;
    } else {
      double pmin = 1e300, pmax = -1e300;
      for (int32_t i = 0; i < anzahlRaster; ++i) {
        pmin = std::min(pmin, raster[size_t(2 * i)]);
        pmax = std::max(pmax, raster[size_t(2 * i)]);
      }
      const double k = std::trunc((pmax - pmin - 2 * h) / a);
      if (k > 3) {
        a = (pmax - pmin - 2 * h) / (k + 1);
        x0 = pmin + h;
      }
    }
  }
  // The grid reaches both ends of the face by whole steps of its own spacing.
  const double lo = x0 - (std::trunc((x0 - minX) / a) + 2) * a;
  const double hi = x0 + (std::trunc((maxX - x0) / a) + 2) * a + 0.1;

  // The grid's pieces, at most as many as the written rule makes room for
  // (three per spacing over the face's width, and two) and never more than
  // kMaxStuecke: a face far wider than any roof (a sliver's mitred eaves
  // reach 200 km out) would otherwise lay a million rafters, and the rafter
  // table, grown block by block, is copied whole at every block wherever
  // the allocator cannot grow it in place (the sanitizers' allocator never
  // does), so that the same face took minutes there and 0.6 s here.
  // The written rule walks the lines while fewer pieces are stored than
  // there is room for and not more than 2,000; we differ in two safer
  // details: the pieces of the last line past that bound are dropped (the
  // room would overflow), and the lines are bounded too, since a line clear
  // of the face adds no piece and x += a stops moving where a is below the
  // rounding of x.
  const double breite = std::trunc((maxX - minX) / a);
  const size_t platz = breite < double(kMaxStuecke) ? size_t(3 * breite + 2) : kMaxStuecke;
  std::vector<tPolarStrecke> stuecke;
  std::vector<tPolarStrecke> zeile(size_t(ecken / 2 + 2));
  const size_t hoechstens = std::min(platz, kMaxStuecke);
  size_t linien = 0;  // a line clear of the face cuts nothing: the lines are bounded too
  for (double x = lo; x < hi && stuecke.size() < hoechstens && linien < 2 * kMaxStuecke + 8; x += a, ++linien) {
    int32_t anzahl = 0;
    tPolarStrecke* p = zeile.data();
    PolyListenLinienSchnitte(x, 0, 90, int32_t(listen.size()), listen.data(), e.dSparrenBreite(),
                             &anzahl, &p);
    const size_t nimm = std::min(size_t(anzahl), hoechstens - stuecke.size());
    stuecke.insert(stuecke.end(), zeile.begin(), zeile.begin() + nimm);
  }

  const int32_t ersterNeuer = d->AnzahlBalken;
  if (!SparrenLegen(f, d, e, stuecke, m, z0, richtung, s, err)) return;
  SparrenEndenAnpassen(f, fl, d, e, fk, n, erste, s, ersterNeuer, err);
}

void SparrenAutomatischVerlegen(DACH_Struktur* d, int32_t* err) {
  const HolzEinstellungen e(d);
  if (e.bMitSparren() != 1) return;
  // The grid walks the face in steps of the spacing: a spacing below one
  // centimetre (or not a number) would never end.
  if (!(e.dMaxSparrenabstand() >= kMinAbstand)) {
    kq_message("Nep\xF8\xEDpustn\xE1 rozte\xE8 krokv\xED!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  const int32_t nf = holz::anzahlFlaechen(d);
  std::vector<int32_t> firste(size_t(nf), 0);
  int32_t meiste = 1;
  for (int32_t i = 0; i < nf; ++i) {
    const Dachflaeche& f = d->Eindeckung->Flaechen[i];
    if (f.Typ == GAUBE_FLAECHE || f.Modus == 2) continue;
    for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
      Dachkante* ke = holz::kante(f.ErsteKante + k, d, err);
      if (!ke) {
        kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
        return;
      }
      if (std::abs(ke->Typ) == FIRST) ++firste[size_t(i)];
    }
    meiste = std::max(meiste, firste[size_t(i)]);
  }
  std::vector<int32_t> folge;
  for (int32_t c = meiste; c >= 0; --c)
    for (int32_t i = 0; i < nf; ++i) {
      const Dachflaeche& f = d->Eindeckung->Flaechen[i];
      if (f.Typ == EINDECKUNG && f.Modus != 2 && firste[size_t(i)] == c) folge.push_back(i);
    }
  for (int32_t i = 0; i < nf; ++i) {
    const Dachflaeche& f = d->Eindeckung->Flaechen[i];
    if (f.Typ == GAUBE_FLAECHE && f.Modus != 2) folge.push_back(i);
  }
  // The limit of plane faces: the ground plan in the older library (so that
  // its verge rule acts on them too), none in the newer one.
  holz::Liste ebeneGrenze;
#ifdef ROOFGEN_OLDER
  if (!holz::konturListe(d, &ebeneGrenze.l, "HlzKoSpa", __LINE__)) {
    *err = 1;
    return;
  }
#endif
  for (int32_t i : folge) {
    Dachflaeche& f = d->Eindeckung->Flaechen[i];
    if (f.HolzVerlegt || f.Modus == 2) continue;
    if (f.Typ == EINDECKUNG) {
      SparrenAufFlaecheVerlegen(i, &ebeneGrenze.l, d, err);
      d->Eindeckung->Flaechen[i].HolzVerlegt = 1;
    } else {
      holz::Liste grenze;
      GaubenflaecheBegrenzung(i, d, &grenze.l, err);
      if (!*err) SparrenAufFlaecheVerlegen(i, &grenze.l, d, err);
    }
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return;
    }
  }
}

}  // extern "C"
