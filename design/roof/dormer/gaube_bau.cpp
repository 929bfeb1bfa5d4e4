// The generic dormer construction: frame, parent plane, section and
// front-view planes, then the kind's construction; the corrections of
// rejected inputs, the outline for placing, the parent-face search and the
// test that a face lies inside its parent face.
#include <algorithm>
#include <cmath>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"
#include "contour.h"
#include "roof_geo.h"

namespace gaube {

// The planes are read from w once, here, so w must already hold them; GaubeBerechnen sets them
// before it calls a kind. It leaves Schnitt, Links and Rechts unwritten when their slope is within
// 0.0001 of zero, so a kind has to look at the slope before it relies on these three.
Bau::Bau(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err, const char* quelle)
    : g(g), dach(dach), w(w), err(err), quelle(quelle) {
  haupt = ebene(w->Haupt);
  schnitt = ebene(w->Schnitt);
  links = ebene(w->Links);
  rechts = ebene(w->Rechts);
  a = g->dDachneigung;
  const double c = std::cos(rad(a));
  // The construction thickness is measured square to the roof, so dividing by the cosine turns it
  // into a height: 20 at 60 degrees lies 40 lower. A vertical roof has no such height, and the
  // offset is then 0. The covering thickness goes in undivided, as it does in dOeffnungshoehe.
  hauptUnten = hoeher(haupt, std::fabs(c) > 1e-9 ? -dachKonstruktion() / c : 0);
  hauptOben = hoeher(haupt, dachEindeckung());
}

bool Bau::vaterLesen() {
  // Starts as failed, so that a skipped lookup (no roof, index out of range) ends in the same
  // branch as a failed one.
  int32_t fehler = 1;
  const Dachflaeche* f =
      dach && dach->Eindeckung && g->lVaterFlaeche >= 0 && g->lVaterFlaeche < dach->Eindeckung->AnzahlFlaechen
          ? pDachFlaechenZeiger(g->lVaterFlaeche, dach, &fehler)
          : nullptr;
  if (!f || fehler) {
    kq_message("Chyba!", 0, 0, quelle, __LINE__);
    *err = 1;
    return false;
  }
  gelesen = true;
  return true;
}

double Bau::dachKonstruktion() const { return dach ? dach->Generelles.DickeKonstruktion : 0; }
double Bau::dachEindeckung() const { return dach ? dach->Generelles.DickeEindeckung : 0; }
bool Bau::dachTransparent() const { return dach && dach->Generelles.EindeckungTransparent == 1; }
bool Bau::mitUnterseite() const {
  return dachKonstruktion() > 0.0001 && !dachTransparent() && g->bEindeckungTransparent == 0;
}
bool Bau::mitUmkehrung() const {
  return g->dKonstruktionsdicke > 0.0001 && dachKonstruktion() > 0.0001 && !dachTransparent();
}

// Intersects the line through p and q with the plane. On failure out keeps its old value and code
// is recorded, so callers have to test the result or *err before using the point.
bool Bau::schneiden(const V& p, const V& q, const Ebene& e, V& out, int32_t code) {
  V r;  // out may be p or q
  if (bGeradeEbeneSchnittpunkt(p.data(), q.data(), e.p.data(), e.n.data(), r.data())) {
    out = r;
    return true;
  }
  // The first code stays: later intersections that fail as a consequence must not hide the
  // original reason.
  if (*err == 0) *err = code;
  return false;
}

int32_t Bau::fenster() const { return std::clamp(g->lAnzahlFenster, 0, GAUBE_MAX_FENSTER); }

// Starts a new face table of n empty faces. It frees the old one first, even if n is then
// rejected, so pointers to earlier faces are dead after this call. It has to run before flaeche,
// which accepts only indices below lAnzahl.
bool Bau::tabelle(int32_t n) {
  GaubenFlaechenFreigeben(w);
  if (n < 1 || n > GAUBE_MAX_FLAECHEN) {
    kq_message("Chyba: nere\xE1ln\xFD po\xE8" "et ploch vik\xFD\xF8" "e!", 0, 0, quelle, __LINE__);
    *err = 1;
    return false;
  }
  w->pFlaechen = static_cast<tGaubenFlaeche*>(heap_calloc(size_t(n), sizeof(tGaubenFlaeche)));
  if (!w->pFlaechen) {
    kq_message("Nedostatek pam\xECti!", 0, 0, quelle, __LINE__);
    *err = 1;
    return false;
  }
  w->lAnzahl = n;
  for (int32_t i = 0; i < n; ++i) GaubenFlaecheInit(&w->pFlaechen[i]);
  return true;
}

// Gives face i its n points, kind and angle; the caller fills in the coordinates. Null means *err
// is 1.
tGaubenFlaeche* Bau::flaeche(int32_t i, int32_t art, int32_t n, double winkel) {
  if (i < 0 || i >= w->lAnzahl) {
    kq_message("Chyba!", 0, 0, quelle, __LINE__);
    *err = 1;
    return nullptr;
  }
  tGaubenFlaeche* f = &w->pFlaechen[i];
  if (!bGaubenFlaechePunkteAnlegen(n, f)) {
    kq_message("Chyba!", 0, 0, quelle, __LINE__);
    *err = 1;
    return nullptr;
  }
  f->lArt = art;
  f->dWinkel = winkel;
  return f;
}

// Copies face von to face i, swapping outer and inner points if umgekehrt is set; the angle is
// kept. An empty source returns null without setting *err, so null alone does not mean failure.
// Only i is range-checked, von must be valid.
tGaubenFlaeche* Bau::kopieren(int32_t von, int32_t i, int32_t art, bool umgekehrt) {
  const tGaubenFlaeche& q = w->pFlaechen[von];
  const int32_t n = q.lAnzahlPunkte;
  if (n < 1) return nullptr;
  const double winkel = q.dWinkel;
  tGaubenFlaeche* f = flaeche(i, art, n, winkel);
  if (!f) return nullptr;
  const tGaubenFlaeche& s = w->pFlaechen[von];
  // Runs up to and including n, one entry past the counted points, so the point arrays have to
  // hold n + 1.
  for (int32_t k = 0; k <= n; ++k) {
    setzen(f->pAussen, k, lesen(umgekehrt ? s.pInnen : s.pAussen, k));
    setzen(f->pInnen, k, lesen(umgekehrt ? s.pAussen : s.pInnen, k));
  }
  return f;
}

// Checks the window inputs, stores the spacing in g and builds the faces erster to erster + n - 1,
// which the table must already provide. The checks come before the test for windows, so a dormer
// without windows can also be rejected with code 4, 5 or 6. A negative nutzhoehe skips the height
// check.
void Bau::fensterBauen(int32_t erster, double nutzhoehe) {
  const int32_t n = fenster();
  const double b = g->dBreite, fb = g->dFensterBreite, s = g->dSeitenwanddicke;
  // Needs both side walls, all windows and a gap of 6 on each side of every window. Two windows of
  // 80 between walls of 24 need 48 + 160 + 18 = 226.
  if (g->lAnzahlFenster > GAUBE_MAX_FENSTER || b + 1e-6 < 2 * s + n * fb + (n + 1) * 6.0) {
    *err = 4;
    return;
  }
  if (g->dBruestungshoehe < g->dOeffnungshoehe - 1e-6) {
    *err = 5;
    return;
  }
  if (nutzhoehe >= 0 && nutzhoehe < g->dFensterHoehe + g->dBruestungshoehe) {
    *err = 6;
    return;
  }
  double rand = 0, abstand = 0;
  fensterAbstaende(rand, abstand);
  g->dFensterRand = rand;
  g->dFensterAbstand = abstand;
  if (n < 1 || g->bMitFenster != 1) return;
  // The allowance extends the opening below the sill only; the top stays at sill plus window
  // height.
  const double z0 = g->dBruestungshoehe - g->dFensterZugabe;
  const double z1 = g->dBruestungshoehe + g->dFensterHoehe;
  // During GaubeBerechnen this may be the outer wall's thickness instead of the entered one, so
  // the window goes as deep as the wall it sits in.
  const double d = g->dWanddicke;
  for (int32_t k = 0; k < n && ok(); ++k) {
    const double x0 = rand + k * (abstand + fb);
    tGaubenFlaeche* f = flaeche(erster + k, GF_FENSTER, 4, 90);
    if (!f) return;
    const V p[4] = {{x0, 0, z1}, {x0 + fb, 0, z1}, {x0 + fb, 0, z0}, {x0, 0, z0}};
    for (int32_t j = 0; j < 4; ++j) {
      setzen(f->pAussen, j, p[j]);
      setzen(f->pInnen, j, p[j] + V{0, d, 0});
    }
  }
}

// Computes the distance from the dormer's side to the first window and the gap between windows,
// without changing g. Up to one window is centred; from two on, the gaps at the sides and between
// are equal: width 300 with two windows of 80 gives 140 / 3 = 46.67 each.
void Bau::fensterAbstaende(double& rand, double& abstand) const {
  const int32_t n = fenster();
  const double b = g->dBreite, fb = g->dFensterBreite, s = g->dSeitenwanddicke;
  rand = (b - fb) / 2;
  abstand = 0;
  if (n >= 2) {
    abstand = (b - n * fb) / (n + 1);
    rand = abstand;
    if (abstand < s - 0.001) {
      // Windows that would reach into the side walls: s + 2 is kept free at
      // each side and the rest shared out between the windows.
      abstand = (b - n * fb - 2 * (s + 2.0)) / n;
      // Half a gap is added at each side, so n gaps are shared out in total. Width 226, two
      // windows of 80 and walls of 24: the equal gap 22 is below 24, so the gap becomes (226 - 160
      // - 52) / 2 = 7 and the margin 26 + 3.5 = 29.5; 29.5 + 80 + 7 + 80 + 29.5 is 226 again.
      rand = s + 2.0 + abstand / 2;
    }
  }
}

// The inner points are the outer ones moved vertically by dz, not square to the face. The face
// must already have at least n points.
void seitenSetzen(tGaubenFlaeche* f, const V* punkte, int32_t n, double dz) {
  for (int32_t k = 0; k < n; ++k) {
    setzen(f->pAussen, k, punkte[k]);
    setzen(f->pInnen, k, punkte[k] + V{0, 0, dz});
  }
}

}  // namespace gaube

