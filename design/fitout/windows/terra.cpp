// The Terra window (kind 6): a base element with an optional parapet
// element below and an optional top light above (straight, arched or
// pointed), glazing bars in each, transoms between them.
#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace fitout {
namespace {

// Degrees per radian: multiplying turns an atan2 or atan result into degrees, dividing prepares an
// angle for sin and cos. The mitre angles FK_dGWinkelLinks and FK_dGWinkelRechts go into std::tan
// as they are, so the record holds them in radians.
constexpr double kGrad = 180 / std::numbers::pi;
const char* const kQuelle = "fensTerra";

void Meldung(const char* text, int32_t line) { kq_message(text, 0, 0, kQuelle, line); }

// Distances by which the outline's edges are moved outwards, in the order left, right, top,
// bottom. The brace initialisers depend on this order.
struct Rebates {
  double eL, eR, eO, eU;
};

// What the outline builder leaves for the top light's bars.
struct Bogen {
  int32_t n = 0;            // segments (0: no arch)
  double cx = 0, cy = 0, R = 0;
  double start = 0, step = 0;  // degrees
  double H = 0;             // straight side height
};

// Builds the outline at depth d in the wall as a counter-clockwise list: bottom corner at x = oL,
// up that side, over the top, down the other side to x = oL - W. "Left" is therefore the side with
// the larger x. It also writes to the record: the frame's width and thickness are copied from the
// FV_TE fields, and a too large rise of form 9 is cut back. The three output pointers may be null.
bool TerraOutlineIntern(double d, const Rebates& e, FENSTER_KONSTRUKTION* r,
                        FENSTER_PUNKTLISTE* target, double* outH, double* outE, Bogen* bogen) {
  r->FK_dRahmenBreite = r->FV_TE_dRahmenBreite;
  r->FK_dRahmenDicke = r->FV_TE_dRahmenDicke;
  double H = r->FV_TE_dHoeheBasisElement;
  if (r->FV_TE_lMitBruestungsElement == 1) H += r->FV_TE_dHoeheBruestungsElement;
  double E = 0;
  int32_t n = 0;
  // A splayed side moves by tan(angle) times the depth, so the same record gives a different width
  // W at each depth.
  const double oL = r->FK_lMitGehrungLinks == 1 ? std::tan(r->FK_dGWinkelLinks) * d : 0;
  const double oR = r->FK_lMitGehrungRechts == 1 ? std::tan(r->FK_dGWinkelRechts) * d : 0;
  const double W = r->FV_TE_dBreite + oL + oR;
  if (r->FV_TE_lMitOberlicht == 1) {
    H += r->FV_TE_dHoeheOberlicht;
    if (r->FV_TE_lOberlichtFormTyp == 9) {
      // A round top is at most a semicircle. The limit is written back to the record, so later
      // steps read the reduced rise.
      if (r->FV_TE_dStichOberlicht > r->FV_TE_dBreite / 2)
        r->FV_TE_dStichOberlicht = r->FV_TE_dBreite / 2;
      if (r->FV_TE_dStichOberlicht > kEps) n = Anzahl(r->FV_TE_lAnzahlSegmente);
    } else if (r->FV_TE_lOberlichtFormTyp == 8) {
      if (r->FV_TE_dStichOberlicht > kEps) n = 2;
    }
  }
  // W includes the splay and can differ from FV_TE_dBreite, so the rise is limited again here, for
  // this outline only.
  const double s = std::fmin(r->FV_TE_dStichOberlicht, W / 2);
  double sill = r->FK_lMitFensterbank == 1 ? r->FK_FBI_dDicke : 0;
  const double rb = r->FK_dRahmenBreite;
  double th = 0;
  // Half the arc's opening angle in degrees. For W = 100 and s = 25 it is 2 * atan(0.5) = 53.13,
  // and the radius below becomes 100 / (2 * 0.8) = 62.5.
  if (n >= 1) th = 2 * std::atan(2 * s / W) * kGrad;
  // The corner where the top meets a side: a frame member must fit below.
  const double ecke = n >= 1 ? (90 + th - th / n) / 2 : 45;
  // Smallest straight height that still holds the frame member at the corner. Without an arch ecke
  // is 45, so rb = 7, eO = 0 and a sill of 3 give 7 + 3 + 1 + 7 = 18. A straight height of 10 is
  // then raised to 18 and E reports the 8 that were added.
  const double m = (rb - e.eO + sill) + 1 + pround(std::tan(ecke / kGrad) * rb, 0);
  if (H < m) {
    E = m - H;
    H = m;
  }
  // At most n + 3 points are written: two bottom corners, two upper corners and n - 1 points
  // inside the arch.
  auto* p = static_cast<RohPunkt*>(heap_calloc(static_cast<size_t>(n + 5), sizeof(RohPunkt)));
  if (!p) {
    Meldung("Chyba!", __LINE__);
    return false;
  }
  int32_t k = 0;
  p[k++] = {oL, 0, 0, e.eL};
  if (H > kEps) {
    p[k++] = {oL, H, 0, e.eO};
  } else {
    // Without a straight side the first bottom corner is also where the top begins, so its
    // outgoing edge takes the top's extension instead of the side's.
    p[0].ext = e.eO;
    p[0].flag = n > 3 ? 1 : 0;
  }
  Bogen b;
  b.H = H;
  if (n >= 1) {
    b.n = n;
    b.R = W / (2 * std::sin(th / kGrad));
    b.cx = oL - W / 2;
    b.cy = H + s - b.R;
    b.start = 90 - th;
    // The arc runs from 90 - th to 90 + th degrees, from larger to smaller x. Its two ends are the
    // corners, so the loop places only the points between them. With n = 2, the pointed form, that
    // is one point at 90 degrees: the apex at height H + s.
    b.step = 2 * th / n;
    for (int32_t i = 1; i < n; ++i) {
      const double a = (b.start + i * b.step) / kGrad;
      p[k++] = {b.cx + b.R * std::cos(a), b.cy + b.R * std::sin(a), n > 3 ? 1 : 0, e.eO};
    }
  }
  if (H > kEps) p[k++] = {oL - W, H, 0, e.eR};
  p[k++] = {oL - W, 0, H > kEps ? 1 : 0, e.eU};
  // The extensions are applied in this call. H and the arch data handed back describe the raw
  // outline before its edges are moved out.
  const bool ok = RohUmrissSetzen(p, k, target, kQuelle, __LINE__);
  heap_free(p);
  if (outH) *outH = H;
  if (outE) *outE = E;
  if (bogen) *bogen = b;
  return ok;
}

// Expects xl to be the larger x, which makes the four corners counter-clockwise like the frame
// outline. A rectangle without width or height is no failure: the list is left empty and the
// result is true.
bool Rechteck(FENSTER_PUNKTLISTE* u, double xl, double xr, double yb, double yt) {
  PunktlisteFreigeben(u);
  if (xl - xr < kEps || yt - yb < kEps) return true;
  u->pPunkte = static_cast<FENSTER_PUNKT*>(heap_calloc(4, sizeof(FENSTER_PUNKT)));
  if (!u->pPunkte) {
    Meldung("Nedostatek pam\xECti", __LINE__);
    return false;
  }
  const double x[4] = {xl, xl, xr, xr}, y[4] = {yb, yt, yt, yb};
  for (int i = 0; i < 4; ++i) {
    u->pPunkte[i].x = x[i];
    u->pPunkte[i].y = y[i];
  }
  u->lAnzahl = 4;
  return true;
}

// Gives a zeroed array of n bars, or null with success when n is 0 or less. The old pointer is
// overwritten without being freed, so it must not own an array on entry.
bool LeistenPlatz(FENSTER_LEISTE** bars, int32_t n) {
  *bars = nullptr;
  if (n <= 0) return true;
  *bars = static_cast<FENSTER_LEISTE*>(heap_calloc(static_cast<size_t>(n), sizeof(FENSTER_LEISTE)));
  if (!*bars) Meldung("Nedostatek pam\xECti", __LINE__);
  return *bars != nullptr;
}

void Profil(FENSTER_PROFIL* p, double breite, double dicke) {
  std::memset(p, 0, sizeof *p);
  p->lArt = 2;
  p->dBreite = breite;
  p->dDicke = dicke;
}

// Evenly spread vertical and horizontal bars over the clear rectangle, each
// clipped to the element's outline.
bool RasterSprossen(FENSTER_ELEMENT* el, int32_t nv, int32_t nh, double breite, double dicke,
                    double xl, double xr, double yb, double yt) {
  Profil(&el->ProfilV, breite, dicke);
  Profil(&el->ProfilH, breite, dicke);
  nv = Anzahl(nv);
  nh = Anzahl(nh);
  // The counts are stored only after both arrays exist, so a failed allocation does not leave a
  // new count without its bars.
  if (!LeistenPlatz(&el->pSprossenV, nv) || !LeistenPlatz(&el->pSprossenH, nh)) return false;
  el->lAnzahlSprossenV = nv;
  el->lAnzahlSprossenH = nh;
  // The pitch comes from the clear rectangle, but the bars are cut at UmrissAussen, which must be
  // set beforehand. With a clear width of 86, bar width 4 and three bars the pitch is 22.5, and
  // the centre lines lie 20.5, 43 and 65.5 from xl, leaving four gaps of 18.5.
  const double pv = BarPitch(xl - xr, breite, nv), ph = BarPitch(yt - yb, breite, nh);
  for (int32_t i = 0; i < nv; ++i) {
    const double start[2] = {xl - (i + 1) * pv + breite / 2, yb};
    LeisteInUmrissLegen(0, start, 90, &el->UmrissAussen, &el->ProfilV, &el->pSprossenV[i]);
  }
  // Horizontal bars go upwards from the element's bottom, one pitch apart.
  // The base element's written placement subtracts i pitches from the first
  // bar, which put every further bar below the element, outside its glazing.
  for (int32_t i = 0; i < nh; ++i) {
    const double start[2] = {xr, yb + (i + 1) * ph - breite / 2};
    LeisteInUmrissLegen(0, start, 0, &el->UmrissAussen, &el->ProfilH, &el->pSprossenH[i]);
  }
  return true;
}

double EdgeAngle(const tPolyPunkt& a, const tPolyPunkt& b) {
  return std::atan2(b.dY - a.dY, b.dX - a.dX) * kGrad;
}

}  // namespace

