// The roof face layout: the faces, hips, valleys and ridges over an eaves
// polygon (with courtyards) whose edges carry slopes, kinks, raised eaves and
// reference edges. This file holds the run and the library's entry points;
// the phases live beside it:
//
//   1. Input (here and layout_eingabe.cpp): every value checked, a ring that
//      crosses itself or another refused, the outline turned counter-clockwise and the
//      courtyards clockwise, every height lowered to the lowest eaves, one
//      profile (slopes over heights) per edge.
//   2. Reference chains (layout_bezug.cpp): edges that take their roof from
//      another edge leave the rings; their faces wait with that edge.
//   3. Levels (layout_stuecke.cpp, layout_ebenen.cpp, layout_ringe.cpp): a
//      piece is cut at the lowest height where a kink begins or a corner's
//      path meets another edge's plane within that edge; the strips below
//      the cut grow each edge's face, the loops above it are the next
//      pieces. Pieces wait on a list of their own, last first, as a
//      depth-first walk would take them. A large piece is carried from level
//      to level and cut only where its corners meet (layout_stuecke.cpp
//      says how); the rest is cut whole.
//   4. Faces (layout_flaechen.cpp): corners threaded into the edges of faces
//      of one plane, faces sharing an edge merged, spikes and middle corners
//      dropped, near points joined within 0.01 (onto the one most faces
//      meet at).
//   5. Output (here): the faces by input edge, the plan they cover checked
//      against the rings', face numbers written into the segments.
//
// Invariants: a point or plane is entered once; a look-up answers the lowest
// index within its tolerance, as a scan of the table from the start would
// (layout_tabellen.cpp), but for the final join of near points, which takes
// the point most faces meet at. Every level ends at an event or a kink, so the walk
// is bounded by the outline's size and a walk past the bound is refused.
// Faces run counter-clockwise seen from above.
//
// Indexes: points in a grid of 0.01 cells (a table of plan cells for each
// height cell), planes by their first part and by their edge; the
// wave-front edges of a level in a plan grid, each in the cells its segment
// passes, so that a corner meets only the edges its reach at the lowest
// event found so far covers; the corners of a cut in a plan grid walked along each edge's line
// for the splitting of its edges; its edges by their ends for the ones that
// cancel and by their start for the loops; a ring's edges in direction
// buckets for the collinear runs; the faces of one plane swept by their
// lowest heights for the threading.
//
// All working memory comes from designcore's heap through Vec, so a
// refused block ends the run with 0 and every temporary is released on the
// way out.
#include <cmath>
#include <cstring>
#include <new>

#include "btlib.h"
#include "btlib_intern.h"
#include "layout_intern.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/clock.h"

