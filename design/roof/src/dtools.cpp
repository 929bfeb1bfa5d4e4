// Tables of the roof record: access with growth in blocks, emptying, freeing,
// and the helpers that read a face as a polygon list.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "dach_modell.h"
#include "roof_dormers.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "dtools";

struct Meldungen {
  const char* zuGross;
  const char* zuKlein;
  const char* keinSpeicher;
};

// Grows *tabelle (entries of size `groesse`) so that entry i exists; the
// rules and messages are the same for every table.
void* pTabelleEintrag(int32_t i, int32_t anzahl, void** tabelle, int32_t* bloecke,
                      size_t groesse, const Meldungen& m, int32_t zeile, int32_t* err) {
  *err = 1;
  if (i > anzahl) {
    kq_message(m.zuGross, 0, 0, kQuelle, zeile);
    return nullptr;
  }
  if (i < 0) {
    kq_message(m.zuKlein, 0, 0, kQuelle, zeile);
    return nullptr;
  }
  // Because i is at most anzahl, one more block is enough as long as the filled entries fit the
  // blocks. With one block, index DACH_BLOCK - 1 still fits and index DACH_BLOCK is the first to
  // grow the table.
  if (i >= *bloecke * DACH_BLOCK) {
    const int32_t neu = *bloecke + 1;
    void* feld = nullptr;
    if (*tabelle == nullptr || *bloecke == 0) {
      // GeometrieLeeren zeroes the block count but keeps the table pointer, so an old table can
      // arrive here; it is released before the fresh zeroed block replaces it.
      heap_free(*tabelle);
      *tabelle = nullptr;
      feld = heap_calloc(DACH_BLOCK, groesse);
    } else {
      feld = heap_realloc(*tabelle, size_t(neu) * DACH_BLOCK * groesse);
      // A reallocation leaves the added block uninitialised. Clearing it gives new entries the
      // same zero state as in the first block, and DachFlaechenTabelleFreigeben relies on that
      // when it frees Daten in unused entries.
      if (feld)
        std::memset(static_cast<char*>(feld) + size_t(*bloecke) * DACH_BLOCK * groesse, 0,
                    DACH_BLOCK * groesse);
    }
    if (!feld) {
      kq_message(m.keinSpeicher, 0, 0, kQuelle, zeile);
      // After a failed reallocation the old table still exists and is given up here, so the caller
      // is left with a null table and a block count of 0.
      heap_free(*tabelle);
      *tabelle = nullptr;
      *bloecke = 0;
      return nullptr;
    }
    *tabelle = feld;
    *bloecke = neu;
  }
  *err = 0;
  // The address holds only until the table next grows, since growing may move it. Index i ==
  // anzahl yields the free slot behind the last entry; raising the count is left to the caller.
  return static_cast<char*>(*tabelle) + size_t(i) * groesse;
}

template <typename T>
T* pEintrag(int32_t i, int32_t anzahl, T** tabelle, int32_t* bloecke, const Meldungen& m,
            int32_t zeile, int32_t* err) {
  // A T** cannot be passed as a void**, so the pointer travels through a local. It is written back
  // even after a failure, because the call may have moved or freed the table.
  void* p = *tabelle;
  T* r = static_cast<T*>(pTabelleEintrag(i, anzahl, &p, bloecke, sizeof(T), m, zeile, err));
  *tabelle = static_cast<T*>(p);
  return r;
}

// The name has to be a string literal, since it is joined to its neighbours at compile time. A hex
// escape runs on over following hex digits, so the character after each one must not be such a
// digit.
#define DACH_MELDUNGEN(name)                                                        \
  Meldungen {                                                                       \
    "Chyba indexu v " name " (index pole je p\xF8\xEDli\x9A velk\xFD)",                                 \
        "Chyba indexu v " name " (index pole je p\xF8\xEDli\x9A mal\xFD)",                             \
        "Nedostatek pam\xECti! (" name ")"                       \
  }

// Frees the list inside each side but not the side array itself, which the caller still has to
// free. The count must be the one from before any reset.
void KnickeFreigeben(Konturseite* seiten, int32_t anzahl) {
  if (!seiten) return;
  for (int32_t i = 0; i < anzahl; ++i) {
    heap_free(seiten[i].Knicke);
    seiten[i].Knicke = nullptr;
  }
}

