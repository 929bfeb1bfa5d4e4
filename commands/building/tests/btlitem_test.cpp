// Tests of the catalogue items: reading rows, finding and choosing elements,
// writing rows back, parameter files, and the catalogue's drawing access.
#include "commands/building/catalogue/btlitem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "commands/building/catalogue/paramfile.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/base/strings.h"

using namespace catalogue;

namespace {

// Adds nothing to the base fixture. Tests that need the standard tables call StandardCatalogue
// themselves, and others work on detached items or on tables of their own.
class BtlItemTest : public CatalogueTest {};

// Checks how the columns of each kind's row arrive in the fields of its class. BtlFindItem returns
// an owning pointer of the common type, so each block casts to the concrete class and keeps the
// owner alive meanwhile.
TEST_F(BtlItemTest, FindsAnElementByItsKeyAndReadsItsFields) {
  StandardCatalogue();
  auto w = BtlFindItem(kBtlWindow, "f1");  // the key is matched without regard to case
  ASSERT_TRUE(w);
  auto* win = dynamic_cast<TWindowItem*>(w.get());
  ASSERT_TRUE(win);
  EXPECT_EQ(win->ID, "F1");
  EXPECT_EQ(win->Name, CzechAnsi());
  EXPECT_EQ(win->Letter, 'F');
  EXPECT_TRUE(win->FixMeasure);
  EXPECT_FLOAT_EQ(win->Width, 1.2f);
  EXPECT_FLOAT_EQ(win->Height, 1.5f);
  EXPECT_EQ(win->Symbol3D, "SYM\\ZAK\\F\\F1");
  EXPECT_EQ(win->HoleSymbol, "SYM\\ZAK\\FL\\F1");
  EXPECT_EQ(win->Symbol2D, "SYM\\ZAK\\PLAN\\F1");
  EXPECT_EQ(win->SymbolCut, "SYM\\ZAK\\REZ\\F1");
  EXPECT_EQ(win->Text, "a\r\nb");
  EXPECT_EQ(win->Category, 3);
  EXPECT_EQ(win->Table, nullptr);  // detached
  // An unknown key and a kind without a table both give null, not an exception.
  EXPECT_FALSE(BtlFindItem(kBtlWindow, "F9"));
  EXPECT_FALSE(BtlFindItem(kBtlNone, "F1"));

  auto d = BtlFindItem(kBtlDoor, "D1");
  auto* door = dynamic_cast<TDoorItem*>(d.get());
  ASSERT_TRUE(door);
  EXPECT_TRUE(door->FixMeasure);  // "df": both flags, any case
  EXPECT_TRUE(door->DoubleDoor);
  EXPECT_EQ(door->Letter, 'T');

  auto wall = BtlFindItem(kBtlWall, "Z30");
  auto* wl = dynamic_cast<TWallItem*>(wall.get());
  ASSERT_TRUE(wl);
  EXPECT_EQ(wl->WallType, 1);  // "at"
  EXPECT_EQ(wl->DIN, "DIN 1053");
  EXPECT_FLOAT_EQ(wl->Width, 0.3f);
  EXPECT_EQ(wl->Hatch, "ZDIVO");
  EXPECT_FLOAT_EQ(wl->HatchFactor, 2.5f);
  // The owner is a temporary that lives until the end of the whole statement, so the cast pointer
  // is still valid when WallType is read. An unknown type code gives 0.
  EXPECT_EQ(dynamic_cast<TWallItem*>(BtlFindItem(kBtlWall, "Z15").get())->WallType, 0);  // "X"

  auto j = BtlFindItem(kBtlWinJamb, "J1");
  auto* jamb = dynamic_cast<TJambWinItem*>(j.get());
  ASSERT_TRUE(jamb);
  // A jamb has no depth field of its own: Height carries the depth.
  EXPECT_FLOAT_EQ(jamb->Height, 0.12f);  // depth
  EXPECT_FLOAT_EQ(jamb->Width, 0.05f);
  EXPECT_EQ(jamb->Symbol2D, "SYM\\ZAK\\J\\J1");
  EXPECT_EQ(jamb->GetLinkTableName(), "Z_WJambWin");
  EXPECT_EQ(jamb->Letter, 'B');
}

TEST_F(BtlItemTest, ListsTheChoosableElementsAndChoosesOne) {
  StandardCatalogue();
  // Passing false returns the rows unfiltered, separator included. The default leaves out rows
  // that cannot be selected.
  auto all = BtlCatalogueItems(kBtlWindow, false);
  ASSERT_EQ(all.size(), 3u);
  auto choosable = BtlCatalogueItems(kBtlWindow);
  ASSERT_EQ(choosable.size(), 2u);  // the separator is left out
  EXPECT_EQ(choosable[1]->ID, "F3");
  EXPECT_EQ(BtlLinkText(kBtlWindow), "F1");
  // Choosing writes the element's key into the drawing's link, from which BtlCurrentItem then
  // reads. A refused choice must leave the earlier link, F3, in place.
  EXPECT_TRUE(BtlChooseItem(*choosable[1]));
  EXPECT_EQ(BtlLinkText(kBtlWindow), "F3");
  EXPECT_EQ(BtlCurrentItem(kBtlWindow)->Name, A("Okno dvoukřídlé"));
  EXPECT_FALSE(BtlChooseItem(*all[1]));  // a separator cannot be chosen
  EXPECT_EQ(BtlLinkText(kBtlWindow), "F3");
}

// The dashes must be consecutive but may stand anywhere in the name: four at the start do not make
// a separator, five in the middle do.
TEST_F(BtlItemTest, SeparatorsNeedFiveDashes) {
  auto w = TWindowItem::CreateNew();
  w->Name = "---- four";
  EXPECT_TRUE(w->IsSelectable());
  w->Name = "a-----b";
  EXPECT_FALSE(w->IsSelectable());
}

TEST_F(BtlItemTest, AChangedNameIsWrittenToItsRowAndReadsBackUnchanged) {
  StandardCatalogue();
  TCatTable t(Db("OKNA.dbf"));
  // Binds the item to row 2 of the table, so the setters below write through to the file at once.
  auto w = TWindowItem::Create(&t, 2);
  int changes = 0, posts = 0;
  w->OnChange = [&](TCommonBtlItem&) { ++changes; };
  w->OnPosted = [&](TCommonBtlItem&) { ++posts; };
  // Setting an equal value must neither notify nor write, otherwise merely confirming a name would
  // count as a change.
  w->SetName(w->Name);  // the same name: nothing happens
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(posts, 0);
  w->SetName(CzechAnsi());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(posts, 1);
  // Modified is cleared once the row has been written; a failed write leaves it set.
  EXPECT_FALSE(w->Modified);
  TCatTable again(Db("OKNA.dbf"));
  EXPECT_EQ(again.Text(2, 1), CzechAnsi());
  // Stored in the OEM code page of the tables.
  EXPECT_EQ(again.Raw(2, 1), plat::CharToOem(CzechAnsi()));
  // The column cannot hold a line break as such, so \r\n is stored as two bars.
  w->SetText("line 1\r\nline 2");
  EXPECT_EQ(TCatTable(Db("OKNA.dbf")).Text(2, "HINT"), "line 1||line 2");
}

// The item is read from row 1 and then inserted under a new key, which appends row 2 and does not
// overwrite its origin. Both flags share one column, written as "FD", and must be recognised again
// on reading.
TEST_F(BtlItemTest, ADoubleDoorSavedAsNewReadsBackAsDoubleDoor) {
  StandardCatalogue();
  TCatTable t(Db("DVERE.dbf"));
  auto d = TDoorItem::Create(&t, 1);
  d->SetDoubleDoor(true);
  d->SetFixMeasure(true);
  d->ID = "D7";
  d->InsertRecord();
  TCatTable again(Db("DVERE.dbf"));
  ASSERT_EQ(again.RowCount(), 3);
  EXPECT_EQ(again.Text(2, 2), "FD");
  auto back = BtlFindItem(kBtlDoor, "D7");
  ASSERT_TRUE(back);
  EXPECT_TRUE(dynamic_cast<TDoorItem&>(*back).DoubleDoor);
  EXPECT_EQ(back->Name, A("Dveře jednokřídlé"));
}

TEST_F(BtlItemTest, UpdatesFailWithoutTheirRowAndDeletesWithoutATable) {
  StandardCatalogue();
  TCatTable t(Db("OKNA.dbf"));
  auto w = TWindowItem::Create(&t, 0);
  // Row 0 still exists, but the update looks for the row by key, not by the position the item was
  // read from. With the key changed there is nothing to update.
  w->ID = "GONE";
  w->Modified = true;
  try {
    w->UpdateRecord();
    FAIL() << "no row, no update";
  } catch (const EBtlItem& e) {
    EXPECT_EQ(std::string(e.what()), A("Při aktualizaci souboru pro symbol došlo k chybě."));
  }
  EXPECT_TRUE(w->Modified);  // the next change writes again
  auto detached = TWindowItem::CreateNew();
  // An item without a table cannot delete at all and throws, unlike one whose table merely lacks
  // the key.
  EXPECT_THROW(detached->DeleteRecord(), EBtlItem);
  // Deleting a row that is not there is no error; deleting one removes it.
  w->DeleteRecord();
  w->ID = "F3";
  w->DeleteRecord();
  // Three rows less one: deleting GONE removed nothing and deleting F3 removed exactly its own
  // row.
  EXPECT_EQ(TCatTable(Db("OKNA.dbf")).RowCount(), 2);
}

// Seventy characters do not fit the name column. The setter throws instead of cutting the text,
// and the table reopened from disk still has the old name.
TEST_F(BtlItemTest, AValueTooLongForItsColumnIsRefusedAndTheFileIsKept) {
  StandardCatalogue();
  TCatTable t(Db("OKNA.dbf"));
  auto w = TWindowItem::Create(&t, 0);
  EXPECT_THROW(w->SetName(std::string(70, 'x')), EBtlItem);
  TCatTable again(Db("OKNA.dbf"));
  EXPECT_EQ(again.Text(0, 1), CzechAnsi());
}

TEST_F(BtlItemTest, AssignCopiesTheClassFieldsButNotNodeOrFiles) {
  auto a = TWindowItem::CreateNew();
  a->ID = "X";
  a->HoleSymbol = "H";
  a->FixMeasure = true;
  int node = 0;
  // Any non-null address will do as a marker. It belongs to the place where the item is shown, so
  // Assign must not carry it over to the copy.
  a->Node = &node;
  auto b = TWindowItem::CreateNew();
  b->Assign(*a);
  EXPECT_EQ(b->HoleSymbol, "H");
  EXPECT_TRUE(b->FixMeasure);
  EXPECT_EQ(b->Node, nullptr);
  // Clone returns the common type but creates the same class, as the cast below confirms.
  auto c = a->Clone();
  EXPECT_EQ(c->ID, "X");
  EXPECT_TRUE(dynamic_cast<TWindowItem*>(c.get()));
}

TEST_F(BtlItemTest, ParameterFilesKeepCentimetresAndLineBreaks) {
  const std::string par = (dir_ / "F1.PAR").string();
  auto w = TWindowItem::CreateNew();
  // The file does not exist yet, and loading it is an error rather than a silent keeping of
  // defaults.
  EXPECT_THROW(w->LoadParams(par), EBtlItem);
  w->ID = "F1";
  w->Name = CzechAnsi();
  w->Text = "a\r\nb";
  // As a float, 1.01 lies just below its decimal value, so 100 times it is about 100.999999. The
  // expected 101 needs rounding; cutting off the fraction would give 100.
  w->Width = 1.01f;
  w->Height = 1.5f;
  w->FixMeasure = true;
  w->SaveParams(par);
  ParamFile f(par);
  EXPECT_EQ(f.ReadString("Measures", "Width"), "101");
  EXPECT_EQ(f.ReadString("Basics", "Text"), "a||b");
  auto r = TWindowItem::CreateNew();
  // A different starting width, so that 1.01 afterwards can only come from the file.
  r->Width = 3;
  r->LoadParams(par);
  EXPECT_FLOAT_EQ(r->Width, 1.01f);
  EXPECT_EQ(r->Name, CzechAnsi());
  EXPECT_EQ(r->Text, "a\r\nb");
  EXPECT_TRUE(r->FixMeasure);
  // Loading changes the fields but not the table row, so the item is left marked for writing.
  EXPECT_TRUE(r->Modified);

  // A missing Width keeps the width; 120 sets 1.2 m.
  std::ofstream(par) << "[Measures]\r\nHeight=120\r\n";
  r->Width = 0.7f;
  r->LoadParams(par);
  EXPECT_FLOAT_EQ(r->Width, 0.7f);
  EXPECT_FLOAT_EQ(r->Height, 1.2f);

  // Walls: a missing type is type 0; the name of the type is written.
  auto wall = TWallItem::CreateNew();
  // Starts with type 2 so that the later load from a file without a type visibly resets it to 0.
  // Unlike a missing width, a missing type does not keep the old value.
  wall->WallType = 2;
  wall->Width = 0.3f;
  wall->SaveParams(par);
  EXPECT_EQ(ParamFile(par).ReadString("Basics", "TypeName"), A("Vnitřní stěny, nosné"));
  // Walls store their width under Thickness, again in centimetres: 0.3 becomes 30.
  EXPECT_EQ(ParamFile(par).ReadString("Measures", "Thickness"), "30");
  std::ofstream(par) << "[Basics]\r\nName=W\r\n";
  wall->LoadParams(par);
  EXPECT_EQ(wall->WallType, 0);
}

// Allows a small difference because the text carries a limited number of digits.
TEST_F(BtlItemTest, LengthsAsEditTextsAndBack) {
  const float m = TCommonBtlItem::TextToLength(TCommonBtlItem::LengthToText(1.25f));
  EXPECT_NEAR(m, 1.25f, 1e-3);
  try {
    TCommonBtlItem::TextToLength("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), A("Při konverzi hodnot \"abc\" se vyskytla chyba."));
  }
  auto wall = TWallItem::CreateNew();
  wall->Width = 0.3f;
  // The conversion fails before the assignment, so the wall keeps its thickness.
  EXPECT_THROW(wall->ThicknessFromText("x"), EConvertError);
  EXPECT_FLOAT_EQ(wall->Width, 0.3f);
}

