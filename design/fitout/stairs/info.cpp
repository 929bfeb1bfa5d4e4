// The stair dialogs' exchange record: a stair's values into the flat dialog
// record and back, the list of type names, the input sketches of each type,
// the plan polygon of polygonal and catalogue stairs, and the opening a
// stair cuts into the slab above in metres.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "polyspiral.h"
#include "stairs_intern.h"
#include "../stairmaker/kg_modell.h"
#include "treppeninfo.h"

namespace fitout {
namespace {

constexpr double kPi = std::numbers::pi;

// How a dialog field is held in the record: a double, a float or an int
// slot, and how it is rounded towards the dialog.
enum Art { D, F, I };
enum Runden { R2, R3, Roh, Ganz2, Ganz4 };  // -2, -3, as it is, counts
struct Feld {
  int32_t info;
  int32_t slot;  // -1: the run width field of the record
  Art art;
  Runden runden;
};

constexpr int32_t kLaufbreite = -1;

// The columns of each kind, towards the dialog (kinds 1 to 10).
const Feld kStraight[] = {{20, kLaufbreite, D, R2}, {32, 192, D, R2}, {36, 256, D, R2},
                          {40, 272, D, R2},         {60, 200, D, Roh}, {68, 352, D, R2},
                          {72, 360, D, R2},         {116, 248, D, Ganz4}};
const Feld kLPodest[] = {{20, kLaufbreite, D, R2}, {32, 192, D, R2}, {36, 280, D, R2},
                         {40, 312, D, R2},         {116, 264, D, Ganz2}, {120, 272, D, Ganz2}};
const Feld kUPodest[] = {{20, kLaufbreite, D, R2}, {24, 320, D, R2},    {32, 192, D, R2},
                         {36, 280, D, R2},         {40, 328, D, R2},    {116, 264, D, Ganz4},
                         {120, 272, D, Ganz4}};
const Feld kLWendel[] = {{20, kLaufbreite, D, R2}, {32, 200, D, R2}, {36, 280, D, R2},
                         {40, 328, D, R2},         {60, 208, D, R2}, {64, 216, D, R2},
                         {116, 272, D, Ganz4}};
const Feld kUWendel[] = {{20, kLaufbreite, D, R2}, {32, 200, D, R2}, {36, 288, D, R2},
                         {40, 336, D, R2},         {56, 216, D, R2}, {60, 208, D, R2},
                         {64, 224, D, R2},         {116, 280, D, Ganz4}};
const Feld kSpindel[] = {{20, kLaufbreite, D, R2}, {32, 200, D, R2}, {36, 288, D, R2},
                         {40, 304, D, R2},         {48, 208, D, R3}, {52, 376, D, R2},
                         {68, 216, D, R3},         {76, 400, D, R2}, {80, 416, D, R3},
                         {116, 280, D, Ganz4}};
const Feld kBogen[] = {{20, kLaufbreite, D, R2}, {32, 200, D, R2}, {36, 264, D, R2},
                       {40, 312, D, R2},         {48, 288, D, R3}, {52, 280, D, R2},
                       {116, 256, D, Ganz4}};
const Feld kRampe[] = {{12, 312, D, Ganz4}, {16, 320, D, Ganz4}, {20, kLaufbreite, D, R2},
                       {32, 304, D, R2},    {60, 224, D, R2},    {68, 192, D, R3},
                       {84, 208, D, R2},    {88, 216, D, R2},    {92, 248, D, R2},
                       {96, 256, D, R2},    {100, 264, D, R2},   {104, 280, D, R2},
                       {108, 288, D, R2},   {112, 296, D, R2}};
const Feld kPolygon[] = {{20, kLaufbreite, D, R2}, {32, 464, F, R2}, {36, 448, F, R2},
                         {40, 452, F, R2},         {60, 468, F, Roh}, {68, 436, F, R2},
                         {72, 440, F, R2},         {116, 444, I, Roh}};
const Feld kKatalog[] = {{32, 192, F, R2}, {36, 204, F, R2}, {40, 200, F, R2},
                         {116, 208, I, Roh}};

struct Spalte {
  const Feld* felder;
  int32_t n;
};
template <size_t N>
constexpr Spalte S(const Feld (&f)[N]) {
  return {f, static_cast<int32_t>(N)};
}
const Spalte kSpalten[11] = {{nullptr, 0},  S(kStraight), S(kLPodest), S(kUPodest),
                             S(kLWendel),   S(kUWendel),  S(kSpindel), S(kBogen),
                             S(kRampe),     S(kPolygon),  S(kKatalog)};

float& InfoF(TREPPEN_INFO* info, int32_t off) {
  return *reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(info) + off);
}
int32_t& InfoI(TREPPEN_INFO* info, int32_t off) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(info) + off);
}

