// Roof handles, the stored form of a roof and the process-wide general
// settings with their defaults and stored form.
#include <cstring>
#include <vector>

#include "contour.h"
#include "dach_modell.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"
#include "services.h"
#include "gaube_schnittstelle.h"
#include "stored_form.h"
#include "roof_defaults.h"

namespace {

// Process-wide settings, meaningful only while gInitialisiert is true, so readers call
// GenerellesSicherstellen first. Dach32CreateHandle copies the block by value into each new roof,
// so a later change here does not reach roofs that already exist.
DachGenerelles gGenerelles;
bool gInitialisiert = false;
// Four heap strings owned by this array; an entry may be null. They are kept beside the settings
// block and are written after it in the stored form.
char* gTexturen[4] = {};

// Fills only its own fields and leaves the rest of the block as it was, so a full set of defaults
// needs GruppeB as well.
void GruppeA(DachGenerelles& g) {
  g.Basishoehe = 0;
  g.Drempelhoehe = 20;
  g.Neigung = 38;
  g.Ueberstand = 50;
  g.OrtbrettBreite = 10;
  g.OrtbrettHoehe = 20;
  g.DickeKonstruktion = 20;
  g.DickeEindeckung = 5;
  g.DachrinnenDurchmesser = 12;
  g.FirstElementGroesse = 20;
  g.Laenge96 = 24;
  g.Schalter504 = 0;
  g.Ausgabeart = 0;
  g.MitDachrinne = 1;
  g.TraufdetailSchalter = 2;
  g.FirstDetail = 3;
  g.Modus628 = 3;
  g.Modus632 = 5;
  g.TraufdetailArt = 201;
  g.Modus644 = 7;
  g.TraufdetailArt1 = 0;
}

void HolzSchalter(DachGenerelles& g, int32_t wert) {
  g.MitSparren = g.MitGratsparren = g.MitFusspfetten = wert;
  g.MitMittelpfetten = g.MitFirstpfetten = g.MitKehlbalken = wert;
}

void GruppeB(DachGenerelles& g) {
  HolzSchalter(g, 1);
  g.Modus644 = 7;
  g.SparrenBreite = 8;
  g.SparrenDicke = 16;
  g.MittelpfettenBreite = 20;
  g.MittelpfettenDicke = 26;
  g.FusspfettenBreite = 12;
  g.FusspfettenDicke = 14;
  g.FirstpfettenBreite = 16;
  g.FirstpfettenDicke = 22;
  g.GratsparrenBreite = 12;
  g.GratsparrenDicke = 20;
  g.MaxSparrenAbstand = 80;
  g.AbstandOrtgangSparren = 10;
  g.KehlbalkenBreite = 8;
  g.KehlbalkenDicke = 20;
  g.SparrenKopfLaenge = 40;
  g.SparrenKopfTiefe = 5;
  g.GesimsHoeheStirn = 12;
  g.GesimsNeigungStirn = 45;
  g.HoeheUKMittelpfetten = 255;
  g.Laenge328 = 0;
  g.Laenge336 = 60;
  g.MaxUeberstandEindeckung = 50;
  g.SchnittHoehe = 280;
  g.KehlbohlenDicke = 16;
  g.KehlbohlenBreite = 8;
  g.HoeheOKKehlbalken = 255;
  g.PfettenKoepfeSichtbar = 0;
  g.DachHorizontalBegrenzen = 0;
  g.EindeckungTransparent = 0;
}

// Old versions: group B, timber switches off.
void AltUmsetzen(DachGenerelles& g) {
#ifdef ROOFGEN_OLDER
  int32_t fehler = 0;
  DachLiesStandardDetails(&g, &fehler);
#else
  GruppeB(g);
#endif
  // Has to come after the defaults, because GruppeB has just set the same six switches to 1.
  HolzSchalter(g, 0);
}

// Mends settings read from a stored block. A listed value below 0.001, negatives included, is
// replaced and larger ones stay. The substitutes are not all GruppeB's defaults: a KehlbalkenDicke
// of 0 becomes 18 here, while GruppeB gives 20.
void Reparieren(DachGenerelles& g) {
  struct Ersatz {
    double DachGenerelles::*feld;
    double wert;
  };
  static const Ersatz kErsatz[] = {
      {&DachGenerelles::KehlbalkenBreite, 8},     {&DachGenerelles::KehlbalkenDicke, 18},
      {&DachGenerelles::MaxSparrenAbstand, 80},   {&DachGenerelles::AbstandOrtgangSparren, 10},
      {&DachGenerelles::SparrenKopfLaenge, 40},   {&DachGenerelles::SparrenKopfTiefe, 5},
      {&DachGenerelles::GesimsHoeheStirn, 12},    {&DachGenerelles::GesimsNeigungStirn, 45},
      {&DachGenerelles::Laenge336, 60},           {&DachGenerelles::MaxUeberstandEindeckung, 50},
  };
  for (const Ersatz& e : kErsatz)
    if (g.*e.feld < 0.001) g.*e.feld = e.wert;
  // Not in the table because its substitute is another field and not a constant.
  if (g.HoeheOKKehlbalken < 0.001) g.HoeheOKKehlbalken = g.HoeheUKMittelpfetten;
}

// Loads the defaults on first use and again after Dach32InvalidiereGenerelles has cleared the
// flag. The block is zeroed first, so a field the defaults do not set reads as 0.
void GenerellesSicherstellen() {
  if (gInitialisiert) return;
  std::memset(&gGenerelles, 0, sizeof gGenerelles);
#ifdef ROOFGEN_OLDER
  int32_t fehler = 0;
  DachLiesStandard(&gGenerelles, &fehler);
#else
  GruppeA(gGenerelles);
  GruppeB(gGenerelles);
#endif
  gInitialisiert = true;
}

// Nulls each entry after freeing it, so the array can be refilled or passed in again. It is also
// called on arrays that are only partly filled.
void TexturenFreigeben(char** t) {
  for (int i = 0; i < 4; ++i) {
    heap_free(t[i]);
    t[i] = nullptr;
  }
}

// Has to count exactly what Dach32SchreibeGenerelles writes: the version text, the raw block, and
// per name a 4-byte length, the text and its closing zero. A name of 5 characters adds 4 + 5 + 1 =
// 10 bytes.
size_t GenerellesGroesse() {
  size_t n = kVersionLaenge + sizeof(DachGenerelles);
  for (char* t : gTexturen) n += 4 + size_t(str_len(t)) + 1;
  return n;
}

}  // namespace