TEST_F(BtlItemTest, CreateFromArticleReadsTheWallRow) {
  StandardCatalogue();
  auto w = TWallItem::CreateFromArticle("Z30");
  EXPECT_EQ(w->Name, A("Zeď 30"));
  EXPECT_EQ(w->Table, nullptr);
  // An unknown article still gives an item, with its key set and the other data empty. Callers
  // must look at the fields, not test for null.
  auto none = TWallItem::CreateFromArticle("NONE");
  EXPECT_EQ(none->ID, "NONE");
  EXPECT_EQ(none->Name, "");
}

// ---- Drawing access ------------------------------------------------------------------------

TEST_F(BtlItemTest, LinkNamesKindsAndTables) {
  StandardCatalogue();
  EXPECT_EQ(BtlTableAttrName(kBtlWindow), "DB@OKNA");
  EXPECT_EQ(BtlTableAttrName(kBtlNone), "");
  // Kind names are matched without regard to case, and 0 stands for an unknown name.
  EXPECT_EQ(KindNameIndex("okna"), 2);
  EXPECT_EQ(KindNameIndex("DVEREPUD"), 5);
  EXPECT_EQ(KindNameIndex("NIC"), 0);
  EXPECT_EQ(BtlLinkTable(kBtlDoor), "DVERE");
  EXPECT_EQ(BtlLinkText(kBtlWall), "Z30");
  EXPECT_EQ(LookupTableField("d2", kBtlDoor), A("Dveře jednokřídlé"));
  EXPECT_EQ(LookupTableField("D9", kBtlDoor), "");
}

