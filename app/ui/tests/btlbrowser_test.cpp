// The catalogue browser on a fixture catalogue: the tree of categories and
// elements, choosing, renaming with Czech text, new categories, moving by
// drag and drop (and the refused moves), deleting, the property frames,
// the preview lines; and the component table browser's search and sort.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "app/ui/btlbrowser.h"
#include "app/ui/countwords.h"
#include "app/ui/dbbrowser.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "commands/building/catalogue/btllists.h"
#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/symbol3d.h"
#include "platform/text/codepage.h"
#include "app/ui/dbeditor.h"
#include "app/ui/mainform.h"
#include "commands/building/catalogue/btlsymbol.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/linebody.h"
#include <clocale>
#include <cstring>
#include <QKeyEvent>
#include "platform/sys/paths.h"
#include "app/ui/tests/form_helpers.h"
#include "app/ui/tests/qt_app.h"
#include "testing/czechtexts.h"
#include <QDialog>
#include <fstream>
#include "tools/catalogue_sample/sample_box.h"
#include "commands/building/catalogue/compdb.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "design/dialogs/include/designdlg.h"

using namespace catalogue;

namespace {

class BrowserTest : public CatalogueTest {
 protected:
  void SetUp() override {
    TestQtApp();
    CatalogueTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));  // the count's words, as the program has them
    StandardCatalogue();
    DetailsTable({"1:50", "1:100"});
    TCommonBtlBrowser::Confirm() = [this](const QString& q) {
      asked = q;
      return answer;
    };
    TCommonBtlBrowser::ErrorBox() = [this](const QString& t) { errors << t; };
  }
  QTreeWidgetItem* Node(TCommonBtlBrowser& b, const QString& caption) {
    const auto found = b.Tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  void Select(TCommonBtlBrowser& b, QTreeWidgetItem* n) { b.Tree->setCurrentItem(n); }
  QString asked;
  bool answer = true;
  QStringList errors;
};