void DachSetzeGrundwerteAllgemein(DachGenerelles& g) { GruppeA(g); }
void DachSetzeGrundwerteDetails(DachGenerelles& g) { GruppeB(g); }
// Hands out the live array, not a copy; the strings in it stay valid only until the next
// TexturenFreigeben(gTexturen).
char** DachTexturCache() { return gTexturen; }

extern "C" DACH_Struktur* DachstrukturNeu() {
  auto* d = static_cast<DACH_Struktur*>(heap_calloc(1, sizeof(DACH_Struktur)));
  if (!d) return nullptr;
  if (!bDachTabellenAnlegen(d)) {
    heap_free(d);
    return nullptr;
  }
  // Written last, so a roof passes bDachGueltig only once its tables exist.
  d->Magie = DACH_MAGIE;
  return d;
}

// Reads through the pointer, so it tells null and foreign blocks from roofs but needs an address
// that can be read.
extern "C" int32_t bDachGueltig(const DACH_Struktur* d) { return d && d->Magie == DACH_MAGIE; }

namespace {

DACH_Struktur* NeuesDach() { return DachstrukturNeu(); }
bool gueltig(const DACH_Struktur* d) { return bDachGueltig(d) != 0; }

// Also the clean-up for half-built roofs. The functions that fill a roof therefore keep each array
// and its count in step after every element, so that nothing unfilled is walked here.
void DachFreigeben(DACH_Struktur* d) {
  if (!d) return;
  DachTabellenFreigeben(d);
  d->Magie = 0;
  heap_free(d);
}

// Maps the roof's members, its dormer copies and the n given dormers.
void BalkenUndGaubenAbbilden(DACH_Struktur* d, int32_t n, GAUBE** gegeben, float a, float b,
                             float c, float e, float tx, float ty) {
  // tx and ty are passed on in the caller's unit, whereas the roof's own points are shifted by 100
  // times these values in the calling functions.
  const DachDienste& t = Dienste();
  // Members: through the table's call when a host set one, else by the
  // library's own timber unit.
  auto balken = t.BalkenTransformieren ? t.BalkenTransformieren : BalkenTransformieren;
  if (d->AnzahlBalken > 0 && d->Balken)
    for (int32_t i = 0; i < d->AnzahlBalken; ++i) balken(&d->Balken[i], a, b, c, e, tx, ty);
  // Dormers: through the table's call when a host set one, else by the
  // library's own dormer unit (given dormers only when they are its handles).
  auto gaube = [&](GAUBE* g, bool eigen) {
    if (t.GaubenTransformHandle)
      t.GaubenTransformHandle(g, a, b, c, e, tx, ty);
    else if (eigen || bGaubenHandleGueltig(g))
      GaubeAbbilden(g, a, b, c, e, tx, ty);
  };
  if (d->Gauben && d->Gauben->Gauben)
    for (int32_t i = 0; i < d->Gauben->Anzahl; ++i)
      if (d->Gauben->Gauben[i]) gaube(d->Gauben->Gauben[i], true);
  // gegeben is not touched when n is 0, so a caller without dormers may pass null.
  for (int32_t i = 0; i < n; ++i)
    if (gegeben[i]) gaube(gegeben[i], false);
}

// After a mirror: the sides in reverse order, so that the ring keeps its
// sense, each side keeping the overhang and sections of the side on the same
// corners. False when out of memory (the sides are then as they were).
bool SeitenUmkehren(Konturseite*& alt, int32_t n) {
  if (n <= 1 || !alt) return true;
  {
    std::vector<double> ex(static_cast<size_t>(n)), ey(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      // Corner 0 stays first and the others follow backwards: for n = 4 the old corners are taken
      // in the order 0, 3, 2, 1.
      ex[size_t(i)] = alt[(n - i) % n].X;
      ey[size_t(i)] = alt[(n - i) % n].Y;
    }
    auto* neu = static_cast<Konturseite*>(heap_calloc(size_t(n), sizeof(Konturseite)));
    if (!neu) return false;
    bool ok = true;
    for (int32_t i = 0; ok && i < n; ++i) {
      const double p[2] = {ex[size_t(i)], ey[size_t(i)]};
      const double q[2] = {ex[size_t((i + 1) % n)], ey[size_t((i + 1) % n)]};
      neu[i] = alt[i];
      // The line above also copied the old side's pointer. Without this reset both arrays would
      // own the same sections, and the clean-up after a failed allocation would free those of the
      // old ring.
      neu[i].Knicke = nullptr;
      for (int32_t j = 0; j < n; ++j) {
        const double s[2] = {alt[j].X, alt[j].Y};
        const double e[2] = {alt[(j + 1) % n].X, alt[(j + 1) % n].Y};
        // A new side from p to q ran from q to p before, so the old side that starts at q and ends
        // at p is the one wanted. With n = 4, new side 0 runs from corner 0 to corner 3 and takes
        // its overhang and sections from old side 3.
        if (dPunktAbstand2D(s, q) < 0.0001 && dPunktAbstand2D(e, p) < 0.0001) {
          const int32_t k = alt[j].AnzahlKnicke > 0 ? alt[j].AnzahlKnicke : 0;
          neu[i].Ueberstand = alt[j].Ueberstand;
          neu[i].AnzahlKnicke = alt[j].AnzahlKnicke;
          // One entry more than needed, so that a side without sections still gets an array and
          // null can only mean a failed allocation.
          neu[i].Knicke = static_cast<Knick*>(heap_calloc(size_t(k) + 1, sizeof(Knick)));
          ok = neu[i].Knicke != nullptr;
          if (ok && k > 0) std::memcpy(neu[i].Knicke, alt[j].Knicke, size_t(k) * sizeof(Knick));
          break;
        }
      }
      neu[i].X = p[0];
      neu[i].Y = p[1];
    }
    if (!ok) {
      for (int32_t i = 0; i < n; ++i) heap_free(neu[i].Knicke);
      heap_free(neu);
      return false;
    }
    // The old ring is released only after the new one is complete. alt is a reference to the
    // roof's own pointer, so the assignment below puts the new ring into the roof.
    for (int32_t i = 0; i < n; ++i) heap_free(alt[i].Knicke);
    heap_free(alt);
    alt = neu;
  }
  return true;
}


// Every side array of the roof: contour, working contour, inner rings.
std::vector<std::pair<Konturseite*, int32_t>> SeitenFelder(DACH_Struktur* d) {
  // The pairs hold bare pointers, which may be null and which go stale once SeitenUmkehren
  // replaces an array. Dach32TransformHandle therefore finishes its loop over them before it
  // reverses any ring.
  std::vector<std::pair<Konturseite*, int32_t>> f = {{d->Konturseiten, d->AnzahlKonturseiten},
                                                     {d->Hilfskontur, d->AnzahlHilfskontur}};
  for (int32_t r = 0; d->Innenringe && r < d->AnzahlInnenringe; ++r)
    f.emplace_back(d->Innenringe[r].Seiten, d->Innenringe[r].AnzahlSeiten);
  return f;
}

// A bounded reader over the caller's bytes.
struct Leser {
  const uint8_t* p;
  size_t rest;
  bool nehmen(size_t n, const uint8_t** out) {
    // Compares with the bytes left instead of forming p + n, so a huge n cannot wrap round. A
    // refused request moves nothing and leaves *out unset.
    if (n > rest) return false;
    *out = p;
    p += n;
    rest -= n;
    return true;
  }
};

// n sides, each with its sections, from the reader; *anzahl counts the sides
// taken so far (so that a refused image frees what was read).
bool SeitenLesen(Leser& l, int32_t n, Konturseite** seiten, int32_t* anzahl) {
  // Each side takes at least its 56 bytes and one section.
  if (n <= 0 || size_t(n) > l.rest / (kSeiteBild + kKnickBild)) return false;
  *seiten = static_cast<Konturseite*>(heap_calloc(size_t(n), sizeof(Konturseite)));
  if (!*seiten) return false;
  const uint8_t* p = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    Konturseite& s = (*seiten)[i];
    if (!l.nehmen(kSeiteBild, &p)) return false;
    SeiteBildLesen(p, s);
    // Set before the count takes in this side, so a clean-up after a failed read finds either null
    // or an array allocated here.
    s.Knicke = nullptr;
    *anzahl = i + 1;
    // Dividing the remaining bytes avoids overflow in the multiplication below. On refusal the
    // count goes back to 0 to agree with the null pointer.
    if (s.AnzahlKnicke < 1 || size_t(s.AnzahlKnicke) > l.rest / kKnickBild) {
      s.AnzahlKnicke = 0;
      return false;
    }
    if (!l.nehmen(kKnickBild * size_t(s.AnzahlKnicke), &p)) return false;
    s.Knicke = static_cast<Knick*>(heap_calloc(size_t(s.AnzahlKnicke), sizeof(Knick)));
    if (!s.Knicke) return false;
    // Sections are stored as raw memory, so kKnickBild must not be larger than sizeof(Knick), and
    // a change to Knick changes the stored form.
    std::memcpy(s.Knicke, p, kKnickBild * size_t(s.AnzahlKnicke));
  }
  return true;
}

