#pragma once
// A drawing with the catalogue's link definitions and a folder of small
// catalogue tables: walls, windows, doors, window and door jambs, details.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/catalogue/cattable.h"
#include "commands/building/catalogue/compdb.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "platform/text/codepage.h"
#include "tools/catalogue_sample/sample_layouts.h"

// The test text in the ANSI code page (how the catalogue model holds texts).
inline const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
inline std::string A(const std::string& utf8) { return plat::Utf8ToAnsi(utf8); }
inline std::string CzechAnsi() { return A(kCzech); }

class CatalogueTest : public DrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = DrawingTest::Messages();
    m[2155] = "DB@";
    m[2396] = "STENY";
    m[2737] = "OKNA";
    m[2738] = "DVERE";
    m[2748] = "OKNAPUD";
    m[2749] = "DVEREPUD";
    m[6248] = "DETAILY";
    m[6485] = "ID";
    m[6823] = "SYM\\ZAK\\F";
    m[6824] = "SYM\\ZAK\\T";
    m[6825] = "SYM\\ZAK\\FL";
    m[6826] = "SYM\\ZAK\\TL";
    return m;
  }
  void SetUp() override {
    DrawingTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PathTablesAlloc());
    for (const char* d : {"dbf", "work", "sym", "help"}) std::filesystem::create_directories(dir_ / d);
    SetConfigPath(kPathDbTables, (dir_ / "dbf").string() + "/");
    SetConfigPath(catalogue::kPathWork, (dir_ / "work").string() + "/");
    SetConfigPath(catalogue::kPathSymbols, (dir_ / "sym").string() + "/");
    SetConfigPath(catalogue::kPathHelp, (dir_ / "help").string() + "/");
    catalogue::BtlTablesReset();
    catalogue::BtlSetWallElement("");
    DbLinkCacheClear();
  }
  void TearDown() override {
    catalogue::BtlSetWallElement("");
    catalogue::BtlTablesReset();
    DbLinkCacheClear();
    // The component table a browser opened stays open in the process-wide
    // data module; the next test starts with none.
    catalogue::ComponentDb().Close();
    PathTablesFree();
    DrawingTest::TearDown();
  }

  std::string Db(const std::string& file) const { return (dir_ / "dbf" / file).string(); }

  // A link definition of the drawing: link name, table, current element.
  void Link(const char* linkName, const char* table, const char* current) {
    TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
    TAtrRec a;
    AtrInit(a, kAtrDbLink);
    AtrNameFromMsg(a.name, 2155, ShortStr<8>(linkName));
    AtrSetDbLink(a, ShortStr<8>(table), ShortStr<8>("DBF"), ShortStr<80>(current), 0,
                 kQuerySourceDbf);
    ASSERT_TRUE(AtrAdd(a, first, last));
    DwgSetFileAttrs(first, last);
  }

  // A table of the given fields and rows (texts written in UTF-8 here).
  void Table(const std::string& name, const std::vector<catalogue::TCatFieldDef>& fields,
             const std::vector<std::vector<std::string>>& rows) {
    auto t = catalogue::TCatTable::Create(Db(name + ".dbf"), fields, true);
    for (const auto& r : rows) {
      const int row = t.AppendRow();
      for (size_t i = 0; i < r.size(); ++i) t.SetText(row, int(i), A(r[i]));
    }
    t.Flush();
  }

  void WindowTable(const std::vector<std::vector<std::string>>& rows) {
    Table("OKNA", catalogue::OpeningTableFields(), rows);
  }
  void DoorTable(const std::vector<std::vector<std::string>>& rows) {
    Table("DVERE", catalogue::OpeningTableFields(), rows);
  }
  void WallTable(const std::vector<std::vector<std::string>>& rows) {
    Table("STENY", catalogue::WallTableFields(), rows);
  }
  void JambTable(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    Table(name, catalogue::JambTableFields(), rows);
  }
  // Detail levels named as given; level n's folders are "<kind folder><n>".
  void DetailsTable(const std::vector<std::string>& names) {
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < names.size(); ++i) rows.push_back(catalogue::DetailsRow(names[i], int(i)));
    Table("DETAILY", catalogue::DetailsTableFields(), rows);
  }

  // The usual catalogue: links of every kind and one or two rows each.
  void StandardCatalogue() {
    Link("STENY", "STENY", "Z30");
    Link("OKNA", "OKNA", "F1");
    Link("DVERE", "DVERE", "D1");
    Link("OKNAPUD", "OPUD", "J1");
    Link("DVEREPUD", "DPUD", "K1");
    WindowTable({{"F1", kCzech, "F", "", "1.2", "1.5", "SYM\\ZAK\\F\\F1", "SYM\\ZAK\\FL\\F1",
                  "SYM\\ZAK\\PLAN\\F1", "SYM\\ZAK\\REZ\\F1", "a||b", "3"},
                 {"F2", "----- okna -----", "", "", "0", "0"},
                 {"F3", "Okno dvoukřídlé", "f", "", "0.9", "1.2"}});
    DoorTable({{"D1", "Dveře", "df", "", "0.8", "1.97"}, {"D2", "Dveře jednokřídlé", "", "", "0.7", "1.97"}});
    WallTable({{"Z30", "Zeď 30", "F", "at", "DIN 1053", "0.3", "", "SYM\\ZAK\\W\\Z30", "", "ZDIVO", "2.5"},
               {"Z15", "Příčka", "", "X", "", "0.15"}});
    JambTable("OPUD", {{"J1", "Ostění okna", "0.12", "0.05", "", "SYM\\ZAK\\J\\J1"}});
    JambTable("DPUD", {{"K1", "Ostění dveří", "0.1", "0.04", "", "SYM\\ZAK\\K\\K1"}});
  }
};