double Lesen(const TREPPE* t, const Feld& f) {
  if (f.slot == kLaufbreite) return t->dLaufbreite;
  switch (f.art) {
    case D: return TreppeSlot(t, f.slot);
    case F: return TreppeSlotFloat(t, f.slot);
    case I: return TreppeSlotInt(t, f.slot);
  }
  return 0;
}

void Schreiben(TREPPE* t, const Feld& f, double v) {
  if (f.slot == kLaufbreite) {
    t->dLaufbreite = v;
    return;
  }
  switch (f.art) {
    case D: TreppeSlotSetzen(t, f.slot, v); break;
    case F: TreppeSlotFloatSetzen(t, f.slot, static_cast<float>(v)); break;
    case I: TreppeSlotIntSetzen(t, f.slot, static_cast<int32_t>(v)); break;
  }
}

bool IstZahl(int32_t info) { return info == 12 || info == 16 || info == 116 || info == 120; }

// The field of the record, towards the dialog, with its rounding.
void ZumDialog(const TREPPE* t, const Feld& f, TREPPEN_INFO* info) {
  const double v = Lesen(t, f);
  switch (f.runden) {
    case R2: InfoF(info, f.info) = static_cast<float>(pround(v, -2)); return;
    case R3: InfoF(info, f.info) = static_cast<float>(pround(v, -3)); return;
    case Roh:
      if (IstZahl(f.info))
        InfoI(info, f.info) = static_cast<int32_t>(v);
      else
        InfoF(info, f.info) = static_cast<float>(v);
      return;
    case Ganz2: InfoI(info, f.info) = static_cast<int32_t>(std::trunc(pround(v, -2))); return;
    case Ganz4:
      InfoI(info, f.info) =
          static_cast<int32_t>(std::trunc(f.info == 12 || f.info == 16 ? v + 0.0001 : v));
      return;
  }
}

// The dialog's value of a field as the record takes it.
double VomDialog(const TREPPEN_INFO* info, int32_t off) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(info) + off;
  if (IstZahl(off)) {
    int32_t v;
    std::memcpy(&v, b, sizeof v);
    return v;
  }
  float v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

// The record takes the dialog's value of each listed field.
void Uebernehmen(TREPPE* t, const TREPPEN_INFO* info, const Spalte& s,
                 std::initializer_list<int32_t> infos) {
  for (int32_t off : infos)
    for (int32_t k = 0; k < s.n; ++k)
      if (s.felder[k].info == off) Schreiben(t, s.felder[k], VomDialog(info, off));
}

int32_t TypCode(const TREPPE* t) {
  const bool holz = t->lBauart == 2, massiv = t->lBauart == 4;
  auto paar = [&](int32_t a, int32_t b) { return holz ? a : massiv ? b : -1; };
  switch (t->lTreppenart) {
    case 1: return paar(0, 1);
    case 2: return paar(2, 3);
    case 3: return paar(4, 5);
    case 4: return paar(6, 7);
    case 5: return paar(10, 11);
    case 6: return holz || massiv ? 12 : -1;
    case 7: return paar(8, 9);
    case 8: return 13;
    case 9: return paar(14, 15);
    case 10: return TreppeSlotInt(t, 328) == 1 ? 17 : 16;
    default: return -1;
  }
}

// In float, as the dialog holds its values.
bool Anders(double a, float b, double tolerance) {
  return std::fabs(static_cast<float>(a) - b) > static_cast<float>(tolerance);
}

