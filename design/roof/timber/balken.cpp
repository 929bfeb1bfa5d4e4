// Member entries, table reading shared by the timber steps, and the member
// append from two points.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace holz {

namespace {
// Entry i of a table of n entries; the accessor's message and *err = 1 for
// an index outside it.
template <typename T>
T* lesen(int32_t i, int32_t n, T* tabelle, const char* name, int32_t* err) {
  // A null table fails the same way as a bad index, so the readers below pass a count of 0 and
  // null when the roof has no covering.
  if (tabelle && i >= 0 && i < n) return &tabelle[i];
  char text[96];
  std::snprintf(text, sizeof text, "Chyba indexu v %s (index pole je p\xF8\xEDli\x9A %s)", name,
                i < 0 ? "mal\xFD" : "velk\xFD");
  kq_message(text, 0, 0, "HlzBalk", __LINE__);
  *err = 1;
  return nullptr;
}
}  // namespace

Dachflaeche* flaeche(int32_t i, DACH_Struktur* d, int32_t* err) {
  DachGeometrie* g = d->Eindeckung;
  return lesen(i, g ? g->AnzahlFlaechen : 0, g ? g->Flaechen : nullptr, "pDachFlaechenZeiger",
               err);
}

Dachkante* kante(int32_t i, DACH_Struktur* d, int32_t* err) {
  DachGeometrie* g = d->Eindeckung;
  return lesen(i, g ? g->AnzahlKanten : 0, g ? g->Kanten : nullptr, "pDachKantenZeiger", err);
}

bool punkt(int32_t i, DACH_Struktur* d, double* out, int32_t* err) {
  DachGeometrie* g = d->Eindeckung;
  const Dachpunkt* p =
      lesen(i, g ? g->AnzahlPunkte : 0, g ? g->Punkte : nullptr, "pDachPunktZeiger", err);
  if (!p) return false;
  out[0] = p->X;
  out[1] = p->Y;
  out[2] = p->Z;
  return true;
}

// On a bad index the result wraps a null pointer, and its accessors dereference that pointer.
// Check *err or roh() before reading a word.
DACH_Balken balken(int32_t i, DACH_Struktur* d, int32_t* err) {
  return DACH_Balken(lesen(i, d->AnzahlBalken, d->Balken, "pDachBalkenZeiger", err));
}

int32_t anzahlFlaechen(const DACH_Struktur* d) {
  return d->Eindeckung ? d->Eindeckung->AnzahlFlaechen : 0;
}
int32_t anzahlKanten(const DACH_Struktur* d) {
  return d->Eindeckung ? d->Eindeckung->AnzahlKanten : 0;
}

bool ebenenHoehe(int32_t f, DACH_Struktur* d, double x, double y, double* z) {
  // Two points, one above the other, give a vertical through (x, y), so the cut with the face
  // plane carries the height in its third coordinate.
  const double p[3] = {x, y, 0}, q[3] = {x, y, 100};
  double s[3];
  if (!bGeradeDachFlaecheSchnitt(p, q, f, d, s)) return false;
  *z = s[2];
  return true;
}

bool konturListe(DACH_Struktur* d, tPolyListe* l, const char* quelle, int line) {
  // Without a contour table the list is made for zero points, whatever count the roof carries.
  const int32_t n = d->Konturseiten ? d->AnzahlKonturseiten : 0;
  if (!bPolyListeAnlegen(n, l)) {
    kq_message("Chyba!", 0, 0, quelle, line);
    return false;
  }
  l->lAnzahl = n;
  for (int32_t i = 0; i < n; ++i) {
    l->pPunkte[i].dX = d->Konturseiten[i].X;
    l->pPunkte[i].dY = d->Konturseiten[i].Y;
  }
  return true;
}

}  // namespace holz

