// The element catalogue that ships with the program, as the build writes it
// beside the program (tools/catalogue_data from data/catalogue): a new
// drawing takes its link definitions, its windows, doors, walls and jambs
// are read by key with their sizes, a Czech name goes in and out unchanged,
// the shipped link list names its links; and a missing or damaged table is
// reported naming the file and the setting of its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/cmdstate.h"
#include "commands/building/catalogue/btlchoose.h"
#include "commands/building/catalogue/btllists.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/database/dblinks.h"

using namespace catalogue;
namespace fs = std::filesystem;

namespace {

// A browser that takes the first element the catalogue offers it.
class FirstElementBrowser : public IBtlBrowser {
 public:
  // The factory hands over a kind that starts at zero: 2 for the doors, 3 for the window jambs.
  explicit FirstElementBrowser(int kind) : kind_(kind) {}
  void SetElement(const std::string&) override {}
  int Execute() override {
    // The catalogue's own kinds start at one, so the browser's kind is raised by one: 3 becomes 4,
    // kBtlWinJamb. The table must have at least one row, since the first is taken unasked.
    auto items = TCommonBtlItems::Open(kind_ + 1);
    // The key is kept in the browser's own string because the list opened here ends with this
    // call. Until Execute has run, Element gives an empty string.
    pick_ = items->Items(0)->ID;
    // 1 stands for a choice made: after it the tests find the picked key in the link text.
    return 1;
  }
  std::string Element() const override { return pick_; }
  // With no item to give, the command has to manage with the key from Element alone.
  const TCommonBtlItem* Item() const override { return nullptr; }