// Keys ignore case here, so D1 and d1 count as two matches for "D1" and the query returns nothing
// rather than picking one. D3 matches once; its values can be read by column name or by index.
TEST_F(BtlItemTest, RecordQueryNeedsExactlyOneRow) {
  StandardCatalogue();
  DoorTable({{"D1", "a"}, {"d1", "b"}, {"D3", "c"}});
  EXPECT_FALSE(BtlRecordQuery("D1", kBtlDoor));
  auto r = BtlRecordQuery("D3", kBtlDoor);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Value("NAZEV"), "c");
  EXPECT_EQ(r->Value(0), "D3");
}

TEST_F(BtlItemTest, WallElementOverrideAndJambLinks) {
  StandardCatalogue();
  EXPECT_EQ(BtlWallElement(), "Z30");
  BtlSetWallElement("Z15");
  EXPECT_EQ(BtlWallElement(), "Z15");
  // An empty text removes the override, and the drawing's own link, Z30, counts again.
  BtlSetWallElement("");
  EXPECT_EQ(BtlWallElement(), "Z30");

  EXPECT_EQ(BtlJambLinkTable(3), "Z_WJambWin");
  EXPECT_EQ(BtlJambLinkTable(1), "Z_WJambDoor");
  EXPECT_EQ(BtlJambLinkTable(4), "");
  // A missing link table means no jamb, not an error.
  EXPECT_EQ(BtlJambForWall(3), "");  // no link table yet
  // The row for Z15 comes first on purpose: the answer J1 shows that the lookup goes by the
  // current wall, Z30, and does not take the first row.
  Table("Z_WJambWin", {{"WALLID", 'C', 16}, {"JAMBID", 'C', 16}}, {{"Z15", "J2"}, {"Z30", "J1"}});
  EXPECT_EQ(BtlJambForWall(3), "J1");
  EXPECT_EQ(BtlJambForWall(4), "");
  EXPECT_TRUE(BtlJambFitsWall("J2", "Z15", 3));
  EXPECT_FALSE(BtlJambFitsWall("J2", "Z30", 3));
  // The pair exists only in the window jambs' table, and opening type 1 uses the door jambs'
  // table.
  EXPECT_FALSE(BtlJambFitsWall("J2", "Z15", 1));

  EXPECT_EQ(BtlJambElement(3), "J1");
  EXPECT_EQ(BtlJambElement(2), "K1");
  BtlSetJambElement("J2", 3);
  EXPECT_EQ(BtlJambElement(3), "J2");
  // Differs from the wall element above, where an empty text falls back to the link.
  BtlSetJambElement("", 3);  // keeps the current one
  EXPECT_EQ(BtlJambElement(3), "J2");
}