bool GeradeZurTreppe(TREPPE* t, TREPPEN_INFO* info) {
  const Spalte& s = kSpalten[1];
  const double alterGang = TreppeSlot(t, 256), alterWinkel1 = TreppeSlot(t, 352),
               alterWinkel2 = TreppeSlot(t, 360);
  Uebernehmen(t, info, s, {20, 32, 68, 72});
  const double n = std::trunc(TreppeSlot(t, 248));
  if (Anders(alterGang, info->Auftritt, 0.055) && !Anders(alterWinkel1, info->WinkelAntritt, 0.055) &&
      !Anders(alterWinkel2, info->WinkelAustritt, 0.055)) {
    TreppeSlotSetzen(t, 256, info->Auftritt);
    TreppeSlotSetzen(t, 200, (n - 1) * info->Auftritt);
    MittellinieAusLauflaenge(t);
    info->LaengeAntritt = static_cast<float>(TreppeSlot(t, 200));
  }
  // A new riser count over the same run length changes the going; one
  // riser has no going to share.
  if (Anders(n, static_cast<float>(info->Steigungen), 0.055) &&
      !Anders(TreppeSlot(t, 256), info->Auftritt, 0.055) && info->Steigungen >= 2) {
    const double g = TreppeSlot(t, 200) / (info->Steigungen - 1);
    TreppeSlotSetzen(t, 256, g);
    info->Auftritt = static_cast<float>(g);
  }
  Uebernehmen(t, info, s, {116, 36, 60});
  // The rise is the climb shared by the risers, as the flight is built: a
  // new height (a storey's) or count gives a new rise, which the dialog and
  // the step check then read (16 risers over 268 cm rise 16.75 cm each).
  // The written exchange for the straight stair sets height, going, count
  // and run length but leaves the rise until the flight is built again, so
  // the dialog showed the old stair's rise against the new height.
  if (std::trunc(TreppeSlot(t, 248)) >= 1) TreppeSlotSetzen(t, 272, GeradeSteigung(t));
  return true;
}

// The L (kind 4) and U (kind 5) winder stairs: a going changed alone keeps
// the legs whole goings long, a leg changed alone gives a new going.
bool WendelZurTreppe(TREPPE* t, TREPPEN_INFO* info) {
  const bool L = t->lTreppenart == 4;
  const int32_t gSlot = L ? 280 : 288, l1 = 208, l2 = L ? 216 : 224, nSlot = L ? 272 : 280;
  t->dLaufbreite = info->Laufbreite;
  TreppenBreitenAbgleichen(t);
  TreppeSlotSetzen(t, 200, info->Hoehe);
  const bool gang = Anders(TreppeSlot(t, gSlot), info->Auftritt, 0.055);
  const bool bein1 = Anders(TreppeSlot(t, l1), info->LaengeAntritt, 0.055);
  const bool bein2 = Anders(TreppeSlot(t, l2), info->LaengeAustritt, 0.055);
  const bool mitte = !L && Anders(TreppeSlot(t, 216), info->Breite, 0.055);
  const bool zahl = Anders(TreppeSlot(t, nSlot), static_cast<float>(info->Steigungen), 0.01);
  if (gang && !bein1 && !bein2 && !mitte && !zahl) {
    TreppeSlotSetzen(t, l1, info->LaengeAntritt);
    TreppeSlotSetzen(t, l2, info->LaengeAustritt);
    TreppeSlotSetzen(t, gSlot, info->Auftritt);
    if (!(t->ulFlags & TREPPE_ERZEUGT)) {
      const double v = L ? LPodestLaufLaenge1(t) : UPodestLaufLaenge1(t);
      TreppeSlotSetzen(t, l2, v);
      info->LaengeAustritt = static_cast<float>(v);
    } else {
      const double v = L ? LPodestLaufLaenge2(t) : UPodestLaufLaenge2(t);
      TreppeSlotSetzen(t, l1, v);
      info->LaengeAntritt = static_cast<float>(v);
    }
  } else if (bein2 && !bein1) {
    TreppeSlotSetzen(t, l2, info->LaengeAustritt);
    info->Auftritt = static_cast<float>(L ? LPodestLaufGang(t) : UPodestLaufGang(t));
  } else if (bein1 && !bein2) {
    TreppeSlotSetzen(t, l1, info->LaengeAntritt);
    info->Auftritt = static_cast<float>(L ? LPodestLaufGang(t) : UPodestLaufGang(t));
  }
  TreppeSlotSetzen(t, gSlot, info->Auftritt);
  TreppeSlotSetzen(t, l1, info->LaengeAntritt);
  TreppeSlotSetzen(t, l2, info->LaengeAustritt);
  TreppeSlotSetzen(t, nSlot, info->Steigungen);
  if (!L) TreppeSlotSetzen(t, 216, info->Breite);
  return true;
}

// The dialog's field refreshed from the record, rounded as towards the
// dialog.
void Auffrischen(const TREPPE* t, TREPPEN_INFO* info, const Spalte& s,
                 std::initializer_list<int32_t> infos) {
  for (int32_t off : infos)
    for (int32_t k = 0; k < s.n; ++k)
      if (s.felder[k].info == off) ZumDialog(t, s.felder[k], info);
}

double Gekappt(double winkel) { return winkel < 5 ? 5 : winkel >= 360 ? 360 : winkel; }

