// The roof context of the flat API: a host edits a contour with overhangs
// and slope sections, four data blocks in metres, or builds a roof face by
// face, and closes the context into a roof record.
//
// Operations raise a Czech text (a Fehler, in code page 1250); the entry wrapper keeps it in the
// context, which then refuses every call until it is closed.
//
// What a context holds, how long, and who fills it
//  - DachOcxKontext: the handle the host holds, listed in gKontexte while it
//    lives. It holds the context object (Objekt, nil when it could not be
//    allocated) and the text of its first error (Fehlertext). kontextAnlegen
//    makes it at DachOcxOeffnen / DachOcxNeu; kontextFreigeben ends it at
//    DachOcxSchliessen, whatever the close gave.
//  - CDachOcx, the context object, owned by the handle:
//     - four data blocks in metres (Allg, Details, HlzKonst, HlzAbmes),
//       allocated with the object and filled by DatenAusGenerelles from the
//       roof's settings block (or from the library's current one,
//       Dach32HoleGenerelles, when the roof has no contour); the host reads and replaces them whole through the
//       Hole/SetzeDaten* entries; DatenInGenerelles writes them back into the
//       roof's settings block at the close and before the timber is laid;
//     - the contour (AnzahlKonturpunkte, Konturpunkte in metres, Seiten with
//       their slope sections, Knicke) and the inner rings (Ringe), taken from
//       the roof's sides when the context is opened on a roof with a contour
//       (objektAnlegen, ringUebernehmen), edited by the host through the
//       Setze*/Hole* entries of points, overhangs and slope sections, and
//       written into the roof only at the close (dachSchreiben: the contour
//       rebuilt in centimetres, then the sides and rings paired by place);
//     - the roof record (Dach): the host's roof given to DachOcxOeffnen, or
//       the one DachOcxNeu allocates for a roof given face by face
//       (neuesDach), or the one the close creates for a new contour. It is
//       the host's: the context writes into it but never frees it;
//     - the face being given point by point (AktuelleFlaeche,
//       NeueFlaecheBegonnen, LetzteHauptflaeche), set by DachOcxNeueFlaeche
//       and DachOcxSetzePunkt, which write straight into the roof's face
//       table;
//     - the openings for rafter trimming (Oeffnungen), rebuilt from the
//       dormer cut faces each time the timber is laid
//       (berechneHolzkonstruktion) and freed with the contour.
//  - Module state: gKontexte (the live handles), gImEintritt (an entry is
//    running) and gSchliessFehler (the text of the last failed close, given
//    by DachOcxError without a context).
//
// Invariants
//  1. A context handle is live exactly while it is in gKontexte: from
//     DachOcxOeffnen or DachOcxNeu until DachOcxSchliessen. Every entry
//     checks it first (lebt), so a closed or foreign handle is refused and
//     never dereferenced.
//  2. No entry runs inside another (gImEintritt, held by Wache for the whole
//     call): a host callback that calls back into the flat API is refused.
//  3. Every heap block of a context (data blocks, contour, sides and their
//     slope sections, inner rings, openings) is owned by its CDachOcx alone
//     and freed by objektFreigeben; the roof record is the host's and is
//     never freed here.
//  4. The contour and each inner ring keep n corners and n sides (Ring:
//     anzahl, punkte, seiten change together); corners are metres, the roof
//     record's contour is centimetres, converted only when the context is
//     filled from a roof (objektAnlegen) and when it is written back
//     (dachSchreiben).
//  5. Faces given point by point are addressed by index (AktuelleFlaeche),
//     never by pointer: the face table may move when it grows.
//  6. The first error stays: an operation that throws leaves its text in the
//     context (Fehlertext), every later call on the context fails at once,
//     and the close reports that text and writes neither contour nor data
//     blocks into the roof. (Faces given point by point go into the roof
//     record as they are given.)
//
// States of a context and the entries that move it:
//   (none)  --DachOcxOeffnen(roof or nil)-->  open, filled from the roof
//   (none)  --DachOcxNeu-->                   open, a new roof allocated
//   open    --a failed operation-->           failed (Fehlertext set)
//   open    --DachOcxSchliessen-->            closed: the roof written
//                                             (dachSchreiben), context freed
//   failed  --DachOcxSchliessen-->            closed: nothing written, the
//                                             text kept for the host
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "contour.h"
#include "dach_modell.h"
#include "edges.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"
#include "roofgenx.h"
#include "services.h"

static_assert(sizeof(DachDatenAllg) == 40);
static_assert(offsetof(DachDatenAllg, EindeckungTransparent) == 24);
static_assert(offsetof(DachDatenAllg, SchnittHoehe) == 32);
static_assert(sizeof(DachDatenDetails) == 56);
static_assert(offsetof(DachDatenDetails, SparrenKopfLaenge) == 24);
static_assert(sizeof(DachDatenHlzKonst) == 64);
static_assert(offsetof(DachDatenHlzKonst, HoeheUKMittelpfetten) == 24);
static_assert(sizeof(DachDatenHlzAbmes) == 112);

struct Fehler {
  const char* text;
};

// An inner ring of the context: corners as float32 pairs (m) and sides.
struct KontextRing {
  int32_t AnzahlPunkte;
  float* Punkte;
  Konturseite* Seiten;
};

struct CDachOcx {
  DachDatenAllg* Allg = nullptr;
  DachDatenDetails* Details = nullptr;
  DachDatenHlzKonst* HlzKonst = nullptr;
  DachDatenHlzAbmes* HlzAbmes = nullptr;
  int32_t AnzahlOeffnungen = 0;
  void* Oeffnungen = nullptr;
  int32_t AnzahlKonturpunkte = 0;
  float* Konturpunkte = nullptr;
  DACH_Struktur* Dach = nullptr;
  Konturseite* Seiten = nullptr;
  // The face being given point by point, as an index: the face table may
  // move when it grows.
  int32_t AktuelleFlaeche = -1;
  int32_t NeueFlaecheBegonnen = 1;
  int32_t LetzteHauptflaeche = -1;
  // Inner rings (courtyards), counted from 1 at the entries.
  int32_t AnzahlRinge = 0;
  KontextRing* Ringe = nullptr;
};

// The corners and sides of the contour (ring 0) or of an inner ring.
struct Ring {
  int32_t& anzahl;
  float*& punkte;
  Konturseite*& seiten;
};

struct DachOcxKontext {
  CDachOcx* Objekt;
  char Fehlertext[256];
};

