// A roof record with its tables, and builders of faces from corner lists,
// for the roof tests.
#include "roof_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "libs/designcore/include/designcore.h"
#include "gtest/gtest.h"
#include "roofgenx.h"

namespace {
// The sink is a plain function without a context argument, so the texts gather in this one list.
// It is emptied by Meldungen() and by the constructor of the next Dach, not by the destructor.
std::vector<std::string> gMeldungen;
// A null text is kept as an empty string, so the number of entries still equals the number of
// messages.
int32_t sammeln(int32_t, const char* text, int32_t, int32_t, const char*, int32_t) {
  gMeldungen.emplace_back(text ? text : "");
  return 1;
}
}  // namespace

std::vector<std::string> Meldungen() {
  // Hands over what came since the last call; a second call straight after returns an empty list.
  auto m = gMeldungen;
  gMeldungen.clear();
  return m;
}

Dach::Dach() {
  // The sink is set and the list emptied before the tables are made, so a message from making them
  // is kept.
  kq_set_sink(sammeln);
  gMeldungen.clear();
  d = static_cast<DACH_Struktur*>(heap_calloc(1, sizeof(DACH_Struktur)));
  EXPECT_EQ(bDachTabellenAnlegen(d), 1);
}

Dach::~Dach() {
  // The tables hang on the record and go first; the sink is taken off last, so messages from
  // freeing still reach the list.
  DachTabellenFreigeben(d);
  heap_free(d);
  kq_set_sink(nullptr);
}

// Appends the corners, the face and its edges at the ends of their tables and returns the face's
// index. Corners are not shared with earlier faces. Needs three corners or more, the first three
// not in one line, as they give the normal.
int32_t FlaecheAnhaengen(DACH_Struktur* d, const std::vector<P3>& ecken, int32_t typ,
                         const std::vector<int32_t>& kinds) {
  int32_t err = 1;
  DachGeometrie* g = d->Eindeckung;
  const int32_t ersterPunkt = g->AnzahlPunkte;
  for (const P3& p : ecken) {
    Dachpunkt* q = pDachPunktZeiger(g->AnzahlPunkte, d, &err);
    *q = {p.x, p.y, p.z};
    ++g->AnzahlPunkte;
  }
  const int32_t n = int32_t(ecken.size());
  const int32_t fi = g->AnzahlFlaechen;
  Dachflaeche* f = pDachFlaechenZeiger(fi, d, &err);
  f->Typ = typ;
  f->ErsteKante = g->AnzahlKanten;
  f->AnzahlKanten = n;
  f->Vater = f->Gaube = -1;
  for (int32_t k = 0; k < n; ++k) {
    Dachkante* e = pDachKantenZeiger(g->AnzahlKanten, d, &err);
    // Corners beyond the given kinds get eaves: with four corners and one kind, edges 1 to 3 are
    // TRAUFE.
    e->Typ = k < int32_t(kinds.size()) ? kinds[k] : TRAUFE;
    e->Anfang = ersterPunkt + k;
    // The modulo closes the ring: four corners from point 8 on give 8-9, 9-10, 10-11 and 11-8.
    e->Ende = ersterPunkt + (k + 1) % n;
    e->Flaeche = fi;
    // -1 means none, since 0 is a valid index.
    e->Nachbar = e->Reserviert = e->Partner = -1;
    ++g->AnzahlKanten;
  }
  ++g->AnzahlFlaechen;
  // Normal from three corners, as the face construction leaves it.
  double u[3] = {ecken[1].x - ecken[0].x, ecken[1].y - ecken[0].y, ecken[1].z - ecken[0].z};
  double v[3] = {ecken[2].x - ecken[1].x, ecken[2].y - ecken[1].y, ecken[2].z - ecken[1].z};
  double nrm[3];
  VektorKreuzprodukt(u, v, nrm);
  bVektorNormieren(nrm);
  for (int k = 0; k < 3; ++k) f->Normale[k] = nrm[k];
  // Corners (0,0,0), (10,0,0), (10,10,10) give the cross product (0,-100,100) and so 45 degrees.
  // Corners running clockwise in plan turn the normal down and give more than 90.
  f->Neigung = std::atan2(std::hypot(nrm[0], nrm[1]), nrm[2]) * 180.0 / M_PI;
  return fi;
}