int ArcSegmentCount(double w, double s, double t) {
  if (std::fabs(w) < 0.001 || s < 0.001) return -1;
  const double h = s <= w / 2 - 1e-6 ? s : w / 2 - 1e-6;
  const double a = 2 * std::atan(2 * h / w);
  const double r = w / (2 * std::sin(a));
  double q = t / (2 * r);
  // Keeps the argument of asin within its domain when t is large compared with the radius.
  if (q > 1.0) q = 1.0;
  int n = static_cast<int>(a / (4 * std::asin(std::sqrt(q))) + 0.5);
  return n < 4 ? 4 : (n > 100 ? 100 : n);
}

// Distance from one bar's edge to the same edge of the next: the equal gap between n bars plus one
// bar width. If the bars together are wider than the span the gap is negative and they overlap.
double BarPitch(double span, double width, int32_t n) {
  if (n < 0) return 0;
  return (span - n * width) / (n + 1) + width;
}

// Clips the segment p-q to the closed list: 1 when a part of it lies inside
// (the outside end moved onto the crossing, its cut angle the crossed edge's
// direction), 0 when it lies wholly outside.
int ClipBarToOutline(double* p, double* q, const tPolyListe* list, double* cutP, double* cutQ) {
  // The decision rests on the two end points, tested with this tolerance: both inside leaves the
  // segment unchanged, both outside drops it, and only the mixed case searches for a crossing.
  const double t = 0.1;
  const bool pin = bPunktInPolyListe(p, list, t) != 0;
  const bool qin = bPunktInPolyListe(q, list, t) != 0;
  if (pin && qin) return 1;
  if (!pin && !qin) return 0;
  double* out = pin ? q : p;
  const double* in = pin ? p : q;
  for (int32_t i = 0; i < list->lAnzahl; ++i) {
    const tPolyPunkt &a = list->pPunkte[i], &b = list->pPunkte[(i + 1) % list->lAnzahl];
    double sx, sy;
    if (!bGeradenSchnittpunkt2D(in[0], in[1], out[0], out[1], a.dX, a.dY, b.dX, b.dY, &sx, &sy,
                                kEps))
      continue;
    // The intersection is that of two endless lines, so it counts only if it lies on the outline's
    // edge and also between the segment's ends.
    if (!bPunktAufStrecke2D(sx, sy, a.dX, a.dY, b.dX, b.dY, t)) continue;
    if (!bPunktAufStrecke2D(sx, sy, in[0], in[1], out[0], out[1], t)) continue;
    out[0] = sx;
    out[1] = sy;
    // The cut angle is written only if more than 1.0 of the segment remains; otherwise the
    // caller's value stays, so callers must initialise it.
    if (std::hypot(q[0] - p[0], q[1] - p[1]) > 1.0) *(pin ? cutQ : cutP) = EdgeAngle(a, b);
    return 1;
  }
  return 0;
}