namespace {

constexpr const char* kOhneObjekt = "Nejprve otev\xF8" "ete st\xF8" "echu!";

std::vector<DachOcxKontext*> gKontexte;  // live contexts
bool gImEintritt = false;                // entries refuse re-entry
char gSchliessFehler[256] = "";          // text of the last failed close

bool lebt(const DachOcxKontext* k) {
  return k && std::find(gKontexte.begin(), gKontexte.end(), k) != gKontexte.end();
}

void textKopieren(char* ziel, size_t kapazitaet, const char* text) {
  if (!ziel || kapazitaet == 0) return;
  const size_t n = std::min(std::strlen(text), kapazitaet - 1);
  std::memcpy(ziel, text, n);
  ziel[n] = 0;
}

struct Wache {
  Wache() { gImEintritt = true; }
  ~Wache() { gImEintritt = false; }
};

// ---- The context's own heap blocks.

template <typename T>
T* neu(size_t n) {
  auto* p = static_cast<T*>(heap_calloc(n ? n : 1, sizeof(T)));
  if (!p) throw std::bad_alloc();
  return p;
}

void seitenFreigeben(Konturseite*& s, int32_t n) {
  if (s)
    for (int32_t i = 0; i < n; ++i) heap_free(s[i].Knicke);
  heap_free(s);
  s = nullptr;
}

void oeffnungenFreigeben(CDachOcx& o);

void konturFreigeben(CDachOcx& o) {
  seitenFreigeben(o.Seiten, o.AnzahlKonturpunkte);
  heap_free(o.Konturpunkte);
  o.Konturpunkte = nullptr;
  oeffnungenFreigeben(o);
  o.AnzahlKonturpunkte = 0;
}

void ringeFreigeben(CDachOcx& o) {
  for (int32_t r = 0; o.Ringe && r < o.AnzahlRinge; ++r) {
    seitenFreigeben(o.Ringe[r].Seiten, o.Ringe[r].AnzahlPunkte);
    heap_free(o.Ringe[r].Punkte);
  }
  heap_free(o.Ringe);
  o.Ringe = nullptr;
  o.AnzahlRinge = 0;
}

void objektFreigeben(CDachOcx* o) {
  if (!o) return;
  konturFreigeben(*o);
  ringeFreigeben(*o);
  heap_free(o->Allg);
  heap_free(o->Details);
  heap_free(o->HlzKonst);
  heap_free(o->HlzAbmes);
  delete o;
}

// ---- Data blocks from and into the settings block.

int32_t eins(int32_t v) { return v == 1 ? 1 : 0; }

void DatenAusGenerelles(CDachOcx& o, const DachGenerelles& g) {
  std::memset(o.Allg, 0, sizeof *o.Allg);
  std::memset(o.Details, 0, sizeof *o.Details);
  std::memset(o.HlzKonst, 0, sizeof *o.HlzKonst);
  std::memset(o.HlzAbmes, 0, sizeof *o.HlzAbmes);
  DachDatenAllg& a = *o.Allg;
  a.DickeKonstruktion = g.DickeKonstruktion * 0.01;
  a.DickeEindeckung = g.DickeEindeckung * 0.01;
  a.DachrinnenDurchmesser = g.DachrinnenDurchmesser * 0.01;
  a.EindeckungTransparent = g.EindeckungTransparent;
  a.DachHorizontalBegrenzen = eins(g.DachHorizontalBegrenzen);
  a.SchnittHoehe = g.SchnittHoehe * 0.01;
  DachDatenDetails& d = *o.Details;
  d.MitDachrinne = eins(g.MitDachrinne);
  d.MitTraufDetail = (g.TraufdetailSchalter == 2 || g.TraufdetailArt1 != 0) ? 1 : 0;
  if (d.MitTraufDetail) {
    d.TraufDetailTyp = g.TraufdetailArt1 != 0 ? 1 : 0;
    if (g.TraufdetailArt >= 201 && g.TraufdetailArt <= 203) d.TraufDetailTyp = g.TraufdetailArt - 199;
  }
  d.MitFirstSteinen = g.FirstDetail == 3 ? 1 : 0;
  d.PfettenKoepfeSichtbar = eins(g.PfettenKoepfeSichtbar);
  d.SparrenKopfLaenge = g.SparrenKopfLaenge * 0.01;
  d.SparrenKopfTiefe = g.SparrenKopfTiefe * 0.01;
  d.GesimsHoeheStirn = g.GesimsHoeheStirn * 0.01;
#ifdef ROOFGEN_OLDER
  // The older block carries the purlin head type and the slope in radians.
  d.Reserviert = g.Pfettenkopftyp;
  d.GesimsNeigungStirn = g.GesimsNeigungStirn * (std::numbers::pi / 180);
#else
  d.GesimsNeigungStirn = g.GesimsNeigungStirn * 0.01;
#endif
  DachDatenHlzKonst& k = *o.HlzKonst;
  k.MitSparren = eins(g.MitSparren);
  k.MitKehlbalken = eins(g.MitKehlbalken);
  k.MitGratsparren = eins(g.MitGratsparren);
  k.MitFusspfetten = eins(g.MitFusspfetten);
  k.MitFirstpfetten = eins(g.MitFirstpfetten);
  k.MitMittelpfetten = eins(g.MitMittelpfetten);
  k.HoeheUKMittelpfetten = g.HoeheUKMittelpfetten * 0.01;
#ifdef ROOFGEN_OLDER
  k.HoeheOKKehlbalken = 0.0;  // not offered by the older library
#else
  k.HoeheOKKehlbalken = g.HoeheOKKehlbalken * 0.01;
#endif
  k.MaxSparrenAbstand = g.MaxSparrenAbstand * 0.01;
  k.AbstandOrtgangSparren = g.AbstandOrtgangSparren * 0.01;
  k.MaxUeberstandEindeckung = g.MaxUeberstandEindeckung * 0.01;
  DachDatenHlzAbmes& m = *o.HlzAbmes;
  m.SparrenBreite = g.SparrenBreite * 0.01;
  m.SparrenDicke = g.SparrenDicke * 0.01;
  m.KehlbalkenBreite = g.KehlbalkenBreite * 0.01;
  m.KehlbalkenDicke = g.KehlbalkenDicke * 0.01;
  m.GratsparrenBreite = g.GratsparrenBreite * 0.01;
  m.GratsparrenDicke = g.GratsparrenDicke * 0.01;
  m.FusspfettenBreite = g.FusspfettenBreite * 0.01;
  m.FusspfettenDicke = g.FusspfettenDicke * 0.01;
  m.MittelpfettenBreite = g.MittelpfettenBreite * 0.01;
  m.MittelpfettenDicke = g.MittelpfettenDicke * 0.01;
  m.FirstpfettenBreite = g.FirstpfettenBreite * 0.01;
  m.FirstpfettenDicke = g.FirstpfettenDicke * 0.01;
  m.KehlbohlenBreite = g.KehlbohlenBreite * 0.01;
  m.KehlbohlenDicke = g.KehlbohlenDicke * 0.01;
}

void DatenInGenerelles(const CDachOcx& o, DACH_Struktur* dach) {
  if (!dach) return;
  DachGenerelles& g = dach->Generelles;
  const DachDatenAllg& a = *o.Allg;
  g.DickeKonstruktion = a.DickeKonstruktion * 100;
  g.DickeEindeckung = a.DickeEindeckung * 100;
  g.DachrinnenDurchmesser = a.DachrinnenDurchmesser * 100;
  g.EindeckungTransparent = a.EindeckungTransparent;
  g.DachHorizontalBegrenzen = a.DachHorizontalBegrenzen;
  g.SchnittHoehe = a.SchnittHoehe * 100;
  const DachDatenDetails& d = *o.Details;
  g.MitDachrinne = d.MitDachrinne ? 1 : 0;
  if (d.MitTraufDetail) {
    g.TraufdetailSchalter = 2;
    if (d.TraufDetailTyp == 1) {
      g.TraufdetailArt = 0;
      g.TraufdetailArt1 = 201;
    } else if (d.TraufDetailTyp >= 2 && d.TraufDetailTyp <= 4) {
      g.TraufdetailArt = 199 + d.TraufDetailTyp;
      g.TraufdetailArt1 = 0;
    } else {
      g.TraufdetailSchalter = 0;
      g.TraufdetailArt1 = 0;
    }
  } else {
    g.TraufdetailSchalter = 0;
    g.TraufdetailArt = 0;
    g.TraufdetailArt1 = 0;
  }
  g.FirstDetail = d.MitFirstSteinen ? 3 : 0;
  g.PfettenKoepfeSichtbar = d.PfettenKoepfeSichtbar;
  g.SparrenKopfLaenge = d.SparrenKopfLaenge * 100;
  g.SparrenKopfTiefe = d.SparrenKopfTiefe * 100;
  g.GesimsHoeheStirn = d.GesimsHoeheStirn * 100;
#ifdef ROOFGEN_OLDER
  g.Pfettenkopftyp = d.Reserviert;
  g.GesimsNeigungStirn = d.GesimsNeigungStirn * (180 / std::numbers::pi);
#else
  g.GesimsNeigungStirn = d.GesimsNeigungStirn * 100;
#endif
  const DachDatenHlzKonst& k = *o.HlzKonst;
  g.MitSparren = k.MitSparren;
  g.MitKehlbalken = k.MitKehlbalken;
  g.MitGratsparren = k.MitGratsparren;
  g.MitFusspfetten = k.MitFusspfetten;
  g.MitFirstpfetten = k.MitFirstpfetten;
  g.MitMittelpfetten = k.MitMittelpfetten;
  g.HoeheUKMittelpfetten = k.HoeheUKMittelpfetten * 100;
#ifndef ROOFGEN_OLDER
  g.HoeheOKKehlbalken = k.HoeheOKKehlbalken * 100;
#endif
  g.MaxSparrenAbstand = k.MaxSparrenAbstand * 100;
  g.AbstandOrtgangSparren = k.AbstandOrtgangSparren * 100;
  g.MaxUeberstandEindeckung = k.MaxUeberstandEindeckung * 100;
  const DachDatenHlzAbmes& m = *o.HlzAbmes;
  g.SparrenBreite = m.SparrenBreite * 100;
  g.SparrenDicke = m.SparrenDicke * 100;
  g.KehlbalkenBreite = m.KehlbalkenBreite * 100;
  g.KehlbalkenDicke = m.KehlbalkenDicke * 100;
  g.GratsparrenBreite = m.GratsparrenBreite * 100;
  g.GratsparrenDicke = m.GratsparrenDicke * 100;
  g.FusspfettenBreite = m.FusspfettenBreite * 100;
  g.FusspfettenDicke = m.FusspfettenDicke * 100;
  g.MittelpfettenBreite = m.MittelpfettenBreite * 100;
  g.MittelpfettenDicke = m.MittelpfettenDicke * 100;
  g.FirstpfettenBreite = m.FirstpfettenBreite * 100;
  g.FirstpfettenDicke = m.FirstpfettenDicke * 100;
  g.KehlbohlenBreite = m.KehlbohlenBreite * 100;
  g.KehlbohlenDicke = m.KehlbohlenDicke * 100;
}

// ---- Contour editing.

void setzeAnzahlKonturPunkte(CDachOcx& o, int32_t n) {
  if (n < 1) throw Fehler{"Nep\xF8\xEDpustn\xFD po\xE8" "et bod\xF9 obrysu!"};
  float* punkte = neu<float>(size_t(n) * 2);
  Konturseite* seiten = static_cast<Konturseite*>(heap_calloc(size_t(n), sizeof(Konturseite)));
  if (!seiten) {
    heap_free(punkte);
    throw std::bad_alloc();
  }
  if (o.AnzahlKonturpunkte > 0) {
    konturFreigeben(o);
    // The roof record stays its holder's: it is only detached here, and the
    // close makes a new record from the new corners.
    o.Dach = nullptr;
  }
  o.AnzahlKonturpunkte = n;
  o.Konturpunkte = punkte;
  o.Seiten = seiten;
}

Ring kontur(CDachOcx& o) { return Ring{o.AnzahlKonturpunkte, o.Konturpunkte, o.Seiten}; }

// Inner ring r (from 1).
Ring innenring(CDachOcx& o, int32_t r) {
  if (r < 1 || r > o.AnzahlRinge) throw Fehler{"Nep\xF8\xEDpustn\xFD vnit\xF8n\xED dv\xF9r!"};
  KontextRing& k = o.Ringe[r - 1];
  return Ring{k.AnzahlPunkte, k.Punkte, k.Seiten};
}

// A new set of n corners of an inner ring (at least 3).
void setzeAnzahlRingPunkte(Ring ring, int32_t n) {
  if (n < 3) throw Fehler{"Nep\xF8\xEDpustn\xFD po\xE8" "et bod\xF9 obrysu!"};
  float* punkte = neu<float>(size_t(n) * 2);
  auto* seiten = static_cast<Konturseite*>(heap_calloc(size_t(n), sizeof(Konturseite)));
  if (!seiten) {
    heap_free(punkte);
    throw std::bad_alloc();
  }
  seitenFreigeben(ring.seiten, ring.anzahl);
  heap_free(ring.punkte);
  ring.anzahl = n;
  ring.punkte = punkte;
  ring.seiten = seiten;
}

void setzeAnzahlRinge(CDachOcx& o, int32_t n) {
  if (n < 0) throw Fehler{"Nep\xF8\xEDpustn\xFD vnit\xF8n\xED dv\xF9r!"};
  KontextRing* ringe = n > 0 ? neu<KontextRing>(size_t(n)) : nullptr;
  ringeFreigeben(o);
  o.Ringe = ringe;
  o.AnzahlRinge = n;
}

// Side i (from 1) of the corner and overhang group.
Konturseite& seite(Ring ring, int32_t i) {
  if (i < 1) throw Fehler{"Nep\xF8\xEDpustn\xE1 strana ( < 1 )!"};
  if (i > ring.anzahl) throw Fehler{"\xC8\xEDslo strany obrysu je p\xF8\xEDli\x9A velk\xE9!"};
  if (!ring.seiten) throw Fehler{"Obrys st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!"};
  return ring.seiten[i - 1];
}

// Section k (from 1) of side i.
Knick& knick(Ring ring, int32_t i, int32_t k) {
  if (!ring.seiten) throw Fehler{"Obrys st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!"};
  if (i < 1) throw Fehler{"Nep\xF8\xEDpustn\xE1 strana ( < 1 )!"};
  if (i > ring.anzahl) throw Fehler{"\xC8\xEDslo strany obrysu je p\xF8\xEDli\x9A velk\xE9!"};
  Konturseite& s = ring.seiten[i - 1];
  if (!s.Knicke) throw Fehler{"Strana obrysu je\x9At\xEC nebyla zad\xE1na!"};
  if (k < 1) throw Fehler{"Nep\xF8\xEDpustn\xFD zlom ( < 1)!"};
  if (k > s.AnzahlKnicke) throw Fehler{"\xC8\xEDslo zlomu st\xF8" "echy je p\xF8\xEDli\x9A velk\xE9!"};
  return s.Knicke[k - 1];
}

void setzeAnzahlKnicke(Ring ring, int32_t i, int32_t n) {
  Konturseite& s = seite(ring, i);
  Knick* k = nullptr;
  if (n >= 0) {
    k = neu<Knick>(size_t(n) + 1);
    for (int32_t j = 0; j < n; ++j) k[j].Index = -1;
  }
  heap_free(s.Knicke);
  s.Knicke = k;
  s.AnzahlKnicke = n;
}

void setzeKnickNeigung(Ring ring, int32_t i, int32_t k, double neigung) {
  Knick& kn = knick(ring, i, k);
  // 0.01 degree apart is allowed: the margin keeps 45 and 45.01 apart in
  // binary as they are in decimal.
  if (k > 1 && std::fabs(neigung - ring.seiten[i - 1].Knicke[k - 2].Neigung) < 0.01 - 1e-9)
    throw Fehler{"Nep\xF8\xEDpustn\xFD sklon st\xF8" "echy, je stejn\xFD jako u zlomu Knick[lKnick - 1]!"};
  kn.Neigung = neigung;
  kn.NeigungGegeben = 1;
}

void setzeKnickHoehe(Ring ring, int32_t i, int32_t k, double hoehe) {
  Knick& kn = knick(ring, i, k);
  const double h = hoehe * 100.0;
  if (k > 1 && h < ring.seiten[i - 1].Knicke[k - 2].Hoehe + 0.001)
    throw Fehler{
        "Nep\xF8\xEDpustn\xE1 v\xFD\x9Aka zlomu, je men\x9A\xED nebo rovna zlomu Knick[lKnick - 1]!"};
  kn.Hoehe = h;
  kn.HoeheGegeben = 1;
}

// The sides of a roof ring copied in through the setters, so their checks apply.
void ringUebernehmen(Ring ring, const Konturseite* seiten, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    const Konturseite& s = seiten[i - 1];
    ring.punkte[2 * (i - 1)] = float(s.X * 0.01);
    ring.punkte[2 * (i - 1) + 1] = float(s.Y * 0.01);
    seite(ring, i).Ueberstand = s.Ueberstand;
    setzeAnzahlKnicke(ring, i, s.AnzahlKnicke);
    for (int32_t k = 1; k <= s.AnzahlKnicke && s.Knicke; ++k) {
      setzeKnickNeigung(ring, i, k, s.Knicke[k - 1].Neigung);
      setzeKnickHoehe(ring, i, k, s.Knicke[k - 1].Hoehe * 0.01);
    }
  }
}

