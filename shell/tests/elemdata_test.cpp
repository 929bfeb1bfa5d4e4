// Element data records and their field actions: new records, the value
// kinds' texts, reading by element kind, the building-element calls, and the
// link, expression, sum and offset actions of the data dialog's fields,
// with catalogue values read from a dBase table by the link's key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/elemactions.h"
#include "shell/elemdata.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "testing/dbftable.h"

namespace {

// Returns the text of message n, so the tests compare against the loaded message file instead of
// fixed strings. The file must be loaded first, which SetUp does; the result is cut to the 255
// characters of the buffer.
std::string Msg(int16_t n) {
  ShortStr<255> t;
  GetMsgText16(n, t, t.cap);
  return t.str();
}

// Writes a length in the form the entries hold, so expected values can be compared as text. The
// form depends on the unit format, so call it only after SetUp has chosen 7.
std::string Len(float v) {
  ShortStr<80> t;
  SignedLenToEditStr(t, v, t.cap);
  return t.str();
}

// Two records on one item list: change_ is allocated with mode 1 and select_ with mode 0. Several
// actions answer differently for the two modes, so tests pick the record by the mode they need.
class ElemRecordTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    ASSERT_EQ(Open("ElemData"), kDwgOk);
    KernelGlobals->UnitFormat = 7;  // metric, signed lengths read back
    // The list comes before the records, because their layout pointers refer to the list's kinds
    // array.
    ASSERT_TRUE(ElemItemListAlloc(list_));
    ASSERT_TRUE(ElemDataAlloc(change_, list_, 1));
    ASSERT_TRUE(ElemDataAlloc(select_, list_, 0));
    // The link cache and the catalogue callbacks are shared by the whole process, so they are
    // reset before and after each test. Otherwise a value or callback of an earlier test could
    // answer here.
    DbLinkCacheClear();
    ElemCatalogue() = TElemCatalogue{};
  }
  void TearDown() override {
    ElemCatalogue() = TElemCatalogue{};
    DbLinkCacheClear();
    // Records go before the list their layouts point into, and the base fixture's database goes
    // last.
    ElemDataFree(select_);
    ElemDataFree(change_);
    ElemItemListFree(list_);
    DrawingDbTest::TearDown();
  }
  // Entry n as if filled in: initial and current text.
  static void Fill(TElemData& rec, int n, const std::string& text) {
    // Initial and current text are made equal and the changed mark is cleared, so the entry looks
    // unedited. Actions that work from the initial value, such as the offset one, therefore start
    // from this text.
    ElemField(rec, n).OldText = text;
    ElemField(rec, n).Text = text;
    ElemField(rec, n).Changed = 0;
  }
  static std::string Text(const TElemData& rec, int n) { return ElemField(rec, n).Text.str(); }
  // A dBase link 1 of a wall to a record of table `table` with that key.
  void LinkWall(TElemData& rec, const std::string& table, const std::string& key) {
    // Sets up link 1 with entry 2 as its link field and entry 26 as the thickness it drives (drive
    // kind 1). Only the link receives the key; a test that checks the text of entry 2 fills that
    // entry itself.
    TElemLinkRec& l = ElemLink(rec, 1);
    l.LinkName = "ZED";
    l.TableName = table;
    l.SecondName = "DBF";
    l.SourceKind = kQuerySourceDbf;
    l.Key = key;
    l.Drives = 1;
    l.DriveKind = 1;
    ElemField(rec, 2).InputKind = 1;
    ElemField(rec, 26).InputKind = 7;
  }
  void WriteWalls() {
    // The table folder must point at the temporary directory, or the lookup would not find WALLS.
    // The DRUH column matters: the PEVNY rows fix the thickness, while the volny row W24 leaves it
    // to the user. Thicknesses are in metres.
    SetConfigPath(kPathDbTables, (dir_ / "").string());
    WriteDbfTable((dir_ / "WALLS.dbf").string(), {{"KOD", 20}, {"TLOUSTKA", 8}, {"DRUH", 8}},
                  {DbfTestRow{{"W30", "0.3", "PEVNY"}}, DbfTestRow{{"X' OR 'A'='A", "0.5", "PEVNY"}},
                   DbfTestRow{{"W24", "0.24", "volny"}}});
  }
  TElemItemList* list_ = nullptr;
  TElemData *change_ = nullptr, *select_ = nullptr;
  TLineAttr pen_{7, 1, 1, 0, 314.96f, 0};
};