// Does no bounds check: the caller must have sized the buffer beforehand. Returns the position
// just behind the last byte written, where the next part of the image goes.
uint8_t* SeitenSchreiben(const Konturseite* seiten, int32_t n, uint8_t* p) {
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& s = seiten[i];
    SeiteBildSchreiben(s, p);
    p += kSeiteBild;
    if (s.AnzahlKnicke > 0) {
      std::memcpy(p, s.Knicke, kKnickBild * size_t(s.AnzahlKnicke));
      p += kKnickBild * size_t(s.AnzahlKnicke);
    }
  }
  return p;
}

}  // namespace

extern "C" {

int32_t Dach32CreateHandle(int32_t count, const float* xy, DACH_Struktur** out) try {
  if (!out) return 0;
  *out = nullptr;
  if (count <= 0 || !xy) return 0;
  DACH_Struktur* d = NeuesDach();
  if (!d) return 0;
  DachTabellenLeeren(d);
  d->Dachform = 8;
  d->NeuBerechnen = 0;
  GenerellesSicherstellen();
  d->Generelles = gGenerelles;
  std::vector<double> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Inside the roof, lengths are hundredths of the caller's unit: an input of 12.5 becomes 1250.
    x[size_t(i)] = double(xy[2 * i]) * 100.0;
    y[size_t(i)] = double(xy[2 * i + 1]) * 100.0;
  }
  // err starts at 1, so the contour counts as built only if DachKonturAnlegen clears it. The eaves
  // heights are set only after that.
  int32_t n = count, err = 1;
  DachKonturAnlegen(x.data(), y.data(), &n, d, &err);
  if (!err) TraufhoehenInitialisieren(d, &err);
  if (err) {
    DachFreigeben(d);
    return 0;
  }
  *out = d;
  return 1;
} catch (...) {
  return 0;
}

