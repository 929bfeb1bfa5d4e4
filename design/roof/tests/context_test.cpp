// The flat context API as a host drives it: error protocol, contour editing,
// write-back, data blocks, faces point by point and the services table.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// Drops the call's result, so an empty string stands for "no error pending". With a null context
// it gives the text that the last failed close left behind.
std::string fehler(DachOcxKontext* k) {
  char text[256];
  DachOcxError(k, text, sizeof text);
  return text;
}

// A context that is closed (and its roof freed) when the test ends.
struct Kontext {
  DachOcxKontext* k;
  // Takes a roof that the close in the destructor hands out. A test that frees its roof itself
  // must leave this null, or the roof is freed twice.
  DACH_Struktur* dach = nullptr;
  explicit Kontext(DachOcxKontext* kontext) : k(kontext) {}
  // The close comes first because it may fill dach, which is then freed. A test that has already
  // closed through &k.k has a null k here, so nothing is closed twice.
  ~Kontext() {
    if (k) DachOcxSchliessen(&k, &dach);
    if (dach) Dach32FreeHandle(&dach);
  }
  // Lets a Kontext be passed straight to the API; only the close needs the member itself, as it
  // takes the handle's address and clears it.
  operator DachOcxKontext*() { return k; }
};

// Corners in metres; every side one section of 40° at 2.6 m and 0.5 m overhang.
void konturSetzen(DachOcxKontext* k, const std::vector<std::pair<double, double>>& ecken) {
  // The count must come first, since side numbers are checked against it. A failed ASSERT in here
  // leaves only this helper: the calling test runs on.
  ASSERT_EQ(DachOcxSetzeAnzahlKonturPunkte(k, int32_t(ecken.size())), 1);
  for (int32_t i = 1; i <= int32_t(ecken.size()); ++i) {
    ASSERT_EQ(DachOcxSetzeKonturPunkt(k, i, ecken[i - 1].first, ecken[i - 1].second), 1);
    ASSERT_EQ(DachOcxSetzeUeberstand(k, i, 0.5), 1);
    // A side has no sections until their number is set, and a slope or height set before that is
    // refused.
    ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k, i, 1), 1);
    ASSERT_EQ(DachOcxSetzeKnickNeigung(k, i, 1, 40), 1);
    ASSERT_EQ(DachOcxSetzeKnickHoehe(k, i, 1, 2.6), 1) << fehler(k);
  }
}

