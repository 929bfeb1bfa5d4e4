// The older library's purlin solid with its heads.
#include "pfettenkopf.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"

namespace {

// Builds a purlin's solid from a side outline and decides which purlin ends get a shaped head. The
// head type of each end is kept in the member record: the gable test writes it, and the solid
// builder reads it when it chooses the outline. The layout step must therefore run before the
// solid is built, or the ends keep the types they had. Outlines are two-dimensional, x along the
// purlin and y up; width, slope, direction and position are added afterwards.
constexpr const char* kQuelle = "HlzPfett";

// Unknown types fall back to the square head, so a stored 7 or -1 is drawn like 0.
int32_t kopf(int32_t t) { return t == PFETTENKOPF_FASE || t == PFETTENKOPF_PROFIL ? t : PFETTENKOPF_GERADE; }

}  // namespace

int32_t lPfettenKopfAnfang(const DACH_Balken& b) { return b.lWort(16); }
int32_t lPfettenKopfEnde(const DACH_Balken& b) { return b.lWort(17); }
// Stores both values unchecked; kopf() sorts out unknown ones when the solid is built.
void PfettenKoepfeSetzen(DACH_Balken& b, int32_t anfang, int32_t ende) {
  b.roh()->Wort[16] = anfang;
  b.roh()->Wort[17] = ende;
}

extern "C" {

void PfettenkopfProfil(double h, int32_t* anzahl, double (*p)[2]) {
  // With h = 10, a is 1 and r is 3: the head is 7 long and runs from (0, 10) down to (7, 0).
  const double a = 0.1 * h, r = 0.3 * h;
  int32_t n = 0;
  auto punkt = [&](double x, double y) {
    p[n][0] = x;
    p[n][1] = y;
    ++n;
  };
  auto bogen = [&](double mx, double my, std::initializer_list<double> winkel) {
    for (double w : winkel) punkt(mx + r * std::cos(w * std::numbers::pi / 180), my + r * std::sin(w * std::numbers::pi / 180));
  };
  punkt(0, h);
  punkt(0, 0.8 * h);
  punkt(a, 0.8 * h);
  // The arcs leave out their end points, which the punkt calls around them supply: 180 degrees
  // would repeat (a, 0.8 h), 270 degrees (4a, h - 5a).
  bogen(r + a, 0.8 * h, {195, 210, 225, 240, 255});
  punkt(4 * a, h - 5 * a);
  punkt(4 * a, h - 6 * a);
  bogen(4 * a, a, {75, 60, 45, 30, 15});
  punkt(7 * a, a);
  punkt(7 * a, 0);
  *anzahl = n;
}

void PfettenKoerperErzeugen(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                            int32_t* err) {
  const double h = b.fHoehe(), L = b.fLaenge(), w = b.fBreite();
  std::vector<std::array<double, 2>> q;
  // Must hold every point PfettenkopfProfil writes (3 + 5 + 2 + 5 + 2 = 17), since no capacity is
  // passed.
  double profil[17][2];
  int32_t m = 0;
  switch (kopf(lPfettenKopfAnfang(b))) {
    // The start runs from top to bottom; h = 24 gives (0, 24), (0, 8), (8, 0).
    case PFETTENKOPF_FASE: q = {{0, h}, {0, h / 3}, {h / 3, 0}}; break;
    case PFETTENKOPF_PROFIL:
      PfettenkopfProfil(h, &m, profil);
      for (int32_t i = 0; i < m; ++i) q.push_back({profil[i][0], profil[i][1]});
      break;
    default: q = {{0, h}, {0, 0}};
  }
  switch (kopf(lPfettenKopfEnde(b))) {
    case PFETTENKOPF_FASE: q.insert(q.end(), {{L - h / 3, 0}, {L, h / 3}, {L, h}}); break;
    case PFETTENKOPF_PROFIL:
      PfettenkopfProfil(h, &m, profil);
      // Mirrored at L and taken backwards, so the outline goes on from the underside up to the top
      // without crossing itself.
      for (int32_t i = m - 1; i >= 0; --i) q.push_back({L - profil[i][0], profil[i][1]});
      break;
    default: q.insert(q.end(), {{L, 0}, {L, h}});
  }
  tPolyElement* el = pPolyElementZeiger(*ne, e);
  if (!el) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  // The counts move only at the very end, so a failure on the way leaves *nk and *ne as they were.
  const int32_t erster = *nk;
  for (size_t i = 0; i < q.size(); ++i) {
    tPolyKoor* c = pPolyKoorZeiger(erster + int32_t(i), k);
    if (!c) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return;
    }
    // Each outline point becomes a pair at the same x and y, half the width to either side: w = 12
    // gives z = 6 and -6.
    c->tPunkt1[0] = c->tPunkt2[0] = q[i][0];
    c->tPunkt1[1] = c->tPunkt2[1] = q[i][1];
    c->tPunkt1[2] = w / 2;
    c->tPunkt2[2] = -w / 2;
    c->lMerkmal1 = c->lMerkmal2 = 1;
  }

  // The points stay in the purlin's own coordinates; slope, direction and start point go into the
  // element's transformation alone.
  GeoMatEinheit(&el->tTrans);
  el->lTyp = BALKEN_FIRSTPFETTE;
  el->lErsterPunkt = erster;
  el->lAnzahlPunkte = int32_t(q.size());
  el->lVerweis = -1;
  el->lForm = 3;
  double a[3];
  b.anfang(a);
  TransformationDrehen(90, -b.fNeigung(), b.fRichtung(), el);
  TransformationVerschieben(a[0], a[1], a[2], el);
  *nk = erster + int32_t(q.size());
  ++*ne;
}

}  // extern "C"