// Takes the address of the handle so that the caller's variable can be nulled; a second call with
// the same variable then returns 0. Other copies of the pointer are not reached.
int32_t Dach32FreeHandle(DACH_Struktur** handle) {
  if (!handle || !gueltig(*handle)) return 0;
  DachFreigeben(*handle);
  *handle = nullptr;
  return 1;
}

int32_t Dach32CopyHandle(DACH_Struktur* roof, DACH_Struktur** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!gueltig(roof)) return 0;
  DACH_Struktur* d = NeuesDach();
  if (!d) return 0;
  // The new roof's own four tables are remembered here because the struct assignment below
  // overwrites their pointers. Without putting them back they would be lost, and both roofs would
  // share the source's tables.
  DachGeometrie* e = d->Eindeckung;
  DachGeometrie* i = d->Innenausbau;
  DachGaubenListe* g = d->Gauben;
  DachExtCache* c = d->ExtCache;
  *d = *roof;
  d->Eindeckung = e;
  d->Innenausbau = i;
  d->Gauben = g;
  d->ExtCache = c;
  // After the assignment these pointers still belong to the source. They are nulled with their
  // counts before anything can fail, otherwise DachFreigeben on the copy would release the
  // source's arrays.
  d->Konturseiten = nullptr;
  d->AnzahlKonturseiten = 0;
  d->Innenringe = nullptr;
  d->AnzahlInnenringe = 0;
  d->Grundriss = nullptr;
  d->AnzahlGrundriss = 0;
  DachAbgeleitetesLeeren(d);
  bool ok = true;
  const DachGaubenListe* alt = roof->Gauben;
  if (alt && alt->Anzahl > 0) {
    g->Gauben = static_cast<GAUBE**>(heap_calloc(size_t(alt->Anzahl), sizeof(GAUBE*)));
    ok = g->Gauben != nullptr;
    for (int32_t k = 0; ok && k < alt->Anzahl; ++k) {
      g->Gauben[k] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
      ok = g->Gauben[k] != nullptr;
      if (ok) {
        *g->Gauben[k] = *alt->Gauben[k];
        // The copied dormer still points at the source roof, so it is tied to the new one. The
        // count rises only afterwards and covers finished entries only: if the third allocation
        // fails, it stands at 2.
        g->Gauben[k]->pDach = d;
        g->Anzahl = k + 1;
      }
    }
    g->AlleEingepasst = alt->AlleEingepasst;
  }
  const int32_t n = roof->AnzahlKonturseiten;
  if (ok && n > 0) {
    d->Konturseiten = static_cast<Konturseite*>(heap_calloc(size_t(n), sizeof(Konturseite)));
    ok = d->Konturseiten != nullptr;
    for (int32_t k = 0; ok && k < n; ++k) {
      Konturseite& s = d->Konturseiten[k];
      s = roof->Konturseiten[k];
      s.Knicke = nullptr;
      d->AnzahlKonturseiten = k + 1;
      const int32_t m = s.AnzahlKnicke > 0 ? s.AnzahlKnicke : 0;
      s.Knicke = static_cast<Knick*>(heap_calloc(size_t(m > 0 ? m : 1), sizeof(Knick)));
      ok = s.Knicke != nullptr;
      if (ok && m > 0) std::memcpy(s.Knicke, roof->Konturseiten[k].Knicke, size_t(m) * sizeof(Knick));
    }
  }
  if (ok) ok = InnenringeKopieren(roof, d) != 0;
  if (!ok) {
    DachFreigeben(d);
    return 0;
  }
  // Members are copied as far as they can be reached. A failed access ends the loop but not the
  // copy: the roof is still returned with the members taken so far, unlike a failure in the
  // dormers, sides or rings.
  for (int32_t k = 0; k < roof->AnzahlBalken; ++k) {
    int32_t e1 = 1, e2 = 1;
    Dachbalken* q = pDachBalkenZeiger(k, roof, &e1);
    Dachbalken* z = e1 ? nullptr : pDachBalkenZeiger(k, d, &e2);
    if (e1 || e2) break;
    *z = *q;
    d->AnzahlBalken = k + 1;
  }
  *out = d;
  return 1;
}