TEST_F(ElemRecordTest, NewRecordsShareTheListAndStartEmpty) {
  for (int k : list_->kinds) EXPECT_EQ(k, 0);
  EXPECT_EQ(change_->Mode, 1);
  EXPECT_EQ(select_->Mode, 0);
  // Both records point at the same kinds array, so a layout set through one is seen through the
  // other, as the calls further down show.
  EXPECT_EQ(change_->Layout, list_->kinds);
  EXPECT_EQ(select_->Layout, list_->kinds);
  for (int16_t r : change_->RowLabels) EXPECT_EQ(r, 2704);
  EXPECT_TRUE(change_->Caption.empty());
  for (const TElemDefEntry& f : change_->Fields) {
    EXPECT_TRUE(f.Text.empty() && f.OldText.empty());
    EXPECT_EQ(f.Changed + f.Editable + f.InputKind, 0);
  }
  for (const TElemLinkRec& l : change_->Links) {
    EXPECT_TRUE(l.LinkName.empty() && l.TableName.empty() && l.Key.empty());
    EXPECT_EQ(l.SourceKind + l.Drives + l.DriveKind + l.Removed, 0);
  }
  // The list's kinds are the records' layout.
  ElemLayoutSet(*change_, 7, 4);
  // Entry numbers start at 1 and the array at 0, so entry 7 is kinds[6].
  EXPECT_EQ(list_->kinds[6], 4);
  EXPECT_EQ(ElemLayoutKind(*select_, 7), 4);
  TElemData* r = change_;
  ElemDataFree(r);
  EXPECT_EQ(r, nullptr);
  // ElemDataFree cleared only the local copy r. Without this line TearDown would free the same
  // record a second time.
  change_ = nullptr;
}

TEST_F(ElemRecordTest, EntriesKeepAtMostEightyCharactersAndUnknownNumbersReadEmpty) {
  struct Case {
    int entry;
    std::string text;
    std::string stored;
    uint8_t changed;
  } cases[] = {
      {10, "", "", 0},
      {10, "  ", "  ", 0},  // blanks only: the same as empty once trimmed
      {10, "250", "250", 1},
      {33, std::string(100, 'x'), std::string(80, 'x'), 1},
  };
  // Each case starts from an empty initial text, so the changed flag tells whether the new text
  // differs from empty. The 100 characters for entry 33 are stored as 80, and the initial text
  // stays empty throughout.
  for (const Case& c : cases) {
    Fill(*change_, c.entry, "");
    ElemFieldSetText(*change_, c.entry, ShortStr<255>(c.text));
    ShortStr<80> cur, init;
    ElemDefEntryName(*change_, c.entry, cur);
    ElemListItemName(*change_, c.entry, init);
    EXPECT_EQ(cur.str(), c.stored) << c.entry << " '" << c.text << "'";
    EXPECT_EQ(init.str(), "");
    EXPECT_EQ(ElemListItemFlag(*change_, c.entry), c.changed) << c.text;
  }
  // Entries run from 1 to 33, so 0 and 34 are the nearest numbers outside. The buffer starts as
  // "x" to prove that a bad number empties it instead of leaving the old content.
  for (int n : {0, 34, -1, 100}) {
    ShortStr<80> t("x");
    ElemDefEntryName(*change_, n, t);
    EXPECT_TRUE(t.empty()) << n;
    EXPECT_EQ(ElemListItemFlag(*change_, n), 0) << n;
  }
  ElemLink(*change_, 3).Key = "K3";
  TElemLinkRec l;
  ElemDefSideRecord(*change_, 3, l);
  EXPECT_EQ(l.Key.str(), "K3");
  // l still holds K3 from the call before, so an empty key shows that this call overwrote it.
  ElemDefSideRecord(*change_, 4, l);
  EXPECT_TRUE(l.Key.empty());
}