// Sides must be appended in order round the outline, since a side ends where the next one begins.
// x2, y2 is the corner on the eaves.
int32_t HilfskonturAnhaengen(DACH_Struktur* d, double x, double y, double x2, double y2,
                             double neigung, double hoehe) {
  int32_t err = 1;
  const int32_t i = d->AnzahlHilfskontur;
  Konturseite* s = pDachkonturenZeiger(i, d, &err);
  s->Index = i;
  s->X = x;
  s->Y = y;
  s->X2 = x2;
  s->Y2 = y2;
  s->AnzahlKnicke = 1;
  s->Knicke = static_cast<Knick*>(heap_calloc(1, sizeof(Knick)));
  s->Knicke[0].Index = -1;
  s->Knicke[0].Neigung = neigung;
  s->Knicke[0].Hoehe = hoehe;
  ++d->AnzahlHilfskontur;
  return i;
}

std::vector<uint8_t> gespeichert(DACH_Struktur* d) {
  uint32_t n = 0;
  // The first call, without a buffer, only asks for the size; the second fills a buffer of that
  // size.
  EXPECT_EQ(Dach32FromHandle(d, nullptr, &n), 1);
  std::vector<uint8_t> b(n);
  EXPECT_EQ(Dach32FromHandle(d, b.data(), &n), 1);
  return b;
}

// The table in the reviewed file, or AD_UPDATE_REFERENCES: the file written
// anew and a failure, so that the new table is read before it is committed.
void TextfixturVergleichen(const std::string& ist, const std::string& pfad) {
  const char* neu = std::getenv("AD_UPDATE_REFERENCES");
  // Unset, empty and "0" all mean compare.
  if (neu && *neu && std::string(neu) != "0") {
    std::ofstream f(pfad, std::ios::binary);
    f << ist;
    ASSERT_TRUE(f.good()) << pfad;
    // FAIL also leaves the function, so the new file is not compared with the text it was just
    // made from.
    FAIL() << "wrote " << pfad << "; read it, then run again without AD_UPDATE_REFERENCES";
  }
  std::ifstream f(pfad, std::ios::binary);
  ASSERT_TRUE(f.good()) << pfad << " missing (make it with AD_UPDATE_REFERENCES=1)";
  std::stringstream s;
  s << f.rdbuf();
  const std::string soll = s.str();
  if (soll == ist) return;
  std::istringstream x(soll), y(ist);
  std::string a, b;
  for (int zeile = 1;; ++zeile) {
    const bool ha = bool(std::getline(x, a)), hb = bool(std::getline(y, b));
    if (!ha && !hb) break;
    if (!ha || !hb || a != b) {
      ADD_FAILURE() << pfad << " line " << zeile << "\n  reviewed: " << (ha ? a : "(end)")
                    << "\n  now:      " << (hb ? b : "(end)");
      return;
    }
  }
}

// Everything the recomputation writes, as numbers.
std::vector<double> RechenStand(DACH_Struktur* d) {
  // Flattens the state so that two runs can be compared as vectors; the order of the entries must
  // stay fixed. Each contour side needs at least one section.
  std::vector<double> v;
  const DachGeometrie& g = *d->Eindeckung;
  v.push_back(g.AnzahlFlaechen);
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    v.insert(v.end(), {double(f.Typ), double(f.ErsteKante), double(f.AnzahlKanten), double(f.Gaube),
                       double(f.Vater), f.Neigung, f.Flaeche});
  }
  for (int32_t i = 0; i < g.AnzahlKanten; ++i)
    v.insert(v.end(), {double(g.Kanten[i].Typ), double(g.Kanten[i].Anfang), double(g.Kanten[i].Ende)});
  for (int32_t i = 0; i < g.AnzahlPunkte; ++i) v.insert(v.end(), {g.Punkte[i].X, g.Punkte[i].Y, g.Punkte[i].Z});
  v.push_back(d->AnzahlHilfskontur);
  for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i) v.insert(v.end(), {d->Hilfskontur[i].X2, d->Hilfskontur[i].Y2});
  v.push_back(d->AnzahlGrundriss);
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
    v.insert(v.end(), {d->Konturseiten[i].X, d->Konturseiten[i].Y, d->Konturseiten[i].Knicke[0].Neigung});
  for (int32_t i = 0; d->Gauben && i < d->Gauben->Anzahl; ++i) {
    const GAUBE& gb = *d->Gauben->Gauben[i];
    v.insert(v.end(), {double(gb.lVaterFlaeche), double(gb.lFehler), double(gb.bFlaechenOk)});
    // -1 marks a dormer without a work record, distinct from one whose count is 0.
    v.push_back(d->Gauben->Arbeit && d->Gauben->Arbeit[i] ? d->Gauben->Arbeit[i]->lAnzahl : -1);
  }
  v.push_back(d->NeuBerechnen);
  return v;
}