// The spiral stair (kind 6): a changed run width widens the outer circle by
// as much; otherwise the first changed value among going, risers, outer
// radius, sweep and spindle leads, and the walking line follows it.
bool SpindelZurTreppe(TREPPE* t, TREPPEN_INFO* info) {
  const Spalte& s = kSpalten[6];
  int32_t error = 0;
  auto vorbereiten = [&] {
    SpindelTreppeVorbereiten(t, &error);
    return error == 0;
  };
  const bool hoeheNeu = Anders(TreppeSlot(t, 200), info->Hoehe, 0.0055);
  TreppeSlotSetzen(t, 200, info->Hoehe);
  if (Anders(t->dLaufbreite, info->Laufbreite, 0.001)) {
    const double r = TreppeSlot(t, 376) + (info->Laufbreite - t->dLaufbreite);
    TreppeSlotSetzen(t, 376, r);
    info->Aussenradius = static_cast<float>(r);
    t->dLaufbreite = info->Laufbreite;
    TreppenBreitenAbgleichen(t);
    if (!vorbereiten()) return false;
    Auffrischen(t, info, s, {20, 36, 48, 52});
  } else if (Anders(TreppeSlot(t, 288), info->Auftritt, 0.0055) &&
             !Anders(TreppeSlot(t, 208), info->Bogenwinkel, 0.0055)) {
    TreppeSlotSetzen(t, 288, info->Auftritt);
    const double n = std::max(2.0, TreppeSlot(t, 280));
    TreppeSlotSetzen(t, 280, n);
    TreppeSlotSetzen(t, 192, (n - 1) * info->Auftritt);
    const double rw = TreppeSlot(t, 232);
    if (rw > 1e-9) TreppeSlotSetzen(t, 208, TreppeSlot(t, 192) * 180 / (rw * kPi));
    if (!vorbereiten()) return false;
    Auffrischen(t, info, s, {36, 48});
  } else if (Anders(TreppeSlot(t, 280), static_cast<float>(info->Steigungen), 0.055)) {
    const double n = info->Steigungen;
    TreppeSlotSetzen(t, 280, n);
    if (n > 1) {
      TreppeSlotSetzen(t, 288, TreppeSlot(t, 192) / (n - 1));
      TreppeSlotSetzen(t, 304, TreppeSlot(t, 200) / n);
    }
    if (!vorbereiten()) return false;
    Auffrischen(t, info, s, {36, 48});
    info->Steigung = static_cast<float>(TreppeSlot(t, 304));
  } else if (Anders(TreppeSlot(t, 376), info->Aussenradius, 0.0055)) {
    const double kleinster = TreppeSlot(t, 400) / 2 + 15;
    if (info->Aussenradius < kleinster) info->Aussenradius = static_cast<float>(kleinster);
  } else if (Anders(TreppeSlot(t, 208), info->Bogenwinkel, 0.0055)) {
    info->Bogenwinkel = static_cast<float>(Gekappt(info->Bogenwinkel));
    TreppeSlotSetzen(t, 208, info->Bogenwinkel);
    if (!vorbereiten()) return false;
    Auffrischen(t, info, s, {20, 36, 48});
  } else if (Anders(TreppeSlot(t, 400), info->Spindeldurchmesser, 0.0055)) {
    const double r = TreppeSlot(t, 376) + (info->Spindeldurchmesser - TreppeSlot(t, 400)) / 2;
    TreppeSlotSetzen(t, 400, info->Spindeldurchmesser);
    TreppeSlotSetzen(t, 376, r);
    info->Aussenradius = static_cast<float>(r);
    TreppenBreitenAbgleichen(t);
    if (!vorbereiten()) return false;
    Auffrischen(t, info, s, {20, 36, 48});
  }
  Uebernehmen(t, info, s, {20, 36, 116, 52, 48, 68, 76, 80});
  // A new height alone leaves the rule's rise (slot 304) as it was, and the
  // dialog's read-only rise and step measure then show the old stair's. The
  // rise is the height shared by the risers, so it follows the height here
  // as it follows a new riser count above.
  const double n = TreppeSlot(t, 280);
  if (hoeheNeu && n >= 1) TreppeSlotSetzen(t, 304, TreppeSlot(t, 200) / n);
  return true;
}