TEST_F(ElemRecordTest, ValueKindsGiveTheirHintsAndCharacters) {
  // The full character set is four messages joined in this order. Kind 6 and the kinds outside 1
  // to 6 share it, but kind 6 has its own hint while the others fall back to hint 3113. Kind 3
  // returns no characters at all.
  const std::string all = Msg(2362) + Msg(2363) + Msg(2364) + Msg(2098);
  struct Case {
    int16_t kind;
    int16_t hint;
    std::string chars;
  } cases[] = {{1, 3113, Msg(2364)}, {2, 3113, Msg(2364)}, {3, 3114, ""},   {4, 3115, Msg(3058)},
               {5, 3116, Msg(3109)}, {6, 4675, all},       {0, 3113, all}, {7, 3113, all}, {-1, 3113, all}};
  for (const Case& c : cases) {
    ShortStr<255> hint, chars;
    ValueKindHint(c.kind, hint);
    ValueKindChars(c.kind, chars);
    EXPECT_EQ(hint.str(), Msg(c.hint)) << c.kind;
    EXPECT_EQ(chars.str(), c.chars) << c.kind;
  }
  // Guards against a comparison that passes only because both sides are empty.
  EXPECT_FALSE(Msg(2364).empty());
  EXPECT_NE(all.find('a'), std::string::npos);
}

TEST_F(ElemRecordTest, SizeToleranceIsRelativeToBothSizes) {
  // The tolerance is a ten-thousandth of the sum of the absolute sizes: (3 + 4) / 10000 = 0.0007.
  // The negative size shows that signs do not cancel, and two zero sizes give exactly 0, so only
  // equal values can match then.
  EXPECT_NEAR(SizeTolerance(3, -4), 0.0007f, 1e-7f);
  EXPECT_EQ(SizeTolerance(0, 0), 0.0f);
  EXPECT_NEAR(SizeTolerance(-10000, 0), 1.0f, 1e-6f);
}

TEST_F(ElemRecordTest, RecordsAreReadAndClearedOnlyForBuildingElements) {
  // A wall is read as a building element whatever else is set. Clearing also returns true and
  // removes the caption that reading had set.
  TEntRec wall = AddWall(pen_, 0, 0, 4000, 0, 300, 0, 2500);
  ASSERT_TRUE(ElemDataReadByKind(*change_, wall));
  EXPECT_FALSE(change_->Caption.empty());
  EXPECT_EQ(change_->RowLabels[0], 2709);
  EXPECT_TRUE(ElemDataClearByKind(*change_, wall));
  EXPECT_TRUE(change_->Caption.empty()) << "several walls have no caption";

  TEntRec room = AddClosedPline({{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}});
  struct Case {
    int16_t typ;
    bool read;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
  for (const Case& c : cases) {
    // Only the copy in memory is altered. Types 1 to 3 count as building elements; 0 and 4 lie
    // just outside and must be refused by both calls.
    room.pln.Typ = c.typ;
    // A fresh record for each type brings the row labels back to 2704. Without it, labels left by
    // an accepted type would hide whether a refused one had touched the record.
    ElemDataFree(select_);
    ASSERT_TRUE(ElemDataAlloc(select_, list_, 0));
    EXPECT_EQ(ElemDataReadByKind(*select_, room), c.read) << c.typ;
    EXPECT_EQ(ElemDataClearByKind(*select_, room), c.read) << c.typ;
    if (!c.read) {
      EXPECT_EQ(select_->RowLabels[0], 2704) << "unchanged";
    }
  }
  TEntRec line;
  EntInit(line, 1);
  // A refused read must leave existing entries alone, so a known text is planted first.
  Fill(*select_, 10, "keep");
  EXPECT_FALSE(ElemDataReadByKind(*select_, line));
  EXPECT_EQ(Text(*select_, 10), "keep");
}

TEST_F(ElemRecordTest, TheBuildingElementCallsFillTheNextCommandsRecord) {
  // The reference point differs from the point passed in every coordinate, which shows the source:
  // flag 0 takes the reference point (7, 8, 9), flag 1 the argument (1, 2, 3).
  KernelGlobals->RefPoint = TVec3{7, 8, 9};
  TIdentEntityArgRec ident{};
  int16_t result = 0;
  CallIdentEntity(0, TVec3{1, 2, 3}, ident, result);
  EXPECT_EQ(result, 1119);
  // The command loop keeps a pointer to the caller's record, not a copy, so the record has to live
  // until the command has taken it.
  EXPECT_EQ(CmdLoop().pending, &ident);
  TVec3 p = ident.point;
  EXPECT_EQ(ident.flag, 0);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.z, 9);
  CallIdentEntity(1, TVec3{1, 2, 3}, ident, result);
  p = ident.point;
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);

  TEntCmdSource source{};
  EntInit(source.ent, 7);
  source.ent.index = 42;
  source.value = 4711;
  TEntCmdArgRec ent{};
  int dummy = 0;
  CallCmd1121(source, &dummy, ent, result);
  EXPECT_EQ(result, 1121);
  EXPECT_EQ(ent.source.ent.kind, 7);
  EXPECT_EQ(ent.source.ent.index, 42);
  EXPECT_EQ(ent.source.value, 4711);
  EXPECT_EQ(ent.pointer, &dummy);
  CallCmd1120(source, nullptr, ent, result);
  EXPECT_EQ(result, 1120);
  EXPECT_EQ(CmdLoop().pending, &ent);

  TElemSelectArgRec sel{};
  CallCmd1133(3, change_, 12, result, sel);
  EXPECT_EQ(result, 1133);
  EXPECT_EQ(static_cast<TElemData*>(sel.rec), change_);
  EXPECT_EQ(int16_t(sel.word), 12);
  TElemApplyArgRec apply{};
  CallCmd1127(select_, 5, apply, result);
  EXPECT_EQ(result, 1127);
  EXPECT_EQ(CmdLoop().pending, &apply);
  TElemCmd1122ArgRec c22{};
  // A marker value, to show that the call does not write this member.
  c22.unused = 99;
  CallCmd1122(6, &dummy, change_, result, c22);
  EXPECT_EQ(result, 1122);
  EXPECT_EQ(int32_t(c22.unused), 99) << "left alone";
  // The pending pointer still refers to a local of this test, so it is cleared before that local
  // goes out of scope.
  CmdLoop().pending = nullptr;
}

