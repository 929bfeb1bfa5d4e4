// The 3D object of a construction window: its polygon elements become slab
// groups (metres) with the window material list, made into one object by
// designvis; and the polygon elements handed to a host.
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace fitout {
namespace {

// The pools the window builds into (btlib's pool is one per library).
struct Pool {
  int32_t koorCount = 0, elemCount = 0;
  tPolyKoor* koor = nullptr;
  tPolyElement* elems = nullptr;
};
// One pool serves all windows: the element and point arrays handed out by FensterGetPolyElemente
// point straight into it and last until the next such call or the matching FreePolyElemente.
Pool g_pool;

// How one polygon is turned into a slab group: kante goes to each slab's edgeMode, modus to the
// group's mode, and umgekehrt reverses the order of the points.
struct Art {
  int32_t material, kante, modus;
  bool umgekehrt;
};

Art ArtVonCode(int32_t code) {
  switch (code) {
    case 70:
    case 71: return {0, 3, 0, false};
    case 72: return {1, 3, 3, false};
    case 73: return {2, 3, 3, false};
    case 74: return {7, 3, 3, false};
    case 75: return {6, 3, 3, false};
    case 76: return {5, 3, 3, false};
    case 77: return {5, 2, 3, false};
    case 79: return {3, 0, 1, false};
    case 80: return {4, 0, 2, false};
    // Codes not listed, 78 among them, look like 72 but with the points in reverse order.
    default: return {1, 3, 3, true};
  }
}

// Slabs of the pools into the slot; status 0 on success, -1 on failure.
void SlapsErzeugen(const FENSTER_POLYELEMENTE& pe, lmobjtyp** slot, LmObjInfo* info,
                   int32_t* status) {
  // Each polygon becomes one group, and each of its points one slab entry holding the transformed
  // point pair in metres. status must be 0 on entry, otherwise nothing is built.
  SLAP_MATERIALLISTE* liste = FensterMaterialListe();
  if (pe.lAnzahlKoordinaten < 0 || *status != 0) return;
  const int32_t n = pe.lAnzahlElemente;
  auto* elems = static_cast<tPolyElement*>(pe.pElemente);
  auto* koor = static_cast<tPolyKoor*>(pe.pKoordinaten);
  // At least one entry is requested, since an allocation of size zero may return null and would
  // look like lack of memory.
  auto* groups = static_cast<SLAP_GRUPPE*>(
      heap_calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(SLAP_GRUPPE)));
  if (!groups) {
    kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, "fe_slap", __LINE__);
    *status = -1;
    return;
  }
  if (liste)
    for (int32_t i = 0; i < liste->lAnzahl; ++i) liste->pBenutzt[i] = 0;
  for (int32_t g = 0; g < n; ++g) {
    const tPolyElement& e = elems[g];
    const Art art = ArtVonCode(e.lTyp);
    const int32_t m = e.lAnzahlPunkte;
    auto* se = static_cast<SLAP_ELEMENT*>(
        heap_calloc(static_cast<size_t>(m > 0 ? m : 1), sizeof(SLAP_ELEMENT)));
    if (!se) {
      kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, "fe_slap", __LINE__);
      // Groups 0 to g - 1 have their elements by now and group g has none, so g is the count to
      // release.
      SlapGruppenFreigeben(g, groups);
      *status = -1;
      return;
    }
    for (int32_t j = 0; j < m; ++j) {
      const tPolyKoor& c = koor[e.lErsterPunkt + j];
      // The point before c in the closed polygon; for j = 0 that is the last one, m - 1.
      const tPolyKoor& p = koor[e.lErsterPunkt + (j == 0 ? m - 1 : j - 1)];
      // Reversal affects only the target slot: with m = 4, point 0 goes to slot 3. The neighbour p
      // is still taken in the original order.
      SLAP_ELEMENT& s = se[art.umgekehrt ? m - 1 - j : j];
      double a[3], b[3];
      GeoPunktTransformieren(c.tPunkt1, &e.tTrans, a);
      GeoPunktTransformieren(c.tPunkt2, &e.tTrans, b);
      for (int k = 0; k < 3; ++k) {
        s.a[k] = static_cast<float>(a[k] * 0.01);
        s.b[k] = static_cast<float>(b[k] * 0.01);
      }
      tTexturKoord t;
      PolyElementTexturKoordinaten(&e, &c, &p, 0.01f, 0.01f, &t);
      std::memcpy(s.texture, t.f, sizeof s.texture);
      s.material = art.material;
      s.zero = 0;
      s.edgeMode = art.kante;
    }
    SLAP_GRUPPE& gr = groups[g];
    gr.count = m;
    gr.elements = se;
    gr.material = gr.material2 = art.material;
    gr.mode = art.modus;
    // The supplied list may be shorter than the indexes 0 to 7 that ArtVonCode returns, hence the
    // bound.
    if (liste && art.material < liste->lAnzahl) liste->pBenutzt[art.material] = 1;
  }
  // The six texture names "0" to "5", the block ended by an empty name.
  char namen[79] = {};
  // Each name takes two bytes. The last lands at index 10; the zeros at 11 and 12, left from the
  // initialiser, end that name and then the block.
  for (int i = 0; i < 6; ++i) namen[2 * i] = static_cast<char>('0' + i);
  const int32_t ok =
      liste ? lmGenSlapsObj(n, groups, liste->lAnzahl, liste->pMaterialien, namen, slot, info)
            : lmGenSlapsObj(n, groups, 8, FensterStandardMaterialien(), namen, slot, info);
  // Must come after lmGenSlapsObj, which still reads the materials from liste.
  Slap32MatFensterSetMaterials(nullptr);
  SlapGruppenFreigeben(n, groups);
  if (ok) {
    if (slot && *slot) lmGetObjInfo(*slot, info);
    *status = 0;
  } else {
    kq_message("Tvorba desek: chyba lmGenSlapsObj", 0, 0, "fe_slap", __LINE__);
    *status = -1;
  }
}

}  // namespace