// Frees the three tables but neither g nor its counts. If g lives on, GeometrieLeeren has to
// follow, as it does in DachTabellenDatenFreigeben by way of DachTabellenLeeren.
void GeometrieDatenFreigeben(DachGeometrie* g) {
  if (!g) return;
  DachFlaechenTabelleFreigeben(g);
  heap_free(g->Kanten);
  heap_free(g->Punkte);
  g->Kanten = nullptr;
  g->Punkte = nullptr;
}

// Resets counters only; the table pointers stay and are released on the next growth from zero
// blocks or by GeometrieDatenFreigeben.
void GeometrieLeeren(DachGeometrie* g) {
  if (!g) return;
  g->AnzahlFlaechen = g->BloeckeFlaechen = 0;
  g->AnzahlKanten = g->BloeckeKanten = 0;
  g->AnzahlPunkte = g->BloeckePunkte = 0;
}

// Entry i of one of the covering's three tables.
template <typename T>
T* pGeometrieEintrag(int32_t i, DACH_Struktur* dach, int32_t DachGeometrie::*anzahl,
                     T* DachGeometrie::*tabelle, int32_t DachGeometrie::*bloecke,
                     const Meldungen& m, int32_t zeile, int32_t* err) {
  *err = 1;
  DachGeometrie* g = dach->Eindeckung;
  // Without a covering the caller gets null and *err stays 1, with no message shown.
  if (!g) return nullptr;
  return pEintrag(i, g->*anzahl, &(g->*tabelle), &(g->*bloecke), m, zeile, err);
}

// The four blocks bDachTabellenAnlegen allocates.
void BloeckeFreigeben(DACH_Struktur* dach) {
  // Only the blocks themselves go here. Whatever they point to has to be freed first, which is why
  // DachTabellenFreigeben calls this last.
  heap_free(dach->Eindeckung);
  heap_free(dach->Innenausbau);
  heap_free(dach->Gauben);
  heap_free(dach->ExtCache);
  dach->Eindeckung = dach->Innenausbau = nullptr;
  dach->Gauben = nullptr;
  dach->ExtCache = nullptr;
}

}  // namespace

extern "C" {

Konturseite* pDachkonturenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err) {
  static const Meldungen m = DACH_MELDUNGEN("pDachkonturenZeiger");
  Konturseite* s = pEintrag(i, dach->AnzahlHilfskontur, &dach->Hilfskontur,
                            &dach->BloeckeHilfskontur, m, __LINE__, err);
  // Asking for the entry behind the last one prepares it as unused: with 4 entries, index 4 is
  // preset while index 3 comes back untouched. KonturNachbarn recognises such a slot by its
  // negative Index.
  if (s && i == dach->AnzahlHilfskontur) {
    s->Index = -1;
    s->Ueberstand = 0;
    s->AnzahlKnicke = 0;
  }
  return s;
}

// Faces, edges and points come from Eindeckung; the tables of Innenausbau cannot be reached
// through these accessors.
Dachflaeche* pDachFlaechenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err) {
  static const Meldungen m = DACH_MELDUNGEN("pDachFlaechenZeiger");
  return pGeometrieEintrag(i, dach, &DachGeometrie::AnzahlFlaechen, &DachGeometrie::Flaechen,
                           &DachGeometrie::BloeckeFlaechen, m, __LINE__, err);
}

Dachkante* pDachKantenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err) {
  static const Meldungen m = DACH_MELDUNGEN("pDachKantenZeiger");
  return pGeometrieEintrag(i, dach, &DachGeometrie::AnzahlKanten, &DachGeometrie::Kanten,
                           &DachGeometrie::BloeckeKanten, m, __LINE__, err);
}

Dachpunkt* pDachPunktZeiger(int32_t i, DACH_Struktur* dach, int32_t* err) {
  static const Meldungen m = DACH_MELDUNGEN("pDachPunktZeiger");
  return pGeometrieEintrag(i, dach, &DachGeometrie::AnzahlPunkte, &DachGeometrie::Punkte,
                           &DachGeometrie::BloeckePunkte, m, __LINE__, err);
}