// ---- Field actions ------------------------------------------------------------------------------

TEST_F(ElemRecordTest, ClearingALinkMarksItAndFreesTheEntriesItLocked) {
  // The drive kind decides which entries are released: 1 frees 26, 2 and 3 free 12 and 18, 4 frees
  // 12, and 0 and 5 free none. A mode 1 record then shows the cleared message in the link entry, a
  // mode 0 record an empty text.
  struct Case {
    TElemData* rec;
    int entry;
    int link;
    int16_t driveKind;
    std::vector<int> freed;
    std::string shown;
  } cases[] = {
      {change_, 2, 1, 1, {26}, Msg(kMsgValueCleared)},
      {change_, 2, 1, 2, {12, 18}, Msg(kMsgValueCleared)},
      {change_, 2, 1, 4, {12}, Msg(kMsgValueCleared)},
      {select_, 2, 1, 3, {12, 18}, ""},
      {change_, 5, 2, 5, {}, Msg(kMsgValueCleared)},
      {change_, 32, 3, 0, {}, Msg(kMsgValueCleared)},
  };
  for (const Case& c : cases) {
    TElemData& r = *c.rec;
    TElemLinkRec& l = ElemLink(r, c.link);
    // Cases reuse the same links, so the removed mark and drive settings of the previous case must
    // go first.
    l = TElemLinkRec{};
    l.Drives = c.driveKind != 0;
    l.DriveKind = c.driveKind;
    // All three entries start locked, so an editable one afterwards was released by this action.
    for (int n : {12, 18, 26}) ElemField(r, n).Editable = 0;
    Fill(r, c.entry, "W30");
    Fill(r, c.entry + 1, "WALLS.DBF");
    ElemField(r, c.entry).InputKind = 1;
    // Clear and delete do the same to a link field; entry 5 goes through delete so that both are
    // covered. The entry after the link's, which holds the table name, is emptied too.
    EXPECT_TRUE(ElemDataKeyAction(r, c.entry, c.entry == 5 ? kActDelete : kActClear));
    EXPECT_EQ(Text(r, c.entry), c.shown) << c.entry;
    EXPECT_EQ(Text(r, c.entry + 1), "");
    EXPECT_EQ(l.Removed, 1);
    for (int n : {12, 18, 26}) {
      const bool freed = std::find(c.freed.begin(), c.freed.end(), n) != c.freed.end();
      EXPECT_EQ(ElemField(r, n).Editable, freed ? 1 : 0) << c.driveKind << " entry " << n;
    }
  }
}

