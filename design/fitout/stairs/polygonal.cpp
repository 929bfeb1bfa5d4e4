// The polygonal spiral stair kind: its defaults, the hand-over from the
// stair record to the stair object, the 3D build, the cursor outline, the
// opening and the start and exit lengths.
#include <cmath>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "massivstufe.h"
#include "polyspiral.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Carries a polygonal stair from its flat record through a TreppePoly object to elements, outlines
// and lengths. Einrichten is the common entrance: it checks the record, fills the object and forms
// its curves, and reports 0 for success, whereas the cursor and length functions report 1. Treads
// are placed only on the way through PolygonTreppeBerechnen, which also writes walking length,
// rise and going back to the record. The 3D build adds steps, stringers and railings to one shared
// element pool and frees it on failure. The outline functions need the curves alone and skip the
// treads.
constexpr int32_t kPunkte = 192, kX = 196, kY = 316, kWinkelAnfang = 436, kWinkelEnde = 440;
constexpr int32_t kStufen = 444, kAuftritt = 448, kSteigung = 452, kLage = 460, kHoehe = 464;
constexpr int32_t kLauflaenge = 468, kCursorGefuellt = 472;

void Meldung(const char* text, int32_t line) { kq_message(text, 0, 0, "Tg_Poly", line); }

// Only typ 14 gets the timber values. The left timber railing is the one case in which lStabForm
// is not written and keeps what the record holds.
void GelaenderVorgaben(TREPPE_GELAENDER* g, int32_t typ, bool rechts) {
  const bool holz = typ == 14;
  g->dHoehe = 90.0;
  g->dHandlaufHoehe = holz ? (rechts ? 7.0 : 6.0) : 1.0;
  g->dSeitenmass1 = holz ? (rechts ? 6.0 : 5.0) : 6.0;
  g->dUntergurtHoehe = holz ? 0 : 12.0;
  g->dUntergurtDicke = holz ? 0 : 1.0;
  if (!holz)
    g->lStabForm = 2;
  else if (rechts)
    g->lStabForm = 1;
  g->dStabTiefe = holz ? 3.0 : 2.0;
  g->dStabBreite = holz ? 4.0 : 2.0;
  g->dStabAbstand = 15.0;
  g->dEndpfostenBreite = holz ? 6.0 : 3.0;
  g->dEndpfostenTiefe = holz ? 8.0 : 3.0;
  g->dWert160 = 90.0;
  g->dEndpfostenZusatz = holz ? 5.0 : 0;
  g->dSeitenmass2 = holz ? 6.0 : 3.0;
  g->dPfostenTiefe = holz ? 8.0 : 3.0;
  g->dPfostenHoehe = 90.0;
  g->dPfostenZusatz = 0;
}

// A float widened to double keeps its binary error, 0.1f becoming about 0.1000000015, so the value
// is rounded before it enters the double geometry.
double Gerundet(float v) { return pround(static_cast<double>(v), -6); }