int32_t Dach32FromHandle(DACH_Struktur* roof, void* buffer, uint32_t* size) {
  if (!gueltig(roof) || !size || !roof->Konturseiten) return 0;
  // DachGespeichertGroesse has to agree byte for byte with the writing below, which has no bounds
  // checks of its own.
  const size_t n = DachGespeichertGroesse(*roof);
  if (n > UINT32_MAX) return 0;
  if (!buffer) {
    *size = uint32_t(n);
    return 1;
  }
  // *size is the room on entry and the size needed on return. With 800 given and 1000 needed,
  // nothing is written, *size becomes 1000 and the result is 0.
  const uint32_t platz = *size;
  *size = uint32_t(n);
  if (platz < n) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  // A roof without rings gets the plain version text and no ring table at all, not a table with
  // count 0, which Dach32MakeHandle would refuse.
  const bool ringe = roof->AnzahlInnenringe > 0 && roof->Innenringe;
  VersionSchreiben(p, ringe);
  p += kVersionLaenge;
  DachBildSchreiben(*roof, p);
  p += kDachBild;
  p = SeitenSchreiben(roof->Konturseiten, roof->AnzahlKonturseiten, p);
  if (ringe) {
    // The ring table: the number of rings, then per ring its number of sides
    // and the sides with their sections as above.
    std::memcpy(p, &roof->AnzahlInnenringe, 4);
    p += 4;
    for (int32_t r = 0; r < roof->AnzahlInnenringe; ++r) {
      const DachInnenring& ring = roof->Innenringe[r];
      std::memcpy(p, &ring.AnzahlSeiten, 4);
      p += 4;
      p = SeitenSchreiben(ring.Seiten, ring.AnzahlSeiten, p);
    }
  }
  return 1;
}