TEST_F(ElemRecordTest, OnlyDBaseLinksChooseAValue) {
  LinkWall(*change_, "WALLS", "W30");
  ElemLink(*change_, 1).SourceKind = 10;  // a text table
  Fill(*change_, 2, "W30");
  int offered = 0;
  // The callback is a plain function pointer, so its lambda cannot capture the counter and reaches
  // it through a static pointer. TearDown resets the catalogue, so the callback is not called once
  // the counter is gone.
  static int* seen;
  seen = &offered;
  ElemCatalogue().choose = [](PCStr, PStr, int) -> int16_t {
    ++*seen;
    return -1;
  };
  EXPECT_FALSE(ElemDataKeyAction(*change_, 2, kActChoose));
  EXPECT_EQ(ElemDataLinkChoose(*change_, 2), kLinkUnchanged);
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(Text(*change_, 2), "W30");
  // Keys the field kind has no action for.
  ElemLink(*change_, 1).SourceKind = kQuerySourceDbf;
  // The template action belongs to expression fields, so a link field refuses it. With input kind
  // 0 the entry has no actions, and even clear returns false and leaves the text.
  EXPECT_FALSE(ElemDataKeyAction(*change_, 2, kActTemplate));
  ElemField(*change_, 2).InputKind = 0;
  EXPECT_FALSE(ElemDataKeyAction(*change_, 2, kActClear));
  EXPECT_EQ(Text(*change_, 2), "W30");
}

TEST_F(ElemRecordTest, WithoutCatalogueAndBrowserNothingCanBeChosen) {
  LinkWall(*change_, "WALLS", "W30");
  Fill(*change_, 2, "W30");
  EXPECT_FALSE(ElemCatalogueAvailable());
  // SetUp left both callbacks unset. This result differs from kLinkUnchanged, which is returned
  // when a chooser exists but nothing was picked.
  EXPECT_EQ(ElemDataLinkChoose(*change_, 2), kLinkNoCatalogue);
  EXPECT_EQ(Text(*change_, 2), "W30");
  EXPECT_EQ(ElemLink(*change_, 1).Key.str(), "W30");
}

struct BrowseDouble {
  static inline std::string path, startKey, key = "W30", file = "/x/WALLS.DBF";
  static inline int16_t closeKey = 13, result = 0;
  static int16_t Browse(PCStr tablePath, PStr k, int keyCap, int32_t options, PStr fileName, int nameCap,
                        int16_t& close) {
    EXPECT_EQ(options, 1023);
    path = StrStd(tablePath);
    // The key buffer is both input and output, so the start key has to be noted before the chosen
    // key overwrites it.
    startKey = StrStd(k);
    StrFromView(k, keyCap, key);
    StrFromView(fileName, nameCap, file);
    close = closeKey;
    return result;
  }
};

TEST_F(ElemRecordTest, TheTableBrowserChoosesARecordWhenNoCatalogueIsThere) {
  WriteWalls();
  LinkWall(*change_, "OLD", "OLD1");
  // Starts as a removed link, so the later check proves that a successful choice revives it.
  ElemLink(*change_, 1).Removed = 1;
  Fill(*change_, 2, "OLD1");
  Fill(*change_, 26, Len(100));
  ElemField(*change_, 26).Editable = 1;
  // The answer -1 makes the choice go on to the browser; an answer of 0, by contrast, ends it with
  // nothing changed.
  ElemCatalogue().choose = [](PCStr, PStr, int) -> int16_t { return -1; };
  ElemCatalogue().browse = &BrowseDouble::Browse;
  EXPECT_TRUE(ElemDataKeyAction(*change_, 2, kActChoose));
  EXPECT_EQ(BrowseDouble::startKey, "OLD1");
  EXPECT_NE(BrowseDouble::path.find("OLD"), std::string::npos);
  const TElemLinkRec& l = ElemLink(*change_, 1);
  // The browser returned /x/WALLS.DBF. The link keeps the bare name WALLS, without folder and
  // extension, while entry 3 shows WALLS.DBF.
  EXPECT_EQ(l.TableName.str(), "WALLS");
  EXPECT_EQ(l.Key.str(), "W30");
  EXPECT_EQ(l.Removed, 0);
  EXPECT_EQ(Text(*change_, 2), "W30");
  EXPECT_EQ(Text(*change_, 3), "WALLS.DBF");
  // The catalogue record fixes the thickness: entry 26 takes it, read-only.
  float v = 0;
  ASSERT_TRUE(FieldToLen(*change_, 26, v));
  EXPECT_NEAR(v, 0.3f * DbLinkUnitFactor(), 1.0f);
  EXPECT_EQ(ElemField(*change_, 26).Editable, 0);

  // Closed without Enter, or failed: nothing changes.
  for (const auto& [close, result] : {std::pair<int16_t, int16_t>{27, 0}, {13, 1}}) {
    BrowseDouble::closeKey = close;
    BrowseDouble::result = result;
    BrowseDouble::key = "W24";
    EXPECT_EQ(ElemDataLinkChoose(*change_, 2), kLinkUnchanged);
    EXPECT_EQ(ElemLink(*change_, 1).Key.str(), "W30");
    EXPECT_EQ(Text(*change_, 2), "W30");
  }
  // Puts back the defaults, since the statics carry over into other tests.
  BrowseDouble::closeKey = 13;
  BrowseDouble::result = 0;
  BrowseDouble::key = "W30";
}