TEST(DachOcxProtokoll, ErrorsAreStickyAndBounded) {
  Kontext k(DachOcxOeffnen(nullptr));
  char text[256] = "x";
  // The buffer starts as "x", so the empty text below shows that the call writes it even when
  // there is no error.
  EXPECT_EQ(DachOcxError(k, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  // No corner count has been set, so even side 1 lies beyond the last side.
  EXPECT_EQ(DachOcxSetzeUeberstand(k, 1, 0.5), 0);
  EXPECT_EQ(fehler(k), "\xC8\xEDslo strany obrysu je p\xF8\xEDli\x9A velk\xE9!");
  // Every further call is refused and the first text stays.
  EXPECT_EQ(DachOcxSetzeAnzahlKonturPunkte(k, 4), 0);
  // On a fresh context side 0 has a text of its own, so the unchanged text below proves that the
  // first error is kept and not the latest.
  EXPECT_EQ(DachOcxSetzeUeberstand(k, 0, 0.5), 0);
  EXPECT_EQ(DachOcxError(k, text, sizeof text), 1);
  EXPECT_EQ(std::string(text), "\xC8\xEDslo strany obrysu je p\xF8\xEDli\x9A velk\xE9!");
  // The capacity bounds the copy.
  char klein[8];
  std::memset(klein, '#', sizeof klein);
  // A capacity of 5 leaves room for four characters and the terminator; the sixth byte must still
  // be the '#' filled in above.
  EXPECT_EQ(DachOcxError(k, klein, 5), 1);
  EXPECT_STREQ(klein, "\xC8\xEDsl");
  EXPECT_EQ(klein[5], '#');
  DACH_Struktur* dach = nullptr;
  // The close reports the pending error with 0 and hands out no roof, yet it still releases the
  // context and clears the handle.
  EXPECT_EQ(DachOcxSchliessen(&k.k, &dach), 0);
  EXPECT_EQ(k.k, nullptr);
  EXPECT_EQ(dach, nullptr);
  // A failed close keeps its text for the host.
  EXPECT_EQ(fehler(nullptr), "\xC8\xEDslo strany obrysu je p\xF8\xEDli\x9A velk\xE9!");
}

TEST(DachOcxProtokoll, UnknownHandlesAndForeignRoofs) {
  // The handle is the address of the variable itself: not null, but no context that an open call
  // gave out. Setters and the close must both answer 0.
  DachOcxKontext* fremd = reinterpret_cast<DachOcxKontext*>(&fremd);
  EXPECT_EQ(DachOcxSetzeAnzahlKonturPunkte(fremd, 3), 0);
  EXPECT_EQ(DachOcxGetAnzahlFlaechen(nullptr), 0);
  EXPECT_EQ(DachOcxSchliessen(&fremd, nullptr), 0);
  // A record that is no live roof of this library fails the construction.
  DACH_Struktur falsch{};
  // The failed construction still gives a context, which carries the error. It can be asked for
  // its text, refuses further calls, and is closed like any other.
  Kontext k(DachOcxOeffnen(&falsch));
  EXPECT_EQ(fehler(k), "Chyba v konstruktoru CDachOcx!");
  EXPECT_EQ(DachOcxSetzeAnzahlKonturPunkte(k, 3), 0);
}

TEST(DachOcxProtokoll, CloseWithoutContour) {
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  // A non-null mark that is only compared, never followed: it shows whether the refused close
  // writes to the caller's handle.
  DACH_Struktur* dach = reinterpret_cast<DACH_Struktur*>(&k);
  EXPECT_EQ(DachOcxSchliessen(&k, &dach), 0);
  EXPECT_EQ(dach, reinterpret_cast<DACH_Struktur*>(&k)) << "the caller's handle is untouched";
  EXPECT_EQ(fehler(nullptr), "Obrys st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!");
}

// ---- Contour editing: one refused call per row on a fresh 4-corner context.
struct Ablehnung {
  const char* name;
  // A plain function pointer, so the rows' lambdas cannot capture anything and work only on the
  // context they are given.
  int32_t (*aufruf)(DachOcxKontext*);
  // The expected bytes. Literals are split after an escape such as \xF8 when the next letter is a
  // hexadecimal digit, as the e in "echy"; otherwise the escape would take that letter in.
  const char* text;
};

TEST(DachOcxKontur, RefusedCallsLeaveTheirText) {
  // The rows rely on the state set up in the loop: four corners, side 1 with two sections of which
  // only the first is filled (45°, 2.6 m), sides 2 to 4 without sections. So 45.005° for section 2
  // counts as the same slope, and 2.6 m as no higher.
  static const Ablehnung faelle[] = {
      {"side 0", [](DachOcxKontext* k) { return DachOcxSetzeUeberstand(k, 0, 1); },
       "Nep\xF8\xEDpustn\xE1 strana ( < 1 )!"},
      {"side n+1", [](DachOcxKontext* k) { return DachOcxSetzeKonturPunkt(k, 5, 1, 1); },
       "\xC8\xEDslo strany obrysu je p\xF8\xEDli\x9A velk\xE9!"},
      {"no corners", [](DachOcxKontext* k) { return DachOcxSetzeAnzahlKonturPunkte(k, 0); },
       "Nep\xF8\xEDpustn\xFD po\xE8" "et bod\xF9 obrysu!"},
      {"section 0", [](DachOcxKontext* k) { return DachOcxSetzeKnickNeigung(k, 1, 0, 30); },
       "Nep\xF8\xEDpustn\xFD zlom ( < 1)!"},
      {"section 3 of 2", [](DachOcxKontext* k) { return DachOcxSetzeKnickHoehe(k, 1, 3, 3); },
       "\xC8\xEDslo zlomu st\xF8" "echy je p\xF8\xEDli\x9A velk\xE9!"},
      {"side without sections",
       [](DachOcxKontext* k) { return DachOcxSetzeKnickNeigung(k, 2, 1, 30); },
       "Strana obrysu je\x9At\xEC nebyla zad\xE1na!"},
      {"count of no sections",
       [](DachOcxKontext* k) {
         int32_t n = 7;
         return DachOcxHoleAnzahlKnicke(k, 2, &n);
       },
       "Zlom st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!"},
      {"same slope", [](DachOcxKontext* k) { return DachOcxSetzeKnickNeigung(k, 1, 2, 45.005); },
       "Nep\xF8\xEDpustn\xFD sklon st\xF8" "echy, je stejn\xFD jako u zlomu Knick[lKnick - 1]!"},
      {"same height", [](DachOcxKontext* k) { return DachOcxSetzeKnickHoehe(k, 1, 2, 2.6); },
       "Nep\xF8\xEDpustn\xE1 v\xFD\x9Aka zlomu, je men\x9A\xED nebo rovna zlomu Knick[lKnick - 1]!"},
      {"no block", [](DachOcxKontext* k) { return DachOcxSetzeDatenHlzKonst(k, nullptr); },
       "\xDA" "daje o konstrukci krovu nelze nastavit!"},
  };
  for (const Ablehnung& f : faelle) {
    SCOPED_TRACE(f.name);
    // Errors stick, so a context shared between the rows would give every later row the text of
    // the first.
    Kontext k(DachOcxOeffnen(nullptr));
    ASSERT_EQ(DachOcxSetzeAnzahlKonturPunkte(k, 4), 1);
    ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k, 1, 2), 1);
    ASSERT_EQ(DachOcxSetzeKnickNeigung(k, 1, 1, 45), 1);
    ASSERT_EQ(DachOcxSetzeKnickHoehe(k, 1, 1, 2.6), 1);
    EXPECT_EQ(f.aufruf(k), 0);
    EXPECT_EQ(fehler(k), f.text);
  }
}

