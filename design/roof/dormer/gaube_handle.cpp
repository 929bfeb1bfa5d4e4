// The dormer handle interface: create, place, copy, store, read back,
// transform and free dormers; the dormer check, the cursor point counts and
// the texture names of the kinds.
//
// A handle is the address of a dormer record on the heap. The library keeps
// the set of the records it made: every entry refuses (0) an address that is
// not in it, so a freed or foreign value never reaches a record.
//
// The serialised dormer (942 bytes):
//   offset size content
//   0      14   "GAUBEN-V01.00" and its terminating zero byte
//   14     928  the dormer record byte for byte, its roof pointer written as 0
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <unordered_set>

#include "dach_modell.h"
#include "gaube.h"
#include "gaube_arten.h"
#include "gaube_schnittstelle.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "roof_geo.h"
#include "recompute.h"
#include "roofgenx.h"

namespace {

constexpr const char* kQuelle = "GaubHandle";
// The 13 characters and the terminating zero fill the array exactly. Writer and reader both place
// the record at sizeof kKennung, so a longer text would move it in stored data.
constexpr char kKennung[GAUBE_KENNUNG_GROESSE] = "GAUBEN-V01.00";
static_assert(sizeof(kKennung) == 14);

// A function-local static is built on first use, so a handle call made during the start-up of
// another source file still finds a constructed set.
std::unordered_set<const GAUBE*>& register_() {
  static std::unordered_set<const GAUBE*> r;
  return r;
}

// Records become handles only here. The zero fill gives fields that the callers don't set a
// defined value; null comes back when the heap has no room, and nothing is registered then.
GAUBE* neuerSatz() {
  auto* g = static_cast<GAUBE*>(heap_calloc(1, sizeof(GAUBE)));
  if (g) register_().insert(g);
  return g;
}

// The address leaves the set before the memory goes back, because the heap may hand the same
// address out again.
void satzFreigeben(GAUBE* g) {
  register_().erase(g);
  heap_free(g);
}

// The roof a dormer names, when it is a live roof of this library.
DACH_Struktur* dachVon(const GAUBE* g) {
  // The stored pointer may outlive its roof, so it is checked at each use and not just when it is
  // set.
  DACH_Struktur* d = g->pDach;
  return bDachGueltig(d) ? d : nullptr;
}

// Only sets the flag; the recalculation itself waits until bDachBereit next meets this roof. A
// dormer without a live roof has nothing to mark.
void alsGeaendertMarkieren(GAUBE* g) {
  if (DACH_Struktur* d = dachVon(g)) d->NeuBerechnen = 1;
}

// Texture names per kind (two each) and the string list of the interface.
char* gTexturen[8][2] = {};
char** gTexte = nullptr;

// The target must hold GAUBE_TEXT_GROESSE bytes. Longer text is cut so that the terminating zero
// still fits, and null gives an empty string.
void textKopieren(char* ziel, const char* text) {
  std::snprintf(ziel, GAUBE_TEXT_GROESSE, "%s", text ? text : "");
}

}  // namespace