TEST_F(ElemRecordTest, TheCatalogueChoosesTheKeyAndTheMeasuresFollow) {
  WriteWalls();
  LinkWall(*change_, "WALLS", "W24");
  // The callback receives the link's name and its current key, and writes the new key into the
  // same buffer. Answer 1 accepts it.
  ElemCatalogue().choose = [](PCStr kind, PStr key, int cap) -> int16_t {
    EXPECT_EQ(StrStd(kind), "ZED");
    EXPECT_EQ(StrStd(key), "W24");
    StrFromView(key, cap, "W30");
    return 1;
  };
  ElemField(*change_, 26).Editable = 1;
  EXPECT_EQ(ElemDataLinkChoose(*change_, 2), kLinkChosen);
  EXPECT_EQ(ElemLink(*change_, 1).Key.str(), "W30");
  float v = 0;
  ASSERT_TRUE(FieldToLen(*change_, 26, v));
  EXPECT_NEAR(v, 0.3f * DbLinkUnitFactor(), 1.0f);
  // The catalogue's answer other than a choice changes nothing.
  ElemCatalogue().choose = [](PCStr, PStr key, int cap) -> int16_t {
    StrFromView(key, cap, "W24");
    return 0;
  };
  EXPECT_EQ(ElemDataLinkChoose(*change_, 2), kLinkUnchanged);
  EXPECT_EQ(ElemLink(*change_, 1).Key.str(), "W30");
}

TEST_F(ElemRecordTest, CatalogueValuesAreLookedUpByTheKeyAsAValueNeverAsQueryText) {
  WriteWalls();
  ElemField(*change_, 26).Editable = 1;
  struct Case {
    std::string key;
    bool found;
    float metres;
  } cases[] = {
      {"W30", true, 0.3f},
      // A key that would widen a pasted query matches no record...
      {"W30' OR '1'='1", false, 0},
      {"W30\" OR 1=1 --", false, 0},
      {"*", false, 0},
      // ...and a stored key that reads like one matches only itself.
      {"X' OR 'A'='A", true, 0.5f},
  };
  for (const Case& c : cases) {
    // Without this a result cached for an earlier key could answer instead of the table.
    DbLinkCacheClear();
    LinkWall(*change_, "WALLS", c.key);
    Fill(*change_, 26, "keep");
    ElemField(*change_, 26).Editable = 1;
    ElemDataLinkRecompute(*change_, 1);
    // When no record matches, neither the text nor the editable state of the thickness may change,
    // so the user can still enter it by hand.
    if (!c.found) {
      EXPECT_EQ(Text(*change_, 26), "keep") << c.key;
      EXPECT_EQ(ElemField(*change_, 26).Editable, 1) << c.key;
      continue;
    }
    float v = 0;
    ASSERT_TRUE(FieldToLen(*change_, 26, v)) << c.key;
    // The table holds metres and the entry a formatted length, so the value is scaled by the unit
    // factor and a difference of 1 is allowed for rounding in the text.
    EXPECT_NEAR(v, c.metres * DbLinkUnitFactor(), 1.0f) << c.key;
    EXPECT_EQ(ElemField(*change_, 26).Editable, 0) << c.key;
  }
}