 private:
  int kind_;
  std::string pick_;
};

// SetUp fills the fixture's table folder before each test, so a test may delete or overwrite a
// table there and the shipped folder stays as it was.
class ShippedCatalogueTest : public CatalogueTest {
 protected:
  // Two texts are laid over those of the base fixture; the rest of its messages stay, and an entry
  // already under either number is replaced.
  std::map<int, std::string> Messages() const override {
    auto m = CatalogueTest::Messages();
    m[899] = "DBLINKY.TXT";
    m[2274] = "STANDARD STANDARD Standardní spojení";
    return m;
  }
  void SetUp() override {
    CatalogueTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // copying would go on with a fixture half set up.
    if (HasFatalFailure()) return;
    // The shipped tables, copied: the tests change them.
    const fs::path shipped = AD_SHIPPED_CATALOGUE;
    ASSERT_TRUE(fs::is_directory(shipped)) << shipped;
    // The extension is compared with its case, so a table ending in .dbf would not be copied.
    // copy_file throws when the target exists, so the fixture's folder must not hold these tables
    // yet.
    for (const auto& e : fs::directory_iterator(shipped))
      if (e.path().extension() == ".DBF") fs::copy_file(e.path(), Db(e.path().filename().string()));
  }
  void TearDown() override {
    // The factory outlives the test body, and some tests set one that refers to their local
    // vector. It is dropped here so that nothing calls it once that vector is gone.
    SetBtlBrowserFactory(nullptr);
    CatalogueTest::TearDown();
  }
  // The last info shown, taken from the OEM code page through ANSI to UTF-8 so that it compares
  // with the literals here; empty when nothing was shown.
  std::string Info() const {
    return panels_.info.empty() ? std::string() : plat::AnsiToUtf8(plat::OemToChar(panels_.info.back()));
  }
  // Enters command 602 once, then steps it while it answers idle, and returns every result in
  // order. The limit of ten results keeps a command that stays idle from hanging the test. A
  // command refused on entry gives the single result kResultDone.
  std::vector<int16_t> Run602() {
    TBtlChooseState s{};
    std::vector<int16_t> r{CmdBtlChoose(kModeEnter, &s, nullptr)};
    while (r.back() == kResultIdle && r.size() < 10) r.push_back(CmdBtlChoose(kModeStep, &s, nullptr));
    return r;
  }
};

TEST_F(ShippedCatalogueTest, ANewDrawingTakesTheShippedTablesOfEveryKind) {
  // Asked before the links are added, so the table names found below can only come from
  // BtlAddDefaultLinks.
  EXPECT_EQ(BtlLinkTable(kBtlWindow), "");
  // The result is the number of links added by this call, not the number present: five in a new
  // drawing, none the second time.
  EXPECT_EQ(BtlAddDefaultLinks(), 5);
  EXPECT_EQ(BtlAddDefaultLinks(), 0);  // once
  // Indexed by kind. Kinds start at one with the walls, so the first entry only fills place 0.
  const char* const tables[] = {"", "STENY", "OKNA", "DVERE", "OKNAPUD", "DVEREPUD"};
  for (int kind = kBtlWall; kind <= kBtlDoorJamb; ++kind) {
    EXPECT_EQ(BtlLinkTable(kind), tables[kind]) << kind;
    EXPECT_EQ(BtlCatalogueFault(kind), "") << kind;
  }
  EXPECT_TRUE(BtlTablesReady());
}

TEST_F(ShippedCatalogueTest, WindowsAndDoorsByKeyWithTheirSizes) {
  ASSERT_EQ(BtlAddDefaultLinks(), 5);
  struct Case {
    int kind;
    const char* id;
    const char* name;
    // Metres, while the names give millimetres: 900×1200 is 0.9 by 1.2.
    float width, height;
    bool doubleDoor;
  };
  const Case cases[] = {
      {kBtlWindow, "O0606", "Okno jednokřídlé 600×600", 0.6f, 0.6f, false},
      {kBtlWindow, "O0912", "Okno jednokřídlé 900×1200", 0.9f, 1.2f, false},
      {kBtlWindow, "O1215", "Okno dvoukřídlé 1200×1500", 1.2f, 1.5f, false},
      {kBtlWindow, "O1515", "Okno dvoukřídlé 1500×1500", 1.5f, 1.5f, false},
      {kBtlWindow, "O1815", "Okno trojkřídlé 1800×1500", 1.8f, 1.5f, false},
      {kBtlDoor, "D0719", "Dveře vnitřní 700×1970", 0.7f, 1.97f, false},
      {kBtlDoor, "D0819", "Dveře vnitřní 800×1970", 0.8f, 1.97f, false},
      {kBtlDoor, "D0919", "Dveře vnitřní 900×1970", 0.9f, 1.97f, false},
      {kBtlDoor, "D1419", "Dveře dvoukřídlé 1450×1970", 1.45f, 1.97f, true},
      {kBtlDoor, "DV0919", "Dveře vstupní 900×1970", 0.9f, 1.97f, false},
      {kBtlDoor, "DV0921", "Dveře vstupní 900×2100", 0.9f, 2.1f, false},
      {kBtlDoor, "DV1019", "Dveře vstupní 1000×1970", 1.0f, 1.97f, false},
      {kBtlDoor, "DV1021", "Dveře vstupní 1000×2100", 1.0f, 2.1f, false},
  };
  auto windows = TCommonBtlItems::Open(kBtlWindow);
  auto doors = TCommonBtlItems::Open(kBtlDoor);
  EXPECT_EQ(windows->Count(), 5);
  EXPECT_EQ(doors->Count(), 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const TCommonBtlItem* item = (c.kind == kBtlWindow ? windows : doors)->FindByID(c.id);
    ASSERT_NE(item, nullptr);
    // Names are held in ANSI and the literals are UTF-8, so one side has to be converted before
    // they are compared.
    EXPECT_EQ(plat::AnsiToUtf8(item->Name), c.name);
    EXPECT_NEAR(item->Width, c.width, 1e-4);
    EXPECT_NEAR(item->Height, c.height, 1e-4);
    EXPECT_TRUE(item->IsSelectable());
    // Doors must pass this cast too, so a door item is also a TWindowItem. Only the cast to
    // TDoorItem below tells the two apart.
    const auto* w = dynamic_cast<const TWindowItem*>(item);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->FixMeasure);
    const auto* d = dynamic_cast<const TDoorItem*>(item);
    // Checked both ways: a door row must give a TDoorItem, and a window row must not.
    EXPECT_EQ(d != nullptr, c.kind == kBtlDoor);
    if (d) {
      EXPECT_EQ(d->DoubleDoor, c.doubleDoor);
    }
    EXPECT_FALSE(item->Text.empty());
    // The opening command's look-up finds the same row.
    EXPECT_EQ(plat::AnsiToUtf8(LookupTableField(c.id, c.kind)), c.name);
  }
}