// The file size the browsers show: Czech words and plural, a decimal comma.
TEST(FileSizeTexts, CzechPluralAndDecimalComma) {
  const struct {
    int64_t bytes;
    const char* text;
  } cases[] = {{0, "0 bajt\u016f"},        {1, "1 bajt"},          {2, "2 bajty"},
               {4, "4 bajty"},              {5, "5 bajt\u016f"},   {22, "22 bajt\u016f"},
               {1024, "1024 bajt\u016f"},  {1025, "1,0 kB"},       {3584, "3,5 kB"},
               {1048575, "1024,0 kB"},      {1048576, "1,0 MB"},    {int64_t(5) << 40, "5242880,0 MB"},
               {-1, "?"}};
  for (const auto& c : cases) EXPECT_EQ(FileSizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(BrowserTest, TreeShowsTheCatalogueAndChoosesSelectableElements) {
  TCommonBtlBrowser b(1);
  ASSERT_NE(b.Tree, nullptr) << errors.join("|").toStdString();
  EXPECT_EQ(b.windowTitle(), QString::fromUtf8("Výběr stavebního prvku - [Okno]"));
  EXPECT_EQ(b.Tree->RootNode()->text(0), "Okno");
  EXPECT_EQ(b.Tree->RootNode()->childCount(), 3);
  ASSERT_NE(Node(b, QString::fromUtf8(kCzech)), nullptr);
  b.SetElement("F3");
  EXPECT_EQ(b.Tree->currentItem()->text(0), QString::fromUtf8("Okno dvoukřídlé"));
  EXPECT_TRUE(b.AOk->isEnabled());
  EXPECT_EQ(b.Element, "F3");
  Select(b, Node(b, "----- okna -----"));
  EXPECT_FALSE(b.AOk->isEnabled());
  EXPECT_EQ(b.Element, "");
  Select(b, b.Tree->RootNode());
  EXPECT_TRUE(b.ANewCat->isEnabled());
  EXPECT_FALSE(b.ADelCat->isEnabled());
  // Window browsers preview the 3D symbol first.
  EXPECT_EQ(b.CBPreviewDetail->currentText(), "3D symbol");
  EXPECT_EQ(b.CBPreviewDetail->count(), 3);
}

TEST_F(BrowserTest, RenameKeepsCzechTextAndEmptyNamesAreRefused) {
  {
    TCommonBtlBrowser b(1);
    QTreeWidgetItem* n = Node(b, QString::fromUtf8("Okno dvoukřídlé"));
    ASSERT_NE(n, nullptr);
    Select(b, n);
    n->setText(0, QString::fromUtf8(kCzech) + " 2");
    n->setText(0, "");
    EXPECT_EQ(n->text(0), QString::fromUtf8(kCzech) + " 2");
  }
  TCatTable t(Db("OKNA.dbf"));
  EXPECT_EQ(t.Text(t.FindRow(0, "F3"), 1), CzechAnsi() + " 2");
}

TEST_F(BrowserTest, CategoriesAreMadeAndElementsMovedByDragAndDrop) {
  {
    TCommonBtlBrowser b(1);
    Select(b, b.Tree->RootNode());
    b.ANewCatExecute();
    QTreeWidgetItem* cat = b.Tree->currentItem();
    ASSERT_EQ(TCommonBtlTreeView::NodeState(cat), kNodeCategory);
    cat->setText(0, "Okna plastová");
    QTreeWidgetItem* el = Node(b, QString::fromUtf8("Okno dvoukřídlé"));
    Select(b, el);
    EXPECT_FALSE(b.Tree->CanDrop(el, b.Tree->RootNode()));  // already there
    EXPECT_TRUE(b.Tree->DropOn(el, cat));
    EXPECT_EQ(el->parent(), cat);
    // A category cannot go into its own subcategory.
    Select(b, cat);
    b.ANewCatExecute();  // the tree is built again
    QTreeWidgetItem* sub = b.Tree->currentItem();
    cat = Node(b, QString::fromUtf8("Okna plastová"));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(sub->parent(), cat);
    EXPECT_FALSE(b.Tree->CanDrop(cat, sub));
    EXPECT_TRUE(b.Tree->CanDrop(sub, b.Tree->RootNode()));
    // The category with children cannot be deleted.
    Select(b, cat);
    EXPECT_FALSE(b.ADelCat->isEnabled());
  }
  // Stored: the tree shows it where it is after a new load.
  TCommonBtlBrowser again(1);
  QTreeWidgetItem* el = Node(again, QString::fromUtf8("Okno dvoukřídlé"));
  ASSERT_NE(el, nullptr);
  ASSERT_NE(el->parent(), nullptr);
  EXPECT_EQ(el->parent()->text(0), QString::fromUtf8("Okna plastová"));
}

TEST_F(BrowserTest, DeleteAsksAndRemovesTheRow) {
  TCommonBtlBrowser b(2);
  Select(b, Node(b, QString::fromUtf8("Dveře jednokřídlé")));
  answer = false;
  b.ADelItemExecute();
  EXPECT_NE(Node(b, QString::fromUtf8("Dveře jednokřídlé")), nullptr);
  EXPECT_EQ(asked, QString::fromUtf8("Přejete si stavební element \"Dveře jednokřídlé\" vymazat?"));
  answer = true;
  b.ADelItemExecute();
  EXPECT_EQ(Node(b, QString::fromUtf8("Dveře jednokřídlé")), nullptr);
  TCatTable t(Db("DVERE.dbf"));
  EXPECT_LT(t.FindRow(0, "D2"), 0);
}

TEST_F(BrowserTest, PropertyFramesShowAndClear) {
  TCommonBtlBrowser b(2);
  b.SetElement("D1");
  auto* door = static_cast<TFrameDoorBtlProps*>(b.Props);
  EXPECT_EQ(door->EdElement->text(), "D1");
  EXPECT_TRUE(door->CBDoubleDoor->isChecked());
  EXPECT_TRUE(door->CBFixed->isChecked());
  Select(b, b.Tree->RootNode());
  EXPECT_EQ(door->EdElement->text(), "");
  EXPECT_FALSE(door->CBDoubleDoor->isChecked());
  EXPECT_FALSE(b.Props->isEnabled());

  TCommonBtlBrowser w(0);
  w.SetElement("Z15");
  auto* wall = static_cast<TFrameWallBtlProps*>(w.Props);
  EXPECT_EQ(wall->EdType->text(), QString::fromUtf8("Neznámý"));
  EXPECT_FLOAT_EQ(w.Thickness, 0.15f);
  EXPECT_FALSE(w.FixedThickness);
  EXPECT_EQ(w.CBPreviewDetail->currentText(), "1:50");  // walls preview level 0
}

// Under a Czech locale (the toolkit takes the user's), the program's numbers
// keep their decimal point: the window of 1.2 x 1.5 m shows those sizes,
// not 1 x 1 m.
TEST_F(BrowserTest, WindowSizesUnderACzechLocaleAsTheTableHasThem) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8")) << "cs_CZ.UTF-8 is missing: scripts/deps.sh makes it";
  NumbersInCLocale();
  TCommonBtlBrowser b(1);
  b.SetElement("F1");
  auto* window = static_cast<TFrameWinBtlProps*>(b.Props);
  const std::string width = TCommonBtlItem::LengthToText(1.2f), height = TCommonBtlItem::LengthToText(1.5f);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(window->EdWidth->text().toStdString(), plat::AnsiToUtf8(width));
  EXPECT_EQ(window->EdHeight->text().toStdString(), plat::AnsiToUtf8(height));
  EXPECT_NE(width, TCommonBtlItem::LengthToText(1.0f));
}

TEST_F(BrowserTest, NameTypedIntoTheFrameReachesTheItem) {
  TCommonBtlBrowser b(1);
  b.SetElement("F3");
  b.Props->EdName->setText("Nové jméno");
  emit b.Props->EdName->editingFinished();
  TCatTable t(Db("OKNA.dbf"));
  EXPECT_EQ(t.Text(t.FindRow(0, "F3"), 1), A("Nové jméno"));
}

// ---- Component table browser ------------------------------------------------------------------

TEST_F(BrowserTest, TableBrowserSearchesAndSorts) {
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  EXPECT_EQ(f.DBGrid->rowCount(), 2);
  // Sorted by the first column at opening.
  EXPECT_EQ(f.DBGrid->item(0, 0)->text(), "D1");
  ASSERT_TRUE(f.SortBy(1));
  EXPECT_EQ(f.DBGrid->item(0, 1)->text(), QString::fromUtf8("Dveře"));
  f.DBGrid->setCurrentCell(1, 0);
  f.TypeSearch('d');
  EXPECT_EQ(f.FirstFieldText(), "D1");
  f.TypeSearch('2');
  EXPECT_EQ(f.FirstFieldText(), "D2");
  f.TimerTick();  // the typed flag goes
  f.TimerTick();  // the search text goes
  EXPECT_EQ(f.SearchText(), "");
  EXPECT_TRUE(f.LocateFirstField("d1"));
  EXPECT_EQ(f.RecNo(), 1);
  EXPECT_FALSE(f.LocateFirstField("D9"));
}

TEST_F(BrowserTest, TableBrowserInsertCopiesAndRefusesDuplicateKeys) {
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  ASSERT_TRUE(f.LocateFirstField("D1"));
  ASSERT_TRUE(f.InsertCopy("D3"));
  EXPECT_EQ(f.FirstFieldText(), "D3");
  EXPECT_EQ(f.DBGrid->rowCount(), 3);
  TFDBBrowser::Confirm() = [](const QString&) { return true; };
  EXPECT_TRUE(f.DeleteCurrent());
  EXPECT_EQ(f.DBGrid->rowCount(), 2);
  EXPECT_FALSE(f.OpenTable(Db(""), "NENI"));
}

// Ctrl+D shows a deleted record again after the live ones; Ctrl+P drops it
// from the file.
TEST_F(BrowserTest, DeletedRecordsAreShownAndPackedByTheirKeys) {
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  ASSERT_TRUE(f.LocateFirstField("D1"));
  TFDBBrowser::Confirm() = [](const QString&) { return true; };
  ASSERT_TRUE(f.DeleteCurrent());
  EXPECT_EQ(f.DBGrid->rowCount(), 1);
  auto ctrl = [&f](int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(&f, &press);
  };
  ctrl(Qt::Key_D);
  EXPECT_EQ(f.DBGrid->rowCount(), 2);
  ctrl(Qt::Key_P);
  EXPECT_EQ(f.DBGrid->rowCount(), 1);
  EXPECT_EQ(TCatTable(Db("DVERE.DBF")).RowCount(), 1);
}

TEST_F(BrowserTest, LinkTablesHideTheOpenButton) {
  JambTable("Z_WJAMBWIN", {{"W", "J"}});
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "Z_WJAMBWIN"));
  EXPECT_TRUE(f.TBBOpen->isHidden());
}