TEST(DachOcxKontur, LimitsOfSlopesAndHeights) {
  Kontext k(DachOcxOeffnen(nullptr));
  ASSERT_EQ(DachOcxSetzeAnzahlKonturPunkte(k, 3), 1);
  ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k, 1, 2), 1);
  EXPECT_EQ(DachOcxSetzeKnickNeigung(k, 1, 1, 45), 1);
  // A difference of 0.01° passes where 0.005° is refused in the table above, so the limit for "the
  // same slope" lies between the two.
  EXPECT_EQ(DachOcxSetzeKnickNeigung(k, 1, 2, 45.01), 1);
  EXPECT_EQ(DachOcxSetzeKnickHoehe(k, 1, 1, 2.6), 1);
  // Heights have no such margin as slopes: 0.1 mm above the section below is enough.
  EXPECT_EQ(DachOcxSetzeKnickHoehe(k, 1, 2, 2.6001), 1) << fehler(k);
  double h = 0, s = 0, x = 0, y = 0;
  EXPECT_EQ(DachOcxHoleKnickHoehe(k, 1, 2, &h), 1);
  EXPECT_NEAR(h, 2.6001, 1e-12);
  EXPECT_EQ(DachOcxHoleKnickNeigung(k, 1, 2, &s), 1);
  EXPECT_EQ(s, 45.01);
  // Corners are kept as float32.
  EXPECT_EQ(DachOcxSetzeKonturPunkt(k, 2, 0.1, 1.3), 1);
  EXPECT_EQ(DachOcxHoleKonturPunkt(k, 2, &x, &y), 1);
  // 0.1 has no exact float32 form, so the corner comes back as about 0.1000000015; a comparison
  // with the double 0.1 would fail.
  EXPECT_EQ(x, double(0.1f));
  EXPECT_EQ(y, double(1.3f));
  // The count of corners is the roof record's: none yet.
  int32_t n = 9;
  // The 9 set before shows that the call really writes its 0. The three corners set above reach
  // the roof record only with the close.
  EXPECT_EQ(DachOcxHoleAnzahlKonturPunkte(k, &n), 1);
  EXPECT_EQ(n, 0);
  // Section 2 before section 1 compares with 0.
  Kontext k2(DachOcxOeffnen(nullptr));
  ASSERT_EQ(DachOcxSetzeAnzahlKonturPunkte(k2, 3), 1);
  ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k2, 1, 2), 1);
  // Section 1 has no slope yet and counts as 0, and 0.005° is as close to that as 45.005° is to
  // 45°, so it is refused too.
  EXPECT_EQ(DachOcxSetzeKnickNeigung(k2, 1, 2, 0.005), 0);
}

TEST(DachOcxKontur, MissingHeightRefusesTheClose) {
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  konturSetzen(k, {{0, 0}, {6, 0}, {6, 4}, {0, 4}});
  // Setting the number of sections again drops the 2.6 m that konturSetzen gave side 3. Only the
  // slope is set anew, so the height is unknown when the close looks for it.
  ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k, 3, 1), 1);
  ASSERT_EQ(DachOcxSetzeKnickNeigung(k, 3, 1, 30), 1);
  DACH_Struktur* dach = nullptr;
  EXPECT_EQ(DachOcxSchliessen(&k, &dach), 0);
  EXPECT_EQ(fehler(nullptr), "Zlom s nezn\xE1mou v\xFD\x9Akou!");
  if (dach) Dach32FreeHandle(&dach);
}

// ---- Write-back.

double ueberstandAn(DACH_Struktur* d, double x, double y) {
  // Finds a side by its starting corner and not by its index, because the roof may run round the
  // contour the other way. Corner and result are in centimetres, as in the roof record.
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
    if (std::fabs(d->Konturseiten[i].X - x) < 1e-6 && std::fabs(d->Konturseiten[i].Y - y) < 1e-6)
      return d->Konturseiten[i].Ueberstand;
  // No side starts there. No test sets a negative overhang, so this cannot pass for a found one.
  return -1;
}

TEST(DachOcxSchreiben, SidesTakeTheDataOfTheSideTheyLieOn) {
  // Clockwise corners 1 (0,0), 2 (0,4), 3 (6,4), 4 (6,0); overhang of side i
  // is i/10 m. The roof runs counter-clockwise: 1, 4, 3, 2.
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  konturSetzen(k, {{0, 0}, {0, 4}, {6, 4}, {6, 0}});
  // Four different overhangs, so that each roof side shows which context side its data came from.
  for (int32_t i = 1; i <= 4; ++i) ASSERT_EQ(DachOcxSetzeUeberstand(k, i, i / 10.0), 1);
  // A vertical section makes side 3 a gable; the slope must follow the same side as the overhang.
  ASSERT_EQ(DachOcxSetzeKnickNeigung(k, 3, 1, 90), 1);
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &dach), 1) << fehler(nullptr);
  ASSERT_NE(dach, nullptr);
  ASSERT_EQ(dach->AnzahlKonturseiten, 4);
  // The roof side from (0,0) to (6,0) lies on context side 4, and so on.
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 0, 0), 40);
  // Context side 3 runs from (6,4) to (6,0) with 0.3 m. The roof runs the same edge from (6,0), so
  // 30 cm is found at that corner.
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 600, 0), 30);
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 600, 400), 20);
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 0, 400), 10);
  // The gable went with side 3 (from (6,4) to (6,0)), which the roof runs
  // from (6,0) to (6,4).
  for (int32_t i = 0; i < 4; ++i) {
    const Konturseite& s = dach->Konturseiten[i];
    EXPECT_EQ(s.Knicke[0].Neigung, s.X == 600 && s.Y == 0 ? 90 : 40);
    EXPECT_DOUBLE_EQ(s.Knicke[0].Hoehe, 260);
  }
  EXPECT_EQ(Dach32FreeHandle(&dach), 1);
}