TEST_F(ShippedCatalogueTest, WallsWithTheirTypesAndLayersAndJambs) {
  ASSERT_EQ(BtlAddDefaultLinks(), 5);
  auto walls = TCommonBtlItems::Open(kBtlWall);
  EXPECT_EQ(walls->Count(), 8);
  const auto* brick = dynamic_cast<const TWallItem*>(walls->FindByID("Z300"));
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(plat::AnsiToUtf8(brick->Name), "Zeď z plných cihel 300");
  EXPECT_NEAR(brick->Width, 0.3, 1e-4);
  EXPECT_TRUE(brick->FixMeasure);
  EXPECT_EQ(brick->WallType, 1);
  EXPECT_EQ(brick->Hatch, "BRICK");
  // The layers, one a line.
  EXPECT_NE(plat::AnsiToUtf8(brick->Text).find("\r\nzdivo z plných pálených cihel 290 mm"), std::string::npos)
      << brick->Text;
  const auto* wall = dynamic_cast<const TWallItem*>(walls->FindByID("P100"));
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->WallType, 3);
  EXPECT_NEAR(wall->Width, 0.1, 1e-4);
  EXPECT_EQ(dynamic_cast<const TWallItem*>(walls->FindByID("ZB500"))->WallType, 4);
  // Every wall's thickness is the sum of its layers.
  for (int i = 0; i < walls->Count(); ++i) {
    const TCommonBtlItem* w = walls->Items(i);
    const std::string text = plat::AnsiToUtf8(w->Text);
    int sum = 0;
    // Each " mm" in the text ends one layer's thickness. Going back over the digits before it
    // gives the number: "cihel 290 mm" yields 290, and for Z300 all the layers must add up to 300,
    // that is 0.3 m. Thicknesses have to be whole millimetres written right before " mm"; with no
    // digit there, stoi throws.
    for (size_t at = text.find(" mm"); at != std::string::npos; at = text.find(" mm", at + 1)) {
      size_t from = at;
      while (from > 0 && std::isdigit(static_cast<unsigned char>(text[from - 1]))) --from;
      sum += std::stoi(text.substr(from, at - from));
    }
    EXPECT_NEAR(sum / 1000.0, w->Width, 1e-4) << w->ID;
  }
  auto winJambs = TCommonBtlItems::Open(kBtlWinJamb);
  auto doorJambs = TCommonBtlItems::Open(kBtlDoorJamb);
  ASSERT_NE(winJambs->FindByID("OS100"), nullptr);
  EXPECT_NEAR(winJambs->FindByID("OS100")->Height, 0.1, 1e-4);  // the depth
  ASSERT_NE(doorJambs->FindByID("ZA160"), nullptr);
  EXPECT_EQ(plat::AnsiToUtf8(doorJambs->FindByID("ZA160")->Name), "Ocelová zárubeň 160");
  // The shipped jamb links.
  EXPECT_TRUE(BtlJambFitsWall("OS100", "Z300", 3));
  // ZA100 is asked about two walls with the same last argument, so the wall alone makes the
  // difference: P100 is accepted and Z300 refused.
  EXPECT_TRUE(BtlJambFitsWall("ZA100", "P100", 1));
  EXPECT_FALSE(BtlJambFitsWall("ZA100", "Z300", 1));
}