extern "C" {

// A roof with faces and no pending change costs nothing here. In the other cases it is
// recalculated first, and that result is the answer.
int32_t bDachBereit(DACH_Struktur* d) {
  if (!bDachGueltig(d) || !d->Eindeckung) return 0;
  if (d->Eindeckung->AnzahlFlaechen > 0 && d->NeuBerechnen == 0) return 1;
  return BerechneDasDachNeu(d, 0);
}

int32_t bGaubenHandleGueltig(const GAUBE* g) { return g && register_().count(g) ? 1 : 0; }

// Turns the setup's one to three cursor points into position, width and depth, scaled by 100. It
// writes err on failure but doesn't clear it, so the caller must start with 0.
void GaubeAusSetupPlatzieren(const tGaubenSetup* s, GAUBE* g, int32_t* err) {
  g->lSpiegeln = 0;
  DACH_Struktur* d = s->pDach;
  double richtung = DACH_WINKEL_UNBESTIMMT;
  int32_t fehler = 0;
  if (!d || !d->Eindeckung || s->lFlaeche < 0 || s->lFlaeche >= d->Eindeckung->AnzahlFlaechen) {
    *err = 1;
    return;
  }
  DachFlaecheRichtung(s->lFlaeche, d, &richtung, &fehler);
  if (fehler) {
    *err = fehler;
    return;
  }
  if (richtung > 499) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return;
  }
  // Counts outside the range are pulled in: 0 is treated as 1 and 5 as 3, which keeps the point
  // index k at 2 or below.
  const int32_t n = s->lAnzahlPunkte < 1 ? 1 : s->lAnzahlPunkte > 3 ? 3 : s->lAnzahlPunkte;
  const double x0 = double(s->fPunkte[0]) * 100, y0 = double(s->fPunkte[1]) * 100;
  if (n == 1) {
    g->dPosX = x0;
    g->dPosY = y0;
  } else {
    const double c = std::cos(richtung * std::numbers::pi / 180), sn = std::sin(richtung * std::numbers::pi / 180);
    // Point k in the frame at point 0 whose x axis runs along the face.
    auto lokal = [&](int32_t k, double& x, double& y) {
      const double dx = double(s->fPunkte[2 * k]) * 100 - x0, dy = double(s->fPunkte[2 * k + 1]) * 100 - y0;
      // Rotates the offset back by the face direction. With a direction of 90 degrees, c is 0 and
      // sn is 1, so a point 300 further along y gets x = 300 and y = 0.
      x = c * dx + sn * dy;
      y = -sn * dx + c * dy;
    };
    double x1, y1;
    lokal(1, x1, y1);
    if (x1 > 0) {
      g->dPosX = x0;
      g->dPosY = y0;
    } else {
      // The second point lies behind the first, so the position moves back along the face and the
      // width can stay positive. With direction 0 and points at x = 500 and x = 300, x1 is -200,
      // the position becomes 300 and the width 200.
      g->dPosX = x0 + c * x1;
      g->dPosY = y0 + sn * x1;
    }
    // Two points that coincide along the face would give a width of zero; 50 stands in for it.
    g->dBreite = std::fabs(x1) > 1e-6 ? std::fabs(x1) : 50.0;
    if (n == 3) {
      double x2, y2;
      lokal(2, x2, y2);
      // Only the part across the face counts, measured from the first point, and it keeps its
      // sign.
      g->dTiefe = y2;
    }
  }
  g->dBasishoehe = double(s->fBasishoehe) * 100;
  g->dDeckenhoehe = double(s->fDeckenhoehe) * 100;
}

// Without a valid roof the dormer becomes a free-standing one with a fixed slope and no parent
// face, which counts as success. With a roof it is placed if needed, calculated and corrected.
int32_t GaubenSetupHandle(const tGaubenSetup* s, GAUBE* g) {
  if (!s || !bGaubenHandleGueltig(g)) return 0;
  DACH_Struktur* d = bDachGueltig(s->pDach) ? s->pDach : nullptr;
  if (!d) {
    g->dDachneigung = 38.0;
    g->pDach = nullptr;
    g->lVaterFlaeche = -1;
    g->lReserviertIndex = -1;
    return 1;
  }
  if (!bDachBereit(d)) return 0;
  g->pDach = d;
  g->lReserviertIndex = -1;
  g->dDachneigung = d->Generelles.Neigung;
  // A dormer that already has an index keeps its stored position, size and parent face; the
  // setup's points are used only for one without.
  if (g->lGaubenIndex < 0) {
    int32_t err = 0;
    GaubeAusSetupPlatzieren(s, g, &err);
    if (err) return 0;
    g->dBreiteOben = g->dBreite;
    if (s->lFlaeche >= 0) g->lVaterFlaeche = s->lFlaeche;
  }
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  int32_t err = 0;
  GaubeBerechnen(g, &w, d, &err);
  // The correction works on the faces just calculated, so it is skipped when the calculation
  // failed. The work record is released on both paths.
  if (!err) GaubeAutomatischKorrigieren(g, &w, d, &err);
  GaubenFlaechenFreigeben(&w);
  return err ? 0 : 1;
}

