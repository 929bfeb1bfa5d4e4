// Built-in materials, slab holes and roof face layers of the 3D outputs.
#include "slaps.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "recompute.h"
#include "roof_geo.h"
#include "roofgenx.h"

namespace {

// Builds slabs from polygon elements and hands them to designvis as one object.
// SlapsObjektErzeugen drives the work: it chooses the materials, lets SlapAusElement make the
// corners, calls the hole source, appends the dormer holes and frees everything at the end. Corner
// and hole arrays come from the heap_ functions and are released through SlapFreigeben, also after
// a failure, which is reported as -1 in the error flag. Two further functions prepare input for
// such outputs: a single layer element from a roof face, and a simple rectangular roof.
constexpr const char* kQuelle = "DachSlaps";

// Fields 0-2 | 3-5 | 6 | 7-9 | 10 | 14 | 15 of a record.
LmMaterial material(float r, float g, float b, float r2, float g2, float b2, float t, float f1, float f2, float f3,
                    float e, int32_t textur, int32_t schalter) {
  LmMaterial m{};
  m.color[0] = r, m.color[1] = g, m.color[2] = b;
  m.color2[0] = r2, m.color2[1] = g2, m.color2[2] = b2;
  m.transparency = t;
  m.factors[0] = f1, m.factors[1] = f2, m.factors[2] = f3;
  m.exponent = e;
  m.texture = textur;
  m.textureSwitch = schalter;
  return m;
}

// A record's position is the material number that slabs refer to, so the order must not change.
// The table is constant; callers receive copies through materialienHolen.
const LmMaterial* gaubenMaterialien() {
  static const LmMaterial m[SLAP_MATERIALIEN] = {
      material(1, 0, 0, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 0, 1),
      material(1, 1, 1, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 1, 1),
      material(1, 0, 0, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 2, 0),
      material(1, 1, 1, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 3, 0),
      material(1, 0, 0, 1, 1, 1, .35f, .55f, .99f, 0, 1, 0, 0),
      material(.8f, .8f, .3f, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 3, 0),
      material(.8f, .8f, .3f, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 3, 1),
  };
  return m;
}

// The roof elements' material numbers index this table: material 3, for example, is the fourth
// record with the colour .6, .6, .6.
const LmMaterial* dachMaterialien() {
  static const LmMaterial m[SLAP_MATERIALIEN] = {
      material(1, 0, 0, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 0, 1),
      material(1, 1, 1, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 1, 1),
      material(.8f, .8f, .3f, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 2, 1),
      material(.6f, .6f, .6f, 1, 1, 1, 0, .2f, .4f, .4f, 3, 0, 0),
      material(1, 1, 1, 1, 1, 1, 0, .2f, .4f, .4f, 3, 0, 0),
      material(0, 1, 0, 1, 1, 1, 0, .2f, .4f, .4f, 3, 0, 0),
      material(.8f, .8f, .3f, .8f, .4f, .4f, 0, .5f, .4f, .3f, 3, 3, 1),
  };
  return m;
}

// A nonzero flag only asks for the size and writes 7 into lAnzahl. With flag 0, lAnzahl is the
// room in the caller's array and stays unchanged: room for 3 copies 3 records, room for 10 copies
// 7. The return value is the number copied, 0 when there is no list or no room.
int32_t materialienHolen(const LmMaterial* tabelle, int32_t flag, SlapMaterialListe* l) {
  if (!l) return 0;
  if (flag != 0) {
    l->lAnzahl = SLAP_MATERIALIEN;
    return SLAP_MATERIALIEN;
  }
  if (l->lAnzahl < 1 || !l->pMaterialien) return 0;
  const int32_t n = l->lAnzahl < SLAP_MATERIALIEN ? l->lAnzahl : SLAP_MATERIALIEN;
  std::memcpy(l->pMaterialien, tabelle, size_t(n) * sizeof(LmMaterial));
  if (l->pBenutzt)
    for (int32_t i = 0; i < n; ++i) l->pBenutzt[i] = 0;
  return n;
}

// Takes a point from the element's frame in centimetres to world coordinates in metres. The
// division happens in double, before the value is narrowed to float.
void welt(const tPolyElement* e, const double* p, float* out) {
  double q[3];
  GeoPunktTransformieren(p, &e->tTrans, q);
  for (int k = 0; k < 3; ++k) out[k] = float(q[k] / 100);
}

// Appends one hole with its own copy of the corners. The hole count rises only after both
// allocations worked, so a failed call leaves the slab as it was and ready to be freed.
bool lochAnhaengen(DachSlap* slap, std::vector<SlapLochEcke>& ecken) {
  auto* punkte = static_cast<SlapLochEcke*>(heap_calloc(ecken.size(), sizeof(SlapLochEcke)));
  auto* loecher = static_cast<SlapLoch*>(heap_realloc(const_cast<SlapLoch*>(slap->holes),
                                                      (size_t(slap->holeCount) + 1) * sizeof(SlapLoch)));
  if (!punkte || !loecher) {
    heap_free(punkte);
    // A successful realloc may have moved the array, so the slab must take the new address even
    // though the hole itself is not added.
    if (loecher) slap->holes = loecher;
    return false;
  }
  std::memcpy(punkte, ecken.data(), ecken.size() * sizeof(SlapLochEcke));
  loecher[slap->holeCount] = SlapLoch{int32_t(ecken.size()), punkte};
  slap->holes = loecher;
  ++slap->holeCount;
  return true;
}

}  // namespace