// Returns the new member count, or 0 when nothing was appended. A member shorter than 0.00001 in
// plan, such as an upright one, gives 0 with *err untouched, so only *err tells a skip from a
// failure. *index is written on success only.
extern "C" int32_t lBalkenAnhaengen(const double* a, const double* e, int32_t art,
                                    int32_t flaeche, double drehung, double breite,
                                    double hoehe, DACH_Struktur* dach, int32_t* index,
                                    int32_t* err) {
  const double dx = e[0] - a[0], dy = e[1] - a[1], dz = e[2] - a[2];
  const double plan = std::hypot(dx, dy);
  if (plan < 0.00001) return 0;
  // The flag starts at 1, so the slot is used only if the accessor clears it. The index asked for
  // is one past the last counted member.
  int32_t fehler = 1;
  Dachbalken* roh = pDachBalkenZeiger(dach->AnzahlBalken, dach, &fehler);
  if (!roh || fehler) {
    *err = 1;
    return 0;
  }
  DACH_Balken b(roh);
  // The slot can still hold end words from a hip member that was given up before it was counted.
  b.endenLeeren();
  b.lArt(art);
  b.lFlaeche(flaeche);
  b.setzeAnfang(a);
  b.setzeEnde(e);
  b.fBreite(breite);
  b.fHoehe(hoehe);
  b.fDrehung(drehung);
  // Length is measured in space, direction in plan. From (0, 0, 0) to (300, 0, 400) this gives
  // length 500, direction 0 and slope about 53.13.
  b.fLaenge(std::sqrt(dx * dx + dy * dy + dz * dz));
  b.fRichtung(std::atan2(dy, dx) * holz::kGrad);
  b.fNeigung(std::atan2(dz, plan) * holz::kGrad);
  *index = dach->AnzahlBalken;
  return ++dach->AnzahlBalken;
}

// Heights, length and slope stay as they are, so the matrix must keep lengths: a turn or a mirror,
// with a move in metres.
extern "C" void BalkenTransformieren(Dachbalken* roh, float a, float b, float c, float d, float tx,
                                     float ty) {
  DACH_Balken m(roh);
  double p[3], q[3];
  m.anfang(p);
  m.ende(q);
  for (double* r : {p, q}) {
    // Both old coordinates are kept, because r[0] is overwritten before r[1] is worked out from x.
    const double x = r[0], y = r[1];
    r[0] = a * x + c * y + tx * 100.0;
    r[1] = b * x + d * y + ty * 100.0;
  }
  m.setzeAnfang(p);
  m.setzeEnde(q);
  // The sign of the determinant tells a turn from a mirror: a = -1, d = 1, b = c = 0 gives -1, a
  // mirror.
  if (double(a) * d - double(b) * c >= 0) {
    // A turn adds its angle to the direction (a plain move keeps it as it is).
    double r = m.fRichtung() + std::atan2(double(b), double(a)) * holz::kGrad;
    // Direction 270 turned by 90 gives 360 and is stored as 0. A negative sum is stored as it is.
    if (r >= 360) r -= 360;
    m.fRichtung(r);
    return;
  }
  // A mirror has no single angle to add, so the direction is taken from the mapped points. A
  // member with no length in plan keeps its old one.
  if (std::hypot(q[0] - p[0], q[1] - p[1]) >= 0.00001)
    m.fRichtung(std::atan2(q[1] - p[1], q[0] - p[0]) * holz::kGrad);
  // A mirror turns the plan cuts round; a hip's two sides change places.
  switch (m.lArt()) {
    case BALKEN_SPARREN:
    case BALKEN_WECHSEL:
    case BALKEN_FUELLHOLZ:
      m.f(15, -m.f(15));
      m.f(16, -m.f(16));
      break;
    case BALKEN_GRATSPARREN:
    case BALKEN_KEHLSPARREN:
    // All six words are read before the first write, since they swap in pairs. The cuts change
    // sign as well: 30 and -45 in words 15 and 16 become 45 and -30. The face angles in 19 and 20
    // only swap.
    case BALKEN_VERFALLGRAT: {
      const float f15 = m.f(15), f16 = m.f(16), f17 = m.f(17), f18 = m.f(18), f19 = m.f(19),
                  f20 = m.f(20);
      m.f(15, -f16), m.f(16, -f15), m.f(17, -f18), m.f(18, -f17), m.f(19, f20), m.f(20, f19);
      break;
    }
    default: break;
  }
}