TEST(DachOcxSchreiben, ClosingCornerAndCollinearCornersDrop) {
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  // Corner 2 lies on the straight line from corner 1 to corner 3, and corner 6 repeats corner 1,
  // which leaves side 6 without length.
  konturSetzen(k, {{0, 0}, {3, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}});
  for (int32_t i = 1; i <= 6; ++i) ASSERT_EQ(DachOcxSetzeUeberstand(k, i, i / 10.0), 1);
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &dach), 1) << fehler(nullptr);
  ASSERT_EQ(dach->AnzahlKonturseiten, 4);
  // The roof side from (0,0) to (6,0) covers context sides 1 and 2 and takes the data of the
  // first: 10 cm, not 20. The 0.6 m of side 6 appears nowhere.
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 0, 0), 10);
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 600, 0), 30);
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 600, 400), 40);
  EXPECT_DOUBLE_EQ(ueberstandAn(dach, 0, 400), 50);
  Dach32FreeHandle(&dach);
}

TEST(DachOcxSchreiben, OpenedRoofIsUpdatedInPlace) {
  const float xy[] = {0, 0, 8, 0, 8, 5, 0, 5};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(Dach32CreateHandle(4, xy, &dach), 1);
  DachOcxKontext* k = DachOcxOeffnen(dach);
  ASSERT_EQ(fehler(k), "");
  int32_t n = 0;
  // For an opened roof the count is there at once, because it is read from the roof's record.
  EXPECT_EQ(DachOcxHoleAnzahlKonturPunkte(k, &n), 1);
  EXPECT_EQ(n, 4);
  ASSERT_EQ(DachOcxSetzeUeberstand(k, 2, 0.75), 1);
  DACH_Struktur* handle = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1) << fehler(nullptr);
  EXPECT_EQ(handle, nullptr) << "the roof is updated, not handed out";
  // Side 2 of the context is index 1 of the record, and 0.75 m is kept there as 75 cm.
  EXPECT_DOUBLE_EQ(dach->Konturseiten[1].Ueberstand, 75);
  // New corners detach the roof without freeing it; the close makes another.
  k = DachOcxOeffnen(dach);
  // Setting the corner count is enough to detach the roof, even though the new count equals the
  // old one.
  konturSetzen(k, {{0, 0}, {5, 0}, {5, 5}, {0, 5}});
  ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1) << fehler(nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(handle, dach);
  EXPECT_EQ(dach->AnzahlKonturseiten, 4) << "the old roof is still its holder's";
  // Two separate roofs exist now, and each has to be freed by the test.
  EXPECT_EQ(Dach32FreeHandle(&handle), 1);
  EXPECT_EQ(Dach32FreeHandle(&dach), 1);
}

// ---- Data blocks.

TEST(DachOcxDaten, BlocksFromAndIntoTheSettings) {
  // Without a roof: the library's current settings (the defaults).
  Dach32InvalidiereGenerelles();
  {
    Kontext k(DachOcxOeffnen(nullptr));
    DachDatenAllg a{};
    DachDatenHlzKonst h{};
    ASSERT_EQ(DachOcxHoleDatenAllg(k, &a), 1);
    ASSERT_EQ(DachOcxHoleDatenHlzKonst(k, &h), 1);
    // The blocks are in metres, the settings inside a roof in centimetres.
    EXPECT_DOUBLE_EQ(a.DickeKonstruktion, 0.2);
    EXPECT_DOUBLE_EQ(h.MaxSparrenAbstand, 0.8);
    for (int32_t s : {h.MitSparren, h.MitKehlbalken, h.MitGratsparren, h.MitFusspfetten,
                      h.MitFirstpfetten, h.MitMittelpfetten})
      EXPECT_EQ(s, 1);
  }
  const float xy[] = {0, 0, 8, 0, 8, 5, 0, 5};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(Dach32CreateHandle(4, xy, &dach), 1);
  struct Fall {
    // What the host sets: the switch for the eaves detail and its type.
    int32_t mit, typ;
    int32_t schalter, art, art1;  // offsets 620, 640, 648 after the close
    // What the host reads after reopening; it can differ from what was set, as the last two rows
    // show.
    int32_t mitZurueck, typZurueck;
  };
  // Type 1 is kept in the field art1, the others in art. Type 5 stores its art but leaves the
  // switch at 0, so it reads back as no detail. All rows work on one roof, so each also shows that
  // the fields of the row before are reset: row 1 leaves 201 in art1, row 2 expects 0 there.
  const Fall faelle[] = {
      {1, 1, 2, 0, 201, 1, 1},   {1, 2, 2, 201, 0, 1, 2}, {1, 4, 2, 203, 0, 1, 4},
      {1, 5, 0, 203, 0, 0, 0},   {0, 3, 0, 0, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typ);
    DachOcxKontext* k = DachOcxOeffnen(dach);
    DachDatenDetails d{};
    // The block is read before it is set, so that the fields not changed here go back as they
    // were.
    ASSERT_EQ(DachOcxHoleDatenDetails(k, &d), 1);
    d.MitTraufDetail = f.mit;
    d.TraufDetailTyp = f.typ;
    // Kept multiplied by 100, like the lengths: 0.6 becomes 60 in the record and 0.6 again on
    // reading.
    d.GesimsNeigungStirn = 0.6;
    d.MitDachrinne = 7;
    ASSERT_EQ(DachOcxSetzeDatenDetails(k, &d), 1);
    DachDatenHlzKonst h{};
    ASSERT_EQ(DachOcxHoleDatenHlzKonst(k, &h), 1);
    // Neither 0 nor 1, to show that this switch is stored unchanged and judged only on reading,
    // whereas the 7 given for MitDachrinne is already stored as 1.
    h.MitKehlbalken = 3;
    ASSERT_EQ(DachOcxSetzeDatenHlzKonst(k, &h), 1);
    DACH_Struktur* handle = nullptr;
    ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1) << fehler(nullptr);
    const DachGenerelles& g = dach->Generelles;
    EXPECT_EQ(g.TraufdetailSchalter, f.schalter);
    EXPECT_EQ(g.TraufdetailArt, f.art);
    EXPECT_EQ(g.TraufdetailArt1, f.art1);
    EXPECT_DOUBLE_EQ(g.GesimsNeigungStirn, 60);
    EXPECT_EQ(g.MitDachrinne, 1);
    EXPECT_EQ(g.MitKehlbalken, 3) << "switches are stored as given";
    // A new context, so that the values come from the roof's record and not from the blocks set
    // above.
    k = DachOcxOeffnen(dach);
    ASSERT_EQ(DachOcxHoleDatenDetails(k, &d), 1);
    ASSERT_EQ(DachOcxHoleDatenHlzKonst(k, &h), 1);
    EXPECT_EQ(d.MitTraufDetail, f.mitZurueck);
    EXPECT_EQ(d.TraufDetailTyp, f.typZurueck);
    EXPECT_DOUBLE_EQ(d.GesimsNeigungStirn, 0.6);
    EXPECT_EQ(h.MitKehlbalken, 0) << "reads back as 0 unless 1";
    DachOcxSchliessen(&k, &handle);
  }
  Dach32FreeHandle(&dach);
}

