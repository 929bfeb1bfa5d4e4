// Cutting dormers into the roof: their faces join the face table as faces of
// dormer kinds, the opening becomes a hole in the parent face, and the plan
// outlines join the roof's plan contour. Also the dormer steps of a roof's
// recomputation.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gaube.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "roofgenx.h"
#include "tessel.h"

using gaube::V;

namespace {

constexpr const char* kQuelle = "GaubSchnitt";

struct Abbildung {
  int32_t dachArt, stil;
  bool mitVater, punkteBehalten;
};

// Roof face for a dormer face kind in its pass; dachArt 0: not in the table.
Abbildung abbildung(int32_t art) {
  switch (art) {
    case GF_DECKUNG: return {GAUBE_FLAECHE, 0, false, false};
    case GF_BAND_DECKUNG: return {GAUBE_FLAECHE, 1, false, false};
    case GF_BAND_FLUEGEL: return {GAUBE_FLAECHE, 2, false, false};
    case GF_LOCH: return {OEFFNUNG_EINDECKUNG, 0, true, true};
    case GF_OEFFNUNG: return {OEFFNUNG_KONSTRUKTION, 0, true, false};
    case GF_UNTERSEITE: return {GAUBEN_INNENAUSBAU, 0, false, false};
    case GF_BAND_UNTERSEITE: return {GAUBEN_INNENAUSBAU, 1, false, false};
    case GF_OEFFNUNG_UMGEKEHRT: return {OEFFNUNG_INNENAUSBAU, 0, true, true};
    case 5:
    case GF_FRONTWAND: return {GAUBEN_INNENAUSBAU, 0, false, false};
    default: return {0, 0, false, false};
  }
}

V inWelt(const tGaubenFlaechen* w, const double* p) {
  V q;
  GeoPunktTransformieren(p, &w->tDormerZuWelt, q.data());
  return q;
}

// Appends one roof face through the corners (plan coordinates).
int32_t flaecheAnhaengen(DACH_Struktur* dach, const std::vector<V>& ecken, int32_t art, int32_t stil,
                         int32_t vater, int32_t gaube, int32_t marke, int32_t* err) {
  DachGeometrie& geo = *dach->Eindeckung;
  const int32_t index = geo.AnzahlFlaechen;
  Dachflaeche* f = pDachFlaechenZeiger(index, dach, err);
  if (*err) return -1;
  heap_free(f->Daten);
  *f = Dachflaeche{};
  f->Typ = art;
  f->Modus = stil;
  f->ErsteKante = geo.AnzahlKanten;
  f->AnzahlKanten = int32_t(ecken.size());
  f->KnickNummer = f->Seite = -1;
  f->Vater = vater;
  f->Gaube = gaube;
  f->Marke = marke;
  f->Gueltig = 1;
  ++geo.AnzahlFlaechen;
  const int32_t erster = geo.AnzahlPunkte;
  const int32_t n = int32_t(ecken.size());
  for (int32_t j = 0; j < n; ++j) {
    Dachpunkt* p = pDachPunktZeiger(geo.AnzahlPunkte, dach, err);
    if (*err) return -1;
    *p = {ecken[size_t(j)][0], ecken[size_t(j)][1], ecken[size_t(j)][2]};
    ++geo.AnzahlPunkte;
    Dachkante* e = pDachKantenZeiger(geo.AnzahlKanten, dach, err);
    if (*err) return -1;
    const int32_t partner = e->Partner;
    *e = Dachkante{0, erster + j, j + 1 < n ? erster + j + 1 : erster, -1, -1, -1, partner};
    ++geo.AnzahlKanten;
  }
  double normale[3];
  int32_t fehler = 0;
  Dachflaeche& neu = geo.Flaechen[index];
  if (!bDachFlaecheNormaleBerechnen(index, dach, normale, &fehler) || fehler) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  for (int k = 0; k < 3; ++k) neu.Normale[k] = normale[k];
  neu.Neigung = dDachFlaecheNeigung(index, dach, &fehler);
  if (fehler || neu.Neigung > 499) {
    *err = 1;
    return -1;
  }
  neu.Flaeche = DachFlaecheBruttoFlaeche(index, dach);
  return index;
}

// The lowest point as the start: a point lower than the next by 0.001 or
// more becomes the start when it lies below the lowest so far; of two level
// neighbours the first, and the walk skips the second.
int32_t tiefsterStart(const std::vector<V>& r) {
  const int32_t n = int32_t(r.size());
  double tief = 1e100;
  int32_t start = 0;
  for (int32_t i = 0; i < n;) {
    const double z = r[size_t(i)][2], zn = r[size_t((i + 1) % n)][2];
    if (std::fabs(z - zn) >= 0.001) {
      if (z < tief - 1e-6) {
        tief = z;
        start = i;
      }
      ++i;
    } else {
      if (z < tief + 1e-6 && z < tief) {
        tief = z;
        start = i;
      }
      i += 2;
    }
  }
  return start;
}

tGaubenFlaeche* schnittFlaeche(GAUBE* g, tGaubenFlaechen* w);

}  // namespace