// The row editor on a pen table: the row of the key in a form, the value
// the caller asked for on top; OK writes what changed, a missing row is
// added, Storno writes nothing.
TEST_F(BrowserTest, RowEditorEditsTheRowOfTheKeyAndHandsBackTheValue) {
  Table("PERA", {{"BARVA", 'N', 3, 0}, {"NAZEV", 'C', 40}, {"SIRKA", 'N', 5, 2}},
        {{"1", "cerna", "0.25"}, {"2", "modra", "0.35"}});
  const std::string table = A(Db("PERA.DBF"));
  struct Case {
    int16_t key;
    int16_t end;  // 13 OK, 27 Storno
    const char* width;
  };
  for (const Case c : {Case{2, 13, "0.70"}, Case{9, 13, "1.00"}, Case{1, 27, "0.50"}}) {
    SCOPED_TRACE(c.key);
    OnModalDialog([&](QWidget* w) {
      auto* f = static_cast<TFDBRowEdit*>(w);
      ASSERT_EQ(f->FieldEdits.size(), 3u);
      EXPECT_TRUE(f->FieldEdits[0]->isReadOnly());
      EXPECT_EQ(f->ValueEdit->text(), "5");
      f->ValueEdit->setText("7");
      f->FieldEdits[1]->setText(QString::fromUtf8(kCzech));
      f->FieldEdits[2]->setText(c.width);
      PressKey(f, c.end == 13 ? Qt::Key_Return : Qt::Key_Escape);
    });
    std::string text = "5";
    EXPECT_EQ(ComponentRowEditDialog(table, c.key, 1, text), c.end);
    EXPECT_EQ(text, c.end == 13 ? "7" : "5");
  }
  const catalogue::TCatTable t(Db("PERA.dbf"));
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.Text(1, 1), A(kCzech));   // the edited row
  EXPECT_EQ(t.Text(1, 2), "0.70");
  EXPECT_EQ(t.Text(0, 1), "cerna");     // Storno left it alone
  EXPECT_EQ(t.Text(0, 2), "0.25");
  EXPECT_EQ(t.Text(2, 0), "9");         // the missing row was added
  EXPECT_EQ(t.Text(2, 2), "1.00");
}

}  // namespace

// ---- Element database page ------------------------------------------------------------------------

namespace {

class DbPageTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (HasFatalFailure()) return;
    CfgPathsInit((dir_ / "prog").string() + "/");
    std::filesystem::create_directories(dir_ / "prog");
    std::filesystem::create_directories(plat::OsPath(BtlWorkFolder()));
    par = BtlWorkFolder() + "SYM_3D.PAR";
    auto wall = TWallItem::CreateNew();
    wall->ID = "Z1";
    wall->Name = A(kCzech);
    wall->Width = 0.3f;
    wall->SaveParams(par);
  }
  void TearDown() override {
    TFDBEditor::Exec() = [](TFDBEditor& d) { return d.exec(); };
    BrowserTest::TearDown();
  }
  std::string par;
};