// Codes are read without regard to case. Unknown codes become type 0, whose own code is empty, so
// an unknown code is not restored on writing.
TEST_F(BtlItemTest, WallTypesAndLineBreaks) {
  EXPECT_EQ(BtlWallTypeOfCode("it"), 2);
  EXPECT_EQ(BtlWallTypeOfCode("F"), 4);
  EXPECT_EQ(BtlWallTypeOfCode("X"), 0);
  EXPECT_EQ(BtlWallTypeCode(3), "IN");
  EXPECT_EQ(BtlWallTypeCode(0), "");
  EXPECT_EQ(BtlWallTypeName(0), A("Neznámý"));
  EXPECT_EQ(BtlTextToField("a\r\nb", '|'), "a||b");
  EXPECT_EQ(BtlFieldToText("a||b", '|'), "a\r\nb");
  // Only a doubled bar stands for a line break; a single one is ordinary text and must survive.
  EXPECT_EQ(BtlFieldToText("a|b", '|'), "a|b");
}

// The table starts without the two columns. The first call adds them and keeps the rows, and a
// second call must succeed with the columns already there.
TEST_F(BtlItemTest, TablesGetTheirCategoryAndHintColumnsOnce) {
  Link("OKNA", "OKNA", "F1");
  Table("OKNA", {{"ID", 'C', 16}, {"NAZEV", 'C', 60}}, {{"F1", kCzech}});
  EXPECT_TRUE(BtlTablesReady());
  TCatTable t(Db("OKNA.dbf"));
  EXPECT_TRUE(t.HasField("CATEGORY"));
  EXPECT_EQ(t.Field(t.FieldIndex("HINT")).length, 254);
  EXPECT_EQ(t.Text(0, 1), CzechAnsi());  // the rows survive the new columns
  EXPECT_TRUE(BtlTablesReady());
}

TEST_F(BtlItemTest, NoLinkNoTables) { EXPECT_FALSE(BtlTablesReady()); }

TEST_F(BtlItemTest, WorkFolderAndHelpFile) {
  EXPECT_NE(BtlWorkFolder().find("ZIZode"), std::string::npos);
  // Callers append file names directly, as in BtlWorkFolder() + "ZIZode.cfg", so the folder must
  // end with a separator.
  EXPECT_TRUE(BtlWorkFolder().back() == '\\' || BtlWorkFolder().back() == '/');
  const std::string help = BtlHelpFile();
  EXPECT_EQ(help.substr(help.size() - 7), "BTE.hlp");
}

}  // namespace