// Fills the record in two layers: fixed values first, then those from the family ini. Only a
// failed element allocation sets error; without a readable ini the fixed values stand and error
// remains 0.
void TerraDefaults(FENSTER_KONSTRUKTION* r, int32_t* error) {
  *error = 0;
  r->FK_Art = FK_ART_TERRA;
  r->FV_TE_dBreite = 100;
  r->FV_TE_dRahmenBreite = 7;
  r->FV_TE_dRahmenDicke = 5;
  r->FV_TE_dHoeheOberlicht = 0;
  r->FV_TE_dStichOberlicht = 75;
  r->FV_TE_dRiegelBreiteOberlicht = 3;
  r->FV_TE_dSprossenBreite2 = 4;
  r->FV_TE_dSprossenDicke2 = 3;
  r->FV_TE_lMitOberlicht = 1;
  r->FV_TE_lOberlichtFormTyp = 9;
  r->FV_TE_lAnzahlSegmente = 11;
  r->FV_TE_dHoeheBasisElement = 100;
  r->FV_TE_dSprossenBreite1 = 4;
  r->FV_TE_dSprossenDicke1 = 3;
  r->FV_TE_lBasisElementAnzSprVerti = 3;
  r->FV_TE_dHoeheBruestungsElement = 50;
  r->FV_TE_dRiegelBreiteBruestungsElement = 8;
  r->FV_TE_dSprossenBreite3 = 4;
  r->FV_TE_dSprossenDicke3 = 3;
  r->FV_TE_lMitBruestungsElement = 1;
  r->FV_TE_lBruestungsElementAnzSprVerti = 3;
  r->FK_eAnschlag = 3;
  r->FK_dWandDicke = 24;
  r->FK_dAnschlagDickeGenerell = 11.5;
  r->FK_dAnschlagBreiteLinks = r->FK_dAnschlagBreiteRechts = 6.25;
  r->FK_dAnschlagBreiteOben = r->FK_dAnschlagBreiteUnten = 6.25;
  r->FK_lMitGehrungLinks = r->FK_lMitGehrungRechts = 1;
  r->FK_dBruestungsHoehe = 5;
  r->FK_dAnschlagTiefe = 10;
  r->FK_dRahmenDicke = 5;
  r->FK_dRahmenBreite = 7;
  r->FK_dRahmenLage = 2.5;
  r->FK_lMitFensterbank = 1;
  r->FK_FBI_dDicke = 3;
  r->FK_FBI_dUebInnen = 5;
  r->FK_FBI_dBreite = r->FK_dWandDicke - r->FK_dAnschlagTiefe + 5;
  r->FK_FBA_dDicke = 3;
  r->FK_FBA_dUebAussen = 5;
  // The geometry run addresses these by fixed index: 0 carries the glazing outline inside the
  // frame, 1 the base element, 2 the top light, 3 the parapet. It refuses a record with fewer than
  // four.
  r->FK_pElemente = static_cast<FENSTER_ELEMENT*>(heap_calloc(4, sizeof(FENSTER_ELEMENT)));
  if (!r->FK_pElemente) {
    kq_message("Nedostatek pam\xECti!", 0, 0, kQuelle, 130);
    *error = 1;
    return;
  }
  r->FK_lAnzahlElemente = 4;
  for (int i = 0; i < 4; ++i) {
    r->FK_pElemente[i].lArt = 2;
    r->FK_pElemente[i].lAnschlagSeite = 2;
  }
  char folder[DC_MAX_PATH], file[DC_MAX_PATH];
  if (!FamilienIni(folder, file)) return;
  DcIni* ini = mini_open(folder, file, DC_INI_READ);
  if (!ini) return;
  char section[128] = {};
  str_ncpy(section, LoadStringID(62005), sizeof section - 1);
  // Each row ties the string resource holding a key's name to the field it fills. Fields without a
  // row in either table, such as FV_TE_lAnzahlSegmente or FK_dWandDicke, keep the value set above.
  struct D {
    int32_t id;
    double* v;
  } doubles[] = {{61761, &r->FV_TE_dBreite},
                 {61766, &r->FV_TE_dRahmenBreite},
                 {61767, &r->FV_TE_dRahmenDicke},
                 {62013, &r->FV_TE_dHoeheOberlicht},
                 {62024, &r->FV_TE_dStichOberlicht},
                 {62011, &r->FV_TE_dRiegelBreiteOberlicht},
                 {62007, &r->FV_TE_dSprossenBreite2},
                 {62006, &r->FV_TE_dSprossenDicke2},
                 {62014, &r->FV_TE_dHoeheBasisElement},
                 {62027, &r->FV_TE_dSprossenBreite1},
                 {62028, &r->FV_TE_dSprossenDicke1},
                 {62019, &r->FV_TE_dHoeheBruestungsElement},
                 {62022, &r->FV_TE_dRiegelBreiteBruestungsElement},
                 {62029, &r->FV_TE_dSprossenBreite3},
                 {62030, &r->FV_TE_dSprossenDicke3},
                 {62052, &r->FK_dAnschlagBreiteLinks},
                 {62053, &r->FK_dAnschlagBreiteRechts},
                 {62054, &r->FK_dAnschlagBreiteOben},
                 {62055, &r->FK_dAnschlagBreiteUnten},
                 {61764, &r->FK_dBruestungsHoehe},
                 {62056, &r->FK_dAnschlagTiefe}};
  struct L {
    int32_t id;
    int32_t* v;
  } longs[] = {{62008, &r->FV_TE_lMitOberlicht},
               {62009, &r->FV_TE_lOberlichtFormTyp},
               {62010, &r->FV_TE_lOberlichtAnzSprHori},
               {62012, &r->FV_TE_lOberlichtAnzSprVerti},
               {62015, &r->FV_TE_lBasisElementAnzSprHori},
               {62016, &r->FV_TE_lBasisElementAnzSprVerti},
               {62017, &r->FV_TE_lMitBruestungsElement},
               {62020, &r->FV_TE_lBruestungsElementAnzSprHori},
               {62021, &r->FV_TE_lBruestungsElementAnzSprVerti},
               {62023, &r->FV_TE_lBruestungsElementAusgefuellt},
               {62051, &r->FK_eWandAnschlag},
               {61768, &r->FK_lMitFensterbank}};
  char key[128];
  for (const D& d : doubles) {
    str_ncpy(key, LoadStringID(d.id), sizeof key - 1);
    key[sizeof key - 1] = 0;
    mini_read_double(ini, section, key, d.v);
  }
  for (const L& l : longs) {
    str_ncpy(key, LoadStringID(l.id), sizeof key - 1);
    key[sizeof key - 1] = 0;
    mini_read_long(ini, section, key, l.v);
  }
  mini_close(&ini);
}