namespace btlayout {

Aufwand gAufwand;

namespace {

int64_t gGrenzeBytes = 0;
int64_t gGrenzeSchritte = 0;
int64_t gHoechstLetzterLauf = 0;
int64_t gSchritteLetzterLauf = 0;
double gSekundenLetzterLauf = 0;

double threadSekunden() { return plat::ThreadCpuSeconds(); }

// The last run's cause of failure (AUSM_FEHLER_*) and, for a ring crossing
// itself, its number (0 the outline, h + 1 courtyard h).
int32_t gFehlerLetzterLauf = AUSM_FEHLER_KEINER;
int32_t gFehlerRingLetzterLauf = -1;

int32_t gEbenenLetzterLauf = 0;

// The run's temporaries that live between its steps.
struct Temporaer {
  Vec<Profil> profile;
  Vec<FlaechenListe> listen;
  Vec<Bezug> bezug;
};

struct RingSicht {
  tAusmittlungEcke* ecken;
  int32_t n;
};

// The faces' plan areas against the rings' (courtyards run clockwise and
// count negative): the tolerance takes the corners joined within 0.01 and
// the slivers dropped along every edge.
bool planDeckt(const Vec<RingSicht>& ringe, const tAusmittlungErgebnis& out) {
  double soll = 0, umfang = 0;
  for (const RingSicht& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      const tAusmittlungEcke &a = r.ecken[i], &b = r.ecken[(i + 1) % r.n];
      soll += a.dX * b.dY - b.dX * a.dY;
      umfang += std::hypot(b.dX - a.dX, b.dY - a.dY);
    }
  double ist = 0;
  for (int32_t f = 0; f < out.lAnzahl; ++f) {
    const tAusmittlungFlaeche& fl = out.pFlaechen[f];
    for (int32_t c = 0; c < fl.lAnzahl; ++c) {
      const double *a = fl.pPunkte[c], *b = fl.pPunkte[(c + 1) % fl.lAnzahl];
      ist += a[0] * b[1] - b[0] * a[1];
    }
  }
  return std::fabs(ist - soll) / 2 <= 1e-6 * std::fabs(soll) / 2 + 0.05 * umfang;
}

// 1. and 2. The input checked, the outline turned counter-clockwise and the
// courtyards clockwise; ringe gets the outline and the courtyards. False for
// input that is no outline.
bool eingabeOrdnen(tAusmittlungEingabe* in, Vec<RingSicht>& ringe) {
  // Every edge has segments, and every value is a finite number of a size
  // a building can have.
  auto massvoll = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e8; };
  auto ringGut = [&](const tAusmittlungEcke* ecken, int32_t n) {
    if (!ecken || n < 3) return false;
    for (int32_t i = 0; i < n; ++i) {
      const tAusmittlungEcke& e = ecken[i];
      if (e.lAnzahl < 1 || !e.pAbschnitte || !massvoll(e.dX) || !massvoll(e.dY)) return false;
      for (int32_t j = 0; j < e.lAnzahl; ++j)
        if (!massvoll(e.pAbschnitte[j].dHoehe) || !massvoll(e.pAbschnitte[j].dNeigung))
          return false;
    }
    return true;
  };
  if (!ringGut(in->pEcken, in->lAnzahl) || in->lAnzahlHoefe < 0 ||
      (in->lAnzahlHoefe > 0 && !in->pHoefe))
    return false;
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h)
    if (!ringGut(in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl)) return false;
  // A ring that crosses itself has no inside to lay a roof over: the levels
  // above it never run out.
  if (ringKreuztSich(in->pEcken, in->lAnzahl)) {
    gFehlerRingLetzterLauf = 0;
    throw Fehler{kSelbstschnitt};
  }
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h)
    if (ringKreuztSich(in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl)) {
      gFehlerRingLetzterLauf = h + 1;
      throw Fehler{kSelbstschnitt};
    }
  // Rings that cross each other leave no piece to cut: their levels never
  // run out either (the walk would end at its bounds, long after).
  {
    Vec<std::pair<const tAusmittlungEcke*, int32_t>> alle;
    alle.push_back({in->pEcken, in->lAnzahl});
    for (int32_t h = 0; h < in->lAnzahlHoefe; ++h) alle.push_back({in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl});
    if (alle.size() > 1 && ringeKreuzen(alle)) throw Fehler{kUnbegrenzt};
  }
  // 2. The outline counter-clockwise, courtyards clockwise.
  if (lUmlaufsinnEcken(in->pEcken, in->lAnzahl) < 0) ringDrehen(&in->pEcken, in->lAnzahl);
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h) {
    tAusmittlungRing& r = in->pHoefe[h];
    if (r.lAnzahl < 3) return false;
    if (lUmlaufsinnEcken(r.pEcken, r.lAnzahl) > 0) ringDrehen(&r.pEcken, r.lAnzahl);
  }
  ringe.push_back({in->pEcken, in->lAnzahl});
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h)
    ringe.push_back({in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl});
  return true;
}