extern "C" {

RG_EXPORT int32_t GaubenGetMaterials(int32_t flag, SlapMaterialListe* l) { return materialienHolen(gaubenMaterialien(), flag, l); }
RG_EXPORT int32_t DaecherGetMaterials(int32_t flag, SlapMaterialListe* l) { return materialienHolen(dachMaterialien(), flag, l); }

// Keeps texture 0 and its switch at 1 like record 0 of the roof table, and changes the colours,
// the factors and the transparency, here 0.4.
LmMaterial SlapTransparenteEindeckung() { return material(.9f, .9f, .9f, .9f, .9f, .9f, .4f, .4f, .2f, .4f, 3, 0, 1); }

namespace {
constexpr const char* kFitout = dclib::kFitout;
}

// Fills the caller's table with the built-in records first, so it is complete even when the older
// library offers no list of its own.
SlapMaterialWahl::SlapMaterialWahl(bool gauben, LmMaterial* tabelle) : gauben_(gauben) {
  SlapMaterialListe eigene{SLAP_MATERIALIEN, tabelle, nullptr};
  (gauben ? GaubenGetMaterials : DaecherGetMaterials)(0, &eigene);
#ifdef ROOFGEN_OLDER
  using Holen = SlapMaterialListe* (*)();
  if (auto holen = reinterpret_cast<Holen>(
          dc_bind(kFitout, gauben ? "Slap32MatGetGaubenListPtr" : "Slap32MatGetDaecherListPtr")))
    host_ = holen();
  if (!host_) return;
  if (host_->pBenutzt)
    for (int32_t i = 0; i < host_->lAnzahl; ++i) host_->pBenutzt[i] = 0;
  // The host's records replace the built-in ones only when there are exactly 7, because the
  // numbers used by the slabs assume that layout.
  if (host_->lAnzahl == SLAP_MATERIALIEN && host_->pMaterialien)
    std::memcpy(tabelle, host_->pMaterialien, SLAP_MATERIALIEN * sizeof(LmMaterial));
#endif
}

// Closes the use of the host's list at the end of the scope. The object therefore has to outlive
// the Benutzt calls, as it does in SlapsObjektErzeugen.
SlapMaterialWahl::~SlapMaterialWahl() {
#ifdef ROOFGEN_OLDER
  using Setzen = int32_t (*)(SlapMaterialListe*);
  if (!host_) return;
  if (auto setzen = reinterpret_cast<Setzen>(
          dc_bind(kFitout, gauben_ ? "Slap32MatGaubenSetMaterials" : "Slap32MatDaecherSetMaterials")))
    setzen(nullptr);
#endif
}

// Does nothing without a host list or its marks, and ignores a number outside the list, so callers
// can pass any material.
void SlapMaterialWahl::Benutzt(int32_t material) {
  if (host_ && host_->pBenutzt && material >= 0 && material < host_->lAnzahl) host_->pBenutzt[material] = 1;
}

// The corner arrays go before the array that holds their addresses. The slab is left with no holes
// and can take new ones.
void SlapLoecherLeeren(DachSlap* slap) {
  for (int32_t h = 0; h < slap->holeCount; ++h) heap_free(const_cast<SlapLochEcke*>(slap->holes[h].points));
  heap_free(const_cast<SlapLoch*>(slap->holes));
  slap->holes = nullptr;
  slap->holeCount = 0;
}

// Releases what the slab owns but not the slab itself, which may be a local variable or an entry
// of a larger array.
void SlapFreigeben(DachSlap* slap) {
  SlapLoecherLeeren(slap);
  heap_free(const_cast<SlapEcke*>(slap->corners));
  slap->corners = nullptr;
  slap->count = 0;
}

void SlapOeffnungenHinzufuegen(int32_t anzahl, const SlapOeffnung* o, const tPolyElement* e, DachSlap* slap,
                               float su, float sv, int32_t* err) {
  SlapLoecherLeeren(slap);
  // Openings belong to the covering layers.
  if (e->lTyp != 21 && e->lTyp != 54) return;
  for (int32_t i = 0; i < anzahl && o; ++i) {
    // An opening applies when its layer equals the number DachElementeNummerieren gave the
    // element; fewer than 3 corners enclose nothing and are skipped.
    if (o[i].lSchicht != e->lNummer || o[i].lAnzahl < 3 || !o[i].pPunkte) continue;
    std::vector<SlapLochEcke> ecken(size_t(o[i].lAnzahl));
    for (int32_t k = 0; k < o[i].lAnzahl; ++k) {
      SlapLochEcke& c = ecken[size_t(k)];
      // Both sides of the hole get the same point, since the opening has a single outline. It is
      // given in centimetres with three values per point, so corner 2 starts at index 6.
      for (int j = 0; j < 3; ++j) c.a[j] = c.b[j] = float(o[i].pPunkte[3 * k + j] / 100);
      c.uvA[0] = c.uvB[0] = su * c.a[0];
      c.uvA[1] = c.uvB[1] = sv * c.a[1];
    }
    if (!lochAnhaengen(slap, ecken)) {
      kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
      *err = -1;
      return;
    }
  }
}

// Adds the holes stored with the element itself to those already on the slab, so it has to run
// after the functions that empty the list.
void SlapLoecherHinzufuegen(const tPolyElement* e, DachSlap* slap, float su, float sv, tPolyKoor** koor,
                            int32_t* err) {
  if (e->lAnzahlZusatz <= 0 || !e->pZusatz) return;
  const auto* loecher = static_cast<const tGaubenLoch*>(e->pZusatz);
  for (int32_t h = 0; h < e->lAnzahlZusatz; ++h) {
    const tGaubenLoch& l = loecher[h];
    if (l.lAnzahl < 3) continue;
    std::vector<SlapLochEcke> ecken(size_t(l.lAnzahl));
    for (int32_t k = 0; k < l.lAnzahl; ++k) {
      // The hole's corners lie in the shared coordinate pool, from lErster onwards. When one can't
      // be reached the whole call stops; holes added before stay on the slab and are freed with
      // it.
      const tPolyKoor* c = pPolyKoorZeiger(l.lErster + k, koor);
      if (!c) {
        *err = -1;
        return;
      }
      SlapLochEcke& q = ecken[size_t(k)];
      // Side a comes from tPunkt2 and side b from tPunkt1, as for the corners in SlapAusElement;
      // mixing them up would swap the hole's two faces.
      welt(e, c->tPunkt2, q.a);
      welt(e, c->tPunkt1, q.b);
      q.uvA[0] = float(su * c->tPunkt2[0]);
      q.uvA[1] = float(sv * c->tPunkt2[1]);
      q.uvB[0] = float(su * c->tPunkt1[0]);
      q.uvB[1] = float(sv * c->tPunkt1[1]);
    }
    if (!lochAnhaengen(slap, ecken)) {
      kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
      *err = -1;
      return;
    }
  }
}

void SlapsFreigeben(int32_t anzahl, DachSlap* slaps) {
  for (int32_t i = 0; slaps && i < anzahl; ++i) SlapFreigeben(&slaps[i]);
  heap_free(slaps);
}

// Kinds 21 and 56 share one counter, while 22 and 34 each have their own. The kinds 21, 22, 56,
// 31, 34, 21 are numbered 0, 0, 1, -1, 0, 2. The hole functions compare these numbers with the
// openings, so this must run before them.
void DachElementeNummerieren(int32_t elemAnzahl, tPolyElement* elemente) {
  int32_t zaehler[3] = {0, 0, 0};
  for (int32_t i = 0; i < elemAnzahl; ++i) {
    tPolyElement& e = elemente[i];
    const int32_t reihe = e.lTyp == 21 || e.lTyp == 56 ? 0 : e.lTyp == 22 ? 1 : e.lTyp == 34 ? 2 : -1;
    e.lNummer = reihe < 0 ? -1 : zaehler[reihe]++;
  }
}

SlapWerte SlapAusElement(const tPolyElement* e, tPolyKoor** koor, SlapWerteFunktion werte, DachSlap* sl,
                         int32_t* err) {
  const int32_t m = e->lAnzahlPunkte;
  SlapWerte v;
  // The element's own values come from its first corner, or from null when it has none.
  werte(e, m > 0 ? pPolyKoorZeiger(e->lErsterPunkt, koor) : nullptr, &v);
  *sl = DachSlap{};
  auto* ecken = m > 0 ? static_cast<SlapEcke*>(heap_calloc(size_t(m), sizeof(SlapEcke))) : nullptr;
  if (m > 0 && !ecken) {
    kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = -1;
    return v;
  }
  for (int32_t j = 0; j < m; ++j) {
    const tPolyKoor* c = pPolyKoorZeiger(e->lErsterPunkt + j, koor);
    // The corner before the first one is the last, so the outline is treated as a closed ring.
    const tPolyKoor* vor = pPolyKoorZeiger(e->lErsterPunkt + (j == 0 ? m - 1 : j - 1), koor);
    if (!c || !vor) {
      *err = -1;
      break;
    }
    // Only the edge mode is taken from the corner's own values; material, scales and direction
    // stay those of the element, so the slab remains uniform.
    SlapWerte ev = v;
    werte(e, c, &ev);
    // With the reverse order and 4 corners, corner 0 goes to place 3 and corner 3 to place 0,
    // which turns the outline's sense round.
    SlapEcke& s = ecken[v.bUmgekehrt ? m - 1 - j : j];
    welt(e, c->tPunkt2, s.a);
    welt(e, c->tPunkt1, s.b);
    tTexturKoord t;
    PolyElementTexturKoordinaten(e, c, vor, v.fSu, v.fSv, &t);
    std::memcpy(s.texture, t.f, sizeof s.texture);
    s.material = v.lMaterial;
    s.zero = 0;
    s.edgeMode = ev.lModus;
  }
  // Attached even when the loop broke off, so that the caller's SlapFreigeben releases the array.
  sl->count = m;
  sl->corners = ecken;
  sl->material = sl->material2 = v.lMaterial;
  sl->flags = v.lFlags;
  return v;
}

void SlapsObjektErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                         SlapLochQuelle loecher, bool gauben, bool transparent, SlapWerteFunktion werte, void* a,
                         void* b, int32_t* err) {
  if (*elemAnzahl < 1 || *koorAnzahl < 1 || *err != 0) return;
  const int32_t n = *elemAnzahl;
  // Zeroed memory lets SlapsFreigeben run over all n slabs even when the loop stops early and the
  // rest were never filled.
  auto* slaps = static_cast<DachSlap*>(heap_calloc(size_t(n), sizeof(DachSlap)));
  if (!slaps) {
    kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = -1;
    return;
  }
  LmMaterial materialien[SLAP_MATERIALIEN];
  SlapMaterialWahl wahl(gauben, materialien);
  // Has to follow the construction of wahl, which fills the table and would overwrite record 0.
  if (transparent) materialien[0] = SlapTransparenteEindeckung();
  for (int32_t i = 0; i < n && *err == 0; ++i) {
    const tPolyElement& e = (*elemente)[i];
    DachSlap& sl = slaps[i];
    const SlapWerte v = SlapAusElement(&e, koor, werte, &sl, err);
    wahl.Benutzt(v.lMaterial);
    // The hole source runs before the element's own holes, since the sources used here empty the
    // list first.
    if (*err == 0 && loecher.fn) loecher.fn(loecher.ctx, &e, &sl, v.fSu, v.fSv, err);
    if (*err == 0) SlapLoecherHinzufuegen(&e, &sl, v.fSu, v.fSv, koor, err);
  }
  if (*err == 0) {
    char namen[60] = {};
    // Writes the names one after another, each ended by a zero byte: 0, 1, 2, 3. The cleared
    // buffer adds a further zero after the last one.
    std::snprintf(namen, sizeof namen, "%s%c%s%c%s%c%s", "0", 0, "1", 0, "2", 0, "3");
    if (!lmGenSlapsObjExt(n, slaps, SLAP_MATERIALIEN, materialien, namen, a, b)) {
      kq_message("Tvorba desek: chyba lmGenSlapsObj", 0, 0, kQuelle, __LINE__);
      *err = -1;
    }
  }
  SlapsFreigeben(n, slaps);
}