namespace {

// The frame's outline (the straight height H and the arch of the top light
// with it), the outer and inner outlines at the wall's faces, and the
// glazing outline of element 0 inside the frame.
bool TerraFrameOutlines(FENSTER_KONSTRUKTION* r, const Rebates& e, bool sills, double& H, Bogen& bogen) {
  double E = 0;
  // Depth at which the frame's outline is taken; on splayed sides it decides the frame's width.
  // The other two outlines use depth 0 and the full wall thickness.
  const double tiefe = r->FK_dAnschlagTiefe - (r->FK_eWandAnschlag == 2 ? r->FK_dRahmenDicke : 0);
  if (!TerraOutlineIntern(tiefe, e, r, &r->FK_UmrissRahmen, &H, &E, &bogen)) {
    Meldung("Chyba!", __LINE__);
    return false;
  }
  // The base element's height plus what was missing, for example 10 + 8 = 18, or 0 when the given
  // height was enough.
  r->FV_TE_dMindestHoeheOberlicht = E > 0.001 ? r->FV_TE_dHoeheBasisElement + E : 0;
  FENSTER_PUNKTLISTE& fr = r->FK_UmrissRahmen;
  if (sills) {
    // The first and last points are the bottom corners. Raising both by the sill's thickness keeps
    // the lower edge level and leaves H unchanged.
    fr.pPunkte[0].y += r->FK_FBI_dDicke;
    fr.pPunkte[fr.lAnzahl - 1].y += r->FK_FBI_dDicke;
  }
  const Rebates null{0, 0, 0, 0};
  // Only one wall face gets the rebate extensions: the outer one for FK_eWandAnschlag 2, the inner
  // one for 1. Null outputs keep H and the arch of the frame's pass from being replaced.
  if (!TerraOutlineIntern(0, r->FK_eWandAnschlag == 2 ? e : null, r, &r->FK_UmrissAussen, nullptr,
                          nullptr, nullptr) ||
      !TerraOutlineIntern(r->FK_dWandDicke, r->FK_eWandAnschlag == 1 ? e : null, r,
                          &r->FK_UmrissInnen, nullptr, nullptr, nullptr)) {
    Meldung("Chyba!", __LINE__);
    return false;
  }
  r->FK_dRahmenLage = r->FK_dRahmenDicke / 2;
  FENSTER_ELEMENT* el = r->FK_pElemente;
  int32_t err = 0;
  // A negative distance moves the edges inwards, by the frame width less the overlap.
  PunktlisteVersetzen(&fr, &el[0].UmrissInnen, -(r->FK_dRahmenBreite - r->FK_dFluegelUeberdeckung),
                      &err);
  if (err) {
    Meldung("Chyba!", __LINE__);
    return false;
  }
  return true;
}

// An arched top light (form 8 pointed, 9 round): the frame outline above the
// base element, radial bars from the arch's centre and concentric bars.
bool TerraArchedTopLight(FENSTER_KONSTRUKTION* r, FENSTER_ELEMENT& t, const FENSTER_PUNKTLISTE& fr, const Bogen& bogen,
                         double unten, double H, double xr, double rb, bool mitRiegelOben) {
  // The frame outline from the base element's top up.
  const int32_t m = fr.lAnzahl;
  t.UmrissAussen.pPunkte =
      static_cast<FENSTER_PUNKT*>(heap_calloc(static_cast<size_t>(m), sizeof(FENSTER_PUNKT)));
  if (!t.UmrissAussen.pPunkte) {
    Meldung("Nedostatek pam\xECti", __LINE__);
    return false;
  }
  int32_t k = 0;
  for (int32_t i = 0; i < m; ++i) {
    FENSTER_PUNKT q = fr.pPunkte[i];
    // Every frame point is kept, so the list has m points. With a transom the two bottom corners
    // move up to its top edge; if the top light has no straight part they may then coincide with
    // the arch's corners.
    if (i == 0 || i == m - 1) {
      if (mitRiegelOben) q.y = unten;
    } else if (q.y < unten) {
      q.y = unten;
    }
    t.UmrissAussen.pPunkte[k++] = q;
  }
  t.UmrissAussen.lAnzahl = k;
  Profil(&t.ProfilV, r->FV_TE_dSprossenBreite2, r->FV_TE_dSprossenDicke2);
  Profil(&t.ProfilH, r->FV_TE_dSprossenBreite2, r->FV_TE_dSprossenDicke2);
  const int32_t nv = Anzahl(r->FV_TE_lOberlichtAnzSprVerti);
  const int32_t nh = Anzahl(r->FV_TE_lOberlichtAnzSprHori);
  // Radial bars from the arch centre, concentric bars (arcs of
  // segments, or lines parallel to the two halves of a pointed top).
  const int32_t segs = r->FV_TE_lOberlichtFormTyp == 9 ? bogen.n : 2;
  // Room for every segment of every concentric bar, plus one for the straight bar added at the
  // end.
  const int32_t cap = nh * segs + 1;
  if (!LeistenPlatz(&t.pSprossenV, nv) || !LeistenPlatz(&t.pSprossenH, cap)) return false;
  tPolyListe liste{};
  if (!bPolyListeAnlegen(k, &liste)) return false;
  for (int32_t i = 0; i < k; ++i) {
    liste.pPunkte[i].dX = t.UmrissAussen.pPunkte[i].x;
    liste.pPunkte[i].dY = t.UmrissAussen.pPunkte[i].y;
  }
  liste.lAnzahl = k;
  // A flat arch has its centre far below its ends: width 100 and rise 25 put it 37.5 under H. The
  // radial bars then start from the top light's lower edge instead.
  const double cy = bogen.cy < unten ? unten : bogen.cy;
  int32_t iv = 0;
  for (int32_t i = 1; i <= nv; ++i) {
    const double a = i * 180.0 / (nv + 1);
    double start[2] = {bogen.cx, cy};
    FENSTER_LEISTE bar{};
    LeisteInUmrissLegen(0, start, a, &t.UmrissAussen, &t.ProfilV, &bar);
    if (r->FV_TE_lOberlichtFormTyp == 8) {
      bar.dLaenge -= rb / 2;
      if (bar.dLaenge < 0.01) bar.dLaenge = 0;
    }
    // Bars without length are left out, so the stored count can be smaller than nv.
    if (bar.dLaenge > 0) t.pSprossenV[iv++] = bar;
  }
  t.lAnzahlSprossenV = iv;
  int32_t ih = 0;
  const double pitch = BarPitch(bogen.R - rb, r->FV_TE_dSprossenBreite2, nh);
  for (int32_t j = 1; j <= nh; ++j) {
    // Radius of the bar's centre line. With R = 50, rb = 7, width 4 and one bar the pitch is 23.5
    // and the radius 43 - 23.5 + 2 = 21.5, halfway across the clear 43.
    const double rad = bogen.R - rb - j * pitch + r->FV_TE_dSprossenBreite2 / 2;
    if (rad <= 1.0) continue;
    for (int32_t s = 0; s < segs; ++s) {
      // n * step is the whole opening angle. Dividing it by segs puts the chord ends at the same
      // angles as the arch's own points, so each chord runs parallel to the raw outline's segment
      // outside it.
      const double a0 = (bogen.start + s * (bogen.n * bogen.step / segs)) / kGrad;
      const double a1 = (bogen.start + (s + 1) * (bogen.n * bogen.step / segs)) / kGrad;
      double p[2] = {bogen.cx + rad * std::cos(a0), bogen.cy + rad * std::sin(a0)};
      double q[2] = {bogen.cx + rad * std::cos(a1), bogen.cy + rad * std::sin(a1)};
      double cp = 0, cq = 0;
      if (!ClipBarToOutline(p, q, &liste, &cp, &cq)) continue;
      // The index advances only for an accepted bar, so a rejected one leaves its slot to the
      // next.
      if (BarBetweenPoints(p, q, cp, cq, &t.pSprossenH[ih])) ++ih;
    }
  }
  // A straight part under the arch: a bar along the arch's spring line.
  if (r->FV_TE_dHoeheOberlicht > 0.1 && ih < cap) {
    const double start[2] = {xr, H};
    LeisteInUmrissLegen(0, start, 0, &t.UmrissAussen, &t.ProfilH, &t.pSprossenH[ih]);
    if (t.pSprossenH[ih].dLaenge > 0) ++ih;
  }
  t.lAnzahlSprossenH = ih;
  PolyListeFreigeben(&liste);
  return true;
}

// The parapet element: filled, or glazed with its bars.
bool TerraParapet(FENSTER_KONSTRUKTION* r, FENSTER_ELEMENT* el, double xl, double xr, double yb, double rb,
                  double bottomIn, double brustH, double twB) {
  bool ok = true;
  FENSTER_ELEMENT& b = el[3];
  // Lower edge of the parapet's transom. A parapet of 50 with a transom of 8 ends 42 above yb.
  const double oben = yb + brustH - twB;
  // A filling needs height left between the frame's bottom member and the transom; otherwise the
  // element is built as a glazed one.
  if (r->FV_TE_lBruestungsElementAusgefuellt && brustH > twB + rb) {
    b.lArt = 9;
    ok = Rechteck(&b.UmrissAussen, xl, xr, yb, oben) &&
         Rechteck(&b.UmrissInnen, xl - rb, xr + rb, bottomIn, oben);
    FENSTER_PUNKTLISTE& g = el[0].UmrissInnen;
    if (g.lAnzahl >= 2) {
      // Raises the bottom of element 0's glazing by the filling's inner height, for example 50 - 8
      // - 7 = 35, so that it starts above the filling. The shift is relative, so it must be
      // applied just once to a freshly made outline.
      g.pPunkte[0].y += brustH - twB - rb;
      g.pPunkte[g.lAnzahl - 1].y += brustH - twB - rb;
    }
  } else {
    ok = Rechteck(&b.UmrissAussen, xl, xr, yb, oben) &&
         RasterSprossen(&b, r->FV_TE_lBruestungsElementAnzSprVerti,
                        r->FV_TE_lBruestungsElementAnzSprHori, r->FV_TE_dSprossenBreite3,
                        r->FV_TE_dSprossenDicke3, xl - rb, xr + rb, bottomIn, oben);
  }
  if (!ok) return false;
  return true;
}

}  // namespace

