// Construction window records: defaults, the family ini, sizes, mirroring,
// comparison, copies and the too-small test.
#include <cmath>
#include <cstring>
#include <fstream>

#include "fitout_fixture.h"
#include "window_intern.h"

using namespace fitout;

// The index passed to KonstruktionAnlegen is not the kind stored in the record: 0, 1 and 2 give
// FK_Art 3, 5 and 6. Other code tells records apart by FK_Art, and that decides which group of
// fields counts: FV_ST_ for 3, FV_AL_ for 5, FV_TE_ for 6.
TEST_F(FitoutTest, DefaultsOfEachTypeWithoutIni) {
  FENSTER_KONSTRUKTION* s = KonstruktionAnlegen(0);
  FENSTER_KONSTRUKTION* g = KonstruktionAnlegen(1);
  FENSTER_KONSTRUKTION* t = KonstruktionAnlegen(2);
  ASSERT_TRUE(s && g && t);
  EXPECT_EQ(s->FK_Art, 3);
  EXPECT_EQ(s->FV_ST_dBreite, 101);
  EXPECT_EQ(s->FV_ST_dHoehe, 126);
  EXPECT_EQ(s->FV_ST_dStichOben, 30);
  // Stops the test before element 0 is read if the count is wrong.
  ASSERT_EQ(s->FK_lAnzahlElemente, 1);
  EXPECT_EQ(s->FK_pElemente[0].lAnschlagSeite, 2);
  EXPECT_EQ(s->FK_pElemente[0].FluegelProfil.dBreite, 6);
  EXPECT_EQ(s->FK_FBI_dBreite, 19);
  EXPECT_EQ(g->FK_Art, 5);
  EXPECT_EQ(g->FK_lMitFensterbank, 1);
  EXPECT_EQ(g->FK_dRahmenLage, 2.5);
  EXPECT_EQ(g->FK_pElemente[0].FluegelProfil.dBreite, 0);
  EXPECT_EQ(t->FK_Art, 6);
  EXPECT_EQ(t->FK_lAnzahlElemente, 4);
  EXPECT_EQ(t->FV_TE_lOberlichtFormTyp, 9);
  EXPECT_EQ(t->FK_dBruestungsHoehe, 5);
  // An index past the three types gives null instead of a half-filled record, so there is nothing
  // to release here.
  EXPECT_EQ(KonstruktionAnlegen(3), nullptr);
  KonstruktionLoeschen(s);
  KonstruktionLoeschen(g);
  KonstruktionLoeschen(t);
}

TEST_F(FitoutTest, FamilyIniKeysAreReadOncePerRun) {
  // Section and key names come from the string table through Text, so the test follows the names
  // the library looks up. Key 61761 stands in two sections with 80 and 90,5; both values must
  // arrive in their own type, which shows that a key is looked up within its section. The last
  // number has a decimal comma and must be read as 90.5.
  const std::string ini = "[" + Text(61754) + "]\n" + Text(61761) + "=80\n" + Text(61782) +
                          "=0\n" + Text(61783) + "=1\n[" + Text(61755) + "]\n" + Text(61769) +
                          "=2\n" + Text(61771) + "=1\n[" + Text(62005) + "]\n" + Text(62008) +
                          "=0\n" + Text(61761) + "=90,5\n";
  WriteIni(ini);
  FENSTER_KONSTRUKTION* s = KonstruktionAnlegen(0);
  FENSTER_KONSTRUKTION* g = KonstruktionAnlegen(1);
  FENSTER_KONSTRUKTION* t = KonstruktionAnlegen(2);
  ASSERT_TRUE(s && g && t);
  EXPECT_EQ(s->FV_ST_dBreite, 80);
  EXPECT_EQ(s->FK_eAnschlag, 4);
  EXPECT_EQ(s->FK_pElemente[0].lAnschlagSeite, 1);
  // No key holds -2: the section gives 2 and 1, so the sign is added while the ini values are
  // turned into the field.
  EXPECT_EQ(g->FV_AL_dAnzahlPfosten, -2);
  EXPECT_EQ(t->FV_TE_lMitOberlicht, 0);
  EXPECT_EQ(t->FV_TE_dBreite, 90.5);
  KonstruktionLoeschen(s);
  // A changed file is not read again until the library frees its tables.
  std::ofstream(ini_, std::ios::binary) << "[" + Text(61754) + "]\n" + Text(61761) + "=70\n";
  s = KonstruktionAnlegen(0);
  EXPECT_EQ(s->FV_ST_dBreite, 80);
  KonstruktionLoeschen(s);
  // Dropping the tables makes the next record read the file again, hence 70 instead of 80. The
  // records g and t are still alive here and are released afterwards, so they must not depend on
  // those tables.
  FensterFreeAll();
  s = KonstruktionAnlegen(0);
  EXPECT_EQ(s->FV_ST_dBreite, 70);
  KonstruktionLoeschen(s);
  KonstruktionLoeschen(g);
  KonstruktionLoeschen(t);
}