extern "C" {

void GaubenFlaechenInsDach(int32_t art, GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach,
                           int32_t* err) {
  const Abbildung a = abbildung(art);
  if (a.dachArt == 0) {
    kq_message("Nep\xF8\xEDpustn\xFD typ!", 0, 0, kQuelle, __LINE__);
    return;
  }
  for (int32_t i = 0; i < w->lAnzahl && *err == 0; ++i) {
    tGaubenFlaeche& f = w->pFlaechen[i];
    const int32_t n = f.lAnzahlPunkte;
    if (f.lArt != art || n < 3 || !f.pAussen) continue;
    if (art == GF_LOCH || art == GF_OEFFNUNG ||
        (art == GF_OEFFNUNG_UMGEKEHRT && dach->InnenausbauBisTraufe == 1))
      if (!bGaubenFlaecheInVaterflaeche(g, dach, i, w)) continue;
    const int32_t vater = a.mitVater ? g->lVaterFlaeche : -1;
    const int32_t marke = f.lMarke == 0 ? 1 : 0;
    std::vector<std::vector<V>> teile;
    if (a.stil == 0) {
      std::vector<V> e;
      for (int32_t k = 0; k < n; ++k) e.push_back(inWelt(w, f.pAussen[k]));
      teile.push_back(e);
    } else {
      const int32_t m = n / 2 - 1;
      const bool umgekehrt = f.pAussen[1][2] < f.pAussen[0][2];
      for (int32_t s = 0; s < m; ++s) {
        if (!umgekehrt)
          teile.push_back({inWelt(w, f.pAussen[s]), inWelt(w, f.pInnen[s]), inWelt(w, f.pInnen[s + 1]),
                           inWelt(w, f.pAussen[s + 1])});
        else
          teile.push_back({inWelt(w, f.pInnen[m - s]), inWelt(w, f.pAussen[m - s]),
                           inWelt(w, f.pAussen[m - s - 1]), inWelt(w, f.pInnen[m - s - 1])});
      }
    }
    for (const std::vector<V>& ecken : teile) {
      const int32_t index = flaecheAnhaengen(dach, ecken, a.dachArt, a.stil, vater, g->lGaubenIndex, marke, err);
      if (*err) return;
      if (art == GF_LOCH || art == GF_OEFFNUNG || art == GF_OEFFNUNG_UMGEKEHRT) f.lDachFlaeche = index;
      if (a.punkteBehalten) {
        auto* p = static_cast<double*>(heap_calloc(size_t(n) * 3, sizeof(double)));
        if (!p) {
          kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
          *err = 1;
          return;
        }
        for (int32_t k = 0; k < n; ++k) {
          const V q = inWelt(w, f.pInnen[k]);
          std::copy(q.begin(), q.end(), p + 3 * k);
        }
        dach->Eindeckung->Flaechen[index].Daten = p;
      }
      if (art == GF_LOCH && g->bAufgesetzt == 0) bDachFlaecheUnterkanteVerschieben(1.0, index, dach);
    }
  }
}

int32_t bDachFlaecheUnterkanteVerschieben(double abstand, int32_t flaeche, DACH_Struktur* dach) {
  int32_t err = 0;
  double richtung = DACH_WINKEL_UNBESTIMMT;
  DachFlaecheRichtung(flaeche, dach, &richtung, &err);
  if (err) return 0;
  if (richtung > 499) return 1;
  Dachflaeche* f = pDachFlaechenZeiger(flaeche, dach, &err);
  if (err) return 0;
  Dachkante* e = pDachKantenZeiger(f->ErsteKante, dach, &err);
  if (err) return 0;
  const int32_t enden[2] = {e->Anfang, e->Ende};
  const double c = std::cos(richtung * std::numbers::pi / 180), s = std::sin(richtung * std::numbers::pi / 180);
  double neu[2][3];
  for (int k = 0; k < 2; ++k) {
    Dachpunkt* p = pDachPunktZeiger(enden[k], dach, &err);
    if (err) return 0;
    // y up the slope is the direction turned by +90 degrees.
    const double x = c * p->X + s * p->Y, y = -s * p->X + c * p->Y - abstand;
    const double q[3] = {c * x - s * y, s * x + c * y, 0}, q2[3] = {q[0], q[1], 100};
    if (!bGeradeDachFlaecheSchnitt(q, q2, flaeche, dach, neu[k])) return 0;
  }
  for (int k = 0; k < 2; ++k) {
    Dachpunkt* p = pDachPunktZeiger(enden[k], dach, &err);
    if (err) return 0;
    *p = {neu[k][0], neu[k][1], neu[k][2]};
  }
  return 1;
}

void GaubeInDachDeckflaechen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err) {
  for (int32_t art : {GF_DECKUNG, GF_BAND_DECKUNG, GF_BAND_FLUEGEL})
    if (*err == 0) GaubenFlaechenInsDach(art, g, w, dach, err);
}