int32_t Dach32MakeHandle(DACH_Struktur** out, const void* buffer, uint32_t size) {
  if (!out) return 0;
  *out = nullptr;
  if (!buffer) return 0;
  Leser l{static_cast<const uint8_t*>(buffer), size};
  const uint8_t* p = nullptr;
  if (!l.nehmen(kVersionLaenge, &p)) return 0;
  const DachVersion v = VersionErkennen(p);
  if (v == VERSION_UNBEKANNT || !l.nehmen(kDachBild, &p)) return 0;
  DACH_Struktur* d = NeuesDach();
  if (!d) return 0;
  DachBildLesen(p, *d);
  // The count read from the image is set aside and the roof's own one zeroed, because no sides
  // exist yet. SeitenLesen counts up again as it fills them, so DachFreigeben can run at any
  // point.
  const int32_t n = d->AnzahlKonturseiten;
  d->AnzahlKonturseiten = 0;
  d->Konturseiten = nullptr;
  bool ok = SeitenLesen(l, n, &d->Konturseiten, &d->AnzahlKonturseiten);
  if (ok && v == VERSION_4_RINGE) {
    int32_t ringe = 0;
    ok = l.nehmen(4, &p);
    if (ok) std::memcpy(&ringe, p, 4);
    // Each ring takes at least its count word and three sides.
    ok = ok && ringe >= 1 && size_t(ringe) <= l.rest / (4 + 3 * (kSeiteBild + kKnickBild));
    if (ok) {
      d->Innenringe = static_cast<DachInnenring*>(heap_calloc(size_t(ringe), sizeof(DachInnenring)));
      ok = d->Innenringe != nullptr;
    }
    for (int32_t r = 0; ok && r < ringe; ++r) {
      // Raised before the ring is read, so a ring that fails halfway is released with the others;
      // the table was zeroed, so its side pointer is null until then.
      d->AnzahlInnenringe = r + 1;
      int32_t m = 0;
      ok = l.nehmen(4, &p);
      if (ok) std::memcpy(&m, p, 4);
      DachInnenring& ring = d->Innenringe[r];
      ok = ok && m >= 3 && SeitenLesen(l, m, &ring.Seiten, &ring.AnzahlSeiten);
    }
  }
  // Bytes left over mean the image does not have the expected form, so it is refused as a whole.
  ok = ok && l.rest == 0;
  if (!ok) {
    DachFreigeben(d);
    return 0;
  }
  DachAbgeleitetesLeeren(d);
  // Runs before the next step because it may replace both heights; the copy then uses the height
  // that finally applies.
  if (v == VERSION_ALT) AltUmsetzen(d->Generelles);
  if (v != VERSION_4 && v != VERSION_4_RINGE)
    d->Generelles.HoeheOKKehlbalken = d->Generelles.HoeheUKMittelpfetten;
  *out = d;
  return 1;
}

int32_t Dach32MoveHandle(DACH_Struktur* roof, float dx, float dy) try {
  if (!gueltig(roof)) return 0;
  // Members and dormers move with the roof, through a host's call or the
  // library's own units.
  const auto felder = SeitenFelder(roof);
  // The list of side arrays is built before this call because it allocates and may throw; at that
  // point nothing has been moved yet.
  BalkenUndGaubenAbbilden(roof, 0, nullptr, 1, 0, 0, 1, dx, dy);
  // The same shift in the roof's inner unit: a dx of 1.5 moves the points by 150.
  const double x = double(dx) * 100.0, y = double(dy) * 100.0;
  for (DachGeometrie* g : {roof->Eindeckung, roof->Innenausbau})
    if (g && g->Punkte)
      for (int32_t i = 0; i < g->AnzahlPunkte; ++i) {
        g->Punkte[i].X += x;
        g->Punkte[i].Y += y;
      }
  for (auto [seiten, n] : felder)
    if (seiten)
      for (int32_t i = 0; i < n; ++i) {
        seiten[i].X += x;
        seiten[i].Y += y;
        seiten[i].X2 += x;
        seiten[i].Y2 += y;
      }
  ExtCacheLeeren(roof);
  roof->NeuBerechnen = 1;
  return 1;
} catch (...) {
  return 0;
}