// The curved stair (kind 7): a changed run width is prepared at once;
// otherwise the first changed value among going, risers, radius and sweep
// leads.
bool BogenZurTreppe(TREPPE* t, TREPPEN_INFO* info) {
  const Spalte& s = kSpalten[7];
  TreppeSlotSetzen(t, 200, info->Hoehe);
  if (Anders(t->dLaufbreite, info->Laufbreite, 0.01)) {
    t->dLaufbreite = info->Laufbreite;
    TreppenBreitenAbgleichen(t);
    int32_t error = 0;
    BogenTreppeVorbereiten(t, &error);
    if (error) return false;
  } else if (Anders(TreppeSlot(t, 264), info->Auftritt, 0.055) &&
             !Anders(TreppeSlot(t, 288), info->Bogenwinkel, 0.055)) {
    TreppeSlotSetzen(t, 264, info->Auftritt);
    const double n = std::max(2.0, TreppeSlot(t, 256));
    TreppeSlotSetzen(t, 256, n);
    TreppeSlotSetzen(t, 192, (n - 1) * info->Auftritt);
    const double rw = TreppeSlot(t, 400);
    if (rw > 1e-9) {
      const double winkel = TreppeSlot(t, 192) * 180 / (rw * kPi);
      TreppeSlotSetzen(t, 288, winkel);
      info->Bogenwinkel = static_cast<float>(winkel);
    }
  } else if (Anders(TreppeSlot(t, 256), static_cast<float>(info->Steigungen), 0.055)) {
    TreppeSlotSetzen(t, 256, info->Steigungen);
  } else if (Anders(TreppeSlot(t, 280), info->Aussenradius, 0.055)) {
    const double kleinster = TreppeSlot(t, 248) + 15;
    if (info->Aussenradius < kleinster) info->Aussenradius = static_cast<float>(kleinster);
  } else if (Anders(TreppeSlot(t, 288), info->Bogenwinkel, 0.055)) {
    info->Bogenwinkel = static_cast<float>(Gekappt(info->Bogenwinkel));
  }
  Uebernehmen(t, info, s, {20, 36, 116, 52, 48});
  return true;
}

// The kind's values from the dialog record; false when the kind cannot
// take them.
bool ZurTreppe(TREPPE* t, TREPPEN_INFO* info) {
  t->dNiveauAntritt = info->Niveau;
  const int32_t art = t->lTreppenart;
  if (art < 1 || art > 10) return false;
  const Spalte& s = kSpalten[art];
  switch (art) {
    case 1: return GeradeZurTreppe(t, info);
    case 2: Uebernehmen(t, info, s, {20, 32, 116, 120, 36}); return true;
    case 3: Uebernehmen(t, info, s, {20, 32, 116, 120, 36, 24}); return true;
    case 4:
    case 5: return WendelZurTreppe(t, info);
    case 8:
      Uebernehmen(t, info, s,
                  {20, 12, 16, 32, 60, 68, 84, 88, 92, 96, 100, 104, 108, 112});
      return true;
    case 6: return SpindelZurTreppe(t, info);
    case 7: return BogenZurTreppe(t, info);
    case 9: Uebernehmen(t, info, s, {20, 68, 72, 116, 32}); return true;
    case 10: Uebernehmen(t, info, s, {32}); return true;
    default: return false;
  }
}

struct Skizze {
  int32_t n, a, b;
  int32_t bedarf;  // the points a caller must have room for
  float p[27][2];
};

