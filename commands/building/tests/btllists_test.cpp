// Tests of the catalogue item lists, detail levels, jamb links and
// categories.
#include "commands/building/catalogue/btllists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "commands/building/tests/catalogue_fixture.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

using namespace catalogue;

namespace {

// Provides a category table whose only row has a key larger than the row count, so numbering by
// key can be told from numbering by position.
class BtlListsTest : public CatalogueTest {
 protected:
  // A category table whose one row has ID 7.
  void CategoryTableWithSeven(const std::string& file) {
    auto t = TCatTable::Create(file, {{"ID", 'N', 11}, {"PARENTID", 'N', 11}, {"NAME", 'C', 50},
                                      {"HINT", 'C', 254}, {"IMAGE", 'M', 10}});
    const int r = t.AppendRow();
    t.SetNumber(r, 0, 7);
    t.SetNumber(r, 1, 0);
    t.SetText(r, 2, "seven");
    // Writes the table out, so that another object can load it from the file.
    t.Flush();
  }
};

TEST_F(BtlListsTest, AListHoldsOneItemPerRowWithItsDetailsAndFolders) {
  StandardCatalogue();
  DetailsTable({"1:50", "1:100"});
  // Declared outside the block because the folder is checked again after the list has been
  // destroyed.
  std::string folder;
  {
    auto list = TCommonBtlItems::Open(kBtlWindow);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(0)->Name, CzechAnsi());
    // Items share the table and the detail levels of their list. Both pointers refer to the list's
    // own objects, so an item must not be used this way after its list is gone.
    EXPECT_EQ(list->Items(0)->Table, list->Table());
    EXPECT_EQ(list->Items(0)->Details, list->Details());
    ASSERT_EQ(list->Details()->Count(), 2);
    EXPECT_EQ(list->Details()->Item(1).Name, "1:100");
    // A level's folder is a name followed by the level's number, so level 0 of OKNA gives OKNA0.
    // Cut and wall symbols have folders of their own.
    EXPECT_EQ(list->Details()->Item(0).PlanFolder, "OKNA0");
    EXPECT_EQ(list->Details()->Item(0).CutFolder, "OREZ0");
    EXPECT_EQ(list->Details()->Item(0).WallFolder, "STENY0");
    EXPECT_EQ(list->FindByID("F3")->Name, A("Okno dvoukřídlé"));
    // BtlFindItem ignores case, but the list's own search does not.
    EXPECT_EQ(list->FindByID("f3"), nullptr);  // exact
    folder = list->WorkingFolder();
    EXPECT_TRUE(plat::DirectoryExists(folder));
    EXPECT_EQ(list->SymbolRoot().substr(list->SymbolRoot().size() - 4), "ZAK\\");
    // Leaves a file behind so that closing the list has to remove a folder that is not empty.
    std::ofstream(plat::OsPath(folder + "scratch.txt")) << "x";
  }
  EXPECT_FALSE(plat::DirectoryExists(folder));  // removed with its files
  // The category table is made when the list closes.
  EXPECT_TRUE(plat::FileExists(Db("OKNA_C.dbf")));
}

// Nothing links the drawing to a table, so Open fails with the message for a missing database name
// and must leave no working folder behind.
TEST_F(BtlListsTest, NoLinkNoList) {
  DetailsTable({"1:50"});
  try {
    TCommonBtlItems::Open(kBtlWindow);
    FAIL();
  } catch (const EBtlItems& e) {
    EXPECT_EQ(std::string(e.what()), A("Nebylo zjištěno jméno databáze."));
  }
  EXPECT_FALSE(plat::DirectoryExists(BtlWorkFolder()));
}

TEST_F(BtlListsTest, ADamagedTableIsRefusedWithItsName) {
  StandardCatalogue();
  DetailsTable({"1:50"});
  // Forty bytes of value 3 replace the table. The message has to name the file, so that the user
  // can see which table is damaged.
  std::ofstream(Db("OKNA.dbf"), std::ios::binary) << std::string(40, '\x03');
  try {
    TCommonBtlItems::Open(kBtlWindow);
    FAIL();
  } catch (const EBtlItems& e) {
    EXPECT_NE(std::string(e.what()).find("OKNA.dbf"), std::string::npos) << e.what();
  }
}