TEST_F(ShippedCatalogueTest, ACzechNameGoesInAndComesBackUnchanged) {
  ASSERT_EQ(BtlAddDefaultLinks(), 5);
  {
    // The list lives only in this block, so the name checked below comes from a list opened anew
    // and not from the item that was changed.
    auto windows = TCommonBtlItems::Open(kBtlWindow);
    windows->FindByID("O0912")->SetName(CzechAnsi());
  }
  auto windows = TCommonBtlItems::Open(kBtlWindow);
  // Both sides are ANSI here, so the bytes are compared as they are, with no conversion that could
  // hide a change.
  EXPECT_EQ(windows->FindByID("O0912")->Name, CzechAnsi());
  EXPECT_EQ(LookupTableField("O0912", kBtlWindow), CzechAnsi());
}

TEST_F(ShippedCatalogueTest, TheShippedLinkListNamesTheCatalogueLinks) {
  // The link list is looked for in the help folder, which is set to the parent of the shipped
  // tables' folder; the path has to end with a slash.
  SetConfigPath(kPathHelp, fs::path(AD_SHIPPED_CATALOGUE).parent_path().string() + "/");
  ShortStr<8> names[kDbLinkListMax], codes[kDbLinkListMax];
  ShortStr<80> desc[kDbLinkListMax];
  int16_t count = 0;
  DbLinkListRead(count, names, codes, desc);
  ASSERT_EQ(count, 6);  // the standard link first
  // Names in the list are padded with spaces to eight characters. Place 0 belongs to the standard
  // link.
  EXPECT_EQ(names[2].str(), "OKNA    ");
  EXPECT_EQ(plat::AnsiToUtf8(plat::OemToChar(desc[2].str())), "Okna z katalogu prvků");
  EXPECT_EQ(DbLinkSetCurrent(ShortStr<8>("DVEREPUD")), 1);
  // The openings' catalogue key makes the jamb link current from the list
  // and runs command 602: the window jambs' browser on the shipped table.
  std::vector<int> opened;
  SetBtlBrowserFactory([&](int kind) {
    opened.push_back(kind);
    return std::make_unique<FirstElementBrowser>(kind);
  });
  // Given without padding, seven characters long, and still found in the list.
  ASSERT_EQ(DbLinkSetCurrent(ShortStr<8>("OKNAPUD")), 1);
  EXPECT_EQ(Run602().back(), kResultDone);
  // 3 is kBtlWinJamb counted from zero, and one entry means that the browser was opened just once.
  EXPECT_EQ(opened, std::vector<int>{3});
  EXPECT_EQ(BtlLinkText(kBtlWinJamb), "OS100");
}

TEST_F(ShippedCatalogueTest, Command602OnANewDrawingOpensTheShippedCatalogue) {
  std::vector<int> opened;
  SetBtlBrowserFactory([&](int kind) {
    opened.push_back(kind);
    return std::make_unique<FirstElementBrowser>(kind);
  });
  // BtlAddDefaultLinks is not called in this test: the command itself has to add the links.
  DbLinkMakeCurrent(ShortStr<8>("DVERE"), ShortStr<8>("DVERE"));
  EXPECT_EQ(Run602().back(), kResultDone);
  EXPECT_EQ(opened, std::vector<int>{2});
  EXPECT_EQ(BtlLinkText(kBtlDoor), "D0719");
  // The walls' link is there although only doors were asked for, so the command adds the other
  // default links as well.
  EXPECT_EQ(BtlLinkTable(kBtlWall), "STENY");
}