// ---- Faces point by point.

TEST(DachOcxFlaechen, FacesEdgesAndParents) {
  DACH_Struktur* dach = nullptr;
  // Unlike DachOcxOeffnen, this call hands out the roof at once, before the close; the local dach
  // holds it and the test frees it.
  Kontext k(DachOcxNeu(&dach));
  k.dach = nullptr;
  ASSERT_NE(dach, nullptr);
  EXPECT_EQ(DachOcxSetzePunkt(k, 0, 0, 0), 0);
  EXPECT_EQ(fehler(k), "Zat\xEDm nebyla vytvo\xF8" "ena \x9E\xE1" "dn\xE1 plocha!");
  // Closed by hand, which clears k.k, so that the roof can be freed and dach used again for the
  // second context.
  DachOcxSchliessen(&k.k, &dach);
  Dach32FreeHandle(&dach);

  Kontext f(DachOcxNeu(&dach));
  const int32_t arten[] = {1, 10, 1, 12};
  for (int32_t art : arten) {
    ASSERT_EQ(DachOcxNeueFlaeche(f, art), 1);
    // All four faces get the same corners. Points are not shared between faces but numbered on,
    // four for each face, so face 3 has points 8 to 11.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}, {0.0, 3.0}})
      ASSERT_EQ(DachOcxSetzePunkt(f, x, y, 2.5), 1);
  }
  EXPECT_EQ(DachOcxGetAnzahlFlaechen(f), 4);
  // Faces of kind 10 and 12 belong to the last face of kind 1 before them: face 2 to face 1, face
  // 4 to face 3. 0 means no parent.
  const int32_t vaeter[] = {0, 1, 0, 3};
  for (int32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(DachOcxGetFlaechenVater(f, i), vaeter[i - 1]);
    EXPECT_EQ(DachOcxGetFlaechenTyp(f, i), arten[i - 1]);
    EXPECT_EQ(DachOcxGetAnzahlKanten(f, i), 4);
  }
  // The edges of face 3: (p8, p9), (p9, p10), (p10, p11), (p11, p8).
  const DachGeometrie& g = *dach->Eindeckung;
  // The record counts from 0 and the API from 1, so index 2 here is face 3 of the calls.
  const int32_t e0 = g.Flaechen[2].ErsteKante;
  EXPECT_EQ(e0, 8);
  for (int32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(g.Kanten[e0 + j].Anfang, 8 + j);
    // The last edge runs from point 11 back to point 8 and closes the face.
    EXPECT_EQ(g.Kanten[e0 + j].Ende, j == 3 ? 8 : 9 + j);
  }
  float p[3];
  ASSERT_EQ(DachOcxGetDachkantenPunktAnfang(f, 3, 2, p), 1);
  EXPECT_EQ(p[0], 4.0f);
  EXPECT_EQ(p[2], 2.5f);
  // Edge 4 ends where edge 1 begins, at point 8 with x = 0.
  ASSERT_EQ(DachOcxGetDachkantenPunktEnde(f, 3, 4, p), 1);
  EXPECT_EQ(p[0], 0.0f);
  // A negative type marks an edge as inactive: the type query gives the value without its sign,
  // and the activity query gives 0.
  g.Kanten[e0].Typ = -5;
  EXPECT_EQ(DachOcxGetDachkantenTyp(f, 3, 1), 5);
  EXPECT_EQ(DachOcxGetDachkanteAktiv(f, 3, 1), 0);
  EXPECT_EQ(DachOcxGetDachkantenNachbarflaeche(f, 3, 1), 0);
  // A face above the count answers 0 and the context stays valid.
  EXPECT_EQ(DachOcxGetFlaechenTyp(f, 9), 0);
  EXPECT_EQ(fehler(f), "");
  // An edge beyond the count is an error that sticks, unlike the face beyond the count just
  // before. It therefore comes last.
  EXPECT_EQ(DachOcxGetDachkantenTyp(f, 3, 5), 0);
  EXPECT_EQ(fehler(f), "Index pole (hrany st\xF8" "echy) je p\xF8" "ekro\xE8" "en!");
  DachOcxSchliessen(&f.k, &dach);
  Dach32FreeHandle(&dach);
}