// ---- Construction on a roof record.

constexpr const char* kKonstruktorFehler = "Chyba v konstruktoru CDachOcx!";

CDachOcx* objektAnlegen(DACH_Struktur* dach, const char** fehler) {
  auto* o = new (std::nothrow) CDachOcx;
  if (!o) return nullptr;
  *fehler = nullptr;
  try {
    o->Allg = neu<DachDatenAllg>(1);
    o->Details = neu<DachDatenDetails>(1);
    o->HlzKonst = neu<DachDatenHlzKonst>(1);
    o->HlzAbmes = neu<DachDatenHlzAbmes>(1);
  } catch (...) {
    objektFreigeben(o);
    return nullptr;
  }
  if (dach && !bDachGueltig(dach)) {
    *fehler = kKonstruktorFehler;
    return o;
  }
#ifdef ROOFGEN_OLDER
  // The older object edits a contour only: a roof without one is refused.
  if (dach && !dach->Konturseiten) {
    *fehler = "Neplatn\xFD identifik\xE1tor st\xF8" "echy!";
    return o;
  }
  if (dach && dach->AnzahlKonturseiten < 1) {
    *fehler = kKonstruktorFehler;
    return o;
  }
#endif
  bool ausDach = false;
  if (dach && dach->Konturseiten && dach->AnzahlKonturseiten > 0) {
    o->Dach = dach;
    try {
      setzeAnzahlKonturPunkte(*o, dach->AnzahlKonturseiten);
      ringUebernehmen(kontur(*o), dach->Konturseiten, dach->AnzahlKonturseiten);
      const int32_t ringe = dach->Innenringe ? dach->AnzahlInnenringe : 0;
      setzeAnzahlRinge(*o, ringe);
      for (int32_t r = 1; r <= ringe; ++r) {
        const DachInnenring& q = dach->Innenringe[r - 1];
        setzeAnzahlRingPunkte(innenring(*o, r), q.AnzahlSeiten);
        ringUebernehmen(innenring(*o, r), q.Seiten, q.AnzahlSeiten);
      }
      ausDach = true;
    } catch (...) {
      *fehler = kKonstruktorFehler;
    }
  } else if (dach) {
    o->Dach = dach;  // a roof built face by face
  }
  DachGenerelles g;
  if (ausDach) {
    DatenAusGenerelles(*o, dach->Generelles);
  } else if (Dach32HoleGenerelles(&g)) {
    DatenAusGenerelles(*o, g);
  }
  return o;
}

// ---- Write-back on close.