// The sketch of a type; false for the types without one.
bool SkizzeHolen(int32_t typ, Skizze* k) {
  auto setzen = [k](std::initializer_list<std::initializer_list<float>> pts, int32_t a,
                    int32_t b) {
    k->n = 0;
    for (const auto& q : pts) {
      k->p[k->n][0] = q.begin()[0];
      k->p[k->n++][1] = q.begin()[1];
    }
    k->a = a;
    k->b = b;
  };
  auto punkt = [k](double x, double y) {
    k->p[k->n][0] = static_cast<float>(x);
    k->p[k->n++][1] = static_cast<float>(y);
  };
  const double g = kGrad;
  switch (typ) {
    case 0:
    case 1:
      setzen({{0, 0}, {0, 4}, {1.2f, 4}, {1.2f, 0}, {0, 0},
              {0.6f, 0}, {0.6f, 4}, {0.4f, 3.4f}, {0.8f, 3.4f}, {0.6f, 4}}, 5, 5);
      return true;
    case 2:
    case 3:
      setzen({{3, 0}, {3, 3}, {0, 3}, {0, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}, {3, 0},
              {2.25f, 0}, {2.25f, 2.25f}, {0, 2.25f}, {0.6f, 2.85f}, {0.6f, 1.65f},
              {0, 2.25f}}, 7, 6);
      return true;
    case 4:
    case 5:
    case 10:
    case 11:
      setzen({{3, 0}, {3, 3}, {0, 3}, {0, 0}, {1.2f, 0}, {1.2f, 1.5f}, {1.8f, 1.5f},
              {1.8f, 0}, {3, 0}, {2.4f, 0}, {2.4f, 2.25f}, {0.6f, 2.25f}, {0.6f, 0},
              {0.15f, 0.6f}, {1.05f, 0.6f}, {0.6f, 0}}, 9, 7);
      return true;
    case 6:
    case 7:
      setzen({{3, 0}, {3, 3}, {0, 3}, {0, 1.5f}, {1.5f, 1.5f}, {1.5f, 0}, {3, 0},
              {2.25f, 0}, {2.25f, 1.65f}, {1.65f, 2.25f}, {0, 2.25f}, {0.6f, 2.85f},
              {0.6f, 1.65f}, {0, 2.25f}}, 7, 7);
      return true;
    case 8:
    case 9: {
      k->n = 0;
      for (int i = 0; i <= 6; ++i)
        punkt(2.8 * std::cos((90 - 15 * i) * g) - 4, 2.8 * std::sin((90 - 15 * i) * g));
      for (int i = 0; i <= 6; ++i) punkt(4 * std::cos(15 * i * g) - 4, 4 * std::sin(15 * i * g));
      punkt(k->p[0][0], k->p[0][1]);
      for (int i = 0; i <= 6; ++i)
        punkt(3.4 * std::cos(15 * i * g) - 4, 3.4 * std::sin(15 * i * g));
      const double W = k->p[k->n - 1][0], V = k->p[k->n - 1][1];
      punkt(W + 0.3, V - 0.3);
      punkt(W + 0.3, V + 0.3);
      punkt(W, V);
      k->a = 15;
      k->b = 10;
      return true;
    }
    case 12: {
      k->n = 0;
      for (int i = 0; i <= 10; ++i)
        punkt(1.2 * std::cos((30 * i - 60) * g) - 2.4, 1.2 * (std::sin((30 * i - 60) * g) + 1));
      punkt(-2.4, 1.2);
      punkt(k->p[0][0], k->p[0][1]);
      for (int i = 0; i <= 10; ++i)
        punkt(0.6 * std::cos((30 * i - 60) * g) - 2.4, 0.6 * std::sin((30 * i - 60) * g) + 1.2);
      const double W = k->p[k->n - 1][0], V = k->p[k->n - 1][1];
      punkt(W + 0.3 * std::cos(105 * g), V + 0.3 * std::sin(105 * g));
      punkt(W + 0.3 * std::cos(165 * g), V + 0.3 * std::sin(165 * g));
      punkt(W, V);
      k->a = 13;
      k->b = 14;
      return true;
    }
    case 13:
      // The ramp's sketch asks room for ten points and draws eight.
      setzen({{0, 0}, {0, 4}, {1.2f, 4}, {1.2f, 0}, {0, 0}, {0, 0}, {0.6f, 4}, {1.2f, 0}}, 5,
             3);
      k->bedarf = 10;
      return true;
    default: return false;
  }
}

}  // namespace
}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t Treppen32EvalInfo(TREPPE* t, TREPPEN_INFO* info, int32_t direction) {
  if (!t || !info) return 0;
  const int32_t art = t->lTreppenart;
  if (direction != 0) {
    std::memset(info, 0, sizeof *info);
    info->Niveau = static_cast<float>(pround(t->dNiveauAntritt, -2));
    info->Dialogtyp = TypCode(t);
    if (art >= 1 && art <= 10)
      for (int32_t k = 0; k < kSpalten[art].n; ++k) ZumDialog(t, kSpalten[art].felder[k], info);
    // The step (2 rise + going) of every kind, the catalogue's stairs too:
    // their dialog shows it beside the rise and the going. The written
    // exchange returns for the catalogue kind before the step measure is
    // computed, which left its dialog showing "Krok: 0 mm".
    info->Schrittmass = 2 * info->Steigung + info->Auftritt;
    if (art == 10) return 1;
    const bool links = t->GelaenderLinks.lArt != 0, rechts = t->GelaenderRechts.lArt != 0;
    info->Gelaender = (rechts ? 1 : 0) + (links ? 2 : 0);
    info->RundePfosten = t->GelaenderLinks.lStabForm == 1 ? 0 : 1;
    info->Optimal = (t->ulFlags & TREPPE_NEU_EINPASSEN) ? 1 : 0;
    return 1;
  }
  if (!ZurTreppe(t, info) && art >= 1 && art <= 10) return 0;
  if (art == 10) return 1;
  if (info->Optimal)
    t->ulFlags |= TREPPE_NEU_EINPASSEN;
  else
    t->ulFlags &= ~TREPPE_NEU_EINPASSEN;
  if (art != 9)
    t->GelaenderLinks.lStabForm = t->GelaenderRechts.lStabForm = info->RundePfosten == 0 ? 1 : 2;
  const int32_t seiten = info->Gelaender;
  t->GelaenderRechts.lArt = seiten == 1 || seiten == 3 ? 2 : 0;
  t->GelaenderLinks.lArt = seiten == 2 || seiten == 3 ? 2 : 0;
  return 1;
}