using namespace gaube;

namespace {

constexpr const char* kQuelle = "Gaube";

// The kinds this library builds.
const GaubenArt kArten[8] = {
    {SchleppgaubeStandardwerte, SchleppgaubeBerechnen},
    {StehendgaubeStandardwerte, StehendgaubeBerechnen},
    {DreieckgaubeStandardwerte, DreieckgaubeBerechnen},
    {TrapezgaubeStandardwerte, TrapezgaubeBerechnen},
    {WalmgaubeStandardwerte, WalmgaubeBerechnen},
    {RundgaubeStandardwerte, RundgaubeBerechnen},
    {FledermausgaubeStandardwerte, FledermausgaubeBerechnen},
    {DachterrasseStandardwerte, DachterrasseBerechnen},
};

// Stores the normal as given; the callers here pass unit vectors made of a sine and a cosine.
void ebeneSetzen(tGaubenEbene& e, const V& p, const V& n) {
  for (int k = 0; k < 3; ++k) {
    e.p[k] = p[k];
    e.n[k] = n[k];
  }
}

// The roof's face as a plan polygon.
bool vaterPolygon(DACH_Struktur* dach, int32_t flaeche, tPolyListe* liste) {
  int32_t fehler = 1;
  if (!dach || !dach->Eindeckung || flaeche < 0 || flaeche >= dach->Eindeckung->AnzahlFlaechen)
    return false;
  DachFlaecheAlsPolyListe(flaeche, dach, liste, &fehler);
  return fehler == 0;
}

}  // namespace