extern "C" {

void PfettenkopfAnGiebelkanteSetzen(DACH_Balken m, const tPolyListe* grundriss, DACH_Struktur* d, int32_t* err) {
  if (d->Generelles.PfettenKoepfeSichtbar != 1 || m.lFlaeche() < 0) return;
  const Dachflaeche* f = pDachFlaechenZeiger(m.lFlaeche(), d, err);
  if (*err || !f) return;
  const Dachflaeche fl = *f;
  double s[3], e[3];
  m.anfang(s);
  m.ende(e);
  // Ends that match no gable edge keep their present type.
  int32_t anfang = lPfettenKopfAnfang(m), ende = lPfettenKopfEnde(m);
  // An end over a gable edge of its face, outside the ground plan.
  auto amGiebel = [&](const double* p, const Dachpunkt& a, const Dachpunkt& b) {
    const double q[2] = {p[0], p[1]};
    // The distance is to the endless line, so the second test is needed to keep the point near the
    // edge itself.
    return std::fabs(dPunktGeradeAbstand2D(a.X, a.Y, b.X, b.Y, p[0], p[1])) < 0.1 &&
           bPunktAufStrecke2D(p[0], p[1], a.X, a.Y, b.X, b.Y, 30.0) == 1 &&
           bPunktImPolyInnern(q, grundriss, 0.1) != 1;
  };
  for (int32_t j = 0; j < fl.AnzahlKanten; ++j) {
    const Dachkante* k = pDachKantenZeiger(fl.ErsteKante + j, d, err);
    if (*err || !k) return;
    // The sign of an edge type is ignored here; both forms count as a gable.
    if (k->Typ != ORTGANG && k->Typ != -ORTGANG) continue;
    const Dachpunkt* a = pDachPunktZeiger(k->Anfang, d, err);
    const Dachpunkt* b = *err ? nullptr : pDachPunktZeiger(k->Ende, d, err);
    if (*err || !a || !b) return;
    if (amGiebel(s, *a, *b)) anfang = d->Generelles.Pfettenkopftyp;
    if (amGiebel(e, *a, *b)) ende = d->Generelles.Pfettenkopftyp;
  }
  // Written once after all edges, so an early return above leaves both ends unchanged.
  PfettenKoepfeSetzen(m, anfang, ende);
}

void PfettenkoepfeFestlegen(DACH_Struktur* d, int32_t* err) {
  if (d->Generelles.PfettenKoepfeSichtbar != 1) return;
  holz::Liste grundriss;
  if (!holz::konturListe(d, &grundriss.l, kQuelle, __LINE__)) {
    *err = 1;
    return;
  }
  // *err must be 0 on entry, otherwise no purlin is visited; the first failure ends the loop.
  for (int32_t i = 0; i < d->AnzahlBalken && !*err; ++i) {
    DACH_Balken m(&d->Balken[i]);
    const int32_t art = m.lArt();
    if (art == BALKEN_FIRSTPFETTE || art == BALKEN_FUSSPFETTE || art == BALKEN_MITTELPFETTE)
      PfettenkopfAnGiebelkanteSetzen(m, &grundriss.l, d, err);
  }
}

}  // extern "C"