// 6. to 9. The faces of each roofed edge into out, in edge order, the plan
// they cover checked, face numbers into the segments and the heights raised
// again. False when the faces do not cover the plan.
bool ergebnisSchreiben(const Vec<FlaechenListe>& listen, const Vec<int>& redAlt, size_t nAlle,
                       const Vec<RingSicht>& ringe, double H, tAusmittlungErgebnis* out) {
  const size_t k = redAlt.size();
  size_t anzahl = 0;
  for (size_t i = 0; i < k; ++i) anzahl += listen[i].size();
  Vec<int> listeVon(nAlle, -1);
  for (size_t i = 0; i < k; ++i) listeVon[static_cast<size_t>(redAlt[i])] = static_cast<int>(i);
  out->lAnzahl = 0;
  out->pFlaechen = nullptr;
  if (anzahl > 0) {
    out->pFlaechen =
        static_cast<tAusmittlungFlaeche*>(heap_calloc(anzahl, sizeof(tAusmittlungFlaeche)));
    if (!out->pFlaechen) throw std::bad_alloc();
    for (size_t e = 0; e < nAlle; ++e) {
      if (listeVon[e] < 0) continue;
      auto& l = listen[static_cast<size_t>(listeVon[e])];
      for (size_t t = 0; t < l.size(); ++t) {
        tAusmittlungFlaeche& f = out->pFlaechen[out->lAnzahl];
        f.pPunkte = static_cast<double(*)[3]>(heap_calloc(l[t].ecken.size(), sizeof(double[3])));
        if (!f.pPunkte) throw std::bad_alloc();
        f.lAnzahl = static_cast<int32_t>(l[t].ecken.size());
        for (size_t c = 0; c < l[t].ecken.size(); ++c) {
          const Pkt& p = P(l[t].ecken[c]);
          f.pPunkte[c][0] = p.x;
          f.pPunkte[c][1] = p.y;
          f.pPunkte[c][2] = p.z + H;
        }
        f.lKante = static_cast<int32_t>(e);
        f.lTeil = static_cast<int32_t>(t);
        ++out->lAnzahl;
      }
    }
  }
  // The faces must cover the plan of the outline less the courtyards; a
  // layout that lost part of the roof on the way fails instead of handing
  // out the rest.
  if (!planDeckt(ringe, *out)) return false;
  // 7. Face numbers into the segments.
  int e0 = 0;
  for (auto& r : ringe) {
    for (int32_t i = 0; i < r.n; ++i)
      for (int32_t j = 0; j < r.ecken[i].lAnzahl; ++j) r.ecken[i].pAbschnitte[j].lFlaeche = -1;
    for (int32_t i = 0; i < r.n; ++i)
      for (int32_t j = 0; j < r.ecken[i].lAnzahl; ++j) {
        tAusmittlungAbschnitt& a = r.ecken[i].pAbschnitte[j];
        if (a.lArt == AUSM_ABSCHNITT_BEZUG || std::fabs(a.dNeigung - 90) <= 0.001) continue;
        for (int32_t f = 0; f < out->lAnzahl; ++f)
          if (out->pFlaechen[f].lKante == e0 + i && out->pFlaechen[f].lTeil == j) {
            a.lFlaeche = f;
            break;
          }
      }
    for (int32_t i = 0; i < r.n; ++i) {
      tAusmittlungAbschnitt& a = r.ecken[i].pAbschnitte[0];
      if (a.lArt != AUSM_ABSCHNITT_BEZUG) continue;
      int ref = ganzzahl(a.dNeigung);
      if (ref >= 0 && ref < r.n) a.lFlaeche = r.ecken[ref].pAbschnitte[0].lFlaeche;
    }
    e0 += r.n;
  }
  // 9. Heights raised again (reference edges keep the lowered ones).
  for (auto& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      tAusmittlungEcke& e = r.ecken[i];
      if (e.pAbschnitte[0].lArt == AUSM_ABSCHNITT_BEZUG) continue;
      for (int32_t j = 0; j < e.lAnzahl; ++j) e.pAbschnitte[j].dHoehe += H;
    }
  return true;
}

