// The roof's element build: face layers with their openings, details,
// cornices, timber, and the schematic set.
#include "elemente.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "details.h"
#include "gaube_poly.h"
#include "gesims.h"
#include "gesims_kasten.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "slaps.h"
#include "tessel.h"

namespace {

constexpr char kQuelle[] = "dPolyEle";
// Source name of the messages from the build sequence; kQuelle stands in those from the layer
// functions and the dispatcher.
constexpr char kQuelleBau[] = "dmansard";
constexpr double kGrad = std::numbers::pi / 180.0;

// Corners of a face (its edges' start points, in edge order); false on a
// failed access.
bool ecken(const Dachflaeche& f, DACH_Struktur* d, std::vector<std::array<double, 3>>& out) {
  // Old content is dropped first; after a false return out may hold the corners read up to the
  // failure.
  out.clear();
  for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
    int32_t e = 0;
    const Dachkante* kante = pDachKantenZeiger(f.ErsteKante + k, d, &e);
    const Dachpunkt* p = kante && !e ? pDachPunktZeiger(kante->Anfang, d, &e) : nullptr;
    if (!p || e) return false;
    out.push_back({p->X, p->Y, p->Z});
  }
  return true;
}

// The layer frame of a face: origin at its reference edge's start (its
// first eaves edge, else its first kink edge), x along its plan direction,
// the face turned level. 0 when it has no reference edge, -1 on a failed
// access or a face without plan direction.
int32_t rahmen(const Dachflaeche& f, DACH_Struktur* d, tGeoTrans* T) {
  int32_t bezug = -1;
  // The second pass runs only when the first found no eaves edge, so an eaves edge late in the
  // list still wins over a kink edge before it.
  for (int durchgang = 0; durchgang < 2 && bezug < 0; ++durchgang)
    for (int32_t k = 0; k < f.AnzahlKanten && bezug < 0; ++k) {
      int32_t e = 0;
      const Dachkante* kante = pDachKantenZeiger(f.ErsteKante + k, d, &e);
      if (!kante || e) return -1;
      // The kink test ignores the sign because KantenPaarVerbinden gives the partner edge the
      // negated type: of two faces sharing a kink, one holds DACHBRUCH and the other -DACHBRUCH.
      if (durchgang == 0 ? kante->Typ == TRAUFE : std::abs(kante->Typ) == DACHBRUCH) bezug = f.ErsteKante + k;
    }
  if (bezug < 0) return 0;
  int32_t e = 0;
  const Dachkante* kante = pDachKantenZeiger(bezug, d, &e);
  const Dachpunkt* p = kante && !e ? pDachPunktZeiger(kante->Anfang, d, &e) : nullptr;
  if (!p || e) return -1;
  double richtung = 0;
  NormaleRichtung(f.Normale, &richtung, &e);
  if (e) return -1;
  tGeoTrans v, z, x;
  // The shift comes before the two turns, so that both pivot on the reference point; another order
  // would move the origin away from it.
  GeoMatVerschiebung(-p->X, -p->Y, -p->Z, &v);
  GeoMatDrehungZ(std::cos(richtung * kGrad), std::sin(richtung * kGrad), &z);
  GeoMatDrehungX(std::cos(f.Neigung * kGrad), std::sin(f.Neigung * kGrad), &x);
  GeoMatMultiplizieren(&v, &z, T);
  GeoMatMultiplizieren(T, &x, T);
  return 1;
}

// Has no destructor, and a copy shares the point array of its source. The outlines handed out by
// oeffnungenSammeln are therefore released once, through freigeben.
struct Oeffnung {
  int32_t flaeche;
  tPolyListe umriss{};
};