TEST_F(DbPageTest, FinishWritesTheParameterFileAndBackLeavesIt) {
  TFDBEditor::Exec() = [](TFDBEditor& d) {
    EXPECT_EQ(d.EdElement->text(), "Z1");
    EXPECT_EQ(d.EdName->text(), QString::fromUtf8(kCzech));
    d.EdName->setText(QString::fromUtf8(kCzech) + "!");
    // "12,5" typed into the thickness gives 12.5; letters are refused.
    d.EdWall->clear();
    d.EdWall->setFocus();
    for (const char* k : {"1", "2", ",", "5", "x"}) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
      QApplication::sendEvent(d.EdWall, &press);
    }
    EXPECT_EQ(d.EdWall->text(), "12.5");
    d.CbTyp->setCurrentIndex(2);
    d.TakeAll();
    return 1;
  };
  EXPECT_EQ(ElementDbEditorRun(3), 1);
  auto back = TWallItem::CreateNew();
  back->LoadParams(par);
  EXPECT_EQ(back->Name, A(kCzech) + "!");
  EXPECT_FLOAT_EQ(back->Width, TCommonBtlItem::TextToLength("12.5"));
  EXPECT_EQ(back->WallType, 2);

  TFDBEditor::Exec() = [](TFDBEditor& d) {
    d.EdName->setText("jiné");
    d.TakeAll();
    return 4;
  };
  EXPECT_EQ(ElementDbEditorRun(3), 2);
  back->LoadParams(par);
  EXPECT_EQ(back->Name, A(kCzech) + "!");
  TFDBEditor::Exec() = [](TFDBEditor&) { return 2; };
  EXPECT_EQ(ElementDbEditorRun(3), 0);
  EXPECT_EQ(ElementDbEditorRun(4), 0);
}

// The element editor of every kind shows Czech texts only, its caption first.
TEST_F(DbPageTest, EveryElementEditorShowsCzechTexts) {
  const char* captions[] = {"Okno", "Dveře", "Upevnění", "Stěna"};
  for (int kind = 0; kind < 4; ++kind) {
    TFDBEditor d(kind, nullptr);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(captions[kind]));
    const QStringList foreign = czech_texts::ForeignTexts(&d);
    EXPECT_TRUE(foreign.isEmpty()) << kind << ": " << foreign.join("\n").toStdString();
  }
}

}  // namespace

namespace {

TEST_F(BrowserTest, PreviewDrawsTheElementsSymbolAndFollowsTheDetailLevel) {
  const auto sym = dir_ / "sym" / "ZAK" / "F" / "F1.SM6";
  std::filesystem::create_directories(sym.parent_path());
  {
    // A symbol of two lines, made in the drawing and written as the file.
    LineBody body;
    SymSetBodyPort(&body);
    for (float y : {0.0f, 500.0f}) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {0, y, 0};
      e.lin.pt2 = {1000, y, 0};
      ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    }
    TEntScan scan;
    std::memset(&scan, 0, sizeof scan);
    scan.file = CurDwgFile();
    scan.kind = kScanLayer;
    scan.layer = DwgCurLayer();
    TSymRec s;
    std::memset(&s, 0, sizeof s);
    ASSERT_TRUE(SymCreateFromScan(s, scan, TVec3{0, 0, 0}, ShortStr<63>("F1"), 1, 1, 0, 1, 1));
    ASSERT_EQ(SymWriteFile(ShortStr<255>(sym.string()), s), 0);
    SymSetBodyPort(nullptr);
  }
  TCommonBtlBrowser b(1);
  b.resize(640, 480);
  b.show();
  b.SetElement("F1");
  ASSERT_NE(b.PPreview->Symbol(), nullptr);
  EXPECT_TRUE(b.PPreview->Symbol()->Open());
  EXPECT_EQ(b.PreviewFile.empty(), false);
  b.PPreview->grab();  // renders the pane
  EXPECT_GT(b.PPreview->SegmentsDrawn(), 0);
  // Level 0 has no plan symbol for F1: the pane says so.
  b.PreviewDetail = 0;
  b.APreviewDetailExecute();
  EXPECT_TRUE(b.PreviewFile.empty());
  EXPECT_EQ(b.State->text(), QString::fromUtf8("Pro toto zobrazení není k dispozici žádný symbol."));
  // A category shows nothing.
  b.Tree->setCurrentItem(b.Tree->RootNode());
  EXPECT_TRUE(b.PreviewFile.empty());
}

TEST(PreviewArea, SymbolsAreFittedKeepingTheirProportions) {
  const auto sq = FitPreviewArea(220, 120, 5, 5);
  EXPECT_EQ((std::vector<int>{sq.left, sq.top, sq.width, sq.height}), (std::vector<int>{60, 10, 100, 100}));
  const auto wide = FitPreviewArea(220, 120, 10, 5);
  EXPECT_EQ((std::vector<int>{wide.left, wide.top, wide.width, wide.height}), (std::vector<int>{60, 35, 100, 50}));
  const auto tall = FitPreviewArea(120, 120, 2, 8);
  EXPECT_EQ((std::vector<int>{tall.left, tall.top, tall.width, tall.height}), (std::vector<int>{47, 10, 25, 100}));
  // A single line keeps one pixel across.
  const auto flat = FitPreviewArea(220, 120, 10, 0);
  EXPECT_EQ((std::vector<int>{flat.left, flat.top, flat.width, flat.height}), (std::vector<int>{60, 59, 100, 1}));
  const auto upright = FitPreviewArea(120, 120, 0, 8);
  EXPECT_EQ((std::vector<int>{upright.left, upright.top, upright.width, upright.height}),
            (std::vector<int>{59, 10, 1, 100}));
}

}  // namespace