FO_EXPORT int32_t Treppen32HoleTypenInfo(int32_t* count, char* text, int32_t size) {
  if (count) *count = 18;
  if (!text || size < 1) return 0;
  text[0] = 0;
  int32_t used = 0;
  for (int32_t typ = 0; typ < 18; ++typ) {
    const char* name = LoadStringID(TreppenTypNameId(typ));
    const int32_t n = str_len(name);
    // Only whole names: a list cut inside a name would read as another.
    if (used + n + 1 >= size) return 0;
    std::memcpy(text + used, name, static_cast<size_t>(n));
    text[used + n] = '|';
    used += n + 1;
    text[used] = 0;
  }
  return 1;
}

FO_EXPORT int32_t Treppen32GetCursorInfo(int32_t typ, int32_t* a, int32_t* b, int32_t* c) {
  int32_t v[3] = {0, 0, 0};
  int32_t ok = 1;
  if (typ >= 0 && typ <= 13)
    v[0] = 3, v[1] = 3, v[2] = 1;
  else if (typ == 14 || typ == 15)
    v[0] = 2, v[1] = 30, v[2] = 0;
  else if (typ == 16 || typ == 17)
    v[0] = 2, v[1] = 4, v[2] = 2;
  else
    ok = 0;
  if (a) *a = v[0];
  if (b) *b = v[1];
  if (c) *c = v[2];
  return ok;
}

FO_EXPORT int32_t Treppen32FuelleCursor(int32_t typ, int32_t* pointCount, int32_t* polylineCount,
                                        int32_t* polylineSizes, float* points) {
  if (typ >= 14 && typ <= 17) return 1;
  Skizze k{};
  if (!SkizzeHolen(typ, &k) || !pointCount) return 0;
  const int32_t bedarf = k.bedarf > 0 ? k.bedarf : k.n;
  if (!points) {
    *pointCount = bedarf;
    return 1;
  }
  if (*pointCount < bedarf) return 0;
  std::memcpy(points, k.p, sizeof(float) * 2 * static_cast<size_t>(k.n));
  if (polylineCount) *polylineCount = 2;
  if (polylineSizes) {
    polylineSizes[0] = k.a;
    polylineSizes[1] = k.b;
    polylineSizes[2] = 0;
  }
  return 1;
}

FO_EXPORT int32_t Treppen32FuelleCursorPoly(TREPPE* t, int32_t* points, int32_t* parts,
                                            int32_t* partSizes, float* xy, int32_t mode) {
  if (!t) return 0;
  if (t->lTreppenart == 9) {
    if (!PolygonTreppeCursorFuellen(t, points, parts, partSizes, xy, mode)) return 0;
    // A plan of some length gets its steps anew.
    if (TreppeSlotFloat(t, 468) > 10) {
      TreppeSlotIntSetzen(t, 444, 0);
      int32_t error = 0;
      TreppeBerechnen(t, &error);
    }
    return 1;
  }
  if (t->lTreppenart == 10)
    return KenngottCursorFuellen(t, points, parts, partSizes, xy);
  return 0;
}