// The outlines of the openings of face f in its frame, those crossing the
// face's outline first.
bool oeffnungenSammeln(int32_t f, int32_t art, const tPolyListe& aussen, const tGeoTrans& T, DACH_Struktur* d,
                       std::vector<Oeffnung>& out) {
  std::vector<Oeffnung> alle;
  const int32_t n = d->Eindeckung->AnzahlFlaechen;
  for (int32_t i = 0; i < n; ++i) {
    if (i == f) continue;
    int32_t e = 0;
    const Dachflaeche* o = pDachFlaechenZeiger(i, d, &e);
    if (!o || e) return false;
    if (!o->Gueltig || o->Vater != f) continue;
    // Kinds not named in these two tests, such as ELEMENT_EINDECKUNG_TRANSPARENT, take the valid
    // child faces of f whatever their type.
    if ((art == ELEMENT_EINDECKUNG || art == ELEMENT_LATTUNG) && o->Typ != OEFFNUNG_EINDECKUNG) continue;
    if (art == ELEMENT_INNENAUSBAU && o->Typ != OEFFNUNG_INNENAUSBAU) continue;
    std::vector<std::array<double, 3>> p;
    if (!ecken(*o, d, p)) return false;
    if (p.size() < 3) continue;
    Oeffnung x{i, {}};
    if (!bPolyListeAnlegen(int32_t(p.size()), &x.umriss)) return false;
    x.umriss.lAnzahl = int32_t(p.size());
    for (size_t k = 0; k < p.size(); ++k) {
      double q[3];
      GeoPunktTransformieren(p[k].data(), &T, q);
      // Only x and y are kept: T turns the face level, so the outlines can be compared and cut in
      // two dimensions.
      x.umriss.pPunkte[k].dX = q[0];
      x.umriss.pPunkte[k].dY = q[1];
    }
    alle.push_back(x);
  }
  // Two passes over the same list keep the face order within each group: with only the second of
  // three openings crossing, out receives second, first, third. The caller relies on this when it
  // tests just the first entry for a crossing.
  for (int durchgang = 0; durchgang < 2; ++durchgang)
    for (Oeffnung& x : alle) {
      const bool kreuzt = bPolygoneSchneiden(&aussen, &x.umriss, 0.001) != 0;
      if (kreuzt == (durchgang == 0)) out.push_back(x);
    }
  return true;
}

// Called on the error exit after the openings are gathered as well as on the normal path, so b may
// still be an empty list that was never filled.
void freigeben(std::vector<Oeffnung>& o, tPolyListe* a, tPolyListe* b) {
  for (Oeffnung& x : o) PolyListeFreigeben(&x.umriss);
  o.clear();
  PolyListeFreigeben(a);
  PolyListeFreigeben(b);
}

// A built-in element kind and its two values through the dispatcher; false
// (with "Fehler!") when it set the flag.
bool art(int32_t art, double w1, double w2, DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en,
         tPolyElement** e, int32_t* err, int32_t zeile) {
  // Neither this function nor the dispatcher itself clears err; DachElementeErzeugen zeroes it at
  // the start. zeile is the caller's line, so the message points to the build step that failed and
  // not to this helper.
  DachElementErzeugen(art, w1, w2, d, kn, k, en, e, err);
  if (*err) kq_message("Chyba!", 0, 0, kQuelleBau, zeile);
  return *err == 0;
}

// The member elements of one group of kinds.
void balken(DACH_Struktur* d, std::initializer_list<int32_t> arten, int32_t* kn, tPolyKoor** k, int32_t* en,
            tPolyElement** e, int32_t* err) {
  // Ausgabeart 0 yields no member elements, and err stays as it was.
  if (d->Generelles.Ausgabeart == 0) return;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  for (int32_t i = 0; i < d->AnzahlBalken && !*err; ++i) {
    DACH_Balken b(&d->Balken[i]);
    bool dabei = false;
    for (int32_t a : arten) dabei = dabei || a == b.lArt();
    if (dabei) BalkenKoerperErzeugen(b, kn, k, en, e, err);
  }
}

// Whether the full build lays the timber out again (and builds its
// members' elements itself).
bool holzNeuVerlegt(const DACH_Struktur* d) {
  // Must mirror the branches of DachSchichtElementeErzeugen: its early return for Ausgabeart 1,
  // its cornice branch, then its timber branch. If the two drift apart, members are built twice or
  // not at all. With Ausgabeart 1, for instance, that function returns at once, so this must be
  // false for DachElementeErzeugen to build them.
  const DachGenerelles& g = d->Generelles;
  return g.Ausgabeart != 1 && !(g.TraufdetailSchalter == 2 && g.TraufdetailArt1 == 0) && d->MitKonstruktion == 1;
}