// The standard catalogue has no detail levels table by itself. Opening the list and opening the
// levels both fail, each with its own exception type.
TEST_F(BtlListsTest, NoDetailsTableNoList) {
  StandardCatalogue();
  EXPECT_THROW(TCommonBtlItems::Open(kBtlDoor), EBtlItems);
  EXPECT_THROW(BtlOpenDetails(kBtlDoor), EDetails);
}

TEST_F(BtlListsTest, SortsByIdAndByName) {
  Link("OKNA", "OKNA", "");
  DetailsTable({"1:50"});
  WindowTable({{"a1", "beta"}, {"B2", "Alpha"}, {"c3", "gamma"}});
  auto list = TCommonBtlItems::Open(kBtlWindow);
  list->SetSortOrder(kSortByName);
  EXPECT_EQ(list->Items(0)->Name, "Alpha");
  EXPECT_EQ(list->Items(1)->Name, "beta");
  list->SetSortOrder(kSortByID);
  EXPECT_EQ(list->Items(0)->ID, "B2");  // character codes: upper case first
  EXPECT_EQ(list->Items(1)->ID, "a1");
}

// The last value of each row is its category. Moving 4 to 1 changes the first and third rows and
// leaves the 5 alone. The check opens the table anew, so the change must have reached the file
// without a separate save.
TEST_F(BtlListsTest, MovingACategoryWritesEveryRow) {
  Link("OKNA", "OKNA", "");
  DetailsTable({"1:50"});
  WindowTable({{"F1", "a", "", "", "1", "1", "", "", "", "", "", "4"},
               {"F2", "b", "", "", "1", "1", "", "", "", "", "", "5"},
               {"F3", "c", "", "", "1", "1", "", "", "", "", "", "4"}});
  auto list = TCommonBtlItems::Open(kBtlWindow);
  list->MoveCategory(4, 1);
  TCatTable t(Db("OKNA.dbf"));
  const int cat = t.FieldIndex("CATEGORY");
  EXPECT_EQ(t.Number(0, cat), 1);
  EXPECT_EQ(t.Number(1, cat), 5);
  EXPECT_EQ(t.Number(2, cat), 1);
}

TEST_F(BtlListsTest, JambLinksToTheCurrentWall) {
  StandardCatalogue();
  DetailsTable({"1:50"});
  auto list = TCommonBtlItems::Open(kBtlWinJamb);
  auto* jambs = dynamic_cast<TJambItems*>(list.get());
  ASSERT_TRUE(jambs);
  EXPECT_TRUE(plat::FileExists(Db("Z_WJambWin.dbf")));  // made when the list opens
  EXPECT_EQ(jambs->CurrentWall()->ID, "Z30");
  auto* j = dynamic_cast<TJambItem*>(list->Items(0));
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->Linked);
  jambs->Link(j);
  // A repeated link must not add a second row, or one Unlink would not be enough to separate the
  // pair.
  jambs->Link(j);
  EXPECT_TRUE(j->Linked);
  EXPECT_EQ(TCatTable(Db("Z_WJambWin.dbf")).RowCount(), 1);  // once
  EXPECT_TRUE(jambs->IsLinked("Z30", "J1"));
  // The free functions see the new row while the list is still open, so Link has stored it and not
  // just set the flag.
  EXPECT_TRUE(BtlJambFitsWall("J1", "Z30", 3));
  EXPECT_EQ(BtlJambForWall(3), "J1");
  jambs->Unlink(j);
  EXPECT_FALSE(j->Linked);
  EXPECT_EQ(TCatTable(Db("Z_WJambWin.dbf")).RowCount(), 0);
  jambs->Unlink(j);  // not stored: stays unlinked
  EXPECT_FALSE(j->Linked);
  // An empty wall key is refused and reported as false.
  EXPECT_FALSE(jambs->InsertLink("", "J1"));
}