// With type -1, *handle is also an input: it names the dormer to copy. The source stays registered
// after success, so its owner must still free it, although *handle then names the new record.
int32_t GaubenCreateHandle(const tGaubenSetup* s, GAUBE** handle) {
  if (!s || !handle) return 0;
  GAUBE* g = neuerSatz();
  if (!g) {
    *handle = nullptr;
    return 0;
  }
  if (s->lTyp == -1) {
    if (!bGaubenHandleGueltig(*handle)) {
      satzFreigeben(g);
      return 0;
    }
    std::memcpy(g, *handle, sizeof(GAUBE));
  } else {
    int32_t err = 0;
    // The setup counts kinds from 0 to 7, the record from 1 to 8. The range check below runs
    // before the defaults are filled in.
    g->lTyp = s->lTyp + 1;
    if (s->lTyp < 0 || s->lTyp > 7) err = 1;
    if (!err) GaubeStandardwerte(g, &err);
    if (err) {
      satzFreigeben(g);
      *handle = nullptr;
      return 0;
    }
  }
  if (GaubenSetupHandle(s, g)) {
    *handle = g;
    return 1;
  }
  satzFreigeben(g);
  *handle = nullptr;
  return 0;
}

int32_t GaubenFreeHandle(GAUBE* g) {
  if (!bGaubenHandleGueltig(g)) return 0;
#ifdef ROOFGEN_OLDER
  // A record of no dormer kind is kept: its memory may not be a dormer's.
  if (g->lTyp < 0 || g->lTyp > 8) {
    // The literal is split because a hex escape takes in every hex digit that follows, so the
    // letter e would become part of the character before it.
    kq_message("Neplatn\xFD identifik\xE1tor vik\xFD\xF8" "e", 0, 0, kQuelle, __LINE__);
    return 0;
  }
#endif
  satzFreigeben(g);
  return 1;
}

// The copy names the same roof as its source but is a handle of its own, and both must be freed
// separately.
int32_t GaubenCopyHandle(GAUBE* g, GAUBE** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!bGaubenHandleGueltig(g)) return 0;
  GAUBE* k = neuerSatz();
  if (!k) return 0;
  std::memcpy(k, g, sizeof(GAUBE));
  *out = k;
  return 1;
}

int32_t GaubenFromHandle(GAUBE* g, void* buffer, uint32_t* size) {
  if (!size) return 0;
  if (!bGaubenHandleGueltig(g)) {
    *size = 0;
    return 0;
  }
  // A call without a buffer only reports the size needed. The caller then allocates and calls
  // again with that size; a smaller one is refused and left unchanged.
  if (!buffer) {
    *size = GAUBE_GESPEICHERT_GROESSE;
    return 1;
  }
  if (*size < GAUBE_GESPEICHERT_GROESSE) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  std::memcpy(p, kKennung, sizeof kKennung);
  // The pointer is cleared in a copy, so the live dormer keeps its roof.
  GAUBE kopie;
  std::memcpy(&kopie, g, sizeof kopie);
  std::memset(kopie.Zeigerplatz, 0, sizeof kopie.Zeigerplatz);
  std::memcpy(p + sizeof kKennung, &kopie, sizeof kopie);
  *size = GAUBE_GESPEICHERT_GROESSE;
  return 1;
}