int ausmitteln(tAusmittlungEingabe* in, tAusmittlungErgebnis* out) {
  tabellenAnlegen();
  gEbenenLetzterLauf = 0;
  Vec<RingSicht> ringe;
  if (!eingabeOrdnen(in, ringe)) return 0;
  // 3. Everything lowered to the lowest eaves.
  double H = 1e30;
  for (auto& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      const tAusmittlungAbschnitt& a = r.ecken[i].pAbschnitte[0];
      if (a.lArt == AUSM_ABSCHNITT_TRAUFE && a.dHoehe < H) H = a.dHoehe;
    }
  if (H > 1e29) return 0;
  for (auto& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      tAusmittlungEcke& e = r.ecken[i];
      for (int32_t j = 0; j < e.lAnzahl; ++j) e.pAbschnitte[j].dHoehe -= H;
      tAusmittlungAbschnitt& a = e.pAbschnitte[0];
      if (std::fabs(a.dNeigung - 90) < 0.001) a.dHoehe = 0;
      if (std::fabs(a.dHoehe) < 0.001) a.dHoehe = 0;
    }
  // 4. Corners and profiles, edge numbers over all rings.
  Temporaer tmp;
  Vec<RingEingabe> ein;
  int basis = 0;
  for (auto& r : ringe) {
    RingEingabe re;
    re.basis = basis;
    for (int32_t i = 0; i < r.n; ++i) {
      size_t vorher = gPunkte->size();
      int idx = punkt(0.01, {r.ecken[i].dX, r.ecken[i].dY, 0});
      if (gPunkte->size() == vorher) return 0;  // a corner repeats an earlier one
      re.ecken.push_back(idx);
      re.kante.push_back(basis + i);
      const tAusmittlungEcke& e = r.ecken[i];
      Profil p;
      for (int32_t j = 0; j < e.lAnzahl; ++j) {
        const tAusmittlungAbschnitt& a = e.pAbschnitte[j];
        if (j == 0 && a.dHoehe > 1e-6) {
          p.hoehe.push_back(0);
          p.neigung.push_back(90);
        }
        p.hoehe.push_back(a.dHoehe);
        p.neigung.push_back(a.dNeigung);
      }
      if (e.lAnzahl == 1 && e.pAbschnitte[0].lArt == AUSM_ABSCHNITT_BEZUG)
        p.neigung[0] = -(ganzzahl(e.pAbschnitte[0].dNeigung) + 1);
      tmp.profile.push_back(std::move(p));
    }
    basis += r.n;
    ein.push_back(std::move(re));
  }
  size_t nAlle = static_cast<size_t>(basis);
  // 5. Reference chains out, then the level-by-level layout.
  tmp.bezug.resize(nAlle);
  Knoten wurzel;
  Vec<Profil> redProfile;
  Vec<int> redAlt;  // the input edge of each reduced edge
  for (auto& re : ein) {
    Vec<int> ecken, kanten;
    bezugskantenAufloesen(re, tmp.profile, tmp.bezug, ecken, kanten);
    eindeutig(ecken);
    if (ecken.size() < 3) {
      if (&re == &ein[0]) throw Fehler{-1};
      continue;
    }
    Ring r;
    for (size_t i = 0; i < ecken.size(); ++i) {
      r.ecken.push_back(ecken[i]);
      int alt = kanten[i];
      r.kanten.push_back({static_cast<int>(redAlt.size()), 0});
      redAlt.push_back(alt);
      redProfile.push_back(tmp.profile[static_cast<size_t>(alt)]);
      r.neigung.push_back(redProfile.back().neigung[0]);
      r.knick.push_back(0);
    }
    wurzel.ringe.push_back(std::move(r));
  }
  // Extra faces are lifted into their edge's roof plane.
  for (auto& b : tmp.bezug) {
    if (b.ebene < 0) continue;
    const Ebene e = E(b.ebene);
    if (std::fabs(e.c) < 1e-6) {
      b.flaechen.clear();
      continue;
    }
    for (auto& f : b.flaechen)
      for (int& c : f) {
        Pkt p = P(c);
        p.z = -(e.a * p.x + e.b * p.y + e.d) / e.c;
        c = punkt(1e-6, p);
      }
  }
  // Profile heights within 0.01 of one met before take its value.
  Vec<double> hoehen;
  for (auto& p : redProfile)
    for (double& h : p.hoehe) {
      bool gefunden = false;
      for (double g : hoehen)
        if (std::fabs(h - g) <= 0.01) {
          h = g;
          gefunden = true;
          break;
        }
      if (!gefunden) hoehen.push_back(h);
    }
  size_t k = redAlt.size();
  tmp.listen.resize(k);
  Lauf lauf{&redProfile, &tmp.listen, static_cast<int>(nAlle + k), 0};
  baumBearbeiten(wurzel, lauf);
  gEbenenLetzterLauf = lauf.knoten;
  // Extra faces go with the reduced edge of their input edge.
  Vec<Bezug> bezugRed(k);
  for (size_t i = 0; i < k; ++i) bezugRed[i] = std::move(tmp.bezug[static_cast<size_t>(redAlt[i])]);
  flaechenNachbearbeiten(k, bezugRed, tmp.listen);
  return ergebnisSchreiben(tmp.listen, redAlt, nAlle, ringe, H, out) ? 1 : 0;
}

}  // namespace

// The budget starts with the run and ends with it: blocks freed after the
// run (the tables, the output's temporaries) are not counted.
void aufwandBeginnen() {
  gAufwand = Aufwand{};
  gAufwand.aktiv = true;
  AusmittlungAufwandGrenzen(&gAufwand.grenzeBytes, &gAufwand.grenzeSchritte);
  gAufwand.anfang = threadSekunden();
}