TEST_F(ShippedCatalogueTest, AMissingTableIsNamedWithItsSetting) {
  // Removed before any link is added, since a link is added only for a table that exists.
  fs::remove(Db("OKNA.DBF"));
  EXPECT_EQ(BtlAddDefaultLinks(), 4);  // the others still
  const std::string fault = plat::AnsiToUtf8(BtlCatalogueFault(kBtlWindow));
  EXPECT_NE(fault.find("Katalog prvků nebyl nalezen"), std::string::npos) << fault;
  EXPECT_NE(fault.find(BtlTablePath("OKNA")), std::string::npos) << fault;
  EXPECT_NE(fault.find("PATHDBASE"), std::string::npos) << fault;
  // Command 602 says so instead of ending silently.
  SetBtlBrowserFactory([](int kind) { return std::make_unique<FirstElementBrowser>(kind); });
  DbLinkMakeCurrent(ShortStr<8>("OKNA"), ShortStr<8>("OKNA"));
  // The command ends on entry, without an idle result first.
  EXPECT_EQ(Run602(), std::vector<int16_t>{kResultDone});
  EXPECT_EQ(Info(), fault);
  // A missing details table: the browser's catalogue does not open, saying
  // so with the file and the setting.
  fs::remove(Db("DETAILY.DBF"));
  try {
    // The doors' own table is still in place, so the exception can only be about the details
    // table, and its text must name that file.
    TCommonBtlItems::Open(kBtlDoor);
    ADD_FAILURE() << "the door list opened without its details table";
  } catch (const EBtlItems& e) {
    const std::string details = plat::AnsiToUtf8(e.what());
    EXPECT_NE(details.find("Katalog prvků nebyl nalezen"), std::string::npos) << details;
    EXPECT_NE(details.find("DETAILY"), std::string::npos) << details;
    EXPECT_NE(details.find("PATHDBASE"), std::string::npos) << details;
  }
}

TEST_F(ShippedCatalogueTest, ADamagedTableIsNamedWithItsSetting) {
  {
    // The block closes the file, so the text is on disk before the catalogue reads the table.
    std::ofstream f(Db("DVERE.DBF"), std::ios::binary | std::ios::trunc);
    f << "to neni tabulka";
  }
  EXPECT_EQ(BtlAddDefaultLinks(), 5);  // it exists
  // Adding the links did not look into the table; the damage comes out only when the fault is
  // asked for.
  const std::string fault = plat::AnsiToUtf8(BtlCatalogueFault(kBtlDoor));
  EXPECT_NE(fault.find("Katalog prvků je poškozen"), std::string::npos) << fault;
  EXPECT_NE(fault.find("DVERE"), std::string::npos) << fault;
  EXPECT_NE(fault.find("PATHDBASE"), std::string::npos) << fault;
  // With one table damaged, the fault of the whole catalogue is the same text as that table's own.
  EXPECT_EQ(plat::AnsiToUtf8(BtlTablesFault()), fault);
  SetBtlBrowserFactory([](int kind) { return std::make_unique<FirstElementBrowser>(kind); });
  DbLinkMakeCurrent(ShortStr<8>("DVERE"), ShortStr<8>("DVERE"));
  // Unlike a missing table, a damaged one lets the command enter, and the fault ends it on the
  // first step.
  EXPECT_EQ(Run602(), (std::vector<int16_t>{kResultIdle, kResultDone}));
  EXPECT_EQ(Info(), fault);
}

TEST_F(ShippedCatalogueTest, ALinkThatIsNoCatalogueLinkIsSaidSo) {
  // The drawing is new and has no catalogue links, so the empty window table at the end shows that
  // a refused link does not bring in the default ones.
  DbLinkMakeCurrent(ShortStr<8>("STANDARD"), ShortStr<8>("STANDARD"));
  EXPECT_EQ(Run602(), std::vector<int16_t>{kResultDone});
  const std::string info = Info();
  // The message must quote the current link, name a catalogue link to use instead and give the key
  // Shift+F2.
  EXPECT_NE(info.find("\"STANDARD\""), std::string::npos) << info;
  EXPECT_NE(info.find("OKNA"), std::string::npos) << info;
  EXPECT_NE(info.find("Shift+F2"), std::string::npos) << info;
  EXPECT_EQ(BtlLinkTable(kBtlWindow), "");  // nothing added for it
}

}  // namespace