void GaubeInDachOeffnungen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err) {
  for (int32_t art : {GF_LOCH, GF_OEFFNUNG})
    if (*err == 0) GaubenFlaechenInsDach(art, g, w, dach, err);
}

void GaubeInDachUnterflaechen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err) {
  for (int32_t art : {GF_UNTERSEITE, GF_BAND_UNTERSEITE, GF_OEFFNUNG_UMGEKEHRT})
    if (*err == 0) GaubenFlaechenInsDach(art, g, w, dach, err);
}

void GaubeInVaterflaecheSchneiden(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach,
                                  int32_t* err) {
  tGaubenFlaeche* f = schnittFlaeche(g, w);
  // Only an opening that passed its inside test in pass B is cut: an unfit
  // dormer leaves its parent face whole.
  if (!f || f->lDachFlaeche < 0) return;
  GaubenUmrissAusVaterflaecheSchneiden(0, f, g, w, dach, err);
  if (*err) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

}  // extern "C"

namespace {

// The points of R lifted onto the plane through e with normal n, started at
// the lowest; false (*err 1) when a point can't be lifted.
bool punkteHeben(const tPolyListe& R, const double* e, const double* n, std::vector<V>& aus, int32_t* err) {
  std::vector<V> punkte;
  for (int32_t k = 0; k < R.lAnzahl; ++k) {
    const double a[3] = {R.pPunkte[k].dX, R.pPunkte[k].dY, 0}, b[3] = {a[0], a[1], 100};
    V q;
    if (!bGeradeEbeneSchnittpunkt(a, b, e, n, q.data())) {
      *err = 1;
      return false;
    }
    punkte.push_back(q);
  }
  const size_t m = punkte.size();
  const size_t start = size_t(tiefsterStart(punkte));
  aus.clear();
  for (size_t k = 0; k < m; ++k) aus.push_back(punkte[(start + k) % m]);
  return true;
}

// The parent outline P with the hole Q joined in, lifted and started at its
// lowest point; false when the hole can't be joined (nothing is to change).
bool lochVerbinden(tPolyListe* P, tPolyListe* Q, const double* e, const double* n, std::vector<V>& aus,
                   int32_t* err) {
  tPolyListe R{};
  const bool ok = bPolygonMitLochVerbinden(P, Q, &R) != 0 && punkteHeben(R, e, n, aus, err);
  PolyListeFreigeben(&R);
  return ok;
}

// The parent outline P with all the holes joined in, lifted and started as
// lochVerbinden does; the join must keep every corner of P and the holes
// and the bridges' two ends again.
bool loecherVerbinden(tPolyListe* P, std::vector<tPolyListe>& loecher, const double* e, const double* n,
                      std::vector<V>& aus, int32_t* err) {
  std::vector<tPolyListe*> zeiger;
  int32_t summe = P->lAnzahl;
  for (tPolyListe& q : loecher) {
    zeiger.push_back(&q);
    summe += q.lAnzahl + 2;
  }
  tPolyListe R{};
  const bool verbunden = bPolygonMitLoechernVerbinden(P, int32_t(zeiger.size()), zeiger.data(), &R) != 0 &&
                         R.lAnzahl == summe;
  const bool ok = verbunden && punkteHeben(R, e, n, aus, err);
  PolyListeFreigeben(&R);
  return ok;
}

// The dormer face's outline in the plan.
bool planUmriss(const tGaubenFlaeche* f, int32_t seite, const tGaubenFlaechen* w, tPolyListe* Q) {
  const int32_t n = f->lAnzahlPunkte;
  if (!bPolyListeAnlegen(n, Q)) return false;
  for (int32_t k = 0; k < n; ++k) {
    const V q = inWelt(w, seite == 0 ? f->pAussen[k] : f->pInnen[k]);
    Q->pPunkte[k] = {q[0], q[1], 0, 0};
  }
  Q->lAnzahl = n;
  return true;
}

// The first point and normal of a face's plane.
bool ebeneLesen(DACH_Struktur* dach, int32_t flaeche, double* e, double* n) {
  int32_t fehler = 0;
  const Dachflaeche* f = pDachFlaechenZeiger(flaeche, dach, &fehler);
  const Dachkante* e0 = fehler ? nullptr : pDachKantenZeiger(f->ErsteKante, dach, &fehler);
  const Dachpunkt* p0 = fehler ? nullptr : pDachPunktZeiger(e0->Anfang, dach, &fehler);
  if (!p0 || fehler) return false;
  e[0] = p0->X;
  e[1] = p0->Y;
  e[2] = p0->Z;
  for (int k = 0; k < 3; ++k) n[k] = f->Normale[k];
  return true;
}

// The face that a dormer cuts into its parent: kind 3 for a terrace, else 10.
tGaubenFlaeche* schnittFlaeche(GAUBE* g, tGaubenFlaechen* w) {
  const int32_t art = g->lTyp == GAUBE_TERRASSE ? GF_LOCH : GF_OEFFNUNG;
  for (int32_t i = 0; i < w->lAnzahl; ++i)
    if (w->pFlaechen[i].lArt == art && w->pFlaechen[i].lAnzahlPunkte >= 3) return &w->pFlaechen[i];
  return nullptr;
}

// The parent face's new outline: new edges and points appended, the face
// pointed at them.
void umrissSchreiben(int32_t vater, const std::vector<V>& punkte, DACH_Struktur* dach, int32_t* err) {
  const int32_t m = int32_t(punkte.size());
  DachGeometrie& geo = *dach->Eindeckung;
  const int32_t ersteKante = geo.AnzahlKanten, ersterPunkt = geo.AnzahlPunkte;
  for (int32_t k = 0; k < m; ++k) {
    Dachpunkt* p = pDachPunktZeiger(geo.AnzahlPunkte, dach, err);
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return;
    }
    const V& q = punkte[size_t(k)];
    *p = {q[0], q[1], q[2]};
    ++geo.AnzahlPunkte;
    Dachkante* e = pDachKantenZeiger(geo.AnzahlKanten, dach, err);
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return;
    }
    *e = Dachkante{0, k == 0 ? ersterPunkt + m - 1 : ersterPunkt + k - 1, ersterPunkt + k, -1, -1, -1, -1};
    ++geo.AnzahlKanten;
  }
  Dachflaeche& neu = geo.Flaechen[vater];
  neu.ErsteKante = ersteKante;
  neu.AnzahlKanten = m;
  neu.Flaeche = DachFlaecheBruttoFlaeche(vater, dach);
}

}  // namespace