int32_t EinrichtenOhneFang(const TREPPE* t, TreppePoly* p, bool stufen) {
  if (!t || !p) {
    Meldung("Chyba!", __LINE__);
    return 1;
  }
  const int32_t n = TreppeSlotInt(t, kPunkte);
  // The limit of 30 comes from the record's layout: 30 floats of 4 bytes from 196 end at 316,
  // where the y values begin, and those end at 436, where the start angle lies. A larger count
  // would read other fields as corners and overrun the local arrays.
  if (n < 2 || n > 30) return 1;
  double x[30], y[30];
  for (int32_t i = 0; i < n; ++i) {
    x[i] = TreppeSlotFloat(t, kX + 4 * i);
    y[i] = TreppeSlotFloat(t, kY + 4 * i);
  }
  if (!p->PolygonSetzen(n, x, y)) return 1;
  p->laufbreite = t->dLaufbreite;
  p->breite = t->dGesamtbreite;
  p->hoehe = TreppeSlotFloat(t, kHoehe);
  p->winkelAnfang = TreppeSlotFloat(t, kWinkelAnfang);
  p->winkelEnde = TreppeSlotFloat(t, kWinkelEnde);
  p->steigungen = TreppeSlotInt(t, kStufen);
  const int32_t lage = TreppeSlotInt(t, kLage);
  p->planLage = lage == 1 || lage == 2 ? lage : 0;
  // The record's 4 and 2 become the object's 1 and 2. For another value the object keeps the
  // bauart it came with, and anything but 1 is then set up in timber mode.
  if (t->lBauart == 4) {
    p->bauart = 1;
    p->massivHoehe = 14.0;
    p->plattenDicke = 4.0;
  } else if (t->lBauart == 2) {
    p->bauart = 2;
    p->plattenDicke = 4.0;
    p->wangenDicke = Gerundet(t->fPolyWert2);
    p->wangenHoehe = Gerundet(t->fPolyWert3);
    p->halbeWange = p->wangenDicke / 2;
  }
  p->linksAn = t->GelaenderLinks.lArt != 0;
  p->rechtsAn = t->GelaenderRechts.lArt != 0;
  p->LinkesGelaenderAnlegen(t->GelaenderLinks);
  p->RechtesGelaenderAnlegen(t->GelaenderRechts);
  if (p->bauart == 1)
    p->MassivModusSetzen();
  else
    p->HolzModusSetzen();
  if (t->lPolyWert4 == 0)
    p->KnickToleranzSetzen(10000.0, 10000.0);
  else
    p->KnickToleranzSetzen(Gerundet(t->fPolyWert1), Gerundet(t->fPolyWert6));
  p->eckModus = t->GelaenderLinks.lStil != 8 ? 1 : 0;
  // The curves come after the dimensions, railings, mode and bend tolerances have been set, and
  // before the rise and the treads are worked out. A setting added later belongs above this call
  // if the curves depend on it.
  if (!p->KurvenBilden(true, true)) return 1;
  p->SteigungBestimmen();
  p->SockelHoeheSetzen(t->fPolyWert5);
  if (stufen) p->StufenVerteilen();
  return 0;
}

// 0 when the object was set up (and its treads placed when asked), else 1;
// nothing thrown inside leaves it.
int32_t Einrichten(const TREPPE* t, TreppePoly* p, bool stufen) {
  try {
    return EinrichtenOhneFang(t, p, stufen);
  } catch (...) {
    return 1;
  }
}

void Zurueckschreiben(TREPPE* t, const TreppePoly& p) {
  TreppeSlotFloatSetzen(t, kLauflaenge, static_cast<float>(p.laufLaenge));
  TreppeSlotFloatSetzen(t, kSteigung, static_cast<float>(p.steigung));
  const int32_t n = TreppeSlotInt(t, kStufen);
  // The last rise ends on the upper floor, so n rises have n - 1 goings: a length of 400 with 16
  // rises gives 400 / 15, about 26.67. Below 2 there is no going to divide by, and the old value
  // stays.
  if (n >= 2) TreppeSlotFloatSetzen(t, kAuftritt, static_cast<float>(p.laufLaenge / (n - 1)));
}

}  // namespace

int32_t PolygonTreppeVorgaben(TREPPE* t, int32_t typ) {
  if (!t || (typ != 14 && typ != 15)) return 0;
  t->dLaufbreite = t->dGesamtbreite = 100.0;
  TreppeSlotFloatSetzen(t, kWinkelAnfang, 0);
  TreppeSlotFloatSetzen(t, kWinkelEnde, 0);
  TreppeSlotIntSetzen(t, kStufen, 16);
  TreppeSlotFloatSetzen(t, kHoehe, 280.0f);
  TreppeSlotIntSetzen(t, kPunkte, 2);
  TreppeSlotFloatSetzen(t, kX, 0);
  TreppeSlotFloatSetzen(t, kY, 0);
  TreppeSlotFloatSetzen(t, kX + 4, 400.0f);
  TreppeSlotFloatSetzen(t, kY + 4, 0);
  TreppeSlotIntSetzen(t, kCursorGefuellt, 0);
  GelaenderVorgaben(&t->GelaenderLinks, typ, false);
  GelaenderVorgaben(&t->GelaenderRechts, typ, true);
  // Read after the fixed values are in place and before the check, so that the derived lengths fit
  // whatever the record holds by then. The result returned is that of this read, not of the check.
  const int32_t r = PolygonTreppeStandardLesen(t, typ);
  // The new stair holds its walking length, going and rise.
  PolygonTreppePruefen(t);
  return r;
}