// The context side on which roof side j begins: the side whose segment holds
// a point just after the roof side's start.
// The interface's documented rule pairs roof side j with context side j by
// position. The contour builder drops a closing corner, corners on the line
// through their neighbours and doubled corners, and reverses a clockwise
// list after its first corner, so by position a clockwise contour would give
// the edge 1-2 the overhang and slopes set for side 4, and a dropped corner
// shifts every later side by one: the roof would come out with the user's
// data on the wrong eaves. Sides pair here by where they lie, which gives the
// same result as the position wherever the builder kept the list as it was.
int32_t kontextSeiteZu(const float* punkte, int32_t m, const Konturseite* seiten, int32_t n,
                       int32_t j) {
  const Konturseite& a = seiten[j];
  const Konturseite& b = seiten[(j + 1) % n];
  const double len = std::hypot(b.X - a.X, b.Y - a.Y);
  const double t = len > 0 ? std::min(0.5, 0.1 / len) : 0;
  const double p[2] = {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
  int32_t beste = -1;
  double bester = 0.01;
  for (int32_t i = 0; i < m; ++i) {
    const double s[2] = {double(punkte[2 * i]) * 100.0, double(punkte[2 * i + 1]) * 100.0};
    const int32_t i2 = (i + 1) % m;
    const double e[2] = {double(punkte[2 * i2]) * 100.0, double(punkte[2 * i2 + 1]) * 100.0};
    const double dx = e[0] - s[0], dy = e[1] - s[1], l2 = dx * dx + dy * dy;
    if (l2 <= 0) continue;
    const double u = std::clamp(((p[0] - s[0]) * dx + (p[1] - s[1]) * dy) / l2, 0.0, 1.0);
    const double dist = std::hypot(p[0] - s[0] - u * dx, p[1] - s[1] - u * dy);
    if (dist < bester) {
      bester = dist;
      beste = i;
    }
  }
  return beste >= 0 ? beste : std::min(j, m - 1);
}

void seitenPruefen(const Konturseite* seiten, int32_t n) {
  for (int32_t i = 0; i < n && seiten; ++i)
    if (seiten[i].AnzahlKnicke < 1 || !seiten[i].Knicke) throw Fehler{"Nedefinovan\xE1 strana st\xF8" "echy!"};
}

// Overhangs and sections of the context's sides into the roof's sides.
void seitenSchreiben(const float* punkte, const Konturseite* kontext, int32_t m,
                     Konturseite* dach, int32_t n) {
  for (int32_t j = 0; j < n && m > 0; ++j) {
    const Konturseite& k = kontext[kontextSeiteZu(punkte, m, dach, n, j)];
    for (int32_t s = 0; s < k.AnzahlKnicke; ++s) {
      if (!k.Knicke[s].NeigungGegeben) throw Fehler{"Zlom s nezn\xE1m\xFDm sklonem!"};
      if (!k.Knicke[s].HoeheGegeben) throw Fehler{"Zlom s nezn\xE1mou v\xFD\x9Akou!"};
    }
    Konturseite& r = dach[j];
    r.Ueberstand = k.Ueberstand;
    auto* knicke = static_cast<Knick*>(heap_calloc(size_t(k.AnzahlKnicke) + 1, sizeof(Knick)));
    if (!knicke) throw Fehler{"Chyba pam\xECti!"};
    std::memcpy(knicke, k.Knicke, size_t(k.AnzahlKnicke) * sizeof(Knick));
    heap_free(r.Knicke);
    r.Knicke = knicke;
    r.AnzahlKnicke = k.AnzahlKnicke;
  }
}

// The context's inner rings replace the roof's.
void ringeSchreiben(const CDachOcx& o, DACH_Struktur* ziel) {
  InnenringeFreigeben(ziel);
  if (o.AnzahlRinge <= 0) return;
  ziel->Innenringe =
      static_cast<DachInnenring*>(heap_calloc(size_t(o.AnzahlRinge), sizeof(DachInnenring)));
  if (!ziel->Innenringe) throw Fehler{"Chyba pam\xECti!"};
  for (int32_t r = 0; r < o.AnzahlRinge; ++r) {
    const KontextRing& k = o.Ringe[r];
    ziel->AnzahlInnenringe = r + 1;
    if (k.AnzahlPunkte < 3 || !k.Punkte) throw Fehler{"Chyba v polygonu p\xF9" "dorysu!"};
    std::vector<double> x(size_t(k.AnzahlPunkte)), y(x.size());
    for (int32_t i = 0; i < k.AnzahlPunkte; ++i) {
      x[size_t(i)] = double(k.Punkte[2 * i]) * 100.0;
      y[size_t(i)] = double(k.Punkte[2 * i + 1]) * 100.0;
    }
    int32_t n = k.AnzahlPunkte, err = 1;
    DachInnenring& ring = ziel->Innenringe[r];
    DachInnenringAnlegen(x.data(), y.data(), &n, ziel, &ring, &err);
    if (err) throw Fehler{"Chyba v polygonu p\xF9" "dorysu!"};
    seitenSchreiben(k.Punkte, k.Seiten, k.AnzahlPunkte, ring.Seiten, ring.AnzahlSeiten);
  }
}

void dachSchreiben(CDachOcx& o, DACH_Struktur** handle) {
  const bool ohneKontur = o.AnzahlKonturpunkte < 1 || !o.Konturpunkte || !o.Seiten;
#ifdef ROOFGEN_OLDER
  // Every roof is written from the object's contour; a roof without sides
  // gets them rebuilt from it.
  if (ohneKontur) throw Fehler{"Obrys st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!"};
  const bool seitenLassen = false;
#else
  if (!o.Dach && ohneKontur) throw Fehler{"Obrys st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!"};
  const bool seitenLassen = o.Dach && (!o.Dach->Konturseiten || o.Dach->AnzahlKonturseiten < 1);
#endif
  seitenPruefen(o.Seiten, o.AnzahlKonturpunkte);
  for (int32_t r = 0; r < o.AnzahlRinge; ++r)
    seitenPruefen(o.Ringe[r].Seiten, o.Ringe[r].AnzahlPunkte);
  DACH_Struktur* ziel = nullptr;
  if (!o.Dach) {
    DACH_Struktur* neuesDach = nullptr;
    if (!Dach32CreateHandle(o.AnzahlKonturpunkte, o.Konturpunkte, &neuesDach))
      throw Fehler{"Chybn\xE9 \xFA" "daje obrysu (Dach32CreateHandle_)!"};
    if (handle) *handle = neuesDach;
    o.Dach = ziel = neuesDach;
  } else if (seitenLassen) {
    if (handle) *handle = o.Dach;
    ziel = o.Dach;
  } else {
    ziel = o.Dach;
    if (o.AnzahlKonturpunkte > 0) {
      std::vector<double> x(size_t(o.AnzahlKonturpunkte)), y(x.size());
      for (int32_t i = 0; i < o.AnzahlKonturpunkte; ++i) {
        x[size_t(i)] = double(o.Konturpunkte[2 * i]) * 100.0;
        y[size_t(i)] = double(o.Konturpunkte[2 * i + 1]) * 100.0;
      }
      int32_t n = o.AnzahlKonturpunkte, err = 1;
      DachKonturAnlegen(x.data(), y.data(), &n, ziel, &err);
      if (err) throw Fehler{"Chyba v polygonu p\xF9" "dorysu!"};
      ziel->NeuBerechnen = 1;
    }
  }
  seitenSchreiben(o.Konturpunkte, o.Seiten, o.AnzahlKonturpunkte, ziel->Konturseiten,
                  ziel->AnzahlKonturseiten);
  if (ziel->Konturseiten && ziel->AnzahlKonturseiten > 0) ringeSchreiben(o, ziel);
  DatenInGenerelles(o, ziel);
}

// ---- Point-by-point roofs.

void neuesDach(CDachOcx& o) {
  if (o.Dach) throw Fehler{"St\xF8" "echa u\x9E je alokov\xE1na"};
  DACH_Struktur* d = DachstrukturNeu();
  if (!d) throw Fehler{"Chyba pam\xECti (NewDachstruktur)!"};
  DachTabellenLeeren(d);
  d->Dachform = 8;
  d->NeuBerechnen = 0;
  o.Dach = d;
}

DachGeometrie& eindeckung(CDachOcx& o) {
  if (!o.Dach || !o.Dach->Eindeckung) throw Fehler{"St\xF8" "echa je\x9At\xEC nebyla inicializov\xE1na."};
  return *o.Dach->Eindeckung;
}

void neueFlaeche(CDachOcx& o, int32_t art) {
  DachGeometrie& g = eindeckung(o);
  int32_t err = 1;
  Dachflaeche* f = pDachFlaechenZeiger(g.AnzahlFlaechen, o.Dach, &err);
  if (err || !f) throw Fehler{"Novou plochu nelze zalo\x9Eit!"};
  if (art == EINDECKUNG) o.LetzteHauptflaeche = g.AnzahlFlaechen;
  heap_free(f->Daten);
  std::memset(f, 0, sizeof *f);
  f->Typ = art;
  f->Gueltig = 1;
  f->Vater = (art == 10 || art == 12) ? o.LetzteHauptflaeche : -1;
  o.AktuelleFlaeche = g.AnzahlFlaechen;
  ++g.AnzahlFlaechen;
  o.NeueFlaecheBegonnen = 1;
}

void setzePunkt(CDachOcx& o, double x, double y, double z) {
  DachGeometrie& g = eindeckung(o);
  if (o.AktuelleFlaeche < 0) throw Fehler{"Zat\xEDm nebyla vytvo\xF8" "ena \x9E\xE1" "dn\xE1 plocha!"};
  const int32_t N = g.AnzahlPunkte, E = g.AnzahlKanten;
  int32_t err = 1;
  Dachkante* e = pDachKantenZeiger(E, o.Dach, &err);
  if (err || !e) throw Fehler{"Novou hranu nelze zalo\x9Eit!"};
  err = 1;
  Dachpunkt* p = pDachPunktZeiger(N, o.Dach, &err);
  if (err || !p) throw Fehler{"Bod st\xF8" "e\x9An\xED plochy nelze zalo\x9Eit!"};
  Dachflaeche& f = g.Flaechen[o.AktuelleFlaeche];
  Dachkante neueKante{0, N, 0, o.AktuelleFlaeche, -1, -1, -1};
  if (o.NeueFlaecheBegonnen) {
    neueKante.Ende = N + 1;
    f.ErsteKante = E;
    f.AnzahlKanten = 1;
    o.NeueFlaecheBegonnen = 0;
  } else {
    g.Kanten[E - 1].Ende = N;
    neueKante.Ende = g.Kanten[f.ErsteKante].Anfang;
    ++f.AnzahlKanten;
  }
  *e = neueKante;
  ++g.AnzahlKanten;
  *p = Dachpunkt{x * 100.0, y * 100.0, z * 100.0};
  ++g.AnzahlPunkte;
}

// Face i (from 1) for the queries that answer 0 above the count.
Dachflaeche* flaecheOderNichts(CDachOcx& o, int32_t i) {
  if (!o.Dach) throw Fehler{"St\xF8" "echa je\x9At\xEC nebyla vypo\xE8tena!"};
  if (i < 1) throw Fehler{"Nep\xF8\xEDpustn\xFD index plochy ( < 1)!"};
  DachGeometrie* g = o.Dach->Eindeckung;
  if (!g || i > g->AnzahlFlaechen) return nullptr;
  return &g->Flaechen[i - 1];
}

Dachflaeche& flaeche(CDachOcx& o, int32_t i) {
  if (!o.Dach) throw Fehler{"St\xF8" "echa je\x9At\xEC nebyla vypo\xE8tena!"};
  if (i < 1) throw Fehler{"Nep\xF8\xEDpustn\xFD index plochy ( < 1)!"};
  DachGeometrie* g = o.Dach->Eindeckung;
  if (!g || i > g->AnzahlFlaechen) throw Fehler{"Index pole (plochy st\xF8" "echy) je p\xF8" "ekro\xE8" "en!"};
  return g->Flaechen[i - 1];
}

Dachkante& kante(CDachOcx& o, int32_t i, int32_t j) {
  if (j < 1) throw Fehler{"Nep\xF8\xEDpustn\xFD index hrany ( < 1)!"};
  Dachflaeche& f = flaeche(o, i);
  DachGeometrie& g = *o.Dach->Eindeckung;
  const int32_t e = f.ErsteKante + j - 1;
  if (j > f.AnzahlKanten || e < 0 || e >= g.AnzahlKanten)
    throw Fehler{"Index pole (hrany st\xF8" "echy) je p\xF8" "ekro\xE8" "en!"};
  return g.Kanten[e];
}

void kantenPunkt(CDachOcx& o, int32_t i, int32_t j, bool anfang, float* xyz) {
  const Dachkante& e = kante(o, i, j);
  if (!xyz) throw Fehler{"Nen\xED zad\xE1no pole pro v\xFDsledek!"};
  const int32_t p = anfang ? e.Anfang : e.Ende;
  DachGeometrie& g = *o.Dach->Eindeckung;
  if (p < 0 || p >= g.AnzahlPunkte) throw Fehler{"Index pole (hrany st\xF8" "echy) je p\xF8" "ekro\xE8" "en!"};
  xyz[0] = float(g.Punkte[p].X * 0.01);
  xyz[1] = float(g.Punkte[p].Y * 0.01);
  xyz[2] = float(g.Punkte[p].Z * 0.01);
}

template <typename T>
T& ergebnis(T* p) {
  if (!p) throw Fehler{"Nen\xED zad\xE1no pole pro v\xFDsledek!"};
  return *p;
}

// ---- Timber.

// The opening records of the faces of kind 12 for the rafter trimming: four
// outlines each (the covering's top, the face, 1 cm above the underside, the
// underside), in metres.
void oeffnungenFreigeben(CDachOcx& o) {
  auto* r = static_cast<DACH_Oeffnung*>(o.Oeffnungen);
  for (int32_t i = 0; r && i < o.AnzahlOeffnungen; ++i)
    for (DachOeffnungsUmriss* u : {r[i].pUmriss1, r[i].pUmrissNegativ, r[i].pUmrissMitte, r[i].pUmriss2})
      if (u) {
        heap_free(u->pPunkte);
        heap_free(u);
      }
  heap_free(o.Oeffnungen);
  o.Oeffnungen = nullptr;
  o.AnzahlOeffnungen = 0;
}

void oeffnungenFuerSparrenwechsel(CDachOcx& o) {
  oeffnungenFreigeben(o);
  DachGeometrie& g = *o.Dach->Eindeckung;
  int32_t n = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) n += g.Flaechen[i].Typ == 12;
  if (n == 0) return;
  auto* r = neu<DACH_Oeffnung>(size_t(n));
  o.Oeffnungen = r;
  const double dk = o.Dach->Generelles.DickeKonstruktion, de = o.Dach->Generelles.DickeEindeckung;
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    if (f.Typ != 12) continue;
    DACH_Oeffnung& e = r[o.AnzahlOeffnungen++];
    e.lFlaeche = e.lSeite = f.Vater;
    e.lFertig = 0;
    const double c = std::cos(f.Neigung * std::numbers::pi / 180.0);
    const double abstand[4] = {c * de, 0, 1.0 - dk, -dk};
    DachOeffnungsUmriss** ziel[4] = {&e.pUmriss1, &e.pUmrissNegativ, &e.pUmrissMitte, &e.pUmriss2};
    if (f.ErsteKante < 0 || f.ErsteKante >= g.AnzahlKanten)
      throw Fehler{"Chyba (CDachOcx::GetOeffnungenFuerSparrenWechsel)"};
    const int32_t erster = g.Kanten[f.ErsteKante].Anfang;
    if (erster < 0 || erster + f.AnzahlKanten > g.AnzahlPunkte)
      throw Fehler{"Chyba (CDachOcx::GetOeffnungenFuerSparrenWechsel)"};
    for (int u = 0; u < 4; ++u) {
      auto* umriss = neu<DachOeffnungsUmriss>(1);
      *ziel[u] = umriss;
      umriss->pPunkte = neu<float>(size_t(4 * f.AnzahlKanten));
      umriss->lAnzahl = f.AnzahlKanten;
      for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
        const Dachpunkt& p = g.Punkte[erster + k];
        umriss->pPunkte[4 * k] = float((p.X + abstand[u] * f.Normale[0]) * 0.01);
        umriss->pPunkte[4 * k + 1] = float((p.Y + abstand[u] * f.Normale[1]) * 0.01);
        umriss->pPunkte[4 * k + 2] = float((p.Z + abstand[u] * f.Normale[2]) * 0.01);
      }
    }
    e.lFertig = 1;
  }
}