// The dormers' own elements (the schematic set's full build).
void gaubenElemente(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e, int32_t* err) {
  // A roof without a dormer list builds nothing here, and a dormer with lFehler set is passed over
  // without raising err.
  const DachGaubenListe* l = d->Gauben;
  for (int32_t i = 0; l && i < l->Anzahl && !*err; ++i)
    if (l->Gauben[i] && l->Gauben[i]->lFehler == 0) GaubenPolygoneErzeugen(l->Gauben[i], 0, d, kn, k, en, e, err);
}

}  // namespace

extern "C" {

// Builds the layer of one face and returns the index of its element. A result of -1 with err
// untouched means that the face takes no such layer, by its type, for want of a reference edge or
// with fewer than three corners; -1 with err set is a failure. Callers therefore have to test err,
// not the result.
int32_t FlaechenSchichtElement(int32_t flaeche, int32_t art, double dicke, double versatz, DACH_Struktur* d,
                               int32_t* koorAnzahl, tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente,
                               int32_t* err) {
  int32_t e = 0;
  const Dachflaeche* fp = pDachFlaechenZeiger(flaeche, d, &e);
  if (!fp || e) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  const Dachflaeche f = *fp;
  const int32_t t = f.Typ;
  // Relies on the numeric order of the face types: a type added between these two gets no layer of
  // any kind.
  if (t >= GAUBEN_INNENAUSBAU && t <= OEFFNUNG_KONSTRUKTION) return -1;
  if (art == ELEMENT_INNENAUSBAU && t != INNENAUSBAU) return -1;
  if ((art == ELEMENT_EINDECKUNG || art == ELEMENT_LATTUNG) && t != EINDECKUNG) return -1;
  if (art == ELEMENT_SCHEMAPLATTE && t != EINDECKUNG && t != GAUBE_FLAECHE) return -1;
  tGeoTrans T;
  const int32_t r = rahmen(f, d, &T);
  if (r < 0) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  // A face with neither an eaves nor a kink edge is skipped without an error.
  if (r == 0) return -1;
  tGeoTrans lage;
  // The coordinates below are stored in the face's frame; this inverse becomes the element's
  // tTrans and carries them back to the face's place in the roof.
  if (!bGeoMatInvertieren(&T, &lage)) {
    kq_message("Chyba", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  // Vertical measures laid perpendicular to the face, shifted up its slope.
  const double c = std::cos(f.Neigung * kGrad);
  // With a slope of 60 degrees, dicke 2 and versatz 0.5, c is 0.5 and tn 1.732: t2 = 1, o2 = 0.25,
  // u = 0.433, v = 1.732. The upper point then lies 1 off the face and 1.732 up the slope from the
  // lower one, which is 2 straight up. Where |c| is 0.1 or less, steeper than about 84 degrees,
  // the measures are used unchanged and nothing is shifted, as the tangent grows without bound.
  double t2 = dicke, o2 = versatz, u = 0, v = 0;
  if (std::fabs(c) > 0.1) {
    const double tn = std::tan(f.Neigung * kGrad);
    t2 = dicke * c;
    o2 = versatz * c;
    u = o2 * tn;
    v = t2 * tn;
  }
  std::vector<std::array<double, 3>> p;
  if (!ecken(f, d, p)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  if (p.size() < 3) return -1;
  double z0 = 0;
  tPolyListe aussen{}, geschnitten{};
  std::vector<Oeffnung> oeffnungen;
  if (!bPolyListeAnlegen(int32_t(p.size()), &aussen)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  aussen.lAnzahl = int32_t(p.size());
  for (size_t k = 0; k < p.size(); ++k) {
    double q[3];
    GeoPunktTransformieren(p[k].data(), &T, q);
    // One height serves the whole outline, since the corners of a face turned level share it.
    if (k == 0) z0 = q[2];
    aussen.pPunkte[k].dX = q[0];
    aussen.pPunkte[k].dY = q[1];
  }
  const bool schema = art == ELEMENT_SCHEMAPLATTE || art == ELEMENT_SCHEMAPLATTE_AKTIV;
  tPolyListe* umriss = &aussen;
  if (!schema) {
    if (!oeffnungenSammeln(flaeche, art, aussen, T, d, oeffnungen)) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      freigeben(oeffnungen, &aussen, &geschnitten);
      *err = 1;
      return -1;
    }
    // The crossing openings stand first, so the first entry tells whether there are any.
    const bool kreuzt = !oeffnungen.empty() && bPolygoneSchneiden(&aussen, &oeffnungen[0].umriss, 0.001) != 0;
    if (kreuzt) {
      std::vector<tPolyListe*> zeiger;
      for (Oeffnung& x : oeffnungen) zeiger.push_back(&x.umriss);
      // All gathered openings are passed, not just the crossing ones. The cut outline is used only
      // when the call succeeds and leaves at least three points; otherwise the full outline stays.
      if (bPolygonLoecherAbziehen(&aussen, int32_t(zeiger.size()), zeiger.data(), &geschnitten, 0.001) &&
          geschnitten.lAnzahl >= 3)
        umriss = &geschnitten;
    }
  }
  int32_t typ = art;
  if (art == ELEMENT_SCHEMAPLATTE) {
    bool aktiv = f.Seite == d->AktiveKonturseite;
    for (int32_t k = 0; k < f.AnzahlKanten && !aktiv; ++k) {
      int32_t x = 0;
      // The call is evaluated before x is read, so a look-up that sets x does not make the face
      // active.
      aktiv = lKonturseiteUnterTraufe(f.ErsteKante + k, d, &x) == d->AktiveKonturseite && !x;
    }
    if (aktiv) typ = ELEMENT_SCHEMAPLATTE_AKTIV;
  }
  // The outline, then one cutout per opening still tagged that carries its
  // other side's outline.
  struct Ausschnitt {
    const Dachflaeche* o;
    std::vector<std::array<double, 3>> b;
  };
  std::vector<Ausschnitt> ausschnitte;
  for (const Oeffnung& x : oeffnungen) {
    if (!x.umriss.lAngelegt) continue;  // cut out of the outline
    const Dachflaeche* o = pDachFlaechenZeiger(x.flaeche, d, &e);
    // An opening without Daten gets no cutout, and neither does one whose corners cannot be read;
    // err is not set for either.
    if (!o || e || o->Vater != flaeche || !o->Daten) continue;
    Ausschnitt a{o, {}};
    if (!ecken(*o, d, a.b)) continue;
    ausschnitte.push_back(a);
  }
  const int32_t erster = *koorAnzahl, n = umriss->lAnzahl;
  // Coordinates are counted here and *koorAnzahl is raised only after the element exists, so an
  // attempt that fails before that leaves the caller's count unchanged.
  int32_t weiter = erster;
  bool gut = true;
  // B, the point nearer the face, goes to tPunkt2 and A to tPunkt1. After the first failure gut
  // stays false and later calls do nothing, so one test after the loops is enough.
  auto koordinate = [&](const double* B, const double* A) {
    tPolyKoor* q = gut ? pPolyKoorZeiger(weiter, koor) : nullptr;
    if (!q) {
      gut = false;
      return;
    }
    for (int j = 0; j < 3; ++j) {
      q->tPunkt2[j] = B[j];
      q->tPunkt1[j] = A[j];
    }
    q->lMerkmal1 = q->lMerkmal2 = 1;
    ++weiter;
  };
  for (int32_t k = 0; k < n; ++k) {
    const double x = umriss->pPunkte[k].dX, y = umriss->pPunkte[k].dY;
    // In the 60 degree example the lower point lies at y + 0.433 and z0 + 0.25, the upper one at y
    // + 2.165 and z0 + 1.25.
    const double B[3] = {x, y + u, z0 + o2}, A[3] = {x, y + u + v, z0 + o2 + t2};
    koordinate(B, A);
  }
  std::vector<tGaubenLoch> loecher;
  for (const Ausschnitt& a : ausschnitte) {
    // Daten is read as three doubles per corner, in the order of the opening's edges, so it must
    // hold at least three times as many values as the opening has corners; corner 2 takes values 6
    // to 8.
    const auto* daten = static_cast<const double*>(a.o->Daten);
    const int32_t von = weiter;
    for (size_t k = 0; k < a.b.size(); ++k) {
      // Both rings of a cutout come from points in roof coordinates; dicke and versatz do not
      // enter here as they do for the outline.
      double B[3], A[3];
      GeoPunktTransformieren(a.b[k].data(), &T, B);
      GeoPunktTransformieren(daten + 3 * k, &T, A);
      koordinate(B, A);
    }
    // Holds the index in the whole coordinate table, not one relative to the outline: with erster
    // 100 and four outline points, the first cutout starts at 104.
    loecher.push_back({von, int32_t(a.b.size())});
  }
  // Not to be moved further up: umriss points to one of these two lists, and its points are read
  // until the outline loop is done.
  freigeben(oeffnungen, &aussen, &geschnitten);
  // A layer that could not be made is a failure: the flag stops the build
  // (no element refers to coordinates that were not made).
  tPolyElement* el = gut ? pPolyElementAnlegen(typ, nullptr, 1, 1, 1, elemAnzahl, elemente) : nullptr;
  if (!el) {
    kq_message("Chyba", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  el->tTrans = lage;
  el->lErsterPunkt = erster;
  el->lAnzahlPunkte = n;
  el->lVerweis = -1;
  el->lNummer = flaeche;
  if (!loecher.empty()) {
    // The element keeps this array after the function returns, so it cannot point into loecher,
    // which ends with the call.
    auto* z = static_cast<tGaubenLoch*>(heap_malloc(sizeof(tGaubenLoch) * loecher.size()));
    if (z) {
      for (size_t k = 0; k < loecher.size(); ++k) z[k] = loecher[k];
      el->pZusatz = z;
      el->lAnzahlZusatz = int32_t(loecher.size());
    } else {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
    }
  }
  *koorAnzahl = weiter;
  return *elemAnzahl - 1;
}

void FlaechenSchichtErzeugen(int32_t art, double dicke, double versatz, DACH_Struktur* dach, int32_t* koorAnzahl,
                             tPolyKoor** koor, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* err) {
  // The lining's faces are read through a view of the roof whose covering
  // table is the lining's.
  DACH_Struktur sicht = *dach;
  // Only the view's pointer changes; dach keeps its own covering for the steps that follow.
  if (art == ELEMENT_INNENAUSBAU) sicht.Eindeckung = dach->Innenausbau;
  DACH_Struktur* d = &sicht;
  // A roof without the table asked for, such as one with no lining, gives no elements and no
  // error.
  if (!d->Eindeckung) return;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i) {
    FlaechenSchichtElement(i, art, dicke, versatz, d, koorAnzahl, koor, elemAnzahl, elemente, err);
    if (*err) {
      kq_message("Chyba", 0, 0, kQuelle, __LINE__);
      return;
    }
  }
}

// For the layer kinds w1 is the thickness and w2 the offset; the other builders receive the two
// values as they come. ELEMENT_SCHEMAPLATTE_AKTIV is not accepted here: FlaechenSchichtElement
// assigns it itself when ELEMENT_SCHEMAPLATTE is asked for.
void DachElementErzeugen(int32_t art, double w1, double w2, DACH_Struktur* d, int32_t* kn, tPolyKoor** k,
                         int32_t* en, tPolyElement** e, int32_t* err) {
  switch (art) {
    case ELEMENT_EINDECKUNG:
    case ELEMENT_INNENAUSBAU:
    case ELEMENT_LATTUNG:
    case ELEMENT_SCHEMAPLATTE:
    case ELEMENT_EINDECKUNG_TRANSPARENT: FlaechenSchichtErzeugen(art, w1, w2, d, kn, k, en, e, err); break;
    case ELEMENT_DACHRINNE: DachrinnenErzeugen(w1, w2, d, kn, k, en, e, err); break;
    case GESIMS_ELEMENT: DachGesimsPolygoneErzeugen(w1, w2, d, kn, k, en, e, err); break;
    case ELEMENT_FIRSTSTEINE: FirststeineErzeugen(w1, w2, d, kn, k, en, e, err); break;
    case ELEMENT_KANTENBRETT: KantenbretterErzeugen(w1, w2, d, kn, k, en, e, err); break;
    case ELEMENT_GRUNDRISSBLOCK: GrundrissBlockErzeugen(w1, w2, d, kn, k, en, e, err); break;
    case ELEMENT_KANTENSTAB: KantenstaebeErzeugen(w1, w2, d, kn, k, en, e, err); break;
    default:
      *err = 1;
      kq_message("Chyba", 0, 0, kQuelle, __LINE__);
      return;
  }
  if (*err) kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
}

void BalkenElementeErzeugen(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e,
                            int32_t* err) {
  // This list and the one in StabElementeErzeugen share no kind, so a member is not built twice
  // when DachHolzElementeErzeugen runs both. A kind in neither list, such as 32 or 38, gives no
  // element.
  balken(d, {29, 30, 31, 39, 40, 41, 42, 43}, kn, k, en, e, err);
}

void StabElementeErzeugen(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e,
                          int32_t* err) {
  balken(d, {35, 36, 37}, kn, k, en, e, err);
}

void DachHolzElementeErzeugen(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e,
                              int32_t* err) {
  BalkenElementeErzeugen(d, kn, k, en, e, err);
  if (!*err) StabElementeErzeugen(d, kn, k, en, e, err);
}

void DachSchichtElementeErzeugen(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e,
                                 int32_t* err) {
  const DachGenerelles& g = d->Generelles;
  if (g.Ausgabeart == 1) return;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  // The cornice takes precedence: when it is chosen, the timber is not laid out again even if
  // MitKonstruktion is 1.
  if (g.TraufdetailSchalter == 2 && g.TraufdetailArt1 == 0) {
    if (!art(GESIMS_ELEMENT, 12.0, -11.0, d, kn, k, en, e, err, __LINE__)) return;
  } else if (d->MitKonstruktion == 1) {
    HolzkonstruktionVerlegen(d, err);
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelleBau, __LINE__);
      return;
    }
    // Has to follow the laying out, because the member elements are read from the roof's member
    // table.
    DachHolzElementeErzeugen(d, kn, k, en, e, err);
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelleBau, __LINE__);
      return;
    }
  }
  if (g.FirstDetail == 3 && g.EindeckungTransparent != 1) {
    if (!art(ELEMENT_FIRSTSTEINE, g.FirstElementGroesse, 0, d, kn, k, en, e, err, __LINE__)) return;
  } else if (g.FirstDetail == 4) {
    if (!art(ELEMENT_KANTENBRETT, g.FirstElementGroesse, 0, d, kn, k, en, e, err, __LINE__)) return;
  }
  // A failed gutter does not stop the covering; the flag tells it at the end.
  bool rinneFehlt = false;
  if (g.MitDachrinne == 1) {
    // The outcome is kept in rinneFehlt because the flag is cleared next; art returns whether err
    // is 0, so a flag left set could make the covering look failed too.
    rinneFehlt = !art(ELEMENT_DACHRINNE, g.DachrinnenDurchmesser, -4.0, d, kn, k, en, e, err, __LINE__);
    *err = 0;
  }
  const double dicke = g.DickeEindeckung;
  if (g.EindeckungTransparent == 1) {
    // The transparent covering is a single layer at offset 0.5, without battens.
    if (dicke > 0.001 && !art(ELEMENT_EINDECKUNG_TRANSPARENT, dicke, 0.5, d, kn, k, en, e, err, __LINE__)) return;
  } else {
    // The covering is offset by the batten layer's thickness and so lies on top of it. A dicke of
    // 5 gives battens of 2 and a covering of 3, together 5; a dicke of 2.5 gives battens of 0.2
    // under the full 2.5. At 0.001 or less neither layer is built.
    const double lattung = dicke <= 2.5 ? 0.2 : 2.0;
    const double deckung = dicke <= 2.5 ? dicke : dicke - 2.0;
    if (deckung > 0.001) {
      if (!art(ELEMENT_EINDECKUNG, deckung, lattung, d, kn, k, en, e, err, __LINE__)) return;
      if (!art(ELEMENT_LATTUNG, lattung, 0, d, kn, k, en, e, err, __LINE__)) return;
    }
  }
  if (rinneFehlt) *err = 1;
}

void DachSchemaElementeErzeugen(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e,
                                int32_t* err) {
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  // Marks where this set begins, so that the turn at the end leaves elements already in the table
  // alone.
  const int32_t anfang = *en;
  if (!art(ELEMENT_GRUNDRISSBLOCK, 300.0, -300.0, d, kn, k, en, e, err, __LINE__)) return;
  if (d->MitKonstruktion == 0) {
    if (!art(ELEMENT_SCHEMAPLATTE, 1.0, 0, d, kn, k, en, e, err, __LINE__)) return;
    if (!art(ELEMENT_KANTENSTAB, 10.0, 0, d, kn, k, en, e, err, __LINE__)) return;
  } else {
    DachSchichtElementeErzeugen(d, kn, k, en, e, err);
    // The dormers follow only when the layers succeeded, since a set flag would end their loop at
    // once.
    if (!*err) gaubenElemente(d, kn, k, en, e, err);
    if (*err) {
      kq_message("Chyba!", 0, 0, kQuelleBau, __LINE__);
      return;
    }
  }
  const int32_t n = d->AnzahlKonturseiten;
  if (n < 1 || !d->Konturseiten) return;
  int32_t i = d->AktiveKonturseite;
  // An index out of range is brought to the nearest side: with four sides, -1 becomes 0 and 7
  // becomes 3. The next side wraps round, so side 3 ends at the start of side 0.
  if (i < 0 || i >= n) i = i < 0 ? 0 : n - 1;
  const Konturseite &a = d->Konturseiten[i], &b = d->Konturseiten[(i + 1) % n];
  // An active side without length leaves the set unturned, with no error.
  if (std::hypot(b.X - a.X, b.Y - a.Y) < dGeoEpsilon()) return;
  double box[6];
  PolyElementeAusdehnung(en, e, kn, k, box, err);
  if (*err) return;
  const double mx = (box[3] - box[0]) / 2, my = (box[4] - box[1]) / 2;
  for (int32_t j = anfang; j < *en; ++j) {
    tPolyElement* el = pPolyElementZeiger(j, e);
    if (!el) {
      *err = 1;
      return;
    }
    // The shifts before and after the turn make it pivot on (mx, my) and not on the origin, so the
    // three calls must keep this order.
    TransformationVerschieben(-mx, -my, 0, el);
    TransformationDrehen(0, 0, -60, el);
    TransformationVerschieben(mx, my, 0, el);
  }
}

// Entry of the element build. It clears err itself but not the two counts, so new coordinates and
// elements follow those already counted.
void DachElementeErzeugen(DACH_Struktur* d, int32_t* kn, tPolyKoor** k, int32_t* en, tPolyElement** e,
                          int32_t* err) {
  *err = 0;
  // The validity test comes first, so the covering is looked at only in a roof that passed it.
  if (!bDachGueltig(d) || !d->Eindeckung) {
    *err = 1;
    kq_message("Chyba!", 0, 0, kQuelleBau, __LINE__);
    return;
  }
  if (d->OhneGaubenOeffnungen == 1) {
    DachSchemaElementeErzeugen(d, kn, k, en, e, err);
  } else {
    // A build that lays the timber out again builds its members there.
    if (!holzNeuVerlegt(d)) DachHolzElementeErzeugen(d, kn, k, en, e, err);
    if (!*err) DachSchichtElementeErzeugen(d, kn, k, en, e, err);
  }
  if (*err) kq_message("Chyba!", 0, 0, kQuelleBau, __LINE__);
}

}  // extern "C"