int32_t PolygonTreppeEinrichten(const TREPPE* t, TreppePoly* p) { return Einrichten(t, p, false); }

// The record is changed only on success; after a failure it still holds its earlier length, going
// and rise.
int32_t PolygonTreppeBerechnen(TREPPE* t, TreppePoly* p) {
  const int32_t r = Einrichten(t, p, true);
  if (r == 0) Zurueckschreiben(t, *p);
  return r;
}

int32_t PolygonTreppePruefen(TREPPE* t) {
  TreppePoly p;
  return PolygonTreppeBerechnen(t, &p);
}

void StufenkoerperUebernehmen(const Stufenkoerper& body, int32_t id, int32_t* elemCount,
                              tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                              int32_t* error) {
  for (int32_t c = 0; c < body.konturCount; ++c) {
    const StufenKontur& k = body.konturen[c];
    // Fewer than three corners span no area, so such a contour is passed over without counting as
    // an error.
    if (k.count < 3) continue;
    // The casts view the corner arrays as rows of three doubles, so the corner type must stay
    // exactly x, y, z with no further member.
    tPolyElement* e = SlapKantenPrismaAnlegen(
        id, k.count, reinterpret_cast<const double(*)[3]>(k.unten),
        reinterpret_cast<const double(*)[3]>(k.oben), elemCount, elems, koorCount, koor, error);
    if (!e || *error) {
      *error = 1;
      // Stops at the first failure and leaves the prisms already added in the pool; freeing them
      // is up to the caller, as fehler does in PolygonTreppe3D.
      return;
    }
    e->tTrans = k.frame;
  }
}

void PolygonTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error) {
  *error = 1;
  TreppePoly p;
  const GelaenderPool pool{elemCount, elems, koorCount, koor};
  auto fehler = [&](int32_t line) {
    Meldung("Chyba", line);
    TreppenElementeFreigeben(elemCount, elems, koorCount, koor);
    *error = 1;
  };
  if (PolygonTreppeBerechnen(t, &p) != 0) return fehler(__LINE__);
  // One tread fewer than rises: 16 rises give treads 0 to 14. A stair with fewer than 3 rises is
  // turned down.
  const int32_t treads = p.steigungen - 1;
  if (treads < 2) return fehler(__LINE__);
  // Failures gather in e, so that later stages are skipped and the single exit below frees the
  // pool once.
  int32_t e = 0;
  try {
    if (p.bauart == 1) {
      p.KantenVorbereiten();
      for (int32_t i = 0; i < treads && !e; ++i) {
        PlattenStufe belag(p.vorderkante, p.plattenDicke);
        p.StufeZwischenKanten(i, &belag);
        StufenkoerperUebernehmen(belag, 20, elemCount, elems, koorCount, koor, &e);
      }
      // The solid body of each step stands under its covering, from the
      // tread down to the sloped underside 14 below the nosing line.
      if (!p.Kante1()->bProfilErzeugen(14.0, 20.0) || !p.Kante2()->bProfilErzeugen(14.0, 20.0))
        e = 1;
      for (int32_t i = 0; i < treads && !e; ++i) {
        // The body gets the covering's thickness too: MassivStufe sets its top lower by dicke,
        // which leaves room for the covering made in the first loop.
        MassivStufe koerper(p.vorderkante, p.plattenDicke);
        p.StufeZwischenKanten(i, &koerper);
        StufenkoerperUebernehmen(koerper, 17, elemCount, elems, koorCount, koor, &e);
      }
      // The railings walk their own paths beside the edges: those paths get
      // the treads' stations as the timber stair's stringer paths do. The
      // rule prepares them for the timber stair alone, and a solid stair's
      // railing then had a path without steps and always failed, so that
      // no solid polygonal stair could be built at all.
      if (!e && p.Wange(1) && p.Wange(2)) p.WangenKantenVorbereiten();
    } else {
      // The stringer paths are prepared first because the treads of this kind are fitted between
      // them, not between the stair's edges.
      p.WangenKantenVorbereiten();
      for (int32_t i = 0; i < treads && !e; ++i) {
        PlattenStufe stufe(p.vorderkante, p.plattenDicke);
        p.StufeZwischenKurven(i, p.Wange(1), p.Wange(2), &stufe);
        StufenkoerperUebernehmen(stufe, 19, elemCount, elems, koorCount, koor, &e);
      }
      if (!e && (!p.SeiteWangeBauen(1, pool) || !p.SeiteWangeBauen(2, pool))) e = 1;
    }
    if (!e && t->GelaenderLinks.lArt != 0 && !p.SeiteGelaenderBauen(1, pool)) e = 1;
    if (!e && t->GelaenderRechts.lArt != 0 && !p.SeiteGelaenderBauen(2, pool)) e = 1;
  } catch (...) {
    // Turned into the common error, so that a throw halfway through the build also frees the
    // elements made so far.
    e = 1;
  }
  if (e) return fehler(__LINE__);
  Zurueckschreiben(t, p);
  *error = 0;
}