int32_t GaubenMakeHandle(GAUBE** handle, const void* buffer, uint32_t size, DACH_Struktur* roof) {
  if (!handle) return 0;
  *handle = nullptr;
  if (!buffer || size != GAUBE_GESPEICHERT_GROESSE) return 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  if (std::memcmp(p, kKennung, sizeof kKennung) != 0) return 0;
  // The record begins at offset 14, which isn't aligned for its doubles, so it is copied out
  // before a field is read.
  GAUBE g;
  std::memcpy(&g, p + sizeof kKennung, sizeof g);
  if (g.lTyp < 1 || g.lTyp > 8) return 0;
  // The stored bytes may hold anything: the name gets its terminating zero and the window count is
  // brought into 0 to GAUBE_MAX_FENSTER before other code relies on them.
  g.cName[sizeof g.cName - 1] = 0;
  if (g.lAnzahlFenster < 0) g.lAnzahlFenster = 0;
  if (g.lAnzahlFenster > GAUBE_MAX_FENSTER) g.lAnzahlFenster = GAUBE_MAX_FENSTER;
  // A stored address means nothing in this process. The space is cleared first and then takes the
  // caller's roof, if that is a valid one.
  std::memset(g.Zeigerplatz, 0, sizeof g.Zeigerplatz);
  g.pDach = bDachGueltig(roof) ? roof : nullptr;
  // Allocated only after the checks have passed, so a refused buffer leaves no record behind.
  GAUBE* neu = neuerSatz();
  if (!neu) return 0;
  std::memcpy(neu, &g, sizeof g);
  *handle = neu;
  return 1;
}

int32_t GaubenTransformHandle(GAUBE* g, float m11, float m12, float m21, float m22, float tx, float ty) {
  if (!bGaubenHandleGueltig(g)) return 0;
  GaubeAbbilden(g, m11, m12, m21, m22, tx, ty);
  return 1;
}

void GaubeAbbilden(GAUBE* g, float m11, float m12, float m21, float m22, float tx, float ty) {
  const double a = m11, b = m12, c = m21, d = m22;
  // A negative determinant means the mapping mirrors: a rotation gives 1, a flip of one axis -1.
  if (a * d - b * c < -1e-6) g->lSpiegeln = 2;
  g->dDachRichtung = 500.0;
  // Both old coordinates are kept, because dPosX is overwritten before dPosY is worked out from
  // it. A quarter turn (0, 1, -1, 0) with tx = 2 takes (300, 100) to (100, 300).
  const double x = g->dPosX, y = g->dPosY;
  g->dPosX = a * x + c * y + 100.0 * double(tx);
  g->dPosY = b * x + d * y + 100.0 * double(ty);
  alsGeaendertMarkieren(g);
}

int32_t GaubenSetzeAussenwandInfo(float dicke, int32_t modus, GAUBE* g) {
  if (!bGaubenHandleGueltig(g)) return 0;
  g->dAussenwanddicke = double(dicke) * 100;
  g->lAussenwandInfo = modus;
  alsGeaendertMarkieren(g);
  return 1;
}

// The dialog library's string id of a result code's text, 0 for none.
int32_t lGaubenFehlerTextId(int32_t code, int32_t fenster) {
  // Only code 4 depends on the window count, with one text for a single window and another for
  // several. Codes without an entry give 0, which bGaubenFehler takes as nothing to report.
  switch (code) {
    case 2: return 61862;
    case 3: return 61863;
    case 4: return fenster > 1 ? 61865 : 61864;
    case 5: return 61866;
    case 6: return 61867;
    case 7: return 61868;
    case 8: return 61871;
    case 9: return 61875;
    case 12: return 61869;
    case 13: return 61870;
    case 14: return 61877;
    case 15: return 61878;
    case 16: return 61879;
    case 17: return 61884;
    default: return 0;
  }
}