FO_EXPORT int32_t Treppen32SetPolygon(TREPPE* t, int32_t mode, int32_t n, const float* p) {
  if (!t || n < 2 || !p) return 0;
  if (t->lTreppenart == 9) {
    const int32_t m = n > 30 ? 30 : n;
    for (int32_t i = 0; i < m; ++i) {
      TreppeSlotFloatSetzen(t, 196 + 4 * i, p[2 * i] * 100);
      TreppeSlotFloatSetzen(t, 316 + 4 * i, p[2 * i + 1] * 100);
    }
    TreppeSlotIntSetzen(t, 192, m);
    TreppeSlotIntSetzen(t, 460, mode < 0 || mode > 2 ? 0 : mode);
    // The walking length, going and rise follow the new plan.
    PolygonTreppePruefen(t);
    return 1;
  }
  if (t->lTreppenart != 10) return 0;
  TreppeSlotFloatSetzen(t, 288, p[0] * 100);
  TreppeSlotFloatSetzen(t, 292, p[2] * 100);
  TreppeSlotFloatSetzen(t, 296, p[1] * 100);
  TreppeSlotFloatSetzen(t, 300, p[3] * 100);
  if (mode != TreppeSlotInt(t, 308)) {
    int32_t toggle = TreppeSlotInt(t, 304) + 1;
    if (toggle > 1) toggle = 0;
    TreppeSlotIntSetzen(t, 304, toggle);
  }
  TreppeSlotIntSetzen(t, 320, n > 2 ? 3 : n);
  if (n > 2) {
    const double dx = p[2] - p[0], dy = p[3] - p[1], L = std::hypot(dx, dy);
    if (L > 1e-6) {
      // The third point's distance from the first segment, turned onto it.
      const double d = (-(p[4] - p[0]) * dy + (p[5] - p[1]) * dx) / L;
      TreppeSlotIntSetzen(t, 284, d >= -1e-6 ? 1 : 0);
    }
  }
  TreppeSlotIntSetzen(t, 308, mode);
  return 1;
}

FO_EXPORT int32_t Treppen32GetPolygon(TREPPE* t, int32_t* mode, int32_t* n, float* p) {
  if (mode) *mode = 0;
  if (n) *n = 0;
  if (!t || !n) return 0;
  if (t->lTreppenart == 9) {
    const int32_t m = TreppeSlotInt(t, 192);
    *n = m;
    if (!p) return 1;
    if (m < 1 || m > 30) return 0;
    if (mode) *mode = TreppeSlotInt(t, 460);
    for (int32_t i = 0; i < m; ++i) {
      p[2 * i] = TreppeSlotFloat(t, 196 + 4 * i) * 0.01f;
      p[2 * i + 1] = TreppeSlotFloat(t, 316 + 4 * i) * 0.01f;
    }
    return 1;
  }
  if (t->lTreppenart != 10) return 0;
  const int32_t art = TreppeSlotInt(t, 320);
  *n = art > 2 ? 3 : 2;
  if (!p) return 1;
  if (mode) *mode = TreppeSlotInt(t, 304);
  p[0] = TreppeSlotFloat(t, 288) * 0.01f;
  p[2] = TreppeSlotFloat(t, 292) * 0.01f;
  p[1] = TreppeSlotFloat(t, 296) * 0.01f;
  p[3] = TreppeSlotFloat(t, 300) * 0.01f;
  if (art == 3) {
    p[4] = TreppeSlotFloat(t, 312) * 0.01f;
    p[5] = TreppeSlotFloat(t, 316) * 0.01f;
  }
  return 1;
}

FO_EXPORT int32_t Treppen32TestTreppeTypPolyOK(TREPPE* t) {
  if (!t) return 1;
  if (t->lTreppenart == 9) return PolygonTreppePruefen(t);
  return 0;
}

FO_EXPORT int32_t Treppen32HoleOeffnung(TREPPE* t, TREPPEN_OEFFNUNG* o) {
  if (!o) return 0;
  std::memset(o, 0, sizeof *o);
  OEFFNUNG umriss{};
  if (!HoleTreppenOeffnung(t, &umriss)) return 0;
  if (umriss.lAnzahl > 0 && umriss.pPunkte) {
    auto* p = static_cast<TREPPEN_OEFFNUNG_PUNKT*>(
        heap_calloc(static_cast<size_t>(umriss.lAnzahl), sizeof(TREPPEN_OEFFNUNG_PUNKT)));
    if (!p) {
      EndeOeffnung(&umriss);
      return 0;
    }
    o->lAnzahl = umriss.lAnzahl;
    o->pPunkte = p;
    o->fTiefe = umriss.fTiefe * 0.01f;
    for (int32_t i = 0; i < umriss.lAnzahl; ++i) {
      p[i].x = umriss.pPunkte[i].x * 0.01f;
      p[i].y = umriss.pPunkte[i].y * 0.01f;
      p[i].mark = umriss.pPunkte[i].lMarke > 0 ? 1 : 0;
    }
  }
  EndeOeffnung(&umriss);
  return 1;
}

FO_EXPORT int32_t Treppen32GibOeffnungFrei(TREPPEN_OEFFNUNG* o) {
  if (!o) return 1;
  if (o->pPunkte) heap_free(o->pPunkte);
  o->pPunkte = nullptr;
  o->lAnzahl = 0;
  o->fTiefe = 0;
  return 1;
}

}  // extern "C"