namespace {

int32_t CursorFuellen(TREPPE* t, int32_t* points, int32_t* parts, int32_t* partSizes, float* xy,
                      int32_t mode) {
  if (!t || !points || !parts) return 0;
  const int32_t n = TreppeSlotInt(t, kPunkte);
  if (n < 0 || n > 30) return 0;  // a damaged record
  // Two-step call: without xy it reports the room needed, and the second call must bring the same
  // numbers back. Two corners give (5 * 2 + 5) * 2 = 30 points, that is 60 floats, and 8 parts. On
  // success both counts are replaced by those really used.
  const int32_t cap = (5 * n + 5) * 2;
  if (!xy) {
    *points = cap;
    *parts = 8;
    return 1;
  }
  if (*points != cap || *parts != 8) {
    Meldung("Konflikt pam\xECti!", __LINE__);
    return 0;
  }
  // The angle is cleared in a copy, so that the caller's record keeps its own start and exit
  // angles; only the filled mark is set in t itself.
  TREPPE kopie = *t;
  TreppeSlotFloatSetzen(&kopie, mode == 1 ? kWinkelAnfang : kWinkelEnde, 0);
  TreppePoly p;
  if (PolygonTreppeEinrichten(&kopie, &p) != 0) {
    Meldung("Chyba", __LINE__);
    return 0;
  }
  int32_t k = 0, teile = 0;
  auto punkt = [&](double x, double y) {
    if (k >= cap) return false;
    xy[2 * k] = static_cast<float>(x * 0.01);
    xy[2 * k + 1] = static_cast<float>(y * 0.01);
    ++k;
    return true;
  };
  auto teil = [&](int32_t count) {
    if (partSizes && teile < 8) partSizes[teile] = count;
    ++teile;
  };
  for (TreppenKurve* c : {p.Kante1(), p.Kante2(), p.Lauflinie()}) {
    if (!c) continue;
    std::vector<double> x, y;
    PolyRasterpunkte(*c, &x, &y);
    int32_t m = 0;
    // A point counts only once it is stored, so the part sizes add up to the total even when the
    // buffer fills up.
    for (size_t i = 0; i < x.size() && punkt(x[i], y[i]); ++i) ++m;
    teil(m);
  }
  TreppenKurve *a = p.Kante1(), *b = p.Kante2();
  if (a && b) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    // Two short parts close the outline across the flight, one joining the edges at their start
    // and one at their end.
    for (double s : {0.0, 1.0}) {
      a->lPunktBeiStation(s * a->length, &ax, &ay);
      b->lPunktBeiStation(s * b->length, &bx, &by);
      int32_t m = 0;
      m += punkt(ax, ay) ? 1 : 0;
      m += punkt(bx, by) ? 1 : 0;
      teil(m);
    }
  }
  *points = k;
  *parts = teile;
  TreppeSlotIntSetzen(t, kCursorGefuellt, 1);
  return 1;
}