int32_t Dach32TransformHandle(DACH_Struktur* roof, int32_t dormerCount, GAUBE** dormers, float a,
                              float b, float c, float d, float tx, float ty) try {
  if (!gueltig(roof)) return 0;
  const bool gegeben = dormerCount > 0 && dormers;
  // Only the shift is scaled by 100; the four factors have no unit. With a = 0, b = 1, c = -1, d =
  // 0 and no shift, the point (100, 0) goes to (0, 100), a quarter turn.
  const double ma = a, mb = b, mc = c, md = d, x0 = double(tx) * 100.0, y0 = double(ty) * 100.0;
  auto abbilden = [&](double& x, double& y) {
    // Both results are worked out before either is stored, since x and y are references and ny
    // still needs the old x.
    const double nx = ma * x + mc * y + x0, ny = mb * x + md * y + y0;
    x = nx;
    y = ny;
  };
  for (auto [seiten, n] : SeitenFelder(roof))
    if (seiten)
      for (int32_t i = 0; i < n; ++i) {
        abbilden(seiten[i].X, seiten[i].Y);
        abbilden(seiten[i].X2, seiten[i].Y2);
      }
  // A negative determinant means a mirror, which turns the sense of every ring: a = -1 and d = 1
  // with b = c = 0 give -1. The small margin keeps a map that is flat up to rounding from counting
  // as one.
  const bool spiegel = ma * md - mb * mc < -1e-6;
  if (spiegel && !SeitenUmkehren(roof->Konturseiten, roof->AnzahlKonturseiten)) return 0;
  for (int32_t r = 0; spiegel && roof->Innenringe && r < roof->AnzahlInnenringe; ++r)
    if (!SeitenUmkehren(roof->Innenringe[r].Seiten, roof->Innenringe[r].AnzahlSeiten)) return 0;
  BalkenUndGaubenAbbilden(roof, gegeben ? dormerCount : 0, dormers, a, b, c, d, tx, ty);
  for (DachGeometrie* g : {roof->Eindeckung, roof->Innenausbau})
    if (g && g->Punkte)
      for (int32_t i = 0; i < g->AnzahlPunkte; ++i) abbilden(g->Punkte[i].X, g->Punkte[i].Y);
  ExtCacheLeeren(roof);
  roof->NeuBerechnen = 1;
  return 1;
} catch (...) {
  return 0;
}


int32_t Dach32SetzeInnenring(DACH_Struktur* roof, int32_t count, const float* xy) try {
  if (!gueltig(roof) || count < 3 || !xy || !roof->Konturseiten) return 0;
  std::vector<double> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    x[size_t(i)] = double(xy[2 * i]) * 100.0;
    y[size_t(i)] = double(xy[2 * i + 1]) * 100.0;
  }
  DachInnenring ring{};
  int32_t n = count, err = 1;
  DachInnenringAnlegen(x.data(), y.data(), &n, roof, &ring, &err);
  if (err) return 0;
  // The result goes into its own variable because the old table stays valid when the call fails.
  // The new ring is not yet the roof's then, so its sides and sections are released here.
  auto* ringe = static_cast<DachInnenring*>(
      heap_realloc(roof->Innenringe, size_t(roof->AnzahlInnenringe + 1) * sizeof(DachInnenring)));
  if (!ringe) {
    for (int32_t i = 0; i < ring.AnzahlSeiten; ++i) heap_free(ring.Seiten[i].Knicke);
    heap_free(ring.Seiten);
    return 0;
  }
  roof->Innenringe = ringe;
  // Copies the struct with its pointer, so from here on the sides belong to the roof and must not
  // be freed through ring.
  roof->Innenringe[roof->AnzahlInnenringe++] = ring;
  // The eaves height of the new ring's sides from the settings.
  const double h = roof->Konturseiten[0].Knicke ? roof->Konturseiten[0].Knicke[0].Hoehe : 0;
  // h is the height of the first section of contour side 0, or 0 if that side has none. Each new
  // side must already have at least one section from DachInnenringAnlegen.
  for (int32_t i = 0; i < ring.AnzahlSeiten; ++i) ring.Seiten[i].Knicke[0].Hoehe = h;
  roof->NeuBerechnen = 1;
  return 1;
} catch (...) {
  return 0;
}

int32_t Dach32LoescheInnenringe(DACH_Struktur* roof) {
  if (!gueltig(roof)) return 0;
  InnenringeFreigeben(roof);
  roof->NeuBerechnen = 1;
  return 1;
}

// Changes the roof in place and returns the same pointer, not a copy; null tells of an invalid
// handle.
DACH_Struktur* Dach32SetBaseHight(float height, DACH_Struktur* roof) {
  if (!gueltig(roof)) return nullptr;
  roof->Generelles.Basishoehe = double(height) * 100.0;
  return roof;
}

// Releases the tables only. The struct and its magic stay, so the handle itself still has to go
// through Dach32FreeHandle.
int32_t Dach32HeapFreeAll(DACH_Struktur* roof) {
  if (!gueltig(roof)) return 0;
  DachTabellenFreigeben(roof);
  return 1;
}

int32_t Dach32HoleGenerelles(void* block720) {
  if (!block720) return 0;
  GenerellesSicherstellen();
  // No size is passed, so the caller's block must hold at least sizeof(DachGenerelles) bytes.
  std::memcpy(block720, &gGenerelles, sizeof gGenerelles);
  return 1;
}

int32_t Dach32SetzeGenerelles(const void* block720) {
  if (!block720) return 0;
  // The block is taken as it is; the substitutes of Reparieren are applied only in
  // Dach32LiesGenerelles.
  std::memcpy(&gGenerelles, block720, sizeof gGenerelles);
  return 1;
}