namespace {

TEST_F(BrowserTest, SplitterPanesKeepTheirStoredSizeFromOneOpeningToTheNext) {
  int firstV = 0, firstH = 0;
  {
    TCommonBtlBrowser b(1);
    b.show();
    firstV = b.SPProperties->sizes().front();
    firstH = b.SPItems->sizes().front();
    EXPECT_EQ(firstV, 265);
    b.hide();
  }
  for (int opening = 0; opening < 2; ++opening) {
    TCommonBtlBrowser b(1);
    b.show();
    EXPECT_EQ(b.SPProperties->sizes().front(), firstV) << "opening " << opening;
    EXPECT_EQ(b.SPItems->sizes().front(), firstH) << "opening " << opening;
    b.hide();
  }
}

}  // namespace

namespace {

void WriteBoxObject(const std::filesystem::path& file) {
  ASSERT_TRUE(catalogue::WriteBoxObject(plat::Utf8ToAnsi(file.string()), CzechAnsi(), 1, 1, 1));
}

TEST_F(BrowserTest, AnObjectFileBesideTheSymbolShowsIn3DAndADamagedOneLeavesThe2DDrawing) {
  const auto folder = dir_ / "sym" / "ZAK" / "F";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "F1.SM6") << "x";
  const struct {
    const char* file;  // written beside the symbol ("" none)
    bool box;          // a real object, else a few bytes of nothing
    bool shown3d;
  } cases[] = {{"F1.X3K", true, true}, {"f1.ovo", true, true}, {"F1.x3k", false, false}, {"", false, false}};
  for (const auto& c : cases) {
    for (const char* old : {"F1.X3K", "f1.ovo", "F1.x3k"}) std::filesystem::remove(folder / old);
    if (*c.file) {
      if (c.box) WriteBoxObject(folder / c.file);
      else std::ofstream(folder / c.file) << "nic";
    }
    TCommonBtlBrowser b(1);
    b.resize(640, 480);
    b.show();
    b.SetElement("F1");
    ASSERT_FALSE(b.PreviewFile.empty()) << c.file;
    EXPECT_EQ(b.PPreview->Object3DView() != nullptr, c.shown3d) << c.file;
    if (c.shown3d) {
      EXPECT_EQ(std::filesystem::path(b.PPreview->ObjectFile()).filename(), c.file);
      EXPECT_EQ(b.PPreview->Object3DView()->size(), b.PPreview->size());
    }
    // Another detail level without its symbol hides the 3D view.
    b.PreviewDetail = 0;
    b.APreviewDetailExecute();
    EXPECT_EQ(b.PPreview->Object3DView(), nullptr) << c.file;
  }
}

}  // namespace

namespace {

TEST_F(BrowserTest, APickedBitmapBecomesTheCategorysIconAndAnUnreadableOneIsReported) {
  // 20 x 20 green with the colour at (0, 15), blue, also at (3, 3).
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(QColor(0, 200, 0));
  picture.setPixel(0, 15, qRgb(0, 0, 255));
  picture.setPixel(3, 3, qRgb(0, 0, 255));
  const QString bmp = QString::fromStdString((dir_ / "ikona žluťoučká.bmp").string());
  ASSERT_TRUE(picture.save(bmp, "BMP"));
  std::ofstream(dir_ / "rozbitá.bmp") << "BM nic";
  const QString broken = QString::fromStdString((dir_ / "rozbitá.bmp").string());

  TCommonBtlBrowser b(1);
  b.Tree->setCurrentItem(b.Tree->RootNode());
  b.ANewCatExecute();
  TCategoryItem* cat = TCommonBtlTreeView::NodeCategory(b.Tree->currentItem());
  ASSERT_NE(cat, nullptr);
  EXPECT_TRUE(b.AEditImage->isEnabled());
  const int before = cat->ImageIndex;

  QString offered = broken;
  const auto dialog = TCommonBtlBrowser::PickIconFile();
  TCommonBtlBrowser::PickIconFile() = [&offered] { return offered; };
  b.AEditImage->trigger();
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(cat->ImageIndex, before);

  offered = bmp;
  b.AEditImage->trigger();
  ASSERT_GT(cat->ImageIndex, 2);
  const TCatBitmap& icon = b.Tree->Items()->Categories()->Image(cat->ImageIndex).bitmap;
  const uint32_t background = uint32_t(b.Tree->palette().color(QPalette::Base).rgb()) & 0xFFFFFFu;
  EXPECT_EQ(icon.width, 16);
  EXPECT_EQ(icon.At(3, 3), background);
  EXPECT_EQ(icon.At(5, 5), 0x00C800u);
  TCommonBtlBrowser::PickIconFile() = dialog;
}

TEST(CategoryIcon, ASmallPictureIsExtendedInBlack) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(QColor(255, 0, 0));
  const TCatBitmap icon = TCommonBtlBrowser::CategoryIconOf(picture, 0xFFFFFFu);
  // (0, 15) is outside: black is the transparent colour, and becomes the background.
  EXPECT_EQ(icon.At(2, 2), 0xFF0000u);
  EXPECT_EQ(icon.At(12, 12), 0xFFFFFFu);
}

}  // namespace