TEST(DachOcxFlaechen, QueryRefusals) {
  struct Fall {
    const char* text;
    int32_t (*aufruf)(DachOcxKontext*);
  };
  // The last row passes 0 for both face and edge and expects the edge's text, so the edge number
  // is checked first. The middle row shows that DachOcxGetAnzahlKanten refuses a face above the
  // count, which DachOcxGetFlaechenTyp merely answers with 0.
  const Fall faelle[] = {
      {"Nep\xF8\xEDpustn\xFD index plochy ( < 1)!",
       [](DachOcxKontext* k) { return DachOcxGetFlaechenTyp(k, 0); }},
      {"Index pole (plochy st\xF8" "echy) je p\xF8" "ekro\xE8" "en!",
       [](DachOcxKontext* k) { return DachOcxGetAnzahlKanten(k, 2); }},
      {"Nep\xF8\xEDpustn\xFD index hrany ( < 1)!",
       [](DachOcxKontext* k) { return DachOcxGetDachkantenTyp(k, 0, 0); }},
  };
  for (const Fall& c : faelle) {
    DACH_Struktur* dach = nullptr;
    Kontext k(DachOcxNeu(&dach));
    // Leaves the roof to the Kontext, which closes the context and then frees it, also when an
    // ASSERT ends the test early.
    k.dach = dach;
    ASSERT_EQ(DachOcxNeueFlaeche(k, 1), 1);
    ASSERT_EQ(DachOcxSetzePunkt(k, 0, 0, 0), 1);
    EXPECT_EQ(c.aufruf(k), 0);
    EXPECT_EQ(fehler(k), c.text);
  }
}

// ---- The host's whole way: contour roof stored and reloaded, a face roof
// with an opening closed and measured.

TEST(DachOcxHost, LContourWithSectionsStoredAndReloaded) {
  // Counter-clockwise, with the inner corner of the L at (4,6). No corner is repeated or lies on a
  // straight line, so all six sides must survive the close.
  const std::vector<std::pair<double, double>> l = {{0, 0}, {10, 0}, {10, 6},
                                                    {4, 6}, {4, 12}, {0, 12}};
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  ASSERT_EQ(DachOcxSetzeAnzahlKonturPunkte(k, 6), 1);
  for (int32_t i = 1; i <= 6; ++i) {
    ASSERT_EQ(DachOcxSetzeKonturPunkt(k, i, l[i - 1].first, l[i - 1].second), 1);
    // Overhangs from 0.45 to 0.70 m and upper slopes from 26° to 31° differ from side to side, so
    // mixed-up sides would show when read back.
    ASSERT_EQ(DachOcxSetzeUeberstand(k, i, 0.4 + i * 0.05), 1);
    ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k, i, 2), 1);
    ASSERT_EQ(DachOcxSetzeKnickNeigung(k, i, 1, 50), 1);
    ASSERT_EQ(DachOcxSetzeKnickHoehe(k, i, 1, 2.4), 1);
    ASSERT_EQ(DachOcxSetzeKnickNeigung(k, i, 2, 25 + i), 1);
    ASSERT_EQ(DachOcxSetzeKnickHoehe(k, i, 2, 4.0), 1);
  }
  DachDatenAllg a{};
  ASSERT_EQ(DachOcxHoleDatenAllg(k, &a), 1);
  a.DickeKonstruktion = 0.24;
  ASSERT_EQ(DachOcxSetzeDatenAllg(k, &a), 1);
  DachDatenHlzAbmes m{};
  ASSERT_EQ(DachOcxHoleDatenHlzAbmes(k, &m), 1);
  m.KehlbohlenBreite = 0.09;
  m.KehlbohlenDicke = 0.17;
  ASSERT_EQ(DachOcxSetzeDatenHlzAbmes(k, &m), 1);
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &dach), 1) << fehler(nullptr);
  ASSERT_EQ(dach->AnzahlKonturseiten, 6);
  EXPECT_DOUBLE_EQ(dach->Generelles.DickeKonstruktion, 24);
  EXPECT_DOUBLE_EQ(dach->Generelles.KehlbohlenBreite, 9);
  EXPECT_DOUBLE_EQ(dach->Generelles.KehlbohlenDicke, 17);
  const std::vector<uint8_t> bild = gespeichert(dach);
  DACH_Struktur* wieder = nullptr;
  ASSERT_EQ(Dach32MakeHandle(&wieder, bild.data(), uint32_t(bild.size())), 1);
  // Only the mark for computing may differ.
  std::vector<uint8_t> wiederBild = gespeichert(wieder);
  // An ASSERT, because the loop below indexes both images with the size of the first.
  ASSERT_EQ(wiederBild.size(), bild.size());
  const size_t neuBerechnen = 12 + 1208;  // version text, then the record image
  // Evens out the one byte that may differ, so the loop can compare the whole image.
  wiederBild[neuBerechnen] = bild[neuBerechnen];
  for (size_t i = 0; i < bild.size(); ++i) ASSERT_EQ(wiederBild[i], bild[i]) << "byte " << i;
  // Stored afresh, because the image above was altered; this one is the reference for the close of
  // the unchanged context.
  wiederBild = gespeichert(wieder);
  // Reopened, the reloaded roof gives back what was set.
  k = DachOcxOeffnen(wieder);
  for (int32_t i = 1; i <= 6; ++i) {
    double x, y, u, s, h;
    int32_t n;
    ASSERT_EQ(DachOcxHoleKonturPunkt(k, i, &x, &y), 1) << fehler(k);
    // Whole metres are exact in float32, so corners can be compared for equality. Overhangs and
    // heights are converted to centimetres and back, hence their tolerance.
    EXPECT_EQ(x, l[i - 1].first);
    EXPECT_EQ(y, l[i - 1].second);
    ASSERT_EQ(DachOcxHoleUeberstand(k, i, &u), 1);
    EXPECT_NEAR(u, 0.4 + i * 0.05, 1e-12);
    ASSERT_EQ(DachOcxHoleAnzahlKnicke(k, i, &n), 1);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(DachOcxHoleKnickNeigung(k, i, 2, &s), 1);
    EXPECT_EQ(s, 25 + i);
    ASSERT_EQ(DachOcxHoleKnickHoehe(k, i, 2, &h), 1);
    EXPECT_NEAR(h, 4.0, 1e-12);
  }
  DACH_Struktur* handle = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1);
  EXPECT_EQ(gespeichert(wieder), wiederBild) << "an unchanged context writes the same roof";
  Dach32FreeHandle(&wieder);
  Dach32FreeHandle(&dach);
}