// Runs in a fixed order: outlines first, because the elements take their corners and H from them,
// then transoms, base element, top light, parapet and sills. The error stays 1 until the last
// step, so each early return reports failure and may leave the record partly filled.
void TerraGeometry(FENSTER_KONSTRUKTION* r, int32_t* error) {
  *error = 1;
  if (r->FK_Art != FK_ART_TERRA || r->FV_TE_dBreite < kEps) {
    Meldung("Chyba", __LINE__);
    return;
  }
  if (r->FK_lAnzahlElemente < 4 || !r->FK_pElemente) {
    Meldung("Chyba", __LINE__);
    return;
  }
  const double aL = r->FK_lMitGehrungLinks == 1 ? r->FK_dGWinkelLinks : 0;
  const double aR = r->FK_lMitGehrungRechts == 1 ? r->FK_dGWinkelRechts : 0;
  Rebates e{0, 0, 0, 0};
  const bool sills = r->FK_FBI_dDicke > kEps && r->FK_lMitFensterbank == 1;
  if (r->FK_eWandAnschlag == 1 || r->FK_eWandAnschlag == 2) {
    // A splayed side gets no rebate extension; only a side with angle 0 does.
    if (std::fabs(aL) < kEps) e.eL = r->FK_dAnschlagBreiteLinks;
    if (std::fabs(aR) < kEps) e.eR = r->FK_dAnschlagBreiteRechts;
    e.eO = r->FK_dAnschlagBreiteOben;
    if (r->FK_FBI_dDicke > kEps && !sills) e.eU = r->FK_dAnschlagBreiteUnten;
  }
  const int n = ArcSegmentCount(r->FV_TE_dBreite, r->FV_TE_dStichOberlicht, 0.25);
  // The count is only ever raised, and before the outlines read it. A semicircle 400 wide gives 16
  // and replaces 11, while one 100 wide gives 8 and leaves 11.
  if (n > r->FV_TE_lAnzahlSegmente) r->FV_TE_lAnzahlSegmente = n;

  double H = 0;
  Bogen bogen;
  if (!TerraFrameOutlines(r, e, sills, H, bogen)) return;
  FENSTER_PUNKTLISTE& fr = r->FK_UmrissRahmen;
  FENSTER_ELEMENT* el = r->FK_pElemente;
  int32_t err = 0;

  // The frame's corners and its clear rectangle.
  const FENSTER_PUNKT& p0 = fr.pPunkte[0];
  const FENSTER_PUNKT& pl = fr.pPunkte[fr.lAnzahl - 1];
  const double xl = p0.x, xr = pl.x, yb = p0.y;
  const double rb = r->FK_dRahmenBreite;
  const double bottomIn = yb + rb;
  const bool oberlicht = r->FV_TE_lMitOberlicht == 1;
  const double stich = r->FV_TE_lOberlichtFormTyp != 7 ? r->FV_TE_dStichOberlicht : 0;
  const bool brust = r->FV_TE_lMitBruestungsElement == 1;
  const double brustH = brust ? r->FV_TE_dHoeheBruestungsElement : 0;
  const double twO = r->FV_TE_dRiegelBreiteOberlicht;
  const double twB = r->FV_TE_dRiegelBreiteBruestungsElement;
  // The top of the base element: the straight height less the top light.
  const double basisOben = H - (oberlicht ? r->FV_TE_dHoeheOberlicht : 0);

  // Transoms.
  FENSTER_PUNKTLISTE arbeit{};
  PunktlisteVersetzen(&fr, &arbeit, 0.0, &err);
  if (err) {
    Meldung("Chyba!", __LINE__);
    return;
  }
  bool ok = true;
  const bool mitRiegelOben =
      oberlicht && r->FV_TE_dHoeheOberlicht + stich > 0.01 && twO > 0.01 &&
      r->FV_TE_dHoeheBasisElement > 0.01;
  if (mitRiegelOben) {
    ok = LeistenPlatz(&r->FK_pRiegel, 1);
    if (ok) {
      r->FK_lAnzahlRiegel = 1;
      Profil(&r->FK_RiegelProfil, twO, r->FK_dRahmenDicke);
      // The bar is placed by its centre line, so half its width is subtracted to put its upper
      // edge at basisOben. The parapet's transom below is placed the same way, with its upper edge
      // at yb + brustH.
      const double start[2] = {xr, basisOben - twO / 2};
      LeisteInUmrissLegen(0, start, 0, &arbeit, &r->FK_RiegelProfil, &r->FK_pRiegel[0]);
    }
  }
  const bool mitRiegelUnten = ok && brust && twB > 0.01 && brustH > 0.01;
  if (mitRiegelUnten) {
    ok = LeistenPlatz(&r->FK_pPfosten, 1);
    if (ok) {
      r->FK_lAnzahlPfosten = 1;
      Profil(&r->FK_PfostenProfil, twB, r->FK_dRahmenDicke);
      const double start[2] = {xr, yb + brustH - twB / 2};
      LeisteInUmrissLegen(0, start, 0, &arbeit, &r->FK_PfostenProfil, &r->FK_pPfosten[0]);
    }
  }
  // Released before ok is tested, so the success and failure paths both free the working copy.
  PunktlisteFreigeben(&arbeit);
  if (!ok) return;

  // Base element.
  const double basisUnten = mitRiegelUnten ? yb + brustH : bottomIn;
  // The clear height ends under the transom, at the top light's lower limit, or under the frame's
  // top member when there is no top light.
  const double basisTop = mitRiegelOben ? basisOben - twO : (oberlicht ? basisOben : H - rb);
  ok = Rechteck(&el[1].UmrissAussen, xl, xr, mitRiegelUnten ? yb + brustH : yb,
                mitRiegelOben ? basisOben - twO : H);
  ok = ok && RasterSprossen(&el[1], r->FV_TE_lBasisElementAnzSprVerti,
                            r->FV_TE_lBasisElementAnzSprHori, r->FV_TE_dSprossenBreite1,
                            r->FV_TE_dSprossenDicke1, xl - rb, xr + rb, basisUnten, basisTop);
  if (!ok) return;

  // Top light.
  if (oberlicht && r->FV_TE_dHoeheOberlicht + stich > 0.01) {
    const double unten = mitRiegelOben ? basisOben : yb;
    FENSTER_ELEMENT& t = el[2];
    // Forms 8 and 9 whose rise or segment count gives no arch are built as a plain rectangle.
    const bool bogenForm = (r->FV_TE_lOberlichtFormTyp == 8 || r->FV_TE_lOberlichtFormTyp == 9) &&
                           bogen.n >= 1;
    if (!bogenForm) {
      ok = Rechteck(&t.UmrissAussen, xl, xr, unten, H);
      ok = ok && RasterSprossen(&t, r->FV_TE_lOberlichtAnzSprVerti, r->FV_TE_lOberlichtAnzSprHori,
                                r->FV_TE_dSprossenBreite2, r->FV_TE_dSprossenDicke2, xl - rb,
                                xr + rb, unten, H - rb);
      if (!ok) return;
    } else {
      if (!TerraArchedTopLight(r, t, fr, bogen, unten, H, xr, rb, mitRiegelOben)) return;
    }
  }

  // Parapet element.
  if (brust && brustH > 0.01 && !TerraParapet(r, el, xl, xr, yb, rb, bottomIn, brustH, twB)) return;

  BezugUndFensterbaenke(r, r->FV_TE_dBreite, aL, aR, sills);
  *error = 0;
}

void TerraGeometryMitMeldung(FENSTER_KONSTRUKTION* r, int32_t* error) {
  TerraGeometry(r, error);
  if (*error) Meldung("Chyba", 1587);
}

}  // namespace fitout