namespace {

TEST_F(BrowserTest, TableBrowserEditPageWritesTheRecordAndRefusesAnotherRecordsKey) {
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  ASSERT_TRUE(f.LocateFirstField("D2"));
  ASSERT_TRUE(f.EditCurrent());
  EXPECT_TRUE(f.Editing());
  ASSERT_NE(f.FieldEdit(1), nullptr);
  EXPECT_EQ(f.FieldEdit(1)->text(), QString::fromUtf8("Dveře jednokřídlé"));
  EXPECT_EQ(f.FieldEdit(0)->maxLength(), 16);
  // The key of D1: refused, the page stays, nothing written.
  f.FieldEdit(0)->setText("d1");
  f.FieldEdit(1)->setText(QString::fromUtf8(kCzech));
  OnModalDialog([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  EXPECT_FALSE(f.PostEdit());
  EXPECT_TRUE(f.Editing());
  {
    TCatTable t(Db("DVERE.DBF"));
    EXPECT_EQ(t.Text(t.FindRow(0, "D2"), 1), A("Dveře jednokřídlé"));
  }
  f.FieldEdit(0)->setText("D2");
  ASSERT_TRUE(f.PostEdit());
  EXPECT_FALSE(f.Editing());
  EXPECT_EQ(f.FirstFieldText(), "D2");
  TCatTable t(Db("DVERE.DBF"));
  EXPECT_EQ(t.Text(t.FindRow(0, "D2"), 1), CzechAnsi());
  // Cancel leaves the record as it is.
  ASSERT_TRUE(f.EditCurrent());
  f.FieldEdit(1)->setText("jinak");
  f.CancelEdit();
  EXPECT_FALSE(f.Editing());
  TCatTable again(Db("DVERE.DBF"));
  EXPECT_EQ(again.Text(again.FindRow(0, "D2"), 1), CzechAnsi());
}

TEST_F(BrowserTest, ColourTablePreviewsTheRecordsColourBesideThePen) {
  Table("BARVY", {{"CISLO", 'N', 3, 0}, {"NAZEV", 'C', 20}, {"X", 'C', 2}, {"R", 'N', 6, 3}, {"G", 'N', 6, 3},
                  {"B", 'N', 6, 3}},
        {{"20", "Světle modrá", "", "0.2", "0.4", "1"}, {"21", "Rozbitá", "", "", "", ""}});
  const struct {
    int pen, expectedPen;
    bool penShown;
  } cases[] = {{-1, -1, false}, {7, 7, true}, {230, 225, true}};
  for (const auto& c : cases) {
    TFDBBrowser f;
    f.SetColourPen(c.pen, 2);
    f.SetMode(TFDBBrowser::kModeColour);
    ASSERT_TRUE(f.OpenTable(Db(""), "BARVY"));
    ASSERT_TRUE(f.LocateFirstField("20"));
    f.show();
    EXPECT_TRUE(f.Shape1->isVisible()) << c.pen;
    EXPECT_EQ(f.Shape2->isVisible(), c.penShown) << c.pen;
    if (!c.penShown) continue;
    EXPECT_EQ(f.Shape2->palette().color(QPalette::Window), QColor(51, 102, 255));
    EXPECT_EQ(f.LColumn->text(), QString::fromUtf8("Světle m"));
    // A record whose components cannot be read leaves the swatch as it was.
    ASSERT_TRUE(f.LocateFirstField("21"));
    EXPECT_EQ(f.Shape2->palette().color(QPalette::Window), QColor(51, 102, 255));
  }
}

TEST_F(BrowserTest, PictureTableShowsTheRecordsPictureBmpBeforePof) {
  std::filesystem::create_directories(dir_ / "textury");
  SetConfigPath(28, (dir_ / "textury").string() + "/");
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::red);
  ASSERT_TRUE(small.save(QString::fromStdString((dir_ / "textury" / "cihla.bmp").string()), "BMP"));
  std::vector<std::vector<std::string>> rows = {
      {"M1", "Cihla", "", "", "", "", "", "", "", "", "cihla"},
      {"M2", "Bez obrázku", "", "", "", "", "", "", "", "", "neni"},
      {"M3", "Cesta ven", "", "", "", "", "", "", "", "", "../cihla"}};
  std::vector<TCatFieldDef> fields;
  for (int i = 0; i < 11; ++i) fields.push_back({"P" + std::to_string(i), 'C', 20});
  Table("MATERIAL", fields, rows);
  TFDBBrowser f;
  f.SetPictureField("P1");
  f.SetMode(TFDBBrowser::kModePicture);
  ASSERT_TRUE(f.OpenTable(Db(""), "MATERIAL"));
  f.show();
  ASSERT_TRUE(f.LocateFirstField("M1"));
  EXPECT_TRUE(f.PPofPanel->isVisible());
  EXPECT_TRUE(f.IPof->isVisible());
  EXPECT_EQ(f.LMaterial->text(), "cihla.bmp");
  EXPECT_EQ(f.LFileSize->text().toStdString(), FileSizeText(int64_t(std::filesystem::file_size(dir_ / "textury" / "cihla.bmp"))));
  EXPECT_FALSE(f.LFileSize->text().contains("Bytes"));
  for (const char* key : {"M2", "M3"}) {
    ASSERT_TRUE(f.LocateFirstField(key));
    EXPECT_FALSE(f.IPof->isVisible()) << key;
  }
}

// The info line as the browser leaves it.
struct InfoLine : TInfoPromptPort {
  std::string last;
  void ShowInfoText(PCStr t) override { last = plat::OemToChar(StrStd(t)); }
  void ShowPromptText(PCStr) override {}
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}
};

// The pen menu's edit of a whole pen table: the colour browser, its
// components kept as reals for form 2; leaving it any way is done, a table
// that cannot be opened is not. Pen rows start at the pen compared.
TEST_F(BrowserTest, APenTableIsEditedInTheColourBrowser) {
  Table("PERA", {{"BARVA", 'N', 3, 0}, {"NAZEV", 'C', 20}, {"SIRKA", 'N', 5, 2}, {"R", 'N', 4, 2},
                 {"G", 'N', 4, 2}, {"B", 'N', 4, 2}},
        {{"1", "cerna", "0.25", "0", "0", "0"}, {"2", "Světle modrá", "0.35", "0.2", "0.4", "1"}});
  const std::string table = A(Db("PERA.DBF"));
  InfoLine line;
  TInfoPromptPort* const savedPort = InfoPromptPort();
  SetInfoPromptPort(&line);
  std::string text;
  int seen = -1;
  bool penShown = true;
  OnModalDialog([&](QWidget* w) {
    auto* f = dynamic_cast<TFDBBrowser*>(w);
    ASSERT_NE(f, nullptr);
    seen = f->Mode();
    penShown = f->Shape2->isVisible();
    EXPECT_TRUE(f->Shape1->isVisible());
    PressKey(f, Qt::Key_Escape);
  });
  EXPECT_EQ(ComponentRowEditDialog(table, 0, 2, text), 13);
  EXPECT_EQ(seen, TFDBBrowser::kModeColour);
  EXPECT_FALSE(penShown) << "no pen of its own to compare";
  EXPECT_EQ(line.last, A("Nebyly provedeny žádné změny."));
  OnModalDialog([](QWidget* w) { w->close(); });
  EXPECT_EQ(ComponentRowEditDialog(A(Db("NENI.DBF")), 0, 2, text), 27);

  // Beside pen 2, the browser starts at its row and shows both colours.
  ShortStr<255> ref(plat::CharToOem(table));
  ShortStr<80> value;
  int16_t key = 0, rec = 0;
  uint8_t flag = 9;
  OnModalDialog([&](QWidget* w) {
    auto* f = dynamic_cast<TFDBBrowser*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->RecNo(), 2);
    EXPECT_TRUE(f->Shape2->isVisible());
    EXPECT_EQ(f->Shape2->palette().color(QPalette::Window), QColor(51, 102, 255));
    PressKey(f, Qt::Key_Return);
  });
  BrowseColourTable(ref, ref.cap, 2, 2, key, flag, value.cap, value, rec);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(std::string(StrView(value)), "2");
  EXPECT_EQ(rec, 2);
  EXPECT_EQ(line.last, A("Element \"2\" je přidělen."));
  SetInfoPromptPort(savedPort);
}