void berechneHolzkonstruktion(CDachOcx& o) {
  eindeckung(o);
  DatenInGenerelles(o, o.Dach);
  // A contour roof marked for recomputation (read back from a handle or a
  // drawing, whose geometry is never stored, or just given dormers) is
  // recomputed before its faces are read, as the library's outside queries
  // do; otherwise it would get no members, or rafters through its dormers.
  // A point-by-point roof has no contour to build faces from and is never
  // recomputed. A failed recomputation keeps the old members.
  DACH_Struktur* d = o.Dach;
  if (d->Konturseiten && d->AnzahlKonturseiten >= 3 && d->NeuBerechnen == 1 && !BerechneDasDachNeu(d, 0))
    throw Fehler{"Chyba (CDachOcx::BerechneHolzkonstruktion)"};
  DachGeometrie& g = eindeckung(o);
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    int32_t err = 0;
    double n[3];
    if (!bDachFlaecheNormaleBerechnen(i, o.Dach, n, &err)) {
      n[0] = 0;
      n[1] = -std::sqrt(0.5);
      n[2] = std::sqrt(0.5);
    }
    if (!err) {
      std::memcpy(g.Flaechen[i].Normale, n, sizeof n);
      g.Flaechen[i].Neigung = dDachFlaecheNeigung(i, o.Dach, &err);
    }
    if (!err) g.Flaechen[i].Flaeche = DachFlaecheBruttoFlaeche(i, o.Dach);
    if (err) throw Fehler{"Chyba (CDachOcx::BerechneHolzkonstruktion)"};
  }
  int32_t fehler = 0;
  DachKantenAnalyse(o.Dach, &fehler);
  if (fehler) throw Fehler{"Chyba p\xF8i rozboru hran st\xF8" "echy (CDachOcx::BerechneHolzkonstruktion)"};
  oeffnungenFuerSparrenwechsel(o);
  int32_t err = 0;
  // A host may bind its own layout through the services table.
  if (Dienste().HolzkonstruktionVerlegen)
    Dienste().HolzkonstruktionVerlegen(o.Dach, &err);
  else
    HolzkonstruktionVerlegen(o.Dach, &err);
  if (err) throw Fehler{"Chyba (CDachOcx::BerechneHolzkonstruktion)"};
  SparrenAuswechslungen(o.AnzahlOeffnungen, static_cast<DACH_Oeffnung*>(o.Oeffnungen), o.Dach, &err);
  if (err) throw Fehler{"Chyba (CDachOcx::SparrenAuswechslungen)"};
}