extern "C" {

int32_t bGaubenMasseGueltig(const GAUBE* g) {
  const double werte[] = {g->dAbstand,        g->dNeigung,          g->dHoehe,          g->dTraufhoehe,
                          g->dUeberstand,     g->dWanddicke,        g->dUeberstandUnten, g->dTiefe,
                          g->dTiefenZugabe,   g->dAussenwanddicke,  g->dBreite,         g->dBreiteOben,
                          g->dUeberstandLinks, g->dUeberstandRechts, g->dNeigungLinks,  g->dNeigungRechts,
                          g->dTraufhoeheLinks, g->dTraufhoeheRechts, g->dStich,         g->dFluegelbreite,
                          g->dVerjuengungLinks, g->dVerjuengungRechts, g->dFensterBreite, g->dFensterHoehe,
                          g->dBruestungshoehe, g->dFensterZugabe,   g->dEindeckungsdicke, g->dKonstruktionsdicke,
                          g->dPosX,           g->dPosY,             g->dBasishoehe,     g->dDeckenhoehe};
  for (double v : werte)
    if (!std::isfinite(v) || std::fabs(v) > 1e7) return 0;
  // The terrace judges its own outline (code 17).
  return g->lTyp == GAUBE_TERRASSE || g->dBreite >= 1.0 ? 1 : 0;
}

// The code minus one is the index, so the order of kArten is the numbering of the types and must
// not be changed on its own.
const GaubenArt* pGaubenArt(int32_t typ) { return typ >= 1 && typ <= 8 ? &kArten[typ - 1] : nullptr; }

// Places the dormer frame on the parent face, derives the planes and heights in that frame and
// lets the kind build its faces. The result comes in two parts: *err is 1 for a hard failure and
// otherwise 0, while lFehler keeps the code of a rejected input. Callers therefore have to look at
// lFehler even when *err is 0.
void GaubeBerechnen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  if (w->lAnzahl > GAUBE_MAX_FLAECHEN) {
    kq_message("Chyba: nere\xE1ln\xFD po\xE8" "et ploch vik\xFD\xF8" "e!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  GaubenFlaechenFreigeben(w);
  // Both values may be replaced for the duration of the construction and are put back after the
  // block below.
  const double wanddicke = g->dWanddicke;
  const int32_t aufgesetzt = g->bAufgesetzt;
  // Taken before dWanddicke can be replaced by the outer wall's thickness, so the side walls keep
  // the entered value.
  g->dSeitenwanddicke = g->dWanddicke;
  g->lFehler = 0;
  // Only the kind's construction says the faces fit.
  g->bFlaechenOk = 0;
  if (g->dWanddicke >= 0.001) {
    if (g->lAussenwandInfo == 1)
      g->bAufgesetzt = 0;
    else if (g->lAussenwandInfo == 0 && g->bAufgesetzt == 0 && g->dAussenwanddicke > 0.01)
      g->dWanddicke = g->dAussenwanddicke;
  } else {
    // Without a wall there is nothing to hold a window. Unlike the wall thickness, this switch is
    // not restored afterwards.
    g->bMitFenster = 0;
  }
  // Runs once; the loop exists so that break leads every failure to the restoring code behind it.
  do {
    int32_t fehler = 1;
    const Dachflaeche* vater = nullptr;
    if (g->lVaterFlaeche >= 0 && dach && dach->Eindeckung &&
        g->lVaterFlaeche < dach->Eindeckung->AnzahlFlaechen)
      vater = pDachFlaechenZeiger(g->lVaterFlaeche, dach, &fehler);
    if (!vater || fehler) {
      *err = 1;
      break;
    }
    double richtung = DACH_WINKEL_UNBESTIMMT;
    fehler = 0;
    DachFlaecheRichtung(g->lVaterFlaeche, dach, &richtung, &fehler);
    // Directions and slopes above 499 stand for undetermined.
    if (fehler || richtung > 499) {
      *err = 1;
      break;
    }
    const double c = std::cos(rad(richtung)), s = std::sin(rad(richtung));
    // Moves the placement point back by one width along the eaves: at direction 0 and width 300,
    // dPosX drops by 300. Clearing the flag keeps a repeated calculation from moving it again.
    if (g->lSpiegeln == 2) {
      const double breite = g->dBreite;
      g->dPosX -= c * breite;
      g->dPosY -= s * breite;
      g->lSpiegeln = 0;
    }
    // The start of the parent's edge nearest to the placement point.
    double naechster = 1e30, P[3] = {0, 0, 0};
    bool gefunden = false;
    for (int32_t k = 0; k < vater->AnzahlKanten; ++k) {
      int32_t f2 = 0;
      const Dachkante* e = pDachKantenZeiger(vater->ErsteKante + k, dach, &f2);
      const Dachpunkt* q = f2 ? nullptr : pDachPunktZeiger(e->Anfang, dach, &f2);
      if (!q || f2) {
        // One unreadable edge discards a point found earlier, so the calculation stops instead of
        // going on with a partial search.
        gefunden = false;
        break;
      }
      const double dd = std::hypot(q->X - g->dPosX, q->Y - g->dPosY);
      if (dd < naechster) {
        naechster = dd;
        P[0] = q->X;
        P[1] = q->Y;
        P[2] = q->Z;
        gefunden = true;
      }
    }
    if (!gefunden) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      break;
    }
    double neigung = vater->Neigung;
    if (neigung > 499) {
      fehler = 0;
      neigung = dDachFlaecheNeigungWert(g->lVaterFlaeche, dach, &fehler);
    }
    g->dDachneigung = neigung;
    g->dDachRichtung = richtung;
    const double abstand = g->dAbstand;
    tGeoTrans& m = w->tDormerZuWelt;
    // The first triple is the direction along the eaves, the second the direction of dAbstand,
    // into the roof. At direction 90 a distance of 50 moves the origin by -50 in x and leaves y
    // alone.
    const double r[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) m.dR[k] = r[k];
    m.dT[0] = g->dPosX - s * abstand;
    m.dT[1] = g->dPosY + c * abstand;
    m.dT[2] = g->dBasishoehe;
    if (!bGeoMatInvertieren(&w->tDormerZuWelt, &w->tWeltZuDormer)) {
      *err = 1;
      break;
    }
    V pd;
    GeoPunktTransformieren(P, &w->tWeltZuDormer, pd.data());
    // The parent plane in the dormer frame: it does not vary with x and climbs with y, at 45
    // degrees by 1 for each 1 of depth.
    ebeneSetzen(w->Haupt, pd, {0, -std::sin(rad(neigung)), std::cos(rad(neigung))});
    // Has to precede the section plane below, which is anchored at this height.
    g->dTraufhoehe = dGaubeTraufhoehe(g);
    V x;
    // Meets the vertical through the frame's origin with the parent plane, giving the roof's
    // height at the front. A vertical roof has no such point, hence code 2.
    if (!bGeradeEbeneSchnittpunkt(V{0, 0, 0}.data(), V{0, 0, 100}.data(), w->Haupt.p, w->Haupt.n,
                                  x.data())) {
      *err = 2;
      break;
    }
    g->dOeffnungshoehe = x[2] + (dach ? dach->Generelles.DickeEindeckung : 0);
    const double n = g->dNeigung, nl = g->dNeigungLinks, nr = g->dNeigungRechts;
    if (std::fabs(n) > 0.0001)
      ebeneSetzen(w->Schnitt, {0, -g->dUeberstand, g->dTraufhoehe},
                  {0, -std::sin(rad(n)), std::cos(rad(n))});
    // The left plane climbs with x and the right one falls with x, each starting at its eaves
    // beyond the side overhang.
    if (std::fabs(nl) > 0.0001)
      ebeneSetzen(w->Links, {-g->dUeberstandLinks, 0, g->dTraufhoeheLinks},
                  {-std::sin(rad(nl)), 0, std::cos(rad(nl))});
    if (std::fabs(nr) > 0.0001)
      ebeneSetzen(w->Rechts, {g->dBreite + g->dUeberstandRechts, 0, g->dTraufhoeheRechts},
                  {std::sin(rad(nr)), 0, std::cos(rad(nr))});
    g->lFehler = 0;
    // A width of nothing, or a value that is no number (a damaged record),
    // builds no dormer: "enter a value above 0".
    if (!bGaubenMasseGueltig(g)) {
      *err = 15;
      break;
    }
    const GaubenArt* art = pGaubenArt(g->lTyp);
    if (!art || !art->berechnen) {
      kq_message("Nezn\xE1m\xFD typ vik\xFD\xF8" "e!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      break;
    }
    art->berechnen(g, dach, w, err);
  } while (false);
  g->dWanddicke = wanddicke;
  g->bAufgesetzt = aufgesetzt;
  // The outline request holds for one calculation; whoever wants another outline has to set it
  // again.
  g->bNurUmriss = 0;
  // The order matters: lFehler takes the full code before *err is reduced. A code 6 leaves lFehler
  // = 6 and *err = 0, a code 1 leaves 1 in both.
  g->lFehler = *err;
  if (*err != 1) *err = 0;
  if (*err == 0) GaubeFrontwandUnterkante(g, dach, w, err);
  if (*err == 1) kq_message("Chyba", 0, 0, kQuelle, __LINE__);
}

// Lowers the bottom edge of the first front wall face to the roof and notes that height in g; 0
// means that nothing was lowered. It relies on points 0 and 1 of that face being the bottom edge.
void GaubeFrontwandUnterkante(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err) {
  g->dFrontwandUnterkante = 0;
  if ((g->lAussenwandInfo == 0 && g->bAufgesetzt == 0) || g->dAussenwanddicke < 0.01 || g->bNurUmriss != 0 ||
      !dach || dach->OhneGaubenOeffnungen == 1 || g->bVorschau == 1)
    return;
  tGaubenFlaeche* wand = nullptr;
  for (int32_t i = 0; i < w->lAnzahl && !wand; ++i)
    if (w->pFlaechen[i].lArt == GF_FRONTWAND && w->pFlaechen[i].lAnzahlPunkte > 0) wand = &w->pFlaechen[i];
  if (!wand) return;
  const double s = rad(g->dDachneigung), c = std::cos(s);
  if (std::fabs(c) < 1e-6) return;
  const double h1 = g->dOeffnungshoehe - dach->Generelles.DickeEindeckung;
  // h1 is the roof surface below the covering at the front, h2 the underside of the construction
  // at the wall's inner face, where the roof has already climbed. At 45 degrees with h1 = 100,
  // construction 20 and wall 10, h2 is 100 - 28.28 + 10 = 81.72, and the lower one counts.
  const double h2 = h1 - dach->Generelles.DickeKonstruktion / c + std::tan(s) * g->dWanddicke;
  double unten = std::min(h1, h2);
  const int32_t n = wand->lAnzahlPunkte;
  double m = 1e30;
  for (int32_t k = 2; k < n; ++k) m = std::min({m, wand->pAussen[k][2], wand->pInnen[k][2]});
  // Keeps the bottom edge below all other points so the face cannot fold over: with the lowest of
  // them at 90 and a bottom of 100, the edge goes to 89.95.
  if (m - 0.01 < unten) unten = m - 0.05;
  g->dFrontwandUnterkante = unten;
  for (int32_t k = 0; k < 2 && k < n; ++k) wand->pAussen[k][2] = wand->pInnen[k][2] = unten;
  (void)err;
}

// Changes the inputs that belong to the code in lFehler and nothing else; the caller has to
// recalculate, which may bring up the next code. Codes without a case leave g as it is.
void GaubeFehlerKorrigieren(GAUBE* g, DACH_Struktur* dach) {
  const double h = 0.5 * pround(2 * (g->dFensterHoehe + g->dOeffnungshoehe + 10), 1);
  switch (g->lFehler) {
    case 2:
      g->dNeigung = g->dDachneigung + 10;
      break;
    case 3:
      g->dHoehe = h;
      if (g->lTyp == GAUBE_WALM) g->dTraufhoehe = g->dTraufhoeheLinks = g->dTraufhoeheRechts = h;
      break;
    case 4:
      // Counts 10 of gap per window where fensterBauen asks for 6, so the result passes its width
      // check. Width 300, walls 10, windows 80: 268 / 90 gives 2. A negative quotient becomes 0.
      g->lAnzahlFenster = std::max(
          0, int32_t((g->dBreite - 2 * g->dSeitenwanddicke - 12) / (g->dFensterBreite + 10)));
      break;
    case 5:
      if (g->dBruestungshoehe < g->dOeffnungshoehe)
        g->dBruestungshoehe = pround(g->dOeffnungshoehe + 3, 0);
      break;
    case 6: {
      const double d = g->dHoehe - g->dBruestungshoehe;
      // With 2 or less left above the sill, the window height stays unchanged and the same code
      // can return; the callers' pass limits end that.
      if (d > 2) g->dFensterHoehe = d;
      break;
    }
    case 13: {
      // Taken before the side eaves are overwritten, so that the main eaves and the total height
      // move by the same amount as the left side.
      const double delta = h - g->dTraufhoeheLinks;
      g->dTraufhoeheLinks = g->dTraufhoeheRechts = h;
      g->dTraufhoehe += delta;
      g->dHoehe += delta;
      break;
    }
    case 14:
      // Just under half the span, the rise of a semicircle: width 300 and overhang 20 give
      // 169.999.
      g->dStich = g->dBreite * 0.5 + g->dUeberstandLinks - 0.001;
      break;
    case 16: {
      int32_t fehler = 1;
      const Dachflaeche* f = dach && dach->Eindeckung && g->lVaterFlaeche >= 0 &&
                                     g->lVaterFlaeche < dach->Eindeckung->AnzahlFlaechen
                                 ? pDachFlaechenZeiger(g->lVaterFlaeche, dach, &fehler)
                                 : nullptr;
      if (!f || fehler) {
        kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
        break;
      }
      g->dFluegelbreite = pround(2 * g->dEindeckungsdicke + (g->dTraufhoehe - g->dOeffnungshoehe) +
                                     std::tan(rad(f->Neigung)) * g->dUeberstand + 0.5,
                                 0);
      break;
    }
    default:
      break;
  }
}

// Corrects and recalculates until no code is left, for at most 8 passes. It starts from the
// lFehler of an earlier GaubeBerechnen, and the corrected inputs stay in g.
void GaubeAutomatischKorrigieren(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err) {
  *err = 0;
  for (int32_t pass = 0; pass < 8 && g->lFehler > 1; ++pass) {
    const int32_t c = g->lFehler;
    // For the other codes GaubeFehlerKorrigieren changes nothing, so another pass would only
    // repeat the result.
    if (c != 2 && c != 3 && c != 4 && c != 5 && c != 6 && c != 13 && c != 14 && c != 16) break;
    GaubenFlaechenFreigeben(w);
    GaubeFehlerKorrigieren(g, dach);
    GaubeBerechnen(g, w, dach, err);
    if (*err) break;
  }
}

// Builds the outline with trial corrections: the faces in w may come from corrected dimensions,
// while the inputs saved here are written back to g after the loop.
int32_t bGaubeUmrissBerechnen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach) {
  const double neigung = g->dNeigung, hoehe = g->dHoehe, traufe = g->dTraufhoehe;
  // One value serves both sides: eaves of 200 and 220 are both 220 after the loop.
  const double traufeLR = std::max(g->dTraufhoeheLinks, g->dTraufhoeheRechts);
  const double fh = g->dFensterHoehe, br = g->dBruestungshoehe, stich = g->dStich;
  const double fluegel = g->dFluegelbreite;
  int32_t durchlaeufe = 0;
  bool fertig = false;
  for (; durchlaeufe < 7; ++durchlaeufe) {
    // Also applies on the first pass, to a code left over from an earlier calculation.
    if (g->lFehler > 1) {
      GaubenFlaechenFreigeben(w);
      GaubeFehlerKorrigieren(g, dach);
    }
    g->bNurUmriss = 1;
    int32_t err = 0;
    GaubeBerechnen(g, w, dach, &err);
    if (err) {
      GaubenFlaechenFreigeben(w);
      return 0;
    }
    const int32_t c = g->lFehler;
    // Only codes that affect the shape call for another pass. Any other code, such as the window
    // codes 4 to 6, counts as a finished outline.
    if (c != 2 && c != 3 && c != 13 && c != 14 && c != 16) {
      fertig = true;
      break;
    }
  }
  if (!fertig) GaubenFlaechenFreigeben(w);
  g->dNeigung = neigung;
  g->dHoehe = hoehe;
  g->dTraufhoehe = traufe;
  g->dTraufhoeheLinks = g->dTraufhoeheRechts = traufeLR;
  g->dFensterHoehe = fh;
  g->dBruestungshoehe = br;
  g->dStich = stich;
  g->dFluegelbreite = fluegel;
  // An outline that needed more than five passes is reported as 0, although its faces remain in w.
  return fertig && durchlaeufe < 5 ? 1 : 0;
}

// Tests the outer points of a face in plan. Each must lie inside the parent polygon, and a point
// on its edge already fails.
int32_t bGaubenFlaecheInVaterflaeche(GAUBE* g, DACH_Struktur* dach, int32_t flaeche,
                                     tGaubenFlaechen* w) {
  if (flaeche < 0 || flaeche >= w->lAnzahl) return 0;
  const tGaubenFlaeche& f = w->pFlaechen[flaeche];
  tPolyListe vater{};
  if (!vaterPolygon(dach, g->lVaterFlaeche, &vater)) return 0;
  tPolyListe plan{};
  bool ok = f.lAnzahlPunkte >= 3 && bPolyListeAnlegen(f.lAnzahlPunkte, &plan);
  for (int32_t k = 0; ok && k < f.lAnzahlPunkte; ++k) {
    double q[3];
    GeoPunktTransformieren(f.pAussen[k], &w->tDormerZuWelt, q);
    plan.pPunkte[k].dX = q[0];
    plan.pPunkte[k].dY = q[1];
    if (bPunktAufPolyRand(q, &vater, 0.001) || !bPunktInPolyListe(q, &vater, 0.001)) ok = false;
  }
  // The count is set only after all points are filled in; the overlap test below reads the list
  // through it.
  if (ok) plan.lAnzahl = f.lAnzahlPunkte;
  // Clear of the openings of the other dormers on the same parent face.
  if (ok && g->bVorschau != 1 && g->lGaubenIndex >= 0) {
    const DachGeometrie& geo = *dach->Eindeckung;
    for (int32_t i = 0; ok && i < geo.AnzahlFlaechen; ++i) {
      // Skips the dormer's own opening, which would otherwise always collide with it.
      const Dachflaeche& o = geo.Flaechen[i];
      if (o.Typ != OEFFNUNG_KONSTRUKTION || o.Vater != g->lVaterFlaeche || o.Gueltig != 1 ||
          o.Gaube == g->lGaubenIndex || o.Gaube < 0)
        continue;
      tPolyListe andere{};
      int32_t fehler = 1;
      DachFlaecheAlsPolyListe(i, dach, &andere, &fehler);
      if (!fehler && bPolyListenUeberlappen(&plan, &andere, 0.001)) ok = false;
      PolyListeFreigeben(&andere);
    }
  }
  PolyListeFreigeben(&plan);
  PolyListeFreigeben(&vater);
  return ok ? 1 : 0;
}

// How far a face's plan direction may differ from the dormer's known one.
#ifdef ROOFGEN_OLDER
constexpr double kRichtungToleranz = 0.06;
#else
constexpr double kRichtungToleranz = 0.001;
#endif

// Returns the first covering face whose plan contains the placement point, or -1. If g already has
// a direction, the face must match it, which separates faces that meet at the point. A face that
// cannot be read ends the search with -1.
int32_t lGaubeVaterflaecheSuchen(GAUBE* g, DACH_Struktur* dach) {
  if (!g || !dach || !dach->Eindeckung) return -1;
  const double p[3] = {g->dPosX, g->dPosY, 0};
  for (int32_t i = 0; i < dach->Eindeckung->AnzahlFlaechen; ++i) {
    if (dach->Eindeckung->Flaechen[i].Typ != EINDECKUNG) continue;
    tPolyListe l{};
    if (!vaterPolygon(dach, i, &l)) return -1;
    const bool drin = bPunktInOderAufPoly(p, &l, 0.001);
    PolyListeFreigeben(&l);
    if (!drin) continue;
    const double bekannt = g->dDachRichtung;
    if (bekannt <= 499) {
      double r = DACH_WINKEL_UNBESTIMMT;
      int32_t fehler = 0;
      DachFlaecheRichtung(i, dach, &r, &fehler);
      if (fehler) return -1;
      // Measures the difference around the circle: 359.9995 against 0 gives 899.9995, modulo 360
      // is 179.9995, minus 180 leaves 0.0005, a match.
      double diff = std::fabs(std::fmod(r - bekannt + 540.0, 360.0) - 180.0);
      if (diff >= kRichtungToleranz) continue;
    }
    return i;
  }
  return -1;
}

// Builds a small separate roof over the dormer's width and both wings, owned by w. It uses
// tDormerZuWelt, so GaubeBerechnen must have set the frame before.
void GaubeErsatzdachErzeugen(GAUBE* g, tGaubenFlaechen* w, int32_t* err) {
  *err = 0;
  if (w->pErsatzdach) {
    DachTabellenFreigeben(w->pErsatzdach);
    heap_free(w->pErsatzdach);
    w->pErsatzdach = nullptr;
  }
  DACH_Struktur* d = DachstrukturNeu();
  if (!d) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  // Handed to w before the contour is built, so a roof left by a failure below is still released
  // by the next call.
  w->pErsatzdach = d;
  d->Generelles.Neigung = 30.0;
  d->Generelles.Ueberstand = 0;
  const double f = g->dFluegelbreite, b = g->dBreite;
  const double y0 = g->dUeberstand < -0.01 ? -g->dUeberstand : 0;
  // A strip 100 deep from -f to b + f. A negative overhang sets the front back: -20 starts it at y
  // = 20.
  const double ecken[4][2] = {{-f, y0}, {b + f, y0}, {b + f, y0 + 100}, {-f, y0 + 100}};
  double x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    const double p[3] = {ecken[k][0], ecken[k][1], 0};
    double q[3];
    GeoPunktTransformieren(p, &w->tDormerZuWelt, q);
    x[k] = q[0];
    y[k] = q[1];
  }
  int32_t n = 4;
  DachKonturAnlegen(x, y, &n, d, err);
  // The tables below assign values by side number, so the contour must still have exactly these
  // four corners.
  if (*err || n != 4) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  const double ueberstand[4] = {g->dUeberstand, g->dUeberstandRechts, 0, g->dUeberstandLinks};
  const double hoehe[4] = {g->dTraufhoehe, g->dTraufhoeheLinks, 0, g->dTraufhoeheRechts};
  for (int k = 0; k < 4; ++k) {
    d->Konturseiten[k].Ueberstand = ueberstand[k];
    // The dormer's heights count from its base, the roof's from zero, hence the added base height.
    d->Konturseiten[k].Knicke[0].Hoehe = hoehe[k] + g->dBasishoehe;
  }
  KonturVorbereiten(1, d, err);
  if (*err) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

// A dormer with its base near zero takes the height from the roof; a raised one uses its own
// ceiling height if that is above 1. In both cases 278 is the fallback.
double dGaubeDeckenhoehe(DACH_Struktur* dach, const GAUBE* g) {
  if (std::fabs(g->dBasishoehe) < 1) return dach ? dach->Generelles.HoeheUKMittelpfetten : 278.0;
  if (g->dDeckenhoehe > 1) return g->dDeckenhoehe;
  return 278.0;
}

// Ignores the roof and the base height, and falls back to 280 rather than 278.
double dGaubeDeckenhoeheStandard(DACH_Struktur*, const GAUBE* g) {
  return g->dDeckenhoehe > 1 ? g->dDeckenhoehe : 280.0;
}

}  // extern "C"