TEST_F(BtlListsTest, LinkingWithoutACurrentWallDoesNothing) {
  StandardCatalogue();
  DetailsTable({"1:50"});
  // Empties the link before the list opens, so there is no current wall that the jamb could be
  // joined to.
  ASSERT_TRUE(BtlSetLinkText(kBtlWall, ""));
  auto list = TCommonBtlItems::Open(kBtlDoorJamb);
  auto* jambs = dynamic_cast<TJambItems*>(list.get());
  auto* j = dynamic_cast<TJambItem*>(list->Items(0));
  jambs->Link(j);
  EXPECT_FALSE(j->Linked);
  EXPECT_EQ(TCatTable(Db("Z_WJambDoor.dbf")).RowCount(), 0);
}

// The link row exists before the list does and names Z30, the current wall, so the flag must be
// set while opening, without a call of Link.
TEST_F(BtlListsTest, ExistingLinksAreShownWhenTheListOpens) {
  StandardCatalogue();
  DetailsTable({"1:50"});
  Table("Z_WJambDoor", {{"WALLID", 'C', 16}, {"JAMBID", 'C', 16}}, {{"Z30", "K1"}});
  auto list = TCommonBtlItems::Open(kBtlDoorJamb);
  EXPECT_TRUE(dynamic_cast<TJambItem*>(list->Items(0))->Linked);
}

// The first text is the folder as stored in the tables; the second is the root on disk. Both must
// end in a backslash, since file names are appended.
TEST_F(BtlListsTest, SymbolFolders) {
  EXPECT_EQ(BtlCatalogueSymbolFolder(), "SYM\\ZAK\\");
  const std::string root = BtlSymbolRoot();
  EXPECT_EQ(root.substr(root.size() - 4), "ZAK\\");
}

// ---- Categories ------------------------------------------------------------------------------

TEST_F(BtlListsTest, NewCategoriesAreNumberedAfterTheTablesLastRow) {
  const std::string file = Db("OKNA_C.dbf");
  CategoryTableWithSeven(file);
  TCategories c;
  c.LoadFromFile(file);
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Items(0)->ID, 7);
  // In memory the items are numbered 1 to 3. Saving into a table whose last key is 7 renumbers
  // them to 8, 9 and 10, which avoids a clash, and the loaded total is the old row plus three.
  TCategories fresh;
  for (const char* n : {"a", "b", "c"}) {
    auto k = std::make_unique<TCategoryItem>();
    k->Name = n;
    fresh.Add(std::move(k));
  }
  EXPECT_EQ(fresh.Items(0)->ID, 1);
  EXPECT_EQ(fresh.Items(2)->ID, 3);
  fresh.SaveToFile(file);
  EXPECT_EQ(fresh.Items(0)->ID, 8);
  EXPECT_EQ(fresh.Items(2)->ID, 10);
  TCategories back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.Count(), 4);
}

// The parent is 1 in memory and becomes 8 on saving. The child's ParentID must follow, otherwise
// it would refer to a key that the table does not contain.
TEST_F(BtlListsTest, ChildrenFollowTheirParentsNewKey) {
  const std::string file = Db("T_C.dbf");
  CategoryTableWithSeven(file);
  TCategories d;
  auto parent = std::make_unique<TCategoryItem>();
  parent->Name = "parent";
  TCategoryItem* p = d.Add(std::move(parent));
  auto child = std::make_unique<TCategoryItem>();
  child->Name = "child";
  child->ParentID = p->ID;
  TCategoryItem* k = d.Add(std::move(child));
  d.SaveToFile(file);
  EXPECT_EQ(p->ID, 8);
  EXPECT_EQ(k->ParentID, 8);
}