// A wall plate along the wall line (x1, y1)-(x2, y2) (m) of width w under
// the first covering face running parallel to it; true when one was laid.
bool fussPfetteSetzen(CDachOcx& o, const double* linie, double w, double h) {
  if (!o.Dach || !o.Dach->Eindeckung || !linie) return false;
  DACH_Struktur* d = o.Dach;
  DachGeometrie& g = *d->Eindeckung;
  double p1[2] = {linie[0] * 100, linie[1] * 100}, p2[2] = {linie[2] * 100, linie[3] * 100};
  w *= 100;
  const double fb = d->Generelles.FusspfettenBreite;
  const double L = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
  if (w + fb > L) return false;
  const double eps = 1e-6;
  double a = std::atan2(p2[1] - p1[1], p2[0] - p1[0]) * 180 / std::numbers::pi;
  if (a < -eps) a += 360;
  if (std::fabs(a) < eps) a = 0;
  const double s = std::fabs(fb * 0.5 + w);
  double o2[2] = {0, 0};
  if (s > 1e-8 && L / s > 1e-8) {
    o2[0] = -(p2[1] - p1[1]) / L * s;
    o2[1] = (p2[0] - p1[0]) / L * s;
  }
  const double M[2] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2};
  int32_t gefunden = -1;
  double r = 0;
  for (int32_t i = 0; i < g.AnzahlFlaechen && gefunden < 0; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    if (f.Typ != EINDECKUNG || f.Modus == 2) continue;
    int32_t err = 0;
    DachFlaecheRichtung(i, d, &r, &err);
    if (err) return false;
    if (std::fabs(r - a) > 0.001 && std::fabs(std::fabs(r - a) - 180) > 0.001) continue;
    tPolyListe l{};
    DachFlaecheAlsPolyListe(i, d, &l, &err);
    if (err) return false;
    const double t1[2] = {M[0] + o2[0], M[1] + o2[1]}, t2[2] = {M[0] - o2[0], M[1] - o2[1]};
    if (bPunktInOderAufPoly(t1, &l, eps) || bPunktInOderAufPoly(t2, &l, eps)) gefunden = i;
    PolyListeFreigeben(&l);
  }
  if (gefunden < 0) return false;
  if (std::fabs(r - a) > 0.001) {
    std::swap(p1[0], p2[0]);
    std::swap(p1[1], p2[1]);
    a = std::atan2(p2[1] - p1[1], p2[0] - p1[0]) * 180 / std::numbers::pi;
    if (a < -eps) a += 360;
  }
  tPolyListe streifen{}, versetzt{};
  if (!bPolyListeAnlegen(4, &streifen)) {
    kq_message("Chyba!", 0, 0, "DachOcx", 1289);
    return false;
  }
  if (!bPolyListeAnlegen(4, &versetzt)) {
    kq_message("Chyba!", 0, 0, "DachOcx", 1291);
    PolyListeFreigeben(&streifen);
    return false;
  }
  tGeoTrans t;
  GeoMatAusDrehwinkeln(0, 0, -a, p1[0], p1[1], 0, &t);
  const double ecken[4][3] = {{0, 0, 0}, {L, 0, 0}, {L, 200, 0}, {0, 200, 0}};
  streifen.lAnzahl = 4;
  for (int k = 0; k < 4; ++k) {
    double q[3];
    GeoPunktTransformieren(ecken[k], &t, q);
    streifen.pPunkte[k].dX = q[0];
    streifen.pPunkte[k].dY = q[1];
  }
  int32_t status = 1;
  PolyListeGleichmaessigVersetzen(&streifen, &versetzt, -(fb * 0.5 + w), &status);
  bool ok = status == 0;
  if (ok) {
    const double dicke = d->Generelles.SparrenDicke;
    d->Generelles.SparrenDicke = h * 100 + 3;
    int32_t err = 0;
    FusspfetteAnSeiteVerlegen(0, &versetzt, d, &err);
    d->Generelles.SparrenDicke = dicke;
    ok = err == 0;
  }
  PolyListeFreigeben(&streifen);
  PolyListeFreigeben(&versetzt);
  return ok;
}

void balkenLesen(CDachOcx& o, int32_t i, DachOcxBalken* r) {
  int32_t err = 0;
  if (!o.Dach || i < 0 || i >= o.Dach->AnzahlBalken)
    throw Fehler{"Nep\xF8\xEDpustn\xFD index prvku krovu (DachOcxGetBalken)!"};
  Dachbalken* roh = pDachBalkenZeiger(i, o.Dach, &err);
  if (!roh || err) throw Fehler{"Nep\xF8\xEDpustn\xFD index prvku krovu (DachOcxGetBalken)!"};
  ergebnis(r);
  const DACH_Balken b(roh);
  r->Art = lHolzlistenArt(b.lArt());
  if (r->Art == 0) return;
  int32_t nk = 0, ne = 0;
  tPolyKoor* k = nullptr;
  tPolyElement* e = nullptr;
  BalkenKoerperErzeugen(b, &nk, &k, &ne, &e, &err);
  struct Pools {
    int32_t &nk, &ne;
    tPolyKoor*& k;
    tPolyElement*& e;
    ~Pools() { PolyElementeFreigeben(&nk, &k, &ne, &e); }
  } pools{nk, ne, k, e};
  // A solid the builder could not finish is no member to hand out.
  if (err) throw Fehler{"Chyba p\xF8i p\xF8\xEDstupu k PolyElementu (DachOcxGetBalken)!"};
  r->Breite = b.fBreite() * 0.01;
  r->Dicke = b.fHoehe() * 0.01;
  r->Laenge = b.fLaenge() * 0.01;
  r->Neigung = b.fNeigung();
  r->FlaechenIndex = b.lFlaeche();
  double lo = 1e300, hi = -1e300;
  for (int32_t j = 0; j < ne; ++j)
    for (int32_t q = 0; q < e[j].lAnzahlPunkte; ++q) {
      const int32_t p = e[j].lErsterPunkt + q;
      if (p < 0 || p >= nk)
        throw Fehler{"Chyba p\xF8i p\xF8\xEDstupu k sou\xF8" "adnici PolyElementu (DachOcxGetBalken)!"};
      lo = std::fmin(lo, std::fmin(k[p].tPunkt1[0], k[p].tPunkt2[0]));
      hi = std::fmax(hi, std::fmax(k[p].tPunkt1[0], k[p].tPunkt2[0]));
    }
  r->Gesamtlaenge = (ne > 0 && hi >= lo ? hi - lo : -1000.0) * 0.01;
  if (ne == 0) return;
  r->Slaps = static_cast<BalkenSlap*>(heap_calloc(size_t(ne), sizeof(BalkenSlap)));
  if (!r->Slaps) throw Fehler{"Chyba pam\xECti (DachOcxGetBalken)!"};
  r->AnzahlSlaps = ne;
  for (int32_t j = 0; j < ne; ++j) {
    BalkenSlap& s = r->Slaps[j];
    const int32_t n = e[j].lAnzahlPunkte;
    s.PunkteA = static_cast<float*>(heap_malloc(sizeof(float) * 3 * size_t(std::max(n, 1))));
    s.PunkteB = static_cast<float*>(heap_malloc(sizeof(float) * 3 * size_t(std::max(n, 1))));
    if (!s.PunkteA || !s.PunkteB) throw Fehler{"Chyba pam\xECti (DachOcxGetBalken)!"};
    s.AnzahlPunkte = n;
    for (int32_t q = 0; q < n; ++q) {
      const tPolyKoor& c = k[e[j].lErsterPunkt + q];
      for (int a = 0; a < 3; ++a) {
        s.PunkteA[3 * q + a] = float(c.tPunkt1[a] * 0.01);
        s.PunkteB[3 * q + a] = float(c.tPunkt2[a] * 0.01);
      }
    }
    for (int a = 0; a < 9; ++a) s.Lage[a] = e[j].tTrans.dR[a];
    for (int a = 0; a < 3; ++a) s.Lage[9 + a] = e[j].tTrans.dT[a] * 0.01;
  }
}

// ---- The entry protocol.

template <typename R, typename F>
R eintritt(DachOcxKontext* k, R fehlschlag, F&& operation) {
  if (gImEintritt || !lebt(k)) return fehlschlag;
  Wache wache;
  if (!k->Objekt) {
    textKopieren(k->Fehlertext, sizeof k->Fehlertext, kOhneObjekt);
    return fehlschlag;
  }
  if (k->Fehlertext[0]) return fehlschlag;
  try {
    return operation(*k->Objekt);
  } catch (const Fehler& f) {
    textKopieren(k->Fehlertext, sizeof k->Fehlertext, f.text);
  } catch (...) {
    textKopieren(k->Fehlertext, sizeof k->Fehlertext, "Chyba pam\xECti!");
  }
  return fehlschlag;
}

template <typename F>
int32_t ja(DachOcxKontext* k, F&& operation) {
  return eintritt(k, int32_t(0), [&](CDachOcx& o) {
    operation(o);
    return int32_t(1);
  });
}