void Oeffnung(const TREPPE* t, OEFFNUNG* o) {
  if (!o) return;
  // lAnzahl comes in as the room in pPunkte and goes out as the number written. It is cleared
  // before any work, so each early return leaves an empty opening.
  const int32_t cap = o->pPunkte ? o->lAnzahl : 0;
  o->lAnzahl = 0;
  TreppePoly p;
  if (PolygonTreppeEinrichten(t, &p) != 0 || !p.Kante1() || !p.Kante2()) return;
  std::vector<double> x1, y1, x2, y2;
  PolyRasterpunkte(*p.Kante1(), &x1, &y1);
  PolyRasterpunkte(*p.Kante2(), &x2, &y2);
  int32_t k = 0;
  auto setze = [&](double x, double y) {
    // Points beyond the caller's room are dropped; the count then stays at that room.
    if (k >= cap) return;
    o->pPunkte[k].x = static_cast<float>(x);
    o->pPunkte[k].y = static_cast<float>(y);
    o->pPunkte[k].lMarke = 0;
    ++k;
  };
  for (size_t i = 0; i < x1.size(); ++i) setze(x1[i], y1[i]);
  // The second edge is walked backwards, so that the points run round the opening as one ring
  // instead of jumping back to the start. The test before the decrement also copes with an empty
  // list.
  for (size_t i = x2.size(); i-- > 0;) setze(x2[i], y2[i]);
  o->lAnzahl = k;
}

int32_t AnAustritt(TREPPE* t, double* start, double* exit) {
  if (!t || !start || !exit) return 0;
  TreppePoly p;
  if (PolygonTreppeEinrichten(t, &p) != 0 || !p.Kante1() || !p.Kante2()) return 0;
  // The shorter of the two edges decides at each end: first segments of 120 and 150 give a start
  // of 120.
  const TreppenKurve &a = *p.Kante1(), &b = *p.Kante2();
  *start = std::fmin(a.dSegmentLaenge(0), b.dSegmentLaenge(0));
  *exit =
      std::fmin(a.dSegmentLaenge(a.SegmentAnzahl() - 1), b.dSegmentLaenge(b.SegmentAnzahl() - 1));
  return 1;
}

}  // namespace

// The entries below stand at the library's C boundary: nothing thrown
// inside (a code of the stair object, memory running out) leaves them.
int32_t PolygonTreppeCursorFuellen(TREPPE* t, int32_t* points, int32_t* parts, int32_t* partSizes,
                                   float* xy, int32_t mode) {
  try {
    return CursorFuellen(t, points, parts, partSizes, xy, mode);
  } catch (...) {
    return 0;
  }
}

void PolygonTreppeOeffnung(const TREPPE* t, OEFFNUNG* o) {
  try {
    Oeffnung(t, o);
  } catch (...) {
    if (o) o->lAnzahl = 0;
  }
}

int32_t PolygonTreppeAnAustrittsLaengen(TREPPE* t, double* start, double* exit) {
  try {
    return AnAustritt(t, start, exit);
  } catch (...) {
    return 0;
  }
}

}  // namespace fitout

using namespace fitout;

extern "C" {

// The exported order is exit, then start, while the inner function takes start first. Both are
// double pointers, so the compiler would not notice a mix-up.
FO_EXPORT int32_t Treppen32PolyGetAnAustrittsLaengen(TREPPE* t, double* exit, double* start) {
  if (!start || !exit) return 0;
  return PolygonTreppeAnAustrittsLaengen(t, start, exit);
}

}  // extern "C"