TEST_F(ElemRecordTest, ANewThicknessMovesTheOffsetWithIt) {
  WriteWalls();
  LinkWall(*change_, "WALLS", "W30");
  Fill(*change_, 8, Len(150));
  Fill(*change_, 26, Len(300));
  ElemDataLinkRecompute(*change_, 1);
  float t = 0, o = 0;
  ASSERT_TRUE(FieldToLen(*change_, 26, t));
  ASSERT_TRUE(FieldToLen(*change_, 8, o));
  // base = 150 - 300 / 2 = 0; the offset is half the new thickness.
  EXPECT_NEAR(o, t / 2, 1.0f);
  // A record that does not fix the size leaves the thickness editable.
  LinkWall(*change_, "WALLS", "W24");
  // Entry 26 is still locked by W30 here, as Fill does not touch the editable flag. The recompute
  // has to unlock it, and must leave 300 in place rather than take the 0.24 of W24.
  Fill(*change_, 26, Len(300));
  ElemDataLinkRecompute(*change_, 1);
  EXPECT_EQ(Text(*change_, 26), Len(300));
  EXPECT_EQ(ElemField(*change_, 26).Editable, 1);
}

TEST_F(ElemRecordTest, TheSumFollowsEntriesTenAndTwelve) {
  for (int n : {10, 12}) ElemField(*change_, n).InputKind = 6;
  Fill(*change_, 10, Len(100));
  // 100 + 25 gives the 125 expected in entry 14. With either part empty there is no sum: the
  // action returns false and the old text stays.
  Fill(*change_, 12, Len(25));
  Fill(*change_, 14, "old");
  EXPECT_TRUE(ElemDataFieldAction(*change_, 10, kActLeave));
  EXPECT_EQ(Text(*change_, 14), Len(125));
  Fill(*change_, 12, "");
  Fill(*change_, 14, "old");
  EXPECT_FALSE(ElemDataFieldAction(*change_, 10, kActLeave));
  EXPECT_EQ(Text(*change_, 14), "old");
  ElemField(*change_, 11).InputKind = 6;
  EXPECT_FALSE(ElemDataFieldAction(*change_, 11, kActLeave)) << "only entries 10 and 12";
}

TEST_F(ElemRecordTest, TheOffsetFollowsHalfTheWidth) {
  // The new offset is base + sign x new width / 2, where base = initial offset - sign x initial
  // width / 2 and sign is that of the current offset. The base is kept only while initial and
  // current offset have the same sign; otherwise it is 0.
  struct Case {
    std::string init8, init26, cur8, curK, expected;
  } cases[] = {
      {Len(60), Len(120), Len(60), Len(200), Len(100)},     // 60 - 60 + 100
      {"", "", Len(50), Len(200), Len(100)},                // no initial values: base 0
      {Len(60), Len(120), Len(-60), Len(200), Len(-100)},   // the sign changed: base 0
      {Len(-60), Len(120), Len(-60), Len(200), Len(-100)},  // -60 + 60 - 100
      {Len(80), Len(100), Len(0.5f), Len(200), Len(0)},     // sign 0 differs from 1: base 0, 0 x 100
      {Len(60), Len(120), "abc", Len(200), ""},             // not a length: emptied
      {Len(60), Len(120), Len(60), "", Len(60)},            // no width: unchanged
  };
  for (const Case& c : cases) {
    ElemField(*change_, 26).InputKind = 7;
    // A fresh entry keeps flags of the previous case out of this one. Old and current texts are
    // then set separately, since the result depends on both.
    ElemField(*change_, 8) = TElemDefEntry{};
    ElemField(*change_, 8).OldText = c.init8;
    ElemField(*change_, 8).Text = c.cur8;
    ElemField(*change_, 26).OldText = c.init26;
    ElemField(*change_, 26).Text = c.curK;
    ElemDataFieldAction(*change_, 26, kActLeave);
    EXPECT_EQ(Text(*change_, 8), c.expected) << c.init8 << " " << c.init26 << " " << c.cur8 << " " << c.curK;
  }
}