// Returns 1 when there is a message to show. Both texts are emptied first, so a caller that
// ignores a 0 still reads valid strings.
int32_t bGaubenFehler(GAUBE* g, int32_t titelId, char* titel, char* text) {
  if (titel) titel[0] = 0;
  if (text) text[0] = 0;
  if (!bGaubenHandleGueltig(g)) return 0;
  DACH_Struktur* d = dachVon(g);
  if (d) bDachBereit(d);
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  int32_t err = 0;
  GaubeBerechnen(g, &w, d, &err);
  GaubenFlaechenFreigeben(&w);
  // This err means the calculation itself failed; the result code to be reported is the record's
  // lFehler.
  if (err) return 0;
  const int32_t id = lGaubenFehlerTextId(g->lFehler, g->lAnzahlFenster);
  if (id == 0) return 0;
  // The string table's text where it has one, else the library's own.
  const char* t = LoadStringID(id);
  // Both in the family's CP1250, as the dialog shows them.
  if (text)
    textKopieren(text, t && *t ? t : plat::Utf8ToSingleByte(1250, cGaubenFehlerText(g->lFehler, g->lAnzahlFenster)).c_str());
  if (titel) textKopieren(titel, LoadStringID(titelId));
  return 1;
}

int32_t GaubenMsgTeilweiseAusserhalb(GAUBE* g) {
  if (!bGaubenHandleGueltig(g)) return 0;
  return bGaubeInnerhalbDachflaeche(g) ? 0 : 1;
}

// Answers 1 also where the test doesn't apply: no dormer, no live or ready roof, a terrace, or a
// failed calculation. Otherwise the parent's outline is mapped into the dormer's frame and the
// hole's points are tested against it.
int32_t bGaubeInnerhalbDachflaeche(GAUBE* g) {
  DACH_Struktur* d = g ? dachVon(g) : nullptr;
  if (!g || !d || g->lTyp == GAUBE_TERRASSE || !bDachBereit(d)) return 1;
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  int32_t err = 0;
  GaubeBerechnen(g, &w, d, &err);
  int32_t ergebnis = 1;
  tPolyListe ecken{};
  if (!err && g->lVaterFlaeche >= 0) {
    int32_t fehler = 0;
    DachFlaecheAlsPolyListe(g->lVaterFlaeche, d, &ecken, &fehler);
    for (int32_t k = 0; !fehler && k < ecken.lAnzahl; ++k) {
      const double p[3] = {ecken.pPunkte[k].dX, ecken.pPunkte[k].dY, 0};
      double q[3];
      GeoPunktTransformieren(p, &w.tWeltZuDormer, q);
      ecken.pPunkte[k].dX = q[0];
      ecken.pPunkte[k].dY = q[1];
    }
    const tGaubenFlaeche* loch = nullptr;
    for (int32_t i = 0; i < w.lAnzahl && !loch; ++i)
      if (w.pFlaechen[i].lArt == GF_LOCH && w.pFlaechen[i].lAnzahlPunkte > 0) loch = &w.pFlaechen[i];
    // The first two points of the hole aren't tested, nor are points at a height of 0.001 or less.
    // One point outside settles the answer and ends the loop.
    for (int32_t k = 2; !fehler && loch && k < loch->lAnzahlPunkte && ergebnis; ++k)
      if (loch->pAussen[k][2] > 0.001 && !bPunktInPolyListe(loch->pAussen[k], &ecken, 0.001)) ergebnis = 0;
  }
  PolyListeFreigeben(&ecken);
  GaubenFlaechenFreigeben(&w);
  return ergebnis;
}

int32_t GaubenHoleAnzahlCursorPunkte(int32_t typ, int32_t* minimum, int32_t* maximum) {
  // As an unsigned number a negative type becomes very large, so one comparison refuses both ends
  // of the range.
  if (uint32_t(typ) > 7u || !minimum || !maximum) return 0;
  *minimum = 1;
  *maximum = typ == 7 ? 3 : 2;
  return 1;
}