DachOcxKontext* kontextAnlegen(DACH_Struktur* dach) {
  auto* k = static_cast<DachOcxKontext*>(heap_calloc(1, sizeof(DachOcxKontext)));
  if (!k) return nullptr;
  try {
    gKontexte.push_back(k);
  } catch (...) {
    heap_free(k);
    return nullptr;
  }
  const char* fehler = nullptr;
  k->Objekt = objektAnlegen(dach, &fehler);
  if (fehler) textKopieren(k->Fehlertext, sizeof k->Fehlertext, fehler);
  return k;
}

void kontextFreigeben(DachOcxKontext* k) {
  gKontexte.erase(std::remove(gKontexte.begin(), gKontexte.end(), k), gKontexte.end());
  objektFreigeben(k->Objekt);
  heap_free(k);
}

template <typename T>
int32_t blockHolen(DachOcxKontext* k, T* ziel, T* CDachOcx::*quelle, const char* text) {
  return ja(k, [&](CDachOcx& o) {
    if (!ziel) throw Fehler{text};
    std::memcpy(ziel, o.*quelle, sizeof(T));
  });
}

template <typename T>
int32_t blockSetzen(DachOcxKontext* k, const T* quelle, T* CDachOcx::*ziel, const char* text) {
  return ja(k, [&](CDachOcx& o) {
    if (!quelle) throw Fehler{text};
    std::memcpy(o.*ziel, quelle, sizeof(T));
  });
}

}  // namespace

extern "C" {

DachOcxKontext* DachOcxOeffnen(DACH_Struktur* roof) {
  if (gImEintritt) return nullptr;
  Wache wache;
  return kontextAnlegen(roof);
}

DachOcxKontext* DachOcxNeu(DACH_Struktur** roof) {
  if (gImEintritt) return nullptr;
  DachOcxKontext* k = nullptr;
  {
    Wache wache;
    k = kontextAnlegen(nullptr);
  }
  if (roof) *roof = nullptr;
  if (!k) return nullptr;
  ja(k, [&](CDachOcx& o) {
    neuesDach(o);
    if (roof) *roof = o.Dach;
  });
  return k;
}

int32_t DachOcxSchliessen(DachOcxKontext** ctx, DACH_Struktur** roof) {
  if (gImEintritt || !ctx || !lebt(*ctx)) return 0;
  DachOcxKontext* k = *ctx;
  int32_t ergebnis = 0;
  {
    Wache wache;
    if (!k->Objekt) {
      textKopieren(gSchliessFehler, sizeof gSchliessFehler, kOhneObjekt);
    } else if (k->Fehlertext[0]) {
      textKopieren(gSchliessFehler, sizeof gSchliessFehler, k->Fehlertext);
    } else {
      try {
        dachSchreiben(*k->Objekt, roof);
        ergebnis = 1;
        gSchliessFehler[0] = 0;
      } catch (const Fehler& f) {
        textKopieren(gSchliessFehler, sizeof gSchliessFehler, f.text);
      } catch (...) {
        textKopieren(gSchliessFehler, sizeof gSchliessFehler, "Chyba pam\xECti!");
      }
    }
    kontextFreigeben(k);
  }
  *ctx = nullptr;
  return ergebnis;
}

int32_t DachOcxError(DachOcxKontext* ctx, char* text, int32_t capacity) {
  if (!text || capacity < 1) return 0;
  const char* t = "";
  if (!ctx)
    t = gSchliessFehler;
  else if (lebt(ctx))
    t = ctx->Fehlertext;
  textKopieren(text, size_t(capacity), t);
  return t[0] ? 1 : 0;
}

int32_t DachOcxDeleteHandle(DACH_Struktur** roof) {
  const int32_t r = Dach32FreeHandle(roof);
  if (roof) *roof = nullptr;
  return r;
}

// ---- Contour (ring 0) and inner rings (from 1).

int32_t DachOcxSetzeAnzahlKonturPunkte(DachOcxKontext* ctx, int32_t n) {
  return ja(ctx, [&](CDachOcx& o) { setzeAnzahlKonturPunkte(o, n); });
}

int32_t DachOcxSetzeAnzahlInnenhoefe(DachOcxKontext* ctx, int32_t n) {
  return ja(ctx, [&](CDachOcx& o) { setzeAnzahlRinge(o, n); });
}

int32_t DachOcxHoleAnzahlInnenhoefe(DachOcxKontext* ctx, int32_t* n) {
  return ja(ctx, [&](CDachOcx& o) { ergebnis(n) = o.AnzahlRinge; });
}

int32_t DachOcxSetzeAnzahlHofPunkte(DachOcxKontext* ctx, int32_t r, int32_t n) {
  return ja(ctx, [&](CDachOcx& o) { setzeAnzahlRingPunkte(innenring(o, r), n); });
}

int32_t DachOcxHoleAnzahlHofPunkte(DachOcxKontext* ctx, int32_t r, int32_t* n) {
  return ja(ctx, [&](CDachOcx& o) { ergebnis(n) = innenring(o, r).anzahl; });
}

int32_t DachOcxHoleAnzahlKonturPunkte(DachOcxKontext* ctx, int32_t* n) {
  return ja(ctx, [&](CDachOcx& o) { ergebnis(n) = o.Dach ? o.Dach->AnzahlKonturseiten : 0; });
}

}  // extern "C"

namespace {

Ring ring(CDachOcx& o, int32_t r) { return r == 0 ? kontur(o) : innenring(o, r); }

int32_t punktSetzen(DachOcxKontext* ctx, int32_t r, int32_t i, double x, double y) {
  return ja(ctx, [&](CDachOcx& o) {
    Ring g = ring(o, r);
    seite(g, i);
    g.punkte[2 * (i - 1)] = float(x);
    g.punkte[2 * (i - 1) + 1] = float(y);
  });
}

int32_t punktHolen(DachOcxKontext* ctx, int32_t r, int32_t i, double* x, double* y) {
  return ja(ctx, [&](CDachOcx& o) {
    Ring g = ring(o, r);
    seite(g, i);
    ergebnis(x);
    ergebnis(y);
    *x = double(g.punkte[2 * (i - 1)]);
    *y = double(g.punkte[2 * (i - 1) + 1]);
  });
}

int32_t anzahlKnickeHolen(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t* n) {
  if (n) *n = 0;
  return ja(ctx, [&](CDachOcx& o) {
    Konturseite& s = seite(ring(o, r), i);
    if (!s.Knicke) throw Fehler{"Zlom st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!"};
    ergebnis(n) = s.AnzahlKnicke;
  });
}

}  // namespace