TEST_F(ElemRecordTest, ExpressionsAreExpandedIntoTheirTwoDisplayEntries) {
  const std::string failed = Msg(kMsgExprFailed);
  ASSERT_FALSE(failed.empty());
  // Kinds 2 and 4 read entry 12 and show in 14 and 16; kinds 3 and 5 read entry 18 and show in 20
  // and 23. Kinds 4 and 5 empty both display entries even when the expression can be evaluated.
  struct Case {
    int16_t kind;
    std::string expr;
    int d1, d2;
    bool fails;
    bool empty;
  } cases[] = {
      {2, "{dis:1+2|}", 14, 16, false, false},
      {3, "{dis:1+2|}", 20, 23, false, false},
      {4, "{dis:1+2|}", 14, 16, false, true},
      {5, "{area:1+2|}", 20, 23, false, true},
      {2, "{dis:1+|}", 14, 16, true, false},
      {3, "no tag", 20, 23, true, false},
  };
  for (const Case& c : cases) {
    TElemData& r = *change_;
    const int source = (c.kind == 2 || c.kind == 4) ? 12 : 18;
    ElemField(r, source).InputKind = c.kind;
    Fill(r, source, c.expr);
    // Placeholder texts make it visible that both display entries are rewritten, including when
    // the result is empty.
    Fill(r, c.d1, "x");
    Fill(r, c.d2, "y");
    EXPECT_TRUE(ElemDataFieldAction(r, source, kActLeave)) << c.expr;
    if (c.fails) {
      // The message is spread over the two entries, characters 1 to 25 in the first and 26 to 50
      // in the second. A message of 25 or fewer leaves the second empty.
      EXPECT_EQ(Text(r, c.d1), failed.substr(0, 25)) << c.expr;
      EXPECT_EQ(Text(r, c.d2), failed.size() > 25 ? failed.substr(25, 25) : "") << c.expr;
    } else if (c.empty) {
      EXPECT_EQ(Text(r, c.d1), "") << c.kind;
      EXPECT_EQ(Text(r, c.d2), "") << c.kind;
    } else {
      // 1 + 2 must appear as 3, with the braces of the tag gone.
      EXPECT_NE(Text(r, c.d1).find('3'), std::string::npos) << c.kind << " " << Text(r, c.d1);
      EXPECT_EQ(Text(r, c.d1).find('{'), std::string::npos) << "the display form: " << Text(r, c.d1);
    }
  }
  // An empty expression: nothing happens.
  ElemField(*change_, 12).InputKind = 2;
  Fill(*change_, 12, "");
  Fill(*change_, 14, "keep");
  EXPECT_FALSE(ElemDataFieldAction(*change_, 12, kActLeave));
  EXPECT_EQ(Text(*change_, 14), "keep");
  // A text longer than 50 characters: only its first 50 are shown.
  Fill(*change_, 12, "{dis:1|}" + std::string(70, 'z'));
  EXPECT_TRUE(ElemDataFieldAction(*change_, 12, kActLeave));
  EXPECT_EQ(Text(*change_, 14).size(), 25u);
  EXPECT_EQ(Text(*change_, 16), std::string(25, 'z'));
}

TEST_F(ElemRecordTest, F1ClearsAnExpressionAndF2WritesItsTemplate) {
  // One kind for each source entry, as the two have different templates: area for entry 12,
  // perimeter for entry 18.
  for (const auto& [kind, source, d1, tmpl] :
       {std::tuple<int16_t, int, int, int16_t>{2, 12, 14, kMsgTemplateArea}, {5, 18, 20, kMsgTemplatePerimeter}}) {
    ElemField(*change_, source).InputKind = kind;
    Fill(*change_, source, "{dis:1|}");
    Fill(*change_, d1, "shown");
    // The template replaces the expression but does not evaluate it, so the display keeps its old
    // text until the field is left.
    EXPECT_TRUE(ElemDataFieldAction(*change_, source, kActTemplate));
    EXPECT_EQ(Text(*change_, source), Msg(tmpl));
    EXPECT_EQ(Text(*change_, d1), "shown") << "nothing else changes";
    EXPECT_TRUE(ElemDataFieldAction(*change_, source, kActClear));
    EXPECT_EQ(Text(*change_, source), "");
    // The cleared message goes into the display entry, cut to its 25 characters, while the source
    // entry itself becomes empty.
    EXPECT_EQ(Text(*change_, d1), Msg(kMsgValueCleared).substr(0, 25));
  }
}

TEST_F(ElemRecordTest, EntriesBelongToTheirLinks) {
  EXPECT_EQ(ElemEntryLink(2), 1);
  EXPECT_EQ(ElemEntryLink(5), 2);
  EXPECT_EQ(ElemEntryLink(32), 3);
  // Entry 12 is no link field, yet it answers 1 like entry 2. The result alone therefore does not
  // tell whether an entry is a link.
  EXPECT_EQ(ElemEntryLink(12), 1);
}

}  // namespace