namespace {
struct SlapOeffnungen {
  int32_t anzahl;
  const SlapOeffnung* o;
};
// Brings the opening list, packed behind a context pointer, into the form SlapsObjektErzeugen
// calls for each element.
void slapOeffnungenHinzufuegen(void* ctx, const tPolyElement* e, DachSlap* sl, float su, float sv, int32_t* err) {
  const auto* q = static_cast<const SlapOeffnungen*>(ctx);
  SlapOeffnungenHinzufuegen(q->anzahl, q->o, e, sl, su, sv, err);
}
}  // namespace

void SlapsAusElementen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                       int32_t anzahlOeffnungen, const SlapOeffnung* oeffnungen, bool gauben, bool transparent,
                       SlapWerteFunktion werte, void* a, void* b, int32_t* err) {
  SlapOeffnungen q{anzahlOeffnungen, oeffnungen};
  SlapsObjektErzeugen(elemAnzahl, elemente, koorAnzahl, koor, SlapLochQuelle{slapOeffnungenHinzufuegen, &q}, gauben,
                      transparent, werte, a, b, err);
}

// Makes one element from a face, with its two sides shifted by a and b, and returns its index in
// the pool. A -1 with the flag unchanged means the face gives no element (kinds 7 to 10, fewer
// than 3 corners, no usable plane); a -1 with the flag at 1 is a failure.
int32_t DachFlaecheSchichtElement(int32_t flaeche, int32_t typ, double a, double b, DACH_Struktur* dach,
                                  int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                  tPolyKoor** koor, int32_t* err) {
  int32_t fehler = 0;
  const Dachflaeche* f = pDachFlaechenZeiger(flaeche, dach, &fehler);
  if (!f || fehler) {
    *err = 1;
    return -1;
  }
  if (f->Typ >= 7 && f->Typ <= 10) return -1;
  std::vector<std::array<double, 3>> p;
  for (int32_t k = 0; k < f->AnzahlKanten; ++k) {
    const Dachkante* e = pDachKantenZeiger(f->ErsteKante + k, dach, &fehler);
    const Dachpunkt* q = fehler ? nullptr : pDachPunktZeiger(e->Anfang, dach, &fehler);
    if (!q || fehler) {
      *err = 1;
      return -1;
    }
    p.push_back({q->X, q->Y, q->Z});
  }
  if (p.size() < 3) return -1;
  // The element's frame: the face's plane as its x-y plane.
  double ex[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
  double ez[3] = {f->Normale[0], f->Normale[1], f->Normale[2]};
  // Fails when the first two corners coincide or the face has no normal, as no frame can be built
  // then.
  if (!bVektorNormieren(ex) || !bVektorNormieren(ez)) return -1;
  double ey[3];
  VektorKreuzprodukt(ez, ex, ey);
  tGeoTrans m{};
  for (int k = 0; k < 3; ++k) {
    // The axes are stored as rows of three and the origin is the first corner. Normal times first
    // edge gives a right-handed frame: z cross x is y.
    m.dR[k] = ex[k];
    m.dR[3 + k] = ey[k];
    m.dR[6 + k] = ez[k];
    m.dT[k] = p[0][k];
  }
  tGeoTrans inv;
  if (!bGeoMatInvertieren(&m, &inv)) return -1;
  // New entries go to the end of both pools. The coordinates are counted only after the element
  // exists, so a failure before that leaves the coordinate count unchanged.
  const int32_t index = *elemAnzahl, erster = *koorAnzahl;
  for (size_t k = 0; k < p.size(); ++k) {
    tPolyKoor* c = pPolyKoorZeiger(erster + int32_t(k), koor);
    if (!c) {
      kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
      *err = 1;
      return -1;
    }
    // The shift is vertical, not along the normal: on a face of 45 degrees, a = 10 lies about 7.07
    // away from the plane.
    const double na[3] = {p[k][0], p[k][1], p[k][2] + a}, nb[3] = {p[k][0], p[k][1], p[k][2] + b};
    GeoPunktTransformieren(na, &inv, c->tPunkt2);
    GeoPunktTransformieren(nb, &inv, c->tPunkt1);
    c->lMerkmal1 = c->lMerkmal2 = 1;
  }
  tPolyElement* e = pPolyElementAnlegen(typ, nullptr, 1, 1, 1, elemAnzahl, elemente);
  if (!e) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return -1;
  }
  e->tTrans = m;
  e->lErsterPunkt = erster;
  e->lAnzahlPunkte = int32_t(p.size());
  e->lVerweis = -1;
  *koorAnzahl += int32_t(p.size());
  return index;
}