TEST_F(FitoutTest, TextureNamesAndTypeNamesCarryCzechText) {
  WriteIni("[" + Text(61754) + "]\n" + Text(61757) + "=" + kCzech + "\n");
  char** names = nullptr;
  int32_t count = 0;
  ASSERT_EQ(FensterGetTextures(0, &names, &count), 1);
  // One name was written, yet four slots are reported; a slot without a key is an empty string,
  // not null.
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(names[0], kCzech);
  EXPECT_STREQ(names[1], "");
  EXPECT_EQ(FensterGetTextures(-1, &names, &count), 0);
  int32_t total = 0, types = 0;
  char** list = nullptr;
  ASSERT_EQ(FensterHoleInfos(&table_, "", &total, &types, &list), 1);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(types, 3);
  EXPECT_EQ(std::string(list[2]), Text(62004));
  EXPECT_NE(std::string(list[2]).find("parapetn\xEDm prvkem"), std::string::npos);
  // The list has a null entry after its three names, so a caller can walk it without the count.
  EXPECT_EQ(list[3], nullptr);
  // A failed call still resets the total to 0, and the call after it must work as before.
  EXPECT_EQ(FensterHoleInfos(nullptr, "", &total, &types, &list), 0);
  EXPECT_EQ(total, 0);
  ASSERT_EQ(FensterHoleInfos(&table_, "", &total, &types, &list), 1);
}

TEST_F(FitoutTest, ValuesByKind) {
  Window s, g, t;
  s.w = Make(0, &s.result);
  g.w = Make(1, &g.result);
  t.w = Make(2, &t.result);
  ASSERT_TRUE(s.w && g.w && t.w);
  FENSTER_KONSTRUKTION* r = g.w->F_pKonstruktion;
  r->FV_AL_dBreite = 100;
  r->FV_AL_dHoeheLinks = 100;
  // Unequal side heights show which one is reported: the higher, 140, becomes 1.4. Records hold
  // centimetres, while the interface takes and returns metres as float.
  r->FV_AL_dHoeheRechts = 140;
  r->FV_AL_dStichOben = 0;
  float w = 0, h = 0, sill = 0, al = 0, ar = 0;
  int32_t ml = 0, mr = 0;
  ASSERT_EQ(FensterKonstHoleWerte(g.w, &w, &h, &sill, &ml, &al, &mr, &ar), 1);
  EXPECT_FLOAT_EQ(w, 1.0f);
  EXPECT_FLOAT_EQ(h, 1.4f);
  EXPECT_FLOAT_EQ(sill, 0.9f);
  EXPECT_EQ(ml, 1);
  ASSERT_EQ(FensterKonstHoleWerte(s.w, &w, &h, &sill, &ml, &al, &mr, &ar), 1);
  const FENSTER_KONSTRUKTION* sr = s.w->F_pKonstruktion;
  // For the standard window the rise counts towards the height: with the built-in 126 and 30 that
  // is 1.56.
  EXPECT_FLOAT_EQ(h, static_cast<float>((sr->FV_ST_dHoehe + sr->FV_ST_dStichOben) * 0.01));
  EXPECT_EQ(FensterKonstHoleWerte(nullptr, &w, &h, &sill, &ml, &al, &mr, &ar), 0);
  ASSERT_EQ(FensterKonstSetzeMitGehrung(s.w, 1, 0), 1);
  // sr was fetched before the call, so the setter has to change the existing record in place.
  EXPECT_EQ(sr->FK_lMitGehrungLinks, 1);
}