void GaubenSetTexture(int32_t typ, const char** namen, int32_t anzahl) {
  if (typ < 0 || typ > 7 || anzahl != 2 || !namen) return;
  // Both copies are made before the old names are released. A failed allocation thus leaves the
  // old pair in place, and names obtained from cGaubenTextur may be passed in.
  char* neu[2] = {str_alloc(namen[0] ? namen[0] : ""), str_alloc(namen[1] ? namen[1] : "")};
  if (!neu[0] || !neu[1]) {
    heap_free(neu[0]);
    heap_free(neu[1]);
    return;
  }
  for (int k = 0; k < 2; ++k) {
    heap_free(gTexturen[typ][k]);
    gTexturen[typ][k] = neu[k];
  }
}

// The table passes to the library: GaubenFreeAll frees each string up to the null entry and then
// the table, so all of it must come from the library's heap.
void GaubenInfosMerken(char** tabelle) { gTexte = tabelle; }

// The name stays the library's and is valid only until GaubenSetTexture replaces it or
// GaubenFreeAll runs.
const char* cGaubenTextur(int32_t typ, int32_t k) {
  return typ >= 0 && typ <= 7 && (k == 0 || k == 1) ? gTexturen[typ][k] : nullptr;
}

// The pointers are reset after freeing, so a second call finds nothing to free and new names can
// be set afterwards. Dormer records aren't touched.
void GaubenFreeAll(void) {
  if (gTexte) {
    for (char** t = gTexte; *t; ++t) heap_free(*t);
    heap_free(gTexte);
    gTexte = nullptr;
  }
  for (auto& slot : gTexturen)
    for (char*& name : slot) {
      heap_free(name);
      name = nullptr;
    }
}

}  // extern "C"

extern "C" {

// Replaces the roof's whole dormer list with copies; a count of 0 empties it. The copies belong to
// the roof and aren't registered as handles, while the caller's handles remain the caller's to
// free.
int32_t Dach32SetzeGauben(DACH_Struktur* roof, int32_t count, GAUBE* const* dormers) {
  if (!bDachGueltig(roof) || !roof->Gauben || count < 0 || (count > 0 && !dormers)) return 0;
  for (int32_t i = 0; i < count; ++i)
    if (!bGaubenHandleGueltig(dormers[i])) return 0;
  auto* neu = count > 0 ? static_cast<GAUBE**>(heap_calloc(size_t(count), sizeof(GAUBE*))) : nullptr;
  if (count > 0 && !neu) return 0;
  for (int32_t i = 0; i < count; ++i) {
    neu[i] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
    if (!neu[i]) {
      for (int32_t k = 0; k < i; ++k) heap_free(neu[k]);
      heap_free(neu);
      kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
      return 0;
    }
    std::memcpy(neu[i], dormers[i], sizeof(GAUBE));
    neu[i]->pDach = roof;
    dormers[i]->pDach = roof;
  }
  // The old list is released only from here on, when every copy exists, so a failed allocation
  // leaves it intact.
  DachGaubenListe* l = roof->Gauben;
  GaubenArbeitsdatenFreigeben(roof);
  for (int32_t i = 0; i < l->Anzahl; ++i) heap_free(l->Gauben[i]);
  heap_free(l->Gauben);
  l->Gauben = neu;
  l->Anzahl = count;
  roof->NeuBerechnen = 1;
  return 1;
}

// Hands out a registered copy that the caller must free. Changes to it reach the roof only through
// Dach32SetzeGauben.
int32_t Dach32HoleGaube(DACH_Struktur* roof, int32_t i, GAUBE** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!bDachGueltig(roof) || !roof->Gauben || i < 0 || i >= roof->Gauben->Anzahl) return 0;
  GAUBE* k = neuerSatz();
  if (!k) return 0;
  std::memcpy(k, roof->Gauben->Gauben[i], sizeof(GAUBE));
  k->pDach = roof;
  *out = k;
  return 1;
}

}  // extern "C"