extern "C" {

int32_t DachOcxSetzeKonturPunkt(DachOcxKontext* ctx, int32_t i, double x, double y) {
  return punktSetzen(ctx, 0, i, x, y);
}
int32_t DachOcxSetzeHofPunkt(DachOcxKontext* ctx, int32_t r, int32_t i, double x, double y) {
  return punktSetzen(ctx, r, i, x, y);
}
int32_t DachOcxHoleKonturPunkt(DachOcxKontext* ctx, int32_t i, double* x, double* y) {
  return punktHolen(ctx, 0, i, x, y);
}
int32_t DachOcxHoleHofPunkt(DachOcxKontext* ctx, int32_t r, int32_t i, double* x, double* y) {
  return punktHolen(ctx, r, i, x, y);
}

int32_t DachOcxSetzeUeberstand(DachOcxKontext* ctx, int32_t i, double overhang) {
  return DachOcxSetzeHofUeberstand(ctx, 0, i, overhang);
}
int32_t DachOcxSetzeHofUeberstand(DachOcxKontext* ctx, int32_t r, int32_t i, double overhang) {
  return ja(ctx, [&](CDachOcx& o) { seite(ring(o, r), i).Ueberstand = overhang * 100.0; });
}
int32_t DachOcxHoleUeberstand(DachOcxKontext* ctx, int32_t i, double* overhang) {
  return DachOcxHoleHofUeberstand(ctx, 0, i, overhang);
}
int32_t DachOcxHoleHofUeberstand(DachOcxKontext* ctx, int32_t r, int32_t i, double* overhang) {
  return ja(ctx,
            [&](CDachOcx& o) { ergebnis(overhang) = seite(ring(o, r), i).Ueberstand * 0.01; });
}

int32_t DachOcxSetzeAnzahlKnicke(DachOcxKontext* ctx, int32_t i, int32_t n) {
  return DachOcxSetzeHofAnzahlKnicke(ctx, 0, i, n);
}
int32_t DachOcxSetzeHofAnzahlKnicke(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t n) {
  return ja(ctx, [&](CDachOcx& o) { setzeAnzahlKnicke(ring(o, r), i, n); });
}
int32_t DachOcxHoleAnzahlKnicke(DachOcxKontext* ctx, int32_t i, int32_t* n) {
  return anzahlKnickeHolen(ctx, 0, i, n);
}
int32_t DachOcxHoleHofAnzahlKnicke(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t* n) {
  return anzahlKnickeHolen(ctx, r, i, n);
}

int32_t DachOcxSetzeKnickNeigung(DachOcxKontext* ctx, int32_t i, int32_t k, double slope) {
  return DachOcxSetzeHofKnickNeigung(ctx, 0, i, k, slope);
}
int32_t DachOcxSetzeHofKnickNeigung(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                    double slope) {
  return ja(ctx, [&](CDachOcx& o) { setzeKnickNeigung(ring(o, r), i, k, slope); });
}
int32_t DachOcxHoleKnickNeigung(DachOcxKontext* ctx, int32_t i, int32_t k, double* slope) {
  return DachOcxHoleHofKnickNeigung(ctx, 0, i, k, slope);
}
int32_t DachOcxHoleHofKnickNeigung(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                   double* slope) {
  return ja(ctx, [&](CDachOcx& o) { ergebnis(slope) = knick(ring(o, r), i, k).Neigung; });
}

int32_t DachOcxSetzeKnickHoehe(DachOcxKontext* ctx, int32_t i, int32_t k, double height) {
  return DachOcxSetzeHofKnickHoehe(ctx, 0, i, k, height);
}
int32_t DachOcxSetzeHofKnickHoehe(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                  double height) {
  return ja(ctx, [&](CDachOcx& o) { setzeKnickHoehe(ring(o, r), i, k, height); });
}
int32_t DachOcxHoleKnickHoehe(DachOcxKontext* ctx, int32_t i, int32_t k, double* height) {
  return DachOcxHoleHofKnickHoehe(ctx, 0, i, k, height);
}
int32_t DachOcxHoleHofKnickHoehe(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                 double* height) {
  return ja(ctx, [&](CDachOcx& o) { ergebnis(height) = knick(ring(o, r), i, k).Hoehe * 0.01; });
}

// ---- Data blocks.

int32_t DachOcxHoleDatenAllg(DachOcxKontext* ctx, DachDatenAllg* r) {
  return blockHolen(ctx, r, &CDachOcx::Allg,
                    "Obecn\xE9 \xFA" "daje st\xF8" "echy nelze na\xE8\xEDst!");
}
int32_t DachOcxSetzeDatenAllg(DachOcxKontext* ctx, const DachDatenAllg* r) {
  return blockSetzen(ctx, r, &CDachOcx::Allg,
                     "Obecn\xE9 \xFA" "daje st\xF8" "echy nelze nastavit!");
}
int32_t DachOcxHoleDatenDetails(DachOcxKontext* ctx, DachDatenDetails* r) {
  return blockHolen(ctx, r, &CDachOcx::Details, "Detaily st\xF8" "echy nelze na\xE8\xEDst!");
}
int32_t DachOcxSetzeDatenDetails(DachOcxKontext* ctx, const DachDatenDetails* r) {
  return blockSetzen(ctx, r, &CDachOcx::Details, "Detaily st\xF8" "echy nelze nastavit!");
}
int32_t DachOcxHoleDatenHlzKonst(DachOcxKontext* ctx, DachDatenHlzKonst* r) {
  return blockHolen(ctx, r, &CDachOcx::HlzKonst,
                    "\xDA" "daje o konstrukci krovu nelze na\xE8\xEDst!");
}
int32_t DachOcxSetzeDatenHlzKonst(DachOcxKontext* ctx, const DachDatenHlzKonst* r) {
  return blockSetzen(ctx, r, &CDachOcx::HlzKonst,
                     "\xDA" "daje o konstrukci krovu nelze nastavit!");
}
int32_t DachOcxHoleDatenHlzAbmes(DachOcxKontext* ctx, DachDatenHlzAbmes* r) {
  return blockHolen(ctx, r, &CDachOcx::HlzAbmes,
                    "Rozm\xECry \xF8" "eziva nelze na\xE8\xEDst!");
}
int32_t DachOcxSetzeDatenHlzAbmes(DachOcxKontext* ctx, const DachDatenHlzAbmes* r) {
  return blockSetzen(ctx, r, &CDachOcx::HlzAbmes,
                     "Rozm\xECry \xF8" "eziva nelze nastavit!");
}

// ---- Faces.

int32_t DachOcxNeueFlaeche(DachOcxKontext* ctx, int32_t kind) {
  return ja(ctx, [&](CDachOcx& o) {
    if (!o.Dach) neuesDach(o);
    neueFlaeche(o, kind);
  });
}

int32_t DachOcxSetzePunkt(DachOcxKontext* ctx, double x, double y, double z) {
  return ja(ctx, [&](CDachOcx& o) { setzePunkt(o, x, y, z); });
}

int32_t DachOcxGetAnzahlFlaechen(DachOcxKontext* ctx) {
  return eintritt(ctx, int32_t(0), [&](CDachOcx& o) {
    if (!o.Dach) throw Fehler{"St\xF8" "echa je\x9At\xEC nebyla vypo\xE8tena!"};
    return o.Dach->Eindeckung ? o.Dach->Eindeckung->AnzahlFlaechen : 0;
  });
}

int32_t DachOcxGetFlaechenTyp(DachOcxKontext* ctx, int32_t face) {
  return eintritt(ctx, int32_t(0), [&](CDachOcx& o) {
    const Dachflaeche* f = flaecheOderNichts(o, face);
    return f ? f->Typ : 0;
  });
}

int32_t DachOcxGetFlaechenVater(DachOcxKontext* ctx, int32_t face) {
  return eintritt(ctx, int32_t(0), [&](CDachOcx& o) {
    const Dachflaeche* f = flaecheOderNichts(o, face);
    return f ? f->Vater + 1 : 0;
  });
}

double DachOcxGetFlaechenNeigung(DachOcxKontext* ctx, int32_t face) {
  return eintritt(ctx, 0.0, [&](CDachOcx& o) {
    const Dachflaeche* f = flaecheOderNichts(o, face);
    return f ? f->Neigung : 0.0;
  });
}

double DachOcxGetFlaechenRichtung(DachOcxKontext* ctx, int32_t face) {
  return eintritt(ctx, 0.0, [&](CDachOcx& o) {
    if (!flaecheOderNichts(o, face)) return 0.0;
    double r = 0;
    int32_t err = 0;
    DachFlaecheRichtung(face - 1, o.Dach, &r, &err);
    if (err) throw Fehler{"Chyba p\xF8i lomen\xED sm\xECru okapu!"};
    return r;
  });
}

int32_t DachOcxGetAnzahlKanten(DachOcxKontext* ctx, int32_t face) {
  return eintritt(ctx, int32_t(0), [&](CDachOcx& o) { return flaeche(o, face).AnzahlKanten; });
}

int32_t DachOcxGetDachkantenTyp(DachOcxKontext* ctx, int32_t face, int32_t edge) {
  return eintritt(ctx, int32_t(0),
                  [&](CDachOcx& o) { return int32_t(std::abs(kante(o, face, edge).Typ)); });
}

int32_t DachOcxGetDachkanteAktiv(DachOcxKontext* ctx, int32_t face, int32_t edge) {
  return eintritt(ctx, int32_t(0),
                  [&](CDachOcx& o) { return kante(o, face, edge).Typ > 0 ? 1 : 0; });
}

int32_t DachOcxGetDachkantenNachbarflaeche(DachOcxKontext* ctx, int32_t face, int32_t edge) {
  return eintritt(ctx, int32_t(0), [&](CDachOcx& o) { return kante(o, face, edge).Nachbar + 1; });
}

int32_t DachOcxGetDachkantenPunktAnfang(DachOcxKontext* ctx, int32_t face, int32_t edge,
                                        float* xyz) {
  return ja(ctx, [&](CDachOcx& o) { kantenPunkt(o, face, edge, true, xyz); });
}

int32_t DachOcxGetDachkantenPunktEnde(DachOcxKontext* ctx, int32_t face, int32_t edge,
                                      float* xyz) {
  return ja(ctx, [&](CDachOcx& o) { kantenPunkt(o, face, edge, false, xyz); });
}

// ---- Timber.

int32_t DachOcxBerechneHolzkonstruktion(DachOcxKontext* ctx) {
  return ja(ctx, [&](CDachOcx& o) { berechneHolzkonstruktion(o); });
}

int32_t DachOcxSetFussPfette(DachOcxKontext* ctx, const double* line, double w, double h) {
  return eintritt(ctx, int32_t(0),
                  [&](CDachOcx& o) { return fussPfetteSetzen(o, line, w, h) ? int32_t(1) : int32_t(0); });
}

int32_t DachOcxGetAnzahlBalken(DachOcxKontext* ctx) {
  return eintritt(ctx, int32_t(0),
                  [&](CDachOcx& o) { return o.Dach ? o.Dach->AnzahlBalken : 0; });
}

int32_t DachOcxGetBalken(DachOcxKontext* ctx, int32_t i, DachOcxBalken* r) {
  if (r) {
    const int32_t flaeche = r->FlaechenIndex, reserviert = r->Reserviert;
    std::memset(r, 0, sizeof *r);
    r->FlaechenIndex = flaeche;
    r->Reserviert = reserviert;
  }
  return ja(ctx, [&](CDachOcx& o) {
    try {
      balkenLesen(o, i, r);
    } catch (...) {
      DachOcxFreeSlaps(r);
      throw;
    }
  });
}

void DachOcxFreeSlaps(DachOcxBalken* r) {
  if (!r) return;
  for (int32_t i = 0; r->Slaps && i < r->AnzahlSlaps; ++i) {
    heap_free(r->Slaps[i].PunkteA);
    heap_free(r->Slaps[i].PunkteB);
  }
  heap_free(r->Slaps);
  r->Slaps = nullptr;
  r->AnzahlSlaps = 0;
}

}  // extern "C"