// A global counter, because the host's calls are plain functions with no argument for data of the
// test.
int gVerlegt = 0;
// A layout that lays nothing. Setting the member count to 0 makes its effect visible, as the
// library's own construction has just put rafters there.
void verlegen(DACH_Struktur* d, int32_t* err) {
  ++gVerlegt;
  d->AnzahlBalken = 0;
  *err = 0;
}

TEST(DachOcxHost, FaceRoofWithAnOpening) {
  // The table of services holds for the whole library and not for one context, so the test clears
  // it at the start and again at the end.
  Dach32SetzeDienste(nullptr);
  DACH_Struktur* dach = nullptr;
  DachOcxKontext* k = DachOcxNeu(&dach);
  // A 10 x 4 m face rising 3 m over its 4 m depth (5 m wide in the slope),
  // an opening of 1 x 1 m in the plan inside it.
  ASSERT_EQ(DachOcxNeueFlaeche(k, 1), 1);
  for (auto [x, y, z] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, {10.0, 4.0, 3.0},
                         {0.0, 4.0, 3.0}})
    ASSERT_EQ(DachOcxSetzePunkt(k, x, y, z), 1);
  ASSERT_EQ(DachOcxNeueFlaeche(k, 10), 1);
  // The corners lie in the plane of the face, which rises 0.75 m for each metre of depth: 0.75 at
  // y = 1 and 1.5 at y = 2.
  for (auto [x, y, z] : {std::tuple{4.0, 1.0, 0.75}, {5.0, 1.0, 0.75}, {5.0, 2.0, 1.5},
                         {4.0, 2.0, 1.5}})
    ASSERT_EQ(DachOcxSetzePunkt(k, x, y, z), 1);
  // Without a layout of the host's the library's own timber construction
  // lays the face's rafters (the opening of kind 10 trims none).
  ASSERT_EQ(DachOcxBerechneHolzkonstruktion(k), 1) << fehler(k);
  EXPECT_GT(DachOcxGetAnzahlBalken(k), 0);
  for (int32_t i = 0; i < DachOcxGetAnzahlBalken(k); ++i) {
    DachOcxBalken r{};
    ASSERT_EQ(DachOcxGetBalken(k, i, &r), 1) << fehler(k);
    EXPECT_EQ(r.Art, 1);
    // Every record fetched has slabs of its own, which must be released before the next round.
    DachOcxFreeSlaps(&r);
  }
  // Zeroed except for the one entry, so only the timber layout is handed to the host.
  DachDienste d{};
  d.HolzkonstruktionVerlegen = verlegen;
  Dach32SetzeDienste(&d);
  ASSERT_EQ(DachOcxBerechneHolzkonstruktion(k), 1) << fehler(k);
  EXPECT_EQ(gVerlegt, 1);
  // 3 m of rise over 4 m of depth gives about 36.87°; the direction below is 0 because the eaves
  // run along x.
  EXPECT_NEAR(DachOcxGetFlaechenNeigung(k, 1), std::atan2(3.0, 4.0) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(DachOcxGetFlaechenRichtung(k, 1), 0, 1e-9);
  EXPECT_EQ(DachOcxGetAnzahlBalken(k), 0);
  DACH_Struktur* handle = nullptr;
  ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1) << fehler(nullptr);
  // For a roof built face by face the close gives back the handle that DachOcxNeu handed out,
  // where an opened contour roof leaves it null.
  EXPECT_EQ(handle, dach);
  EXPECT_EQ(dach->Dachform, 8);
  // The closed roof's covering area in the face plane.
  DachMassenSatz m{};
  ASSERT_EQ(DachMassenBerechnen(dach, &m), 1);
  // 10 m by 5 m along the slope. The opening, 1 m by 1.25 m in the slope, is not taken off this
  // value, or it would be 48.75.
  EXPECT_NEAR(m.Wert[0], 50.0, 1e-9);
  // Reopened and closed again, the roof keeps its faces and measures the same.
  k = DachOcxOeffnen(dach);
  EXPECT_EQ(DachOcxGetAnzahlFlaechen(k), 2);
  EXPECT_EQ(DachOcxGetFlaechenVater(k, 2), 1);
  ASSERT_EQ(DachOcxSchliessen(&k, &handle), 1) << fehler(nullptr);
  DachMassenSatz m2{};
  ASSERT_EQ(DachMassenBerechnen(dach, &m2), 1);
  // Byte for byte and without tolerance: closing a reopened roof must not shift any measured
  // value.
  EXPECT_EQ(std::memcmp(&m, &m2, sizeof m), 0);
  // The stored form holds contours; a roof built face by face has none.
  uint32_t groesse = 0;
  EXPECT_EQ(Dach32FromHandle(dach, nullptr, &groesse), 0);
  Dach32SetzeDienste(nullptr);
  EXPECT_EQ(DachOcxDeleteHandle(&dach), 1);
  EXPECT_EQ(dach, nullptr);
}