extern "C" {

void GaubenUmrissAusVaterflaecheSchneiden(int32_t seite, tGaubenFlaeche* f, GAUBE* g,
                                          tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err) {
  const int32_t vater = g->lVaterFlaeche;
  if (vater < 0) return;
  tPolyListe P{}, Q{};
  DachFlaecheAlsPolyListe(vater, dach, &P, err);
  if (*err) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  if (!planUmriss(f, seite, w, &Q)) {
    PolyListeFreigeben(&P);
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  double e[3], n[3];
  std::vector<V> punkte;
  const bool eben = ebeneLesen(dach, vater, e, n);
  const bool verbunden = eben && lochVerbinden(&P, &Q, e, n, punkte, err);
  PolyListeFreigeben(&P);
  PolyListeFreigeben(&Q);
  if (!eben) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
  }
  if (verbunden) umrissSchreiben(vater, punkte, dach, err);
}

int32_t bGaubeGrundriss(GAUBE* g, tGaubenFlaechen* w, tPolyListe* out) {
  const tGaubenFlaeche* f = schnittFlaeche(g, w);
  return f && f->lDachFlaeche >= 0 && planUmriss(f, 0, w, out) ? 1 : 0;
}

void GaubenGrundrissVerschneiden(tPolyListe* kontur, int32_t n, tPolyListe** umrisse,
                                 DACH_Struktur* dach, int32_t* err) {
  tPolyListe U{};
  if (!bPolygoneVereinigen(kontur, n, umrisse, &U, 0.1) || U.lAnzahl < 3) {
    PolyListeFreigeben(&U);
    return;
  }
  const double tol = 0.001;
  const int32_t m = U.lAnzahl;
  std::vector<Konturseite> neu(static_cast<size_t>(m));
  bool alle = true;
  auto auf = [&](const tPolyPunkt& a, const tPolyPunkt& b, double ax, double ay, double bx, double by) {
    const double p1[3] = {a.dX, a.dY, 0}, p2[3] = {b.dX, b.dY, 0}, q1[3] = {ax, ay, 0}, q2[3] = {bx, by, 0};
    return bStreckenUeberlappen3D(p1, p2, q1, q2, &tol) != 0;
  };
  for (int32_t k = 0; k < m && alle; ++k) {
    const tPolyPunkt& a = U.pPunkte[k];
    const tPolyPunkt& b = U.pPunkte[(k + 1) % m];
    Konturseite& s = neu[size_t(k)];
    s = Konturseite{};
    bool gefunden = false;
    for (int32_t i = 0; i < dach->AnzahlKonturseiten && !gefunden; ++i) {
      const Konturseite& c = dach->Konturseiten[i];
      const Konturseite& c2 = dach->Konturseiten[(i + 1) % dach->AnzahlKonturseiten];
      if (!auf(a, b, c.X, c.Y, c2.X, c2.Y)) continue;
      s = c;
      s.Knicke = nullptr;
      s.AnzahlKnicke = 0;
      if (c.AnzahlKnicke > 0) {
        s.Knicke = static_cast<Knick*>(heap_calloc(size_t(c.AnzahlKnicke), sizeof(Knick)));
        if (!s.Knicke) break;
        std::copy(c.Knicke, c.Knicke + c.AnzahlKnicke, s.Knicke);
        s.AnzahlKnicke = c.AnzahlKnicke;
      }
      gefunden = true;
    }
    for (int32_t j = 0; j < n && !gefunden; ++j) {
      const tPolyListe* u = umrisse[j];
      for (int32_t i = 0; u && i < u->lAnzahl && !gefunden; ++i) {
        const tPolyPunkt& c = u->pPunkte[i];
        const tPolyPunkt& c2 = u->pPunkte[(i + 1) % u->lAnzahl];
        if (!auf(a, b, c.dX, c.dY, c2.dX, c2.dY)) continue;
        s.Ueberstand = c.dVersatz;
        s.Knicke = static_cast<Knick*>(heap_calloc(1, sizeof(Knick)));
        if (!s.Knicke) break;
        s.AnzahlKnicke = 1;
        s.Knicke[0].Index = -1;
        s.Knicke[0].Neigung = 90.0;
        gefunden = true;
      }
    }
    s.Index = k;
    s.X = s.X2 = a.dX;
    s.Y = s.Y2 = a.dY;
    if (!gefunden) alle = false;
  }
  PolyListeFreigeben(&U);
  auto freigeben = [](std::vector<Konturseite>& v) {
    for (Konturseite& s : v) heap_free(s.Knicke);
  };
  if (!alle) {
    freigeben(neu);
    kq_message("Chyba p\xF8i pr\xF9niku s p\xF9" "dorysem!", 0, 0, kQuelle, __LINE__);
    return;
  }
  auto* feld = static_cast<Konturseite*>(heap_calloc(size_t(m), sizeof(Konturseite)));
  if (!feld) {
    freigeben(neu);
    kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  std::copy(neu.begin(), neu.end(), feld);
  DachGrundrissFreigeben(dach);
  dach->Grundriss = feld;
  dach->AnzahlGrundriss = m;
}

}  // extern "C"

namespace {

// Per parent face: its outline as computed, the holes taken so far and the
// joined outline with them.
struct Vater {
  tPolyListe P{};
  std::vector<tPolyListe> loecher, oeffnungen;
  std::vector<V> neu;
  bool gelesen = false;
};

bool passt(const GAUBE* g) { return g->lFehler == 0 && g->bFlaechenOk == 1; }

// The holes of the dormers that fit, joined into their parents' outlines in
// the order of the cut (terraces last). With `pruefen` each dormer is first
// tested as pass B will test it, before any opening is in the roof: the cut
// face and the opening inside the parent, the opening clear of the openings
// taken on this face; one that fails, or whose hole can't be joined (it
// overlaps an earlier dormer's hole or crosses its bridge), is marked as not
// fitting. Without it only the dormers so marked are joined again, which
// gives the same outlines, and those are written into the parents.
void loecherFuegen(DACH_Struktur* dach, bool pruefen, int32_t* err) {
  DachGaubenListe* l = dach->Gauben;
  const int32_t n = l->Anzahl;
  std::vector<Vater> vaeter(size_t(dach->Eindeckung->AnzahlFlaechen));
  for (int terrassen = 0; terrassen < 2 && !*err; ++terrassen)
    for (int32_t i = 0; i < n && !*err; ++i) {
      GAUBE* g = l->Gauben[i];
      if (!l->Arbeit || !l->Arbeit[i]) continue;
      if (g->lFehler != 0 || g->bFlaechenOk != 1 || (g->lTyp == GAUBE_TERRASSE) != (terrassen == 1)) continue;
      if (pruefen) g->bFlaechenOk = 0;
      tGaubenFlaechen* w = l->Arbeit[i];
      const tGaubenFlaeche* f = schnittFlaeche(g, w);
      const int32_t v = g->lVaterFlaeche;
      double e[3], nn[3];
      if (!f || v < 0 || v >= int32_t(vaeter.size()) || !ebeneLesen(dach, v, e, nn)) continue;
      Vater& va = vaeter[size_t(v)];
      if (!va.gelesen) {
        int32_t fehler = 0;
        DachFlaecheAlsPolyListe(v, dach, &va.P, &fehler);
        if (fehler) continue;
        va.gelesen = true;
      }
      tPolyListe O{};
      const tGaubenFlaeche* o = nullptr;
      for (int32_t k = 0; k < w->lAnzahl && !o; ++k)
        if (w->pFlaechen[k].lArt == GF_OEFFNUNG && w->pFlaechen[k].lAnzahlPunkte >= 3) o = &w->pFlaechen[k];
      bool frei = !pruefen || (o && bGaubenFlaecheInVaterflaeche(g, dach, int32_t(o - w->pFlaechen), w) == 1 &&
                               bGaubenFlaecheInVaterflaeche(g, dach, int32_t(f - w->pFlaechen), w) == 1 &&
                               planUmriss(o, 0, w, &O));
      for (size_t j = 0; pruefen && frei && j < va.oeffnungen.size(); ++j)
        frei = !bPolyListenUeberlappen(&O, &va.oeffnungen[j], 0.001);
      tPolyListe Q{};
      if (!frei || !planUmriss(f, 0, w, &Q)) {
        PolyListeFreigeben(&O);
        continue;
      }
      va.loecher.push_back(Q);
      va.oeffnungen.push_back(O);
      std::vector<V> neu;
      if (loecherVerbinden(&va.P, va.loecher, e, nn, neu, err)) {
        va.neu = neu;
        g->bFlaechenOk = 1;
      } else {
        PolyListeFreigeben(&va.loecher.back());
        va.loecher.pop_back();
        PolyListeFreigeben(&va.oeffnungen.back());
        va.oeffnungen.pop_back();
        if (!pruefen) {
          // The join gave way where it held before: no half-cut hole.
          kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
          *err = 1;
        }
      }
    }
  for (size_t v = 0; v < vaeter.size() && !*err && !pruefen; ++v)
    if (!vaeter[v].neu.empty()) umrissSchreiben(int32_t(v), vaeter[v].neu, dach, err);
  for (Vater& va : vaeter) {
    PolyListeFreigeben(&va.P);
    for (tPolyListe& q : va.loecher) PolyListeFreigeben(&q);
    for (tPolyListe& q : va.oeffnungen) PolyListeFreigeben(&q);
  }
}

}  // namespace

extern "C" {

void GaubenLoecherPruefen(DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  if (dach->Gauben && dach->Gauben->Anzahl > 0 && dach->Gauben->Gauben) loecherFuegen(dach, true, err);
}

void GaubenLoecherSchneiden(DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  if (dach->Gauben && dach->Gauben->Anzahl > 0 && dach->Gauben->Gauben) loecherFuegen(dach, false, err);
  if (*err) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

int32_t bGaubePasst(const GAUBE* g) { return g && passt(g) ? 1 : 0; }

}  // extern "C"