TEST_F(BtlListsTest, CategoriesKeepCzechNamesIconsAndDeletions) {
  const std::string file = Db("OKNA_C.dbf");
  TCategories c;
  // Saving the empty list creates the file and ties the list to it. The later Save takes no name
  // and writes there.
  c.SaveToFile(file);
  TCategoryItem* top = c.NewCategory(CzechAnsi(), 0);
  ASSERT_TRUE(top);
  TCategoryItem* sub = c.NewCategory(A("Nová kategorie"), top->ID);
  ASSERT_TRUE(sub);
  EXPECT_EQ(c.Children(top->ID).size(), 1u);
  EXPECT_TRUE(c.Children(sub->ID).empty());
  TCatBitmap big;
  big.width = big.height = 32;
  big.pixels.assign(32 * 32, 0x00FF00);
  // Index 15 * 32 + 0 is 480, that is row 15 and column 0. Only the top-left 16 by 16 pixels are
  // kept, and the bottom-left pixel of that part supplies the transparent colour.
  big.pixels[15 * 32 + 0] = 0x123456;  // bottom left of the top-left 16 x 16
  c.SetImage(sub, &big);
  // Indexes 0 to 2 are already occupied, so the first image added gets 3.
  EXPECT_EQ(sub->ImageIndex, 3);
  EXPECT_EQ(c.Image(3).bitmap.width, 16);
  EXPECT_EQ(c.Image(3).transparent, 0x123456u);
  sub->SetHint(A("nápověda"));
  c.Save();

  TCategories back;
  back.LoadFromFile(file);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Find(top->ID)->Name, CzechAnsi());
  TCategoryItem* s = back.Find(sub->ID);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ParentID, top->ID);
  EXPECT_EQ(s->Hint, A("nápověda"));
  // Fatal on purpose, since the index is used to fetch the image in the next lines.
  ASSERT_GT(s->ImageIndex, 2);
  EXPECT_EQ(back.Image(s->ImageIndex).transparent, 0x123456u);
  EXPECT_EQ(back.Image(s->ImageIndex).bitmap.At(5, 5), 0x00FF00u);
  EXPECT_EQ(back.Find(top->ID)->ImageIndex, kCatDefaultImage);

  // Removes the item from the list and its row from the file at once: the next load finds one
  // category although Save was not called. The pointer must not be used after this.
  back.Delete(s);
  EXPECT_EQ(back.Count(), 1);
  TCategories again;
  again.LoadFromFile(file);
  EXPECT_EQ(again.Count(), 1);
}

TEST_F(BtlListsTest, AChangedCategoryWithoutARowIsInserted) {
  const std::string file = Db("OKNA_C.dbf");
  TCategories c;
  c.SaveToFile(file);
  auto k = std::make_unique<TCategoryItem>();
  k->Name = "icon first";
  TCategoryItem* item = c.Add(std::move(k));
  // Marks the item as changed although it was never stored, as when an icon is set before the
  // first save. Saving finds no row to update and must insert one instead of losing the category.
  item->ChangeState = kCatChanged;
  c.Save();
  TCategories back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.Count(), 1);
}

TEST_F(BtlListsTest, CategoryFilesMustBeTables) {
  TCategories c;
  EXPECT_THROW(c.LoadFromFile(Db("none.dbf")), ECategories);
  std::ofstream(Db("x.txt")) << "x";
  try {
    c.LoadFromFile(Db("x.txt"));
    FAIL();
  } catch (const ECategories& e) {
    EXPECT_EQ(std::string(e.what()), A("Tato funkce ještě nebyla implementována."));
  }
  // Here the test accepts any exception derived from std::runtime_error, not ECategories in
  // particular.
  EXPECT_THROW(c.SaveToFile(Db("x.txt")), std::runtime_error);
}

TEST_F(BtlListsTest, CategorySortOrders) {
  TCategories c;
  // Each entry is key, parent and name. The first one spells out std::tuple so that the list gets
  // an element type to which the others convert. Keys set beforehand are kept by Add.
  for (auto [id, parent, name] : {std::tuple{3, 1, "b"}, {1, 2, "C"}, {2, 0, "a"}}) {
    auto k = std::make_unique<TCategoryItem>();
    k->ID = id, k->ParentID = parent, k->Name = name;
    c.Add(std::move(k));
  }
  c.SetSortOrder(1);
  EXPECT_EQ(c.Items(0)->ID, 1);
  c.SetSortOrder(2);
  EXPECT_EQ(c.Items(0)->ParentID, 0);
  // Order 1 sorts by key, 2 by parent and 3 by name without regard to case; by character codes "C"
  // would come before "a".
  c.SetSortOrder(3);
  EXPECT_EQ(c.Items(0)->Name, "a");
  EXPECT_EQ(c.Items(2)->Name, "C");
  EXPECT_EQ(c.MaxID(), 3);
}

}  // namespace