TEST_F(FitoutTest, CreateWithSizesSetsTheKindsFields) {
  Window g;
  ASSERT_EQ(FensterKonstErzeugeEx(1, &g.w, 0.3f, 2.5f, 1.2f, 1.5f, 0.8f, &g.result), 1);
  const FENSTER_KONSTRUKTION* r = g.w->F_pKonstruktion;
  EXPECT_DOUBLE_EQ(r->FV_AL_dHoeheLinks, 1.5f * 100.0);
  EXPECT_DOUBLE_EQ(r->FV_AL_dHoeheRechts, 1.5f * 100.0);
  // The factor is applied in double to the widened float: 1.2f * 100.0 is about 120.0000048, so a
  // plain 120 would not match here.
  EXPECT_DOUBLE_EQ(r->FV_AL_dBreite, 1.2f * 100.0);
  EXPECT_EQ(r->FV_AL_dStichOben, 0);
  EXPECT_DOUBLE_EQ(r->FK_dGWinkelLinks, 0.7853982f);
  EXPECT_DOUBLE_EQ(r->FK_dGWinkelRechts, 0.7853982f);
  Window m;
  // The last argument is an upper limit, not a size: 5 m leaves the default of 101 alone, while
  // 0.8 m below cuts it to 80. That 80 is exact, although 0.8f * 100.0 in double is slightly more,
  // so the limit passes through float precision.
  ASSERT_EQ(FensterKonstErzeugeMitMaximalerBreiteV3(0, &m.w, 0.3f, 2.5f, 0, 0, 5.0f, &m.result), 1);
  EXPECT_EQ(m.w->F_pKonstruktion->FV_ST_dBreite, static_cast<double>(101.0f));
  // The result is released before the next call fills it again; m.w goes in still holding the
  // first window.
  FensterLoescheFensterErgebnis(&m.result);
  ASSERT_EQ(FensterKonstErzeugeMitMaximalerBreiteV3(0, &m.w, 0.3f, 2.5f, 0, 0, 0.8f, &m.result), 1);
  EXPECT_EQ(m.w->F_pKonstruktion->FV_ST_dBreite, static_cast<double>(80.0f));
  FENSTER* none = nullptr;
  FENSTER_ERGEBNIS res{};
  EXPECT_EQ(FensterKonstErzeugeEx(3, &none, 0.3f, 2.5f, 1, 1, 1, &res), 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(FitoutTest, MirrorTwiceRestoresAndCompareLooksAtGeometryOnly) {
  Window g;
  g.w = Make(1, &g.result);
  ASSERT_TRUE(g.w);
  FENSTER_KONSTRUKTION* r = g.w->F_pKonstruktion;
  r->FV_AL_dHoeheLinks = 110;
  r->FK_dAnschlagBreiteLinks = 4;
  r->FK_lMitGehrungRechts = 0;
  FENSTER_KONSTRUKTION before;
  // A byte copy lets the later memcmp cover the whole record, so a left/right pair that is swapped
  // wrongly shows up even if no field check names it.
  std::memcpy(&before, r, sizeof before);
  ASSERT_EQ(FensterSpiegeln(g.w), 1);
  EXPECT_EQ(r->FV_AL_dHoeheRechts, 110);
  EXPECT_EQ(r->FK_dAnschlagBreiteRechts, 4);
  EXPECT_EQ(r->FK_lMitGehrungLinks, 0);
  ASSERT_EQ(FensterSpiegeln(g.w), 1);
  EXPECT_EQ(std::memcmp(&before, r, sizeof before), 0);

  FENSTER* copy = nullptr;
  ASSERT_EQ(FensterKopiereHandle(g.w, &copy), 1);
  EXPECT_EQ(copy->F_pObjekt, nullptr);
  EXPECT_EQ(copy->F_pErgebnis, nullptr);
  EXPECT_NE(copy->F_pKonstruktion, r);
  EXPECT_EQ(FensterTestGeometrischGleich(g.w, copy), 1);
  // Frame width is left out of the geometric comparison, so 9 still counts as equal; the reveal
  // width on the left, 5 against 4, does not.
  copy->F_pKonstruktion->FK_dRahmenBreite = 9;
  EXPECT_EQ(FensterTestGeometrischGleich(g.w, copy), 1);
  copy->F_pKonstruktion->FK_dAnschlagBreiteLinks = 5;
  EXPECT_EQ(FensterTestGeometrischGleich(g.w, copy), 0);
  EXPECT_EQ(FensterTestGeometrischGleich(g.w, nullptr), 0);
  // The copy outlives its source.
  FensterLoescheFensterErgebnis(&g.result);
  FensterLoesche(&g.w);
  EXPECT_EQ(g.w, nullptr);
  FENSTER_ERGEBNIS res{};
  // Generating from the copy after its source is gone shows that it shares no memory with it.
  EXPECT_EQ(FensterErzeuge(0, &copy, 0.3f, 2.5f, &res), 1);
  FensterLoescheFensterErgebnis(&res);
  EXPECT_EQ(FensterLoesche(&copy), 1);
  EXPECT_EQ(copy, nullptr);
  // Deleting sets the pointer to null, and deleting again, or passing no pointer at all, is a
  // success without effect.
  EXPECT_EQ(FensterLoesche(&copy), 1);
  EXPECT_EQ(FensterLoesche(nullptr), 1);
}

TEST_F(FitoutTest, CopiesWithSizesAndForADormer) {
  Window s, t;
  s.w = Make(0, &s.result);
  t.w = Make(2, &t.result);
  ASSERT_TRUE(s.w && t.w);
  FENSTER* c = nullptr;
  ASSERT_EQ(FensterKopiereHandleMitMassen(s.w, 0.9f, 1.1f, 0.7f, &c), 1);
  EXPECT_DOUBLE_EQ(c->F_pKonstruktion->FV_ST_dBreite, 0.9f * 100.0);
  EXPECT_EQ(c->F_pKonstruktion->FV_ST_dStichOben, 0);
  FensterLoesche(&c);
  EXPECT_EQ(FensterKopiereHandleMitMassen(nullptr, 1, 1, 1, &c), 0);
  EXPECT_EQ(c, nullptr);

  // The dormer is passed as raw bytes: the kind at offset 0, then width, height and sill as
  // doubles at 512, 520 and 528, ending exactly at 536. memcpy avoids misaligned writes into the
  // byte array.
  uint8_t dormer[536] = {};
  const int32_t kind = 1;
  const double width = 120, height = 150, sill = 40;
  std::memcpy(dormer, &kind, 4);
  std::memcpy(dormer + 512, &width, 8);
  std::memcpy(dormer + 520, &height, 8);
  std::memcpy(dormer + 528, &sill, 8);
  // A standard window is refused for a dormer; the delete that follows is harmless if c is null.
  EXPECT_EQ(FensterKopiereHandleFuerGaube(s.w, dormer, &c), 0);
  FensterLoesche(&c);
  FENSTER_KONSTRUKTION* r = t.w->F_pKonstruktion;
  r->FV_TE_lMitOberlicht = 1;
  r->FV_TE_lOberlichtFormTyp = 9;
  r->FV_TE_dHoeheOberlicht = 20;
  r->FV_TE_dStichOberlicht = 10;
  r->FV_TE_dHoeheBasisElement = 70;
  ASSERT_EQ(FensterKopiereHandleFuerGaube(t.w, dormer, &c), 1);
  const FENSTER_KONSTRUKTION* cr = c->F_pKonstruktion;
  // The three heights are scaled together to fill the dormer: 70 + 20 + 10 = 100 against 150 gives
  // a factor of 1.5, hence 105, 30 and 15. The width is taken over directly.
  EXPECT_DOUBLE_EQ(cr->FV_TE_dHoeheBasisElement, 105);
  EXPECT_DOUBLE_EQ(cr->FV_TE_dHoeheOberlicht, 30);
  EXPECT_DOUBLE_EQ(cr->FV_TE_dStichOberlicht, 15);
  EXPECT_EQ(cr->FV_TE_dBreite, 120);
  EXPECT_EQ(cr->FV_TE_lMitBruestungsElement, 0);
  FensterLoesche(&c);
  EXPECT_EQ(FensterKopiereHandleFuerGaube(t.w, nullptr, &c), 0);
}

TEST_F(FitoutTest, TooSmallOpeningOfTheStandardWindow) {
  FENSTER_KONSTRUKTION* r = KonstruktionAnlegen(0);
  ASSERT_TRUE(r);
  // Without rise and sill board the limit lies at 24. The cases bracket a small tolerance:
  // 0.0000005 above is still too small, 0.0000011 above is enough.
  r->FV_ST_dStichOben = 0;
  r->FK_lMitFensterbank = 0;
  struct Case {
    double height;
    int32_t tooSmall;
  } cases[] = {{24.0, 1}, {24.0000005, 1}, {24.0000011, 0}, {30, 0}};
  for (const Case& c : cases) {
    r->FV_ST_dHoehe = c.height;
    EXPECT_EQ(bTestFensterOeffnungZuKlein(r), c.tooSmall) << c.height;
  }
  // 4 is none of the known kinds. The height is still 30, which passed just before, so the 1 comes
  // from the kind alone, along with a message.
  r->FK_Art = 4;
  EXPECT_EQ(bTestFensterOeffnungZuKlein(r), 1);
  EXPECT_TRUE(Shown("Chyba: nezn\xE1m\xFD typ okna!"));
  KonstruktionLoeschen(r);
}

TEST_F(FitoutTest, MinimumHeightOfTheTopLight) {
  Window t, s;
  t.w = Make(2, &t.result);
  s.w = Make(0, &s.result);
  ASSERT_TRUE(t.w && s.w);
  // The height comes back through the pointer and the return value is only the status; starting at
  // -1 proves that the 0 was written.
  double h = -1;
  EXPECT_EQ(dFensterMindestHoehe(s.w, &h), 1);
  EXPECT_EQ(h, 0.0);
  // With parapet element and top light off, the minimum still exceeds the base element's height of
  // 1, so it is more than that height alone.
  t.w->F_pKonstruktion->FV_TE_dHoeheBasisElement = 1;
  t.w->F_pKonstruktion->FV_TE_lMitBruestungsElement = 0;
  t.w->F_pKonstruktion->FV_TE_lMitOberlicht = 0;
  EXPECT_EQ(dFensterMindestHoehe(t.w, &h), 1);
  EXPECT_GT(h, 1.0);
  EXPECT_EQ(dFensterMindestHoehe(nullptr, &h), 0);
}