int32_t Dach32InvalidiereGenerelles(void) {
  // The block keeps its old contents until the next GenerellesSicherstellen overwrites them with
  // the defaults; the names are released at once.
  gInitialisiert = false;
  TexturenFreigeben(gTexturen);
  return 1;
}

int32_t Dach32GroesseGenerelles(uint32_t* size) {
  if (size) *size = uint32_t(GenerellesGroesse());
  return 1;
}

int32_t Dach32SchreibeGenerelles(void* buffer, uint32_t size) {
  if (!buffer || size < kVersionLaenge) return 0;
  GenerellesSicherstellen();
  const size_t n = GenerellesGroesse();
  if (size < n) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  VersionSchreiben(p, false);
  p += kVersionLaenge;
  std::memcpy(p, &gGenerelles, sizeof gGenerelles);
  p += sizeof gGenerelles;
  for (char* t : gTexturen) {
    // The length includes the closing zero and so is at least 1, which is what
    // Dach32LiesGenerelles demands.
    const uint32_t l = uint32_t(str_len(t)) + 1;
    std::memcpy(p, &l, 4);
    std::memcpy(p + 4, t ? t : "", l);
    p += 4 + l;
  }
  // Only an exact size counts as success. A larger buffer is filled too, but the result is 0.
  return n == size ? 1 : 0;
}

int32_t Dach32LiesGenerelles(const void* buffer, uint32_t size) {
  if (!buffer || size < kVersionLaenge) return 0;
  Leser l{static_cast<const uint8_t*>(buffer), size};
  const uint8_t* p = nullptr;
  // The result needs no check, as the size was compared with kVersionLaenge above.
  l.nehmen(kVersionLaenge, &p);
  const DachVersion v = VersionErkennen(p);
  // The version with rings marks roof images only, so it is refused here although VersionErkennen
  // knows it.
  if (v == VERSION_UNBEKANNT || v == VERSION_4_RINGE || !l.nehmen(sizeof(DachGenerelles), &p))
    return 0;
  // Block and names are read into locals first. The process-wide settings change only after the
  // last check, so a refused image leaves them as they were.
  DachGenerelles g;
  std::memcpy(&g, p, sizeof g);
  // "Dach-V01.00" carries names, "Dach-V00.99" and "Dach-V02.00" do not.
  char tv[kVersionLaenge + 1] = {};
  // tv is one byte longer than the version field and zeroed, so the text is terminated for strcmp
  // even when it fills the field.
  std::memcpy(tv, buffer, kVersionLaenge);
  const bool mitNamen = v == VERSION_4 || std::strcmp(tv, "Dach-V01.00") == 0;
  char* namen[4] = {};
  bool ok = true;
  for (int i = 0; ok && mitNamen && i < 4; ++i) {
    const uint8_t* q = nullptr;
    uint32_t laenge = 0;
    ok = l.nehmen(4, &q);
    if (!ok) break;
    std::memcpy(&laenge, q, 4);
    // The last byte must be zero, so the copy made below is a terminated string whatever the
    // length word says.
    ok = laenge >= 1 && l.nehmen(laenge, &q) && q[laenge - 1] == 0;
    if (!ok) break;
    namen[i] = static_cast<char*>(heap_malloc(laenge));
    ok = namen[i] != nullptr;
    if (ok) std::memcpy(namen[i], q, laenge);
  }
  ok = ok && l.rest == 0;
  if (!ok) {
    TexturenFreigeben(namen);
    return 0;
  }
  // The order matters: old blocks get their defaults first, then the missing height is taken over,
  // and Reparieren comes last so that it sees the final values.
  if (v == VERSION_ALT) AltUmsetzen(g);
  if (v != VERSION_4 && g.HoeheOKKehlbalken < 0.1) g.HoeheOKKehlbalken = g.HoeheUKMittelpfetten;
  Reparieren(g);
  gGenerelles = g;
  // An image without names leaves the cached ones alone. Otherwise the four strings pass to
  // gTexturen and are not freed here.
  if (mitNamen) {
    TexturenFreigeben(gTexturen);
    for (int i = 0; i < 4; ++i) gTexturen[i] = namen[i];
  }
  gInitialisiert = true;
  return 1;
}

int32_t Dach32SetTexture(const char** names, int32_t count) {
  if (count != 4 || !names) return 0;
  char* neu[4] = {};
  // All copies are made before the old names are released, so a caller may pass strings that come
  // from the cache itself.
  for (int i = 0; i < 4; ++i) neu[i] = names[i] ? str_alloc(names[i]) : nullptr;
  TexturenFreigeben(gTexturen);
  for (int i = 0; i < 4; ++i) gTexturen[i] = neu[i];
  return 1;
}

#ifndef ROOFGEN_OLDER
void Dach32GetTexture(void) {}
void GaubenGetTexture(void) {}
#endif

}  // extern "C"