// ---- Moving and transforming members and dormers.

int gGauben = 0, gBalken = 0;
float gTx = 0;
// Counts the calls and keeps the x shift, which shows the unit in which the host receives it.
void gaubeAbbilden(GAUBE*, float, float, float, float, float tx, float) {
  ++gGauben;
  gTx = tx;
}
void balkenAbbilden(Dachbalken*, float, float, float, float, float, float) { ++gBalken; }

TEST(DachHandles, MembersAndDormersMoveWithTheRoof) {
  const float xy[] = {0, 0, 8, 0, 8, 5, 0, 5};
  DACH_Struktur* dach = nullptr;
  ASSERT_EQ(Dach32CreateHandle(4, xy, &dach), 1);
  int32_t err = 1;
  // Asked for before the count is raised, so that the record of member 0 is there when the roof
  // says it has one.
  ASSERT_NE(pDachBalkenZeiger(0, dach, &err), nullptr);
  dach->AnzahlBalken = 1;
  // From the library's heap, because the dormer and the array that holds it go over to the roof;
  // the test frees only the roof.
  GAUBE* g = static_cast<GAUBE*>(heap_calloc(1, sizeof(GAUBE)));
  dach->Gauben->Gauben = static_cast<GAUBE**>(heap_calloc(1, sizeof(GAUBE*)));
  dach->Gauben->Gauben[0] = g;
  dach->Gauben->Anzahl = 1;
  // Cleared so that the check for 1 after the move with the host's calls proves that the move sets
  // it.
  dach->NeuBerechnen = 0;
  // Without a host's calls the library's own timber and dormer units move them.
  Dach32SetzeDienste(nullptr);
  ASSERT_EQ(Dach32MoveHandle(dach, -1, -2), 1);
  EXPECT_DOUBLE_EQ(dach->Konturseiten[0].X, -100);
  EXPECT_EQ(gGauben, 0);
  EXPECT_EQ(gBalken, 0);
  // Moves the roof back to the origin, so that the next move by 1 m must end at exactly 100 cm.
  ASSERT_EQ(Dach32MoveHandle(dach, 1, 2), 1);
  dach->NeuBerechnen = 0;
  DachDienste d{};
  d.GaubenTransformHandle = gaubeAbbilden;
  d.BalkenTransformieren = balkenAbbilden;
  Dach32SetzeDienste(&d);
  ASSERT_EQ(Dach32MoveHandle(dach, 1, 2), 1);
  EXPECT_EQ(gGauben, 1);
  EXPECT_EQ(gBalken, 1);
  // The host gets the shift in metres, while the same move appears in the contour as centimetres.
  EXPECT_EQ(gTx, 1.0f);
  EXPECT_DOUBLE_EQ(dach->Konturseiten[0].X, 100);
  EXPECT_EQ(dach->NeuBerechnen, 1);
  // A transformation maps the roof's dormer and the given one.
  GAUBE gegeben{};
  GAUBE* liste[] = {&gegeben};
  // A quarter turn with a shift of 3 m. The dormer count goes from 1 to 3, for the roof's own and
  // the given one, and the member count from 1 to 2.
  ASSERT_EQ(Dach32TransformHandle(dach, 1, liste, 0, 1, -1, 0, 3, 0), 1);
  EXPECT_EQ(gGauben, 3);
  EXPECT_EQ(gBalken, 2);
  // Without them the library maps its own dormer, and skips a given one that
  // is not its handle.
  Dach32SetzeDienste(nullptr);
  // The identity, now without the host's calls. gegeben is a local record that the library never
  // made; the call must still succeed, and the counter stays at 3.
  EXPECT_EQ(Dach32TransformHandle(dach, 1, liste, 1, 0, 0, 1, 0, 0), 1);
  EXPECT_EQ(gGauben, 3);
  Dach32FreeHandle(&dach);
}

}  // namespace