// A new element is made while the browser runs modally: the form hides for
// the element editor and comes back still running, the new wall in its tree.
TEST_F(BrowserTest, ANewElementKeepsTheBrowserRunning) {
  TCommonBtlBrowser b(0);
  bool hiddenForTheEditor = false, shownAfter = false;
  int walls = 0;
  SetBtlElementEditor([&](int16_t, const std::string&) -> int16_t {
    hiddenForTheEditor = !b.isVisible();
    return 1;
  });
  OnModalDialog([&](QWidget*) {
    Select(b, Node(b, QString::fromUtf8("Zeď 30")));
    b.ANewItemExecute();
    // Looked at once the browser's own loop runs again.
    QTimer::singleShot(0, &b, [&] {
      shownAfter = b.isVisible();
      walls = b.Tree->RootNode()->childCount();
      b.ACancel->trigger();
    });
  });
  EXPECT_EQ(b.Execute(), 2) << "the browser ended with the editor";
  SetBtlElementEditor(nullptr);
  EXPECT_TRUE(hiddenForTheEditor);
  EXPECT_TRUE(shownAfter);
  EXPECT_EQ(walls, 3);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

// The middle status panel names the state of the table's data; Insert, Edit
// and Delete work only while browsing, Open also with no table. An insert
// starts as a copy of the current record and is refused on an existing key.
TEST_F(BrowserTest, TableBrowserStateNamesAndButtonsFollowTheData) {
  TFDBBrowser f;
  auto expectState = [&f](const char* name, bool rowButtons, bool open) {
    EXPECT_EQ(f.StatePanel->text(), QString::fromUtf8(name));
    for (QToolButton* b : {f.TBBInsert, f.TBBEdit, f.TBBDelete}) EXPECT_EQ(b->isEnabled(), rowButtons) << name;
    EXPECT_EQ(f.TBBOpen->isEnabled(), open) << name;
  };
  expectState("Neaktivní", false, true);
  EXPECT_EQ(f.CountPanel->text(), "");
  // The pointer over a button: its long hint in the first panel.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(f.TBBOpen, &enter);
  EXPECT_EQ(f.Status->text(), QString::fromUtf8("Otevřít databázový soubor"));
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  expectState("Zobrazení", true, true);
  EXPECT_EQ(f.CountPanel->text(), QString::fromUtf8("2 datové položky"));
  EXPECT_EQ(f.Status->text(), QString::fromUtf8("Připraven"));
  ASSERT_TRUE(f.LocateFirstField("D2"));
  ASSERT_TRUE(f.EditCurrent());
  expectState("Úpravy", false, false);
  EXPECT_FALSE(f.InsertCurrent()) << "no insert while editing";
  f.CancelEdit();
  expectState("Zobrazení", true, true);

  PressKey(&f, Qt::Key_Insert);
  expectState("Vkládání", false, false);
  EXPECT_EQ(f.FieldEdit(1)->text(), QString::fromUtf8("Dveře jednokřídlé"));  // the current record's copy
  OnModalDialog([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  EXPECT_FALSE(f.PostEdit()) << "D2 exists";
  expectState("Vkládání", false, false);
  f.FieldEdit(0)->setText("D3");
  f.FieldEdit(1)->setText(QString::fromUtf8(kCzech));
  ASSERT_TRUE(f.PostEdit());
  expectState("Zobrazení", true, true);
  EXPECT_EQ(f.FirstFieldText(), "D3");
  EXPECT_EQ(f.CountPanel->text(), QString::fromUtf8("3 datové položky"));
  TCatTable t(Db("DVERE.DBF"));
  EXPECT_EQ(t.Text(t.FindRow(0, "D3"), 1), CzechAnsi());
  EXPECT_EQ(t.Text(t.FindRow(0, "D2"), 1), A("Dveře jednokřídlé"));
}

// The grid paints the current record's row red and every other row white.
TEST_F(BrowserTest, TableBrowserPaintsTheCurrentRowRed) {
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  f.show();
  auto colourOfRow = [&f](int row) {
    const QImage picture = f.DBGrid->viewport()->grab().toImage();
    const QRect cell = f.DBGrid->visualRect(f.DBGrid->model()->index(row, 2));
    return picture.pixelColor(cell.right() - 2, cell.top() + 2);
  };
  for (int current : {0, 1}) {
    f.DBGrid->setCurrentCell(current, 0);
    EXPECT_EQ(colourOfRow(current), QColor(255, 0, 0)) << "row " << current;
    EXPECT_EQ(colourOfRow(1 - current), QColor(255, 255, 255)) << "row " << 1 - current;
  }
}

// On the edit page a comma typed on the keypad's decimal key (seen by the
// key's modifier or by the keyboard hook) becomes a point; any other stays.
TEST_F(BrowserTest, TableBrowserTakesTheKeypadCommaAsADecimalPoint) {
  TFDBBrowser f;
  ASSERT_TRUE(f.OpenTable(Db(""), "DVERE"));
  ASSERT_TRUE(f.EditCurrent());
  struct Case {
    Qt::KeyboardModifiers modifiers;
    bool hookDown;
    const char* typed;
  };
  for (const Case& c : {Case{Qt::KeypadModifier, false, "1."}, Case{Qt::NoModifier, true, "1."},
                        Case{Qt::NoModifier, false, "1,"}}) {
    QLineEdit* width = f.FieldEdit(4);
    width->setText("1");
    KbdHookInstall();
    if (c.hookDown) KbdHookKey({kVkDecimal, false, false, false});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, c.modifiers, ",");
    QApplication::sendEvent(width, &press);
    KbdHookRemove();
    EXPECT_EQ(width->text(), c.typed) << "keypad " << bool(c.modifiers & Qt::KeypadModifier) << " hook " << c.hookDown;
  }
  // Browsing, a comma only searches.
  f.CancelEdit();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, ",");
  QApplication::sendEvent(&f, &press);
  EXPECT_EQ(f.SearchText(), ",");
}

// The windows library, loaded by name as the symbol work loads it, takes the
// host's object table and the configured catalogue folder and lists its
// window types: the three construction types, then the folder's catalogue
// window (an object file with its info, fittings and outlines chunks).
TEST_F(BrowserTest, TheWindowsLibraryScansTheConfiguredCatalogueFolder) {
  std::vector<uint8_t> file = {'D', 'V', 'O', 'F'};
  auto word = [&file](uint32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t kinds[] = {1002, 1003, 1005};
  word(1), word(3), word(0);
  file.resize(64, 0);
  for (uint32_t i = 0; i < 3; ++i) word(kinds[i]), word(64 + 16 * 3 + 4 * i), word(4), word(0);
  for (int i = 0; i < 3; ++i) word(0);
  const std::string folder = BtlSymbolRoot();
  ASSERT_TRUE(plat::MakeFolders(plat::OsPath(folder)));
  std::ofstream(plat::OsPath(folder + "Okno.ovo"), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  const TDesignCalls before = DesignCalls();
  DesignCalls() = {};
  QWidget owner;
  BtlBrowsersInstall(&owner);
  const TDesignCalls design = DesignCalls();
  BtlBrowsersInstall(nullptr);
  DesignCalls() = before;
  ASSERT_TRUE(design.HoleInfos);
  EXPECT_EQ(design.HoleInfos(folder), 4);
}

// While an element is edited the browser is hidden, so no window of the
// program need be active: the element view, loaded by name from the dialog
// library, still opens, over the browsers' owner.
TEST_F(BrowserTest, TheElementViewOpensOverTheOwnerWhenNoWindowIsActive) {
  const TDesignCalls before = DesignCalls();
  DesignCalls() = {};
  QWidget owner;
  BtlBrowsersInstall(&owner);
  const TDesignCalls design = DesignCalls();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  ASSERT_TRUE(design.ViewerDialog);
  std::vector<uint8_t> record(sizeof(ElementSettings), 0);
  auto* settings = reinterpret_cast<ElementSettings*>(record.data());
  const std::string folder = (dir_ / "").string();
  std::memcpy(settings->programFolder, folder.data(), folder.size());
  std::memcpy(settings->elementFolder, folder.data(), folder.size());
  settings->unitFactor = 10;
  QWidget* parent = nullptr;
  QString title;
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      parent = d->parentWidget();
      title = d->windowTitle();
      d->reject();
    }
  });
  look.start(0);
  const int result = design.ViewerDialog(record.data());
  BtlBrowsersInstall(nullptr);
  DesignCalls() = before;
  EXPECT_EQ(title, QString::fromUtf8("Zobrazení prvku"));
  EXPECT_EQ(parent, &owner);
  EXPECT_EQ(result, 0);  // closed without a choice
}

}  // namespace