// The beam table hangs directly on the record, so this works without a covering.
Dachbalken* pDachBalkenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err) {
  static const Meldungen m{"Chyba indexu v pDachBalkenZeiger (index pole je p\xF8\xEDli\x9A velk\xFD)",
                           "Chyba indexu v pDachBalkenZeiger (index pole je p\xF8\xEDli\x9A mal\xFD)",
                           "Nedostatek pam\xECti!"};
  return pEintrag(i, dach->AnzahlBalken, &dach->Balken, &dach->BloeckeBalken, m, __LINE__,
                  err);
}

// Creates all four blocks or none and returns 1 or 0. Existing pointers are overwritten without
// being freed, so the record must not own such blocks when this is called.
int32_t bDachTabellenAnlegen(DACH_Struktur* dach) {
  dach->Eindeckung = static_cast<DachGeometrie*>(heap_calloc(1, sizeof(DachGeometrie)));
  dach->Innenausbau = static_cast<DachGeometrie*>(heap_calloc(1, sizeof(DachGeometrie)));
  dach->Gauben = static_cast<DachGaubenListe*>(heap_calloc(1, sizeof(DachGaubenListe)));
  dach->ExtCache = static_cast<DachExtCache*>(heap_calloc(1, sizeof(DachExtCache)));
  if (dach->Eindeckung && dach->Innenausbau && dach->Gauben && dach->ExtCache) return 1;
  kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
  BloeckeFreigeben(dach);
  return 0;
}

// Pointers are dropped, not freed: Hilfskontur and Balken must already be freed or belong to
// another holder.
void DachAbgeleitetesLeeren(DACH_Struktur* dach) {
  dach->AnzahlHilfskontur = 0;
  dach->Hilfskontur = nullptr;
  dach->BloeckeHilfskontur = 0;
  dach->InnenausbauBisTraufe = 0;
  dach->AnzahlBalken = 0;
  dach->Balken = nullptr;
  dach->BloeckeBalken = 0;
  dach->AktiveKonturseite = 0;
  dach->OhneGaubenOeffnungen = 0;
  dach->MitKonstruktion = 0;
  dach->AlleDetails = 0;
  dach->NeuBerechnen = 1;
}

// Frees nothing. Konturseiten is simply set to null, so a caller that owns the memory uses
// DachTabellenDatenFreigeben, which frees first and then ends here.
int32_t DachTabellenLeeren(DACH_Struktur* dach) {
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  dach->Dachform = 0;
  dach->AnzahlKonturseiten = 0;
  dach->Konturseiten = nullptr;
  GeometrieLeeren(dach->Eindeckung);
  GeometrieLeeren(dach->Innenausbau);
  // Only the counts are reset. ExtCacheLeeren needs them to free the points of each polygon, so it
  // has to run before this.
  if (dach->ExtCache)
    for (auto& f : dach->ExtCache->Feld) f.Anzahl = 0;
  DachAbgeleitetesLeeren(dach);
  return 1;
}

// Walks every allocated slot, not just the counted faces, because a slot beyond the count may
// still hold Daten. BloeckeFlaechen must therefore still match the table, so this comes before
// GeometrieLeeren.
void DachFlaechenTabelleFreigeben(DachGeometrie* g) {
  if (!g) return;
  if (g->Flaechen)
    for (int32_t i = 0; i < g->BloeckeFlaechen * DACH_BLOCK; ++i) {
      heap_free(g->Flaechen[i].Daten);
      g->Flaechen[i].Daten = nullptr;
    }
  heap_free(g->Flaechen);
  g->Flaechen = nullptr;
}

// Frees the contents but keeps the four blocks, so the record can be filled again. The inner rings
// are not touched; DachTabellenFreigeben handles them separately.
void DachTabellenDatenFreigeben(DACH_Struktur* dach) {
  // The nested lists go first, while the arrays leading to them and their counts still exist.
  KnickeFreigeben(dach->Konturseiten, dach->AnzahlKonturseiten);
  KnickeFreigeben(dach->Hilfskontur, dach->AnzahlHilfskontur);
  heap_free(dach->Konturseiten);
  heap_free(dach->Hilfskontur);
  dach->Konturseiten = dach->Hilfskontur = nullptr;
  GeometrieDatenFreigeben(dach->Eindeckung);
  GeometrieDatenFreigeben(dach->Innenausbau);
  GaubenArbeitsdatenFreigeben(dach);
  GaubenListeFreigeben(dach);
  DachGrundrissFreigeben(dach);
  ExtCacheLeeren(dach);
  heap_free(dach->Balken);
  dach->Balken = nullptr;
  DachTabellenLeeren(dach);
}