int32_t FensterObjektBauen(FENSTER* w, lmobjtyp** slot, LmObjInfo* info) {
  FENSTER_POLYELEMENTE pe{};
  if (!FensterGetPolyElemente(w, &pe)) {
    FreePolyElemente(&pe);
    return 0;
  }
  const FENSTER_OBJEKTFUNKTIONEN* t = Objektfunktionen();
  int32_t status = 0;
  // The host is asked first, and a nonzero return means that it has filled the slot. Otherwise the
  // slabs are built here; status stays 0 in the host's case.
  if (!(t && t->BuildWindowObject && t->BuildWindowObject(w, slot, info)))
    SlapsErzeugen(pe, slot, info, &status);
  FreePolyElemente(&pe);
  return status == 0 ? 1 : 0;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t FensterGetPolyElemente(const FENSTER* window, FENSTER_POLYELEMENTE* out) {
  if (!window || !out || window->F_IstFest != 0 || window->F_Dachfenster ||
      !window->F_pKonstruktion)
    return 0;
  FENSTER_KONSTRUKTION* r = window->F_pKonstruktion;
  int32_t error = 0;
  // The geometry is recomputed on every call and written into the construction record, even though
  // the window is passed as const.
  FensterGeometrieBerechnen(r, &error);
  if (error) return 0;
  // A second call before FreePolyElemente builds into the same pools, anew.
  PolyElementeFreigeben(&g_pool.koorCount, &g_pool.koor, &g_pool.elemCount, &g_pool.elems);
  FensterPolyElementeAnlegen(r, &g_pool.elemCount, &g_pool.elems, &g_pool.koorCount,
                             &g_pool.koor, &error);
  // Filled in even when building the elements failed, so that FreePolyElemente recognises the pool
  // and can release what was made.
  out->lAnzahlKoordinaten = g_pool.koorCount;
  out->lAnzahlElemente = g_pool.elemCount;
  out->pKoordinaten = g_pool.koor;
  out->pElemente = g_pool.elems;
  return error ? 0 : 1;
}

FO_EXPORT int32_t FreePolyElemente(FENSTER_POLYELEMENTE* pe) {
  if (!pe) return 1;
  // Frees the pool only if the record still refers to its current arrays; a record left over from
  // an earlier call is just cleared, and the newer arrays survive.
  if (pe->pElemente == g_pool.elems && pe->pKoordinaten == g_pool.koor) {
    PolyElementeFreigeben(&g_pool.koorCount, &g_pool.koor, &g_pool.elemCount, &g_pool.elems);
  }
  pe->lAnzahlKoordinaten = pe->lAnzahlElemente = 0;
  pe->pKoordinaten = pe->pElemente = nullptr;
  return 1;
}

}  // extern "C"