// Width and depth arrive in centimetres and the contour is built in metres: 1000 by 800 gives the
// corners (0,0), (10,0), (10,8), (0,8). The two unnamed values are ignored. The overhangs are
// passed in the order 1, 4, 3, 2 and put back in side order below. The caller owns the returned
// handle.
DACH_Struktur* DachRechteckErzeugen(int32_t berechnen, double, double, double breite, double tiefe, double neigung,
                                    double hoehe, double ue1, double ue4, double ue3, double ue2, int32_t* err) {
  const float xy[8] = {0, 0, float(breite / 100), 0, float(breite / 100), float(tiefe / 100), 0, float(tiefe / 100)};
  DACH_Struktur* d = nullptr;
  if (!Dach32CreateHandle(4, xy, &d) || !d || d->AnzahlKonturseiten != 4) {
    if (d) Dach32FreeHandle(&d);
    kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return nullptr;
  }
  const double ue[4] = {ue1, ue2, ue3, ue4};
  for (int32_t i = 0; i < 4; ++i) {
    Konturseite& s = d->Konturseiten[i];
    s.Ueberstand = ue[i];
    for (int32_t k = 0; k < s.AnzahlKnicke; ++k) {
      // Only the first side gets the requested slope; the other three stand at 90 degrees.
      s.Knicke[k].Neigung = i == 0 ? neigung : 90.0;
      s.Knicke[k].Hoehe = hoehe;
    }
  }
  d->Generelles.Neigung = neigung;
  // Set even when berechnen is not 1, so a roof returned uncomputed is marked for recomputation.
  d->NeuBerechnen = 1;
  if (berechnen == 1 && !BerechneDasDachNeu(d, 0)) {
    Dach32FreeHandle(&d);
    *err = 1;
    return nullptr;
  }
  return d;
}

}  // extern "C"