// Sets the computed state aside so that a recomputation can be undone. Afterwards exactly one of
// DachRechenstandZurueck or DachRechenstandVerwerfen ends the parking. All memory is obtained
// before the record is changed, so on failure the record stays as it was.
void DachRechenstandParken(DACH_Struktur* dach, DachRechenstand* alt, int32_t* err) {
  *err = 1;
  *alt = DachRechenstand{};
  alt->kopf = static_cast<DACH_Struktur*>(heap_malloc(sizeof(DACH_Struktur)));
  const int32_t n = dach->AnzahlKonturseiten > 0 && dach->Konturseiten ? dach->AnzahlKonturseiten : 0;
  // Four coordinates per side, plus one so that the request is never for zero bytes: 3 sides ask
  // for 13 doubles, no sides for 1.
  alt->ecken = static_cast<double*>(heap_calloc(size_t(n) * 4 + 1, sizeof(double)));
  auto* eindeckung = static_cast<DachGeometrie*>(heap_calloc(1, sizeof(DachGeometrie)));
  auto* cache = static_cast<DachExtCache*>(heap_calloc(1, sizeof(DachExtCache)));
  auto* gauben = static_cast<DachGaubenListe*>(heap_calloc(1, sizeof(DachGaubenListe)));
  const DachGaubenListe* g = dach->Gauben;
  const int32_t m = g && g->Gauben ? g->Anzahl : 0;
  bool ok = alt->kopf && alt->ecken && eindeckung && cache && gauben;
  if (ok && m > 0) {
    gauben->Gauben = static_cast<GAUBE**>(heap_calloc(size_t(m), sizeof(GAUBE*)));
    ok = gauben->Gauben != nullptr;
    for (int32_t i = 0; ok && i < m; ++i) {
      gauben->Gauben[i] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
      ok = gauben->Gauben[i] != nullptr;
      if (ok) *gauben->Gauben[i] = *g->Gauben[i];
      // The slot counts even if its allocation failed. A failure at i = 2 leaves a count of 3, and
      // the cleanup below passes over slots 0 to 2, the last of them null.
      gauben->Anzahl = i + 1;
    }
    gauben->AlleEingepasst = g->AlleEingepasst;
  }
  // The copied dormers and their pointer array are released before the block that leads to them.
  // Clearing *alt leaves kopf null, which turns a later Zurueck or Verwerfen into a no-op.
  if (!ok) {
    for (int32_t i = 0; gauben && gauben->Gauben && i < gauben->Anzahl; ++i) heap_free(gauben->Gauben[i]);
    if (gauben) heap_free(gauben->Gauben);
    for (void* p : {static_cast<void*>(alt->kopf), static_cast<void*>(alt->ecken),
                    static_cast<void*>(eindeckung), static_cast<void*>(cache), static_cast<void*>(gauben)})
      heap_free(p);
    *alt = DachRechenstand{};
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  *alt->kopf = *dach;
  // The side array stays shared between the record and the parked head, so its corner coordinates
  // are saved by value; side 2 occupies places 8 to 11.
  for (int32_t i = 0; i < n; ++i) {
    const Konturseite& s = dach->Konturseiten[i];
    double* e = alt->ecken + 4 * i;
    e[0] = s.X, e[1] = s.Y, e[2] = s.X2, e[3] = s.Y2;
  }
  // The recomputation builds into fresh tables; the parked ones stay whole.
  dach->Eindeckung = eindeckung;
  dach->ExtCache = cache;
  dach->Gauben = gauben;
  // Set to null without freeing, because the parked head now owns these sides. With the block
  // count also at 0, pDachkonturenZeiger starts a new table.
  dach->Hilfskontur = nullptr;
  dach->AnzahlHilfskontur = dach->BloeckeHilfskontur = 0;
  dach->Grundriss = nullptr;
  dach->AnzahlGrundriss = 0;
  *err = 0;
}

namespace {

// Frees the tables the recomputation rebuilds, as the record holds them.
void RechenstandFreigeben(DACH_Struktur* dach) {
  // Leaves dangling pointers in the record, so the caller must overwrite or free it straight away.
  // Konturseiten is spared because the other copy of the record still uses it.
  GeometrieDatenFreigeben(dach->Eindeckung);
  heap_free(dach->Eindeckung);
  // The polygons inside the cache have to go before the cache block that holds their pointers.
  ExtCacheLeeren(dach);
  heap_free(dach->ExtCache);
  if (DachGaubenListe* g = dach->Gauben) {
    GaubenArbeitsdatenFreigeben(dach);
    GaubenListeFreigeben(dach);
    heap_free(g);
  }
  KnickeFreigeben(dach->Hilfskontur, dach->AnzahlHilfskontur);
  heap_free(dach->Hilfskontur);
  DachGrundrissFreigeben(dach);
}

}  // namespace

// Discards the recomputed tables and reinstates the parked ones. A null kopf means nothing is
// parked, so a repeated call does nothing.
void DachRechenstandZurueck(DACH_Struktur* dach, DachRechenstand* alt) {
  if (!alt->kopf) return;
  // Has to come before the record is overwritten, otherwise the addresses of the recomputed tables
  // would be lost.
  RechenstandFreigeben(dach);
  *dach = *alt->kopf;
  // Copying the head back restores the pointer to the shared sides but not their contents. Only
  // the four coordinates are put back; other fields of a side keep their current values.
  for (int32_t i = 0; dach->Konturseiten && i < dach->AnzahlKonturseiten; ++i) {
    Konturseite& s = dach->Konturseiten[i];
    const double* e = alt->ecken + 4 * i;
    s.X = e[0], s.Y = e[1], s.X2 = e[2], s.Y2 = e[3];
  }
  heap_free(alt->kopf);
  heap_free(alt->ecken);
  *alt = DachRechenstand{};
}

// The counterpart of DachRechenstandZurueck: the record keeps its new tables, and the old ones are
// freed through the parked head, which serves as a record of its own.
void DachRechenstandVerwerfen(DachRechenstand* alt) {
  if (!alt->kopf) return;
  RechenstandFreigeben(alt->kopf);
  heap_free(alt->kopf);
  heap_free(alt->ecken);
  *alt = DachRechenstand{};
}

void DachGrundrissFreigeben(DACH_Struktur* dach) {
  KnickeFreigeben(dach->Grundriss, dach->AnzahlGrundriss);
  heap_free(dach->Grundriss);
  dach->Grundriss = nullptr;
  dach->AnzahlGrundriss = 0;
}

// Frees from the inside out: the lists of each side, the sides of each ring, then the ring array.
void InnenringeFreigeben(DACH_Struktur* dach) {
  for (int32_t r = 0; dach->Innenringe && r < dach->AnzahlInnenringe; ++r) {
    DachInnenring& ring = dach->Innenringe[r];
    KnickeFreigeben(ring.Seiten, ring.AnzahlSeiten);
    heap_free(ring.Seiten);
  }
  heap_free(dach->Innenringe);
  dach->Innenringe = nullptr;
  dach->AnzahlInnenringe = 0;
}

// Makes a deep copy and returns 1, also when there is nothing to copy, or 0 when memory runs out.
// The target's old pointer is dropped unfreed, which suits a record just copied by assignment.
// Both must be different records, since the target is cleared before the source is read.
int32_t InnenringeKopieren(const DACH_Struktur* von, DACH_Struktur* nach) {
  nach->Innenringe = nullptr;
  nach->AnzahlInnenringe = 0;
  const int32_t n = von->Innenringe ? von->AnzahlInnenringe : 0;
  if (n <= 0) return 1;
  nach->Innenringe = static_cast<DachInnenring*>(heap_calloc(size_t(n), sizeof(DachInnenring)));
  if (!nach->Innenringe) return 0;
  nach->AnzahlInnenringe = n;
  bool ok = true;
  for (int32_t r = 0; ok && r < n; ++r) {
    const DachInnenring& q = von->Innenringe[r];
    DachInnenring& z = nach->Innenringe[r];
    // An empty ring stays as a zeroed entry, so ring numbers agree between source and copy.
    if (q.AnzahlSeiten <= 0 || !q.Seiten) continue;
    z.Seiten = static_cast<Konturseite*>(heap_calloc(size_t(q.AnzahlSeiten), sizeof(Konturseite)));
    ok = z.Seiten != nullptr;
    for (int32_t i = 0; ok && i < q.AnzahlSeiten; ++i) {
      z.Seiten[i] = q.Seiten[i];
      z.Seiten[i].Knicke = nullptr;
      // Raised side by side, so that after a failure InnenringeFreigeben visits just the sides
      // already filled in.
      z.AnzahlSeiten = i + 1;
      const int32_t k = q.Seiten[i].AnzahlKnicke > 0 ? q.Seiten[i].AnzahlKnicke : 0;
      // One spare entry keeps the request above zero, so null can only mean failure: 0 entries ask
      // for 1, 3 ask for 4 and copy 3.
      z.Seiten[i].Knicke = static_cast<Knick*>(heap_calloc(size_t(k) + 1, sizeof(Knick)));
      ok = z.Seiten[i].Knicke != nullptr;
      if (ok && k > 0) std::memcpy(z.Seiten[i].Knicke, q.Seiten[i].Knicke, size_t(k) * sizeof(Knick));
    }
  }
  if (!ok) InnenringeFreigeben(nach);
  return ok ? 1 : 0;
}

// Takes everything off the record, contents before blocks; the record itself remains with the
// caller.
void DachTabellenFreigeben(DACH_Struktur* dach) {
  InnenringeFreigeben(dach);
  DachTabellenDatenFreigeben(dach);
  BloeckeFreigeben(dach);
}

// Sides are numbered through, the working contour first and then ring after ring: 4 contour sides
// and rings of 4 and 3 make 11. The counting must match pSeitenFeld.
int32_t lSeitenAnzahl(const DACH_Struktur* dach) {
  int32_t n = dach->AnzahlHilfskontur > 0 ? dach->AnzahlHilfskontur : 0;
  for (int32_t r = 0; dach->Innenringe && r < dach->AnzahlInnenringe; ++r)
    n += dach->Innenringe[r].Seiten && dach->Innenringe[r].AnzahlSeiten > 0 ? dach->Innenringe[r].AnzahlSeiten : 0;
  return n;
}

// Finds the array that holds side i, and its place there. With 4 contour sides and rings of 4 and
// 3, side 9 passes ring 0 (4 to 7) and gives *pos 1, *anzahl 3, *hof 1. The contour reports *hof
// -1. On null the outputs are left unchanged.
Konturseite* pSeitenFeld(DACH_Struktur* dach, int32_t i, int32_t* pos, int32_t* anzahl, int32_t* hof) {
  if (i < 0) return nullptr;
  const int32_t n = dach->AnzahlHilfskontur > 0 ? dach->AnzahlHilfskontur : 0;
  if (i < n) {
    if (!dach->Hilfskontur) return nullptr;
    *pos = i;
    *anzahl = n;
    *hof = -1;
    return dach->Hilfskontur;
  }
  int32_t erste = n;
  for (int32_t r = 0; dach->Innenringe && r < dach->AnzahlInnenringe; ++r) {
    const DachInnenring& ring = dach->Innenringe[r];
    // A ring without sides takes up no numbers, so the search moves on to the next ring.
    const int32_t m = ring.Seiten && ring.AnzahlSeiten > 0 ? ring.AnzahlSeiten : 0;
    if (i < erste + m) {
      *pos = i - erste;
      *anzahl = m;
      *hof = r;
      return ring.Seiten;
    }
    erste += m;
  }
  return nullptr;
}

// Unlike pDachkonturenZeiger this also reaches courtyard sides, never grows a table and returns
// null for a number out of range.
Konturseite* pSeiteZeiger(int32_t i, DACH_Struktur* dach) {
  int32_t pos = 0, anzahl = 0, hof = -1;
  Konturseite* feld = pSeitenFeld(dach, i, &pos, &anzahl, &hof);
  return feld ? feld + pos : nullptr;
}

// Returns 0 for a negative index or an unused entry. A failed table access returns 1 with *err
// set, so callers check both. The courtyard path does not write *err, so it should be 0
// beforehand.
int32_t KonturNachbarn(int32_t* i, int32_t* vor, int32_t* nach, DACH_Struktur* dach,
                       int32_t* err) {
  if (*i < 0) return 0;
  if (*i >= dach->AnzahlHilfskontur) {
    // A courtyard's side: its neighbours within the courtyard.
    int32_t pos = 0, m = 0, hof = -1;
    if (pSeitenFeld(dach, *i, &pos, &m, &hof)) {
      // Turns the place in the ring back into through numbering. For a ring of 3 starting at 8,
      // side 10 has place 2, so its neighbours are 9 and, wrapping round, 8.
      const int32_t erste = *i - pos;
      *vor = erste + (pos == 0 ? m - 1 : pos - 1);
      *nach = erste + (pos + 1 == m ? 0 : pos + 1);
      return 1;
    }
  }
  Konturseite* s = pDachkonturenZeiger(*i, dach, err);
  if (*err) return 1;
  if (s->Index < 0) return 0;
  // The contour is closed: with 4 entries, entry 0 has neighbours 3 and 1, entry 3 has 2 and 0.
  const int32_t n = dach->AnzahlHilfskontur;
  *vor = *i == 0 ? n - 1 : *i - 1;
  *nach = *i >= n - 1 ? 0 : *i + 1;
  return 1;
}

// Clears the caller's pointer but not its count, which ExtCacheLeeren resets itself afterwards.
void ExtPolygoneFreigeben(ExtDachPolygon** feld, int32_t anzahl) {
  if (!*feld) return;
  for (int32_t i = 0; i < anzahl; ++i) heap_free((*feld)[i].Punkte);
  heap_free(*feld);
  *feld = nullptr;
}

void ExtCacheLeeren(DACH_Struktur* dach) {
  if (dach->ExtCache)
    for (auto& f : dach->ExtCache->Feld) {
      ExtPolygoneFreigeben(&f.Polygone, f.Anzahl);
      f.Anzahl = 0;
    }
  dach->InnenausbauBisTraufe = 0;
}

// The corners of face i into a fresh list: each edge's start point; the third
// double of an entry carries z.
void DachFlaecheAlsPolyListe(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste,
                             int32_t* err) {
  Dachflaeche* f = pDachFlaechenZeiger(flaeche, dach, err);
  // The accessor also accepts the index just behind the last face, as a slot for appending, so
  // that case has to be refused here. Testing *err first avoids reading through a missing
  // covering.
  if (*err || flaeche >= dach->Eindeckung->AnzahlFlaechen) {
    *err = 1;
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  const int32_t n = f->AnzahlKanten;
  if (n < 1 || !bPolyListeAnlegen(n, liste)) {
    *err = 1;
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  for (int32_t k = 0; k < n; ++k) {
    Dachkante* e = pDachKantenZeiger(f->ErsteKante + k, dach, err);
    // The point is fetched only if the edge was found, so e is never null here. Growing the point
    // table cannot move e, which lies in the edge table.
    Dachpunkt* p = *err ? nullptr : pDachPunktZeiger(e->Anfang, dach, err);
    if (*err) {
      // On any error the list is already released; only after success does the caller have to free
      // it.
      PolyListeFreigeben(liste);
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      return;
    }
    liste->pPunkte[k].dX = p->X;
    liste->pPunkte[k].dY = p->Y;
    liste->pPunkte[k].dVersatz = p->Z;
  }
}

// The same corners in the face's own plane: turned by its plan direction about
// z and by its slope about x, so that the face lies flat.
void DachFlaecheAlsEbenePolyListe(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste,
                                  int32_t* err) {
  DachFlaecheAlsPolyListe(flaeche, dach, liste, err);
  if (*err) return;
  double richtung = DACH_WINKEL_UNBESTIMMT;
  DachFlaecheRichtung(flaeche, dach, &richtung, err);
  const double neigung = dDachFlaecheNeigungWert(flaeche, dach, err);
  // The direction starts out as the undetermined marker. If it still holds that value the face
  // cannot be turned flat, which counts as an error even when no call reported one.
  if (*err || richtung == DACH_WINKEL_UNBESTIMMT) {
    *err = 1;
    PolyListeFreigeben(liste);
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  tGeoTrans m;
  // The shift is zero, so the corners turn about the origin and the flat face generally keeps an
  // offset in z.
  GeoMatVerschiebungDrehung(0, 0, 0, richtung, 0, neigung, &m);
  for (int32_t k = 0; k < liste->lAnzahl; ++k) {
    tPolyPunkt& q = liste->pPunkte[k];
    double p[3] = {q.dX, q.dY, q.dVersatz};
    GeoPunktTransformieren(p, &m, p);
    q.dX = p[0];
    q.dY = p[1];
    q.dVersatz = p[2];
  }
}

}  // extern "C"