void aufwandBeenden() {
  gHoechstLetzterLauf = gAufwand.hoechst;
  gSchritteLetzterLauf = gAufwand.schritte;
  gSekundenLetzterLauf = threadSekunden() - gAufwand.anfang;
  gAufwand.aktiv = false;
}

}  // namespace btlayout

using namespace btlayout;

void AusmittlungAufwandSetzen(int64_t bytes, int64_t schritte) {
  gGrenzeBytes = bytes;
  gGrenzeSchritte = schritte;
}

void AusmittlungAufwandGrenzen(int64_t* bytes, int64_t* schritte) {
  if (bytes) *bytes = gGrenzeBytes > 0 ? gGrenzeBytes : int64_t(AUSM_AUFWAND_MB) << 20;
  if (schritte) *schritte = gGrenzeSchritte > 0 ? gGrenzeSchritte : int64_t(AUSM_AUFWAND_MIO_SCHRITTE) * 1000000;
}

void AusmittlungAufwandLetzterLauf(int64_t* hoechstBytes, int64_t* schritte, double* sekunden) {
  if (hoechstBytes) *hoechstBytes = gHoechstLetzterLauf;
  if (schritte) *schritte = gSchritteLetzterLauf;
  if (sekunden) *sekunden = gSekundenLetzterLauf;
}

extern "C" {

int bDachflaechenAusmitteln(tAusmittlungEingabe* input, tAusmittlungErgebnis* output) {
  int ok = 0;
  output->lAnzahl = 0;
  output->pFlaechen = nullptr;
  gFehlerLetzterLauf = AUSM_FEHLER_KEINER;
  gFehlerRingLetzterLauf = -1;
  int32_t ursache = AUSM_FEHLER_EINGABE;
  aufwandBeginnen();
  try {
    ok = ausmitteln(input, output);
  } catch (const Fehler& f) {
    ok = 0;
    if (f.code == kSelbstschnitt) ursache = AUSM_FEHLER_SELBSTSCHNITT;
    if (f.code == kUnbegrenzt) ursache = AUSM_FEHLER_UNBEGRENZT;
    if (f.code == kAufwand) ursache = AUSM_FEHLER_AUFWAND;
  } catch (const std::bad_alloc&) {
    ok = 0;
    ursache = AUSM_FEHLER_SPEICHER;
  }
  aufwandBeenden();
  if (!ok) gFehlerLetzterLauf = ursache;
  if (ursache != AUSM_FEHLER_SELBSTSCHNITT) gFehlerRingLetzterLauf = -1;
  // The tables go after every run, failed or not; a failed run hands out no
  // faces.
  tabellenFreigeben();
  if (!ok) AusmittlungErgebnisFreigeben(output);
  return ok;
}

void AusmittlungErgebnisFreigeben(tAusmittlungErgebnis* output) {
  if (output->pFlaechen)
    for (int32_t i = 0; i < output->lAnzahl; ++i) heap_free(output->pFlaechen[i].pPunkte);
  heap_free(output->pFlaechen);
  output->lAnzahl = 0;
  output->pFlaechen = nullptr;
}

static void eckenFreigeben(tAusmittlungEcke* e, int32_t n) {
  if (!e) return;
  for (int32_t i = 0; i < n; ++i) heap_free(e[i].pAbschnitte);
  heap_free(e);
}

void AusmittlungEingabeFreigeben(tAusmittlungEingabe* input) {
  eckenFreigeben(input->pEcken, input->lAnzahl);
  for (int32_t h = 0; h < input->lAnzahlHoefe; ++h)
    eckenFreigeben(input->pHoefe[h].pEcken, input->pHoefe[h].lAnzahl);
  heap_free(input->pHoefe);
  std::memset(input, 0, sizeof *input);
}

int32_t lAusmittlungEbenenLetzterLauf(void) { return gEbenenLetzterLauf; }

int32_t lAusmittlungFehlerLetzterLauf(int32_t* ring) {
  if (ring) *ring = gFehlerRingLetzterLauf;
  return gFehlerLetzterLauf;
}

void BtlibZuruecksetzen(void) {
  btGeoZuruecksetzen();
  btPoolsZuruecksetzen();
  btGeopolyZuruecksetzen();
  btLayoutZuruecksetzen();
}

}  // extern "C"

void btLayoutZuruecksetzen() {
  tabellenFreigeben();
  gEbenenLetzterLauf = 0;
  gFehlerLetzterLauf = AUSM_FEHLER_KEINER;
  gFehlerRingLetzterLauf = -1;
}
